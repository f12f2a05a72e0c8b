/*
 * Shows the printed grid as pages on screen and offers the same page printing without a window.
 * TPreviewForm sets handlers on the preview and its TMyPrinter: OnPrint wraps that printer in a
 * TPagePrinter and has the grid print its rows, while the progress, page and zoom events lead to
 * UpdateControls, which reads the state afresh. A default-built TPagePrinter owns its generator
 * instead and waits for the job. The generator's worker uses the grid, so Cancel comes before the
 * form closes or is destroyed.
 */
#include "editor/main/preview_form.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

#include "editor/main/preview_strings.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// The status bar's progress panel: navy from the left over the percentage
// of its width, inside a 2-pixel border, as the main window's task progress.
class TPreviewProgressPanel : public QWidget {
 public:
  // Holds a reference to the printer, so each repaint reads the current percentage and nothing has
  // to be passed in.
  TPreviewProgressPanel(TMyPrinter& printer, QWidget* parent) : QWidget(parent), printer_(printer) {
    setObjectName(QStringLiteral("ProgressPanel"));
    setFixedWidth(150);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect r = rect().adjusted(2, 2, -2, -2);
    // The panel is 150 wide, so 146 remain inside the border: 50 percent fills 73 pixels, and 33
    // percent gives 48.18, rounded to 48. Dividing by 100.0 keeps the fraction for the rounding.
    const int width = static_cast<int>(std::lround(r.width() * printer_.GetProgressPercent() / 100.0));
    if (width > 0) painter.fillRect(QRect(r.left(), r.top(), width, r.height()), QColor(0, 0, 0x80));
  }

 private:
  TMyPrinter& printer_;
};

}  // namespace

// ---- TPagePrinter ------------------------------------------------------------------------

TPagePrinter::TPagePrinter() : own_(std::make_unique<TMyPrinter>()), printer_(own_.get()) {
  // Passes the generator's print event on with this object as the page printer. OnPrint is looked
  // up when the event fires, so it may be set after construction.
  printer_->OnPrint = [this](TMyPrinter&) {
    if (OnPrint) OnPrint(*this);
  };
}

// Borrows the caller's printer: own_ stays empty and the printer's OnPrint is left as it was. The
// printer must outlive this object.
TPagePrinter::TPagePrinter(TMyPrinter& printer) : printer_(&printer) {}

TPagePrinter::~TPagePrinter() = default;

