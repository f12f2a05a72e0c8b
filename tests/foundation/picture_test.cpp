/*
 * Checks that pictures survive the trip between files, the stored property form and resource data
 * byte for byte. Most tests load generated picture files into a TGsPicture, write it out in one of
 * these shapes and compare the result with bytes put together by hand from U16, U32 and the file
 * itself. Failure tests take the stored form beforehand and compare it afterwards, because a
 * refused load must leave the old graphic in place, and several also count OnChange calls. The
 * last test feeds stored and randomly changed inputs to the fuzz entry point.
 */
#include "foundation/picture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "foundation/file_utils.h"
#include "tools/pe_fixture_builder.h"
#include "tools/picture_fixture_builder.h"
#include "tools/test_files.h"
#include "platform/process.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

fs::path WorkDir() { return testing_tools::TestWorkDir("picture"); }

void WriteFile(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps the bytes as they are. The stream closes on return, so the file is complete
  // before a caller loads it.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The span points into the string, which must outlive it; the readers below are therefore built
// over named strings.
ByteSpan Span(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// Lowest byte first, whatever the byte order of the machine: 54 becomes 36 00 00 00. The result
// can hold zero bytes, so it must stay a std::string and not pass through a C string.
std::string U32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
std::string U16(std::uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Takes the pixel buffer alone, without width or height, so where the size matters it has to be
// compared separately.
std::string ImageBytes(const TGsImage& image) {
  return std::string(reinterpret_cast<const char*>(image.Pixels.data()), image.Pixels.size());
}

// Picture files made by ImageMagick once per run (by the test setup, or
// here): name -> path.
using Fixtures = testing_tools::PictureFixture;

const Fixtures& Files() {
  // The static is filled on the first call, so the pictures are looked up or built once per
  // process. An empty shared directory path means that none were prepared, and they are then made
  // in the work directory. A failed build is kept too, and each test sees the same error.
  static const Fixtures fixtures = [] {
    fs::path shared = testing_tools::SharedFixtureDir("pictures");
    if (!shared.empty()) return testing_tools::PictureFixtureIn(shared);
    return testing_tools::BuildPictureFixture(WorkDir());
  }();
  return fixtures;
}

class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip keeps the test body from running when the pictures could not be made, which is why
    // File may look names up with at() and no check.
    if (!Files().ok()) GTEST_SKIP() << Files().error;
  }
  static fs::path File(const std::string& name) { return Files().files.at(name); }
  static std::string Bytes(const std::string& name) { return testing_tools::ReadFileBytes(File(name)); }
};

// ---- the stream form ---------------------------------------------------------------------

struct FormatCase {
  // One picture format: the key of its fixture file, the class name written in front of its data,
  // and whether a count follows that name.
  const char* file;
  const char* className;
  bool sized;  // a 32-bit count between name and data
};
constexpr FormatCase kFormats[] = {
    {"bmp", "TBitmap", true},  {"ico", "TIcon", false},     {"png", "TPNGObject", false},
    {"jpg", "TJPEGImage", true}, {"gif", "TGIFImage", true},
};

// A picture file stored as a picture translation (its stream form) and read
// back gives the same bytes, the file itself as the graphic's data and the
// same pixels.
TEST_F(PictureFilesTest, StoredFormsReReadByteIdentical) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.file);
    const std::string file = Bytes(c.file);
    TGsPicture picture;
    ASSERT_TRUE(picture.LoadFromFile(File(c.file).string()));
    EXPECT_EQ(picture.GraphicClassName(), c.className);
    EXPECT_EQ(GraphicToString(picture), file);

    // The stored form starts with a length byte and the class name, so TPNGObject is written as
    // 0x0A and ten letters. The count, where there is one, is the size of the whole file.
    std::string expected = std::string(1, static_cast<char>(std::strlen(c.className))) + c.className;
    if (c.sized) expected += U32(static_cast<std::uint32_t>(file.size()));
    expected += file;
    const AnsiString stored = picture.GetAsString();
    EXPECT_EQ(stored, expected);

    TGsPicture reread;
    reread.LoadFromStream(stored);
    EXPECT_EQ(reread.GetAsString(), stored);
    // IsEqual gives an order and not a truth value: 0 means equal.
    EXPECT_EQ(reread.IsEqual(picture), 0);
    EXPECT_EQ(reread.Width(), 12);
    EXPECT_EQ(reread.Height(), 10);
    EXPECT_FALSE(IsEmptyPicture(reread));
    EXPECT_EQ(ImageBytes(reread.Graphic()->Image()), ImageBytes(DecodeImage(Span(file), c.file)));

    // Saved as a file again: the same bytes.
    const fs::path copy = WorkDir() / (std::string("copy.") + c.file);
    reread.SaveToFile(copy.string());
    EXPECT_EQ(testing_tools::ReadFileBytes(copy), file);
  }
}

