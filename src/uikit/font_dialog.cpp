/*
 * Edits a font's name and size for one script, with a live sample, and wraps that editor in a
 * dialog. A change of name asks the text renderer for the font's sizes, shows either the size edit
 * with its arrows or the list of fixed sizes, puts the size back and redraws the sample. Code that
 * fills the two combo boxes sets a shared flag so that their signals are ignored, and then reports
 * the change itself. The dialog follows the frame's changes to keep its script label current, and
 * checks the size when it is closed with OK.
 */
#include "uikit/font_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "foundation/text_renderers.h"
#include "platform/format.h"
#include "platform/qt_canvas.h"
#include "platform/system_code_page.h"
#include "platform/ui_services.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_text.h"
#include "uikit/screen_scale.h"
#include "uikit/uikit_strings.h"

namespace gs {
namespace {

// A box that leaves its painting to its owner.
class TPaintBox : public QWidget {
 public:
  using QWidget::QWidget;
  // Called from inside the paint event, so the handler may open a QPainter on the widget it is
  // given. Without a handler nothing is drawn.
  std::function<void(QWidget&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (OnPaint) OnPaint(*this);
  }
};

// Up and Down in the edit move the up-down control, as its arrows do.
class TArrowKeys : public QObject {
 public:
  explicit TArrowKeys(TGsUpDown* upDown) : QObject(upDown), upDown_(upDown) {}
  // Returning true keeps the two arrow keys from the edit; every other event passes on to it
  // unchanged.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    upDown_->StepBy(key == Qt::Key_Up ? 1 : -1);
    return true;
  }

 private:
  TGsUpDown* upDown_;
};

// Red goes in the lowest byte, the reverse of Qt's own order: red 0x11, green 0x22 and blue 0x33
// give 0x332211.
TColor ToTColor(const QColor& c) {
  return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Takes each colour apart from the low byte up, the inverse of ToTColor, because qRgb expects red,
// green and blue as separate values.
QImage ToImage(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.Pixel(x, y);
      image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
  return image;
}

}  // namespace

// ---- the up-down control ------------------------------------------------------------

TGsUpDown::TGsUpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QToolButton* button : {up_, down_}) {
    button->setArrowType(button == up_ ? Qt::UpArrow : Qt::DownArrow);
    button->setAutoRepeat(true);
    // A click on an arrow leaves the keyboard focus where it was, so typing in the edit can go on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(ScaleToScreen(16));
    // With its height hint ignored, each button can shrink, and the pair shares the height of the
    // row instead of making it taller.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    layout->addWidget(button);
  }
  up_->setObjectName("UpButton");
  down_->setObjectName("DownButton");
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

// std::clamp needs a lower limit that is not above the upper one, hence the max: with limits 10
// and 5 the position becomes 10. OnClick is not called here, so code can set the position without
// being called back.
void TGsUpDown::SetPosition(int position) { position_ = std::clamp(position, min_, std::max(min_, max_)); }
void TGsUpDown::SetMin(int min) {
  min_ = min;
  SetPosition(position_);
}
void TGsUpDown::SetMax(int max) {
  max_ = max;
  SetPosition(position_);
}

// OnClick follows only a real move. At position 30 with a maximum of 30, a step up is clamped back
// to 30 and stays silent.
void TGsUpDown::StepBy(int steps) {
  const int before = position_;
  SetPosition(position_ + steps);
  if (position_ != before && OnClick) OnClick();
}

// ---- the font frame -----------------------------------------------------------------

