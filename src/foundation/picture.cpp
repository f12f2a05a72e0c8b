/*
 * Keeps images in encoded form, decodes them on demand and moves them between stored forms. A
 * graphic holds the encoded bytes, the size found when they were checked, and a decoded image made
 * at first use. A picture owns at most one graphic. Its loaders build and check a new graphic,
 * adding the file header that resource data lacks, and then pass it to SetGraphic, which calls
 * OnChange; a load that fails before that leaves the old graphic in place. The resource writers
 * take the header off again.
 */
#include "foundation/picture.h"

#include <fstream>
#include <istream>
#include <sstream>

#include "foundation/byte_stream_strings.h"
#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/picture_strings.h"
#include "foundation/program_folders.h"
#include "foundation/system_info.h"
#include "platform/ascii_text.h"
#include "platform/format.h"

namespace gs {

namespace {

constexpr char kPicturePngSignature[] = "\x89PNG\r\n\x1a\n";


// The classes whose stream form the picture property precedes with a size.
bool HasSizeField(std::string_view className) {
  // The sized flags in TGsPicture::LoadFromStream must cover the same classes, or a saved picture
  // cannot be read back.
  return SameAsciiText(className, "TBitmap") || SameAsciiText(className, "TJpegImage") ||
         SameAsciiText(className, "TGifImage");
}

ByteSpan AsSpan(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::unique_ptr<TGraphic> NewGraphic(TImageFormat format) {
  switch (format) {
    case TImageFormat::Bmp: return std::make_unique<TBitmapGraphic>();
    case TImageFormat::Icon: return std::make_unique<TIconGraphic>();
    case TImageFormat::Jpeg: return std::make_unique<TJpegGraphic>();
    case TImageFormat::Gif: return std::make_unique<TGifGraphic>();
    case TImageFormat::Png: return std::make_unique<TPngGraphic>();
    case TImageFormat::Unknown: break;
  }
  return nullptr;
}

void AppendU16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

void AppendU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string RestOf(const ByteReader& stream, std::size_t from) {
  const ByteSpan data = stream.Data();
  // The offset counts from the start of the data, not from the reader's position, and must not
  // exceed the size, since the subtraction is unsigned.
  return std::string(reinterpret_cast<const char*>(data.data()) + from, data.size() - from);
}

// The stream form of a graphic that must be of the given class.
std::string StreamFormOfClass(const TGsPicture& picture, std::string_view className) {
  if (IsEmptyPicture(picture)) return {};
  if (!SameAsciiText(picture.GraphicClassName(), className)) throw EInvalidGraphic(SInvalidGraphicFormat);
  return picture.Graphic()->Bytes();
}

void WriteWithout(ByteWriter& stream, const std::string& bytes, std::size_t header) {
  if (bytes.size() > header) stream.WriteString(std::string_view(bytes).substr(header));
}

}  // namespace

// ---- TGraphic -------------------------------------------------------------------------

TGraphic::~TGraphic() = default;

// The decoded image is not copied; the copy decodes its own when first asked.
TGraphic::TGraphic(const TGraphic& other) : bytes_(other.bytes_), width_(other.width_), height_(other.height_) {}

TGraphic& TGraphic::operator=(const TGraphic& other) {
  if (this != &other) {
    bytes_ = other.bytes_;
    width_ = other.width_;
    height_ = other.height_;
    image_.reset();
  }
  return *this;
}

TImageInfo TGraphic::Check(ByteSpan bytes, const std::string& source) const {
  return ProbeImage(Format(), bytes, source);
}

TGsImage TGraphic::Decode() const { return DecodeImage(Format(), AsSpan(bytes_), ClassName()); }

void TGraphic::LoadFromStream(ByteReader& reader) {
  const ByteReader rest = reader.SubFrom(reader.Position(), ClassName().c_str());
  // The check comes before any member is set, so if it throws, the graphic keeps its old bytes and
  // size.
  const TImageInfo info = Check(rest.Data(), reader.Source());
  bytes_ = RestOf(reader, reader.Position());
  width_ = info.Width;
  height_ = info.Height;
  image_.reset();
  // The graphic takes everything up to the end, so no other data can follow it in the same reader.
  reader.Seek(reader.Size(), ClassName().c_str());
}

void TGraphic::LoadFromBytes(std::string bytes, const std::string& source) {
  const TImageInfo info = Check(AsSpan(bytes), source);
  bytes_ = std::move(bytes);
  width_ = info.Width;
  height_ = info.Height;
  image_.reset();
}

void TGraphic::SaveToStream(ByteWriter& writer) const { writer.WriteString(bytes_); }

const TGsImage& TGraphic::Image() const {
  // Fills the cache inside a const method. If Decode throws, image_ stays null and the next call
  // tries again. The reference holds until a load or an assignment resets image_.
  if (!image_) image_ = std::make_unique<TGsImage>(Decode());
  return *image_;
}

// ---- TIconGraphic ---------------------------------------------------------------------

void TIconGraphic::SetRequestedSize(int width, int height) {
  // Does not drop an image already decoded, so set the size before the first Image call or before
  // a load, which clears the cache.
  requestedWidth_ = width;
  requestedHeight_ = height;
}

int TIconGraphic::Width() const { return requestedWidth_ > 0 ? requestedWidth_ : TGraphic::Width(); }
int TIconGraphic::Height() const { return requestedHeight_ > 0 ? requestedHeight_ : TGraphic::Height(); }

TGsImage TIconGraphic::Decode() const {
  return DecodeIcon(AsSpan(Bytes()), ClassName(), requestedWidth_, requestedHeight_);
}

// ---- TGsPicture -----------------------------------------------------------------------

TGsPicture::TGsPicture() = default;
TGsPicture::~TGsPicture() = default;

// Clones the graphic, so each picture owns its own; OnChange is not carried over.
TGsPicture::TGsPicture(const TGsPicture& other) : graphic_(other.graphic_ ? other.graphic_->Clone() : nullptr) {}

TGsPicture& TGsPicture::operator=(const TGsPicture& other) {
  if (this != &other) Assign(other);
  return *this;
}

void TGsPicture::Changed() {
  if (OnChange) OnChange();
}

void TGsPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  // Stored before the call, so the handler sees the new graphic. The call is made for null too,
  // and without comparing old and new.
  graphic_ = std::move(graphic);
  Changed();
}

void TGsPicture::Assign(const TGsPicture& other) {
  if (this == &other) return;
  SetGraphic(other.graphic_ ? other.graphic_->Clone() : nullptr);
}

std::string TGsPicture::GraphicClassName() const { return graphic_ ? graphic_->ClassName() : std::string(); }

void TGsPicture::LoadFromStream(ByteReader& stream) {
  // The layout is a length byte, the class name, a 32-bit size for some classes, then the graphic.
  // TBitmap thus has 1 + 7 + 4 = 12 bytes before the image, TIcon 1 + 5 = 6.
  const std::uint8_t length = stream.ReadU8("picture class name");
  const std::string name = stream.ReadString(length, "picture class name");
  TImageFormat format = TImageFormat::Unknown;
  bool sized = false;
  if (SameAsciiText(name, "TBitmap")) {
    format = TImageFormat::Bmp;
    sized = true;
  } else if (SameAsciiText(name, "TIcon")) {
    format = TImageFormat::Icon;
  } else if (SameAsciiText(name, "TJpegImage")) {
    format = TImageFormat::Jpeg;
    sized = true;
  } else if (SameAsciiText(name, "TGifImage")) {
    format = TImageFormat::Gif;
    sized = true;
  } else if (SameAsciiText(name, "TPngObject")) {
    format = TImageFormat::Png;
  } else {
    throw EInvalidGraphic(SGraphicFormatNotSupported);
  }
  if (sized) {
    // The count only says whether there is data; the graphic's own form
    // runs to the end of the property.
    if (stream.ReadI32LE("picture data size") < 1) return;
  }
  std::unique_ptr<TGraphic> graphic = NewGraphic(format);
  graphic->LoadFromStream(stream);
  SetGraphic(std::move(graphic));
}

void TGsPicture::LoadFromStream(std::string_view bytes) {
  ByteReader reader(AsSpan(bytes), "picture");
  LoadFromStream(reader);
}

void TGsPicture::SaveToStream(ByteWriter& stream) const {
  if (!graphic_) return;
  const std::string name = graphic_->ClassName();
  if (name.size() > 255) throw EInvalidGraphic(SGraphicFormatNotSupported);
  stream.WriteU8(static_cast<std::uint8_t>(name.size()));
  stream.WriteString(name);
  if (HasSizeField(name)) {
    ByteWriter data;
    graphic_->SaveToStream(data);
    // LoadFromStream reads the size as a signed number, so a value above 0x7FFFFFFF would come
    // back negative and count as no data.
    if (data.Size() > 0x7FFFFFFFu) throw EInvalidGraphic(SPictureDataSizeTooLarge);
    stream.WriteU32LE(static_cast<std::uint32_t>(data.Size()));
    stream.WriteBytes(data.Data());
  } else {
    graphic_->SaveToStream(stream);
  }
}

AnsiString TGsPicture::GetAsString() const {
  ByteWriter writer;
  SaveToStream(writer);
  const auto& data = writer.Data();
  return AnsiString(reinterpret_cast<const char*>(data.data()), data.size());
}

int TGsPicture::IsEqual(const TGsPicture& other) const {
  // Compares the saved forms, class name included. As in a sort comparison, 0 means equal, so the
  // result must not be used as a truth value.
  const int c = GetAsString().compare(other.GetAsString());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TGsPicture::Clear() { SetGraphic(nullptr); }

void TGsPicture::LoadFromDib(ByteReader& stream) {
  const std::size_t at = stream.Position();
  if (!stream.HasBytesAt(at, 40)) stream.Fail(at, "BITMAPINFOHEADER", Format(SFormatPastEnd, {40u, stream.Remaining()}));
  const std::uint32_t imageSize = stream.U32LEAt(at + 20, "BITMAPINFOHEADER.biSizeImage");
  if (stream.Size() > limits::kMaxBinaryFileSize) {
    stream.Fail(0, "bitmap resource", Format(SFormatCountTooLarge, {stream.Size(), limits::kMaxBinaryFileSize}));
  }
  // A DIB is a BMP file without its file header, so 14 bytes go in front: 2 for BM, 4 for a size,
  // 2 and 2 reserved, 4 for the pixel offset. That offset, 54, is 14 plus the 40 bytes of the info
  // header.
  std::string bytes;
  bytes.reserve(14 + stream.Size());
  bytes += "BM";
  AppendU32(bytes, imageSize);
  AppendU16(bytes, 0);
  AppendU16(bytes, 0);
  AppendU32(bytes, 54);
  bytes += RestOf(stream, 0);
  auto graphic = std::make_unique<TBitmapGraphic>();
  graphic->LoadFromBytes(std::move(bytes), stream.Source());
  stream.Seek(stream.Size(), "bitmap resource");
  SetGraphic(std::move(graphic));
}

void TGsPicture::LoadFromIconData(ByteReader& stream) {
  const std::size_t start = stream.Position();
  if (!stream.HasBytesAt(start, 40)) {
    stream.Fail(start, "BITMAPINFOHEADER", Format(SFormatPastEnd, {40u, stream.Remaining()}));
  }
  const std::int32_t bmWidth = static_cast<std::int32_t>(stream.U32LEAt(start + 4, "BITMAPINFOHEADER.biWidth"));
  // An icon's bitmap header counts colour rows and mask rows together, so the image is half as
  // high: 64 means 32.
  const std::int32_t bmHeight = static_cast<std::int32_t>(stream.U32LEAt(start + 8, "BITMAPINFOHEADER.biHeight"));
  const std::uint16_t bitCount = stream.U16LEAt(start + 14, "BITMAPINFOHEADER.biBitCount");
  // The start may lie past 0, because a cursor's hot spot comes first in the same stream.
  const std::size_t dataSize = stream.Size() - start;
  if (dataSize > limits::kMaxBinaryFileSize) {
    stream.Fail(start, "icon image", Format(SFormatCountTooLarge, {dataSize, limits::kMaxBinaryFileSize}));
  }
  std::uint16_t colors = 0;
  switch (bitCount) {
    case 1: colors = 2; break;
    case 2: colors = 4; break;
    case 4: colors = 16; break;
    case 8: colors = 256; break;
    default: break;
  }
  std::string bytes;
  // An icon file with one image has 22 bytes before the image data: 6 for the directory and 16 for
  // its single entry. The entry ends with that same offset.
  bytes.reserve(22 + dataSize);
  AppendU16(bytes, 0);
  AppendU16(bytes, 1);
  AppendU16(bytes, 1);
  // The entry has one byte for each side, so 256 is stored as 0, which the icon format takes to
  // mean 256.
  bytes.push_back(static_cast<char>(bmWidth & 0xFF));
  bytes.push_back(static_cast<char>((bmHeight / 2) & 0xFF));
  AppendU16(bytes, colors);
  AppendU16(bytes, 0);
  AppendU16(bytes, 0);
  AppendU32(bytes, static_cast<std::uint32_t>(dataSize));
  AppendU32(bytes, 22);
  bytes += RestOf(stream, start);

  auto graphic = std::make_unique<TIconGraphic>();
  // The 24 bytes cover the 8-byte signature, the chunk's 4-byte length and 4-byte name, and two
  // big-endian sizes, which puts the width at 16 and the height at 20.
  if (stream.HasBytesAt(start, 24) && std::string_view(reinterpret_cast<const char*>(stream.Data().data()) + start, 8) ==
                                          std::string_view(kPicturePngSignature, 8)) {
    // An embedded PNG image has no bitmap header; its own header gives the size.
    graphic->SetRequestedSize(static_cast<int>(stream.U32BEAt(start + 16, "IHDR width")),
                              static_cast<int>(stream.U32BEAt(start + 20, "IHDR height")));
  } else {
    graphic->SetRequestedSize(bmWidth, bmHeight / 2);
  }
  graphic->LoadFromBytes(std::move(bytes), stream.Source());
  stream.Seek(stream.Size(), "icon image");
  SetGraphic(std::move(graphic));
}

void TGsPicture::LoadFromCursorData(ByteReader& stream, int& hotX, int& hotY) {
  // The two reads move the position on by 4, to where LoadFromIconData starts. Both outputs are
  // already set if the image then fails to load.
  hotX = stream.ReadU16LE("cursor hot spot");
  hotY = stream.ReadU16LE("cursor hot spot");
  LoadFromIconData(stream);
}

bool TGsPicture::LoadFromFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  // A file that cannot be opened throws, while one whose content is not accepted gives false.
  if (!in) throw EInOutError(SCannotOpenFile, {fileName, SystemErrorMessage(-1)});
  return LoadGraphicStream(in, fileName);
}

bool TGsPicture::LoadFromGraphicStream(std::istream& stream) { return LoadGraphicStream(stream, "picture"); }

bool TGsPicture::LoadGraphicStream(std::istream& stream, const std::string& source) {
  TImageFormat format = TImageFormat::Unknown;
  if (IsBmpStream(stream)) {
    format = TImageFormat::Bmp;
  } else if (IsGifStream(stream)) {
    format = TImageFormat::Gif;
  } else if (IsPngStream(stream)) {
    format = TImageFormat::Png;
  } else if (IsJpegStream(stream)) {
    format = TImageFormat::Jpeg;
  } else if (IsIconStream(stream)) {
    format = TImageFormat::Icon;
  } else {
    return false;
  }
  std::string bytes;
  char buffer[65536];
  // Reading during the tests can leave the fail bit set, and seekg does not move a failed stream.
  // The stream must be able to go back to its start.
  stream.clear();
  stream.seekg(0);
  while (stream) {
    stream.read(buffer, sizeof buffer);
    // The last, short read fails the stream, but its bytes still count: 70000 bytes arrive as
    // 65536 and 4464. Testing the limit in each round stops an endless stream.
    bytes.append(buffer, static_cast<std::size_t>(stream.gcount()));
    if (bytes.size() > limits::kMaxBinaryFileSize) return false;
  }
  std::unique_ptr<TGraphic> graphic = NewGraphic(format);
  try {
    graphic->LoadFromBytes(std::move(bytes), source);
  } catch (const ECancelException&) {
    // Cancelling has to reach the caller and not turn into false, so this handler stands before
    // the general one.
    throw;
  } catch (const Exception&) {
    return false;
  }
  SetGraphic(std::move(graphic));
  return true;
}

void TGsPicture::SaveToFile(const std::string& fileName) const {
  // Without a graphic an existing file stays as it is. Otherwise the file gets the plain image
  // bytes, without the class name that SaveToStream puts first.
  if (!graphic_) return;
  WriteFileAtomic(fileName, graphic_->Bytes());
}

// ---- free functions -------------------------------------------------------------------

bool IsEmptyPicture(const TGsPicture& picture) { return !picture.HasGraphic() || picture.Graphic()->Empty(); }

AnsiString GraphicToString(const TGsPicture& picture) {
  if (IsEmptyPicture(picture)) return {};
  return picture.Graphic()->Bytes();
}

void WriteBitmapAsDib(const TGsPicture& picture, ByteWriter& stream) {
  WriteWithout(stream, StreamFormOfClass(picture, "TBitmap"), 14);
}

void WriteIconAsResource(const TGsPicture& picture, ByteWriter& stream) {
  // The 22 bytes fit an icon with a single image, as LoadFromIconData builds it; in the icon
  // format each further image adds 16 to the header.
  WriteWithout(stream, StreamFormOfClass(picture, "TIcon"), 22);
}

void WriteCursorAsResource(const TGsPicture& picture, ByteWriter& stream, int hotX, int hotY) {
  // Fetched before anything is written, so a picture of the wrong class throws with the stream
  // untouched. An empty picture still writes the 4 bytes of the hot spot.
  const std::string bytes = StreamFormOfClass(picture, "TIcon");
  stream.WriteU16LE(static_cast<std::uint16_t>(hotX));
  stream.WriteU16LE(static_cast<std::uint16_t>(hotY));
  WriteWithout(stream, bytes, 22);
}

void LoadPictureFileOfClass(TGsPicture& picture, const std::string& fileName, std::string_view requiredClass) {
  // Loading into a second picture keeps the caller's one unchanged unless both the load and the
  // class test succeed.
  TGsPicture loaded;
  if (!loaded.LoadFromFile(fileName) || !SameAsciiText(loaded.GraphicClassName(), requiredClass)) {
    throw EInvalidGraphic(SInvalidGraphicFormat);
  }
  picture.Assign(loaded);
}

int FuzzPicture(const std::uint8_t* data, std::size_t size) {
  const ByteSpan bytes(data, size);
  auto show = [](const TGsPicture& p) {
    // Loading only checks the bytes; asking for the image runs the decoder as well.
    if (p.HasGraphic()) (void)p.Graphic()->Image();
  };
  auto attempt = [](auto&& action) {
    try {
      // Each part runs in its own attempt, so an Exception raised in one does not keep the next
      // from running.
      action();
    } catch (const Exception&) {
    }
  };
  attempt([&] {
    TGsPicture picture;
    ByteReader reader(bytes, "fuzz");
    picture.LoadFromStream(reader);
    TGsPicture copy;
    copy.LoadFromStream(picture.GetAsString());
    show(copy);
  });
  attempt([&] {
    TGsPicture picture;
    ByteReader reader(bytes, "fuzz");
    picture.LoadFromDib(reader);
    show(picture);
  });
  attempt([&] {
    TGsPicture picture;
    ByteReader reader(bytes, "fuzz");
    int x = 0, y = 0;
    picture.LoadFromCursorData(reader, x, y);
    show(picture);
  });
  attempt([&] {
    TGsPicture picture;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (picture.LoadFromGraphicStream(in)) show(picture);
  });
  for (TImageFormat format : {TImageFormat::Bmp, TImageFormat::Icon, TImageFormat::Png, TImageFormat::Gif,
                              TImageFormat::Jpeg}) {
    // Probe and decoder run in separate attempts, so input that the probe refuses still reaches
    // the decoder.
    attempt([&] { (void)ProbeImage(format, bytes, "fuzz"); });
    attempt([&] { (void)DecodeImage(format, bytes, "fuzz"); });
  }
  attempt([&] { (void)DecodeDib(bytes, "fuzz"); });
  return 0;
}

}  // namespace gs
