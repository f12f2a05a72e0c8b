// The pages of the options dialog: the base every page derives from, the
// Translation page of the environment, the fonts pages of the form
// platforms and the page of one Symbian SDK.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/fonts.h"
#include "project/options/options.h"
#include "uikit/forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

// One page: reads its settings from the options, writes them back, and may
// refuse to be left.
class TOptionsFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TOptionsFrame(QWidget* parent = nullptr);

  // The page's help topic: its object name unless a page says otherwise.
  virtual std::string GetCaption() const;
  virtual void LoadOptions(TOptions& options) { (void)options; }
  virtual void SaveOptions(TOptions& options) { (void)options; }
  virtual void RefreshPage() { UpdateControls(); }
  // A page that refuses selects its own node, focuses the control and says why.
  virtual bool CanLeave(QTreeWidgetItem* node) {
    (void)node;
    return true;
  }

  // The page's number among numbered siblings (an SDK page's position).
  int Tag = 0;
};

// Environment, "Translation": the statuses given on modify, select, load
// and import, and four switches.
class TOptionsEnvironmentTranslationStatusFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsEnvironmentTranslationStatusFrame(QWidget* parent = nullptr);

  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;

  QComboBox* DefaultModifyStatusComboBox = nullptr;
  QComboBox* DefaultSelectStatusComboBox = nullptr;
  QComboBox* DefaultLoadStatusComboBox = nullptr;
  QComboBox* DefaultImportStatusComboBox = nullptr;
  QCheckBox* AutoClearCommentCheckBox = nullptr;
  QCheckBox* AutoClearNewStatusCheckBox = nullptr;
  QCheckBox* AutoClearChangedStatusCheckBox = nullptr;
  QCheckBox* AutoTranslateDuplicatesCheckBox = nullptr;

 private:
  void FillLists();
  QGroupBox* statusesGroup_ = nullptr;
  QGroupBox* optionsGroup_ = nullptr;
  QLabel* labels_[4] = {};
};

// A page with Export and Import buttons; Export writes a ".gsi" item file.
class TOptionsImportExportFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsImportExportFrame(QWidget* parent = nullptr);

  virtual std::string GetItemName() const { return "Options"; }
  virtual void ExportItem(const std::string& fileName) = 0;
  virtual void ImportItem(const std::string& fileName) = 0;

  QPushButton* ExportButton = nullptr;
  QPushButton* ImportButton = nullptr;

  // The file dialogs; tests replace them. Empty: cancelled.
  std::function<std::string(const std::string& defaultName)> AskExportFile;
  std::function<std::string()> AskImportFile;

  void ExportButtonClick();
  void ImportButtonClick();
  static WideString ItemFilter();
};

// Where a fonts page finds its section's font set.
struct TFontsPageKind {
  TFontPurpose Purpose;
  const char* ItemName;  // the default export name
  std::function<void(TOptions&, TPurposeFonts&)> Load;
  std::function<void(TOptions&, const TPurposeFonts&)> Save;
};

// The fonts of one form platform, one row per script 1 to 23 sorted by the
// script's name.
class TOptionsFontsFrame : public TOptionsImportExportFrame {
  Q_OBJECT

 public:
  TOptionsFontsFrame(TFontsPageKind kind, QWidget* parent = nullptr);

  std::string GetItemName() const override { return kind_.ItemName; }
  void ExportItem(const std::string& fileName) override;
  void ImportItem(const std::string&) override {}
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  // The row of a script, nullptr for 0 or out of range.
  QTreeWidgetItem* RowOfScript(int script) const;
  // Shows a font in the row of its script.
  void ShowFont(const TPurposeFont& font);
  // The font set the rows describe (the working copy with the rows read back).
  void FontsFromRows(TPurposeFonts& result) const;
  const TPurposeFonts& WorkingCopy() const { return fonts_; }

  // The font dialog of "&Edit..."; tests replace it. False: cancelled.
  std::function<bool(TPurposeFont& font)> EditFont;
  void EditButtonClick();

