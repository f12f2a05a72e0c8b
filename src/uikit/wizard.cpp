/*
 * Runs a multi-step dialog: a page control shows one page at a time, a controller moves through
 * the pages with Back and Next buttons, and a ready-made dialog wires the two together. A step
 * asks the controller's callbacks, changes the active index in the page control, refreshes texts,
 * title, focus and Back, and ends with a validation that switches Next on or off. The page control
 * holds the current index, while the controller holds the history that Back pops. Pages, buttons
 * and callbacks need to be in place before loading, which clears the history and shows the
 * starting page.
 */
#include "uikit/wizard.h"

#include <QBoxLayout>
#include <QPixmap>
#include <QStackedLayout>

#include "foundation/program_resources.h"
#include "foundation/scope_exit.h"
#include "platform/format.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"
#include "uikit/screen_scale.h"
#include "uikit/uikit_strings.h"

namespace gs {

// ---- the page control ------------------------------------------------------------------

TGsTabSheet::TGsTabSheet(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

TGsPageControl::TGsPageControl(QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)), blank_(new QWidget(this)) {
  setObjectName("PageControl");
  setFocusPolicy(Qt::NoFocus);
  stack_->setContentsMargins(0, 0, 0, 0);
  // Shown while no page is active.
  blank_->setObjectName("NoPage");
  // The blank widget is in the stack but not in pages_, so page indexes do not count it.
  stack_->addWidget(blank_);
  stack_->setCurrentWidget(blank_);
}

TGsTabSheet* TGsPageControl::AddPage(const QString& name) {
  auto* page = new TGsTabSheet(name, this);
  pages_.push_back(page);
  stack_->addWidget(page);
  // The first page is active as soon as it is there.
  if (active_ < 0 && pages_.size() == 1) SetActivePageIndex(0);
  return page;
}

TGsTabSheet* TGsPageControl::Page(int index) const {
  return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

// An index out of range is not an error: it becomes -1 and brings up the blank widget. With 3
// pages, 2 selects the last one and 3 selects none.
void TGsPageControl::SetActivePageIndex(int index) {
  active_ = index >= 0 && index < PageCount() ? index : -1;
  stack_->setCurrentWidget(active_ >= 0 ? static_cast<QWidget*>(pages_[static_cast<std::size_t>(active_)]) : blank_);
}

// ---- the controller --------------------------------------------------------------------

TGsWizard::TGsWizard(QObject* owner)
    : QObject(owner), BackText(LoadResString(SWizardBack)), NextText(LoadResString(SWizardNext)),
      FinishText(LoadResString(SWizardFinish)) {
  setObjectName("Wizard");
}

TGsWizard::~TGsWizard() { history_.Clear(); }

void TGsWizard::SetCaption(const WideString& caption) {
  caption_ = caption;
  UpdateCaption();
}

void TGsWizard::SetBackButton(QPushButton* button) {
  if (button && button == nextButton_) throw EGsWizardError(SWizardSameButtons);
  if (button == backButton_) return;
  if (backButton_) QObject::disconnect(backConnection_);
  backButton_ = button;
  if (button) {
    // Drops every handler already connected to the button's clicked signal, so a click does
    // nothing but step the wizard. Extra handlers must be connected after this call.
    QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    backConnection_ = connect(button, &QPushButton::clicked, this, [this] { Back(); });
  }
}

void TGsWizard::SetNextButton(QPushButton* button) {
  if (button && button == backButton_) throw EGsWizardError(SWizardSameButtons);
  if (button == nextButton_) return;
  if (nextButton_) QObject::disconnect(nextConnection_);
  nextButton_ = button;
  if (button) {
    QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    nextConnection_ = connect(button, &QPushButton::clicked, this, [this] { Next(); });
  }
}

int TGsWizard::PageIndex() const { return pageControl_ ? pageControl_->ActivePageIndex() : -1; }

void TGsWizard::SetPageIndex(int index) {
  if (pageControl_) pageControl_->SetActivePageIndex(index);
}

int TGsWizard::PageCount() const {
  if (!pageControl_) throw EGsWizardError(SWizardNoPageControl);
  return pageControl_->PageCount();
}

bool TGsWizard::IsValidPage(int index) const { return pageControl_ && index >= 0 && index < pageControl_->PageCount(); }

// Throws without a page control, through PageCount. With no pages at all, -1 equals 0 - 1, so this
// is true and Next goes straight to OnFinish.
bool TGsWizard::IsLastPage() const { return PageIndex() == PageCount() - 1; }

// Governs the look of the buttons only. During loading it is false even for a single page, whereas
// Next asks IsLastPage and still finishes there.
bool TGsWizard::ShowsLastPage(int index) const { return index == PageCount() - 1 && !loading_; }

void TGsWizard::Next() {
  const int active = PageIndex();
  bool allow = true;
  if (OnBeforeNext) OnBeforeNext(*this, active, allow);
  // A refused step leaves the history as it was, so Back still goes to the
  // page before.
  if (!allow) return;
  if (IsLastPage()) {
    if (OnFinish) OnFinish(*this);
  } else {
    // Must run before SetPageIndex, while the page being left is still the active one.
    PushHistory();
    int next = active + 1;
    // The handler may change next to skip or branch. A negative value finishes the wizard with no
    // page active; one past the last page also leaves none active, and ShowPage then throws.
    if (OnNext) OnNext(*this, active, next);
    SetPageIndex(next);
    if (next < 0) {
      if (OnFinish) OnFinish(*this);
    } else {
      ShowPage(PageIndex(), false);
      if (OnAfterNext) OnAfterNext(*this);
    }
  }
  // Runs after OnAfterNext, so validation sees what that handler prepared; this is why ShowPage
  // was told not to validate. After a negative next the page passed is -1.
  ValidatePage(PageIndex());
}

void TGsWizard::Back() {
  bool allow = true;
  if (OnBeforeBack) OnBeforeBack(*this, PageIndex(), allow);
  if (!allow) return;
  // Makes the popped page active, so the PageIndex calls below already mean the page returned to.
  PopHistory();
  ShowPage(PageIndex(), false);
  if (OnAfterBack) OnAfterBack(*this);
  ValidatePage(PageIndex());
}

void TGsWizard::ApplyButtonTexts(bool last) {
  if (backButton_) {
    if (qobject_cast<TGsBitButton*>(backButton_.data())) backButton_->setIcon(BackBitmap);
    // The gs:: is needed because the member SetCaption, which sets the window title pattern, hides
    // the free function here.
    gs::SetCaption(backButton_, ToQString(BackText));
  }
  if (nextButton_) {
    if (qobject_cast<TGsBitButton*>(nextButton_.data())) nextButton_->setIcon(last ? FinishBitmap : NextBitmap);
    gs::SetCaption(nextButton_, ToQString(last ? FinishText : NextText));
  }
}

void TGsWizard::UpdateButtonTexts() {
  if (IsValidPage(PageIndex())) ApplyButtonTexts(ShowsLastPage(PageIndex()));
}

void TGsWizard::ShowPage(int index, bool validate) {
  if (!IsValidPage(index)) throw EGsWizardError(SWizardInvalidPage);
  const bool last = ShowsLastPage(index);
  ApplyButtonTexts(last);
  SetPageIndex(index);
  // Comes after SetPageIndex because the title is built from the active page's caption.
  UpdateCaption();
  // The handler gets the page shown before; the new one is already active and read through
  // PageIndex. lastShown_ moves on only afterwards.
  if (OnPageChange) OnPageChange(*this, lastShown_);
  lastShown_ = index;
  if (Options & woAutoFocusControl) {
    TGsTabSheet* page = pageControl_->ActivePage();
    // The focus chain is a ring through the whole window, so widgets outside the page are skipped
    // and the walk ends on coming back to the page. A page not yet on screen gets no focus.
    if (page && page->isVisible()) {
      // The first control of the page, in tab order, that takes the focus.
      for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
          w->setFocus(Qt::TabFocusReason);
          break;
        }
      }
    }
  }
  // Back needs a page to return to. With one entry in the history it is enabled, unless the last
  // page is shown and woDisableBackOnFinish is set.
  if (backButton_)
    backButton_->setEnabled(!loading_ && HistoryCount() > 0 && (!(Options & woDisableBackOnFinish) || !last));
  if (validate) ValidatePage(PageIndex());
}

