/*
 * Keeps the grid's selection as one live rectangle, spanned by an anchor and a moving corner, plus
 * a list of kept rectangles, and derives from them a bounding box that the loops here walk. The
 * XML form stores cell indexes relative to that box, so the same document can be written back at
 * another position. Pasting it reads the shape, moves it to the target and takes a snapshot before
 * and after writing, which together form the undo event. The grid's commands hand over to the cell
 * editor while one is active; otherwise they work on the selection, and cut and clear record its
 * XML before emptying any cell.
 */
#include "editor/grid/grid_selection.h"

#include <sstream>

#include "editor/grid/grid_cell_edit.h"
#include "editor/grid/grid_events.h"
#include "editor/grid/translation_grid.h"
#include "foundation/code_pages.h"
#include "foundation/xml_document.h"
#include "foundation/xml_helpers.h"
#include "foundation/string_utils.h"
#include "platform/unicode.h"
#include "platform/dialog_registry.h"
#include "project/document/document.h"
#include "project/model/fields.h"
#include "project/model/rows.h"

namespace gs {

// ---- areas ------------------------------------------------------------------------------------

void TGridArea::Shift(int dx, int dy) {
  Left += dx;
  Right += dx;
  Top += dy;
  Bottom += dy;
}

void TGridArea::Assign(const TGsObject& source) {
  const auto& s = GsCast<TGridArea>(source);
  Left = s.Left;
  Top = s.Top;
  Right = s.Right;
  Bottom = s.Bottom;
}

// An object of another type makes the cast yield null and so compares as unequal.
bool TGridArea::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TGridArea*>(&other);
  return o && o->Left == Left && o->Top == Top && o->Right == Right && o->Bottom == Bottom;
}

void TGridArea::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteInt64(u"left", Left);
  attributes.WriteInt64(u"top", Top);
  attributes.WriteInt64(u"right", Right);
  attributes.WriteInt64(u"bottom", Bottom);
}

// A missing attribute reads as 0, the same value a new area starts with.
void TGridArea::ReadFromTag(TGsXmlTag& tag) {
  Left = static_cast<int>(tag.Attributes.ReadInt64(u"left", 0));
  Top = static_cast<int>(tag.Attributes.ReadInt64(u"top", 0));
  Right = static_cast<int>(tag.Attributes.ReadInt64(u"right", 0));
  Bottom = static_cast<int>(tag.Attributes.ReadInt64(u"bottom", 0));
}

// ---- shape ------------------------------------------------------------------------------------

void TGridSelection::Update() {
  // The corner may lie on any side of the anchor, so the bounds are sorted here. Anchor column 5,
  // row 2 and corner column 3, row 7 give left 3, top 2, right 5, bottom 7.
  dragArea_ = TGridArea(std::min(anchorCol_, cornerCol_), std::min(anchorRow_, cornerRow_),
                        std::max(anchorCol_, cornerCol_), std::max(anchorRow_, cornerRow_));
  left_ = dragArea_.Left;
  top_ = dragArea_.Top;
  right_ = dragArea_.Right;
  bottom_ = dragArea_.Bottom;
  // The box can cover cells that no area holds: areas 0,0 to 1,1 and 4,5 to 4,5 select 5 cells,
  // but the box spans 5 columns by 6 rows. Code that walks the box must therefore still ask
  // ContainsRow and ContainsCell.
  for (const auto& area : areas_) {
    left_ = std::min(left_, area->Left);
    top_ = std::min(top_, area->Top);
    right_ = std::max(right_, area->Right);
    bottom_ = std::max(bottom_, area->Bottom);
  }
  grid_.RepaintControl();
}

// Replaces only the live rectangle; areas kept by StartNewArea stay selected.
void TGridSelection::SetArea(int anchorCol, int anchorRow, int cornerCol, int cornerRow) {
  anchorCol_ = anchorCol;
  anchorRow_ = anchorRow;
  cornerCol_ = cornerCol;
  cornerRow_ = cornerRow;
  Update();
}

