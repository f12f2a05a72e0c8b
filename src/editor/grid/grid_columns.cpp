/*
 * Gives the grid's columns their behaviour: what a cell shows for a row, how it is measured,
 * painted and edited, and what the column's menu offers. The grid hands a column a TGridRow,
 * through which it reaches the document row and, in a language column, the translation in that
 * language. TGridCol carries sorting, visibility and menus; text columns draw strings, while value
 * columns let a field paint itself. Reading looks up translations without making them, whereas
 * setting a text may make one. Language columns also keep their width and visibility in the
 * language. The factory at the end registers the fixed columns.
 */
#include "editor/grid/grid_columns.h"

#include <Qt>

#include <cmath>

#include "editor/grid/grid_strings.h"
#include "editor/grid/translation_grid.h"
#include "foundation/language_tables.h"
#include "project/document/document.h"
#include "project/model/items.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "project/options/machine_translation.h"
#include "project/targets/targets.h"
#include "foundation/objects.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

// ---- TGridCol ---------------------------------------------------------------------------------

TGridCol::TGridCol() = default;
TGridCol::~TGridCol() = default;

std::uint8_t TGridCol::GetCharset() const { return kDefaultCharset; }
// Outside a grid the column falls back to the font name of default settings, and to size 10 below.
WideString TGridCol::GetFontName() const { return grid_ ? grid_->GetFontName() : TGridSettings{}.FontName; }
int TGridCol::GetFontSize() const { return grid_ ? grid_->GetFontSize() : 10; }

// The same language for every row, that of the document; columns whose language depends on the row
// override this.
const TLanguage* TGridCol::GetLanguage(const TGridRow& row) const {
  (void)row;
  TDocument* document = grid_ ? grid_->GetDocument() : nullptr;
  return document ? &document->DocumentLanguage() : nullptr;
}

void TGridCol::Entered() {
  // The keyboard is switched just while the option is on and the grid has the focus, so moving the
  // current column from elsewhere leaves the user's layout alone. A column without a focus
  // language passes 0.
  if (!grid_ || !grid_->HasOption(goAutoKeyboard) || !grid_->IsGridFocused()) return;
  const TLanguage* language = GetFocusLanguage();
  grid_->ActivateKeyboardLanguage(language ? language->GetLocaleId() : 0);
}

void TGridCol::Invalidate() {
  if (grid_) grid_->RepaintControl();
}

// Run before each measuring and drawing of text, so a change of wrapping or alignment takes effect
// without further notice. Alignment 1 is right, 2 is centre, and other values add no flag.
void TGridCol::ComputeDrawFlags() {
  drawFlags_ = 0;
  if (WordWrap()) drawFlags_ |= dtWordBreak;
  const std::uint8_t alignment = GetAlignment();
  if (alignment == 1) drawFlags_ |= dtRight;
  if (alignment == 2) drawFlags_ |= dtCenter;
}

void TGridCol::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Kept for the test further down, because rebuilding the columns may renumber them.
  const int formerIndex = index_;
  SetVisibleDirect(visible);
  // Comes after the flag has changed, so that a language column looking for a replacement finds
  // itself already hidden.
  if (!visible) Hidden();
  // Without a grid or a document there is no layout to adjust, and the flag alone is changed.
  if (!grid_ || !grid_->GetDocument()) return;
  sorting_ = gsNone;
  // While the layout waits (a dialog or the desktop shows and hides many
  // columns, or a language column is swapped) the widths stay as they are
  // given; the layout that resumes spreads them.
  if (!grid_->IsLayoutEnabled()) return;
  SetWidth(100);
  grid_->RebuildColumns();
  if (visible) grid_->ResetColumnWidths();
  sorting_ = gsNone;
  // Hiding the last of five columns, index 4, leaves 3 as the highest index, so the current column
  // moves to 3; hiding an earlier column skips this step.
  if (!visible && formerIndex > grid_->GetColumnCount() - 1) grid_->SetCurrentCol(grid_->GetColumnCount() - 1);
  grid_->CellChanged();
}

void TGridCol::SetSorting(std::uint8_t sorting) {
  // Values past gsDescending and the present value are ignored, so the grid is not told to sort
  // again for nothing.
  if (sorting > gsDescending || sorting == sorting_) return;
  if (!grid_) {
    sorting_ = sorting;
    return;
  }
  // Stored before the grid is told, since the grid is handed this column and can read the new
  // order from it.
  sorting_ = sorting;
  grid_->SortingChanged(*this);
}

