// The property dialog of ReportBuilder templates: the files pages and a
// "Fonts" page with the font replacement of the localized reports.
#pragma once

#include "editor/properties/target_dialog.h"

namespace gs {

class TFontsChangeFrame;

class TReportBuilderTargetDialog : public TFilesTargetDialog {
  Q_OBJECT

 public:
  explicit TReportBuilderTargetDialog(QWidget* parent = nullptr);

  // The fonts of the VCL options, replaced on an exact name and size match.
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void FormShow() override;
  void Retranslate() override;

  QWidget* FontsSheet = nullptr;
  TFontsChangeFrame* FontsFrame = nullptr;
};

}  // namespace gs
