/*
 * Builds and paints the static pictures of forms: shapes coloured by their kind, and images that
 * draw the bitmap returned by GetGraphic. The constructors register properties and links on the
 * item and keep plain pointers to them for later use. For icons and bitmaps, Refresh looks up the
 * stored name among the target's nodes and attaches the row it finds to the picture link.
 * GetGraphic then converts that link's picture, and both the size and the painting start from the
 * result, so a changed name shows only after a Refresh. Painting runs the base class first and
 * adds nothing without a look and a canvas.
 */
#include "formmodel/controls/picture_shape_controls.h"

#include "formmodel/components/control_strings.h"
#include "formmodel/controls/control_glyphs.h"
#include "formmodel/controls/control_model_support.h"
#include "formmodel/graph/look.h"
#include "foundation/picture.h"
#include "project/model/nodes.h"
#include "project/targets/targets.h"

namespace gs {

const TGsTypeInfo RadShapeKindType{
    u"TRadShapeKind", TGsTypeInfo::kEnumeration, {u"skBlack", u"skGray", u"skWhite", u"skEtched"}};

namespace {

// The cast is unchecked, so the name must not already belong to a link of another class on this
// item.
TPictureLink* FixedPictureLink(TItem& item, const WideString& name) {
  auto* link = static_cast<TPictureLink*>(item.FindOrCreateLink(name, LinkClassOf<TPictureLink>()));
  link->SetDynamic(false);
  return link;
}

// A null picture, a missing graphic and an empty one all give an empty bitmap, so callers need
// only test Empty() to choose their fallback.
TBitmap PictureBitmap(const TGsPicture* picture) {
  if (!picture || !picture->HasGraphic() || picture->Graphic()->Empty()) return TBitmap();
  return GraphicToBitmap(*picture->Graphic(), clWhite);
}

}  // namespace

TRadCustomPicture::TRadCustomPicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}

TRadShapePicture::TRadShapePicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
  kind_ = AddEnumProperty(*this, u"Kind", RadShapeKindType, skBlack);
  // This colour is not consulted for black, gray or white shapes, since GetColor answers those
  // from the kind alone.
  SetOwnValue([this] { ColorLink()->SetNative(clBlack); });
}

TColor TRadShapePicture::GetColor() const {
  // The three fixed colours have equal red, green and blue bytes, so byte order does not matter.
  // The default branch takes skEtched and also any stored value outside the enumeration.
  switch (GetKind()) {
    case skBlack:
      return 0;
    case skGray:
      return 0x808080;
    case skWhite:
      return 0xFFFFFF;
    default:
      return TRadCustomPicture::GetColor();
  }
}

// A client width of 0 or 1 becomes 2, while 75 stays 75, so the drawing calls always get a
// positive size.
int TRadShapePicture::ShapeWidth() const { return std::max(2, GetViewClientWidth()); }
int TRadShapePicture::ShapeHeight() const { return std::max(2, GetViewClientHeight()); }

TRadFramePicture::TRadFramePicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
  TransparentProperty()->SetDefault(true);
}
WideString TRadFramePicture::GetDisplayName() const { return LoadResString(SRadFramePictureName); }

void TRadFramePicture::PaintControl() {
  TRadShapePicture::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const int x = GetViewClientLeft(), y = GetViewClientTop();
  // An etched frame consists of the bevel alone; returning here keeps the solid outline below from
  // being drawn over it.
  if (GetKind() == skEtched) {
    look->DrawBevel(x, y, ShapeWidth(), ShapeHeight(), GetBorderSpace(), GetColor(), GetStyleFlags(), 15, 2, 1, 1);
    return;
  }
  look->DrawControl(x, y, ShapeWidth(), ShapeHeight(), GetBorderSpace(), GetColor(), GetStyleFlags(), kScrollNone);
  TPen& pen = look->GetPen();
  pen.Color = GetColor();
  pen.Style = psSolid;
  pen.Width = 1;
  // With a clear brush Rectangle draws only its outline and leaves the inside painted by
  // DrawControl intact.
  look->GetBrush().Style = bsClear;
  look->Rectangle(GetViewClientRect());
}

TRadRectanglePicture::TRadRectanglePicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}
WideString TRadRectanglePicture::GetDisplayName() const { return LoadResString(SRadRectanglePictureName); }

void TRadRectanglePicture::PaintControl() {
  TRadShapePicture::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  look->DrawControl(GetViewClientLeft(), GetViewClientTop(), ShapeWidth(), ShapeHeight(), GetBorderSpace(),
                    GetColor(), GetStyleFlags(), kScrollNone);
}

