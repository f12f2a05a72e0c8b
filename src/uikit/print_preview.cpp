/*
 * Runs a report on a worker thread, records its pages as metafiles and shows or prints them.
 * Generate starts the worker, which calls OnPrint between BeginDocument and EndDocument; StartPage
 * and EndPage frame each page. With a preview, finished pages are painted by the control at its
 * scale; without one, the worker prints each page as it ends. The worker queues its notifications
 * with PostToUi, pagesLock_ guards the page list, and a generation number tells the end of an old
 * run from that of the current one.
 */
#include "uikit/print_preview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "uikit/qt_text.h"
#include "uikit/toolkit_strings.h"

namespace gs {

namespace {

// Rounding to the nearest integer, halves to even (the default rounding mode).
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// ---- TMyPrintingDialog ------------------------------------------------------------------

TMyPrintingDialog::TMyPrintingDialog(TMyPrinter& printer, QWidget* parent)
    : TGsDialog(parent, TButtonPlacement::BottomRow), printer_(printer) {
  setObjectName(QStringLiteral("MyPrintingDialog"));
  // The dialog must not block: the code that shows it goes on to start the worker or to print the
  // pages itself.
  setModal(false);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  progressBar_ = new QProgressBar(ClientArea());
  progressBar_->setObjectName(QStringLiteral("ProgressBar"));
  progressBar_->setRange(0, 100);
  progressBar_->setTextVisible(false);
  layout->addWidget(progressBar_);
  cancelButton_ = new TGsButton(this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  AddButtonStretch();
  AddButton(cancelButton_);
  AddButtonStretch();
  SetCancelControl(cancelButton_);
  connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  SetDesignSize(233, 81);
  TMyPrintingDialog::Retranslate();
}

void TMyPrintingDialog::Retranslate() {
  TGsDialog::Retranslate();
  setWindowTitle(ToQString(SPrintingCaption));
  SetCaption(cancelButton_, ToQString(SPrintCancelButton));
}

void TMyPrintingDialog::CancelButtonClick() {
  // While a worker runs, this returns only after it has ended. During PrintPages there is none,
  // and the call just sets the stop flag that the page loop tests.
  printer_.Cancel();
  hide();
}

// ---- TMyPrinter ---------------------------------------------------------------------------

TMyPrinter::TMyPrinter(TMyPreview* preview)
    : preview_(preview), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      uiContext_(std::make_unique<QObject>()) {
  // The page canvas is in printer pixels at Resolution; the system printer
  // is asked for the same, and the page runs from the sheet's corner.
  printer_->setResolution(Resolution);
  printer_->setFullPage(true);
}

TMyPrinter::~TMyPrinter() {
  // The worker uses the pages, the canvas and uiContext_ until it ends, so it is joined before any
  // of them goes.
  Cancel();
  // Queued notifications die with their context, before anything they use.
  uiContext_.reset();
}

int TMyPrinter::GetLeftMargin() const { return RoundEven(GetPixelsPerMm() * LeftMargin); }
int TMyPrinter::GetTopMargin() const { return RoundEven(GetPixelsPerMm() * TopMargin); }
int TMyPrinter::GetRightMargin() const { return RoundEven(GetPixelsPerMm() * RightMargin); }
int TMyPrinter::GetBottomMargin() const { return RoundEven(GetPixelsPerMm() * BottomMargin); }

int TMyPrinter::GetPageCount() const {
  std::lock_guard<std::mutex> lock(pagesLock_);
  return static_cast<int>(pages_.size());
}

// The lock covers the list, not the page. The list holds pointers, so a returned page stays in
// place while more are added, and is valid until Clear.
TMyPrinterPage* TMyPrinter::GetPage(int index) const {
  std::lock_guard<std::mutex> lock(pagesLock_);
  if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
  return pages_[static_cast<std::size_t>(index)].get();
}

void TMyPrinter::SetOrientation(TPrinterOrientation value) {
  if (value == orientation_) return;
  orientation_ = value;
  // The printer has to change before Regenerate, because Generate reads the orientation back from
  // it.
  printer_->setPageOrientation(value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (preview_) preview_->Regenerate();
}

int TMyPrinter::GetProgressPercent() const {
  // Read once, so that the value tested is the value divided by. Halves round to even: 1 of 8 is
  // 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
  const int total = progressTotal_;
  if (total <= 0) return 0;
  return RoundEven(static_cast<double>(progressCount_) * 100.0 / total);
}

void TMyPrinter::SetProgressTotal(int value) {
  progressTotal_ = value;
  PostToUi([this, value] {
    // A maximum of 0 would turn the bar into Qt's busy indicator, so it is at least 1.
    if (progressDialog_) progressDialog_->ProgressBar()->setMaximum(std::max(1, value));
  });
}

void TMyPrinter::StepProgress() {
  ++progressCount_;
  PostToUi([this] {
    // The count is read when the call runs, not when it was queued, so the bar may jump over
    // steps.
    if (progressDialog_) progressDialog_->ProgressBar()->setValue(progressCount_);
  });
  DoProgress();
}

void TMyPrinter::Cancel() {
  // Only a flag: the join below waits until OnPrint returns, however long that takes. Not for the
  // worker itself, which cannot join its own thread.
  stop_ = true;
  if (thread_.joinable()) {
    thread_.join();
    // The worker's queued end is stale now: the progress ends here.
    ++generation_;
    if (progressOpen_) EndProgress();
  }
}

// The canvas exists from the first StartPage to EndDocument; a reference must not be kept beyond
// that.
TCanvas& TMyPrinter::Canvas() { return *canvas_; }

void TMyPrinter::NewPage() {
  EndPage();
  StartPage();
}

void TMyPrinter::ReadSystemPrinter() {
  orientation_ = printer_->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
  Resolution = printer_->resolution();
  // The whole sheet, margins included, in pixels at Resolution: Letter paper, 8.5 by 11 inches, at
  // 600 gives 5100 by 6600.
  const QRect paper = printer_->pageLayout().fullRectPixels(Resolution);
  PageWidth = paper.width();
  PageHeight = paper.height();
}

void TMyPrinter::Generate() {
  // Ends a run still under way and drops its pages, so that only one worker ever records.
  Clear();
  ReadSystemPrinter();
  progressCount_ = 0;
  BeginProgress(preview_ == nullptr);
  // Clear has just set this flag through Cancel; left set, the new run would start out cancelled.
  stop_ = false;
  running_ = true;
  const int generation = ++generation_;
  thread_ = std::thread([this, generation] {
    // The worker stores its own id before the report starts, so that DoProgress can tell the
    // threads apart from the first step.
    workerId_ = std::this_thread::get_id();
    Execute();
    running_ = false;
    PostToUi([this, generation] { ThreadTerminated(generation); });
  });
}

void TMyPrinter::Clear() {
  Cancel();
  std::lock_guard<std::mutex> lock(pagesLock_);
  pages_.clear();
  page_ = nullptr;
}

void TMyPrinter::Execute() {
  BeginDocument();
  try {
    if (OnPrint) OnPrint(*this);
  } catch (...) {
    // An error of the report ends it without a message; what was drawn is
    // kept (the worker has nobody to show it to).
  }
  // Reached after an error too, so the last page is finished and the print job closed in either
  // case.
  EndDocument();
}

void TMyPrinter::BeginDocument() {
  if (preview_) {
    PostToUi([this] { preview_->DocumentStarted(); });
  } else {
    jobPainter_ = std::make_unique<QPainter>();
    // When the job cannot be opened the painter is dropped; the report still records its pages,
    // and EndPage prints none.
    if (!jobPainter_->begin(printer_.get())) jobPainter_.reset();
  }
  StartPage();
}

void TMyPrinter::EndDocument() {
  // Comes before the painter ends, since it may still print the last page.
  EndPage();
  canvas_.reset();
  if (preview_) {
    PostToUi([this] { preview_->DocumentFinished(); });
  } else if (jobPainter_) {
    jobPainter_->end();
    jobPainter_.reset();
  }
}

void TMyPrinter::StartPage() {
  auto page = std::make_unique<TMyPrinterPage>();
  page->Printer = this;
  {
    std::lock_guard<std::mutex> lock(pagesLock_);
    page->Index = static_cast<int>(pages_.size());
    // Taken before the move below, which leaves the local pointer empty.
    page_ = page.get();
    pages_.push_back(std::move(page));
  }
  // The same canvas for every page: the report keeps it across NewPage.
  if (canvas_)
    canvas_->SetMetafile(page_->Metafile);
  else
    canvas_ = std::make_unique<TMetafileCanvas>(page_->Metafile);
  // Each page starts from the same state, so a font or pen set on one page does not carry over to
  // the next.
  canvas_->Brush = TBrush{};
  canvas_->Pen = TPen{};
  canvas_->Brush.Style = bsClear;
  canvas_->OpaqueText = false;
  canvas_->Font = TCanvasFont{};
  canvas_->Font.Name = u"Arial";
  canvas_->Font.Size = 10;
  canvas_->Font.Color = clBlack;
  // Points become pixels at the page's resolution: 10 points at 600 are about 83 pixels (10 * 600
  // / 72).
  canvas_->Font.PixelsPerInch = Resolution;
  canvas_->DevicePixelsPerInch = Resolution;
  if (preview_) PostToUi([this] { preview_->PageStarted(); });
}

void TMyPrinter::EndPage() {
  // No page is open, so there is nothing to end.
  if (!page_) return;
  TMyPrinterPage* page = page_;
  page_ = nullptr;
  // From here on the page may be painted or printed; recording into it has to be over.
  page->Finished = true;
  if (preview_) {
    PostToUi([this] { preview_->PageFinished(); });
  } else if (jobPainter_) {
    PrintPage(*page, *jobPainter_);
  }
}

void TMyPrinter::ThreadTerminated(int generation) {
  // Drops the queued end of an older run. If that run had number 5, Cancel made it 6 and the next
  // run is 7, so an end carrying 5 must not join the new worker or close its progress.
  if (generation != generation_) return;
  if (thread_.joinable()) thread_.join();
  if (progressOpen_) EndProgress();
}

void TMyPrinter::BeginProgress(bool showDialog) {
  progressCount_ = 0;
  progressOpen_ = true;
  if (showDialog) {
    progressDialog_ = std::make_unique<TMyPrintingDialog>(*this);
    progressDialog_->ProgressBar()->setValue(0);
    progressDialog_->show();
  } else if (preview_) {
    // The paper may have changed since the last run, and the preview's scale depends on its size.
    preview_->Resize();
  }
  finished_ = false;
  DoProgress();
}

void TMyPrinter::EndProgress() {
  progressOpen_ = false;
  if (progressDialog_) {
    progressDialog_->hide();
    if (preview_) preview_->setFocus();
  }
  finished_ = true;
  progressTotal_ = 0;
  progressCount_ = 0;
  // The handler is called last and finds the counts at 0 and the finished flag set.
  DoProgress();
}

void TMyPrinter::DoProgress() {
  // On the worker the handler is queued, elsewhere it is called directly, so OnProgress does not
  // run on the worker. running_ is tested as well, because the id of an ended thread can be given
  // out again.
  if (running_ && std::this_thread::get_id() == workerId_.load()) {
    PostToUi([this] {
      if (OnProgress) OnProgress(*this);
    });
  } else if (OnProgress) {
    OnProgress(*this);
  }
}

void TMyPrinter::PostToUi(std::function<void()> call) {
  // The calls run in order on the thread that uiContext_ lives in, once its event loop gets to
  // them. Deleting the context discards those still waiting.
  QMetaObject::invokeMethod(uiContext_.get(), std::move(call), Qt::QueuedConnection);
}

void TMyPrinter::PrintPage(const TMyPrinterPage& page, QPainter& painter) {
  // A new print job already stands on its first sheet; asking for one before page 0 would leave a
  // blank sheet in front.
  if (page.Index > 0) printer_->newPage();
  painter.save();
  // The page was drawn at Resolution; the printer may print at another.
  const double scale = static_cast<double>(printer_->resolution()) / Resolution;
  // The margins passed to Play are scaled along with the page. With Resolution 600 and a printer
  // at 300 the factor is 0.5, and x 1200 prints at 600.
  painter.scale(scale, scale);
  TQtPainterCanvas canvas(&painter);
  page.Metafile.Play(canvas, GetLeftMargin(), GetTopMargin());
  painter.restore();
}

void TMyPrinter::PrintPages() {
  BeginProgress(true);
  SetProgressTotal(GetPageCount());
  // An earlier Cancel may have left the flag set, which would stop the loop after one page.
  stop_ = false;
  QPainter painter;
  if (painter.begin(printer_.get())) {
    for (int i = 0; i < GetPageCount(); ++i) {
      const TMyPrinterPage* page = GetPage(i);
      if (!page || !page->Finished) break;
      PrintPage(*page, painter);
      // This loop holds the calling thread, so a click on Cancel is handled only here; the flag is
      // tested right after.
      QCoreApplication::processEvents();
      if (Cancelled()) break;
      StepProgress();
    }
    painter.end();
  }
  EndProgress();
}

void TMyPrinter::Print() {
  // Recorded pages are replayed only when no worker is still adding to them.
  if (GetPageCount() > 0 && !running_)
    PrintPages();
  else
    Generate();
}

bool TMyPrinter::PrintWithDialog() {
  QPrintDialog dialog(printer_.get());
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  Print();
  return true;
}

bool TMyPrinter::PrinterSetup() {
  QPageSetupDialog dialog(printer_.get());
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  Clear();
  const TPrinterOrientation chosen =
      printer_->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
  // The field is set directly, because SetOrientation would start a Regenerate of its own before
  // the one below.
  orientation_ = chosen;
  // An open preview starts again from its first page.
  if (preview_ && preview_->Active())
    preview_->Regenerate();
  else
    Generate();
  return true;
}

// ---- TMyPreview ---------------------------------------------------------------------------

TMyPreview::TMyPreview(QWidget* parent) : TMyScrollControl(parent), printer_(std::make_unique<TMyPrinter>(this)) {
  setObjectName(QStringLiteral("Preview"));
  SetEraseBackground(false);
  SetAccessibleName(this, ToQString(SPreviewName));
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Window, CanvasQColor(clBtnFace));
  viewport()->setPalette(p);
}

TMyPreview::~TMyPreview() {
  // The worker calls back into the preview: it ends first.
  printer_->Cancel();
}

void TMyPreview::SetPageIndex(int value) {
  if (value == pageIndex_) return;
  // Stored before OnPage, so the handler reads the new index. The range is not checked: for an
  // index without a page, paintEvent draws the bare sheet.
  pageIndex_ = value;
  if (OnPage) OnPage(*this);
  RepaintControl();
}

void TMyPreview::SetZoom(bool value) {
  if (value == zoom_) return;
  zoom_ = value;
  if (OnZoom) OnZoom(*this);
  Resize();
  RepaintControl();
}

void TMyPreview::SetActive(bool value) {
  if (value == active_) return;
  active_ = value;
  if (value) {
    // Returns while the report is still running. The sheet stays blank until PageFinished repaints
    // it with the first page.
    printer_->Generate();
    pageIndex_ = 0;
  } else {
    printer_->Clear();
    pageIndex_ = -1;
  }
  RepaintControl();
}

void TMyPreview::Regenerate() {
  if (!active_) return;
  Close();
  Open();
}

void TMyPreview::PriorPage() {
  if (pageIndex_ > 0) SetPageIndex(pageIndex_ - 1);
}

void TMyPreview::NextPage() {
  // The count includes the page being recorded, so this can step onto one that is not finished yet
  // and shows as an empty sheet.
  if (pageIndex_ < GetPageCount() - 1) SetPageIndex(pageIndex_ + 1);
}

void TMyPreview::PageFinished() {
  if (OnPage) OnPage(*this);
  RepaintControl();
}

void TMyPreview::Resize() {
  int w = ClientWidth();
  int h = ClientHeight();
  // With zoom off the sheet is fitted to the screen, not to the control, so it keeps its size when
  // the window is resized.
  if (!zoom_) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
      w = screen->size().width();
      h = screen->size().height();
    }
  }
  // A client area no larger than three margins has no meaningful scale: the
  // sheet is then shown as if the area were one pixel larger.
  const float sw = static_cast<float>(std::max(1, w - 3 * Margin));
  const float sh = static_cast<float>(std::max(1, h - 3 * Margin));
  // Page pixels for one screen pixel. The larger ratio wins so that the whole sheet fits: 5100 by
  // 6600 in a free area of 850 by 660 gives 6 and 10, and at 10 the sheet shows as 510 by 660.
  scale_ = std::max(static_cast<float>(printer_->PageWidth) / sw, static_cast<float>(printer_->PageHeight) / sh);
  ClampAfterResize();
  UpdateScrollBars();
}

int TMyPreview::GetHorzPageSize() const { return RoundEven((ClientWidth() - 2 * Margin) * scale_); }
int TMyPreview::GetVertPageSize() const { return RoundEven((ClientHeight() - 2 * Margin) * scale_); }

TPoint TMyPreview::SheetOrigin() const {
  // Everything here is in page pixels. A client width of 1000 at scale 10 is 10000, so a sheet of
  // 5100 starts at (10000 - 5100) / 2 = 2450. A sheet too wide gets a smaller or negative value,
  // which the margin replaces before the scroll position is taken off.
  int x0 = (RoundEven(ClientWidth() * scale_) - printer_->PageWidth) / 2;
  int y0 = (RoundEven(ClientHeight() * scale_) - printer_->PageHeight) / 2;
  const int least = RoundEven(Margin * scale_);
  x0 = std::max(x0, least) - HorzPos();
  y0 = std::max(y0, least) - VertPos();
  return {x0, y0};
}

void TMyPreview::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), CanvasQColor(clBtnFace));
  if (scale_ <= 0) return;
  // From here on coordinates are page pixels, the units the pages were recorded in: at scale 10, x
  // 100 falls on screen pixel 10.
  painter.scale(1.0 / scale_, 1.0 / scale_);
  const TPoint origin = SheetOrigin();
  TQtPainterCanvas canvas(&painter);
  canvas.Pen = TPen{};
  canvas.Brush = TBrush{clWhite, bsSolid};
  canvas.Rectangle({origin.X, origin.Y, origin.X + printer_->PageWidth, origin.Y + printer_->PageHeight});
  if (pageIndex_ != -1) {
    const TMyPrinterPage* page = printer_->GetPage(pageIndex_);
    // A page is shown once it is complete.
    if (page && page->Finished)
      page->Metafile.Play(canvas, origin.X + printer_->GetLeftMargin(), origin.Y + printer_->GetTopMargin());
  }
}

void TMyPreview::resizeEvent(QResizeEvent* event) {
  TMyScrollControl::resizeEvent(event);
  Resize();
}

void TMyPreview::keyPressEvent(QKeyEvent* event) {
  // The base class sees the key first; the page is turned afterwards.
  TMyScrollControl::keyPressEvent(event);
  switch (event->key()) {
    case Qt::Key_PageUp: PriorPage(); break;
    case Qt::Key_PageDown: NextPage(); break;
    case Qt::Key_End: LastPage(); break;
    case Qt::Key_Home: FirstPage(); break;
    default: break;
  }
}

}  // namespace gs