void TGridSelection::SelectCurrent() {
  // Must come before SetArea, whose Update would otherwise count the old areas into the box.
  areas_.clear();
  SetArea(grid_.GetCurrentColIndex(), grid_.GetCurrentRowIndex(), grid_.GetCurrentColIndex(),
          grid_.GetCurrentRowIndex());
}

// Collapses the live rectangle to the current cell but, unlike SelectCurrent, keeps the extra
// areas.
void TGridSelection::SetAnchorToCurrent() {
  SetArea(grid_.GetCurrentColIndex(), grid_.GetCurrentRowIndex(), grid_.GetCurrentColIndex(),
          grid_.GetCurrentRowIndex());
}

// The anchor stays put, so the rectangle can flip to its other side as the current cell moves past
// it.
void TGridSelection::ExtendToCurrent() {
  cornerCol_ = grid_.GetCurrentColIndex();
  cornerRow_ = grid_.GetCurrentRowIndex();
  Update();
}

// Stores a copy of the live rectangle, which itself stays as it is until the anchor or corner next
// moves. Until then the two overlap, which does no harm because the Contains methods stop at the
// first match.
void TGridSelection::StartNewArea() {
  areas_.push_back(std::make_unique<TGridArea>(dragArea_.Left, dragArea_.Top, dragArea_.Right, dragArea_.Bottom));
  Update();
}

bool TGridSelection::ContainsCell(int col, int row) const {
  if (dragArea_.ContainsCell(col, row)) return true;
  for (const auto& area : areas_)
    if (area->ContainsCell(col, row)) return true;
  return false;
}

// True as soon as one area spans the row, whatever its columns; this is how rows in the gap
// between two areas are told apart.
bool TGridSelection::ContainsRow(int row) const {
  if (dragArea_.ContainsRow(row)) return true;
  for (const auto& area : areas_)
    if (area->ContainsRow(row)) return true;
  return false;
}

void TGridSelection::MoveTo(int newLeft, int newTop) {
  // Both distances are taken before the box changes. A box at left 2, top 3 moved to 5, 1 shifts
  // every area by 3 and -2, so their positions relative to each other are kept.
  const int dx = newLeft - left_;
  const int dy = newTop - top_;
  left_ += dx;
  right_ += dx;
  top_ += dy;
  bottom_ += dy;
  dragArea_.Shift(dx, dy);
  for (auto& area : areas_) area->Shift(dx, dy);
}

// ---- XML --------------------------------------------------------------------------------------

AnsiString TGridSelection::ToXml() const {
  std::ostringstream stream;
  TGsXmlFile file;
  file.BeginWriteStream(stream);
  file.WriteStartTag(u"selection");
  // The box and the areas are written in grid coordinates; only the row and cell indexes below are
  // relative.
  file.WriteIntegerElement(u"left", left_);
  file.WriteIntegerElement(u"top", top_);
  file.WriteIntegerElement(u"right", right_);
  file.WriteIntegerElement(u"bottom", bottom_);
  dragArea_.WriteToXml(file, u"drag");
  for (const auto& area : areas_) area->WriteToXml(file, u"item");
  for (int row = top_; row <= bottom_; ++row) {
    // The box may reach past the last row, for example after a paste near the end of the grid, so
    // rows are checked before GetRow.
    if (!ContainsRow(row) || row < 0 || row >= grid_.GetRowCount()) continue;
    const TGridRow& gridRow = grid_.GetRow(row);
    TGsXmlAttributes rowAttributes;
    // With top 4, row 6 gets index 2; WriteCells adds its own origin back.
    rowAttributes.WriteInt64(u"index", row - top_, 0, false);
    file.WriteStartTag(u"row", &rowAttributes);
    for (int col = left_; col <= right_; ++col) {
      TGridCol* column = grid_.GetColumn(col);
      if (!column || !ContainsCell(col, row)) continue;
      TGsXmlAttributes attributes;
      attributes.WriteInt64(u"index", col - left_, 0, false);
      // A cell backed by a field is stored as that object with its class name, so that WriteCells
      // can create it again; other cells keep only their text.
      if (TField* field = column->GetField(gridRow)) {
        attributes.WriteString(u"class", Utf8ToWide(field->ClassName()), u"", false);
        field->WriteToXml(file, u"field", &attributes);
      } else {
        file.WriteTextElementWithAttributes(u"text", column->GetText(gridRow), &attributes);
      }
    }
    file.WriteEndTag();
  }
  file.WriteEndTag();
  file.EndWrite();
  return stream.str();
}