void TGsWizard::ValidatePage(int page) {
  bool valid = true;
  if (OnValidatePage) OnValidatePage(*this, page, valid);
  // The handler may have moved to another page; the result for the old page must not then touch
  // Next. Without a handler the page counts as valid.
  if (page == PageIndex() && nextButton_) {
    nextButton_->setEnabled(valid);
    nextButton_->setDefault(valid);
  }
}

// Keeps the history, unlike Reset. Throws when FirstPage is not an existing page.
void TGsWizard::Restart() {
  SetPageIndex(FirstPage);
  ShowPage(FirstPage, true);
}

void TGsWizard::Reset() {
  ClearHistory();
  Restart();
}

void TGsWizard::PopHistory() {
  // Clicks do not get here with an empty history since ShowPage disables Back, but a direct call
  // to Back can.
  if (history_.Count() == 0) throw EGsWizardError(SWizardHistoryEmpty);
  SetPageIndex(history_.Pop());
}

void TGsWizard::UpdateCaption() {
  auto* owner = qobject_cast<QWidget*>(parent());
  // The title is left alone when the owner is not a widget or no caption was set. Otherwise
  // caption_ is a format pattern whose one argument is the active page's caption, empty without a
  // page.
  if (!owner || caption_.empty()) return;
  const TGsTabSheet* page = pageControl_ ? pageControl_->ActivePage() : nullptr;
  owner->setWindowTitle(ToQString(Format(caption_, {page ? FromQString(page->Caption()) : WideString()})));
}

