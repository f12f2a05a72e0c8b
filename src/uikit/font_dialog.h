// Fonts are kept per purpose and per script (TPurposeFont): a localized form
// for Japanese or for a Palm device needs other fonts than the native one.
// TFontFrame edits one such font: the names of the fonts that support its
// script, a size in an edit with an up-down control or, for fonts that exist
// only in fixed sizes, in a list of those sizes, and a sample drawn with the
// current text renderer. TGsFontDialog is the dialog around it.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "foundation/fonts.h"
#include "uikit/forms.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace gs {

class TTextRenderer;

// An up-down control beside an edit: a position between limits, changed by
// its two arrows (no wrap); OnClick after every change by the arrows.
class TGsUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit TGsUpDown(QWidget* parent = nullptr);
  int Position() const { return position_; }
  void SetPosition(int position);  // kept within the limits
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetMin(int min);
  void SetMax(int max);
  void StepBy(int steps);  // as the arrows do
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }
  std::function<void()> OnClick;

 private:
  int position_ = 0;
  int min_ = 0;
  int max_ = 100;
  QToolButton* up_;
  QToolButton* down_;
};

class TFontFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TFontFrame(QWidget* parent = nullptr);
  ~TFontFrame() override;

  QComboBox* NameCombo() const { return nameCombo_; }
  QLabel* SizeLabel() const { return sizeLabel_; }
  QLineEdit* SizeEdit() const { return sizeEdit_; }
  TGsUpDown* SizeUpDown() const { return sizeUpDown_; }
  QComboBox* SizeCombo() const { return sizeCombo_; }
  QFrame* SamplePanel() const { return samplePanel_; }
  QWidget* SamplePaintBox() const { return samplePaintBox_; }

  TTextRenderer* Renderer() const { return renderer_; }
  // Refills the names when the renderer changes.
  void SetRenderer(TTextRenderer* renderer);
  int GetMinSize() const;
  void SetMinSize(int size);
  int GetMaxSize() const;
  void SetMaxSize(int size);
  TGsScriptIndex GetScript() const { return font_->Script; }
  std::uint32_t GetCodePage() const;

  // The name shown (selected or typed).
  WideString GetFontName() const;
  // Selects the name; a missing one is put at the top unless the font's names
  // are fixed.
  void SetFontName(const WideString& name);
  // The size shown: the edit's number (the font's own when the edit holds
  // none) or the selected fixed size.
  int GetFontSize() const;
  // The edit shows the size ('' for 0); a fixed-size list selects it or the
  // next larger one.
  void SetFontSize(int size);
  // The font with the name and size shown.
  const TPurposeFont& GetFont();
  void SetFont(const TPurposeFont& font);
  bool SizeListShown() const;

  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;
  void InvalidateSample();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void FillNames();
  void ShowFont();
  void SizeChanged();
  void NameComboChange();
  void SizeEditChange();
  void SizeUpDownClick();
  void SizeComboChange();
  void PaintSample(QWidget& box);

  std::unique_ptr<TPurposeFont> font_;
  TTextRenderer* renderer_ = nullptr;
  QComboBox* nameCombo_;
  QLabel* sizeLabel_;
  QLineEdit* sizeEdit_;
  TGsUpDown* sizeUpDown_;
  QComboBox* sizeCombo_;
  QFrame* samplePanel_;
  QWidget* samplePaintBox_;
  bool filling_ = false;
};

class TGsFontDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TGsFontDialog(QWidget* parent = nullptr);

  QGroupBox* ScriptGroup() const { return scriptGroup_; }
  QLabel* ScriptLabel() const { return scriptLabel_; }
  QGroupBox* FontGroup() const { return fontGroup_; }
  TFontFrame* FontFrame() const { return fontFrame_; }

  void SetDefaults() override;
  void Retranslate() override;
  void UpdateScriptLabel();

 protected:
  // Closing with OK needs a size within the limits.
  void FormCloseQuery(bool& canClose) override;

 private:
  QGroupBox* scriptGroup_;
  QLabel* scriptLabel_;
  QGroupBox* fontGroup_;
  TFontFrame* fontFrame_;
};

}  // namespace gs