// The border can be gripped from both neighbours, within a few pixels. With the left edge at 100,
// x from 100 to 104 counts; with the right edge at 200, x from 196 to 199 does. The outer edges of
// the first and last column are excluded, as no neighbour shares them.
bool TGridCol::IsResizeBorderAt(int x) const {
  if (!grid_) return false;
  const int last = grid_->GetColumnCount() - 1;
  if (x - left_ >= 0 && x - left_ < 5 && index_ > 0) return true;
  return GetRight() - x > 0 && GetRight() - x < 5 && index_ < last;
}

// The entries hold a pointer to this column, so the column must outlive the menu.
void TGridCol::BuildPopupMenu(IGsPopupMenu& menu) {
  menu.AddItem({LoadResString(SGridColSortNone), "ColSortNoneMenu", [this] { SortNone(); }, sorting_ == gsNone});
  menu.AddItem(
      {LoadResString(SGridColSortAsc), "ColSortAscMenu", [this] { SortAscending(); }, sorting_ == gsAscending});
  menu.AddItem(
      {LoadResString(SGridColSortDesc), "ColSortDescMenu", [this] { SortDescending(); }, sorting_ == gsDescending});
  menu.AddSeparator();
  if (!IsAlwaysVisible())
    menu.AddItem({LoadResString(SGridColHide), "GridColHide", [this] {
                    // A handler set on the grid takes over the hiding entirely; SetVisible is then
                    // not called from here.
                    if (grid_ && grid_->OnHideColumn)
                      grid_->OnHideColumn(*this);
                    else
                      SetVisible(false);
                  }});
  menu.AddItem({LoadResString(SGridColSelectAll), "ColSelectMenu", [this] {
                  if (grid_) grid_->SelectColumn(*this);
                }});
}

// ---- text cells -------------------------------------------------------------------------------

void TTextCol::DrawText(TCanvas& canvas, const WideString& text, unsigned flags, TRect& rect) {
  rect = canvas.DrawText(text, rect, flags);
}

void TTextCol::Measure(const TGridRow& row, TCanvas& canvas, int& height, int width) {
  const WideString text = GetText(row);
  // An empty text leaves the height as the caller passed it, so the caller must give it a starting
  // value.
  if (text.empty()) return;
  ComputeDrawFlags();
  // Starts with no height: dtCalcRect asks for measuring in place of drawing, and the rectangle
  // that comes back carries the height the text needs at this width.
  TRect rect{0, 0, width, 0};
  DrawText(canvas, text, drawFlags_ | dtNoPrefix | dtCalcRect, rect);
  height = rect.Height();
}

void TTextCol::Paint(const TGridRow& row, TCanvas& canvas, bool printing, int height, int width, int top, int left) {
  (void)printing;
  const WideString text = GetText(row);
  if (text.empty()) return;
  ComputeDrawFlags();
  TRect rect{left, top, left + width, top + height};
  // Uses the flags of Measure without dtCalcRect, so that the text wraps as it did when the height
  // was found.
  DrawText(canvas, text, drawFlags_ | dtNoPrefix, rect);
}

// Does its own wrapping: it first splits the text into lines, then measures or draws them one
// below the other. If the first two pieces of "Form1.Panel1.Button1" fit the width, the lines are
// "Form1.Panel1." and "Button1".
void TPathCol::DrawText(TCanvas& canvas, const WideString& text, unsigned flags, TRect& rect) {
  // Pieces end after each dot; a line breaks only between pieces.
  std::vector<WideString> lines;
  WideString line;
  const int width = rect.Width();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t dot = text.find(u'.', start);
    const std::size_t end = dot == WideString::npos ? text.size() : dot + 1;
    const WideString piece = text.substr(start, end - start);
    // The test for an empty line keeps a piece wider than the column from producing a blank line
    // before it; such a piece gets a line of its own and is not split further.
    if (!line.empty() && canvas.TextWidth(line + piece) > width) {
      lines.push_back(line);
      line = piece;
    } else {
      line += piece;
    }
    start = end;
  }
  if (!line.empty()) lines.push_back(line);
  // The lines are already made, so the canvas must not wrap them again, and the measuring flag is
  // handled by this method itself.
  const unsigned lineFlags = (flags & ~(dtWordBreak | dtCalcRect)) | dtSingleLine;
  int y = rect.Top;
  for (const WideString& l : lines) {
    const int h = canvas.TextHeight(l);
    if (!(flags & dtCalcRect)) canvas.DrawText(l, TRect{rect.Left, y, rect.Right, y + h}, lineFlags);
    y += h;
  }
  // When measuring, the bottom edge is the one result; when drawing, the rectangle stays as given.
  if (flags & dtCalcRect) rect.Bottom = y;
}

// ---- value cells ------------------------------------------------------------------------------

void TFieldCol::Measure(const TGridRow& row, TCanvas& canvas, int& height, int width) {
  TField* field = GetField(row);
  // A row without a value in this column keeps the height the caller passed in.
  if (!field) return;
  const int options = grid_ && grid_->HasOption(goShowHidden) ? kCellShowHidden : 0;
  height = field->MeasureText(canvas, width, GetLanguage(row), options);
}

