// Control models of buttons, group boxes, radio groups, images and the
// controls of the "Additional" page (grids, shapes, bevels, charts...).
#pragma once

#include <memory>

#include "formmodel/controls/check_list_controls.h"
#include "formmodel/controls/label_edit_controls.h"

namespace gs {

// A forward declaration is enough, because this header takes a TGraphic only by reference.
class TGraphic;

// A bitmap cut into cells of equal width (the glyphs of a picture button).
class TBitmapList {
 public:
  // Decodes the graphic; an empty or undecodable one leaves no bitmap.
  void Assign(const TGraphic& graphic);
  // Takes a bitmap that is already decoded, such as a standard glyph. The cell count is not
  // touched by either Assign.
  void Assign(const TBitmap& bitmap) { bitmap_ = bitmap; }
  int GetCount() const { return count_; }
  // A value of 0 or less becomes 1.
  void SetCount(int count) { count_ = count > 0 ? count : 1; }
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  // Rounded down, so columns left over at the right belong to no cell.
  int GetCellWidth() const { return bitmap_.Width() / count_; }
  int GetCellHeight() const { return bitmap_.Height(); }
  // A copy of cell i; nil outside 0 .. count - 1. The caller owns it.
  std::unique_ptr<TBitmap> GetCell(int index) const;

 private:
  TBitmap bitmap_;
  // Starts at 1 and SetCount keeps it there or above, which is what lets GetCellWidth divide
  // without a check.
  int count_ = 1;
  bool transparent_ = true;
};

// A push button whose caption is centred or wrapped by Measure. It is also the base of the flat,
// picture and speed buttons, which mostly change defaults or add a glyph.
class TRadButton : public TRadCaptionControl {
  GS_OBJECT(TRadButton)
 public:
  TRadButton();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
  int GetZLayer() const override { return 3; }
  // The caption keeps 8 pixels from either edge.
  int GetTextExtra() const override { return 16; }
  void ReadVclProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void Measure() override;
  void PaintControl() override;
  // 0 normal, 1 default, 2 flat, 3 flat and default.
  int GetButtonState() const;
  bool GetDefault() const { return default_->GetValue(); }
  void SetDefault(bool value) { default_->SetValue(value); }
  bool GetFlat() const { return flat_->GetValue(); }
  bool GetImage() const { return image_->GetValue(); }
  void SetImage(bool value) { image_->SetValue(value); }
  // Gives derived classes access to the property itself, so that they can change its default and
  // not just its value.
  TBooleanProperty* FlatProperty() const { return flat_; }

 private:
  // Set once in the constructor and used by the getters without a null check; this class does not
  // delete them.
  TBooleanProperty* default_;
  TBooleanProperty* flat_;
  TBooleanProperty* image_;
};

// Differs from its base in its default size and in being flat by default; reading, measuring and
// painting are inherited.
class TRadFlatButton : public TRadButton {
  GS_OBJECT(TRadFlatButton)
 public:
  TRadFlatButton();
  WideString GetDisplayName() const override;
};

// A button with a glyph beside, above or below its text. The glyph comes from the picture link for
// bkCustom and from the standard kind otherwise. Refresh, Measure and PaintControl have to run in
// that order to show a change of kind.
class TRadPictureButton : public TRadButton {
  GS_OBJECT(TRadPictureButton)
 public:
  TRadPictureButton();
  ~TRadPictureButton() override;
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  void Refresh() override;
  void Measure() override;
  void PaintControl() override;

  int GetKind() const { return kind_->GetValue(); }
  void SetKind(int kind) { kind_->SetValue(kind); }
  int GetLayout() const { return layout_->GetValue(); }
  int GetNumGlyphs() const { return numGlyphs_->GetValue(); }
  TPictureLink* GetImageLink() const { return imageLink_; }
  // Empty for bkCustom. It is kept apart from the control's own text, which takes precedence when
  // it is not empty.
  const WideString& GetKindCaption() const { return kindCaption_; }
  // The size of a single cell, 0 if there is no glyph.
  int GetGlyphWidth() const;
  int GetGlyphHeight() const;
  // Relative to the client area and valid after Measure.
  int GetGlyphX() const { return glyphX_; }
  int GetGlyphY() const { return glyphY_; }

