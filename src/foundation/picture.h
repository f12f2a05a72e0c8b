// The picture holder of rows, form properties and resource nodes. A picture
// holds at most one graphic (bitmap, icon, JPEG, GIF or PNG), kept as the
// bytes of the graphic's own stream form - the file as it came - and never
// re-encoded, so pictures compare, copy and store by their bytes. The unit
// reads and writes the binary picture property of form streams, the data of
// bitmap, icon and cursor resources, and picture files recognised by their
// first bytes. Pixels are decoded only for display (image_decoders.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "foundation/image_decoders.h"
#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

// A graphic of the wrong kind or class for what is asked of it.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// One graphic: its stream form and what its headers say. Subclasses name
// the class the picture property format writes and how the bytes are
// checked and decoded; a graphic of another family (an RGX picture, say)
// derives from here as well.
class TGraphic {
 public:
  virtual ~TGraphic();

  // The class name written before the data ("TBitmap", "TIcon", ...).
  virtual std::string ClassName() const = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
  // The format of the stream form; Unknown for graphics decoded otherwise.
  virtual TImageFormat Format() const = 0;

  // Takes everything from the reader's position to its end as the stream
  // form (the form's extent is the reader's). The headers are checked; on
  // EFormatError the graphic keeps what it had and the reader is unmoved.
  void LoadFromStream(ByteReader& reader);
  void LoadFromBytes(std::string bytes, const std::string& source);
  void SaveToStream(ByteWriter& writer) const;
  const std::string& Bytes() const { return bytes_; }

  bool Empty() const { return bytes_.empty() || Width() <= 0 || Height() <= 0; }
  virtual int Width() const { return width_; }
  virtual int Height() const { return height_; }

  // The decoded pixels, decoded once; EFormatError when they are damaged.
  const TGsImage& Image() const;

 protected:
  TGraphic() = default;
  // A copy takes the bytes; it decodes its own pixels when asked.
  TGraphic(const TGraphic& other);
  TGraphic& operator=(const TGraphic& other);

  // Checks bytes and returns the picture's size; raises EFormatError.
  virtual TImageInfo Check(ByteSpan bytes, const std::string& source) const;
  virtual TGsImage Decode() const;

 private:
  std::string bytes_;
  int width_ = 0;
  int height_ = 0;
  mutable std::unique_ptr<TGsImage> image_;
};

class TBitmapGraphic final : public TGraphic {
 public:
  std::string ClassName() const override { return "TBitmap"; }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TBitmapGraphic>(*this); }
  TImageFormat Format() const override { return TImageFormat::Bmp; }
};

class TIconGraphic final : public TGraphic {
 public:
  std::string ClassName() const override { return "TIcon"; }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TIconGraphic>(*this); }
  TImageFormat Format() const override { return TImageFormat::Icon; }

  // The size the icon is shown at: its image of that size when it has one.
  // Without a request the first image's size.
  void SetRequestedSize(int width, int height);
  int Width() const override;
  int Height() const override;

 protected:
  TGsImage Decode() const override;

 private:
  int requestedWidth_ = 0;
  int requestedHeight_ = 0;
};

class TJpegGraphic final : public TGraphic {
 public:
  std::string ClassName() const override { return "TJPEGImage"; }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TJpegGraphic>(*this); }
  TImageFormat Format() const override { return TImageFormat::Jpeg; }
};

class TGifGraphic final : public TGraphic {
 public:
  std::string ClassName() const override { return "TGIFImage"; }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TGifGraphic>(*this); }
  TImageFormat Format() const override { return TImageFormat::Gif; }
};

class TPngGraphic final : public TGraphic {
 public:
  std::string ClassName() const override { return "TPNGObject"; }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TPngGraphic>(*this); }
  TImageFormat Format() const override { return TImageFormat::Png; }
};

class TGsPicture {
 public:
  TGsPicture();
  ~TGsPicture();
  // Copies hold a copy of the graphic; the change event is not copied.
  TGsPicture(const TGsPicture& other);
  TGsPicture& operator=(const TGsPicture& other);

  // Called after every change of the graphic.
  std::function<void()> OnChange;