void TFieldCol::Paint(const TGridRow& row, TCanvas& canvas, bool printing, int height, int width, int top, int left) {
  TField* field = GetField(row);
  if (!field) return;
  int options = 0;
  // A printout gets no options, so focus, selection and the two display settings do not show on
  // paper.
  if (!printing && grid_) {
    if (grid_->IsGridFocused()) options |= kCellFocused;
    if (grid_->IsCellSelected(row.Index(), GetIndex())) options |= kCellSelected;
    if (grid_->HasOption(goShowHidden)) options |= kCellShowHidden;
    if (grid_->HasOption(goShowGraphicName)) options |= kCellShowGraphicName;
  }
  field->Paint(canvas, TRect{left, top, left + width, top + height}, GetLanguage(row), options);
}

// ---- the fixed columns ------------------------------------------------------------------------

namespace {

// The translation of a row in a language, without making one that does
// not exist yet.
TTranslation* GridExistingTranslation(const TRow& row, int index) {
  // An index of -1, which GridLanguageIndex gives for an unknown language, ends here as "no
  // translation".
  if (index < 0 || index >= row.GetTranslationCount()) return nullptr;
  return row.FindTranslation(index);
}

TTranslation* CurrentTranslationOf(const TGrid* grid, const TRow& row) {
  return grid ? GridExistingTranslation(row, grid->CurrentLanguageIndex()) : nullptr;
}

// The translation to change in the current language, made when needed.
TTranslation* EditableCurrentTranslation(const TGrid* grid, const TRow& row) {
  if (!grid) return nullptr;
  const int index = grid->CurrentLanguageIndex();
  if (index < 0 || index >= row.GetTranslationCount()) return nullptr;
  return row.GetTranslation(index);
}

// A decimal number, or nothing for a text that is not one.
bool ParseGridNumber(const WideString& text, int& value) {
  // On failure the value is left untouched, so callers see to their own default. "-12" and "+7"
  // are accepted; an empty text, a lone sign, "12a" or a leading blank is refused.
  const std::string s = WideToUtf8(text);
  if (s.empty()) return false;
  std::size_t pos = 0;
  bool negative = false;
  if (s[0] == '-' || s[0] == '+') {
    negative = s[0] == '-';
    pos = 1;
  }
  if (pos >= s.size()) return false;
  long long v = 0;
  for (; pos < s.size(); ++pos) {
    if (s[pos] < '0' || s[pos] > '9') return false;
    v = v * 10 + (s[pos] - '0');
    // Tested after each digit, so v stays far below the limit of long long however long the text
    // is. The sign is applied later, hence -2147483648 is refused too.
    if (v > 0x7FFFFFFF) return false;
  }
  value = static_cast<int>(negative ? -v : v);
  return true;
}

// Draws the triangle as six strips one pixel high, each a pixel shorter than the one above. With
// right at 100 the first runs from 94 to 100 and the last from 99 to 100.
void DrawCommentMark(TCanvas& canvas, int right, int top) {
  const TColor color = 0x008080FF;
  canvas.Pen.Color = color;
  canvas.Pen.Style = psSolid;
  canvas.Brush.Color = color;
  canvas.Brush.Style = bsSolid;
  // A filled right-angled triangle in the cell's top right corner.
  for (int dy = 0; dy <= 5; ++dy) canvas.FillRect(TRect{right - 6 + dy, top + dy, right, top + dy + 1});
}

}  // namespace

TLanguage* GridLanguageAt(const TDocument* document, int index) {
  if (!document || index < 0 || index >= document->GetLanguageCount()) return nullptr;
  // An EListError from the list counts as "no language", so callers need to test just for nullptr;
  // other exceptions pass through.
  try {
    return document->GetLanguage(index);
  } catch (const EListError&) {
    return nullptr;
  }
}

// Compares pointers, not names or locales, so the language must be the document's own object.
int GridLanguageIndex(const TDocument* document, const TLanguage* language) {
  if (!document || !language) return -1;
  for (int i = 0; i < document->GetLanguageCount(); ++i)
    if (GridLanguageAt(document, i) == language) return i;
  return -1;
}