TFontFrame::TFontFrame(QWidget* parent)
    : TGsFrame(parent),
      font_(std::make_unique<TPurposeFont>()),
      nameCombo_(new QComboBox(this)),
      sizeLabel_(new QLabel(this)),
      sizeEdit_(new QLineEdit(this)),
      sizeUpDown_(new TGsUpDown(this)),
      sizeCombo_(new QComboBox(this)),
      samplePanel_(new QFrame(this)),
      samplePaintBox_(new TPaintBox(samplePanel_)) {
  setObjectName("FontFrame");
  nameCombo_->setObjectName("NameCombo");
  nameCombo_->setInsertPolicy(QComboBox::NoInsert);
  SetComboSorted(nameCombo_, true);
  sizeLabel_->setObjectName("SizeLabel");
  sizeLabel_->setBuddy(sizeEdit_);
  sizeEdit_->setObjectName("SizeEdit");
  sizeEdit_->setMaxLength(2);
  // Any number of up to two digits can be typed, even outside the frame's size limits; the dialog
  // compares it with them when it closes.
  sizeEdit_->setValidator(new QIntValidator(0, 99, sizeEdit_));
  sizeEdit_->setFixedWidth(ScaleToScreen(33));
  sizeEdit_->installEventFilter(new TArrowKeys(sizeUpDown_));
  sizeUpDown_->setObjectName("SizeUpDown");
  sizeCombo_->setObjectName("SizeCombo");
  sizeCombo_->setMinimumWidth(ScaleToScreen(49));
  // An explicit hide makes SizeListShown false from the start, so the size is read from the edit
  // until a font with fixed sizes is chosen.
  sizeCombo_->hide();
  samplePanel_->setObjectName("SamplePanel");
  samplePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  samplePanel_->setMinimumHeight(ScaleToScreen(41));
  samplePaintBox_->setObjectName("SamplePaintBox");
  // The member is declared as a plain QWidget because the paint box class is local to this source,
  // so the cast is needed to reach its handler.
  static_cast<TPaintBox*>(samplePaintBox_)->OnPaint = [this](QWidget& box) { PaintSample(box); };

  auto* panelLayout = new QVBoxLayout(samplePanel_);
  panelLayout->setContentsMargins(1, 1, 1, 1);
  panelLayout->addWidget(samplePaintBox_);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->setSpacing(0);
  sizeRow->addWidget(sizeEdit_);
  sizeRow->addWidget(sizeUpDown_);
  sizeRow->addWidget(sizeCombo_);
  sizeRow->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ScaleToScreen(4));
  layout->addWidget(nameCombo_);
  layout->addSpacing(ScaleToScreen(4));
  layout->addWidget(sizeLabel_);
  layout->addLayout(sizeRow);
  layout->addSpacing(ScaleToScreen(8));
  layout->addWidget(samplePanel_, 1);

  // The limits live in the up-down control alone. Raising the minimum to 4 also moves its position
  // from 0 to 4.
  SetMinSize(4);
  SetMaxSize(30);
  // Set directly, not through SetRenderer, so no names are listed yet; SetFont or SetDefaults
  // fills them.
  renderer_ = TextRenderers().GetCurrent();
  connect(nameCombo_, &QComboBox::currentTextChanged, this, [this] {
    if (!filling_) NameComboChange();
  });
  // Not guarded by the filling flag: a size that SetFontSize writes into the edit is reported
  // through this signal as well, provided the text really changes.
  connect(sizeEdit_, &QLineEdit::textChanged, this, [this] { SizeEditChange(); });
  sizeUpDown_->OnClick = [this] { SizeUpDownClick(); };
  connect(sizeCombo_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) SizeComboChange();
  });
  SetDesignSize(169, 113);
  TFontFrame::Retranslate();
}

TFontFrame::~TFontFrame() = default;

void TFontFrame::Retranslate() {
  TGsFrame::Retranslate();
  SetCaption(sizeLabel_, ToQString(SFontSizeLabel));
  SetAccessibleName(nameCombo_, ToQString(SFontNameName));
  SetAccessibleName(sizeCombo_, ToQString(SFontSizeLabel));
  SetAccessibleName(samplePaintBox_, ToQString(SFontSampleName));
  InvalidateSample();
}

// The renderer may be null: the name list is then empty and no sample is drawn.
void TFontFrame::SetRenderer(TTextRenderer* renderer) {
  if (renderer == renderer_) return;
  renderer_ = renderer;
  FillNames();
}

