// The pages of the options dialog's Environment and Database groups: the
// program's settings with the file associations, the style sheets, the form
// editor's settings, the views' fonts and options, and the default database
// type. (The Translation page is in options_frames.h.)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/options/options_frames.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace gs {

class TLanguagesFrame;

class TEnvironment;
class TEnvironmentFontControl;
class TGsFileAssociations;
class TOptionsEnvironmentGridFrame;
class TOptionsEnvironmentTaskFrame;
class TOptionsEnvironmentViewFrame;

// The view settings as the options file holds them: a copy to edit, and
// the copy put back in place of the file's element.
std::unique_ptr<TEnvironment> EnvironmentOfOptions(const TOptions& options);
void PutEnvironmentIntoOptions(const TEnvironment& environment, TOptions& options);

// Environment, "Settings".
class TOptionsEnvironmentSettingsFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsEnvironmentSettingsFrame(QWidget* parent = nullptr);
  ~TOptionsEnvironmentSettingsFrame() override;

  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  bool CanLeave(QTreeWidgetItem* node) override;
  void SetDefaults() override;
  void Retranslate() override;

  // The associations read and written; tests point them at a folder of
  // their own.
  void SetAssociations(std::unique_ptr<TGsFileAssociations> associations);
  TGsFileAssociations& Associations() { return *associations_; }
  // The folder "&Default" puts into the directory combo.
  std::string ProgramFolder;
  // The folder dialog of "..."; tests replace it. Empty: cancelled.
  std::function<std::string(const std::string& start)> AskDirectory;

  void DefaultDirectoryComboSelect(int index);
  void DefaultDirectoryButtonClick();

  QComboBox* DefaultDirectoryCombo = nullptr;
  QPushButton* DefaultDirectoryButton = nullptr;
  QComboBox* DefaultNativeLanguageCombo = nullptr;
  QCheckBox* DetectNativeLanguageCheck = nullptr;
  QComboBox* UserInterfaceLanguageCombo = nullptr;
  QCheckBox* RestoreDesktopCheck = nullptr;
  QCheckBox* RestoreProjectCheck = nullptr;
  QCheckBox* EnableHintCheck = nullptr;
  QCheckBox* ShowLogFormCheck = nullptr;
  QCheckBox* UseBackupCheck = nullptr;
  QCheckBox* ShowTipsCheck = nullptr;
  QCheckBox* LiveLogCheck = nullptr;
  QCheckBox* PopupLogMessagesCheck = nullptr;
  QCheckBox* AutoBuildCheck = nullptr;
  QCheckBox* AutoSaveCheck = nullptr;
  // Project file, package, TMX, XLIFF: the order of the association kinds.
  QCheckBox* AssociationChecks[4] = {};

 private:
  void FillLanguages();
  void FillUiLanguages();
  void ShowAssociations();
  QGroupBox* groups_[4] = {};
  QLabel* labels_[3] = {};
  int associationStates_[4] = {};
  std::unique_ptr<TGsFileAssociations> associations_;
  bool loading_ = false;
};

// Environment, "Default languages": the languages every new project starts
// with, picked from the system's languages and locales and kept in order.
class TOptionsEnvironmentLanguagesFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsEnvironmentLanguagesFrame(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;

  // A language of the full locale code, unless the list has it.
  void AddLanguageCode(const AnsiString& code);
  void ClearLanguages();
  // The full locale codes of the selected languages, in order.
  std::vector<AnsiString> GetLanguageCodes() const;

  TLanguagesFrame* Frame = nullptr;
};

// Environment, "Style sheets".
class TOptionsEnvironmentStyleSheetsFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsEnvironmentStyleSheetsFrame(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;

  // The open dialog of the "..." buttons; tests replace it. Empty: cancelled.
  std::function<std::string(const std::string& fileName)> AskStyleSheet;
  void DocumentStyleSheetButtonClick();
  void ReportStyleSheetButtonClick();

  QLineEdit* DocumentStyleSheetEdit = nullptr;
  QLineEdit* ReportStyleSheetEdit = nullptr;
  QPushButton* DocumentStyleSheetButton = nullptr;
  QPushButton* ReportStyleSheetButton = nullptr;

 private:
  void Browse(QLineEdit* edit);
  QGroupBox* group_ = nullptr;
  QLabel* labels_[2] = {};
};

// Environment, "Graph": the form editor's snap grid and options; also the
// body of the form editor's "Graph Options" dialog.
class TOptionsEnvironmentGraphFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsEnvironmentGraphFrame(QWidget* parent = nullptr);
  // Position n of the set is item n of the check list.
  std::uint32_t GetOptionSet() const;
  void SetOptionSet(std::uint32_t set);
  void LoadOptions(TOptions& options) override;
  // Sizes that are no whole numbers raise the conversion error.
  void SaveOptions(TOptions& options) override;
  void LoadFrom(const TEnvironment& environment);
  void SaveTo(TEnvironment& environment) const;
  void SetDefaults() override;
  void Retranslate() override;

  QCheckBox* VisibleCheckBox = nullptr;
  QCheckBox* SnapCheckBox = nullptr;
  QLineEdit* CXEdit = nullptr;
  QLineEdit* CYEdit = nullptr;
  QListWidget* OptionsListBox = nullptr;

 private:
  QGroupBox* gridGroup_ = nullptr;
  QGroupBox* optionsGroup_ = nullptr;
  QLabel* cxLabel_ = nullptr;
  QLabel* cyLabel_ = nullptr;
};

class TGraphOptionsDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TGraphOptionsDialog(QWidget* parent = nullptr);
  TOptionsEnvironmentGraphFrame* Frame() const { return frame_; }
  void SetDefaults() override;
  void Retranslate() override;

 private:
  TOptionsEnvironmentGraphFrame* frame_;
};

// Which part of the view settings a view page edits.
enum TViewPageKind { vpTree, vpValidate, vpStatus, vpNode };

// Environment, "Tree", "Validate page", "Statistics page" and "Node info
// page": the font and options of one view.
class TOptionsEnvironmentViewPage : public TOptionsFrame {
  Q_OBJECT

 public:
  TOptionsEnvironmentViewPage(TViewPageKind kind, QWidget* parent = nullptr);
  ~TOptionsEnvironmentViewPage() override;
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;
  TOptionsEnvironmentViewFrame* Frame() const { return frame_; }

 private:
  TEnvironmentFontControl& SettingsOf(TEnvironment& environment) const;
  TViewPageKind kind_;
  std::unique_ptr<TEnvironment> defaults_;
  TOptionsEnvironmentViewFrame* frame_ = nullptr;
};

// Environment, "Grid".
class TOptionsEnvironmentGridPage : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsEnvironmentGridPage(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;
  TOptionsEnvironmentGridFrame* Frame() const { return frame_; }

 private:
  TOptionsEnvironmentGridFrame* frame_ = nullptr;
};

// Environment, "Log page".
class TOptionsEnvironmentTaskPage : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsEnvironmentTaskPage(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;
  TOptionsEnvironmentTaskFrame* Frame() const { return frame_; }

 private:
  TOptionsEnvironmentTaskFrame* frame_ = nullptr;
};

// Database, "Settings": the type every database frame preselects.
class TOptionsDatabaseFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsDatabaseFrame(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;

  QComboBox* DefaultDatabaseTypeCombo = nullptr;

 private:
  void FillTypes();
  QGroupBox* group_ = nullptr;
  QLabel* label_ = nullptr;
};

}  // namespace gs