// Builds the path from below the given node down to the row. For a row "Caption" in Button1,
// inside Panel1, inside the given node, the climb collects Button1 and Panel1, and the result is
// "Panel1.Button1.Caption".
WideString GridContextPath(const TRow& row, const TNode* node) {
  const WideString local = row.GetLocalContext();
  if (!node || node->IsTransient()) return local;
  const TNode* rowNode = row.GetNode();
  std::vector<WideString> names;
  // Stops short of the given node, which is not part of the path; if that node is no ancestor of
  // the row's, the climb runs to the root.
  for (const TNode* n = rowNode; n && n != node; n = n->GetParent()) {
    // The row's own node is taken without asking; for each ancestor the row's node decides whether
    // it belongs in the path. Nodes without a context name are left out.
    if (n == rowNode || rowNode->IncludeInPath(*n)) {
      WideString name = n->GetContextName();
      if (!name.empty()) names.push_back(std::move(name));
    }
  }
  WideString path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += u".";
    path += *it;
  }
  // Names are missing when the row belongs directly to the given node; the local context then
  // stands alone, without a leading dot.
  return path.empty() ? local : path + u"." + local;
}

WideString TIndexCol::GetCaption() const { return LoadResString(SGridColIndex); }
WideString TIndexCol::GetText(const TGridRow& row) const { return Utf8ToWide(std::to_string(row.Index())); }

WideString TDataTypeCol::GetCaption() const { return LoadResString(SGridColDataType); }
WideString TDataTypeCol::GetText(const TGridRow& row) const {
  return row.Row()->GetFieldClass() ? row.Row()->GetFieldTypeName() : WideString();
}

WideString TComponentCol::GetCaption() const { return LoadResString(SGridColComponent); }
WideString TComponentCol::GetText(const TGridRow& row) const { return Utf8ToWide(row.Row()->GetItemTypeName()); }

WideString TPropertyCol::GetCaption() const { return LoadResString(SGridColProperty); }
WideString TPropertyCol::GetText(const TGridRow& row) const { return row.Row()->GetComponentPropertyName(); }

WideString TContextCol::GetCaption() const { return LoadResString(SGridColContext); }
WideString TContextCol::GetText(const TGridRow& row) const {
  return grid_ ? grid_->GetContextPath(row) : row.Row()->GetLocalContext();
}

WideString TNativeCol::GetCaption() const { return LoadResString(SGridColNative); }
TField* TNativeCol::GetField(const TGridRow& row) const { return row.Row()->GetNative(); }
const TLanguage* TNativeCol::GetLanguage(const TGridRow& row) const {
  // Taken from the row's own target, so rows of different targets can each be shown in their own
  // native language; without a target the document's language serves.
  TTarget* target = row.Row()->GetTarget();
  return target ? &target->NativeLanguage() : TGridCol::GetLanguage(row);
}
WideString TNativeCol::GetText(const TGridRow& row) const {
  TField* field = GetField(row);
  return field ? field->GetDisplayText() : WideString();
}
void TNativeCol::PaintOverlay(const TGridRow& row, TCanvas& canvas, bool selected) {
  (void)selected;
  if (!grid_ || row.Row()->GetComment().empty()) return;
  DrawCommentMark(canvas, GetScreenRight(), grid_->GetRowScreenTop(row.Index()));
}
void TNativeCol::BuildPopupMenu(IGsPopupMenu& menu) {
  TDocument* document = grid_ ? grid_->GetDocument() : nullptr;
  if (TTarget* target = document ? document->GetCurrentTarget() : nullptr) {
    IGsPopupMenu::TEntry run{LoadResString(SGridColRun), "GridColRun", [document] { document->RunOriginal(); }};
    // The entry is shown but disabled when the target cannot run; without a current target it is
    // left out.
    run.Enabled = target->CanRunOriginal();
    menu.AddItem(run);
    menu.AddSeparator();
  }
  TGridCol::BuildPopupMenu(menu);
}

WideString TOldNativeCol::GetCaption() const { return LoadResString(SGridColOldNative); }
TField* TOldNativeCol::GetField(const TGridRow& row) const { return row.Row()->GetOldNative(); }
const TLanguage* TOldNativeCol::GetLanguage(const TGridRow& row) const {
  TTarget* target = row.Row()->GetTarget();
  return target ? &target->NativeLanguage() : TGridCol::GetLanguage(row);
}
WideString TOldNativeCol::GetText(const TGridRow& row) const {
  TField* field = GetField(row);
  return field ? field->GetDisplayText() : WideString();
}

// ---- translation columns ----------------------------------------------------------------------

TTranslationCol::TTranslationCol(TLanguage* language) : language_(language) {
  if (language_) {
    // Calls the base versions by name: the overrides of this class would write the values just
    // read straight back to the language.
    TGridCol::SetVisibleDirect(language_->GetColumnVisible());
    TGridCol::SetWidth(language_->GetColumnWidth());
  }
}

// Looked up on each call instead of being stored, so the column stays right when the document's
// languages change places.
int TTranslationCol::LanguageIndex() const { return GridLanguageIndex(grid_ ? grid_->GetDocument() : nullptr, language_); }

