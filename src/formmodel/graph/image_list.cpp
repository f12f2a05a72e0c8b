/*
 * Converts an image list between its streamed bytes, separate picture links and project XML. A
 * binary property passes through the stream parser, which validates the header and cuts out the
 * sheet and mask bitmaps. Each cell is then painted on a filled background, encoded as a 24-bit
 * bitmap and handed to a link found by its item name. The XML methods write and reload those same
 * links, in the order in which they were first requested. Cells are cut at the width and height
 * the component holds when the bitmap property is read, so later size changes do not recut them.
 */
#include "formmodel/graph/image_list.h"

#include <algorithm>

#include "formmodel/components/platform_properties.h"
#include "formmodel/graph/form_editor_strings.h"
#include "foundation/byte_writer.h"
#include "foundation/picture.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"

namespace gs {

namespace {

// Low byte first, whatever the byte order of the machine: 0x4C49 goes out as 49 4C, the letters
// "IL".
void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& out, std::uint32_t v) {
  PutU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

// A bitmap file at the reader's position. Its extent follows from its
// headers (the offset of the pixels, and their size from the bitmap
// header), as the platform's reader takes it: some writers of image lists
// put only the headers' size into the file header's size field.
std::string ReadBitmapFile(ByteReader& reader, const char* what) {
  // All header fields are read at positions relative to start, so the reader still stands at the
  // "B" when the final ReadString takes the whole file in one piece.
  const std::size_t start = reader.Position();
  auto damaged = [&](std::size_t at) {
    return EFormatError(reader.Source(), reader.BaseOffset() + at, what, LoadResString(SImageListStreamDamaged));
  };
  if (reader.U8At(start, what) != 'B' || reader.U8At(start + 1, what) != 'M') throw damaged(start);
  const std::uint64_t offBits = reader.U32LEAt(start + 10, what);
  const std::uint32_t headerSize = reader.U32LEAt(start + 14, what);
  std::int64_t width = 0, height = 0;
  std::uint32_t bitCount = 0, compression = 0, sizeImage = 0;
  // The 12-byte header has unsigned 16-bit sides and no compression field, so compression stays 0
  // and the size is computed from the rows. Headers of 40 bytes and more have signed 32-bit sides.
  if (headerSize == 12) {
    width = reader.U16LEAt(start + 18, what);
    height = reader.U16LEAt(start + 20, what);
    bitCount = reader.U16LEAt(start + 24, what);
  } else if (headerSize >= 40) {
    width = static_cast<std::int32_t>(reader.U32LEAt(start + 18, what));
    height = static_cast<std::int32_t>(reader.U32LEAt(start + 22, what));
    bitCount = reader.U16LEAt(start + 28, what);
    compression = reader.U32LEAt(start + 30, what);
    sizeImage = reader.U32LEAt(start + 34, what);
  } else {
    throw damaged(start + 14);
  }
  // A negative height marks rows stored top-down; only the row count matters for the size. The
  // 64-bit type lets even the smallest 32-bit value be negated without overflow.
  if (height < 0) height = -height;
  if (width <= 0 || width > picture_limits::kMaxImageSide || height > picture_limits::kMaxImageSide ||
      bitCount == 0 || bitCount > 32)
    throw damaged(start + 18);
  // The pixels cannot start inside the 14-byte file header or the bitmap header. A larger offset
  // is accepted, since a palette may lie between; it counts towards the size through offBits.
  if (offBits < 14 + static_cast<std::uint64_t>(headerSize)) throw damaged(start + 10);
  // RLE4 and RLE8 give their size; the other layouts follow from the rows.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
  // Rows are padded to 4 bytes. For 64 x 16 pixels at 24 bits the stride is (1536 + 31) / 32 * 4 =
  // 192, the pixels take 3072 bytes, and with an offset of 54 the file is 3126 bytes long.
  const std::uint64_t bits = (compression == 1 || compression == 2) ? sizeImage : stride * static_cast<std::uint64_t>(height);
  const std::uint64_t size = offBits + bits;
  if (size > reader.Remaining()) throw damaged(start);
  return reader.ReadString(static_cast<std::size_t>(size), what);
}

// A view only: the string must outlive the span and stay unchanged while it is in use.
ByteSpan SpanOf(const std::string& bytes) {
  return ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

// --- the stream ------------------------------------------------------------------------------------

bool TImageListStream::IsImageListStream(ByteSpan data) {
  // The length test keeps both 32-bit reads in range. Data whose first two 32-bit values are equal
  // is refused even if it starts with "IL".
  if (data.size() < 8) return false;
  ByteReader r(data, {});
  return r.U32LEAt(0, "check") != r.U32LEAt(4, "check") && data[0] == 'I' && data[1] == 'L';
}

// Parses into locals first, so a damaged header or bitmap throws before Header, Image or Mask
// change; source_ has already been replaced by then.
void TImageListStream::Read(ByteSpan data, const std::string& source) {
  source_ = source;
  ByteReader r(data, source);
  TImageListHeader h;
  h.Magic = r.ReadU16LE("image list magic");
  if (h.Magic != 0x4C49)
    throw EFormatError(source, 0, "image list magic", LoadResString(SImageListStreamDamaged));
  h.Version = r.ReadU16LE("image list version");
  h.Count = r.ReadU16LE("image count");
  h.MaxCount = r.ReadU16LE("image max count");
  h.Grow = r.ReadU16LE("image grow");
  h.Cx = r.ReadU16LE("image width");
  h.Cy = r.ReadU16LE("image height");
  h.BkColor = r.ReadU32LE("background colour");
  h.Flags = r.ReadU16LE("image list flags");
  for (std::int16_t& o : h.Overlays) o = r.ReadI16LE("overlay index");
  if (h.Count > image_list_limits::kMaxImages)
    throw EFormatError(source, 4, "image count", LoadResString(SImageListStreamDamaged));
  // A list without images may have a zero cell size; with images, both sides must be positive and
  // within the limit.
  if (h.Count > 0 && (h.Cx == 0 || h.Cy == 0 || h.Cx > picture_limits::kMaxImageSide ||
                      h.Cy > picture_limits::kMaxImageSide))
    throw EFormatError(source, 14, "image size", LoadResString(SImageListStreamDamaged));
  std::string image = ReadBitmapFile(r, "image bitmap");
  std::string mask;
  // The flag alone decides whether a second bitmap follows. Write tests the same flag, so the two
  // must stay in step.
  if (h.Flags & TImageListHeader::kMaskFlag) mask = ReadBitmapFile(r, "mask bitmap");
  Header = h;
  Image = std::move(image);
  Mask = std::move(mask);
  // Whatever follows the bitmaps is kept unparsed, so that Write can put it back.
  Trailer = r.ReadString(r.Remaining(), "trailer");
}

// The fields go out in exactly the order Read takes them, and the bitmaps are the original bytes,
// so a stream that was read and not changed is reproduced byte for byte.
std::string TImageListStream::Write() const {
  std::string out;
  PutU16(out, Header.Magic);
  PutU16(out, Header.Version);
  PutU16(out, Header.Count);
  PutU16(out, Header.MaxCount);
  PutU16(out, Header.Grow);
  PutU16(out, Header.Cx);
  PutU16(out, Header.Cy);
  PutU32(out, Header.BkColor);
  PutU16(out, Header.Flags);
  for (std::int16_t o : Header.Overlays) PutU16(out, static_cast<std::uint16_t>(o));
  out += Image;
  if (Header.Flags & TImageListHeader::kMaskFlag) out += Mask;
  out += Trailer;
  return out;
}

// Cuts one cell out of the sheet without scaling. The cell lands in the top-left corner of the
// requested size: a 16 x 16 cell in a 24 x 24 result leaves 8 columns and 8 rows of fill, while a
// smaller result crops it. The sheet and mask are decoded again on each call.
std::string TImageListStream::ExtractImage(int index, int width, int height, TColor fill) const {
  const TGsImage image = DecodeBmp(SpanOf(Image), source_);
  TGsImage mask;
  if (!Mask.empty()) mask = DecodeBmp(SpanOf(Mask), source_);
  TGsImage out;
  out.Width = std::clamp(width, 1, picture_limits::kMaxImageSide);
  out.Height = std::clamp(height, 1, picture_limits::kMaxImageSide);
  out.Pixels.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height) * 4);
  // The fill colour has red in its lowest byte, then green, then blue. Painting it everywhere
  // first means that the copy loop can simply skip transparent pixels.
  for (std::size_t i = 0; i < out.Pixels.size(); i += 4) {
    out.Pixels[i] = static_cast<std::uint8_t>(fill & 0xFF);
    out.Pixels[i + 1] = static_cast<std::uint8_t>((fill >> 8) & 0xFF);
    out.Pixels[i + 2] = static_cast<std::uint8_t>((fill >> 16) & 0xFF);
    out.Pixels[i + 3] = 255;
  }
  // Cells run left to right, then down. If kColumns were 4, index 5 of 16 x 16 cells would start
  // at (16, 16).
  const int x0 = (index % kColumns) * Header.Cx, y0 = (index / kColumns) * Header.Cy;
  for (int y = 0; y < std::min<int>(out.Height, Header.Cy); ++y)
    for (int x = 0; x < std::min<int>(out.Width, Header.Cx); ++x) {
      const int sx = x0 + x, sy = y0 + y;
      // A cell that reaches past the decoded sheet keeps the fill there instead of reading outside
      // the pixels.
      if (sx >= image.Width || sy >= image.Height) continue;
      // A set mask bit (white) is the transparent background.
      if (!mask.Empty() && sx < mask.Width && sy < mask.Height && (mask.Rgba(sx, sy) >> 24) >= 0x80) continue;
      // Rgba has red in the top byte, then green and blue. Its lowest byte is not copied, so the
      // result stays opaque.
      const std::uint32_t p = image.Rgba(sx, sy);
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) + static_cast<std::size_t>(x)) * 4;
      out.Pixels[at] = static_cast<std::uint8_t>(p >> 24);
      out.Pixels[at + 1] = static_cast<std::uint8_t>(p >> 16);
      out.Pixels[at + 2] = static_cast<std::uint8_t>(p >> 8);
    }
  return EncodeBmp24(out);
}

