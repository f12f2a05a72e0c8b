/*
 * Turns an INI file into a two-level tree of check boxes and converts between the checked nodes
 * and a list of key rules. LoadFile builds the nodes, SetKeys then checks those that stored rules
 * name, and GetKeys reads the marks back. SetKeys creates no nodes, so the file has to be loaded
 * first; rules without a node in the tree have no effect. A rule with an empty key name stands for
 * the section node itself.
 */
#include "editor/wizard/ini_frame.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/wizard/wizard_strings.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "targets/other/text/ini_target_strings.h"
#include "platform/exception.h"
#include "uikit/qt_text.h"

#include <filesystem>

namespace gs {

TIniFrame::TIniFrame(QWidget* parent) : TGsFrame(parent), label_(new QLabel(this)), tree_(new QTreeWidget(this)) {
  setObjectName("IniFrame");
  tree_->setObjectName("IniTree");
  tree_->setHeaderHidden(true);
  label_->setBuddy(tree_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
  layout->addWidget(tree_, 1);
  // A mark set or cleared by the user is a change of the frame.
  connect(tree_, &QTreeWidget::itemChanged, this, [this] { Changed(); });
  // The qualified name makes plain that this class's version runs: during construction a virtual
  // call would not reach a derived override anyway.
  TIniFrame::Retranslate();
}

void TIniFrame::Retranslate() {
  TGsFrame::Retranslate();
  label_->setText(ToQString(SIniFrameLabel));
}

int TIniFrame::SectionCount() const { return tree_->topLevelItemCount(); }

QTreeWidgetItem* TIniFrame::FindSection(const QString& name) const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->text(0).compare(name, Qt::CaseInsensitive) == 0) return tree_->topLevelItem(i);
  return nullptr;
}

QTreeWidgetItem* TIniFrame::FindKey(QTreeWidgetItem* section, const QString& name) {
  if (!section) return nullptr;
  for (int i = 0; i < section->childCount(); ++i)
    if (section->child(i)->text(0).compare(name, Qt::CaseInsensitive) == 0) return section->child(i);
  return nullptr;
}

namespace {

// The check state is set explicitly because an item without one shows no check box, even when it
// is user-checkable. It is also set before the item joins the tree, so loading a file emits no
// itemChanged and does not count as a change.
QTreeWidgetItem* NewIniNode(const QString& name) {
  auto* item = new QTreeWidgetItem(QStringList{name});
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Unchecked);
  return item;
}

}  // namespace

void TIniFrame::LoadFile(const std::string& fileName) {
  tree_->clear();
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing, so an
  // unreachable path ends here with an empty tree.
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec)) return;
  // The tree shows what was read even when a bad line stops the reading.
  struct ExpandOnExit {
    QTreeWidget* tree;
    // Runs on normal return and also while the exception for a missing "]" unwinds.
    ~ExpandOnExit() {
      tree->expandAll();
      tree->viewport()->update();
    }
  } expand{tree_};
  TGsTextFile file(fileName);
  // Stays null until the first section line, so keys above it are skipped.
  QTreeWidgetItem* section = nullptr;
  int lineNumber = 0;
  while (!file.Eof()) {
    WideString line = file.ReadLine();
    ++lineNumber;
    WideTrimInPlace(line);
    if (line.empty() || line[0] == u';') continue;
    if (line[0] == u'[') {
      const std::size_t close = line.find(u']');
      if (close == WideString::npos) throw Exception(SIniMissingBracket, {lineNumber});
      // For "[Main]" the bracket is found at 5, so four characters from position 1 give "Main". A
      // section that appears again, in whatever case, continues its first node.
      const QString name = ToQString(line.substr(1, close - 1));
      section = FindSection(name);
      if (!section) {
        section = NewIniNode(name);
        tree_->addTopLevelItem(section);
      }
    } else if (section) {
      // Without "=" find returns npos and the whole line becomes the key; "Title = x" gives
      // "Title".
      const QString key = ToQString(WideTrimCopy(std::u16string_view(line).substr(0, line.find(u'='))));
      if (!FindKey(section, key)) section->addChild(NewIniNode(key));
    }
  }
}

// Rebuilds the one list the frame owns, so the next call also changes what an earlier returned
// reference shows. With section Main and its key Title both checked, it holds (Main, "") and then
// (Main, Title).
const TIniKeys& TIniFrame::GetKeys() {
  keys_.Clear();
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* section = tree_->topLevelItem(i);
    const WideString sectionName = FromQString(section->text(0));
    if (section->checkState(0) == Qt::Checked) keys_.AddKey(sectionName, WideString());
    for (int k = 0; k < section->childCount(); ++k)
      if (section->child(k)->checkState(0) == Qt::Checked)
        keys_.AddKey(sectionName, FromQString(section->child(k)->text(0)));
  }
  return keys_;
}

// Only adds marks: nodes already checked stay checked. Each mark newly set emits itemChanged and
// so reaches Changed too.
void TIniFrame::SetKeys(const TIniKeys& keys) {
  for (int r = 0; r < keys.Count(); ++r) {
    const TIniKey& rule = keys.GetKey(r);
    const QString sectionName = ToQString(rule.Section);
    const QString keyName = ToQString(rule.KeyName);
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* section = tree_->topLevelItem(i);
      if (section->text(0) != sectionName) continue;
      if (rule.KeyName.empty()) {
        section->setCheckState(0, Qt::Checked);
        continue;
      }
      for (int k = 0; k < section->childCount(); ++k)
        if (section->child(k)->text(0) == keyName) section->child(k)->setCheckState(0, Qt::Checked);
    }
  }
}

}  // namespace gs