std::uint8_t TTranslationCol::GetAlignment() const { return language_ && language_->IsRightToLeft() ? 1 : 0; }

WideString TTranslationCol::GetCaption() const {
  if (!language_) return {};
  WideString name = language_->GetDisplayName(false);
  return name.empty() ? language_->GetLanguageName() : name;
}

bool TTranslationCol::IsReadOnly() const {
  TDocument* document = grid_ ? grid_->GetDocument() : nullptr;
  // The document's current language is the one that can be edited. Entered makes this column's
  // language current, so a column becomes writable when the user moves into it.
  return !document || document->GetCurrentLanguage() != language_;
}

std::uint8_t TTranslationCol::GetCharset() const {
  if (!language_) return kDefaultCharset;
  const std::uint32_t codePage = language_->GetCodePage();
  const std::uint8_t charset = codePage ? CodePageCharset(codePage) : kDefaultCharset;
  // The default charset covers both a language without a code page and a code page for which 0
  // comes back.
  return charset ? charset : kDefaultCharset;
}

WideString TTranslationCol::GetFontName() const {
  // Name and size fall back separately: a language font with a name but no size still uses the
  // grid's size.
  if (language_ && !language_->Font.IsDefault() && !language_->Font.Name.empty())
    return Utf8ToWide(language_->Font.Name);
  return TGridCol::GetFontName();
}

int TTranslationCol::GetFontSize() const {
  // The size is rounded to a whole number; in the usual rounding mode halves go to the even
  // neighbour, so 10.5 gives 10 and 11.5 gives 12.
  if (language_ && !language_->Font.IsDefault() && language_->Font.Size > 0)
    return static_cast<int>(std::nearbyint(language_->Font.Size));
  return TGridCol::GetFontSize();
}

TTranslation* TTranslationCol::GetTranslation(const TRow& row) const {
  return GridExistingTranslation(row, LanguageIndex());
}

TField* TTranslationCol::GetField(const TGridRow& row) const {
  TTranslation* translation = GetTranslation(*row.Row());
  return translation ? translation->GetValue() : nullptr;
}

// The native value does not depend on whether the row already has a translation in this language.
TField* TTranslationCol::GetEditModel(const TGridRow& row) const { return row.Row()->GetNative(); }

WideString TTranslationCol::GetText(const TGridRow& row) const {
  TField* field = GetField(row);
  return field ? field->GetDisplayText() : WideString();
}

const TLanguage* TTranslationCol::GetFocusLanguage() const {
  TDocument* document = grid_ ? grid_->GetDocument() : nullptr;
  return document ? document->GetCurrentLanguage() : nullptr;
}

void TTranslationCol::SetText(const TGridRow& row, const WideString& text) {
  // Also vouches for the grid and the language index used below, since a column without a grid or
  // document counts as read-only.
  if (IsReadOnly()) return;
  TTranslation* translation = row.Row()->GetTranslation(LanguageIndex());
  // Must come before GetValue, because a translation just made may not have a value yet.
  translation->CreateValue();
  translation->GetValue()->SetDisplayText(text);
  // During an edit in the cell the change is not announced from here; a text set in another way is
  // announced at once.
  if (!grid_->IsEditing()) translation->GetValue()->Changed();
}

void TTranslationCol::ClearCell(const TGridRow& row) {
  if (IsReadOnly()) return;
  TTranslation* translation = GetTranslation(*row.Row());
  // Clearing does not make a translation: where there is no value, there is nothing to clear or
  // announce.
  if (!translation || !translation->GetValue()) return;
  translation->GetValue()->Clear();
  translation->GetValue()->Changed();
}

void TTranslationCol::CellEntered(const TGridRow& row) {
  if (TTranslation* translation = GetTranslation(*row.Row())) translation->ApplySelectStatus();
}

// Compares the native width a with the translated width b and returns a blue that deepens the
// further b exceeds the limit. With a 100, b 200 and threshold 20 the limit is 120; the root of
// 120/200 times 256 is cut to 198, less 1 is 197, and the shade is (197, 197, 255). Up to b 120
// there is no shade.
TColor TTranslationCol::LongTextShade(int a, int b, int threshold) {
  const double x = (threshold + 100) / 100.0;
  if (b <= 0 || !(b > a * x)) return clNone;
  const int v = static_cast<int>(std::trunc(std::sqrt(a * x / b) * 256)) - 1;
  const int byte = v & 0xFF;
  return RGBColor(byte, byte, 255);
}

WideString TTranslationCol::StatusMark(TTranslationStatus status, int percent) {
  if (status == tsNotReady) return {};
  // An incomplete automatic translation shows its percentage, such as "b 75"; at 100 percent it
  // gets the first letter of its status name like the others.
  if (status == tsAutoTranslated && percent < 100) return Format(u"b %d", {percent});
  const WideString& name = TranslationStatusNames[status];
  return name.empty() ? WideString() : name.substr(0, 1);
}

