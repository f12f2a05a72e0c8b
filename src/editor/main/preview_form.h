// The print preview window of the editor: the pages that printing the
// translation grid gives, with paging, zoom, orientation, printer set-up
// and printing. The main window shows it in place of the document view.
// Beside it, the page printer the project's Print command looks up: the
// toolkit's generator without a preview behind the model's interface.
#pragma once

#include <QWidget>

#include <memory>

#include "project/document/document_commands.h"
#include "uikit/forms.h"
#include "uikit/print_preview.h"

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

namespace gs {

// The model's page printer over a generator (the preview's or one of its
// own): the page is the printable area, origin at its corner.
class TPagePrinter : public IPagePrinter {
 public:
  // Printing through a generator of its own, straight to the printer.
  TPagePrinter();
  explicit TPagePrinter(TMyPrinter& printer);
  ~TPagePrinter() override;

  // Runs the print dialog; on OK prints and returns once the job has ended.
  bool PrintWithDialog() override;
  TCanvas& Canvas() override { return printer_->Canvas(); }
  TRect PageRect() const override { return {0, 0, printer_->GetPrintWidth(), printer_->GetPrintHeight()}; }
  void NewPage() override { printer_->NewPage(); }
  TMyPrinter& Printer() { return *printer_; }

 private:
  std::unique_ptr<TMyPrinter> own_;
  TMyPrinter* printer_;
};

// Registers TPagePrinter as the page printer the model's dialogs make.
void RegisterPagePrinter();

class TPreviewForm : public TGsForm {
  Q_OBJECT

 public:
  explicit TPreviewForm(QWidget* parent = nullptr);
  ~TPreviewForm() override;

  // What is printed (not owned); set before every showing.
  void SetGrid(IPrintableGrid* grid) { grid_ = grid; }
  IPrintableGrid* Grid() const { return grid_; }
  TMyPreview& Preview() { return *preview_; }

  // Fired when the form closes (Close button or Esc).
  std::function<void()> OnClose;

  void UpdateControls() override;
  void ShowProgress();
  void Retranslate() override;
  // Stops a running generation and closes.
  void CloseButtonClick();

  QAction* ZoomToFitButton() const { return zoomToFit_; }
  QAction* ZoomNormalButton() const { return zoomNormal_; }
  QAction* FirstButton() const { return first_; }
  QAction* PriorButton() const { return prior_; }
  QAction* NextButton() const { return next_; }
  QAction* LastButton() const { return last_; }
  QAction* PortraitButton() const { return portrait_; }
  QAction* LandscapeButton() const { return landscape_; }
  QAction* PrinterSetupButton() const { return setup_; }
  QAction* PrintButton() const { return print_; }
  QAction* OpenButton() const { return open_; }
  QAction* SaveButton() const { return save_; }
  QPushButton* CloseButton() const { return close_; }
  QLabel* StatusPanel(int index) const { return panels_[index]; }

 private:
  QToolBar* toolBar_;
  QStatusBar* statusBar_;
  QLabel* panels_[4] = {};
  QWidget* progressPanel_;
  TMyPreview* preview_;
  IPrintableGrid* grid_ = nullptr;
  QAction* zoomToFit_;
  QAction* zoomNormal_;
  QAction* first_;
  QAction* prior_;
  QAction* next_;
  QAction* last_;
  QAction* portrait_;
  QAction* landscape_;
  QAction* setup_;
  QAction* print_;
  QAction* open_;
  QAction* save_;
  QPushButton* close_;
};

}  // namespace gs