// Elements with content and empty ones alike.
static bool IsElement(const TGsXmlTag& tag) { return tag.Kind == xnElement || tag.Kind == xnEmptyElement; }

TGsXmlTag* ParseGridXml(TGsXmlFile& file, const AnsiString& xml) {
  // Clipboard data comes from outside: predefined entities only, no DTD.
  file.EntityKinds = TGsXmlEntityKinds{ekPredefined};
  file.IgnoreExternalDtd = true;
  // Failure can arrive as a false result or as an XMLException; both become nullptr, so callers
  // need a single test.
  try {
    if (!file.LoadFromString(xml)) return nullptr;
  } catch (const XMLException&) {
    return nullptr;
  }
  return file.Root;
}

void TGridSelection::ReadGeometry(TGsXmlTag& root) {
  // A missing element or one that is not a decimal number counts as 0.
  auto integer = [&root](const char16_t* name) {
    TGsXmlTag* tag = root.FindTag(name);
    std::int64_t value = 0;
    return tag && xml_detail::ParseDecimal(WideTrimCopy(tag->Value), value) ? static_cast<int>(value) : 0;
  };
  left_ = integer(u"left");
  top_ = integer(u"top");
  right_ = integer(u"right");
  bottom_ = integer(u"bottom");
  // Reset first, so that a document without a drag element does not keep the previous rectangle.
  dragArea_ = TGridArea();
  if (TGsXmlTag* drag = root.FindTag(u"drag")) dragArea_.ReadFromTag(*drag);
  areas_.clear();
  for (int i = 0; i < root.ChildCount(); ++i) {
    TGsXmlTag* child = root.GetChild(i);
    if (!IsElement(*child) || child->Name != u"item") continue;
    auto area = std::make_unique<TGridArea>();
    area->ReadFromTag(*child);
    areas_.push_back(std::move(area));
  }
}

void TGridSelection::WriteCells(TGsXmlTag& root, int originCol, int originRow) {
  for (int i = 0; i < root.ChildCount(); ++i) {
    TGsXmlTag* rowTag = root.GetChild(i);
    if (!IsElement(*rowTag) || rowTag->Name != u"row") continue;
    const int row = originRow + static_cast<int>(rowTag->Attributes.ReadInt64(u"index", 0));
    // Stopping here relies on rows being in ascending order, as ToXml writes them. A row above the
    // grid is only skipped, since later ones may still fall inside.
    if (row >= grid_.GetRowCount()) break;
    if (row < 0) continue;
    TGridRow& gridRow = grid_.GetRow(row);
    for (int j = 0; j < rowTag->ChildCount(); ++j) {
      TGsXmlTag* cell = rowTag->GetChild(j);
      if (!IsElement(*cell)) continue;
      const int col = originCol + static_cast<int>(cell->Attributes.ReadInt64(u"index", 0));
      // The same order is relied on for columns. With origin 3, a cell of index 2 goes to column
      // 5.
      if (col >= grid_.GetColumnCount()) break;
      if (col < 0 || grid_.IsCellReadOnly(col, row)) continue;
      TGridCol* column = grid_.GetColumn(col);
      if (cell->Name == u"text") {
        column->SetText(gridRow, cell->GetText());
      } else if (cell->Name == u"field") {
        const WideString className = cell->Attributes.ReadString(u"class");
        if (className.empty()) continue;
        // An unknown class stops the paste with the class library's error.
        std::unique_ptr<TField> value = CreateFieldByName(WideToUtf8(className));
        value->ReadFromXml(*cell);
        TField* target = column->GetField(gridRow);
        // Only a field of the same class can take over the whole value; for any other target the
        // display text goes through the column's SetText.
        if (target && std::string_view(target->ClassName()) == value->ClassName()) {
          target->Assign(*value);
          target->Changed();
        } else {
          column->SetText(gridRow, value->GetDisplayText());
        }
      }
    }
    // Called once per row, after its cells have been written.
    grid_.CellWritten(row);
  }
  grid_.RepaintControl();
}