void TTranslationCol::PaintBackground(const TGridRow& row, TCanvas& canvas) {
  if (!grid_) return;
  TTranslation* translation = GetTranslation(*row.Row());
  if (!translation) return;
  const TRect cell{GetScreenLeft(), grid_->GetRowScreenTop(row.Index()), GetScreenRight(),
                   grid_->GetRowScreenTop(row.Index()) + grid_->GetRowHeight(row.Index())};
  if (row.Row()->IsString() && grid_->HasOption(goMarkLong) && !translation->IsValueEmpty()) {
    // The cell's font has to be set first, because both widths are measured with it. That the
    // translation's value is not empty was checked above, so it can be read below without a test.
    grid_->ApplyCellFont(canvas, *this, row);
    const int a = canvas.TextWidth(row.Row()->GetNative() ? row.Row()->GetNative()->GetDisplayText() : WideString());
    const int b = canvas.TextWidth(translation->GetValue()->GetDisplayText());
    const TColor shade = LongTextShade(a, b, grid_->GetLongThreshold());
    if (shade != clNone) {
      canvas.Brush.Style = bsSolid;
      canvas.Brush.Color = shade;
      canvas.FillRect(cell);
    }
  }
  // Filled after the length shade, so a hidden translation covers it.
  if (translation->IsHidden()) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = 0x00F3F3F3;
    canvas.FillRect(cell);
  }
}

void TTranslationCol::PaintOverlay(const TGridRow& row, TCanvas& canvas, bool selected) {
  if (!grid_) return;
  TTranslation* translation = GetTranslation(*row.Row());
  if (!translation) return;
  const int top = grid_->GetRowScreenTop(row.Index());
  if (!translation->GetComment().empty()) DrawCommentMark(canvas, GetScreenRight(), top);
  const TTranslationStatus status = translation->GetStatus();
  const WideString mark = StatusMark(status, translation->GetPercent());
  if (mark.empty()) return;
  // Indexed by the status value, so a status added to the enumeration needs a colour here as well.
  static const TColor kStatusColors[6] = {0, 0x00FF0000, 0x00FF3030, 0x00FF6060, 0x00FF9090, 0x00FFB0B0};
  canvas.Font.Size = 6;
  canvas.Font.Style = TFontStyles{};
  // In a selected cell the mark keeps the colour the canvas already has.
  if (!selected) canvas.Font.Color = kStatusColors[status];
  canvas.Brush.Style = bsClear;
  // Sets the mark two pixels from the right edge. Its width is measured after the small font is
  // chosen, or the mark would be out of place.
  canvas.TextOut(GetScreenRight() - canvas.TextWidth(mark) - 2, top, mark);
}

void TTranslationCol::Hidden() {
  TDocument* document = grid_ ? grid_->GetDocument() : nullptr;
  // Hiding matters for the current language alone: it is the one being edited, so the role passes
  // to a language whose column is still visible.
  if (!document || document->GetCurrentLanguage() != language_) return;
  for (int i = 0; i < document->GetLanguageCount(); ++i) {
    TTranslationCol* column = grid_->FindLanguageColumn(GridLanguageAt(document, i));
    if (column && column != this && column->IsVisible()) document->SelectLanguage(i);
  }
}

void TTranslationCol::Entered() {
  TDocument* document = grid_ ? grid_->GetDocument() : nullptr;
  const int index = LanguageIndex();
  // Done before the base method, which picks the keyboard by the document's current language. The
  // comparison avoids selecting a language that is already current.
  if (document && index >= 0 && document->GetCurrentLanguageIndex() != index) document->SetCurrentLanguage(index);
  TGridCol::Entered();
}

void TTranslationCol::SetWidth(int width) {
  TGridCol::SetWidth(width);
  // Stores the width the base class ended up with, which need not be the one asked for.
  if (language_) language_->SetColumnWidth(GetWidth());
}

void TTranslationCol::SetVisibleDirect(bool visible) {
  TGridCol::SetVisibleDirect(visible);
  // Kept in the language, from which the constructor reads it back when a column is next made for
  // that language.
  if (language_) language_->SetColumnVisible(visible);
}

