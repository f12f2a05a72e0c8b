// The control model: TRadControl, a component whose position, size, colour,
// font, IME mode and reading order are links to rows, so each can be
// translated per language, and whose other settings are stored properties.
// It shows a control as it looks in the current language (mirrored for a
// right-to-left language, aligned children laid out, changed bounds marked),
// and binds the properties every control has when a form reader applies
// them. Also the intermediate classes every control kind derives from and
// TRadBlock, the sub-item of a block control (columns, items, nodes).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "formmodel/components/components.h"
#include "formmodel/components/rad_properties.h"
#include "foundation/fonts.h"
#include "foundation/project_languages.h"
#include "platform/screen_dpi.h"
#include "project/model/typed_links.h"

namespace gs {

class TRadBlock;

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
extern const TGsTypeInfo AlignType;
// The control border styles and, after them, the form border styles.
extern const TGsTypeInfo BorderStyleType;
enum TBackgroundImageMode : std::uint8_t { bimTile, bimCenter, bimStretch };
extern const TGsTypeInfo BackgroundImageModeType;
enum TRadDefaultKind : std::uint8_t { rdkControl, rdkFrame };
extern const TGsTypeInfo RadDefaultKindType;

// The platform's pen modes, pen styles and brush styles of form streams.
extern const TGsTypeInfo VclPenModeType;   // pmBlack, pmWhite, ... pmNotXor
extern const TGsTypeInfo VclPenStyleType;  // psSolid, psDash, ... psInsideFrame
extern const TGsTypeInfo VclBrushStyleType;  // bsSolid, bsClear, ... bsDiagCross

// The pen and brush of a control that draws shapes, as its form gives them.
struct TRadPen {
  TColor Color = clBlack;
  int Mode = 0;   // VclPenModeType; pmBlack
  int Style = 0;  // VclPenStyleType; psSolid
  int Width = 0;
};
struct TRadBrush {
  TColor Color = clWhite;
  int Style = 0;  // VclBrushStyleType; bsSolid
};

// Style flags handed to the looks.
constexpr int kStyleSingleBorderFlag = 1;
constexpr int kStyleStaticEdgeFlag = 2;
constexpr int kStyleClientEdgeFlag = 4;
constexpr int kStyleModalFrameFlag = 8;
constexpr int kStyleTransparentFlag = 16;
constexpr int kStyleEnabledFlag = 32;

// Font sizes of form streams: heights in screen pixels (negative for the
// character height) and points. The screen's pixels per inch are those of
// the display (96 unless a program sets another).
int HeightToPointSize(int height);
int PointSizeToHeight(int size);
// A language's charset: that of its own code page, else of its locale's.
std::uint8_t LanguageCharset(const TGsProjectLanguage& language);

// ---------------------------------------------------------------------------
class TRadControl : public TRadComponent {
 public:
  TRadControl();
  ~TRadControl() override;

  // --- the operations this class adds -------------------------------------------
  virtual int GetFrameWidth() const { return 0; }
  virtual int GetZLayer() const { return IsContainer() ? 0 : 2; }
  virtual bool GetParentColor() const { return parentColor_->GetValue(); }
  virtual bool GetParentFont() const;
  virtual void SetParentColor(bool value) { parentColor_->SetValue(value); }
  virtual void SetParentFont(bool value) { parentFont_->SetValue(value); }
  // The control's own font from its links; true when one was filled.
  virtual bool FillFont(const AnsiString& typeName, TValueFont& font) const;
  // The view pixels a control needs beside its shown text (margins, a check
  // mark); -1 for a control whose text is not fitted to its width.
  virtual int GetTextExtra() const { return -1; }

