// An image-list stream written by the platform's own image-list writer: a
// small Windows program built with mingw-w64 and run under wine adds three
// masked 4 x 4 images to a list and writes it with ImageList_Write.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/graph/image_list.h"
#include "foundation/picture.h"
#include "platform/process.h"
#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Image i is red 0x10 * (i + 1) with its left column white, which the mask
// takes out.
const char* kWriterSource = R"C(#include <windows.h>
#include <commctrl.h>
#include <objidl.h>
#include <stdio.h>
int main(int argc, char** argv) {
  InitCommonControls();
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 3, 2);
  HDC screen = GetDC(NULL);
  for (int i = 0; i < 3; ++i) {
    HBITMAP image = CreateCompatibleBitmap(screen, 4, 4);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, image);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, x == 0 ? RGB(255, 255, 255) : RGB(0x10 * (i + 1), 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_AddMasked(list, image, RGB(255, 255, 255));
    DeleteObject(image);
  }
  IStream* stream = NULL;
  if (CreateStreamOnHGlobal(NULL, TRUE, &stream) != S_OK || !ImageList_Write(list, stream)) return 2;
  HGLOBAL memory;
  GetHGlobalFromStream(stream, &memory);
  STATSTG stat;
  stream->lpVtbl->Stat(stream, &stat, STATFLAG_NONAME);
  FILE* out = fopen(argv[1], "wb");
  if (!out) return 3;
  fwrite(GlobalLock(memory), 1, (size_t)stat.cbSize.QuadPart, out);
  fclose(out);
  return 0;
}
)C";

// The stream's bytes, or a reason to skip.
std::string WriteWithThePlatform(std::string& skip) {
  const std::string gcc = "x86_64-w64-mingw32-gcc";
  const std::string wine = testing_tools::WineLoader();
  // Both tools are looked up before anything is written to disk. A failed step fills skip and
  // returns an empty string, and the caller takes that emptiness as its sign to skip.
  if (!testing_tools::HaveTool(gcc) || wine.empty()) {
    skip = "mingw-w64 or wine is not installed";
    return {};
  }
  const fs::path dir = testing_tools::TestWorkDir("image_list_wine");
  testing_tools::WriteText(dir / "writer.c", kWriterSource);
  // The writer needs comctl32 for the image-list calls, ole32 for the stream on a memory handle
  // and gdi32 for drawing its bitmaps. The exit code is read right below, so the compiler has to
  // have ended by then.
  TProcessResult built = ExecuteProcess(
      gcc, {"-O1", "-o", (dir / "writer.exe").string(), (dir / "writer.c").string(), "-lcomctl32", "-lole32", "-lgdi32"},
      dir.string(), rpWait, true);
  if (!built.started || built.exitCode != 0) {
    skip = "the writer does not build: " + built.standardError;
    return {};
  }
  const fs::path out = dir / "list.bin";
  TProcessResult run = testing_tools::RunUnderWine(wine, {(dir / "writer.exe").string(), out.string()}, dir.string());
  // The writer ends with 2 when the stream cannot be made or written and with 3 when the output
  // file cannot be opened. The file must also exist, since it is read next.
  if (!run.started || run.exitCode != 0 || !fs::exists(out)) {
    skip = "wine cannot run the writer here: " + run.standardError;
    return {};
  }
  // Binary mode keeps the bytes as they are, which the byte-for-byte comparison with Write depends
  // on.
  std::ifstream in(out, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using ImageListWineTest = formmodel_testing::FormFixture;

TEST_F(ImageListWineTest, PlatformStreamGivesOnePictureLinkPerImageAndWritesBackUnchanged) {
  std::string skip;
  const std::string bytes = WriteWithThePlatform(skip);
  if (bytes.empty()) GTEST_SKIP() << skip;
  // The span points into bytes, so that string has to stay alive and unchanged to the end of the
  // test.
  const ByteSpan span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ASSERT_TRUE(TImageListStream::IsImageListStream(span));
  TImageListStream stream;
  stream.Read(span, "list.bin");
  EXPECT_EQ(stream.GetCount(), 3);
  EXPECT_FALSE(stream.Mask.empty());
  EXPECT_EQ(stream.Write(), bytes);

  TRadImageList list;
  list.SetNode(node);
  list.SetName(u"ImageList1");
  Scan();
  // 4 by 4 is the image size the writer gave to ImageList_Create. Both sides are applied before
  // the Bitmap property that brings the pixels.
  for (const char* side : {"Width", "Height"}) {
    TVclProperty size(side, vkInteger);
    size.Integer = 4;
    list.ApplyVclProperty(size);
  }
  TVclProperty bitmap("Bitmap", vkBinary);
  bitmap.Data = bytes;
  list.ApplyVclProperty(bitmap);
  Idle();
  // The property handed in still holds the platform's bytes after the list has taken them and the
  // idle work has run.
  EXPECT_EQ(bitmap.Data, bytes);
  ASSERT_EQ(list.GetImageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TGsPicture* picture = list.GetImageLink(i)->GetPicture();
    ASSERT_NE(picture, nullptr);
    const TGsImage& image = picture->Graphic()->Image();
    // Pixels read as red, green, blue and alpha from the top byte down. Column 0 was drawn white,
    // the colour ImageList_AddMasked was told to mask.
    EXPECT_EQ(image.Rgba(0, 2), 0x808000FFu);  // masked: the fill colour
    // Column 2 keeps its red: image 1 gives 0x20 << 24 | 0xFF = 0x200000FF. The three reds differ,
    // so images in the wrong order would fail here.
    EXPECT_EQ(image.Rgba(2, 2), (static_cast<std::uint32_t>(0x10 * (i + 1)) << 24) | 0xFF);
  }
}

}  // namespace
}  // namespace gs
