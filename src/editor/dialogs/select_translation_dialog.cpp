/*
 * Fills a two-level tree, with source segments on top and their translations below, and turns the
 * closing button into a result for the caller. The caller sets the native text and adds the
 * matches, runs Execute, then reads the translation and its score from the tree's current item.
 * Scores are stored on the source entries alone, so a translation's score is found through its
 * parent. FormShow and TreeViewClick move the selection from a source entry to its first
 * translation.
 */
#include "editor/dialogs/select_translation_dialog.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/dialogs/dialogs_strings.h"
#include "platform/format.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Per entry: the source segment's identifier and the match it shows.
constexpr int kSourceIdRole = Qt::UserRole;
constexpr int kMatchRole = Qt::UserRole + 1;

}  // namespace

TSelectTranslationDialog::TSelectTranslationDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("SelectTranslationDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  nativeLabel_ = new QLabel(ClientArea());
  nativeLabel_->setObjectName(QStringLiteral("NativeLabel"));
  // Plain text keeps Qt from guessing the format, so a native text that contains markup is shown
  // literally.
  nativeLabel_->setTextFormat(Qt::PlainText);
  QFont bold = nativeLabel_->font();
  bold.setBold(true);
  nativeLabel_->setFont(bold);
  messageLabel_ = new QLabel(ClientArea());
  messageLabel_->setObjectName(QStringLiteral("MessageLabel"));
  messageLabel_->setWordWrap(true);
  contextLabel_ = new QLabel(ClientArea());
  contextLabel_->setObjectName(QStringLiteral("ContextLabel"));
  contextLabel_->setTextFormat(Qt::PlainText);
  tree_ = new QTreeWidget(ClientArea());
  tree_->setObjectName(QStringLiteral("TreeView"));
  tree_->setHeaderHidden(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setMinimumSize(400, 200);
  rememberCheck_ = new QCheckBox(ClientArea());
  rememberCheck_->setObjectName(QStringLiteral("RememberTranslationCheck"));
  layout->addWidget(nativeLabel_);
  layout->addWidget(messageLabel_);
  layout->addWidget(contextLabel_);
  layout->addWidget(tree_, 1);
  layout->addWidget(rememberCheck_);

  skipButton_ = new TGsButton(this);
  skipButton_->setObjectName(QStringLiteral("SkipButton"));
  firstButton_ = new TGsButton(this);
  firstButton_->setObjectName(QStringLiteral("FirstButton"));
  AddButton(skipButton_, 2);
  AddButton(firstButton_, 3);
  // ResultOf maps these two modal results back to srSkip and srFirstForAll, so a change here needs
  // the same change there.
  SetButtonModalResult(skipButton_, mrIgnore);
  SetButtonModalResult(firstButton_, mrYesToAll);
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { TreeViewClick(item); });
  connect(rememberCheck_, &QCheckBox::clicked, this, [this] {
    if (isVisible()) UpdateControls();
  });
  SetTabOrderChain({tree_, rememberCheck_, OkButton(), CancelButton(), skipButton_, firstButton_, HelpButton()});
  TSelectTranslationDialog::Retranslate();
}

// Puts the bare caption back in the title, so a language name added by SetLanguage has to be set
// again afterwards.
void TSelectTranslationDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  baseCaption_ = ToQString(SSelectTranslationCaption);
  setWindowTitle(baseCaption_);
  messageLabel_->setText(ToQString(SSelectTranslationMessage));
  SetCaption(rememberCheck_, ToQString(SSelectTranslationRemember));
  rememberCheck_->setToolTip(ToQString(SSelectTranslationRememberHint));
  SetCaption(skipButton_, ToQString(SSelectTranslationSkip));
  SetCaption(firstButton_, ToQString(SSelectTranslationFirst));
  SetAccessibleName(tree_, ToQString(SSelectTranslationCaption));
}

// Builds on the title that stands at the time of the call, not on a stored caption.
void TSelectTranslationDialog::SetLanguage(const WideString& languageName) {
  setWindowTitle(ToQString(Format(SSelectTranslationLanguage, {FromQString(windowTitle()), languageName})));
}

void TSelectTranslationDialog::SetContext(const WideString& context) { contextLabel_->setText(ToQString(context)); }

