/*
 * Builds a modal form that edits one data type, and keeps the sample below in step with the
 * choice. A change of the combo box runs ElementComboChange, which shows or hides the custom
 * definition and redraws the sample; an edit inside that definition redraws the sample alone.
 * SetData fills the controls before the dialog is shown, and GetData reads them back into the
 * dialog's own data_. The last combo index stands for the custom language throughout, and the
 * definition is loaded and saved just for that index.
 */
#include "editor/wizard/xml_element_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/wizard/frames_strings.h"
#include "editor/wizard/source_code_frames.h"
#include "platform/format.h"
#include "uikit/qt_text.h"

namespace gs {

TXmlElementDialog::TXmlElementDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName("XmlElementDialog");
  auto* layout = new QGridLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  elementLabel_ = new QLabel(ClientArea());
  elementLabel_->setObjectName("ElementLabel");
  elementCombo_ = new QComboBox(ClientArea());
  elementCombo_->setObjectName("ElementCombo");
  elementCombo_->setMaxVisibleItems(16);
  elementLabel_->setBuddy(elementCombo_);
  // Items start without text because Retranslate sets it by index, so the number and order of
  // items must match XmlDataChoiceName.
  for (int i = 0; i < kXmlDataChoiceCount; ++i) elementCombo_->addItem(QString(), i);
  localizeCheck_ = new QCheckBox(ClientArea());
  localizeCheck_->setObjectName("LocalizeCheck");
  sourceCodeFrame_ = new TCustomSourceCodeFrame(ClientArea());
  sourceCodeFrame_->setObjectName("SourceCodeFrame");
  sampleGroup_ = new QGroupBox(ClientArea());
  sampleGroup_->setObjectName("SampleGroup");
  auto* sample = new QVBoxLayout(sampleGroup_);
  samplePaintBox_ = new QLabel(sampleGroup_);
  samplePaintBox_->setObjectName("SamplePaintBox");
  samplePaintBox_->setTextFormat(Qt::RichText);
  samplePaintBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont font(QStringLiteral("Courier New"));
  // The style hint lets Qt pick another typewriter font where the named one is not installed.
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(8);
  samplePaintBox_->setFont(font);
  sample->addWidget(samplePaintBox_, 1);
  layout->addWidget(elementLabel_, 0, 0);
  layout->addWidget(elementCombo_, 0, 1);
  layout->addWidget(localizeCheck_, 1, 0, 1, 2);
  layout->addWidget(sourceCodeFrame_, 2, 0, 1, 2);
  layout->addWidget(sampleGroup_, 3, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(3, 1);
  SetDesignSize(420, 420);
  // Connected after the items are added: adding the first item already makes it current, and the
  // handler needs the source code frame and sample label to be complete.
  connect(elementCombo_, &QComboBox::currentIndexChanged, this, [this] { ElementComboChange(); });
  sourceCodeFrame_->OnEdit = [this] { UpdateSample(); };
  // Captions have to be set by hand here, and the call below then brings the frame's visibility
  // and the sample in line with the initial index, for which no signal was handled.
  TXmlElementDialog::Retranslate();
  ElementComboChange();
}

TXmlElementDialog::~TXmlElementDialog() = default;

void TXmlElementDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SXmlElementCaption));
  SetCaption(elementLabel_, ToQString(SXmlElementTypeLabel));
  SetCaption(localizeCheck_, ToQString(SXmlElementLocalize));
  SetCaption(sampleGroup_, ToQString(SXmlElementSampleGroup));
  // Replacing the text in place keeps the current index, so a change of language does not lose the
  // selection.
  for (int i = 0; i < kXmlDataChoiceCount; ++i) elementCombo_->setItemText(i, ToQString(XmlDataChoiceName(i)));
  sourceCodeFrame_->Retranslate();
}

// Qt reports -1 when nothing is selected; that counts as index 0, so callers can use the result as
// a choice index.
int TXmlElementDialog::GetTypeIndex() const { return std::max(0, elementCombo_->currentIndex()); }

void TXmlElementDialog::SetTypeIndex(int index) { elementCombo_->setCurrentIndex(index); }

bool TXmlElementDialog::GetLocalize() const { return localizeCheck_->isChecked(); }

void TXmlElementDialog::SetLocalize(bool localize) { localizeCheck_->setChecked(localize); }

void TXmlElementDialog::SetData(const TXmlData& data) {
  const int index = data.GetChoiceIndex();
  // The definition is loaded before the index is set, because setting the index may draw the
  // sample at once from the frame's markers.
  if (index == kXmlDataChoiceCount - 1) sourceCodeFrame_->LoadFrom(data.SourceCode());
  SetTypeIndex(index);
  // Needed when the index was already the current one: Qt then sends no change signal, and the
  // sample would still show the old markers.
  UpdateSample();
}

// The reference points into the dialog, so it must be used before the dialog is destroyed, and the
// next call overwrites what it refers to.
const TXmlData& TXmlElementDialog::GetData() {
  data_.SetChoiceIndex(GetTypeIndex());
  if (GetTypeIndex() == kXmlDataChoiceCount - 1) sourceCodeFrame_->SaveTo(data_.SourceCode());
  return data_;
}

void TXmlElementDialog::ElementComboChange() {
  // The definition of the custom language shows only for it; the sample
  // takes its room otherwise.
  sourceCodeFrame_->setVisible(GetTypeIndex() == kXmlDataChoiceCount - 1);
  UpdateSample();
}

// The literal numbers follow the order of the choices and must be changed with it. Index 10 is
// tested before the range 6 to 11, so 10 gives the Pascal sample while 9 and 11 give the C sample.
// Index 0 falls through to the plain text at the end.
WideString TXmlElementDialog::SampleText() const {
  const int index = GetTypeIndex();
  if (index == 1 || index == 2) return LoadResString(SXmlSampleBinary);
  if (index == 3 || index == 4) return LoadResString(SXmlSampleImage);
  if (index == 5) return LoadResString(SXmlSampleBasic);
  if (index == 10) return LoadResString(SXmlSamplePascal);
  if (index >= 6 && index <= 11) return LoadResString(SXmlSampleC);
  // Here 12 must equal kXmlDataChoiceCount - 1, the form the other methods use. The markers are
  // typed by the user and go into sample markup, so they are escaped first to show as plain
  // characters.
  if (index == 12)
    return Format(SXmlSampleCustom, {EscapeSampleText(sourceCodeFrame_->StringQuote()),
                                     EscapeSampleText(sourceCodeFrame_->LineComment()),
                                     EscapeSampleText(sourceCodeFrame_->StartComment()),
                                     EscapeSampleText(sourceCodeFrame_->EndComment())});
  return LoadResString(SXmlSampleText);
}

void TXmlElementDialog::UpdateSample() { samplePaintBox_->setText(SampleMarkupToHtml(SampleText())); }

}  // namespace gs
