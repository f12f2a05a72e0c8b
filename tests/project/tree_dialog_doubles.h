// Scripted dialogs for the project-tree tests: each records what the model
// put into it and answers with what the test scripted. A script outlives the
// dialogs the model creates from it, so a test reads it after the call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/model/nodes.h"
#include "project/document/tree_dialogs.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"

namespace gs::testing {

// In is what the model put into the dialog and Out is what the dialog hands back, so a test can
// tell a passed-in text from an edited one.
struct TTextDialogScript {
  bool Ok = true;
  int Shown = 0;
  WideString Caption;
  WideString In;
  WideString Out;
  // The string translation dialog's extras.
  WideString Native;
  // Tells a null language apart from a language whose code is empty, since LanguageCode is empty
  // in both cases.
  bool HadLanguage = false;
  AnsiString LanguageCode;
};

class TScriptedCommentDialog : public ICommentDialog {
 public:
  // Holds only a reference, so the script must live longer than the dialog.
  explicit TScriptedCommentDialog(TTextDialogScript& script) : s_(script) {}
  void SetCaption(const WideString& caption) override { s_.Caption = caption; }
  void SetComment(const WideString& comment) override { s_.In = comment; }
  WideString GetComment() const override { return s_.Out; }
  bool Execute() override {
    ++s_.Shown;
    return s_.Ok;
  }

 private:
  TTextDialogScript& s_;
};

class TScriptedStringDialog : public IStringTranslationDialog {
 public:
  explicit TScriptedStringDialog(TTextDialogScript& script) : s_(script) {}
  // Copies the code and does not keep the pointer, so a test can read it after the language object
  // is gone.
  void SetLanguage(const TGsProjectLanguage* language) override {
    s_.HadLanguage = language != nullptr;
    s_.LanguageCode = language ? language->Language : AnsiString();
  }
  void SetNative(const WideString& text) override { s_.Native = text; }
  void SetTranslation(const WideString& text) override { s_.In = text; }
  WideString GetTranslation() const override { return s_.Out; }
  // Ok only sets the return value. Out can be read even after a cancel, so a test can put a text
  // there and check that the model ignores it.
  bool Execute() override {
    ++s_.Shown;
    return s_.Ok;
  }

 private:
  TTextDialogScript& s_;
};

struct TIntegerDialogScript {
  bool Ok = true;
  int Shown = 0;
  WideString Caption;
  // Starts at -1 so that a value of 0 from the model differs from no value being set.
  int In = -1;
  int Out = 0;
  bool DefaultSet = false;
};

class TScriptedIntegerDialog : public IIntegerValueDialog {
 public:
  explicit TScriptedIntegerDialog(TIntegerDialogScript& script) : s_(script) {}
  void SetCaption(const WideString& caption) override { s_.Caption = caption; }
  // Only the fact that a default was given is kept; the value is dropped.
  void SetDefault(int) override { s_.DefaultSet = true; }
  void SetValue(int value) override { s_.In = value; }
  int GetValue() const override { return s_.Out; }
  bool Execute() override {
    ++s_.Shown;
    return s_.Ok;
  }

 private:
  TIntegerDialogScript& s_;
};

struct TFileDialogScript {
  bool Ok = true;
  std::string Answer;
  std::vector<TFileDialogOptions> Shown;
};

// The options of each call are recorded, also for a cancelled one. On cancel the caller's file
// name is left untouched.
class TScriptedFileDialog : public IFileDialog {
 public:
  explicit TScriptedFileDialog(TFileDialogScript& script) : s_(script) {}
  bool Execute(const TFileDialogOptions& options, std::string& fileName) override {
    s_.Shown.push_back(options);
    if (s_.Ok) fileName = s_.Answer;
    return s_.Ok;
  }

 private:
  TFileDialogScript& s_;
};

struct TNodeDialogScript {
  bool Ok = true;
  WideString Caption = u"Target Properties";
  // One list for all three steps, so a test can check their order as well, for example that
  // nothing is applied after a cancel.
  std::vector<std::string> Calls;  // "load <name>", "execute", "apply <name>"
  // Run by Apply (to log into the task, or to throw).
  std::function<void(TNode&)> OnApply;
};

class TScriptedNodeDialog : public INodeDialog {
 public:
  explicit TScriptedNodeDialog(TNodeDialogScript& script) : s_(script) {}
  WideString GetCaption() const override { return s_.Caption; }
  void Load(const TNode& node) override { s_.Calls.push_back("load " + WideToUtf8(node.GetName())); }
  bool Execute() override {
    s_.Calls.push_back("execute");
    return s_.Ok;
  }
  void Apply(TNode& node) override {
    // Logged before the hook runs, so an apply that throws still appears in Calls.
    s_.Calls.push_back("apply " + WideToUtf8(node.GetName()));
    // The hook is optional; calling an empty std::function would throw std::bad_function_call.
    if (s_.OnApply) s_.OnApply(node);
  }

 private:
  TNodeDialogScript& s_;
};

}  // namespace gs::testing