// The format is found from the content, whatever the file is called.
TEST_F(PictureFilesTest, FilesAreRecognisedByContent) {
  const struct {
    const char* source;
    const char* misnamed;
    const char* className;
  } cases[] = {{"png", "really_png.bmp", "TPNGObject"}, {"gif", "really_gif.jpg", "TGIFImage"},
               {"jpg", "really_jpg.ico", "TJPEGImage"}, {"ico", "really_ico.png", "TIcon"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.misnamed);
    const fs::path path = WorkDir() / c.misnamed;
    // The extension contradicts the content on purpose, so a choice made by file name would give
    // another class.
    WriteFile(path, Bytes(c.source));
    TGsPicture picture;
    ASSERT_TRUE(picture.LoadFromFile(path.string()));
    EXPECT_EQ(picture.GraphicClassName(), c.className);
  }
}

// What no test matches, or what matches and then does not load, gives false
// and leaves the picture as it was.
TEST_F(PictureFilesTest, UnrecognisedOrDamagedStreamsGiveFalse) {
  const std::string png = Bytes("png");
  std::string exif = Bytes("jpg");
  exif.replace(6, 4, "Exif");  // no JFIF at offset 6: the signature test does not take it
  // The zero-byte case passes its length, 4 + 7 = 11, because a plain C string would end at the
  // first zero. The cut-off PNG keeps its whole 8-byte signature and so is recognised, but 20
  // bytes end inside its header chunk and the load fails.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one byte", "B"},
      {"text", "hello, world"},
      {"zero byte, no icon", std::string("\0\0\7\0garbage", 11)},
      {"PNG at 1 but no PNG", "xPNG and nothing more"},
      {"cut-off PNG", png.substr(0, 20)},
      {"JPEG without JFIF", exif},
  };
  TGsPicture picture;
  ASSERT_TRUE(picture.LoadFromFile(File("gif").string()));
  const AnsiString before = picture.GetAsString();
  int changes = 0;
  // Hooked up after the first load, so the counter sees just the attempts that fail.
  picture.OnChange = [&] { ++changes; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.bytes);
    EXPECT_FALSE(picture.LoadFromGraphicStream(in));
    EXPECT_EQ(picture.GetAsString(), before);
  }
  EXPECT_EQ(changes, 0);
  // A file that cannot be opened raises an error; false is kept for content that cannot be used.
  EXPECT_THROW(picture.LoadFromFile((WorkDir() / "no such file.png").string()), EInOutError);
}

// ---- the picture property format ------------------------------------------------------------

