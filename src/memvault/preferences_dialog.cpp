/*
 * Shows preferences on two tabs and moves values between the controls and a settings object that
 * the dialog does not own. SetSettings copies the current session into session_ and fills the
 * controls from it. Edits then stay in the widgets until the dialog closes with mrOk, when
 * FormCloseQuery has OkBtnClick write them back. SetLanguages has to run before SetSettings, which
 * looks for the session's language among the combo entries. Fonts take a separate path: they are
 * kept in fonts_, shown on the labels and never written to the settings.
 */
#include "memvault/preferences_dialog.h"

#include <QBoxLayout>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

#include "memvault/memvault_session.h"
#include "memvault/memvault_strings.h"
#include "platform/format.h"
#include "uikit/forms.h"
#include "uikit/qt_text.h"

namespace gs {

// ---- the fuzzy frame ----

TFuzzyFrame::TFuzzyFrame(QWidget* parent)
    : QFrame(parent),
      matchLabel_(new QLabel(this)),
      trackBar_(new QSlider(Qt::Horizontal, this)),
      closeToCheck_(new QCheckBox(this)) {
  setObjectName("FuzzyFrame");
  matchLabel_->setObjectName("MatchLabel");
  trackBar_->setObjectName("FuzzyTrackBar");
  closeToCheck_->setObjectName("CloseToCheck");
  // The range has to precede the value: a new slider runs from 0 to 99 and would clamp 100 to 99.
  trackBar_->setRange(1, 100);
  trackBar_->setValue(100);
  trackBar_->setTickInterval(2);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  // Without the filter the slider would handle the wheel itself, with its own step size, and Wheel
  // would see just the events over the rest of the frame.
  trackBar_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(matchLabel_);
  layout->addWidget(trackBar_);
  layout->addWidget(closeToCheck_);
  // Connected after the first setValue, so that call does not reach the label; Retranslate below
  // fills it.
  connect(trackBar_, &QSlider::valueChanged, this, [this] { FuzzyTrackBarChange(); });
  Retranslate();
}

// The label mixes translated text with the current number, so it is rebuilt through
// FuzzyTrackBarChange instead of getting a fixed caption.
void TFuzzyFrame::Retranslate() {
  SetCaption(closeToCheck_, ToQString(SFuzzyCloseTo));
  FuzzyTrackBarChange();
}

void TFuzzyFrame::FuzzyTrackBarChange() {
  matchLabel_->setText(ToQString(Format(SFuzzyMatchPercentage, {trackBar_->value()})));
}

// Turns wheel angle into whole notches of 120 units and carries the remainder over. Three events
// of 50 add up to 150, which gives one notch and leaves 30. Division truncates toward zero, so
// turning down works alike: -130 gives -1 and leaves -10.
bool TFuzzyFrame::Wheel(QWheelEvent* event) {
  wheelRest_ += event->angleDelta().y();
  const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
  wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  // The slider clamps to its range, so the ends hold.
  if (notches != 0) trackBar_->setValue(trackBar_->value() + notches);
  // Accepted even when no notch is complete; otherwise a slow turn would travel on to a parent
  // widget and scroll it.
  event->accept();
  return true;
}

// Returning true from Wheel ends the event here, so the slider does not move a second time. The
// cast relies on the type check before it.
bool TFuzzyFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == trackBar_ && event->type() == QEvent::Wheel) return Wheel(static_cast<QWheelEvent*>(event));
  return QFrame::eventFilter(watched, event);
}

void TFuzzyFrame::wheelEvent(QWheelEvent* event) { Wheel(event); }

// ---- the preferences dialog ----

