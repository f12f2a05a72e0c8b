// Tools | Languages and Locales: the tree of the languages the program
// knows with their locales, edited as a working copy and written back to
// the languages file on OK, and the two dialogs that edit one language and
// one locale.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/options/languages_list.h"
#include "platform/dialog_registry.h"
#include "uikit/forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TGsFlags;

// One language: its codes, Windows ids, names and platform ids.
class TSystemLanguageDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TSystemLanguageDialog(QWidget* parent = nullptr);

  // The languages a new or edited one must not equal (code, script and
  // variant) and whose primary ids a new code avoids.
  TGsSystemLanguages& Others() { return others_; }
  // Keep: the code, script and variant come back with "&Default".
  void LoadLanguage(const TGsSystemLanguage& language, bool keep);
  void SaveLanguage(TGsSystemLanguage& language) const;

  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  // What the controls stand for.
  AnsiString GetLanguageCode() const;
  TGsScriptIndex GetScript() const;
  AnsiString GetVariant() const;
  // The code, as if typed or chosen.
  void LanguageCodeChanged();
  void ScriptChanged(bool ask);

  QTabWidget* PageControl = nullptr;
  QComboBox* LanguageCombo = nullptr;
  QComboBox* VariantCombo = nullptr;
  QComboBox* ScriptCombo = nullptr;
  QComboBox* PrimaryCombo = nullptr;
  QComboBox* CodepageCombo = nullptr;
  QLineEdit* WindowsCodeEdit = nullptr;
  QCheckBox* EnabledCheck = nullptr;
  QLineEdit* LocalizedNameEdit = nullptr;
  QLineEdit* LocalizedVariantNameEdit = nullptr;
  QLineEdit* NativeNameEdit = nullptr;
  QLineEdit* NativeVariantNameEdit = nullptr;
  QComboBox* PalmCombo = nullptr;
  QComboBox* SymbianCombo = nullptr;
  QComboBox* SymbianInstallationCombo = nullptr;
  QComboBox* OracleCombo = nullptr;

 protected:
  void FormCloseQuery(bool& canClose) override;
  void FormShow() override;

 private:
  // The table row of the code, variant and script, else of code and script.
  const TGsLocaleData* DefaultRow() const;
  // The table's name of the code, else the typed localized name.
  WideString CodeDisplayName() const;
  void FillCodePages();
  bool AskDefault(const WideString& question, const char* topic);
  bool Refuse(QWidget* control, const WideString& message);
  TGsSystemLanguages others_;
  bool loading_ = false;
  AnsiString lastCode_;
  bool kept_ = false;
  AnsiString keptCode_, keptVariant_;
  TGsScriptIndex keptScript_ = 0;
  QGroupBox* groups_[7] = {};
  QLabel* labels_[12] = {};
};

// One locale (a country) of a language.
class TLocaleDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TLocaleDialog(QWidget* parent = nullptr);

  // The language's locales, for the duplicate test and the free sub ids.
  TGsSystemLocales& Locales() { return locales_; }
  // A new locale of the language.
  void SetLanguage(const TGsSystemLanguage& language);
  void LoadLocale(const TGsSystemLocale& locale);
  void SaveLocale(TGsSystemLocale& locale) const;
  // Set when the country may be chosen.
  bool NewLocale = false;

  AnsiString GetCountry() const;
  void CountryChanged();
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  QComboBox* CountryCombo = nullptr;
  QComboBox* SubCombo = nullptr;
  QLineEdit* WindowsCodeEdit = nullptr;
  QCheckBox* EnabledCheck = nullptr;
  QLineEdit* LocalizedCountryName = nullptr;
  QLineEdit* NativeCountryName = nullptr;
  QLabel* LanguageLabel = nullptr;
  QLabel* VariantLabel = nullptr;
  QLabel* ScriptLabel = nullptr;
  QLabel* PrimaryLabel = nullptr;
  QLabel* CodePageLabel = nullptr;
  QLabel* LocalizedLanguageNameLabel = nullptr;
  QLabel* NativeLanguageNameLabel = nullptr;

 protected:
  void FormCloseQuery(bool& canClose) override;
  void FormShow() override;

 private:
  void TakeLanguage(const TGsSystemLanguage& language);
  void FillCombos();
  const TGsLocaleData* TableRow(const AnsiString& country) const;
  bool Refuse(QWidget* control, const WideString& message);
  // The language the locale belongs to, without its locales.
  std::unique_ptr<TGsSystemLanguage> language_;
  TGsSystemLocales locales_;
  bool loading_ = false;
  QGroupBox* groups_[4] = {};
  QLabel* labels_[4] = {};
};

class TLanguagesAndLocalesDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  // The locales show the flags' pictures (the program's when none are
  // given).
  explicit TLanguagesAndLocalesDialog(QWidget* parent = nullptr, const TGsFlags* flags = nullptr);
  ~TLanguagesAndLocalesDialog() override;

  void FillFromRegistry(const TGsSystemLanguages& registry);
  void SaveToRegistry(TGsSystemLanguages& registry) const;
  TLanguagesAndLocalesList& List() { return list_; }

  // The language and the locale of a node (the locale nullptr for a
  // language node).
  TGsSystemLanguage* LanguageOf(QTreeWidgetItem* node) const;
  TGsSystemLocale* LocaleOf(QTreeWidgetItem* node) const;
  QTreeWidgetItem* FindNode(const WideString& text, QTreeWidgetItem* parent = nullptr) const;

  // The commands.
  void EditClick();
  void NewLanguageClick();
  void NewLocaleClick();
  void CloneClick();
  void CopyClick();
  void PasteClick();
  void RemoveClick();
  void UpdateClick();
  void ImportClick();
  void ExportClick();
  void ClearClick();
  // Copies the locale of a node onto a language node, when the drop is
  // allowed there.
  bool CanDropLocale(QTreeWidgetItem* locale, QTreeWidgetItem* target) const;
  bool DropLocale(QTreeWidgetItem* locale, QTreeWidgetItem* target);
  // Reads a language list: XML with "language" elements and "LOCALE"
  // elements (one locale given by its Windows ids), else lines of
  // tab-separated locale fields. The report shown, as Update's. A file that
  // cannot be read whole changes nothing.
  WideString ImportFile(const std::string& fileName);

  void UpdateControls() override;
  void Retranslate() override;
  void PopupMenuPopup();

  // The file dialogs of Import and Export; tests replace them. Empty: cancelled.
  std::function<std::string()> AskImportFile;
  std::function<std::string()> AskExportFile;

  QTreeWidget* TreeView = nullptr;
  QMenu* PopupMenu = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* NewLanguageButton = nullptr;
  QPushButton* NewLocaleButton = nullptr;
  QPushButton* CloneButton = nullptr;
  QPushButton* CopyButton = nullptr;
  QPushButton* PasteButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QPushButton* UpdateButton = nullptr;
  QPushButton* ImportButton = nullptr;
  QPushButton* ExportButton = nullptr;
  QPushButton* ClearButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Rebuilds the tree from the list, selecting the node of the language
  // and locale (by code) when given.
  void FillTree(const TGsSystemLanguage* language = nullptr, const AnsiString& country = AnsiString());
  QTreeWidgetItem* SelectedLanguageNode() const;
  WideString AddImported(TGsSystemLanguages& read, int& added);
  // The language (in Read, taken over from the list or the table when
  // needed) that a locale with these Windows ids files under: the table's
  // language of the pair, else one with that primary id; nullptr when none.
  TGsSystemLanguage* ImportedLanguageOf(TGsSystemLanguages& read, int primary, int sub) const;
  TLanguagesAndLocalesList list_;
  std::unique_ptr<TGsSystemLocale> copied_;
  const TGsFlags& flags_;
};

// What Tools | Languages and Locales asks for.
class ILanguagesAndLocalesDialog {
 public:
  static constexpr const char* kDialogName = "TLanguagesAndLocalesDialog";
  virtual ~ILanguagesAndLocalesDialog() = default;
  virtual void FillFromRegistry(const TGsSystemLanguages& registry) = 0;
  virtual bool Execute() = 0;
  virtual void SaveToRegistry(TGsSystemLanguages& registry) = 0;
};

void RegisterLanguagesDialogs(TDialogRegistry& registry);

// The command: the registry edited and, on OK, written to its file. False
// when cancelled.
bool ExecuteLanguagesAndLocalesDialog(TGsSystemLanguages& registry, TDialogRegistry& dialogs);

}  // namespace gs