// --- image pictures ------------------------------------------------------------------------------

int TRadImagePicture::GetWidth() const {
  // The size is computed from the graphic on each call, not stored. A bitmap 32 pixels wide with a
  // border of 2 gives 32 + 4 = 36 view pixels, which FromViewX converts to the control's own
  // units. Without a look the border counts as 0.
  const TBitmap graphic = GetGraphic();
  int w = graphic.Empty() ? 20 : graphic.Width();
  const TLook* look = GetLook();
  const int border = look ? look->GetBorderWidth(GetStyleFlags()) : 0;
  if (border > 0) w += 2 * border;
  return FromViewX(w);
}

int TRadImagePicture::GetHeight() const {
  const TBitmap graphic = GetGraphic();
  int h = graphic.Empty() ? 20 : graphic.Height();
  const TLook* look = GetLook();
  const int border = look ? look->GetBorderWidth(GetStyleFlags()) : 0;
  if (border > 0) h += 2 * border;
  return FromViewY(h);
}

void TRadImagePicture::PaintControl() {
  TRadCustomPicture::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TBitmap graphic = GetGraphic();
  if (!graphic.Empty()) {
    look->Draw(GetViewClientLeft(), GetViewClientTop(), graphic);
    return;
  }
  // With no graphic the control still shows as a black outline. Mode and style are set too,
  // because the canvas pen may carry settings from earlier drawing.
  TPen& pen = look->GetPen();
  pen.Color = clBlack;
  pen.Mode = pmCopy;
  pen.Style = psSolid;
  pen.Width = 1;
  look->GetBrush().Style = bsClear;
  look->Rectangle(GetViewClientRect());
}

// Every early exit leaves the link as it was, so a name that is empty or not found does not detach
// a picture attached before.
void TRadImagePicture::AttachNamedPicture(const WideString& name, TPictureLink& link, const char* nodeClass) {
  if (name.empty()) return;
  TNode* node = GetNode();
  TTarget* target = node ? node->GetTarget() : nullptr;
  if (!target) return;
  TNode* found = target->FindNode(name, nullptr, true);
  // The class name must match exactly, so a node of a derived class with its own name is refused.
  // A null nodeClass accepts any node.
  if (!found || (nodeClass && std::string_view(found->ClassName()) != nodeClass)) return;
  // Row 0 exists only in a node that has rows, hence the count test before it is fetched.
  if (found->GetRowCount() > 0) link.AttachRow(found->GetRow(0));
}

TRadIconPicture::TRadIconPicture() {
  iconName_ = AddStoredProperty<TStringProperty>(*this, u"IconName");
  icon_ = FixedPictureLink(*this, u"Icon");
}
WideString TRadIconPicture::GetDisplayName() const { return LoadResString(SRadIconPictureName); }

// The built-in glyph replaces a missing icon before the base class sees it, so the 20 pixel size
// and the outline apply only if that glyph is empty too.
TBitmap TRadIconPicture::GetGraphic() const {
  TBitmap bitmap = PictureBitmap(icon_->GetNativePicture());
  return bitmap.Empty() ? ControlGlyph("IconPicture") : bitmap;
}

void TRadIconPicture::Refresh() {
  TRadImagePicture::Refresh();
  AttachNamedPicture(iconName_->GetValue(), *icon_, "TWinBinaryIconNode");
}

TRadBitmapPicture::TRadBitmapPicture() {
  bitmapName_ = AddStoredProperty<TStringProperty>(*this, u"BitmapName");
  bitmap_ = FixedPictureLink(*this, u"Bitmap");
}
WideString TRadBitmapPicture::GetDisplayName() const { return LoadResString(SRadBitmapPictureName); }

// There is no built-in replacement here: without a picture the bitmap is empty, and the base class
// uses its 20 pixel size and black outline.
TBitmap TRadBitmapPicture::GetGraphic() const { return PictureBitmap(bitmap_->GetPicture()); }

void TRadBitmapPicture::Refresh() {
  TRadImagePicture::Refresh();
  // The null class lets the name resolve to a node of any class, unlike the icon's lookup.
  AttachNamedPicture(bitmapName_->GetValue(), *bitmap_, nullptr);
}

// GetGraphic is not overridden, so a metafile is always measured as 20 by 20 pixels plus borders
// and painted as an outline.
WideString TRadMetafilePicture::GetDisplayName() const { return LoadResString(SRadMetafilePictureName); }

}  // namespace gs
