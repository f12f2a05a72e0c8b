#include "formmodel/controls/control_model_support.h"

#include <algorithm>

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
  if (link.IsUntranslated()) look->GetFont().Color = EnvironmentGraph().UntranslatedFontColor;
  look->DrawTextXYWH(x, y, w, h, link.GetDisplayText(), format, control.GetCodePage());
}

TTextLink* TOrderedTextLinks::FindOrCreate(TRadComponent& owner, const WideString& name) {
  for (TTextLink* link : links_)
    if (link->GetName() == name) {
      link->MarkUsed();
      return link;
    }
  auto* link = dynamic_cast<TTextLink*>(owner.FindOrCreateLink(name, LinkClassOf<TTextLink>()));
  if (!link) return nullptr;
  link->MarkUsed();
  links_.push_back(link);
  return link;
}

TTextLink* TOrderedTextLinks::ByIndex(TRadComponent& owner, int index) {
  return FindOrCreate(owner, Format(pattern_, {index}));
}

void TOrderedTextLinks::Collect(const TRadComponent& owner) {
  links_.clear();
  const WideString pattern(pattern_);
  const WideString prefix = pattern.substr(0, pattern.find(u'%'));
  std::vector<std::pair<long, TTextLink*>> found;
  for (int i = 0; i < owner.LinkCount(); ++i) {
    auto* link = dynamic_cast<TTextLink*>(owner.GetLink(i));
    if (!link || link->GetName().rfind(prefix, 0) != 0) continue;
    const WideString rest = link->GetName().substr(prefix.size());
    long index = 0;
    for (char16_t c : rest) {
      if (c < u'0' || c > u'9') break;
      if (index > 100000000) break;
      index = index * 10 + (c - u'0');
    }
    found.emplace_back(index, link);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : found) links_.push_back(entry.second);
}

TBitmap GraphicToBitmap(const TGraphic& graphic, TColor fill) {
  try {
    const TGsImage& image = graphic.Image();
    TBitmap bitmap(image.Width, image.Height, fill);
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x) {
        const std::uint32_t rgba = image.Rgba(x, y);
        if ((rgba & 0xFF) < 0x80) continue;
        bitmap.SetPixel(x, y, static_cast<TColor>(((rgba >> 24) & 0xFF) | (((rgba >> 16) & 0xFF) << 8) |
                                                  (((rgba >> 8) & 0xFF) << 16)));
      }
    return bitmap;
  } catch (const EFormatError&) {
    return TBitmap();
  }
}

}  // namespace gs