  QTreeWidget* ListView = nullptr;
  QPushButton* EditButton = nullptr;

 private:
  void ReadRow(QTreeWidgetItem* row, TPurposeFont& font) const;
  void UpdateFactorColumn();
  TFontsPageKind kind_;
  mutable TPurposeFonts fonts_;
};

// The seven platform font pages.
TFontsPageKind NetFontsKind();
TFontsPageKind VclFontsKind();
TFontsPageKind NetVclFontsKind();
TFontsPageKind PalmFontsKind();
TFontsPageKind VbFontsKind();
TFontsPageKind WindowsFontsKind();
TFontsPageKind XliffFontsKind();

// One Symbian SDK: its version and the tools and folders it builds and runs
// with. The name is not shown here: it comes from the loaded SDK, from
// Detect, or from the options tree's rename.
class TOptionsSymbianSdkFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsSymbianSdkFrame(QWidget* parent = nullptr);

  // One help topic for every SDK page, whatever number its name got.
  std::string GetCaption() const override { return "OptionsSymbianSdkFrame"; }
  // Loads the SDK at Tag when the list has one, else starts empty.
  void LoadOptions(TOptions& options) override;
  // Writes the SDK at position Tag of the list, making entries up to it.
  void SaveOptions(TOptions& options) override;
  void LoadFromSdk(const TSymbianSdk& sdk);
  void SaveToSdk(TSymbianSdk& sdk) const;
  // The preprocessor must be a file and the include folder a folder.
  bool CanLeave(QTreeWidgetItem* node) override;
  void UpdateControls() override;
  void Retranslate() override;

  // The SDK the controls show; they write into it as they change. After
  // changing it directly, SetSdkName (or LoadFromSdk) shows it again.
  TSymbianSdk& Sdk() { return sdk_; }
  const TSymbianSdk& Sdk() const { return sdk_; }
  void SetSdkName(const WideString& name);
  // A name, a preprocessor file and an include folder.
  bool IsValid() const { return sdk_.CanPreprocess(); }
  bool IsUsable() const { return IsValid(); }
  // Set for a page the Add command made: it loads an empty SDK.
  bool StartsEmpty = false;

  // Fills the name and every edit with what is found installed for the
  // selected version; an edit keeps its text when nothing is found.
  void Detect();
  // Empties the name and the edits; the version stays.
  void Clear();
  void PreprocessorButtonClick();
  void IncludeDirButtonClick();
  void ResourceCompilerButtonClick();
  void EmulatorButtonClick();
  void ApplicationDirButtonClick();

  QLabel* VersionLabel = nullptr;
  QComboBox* VersionCombo = nullptr;
  QPushButton* DetectButton = nullptr;
  QPushButton* ClearButton = nullptr;
  QLabel* PreprocessorLabel = nullptr;
  QLineEdit* PreprocessorEdit = nullptr;
  QPushButton* PreprocessorButton = nullptr;
  QLabel* IncludeDirLabel = nullptr;
  QLineEdit* IncludeDirEdit = nullptr;
  QPushButton* IncludeDirButton = nullptr;
  QLabel* ResourceCompilerLabel = nullptr;
  QLineEdit* ResourceCompilerEdit = nullptr;
  QPushButton* ResourceCompilerButton = nullptr;
  QLabel* DeviceLabel = nullptr;
  QLineEdit* DeviceEdit = nullptr;
  QLabel* EmulatorLabel = nullptr;
  QLineEdit* EmulatorEdit = nullptr;
  QPushButton* EmulatorButton = nullptr;
  QLabel* ApplicationDirLabel = nullptr;
  QLineEdit* ApplicationDirEdit = nullptr;
  QPushButton* ApplicationDirButton = nullptr;

 private:
  // The controls from sdk_.
  void ShowSdk();
  // A failed leave check: the page's node, the edit's focus, the reason.
  bool Refuse(QTreeWidgetItem* node, QLineEdit* edit, const ResourceString& reason);
  TSymbianSdk sdk_;
  bool showing_ = false;
};

}  // namespace gs
