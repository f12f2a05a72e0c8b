// The frames the target dialogs edit a target's font replacements and its
// input-method presets with: one font per script (TFontsFrame), the same with
// the rule deciding when a native font is replaced (TFontsChangeFrame), and
// the four CJK input-method presets (TImeModesFrame). They only edit; the
// replacement happens when the target is built.
#pragma once

#include <functional>
#include <memory>

#include "foundation/fonts.h"
#include "foundation/statuses.h"
#include "uikit/forms.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TDocument;

class TFontsFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TFontsFrame(QWidget* parent = nullptr);
  ~TFontsFrame() override;

  TFontPurpose GetPurpose() const { return fonts_->Purpose(); }
  void SetPurpose(TFontPurpose purpose);
  // Copies the font into the owned set; the script's row, when it has one,
  // shows it.
  void SetFont(TGsScriptIndex script, const TPurposeFont& font);
  virtual void SetFonts(const TPurposeFonts& fonts);
  // The owned set with the shown rows read back; scripts without a row keep
  // what the last SetFonts gave them.
  virtual TPurposeFonts& GetFonts();
  // Every script's default font of the frame's purpose.
  void SetDefaults() override;
  // Every script's font from the program options' set of the purpose
  // (Windows, .NET, VCL .NET, VCL, Palm); others raise an error.
  void SetOptionsDefault();
  void UpdateControls() override;
  void Retranslate() override;

  // The row of a script, nullptr when it has none.
  QTreeWidgetItem* RowOfScript(int script) const;
  void EditButtonClick();
  // The font dialog of the Edit button; tests replace it. False: cancelled.
  std::function<bool(TPurposeFont& font)> EditFont;

  QTreeWidget* FontList = nullptr;
  QPushButton* EditButton = nullptr;

 protected:
  // The set the frame owns, made once at construction.
  virtual std::unique_ptr<TPurposeFonts> CreateFonts();
  void AddScriptRow(int script);
  TPurposeFonts& Fonts() { return *fonts_; }
  // Puts the lists and buttons into the frame; descendants add above.
  class QGridLayout* Grid() const { return grid_; }
  void Initialize();

 private:
  void ShowRow(QTreeWidgetItem* row, const TPurposeFont& font);
  std::unique_ptr<TPurposeFonts> fonts_;
  class QGridLayout* grid_ = nullptr;
};

class TFontsChangeFrame : public TFontsFrame {
  Q_OBJECT

 public:
  explicit TFontsChangeFrame(QWidget* parent = nullptr);

  // Rows only for the scripts the document's languages are written in.
  void ShowDocumentScripts(const TDocument* document);
  TFontChange GetMode() const;
  void SetMode(TFontChange mode);
  void SetFonts(const TPurposeFonts& fonts) override;
  TPurposeFonts& GetFonts() override;
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  TGsScriptIndex ReferenceScript = 1;

  QLabel* ChangeLabel = nullptr;
  QComboBox* ChangeCombo = nullptr;
  QLabel* ListLabel = nullptr;

 protected:
  std::unique_ptr<TPurposeFonts> CreateFonts() override;

 private:
  bool formItems_ = true;
};

class TImeModesFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TImeModesFrame(QWidget* parent = nullptr);

  // Each pair is enabled only when the document has its language.
  void EnableForDocument(const TDocument* document);
  TImeModes& GetModes();
  void SetModes(const TImeModes& modes);
  void SetDefaults() override;
  void Retranslate() override;

  QLabel* SimplifiedLabel = nullptr;
  QComboBox* SimplifiedCombo = nullptr;
  QLabel* TraditionalLabel = nullptr;
  QComboBox* TraditionalCombo = nullptr;
  QLabel* JapaneseLabel = nullptr;
  QComboBox* JapaneseCombo = nullptr;
  QLabel* KoreanLabel = nullptr;
  QComboBox* KoreanCombo = nullptr;

 private:
  void FillCombos();
  TImeModes modes_;
};

}  // namespace gs