TEST(TGsPictureTest, EmptyPictureSavesNothing) {
  TGsPicture a, b;
  ByteWriter writer;
  a.SaveToStream(writer);
  EXPECT_EQ(writer.Size(), 0u);
  EXPECT_TRUE(a.GetAsString().empty());
  EXPECT_EQ(a.IsEqual(b), 0);
  EXPECT_TRUE(IsEmptyPicture(a));
  EXPECT_TRUE(GraphicToString(a).empty());
  // Both writers append to the same buffer. For an empty picture they write nothing and raise
  // nothing, unlike for a graphic of the wrong class.
  ByteWriter dib;
  WriteBitmapAsDib(a, dib);
  WriteIconAsResource(a, dib);
  EXPECT_EQ(dib.Size(), 0u);
  const fs::path file = WorkDir() / "empty-picture.bmp";
  a.SaveToFile(file.string());
  // Saving an empty picture does not even create the file.
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(PictureFilesTest, CountBelowOneKeepsTheGraphic) {
  TGsPicture picture;
  ASSERT_TRUE(picture.LoadFromFile(File("bmp").string()));
  const AnsiString before = picture.GetAsString();
  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  // The counts are 0, -5 (0xFFFFFFFB read as a signed 32-bit number) and 0 with data behind it.
  // Each is accepted without an error, keeps the old graphic and reports no change.
  for (const std::string& form : {std::string("\x07TBitmap") + U32(0), std::string("\x0ATJPEGImage") + U32(0xFFFFFFFB),
                                  std::string("\x09TGIFImage") + U32(0) + "GIF89a"}) {
    picture.LoadFromStream(form);
    EXPECT_EQ(picture.GetAsString(), before);
  }
  EXPECT_EQ(changes, 0);
}

TEST_F(PictureFilesTest, ClassNamesCompareIgnoringCase) {
  const std::string jpg = Bytes("jpg");
  const std::string png = Bytes("png");
  TGsPicture picture;
  ASSERT_TRUE(picture.LoadFromFile(File("jpg").string()));
  const AnsiString saved = picture.GetAsString();
  ASSERT_GE(saved.size(), 15u);
  // 15 bytes are the length byte, ten letters and the four bytes of the count.
  EXPECT_EQ(saved.substr(0, 15), std::string("\x0ATJPEGImage") + U32(static_cast<std::uint32_t>(jpg.size())));

  // The counts 1 and 5 are far below the real sizes, yet the pictures load: the count does not cut
  // the data. Whatever the case in the stream, GraphicClassName gives the usual spelling.
  const struct {
    std::string form;
    const char* className;
  } cases[] = {
      {std::string("\x0ATJpegImage") + U32(1) + jpg, "TJPEGImage"},
      {std::string("\x0Atjpegimage") + U32(1) + jpg, "TJPEGImage"},
      {std::string("\x0ATPngObject") + png, "TPNGObject"},
      {std::string("\x05ticon") + Bytes("ico"), "TIcon"},
      {std::string("\x07TBITMAP") + U32(5) + Bytes("bmp"), "TBitmap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    TGsPicture p;
    p.LoadFromStream(c.form);
    EXPECT_EQ(p.GraphicClassName(), c.className);
  }
}

// A graphic of a class the format does not know.
class TMetafileGraphic final : public TGraphic {
 public:
  std::string ClassName() const override { return "TMetafile"; }
  // Copies through the copy constructor of the derived class, so a copied picture keeps this
  // class.
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TMetafileGraphic>(*this); }
  TImageFormat Format() const override { return TImageFormat::Unknown; }

 protected:
  // Accepts any bytes and reports a fixed 3 by 2 size, so that tests can fill the graphic with
  // data of their choice.
  TImageInfo Check(ByteSpan, const std::string&) const override { return {TImageFormat::Unknown, 3, 2}; }
};

TEST(TGsPictureTest, OtherGraphicClassesAreWrittenButNotRead) {
  TGsPicture picture;
  auto metafile = std::make_unique<TMetafileGraphic>();
  metafile->LoadFromBytes("EMF", "test");
  picture.SetGraphic(std::move(metafile));
  const AnsiString form = picture.GetAsString();
  // The length byte 9, the name, then the data at once: a class the format does not know gets no
  // count.
  EXPECT_EQ(form, "\x09TMetafileEMF");

  TGsPicture other;
  try {
    other.LoadFromStream(form);
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "This graphic format is currently not supported");
  }
  EXPECT_FALSE(other.HasGraphic());
}

TEST_F(PictureFilesTest, DamagedPropertiesRaiseAndKeepThePicture) {
  TGsPicture picture;
  ASSERT_TRUE(picture.LoadFromFile(File("ico").string()));
  const AnsiString before = picture.GetAsString();
  const std::string png = Bytes("png");
  // In turn: no length byte; a name of 7 letters cut after 4; a count cut after 2 of its 4 bytes;
  // a PNG that ends just behind its signature; a bitmap shorter than its count; an icon directory
  // with no entries. Two literals pass their length because they contain zero bytes.
  const std::string cases[] = {
      "",
      "\x07TBit",
      std::string("\x07TBitmap\x01\x00", 10),
      std::string("\x0ATPngObject") + png.substr(0, 10),
      std::string("\x07TBitmap") + U32(100) + "BM too short",
      std::string("\x05TIcon") + std::string("\0\0\1\0\0\0", 6),
  };
  for (const std::string& form : cases) {
    SCOPED_TRACE(testing::PrintToString(form));
    EXPECT_THROW(picture.LoadFromStream(form), EFormatError);
    EXPECT_EQ(picture.GetAsString(), before);
  }
  // An unknown class name raises another exception type than damaged data does, here even with no
  // data behind the name.
  EXPECT_THROW(picture.LoadFromStream(std::string("\x09TMetafile")), EInvalidGraphic);
  EXPECT_EQ(picture.GetAsString(), before);
}

