/*
 * Shows a text in a box that is measured to fit it, and lets the user pick a language from a tree.
 * TInformationDialog::Execute puts caption, text, buttons and help target in place before it shows
 * the box, and reports whether OK ended it. The tree works in two steps: AddLanguage only collects
 * pointers, and Fill later builds the nodes once, with languages the frame owns. Each node carries
 * an index into that owned list, which is how a selection is turned back into a language.
 * TSelectLanguageDialog collects in Execute and fills in FormShow, so languages must be added
 * before it is shown.
 */
#include "editor/exchange/information_dialogs.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/exchange/database_frames.h"
#include "editor/exchange/exchange_strings.h"
#include "foundation/locales.h"
#include "foundation/shell_utils.h"
#include "platform/unicode.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// In pixels, and for the memo alone: the button row comes on top of it.
constexpr int kMaxMemoHeight = 400;

}  // namespace

// ---------------------------------------------------------------------------
// TInformationDialog

TInformationDialog::TInformationDialog(QWidget* parent) : TGsDialog(parent, TButtonPlacement::BottomRow) {
  setObjectName(QStringLiteral("InformationDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  memo_ = new QPlainTextEdit(ClientArea());
  memo_->setObjectName(QStringLiteral("Memo"));
  memo_->setReadOnly(true);
  memo_->setFrameShape(QFrame::NoFrame);
  memo_->setBackgroundRole(QPalette::Button);
  memo_->viewport()->setBackgroundRole(QPalette::Button);
  // SetText makes the memo as wide as its longest line, so neither wrapping nor a horizontal bar
  // is wanted. Wrapped lines would also upset the height, which is counted from the line breaks in
  // the text.
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(memo_);
  okButton_ = new TGsButton(this);
  okButton_->setObjectName(QStringLiteral("OkButton"));
  cancelButton_ = new TGsButton(this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  helpButton_ = new TGsButton(this);
  helpButton_->setObjectName(QStringLiteral("HelpButton"));
  SetButtonModalResult(okButton_, mrOk);
  SetButtonModalResult(cancelButton_, mrCancel);
  SetCancelControl(cancelButton_);
  helpButton_->setDefault(true);
  ButtonLayout()->setSpacing(Spacing() / 2);
  // This stretch and the one after the last button share the free space, which keeps the row
  // centred.
  AddButtonStretch();
  AddButton(okButton_);
  AddButton(cancelButton_);
  AddButton(helpButton_);
  AddButtonStretch();
  connect(helpButton_, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
  // The qualified name makes plain that this class's own version runs: during construction a
  // virtual call does not reach an override in a derived class.
  TInformationDialog::Retranslate();
}

void TInformationDialog::Retranslate() {
  TGsDialog::Retranslate();
  // A caption given by the caller is kept when the interface language changes; only the standard
  // one is translated again.
  if (!okCaptionSet_) SetCaption(okButton_, ToQString(SInfoOk));
  SetCaption(cancelButton_, ToQString(SInfoCancel));
  SetCaption(helpButton_, ToQString(SInfoHelp));
}

void TInformationDialog::SetText(const WideString& text) {
  memo_->setPlainText(ToQString(text));
  // Measures with the dialog's font, so the memo must not be given a different one or the computed
  // size no longer fits.
  const QFontMetrics metrics(font());
  // The two-character break comes first in the pattern so that it counts once: "a\r\nb" gives two
  // lines, where matching \r alone first would give three. An empty text still gives one empty
  // line, so the memo keeps the height of a line.
  const QStringList lines = ToQString(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  // With a line spacing of 16 and a margin of 4, 24 lines need 24 * 16 + 8 = 392 pixels and fit.
  // With 25 lines the need is 408, so the bar appears and the height stays at 400.
  const int needed = static_cast<int>(lines.size()) * metrics.lineSpacing() + 2 * static_cast<int>(memo_->document()->documentMargin());
  const bool scrolls = needed > kMaxMemoHeight;
  // The bar is forced on or off instead of being left to Qt, so that the width reserved for it
  // below agrees with what is shown.
  memo_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int scrollWidth = scrolls ? memo_->verticalScrollBar()->sizeHint().width() : 0;
  memo_->setFixedSize(width + Spacing() + scrollWidth + 2 * static_cast<int>(memo_->document()->documentMargin()),
                      std::min(needed, kMaxMemoHeight));
  adjustSize();
}

void TInformationDialog::SetCancelVisible(bool visible) { cancelButton_->setVisible(visible); }

// An empty caption brings back the standard one and clears the flag, so Retranslate looks after
// the button again.
void TInformationDialog::SetOkCaption(const WideString& caption) {
  okCaptionSet_ = !caption.empty();
  SetCaption(okButton_, okCaptionSet_ ? ToQString(caption) : ToQString(SInfoOk));
}

// An empty okCaption leaves the button alone, so a caption set earlier through SetOkCaption
// survives. HelpName is read only when Help is clicked, hence it has to be set before ShowModal.
// Any result other than mrOk counts as false.
bool TInformationDialog::Execute(const WideString& caption, const WideString& text, const std::string& helpTopic,
                                 bool cancelButton, const WideString& okCaption) {
  setWindowTitle(ToQString(caption));
  SetText(text);
  if (!okCaption.empty()) SetOkCaption(okCaption);
  SetCancelVisible(cancelButton);
  HelpName = helpTopic;
  return ShowModal() == mrOk;
}

void TInformationDialog::FormShow() {
  TGsDialog::FormShow();
  PlaceButtons();
}

void TInformationDialog::PlaceButtons() {
  // The row stays centred below the memo, whichever buttons it holds.
  adjustSize();
}

// Decides by the form of HelpName whether it is a document or a topic. A callback that is set
// replaces the built-in action for its kind; it does not run in addition to it.
void TInformationDialog::HelpButtonClick() {
  if (HelpNameIsDocument(HelpName)) {
    if (OnOpenDocument)
      OnOpenDocument(HelpName);
    else
      OpenDocument(HelpName, WideString());
  } else if (OnShowTopic) {
    OnShowTopic(HelpName);
  } else {
    ShowHelpTopic(HelpName);
  }
}

// ---------------------------------------------------------------------------
// TGsLanguageFrame

TGsLanguageFrame::TGsLanguageFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("GsLanguageFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("Languages"));
  tree_->setHeaderHidden(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(tree_);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { Changed(); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // The callback is optional, and calling an empty std::function would throw.
    if (item && OnDoubleClick) OnDoubleClick();
  });
}

TGsLanguageFrame::~TGsLanguageFrame() = default;

// Keeps only the address, so the language has to live until Fill has cloned it. A call after Fill
// has no effect on the tree.
void TGsLanguageFrame::AddLanguage(const TGsProjectLanguage& language) {
  languagesGiven_ = true;
  if (!language.GetLanguageCode().empty()) given_.push_back(&language);
}

// Hands the language to owned_ and gives the node its index there. owned_ only grows, even when
// Fill deletes a node again, so the indexes held by other nodes stay right.
QTreeWidgetItem* TGsLanguageFrame::AddNode(QTreeWidgetItem* parent, std::unique_ptr<TGsProjectLanguage> language,
                                           const WideString& caption) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  item->setText(0, ToQString(caption));
  // Has to be read before the push_back: the size before adding is the index of the new entry, 0
  // for the first node.
  item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(owned_.size())));
  owned_.push_back(std::move(language));
  return item;
}

void TGsLanguageFrame::Fill() {
  // Lets FormShow run again without doubling the nodes.
  if (filled_) return;
  filled_ = true;
  tree_->setUpdatesEnabled(false);
  if (languagesGiven_ && !given_.empty()) {
    for (const TGsProjectLanguage* language : given_) {
      std::unique_ptr<TGsProjectLanguage> copy = language->CloneLanguage();
      // The caption is taken before the call below moves copy away, after which copy is null. A
      // language without a display name is shown by its locale code.
      const WideString caption = copy->GetDisplayName(false).empty() ? Utf8ToWide(copy->GetFullLocaleCode())
                                                                      : copy->GetDisplayName(false);
      AddNode(nullptr, std::move(copy), caption);
    }
  } else {
    // Also reached when languages were given but none of them had a language code, as given_ is
    // empty then.
    const TGsSystemLanguages& system = SystemLanguages();
    for (int i = 0; i < system.Count(); ++i) {
      const TGsSystemLanguage* language = system.GetLanguage(i);
      if (!language || language->Language.empty()) continue;
      // The empty country makes this the language-neutral node. The variant is not among the parts
      // passed, so it is set separately, and before UpdateNames so that the names are refreshed
      // with it in place.
      auto top = TGsProjectLanguage::CreateFromParts(language->Language, language->Script, AnsiString());
      top->Variant = language->Variant;
      top->UpdateNames(true);
      QTreeWidgetItem* node = AddNode(nullptr, std::move(top), language->GetDisplayName(false));
      for (int l = 0; l < language->Locales.Count(); ++l) {
        const TGsSystemLocale* locale = language->Locales.GetLocale(l);
        if (!locale) continue;
        auto child = TGsProjectLanguage::CreateFromParts(language->Language, language->Script, locale->GetCountryCode());
        child->Variant = language->Variant;
        child->UpdateNames(true);
        AddNode(node, std::move(child), CultureCaption(GetCultureCode(*locale)));
      }
      // A language with a single locale is chosen by its own node.
      if (node->childCount() == 1) delete node->takeChild(0);
    }
  }
  // Sorting moves nodes but leaves owned_ as it is. That works because a node finds its language
  // by the stored index and not by its row.
  tree_->sortItems(0, Qt::AscendingOrder);
  tree_->setUpdatesEnabled(true);
  UpdateControls();
}

// An item can be current without being selected in Qt, so both are checked. The returned language
// still belongs to the frame; a caller that needs it for longer has to clone it.
const TGsProjectLanguage* TGsLanguageFrame::GetLanguage() const {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item || !item->isSelected()) return nullptr;
  const auto index = static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong());
  return index < owned_.size() ? owned_[index].get() : nullptr;
}

