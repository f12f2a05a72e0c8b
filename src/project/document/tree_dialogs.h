// The dialogs the project tree opens: the comment and integer-value dialogs
// of rows and translations, the string translation dialog of string values
// and the properties dialogs of nodes. Each is an interface; the program
// registers its dialogs with the dialog registry at start-up, tests register
// scripted doubles.
#pragma once

#include <memory>
#include <string>

#include "foundation/project_languages.h"
#include "platform/dialog_registry.h"
#include "platform/text_types.h"

namespace gs {

class TNode;

// A multi-line text; the caller sets the caption ("Row Comment",
// "Translation Comment").
class ICommentDialog {
 public:
  static constexpr const char* kDialogName = "TCommentDialog";
  virtual ~ICommentDialog() = default;
  virtual void SetCaption(const WideString& caption) = 0;
  virtual void SetComment(const WideString& comment) = 0;
  virtual WideString GetComment() const = 0;
  // True on OK.
  virtual bool Execute() = 0;
};

// A number with an optional Default button; the caller sets the caption
// ("Max Characters", "Max Pixels").
class IIntegerValueDialog {
 public:
  static constexpr const char* kDialogName = "TIntegerValueDialog";
  virtual ~IIntegerValueDialog() = default;
  virtual void SetCaption(const WideString& caption) = 0;
  // Stores the default and enables the Default button.
  virtual void SetDefault(int value) = 0;
  virtual void SetValue(int value) = 0;
  // The edit's number; 0 when it holds no number.
  virtual int GetValue() const = 0;
  virtual bool Execute() = 0;
};

// A translation edited beside its native text, in the language's script.
class IStringTranslationDialog {
 public:
  static constexpr const char* kDialogName = "TStringTranslationDialog";
  virtual ~IStringTranslationDialog() = default;
  // nullptr when the document has no current language.
  virtual void SetLanguage(const TGsProjectLanguage* language) = 0;
  virtual void SetNative(const WideString& text) = 0;
  virtual void SetTranslation(const WideString& text) = 0;
  virtual WideString GetTranslation() const = 0;
  virtual bool Execute() = 0;
};

// "Exclude Item": one name in a group box, confirmed before a component or
// a property of it leaves the translation.
class IExcludeItemDialog {
 public:
  static constexpr const char* kDialogName = "TMapExcludeItemDialog";
  virtual ~IExcludeItemDialog() = default;
  virtual void SetCaption(const WideString& caption) = 0;
  virtual void SetGroupCaption(const WideString& caption) = 0;
  virtual void SetName(const WideString& name) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual WideString GetName() const = 0;
  virtual bool Execute() = 0;
};

// The properties dialog of a node. A node's dialog is the one registered
// under the node's class name followed by "Dialog" (RegisterNodeDialog).
class INodeDialog {
 public:
  static constexpr const char* kDialogName = "TNodeDialog";
  virtual ~INodeDialog() = default;
  // The caption titles the task that applies the settings.
  virtual WideString GetCaption() const = 0;
  virtual void Load(const TNode& node) = 0;
  virtual bool Execute() = 0;
  // Applies the edited settings; may write to the running task's log.
  virtual void Apply(TNode& node) = 0;
};

// What GetDialogClass answers: the registered name and its factory; false
// when the node has no dialog.
struct TNodeDialogClass {
  std::string Name;
  TDialogFactory<INodeDialog> Create;
  explicit operator bool() const { return static_cast<bool>(Create); }
};

// The dialog class registered under a name ("TCustomNodeDialog").
TNodeDialogClass FindNodeDialogClass(const std::string& name);
void RegisterNodeDialog(const std::string& name, TDialogFactory<INodeDialog> factory);

}  // namespace gs