// The text is also kept for AddMatch, which uses it as the caption of new source entries, so set
// it before adding matches.
void TSelectTranslationDialog::SetNative(const WideString& native) {
  native_ = native;
  nativeLabel_->setText(ToQString(native));
}

// Compares identifiers exactly, letter case included, and gives nullptr when no entry has this
// one.
QTreeWidgetItem* TSelectTranslationDialog::SourceEntry(const WideString& sourceId) const {
  const QString id = ToQString(sourceId);
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->data(0, kSourceIdRole).toString() == id) return tree_->topLevelItem(i);
  return nullptr;
}

// The source text and score count only when the identifier is new. Adding ("7", "Open", "Ouvrir",
// 90) and then ("7", "Open file", "Ouvre", 80) leaves one entry captioned with "Open" and 90, with
// both translations below it.
void TSelectTranslationDialog::AddTranslation(const WideString& sourceId, const WideString& sourceText,
                                              const WideString& text, double percent) {
  QTreeWidgetItem* source = SourceEntry(sourceId);
  if (!source) {
    source = new QTreeWidgetItem(tree_);
    source->setText(0, ToQString(Format(SSelectTranslationSource, {sourceText, percent})));
    source->setData(0, kSourceIdRole, ToQString(sourceId));
    source->setData(0, kMatchRole, percent);
    source->setExpanded(true);
  }
  // Translations of one segment stand in the order of their texts, letter
  // case aside; the segments keep the order they were found in.
  const QString caption = ToQString(text);
  // With "Apple" and "cherry" present, "banana" passes the first, stops at the second and goes in
  // at 1. An equal text is passed over too, so duplicates stay, in order of arrival.
  int at = 0;
  while (at < source->childCount() && source->child(at)->text(0).compare(caption, Qt::CaseInsensitive) <= 0) ++at;
  // Created without a parent, because insertChild ignores an item that already has one. The source
  // entry owns it afterwards.
  auto* entry = new QTreeWidgetItem();
  entry->setText(0, caption);
  source->insertChild(at, entry);
  source->setExpanded(true);
}

// The score with two decimals serves as the identifier: 87.5 and 87.501 both give "87.50" and
// share one entry, which keeps the score of the first.
void TSelectTranslationDialog::AddMatch(const WideString& text, double percent) {
  AddTranslation(FromQString(QString::number(percent, 'f', 2)), native_, text, percent);
}

void TSelectTranslationDialog::SetRemember(bool remember) { rememberCheck_->setChecked(remember); }

bool TSelectTranslationDialog::GetRemember() const { return rememberCheck_->isChecked(); }

// Empty when nothing is selected; a selected source entry gives its own caption.
WideString TSelectTranslationDialog::GetTranslation() const {
  QTreeWidgetItem* item = tree_->currentItem();
  return item ? FromQString(item->text(0)) : WideString();
}

// A translation takes the score of its parent, and a source entry gives its own. Without a
// selection the score is 0.
double TSelectTranslationDialog::GetMatch() const {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return 0;
  if (item->parent()) item = item->parent();
  return item->data(0, kMatchRole).toDouble();
}

// A source entry is only a heading, so a click on it selects its first translation.
void TSelectTranslationDialog::TreeViewClick(QTreeWidgetItem* item) {
  if (item && !item->parent() && item->childCount() > 0) tree_->setCurrentItem(item->child(0));
}

// Selects the first translation of the first segment, so OK has an answer without a click. An
// empty tree is left without a selection.
void TSelectTranslationDialog::FormShow() {
  TGsStandardDialog::FormShow();
  if (tree_->topLevelItemCount() > 0 && tree_->topLevelItem(0)->childCount() > 0)
    tree_->setCurrentItem(tree_->topLevelItem(0)->child(0));
  tree_->setFocus();
}

// Results other than the three listed count as cancelling.
TSelectTranslationResult TSelectTranslationDialog::ResultOf(int modalResult) {
  switch (modalResult) {
    case mrOk: return srOk;
    case mrIgnore: return srSkip;
    case mrYesToAll: return srFirstForAll;
    default: return srCancel;
  }
}

TSelectTranslationResult TSelectTranslationDialog::Execute() { return ResultOf(ShowModal()); }

}  // namespace gs