 private:
  TEnumProperty* kind_;
  TEnumProperty* layout_;
  TIntegerProperty* numGlyphs_;
  TPictureLink* imageLink_;
  // Owned here and rebuilt by Refresh; null for bkCustom, so it has to be tested before use.
  std::unique_ptr<TBitmap> kindGlyph_;
  WideString kindCaption_;
  int glyphX_ = 0;
  int glyphY_ = 0;
};

// A picture button with a smaller default size.
class TRadSpeedButton : public TRadPictureButton {
  GS_OBJECT(TRadSpeedButton)
 public:
  TRadSpeedButton();
  WideString GetDisplayName() const override;
};

// A container with a frame and a caption set into its upper line. TRadRadioGroup builds on its
// caption position to place its items.
class TRadGroupBox : public TRadControl {
  GS_OBJECT(TRadGroupBox)
 public:
  TRadGroupBox();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
  bool IsContainer() const override { return true; }
  // The caption starts 8 pixels in and the frame goes on after it.
  int GetTextExtra() const override { return 16; }
  void Measure() override;
  void PaintControl() override;
  int GetFontHeight() const { return fontHeight_; }

 private:
  // The height of one text line, set by Measure and 0 until then.
  int fontHeight_ = 0;
};

// A container drawn with the same frame as a group box, but derived directly from TRadControl. Its
// frame moves up to the top edge when there is no caption.
class TRadShade : public TRadControl {
  GS_OBJECT(TRadShade)
 public:
  TRadShade();
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
  void Measure() override;
  void PaintControl() override;
};

// A group box that owns a list of item texts and arranges them column by column under the caption.
// Measure stores the positions in the item links, and PaintControl puts the marks next to them.
class TRadRadioGroup : public TRadGroupBox {
  GS_OBJECT(TRadRadioGroup)
 public:
  // The side of a mark in pixels. Measure adds it to the text's offset, and the fixed 19 in
  // PaintControl is this 13 plus a gap of 6, so the two have to change together.
  static constexpr int kMarkSize = 13;
  TRadRadioGroup();
  WideString GetDisplayName() const override;
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void ReadVclProperty(TRadProperty& property) override;
  void CreateSample() override;
  void Measure() override;
  void PaintControl() override;

  int GetColumns() const { return columns_->GetValue(); }
  void SetColumns(int columns) { columns_->SetValue(columns); }
  // Counted from 0; a value that no item has, such as the default of -1, leaves all marks unset.
  int GetItemIndex() const { return itemIndex_->GetValue(); }
  void SetItemIndex(int index) { itemIndex_->SetValue(index); }
  int GetItemCount() const { return items_.Count(); }
  TTextLink* GetItem(int index) const { return items_.Get(index); }
  // Creates the item when there is none of that name, so even a lookup can make the list longer.
  TTextLink* GetItemByName(const WideString& name) { return items_.FindOrCreate(*this, name, true); }
  // Where item i was laid out: its column and row.
  int GetItemColumn(int index) const;
  int GetItemRow(int index) const;
  int GetRowCount() const;

 private:
  TIntegerProperty* columns_;
  TIntegerProperty* itemIndex_;
  // Holds the links that GetItem returns; Measure writes the text positions into them.
  TRadItemTextLinks items_;
};

// A picture in an optional frame. The picture is held in a link and decoded anew each time the
// control is painted.
class TRadImage : public TRadControl {
  GS_OBJECT(TRadImage)
 public:
  TRadImage();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  void PaintControl() override;
  bool GetCenter() const { return center_->GetValue(); }
  bool GetStretch() const { return stretch_->GetValue(); }
  TPictureLink* GetPictureLink() const { return picture_; }

