// The selected cells of the translation grid: the area between the anchor
// and the moving corner plus the extra areas kept with Ctrl+click, and its
// XML form, which is both the clipboard's grid format ("Glossant6") and
// what the grid's undo events store.
#pragma once

#include <memory>
#include <vector>

#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

class TGrid;

// The clipboard format of the grid's cells.
inline constexpr const char* kGridClipboardFormat = "Glossant6";

// A rectangle of cells, all bounds inclusive: columns index the visible
// columns, rows the shown rows.
class TGridArea : public TGsXmlObject {
  GS_OBJECT(TGridArea)
 public:
  TGridArea() = default;
  TGridArea(int left, int top, int right, int bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool ContainsCell(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
  bool ContainsRow(int row) const { return row >= Top && row <= Bottom; }
  void Shift(int dx, int dy);
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  WideString GetTagName() const override { return u"area"; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

class TGridSelection {
 public:
  explicit TGridSelection(TGrid& grid) : grid_(grid) {}

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }
  const TGridArea& DragArea() const { return dragArea_; }

  void Update();
  void SetArea(int anchorCol, int anchorRow, int cornerCol, int cornerRow);
  void SelectCurrent();
  void SetAnchorToCurrent();
  void ExtendToCurrent();
  void StartNewArea();
  bool ContainsCell(int col, int row) const;
  bool ContainsRow(int row) const;
  int GetColCount() const { return right_ - left_ + 1; }
  int GetRowCount() const { return bottom_ - top_ + 1; }
  int GetCellCount() const { return GetColCount() * GetRowCount(); }
  int GetAreaCount() const { return static_cast<int>(areas_.size()); }
  const TGridArea& GetArea(int index) const { return *areas_.at(static_cast<std::size_t>(index)); }
  void MoveTo(int newLeft, int newTop);

  // The selection and its cells as an XML document.
  AnsiString ToXml() const;
  // Reads the geometry and writes the cells of a "selection" document;
  // anything else changes nothing.
  void ApplyXml(const AnsiString& xml);
  void CopyToClipboard() const;
  // Pastes the grid format at the selection, recorded for undo.
  void PasteFromClipboard();
  // The cells as tab text: one line per row in an area, CR LF between.
  WideString ToText() const;
  AnsiString ToAnsiText() const;

 private:
  template <class Cell>
  auto BuildText(Cell cell) const;
  void ReadGeometry(TGsXmlTag& root);
  void WriteCells(TGsXmlTag& root, int originCol, int originRow);

  TGrid& grid_;
  int left_ = 0;
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
  TGridArea dragArea_;
  int anchorCol_ = 0;
  int anchorRow_ = 0;
  int cornerCol_ = 0;
  int cornerRow_ = 0;
  std::vector<std::unique_ptr<TGridArea>> areas_;
};

// Parses clipboard or undo data, reading no external entities; nullptr
// when it is not XML. The file keeps the tree.
TGsXmlTag* ParseGridXml(TGsXmlFile& file, const AnsiString& xml);

}  // namespace gs