// Builds an uncompressed bitmap file with a 54-byte header (14 + 40). A row of 17 pixels has 51
// bytes and is padded to (51 + 3) & ~3 = 52; 16 such rows give 832 bytes of pixels and a file of
// 886.
std::string EncodeBmp24(const TGsImage& image) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(image.Width) * 3 + 3) & ~3u;
  const std::uint32_t bits = stride * static_cast<std::uint32_t>(image.Height);
  std::string out;
  out += "BM";
  PutU32(out, 54 + bits);
  PutU32(out, 0);
  PutU32(out, 54);
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(image.Width));
  PutU32(out, static_cast<std::uint32_t>(image.Height));
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);
  PutU32(out, bits);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  // The positive height in the header declares the rows bottom-up, so the last row must be written
  // first.
  for (int y = image.Height - 1; y >= 0; --y) {
    std::size_t row = out.size();
    for (int x = 0; x < image.Width; ++x) {
      const std::uint32_t p = image.Rgba(x, y);
      out.push_back(static_cast<char>((p >> 8) & 0xFF));   // blue
      out.push_back(static_cast<char>((p >> 16) & 0xFF));  // green
      out.push_back(static_cast<char>(p >> 24));           // red
    }
    // Sizing from the row's start adds just the zero padding the stride calls for.
    out.resize(row + stride, '\0');
  }
  return out;
}

