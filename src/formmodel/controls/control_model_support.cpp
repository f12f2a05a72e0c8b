/*
 * Helpers that hide differences between the platforms' properties and pictures from the control
 * models. They find out which kind of property they hold by dynamic_cast and fall back to a plain
 * answer for other kinds.
 */
#include "formmodel/controls/control_model_support.h"


#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/look.h"
#include "foundation/picture.h"
#include "platform/format.h"
#include "project/document/document.h"

namespace gs {

bool IsDocumentBuilding(const TItem& item) {
  TDocument* document = item.GetDocument();
  return document && document->IsBuilding();
}

int CollectionIndex(const TRadProperty& property) {
  const auto* vcl = dynamic_cast<const TVclProperty*>(&property);
  if (!vcl) return 0;
  // An item in a list has its own index. For a plain property, such as a width inside the third
  // collection element, the position is the parent's: 2.
  if (vcl->Mode != vmPlain || !vcl->Parent) return vcl->Index;
  return vcl->Parent->Index;
}

bool PropertyBoolean(const TRadProperty& property) {
  if (const auto* vcl = dynamic_cast<const TVclProperty*>(&property)) return vcl->Boolean;
  if (const auto* net = dynamic_cast<const TNetProperty*>(&property)) return net->GetBoolean();
  return property.GetInteger() != 0;
}

void LocalizeIntegerProperty(TIntegerLink& link, TRadProperty& property) {
  link.ReadProperty(property);
  property.MarkHandled();
}

void DrawBlockText(TRadControl& control, const TStringLink& link, int x, int y, int w, int h, unsigned format) {
  TLook* look = control.GetLook();
  if (!look || !look->Canvas) return;
  control.PrepareCanvas();
  look->GetBrush().Style = bsClear;
  // Set after PrepareCanvas, so that the preparation cannot replace this colour.
  if (link.IsUntranslated()) look->GetFont().Color = EnvironmentGraph().UntranslatedFontColor;
  look->DrawTextXYWH(x, y, w, h, link.GetDisplayText(), format, control.GetCodePage());
}

TBitmap GraphicToBitmap(const TGraphic& graphic, TColor fill) {
  try {
    const TGsImage& image = graphic.Image();
    TBitmap bitmap(image.Width, image.Height, fill);
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x) {
        const std::uint32_t rgba = image.Rgba(x, y);
        // Alpha is the low byte; below 0x80 the pixel keeps the fill, as there is no blending.
        if ((rgba & 0xFF) < 0x80) continue;
        // Red moves from the top byte to the lowest: 0xFF8000FF becomes 0x0080FF.
        bitmap.SetPixel(x, y, static_cast<TColor>(((rgba >> 24) & 0xFF) | (((rgba >> 16) & 0xFF) << 8) |
                                                  (((rgba >> 8) & 0xFF) << 16)));
      }
    return bitmap;
  } catch (const EFormatError&) {
    // Other exceptions pass on to the caller.
    return TBitmap();
  }
}

}  // namespace gs
