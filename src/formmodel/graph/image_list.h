// Image lists of localized forms: the stream the platform's image-list
// writer produces (a header, the images in one bitmap of four columns and
// an optional monochrome mask), read and written back byte for byte, and
// TRadImageList, the form model of an image list, whose images become
// picture links translatable like every picture.
//
// Stream layout (little-endian):
//   0  "IL"            magic              16 cx, cy      image size
//   2  version                            20 background colour (32 bits)
//   4  count, max count, grow             24 flags (1: a mask follows)
//                                         26 four overlay indexes (16 bits)
//   28 the image bitmap as a bitmap file ("BM", its size at offset 2, ...)
//      the mask bitmap, the same way, when flag 1 is set
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formmodel/components/components.h"
#include "foundation/byte_reader.h"
#include "foundation/image_decoders.h"

namespace gs {

class TPictureLink;

namespace image_list_limits {
// Images of one list. Tool-bar and menu lists hold tens; the header's count
// is 16 bits, but every image is decoded, so a hostile count is capped.
inline constexpr int kMaxImages = 4096;
}  // namespace image_list_limits

struct TImageListHeader {
  std::uint16_t Magic = 0x4C49;  // "IL"
  std::uint16_t Version = 0x101;
  std::uint16_t Count = 0;
  std::uint16_t MaxCount = 0;
  std::uint16_t Grow = 0;
  std::uint16_t Cx = 0;
  std::uint16_t Cy = 0;
  std::uint32_t BkColor = 0xFFFFFFFF;
  std::uint16_t Flags = 0;
  std::int16_t Overlays[4] = {-1, -1, -1, -1};
  static constexpr std::size_t kSize = 28;
  static constexpr std::uint16_t kMaskFlag = 1;
};

class TImageListStream {
 public:
  static constexpr int kColumns = 4;
  // The first two 32-bit words differ and the first two bytes are "IL";
  // the data is examined without being consumed.
  static bool IsImageListStream(ByteSpan data);

  // EFormatError naming the source for a damaged stream; what follows the
  // bitmaps is kept.
  void Read(ByteSpan data, const std::string& source);
  std::string Write() const;

  TImageListHeader Header;
  std::string Image;    // bitmap file
  std::string Mask;     // bitmap file; empty without the mask flag
  std::string Trailer;  // bytes after the bitmaps

  int GetCount() const { return Header.Count; }
  // Image i as a 24-bit bitmap file of width x height: filled with the
  // colour, the image drawn at (0, 0) through its mask.
  std::string ExtractImage(int index, int width, int height, TColor fill) const;

 private:
  std::string source_;
};

// A 24-bit bitmap file of the pixels (RGBA, alpha ignored).
std::string EncodeBmp24(const TGsImage& image);

class TRadImageList : public TRadComponent {
  GS_OBJECT(TRadImageList)
 public:
  TRadImageList();
  ~TRadImageList() override;

  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  // The component, then an element "items" with every image link.
  void WriteChildren(TGsXmlFile& file) const override;
  TGsXmlTagKind GetTagKind() const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  int GetImageCount() const { return static_cast<int>(images_.size()); }
  TPictureLink* GetImageLink(int index) const { return images_.at(static_cast<std::size_t>(index)); }
  // The link of that name, marked used for this scan; a new one, not stored
  // with the ordinary links, is appended when there is none.
  TPictureLink* GetPictureLink(const WideString& name);
  // The link "Items[%d]" of the index.
  TPictureLink* GetItem(int index);
  // The VCL "Bitmap" data: an image-list stream gives one native picture
  // per image; other data is ignored. Handled in every case.
  void ReadBitmap(TRadProperty& property);

  TIntegerProperty* ImageWidthProperty() const { return imageWidth_; }
  TIntegerProperty* ImageHeightProperty() const { return imageHeight_; }

 private:
  TIntegerProperty* imageWidth_;
  TIntegerProperty* imageHeight_;
  std::vector<TPictureLink*> images_;  // links of the component
};

}  // namespace gs