  TGraphic* Graphic() const { return graphic_.get(); }
  bool HasGraphic() const { return graphic_ != nullptr; }
  // Replaces the graphic (nullptr removes it).
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // A copy of the other picture's graphic, or none.
  void Assign(const TGsPicture& other);
  // The graphic's class name; empty without a graphic.
  std::string GraphicClassName() const;
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  // The picture property format of form streams: a class name of one length
  // byte and its characters, for "TBitmap", "TJPEGImage" and "TGIFImage" a
  // 32-bit little-endian byte count, then the graphic's stream form, which
  // runs to the end of the reader. Class names compare ignoring case; a
  // count below 1 loads nothing and keeps the graphic there was; another
  // class name raises EInvalidGraphic "This graphic format is currently not
  // supported". Damaged graphic data raises EFormatError. On any error the
  // picture is unchanged.
  void LoadFromStream(ByteReader& stream);
  void LoadFromStream(std::string_view bytes);
  // Writes nothing without a graphic.
  void SaveToStream(ByteWriter& stream) const;
  // SaveToStream as a byte string; empty without a graphic.
  AnsiString GetAsString() const;
  // Ordinal comparison of the GetAsString bytes: 0 equal, else -1 or 1.
  int IsEqual(const TGsPicture& other) const;
  int Compare(const TGsPicture& other) const { return IsEqual(other); }
  void Clear();

  // Bitmap resource data (bitmap header, colour table, pixels): a bitmap
  // file header ("BM", the header's image size, 0, 0, 54) is put in front of
  // the whole stream.
  void LoadFromDib(ByteReader& stream);
  // One icon image of an icon resource, from the stream's position: a
  // one-image icon directory is put in front. The icon is shown at the size
  // its bitmap header gives (width x height / 2).
  void LoadFromIconData(ByteReader& stream);
  // A cursor resource: the 16-bit hot spot, then an icon image.
  void LoadFromCursorData(ByteReader& stream, int& hotX, int& hotY);

  // A picture file recognised by its first bytes: "BM" at 0 (bitmap), "GIF"
  // at 0, "PNG" at 1, "JFIF" at 6 (JPEG), a zero byte at 0 (icon). True when
  // it was loaded; false, with the picture unchanged, when the bytes match
  // no format or do not load. A file that cannot be read raises
  // EInOutError.
  bool LoadFromFile(const std::string& fileName);
  bool LoadFromGraphicStream(std::istream& stream);
  // The graphic's stream form as a file (written through a temporary file);
  // nothing without a graphic.
  void SaveToFile(const std::string& fileName) const;

 private:
  bool LoadGraphicStream(std::istream& stream, const std::string& source);
  void Changed();

  std::unique_ptr<TGraphic> graphic_;
};

// No graphic, or an empty one.
bool IsEmptyPicture(const TGsPicture& picture);
// The graphic's stream form without class name or size; empty for an empty
// picture.
AnsiString GraphicToString(const TGsPicture& picture);

// The resource shapes, the mirror of LoadFromDib, LoadFromIconData and
// LoadFromCursorData: the stream form without its first 14 bytes (the file
// header of a bitmap), without its first 22 bytes (an icon directory with one
// entry), and the hot spot followed by the icon image. An empty picture
// writes nothing; a graphic of another class raises EInvalidGraphic
// "Invalid graphic format" instead of writing a broken resource.
void WriteBitmapAsDib(const TGsPicture& picture, ByteWriter& stream);
void WriteIconAsResource(const TGsPicture& picture, ByteWriter& stream);
void WriteCursorAsResource(const TGsPicture& picture, ByteWriter& stream, int hotX, int hotY);

// A picture file loaded where a graphic of one class is required (a
// translation of a native picture): the file is read into a separate
// picture first; when it is no picture or its class differs from
// requiredClass (compared ignoring case), EInvalidGraphic "Invalid graphic
// format" is raised and picture is unchanged; otherwise picture takes it.
void LoadPictureFileOfClass(TGsPicture& picture, const std::string& fileName, std::string_view requiredClass);

// Fuzz entry point: the bytes as a picture property, as resource data, as a
// picture file and through every decoder. Returns 0; any crash or leak is a
// fault.
int FuzzPicture(const std::uint8_t* data, std::size_t size);

}  // namespace gs