// --- TRadImageList -------------------------------------------------------------------------------

TRadImageList::TRadImageList() {
  imageWidth_ = AddStoredProperty<TIntegerProperty>(*this, u"ImageWidth");
  imageWidth_->SetDefault(16);
  imageHeight_ = AddStoredProperty<TIntegerProperty>(*this, u"ImageHeight");
  imageHeight_->SetDefault(16);
}

TRadImageList::~TRadImageList() = default;

WideString TRadImageList::GetDisplayName() const { return LoadResString(SImageListDisplayName); }

// Returns the link already listed under the name, or obtains one and appends it, so a name occurs
// once in images_. The list holds plain pointers which the destructor here does not delete, and
// its order is the order of the written items.
TPictureLink* TRadImageList::GetPictureLink(const WideString& name) {
  for (TPictureLink* link : images_)
    if (link->GetName() == name) {
      link->MarkUsed();
      return link;
    }
  auto* link = static_cast<TPictureLink*>(FindOrCreateLink(name, LinkClassOf<TPictureLink>()));
  // The link is marked as not stored; WriteChildren writes it itself inside the "items" element.
  link->SetStored(false);
  images_.push_back(link);
  return link;
}

TPictureLink* TRadImageList::GetItem(int index) {
  return GetPictureLink(Format(u"Items[%d]", {index}));
}