void TTranslationCol::BuildPopupMenu(IGsPopupMenu& menu) {
  TDocument* document = grid_ ? grid_->GetDocument() : nullptr;
  const int index = LanguageIndex();
  // These commands appear just in the current language's column. Several of them, such as building
  // or filling in the pseudo translation, name no language and act through the document.
  if (document && document->GetCurrentLanguage() == language_ && index >= 0) {
    menu.AddItem({LoadResString(SGridColBuild), "GridColBuild", [document] { document->Build(); }});
    TTarget* target = document->GetCurrentTarget();
    if (target) {
      IGsPopupMenu::TEntry run{LoadResString(SGridColRun), "GridColRun", [document] { document->RunLocalized(); }};
      run.Enabled = target->CanRunLocalized();
      menu.AddItem(run);
    }
    menu.AddSeparator();
    // The entries below keep the index as it is now, so the menu has to be built afresh once the
    // languages change order.
    IGsPopupMenu& translate = menu.AddSubmenu(LoadResString(SGridColTranslate), "ColTranslateMenu");
    translate.AddItem({LoadResString(SGridColTranslateMemory), "ColTranslateUsingTranslationMemoryMenu",
                       [document, index] { document->TranslateWithMemory(index); }});
    TMachineTranslators* translators = GlobalMachineTranslators();
    // Machine translation is offered just when there is a target to supply the native language and
    // a translator handles the pair.
    if (target && translators &&
        translators->CanTranslate(target->NativeLanguage().GetFullLocaleCode(), language_->GetFullLocaleCode()))
      translate.AddItem({LoadResString(SGridColTranslateMachine), "ColTranslateUsingMachineTranslationMenu",
                         [document, index] { document->MachineTranslate(index); }});
    translate.AddItem({LoadResString(SGridColTranslateDuplicates), "ColTranslateDuplicatesMenu",
                       [document, index] { document->TranslateDuplicates(index, TRowStatuses{}); }});
    menu.AddItem({LoadResString(SGridColFillPseudo), "ColFillPseudoTranslationMenu",
                  [document] { document->FillPseudoTranslation(); }});
    if (language_->Pseudo)
      menu.AddItem({LoadResString(SGridColRemovePseudo), "ColRemovePseudoTranslationMenu",
                    [document] { document->RemovePseudoTranslation(); }});
    menu.AddItem({LoadResString(SGridColImport), "GridColImport", [document] { document->Import(); }});
    menu.AddSeparator();
    menu.AddItem({LoadResString(SGridColProperties), "ColPropertiesMenu",
                  [document] { document->EditLanguageProperties(nullptr); }});
    menu.AddSeparator();
  }
  TGridCol::BuildPopupMenu(menu);
}

// ---- comment, status and row-setting columns -------------------------------------------------

WideString TTranslationCommentCol::GetCaption() const { return LoadResString(SGridColTranslationComment); }
WideString TTranslationCommentCol::GetText(const TGridRow& row) const {
  TTranslation* translation = CurrentTranslationOf(grid_, *row.Row());
  return translation ? translation->GetComment() : WideString();
}
void TTranslationCommentCol::SetText(const TGridRow& row, const WideString& text) {
  // Unlike GetText this may make the translation, so that a comment can be stored before the row
  // is translated.
  if (TTranslation* translation = EditableCurrentTranslation(grid_, *row.Row())) translation->SetComment(text);
}

WideString TTranslationStatusCol::GetCaption() const { return LoadResString(SGridColTranslationStatus); }
WideString TTranslationStatusCol::GetText(const TGridRow& row) const {
  TTranslation* translation = CurrentTranslationOf(grid_, *row.Row());
  // A translation without text has a status as well, but the cell stays blank until there is a
  // value.
  if (!translation || translation->IsValueEmpty()) return {};
  return TranslationStatusNames[translation->GetStatus()];
}
void TTranslationStatusCol::CellEntered(const TGridRow& row) {
  if (TTranslation* translation = CurrentTranslationOf(grid_, *row.Row())) translation->ApplySelectStatus();
}
void TTranslationStatusCol::KeyDown(const TGridRow& row, int key, int shift) {
  (void)shift;
  if (key != Qt::Key_Space && key != 229) return;
  // Rows not translated keep their status, and the cycling works on an existing translation
  // without making one.
  if (!row.Row()->IsTranslated()) return;
  if (TTranslation* translation = CurrentTranslationOf(grid_, *row.Row())) {
    translation->CycleStatus();
    Invalidate();
  }
}

bool TRowSettingCol::IsReadOnly() const {
  TDocument* document = grid_ ? grid_->GetDocument() : nullptr;
  // These settings belong to the row, not to a language, so the current language plays no part; an
  // exchanged document locks them.
  return !document || document->IsExchanged();
}

WideString TRowLimitCol::GetText(const TGridRow& row) const {
  const int value = GetLimit(*row.Row());
  // A limit of 0 means none and shows as a blank cell.
  return value == 0 ? WideString() : Utf8ToWide(std::to_string(value));
}
void TRowLimitCol::SetText(const TGridRow& row, const WideString& text) {
  if (IsReadOnly()) return;
  int value = 0;
  // A text that is not a number removes the limit: "80" sets 80, while an empty text or "abc" sets
  // 0, as ClearCell does.
  if (!ParseGridNumber(text, value)) value = 0;
  SetLimit(*row.Row(), value);
}
void TRowLimitCol::ClearCell(const TGridRow& row) {
  if (!IsReadOnly()) SetLimit(*row.Row(), 0);
}

