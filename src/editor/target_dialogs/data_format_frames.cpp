/*
 * Offers a choice of data kind and swaps in a settings frame to match it. A pick in the type combo
 * runs DataTypeComboChange(), which deletes the old settings frame, asks FrameClassOf() for a
 * factory and places the new frame in the grid. Changes inside a settings frame go up to
 * Relayout(), which fixes the height and reports a change to the owner. Settings frames exchange
 * values with a TDataFormat through LoadFrom() and SaveTo(), which do nothing when the format is
 * of another class.
 */
#include "editor/target_dialogs/data_format_frames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/target_dialogs/target_dialogs_strings.h"
#include "editor/wizard/source_code_frames.h"
#include "foundation/text_file.h"
#include "uikit/qt_text.h"

namespace gs {

TDataFormatFrame::TFactory TDataFormatFrame::FrameClassOf(TDataFormatKind kind) {
  switch (kind) {
    case dfkText: return [](QWidget* parent) -> TDataFormatFrame* { return new TTextDataFormatFrame(parent); };
    case dfkSource: return [](QWidget* parent) -> TDataFormatFrame* { return new TSourceDataFormatFrame(parent); };
    // An empty function: callers must test it before the call, since calling it would throw
    // std::bad_function_call.
    default: return {};
  }
}

// --- text --------------------------------------------------------------------------------

TTextDataFormatFrame::TTextDataFormatFrame(QWidget* parent) : TDataFormatFrame(parent) {
  setObjectName(QStringLiteral("TextDataFormatFrame"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  FormatLabel = new QLabel(this);
  FormatLabel->setObjectName(QStringLiteral("FormatLabel"));
  FormatCombo = new QComboBox(this);
  FormatCombo->setObjectName(QStringLiteral("FormatCombo"));
  FormatLabel->setBuddy(FormatCombo);
  grid->addWidget(FormatLabel, 0, 0);
  grid->addWidget(FormatCombo, 0, 1);
  grid->setColumnStretch(1, 1);
  // activated comes from user picks alone, so setting the index in Retranslate() or LoadFrom()
  // reports no change.
  connect(FormatCombo, &QComboBox::activated, this, [this] { Changed(); });
  TTextDataFormatFrame::Retranslate();
  FormatCombo->setCurrentIndex(0);
  resize(sizeHint());
}

void TTextDataFormatFrame::Retranslate() {
  SetCaption(FormatLabel, ToQString(SDataFormatFileLabel));
  // clear() loses the selection, so the row is kept and put back: row 3 stays row 3 in the new
  // language. On the first call the combo is empty, the index is -1 and row 0 is chosen.
  const int index = FormatCombo->currentIndex();
  FormatCombo->clear();
  // The row number is used directly as the TGsTextFileFormat value in LoadFrom() and SaveTo(), so
  // the order here must follow that enumeration.
  FormatCombo->addItems({ToQString(SDataFormatAnsi), ToQString(SDataFormatUtf8), ToQString(SDataFormatUtf16Le),
                         ToQString(SDataFormatUtf16Be)});
  FormatCombo->setCurrentIndex(index < 0 ? 0 : index);
}

void TTextDataFormatFrame::LoadFrom(const TDataFormat& format) {
  if (const auto* text = dynamic_cast<const TTextDataFormat*>(&format)) FormatCombo->setCurrentIndex(text->Format);
}

void TTextDataFormatFrame::SaveTo(TDataFormat& format) const {
  if (auto* text = dynamic_cast<TTextDataFormat*>(&format))
    text->Format = static_cast<TGsTextFileFormat>(std::max(0, FormatCombo->currentIndex()));
}

// --- source code -------------------------------------------------------------------------

TSourceDataFormatFrame::TSourceDataFormatFrame(QWidget* parent) : TDataFormatFrame(parent) {
  setObjectName(QStringLiteral("SourceDataFormatFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Frame = new TSourceCodeFrame(this);
  layout->addWidget(Frame);
  Frame->OnChange = [this](TGsFrame&) { Changed(); };
  resize(sizeHint());
}

void TSourceDataFormatFrame::SetDefaults() { Frame->SetDefaults(); }

void TSourceDataFormatFrame::LoadFrom(const TDataFormat& format) {
  if (const auto* source = dynamic_cast<const TSourceDataFormat*>(&format)) Frame->SetSourceCode(source->SourceCode());
}

void TSourceDataFormatFrame::SaveTo(TDataFormat& format) const {
  if (auto* source = dynamic_cast<TSourceDataFormat*>(&format)) source->SourceCode().Assign(Frame->GetSourceCode());
}

// --- the choice ----------------------------------------------------------------------------

TDataFormatsFrame::TDataFormatsFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("DataFormatsFrame"));
  DataTypeLabel = new QLabel(this);
  DataTypeLabel->setObjectName(QStringLiteral("DataTypeLabel"));
  DataTypeCombo = new QComboBox(this);
  DataTypeCombo->setObjectName(QStringLiteral("DataTypeCombo"));
  DataTypeLabel->setBuddy(DataTypeCombo);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(Spacing());
  grid->addWidget(DataTypeLabel, 0, 0);
  grid->addWidget(DataTypeCombo, 0, 1);
  grid->setColumnStretch(1, 1);
  TDataFormatsFrame::Retranslate();
  connect(DataTypeCombo, &QComboBox::activated, this, [this] { DataTypeComboChange(); });
  DataTypeCombo->setCurrentIndex(0);
  // setCurrentIndex() doesn't emit activated, so the settings frame for the first kind has to be
  // requested here.
  DataTypeComboChange();
}

void TDataFormatsFrame::Retranslate() {
  SetCaption(DataTypeLabel, ToQString(SDataFormatsTypeLabel));
  const int index = DataTypeCombo->currentIndex();
  DataTypeCombo->clear();
  // The kind is stored as item data, and GetKind() and SetKind() go by it rather than by the row.
  // The settings frame needs no rebuilding here, as the same row is selected again.
  for (int kind = 0; kind < kDataFormatKindCount; ++kind)
    DataTypeCombo->addItem(ToQString(TDataFormat::GetKindName(static_cast<TDataFormatKind>(kind))), kind);
  DataTypeCombo->setCurrentIndex(index < 0 ? 0 : index);
}

TDataFormatKind TDataFormatsFrame::GetKind() const {
  return static_cast<TDataFormatKind>(std::max(0, DataTypeCombo->currentData().toInt()));
}

void TDataFormatsFrame::SetKind(TDataFormatKind kind) {
  kind_ = kind;
  // A kind that isn't in the combo gives -1, which clears the selection; GetKind() then reads an
  // invalid value as 0.
  DataTypeCombo->setCurrentIndex(DataTypeCombo->findData(static_cast<int>(kind)));
  DataTypeComboChange();
}

// Rebuilds the settings frame even when the kind is unchanged, so values entered in it are
// dropped.
void TDataFormatsFrame::SetDefaults() { SetKind(kind_); }

void TDataFormatsFrame::DataTypeComboChange() {
  auto* grid = static_cast<QGridLayout*>(layout());
  if (settingsFrame_) {
    grid->removeWidget(settingsFrame_);
    // Deleted at once, not later, so this must not be reached from one of the old frame's own
    // signals. Clearing the pointer keeps Relayout() right for kinds without settings.
    delete settingsFrame_;
    settingsFrame_ = nullptr;
  }
  if (TDataFormatFrame::TFactory factory = TDataFormatFrame::FrameClassOf(GetKind())) {
    settingsFrame_ = factory(this);
    // Done before OnChange is installed, so setting defaults doesn't trigger a layout for a frame
    // not yet finished; the call at the end covers it.
    settingsFrame_->SetDefaults();
    // Below the combo, at its left edge and with its width.
    grid->addWidget(settingsFrame_, 1, 1);
    settingsFrame_->OnChange = [this](TGsFrame&) { Relayout(); };
    settingsFrame_->show();
  }
  Relayout();
}

void TDataFormatsFrame::Relayout() {
  // With a combo of 24, a spacing of 6 and settings of 30 the height is 60; without a settings
  // frame it is 24.
  int height = DataTypeCombo->sizeHint().height();
  if (settingsFrame_) height += Spacing() + settingsFrame_->sizeHint().height();
  setFixedHeight(height);
  Changed();
}

}  // namespace gs
