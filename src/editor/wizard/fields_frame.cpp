#include "editor/wizard/fields_frame.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <vector>

#include "db/database.h"
#include "db/dataset.h"
#include "foundation/language_tables.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

constexpr int kKindRole = Qt::UserRole + 11;
constexpr int kNameRole = Qt::UserRole + 12;
constexpr int kLanguageRole = Qt::UserRole + 13;

bool IsTextField(TFieldType type) { return type == ftString || type == ftWideString || type == ftMemo; }

bool AllLetters(std::string_view text) {
  for (char c : text)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

QTreeWidgetItem* NewFieldNode(TFieldNodeKind kind, const std::string& name, const QString& caption) {
  auto* item = new QTreeWidgetItem(QStringList{caption});
  item->setData(0, kKindRole, static_cast<int>(kind));
  item->setData(0, kNameRole, QString::fromStdString(name));
  return item;
}

QString LanguageCaption(const AnsiString& code) {
  const AnsiString name = code.empty() ? AnsiString() : GetLocaleDisplayName(code);
  return name.empty() ? QStringLiteral("Language not specified") : QString::fromStdString(name);
}

}  // namespace

AnsiString MatchLanguageSuffix(const std::string& base, const std::string& name) {
  if (base.empty() || name.size() <= base.size() || name.find(base) == std::string::npos) return {};
  std::string rest = AsciiLowerCase(std::string_view(name).substr(base.size()));
  if (!rest.empty() && rest[0] == '_') rest.erase(0, 1);
  if (rest.size() == 2 && AllLetters(rest)) return rest;
  if (rest.size() == 4 && AllLetters(rest)) return rest.substr(0, 2) + "_" + AsciiUpperCase(rest.substr(2));
  if (rest.size() == 5 && rest[2] == '_' && AllLetters(rest.substr(0, 2)) && AllLetters(rest.substr(3)))
    return rest.substr(0, 2) + "_" + AsciiUpperCase(rest.substr(3));
  return {};
}

TFieldsFrame::TFieldsFrame(QWidget* parent) : QWidget(parent), tree_(new QTreeWidget(this)) {
  setObjectName("FieldsFrame");
  tree_->setObjectName("TreeView");
  tree_->setHeaderHidden(true);
  tree_->setIndentation(19);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
}

TFieldNodeKind TFieldsFrame::KindOf(const QTreeWidgetItem* item) {
  return static_cast<TFieldNodeKind>(item->data(0, kKindRole).toInt());
}

AnsiString TFieldsFrame::LanguageOf(const QTreeWidgetItem* item) {
  return item->data(0, kLanguageRole).toString().toStdString();
}

std::string TFieldsFrame::NameOf(const QTreeWidgetItem* item) { return item->data(0, kNameRole).toString().toStdString(); }

QTreeWidgetItem* TFieldsFrame::Find(QTreeWidgetItem* parent, const std::string& name) {
  // Nearest first: a table's own field before its namesake in a language
  // table below it.
  for (int i = 0; i < parent->childCount(); ++i)
    if (NameOf(parent->child(i)) == name) return parent->child(i);
  for (int i = 0; i < parent->childCount(); ++i)
    if (QTreeWidgetItem* below = Find(parent->child(i), name)) return below;
  return nullptr;
}

void TFieldsFrame::ClearTree() {
  tree_->clear();
  loaded_ = false;
}

void TFieldsFrame::Analyze() {
  if (!Database) throw Exception(u"No database set!");
  ClearTree();
  if (!Database->IsConnected()) return;
  loaded_ = true;
  struct TTableInfo {
    std::string Name;
    std::vector<std::string> Fields;
    QTreeWidgetItem* Node;
  };
  auto* root = NewFieldNode(fnDatabase, "", ToQString(Database->GetDatabaseName()));
  tree_->addTopLevelItem(root);
  std::vector<std::string> names;
  Database->GetTableNames(names);
  std::vector<TTableInfo> tables;
  for (const std::string& name : names) {
    TTableInfo table{name, {}, NewFieldNode(fnTable, name, QStringLiteral("%1 table").arg(QString::fromStdString(name)))};
    std::unique_ptr<TGsTableDataSet> data = Database->CreateTableDataSet(name, true);
    if (!data->Active()) data->Open();
    for (int i = 0; i < data->FieldCount(); ++i)
      if (IsTextField(data->Field(i).Def().DataType)) table.Fields.push_back(data->Field(i).FieldName());
    root->addChild(table.Node);
    tables.push_back(std::move(table));
  }
  if (MultilingualArchitecture) {
    // Language tables: a table named after another with a language suffix
    // whose every field the other has too.
    for (TTableInfo& a : tables) {
      for (TTableInfo& b : tables) {
        if (&a == &b || b.Node->parent() != root) continue;
        const AnsiString code = MatchLanguageSuffix(a.Name, b.Name);
        if (code.empty()) continue;
        bool namesakes = true;
        for (const std::string& field : b.Fields)
          namesakes = namesakes && std::find(a.Fields.begin(), a.Fields.end(), field) != a.Fields.end();
        if (!namesakes) continue;
        root->removeChild(b.Node);
        b.Node->setData(0, kKindRole, static_cast<int>(fnLanguageTable));
        b.Node->setData(0, kLanguageRole, QString::fromStdString(code));
        b.Node->setText(0, QStringLiteral("%1 table (%2)").arg(QString::fromStdString(b.Name), LanguageCaption(code)));
        a.Node->addChild(b.Node);
      }
    }
  }
  for (TTableInfo& table : tables) {
    std::vector<QTreeWidgetItem*> fields;
    for (const std::string& field : table.Fields)
      fields.push_back(NewFieldNode(fnField, field, QString::fromStdString(field)));
    for (QTreeWidgetItem* field : fields) table.Node->addChild(field);
    if (!MultilingualArchitecture) continue;
    // Language columns: a field named after another with the suffix of a
    // language the locale tables know.
    for (QTreeWidgetItem* f : fields) {
      for (QTreeWidgetItem* g : fields) {
        if (f == g || g->parent() != table.Node || KindOf(f) != fnField) continue;
        const AnsiString code = MatchLanguageSuffix(NameOf(f), NameOf(g));
        const TGsLocaleData* locale = code.empty() ? nullptr : FindLocaleDataOfCode(code);
        if (!locale || locale->WinCode.empty()) continue;
        table.Node->removeChild(g);
        g->setData(0, kKindRole, static_cast<int>(fnLanguageColumn));
        g->setData(0, kLanguageRole, QString::fromStdString(code));
        g->setText(0, QStringLiteral("%1 (%2)").arg(QString::fromStdString(NameOf(g)), LanguageCaption(code)));
        f->addChild(g);
      }
    }
  }
  tree_->expandAll();
}

}  // namespace gs
