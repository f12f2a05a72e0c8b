/*
 * Shows a list of recent files with up to three buttons below it, and finds out in the background
 * whether each file still exists. AddFile starts a detached thread per entry; its result comes
 * back as a queued call to FileCheckedForLink, which stores the time of change or removes the
 * entry. The thread reaches the list only through a shared link guarded by a lock, since the list
 * may be destroyed first. LayoutControls places the buttons and shortens the names, which painting
 * and hit testing then use. The mouse handlers and paintEvent share hotIndex_, an index into the
 * entries that is reset when entries are taken out.
 */
#include "uikit/recent_files.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <sys/stat.h>

#include <mutex>
#include <thread>

#include "foundation/code_pages.h"
#include "platform/unicode.h"
#include "uikit/ansi_canvas.h"
#include "uikit/forms.h"
#include "uikit/painter_canvas.h"
#include "uikit/qt_text.h"
#include "uikit/toolkit_strings.h"

namespace gs {

// The list as its file checks see it: null once the list is gone. A check
// posts its result to the list only while holding the lock, so the list
// cannot go away between the test and the post.
struct TRecentFilesLink {
  // Guards Files. The link is held by shared pointer, so the lock itself survives the list for as
  // long as a check still needs it.
  std::mutex Lock;
  TGsRecentFiles* Files = nullptr;
};

namespace {

// The hook is set by one thread and read by the check threads, so both sides take this lock.
std::mutex gRecentHookLock;
std::function<void(const std::string&)> gRecentCheckHook;

// The row font: bold 8 points of the program's standard face.
TCanvasFont RecentRowFont() {
  TCanvasFont font;
  font.Style = TFontStyles{fsBold};
  return font;
}

// Path text in the system's ANSI code page, as the list shortens and draws it.
AnsiString AnsiPath(const std::string& fileName) { return WideToAnsiCP(Utf8ToWide(fileName), 0); }

// One file check: whether the file is there and when it last changed. The
// file may lie on a slow or missing drive: this runs on a thread of its own.
void CheckRecentFile(std::shared_ptr<TRecentFilesLink> link, std::string fileName) {
  // Copied under the lock but called outside it, so a hook that blocks holds up neither other
  // checks nor SetFileCheckHook.
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(gRecentHookLock);
    hook = gRecentCheckHook;
  }
  if (hook) hook(fileName);
  struct stat st {};
  // Only a regular file counts as present; a folder of that name is treated like a missing file
  // and its entry is removed.
  const bool exists = ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  // Seconds since the epoch with their fraction: 1700 s and 500000000 ns give 1700.5. ModifiedText
  // turns this into milliseconds.
  const double modified = exists ? static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9 : 0;
  // Taken only after stat, which may take long: the list's destructor waits for the same lock and
  // should be held up no longer than the post takes.
  std::lock_guard<std::mutex> lock(link->Lock);
  if (TGsRecentFiles* files = link->Files) {
    // The list is the receiver, so the call runs on its thread, and Qt discards it if the list is
    // destroyed before it is delivered.
    QMetaObject::invokeMethod(
        files, [files, fileName, exists, modified] { files->FileCheckedForLink(fileName, exists, modified); },
        Qt::QueuedConnection);
  }
}

}  // namespace

TGsRecentFiles::TGsRecentFiles(QWidget* parent) : QWidget(parent), link_(std::make_shared<TRecentFilesLink>()) {
  setObjectName(QStringLiteral("RecentFiles"));
  link_->Files = this;
  // Promises Qt that paintEvent covers the whole widget, which its first fillRect does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, move events would come only while a button is held, and names would not
  // light up under the pointer.
  setMouseTracking(true);
  newButton_ = new TGsButton(this);
  newButton_->setObjectName(QStringLiteral("NewButton"));
  openButton_ = new TGsButton(this);
  openButton_->setObjectName(QStringLiteral("OpenButton"));
  manualButton_ = new TGsButton(this);
  manualButton_->setObjectName(QStringLiteral("ManualButton"));
  connect(newButton_, &QPushButton::clicked, this, [this] {
    if (OnNew) OnNew(*this);
  });
  connect(openButton_, &QPushButton::clicked, this, [this] {
    // The empty name means that no entry was chosen; a click on a row passes that row's file name
    // instead.
    if (OnOpen) OnOpen(*this, std::string());
  });
  connect(manualButton_, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp(*this);
  });
  // The captions have to be set before the next line, which asks the button for its size.
  Retranslate();
  resize(450, openButton_->sizeHint().height() + 50);
  LayoutControls();
}

// Once the lock is held, a check has either posted already or will find null and post nothing.
TGsRecentFiles::~TGsRecentFiles() {
  std::lock_guard<std::mutex> lock(link_->Lock);
  link_->Files = nullptr;
}

void TGsRecentFiles::SetFileCheckHook(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(gRecentHookLock);
  gRecentCheckHook = std::move(hook);
}

void TGsRecentFiles::Retranslate() {
  SetCaption(newButton_, ToQString(SRecentNewButton));
  SetCaption(openButton_, ToQString(SRecentOpenButton));
  SetCaption(manualButton_, ToQString(SRecentManualButton));
  update();
}