TTmEditorPreferencesDialog::TTmEditorPreferencesDialog(QWidget* parent)
    : TTmBaseDialog(parent),
      pages_(new QTabWidget(ClientArea())),
      sessionSheet_(new QWidget),
      fontSheet_(new QWidget),
      languageLabel_(new QLabel),
      languageCombo_(new QComboBox),
      sessionNameLabel_(new QLabel),
      sessionNameEdit_(new QLineEdit),
      sessionSaveCheck_(new QCheckBox),
      restoreGroup_(new QGroupBox),
      sessionRestoreCheck_(new QCheckBox),
      logInCheck_(new QCheckBox),
      loadSelectCheck_(new QCheckBox),
      lookupGroup_(new QGroupBox),
      fuzzyFrame_(new TFuzzyFrame),
      fontGroup_(new QGroupBox),
      fontLabels_{new QLabel, new QLabel, new QLabel},
      fontButtons_{new TGsButton, new TGsButton, new TGsButton},
      applyToAllCheck_(new QCheckBox) {
  // Most widgets start without a parent. They get one, which then deletes them, once their layout
  // belongs to a page or group.
  setObjectName("TmEditorPreferencesDialog");
  pages_->setObjectName("PageControl");
  sessionSheet_->setObjectName("SessionSheet");
  fontSheet_->setObjectName("FontSheets");
  languageLabel_->setObjectName("DefaultLanguageLabel");
  languageCombo_->setObjectName("NativeLanguageCombo");
  sessionNameLabel_->setObjectName("NameLabel");
  sessionNameEdit_->setObjectName("SessionNameEdit");
  sessionSaveCheck_->setObjectName("SessionSaveCheck");
  restoreGroup_->setObjectName("RestoreOptionsGroupBox");
  sessionRestoreCheck_->setObjectName("SessionRestoreCheck");
  logInCheck_->setObjectName("LogInCheck");
  loadSelectCheck_->setObjectName("LoadSelectCheck");
  lookupGroup_->setObjectName("TranslationLookupGroup");
  fontGroup_->setObjectName("FontGroupBox");
  // Both name tables follow the order of TFontElement, because the same index selects label,
  // button and font.
  const char* const labelNames[] = {"NativeFontLabel", "TranslationFontLabel", "MemoFontLabel"};
  const char* const buttonNames[] = {"NativeFontButton", "TranslationFontButton", "MemoFontButton"};
  for (int i = 0; i < 3; ++i) {
    fontLabels_[i]->setObjectName(labelNames[i]);
    fontButtons_[i]->setObjectName(buttonNames[i]);
    fontButtons_[i]->setProperty("tag", i);
  }
  applyToAllCheck_->setObjectName("ApplyToAllCheckBox");
  languageLabel_->setBuddy(languageCombo_);
  sessionNameLabel_->setBuddy(sessionNameEdit_);
  languageCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

  // Session page.
  auto* session = new QVBoxLayout(sessionSheet_);
  auto* top = new QFormLayout;
  top->addRow(languageLabel_, languageCombo_);
  top->addRow(sessionNameLabel_, sessionNameEdit_);
  // The form layout has no widget of its own until it joins the page's layout here; this is when
  // its rows become children of the page.
  session->addLayout(top);
  session->addWidget(sessionSaveCheck_);
  auto* restore = new QVBoxLayout(restoreGroup_);
  restore->addWidget(sessionRestoreCheck_);
  restore->addWidget(logInCheck_);
  restore->addWidget(loadSelectCheck_);
  session->addWidget(restoreGroup_);
  auto* lookup = new QVBoxLayout(lookupGroup_);
  lookup->addWidget(fuzzyFrame_);
  session->addWidget(lookupGroup_);
  session->addStretch(1);

  // Visual page: a label showing each font beside its button.
  auto* visual = new QVBoxLayout(fontSheet_);
  auto* fonts = new QGridLayout(fontGroup_);
  for (int i = 0; i < 3; ++i) {
    fontLabels_[i]->setMinimumWidth(240);
    fontLabels_[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fonts->addWidget(fontLabels_[i], i, 0, Qt::AlignVCenter);
    fonts->addWidget(fontButtons_[i], i, 1, Qt::AlignVCenter);
    fontButtons_[i]->setMinimumSize(75, 25);
    // Copied into the lambda by value, since i has moved on by the time a button is clicked.
    const auto element = static_cast<TFontElement>(i);
    connect(fontButtons_[i], &QPushButton::clicked, this, [this, element] { EditorFontButtonClick(element); });
  }
  fonts->addWidget(applyToAllCheck_, 3, 0, 1, 2);
  visual->addWidget(fontGroup_);
  visual->addStretch(1);

  // The titles stay empty until Retranslate sets them by index, so the order of these two calls
  // must match the indexes 0 and 1 there.
  pages_->addTab(sessionSheet_, QString());
  pages_->addTab(fontSheet_, QString());
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);

  // These two use toggled, which also fires when code changes a box, so the rules follow
  // SetSettings as well. The apply-to-all box uses clicked, which answers the user alone.
  connect(sessionSaveCheck_, &QCheckBox::toggled, this, [this] { EnablingRules(); });
  connect(sessionRestoreCheck_, &QCheckBox::toggled, this, [this] { EnablingRules(); });
  connect(applyToAllCheck_, &QCheckBox::clicked, this, [this] { ApplyToAllCheckBoxClick(); });

  // Save is ticked before restore: while save is unticked, EnablingRules would take the restore
  // tick away again at once.
  sessionSaveCheck_->setChecked(true);
  sessionRestoreCheck_->setChecked(true);
  // The lookup settings are not offered here.
  lookupGroup_->hide();
  fuzzyFrame_->FuzzyTrackBarChange();
  pages_->setCurrentWidget(sessionSheet_);
  SetDesignSize(422, 365);
  BasePanel()->setMinimumSize(430, 385);
  EnablingRules();
  // Needs both tabs in place. The qualified name makes plain that no override of a derived class
  // runs from a constructor.
  TTmEditorPreferencesDialog::Retranslate();
}