AnsiString TGsLanguageFrame::GetLanguageCode() const {
  const TGsProjectLanguage* language = GetLanguage();
  return language ? language->GetFullLocaleCode() : AnsiString();
}

// Looks through locales as well as top nodes, but only at nodes that exist, so it must come after
// Fill. The match is on the whole code: "en" does not find a node whose code is "en-US".
void TGsLanguageFrame::SelectLanguage(const AnsiString& code) {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    const auto index = static_cast<std::size_t>((*it)->data(0, Qt::UserRole).toULongLong());
    if (index < owned_.size() && owned_[index]->GetFullLocaleCode() == code) {
      tree_->setCurrentItem(*it);
      (*it)->setSelected(true);
      tree_->scrollToItem(*it);
      return;
    }
  }
  tree_->clearSelection();
  tree_->setCurrentItem(nullptr);
}

// ---------------------------------------------------------------------------
// TSelectLanguageDialog

TSelectLanguageDialog::TSelectLanguageDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("SelectLanguageDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  group_ = new QGroupBox(ClientArea());
  group_->setObjectName(QStringLiteral("LanguageGroup"));
  auto* inner = new QVBoxLayout(group_);
  frame_ = new TGsLanguageFrame(group_);
  frame_->setObjectName(QStringLiteral("LanguageFrame"));
  inner->addWidget(frame_);
  layout->addWidget(group_);
  // A double click on a language counts as choosing it and pressing OK.
  frame_->OnDoubleClick = [this] { SetModalResult(mrOk); };
  SetDesignSize(380, 360);
  TSelectLanguageDialog::Retranslate();
}

void TSelectLanguageDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SSelectLanguageCaption));
  SetCaption(group_, ToQString(SSelectLanguageGroup));
}

// Null entries are skipped, and an empty list leaves the choice to the system languages. Since the
// frame fills only once, another call on the same dialog shows the tree of the first.
bool TSelectLanguageDialog::Execute(const std::vector<const TGsProjectLanguage*>& offered) {
  for (const TGsProjectLanguage* language : offered)
    if (language) frame_->AddLanguage(*language);
  return ShowModal() == mrOk;
}

// The tree is filled before the base class handles the showing, so that it finds the nodes in
// place.
void TSelectLanguageDialog::FormShow() {
  frame_->Fill();
  TGsStandardDialog::FormShow();
}

}  // namespace gs
