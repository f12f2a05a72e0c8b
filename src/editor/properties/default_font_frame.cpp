/*
 * Lets the user choose a screen font and go back to a default one. The default is worked out on
 * demand: the host's name or size if given, otherwise that of a fresh purpose font with the
 * current purpose and script. SetDefaults writes these values into the font frame, and
 * UpdateControls compares them with the frame to decide whether the button has anything to do.
 */
#include "editor/properties/default_font_frame.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/fonts.h"
#include "foundation/text_renderers.h"
#include "uikit/font_dialog.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

TDefaultFontFrame::TDefaultFontFrame(QWidget* parent)
    : TGsFrame(parent), fontFrame_(new TFontFrame(this)), defaultFontButton_(new TGsButton(this)) {
  setObjectName("DefaultFontFrame");
  fontFrame_->setObjectName("FontFrame");
  defaultFontButton_->setObjectName("DefaultFontButton");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(defaultFontButton_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fontFrame_, 1);
  layout->addLayout(buttons);
  // A column font is a screen font: the installed families of its script.
  fontFrame_->SetFont(TPurposeFont(fpDisplay, kScriptLatin));
  fontFrame_->SetRenderer(&StandardTextRenderer());
  // Hooked up after the first SetFont, so the initial font reports no change.
  fontFrame_->OnChange = [this](TGsFrame&) { Changed(); };
  connect(defaultFontButton_, &QPushButton::clicked, this, [this] { SetDefaults(); });
  TDefaultFontFrame::Retranslate();
}

void TDefaultFontFrame::Retranslate() { SetCaption(defaultFontButton_, ToQString(SDefaultButton)); }

// SetFont brings in a new purpose font for the script, so the name and size are read first and put
// back afterwards.
void TDefaultFontFrame::SetScript(TGsScriptIndex script) {
  if (script == fontFrame_->GetScript()) return;
  const WideString name = fontFrame_->GetFontName();
  const int size = fontFrame_->GetFontSize();
  fontFrame_->SetFont(TPurposeFont(fpDisplay, script));
  fontFrame_->SetFontName(name);
  fontFrame_->SetFontSize(size);
}

WideString TDefaultFontFrame::EffectiveDefaultName() const {
  if (!DefaultFontName.empty()) return DefaultFontName;
  TPurposeFont font(fontFrame_->GetFont().Purpose, fontFrame_->GetScript());
  return font.GetDefaultName();
}

// 0 counts as no size given. Name and size fall back separately, so a host name can go with the
// purpose font's size.
int TDefaultFontFrame::EffectiveDefaultSize() const {
  if (DefaultFontSize != 0) return DefaultFontSize;
  TPurposeFont font(fontFrame_->GetFont().Purpose, fontFrame_->GetScript());
  return font.GetDefaultRoundedSize();
}

void TDefaultFontFrame::SetDefaults() {
  fontFrame_->SetFontName(EffectiveDefaultName());
  fontFrame_->SetFontSize(EffectiveDefaultSize());
  UpdateControls();
}

void TDefaultFontFrame::SetFrameEnabled(bool enabled) {
  enabled_ = enabled;
  UpdateControls();
}

// With equal names and a default size of 10, size 12 enables the button and going back to 10
// disables it.
void TDefaultFontFrame::UpdateControls() {
  fontFrame_->setEnabled(enabled_);
  defaultFontButton_->setEnabled(enabled_ && (fontFrame_->GetFontName() != EffectiveDefaultName() ||
                                              fontFrame_->GetFontSize() != EffectiveDefaultSize()));
}

}  // namespace gs