// Defined here because session_ needs the complete TMemvaultSession to delete it, and the header
// just declares that class.
TTmEditorPreferencesDialog::~TTmEditorPreferencesDialog() = default;

void TTmEditorPreferencesDialog::Retranslate() {
  TTmBaseDialog::Retranslate();
  setWindowTitle(ToQString(SPrefCaption));
  pages_->setTabText(0, ToQString(SPrefSessionSheet));
  pages_->setTabText(1, ToQString(SPrefVisualSheet));
  SetCaption(languageLabel_, ToQString(SPrefNativeLanguage));
  SetCaption(sessionNameLabel_, ToQString(SPrefSessionName));
  SetCaption(sessionSaveCheck_, ToQString(SPrefAutosave));
  SetCaption(restoreGroup_, ToQString(SPrefRestoreGroup));
  SetCaption(sessionRestoreCheck_, ToQString(SPrefRestoreSession));
  SetCaption(logInCheck_, ToQString(SPrefLogIn));
  SetCaption(loadSelectCheck_, ToQString(SPrefLoadSelect));
  SetCaption(lookupGroup_, ToQString(SPrefLookupGroup));
  SetCaption(fontGroup_, ToQString(SPrefFontsGroup));
  SetCaption(fontLabels_[feNative], ToQString(SPrefNativeFont));
  SetCaption(fontLabels_[feTranslation], ToQString(SPrefTranslationFont));
  SetCaption(fontLabels_[feEditor], ToQString(SPrefMemoFont));
  for (QPushButton* b : fontButtons_) SetCaption(b, ToQString(SPrefSelectFont));
  SetCaption(applyToAllCheck_, ToQString(SPrefApplyToAll));
  fuzzyFrame_->Retranslate();
}

// The code travels as item data: SetSettings searches by it and OkBtnClick reads it back, so the
// displayed names can change freely.
void TTmEditorPreferencesDialog::SetLanguages(const std::vector<std::pair<WideString, AnsiString>>& languages) {
  languageCombo_->clear();
  for (const auto& [name, code] : languages) languageCombo_->addItem(ToQString(name), Utf8ToQString(code));
}

void TTmEditorPreferencesDialog::EnablingRules() {
  // Restoring needs the session saved; what a restore does needs a restore.
  sessionRestoreCheck_->setEnabled(sessionSaveCheck_->isChecked());
  // Unticking fires toggled and enters this method again; the nested call finds the box already
  // clear, so it goes no deeper. Ticking save later enables restore but does not bring its tick
  // back. The two boxes below are merely disabled and keep their ticks, which OkBtnClick still
  // stores.
  if (!sessionRestoreCheck_->isEnabled()) sessionRestoreCheck_->setChecked(false);
  const bool restore = sessionRestoreCheck_->isChecked();
  logInCheck_->setEnabled(restore);
  loadSelectCheck_->setEnabled(restore);
}

void TTmEditorPreferencesDialog::SetSettings(TMemvaultSettings* settings) {
  settings_ = settings;
  if (!settings_) return;
  // Same order as in the constructor: save first, or a stored restore could be cleared by
  // EnablingRules. If AutoSave is off, restore ends up unticked whatever the settings say.
  sessionSaveCheck_->setChecked(settings_->AutoSave);
  sessionRestoreCheck_->setChecked(settings_->Restore);
  if (const TMemvaultSession* current = settings_->Current()) {
    // The controls work on a private copy, so a cancelled dialog leaves the current session as it
    // was.
    if (!session_) session_ = std::make_unique<TMemvaultSession>();
    session_->Assign(*current);
    sessionNameEdit_->setText(ToQString(session_->Name));
    logInCheck_->setChecked(session_->Login);
    loadSelectCheck_->setChecked(session_->LoadSelected);
    fuzzyFrame_->CloseToCheck()->setChecked(session_->FuzzyType == fmtCloseToMatch);
    // Rounding matters because 0.29 * 100 comes out just below 29 and a plain cast would show 28.
    // The slider then clamps the result to 1..100.
    fuzzyFrame_->FuzzyTrackBar()->setValue(static_cast<int>(std::lround(session_->Match * 100)));
    // The last entry of the session's language wins; none leaves the choice.
    int found = -1;
    for (int i = 0; i < languageCombo_->count(); ++i)
      if (languageCombo_->itemData(i).toString() == Utf8ToQString(session_->Language)) found = i;
    if (found >= 0) languageCombo_->setCurrentIndex(found);
  }
  // Called explicitly because toggled stays silent when a box already had the value set above.
  EnablingRules();
}