int TGsRecentFiles::ItemHeight() const { return RecentRowFont().PixelHeight(); }

// Measures in the font the rows are painted with, so the clickable width agrees with the visible
// text.
int TGsRecentFiles::NameWidth(const AnsiString& text) const {
  TQtPainterCanvas canvas;
  canvas.Font = RecentRowFont();
  return TextWidthInCharset(canvas, text, kAnsiCharset);
}

void TGsRecentFiles::UpdateHeight() {
  // The 50 pixels are the title and header band (20 each) plus 5 above and 5 below the buttons.
  // With no rows and buttons 30 high the height is 80, and the buttons start at 80 - 30 - 5 = 45.
  resize(width(), GetCount() * RowHeight() + openButton_->sizeHint().height() + 50);
}

void TGsRecentFiles::AddFile(const std::string& fileName) {
  // A full list or a name already in it changes nothing. Names are compared exactly as they are
  // spelt.
  if (GetCount() >= MaxCount || FindFile(fileName)) return;
  auto file = std::make_unique<TGsRecentFile>();
  file->FileName = fileName;
  files_.push_back(std::move(file));
  UpdateHeight();
  // Called directly because Qt holds back the resize event of a hidden widget; the new entry needs
  // its DisplayName at once.
  LayoutControls();
  // The check frees itself when done; the list may be gone by then.
  std::thread(CheckRecentFile, link_, fileName).detach();
}

void TGsRecentFiles::Clear() {
  files_.clear();
  hotIndex_ = -1;
  update();
}

// The entries are held by pointer, so the result stays valid when others are added, until its own
// entry is removed.
const TGsRecentFile* TGsRecentFiles::FindFile(const std::string& fileName) const {
  for (const auto& f : files_)
    if (f->FileName == fileName) return f.get();
  return nullptr;
}

void TGsRecentFiles::RemoveFile(const std::string& fileName) {
  auto it = std::find_if(files_.begin(), files_.end(), [&](const auto& f) { return f->FileName == fileName; });
  if (it == files_.end()) return;
  files_.erase(it);
  // The entries behind the removed one move up, so the old index could name another file or lie
  // past the end. The next mouse move sets it again.
  hotIndex_ = -1;
  UpdateHeight();
  update();
  // Comes last, when the list is consistent again. The entry is already gone, so fileName must not
  // be a reference to its own string.
  if (OnRemove) OnRemove(*this, fileName);
}

void TGsRecentFiles::SetModified(const std::string& fileName, double modified) {
  for (auto& f : files_) {
    if (f->FileName == fileName) {
      f->Modified = modified;
      update();
      return;
    }
  }
}

void TGsRecentFiles::FileCheckedForLink(const std::string& fileName, bool exists, double modified) {
  // A check that ends after its entry left the list changes nothing.
  if (exists)
    SetModified(fileName, modified);
  else
    RemoveFile(fileName);
}

void TGsRecentFiles::LayoutControls() {
  QPushButton* buttons[] = {newButton_, openButton_, manualButton_};
  // A button is shown only if its handler is set at this moment; a handler assigned later takes
  // effect at the next layout.
  const bool shown[] = {static_cast<bool>(OnNew), static_cast<bool>(OnOpen), static_cast<bool>(OnHelp)};
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    buttons[i]->setVisible(shown[i]);
    n += shown[i] ? 1 : 0;
  }
  if (n >= 1) {
    // Equal widths with gaps of 5. For a width of 450 and three buttons, w is (450 - 10) / 3 = 146
    // and they start at 0, 151 and 302.
    const int w = (width() - (n - 1) * 5) / n;
    int x = 0;
    QPushButton* last = nullptr;
    for (int i = 0; i < 3; ++i) {
      if (!shown[i]) continue;
      const int h = buttons[i]->sizeHint().height();
      buttons[i]->setGeometry(x, height() - h - 5, w, h);
      x += w + 5;
      last = buttons[i];
    }
    // The last button takes up what the division left over, 148 instead of 146 in that case, so
    // the row ends flush at the right edge.
    last->setGeometry(last->x(), last->y(), width() - last->x(), last->height());
  }
  for (auto& f : files_) f->DisplayName = ShortenPathOfFile(f->FileName);
  update();
}

AnsiString TGsRecentFiles::ShortenPathOfFile(const std::string& fileName) const {
  TQtPainterCanvas canvas;
  canvas.Font = RecentRowFont();
  // The text starts at 5, so a limit of ModifiedStart() - 10 leaves 5 pixels free before the next
  // column.
  return ShortenPathToWidth(canvas, AnsiPath(fileName), ModifiedStart() - 10);
}