  // --- overrides ---------------------------------------------------------------------
  // Also the brush, the font and the pen.
  void Assign(const TGsObject& source) override;
  // The pen and brush elements after the component's children.
  void WriteChildren(TGsXmlFile& file) const override;
  TGsXmlTagKind GetTagKind() const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void Refresh() override;
  int GetLeft() const override { return left_->GetValue(); }
  int GetTop() const override { return top_->GetValue(); }
  int GetWidth() const override;
  int GetHeight() const override;
  int GetClientWidth() const override;
  int GetClientHeight() const override;
  bool CanResizeWidth() const override { return !width_->IsShared(); }
  bool CanResizeHeight() const override { return !height_->IsShared(); }
  int GetInsetLeft() const override { return GetInset(); }
  int GetInsetTop() const override { return GetInset(); }
  int GetInsetRight() const override { return GetInset(); }
  int GetInsetBottom() const override { return GetInset(); }
  TColor GetColor() const override;
  void SetClientWidth(int value) override;
  void SetClientHeight(int value) override;
  void SetColor(TColor color) override { color_->SetTranslation(color); }
  void PrepareCanvas() override;
  void BoundsChanged() override;
  void AlignChildren() override;
  void PaintControl() override;
  void PaintOverlay() override;
  void SetBounds(int left, int top, int width, int height) override;
  bool IsNonVisual() const override { return false; }
  void CaptionChanged() override;
  void TextChanged() override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  void CreateSample() override { SetParentFont(false); }
  // The Revert submenu, when the view has exactly one graph selected.
  void BuildPopupMenu(IGsPopupMenu& menu) override;
  // After the question, every translation of the control and its children.
  void RevertAll();

  // --- bounds --------------------------------------------------------------------------
  int GetNativeLeft() const { return left_->GetNative(); }
  int GetNativeTop() const { return top_->GetNative(); }
  int GetNativeWidth() const;
  int GetNativeHeight() const;
  int GetNativeClientWidth() const { return clientWidth_->GetNative(); }
  int GetNativeClientHeight() const { return clientHeight_->GetNative(); }
  int GetNativeRight() const { return GetNativeLeft() + GetNativeWidth(); }
  int GetNativeBottom() const { return GetNativeTop() + GetNativeHeight(); }
  void SetNativeLeft(int value) { left_->SetNative(value); }
  void SetNativeTop(int value) { top_->SetNative(value); }
  void SetNativeWidth(int value) { width_->SetNative(value); }
  void SetNativeHeight(int value) { height_->SetNative(value); }
  void SetNativeClientWidth(int value) { clientWidth_->SetNative(value); }
  void SetNativeClientHeight(int value) { clientHeight_->SetNative(value); }
  // The Width / Height link's own value, used while it has no row.
  void SetDefaultWidth(int value);
  void SetDefaultHeight(int value);
  void SetForcedLeft(int value) { left_->SetForcedValue(value); }
  void SetForcedTop(int value) { top_->SetForcedValue(value); }
  void SetAutoWidth(int value) { width_->SetForcedValue(value); }
  void SetAutoHeight(int value) { height_->SetForcedValue(value); }
  bool IsWidthForced() const { return width_->HasForcedValue(); }
  bool IsHeightForced() const { return height_->HasForcedValue(); }
  bool UsesClientWidth() const { return !clientWidth_->IsEmpty(); }
  bool UsesClientHeight() const { return !clientHeight_->IsEmpty(); }
  // Look frame for the style flags plus the border space, in view pixels.
  int GetInset() const;
  int GetBorderSpace() const;
  int GetStyleFlags() const;
  static bool AutoBoundsEnabled();
  // The width the shown text needs plus extra view pixels becomes the Width
  // translation when the native is below it; else the translation goes.
  void AutoWidth(int extra);

  // --- queries -------------------------------------------------------------------------
  bool BoundsAreNative() const;
  bool ColorIsNative() const;
  bool PositionChanged() const;
  bool SizeChanged() const;
  bool IsOutsideParent() const;
  // The document's current reading order: right to left only with a
  // document, a current language that reads so and natives not viewed.
  bool IsRightToLeft() const;

  // --- colour and font ---------------------------------------------------------------
  void SetNativeColor(TColor color) { color_->SetNative(color); }
  void UpdateFont();
  TValueFont* GetFont() const { return font_->GetNative(); }
  void SetFont(const TValueFont& font) { font_->SetNative(font); }
  const TValueFont& GetCurrentFont() const { return currentFont_; }

  // --- revert ----------------------------------------------------------------------------
  void RevertPosition();
  void RevertSize();
  void RevertBounds(bool recursive);
  void RevertColor();