// A missing font leaves the label as it is. QFontInfo supplies the pixel size even for a font
// given in points, where QFont itself reports -1; a font resolved to 16 pixels makes the label 18
// high.
void TTmEditorPreferencesDialog::SetLabelFont(QLabel* label, const QFont* font) {
  if (!label || !font) return;
  label->setFont(*font);
  // The label grows or shrinks with its font; the grid keeps it centred on
  // its row.
  label->setFixedHeight(std::abs(QFontInfo(*font).pixelSize()) + 2);
}

// Shows the element's own font even while apply-to-all is ticked; FormShow and
// EditorFontButtonClick call ApplyToAllCheckBoxClick afterwards to correct the labels.
void TTmEditorPreferencesDialog::SetElementFont(TFontElement element, const QFont& font) {
  fonts_[element] = font;
  SetLabelFont(fontLabels_[element], &*fonts_[element]);
}

void TTmEditorPreferencesDialog::EditorFontButtonClick(TFontElement element) {
  QFontDialog dialog(this);
  dialog.setObjectName("FontDialog");
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (fonts_[element]) dialog.setCurrentFont(*fonts_[element]);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  SetElementFont(element, dialog.selectedFont());
  // With the box ticked, a new native font has to reach the other two labels, and a font just
  // picked for one of those gives way to the native one on screen.
  if (applyToAllCheck_->isChecked()) ApplyToAllCheckBoxClick();
}

// Changes what the labels show and leaves fonts_ alone, so unticking brings the separate fonts
// back. Whoever reads ChosenFont must therefore look at ApplyToAll too. If the font to show was
// never set, the label keeps its present one.
void TTmEditorPreferencesDialog::ApplyToAllCheckBoxClick() {
  const bool all = applyToAllCheck_->isChecked();
  const std::optional<QFont>& native = fonts_[feNative];
  for (TFontElement e : {feTranslation, feEditor}) {
    const std::optional<QFont>& shown = all ? native : fonts_[e];
    SetLabelFont(fontLabels_[e], shown ? &*shown : nullptr);
  }
}

void TTmEditorPreferencesDialog::FormShow() {
  TTmBaseDialog::FormShow();
  ApplyToAllCheckBoxClick();
}

// The base class may refuse the close, so its answer is awaited before anything is written; any
// result other than mrOk leaves the settings untouched.
void TTmEditorPreferencesDialog::FormCloseQuery(bool& canClose) {
  TTmBaseDialog::FormCloseQuery(canClose);
  if (canClose && ModalResult() == mrOk) OkBtnClick();
}

void TTmEditorPreferencesDialog::OkBtnClick() {
  if (!settings_) return;
  settings_->AutoSave = sessionSaveCheck_->isChecked();
  settings_->Restore = sessionRestoreCheck_->isChecked();
  // The current session is asked for again instead of keeping a pointer from SetSettings. Without
  // one, just the two flags above are stored.
  TMemvaultSession* current = settings_->Current();
  if (!current || !session_) return;
  session_->Login = logInCheck_->isChecked();
  session_->LoadSelected = loadSelectCheck_->isChecked();
  session_->SetName(FromQString(sessionNameEdit_->text()));
  session_->FuzzyType = fuzzyFrame_->CloseToCheck()->isChecked() ? fmtCloseToMatch : fmtPercentage;
  // Dividing by 100.0 keeps the fraction: 85 becomes 0.85, where integer division would give 0.
  // The threshold is held in whole percents, so 0.876 is shown as 88 and comes back as 0.88.
  session_->Match = fuzzyFrame_->FuzzyTrackBar()->value() / 100.0;
  // An empty combo has index -1, and the session then keeps its language.
  if (languageCombo_->currentIndex() >= 0)
    session_->Language = QStringToUtf8(languageCombo_->currentData().toString());
  if (!session_->IsEqual(*current)) current->Assign(*session_);
}

}  // namespace gs
