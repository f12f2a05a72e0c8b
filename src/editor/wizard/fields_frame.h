// The tables and text fields of a database as a tree, with the language
// tables (Products_fr under Products) and language columns (Name_de under
// Name) that the names reveal placed under what they translate. The user
// marks localizable, language-id and comment fields and moves tables and
// fields under one another; the tree then gives the database target's
// table configuration, and shows a stored one again.
#pragma once

#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/text_types.h"
#include "targets/database/database_target.h"
#include "uikit/forms.h"

class QComboBox;
class QGroupBox;
class QMenu;

namespace gs {

class IGsConnectingDialog;
class TGsDatabase;

enum TFieldNodeKind : int {
  fnDatabase = 0,
  fnTable = 1,
  fnField = 2,
  fnLanguageColumn = 3,
  fnLanguageTable = 4,
  fnLocalizableField = 5,
  fnLanguageIdField = 6,
  fnCommentField = 7,
};

// The language code that the name carries after the base name: the rest,
// lower-cased and without one leading "_", of two letters ("fr"), four
// ("ptbr" gives "pt_BR") or five with "_" in the middle ("pt_br" gives
// "pt_BR"); '' when the name does not contain the base or the rest has
// another form. As the database target reads names, the base need only be
// contained in the name; the rest is taken after the base's length.
AnsiString MatchLanguageSuffix(const std::string& base, const std::string& name);

// The popup commands a node offers.
struct TFieldMenuItems {
  bool Language = false;
  bool Delete = false;
  bool Localizable = false;
  bool LanguageId = false;
  bool Comment = false;
};

// "Language": one language that the caller does not offer yet.
class TGsLanguageCodeDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TGsLanguageCodeDialog(QWidget* parent = nullptr);
  // The codes left out of the list; set before the dialog is shown.
  void SetExcluded(const std::vector<AnsiString>& codes);
  AnsiString GetCode() const;
  void SetCode(const AnsiString& code);
  void Retranslate() override;
  QComboBox* Combo() const { return combo_; }

 private:
  void Fill();
  std::vector<AnsiString> excluded_;
  QGroupBox* group_;
  QComboBox* combo_;
};

class TFieldsFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TFieldsFrame(QWidget* parent = nullptr);
  ~TFieldsFrame() override;

  TGsDatabase* Database = nullptr;  // not owned
  // Field, table or single table (true); cloned database files (false).
  // Change it through SetMultilingualArchitecture once the tree is read.
  bool MultilingualArchitecture = true;
  bool Loaded() const { return loaded_; }

  void ClearTree();
  // Reads the tables and text fields, detects the language tables and
  // columns, then applies the configuration the frame holds. Raises when no
  // database is set.
  void Analyze();
  // Replaces the configuration by copies, reads the tree and rebuilds the
  // configuration in it; an empty one detects the language columns.
  void SetTables(const TGsDatabaseTables& tables);
  // The configuration the tree describes (unchanged while not connected);
  // the frame keeps it.
  const TGsDatabaseTables& GetTables();
  // At least one localized table, each complete for its method.
  bool IsValid();
  // Resets every table and undoes every assignment when it changes.
  void SetMultilingualArchitecture(bool value);

  // The languages the Language menu offers (full codes, each once).
  void SetLanguages(const std::vector<AnsiString>& codes);
  void AddLanguage(const AnsiString& code);
  const std::vector<AnsiString>& Languages() const { return languages_; }

  // The user's operations on nodes.
  TFieldMenuItems MenuItemsFor(QTreeWidgetItem* item) const;
  void ToggleLocalizable(QTreeWidgetItem* item);
  void ToggleLanguageId(QTreeWidgetItem* item);
  void ToggleComment(QTreeWidgetItem* item);
  void SetNodeLanguage(QTreeWidgetItem* item, const AnsiString& code);
  // "Other...": a language not offered yet, asked for and set; true after OK.
  bool ChooseOtherLanguage(QTreeWidgetItem* item);
  // Whether the node may be dropped on the target (multilingual only).
  bool CanDrop(QTreeWidgetItem* moved, QTreeWidgetItem* target) const;
  // Drops it: a field becomes a language column, a table a language table;
  // a language column dropped on its table or a language table on the
  // database is undone. The node as re-created.
  QTreeWidgetItem* Drop(QTreeWidgetItem* moved, QTreeWidgetItem* target);
  // A role or a placement undone; the node as re-created.
  QTreeWidgetItem* UndoPlacement(QTreeWidgetItem* item);
  // Drawn in red: a table whose markings do not yet make a method.
  bool IsIncompleteTable(QTreeWidgetItem* item) const;

  QTreeWidget* Tree() const { return tree_; }
  QMenu* PopupMenu() const { return menu_; }
  QTreeWidgetItem* Root() const;
  static TFieldNodeKind KindOf(const QTreeWidgetItem* item);
  static AnsiString LanguageOf(const QTreeWidgetItem* item);
  static std::string NameOf(const QTreeWidgetItem* item);
  // The node of that name (exact) under the parent, the nearest level
  // first; nil when there is none.
  static QTreeWidgetItem* Find(QTreeWidgetItem* parent, const std::string& name);
  // A table node of that name directly under the root, or a language table
  // anywhere; nil when none.
  QTreeWidgetItem* FindTable(const std::string& name) const;

  // The tree's drag and drop: a node dragged onto another follows the drop
  // rules, and the view's own moving never runs.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadTree();
  void CloseWait();
  void DetectLanguageTables();
  void DetectLanguageColumns();
  void ApplyConfiguration();
  void PlaceLanguageTables(QTreeWidgetItem* table, const TGsDatabaseTable& config);
  void SortTree();
  void UpdateLook();
  void SetKind(QTreeWidgetItem* item, TFieldNodeKind kind);
  QTreeWidgetItem* Place(QTreeWidgetItem* moved, QTreeWidgetItem* target, const AnsiString& language);
  QTreeWidgetItem* TableOf(QTreeWidgetItem* item) const;
  std::vector<QTreeWidgetItem*> Namesakes(QTreeWidgetItem* field) const;
  bool HasLanguageColumns(QTreeWidgetItem* table) const;
  bool HasLanguageTables(QTreeWidgetItem* table) const;
  bool HasKind(QTreeWidgetItem* table, TFieldNodeKind kind) const;
  void ShowMenu(const QPoint& pos);
  void Modified();
  std::unique_ptr<TGsDatabaseTable> BuildTable(QTreeWidgetItem* node, bool subTable) const;

  QTreeWidget* tree_;
  QMenu* menu_;
  bool loaded_ = false;
  std::unique_ptr<IGsConnectingDialog> wait_;
  TGsDatabaseTables tables_;
  std::vector<AnsiString> languages_;
};

}  // namespace gs
