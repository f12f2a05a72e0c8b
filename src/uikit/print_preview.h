// The page generator of printed reports and the preview that shows its
// pages. A client draws the whole document in OnPrint on the page canvas and
// asks for a new page when one is full; the generator runs it on a worker
// thread and records each page. Attached to a preview it keeps the pages for
// showing and later printing; on its own it prints each page as soon as it
// is finished. Notifications of the worker (a finished page, progress, the
// end) reach the user-interface thread as queued calls, in their order.
#pragma once

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "uikit/control_bases.h"
#include "uikit/forms.h"
#include "uikit/page_metafile.h"

class QPainter;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace gs {

class TMyPreview;
class TMyPrinter;

enum TPrinterOrientation { poPortrait, poLandscape };

// One recorded page.
class TMyPrinterPage {
 public:
  int Index = 0;
  TMetafile Metafile;
  TMyPrinter* Printer = nullptr;
  // Set once the page is complete; only then do other threads read it.
  std::atomic<bool> Finished{false};
};

// The modeless progress dialog of a job: a bar and Cancel.
class TMyPrintingDialog : public TGsDialog {
  Q_OBJECT

 public:
  explicit TMyPrintingDialog(TMyPrinter& printer, QWidget* parent = nullptr);
  QProgressBar* ProgressBar() const { return progressBar_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  void Retranslate() override;
  // Cancels the job and closes the dialog.
  void CancelButtonClick();

 private:
  TMyPrinter& printer_;
  QProgressBar* progressBar_;
  QPushButton* cancelButton_;
};

class TMyPrinter {
 public:
  explicit TMyPrinter(TMyPreview* preview = nullptr);
  ~TMyPrinter();
  TMyPrinter(const TMyPrinter&) = delete;
  TMyPrinter& operator=(const TMyPrinter&) = delete;

  float LeftMargin = 12.5f;
  float TopMargin = 12.5f;
  float RightMargin = 12.5f;
  float BottomMargin = 12.5f;
  // Printer pixels per inch of the page canvas: the screen's 96 x 6.25.
  int Resolution = 600;
  int PageWidth = 4676;
  int PageHeight = 6744;
  // Draws the document; runs on the worker thread.
  std::function<void(TMyPrinter& sender)> OnPrint;
  // After every change of the progress or of Finished; on the user-interface thread.
  std::function<void(TMyPrinter& sender)> OnProgress;

  // The system printer the pages go to (a PDF file when its output file
  // name is set).
  QPrinter& SystemPrinter() { return *printer_; }
  TMyPreview* Preview() const { return preview_; }
  TPrinterOrientation Orientation() const { return orientation_; }
  bool Finished() const { return finished_; }
  TMyPrintingDialog* ProgressDialog() const { return progressDialog_.get(); }

  float GetPixelsPerMm() const { return static_cast<float>(Resolution) / 25.4f; }
  int GetLeftMargin() const;
  int GetTopMargin() const;
  int GetRightMargin() const;
  int GetBottomMargin() const;
  int GetPrintWidth() const { return PageWidth - GetLeftMargin() - GetRightMargin(); }
  int GetPrintHeight() const { return PageHeight - GetTopMargin() - GetBottomMargin(); }

  // The recorded pages, also the one being drawn.
  int GetPageCount() const;
  // Nullptr outside the range.
  TMyPrinterPage* GetPage(int index) const;

  // Stores the orientation in the printer; a preview is generated again.
  void SetOrientation(TPrinterOrientation value);
  int GetProgressPercent() const;
  int ProgressTotal() const { return progressTotal_; }
  int ProgressCount() const { return progressCount_; }
  void SetProgressTotal(int value);
  void StepProgress();

  // True once the running job was told to stop; the OnPrint handler looks
  // at it and stops drawing.
  bool Cancelled() const { return stop_; }
  // Tells a running generation to stop and waits until it has ended.
  void Cancel();
  // The canvas of the page being drawn (printer pixels, origin at the
  // printable area's corner); one object for the whole job, each page
  // starting with the same font, pen and brush.
  TCanvas& Canvas();
  // Ends the page and starts the next.
  void NewPage();