bool TPagePrinter::PrintWithDialog() {
  // A false result ends the call here, before the wait for a job.
  if (!printer_->PrintWithDialog()) return false;
  // The pages print on the generator's worker; the command that asked waits
  // for the job, since this printer goes when the command ends.
  while (printer_->Generating() || !printer_->Finished()) {
    // Handling events for up to 20 ms keeps the windows responsive while the caller is held here;
    // the short sleep after it stops the loop from taking a whole processor core.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

void RegisterPagePrinter() {
  // Each request gets a new printer with its own generator, independent of any preview.
  Dialogs().Register<IPagePrinter>([] { return std::make_unique<TPagePrinter>(); });
}

// ---- TPreviewForm ------------------------------------------------------------------------

TPreviewForm::TPreviewForm(QWidget* parent) : TGsForm(parent) {
  setObjectName(QStringLiteral("PreviewForm"));
  // As a plain widget the form is embedded in its parent instead of opening as a separate window.
  setWindowFlags(Qt::Widget);
  SetDesignSize(678, 555);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Creates a tool bar action with only its object name; the visible text comes later, from
  // Retranslate.
  auto action = [this](const char* name, bool checkable = false) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    toolBar_->addAction(a);
    return a;
  };
  zoomToFit_ = action("ZoomToFitButton", true);
  zoomNormal_ = action("ZoomNormalButton", true);
  // Action groups are exclusive by default, so clicking the checked zoom mode cannot leave both
  // unchecked. The orientation pair works the same way.
  auto* zoomGroup = new QActionGroup(this);
  zoomGroup->addAction(zoomToFit_);
  zoomGroup->addAction(zoomNormal_);
  toolBar_->addSeparator();
  first_ = action("FirstButton");
  prior_ = action("PriorButton");
  next_ = action("NextButton");
  last_ = action("LastButton");
  toolBar_->addSeparator();
  portrait_ = action("PortraitButton", true);
  landscape_ = action("LandscapeButton", true);
  auto* orientationGroup = new QActionGroup(this);
  orientationGroup->addAction(portrait_);
  orientationGroup->addAction(landscape_);
  toolBar_->addSeparator();
  setup_ = action("PrinterSetupButton");
  print_ = action("PrintButton");
  toolBar_->addSeparator();
  open_ = action("OpenButton");
  save_ = action("SaveButton");
  toolBar_->addSeparator();
  close_ = new QPushButton(toolBar_);
  close_->setObjectName(QStringLiteral("CloseButton"));
  close_->setFocusPolicy(Qt::NoFocus);
  toolBar_->addWidget(close_);
  // Ties Esc to the Close button, so both end in CloseButtonClick.
  SetCancelControl(close_);
  layout->addWidget(toolBar_);

  preview_ = new TMyPreview(this);
  preview_->SetScrollBars(ssBoth);
  layout->addWidget(preview_, 1);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  for (int i = 0; i < 4; ++i) {
    panels_[i] = new QLabel(statusBar_);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
  }
  panels_[0]->setFixedWidth(100);
  panels_[0]->setAlignment(Qt::AlignCenter);
  // Needs preview_ to exist already, as it takes the printer from it. This panel fills the second
  // place in the status bar.
  progressPanel_ = new TPreviewProgressPanel(preview_->Printer(), statusBar_);
  panels_[2]->setFixedWidth(50);
  panels_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  panels_[3]->setFixedWidth(50);
  statusBar_->addWidget(panels_[0]);
  statusBar_->addWidget(progressPanel_);
  statusBar_->addWidget(panels_[2]);
  statusBar_->addWidget(panels_[3]);
  // Label 1 is never added to the bar, since the progress panel stands in its place. It stays in
  // the array so that indexes 2 and 3 match their positions, and is hidden so that it does not
  // show up over the bar.
  panels_[1]->hide();
  layout->addWidget(statusBar_);

  // The wiring: the page event refreshes the controls, the printer prints
  // the grid and shows its progress here.
  preview_->OnPage = [this](TMyPreview&) { UpdateControls(); };
  preview_->OnZoom = [this](TMyPreview&) { UpdateControls(); };
  preview_->Printer().OnPrint = [this](TMyPrinter& printer) {
    // Without a grid the job gets no rows from here.
    if (!grid_) return;
    // The wrapper lasts for this one call. Its borrowing constructor does not touch OnPrint, so
    // this handler is not replaced while it runs.
    TPagePrinter pages(printer);
    grid_->PrintRows(pages, IPrintableGrid::kDocumentPrintOptions);
  };
  preview_->Printer().OnProgress = [this](TMyPrinter&) { ShowProgress(); };

  // The triggered signal fires on user action but not on setChecked, so UpdateControls can set the
  // check marks without starting these commands again.
  connect(zoomToFit_, &QAction::triggered, this, [this] { preview_->SetZoom(true); });
  connect(zoomNormal_, &QAction::triggered, this, [this] { preview_->SetZoom(false); });
  connect(first_, &QAction::triggered, this, [this] { preview_->FirstPage(); });
  connect(prior_, &QAction::triggered, this, [this] { preview_->PriorPage(); });
  connect(next_, &QAction::triggered, this, [this] { preview_->NextPage(); });
  connect(last_, &QAction::triggered, this, [this] { preview_->LastPage(); });
  connect(portrait_, &QAction::triggered, this, [this] {
    preview_->Printer().SetOrientation(poPortrait);
    // Zoom and page changes report back through OnZoom and OnPage; orientation has no handler of
    // its own here, so the controls are refreshed directly.
    UpdateControls();
  });
  connect(landscape_, &QAction::triggered, this, [this] {
    preview_->Printer().SetOrientation(poLandscape);
    UpdateControls();
  });
  connect(setup_, &QAction::triggered, this, [this] {
    preview_->Printer().PrinterSetup();
    UpdateControls();
  });
  connect(print_, &QAction::triggered, this, [this] { preview_->Printer().Print(); });
  connect(close_, &QPushButton::clicked, this, [this] { CloseButtonClick(); });

  // Must follow the creation of the actions, preview and labels, because it sets their texts and
  // then calls UpdateControls, which uses them all.
  TPreviewForm::Retranslate();
  UpdateControls();
}

// The preview is a child widget, deleted only in the QWidget base destructor, after this class's
// members are gone. Hence the explicit Cancel here.
TPreviewForm::~TPreviewForm() {
  // The worker prints through this form's grid: it ends before the form.
  preview_->Printer().Cancel();
}

void TPreviewForm::Retranslate() {
  TGsForm::Retranslate();
  // The same text serves as caption and tooltip, so these strings carry no ampersand. Close is a
  // push button, not an action, and is handled separately below.
  const std::pair<QAction*, const ResourceString*> captions[] = {
      {zoomToFit_, &SPreviewZoomToFit}, {zoomNormal_, &SPreviewZoomNormal}, {first_, &SPreviewFirstPage},
      {prior_, &SPreviewPriorPage},     {next_, &SPreviewNextPage},         {last_, &SPreviewLastPage},
      {portrait_, &SPreviewPortrait},   {landscape_, &SPreviewLandscape},   {setup_, &SPreviewPrinterSetup},
      {print_, &SPreviewPrint},         {open_, &SPreviewOpen},             {save_, &SPreviewSave},
  };
  for (const auto& [a, text] : captions) {
    a->setText(ToQString(*text));
    a->setToolTip(ToQString(*text));
  }
  SetCaption(close_, ToQString(SPreviewClose));
  // The page position is built from a translatable pattern, so it has to be formatted again too.
  UpdateControls();
}

void TPreviewForm::UpdateControls() {
  TMyPrinter& printer = preview_->Printer();
  zoomToFit_->setChecked(preview_->Zoom());
  zoomNormal_->setChecked(!preview_->Zoom());
  const int number = preview_->GetPageNumber();
  const int count = preview_->GetPageCount();
  // On page 1 of 3 only the next and last buttons are enabled, on page 3 only first and previous.
  // With a count of 0 and a number of 0 or 1 all four are off.
  first_->setEnabled(number > 1);
  prior_->setEnabled(number > 1);
  last_->setEnabled(number < count);
  next_->setEnabled(number < count);
  portrait_->setChecked(printer.Orientation() == poPortrait);
  landscape_->setChecked(printer.Orientation() == poLandscape);
  // Stays disabled until the generator has finished; ShowProgress calls this method, so progress
  // reports also refresh it.
  for (QAction* a : {print_, open_, save_}) a->setEnabled(printer.Finished());
  panels_[0]->setText(ToQString(Format(SPreviewPagePosition, {number, count})));
}

void TPreviewForm::ShowProgress() {
  const int percent = preview_->Printer().GetProgressPercent();
  // At 0 the label is blank rather than "0 %"; 45 gives "45 %".
  panels_[2]->setText(percent == 0 ? QString() : ToQString(Format(SPreviewPercent, {percent})));
  progressPanel_->update();
  UpdateControls();
}

// Asks the generator to stop before hiding and before OnClose tells the owner. The form is only
// hidden, not deleted, so it can be shown again.
void TPreviewForm::CloseButtonClick() {
  preview_->Printer().Cancel();
  hide();
  if (OnClose) OnClose();
}

}  // namespace gs