 private:
  TBooleanProperty* center_;
  TBooleanProperty* stretch_;
  TPictureLink* picture_;
};

// A grid described by its column and row counts and its scroll bars, of which only the scroll bars
// are read from VCL properties here.
class TRadGrid : public TRadWindowControl {
  GS_OBJECT(TRadGrid)
 public:
  TRadGrid();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  int GetColCount() const { return colCount_->GetValue(); }
  void SetColCount(int count) { colCount_->SetValue(count); }
  int GetRowCount() const { return rowCount_->GetValue(); }
  void SetRowCount(int count) { rowCount_->SetValue(count); }
  int GetScrollBars() const { return scrollBars_->GetValue(); }
  void SetScrollBars(int scrollBars) { scrollBars_->SetValue(scrollBars); }
  // These three hand out the properties themselves, for code that needs more than the value, such
  // as changing a default.
  TIntegerProperty* ColCountProperty() const { return colCount_; }
  TIntegerProperty* RowCountProperty() const { return rowCount_; }
  TEnumProperty* ScrollBarsProperty() const { return scrollBars_; }

 private:
  TIntegerProperty* colCount_;
  TIntegerProperty* rowCount_;
  TEnumProperty* scrollBars_;
};

// A rectangle, square, ellipse or circle drawn with the control's own pen and brush. Drawing takes
// place in PaintForeground, not in PaintControl.
class TRadShape : public TRadControl {
  GS_OBJECT(TRadShape)
 public:
  TRadShape();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintForeground() override;
  int GetShape() const { return shape_->GetValue(); }
  void SetShape(int shape) { shape_->SetValue(shape); }

 private:
  TEnumProperty* shape_;
};

// A diagonal line given by two end points in VB forms and stored as position and size.
class TRadLine : public TRadControl {
  GS_OBJECT(TRadLine)
 public:
  TRadLine();
  WideString GetDisplayName() const override;
  void ReadVbProperty(TRadProperty& property) override;
  void PaintForeground() override;
};

// A decorative edge around the control's area, lowered by default.
class TRadBevel : public TRadControl {
  GS_OBJECT(TRadBevel)
 public:
  TRadBevel();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  int GetStyle() const { return style_->GetValue(); }

 private:
  TEnumProperty* style_;
};

// Differs from a plain window control in its default size, its preset colour and its painting
// without scroll bars.
class TRadScrollBox : public TRadWindowControl {
  GS_OBJECT(TRadScrollBox)
 public:
  TRadScrollBox();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

// Changes just the default size and the display name of the list box it derives from.
class TRadCheckListBox : public TRadCustomListBox {
  GS_OBJECT(TRadCheckListBox)
 public:
  TRadCheckListBox();
  WideString GetDisplayName() const override;
};

// Aligned to the left by default, with a width but no height of its own.
class TRadSplitter : public TRadControl {
  GS_OBJECT(TRadSplitter)
 public:
  TRadSplitter();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

// Keeps the bevel edges and the row settings; the edges are the only one of the three that
// painting uses.
class TRadControlBar : public TRadControl {
  GS_OBJECT(TRadControlBar)
 public:
  TRadControlBar();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  // The selected edges as a set packed into a byte.
  std::uint8_t GetBevelEdges() const;
  int GetRowSize() const { return rowSize_->GetValue(); }
  bool GetRowSnap() const { return rowSnap_->GetValue(); }

 private:
  TSetProperty* bevelEdges_;
  TIntegerProperty* rowSize_;
  TBooleanProperty* rowSnap_;
};

// Painted as an empty control, without sample rows.
class TRadValueListEditor : public TRadWindowControl {
  GS_OBJECT(TRadValueListEditor)
 public:
  TRadValueListEditor();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

// A combo box that paints a sample colour and its name in the client area.
class TRadColorBox : public TRadCustomComboBox {
  GS_OBJECT(TRadColorBox)
 public:
  TRadColorBox();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

// A panel that shows a sample title and an empty plot area in place of real data. It can hold
// other controls.
class TRadChart : public TRadCustomPanel {
  GS_OBJECT(TRadChart)
 public:
  TRadChart();
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
  void PaintControl() override;
};

// A hidden component, so it adds a display name but no painting of its own.
class TRadChartComponent : public TRadCustomHiddenComponent {
  GS_OBJECT(TRadChartComponent)
 public:
  WideString GetDisplayName() const override;
};

// The glyph of a picture button's standard kind (bkOK ... bkAll), two
// cells wide; nil for bkCustom.
std::unique_ptr<TBitmap> StandardKindGlyph(int kind);
// The platform's caption of a standard kind; '' for bkCustom.
WideString StandardKindCaption(int kind);

}  // namespace gs