int TFontFrame::GetMinSize() const { return sizeUpDown_->Min(); }
void TFontFrame::SetMinSize(int size) { sizeUpDown_->SetMin(size); }
int TFontFrame::GetMaxSize() const { return sizeUpDown_->Max(); }
void TFontFrame::SetMaxSize(int size) { sizeUpDown_->SetMax(size); }

std::uint32_t TFontFrame::GetCodePage() const { return ScriptDefaultCodePage(GetScript()); }

WideString TFontFrame::GetFontName() const { return GetComboText(nameCombo_); }

// The flag holds back the combo box's own signal, so NameComboChange runs once, after the name is
// in place. When the name is already shown nothing is reported, which is why ShowFont calls
// Changed itself.
void TFontFrame::SetFontName(const WideString& name) {
  if (name == GetFontName()) return;
  // Qt's lists hold Unicode names, so no code page stands between them.
  filling_ = true;
  SetComboText(nameCombo_, name, font_->UsesSystemFonts() ? 0 : kComboAddMissing);
  filling_ = false;
  NameComboChange();
}

// Asks for the explicit hidden state, not for visibility: isVisible would be false for both size
// controls until the window is on screen.
bool TFontFrame::SizeListShown() const { return !sizeCombo_->isHidden(); }

int TFontFrame::GetFontSize() const {
  if (SizeListShown()) return GetComboInteger(sizeCombo_);
  long long number = 0;
  // An edit that holds no number, for instance after SetFontSize(0) has emptied it, falls back on
  // the size stored in the font.
  if (!TryStrToInt(FromQString(sizeEdit_->text()), number)) return font_->GetRoundedSize();
  return static_cast<int>(number);
}

// Writes to whichever size control is in use, so the name, which decides that, has to be set
// first. Filling the list is silent and the caller has to report the change; the edit reports
// through its own signal.
void TFontFrame::SetFontSize(int size) {
  if (!SizeListShown()) {
    sizeEdit_->setText(size == 0 ? QString() : QString::number(size));
    sizeUpDown_->SetPosition(size);
  } else {
    filling_ = true;
    SetComboInteger(sizeCombo_, size, true);
    filling_ = false;
  }
}

// Copies the shown name and size into the frame's font before returning it. The reference is to
// that same object, so later calls change what an earlier caller holds.
const TPurposeFont& TFontFrame::GetFont() {
  font_->SetName(GetFontName());
  font_->SetSize(GetFontSize());
  return *font_;
}

// The names are refilled first because the new font may have another script; ShowFont then looks
// for its name in the right list.
void TFontFrame::SetFont(const TPurposeFont& font) {
  font_->Assign(font);
  FillNames();
  ShowFont();
}

void TFontFrame::ShowFont() {
  SetFontName(font_->Name);
  SetFontSize(font_->GetRoundedSize());
  Changed();
}

void TFontFrame::SetDefaults() {
  TGsFrame::SetDefaults();
  font_->SetDefaults();
  FillNames();
  ShowFont();
}

void TFontFrame::UpdateControls() {
  TGsFrame::UpdateControls();
  const bool fixedNames = font_->UsesSystemFonts();
  // The combo box should be editable exactly when the names are not fixed, so equal values mean
  // that it is in the wrong mode. The shown name is read before the switch and put back after it,
  // with the signals held back.
  if (nameCombo_->isEditable() == fixedNames) {
    filling_ = true;
    const WideString shown = GetFontName();
    nameCombo_->setEditable(!fixedNames);
    if (!fixedNames) nameCombo_->setInsertPolicy(QComboBox::NoInsert);
    SetComboText(nameCombo_, shown, 0);
    filling_ = false;
  }
  // Disabling a control here gives it a disabled state of its own, which enabling the frame does
  // not lift. That is why changeEvent runs this again on each change of the enabled state.
  const bool enabled = isEnabled();
  for (QWidget* w : {static_cast<QWidget*>(nameCombo_), static_cast<QWidget*>(sizeLabel_),
                     static_cast<QWidget*>(sizeEdit_), static_cast<QWidget*>(sizeUpDown_),
                     static_cast<QWidget*>(sizeCombo_)})
    w->setEnabled(enabled);
}