// Restores both shape and contents at the position stored in the document, and pushes nothing on
// the undo stack.
void TGridSelection::ApplyXml(const AnsiString& xml) {
  TGsXmlFile file;
  TGsXmlTag* root = ParseGridXml(file, xml);
  if (!root || root->Name != u"selection") return;
  ReadGeometry(*root);
  // Takes the anchor and corner from the drag area, so that the next Update rebuilds the same
  // rectangle.
  anchorCol_ = dragArea_.Left;
  anchorRow_ = dragArea_.Top;
  cornerCol_ = dragArea_.Right;
  cornerRow_ = dragArea_.Bottom;
  WriteCells(*root, left_, top_);
}

void TGridSelection::CopyToClipboard() const { Clipboard().SetFormatData(kGridClipboardFormat, ToXml()); }

void TGridSelection::PasteFromClipboard() {
  TGsXmlFile file;
  TGsXmlTag* root = ParseGridXml(file, Clipboard().GetFormatData(kGridClipboardFormat));
  if (!root || root->Name != u"selection") return;
  // The target must be saved now, because ReadGeometry overwrites the box with the copied one.
  const int targetCol = left_;
  const int targetRow = top_;
  ReadGeometry(*root);
  MoveTo(targetCol, targetRow);
  // Taken after the move and before the write, so it holds the old contents of exactly the area
  // being pasted over, even if only one cell was selected before.
  const AnsiString before = ToXml();
  WriteCells(*root, targetCol, targetRow);
  const AnsiString after = ToXml();
  if (TDocument* document = grid_.GetDocument())
    document->UndoStack().Push(std::make_unique<TGridPasteEvent>(grid_.GetNode(), after, before, targetRow, targetCol));
}

// ---- text -------------------------------------------------------------------------------------

template <class Cell>
auto TGridSelection::BuildText(Cell cell) const {
  // The call inside decltype is not executed; it only picks the wide or ANSI string type from what
  // the callback returns.
  decltype(cell(0, 0)) text;
  bool firstLine = true;
  for (int row = top_; row <= bottom_; ++row) {
    if (!ContainsRow(row) || row < 0 || row >= grid_.GetRowCount()) continue;
    // The break goes in front of each line but the first, so the text has no trailing break and
    // skipped rows leave no blank line.
    if (!firstLine) text += {'\r', '\n'};
    firstLine = false;
    bool firstCell = true;
    for (int col = left_; col <= right_; ++col) {
      // Unselected cells add no tab: with columns 1 and 3 selected in a row, their texts end up
      // separated by one tab.
      if (!ContainsCell(col, row) || !grid_.GetColumn(col)) continue;
      if (!firstCell) text += '\t';
      firstCell = false;
      text += cell(col, row);
    }
  }
  return text;
}

WideString TGridSelection::ToText() const {
  return BuildText([this](int col, int row) {
    return grid_.GetColumn(col)->GetText(grid_.GetRow(row));
  });
}

AnsiString TGridSelection::ToAnsiText() const {
  return BuildText([this](int col, int row) { return grid_.GetCellAnsiText(col, row); });
}

