// A font chooser with a Default button that goes back to a font the host
// gives (the grid's font, say), or to the purpose font's own default.
#pragma once

#include "foundation/code_pages.h"
#include "platform/text_types.h"
#include "uikit/forms.h"

class QPushButton;

namespace gs {

class TFontFrame;

class TDefaultFontFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TDefaultFontFrame(QWidget* parent = nullptr);

  // Set by the host: empty and 0 for none.
  WideString DefaultFontName;
  int DefaultFontSize = 0;

  // The default font into the font frame (also the Default button).
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;
  void SetFrameEnabled(bool enabled);
  // The script whose fonts the names list.
  void SetScript(TGsScriptIndex script);

  // The name and size the default stands for.
  WideString EffectiveDefaultName() const;
  int EffectiveDefaultSize() const;

  TFontFrame* FontFrame() const { return fontFrame_; }
  QPushButton* DefaultFontButton() const { return defaultFontButton_; }

 private:
  TFontFrame* fontFrame_;
  QPushButton* defaultFontButton_;
  bool enabled_ = true;
};

}  // namespace gs
