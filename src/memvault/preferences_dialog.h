// The manager's preferences: the session's name, language and what a start
// restores, the fuzzy-match threshold, and the fonts of the two trees and
// the outplace editor. OK writes into the settings it was given; the fonts
// are read back by the main form.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "memvault/memvault_forms.h"
#include "platform/text_types.h"

namespace gs {

class TMemvaultSession;
class TMemvaultSettings;

// The match threshold: a track bar from 1 to 100 percent and whether the
// lookup takes close-to matches instead.
class TFuzzyFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TFuzzyFrame(QWidget* parent = nullptr);
  void Retranslate();
  void FuzzyTrackBarChange();

  QLabel* MatchLabel() const { return matchLabel_; }
  QSlider* FuzzyTrackBar() const { return trackBar_; }
  QCheckBox* CloseToCheck() const { return closeToCheck_; }

 protected:
  // The wheel moves the threshold by one a notch wherever it turns over
  // the frame, the track bar included.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool Wheel(QWheelEvent* event);
  QLabel* matchLabel_;
  QSlider* trackBar_;
  QCheckBox* closeToCheck_;
  int wheelRest_ = 0;  // angle turned short of a notch (high-resolution wheels)
};

class TTmEditorPreferencesDialog : public TTmBaseDialog {
  Q_OBJECT

 public:
  // The element a font button chooses for (its tag).
  enum TFontElement { feNative = 0, feTranslation = 1, feEditor = 2 };

  explicit TTmEditorPreferencesDialog(QWidget* parent = nullptr);
  ~TTmEditorPreferencesDialog() override;
  void Retranslate() override;

  void SetNativeFont(const QFont& font) { SetElementFont(feNative, font); }
  void SetTranslationFont(const QFont& font) { SetElementFont(feTranslation, font); }
  void SetEditorFont(const QFont& font) { SetElementFont(feEditor, font); }
  // The fonts chosen (or handed in); none until set.
  const std::optional<QFont>& ChosenFont(TFontElement element) const { return fonts_[element]; }
  bool ApplyToAll() const { return applyToAllCheck_->isChecked(); }

  // The languages offered: display name and language code.
  void SetLanguages(const std::vector<std::pair<WideString, AnsiString>>& languages);
  // Shows the settings (not owned); nullptr only forgets the ones held.
  void SetSettings(TMemvaultSettings* settings);

  // The font dialog for the element; a confirmed choice becomes its font.
  void EditorFontButtonClick(TFontElement element);
  void ApplyToAllCheckBoxClick();
  // The label shows the font and is as high as the font needs.
  void SetLabelFont(QLabel* label, const QFont* font);

  QTabWidget* PageControl() const { return pages_; }
  QComboBox* NativeLanguageCombo() const { return languageCombo_; }
  QLineEdit* SessionNameEdit() const { return sessionNameEdit_; }
  QCheckBox* SessionSaveCheck() const { return sessionSaveCheck_; }
  QCheckBox* SessionRestoreCheck() const { return sessionRestoreCheck_; }
  QCheckBox* LogInCheck() const { return logInCheck_; }
  QCheckBox* LoadSelectCheck() const { return loadSelectCheck_; }
  QGroupBox* TranslationLookupGroup() const { return lookupGroup_; }
  TFuzzyFrame* FuzzyFrame() const { return fuzzyFrame_; }
  QLabel* FontLabel(TFontElement element) const { return fontLabels_[element]; }
  QPushButton* FontButton(TFontElement element) const { return fontButtons_[element]; }
  QCheckBox* ApplyToAllCheckBox() const { return applyToAllCheck_; }

 protected:
  void FormShow() override;
  // Closing with OK writes the controls back into the settings.
  void FormCloseQuery(bool& canClose) override;

 private:
  void SetElementFont(TFontElement element, const QFont& font);
  void EnablingRules();
  void OkBtnClick();

  TMemvaultSettings* settings_ = nullptr;
  std::unique_ptr<TMemvaultSession> session_;
  std::optional<QFont> fonts_[3];
  QTabWidget* pages_;
  QWidget* sessionSheet_;
  QWidget* fontSheet_;
  QLabel* languageLabel_;
  QComboBox* languageCombo_;
  QLabel* sessionNameLabel_;
  QLineEdit* sessionNameEdit_;
  QCheckBox* sessionSaveCheck_;
  QGroupBox* restoreGroup_;
  QCheckBox* sessionRestoreCheck_;
  QCheckBox* logInCheck_;
  QCheckBox* loadSelectCheck_;
  QGroupBox* lookupGroup_;
  TFuzzyFrame* fuzzyFrame_;
  QGroupBox* fontGroup_;
  QLabel* fontLabels_[3];
  QPushButton* fontButtons_[3];
  QCheckBox* applyToAllCheck_;
};

}  // namespace gs