// ---- the grid's clipboard commands ------------------------------------------------------------

bool TGrid::CanCut() const {
  // While editing_ is set, editor_ must be valid, since the commands below use it without a check.
  if (editing_) return editor_->CanCut();
  return GetRowCount() > 0 && GetColumnCount() > 0;
}

bool TGrid::CanCopy() const {
  if (editing_) return editor_->CanCopy();
  return GetRowCount() > 0 && GetColumnCount() > 0;
}

bool TGrid::CanPaste() const {
  if (editing_) return editor_->CanPaste();
  // The row range is tested first, so IsCellReadOnly is never asked about a row outside the grid.
  if (currentRow_ < 0 || currentRow_ >= GetRowCount() || IsCellReadOnly(currentCol_, currentRow_)) return false;
  return Clipboard().HasFormat(kGridClipboardFormat) || CanPasteCell(currentCol_, currentRow_);
}

void TGrid::CopySelection() {
  if (editing_) {
    editor_->CopyToClipboard();
    return;
  }
  // Clearing has to come first, as it would drop the formats set below. The same cells are then
  // offered as grid XML, which PasteSelection prefers, and as ANSI and wide text.
  Clipboard().Clear();
  selection_->CopyToClipboard();
  Clipboard().SetAsText(selection_->ToAnsiText());
  Clipboard().SetAsWideText(selection_->ToText());
  if (document_) document_->ClipboardChanged();
}

void TGrid::CutSelection() {
  if (editing_) {
    editor_->CutToClipboard();
    return;
  }
  if (!document_) return;
  // The event needs the contents, so it is built before ClearCells. Its position arguments are row
  // first, then column.
  document_->UndoStack().Push(
      std::make_unique<TGridCutEvent>(node_, selection_->ToXml(), selection_->Top(), selection_->Left()));
  CopySelection();
  // ClearCells rather than ClearSelection, which would push a second undo event for the same cut.
  ClearCells();
}

// Records no undo itself; CutSelection and ClearSelection push their event before calling it.
void TGrid::ClearCells() {
  if (!document_) return;
  document_->BeginUpdate();
  for (int row = std::max(selection_->Top(), 0); row <= selection_->Bottom() && row < GetRowCount(); ++row) {
    if (!selection_->ContainsRow(row)) continue;
    for (int col = std::max(selection_->Left(), 0); col <= selection_->Right() && col < GetColumnCount(); ++col)
      if (selection_->ContainsCell(col, row) && !IsCellReadOnly(col, row)) {
        GetColumn(col)->ClearCell(rows_[static_cast<std::size_t>(row)]);
        rows_[static_cast<std::size_t>(row)].InvalidateHeight();
      }
  }
  document_->EndUpdate();
  RepaintControl();
}

void TGrid::ClearSelection() {
  if (!document_) return;
  document_->UndoStack().Push(
      std::make_unique<TGridClearEvent>(node_, selection_->ToXml(), selection_->Top(), selection_->Left()));
  ClearCells();
}

bool TGrid::ClearSelectedCells() {
  ClearSelection();
  return true;
}

// Splits at CR LF, a lone CR or a lone LF; a break at the very end starts
// no further line.
static std::vector<WideString> SplitPastedLines(const WideString& text) {
  std::vector<WideString> lines;
  WideString line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      // Steps over the LF of a CR LF pair so it counts as one break. The text a, CR LF, CR LF, b,
      // LF gives three lines: a, an empty one, and b.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is emptied explicitly.
      line.clear();
    } else {
      line += c;
    }
  }
  // Empty text still yields one empty line, so the result is never empty.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

