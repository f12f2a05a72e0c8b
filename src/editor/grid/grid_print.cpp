// Printing the grid's rows: pages of equally wide columns, the captions in
// bold on every page, rows never split across pages.
#include <cmath>

#include "editor/grid/grid_strings.h"
#include "editor/grid/translation_grid.h"
#include "project/document/document.h"
#include "project/document/document_commands.h"
#include "project/document/task.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

// Each row goes through three steps: it is measured across the visible columns, moved to a new
// page if it does not fit, and then painted with one shared height. Bit 1 of flags puts the
// project and target lines above the captions, bit 2 a page number at the foot. The early return
// also keeps the column count, a divisor below, from being zero.
void TGrid::Print(IPagePrinter& printer, int flags) {
  if (!document_ || visibleColumns_.empty()) return;
  TCanvas& canvas = printer.Canvas();
  const TRect page = printer.PageRect();
  ApplyGridFont(canvas);
  const int pad = canvas.TextWidth(u" ");
  const int vpad = pad / 2;
  const int line = canvas.TextHeight(u" ");
  const int columns = GetColumnCount();
  const int printWidth = page.Width();
  // Rounded to whole units: a page 1000 wide with 3 columns gives 333 each.
  const int w = static_cast<int>(std::lround(static_cast<double>(printWidth) / columns));
  const bool numbers = (flags & 2) != 0;
  int pageNumber = 0;
  int y = 0;
  int headerTop = 0;
  int bottom = page.Bottom;

  auto horizontalLine = [&](int at) {
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psSolid;
    canvas.MoveTo(page.Left, at);
    canvas.LineTo(page.Left + printWidth, at);
  };
  // Draws the vertical rules from the caption row down to y, one more than there are columns. It
  // has to run before startPage, which moves both headerTop and y.
  auto finishPage = [&] {
    canvas.Pen.Color = clBlack;
    for (int i = 0; i <= columns; ++i) {
      canvas.MoveTo(page.Left + i * w, headerTop);
      canvas.LineTo(page.Left + i * w, y);
    }
  };
  auto startPage = [&] {
    ++pageNumber;
    // The first page is taken as already open, so a new one is requested from the second on.
    if (pageNumber > 1) printer.NewPage();
    y = page.Top;
    // The last cell painted may have left its own font and colour on the canvas.
    ApplyGridFont(canvas);
    canvas.Font.Color = clWindowText;
    canvas.Brush.Style = bsClear;
    if (flags & 1) {
      canvas.TextOut(page.Left, y, Format(SGridPrintProject, {document_->GetFileName()}));
      y += line;
      canvas.TextOut(page.Left, y, Format(SGridPrintTarget, {node_ ? node_->GetName() : WideString()}));
      y += 2 * line;
    }
    headerTop = y;
    horizontalLine(y);
    canvas.Font.Style = TFontStyles{fsBold};
    for (int i = 0; i < columns; ++i)
      canvas.DrawText(visibleColumns_[static_cast<std::size_t>(i)]->GetCaption(),
                      TRect{page.Left + i * w + pad, y + vpad, page.Left + (i + 1) * w - pad, y + vpad + line},
                      dtSingleLine | dtNoPrefix);
    canvas.Font.Style = TFontStyles{};
    y += line + 2 * vpad;
    horizontalLine(y);
    bottom = page.Bottom;
    if (numbers) {
      const WideString text = Format(SGridPrintPage, {pageNumber});
      const int height = canvas.TextHeight(text);
      canvas.TextOut(page.Left + (printWidth - canvas.TextWidth(text)) / 2, page.Bottom - height, text);
      // Keeps twice the number's height free: with Bottom 3000 and a height of 40 the number
      // starts at 2960 and rows end by 2920.
      bottom = page.Bottom - 2 * height;
    }
  };

  TTask* task = GlobalTask();
  startPage();
  for (int r = 0; r < GetRowCount(); ++r) {
    const TGridRow& row = rows_[static_cast<std::size_t>(r)];
    int tallest = 0;
    for (TGridCol* column : visibleColumns_) {
      if (column->GetText(row).empty()) continue;
      ApplyGridFont(canvas);
      ApplyCellFont(canvas, *column, row);
      int height = 0;
      column->Measure(row, canvas, height, w - 2 * pad);
      tallest = std::max(tallest, height);
    }
    // The second condition holds once a row stands below the captions. Without it, a row taller
    // than the page would leave a page of captions alone before it.
    if (y + tallest + 2 * vpad > bottom && y > headerTop + line + 2 * vpad) {
      finishPage();
      startPage();
    }
    for (int i = 0; i < columns; ++i) {
      TGridCol* column = visibleColumns_[static_cast<std::size_t>(i)];
      if (column->GetText(row).empty()) continue;
      ApplyGridFont(canvas);
      ApplyCellFont(canvas, *column, row);
      canvas.Font.Color = clWindowText;
      canvas.Brush.Style = bsClear;
      column->Paint(row, canvas, true, tallest, w - 2 * pad, y + vpad, page.Left + i * w + pad);
    }
    y += tallest + 2 * vpad;
    horizontalLine(y);
    // Checked after the row is complete, so a cancelled print still gets its vertical rules from
    // finishPage.
    if (task && task->IsCancelled()) break;
  }
  finishPage();
}

}  // namespace gs