  // Cancels any generation, drops the pages, reads the system printer and
  // runs OnPrint on a new worker.
  void Generate();
  // Cancels and drops the pages.
  void Clear();
  // The recorded pages as one printer job with the progress dialog, or a
  // new generation when there are none (which prints without a preview).
  void Print();
  void PrintPages();
  // The system print dialog (through ExecModal), then Print; false on Cancel.
  bool PrintWithDialog();
  // The system page set-up dialog; on OK the pages are generated again in
  // its orientation. False on Cancel.
  bool PrinterSetup();
  // Draws a recorded page on a painter of the system printer at the margins,
  // starting a new sheet for all but the first page.
  void PrintPage(const TMyPrinterPage& page, QPainter& painter);

  // Whether a worker is running (for tests that wait for it).
  bool Generating() const { return running_; }

 private:
  void Execute();
  void BeginDocument();
  void EndDocument();
  void StartPage();
  void EndPage();
  void ThreadTerminated(int generation);
  void BeginProgress(bool showDialog);
  void EndProgress();
  void DoProgress();
  void PostToUi(std::function<void()> call);
  void ReadSystemPrinter();

  TMyPreview* preview_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QObject> uiContext_;
  TPrinterOrientation orientation_ = poPortrait;
  std::thread thread_;
  std::atomic<std::thread::id> workerId_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::atomic<int> progressTotal_{0};
  std::atomic<int> progressCount_{0};
  bool finished_ = false;
  bool progressOpen_ = false;
  int generation_ = 0;
  std::unique_ptr<TMyPrintingDialog> progressDialog_;
  mutable std::mutex pagesLock_;
  std::vector<std::unique_ptr<TMyPrinterPage>> pages_;
  TMyPrinterPage* page_ = nullptr;
  std::unique_ptr<TMetafileCanvas> canvas_;
  // Direct printing: the job the worker prints each finished page into.
  std::unique_ptr<QPainter> jobPainter_;
};

// The preview: the shown page on a white sheet, the whole sheet fitted into
// the control (Zoom) or scaled to fit the screen and scrolled.
class TMyPreview : public TMyScrollControl {
 public:
  explicit TMyPreview(QWidget* parent = nullptr);
  ~TMyPreview() override;

  int Margin = 4;
  std::function<void(TMyPreview& sender)> OnPage;
  std::function<void(TMyPreview& sender)> OnZoom;

  TMyPrinter& Printer() { return *printer_; }
  bool Active() const { return active_; }
  int PageIndex() const { return pageIndex_; }
  bool Zoom() const { return zoom_; }
  float Scale() const { return scale_; }

  int GetPageCount() const { return printer_->GetPageCount(); }
  int GetPageNumber() const { return pageIndex_ + 1; }
  void SetPageIndex(int value);
  void SetZoom(bool value);
  void SetActive(bool value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  void Regenerate();
  void FirstPage() { SetPageIndex(0); }
  void PriorPage();
  void NextPage();
  void LastPage() { SetPageIndex(GetPageCount() - 1); }

  // Hooks of the generator, on the user-interface thread.
  virtual void DocumentStarted() {}
  virtual void DocumentFinished() {}
  virtual void PageStarted() {}
  virtual void PageFinished();

  // The scale from the client size (or the screen's) and the page size.
  void Resize();
  // The sheet's top-left corner in printer pixels of the painting.
  TPoint SheetOrigin() const;

  int GetHorzCount() const override { return printer_->PageWidth; }
  int GetHorzPageSize() const override;
  int GetVertCount() const override { return printer_->PageHeight; }
  int GetVertPageSize() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<TMyPrinter> printer_;
  bool active_ = false;
  int pageIndex_ = -1;
  bool zoom_ = true;
  float scale_ = 1.0f;
};

}  // namespace gs