WideString TMaxCharsCol::GetCaption() const { return LoadResString(SGridColMaxChars); }
int TMaxCharsCol::GetLimit(const TRow& row) const { return row.GetMaxChars(); }
void TMaxCharsCol::SetLimit(TRow& row, int value) const { row.SetMaxChars(value); }

WideString TMaxPixelsCol::GetCaption() const { return LoadResString(SGridColMaxPixels); }
int TMaxPixelsCol::GetLimit(const TRow& row) const { return row.GetMaxPixels(); }
void TMaxPixelsCol::SetLimit(TRow& row, int value) const { row.SetMaxPixels(value); }

WideString TMessageStringCol::GetCaption() const { return LoadResString(SGridColMessageString); }
WideString TMessageStringCol::GetText(const TGridRow& row) const {
  switch (row.Row()->GetMessageString()) {
    case msYes: return u"Yes";
    case msNo: return u"No";
    default: return {};
  }
}
void TMessageStringCol::SetText(const TGridRow& row, const WideString& text) {
  if (IsReadOnly()) return;
  int value = 0;
  // Expects the number of a TMessageString value, not the word GetText shows. Other text goes back
  // to automatic, and a number outside 0 to 2, such as 3, changes nothing.
  if (!ParseGridNumber(text, value)) {
    row.Row()->SetMessageString(msAutomatic);
    return;
  }
  if (value >= 0 && value <= 2) row.Row()->SetMessageString(static_cast<TMessageString>(value));
}
void TMessageStringCol::ClearCell(const TGridRow& row) {
  if (!IsReadOnly()) row.Row()->SetMessageString(msAutomatic);
}

WideString TRowCommentCol::GetCaption() const { return LoadResString(SGridColRowComment); }
WideString TRowCommentCol::GetText(const TGridRow& row) const { return row.Row()->GetComment(); }
void TRowCommentCol::SetText(const TGridRow& row, const WideString& text) {
  if (!IsReadOnly()) row.Row()->SetComment(text);
}

WideString TRowStatusCol::GetCaption() const { return LoadResString(SGridColRowStatus); }
WideString TRowStatusCol::GetText(const TGridRow& row) const { return RowStatusNames[row.Row()->GetStatus()]; }
void TRowStatusCol::KeyDown(const TGridRow& row, int key, int shift) {
  (void)shift;
  if (key != Qt::Key_Space || IsReadOnly()) return;
  // The space key switches between new and in use; a row with another status is left as it is and
  // not repainted.
  const TRowStatus status = row.Row()->GetStatus();
  if (status == rsNew) row.Row()->SetStatus(rsInUse);
  else if (status == rsInUse) row.Row()->SetStatus(rsNew);
  else return;
  Invalidate();
}

// ---- the factory ------------------------------------------------------------------------------

void TGridColFactory::Register(TGridColClass columnClass) {
  // Names must be unique as well as classes; the string_view compares the characters, where two
  // plain pointers would compare addresses. The exception comes before the list is changed.
  for (TGridColClass c : classes_)
    if (c == columnClass || std::string_view(c->Name) == columnClass->Name)
      throw Exception(SGridColumnRegistered, {columnClass->Name});
  classes_.push_back(columnClass);
}

TGridColFactory& GridColFactory() {
  // Filled on the first call and shared from then on, so classes registered later join the same
  // list. The language columns are not among these, as their constructor takes a language.
  static TGridColFactory factory = [] {
    TGridColFactory f;
    f.Register(GridColClassOf<TIndexCol>());
    f.Register(GridColClassOf<TDataTypeCol>());
    f.Register(GridColClassOf<TComponentCol>());
    f.Register(GridColClassOf<TPropertyCol>());
    f.Register(GridColClassOf<TContextCol>());
    f.Register(GridColClassOf<TNativeCol>());
    f.Register(GridColClassOf<TOldNativeCol>());
    f.Register(GridColClassOf<TTranslationCommentCol>());
    f.Register(GridColClassOf<TTranslationStatusCol>());
    f.Register(GridColClassOf<TMaxCharsCol>());
    f.Register(GridColClassOf<TMaxPixelsCol>());
    f.Register(GridColClassOf<TMessageStringCol>());
    f.Register(GridColClassOf<TRowCommentCol>());
    f.Register(GridColClassOf<TRowStatusCol>());
    return f;
  }();
  return factory;
}

}  // namespace gs