void TFontFrame::changeEvent(QEvent* event) {
  TGsFrame::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) UpdateControls();
}

void TFontFrame::InvalidateSample() { samplePaintBox_->update(); }

void TFontFrame::SizeChanged() {
  Changed();
  InvalidateSample();
}

void TFontFrame::FillNames() {
  // Read before the list is cleared, since clearing loses the selection.
  const WideString shown = GetFontName();
  TGsWideStringList names;
  if (renderer_) renderer_->ListFonts(names, ScriptSet({font_->Script}));
  QStringList sorted;
  for (int i = 0; i < names.Count(); ++i) sorted << ToQString(names.GetString(i));
  sorted.sort(Qt::CaseInsensitive);
  filling_ = true;
  nameCombo_->clear();
  nameCombo_->addItems(sorted);
  // The shown name is kept if the new list has it, ignoring case; when none was shown a default
  // name is looked for. Failing that the first name is selected, or none (-1) when the list is
  // empty.
  const WideString wanted = shown.empty() ? WideString(u"MS Sans Serif") : shown;
  const int index = nameCombo_->findText(ToQString(wanted), Qt::MatchFixedString);
  nameCombo_->setCurrentIndex(index >= 0 ? index : (nameCombo_->count() > 0 ? 0 : -1));
  filling_ = false;
  NameComboChange();
}

void TFontFrame::NameComboChange() {
  // Has to be read before the controls are switched, because GetFontSize reads the one in use at
  // that moment.
  const int remembered = GetFontSize();
  const WideString name = GetFontName();
  std::vector<int> sizes;
  bool fixed = false;
  // With no renderer or no name there are no sizes to ask for, and the frame shows the plain edit.
  if (renderer_ && !name.empty()) {
    renderer_->ListSizes(name, sizes);
    fixed = renderer_->HasFixedSizes(name);
  }
  filling_ = true;
  if (fixed) {
    sizeCombo_->clear();
    for (int size : sizes) AddComboInteger(sizeCombo_, FromQString(QString::number(size)), size);
  }
  // The switch comes before SetFontSize below, which uses this visibility to choose where to
  // write. With 10 in the edit and a new font that has fixed sizes, the 10 is looked up in the
  // list.
  sizeCombo_->setVisible(fixed);
  sizeEdit_->setVisible(!fixed);
  sizeUpDown_->setVisible(!fixed);
  // The label's shortcut must lead to the control that is shown; a hidden buddy could not take the
  // focus.
  sizeLabel_->setBuddy(fixed ? static_cast<QWidget*>(sizeCombo_) : static_cast<QWidget*>(sizeEdit_));
  filling_ = false;
  SetFontSize(remembered);
  // Needed even when the size is unchanged: the sample has to show the new name, and SetFontSize
  // may have set off no signal.
  InvalidateSample();
  Changed();
}

void TFontFrame::SizeEditChange() {
  SizeChanged();
  Changed();
}

// Goes by way of the edit: its text change redraws the sample and reports. Setting the position
// again to the same value does not call OnClick, so there is no loop.
void TFontFrame::SizeUpDownClick() { SetFontSize(sizeUpDown_->Position()); }

void TFontFrame::SizeComboChange() { SizeChanged(); }