void TGrid::PasteSelection() {
  if (editing_) {
    editor_->PasteFromClipboard();
    return;
  }
  if (!document_) return;
  if (Clipboard().HasFormat(kGridClipboardFormat)) {
    document_->BeginUpdate();
    // Writing cells can throw, for instance on an unknown field class; EndUpdate must still run to
    // balance BeginUpdate before the error goes on.
    try {
      selection_->PasteFromClipboard();
    } catch (...) {
      document_->EndUpdate();
      throw;
    }
    document_->EndUpdate();
    return;
  }
  if (!Clipboard().HasText() || currentRow_ < 0) return;
  const WideString text =
      Clipboard().HasWideText() ? Clipboard().GetAsWideText() : AnsiToWideCP(Clipboard().GetAsText(), 0);
  // Text without tabs or breaks is a single value and is left to PasteCell.
  if (text.find_first_of(u"\t\r\n") == WideString::npos) {
    PasteCell(currentCol_, currentRow_);
    return;
  }
  document_->BeginUpdate();
  const std::vector<WideString> lines = SplitPastedLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = currentRow_ + static_cast<int>(i);
    if (row >= GetRowCount()) break;
    std::size_t start = 0;
    for (int j = 0;; ++j) {
      // Without a further tab the result is npos, and the substr length below then reaches to the
      // end of the line.
      const std::size_t tab = lines[i].find(u'\t', start);
      const int col = currentCol_ + j;
      if (col >= GetColumnCount()) break;
      // A read-only cell drops its value but still uses up its place, so the values after it stay
      // in their columns.
      if (!IsCellReadOnly(col, row))
        GetColumn(col)->SetText(rows_[static_cast<std::size_t>(row)], lines[i].substr(start, tab - start));
      if (tab == WideString::npos) break;
      start = tab + 1;
    }
    CellWritten(row);
  }
  document_->EndUpdate();
  RepaintControl();
}

void TGrid::PasteNativeRows() {
  if (!document_) return;
  const int language = CurrentLanguageIndex();
  if (language < 0) return;
  for (int row = std::max(selection_->Top(), 0); row <= selection_->Bottom() && row < GetRowCount(); ++row) {
    if (!selection_->ContainsRow(row)) continue;
    TGridRow& gridRow = rows_[static_cast<std::size_t>(row)];
    TRow* projectRow = gridRow.Row();
    // Disabled rows and rows without a native value keep their translation.
    if (gridRow.IsDisabled() || !projectRow->GetNative()) continue;
    TTranslation* translation = projectRow->GetTranslation(language);
    // Must precede GetValue, whose result is assigned to right after.
    translation->CreateValue();
    translation->GetValue()->Assign(*projectRow->GetNative());
    translation->GetValue()->Changed();
    CellWritten(row);
  }
  RepaintControl();
}

// ---- the selection follows the current cell ----------------------------------------------------

void TGrid::SelectionAnchorToCurrent() { selection_->SetAnchorToCurrent(); }
void TGrid::SelectionExtendToCurrent() { selection_->ExtendToCurrent(); }
void TGrid::SelectionSelectCurrent() { selection_->SelectCurrent(); }
// Takes row before column, the reverse of ContainsCell, and answers false while there is no
// selection object.
bool TGrid::SelectionContains(int row, int col) const { return selection_ && selection_->ContainsCell(col, row); }

void TGrid::SelectColumn(TGridCol& column) {
  SetCurrentCol(column.GetIndex());
  // In a grid without rows the bottom becomes 0 rather than -1, so the area is never inverted.
  selection_->SetArea(column.GetIndex(), 0, column.GetIndex(), std::max(GetRowCount() - 1, 0));
}

void TGrid::SelectRow(int row) {
  if (row < 0 || row >= GetRowCount()) return;
  selection_->SetArea(0, row, std::max(GetColumnCount() - 1, 0), row);
  RepaintControl();
}

void TGrid::SelectAll() {
  // An empty grid leaves the single cell 0,0 selected; ToXml and BuildText skip it through their
  // row checks.
  selection_->SetArea(0, 0, std::max(GetColumnCount() - 1, 0), std::max(GetRowCount() - 1, 0));
}

}  // namespace gs
