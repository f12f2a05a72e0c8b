// The pages of the form platforms in the options dialog: the automatic
// mapping switch (with the VCL's fixed-charset fonts), the component and
// keyword mappings against the built-in defaults, and the outside tools of
// .NET and Visual Basic. (The fonts pages are in options_frames.h.)
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/dialogs/value_dialogs.h"
#include "editor/options/options_frames.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace gs {

class TMapComponentsFrame;
class TMapKeywords;
class TRadOptions;

// The section of a platform: 1 VCL, 2 .NET, 3 Visual Basic, 4 Windows,
// 5 XLIFF (as TOptions::GetRadOptions counts them).
enum TRadPlatform { rpVcl = 1, rpNet = 2, rpVb = 3, rpWindows = 4, rpXliff = 5 };

// A value dialog for one Unicode string with a default of its own.
class TStringValueDialog : public TValueDialog {
  Q_OBJECT

 public:
  explicit TStringValueDialog(QWidget* parent = nullptr);
  WideString GetValue() const;
  void SetValue(const WideString& value);
  void SetDefaultValue(const WideString& value);
  void SetDefaults() override;

 private:
  WideString default_;
};

// The automatic-mapping switch of a platform.
class TOptionsRadOptionsFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  TOptionsRadOptionsFrame(TRadPlatform platform, QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;

  QCheckBox* AutoMapCheckBox = nullptr;

 protected:
  TRadPlatform platform_;
  QGroupBox* autoMapGroup_ = nullptr;
};

class TOptionsNetOptionsFrame : public TOptionsRadOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsNetOptionsFrame(QWidget* parent = nullptr);
};

// The VCL's switch and the fonts its forms treat as of a fixed charset.
class TOptionsVclOptionsFrame : public TOptionsRadOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsVclOptionsFrame(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  // The value dialog of Add and Edit; tests replace it. False: cancelled.
  std::function<bool(const WideString& caption, WideString& value)> AskFontName;
  void FixedFontAddButtonClick();
  void FixedFontEditButtonClick();
  void FixedFontRemoveButtonClick();

  QListWidget* FixedFontListBox = nullptr;
  QPushButton* FixedFontAddButton = nullptr;
  QPushButton* FixedFontEditButton = nullptr;
  QPushButton* FixedFontRemoveButton = nullptr;

 private:
  void FillFonts(const std::vector<WideString>& fonts);
  QGroupBox* fixedGroup_ = nullptr;
};

// A platform's component mappings, edited against the built-in defaults.
class TOptionsComponentsFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  TOptionsComponentsFrame(TRadPlatform platform, QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void UpdateControls() override;
  TMapComponentsFrame* Frame() const { return frame_; }

 private:
  TRadPlatform platform_;
  TMapComponentsFrame* frame_ = nullptr;
};

// The keyword list of a platform: the tail of a class name and the
// form-model class such classes become.
class TKeywordMappingsFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TKeywordMappingsFrame(QWidget* parent = nullptr);
  ~TKeywordMappingsFrame() override;

  void SetOptions(TRadOptions* options) { options_ = options; }
  void SetReference(const TMapKeywords* reference) { reference_ = reference; }
  void LoadFrom(const TMapKeywords& list);
  // A duplicate name raises the list's error before the list is touched.
  void SaveTo(TMapKeywords& list) const;
  int RowCount() const;
  // Asks, then reloads the reference list.
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  // The keyword dialog of Add and Edit (name, class); tests replace it.
  // False: cancelled.
  std::function<bool(std::string& name, std::string& componentClass, bool custom)> AskKeyword;
  // The file dialogs of Export and Import; empty: cancelled.
  std::function<std::string()> AskExportFile;
  std::function<std::string()> AskImportFile;
  void AddButtonClick();
  void EditButtonClick();
  void RemoveButtonClick();
  void ExportButtonClick();
  void ImportButtonClick();

  QTreeWidget* List = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QPushButton* ExportButton = nullptr;
  QPushButton* ImportButton = nullptr;

 private:
  void FillList();
  TRadOptions* options_ = nullptr;
  const TMapKeywords* reference_ = nullptr;
  std::unique_ptr<TMapKeywords> rows_;
};

class TOptionsKeywordsFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  TOptionsKeywordsFrame(TRadPlatform platform, QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void UpdateControls() override;
  TKeywordMappingsFrame* Frame() const { return frame_; }

 private:
  TRadPlatform platform_;
  TKeywordMappingsFrame* frame_ = nullptr;
};

// .NET, "Tools": the assembly and resource generators.
class TOptionsNetToolsFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsNetToolsFrame(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;

  QLineEdit* AlEdit = nullptr;
  QLineEdit* ResgenEdit = nullptr;
  QLineEdit* CfResgenEdit = nullptr;
  QPushButton* AlButton = nullptr;
  QPushButton* ResgenButton = nullptr;
  QPushButton* CfResgenButton = nullptr;

 private:
  QLabel* labels_[3] = {};
};

// Visual Basic, "Tools": the two IDEs.
class TOptionsVbToolsFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsVbToolsFrame(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;

  QLineEdit* VbEdit = nullptr;
  QLineEdit* EvbEdit = nullptr;
  QPushButton* VbButton = nullptr;
  QPushButton* EvbButton = nullptr;

 private:
  QLabel* labels_[2] = {};
};

// Pages whose frames come from other parts of the program (the Java run
// settings, the Palm emulator and simulator, the Symbian SDK's settings,
// the default project languages): each registers its page class under the
// page's name at start-up; a page without one shows nothing and writes
// nothing.
using TOptionsPageFactory = std::function<TOptionsFrame*(QWidget* parent)>;
void RegisterOptionsPage(const std::string& name, TOptionsPageFactory factory);
TOptionsPageFactory FindOptionsPage(const std::string& name);

}  // namespace gs