// The renderer draws on a canvas of its own kind, not on a QPainter, so the sample is made in an
// off-screen bitmap of the box's size and then copied to the widget. An empty box or a missing
// renderer leaves the widget unpainted.
void TFontFrame::PaintSample(QWidget& box) {
  const int width = box.width();
  const int height = box.height();
  if (width <= 0 || height <= 0 || !renderer_) return;
  const QPalette palette = box.palette();
  // The palette of the box gives both background and text colour, so the sample follows the
  // current theme and the disabled look.
  TQtImageCanvas canvas(width, height, ToTColor(palette.color(QPalette::Window)));
  canvas.Brush.Color = ToTColor(palette.color(QPalette::Window));
  canvas.Font.Name = GetFontName();
  canvas.Font.Size = GetFontSize();
  canvas.Font.Color = ToTColor(palette.color(QPalette::WindowText));
  canvas.OpaqueText = false;
  renderer_->Markup = false;
  int x = 1;
  int y = 1;
  renderer_->DrawText(canvas, LoadResString(SFontSample), x, y, width, height, kAlignLeft, kAlignTop);
  QPainter painter(&box);
  painter.drawImage(0, 0, ToImage(canvas.ToBitmap()));
}

// ---- the font dialog -----------------------------------------------------------------

TGsFontDialog::TGsFontDialog(QWidget* parent)
    : TGsDefaultDialog(parent),
      scriptGroup_(new QGroupBox(ClientArea())),
      scriptLabel_(new QLabel(scriptGroup_)),
      fontGroup_(new QGroupBox(ClientArea())),
      fontFrame_(new TFontFrame(fontGroup_)) {
  setObjectName("GsFontDialog");
  scriptGroup_->setObjectName("ScriptGroup");
  scriptLabel_->setObjectName("ScriptLabel");
  fontGroup_->setObjectName("FontGroup");
  auto* scriptLayout = new QVBoxLayout(scriptGroup_);
  scriptLayout->setContentsMargins(Spacing(), Spacing(), Spacing(), Spacing());
  scriptLayout->addWidget(scriptLabel_);
  // The frame fills the group's client width, less a spacing each side.
  auto* fontLayout = new QVBoxLayout(fontGroup_);
  fontLayout->setContentsMargins(Spacing(), Spacing(), Spacing(), Spacing());
  fontLayout->addWidget(fontFrame_);
  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(Spacing());
  client->addWidget(scriptGroup_);
  client->addWidget(fontGroup_, 1);
  // Setting another font on the frame may bring another script, so the label is renewed on every
  // change.
  fontFrame_->OnChange = [this](TGsFrame&) { UpdateScriptLabel(); };
  SetDesignSize(329, 233);
  // Named with its class because a virtual call in a constructor does not reach a derived class.
  // It comes last, as it needs the groups, the label and the frame to exist.
  TGsFontDialog::Retranslate();
}

void TGsFontDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SFontDialogCaption));
  SetCaption(scriptGroup_, ToQString(SFontScriptGroup));
  SetCaption(fontGroup_, ToQString(SFontValueGroup));
  UpdateScriptLabel();
}

void TGsFontDialog::UpdateScriptLabel() {
  // The script's display name (GetScriptName gives its three-letter code).
  const AnsiString name = GetScriptData(fontFrame_->GetScript()).DisplayName;
  // The display name is a byte string in the system's code page, not in that of the script it
  // names, so the system's is used to convert it.
  SetCaption(scriptLabel_, ToQString(AnsiToWideCP(name, static_cast<std::uint32_t>(SystemAnsiCodePage()))));
}

void TGsFontDialog::SetDefaults() {
  TGsDefaultDialog::SetDefaults();
  fontFrame_->SetDefaults();
}

// Leaving in any other way than OK passes whatever the size. With the default limits, 45 is
// refused: the dialog stays open, a message gives 4 and 30, and the focus goes to the size control
// in use. An edit without a number is judged by the font's stored size.
void TGsFontDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  const int size = fontFrame_->GetFontSize();
  if (size >= fontFrame_->GetMinSize() && size <= fontFrame_->GetMaxSize()) return;
  canClose = false;
  UserInterface().ShowInformation(Format(SFontSizeRange, {fontFrame_->GetMinSize(), fontFrame_->GetMaxSize()}));
  QWidget* sizeControl = fontFrame_->SizeListShown() ? static_cast<QWidget*>(fontFrame_->SizeCombo())
                                                     : static_cast<QWidget*>(fontFrame_->SizeEdit());
  sizeControl->setFocus();
}

}  // namespace gs
