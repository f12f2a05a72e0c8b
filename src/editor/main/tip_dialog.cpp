/*
 * Shows one tip at a time out of a list read from the program's resources. The constructor finds
 * the list for the current language, parses it into tips_ and builds the controls. From then on
 * ShowTip is the one place that moves currentTip_, and it brings the counter, the buttons and the
 * box up to date. The box keeps no text of its own: it asks the dialog for the current tip each
 * time it paints, so a repaint is enough to show another one.
 */
#include "editor/main/tip_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <sstream>

#include "editor/main/preview_strings.h"
#include "foundation/text_file.h"
#include "foundation/text_renderers.h"
#include "platform/format.h"
#include "uikit/html_help.h"
#include "uikit/painter_canvas.h"
#include "uikit/qt_text.h"
#include "uikit/ui_language.h"
#include "uikit/uikit_strings.h"

namespace gs {

namespace {

constexpr int kTipPictureSize = 36;

// The white box the tip is written in, with a picture and the heading.
class TTipBox : public QWidget {
 public:
  // The dialog is kept as a reference and read at paint time; it has to be the one that holds this
  // box.
  explicit TTipBox(TTipDialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("TipBox"));
    setMinimumSize(313, 185);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TQtPainterCanvas canvas(&painter);
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.Pen = TPen{};
    canvas.Rectangle({0, 0, width(), height()});
    // The picture: a bulb.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x80, 0), 1));
    painter.setBrush(QColor(0xFF, 0xE0, 0x40));
    // The glass is a circle of 24 pixels from (16, 7) down to y 31. The grey socket below starts
    // at y 31 and is 10 wide from x 23, so both are centred on x 28.
    painter.drawEllipse(QRect(10 + 6, 5 + 2, kTipPictureSize - 12, kTipPictureSize - 12));
    painter.fillRect(QRect(10 + 13, 5 + kTipPictureSize - 10, 10, 6), QColor(0x80, 0x80, 0x80));
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The white background is already painted, so the text is drawn without a fill of its own.
    canvas.Brush.Style = bsClear;
    canvas.OpaqueText = false;
    canvas.Font.Name = u"Arial";
    canvas.Font.Size = 12;
    canvas.Font.Style = TFontStyles{fsBold};
    canvas.Font.Color = clBlack;
    canvas.TextOut(kTipPictureSize + 20, 15, LoadResString(STipDidYouKnow));
    const TRect rect{10, kTipPictureSize + 10, width() - 10, height() - 20 + kTipPictureSize};
    canvas.Font.Size = 10;
    canvas.Font.Style = TFontStyles{};
    TStandardTextRenderer renderer;
    renderer.Opaque = false;
    renderer.Markup = true;
    int x = rect.Left;
    int y = rect.Top;
    renderer.DrawText(canvas, dialog_.GetTip(dialog_.CurrentTip()), x, y, rect.Width(), rect.Height(), kAlignLeft,
                      kAlignTop);
  }

 private:
  TTipDialog& dialog_;
};

}  // namespace

std::vector<WideString> ParseTips(const std::vector<WideString>& lines) {
  std::vector<WideString> tips;
  tips.reserve(lines.size());
  for (const WideString& line : lines) {
    // Only the first TAB counts: "a<TAB>b<TAB>c" gives "b<TAB>c". An empty line stays in the list
    // as an empty tip.
    const std::size_t tab = line.find(u'\t');
    tips.push_back(tab == WideString::npos ? line : line.substr(tab + 1));
  }
  return tips;
}

std::string TipResourceName(const TResourceModule& module, std::uint32_t uiLocale) {
  if (uiLocale == 0) return "TipText";
  // The locale's own extension ("FIN"), else its language's ("FI").
  for (std::uint32_t lcid : {uiLocale, uiLocale & 0x3FFu}) {
    // The low ten bits of a Windows locale id are its primary language: 0x040B & 0x3FF is 0x0B.
    // The full locale is tried first, so a list made for one country wins over the general one.
    const std::string localized = "TipText" + LocaleFileExtension(lcid);
    if (module.Find("GLOSSANT", localized, 0)) return localized;
  }
  return "TipText";
}