  // --- pen and brush -----------------------------------------------------------------------
  TRadPen* GetPen() const { return pen_.get(); }
  TRadBrush* GetBrush() const { return brush_.get(); }
  void CreatePen() { if (!pen_) pen_ = std::make_unique<TRadPen>(); }
  void CreateBrush() { if (!brush_) brush_ = std::make_unique<TRadBrush>(); }

  // --- links and properties -------------------------------------------------------------------
  TIntegerLink* LeftLink() const { return left_; }
  TIntegerLink* TopLink() const { return top_; }
  TIntegerLink* WidthLink() const { return width_; }
  TIntegerLink* HeightLink() const { return height_; }
  TIntegerLink* ClientLeftLink() const { return clientLeft_; }
  TIntegerLink* ClientTopLink() const { return clientTop_; }
  TIntegerLink* ClientWidthLink() const { return clientWidth_; }
  TIntegerLink* ClientHeightLink() const { return clientHeight_; }
  TPictureLink* BackgroundImageLink() const { return backgroundImage_; }
  TColorLink* ColorLink() const { return color_; }
  TFontLink* FontLink() const { return font_; }
  TFontColorLink* FontColorLink() const { return fontColor_; }
  TFontNameLink* FontNameLink() const { return fontName_; }
  TFontSizeLink* FontSizeLink() const { return fontSize_; }
  TFontStyleLink* FontStyleLink() const { return fontStyle_; }
  TPalmFontLink* PalmFontLink() const { return palmFont_; }
  TImeLink* ImeLink() const { return ime_; }
  TReadingOrderLink* ReadingOrderLink() const { return readingOrder_; }

  TEnumProperty* AlignProperty() const { return align_; }
  TBooleanProperty* AutoSizeProperty() const { return autoSize_; }
  TEnumProperty* BackgroundImageModeProperty() const { return backgroundImageMode_; }
  TEnumProperty* BorderStyleProperty() const { return borderStyle_; }
  TIntegerProperty* BorderWidthProperty() const { return borderWidth_; }
  TBooleanProperty* ClientEdgeProperty() const { return clientEdge_; }
  TBooleanProperty* Ctl3DProperty() const { return ctl3D_; }
  TIntegerProperty* HelpContextProperty() const { return helpContext_; }
  TBooleanProperty* ModalFrameProperty() const { return modalFrame_; }
  TBooleanProperty* ParentColorProperty() const { return parentColor_; }
  TBooleanProperty* ParentFontProperty() const { return parentFont_; }
  TBooleanProperty* StaticEdgeProperty() const { return staticEdge_; }
  TIntegerProperty* TabOrderProperty() const { return tabOrder_; }
  TBooleanProperty* TransparentProperty() const { return transparent_; }

 protected:
  // Ignored for a shared link; an empty link takes it as its own value only
  // outside a node.
  void PutBound(TIntegerLink* link, int value);
  // The link's own value (used while it has no row): set as a native while
  // the control counts as detached, so that no row is asked for.
  void SetOwnValue(const std::function<void()>& set);
  // After a revert: nothing while loading, else re-arranged.
  void Rearrange();
  // The scaling of a root form's width and height when it is built; the
  // form model of the stream reader decides (nothing in the base).
  virtual bool ScalesWhenBuilt(int& textHeight, int& storedTextHeight) const;
  void ReadVclFontPart(TRadProperty& property);
  void ReadSelectedStrings(TRadProperty& property);
  void ReadCustomColors(TRadProperty& property);

 private:
  void WireSize(TIntegerLink* link, TIntegerLink* partner);
  bool MirrorsLeft() const;

  TEnumProperty* align_;
  TBooleanProperty* autoSize_;
  TEnumProperty* backgroundImageMode_;
  TEnumProperty* borderStyle_;
  TIntegerProperty* borderWidth_;
  TBooleanProperty* clientEdge_;
  TBooleanProperty* ctl3D_;
  TIntegerProperty* helpContext_;
  TBooleanProperty* modalFrame_;
  TBooleanProperty* parentColor_;
  TBooleanProperty* parentFont_;
  TBooleanProperty* staticEdge_;
  TIntegerProperty* tabOrder_;
  TBooleanProperty* transparent_;