// The property is marked handled before any test, so it counts as handled even when scanning is
// off or the data is not an image list. Data that passes the signature test but is damaged lets
// EFormatError through to the caller.
void TRadImageList::ReadBitmap(TRadProperty& property) {
  property.MarkHandled();
  auto* vcl = dynamic_cast<TVclProperty*>(&property);
  if (!vcl || !(GetFormOptions() & (1u << foScanImages))) return;
  const ByteSpan data = SpanOf(vcl->Data);
  if (!TImageListStream::IsImageListStream(data)) return;
  TImageListStream stream;
  stream.Read(data, WideToUtf8(GetFullName()));
  for (int i = 0; i < stream.GetCount(); ++i) {
    // The size comes from the component's properties, not from the stream's cell size; transparent
    // pixels become olive.
    std::string bmp = stream.ExtractImage(i, imageWidth_->GetValue(), imageHeight_->GetValue(), clOlive);
    auto graphic = std::make_unique<TBitmapGraphic>();
    graphic->LoadFromBytes(std::move(bmp), WideToUtf8(GetFullName()));
    TGsPicture picture;
    picture.SetGraphic(std::move(graphic));
    GetItem(i)->SetNative(picture);
  }
}

void TRadImageList::ReadVclProperty(TRadProperty& property) {
  TRadComponent::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Bitmap") {
    ReadBitmap(property);
  } else if (path == "Width") {
    imageWidth_->SetValue(static_cast<int>(property.GetInteger()));
  } else if (path == "Height") {
    imageHeight_->SetValue(static_cast<int>(property.GetInteger()));
  }
}

void TRadImageList::ReadNetProperty(TRadProperty& property) {
  TRadComponent::ReadNetProperty(property);
  if (property.GetPath() != "ImageSize") return;
  if (auto* net = dynamic_cast<TNetProperty*>(&property)) {
    imageWidth_->SetValue(net->Size.Width);
    imageHeight_->SetValue(net->Size.Height);
  }
}

// With images the tag must be a block, since WriteChildren nests an "items" element in it;
// otherwise the inherited kind stands.
TGsXmlTagKind TRadImageList::GetTagKind() const {
  return images_.empty() ? TRadComponent::GetTagKind() : xkBlock;
}

void TRadImageList::WriteChildren(TGsXmlFile& file) const {
  TRadComponent::WriteChildren(file);
  if (images_.empty()) return;
  file.WriteStartTag(u"items");
  for (const TPictureLink* link : images_) link->WriteToXml(file);
  file.WriteEndTag();
}

// The first "items" element is used and ends the search, even if it is empty; "image" elements are
// read only when there is none.
void TRadImageList::ReadFromTag(TGsXmlTag& tag) {
  TRadComponent::ReadFromTag(tag);
  auto isElement = [](const TGsXmlTag* t) { return t->Kind == xnElement || t->Kind == xnEmptyElement; };
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!isElement(child) || child->Name != u"items") continue;
    for (int j = 0; j < child->ChildCount(); ++j) {
      TGsXmlTag* item = child->GetChild(j);
      if (!isElement(item)) continue;
      const WideString name = item->Attributes.ReadString(u"name");
      // Items are matched by name, not position: one without a name is skipped, and a repeated
      // name loads into the same link again.
      if (!name.empty()) GetPictureLink(name)->LoadFromTag(item);
    }
    return;
  }
  // Older projects: one "image" element per image, holding its row.
  int index = 0;
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!isElement(child) || child->Name != u"image") continue;
    for (int j = 0; j < child->ChildCount(); ++j) {
      TGsXmlTag* row = child->GetChild(j);
      if (isElement(row) && row->Name == u"row") {
        // Only an image's first row is loaded, and the index advances only then. If the second of
        // three images has no row, the third becomes Items[1].
        GetItem(index++)->LoadFromTag(row);
        break;
      }
    }
  }
}

}  // namespace gs