// Pictures compare by their stored bytes: the same pixels in two formats
// differ, and the order is a plain byte order.
TEST_F(PictureFilesTest, ComparisonIsByStoredBytes) {
  TGsPicture bmp, png, png2, empty;
  ASSERT_TRUE(bmp.LoadFromFile(File("bmp").string()));
  ASSERT_TRUE(png.LoadFromFile(File("png").string()));
  png2 = png;
  EXPECT_EQ(png.IsEqual(png2), 0);
  EXPECT_EQ(png.Compare(png2), 0);
  const int c = bmp.IsEqual(png);
  EXPECT_NE(c, 0);
  // Swapping the two sides must turn the sign round, or sorting by this result would not be
  // consistent.
  EXPECT_EQ(png.IsEqual(bmp), -c);
  // "\x07TBitmap" < "\x0ATPNGObject": the length byte decides.
  EXPECT_LT(c, 0);
  // An empty picture has an empty stored form, which sorts before all others.
  EXPECT_GT(png.IsEqual(empty), 0);
  EXPECT_LT(empty.IsEqual(png), 0);

  // Bytes above 0x7F order after lower ones.
  auto metafile = [](const std::string& data) {
    TGsPicture p;
    auto g = std::make_unique<TMetafileGraphic>();
    g->LoadFromBytes(data, "test");
    p.SetGraphic(std::move(g));
    return p;
  };
  // Holds if bytes compare as unsigned. As signed characters 0xF0 would be -16 and sort below
  // 0x10, which is 16.
  EXPECT_GT(metafile("\xF0").IsEqual(metafile("\x10")), 0);
}

TEST_F(PictureFilesTest, CopiesAndChangeEvents) {
  TGsPicture picture;
  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  ASSERT_TRUE(picture.LoadFromFile(File("gif").string()));
  EXPECT_EQ(changes, 1);
  TGsPicture copy(picture);
  // A copy takes the graphic but not the handler, so changes to the copy do not call the handler
  // of the original.
  EXPECT_FALSE(copy.OnChange);
  picture.LoadFromStream(copy.GetAsString());
  // Counts as a change although the content is the same as before.
  EXPECT_EQ(changes, 2);
  picture.Clear();
  EXPECT_EQ(changes, 3);
  EXPECT_FALSE(picture.HasGraphic());
  EXPECT_EQ(copy.GraphicClassName(), "TGIFImage");
  picture.Assign(copy);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(picture.IsEqual(copy), 0);
  // Equal content in separate objects: each picture owns its graphic, so changing or clearing one
  // leaves the other alone.
  EXPECT_NE(picture.Graphic(), copy.Graphic());
}

// ---- resource shapes -------------------------------------------------------------------------

TEST_F(PictureFilesTest, BitmapResourceShape) {
  const std::string file = Bytes("bmp8");
  // A bitmap file is a 14-byte file header followed by the DIB, and the resource holds the DIB
  // alone.
  const std::string dib = file.substr(14);
  ASSERT_LE(static_cast<std::uint8_t>(dib[14]), 8);  // a colour table between header and pixels
  ByteReader reader(Span(dib), "BITMAP/1");
  TGsPicture picture;
  picture.LoadFromDib(reader);
  EXPECT_EQ(reader.Position(), dib.size());
  ASSERT_EQ(picture.GraphicClassName(), "TBitmap");
  // The file header put in front is 2 + 4 + 2 + 2 + 4 = 14 bytes. Its size field repeats the four
  // bytes at offset 20 of the DIB, the image size, and its pixel offset is 14 + 40 = 54 even with
  // a colour table present.
  const std::string expectedHeader = std::string("BM") + dib.substr(20, 4) + U16(0) + U16(0) + U32(54);
  EXPECT_EQ(GraphicToString(picture), expectedHeader + dib);

  ByteWriter out;
  WriteBitmapAsDib(picture, out);
  EXPECT_EQ(std::string(out.Data().begin(), out.Data().end()), dib);

  // The fixed offset 54 points into the colour table; the pixels still
  // come from behind it.
  EXPECT_EQ(ImageBytes(picture.Graphic()->Image()), ImageBytes(DecodeBmp(Span(file), "pic8.bmp")));
}

// The image of the first directory entry of an icon file.
std::string FirstIconImage(const std::string& ico) {
  // The 16-byte entry follows a 6-byte directory header. The size lies 8 bytes into the entry and
  // the offset 12 bytes, hence 14 and 18.
  ByteReader r(Span(ico), "ico");
  const std::uint32_t size = r.U32LEAt(14, "size");
  const std::uint32_t offset = r.U32LEAt(18, "offset");
  return ico.substr(offset, size);
}

