// The editor's windows of translation memories: the list of configured
// memories with their settings and upkeep (Tools | Translation Memories),
// the dialog that places a new memory in a database, and the user and
// password dialogs of a multi-user memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "project/options/translation_memory.h"
#include "tm/bridge/engine_memory.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"
#include "uikit/forms.h"

// Qt classes that appear here just as pointers are only declared, so code that includes this
// header and works on such a widget needs that widget's own Qt header as well.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace gs {

class TConnectionFrame;
class TEngineTranslationMemory;

// "New Translation Memory": a name, a language, the options and the
// database; OK stands for an open memory (created on request).
class TTranslationMemoryDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  // The parent is optional here and in the dialogs below. With Qt a widget made without a parent
  // belongs to whoever made it, and one with a parent is deleted along with that parent.
  explicit TTranslationMemoryDialog(QWidget* parent = nullptr);
  // Declared without a body so that the code deleting memory_ is generated in the source file. In
  // a place that knows just the forward declaration of the engine memory, a unique_ptr to it
  // cannot be destroyed.
  ~TTranslationMemoryDialog() override;
  void Retranslate() override;
  void UpdateControls() override;
  void SetDefaults() override;

  // The memory made on OK, handed over.
  std::unique_ptr<TEngineTranslationMemory> TakeMemory() { return std::move(memory_); }
  // Returned by value: a copy of the options at the time of the call, which does not follow later
  // changes of the check boxes.
  TTmOptions GetFlags() const;

  // The accessors lend the controls themselves, not their values. The dialog keeps them, so a
  // caller must not delete them or use them once the dialog is gone.
  QLineEdit* NameEdit() const { return nameEdit_; }
  QComboBox* LanguageCombo() const { return languageCombo_; }
  QCheckBox* MultiUserCheck() const { return multiUserCheck_; }
  QCheckBox* FuzzyCheck() const { return fuzzyCheck_; }
  TConnectionFrame* DatabaseFrame() const { return databaseFrame_; }

 protected:
  // canClose is an answer passed by reference: an override that sets it to false keeps the window
  // open, and one that leaves it alone lets the closing go on.
  void FormCloseQuery(bool& canClose) override;

 private:
  QGroupBox* nameGroup_;
  QLineEdit* nameEdit_;
  QGroupBox* languageGroup_;
  QComboBox* languageCombo_;
  QGroupBox* optionsGroup_;
  QCheckBox* multiUserCheck_;
  QCheckBox* fuzzyCheck_;
  QGroupBox* databaseGroup_;
  TConnectionFrame* databaseFrame_;
  // Owned by the dialog until TakeMemory moves it out. After that the pointer is null, so a second
  // call yields null; a memory that is not taken is destroyed with the dialog.
  std::unique_ptr<TEngineTranslationMemory> memory_;
};

// Edits one user. The dialog holds a user object of its own in user_, apart from the one a caller
// passes to SetUser, and shows rights in two forms: single check boxes and four policy radio
// buttons. The two views describe the same rights, so a change to one has to be carried over to
// the other.
class TTmUserDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  // Unscoped, so the values are reached as TTmUserDialog::umAdd and the like. A new dialog starts
  // at umNone until SetMode is called.
  enum TMode { umNone, umAdd, umEdit };

  explicit TTmUserDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void UpdateControls() override;

  void SetMode(TMode mode);
  // The argument is taken as const, so the caller's object is not altered by editing; the result
  // is read back through User and the controls.
  void SetUser(const TTmUserObject& user);
  // The rights travel as one byte of flags, which leaves room for eight; the dialog has check
  // boxes for six of them.
  std::uint8_t GetRights() const;
  void SetRights(std::uint8_t rights);
  void SetPolicyFromRights(std::uint8_t rights);
  // A click on a rights box: what it needs is added, what needs it removed.
  void RightsCheckClick(QCheckBox* box);
  void PolicyClick(int policy);

  // A borrowed pointer, null until the caller sets it. The dialog does not delete it, so the
  // memory behind it has to outlive the dialog's use of it.
  IGsTranslationMemory* Engine = nullptr;
  bool PasswordOnly = false;

  QLineEdit* UserNameEdit() const { return userNameEdit_; }
  QLineEdit* FullNameEdit() const { return fullNameEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  QLineEdit* ConfirmEdit() const { return confirmEdit_; }
  QCheckBox* EnabledCheck() const { return enabledCheck_; }
  // The index goes straight into an array of four, so it must be 0 to 3; nothing checks it.
  QRadioButton* PolicyRadio(int index) const { return policyRadios_[index]; }
  QCheckBox* RightsCheck(int bit) const;
  QGroupBox* RightsGroup() const { return rightsGroup_; }
  QGroupBox* PolicyGroup() const { return policyGroup_; }
  // Lends the dialog's object and may be null, as user_ starts empty. The pointer is good only
  // while the dialog lives and keeps that same object.
  const TTmUserObject* User() const { return user_.get(); }

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  void FillUser();
  int PolicyIndex() const;

  TMode mode_ = umNone;
  std::unique_ptr<TTmUserObject> user_;
  // The control pointers from here on have no initial value, apart from the radio array, so the
  // constructor has to assign each of them before any method reads it.
  QLabel* userNameLabel_;
  QLineEdit* userNameEdit_;
  QLabel* fullNameLabel_;
  QLineEdit* fullNameEdit_;
  QLabel* passwordLabel_;
  QLineEdit* passwordEdit_;
  QLabel* confirmLabel_;
  QLineEdit* confirmEdit_;
  QCheckBox* enabledCheck_;
  QGroupBox* policyGroup_;
  QRadioButton* policyRadios_[4] = {};
  QGroupBox* rightsGroup_;
  QCheckBox* updateCheck_;
  QCheckBox* insertCheck_;
  QCheckBox* deleteCheck_;
  QCheckBox* dropCheck_;
  QCheckBox* lockCheck_;
  QCheckBox* adminCheck_;
};

class TGsChangePasswordDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TGsChangePasswordDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  // The name is stored in userName_ as well as shown through a label, so it does not have to be
  // recovered from translated label text.
  void SetUserName(const WideString& name);
  WideString GetOldPassword() const;
  WideString GetNewPassword() const;

  QLineEdit* OldPasswordEdit() const { return oldEdit_; }
  QLineEdit* NewPasswordEdit() const { return newEdit_; }
  QLineEdit* ConfirmPasswordEdit() const { return confirmEdit_; }

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  WideString userName_;
  QLabel* userLabel_;
  QLabel* oldLabel_;
  QLineEdit* oldEdit_;
  QLabel* newLabel_;
  QLineEdit* newEdit_;
  QLabel* confirmLabel_;
  QLineEdit* confirmEdit_;
};

// "Import 5.1 Translation Memory": the database of a memory of the previous
// version; OK needs one.
class TTm51ImportDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TTm51ImportDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  TConnectionFrame* DatabaseFrame() const { return frame_; }

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  // Has no initial value, and DatabaseFrame hands it out unchecked, so it has to be set in the
  // constructor.
  TConnectionFrame* frame_;
};

// Works directly on the caller's list of memories, with ReadFromList and WriteToList as the two
// crossings between the list and the controls. One list box chooses the memory and six tab pages
// show it. The commands are public methods, so they can be run without going through a button.
class TTranslationMemoriesDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  // The values run from 0 to 5 and match the six slots of pageWidgets_ and pageTitles_. A new page
  // needs both arrays enlarged, and a page put in the middle shifts the numbers of those after it.
  enum TPage { tpGeneral = 0, tpDocuments, tpBlockWords, tpMatch, tpUsers, tpMaintenance };

  // The list is kept by reference, not copied, so it must outlive the dialog.
  explicit TTranslationMemoriesDialog(TTranslationMemories& list, QWidget* parent = nullptr);
  ~TTranslationMemoriesDialog() override;
  void Retranslate() override;
  void UpdateControls() override;
  void SetDefaults() override;

  void ReadFromList();
  void WriteToList();
  void ShowMemory(TTranslationMemory* memory);

  // ---- commands
  void AddMemory();
  void RemoveMemory();
  void ConnectMemory();
  void SetAsDefault();
  void SelectMemory(int index);
  void ClearMemory();
  void RepairMemory();
  void BackupMemory();
  void RestoreMemory();
  void ChangePassword();
  void ExportMemory();
  // "&Statistics": the statistics dialog, then the report of the memory
  // written (and shown when asked for).
  void MemoryStatistics();
  void Import51();
  void RemoveDocuments();
  // "Add &TMX File...": the pairs of a TMX file into the memory.
  void AddTmxFile();
  // As this name is overloaded, a signal connection by member pointer has to say which version it
  // means, or call it from a lambda.
  void AddTmxFile(const std::string& fileName);
  // "&Add...": the import wizard into the memory.
  void AddDocument();
  void AddBlockWord();
  void RemoveBlockWord();
  void ClearBlockWords();
  // Each line lower-cased, the part before the first '=' trimmed, as a word.
  void ImportBlockWords(const std::string& fileName);
  void AddUser();
  void EditUser();
  void RemoveUser();

  // Lends a memory without giving up ownership. Do not keep the pointer across a command that
  // removes memories or reads the list anew.
  TTranslationMemory* Selected() const;
  bool IsPageVisible(TPage page) const;
  // The list line's text as drawn.
  QString LineText(int index) const;

  QListWidget* ListBox() const { return listBox_; }
  QTabWidget* Pages() const { return pages_; }
  QPushButton* ConnectButton() const { return connectButton_; }
  QPushButton* AddButton() const { return addButton_; }
  QPushButton* RemoveButton() const { return removeButton_; }
  QPushButton* DefaultMemoryButton() const { return defaultButton_; }
  // Not range checked: the index must be 0 to 2 here, and 0 to 3 for OverwriteRadio and InfoLabel.
  QRadioButton* SaveModeRadio(int index) const { return saveModeRadios_[index]; }
  QComboBox* SaveStatusCombo() const { return saveStatusCombo_; }
  QSpinBox* MaxTranslationCountEdit() const { return maxCountSpin_; }
  QRadioButton* OverwriteRadio(int index) const { return overwriteRadios_[index]; }
  QComboBox* OverwriteStatusCombo() const { return overwriteStatusCombo_; }
  QCheckBox* OverwriteLogCheck() const { return overwriteLogCheck_; }
  QLabel* InfoLabel(int index) const { return infoLabels_[index]; }
  QTreeWidget* DocumentsListView() const { return documentsList_; }
  QPushButton* AddTmxButton() const { return addTmxButton_; }
  QPushButton* AddDocumentButton() const { return addDocumentButton_; }
  QSpinBox* MaxImportLengthEdit() const { return maxImportSpin_; }
  QComboBox* ImportStatusCombo() const { return importStatusCombo_; }
  QCheckBox* DiscardEqualsCheck() const { return discardEqualsCheck_; }
  QCheckBox* StripAmpersandsCheck() const { return stripAmpersandsCheck_; }
  QComboBox* BlockLanguageCombo() const { return blockLanguageCombo_; }
  QListWidget* BlockListBox() const { return blockList_; }
  QLineEdit* NewWordEdit() const { return newWordEdit_; }
  QPushButton* AddWordButton() const { return addWordButton_; }
  QSlider* MatchTrackBar() const { return matchSlider_; }
  QLabel* MatchLabel() const { return matchLabel_; }
  QCheckBox* CloseToMatchCheck() const { return closeToCheck_; }
  QCheckBox* StopOnPerfectCheck() const { return stopOnPerfectCheck_; }
  QSpinBox* ThresholdEdit() const { return thresholdSpin_; }
  QComboBox* MinimumTmStatusCombo() const { return minStatusCombo_; }
  QCheckBox* MappedCheck() const { return mappedCheck_; }
  QCheckBox* BidirectionalCheck() const { return bidirectionalCheck_; }
  QTreeWidget* UsersListView() const { return usersList_; }
  QPushButton* MaintenanceButton(const char* name) const;

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  void BuildGeneralPage(QWidget* page);
  void BuildDocumentsPage(QWidget* page);
  void BuildBlockWordsPage(QWidget* page);
  void BuildMatchPage(QWidget* page);
  void BuildUsersPage(QWidget* page);
  void BuildMaintenancePage(QWidget* page);
  void FillList();
  void FillDocuments();
  void FillUsers();
  void FillBlockLanguages();
  void FillBlockWords();
  void SetPageVisible(TPage page, bool visible);
  // Beginning and ending are separate calls with no scope object to pair them, so a path that
  // leaves early between the two, by return or exception, has to end the operation itself.
  void BeginOperation(bool cancellable, const WideString& text);
  void EndOperation();
  bool OperationProgress(const WideString& text, int position, int maximum);
  // Runs an upkeep call; a failure is shown and false returned.
  bool Run(const std::function<void()>& call);
  TEngineTranslationMemory* SelectedEngine() const;
  // The same one-byte form of rights that the user dialog reads and sets.
  std::uint8_t Rights() const;

  // A reference member cannot be pointed at another list later; showing a different list takes a
  // new dialog.
  TTranslationMemories& list_;
  bool cancellable_ = false;
  bool busy_ = false;
  QListWidget* listBox_;
  QTabWidget* pages_;
  // Pages and titles are held apart from the tab widget because Qt's removeTab leaves the page
  // widget alive but drops its title. Removing a tab also shifts the later ones: without page 4,
  // page 5 sits at tab index 4, so a TPage value is not a reliable tab index.
  QWidget* pageWidgets_[6] = {};
  QString pageTitles_[6];
  QProgressBar* progressBar_;
  QLabel* operationLabel_;
  QLabel* etlLabel_;
  // General.
  QGroupBox* saveModeGroup_ = nullptr;
  // The page controls from here on start as null, unlike listBox_ and its neighbours above, so
  // code that runs before a page is built can test for them.
  QRadioButton* saveModeRadios_[3] = {};
  QLabel* saveStatusLabel_ = nullptr;
  QComboBox* saveStatusCombo_ = nullptr;
  QLabel* maxCountLabel_ = nullptr;
  QSpinBox* maxCountSpin_ = nullptr;
  QGroupBox* overwriteGroup_ = nullptr;
  QRadioButton* overwriteRadios_[4] = {};
  QComboBox* overwriteStatusCombo_ = nullptr;
  QCheckBox* overwriteLogCheck_ = nullptr;
  QGroupBox* infoGroup_ = nullptr;
  QLabel* infoLabels_[4] = {};
  QPushButton* addButton_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QPushButton* defaultButton_ = nullptr;
  QPushButton* connectButton_ = nullptr;
  QPushButton* memvaultButton_ = nullptr;
  // Documents.
  QTreeWidget* documentsList_ = nullptr;
  QPushButton* addDocumentButton_ = nullptr;
  QPushButton* removeDocumentButton_ = nullptr;
  QPushButton* addTmxButton_ = nullptr;
  QGroupBox* importGroup_ = nullptr;
  QLabel* maxImportLabel_ = nullptr;
  QSpinBox* maxImportSpin_ = nullptr;
  QLabel* importStatusLabel_ = nullptr;
  QComboBox* importStatusCombo_ = nullptr;
  QCheckBox* discardEqualsCheck_ = nullptr;
  QCheckBox* stripAmpersandsCheck_ = nullptr;
  // Block words.
  QLabel* blockLanguageLabel_ = nullptr;
  QComboBox* blockLanguageCombo_ = nullptr;
  QListWidget* blockList_ = nullptr;
  QLabel* newWordLabel_ = nullptr;
  QLineEdit* newWordEdit_ = nullptr;
  QPushButton* addWordButton_ = nullptr;
  QPushButton* removeWordButton_ = nullptr;
  QPushButton* clearWordsButton_ = nullptr;
  QPushButton* importWordsButton_ = nullptr;
  // Match settings.
  QGroupBox* lookUpGroup_ = nullptr;
  QSlider* matchSlider_ = nullptr;
  QLabel* matchLabel_ = nullptr;
  QCheckBox* closeToCheck_ = nullptr;
  QCheckBox* stopOnPerfectCheck_ = nullptr;
  QGroupBox* advancedGroup_ = nullptr;
  QLabel* thresholdLabel_ = nullptr;
  QSpinBox* thresholdSpin_ = nullptr;
  QLabel* minStatusLabel_ = nullptr;
  QComboBox* minStatusCombo_ = nullptr;
  QCheckBox* mappedCheck_ = nullptr;
  QCheckBox* bidirectionalCheck_ = nullptr;
  // Users.
  QTreeWidget* usersList_ = nullptr;
  QPushButton* addUserButton_ = nullptr;
  QPushButton* removeUserButton_ = nullptr;
  QPushButton* editUserButton_ = nullptr;
  QPushButton* defaultUserButton_ = nullptr;
  // Owns the user objects. Each sits behind its own pointer, so its address stays the same when
  // the vector grows, but clearing or refilling the vector ends all of them.
  std::vector<std::unique_ptr<TTmUserObject>> users_;
  // Maintenance.
  std::vector<std::pair<QPushButton*, QLabel*>> maintenance_;
};

// Tools | Translation Memories: the dialog over the list; the settings go
// back into the list after OK. True for OK.
bool EditTranslationMemories(TTranslationMemories& list, QWidget* parent);

}  // namespace gs
