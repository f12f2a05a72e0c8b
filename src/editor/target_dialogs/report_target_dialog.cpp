/*
 * Adds a font replacement page to the files dialog of a ReportBuilder target. The font frame holds
 * the edited fonts between LoadFromNode, which fills it, and SaveToNode, which writes them back if
 * they differ.
 */
#include "editor/target_dialogs/report_target_dialog.h"

#include "editor/target_dialogs/dialog_helpers.h"
#include "editor/target_dialogs/font_frames.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "targets/windows/vcl/report_target.h"
#include "uikit/qt_text.h"

namespace gs {

TReportBuilderTargetDialog::TReportBuilderTargetDialog(QWidget* parent) : TFilesTargetDialog(parent) {
  setObjectName(QStringLiteral("ReportBuilderTargetDialog"));
  FontsFrame = new TFontsChangeFrame;
  FontsFrame->setObjectName(QStringLiteral("FontsFrame"));
  FontsSheet = target_dialogs::FramePage(*this, "FontsSheet", FontsFrame);
  // Needs FontsSheet, whose caption it sets, so it follows the creation of the page.
  TReportBuilderTargetDialog::Retranslate();
}

void TReportBuilderTargetDialog::Retranslate() {
  TFilesTargetDialog::Retranslate();
  setWindowTitle(ToQString(SReportBuilderTargetCaption));
  SetPageCaption(FontsSheet, ToQString(SWindowsFontsSheet));
}

void TReportBuilderTargetDialog::SetDefaults() {
  TFilesTargetDialog::SetDefaults();
  FontsFrame->SetOptionsDefault();
  // Set after the default options, so exact matching is the mode that remains.
  FontsFrame->SetMode(fcExactMatch);
}

void TReportBuilderTargetDialog::SaveToNode(TNode& node) {
  TFilesTargetDialog::SaveToNode(node);
  auto& target = static_cast<TReportBuilderTarget&>(node);
  const TPurposeFonts& fonts = FontsFrame->GetFonts();
  // Comparing first keeps a dialog confirmed without font changes from marking the target as
  // modified here.
  if (!fonts.IsEqual(target.FontChanges())) {
    target.FontChanges().Assign(fonts);
    target.Modified();
  }
}

void TReportBuilderTargetDialog::LoadFromNode(const TNode& node) {
  TFilesTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TReportBuilderTarget&>(node);
  FontsFrame->ShowDocumentScripts(target.GetDocument());
  // The pointer is dereferenced without a test, so GetFontReplacement must return an object for
  // the loaded target.
  FontsFrame->SetFonts(*target.GetFontReplacement());
  UpdateControls();
}

void TReportBuilderTargetDialog::FormShow() {
  TFilesTargetDialog::FormShow();
  // Done on showing rather than in the constructor, when the sheet has not yet been laid out at
  // its displayed size.
  FontsFrame->FitToControl(FontsSheet);
}

}  // namespace gs
