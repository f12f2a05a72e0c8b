/*
 * Runs a modeless find form whose check boxes and radio buttons write their state into one option
 * byte, so that Options() answers without asking the widgets. The search itself is left to others:
 * Find Next triggers a bound action or, failing that, calls OnFind, and Mark All goes to OnFind
 * alone. The form also follows its own activation, opaque while it is the active window and
 * translucent while it is not.
 */
#include "memvault/find_dialog.h"

#include <QBoxLayout>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>

#include "memvault/memvault_strings.h"
#include "memvault/tm_browser.h"
#include "memvault/memvault_forms.h"
#include "uikit/qt_text.h"

namespace gs {

TFindDialogW::TFindDialogW(QWidget* parent)
    : TGsForm(parent),
      findLabel_(new QLabel(this)),
      findTextEdit_(new QLineEdit(this)),
      findNextBtn_(new TGsButton(this)),
      markAllBtn_(new TGsButton(this)),
      closeBtn_(new TGsButton(this)),
      conditionsGroup_(new QGroupBox(this)),
      matchWordCheck_(new QCheckBox(conditionsGroup_)),
      matchCaseCheck_(new QCheckBox(conditionsGroup_)),
      wrapCheck_(new QCheckBox(conditionsGroup_)),
      matchExactCheck_(new QCheckBox(conditionsGroup_)),
      directionGroup_(new QGroupBox(this)),
      upRadio_(new QRadioButton(directionGroup_)),
      downRadio_(new QRadioButton(directionGroup_)) {
  setObjectName("FindDialogW");
  findLabel_->setObjectName("FindLabel");
  findTextEdit_->setObjectName("FindTextEdit");
  findNextBtn_->setObjectName("FindNextBtn");
  markAllBtn_->setObjectName("MarkAllBtn");
  closeBtn_->setObjectName("CloseBtn");
  conditionsGroup_->setObjectName("ConditionsGroupBox");
  matchWordCheck_->setObjectName("MatchWordCheckBox");
  matchCaseCheck_->setObjectName("MatchCaseCheckBox");
  wrapCheck_->setObjectName("WrapCheckBox");
  matchExactCheck_->setObjectName("MatchExactCheckBox");
  directionGroup_->setObjectName("DirectionRadioGroup");
  upRadio_->setObjectName("UpRadio");
  downRadio_->setObjectName("DownRadio");
  findLabel_->setBuddy(findTextEdit_);
  QFont editFont = findTextEdit_->font();
  editFont.setPixelSize(11);
  findTextEdit_->setFont(editFont);

  auto* layout = new QGridLayout(this);
  auto* what = new QHBoxLayout;
  what->addWidget(findLabel_);
  what->addWidget(findTextEdit_, 1);
  layout->addLayout(what, 0, 0, 1, 2);
  auto* conditions = new QGridLayout(conditionsGroup_);
  conditions->addWidget(matchWordCheck_, 0, 0);
  conditions->addWidget(matchCaseCheck_, 1, 0);
  conditions->addWidget(wrapCheck_, 0, 1);
  conditions->addWidget(matchExactCheck_, 1, 1);
  layout->addWidget(conditionsGroup_, 1, 0);
  auto* direction = new QVBoxLayout(directionGroup_);
  direction->addWidget(upRadio_);
  direction->addWidget(downRadio_);
  layout->addWidget(directionGroup_, 1, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {findNextBtn_, markAllBtn_, closeBtn_}) {
    b->setMinimumSize(75, 25);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons, 0, 2, 2, 1);
  // setChecked does not emit clicked, so no handler runs here; options_ is given the matching
  // direction further down.
  downRadio_->setChecked(true);
  findNextBtn_->setDefault(true);

  // These handlers hang on clicked, which user clicks and click() emit but setChecked does not.
  // Code that sets a box or a radio button with setChecked leaves options_ as it was.
  connect(upRadio_, &QRadioButton::clicked, this, [this] { DirectionRadioGroupClick(); });
  connect(downRadio_, &QRadioButton::clicked, this, [this] { DirectionRadioGroupClick(); });
  connect(matchWordCheck_, &QCheckBox::clicked, this, [this](bool on) { SetBit(foWholeWord, on); });
  connect(matchCaseCheck_, &QCheckBox::clicked, this, [this](bool on) { SetBit(foMatchCase, on); });
  connect(wrapCheck_, &QCheckBox::clicked, this, [this](bool on) { SetBit(foWrap, on); });
  connect(matchExactCheck_, &QCheckBox::clicked, this, [this](bool on) {
    SetBit(foExactPhrase, on);
    // An exact phrase ignores them; their states (and bits) wait unchanged.
    matchWordCheck_->setEnabled(!on);
    matchCaseCheck_->setEnabled(!on);
  });
  connect(findNextBtn_, &QPushButton::clicked, this, [this] { FindNextBtnClick(); });
  connect(markAllBtn_, &QPushButton::clicked, this, [this] {
    if (OnFind) OnFind(*this, true);
  });
  SetButtonModalResult(closeBtn_, mrCancel);
  SetCancelControl(closeBtn_);

  // Matches the widgets as built: Down is checked and the four condition boxes start clear. The
  // two must be changed together.
  options_ = foDown;
  // The gs:: prefix is needed: inside the class the plain name means the member, which would then
  // be assigned to itself.
  MatchText = &gs::MatchText;
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetDesignSize(394, 147);
  setModal(false);
  // With the default alpha of 124 the form starts at about 0.49 opacity; changeEvent makes it
  // opaque once it becomes active.
  setWindowOpacity(inactiveAlpha_ / 255.0);
  TFindDialogW::Retranslate();
}

void TFindDialogW::Retranslate() {
  setWindowTitle(ToQString(SFindCaption));
  SetCaption(findLabel_, ToQString(SFindWhat));
  SetCaption(findNextBtn_, ToQString(SFindNextButton));
  SetCaption(markAllBtn_, ToQString(SFindMarkAll));
  SetCaption(closeBtn_, ToQString(SCloseButton));
  SetCaption(conditionsGroup_, ToQString(SFindConditions));
  SetCaption(matchWordCheck_, ToQString(SFindWholeWord));
  SetCaption(matchCaseCheck_, ToQString(SFindMatchCase));
  SetCaption(wrapCheck_, ToQString(SFindWrap));
  SetCaption(matchExactCheck_, ToQString(SFindExactPhrase));
  SetCaption(directionGroup_, ToQString(SFindDirection));
  SetCaption(upRadio_, ToQString(SFindUp));
  SetCaption(downRadio_, ToQString(SFindDown));
  // At least the design's minimum, and never less than the captions need.
  layout()->invalidate();
  // The larger value wins in each dimension: a layout that needs 430 by 150 gives a minimum of 430
  // by 179. The invalidate before it drops the size cached for the former captions.
  setMinimumSize(layout()->minimumSize().expandedTo(QSize(402, 179)));
}

WideString TFindDialogW::SearchText() const { return FromQString(findTextEdit_->text()); }
void TFindDialogW::SetSearchText(const WideString& text) { findTextEdit_->setText(ToQString(text)); }

// Takes a mask, not a bit number: with options_ at 2, switching mask 4 on gives 6, and switching
// it off gives 2 again. The other bits are kept.
void TFindDialogW::SetBit(std::uint8_t bit, bool on) {
  if (on)
    options_ = static_cast<std::uint8_t>(options_ | bit);
  else
    options_ = static_cast<std::uint8_t>(options_ & ~bit);
}

// Derives both direction bits from the Up button alone, so one of them is set and the other clear
// after a click. With up as bit 0 and down as bit 1, a change to Up takes 2 to 3 and then to 1.
void TFindDialogW::DirectionRadioGroupClick() {
  const bool up = upRadio_->isChecked();
  SetBit(foUp, up);
  SetBit(foDown, !up);
}

// A bound action takes precedence over OnFind, even when it is disabled: trigger() then does
// nothing and there is no fallback.
void TFindDialogW::FindNextBtnClick() {
  if (findNextAction_)
    findNextAction_->trigger();
  else if (OnFind)
    OnFind(*this, false);
}

// alpha runs from 0 to 255. An active window keeps its present opacity and takes the new value
// when it is next deactivated.
void TFindDialogW::SetInactiveOpacity(int alpha) {
  inactiveAlpha_ = alpha;
  if (!isActiveWindow()) setWindowOpacity(alpha / 255.0);
}

// Turns the bound action's shortcut into a click on Find Next, so the key takes the same route as
// the button. Other keys go on to the base form.
void TFindDialogW::keyPressEvent(QKeyEvent* event) {
  if (findNextAction_ && event->modifiers() == Qt::NoModifier) {
    const QKeySequence shortcut = findNextAction_->shortcut();
    // The sequence must be a single key without modifiers. A shortcut such as Ctrl+F does not
    // compare equal, because the right-hand side is built from the bare key.
    if (shortcut.count() == 1 && shortcut[0] == QKeyCombination(Qt::Key(event->key()))) {
      findNextBtn_->click();
      event->accept();
      return;
    }
  }
  TGsForm::keyPressEvent(event);
}

void TFindDialogW::changeEvent(QEvent* event) {
  TGsForm::changeEvent(event);
  // Opaque while it is worked in; see-through while the trees are.
  if (event->type() == QEvent::ActivationChange) setWindowOpacity(isActiveWindow() ? 1.0 : inactiveAlpha_ / 255.0);
}

}  // namespace gs
