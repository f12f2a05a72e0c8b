/*
 * Edits the settings of a TValidator by way of the controls: Execute loads them, shows the dialog
 * and writes them back only after OK. The list of types and classes_ run in parallel, with row i
 * showing the name and classes_[i] holding the class that identifies the type. LoadFrom rebuilds
 * both together, and SaveTo and SetDefaults go from row to class through TypeClass. The report
 * groups follow the generate box through UpdateControls, which has to be called whenever code
 * changes that box.
 */
#include "editor/dialogs/validate_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "editor/dialogs/dialogs_strings.h"
#include "project/document/document.h"
#include "uikit/qt_text.h"

namespace gs {

TValidateDialog::TValidateDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("ValidateDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  pages_ = new QTabWidget(ClientArea());
  pages_->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(pages_);

  typesSheet_ = new QWidget(pages_);
  typesSheet_->setObjectName(QStringLiteral("TypesSheet"));
  auto* typesLayout = new QGridLayout(typesSheet_);
  typesLabel_ = new QLabel(typesSheet_);
  typesLabel_->setObjectName(QStringLiteral("TypesLabel"));
  types_ = new QListWidget(typesSheet_);
  types_->setObjectName(QStringLiteral("TypesListBox"));
  types_->setMinimumSize(330, 300);
  // The buddy lets the label's shortcut key move the focus to the list.
  typesLabel_->setBuddy(types_);
  allButton_ = new TGsButton(typesSheet_);
  allButton_->setObjectName(QStringLiteral("AllButton"));
  noneButton_ = new TGsButton(typesSheet_);
  noneButton_->setObjectName(QStringLiteral("NoneButton"));
  typesLayout->addWidget(typesLabel_, 0, 0, 1, 2);
  typesLayout->addWidget(types_, 1, 0, 3, 1);
  typesLayout->addWidget(allButton_, 1, 1);
  typesLayout->addWidget(noneButton_, 2, 1);
  // The list spans rows 1 to 3 and the buttons take rows 1 and 2. Row 3 absorbs the spare height,
  // which keeps the buttons together at the top.
  typesLayout->setRowStretch(3, 1);
  // Tabs start without text, and Retranslate captions them by index, so this sheet must be added
  // first and the report sheet second.
  pages_->addTab(typesSheet_, QString());
  // The count is read at the time of the click, so the loop covers whatever LoadFrom put in the
  // list last.
  connect(allButton_, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < TypeCount(); ++i) SetTypeChecked(i, true);
  });
  connect(noneButton_, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < TypeCount(); ++i) SetTypeChecked(i, false);
  });

  reportSheet_ = new QWidget(pages_);
  reportSheet_->setObjectName(QStringLiteral("ReportSheet"));
  auto* reportLayout = new QVBoxLayout(reportSheet_);
  reportLabel_ = new QLabel(reportSheet_);
  reportLabel_->setObjectName(QStringLiteral("ReportLabel"));
  reportLabel_->setWordWrap(true);
  generate_ = new QCheckBox(reportSheet_);
  generate_->setObjectName(QStringLiteral("ReportGenerateCheckBox"));
  // The clicked signal reports user clicks, not setChecked, which is why LoadFrom and SetDefaults
  // call UpdateControls themselves.
  connect(generate_, &QCheckBox::clicked, this, [this] { UpdateControls(); });
  fileGroup_ = new QGroupBox(reportSheet_);
  fileGroup_->setObjectName(QStringLiteral("ReportFileGroupBox"));
  auto* fileLayout = new QGridLayout(fileGroup_);
  fileName_ = new QLineEdit(fileGroup_);
  fileName_->setObjectName(QStringLiteral("ReportFileNameEdit"));
  reportButton_ = new TGsButton(fileGroup_);
  reportButton_->setObjectName(QStringLiteral("ReportButton"));
  reportButton_->setText(QStringLiteral("..."));
  // The width is taken from the dots in the button's own font plus 16 pixels, so it follows the
  // font size.
  reportButton_->setFixedWidth(reportButton_->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  view_ = new QCheckBox(fileGroup_);
  view_->setObjectName(QStringLiteral("ReportViewCheckBox"));
  fileLayout->addWidget(fileName_, 0, 0);
  fileLayout->addWidget(reportButton_, 0, 1);
  fileLayout->addWidget(view_, 1, 0, 1, 2);
  optionsGroup_ = new QGroupBox(reportSheet_);
  optionsGroup_->setObjectName(QStringLiteral("ReportOptionsGroupBox"));
  auto* optionsLayout = new QVBoxLayout(optionsGroup_);
  legend_ = new QCheckBox(optionsGroup_);
  legend_->setObjectName(QStringLiteral("ReportIncludeLegendCheckBox"));
  optionsLayout->addWidget(legend_);
  formatGroup_ = new QGroupBox(reportSheet_);
  formatGroup_->setObjectName(QStringLiteral("ReportFormatRadioGroup"));
  auto* formatLayout = new QVBoxLayout(formatGroup_);
  compact_ = new QRadioButton(formatGroup_);
  compact_->setObjectName(QStringLiteral("CompactRadio"));
  detailed_ = new QRadioButton(formatGroup_);
  detailed_->setObjectName(QStringLiteral("DetailedRadio"));
  formatLayout->addWidget(compact_);
  formatLayout->addWidget(detailed_);
  // Radio buttons with the same parent exclude each other, so checking one here means that one of
  // the two is checked from the start.
  compact_->setChecked(true);
  reportLayout->addWidget(reportLabel_);
  reportLayout->addWidget(generate_);
  reportLayout->addWidget(fileGroup_);
  reportLayout->addWidget(optionsGroup_);
  reportLayout->addWidget(formatGroup_);
  reportLayout->addStretch();
  pages_->addTab(reportSheet_, QString());

  pages_->setCurrentIndex(0);
  // Captions are set through the control pointers and by tab index, so both sheets have to be
  // complete by now.
  TValidateDialog::Retranslate();
  UpdateControls();
}

void TValidateDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SValidateDialogCaption));
  pages_->setTabText(0, ToQString(SValidateTypesSheet));
  pages_->setTabText(1, ToQString(SValidateReportSheet));
  SetCaption(typesLabel_, ToQString(SValidateTypesLabel));
  SetCaption(allButton_, ToQString(SValidateAll));
  SetCaption(noneButton_, ToQString(SValidateNone));
  SetCaption(reportLabel_, ToQString(SValidateReportLabel));
  SetCaption(generate_, ToQString(SValidateGenerate));
  SetCaption(fileGroup_, ToQString(SValidateFileGroup));
  SetCaption(view_, ToQString(SValidateViewReport));
  SetCaption(optionsGroup_, ToQString(SValidateOptionsGroup));
  SetCaption(legend_, ToQString(SValidateLegend));
  SetCaption(formatGroup_, ToQString(SValidateFormatGroup));
  SetCaption(compact_, ToQString(SValidateCompact));
  SetCaption(detailed_, ToQString(SValidateDetailed));
  SetAccessibleName(fileName_, ToQString(SValidateFileGroup).trimmed());
}

// Hiding a group leaves its values alone: SaveTo still reads the file name, the view and legend
// boxes and the format when no report is wanted.
void TValidateDialog::UpdateControls() {
  const bool generate = generate_->isChecked();
  fileGroup_->setVisible(generate);
  optionsGroup_->setVisible(generate);
  // One report format is written; the choice is kept for the file only.
  formatGroup_->setVisible(false);
}

int TValidateDialog::TypeCount() const { return types_->count(); }

// An index outside the list throws std::out_of_range; a negative one does too, since the cast
// turns it into a huge value.
const std::string& TValidateDialog::TypeClass(int index) const { return classes_.at(static_cast<std::size_t>(index)); }

// The index must be from 0 to TypeCount() - 1: for others item() gives a null pointer, which is
// dereferenced here and in SetTypeChecked.
bool TValidateDialog::IsTypeChecked(int index) const { return types_->item(index)->checkState() == Qt::Checked; }

void TValidateDialog::SetTypeChecked(int index, bool checked) {
  types_->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Clears both lists first, so the dialog can be loaded repeatedly without old rows staying behind.
void TValidateDialog::LoadFrom(const TValidator& validator) {
  types_->clear();
  classes_.clear();
  for (int i = 0; i < validator.GetTypeCount(); ++i) {
    const TValidationType* type = validator.GetType(i);
    // Passing the list as parent appends the item and hands over its ownership.
    auto* item = new QListWidgetItem(ToQString(type->GetName()), types_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A row shows a check box once it has a check state, so Unchecked is set explicitly as well.
    item->setCheckState(type->IsEnabled() ? Qt::Checked : Qt::Unchecked);
    classes_.push_back(type->ValidationClass);
  }
  generate_->setChecked(validator.GetGenerate());
  legend_->setChecked(validator.GetLegend());
  view_->setChecked(validator.GetViewReport());
  // Without a stored name the report is proposed beside the document: "work/demo.abc" gives
  // "work/demo.xml". With no document, or one that has no file name yet, the field stays empty.
  std::string fileName = validator.GetReportFileName();
  const TDocument* document = validator.GetDocument();
  if (fileName.empty() && document && !document->GetFileNameValue().empty())
    fileName = std::filesystem::path(document->GetFileNameValue()).replace_extension(".xml").string();
  fileName_->setText(Utf8ToQString(fileName));
  (validator.GetFormat() == vrfDetailed ? detailed_ : compact_)->setChecked(true);
  UpdateControls();
}

// Looks each type up by class instead of by position, so the validator's order may differ from the
// list's, and a class it doesn't have is skipped. A proposed file name is stored like a typed one.
void TValidateDialog::SaveTo(TValidator& validator) const {
  for (int i = 0; i < TypeCount(); ++i)
    if (TValidationType* type = validator.FindType(TypeClass(i))) type->SetEnabled(IsTypeChecked(i));
  validator.SetGenerate(generate_->isChecked());
  validator.SetLegend(legend_->isChecked());
  validator.SetViewReport(view_->isChecked());
  validator.SetReportFileName(QStringToUtf8(fileName_->text()));
  validator.SetFormat(detailed_->isChecked() ? vrfDetailed : vrfCompact);
}

// Changes the controls only; the validator gets the defaults when SaveTo runs.
void TValidateDialog::SetDefaults() {
  for (int i = 0; i < TypeCount(); ++i) {
    // The class itself knows whether it runs by default.
    std::unique_ptr<TValidation> probe = ValidationClasses().Create(TypeClass(i));
    // A class that can't be created counts as enabled. Otherwise its own answer decides, so a
    // probe whose DefaultEnabled() is false clears the row. The probe is destroyed at the end of
    // each round.
    SetTypeChecked(i, !probe || probe->DefaultEnabled());
  }
  generate_->setChecked(false);
  view_->setChecked(true);
  compact_->setChecked(true);
  UpdateControls();
}

// Returns true only after OK. Any other way of closing leaves the validator as it was.
bool TValidateDialog::Execute(TValidator& validator) {
  LoadFrom(validator);
  if (ShowModal() != mrOk) return false;
  SaveTo(validator);
  return true;
}

}  // namespace gs