TTipDialog::TTipDialog(QWidget* parent, const TResourceModule& module) : TGsOkDialog(parent) {
  setObjectName(QStringLiteral("TipDialog"));
  SetDesignSize(442, 247);

  // The tips; a list that cannot be read leaves none.
  const std::string name = TipResourceName(module, UiLocale());
  // TipResourceName may return the plain name without having looked for it, so the module is asked
  // again before opening.
  if (module.Find("GLOSSANT", name, 0)) {
    TGsTextFile file;
    file.SetCodePage(0);
    file.OpenResource(name, "GLOSSANT", module);
    std::vector<WideString> lines;
    while (!file.Eof()) lines.push_back(file.ReadLine());
    tips_ = ParseTips(lines);
  }

  auto* grid = new QGridLayout(ClientArea());
  grid->setContentsMargins(0, 0, 0, 0);
  tipGroup_ = new QGroupBox(ClientArea());
  tipGroup_->setObjectName(QStringLiteral("TipGroup"));
  auto* groupLayout = new QVBoxLayout(tipGroup_);
  tipBox_ = new TTipBox(*this, tipGroup_);
  groupLayout->addWidget(tipBox_);
  grid->addWidget(tipGroup_, 0, 0);
  showCheck_ = new QCheckBox(ClientArea());
  showCheck_->setObjectName(QStringLiteral("ShowCheck"));
  grid->addWidget(showCheck_, 1, 0);

  nextButton_ = new TGsButton(this);
  nextButton_->setObjectName(QStringLiteral("NextButton"));
  previousButton_ = new TGsButton(this);
  previousButton_->setObjectName(QStringLiteral("PreviousButton"));
  tipLabel_ = new QLabel(this);
  tipLabel_->setObjectName(QStringLiteral("TipLabel"));
  tipLabel_->setAlignment(Qt::AlignCenter);
  QPalette grey = tipLabel_->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  tipLabel_->setPalette(grey);
  helpButton_ = new TGsButton(this);
  helpButton_->setObjectName(QStringLiteral("HelpButton"));
  AddButton(nextButton_);
  AddButton(previousButton_);
  AddButtonStretch();
  AddButton(helpButton_);
  // The counter stands between Next and Previous.
  ButtonLayout()->insertWidget(ButtonLayout()->indexOf(previousButton_), tipLabel_);
  connect(nextButton_, &QPushButton::clicked, this, [this] { NextButtonClick(); });
  connect(previousButton_, &QPushButton::clicked, this, [this] { PreviousButtonClick(); });
  connect(helpButton_, &QPushButton::clicked, this, [this] { ShowHelpTopic(GetHelpTopic()); });

  // Retranslate ends in ShowTip, which touches the counter, both buttons and the box, so it can
  // run only after all of them are made.
  TTipDialog::Retranslate();
  SetShowTips(true);
  ShowTip(0);
}

// Changes the captions and the counter and stays on the current tip. The tips themselves are not
// read again, so they keep the language the dialog was opened in.
void TTipDialog::Retranslate() {
  TGsOkDialog::Retranslate();
  setWindowTitle(ToQString(STipCaption));
  SetCaption(nextButton_, ToQString(STipNext));
  SetCaption(previousButton_, ToQString(STipPrevious));
  SetCaption(helpButton_, ToQString(SHelpButton));
  SetCaption(showCheck_, ToQString(STipShowAtStartup));
  ShowTip(currentTip_);
}

WideString TTipDialog::GetTip(int index) const {
  // With an empty list currentTip_ is 0, which is out of range here, so the box paints an empty
  // text.
  if (index < 0 || index >= TipCount()) return {};
  return tips_[static_cast<std::size_t>(index)];
}

void TTipDialog::ShowTip(int index) {
  if (index < 0 || index >= TipCount()) index = 0;
  currentTip_ = index;
  // Without tips there is nothing to count.
  tipLabel_->setText(TipCount() == 0 ? QString() : ToQString(Format(STipCounter, {index + 1, TipCount()})));
  nextButton_->setEnabled(TipCount() > 0);
  previousButton_->setEnabled(TipCount() > 0);
  // Schedules a repaint; the box then fetches the new tip through GetTip.
  tipBox_->update();
}

bool TTipDialog::ShowTips() const { return showCheck_->isChecked(); }
void TTipDialog::SetShowTips(bool value) { showCheck_->setChecked(value); }

void TTipDialog::NextButtonClick() {
  if (TipCount() == 0) return;
  // Wraps at the end: with 5 tips, index 4 leads to 5 % 5 = 0. The check above keeps the division
  // from being by zero.
  ShowTip((currentTip_ + 1) % TipCount());
}

void TTipDialog::PreviousButtonClick() {
  if (TipCount() == 0) return;
  // The first tip is handled apart so that the index never gets negative: with 5 tips, index 0
  // leads to 4.
  ShowTip(currentTip_ == 0 ? TipCount() - 1 : currentTip_ - 1);
}

}  // namespace gs
