// The tables and text fields of a database as a tree, with the language
// tables (Products_fr under Products) and language columns (Name_de under
// Name) that the names reveal placed under what they translate.
#pragma once

#include <QWidget>

#include <string>

#include "platform/text_types.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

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

class TFieldsFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TFieldsFrame(QWidget* parent = nullptr);

  TGsDatabase* Database = nullptr;  // not owned
  bool MultilingualArchitecture = true;
  bool Loaded() const { return loaded_; }

  void ClearTree();
  // Reads the tables and text fields and detects the language tables and
  // columns. Raises when no database is set.
  void Analyze();

  QTreeWidget* Tree() const { return tree_; }
  static TFieldNodeKind KindOf(const QTreeWidgetItem* item);
  static AnsiString LanguageOf(const QTreeWidgetItem* item);
  static std::string NameOf(const QTreeWidgetItem* item);
  // The node of that name (exact) under the parent, the nearest level
  // first; nil when there is none.
  static QTreeWidgetItem* Find(QTreeWidgetItem* parent, const std::string& name);

 private:
  QTreeWidget* tree_;
  bool loaded_ = false;
};

}  // namespace gs