// Takes two thirds of the form's width, at least 450, centred and somewhat above the middle. A 900
// x 700 form with no margins and a list 200 high gives width 600, left 150 and top 500 * 2 / 5 =
// 200.
void TGsRecentFiles::Arrange(const QWidget& form, bool show, int topMargin, int bottomMargin) {
  const int w = std::max(450, form.width() * 2 / 3);
  const int left = (form.width() - w) / 2;
  const int top = topMargin + (form.height() - bottomMargin - height()) * 2 / 5;
  setGeometry(left, top, w, height());
  // Hidden rather than squeezed when it does not fit with room to spare: on a form 460 wide the
  // minimum of 450 is not below 460 - 10.
  setVisible(show && height() < form.height() - topMargin - bottomMargin - 10 && w < form.width() - 10);
}

// Gives the entry whose name lies under the point, or -1. The rows start at y = 40, as in
// paintEvent.
int TGsRecentFiles::HotIndexAt(int x, int y) const {
  const int d = y - 40;
  if (x < 5 || d < 0 || d > GetCount() * RowHeight()) return -1;
  const int i = d / RowHeight();
  const int r = d % RowHeight();
  // The test of i is needed for a point exactly on the lower end of the rows, which passes the
  // check above: with 3 rows, i would be 3.
  if (i >= GetCount() || r < 5 || r > ItemHeight() + 5) return -1;
  // Only the text of a name is hot, not the rest of its row.
  if (x > 5 + NameWidth(files_[static_cast<std::size_t>(i)]->DisplayName)) return -1;
  return i;
}

QString TGsRecentFiles::ModifiedText(const TGsRecentFile& file) const {
  // 0 means that no time is known, as before a check has reported.
  if (file.Modified == 0) return ToQString(SRecentNotAvailable);
  const QDateTime when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(file.Modified * 1000));
  return QLocale::system().toString(when, QLocale::ShortFormat);
}

void TGsRecentFiles::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  const int b = openButton_->height();
  QWidget* form = window();
  // Takes the colour of the surrounding window so that the list blends in; as a window of its own
  // it is white.
  const QColor back = form && form != this ? form->palette().color(QPalette::Window) : QColor(Qt::white);
  const QColor shadow = CanvasQColor(SystemColor(16));
  painter.fillRect(0, 0, w + 1, h + 1, back);

  TQtPainterCanvas canvas(&painter);
  canvas.OpaqueText = false;
  canvas.Brush.Style = bsClear;
  canvas.Font.Size = 10;
  canvas.Font.Style = TFontStyles{fsBold};
  canvas.Font.Color = clBlack;
  canvas.TextOut(0, 0, LoadResString(SRecentProjects));

  painter.fillRect(0, 20, w + 1, 20, shadow);
  canvas.Font.Size = 8;
  canvas.Font.Style = TFontStyles{};
  // The headings are written in the background colour, so they stand out from the band in the
  // shadow colour.
  canvas.Font.Color = RGBColor(back.red(), back.green(), back.blue());
  const int headerY = 20 + (20 - canvas.Font.PixelHeight()) / 2;
  canvas.TextOut(5, headerY, LoadResString(SRecentName));
  canvas.TextOut(ModifiedStart(), headerY, LoadResString(SRecentModified));

  // Back to the font in which the names were shortened and measured; in another one they could run
  // into the second column.
  canvas.Font = RecentRowFont();
  for (int i = 0; i < GetCount(); ++i) {
    const TGsRecentFile& file = *files_[static_cast<std::size_t>(i)];
    const int top = 40 + i * RowHeight();
    painter.fillRect(0, top, w + 1, RowHeight(), i % 2 ? CanvasQColor(clBtnFace) : QColor(Qt::white));
    canvas.Font.Color = i == hotIndex_ ? clBlack : SystemColor(16);
    canvas.TextOut(5, top + 2, AnsiToWideCP(file.DisplayName, 0));
    canvas.TextOut(ModifiedStart(), top + 2, FromQString(ModifiedText(file)));
  }
  painter.setPen(shadow);
  painter.setBrush(Qt::NoBrush);
  // The frame runs from the header band down to 10 pixels above the buttons. At height 80 with
  // buttons 30 high it is 19 high and encloses just the band; max keeps it from turning negative
  // on a smaller widget.
  painter.drawRect(0, 20, w - 1, std::max(0, h - b - 10 - 20 - 1));
}

void TGsRecentFiles::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutControls();
}

void TGsRecentFiles::mouseMoveEvent(QMouseEvent* event) {
  const int index = HotIndexAt(event->position().toPoint().x(), event->position().toPoint().y());
  // Repaints only when the pointer enters or leaves a name, not at every move.
  if (index != hotIndex_) {
    hotIndex_ = index;
    update();
  }
  setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// No move event follows once the pointer is outside, so the highlight has to be taken off here.
void TGsRecentFiles::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (hotIndex_ != -1) {
    hotIndex_ = -1;
    update();
  }
}

void TGsRecentFiles::mousePressEvent(QMouseEvent* event) {
  const int index = HotIndexAt(event->position().toPoint().x(), event->position().toPoint().y());
  // Passes the full file name, not the shortened one on display. A press of any mouse button
  // counts.
  if (index >= 0 && OnOpen) OnOpen(*this, files_[static_cast<std::size_t>(index)]->FileName);
}

}  // namespace gs