void TGsWizard::Loaded() {
  loading_ = true;
  // Clears the flag even when Reset throws.
  TGsScopeExit done([this] { loading_ = false; });
  if (Options & woUseDefaultBitmaps) {
    auto load = [](QIcon& icon, const char* name) {
      // An icon set beforehand is kept; the default only fills an empty one. This must precede
      // Reset, which puts the icons on the buttons.
      if (!icon.isNull()) return;
      if (std::unique_ptr<TResourceBitmap> bitmap = LoadResourceBitmap(name)) {
        QPixmap pixmap;
        if (pixmap.loadFromData(reinterpret_cast<const uchar*>(bitmap->data.data()),
                                static_cast<uint>(bitmap->data.size())))
          icon = QIcon(pixmap);
      }
    };
    load(NextBitmap, "TGsWizard_NEXT");
    load(BackBitmap, "TGsWizard_BACK");
    load(FinishBitmap, "TGsWizard_FINISH");
  }
  Reset();
}

// ---- the wizard dialog -----------------------------------------------------------------

TGsWizardDialog::TGsWizardDialog(QWidget* parent)
    : TGsDialog(parent, TButtonPlacement::BottomRow),
      helpButton_(new TGsButton(this)),
      backButton_(new TGsBitButton(this)),
      nextButton_(new TGsBitButton(this)),
      cancelButton_(new TGsButton(this)),
      pageControl_(new TGsPageControl(ClientArea())),
      wizard_(new TGsWizard(this)) {
  setObjectName("GsWizardDialog");
  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(pageControl_);
  helpButton_->setObjectName("HelpButton");
  backButton_->setObjectName("BackButton");
  nextButton_->setObjectName("NextButton");
  cancelButton_->setObjectName("CancelButton");
  // Help at the left; Back and Next together; Cancel apart at the right.
  AlignButtons(TButtonAlignment::Spread);
  ButtonLayout()->setSpacing(ScaleToScreen(5));
  AddButton(helpButton_);
  AddButtonStretch();
  AddButton(backButton_);
  AddButton(nextButton_);
  AddButtonGap(Spacing() * 4);
  AddButton(cancelButton_);
  nextButton_->setDefault(true);
  SetButtonModalResult(cancelButton_, mrCancel);
  SetCancelControl(cancelButton_);
  connect(helpButton_, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
  wizard_->SetPageControl(pageControl_);
  wizard_->SetBackButton(backButton_);
  wizard_->SetNextButton(nextButton_);
  wizard_->OnPageChange = [this](TGsWizard&, int) { WizardPageChange(); };
  wizard_->OnFinish = [this](TGsWizard&) { WizardFinish(); };
  SetDesignSize(440, 217);
  pageControl_->setMinimumSize(ScaleToScreen(433), ScaleToScreen(185) - Spacing());
  // Comes last because it writes to the buttons, the page control and the wizard's texts.
  TGsWizardDialog::Retranslate();
}

std::string TGsWizardDialog::GetHelpTopic() const {
  const TGsTabSheet* page = pageControl_->ActivePage();
  // The topic joins two object names: a page named Intro in a dialog with the default name gives
  // GsWizardDialogIntro. Renaming either object changes the topic.
  return objectName().toStdString() + (page ? page->objectName().toStdString() : std::string());
}

void TGsWizardDialog::UpdateControls() {
  TGsDialog::UpdateControls();
  // Before Start no page has been shown by the wizard, so there is nothing to validate.
  if (started_) ValidateWizard();
}

void TGsWizardDialog::Retranslate() {
  TGsDialog::Retranslate();
  SetCaption(helpButton_, ToQString(SHelpButton));
  helpButton_->setToolTip(ToQString(SHelpButtonHint));
  SetCaption(cancelButton_, ToQString(SCancelButton));
  SetAccessibleName(pageControl_, ToQString(SWizardPagesName));
  // Replaces the wizard's three texts on each call, so custom texts have to be set again
  // afterwards.
  wizard_->BackText = LoadResString(SWizardBack);
  wizard_->NextText = LoadResString(SWizardNext);
  wizard_->FinishText = LoadResString(SWizardFinish);
  if (started_) {
    wizard_->UpdateButtonTexts();
    wizard_->UpdateCaption();
  } else {
    SetCaption(backButton_, ToQString(wizard_->BackText));
    SetCaption(nextButton_, ToQString(wizard_->NextText));
  }
}

void TGsWizardDialog::Start() {
  // Showing the dialog again does not reload the wizard, so its page and history survive.
  if (started_) return;
  started_ = true;
  wizard_->Loaded();
}

void TGsWizardDialog::FormShow() {
  // Loads the wizard before the base class handles showing, so the first page, title and buttons
  // are already set.
  Start();
  TGsDialog::FormShow();
}

void TGsWizardDialog::HelpButtonClick() { ShowHelpTopic(GetHelpTopic()); }

void TGsWizardDialog::WizardFinish() { done(mrOk); }

void TGsWizardDialog::WizardPageChange() { SetHelpKeyword(GetHelpTopic()); }

}  // namespace gs
