// The dialogs model code opens and the clipboard it copies to. Model code
// never creates a window: each dialog is an interface, and the program fills
// the registry with factories at start-up (the toolkit's Qt dialogs in the
// GUI programs, scripted doubles in tests, nothing in the console). A dialog
// object lives for one use: created, filled, executed, read, freed.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

// A dialog was asked for that no part of this program provides. Every
// dialog interface names itself with a static kDialogName.
class EDialogNotAvailable : public Exception {
 public:
  explicit EDialogNotAvailable(const std::string& dialogName);
};

template <class I>
using TDialogFactory = std::function<std::unique_ptr<I>()>;

// Factories by interface, and by interface and name for families whose
// dialog is chosen by the name of a model class (the properties dialog of a
// node is the one registered as its class name followed by "Dialog").
class TDialogRegistry {
 public:
  template <class I>
  void Register(TDialogFactory<I> factory) {
    RegisterNamed<I>(std::string(), std::move(factory));
  }
  template <class I>
  void RegisterNamed(const std::string& name, TDialogFactory<I> factory) {
    Key key{std::type_index(typeid(I)), name};
    if (factory)
      factories_[key] = std::move(factory);
    else
      factories_.erase(key);
  }
  template <class I>
  void Unregister(const std::string& name = std::string()) {
    factories_.erase(Key{std::type_index(typeid(I)), name});
  }

  // The factory registered for the interface (and name); empty when none.
  template <class I>
  TDialogFactory<I> Find(const std::string& name = std::string()) const {
    auto it = factories_.find(Key{std::type_index(typeid(I)), name});
    if (it == factories_.end()) return {};
    return std::any_cast<const TDialogFactory<I>&>(it->second);
  }
  template <class I>
  bool IsAvailable(const std::string& name = std::string()) const {
    return static_cast<bool>(Find<I>(name));
  }
  // A new dialog; nullptr when none is registered.
  template <class I>
  std::unique_ptr<I> TryCreate(const std::string& name = std::string()) const {
    TDialogFactory<I> factory = Find<I>(name);
    return factory ? factory() : nullptr;
  }
  // A new dialog; EDialogNotAvailable when none is registered or the
  // factory gives none.
  template <class I>
  std::unique_ptr<I> Create(const std::string& name = std::string()) const {
    std::unique_ptr<I> dialog = TryCreate<I>(name);
    if (!dialog) throw EDialogNotAvailable(name.empty() ? std::string(I::kDialogName) : name);
    return dialog;
  }

  void Clear() { factories_.clear(); }

 private:
  using Key = std::pair<std::type_index, std::string>;
  std::map<Key, std::any> factories_;
};

// The program's registry (empty until the program fills it).
TDialogRegistry& Dialogs();

// Registers a factory for the lifetime of the object and puts back what was
// registered before (tests, and a GUI that swaps a dialog for a while).
template <class I>
class TScopedDialog {
 public:
  TScopedDialog(TDialogFactory<I> factory, std::string name = std::string())
      : name_(std::move(name)), previous_(Dialogs().Find<I>(name_)) {
    Dialogs().RegisterNamed<I>(name_, std::move(factory));
  }
  ~TScopedDialog() { Dialogs().RegisterNamed<I>(name_, std::move(previous_)); }
  TScopedDialog(const TScopedDialog&) = delete;
  TScopedDialog& operator=(const TScopedDialog&) = delete;

 private:
  std::string name_;
  TDialogFactory<I> previous_;
};

// ---------------------------------------------------------------------------
// The open and save file dialogs.

struct TFileDialogOptions {
  WideString Title;
  // Pairs of description and patterns, all joined by '|':
  // "Text files (*.txt)|*.txt|All files (*.*)|*.*".
  WideString Filter;
  int FilterIndex = 1;
  // Without the dot; added to a name typed without extension ('' none).
  std::string DefaultExtension;
  // UTF-8 paths.
  std::string FileName;
  std::string InitialFolder;
  bool Save = false;
  // A save dialog asks before it names an existing file.
  bool ConfirmOverwrite = false;
};

class IFileDialog {
 public:
  static constexpr const char* kDialogName = "BrowseFile";
  virtual ~IFileDialog() = default;
  // True on OK with the chosen file (a UTF-8 path) in fileName.
  virtual bool Execute(const TFileDialogOptions& options, std::string& fileName) = 0;
};

// ---------------------------------------------------------------------------
// The clipboard: Unicode text, 8-bit text in the system code page, and
// named formats that carry bytes (the grid's cells go as XML under
// "Glossant6"). Each text setter puts a non-empty text and does nothing for
// an empty one; it replaces only its own form. An implementation need not
// derive one text form from the other: callers that accept either ask for
// Unicode text first and convert the 8-bit text themselves.
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual void Clear() = 0;
  virtual void SetAsWideText(const WideString& text) = 0;
  virtual void SetAsText(const AnsiString& text) = 0;
  virtual bool HasWideText() const = 0;
  // Unicode or 8-bit text is there.
  virtual bool HasText() const = 0;
  // '' when none.
  virtual WideString GetAsWideText() const = 0;
  virtual AnsiString GetAsText() const = 0;
  virtual bool HasFormat(const std::string& format) const = 0;
  // The bytes of a named format; '' when it is not there.
  virtual std::string GetFormatData(const std::string& format) const = 0;
  virtual void SetFormatData(const std::string& format, const std::string& data) = 0;
};

// A clipboard inside the process: the console's and the tests'.
class TMemoryClipboard : public IClipboard {
 public:
  void Clear() override;
  void SetAsWideText(const WideString& text) override;
  void SetAsText(const AnsiString& text) override;
  bool HasWideText() const override { return hasWide_; }
  bool HasText() const override { return hasWide_ || hasAnsi_; }
  WideString GetAsWideText() const override { return hasWide_ ? wide_ : WideString(); }
  AnsiString GetAsText() const override { return hasAnsi_ ? ansi_ : AnsiString(); }
  bool HasFormat(const std::string& format) const override;
  std::string GetFormatData(const std::string& format) const override;
  void SetFormatData(const std::string& format, const std::string& data) override;

 private:
  bool hasWide_ = false;
  bool hasAnsi_ = false;
  WideString wide_;
  AnsiString ansi_;
  std::map<std::string, std::string> formats_;
};

// The installed clipboard; a process-wide memory clipboard until a program
// installs its own. The caller keeps ownership (nullptr resets).
IClipboard& Clipboard();
void SetClipboard(IClipboard* clipboard);

}  // namespace gs