TEST_F(PictureFilesTest, IconAndCursorResourceShapes) {
  const std::string ico = Bytes("ico");
  const std::string image = FirstIconImage(ico);
  {
    // Read from the middle of a stream: the header describes what follows.
    const std::string stream = "junk" + image;
    ByteReader reader(Span(stream), "ICON/1");
    // Loading starts at the reader's current position, so the four bytes of junk must not reach
    // the icon.
    reader.Seek(4, "test");
    TGsPicture picture;
    picture.LoadFromIconData(reader);
    ASSERT_EQ(picture.GraphicClassName(), "TIcon");
    const std::string stored = GraphicToString(picture);
    EXPECT_EQ(stored.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    // Bytes 14 to 21 are the size and offset of the entry. One entry ends at 6 + 16 = 22, where
    // the image starts.
    EXPECT_EQ(stored.substr(14, 8), U32(static_cast<std::uint32_t>(image.size())) + U32(22));
    EXPECT_EQ(stored.substr(22), image);
    EXPECT_EQ(picture.Width(), 12);
    EXPECT_EQ(picture.Height(), 10);
    EXPECT_EQ(ImageBytes(picture.Graphic()->Image()), ImageBytes(DecodeIcon(Span(ico), "pic.ico")));
    ByteWriter out;
    WriteIconAsResource(picture, out);
    EXPECT_EQ(std::string(out.Data().begin(), out.Data().end()), image);
  }
  {
    // A cursor resource is icon data behind two 16-bit numbers, the hot spot. The loader hands
    // these to the caller, who has to pass them back when writing.
    const std::string cursor = U16(3) + U16(7) + image;
    ByteReader reader(Span(cursor), "CURSOR/1");
    TGsPicture picture;
    int hotX = 0, hotY = 0;
    picture.LoadFromCursorData(reader, hotX, hotY);
    EXPECT_EQ(hotX, 3);
    EXPECT_EQ(hotY, 7);
    ByteWriter out;
    WriteCursorAsResource(picture, out, hotX, hotY);
    EXPECT_EQ(std::string(out.Data().begin(), out.Data().end()), cursor);
  }
}

// The directory entry put in front of icon data, from the bitmap header.
TEST(TGsPictureTest, IconHeaderEntryFollowsTheBitmapHeader) {
  // The entry holds the low byte of the width, of half the header's height and of the colour
  // count. 300 gives 300 - 256 = 0x2C, and 256 gives 0. The count is 2 to the power of the bits,
  // 16 for 4 bits, and 0 for 24 and 32 bits. The last four bytes stay zero.
  const struct {
    int bits;
    std::int32_t width;
    std::int32_t height;  // of the header: image and mask
    std::string entry;    // bytes 6..13 of the directory
  } cases[] = {
      {4, 32, 64, std::string("\x20\x20\x10\0\0\0\0\0", 8)},
      {8, 16, 32, std::string("\x10\x10\0\x01\0\0\0\0", 8)},  // 256 colours as a 16-bit value
      {1, 48, 96, std::string("\x30\x30\x02\0\0\0\0\0", 8)},
      {2, 8, 16, std::string("\x08\x08\x04\0\0\0\0\0", 8)},
      {32, 256, 512, std::string("\0\0\0\0\0\0\0\0", 8)},
      {24, 300, 600, std::string("\x2C\x2C\0\0\0\0\0\0", 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    // A 40-byte bitmap header with just its size, width, height, planes and bit count filled in.
    std::string data(40, '\0');
    data.replace(0, 4, U32(40));
    data.replace(4, 4, U32(static_cast<std::uint32_t>(c.width)));
    data.replace(8, 4, U32(static_cast<std::uint32_t>(c.height)));
    data.replace(12, 2, U16(1));
    data.replace(14, 2, U16(static_cast<std::uint16_t>(c.bits)));
    data += "pixels and mask";
    ByteReader reader(Span(data), "ICON/2");
    TGsPicture picture;
    picture.LoadFromIconData(reader);
    const std::string stored = GraphicToString(picture);
    EXPECT_EQ(stored.substr(6, 8), c.entry);
    // The picture reports the full width, also for 256 and 300, which do not fit the byte in the
    // directory entry.
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height / 2);
  }
  // One byte short of the 40-byte header, so neither loader may take it.
  std::string shortData(39, '\0');
  ByteReader reader(Span(shortData), "ICON/3");
  TGsPicture picture;
  EXPECT_THROW(picture.LoadFromIconData(reader), EFormatError);
  EXPECT_THROW(picture.LoadFromDib(reader), EFormatError);
  EXPECT_FALSE(picture.HasGraphic());
}

// A graphic of another class is no bitmap or icon resource: the writers
// refuse it instead of cutting its bytes.
TEST_F(PictureFilesTest, ResourceWritersRefuseOtherClasses) {
  TGsPicture png, bmp;
  ASSERT_TRUE(png.LoadFromFile(File("png").string()));
  ASSERT_TRUE(bmp.LoadFromFile(File("bmp").string()));
  ByteWriter out;
  try {
    WriteBitmapAsDib(png, out);
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Invalid graphic format");
  }
  EXPECT_THROW(WriteIconAsResource(bmp, out), EInvalidGraphic);
  EXPECT_THROW(WriteCursorAsResource(png, out, 0, 0), EInvalidGraphic);
  // The class is checked before anything is written, so a refused call leaves no partial output in
  // the buffer.
  EXPECT_EQ(out.Size(), 0u);
}

// A picture file put where a bitmap is required.
TEST_F(PictureFilesTest, FileOfTheWrongClassIsRefused) {
  TGsPicture translation;
  ASSERT_TRUE(translation.LoadFromFile(File("bmp").string()));
  const AnsiString before = translation.GetAsString();
  int changes = 0;
  translation.OnChange = [&] { ++changes; };

  const fs::path text = WorkDir() / "not-a-picture.bmp";
  WriteFile(text, "just text");
  // A valid picture of another class and a file that is no picture at all end in the same error.
  for (const fs::path& wrong : {File("png"), text}) {
    SCOPED_TRACE(wrong.string());
    try {
      LoadPictureFileOfClass(translation, wrong.string(), "TBitmap");
      FAIL() << "no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Invalid graphic format");
    }
    EXPECT_EQ(translation.GetAsString(), before);
  }
  EXPECT_EQ(changes, 0);

  // The wanted class name is compared without regard to case, and the one successful load reports
  // one change.
  LoadPictureFileOfClass(translation, File("bmp8").string(), "tbitmap");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(GraphicToString(translation), Bytes("bmp8"));
}

// ---- hostile input ---------------------------------------------------------------------------

// The fuzz entry point over the stored corpus and over mutations of real
// pictures and their stream forms: every input ends, never crashes.
TEST_F(PictureFilesTest, FuzzCorpusAndMutationsTerminate) {
  std::size_t inputs = 0;
  const fs::path corpus = fs::path(GS_SOURCE_DIR) / "tests/fuzz/corpus/picture";
  if (fs::exists(corpus)) {
    for (const auto& e : fs::directory_iterator(corpus)) {
      // Notes kept beside the corpus are no inputs.
      if (!e.is_regular_file() || e.path().extension() == ".md") continue;
      const std::string bytes = testing_tools::ReadFileBytes(e.path());
      EXPECT_EQ(FuzzPicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0) << e.path();
      ++inputs;
    }
  }
  // An expectation and not an assertion, so the mutation rounds below still run when the corpus is
  // missing.
  EXPECT_GE(inputs, 6u) << "corpus missing";
  // A fixed seed repeats the same sequence of changes in each run, so a failing input can be
  // produced again.
  std::mt19937 rng(20240611);
  for (const char* name : {"bmp", "bmp8", "ico", "png", "jpg", "gif"}) {
    TGsPicture picture;
    ASSERT_TRUE(picture.LoadFromFile(File(name).string()));
    // The file bytes and the stored form differ in their first bytes, so mutations reach both the
    // format recognition and the reading of class name and count.
    const std::string forms[] = {Bytes(name), picture.GetAsString()};
    for (const std::string& good : forms) {
      for (int round = 0; round < 60; ++round) {
        std::string bytes = good;
        // Mostly the headers, where the structure is.
        for (int k = 0; k < 3; ++k) {
          // About half of the changes fall within the first 64 bytes, or within the whole input if
          // it is shorter; the others can hit any byte.
          const std::size_t at = (rng() % 2) ? rng() % std::min<std::size_t>(bytes.size(), 64) : rng() % bytes.size();
          bytes[at] = static_cast<char>(rng());
        }
        // Every eighth round also cuts the input, possibly down to nothing. This comes after the
        // byte changes, which need at least one byte to pick from.
        if (round % 8 == 0) bytes.resize(rng() % bytes.size());
        EXPECT_EQ(FuzzPicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
      }
    }
  }
}

}  // namespace
}  // namespace gs