  TIntegerLink* left_;
  TIntegerLink* top_;
  TIntegerLink* width_;
  TIntegerLink* height_;
  TIntegerLink* clientLeft_;
  TIntegerLink* clientTop_;
  TIntegerLink* clientWidth_;
  TIntegerLink* clientHeight_;
  TPictureLink* backgroundImage_;
  TColorLink* color_;
  TFontLink* font_;
  TFontColorLink* fontColor_;
  TFontNameLink* fontName_;
  TFontSizeLink* fontSize_;
  TFontStyleLink* fontStyle_;
  TPalmFontLink* palmFont_;
  TImeLink* ime_;
  TReadingOrderLink* readingOrder_;

  std::unique_ptr<TRadBrush> brush_;
  std::unique_ptr<TRadPen> pen_;
  TValueFont currentFont_;
};

// ---------------------------------------------------------------------------
class TRadBlockControl : public TRadControl {
 public:
  ~TRadBlockControl() override;
  void CollectRows(TRowList& rows) const override;
  void BeginScan() override;
  void EndScan() override;
  void Refresh() override;
  void AcceptStatuses(TRowStatuses statuses) override;
  void RemoveUnused() override;

  int BlockCount() const { return static_cast<int>(blocks_.size()); }
  TRadBlock* GetBlock(int index) const { return blocks_.at(static_cast<std::size_t>(index)); }

 private:
  friend class TRadBlock;
  std::vector<TRadBlock*> blocks_;  // not owned
};

class TRadWindowControl : public TRadBlockControl {
 public:
  TRadWindowControl();
};

class TRadBorderControl : public TRadWindowControl {
  GS_OBJECT(TRadBorderControl)
 public:
  TRadBorderControl();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadBasicControl : public TRadBorderControl {
  GS_OBJECT(TRadBasicControl)
 public:
  bool IsGeneric() const override { return true; }
  WideString GetDisplayName() const override;
  WideString GetDescription() const override;
};

class TRadCaptionControl : public TRadControl {
 public:
  TRadCaptionControl();
  void Refresh() override;
  TBooleanProperty* WordWrapProperty() const { return wordWrap_; }

 private:
  TBooleanProperty* wordWrap_;
};

// Stands for a control whose class has no mapping.
class TRadDefaultControl : public TRadControl {
  GS_OBJECT(TRadDefaultControl)
 public:
  TRadDefaultControl();
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
  int GetZLayer() const override { return 1; }
  bool IsUnmapped() const override { return GetPrefix() == cpInline || kind_ == rdkFrame; }
  void Assign(const TGsObject& source) override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void Refresh() override;
  void EndScan() override;
  void PaintControl() override;

  TRadDefaultKind GetKind() const { return kind_; }
  void SetKind(TRadDefaultKind kind) { kind_ = kind; }
  // Visual Basic forms answer true; their unmapped controls are larger.
  static inline bool (*IsVbForm)(const TRadComponent* form) = nullptr;

 private:
  TRadDefaultKind kind_ = rdkControl;
};

// ---------------------------------------------------------------------------
// A sub-item of a block control: a list column or item, a tree node, a
// status panel, a header section.
class TRadBlock : public TItem {
 public:
  TRadBlock() = default;
  ~TRadBlock() override;
  TRadBlockControl* GetControl() const { return control_; }
  // Leaves the old control's block list and joins the new one's.
  void SetControl(TRadBlockControl* control);
  virtual WideString GetBlockName() const { return GetName(); }
  virtual WideString GetDisplayName() const { return GetBlockName(); }

  TNode* GetNode() const override { return control_ ? control_->GetNode() : nullptr; }
  AnsiString GetTypeName() const override { return control_ ? control_->GetTypeName() : AnsiString(); }
  // A block outside any control belongs to no document yet.
  bool IsDetached() const override { return !control_ || control_->IsDetached(); }
  WideString GetFullName() const override;
  void Invalidate() override {
    if (control_) control_->Invalidate();
  }
  void FocusLink(TRow& row) override {
    if (control_) control_->FocusLink(row);
  }

 private:
  friend class TRadBlockControl;
  TRadBlockControl* control_ = nullptr;
};

}  // namespace gs
