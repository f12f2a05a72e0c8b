/*
 * Builds the dialog that asks where a statistics report goes and how it looks, and hands the
 * answers back through getters; it writes no report itself. The check boxes are the only store of
 * the options, which callers see as a bit mask. The first file name set is remembered and is what
 * SetDefaults restores. On OK the closing query checks the chosen name and may keep the dialog
 * open.
 */
#include "editor/exchange/tm_statistics_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "editor/exchange/exchange_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"

namespace gs {

TTmStatisticsDialog::TTmStatisticsDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("TmStatisticsDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  optionsGroup_ = new QGroupBox(ClientArea());
  optionsGroup_->setObjectName(QStringLiteral("OptionsGroup"));
  auto* options = new QGridLayout(optionsGroup_);
  styleSheetLabel_ = new QLabel(optionsGroup_);
  styleSheetEdit_ = new QLineEdit(optionsGroup_);
  styleSheetEdit_->setObjectName(QStringLiteral("StyleSheetEdit"));
  styleSheetLabel_->setBuddy(styleSheetEdit_);
  legendCheck_ = new QCheckBox(optionsGroup_);
  legendCheck_->setObjectName(QStringLiteral("LegendCheck"));
  viewCheck_ = new QCheckBox(optionsGroup_);
  viewCheck_->setObjectName(QStringLiteral("ViewCheck"));
  options->addWidget(styleSheetLabel_, 0, 0);
  options->addWidget(styleSheetEdit_, 0, 1);
  options->addWidget(legendCheck_, 1, 0, 1, 2);
  options->addWidget(viewCheck_, 2, 0, 1, 2);
  options->setColumnStretch(1, 1);
  fileGroup_ = new QGroupBox(ClientArea());
  fileGroup_->setObjectName(QStringLiteral("FileGroup"));
  auto* file = new QHBoxLayout(fileGroup_);
  fileNameEdit_ = new QLineEdit(fileGroup_);
  fileNameEdit_->setObjectName(QStringLiteral("FileNameEdit"));
  browseButton_ = new QPushButton(QStringLiteral("..."), fileGroup_);
  browseButton_->setObjectName(QStringLiteral("BrowseButton"));
  file->addWidget(fileNameEdit_, 1);
  file->addWidget(browseButton_);
  layout->addWidget(optionsGroup_);
  layout->addWidget(fileGroup_);
  layout->addStretch(1);
  connect(browseButton_, &QPushButton::clicked, this, [this] { BrowseFileName(); });
  SetDesignSize(440, 220);
  // The class name is spelled out because a virtual call in a constructor reaches no further than
  // this class anyway. It has to come after the widgets are made, since it sets their captions.
  TTmStatisticsDialog::Retranslate();
  SetOptions(kLegend | kView);
}

void TTmStatisticsDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(STmStatisticsCaption));
  SetCaption(optionsGroup_, ToQString(STmStatisticsOptions));
  SetCaption(styleSheetLabel_, ToQString(STmStatisticsStyleSheet));
  SetCaption(legendCheck_, ToQString(STmStatisticsLegend));
  SetCaption(viewCheck_, ToQString(STmStatisticsView));
  SetCaption(fileGroup_, ToQString(STmStatisticsSaveTo));
}

// If no file name has been set yet, the remembered one is empty and the edit is cleared.
void TTmStatisticsDialog::SetDefaults() {
  styleSheetEdit_->clear();
  SetOptions(kLegend | kView);
  fileNameEdit_->setText(Utf8ToQString(defaultFileName_));
}

void TTmStatisticsDialog::SetFileName(const std::string& fileName) {
  // A flag rather than a test for an empty string, so an empty first name counts as the first too.
  // After "a.htm" and then "b.htm" the edit shows b.htm, and SetDefaults brings back a.htm.
  if (!defaultSet_) {
    defaultSet_ = true;
    defaultFileName_ = fileName;
  }
  fileNameEdit_->setText(Utf8ToQString(fileName));
}

std::string TTmStatisticsDialog::GetFileName() const { return QStringToUtf8(fileNameEdit_->text()); }

WideString TTmStatisticsDialog::GetStyleSheet() const { return FromQString(styleSheetEdit_->text()); }

int TTmStatisticsDialog::GetOptions() const {
  // Both boxes ticked give 1 | 2 = 3, the legend alone 1, neither 0.
  return (legendCheck_->isChecked() ? kLegend : 0) | (viewCheck_->isChecked() ? kView : 0);
}

void TTmStatisticsDialog::SetOptions(int options) {
  // A bit that is missing unticks its box, and bits other than these two are ignored.
  legendCheck_->setChecked((options & kLegend) != 0);
  viewCheck_->setChecked((options & kView) != 0);
}

void TTmStatisticsDialog::BrowseFileName() {
  std::string chosen;
  // An empty result means nothing was chosen, and the name in the edit stays as it was.
  if (!BrowseFile(LoadResString(STmStatisticsFileTitle), LoadResString(STmStatisticsFilter), GetFileName(), chosen, true,
                  this)
           .empty())
    fileNameEdit_->setText(Utf8ToQString(chosen));
}

void TTmStatisticsDialog::FormCloseQuery(bool& canClose) {
  // Any result but OK closes without a question.
  if (ModalResult() != mrOk) return;
  const std::string name = GetFileName();
  std::error_code ec;
  // The error code form of exists does not throw; when the check itself fails it returns false,
  // and the dialog closes without asking. An empty name is not asked about either.
  if (!name.empty() && std::filesystem::exists(name, ec) &&
      !UserInterface().AskYesNo(Format(STmStatisticsOverwrite, {Utf8ToWide(name)}), std::string())) {
    canClose = false;
    fileNameEdit_->setFocus();
  }
}

}  // namespace gs
