// The image-list stream and TRadImageList: one picture link per image, the
// mask's background shown in the fill colour, and a stream written back
// byte for byte.
#include "formmodel/graph/image_list.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "project/document_double.h"
#include "formmodel/components/platform_properties.h"
#include "foundation/picture.h"
#include "platform/unicode.h"

namespace gs {
namespace {

void U16(std::string& s, int v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// A 24-bit bitmap file whose pixel (x, y) is colour(x, y) as 0xRRGGBB.
template <class F>
std::string Bitmap(int w, int h, F colour) {
  TGsImage image;
  image.Width = w;
  image.Height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = colour(x, y);
      image.Pixels.push_back(static_cast<std::uint8_t>(c >> 16));
      image.Pixels.push_back(static_cast<std::uint8_t>(c >> 8));
      image.Pixels.push_back(static_cast<std::uint8_t>(c));
      image.Pixels.push_back(255);
    }
  return EncodeBmp24(image);
}

// A list of `count` 4 x 4 images in the platform's layout: four columns,
// image i filled with 0x10 * (i + 1) in red; the mask makes the left column
// of every image background.
std::string ImageListStream(int count, bool mask, const std::string& trailer = {}) {
  std::string s = "IL";
  U16(s, 0x101);
  U16(s, count);
  U16(s, count + 4);
  U16(s, 4);
  U16(s, 4);
  U16(s, 4);
  s += std::string("\xFF\xFF\xFF\xFF", 4);
  U16(s, mask ? 1 : 0);
  for (int i = 0; i < 4; ++i) U16(s, 0xFFFF);
  const int rows = (count + 3) / 4;
  s += Bitmap(16, 4 * rows, [](int x, int y) { return static_cast<std::uint32_t>(0x10 * (1 + x / 4 + 4 * (y / 4))) << 16; });
  if (mask) s += Bitmap(16, 4 * rows, [](int x, int) { return x % 4 == 0 ? 0xFFFFFFu : 0u; });
  return s + trailer;
}

ByteSpan Span(const std::string& s) { return ByteSpan(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }

TEST(ImageListStreamTest, ReadsAndWritesBackByteForByte) {
  for (bool mask : {false, true}) {
    SCOPED_TRACE(mask);
    const std::string bytes = ImageListStream(5, mask, "tail");
    ASSERT_TRUE(TImageListStream::IsImageListStream(Span(bytes)));
    TImageListStream stream;
    stream.Read(Span(bytes), "list");
    EXPECT_EQ(stream.GetCount(), 5);
    EXPECT_EQ(stream.Header.Cx, 4);
    EXPECT_EQ(stream.Mask.empty(), !mask);
    EXPECT_EQ(stream.Trailer, "tail");
    EXPECT_EQ(stream.Write(), bytes);
  }
}

TEST(ImageListStreamTest, RecognisesOnlyImageListData) {
  struct Case {
    const char* name;
    std::string data;
    bool expected;
  } cases[] = {
      {"stream", ImageListStream(1, false), true},
      {"equal first words", std::string("ILILILIL", 8), false},
      {"other magic", "BM" + ImageListStream(1, false).substr(2), false},
      {"short", "IL", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TImageListStream::IsImageListStream(Span(c.data)), c.expected) << c.name;
}

TEST(ImageListStreamTest, DamagedStreamsNameWhatWasRead) {
  std::string cut = ImageListStream(2, true);
  cut.resize(cut.size() - 10);  // the mask runs past the end
  std::string hostile = ImageListStream(1, false);
  hostile[4] = '\xFF';  // 65535 images
  hostile[5] = '\xFF';
  struct Case {
    const char* name;
    std::string data;
    const char* item;
  } cases[] = {
      {"cut mask", cut, "mask bitmap"},
      {"count", hostile, "image count"},
      {"no bitmap", ImageListStream(1, false).substr(0, 28) + "XX", "image bitmap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TImageListStream stream;
    try {
      stream.Read(Span(c.data), "list");
      FAIL();
    } catch (const EFormatError& e) {
      EXPECT_EQ(e.Item(), c.item);
      EXPECT_EQ(e.FileName(), "list");
    }
  }
}

using RadImageListTest = formmodel_testing::FormFixture;

TEST_F(RadImageListTest, BitmapPropertyGivesOnePictureLinkPerImage) {
  TRadImageList list;
  list.SetNode(node);
  list.SetName(u"ImageList1");
  Scan();
  TVclProperty width("Width", vkInteger);
  width.Integer = 4;
  list.ApplyVclProperty(width);
  TVclProperty height("Height", vkInteger);
  height.Integer = 6;  // taller than the images: the rest stays filled
  list.ApplyVclProperty(height);
  const std::string bytes = ImageListStream(5, true);
  TVclProperty bitmap("Bitmap", vkBinary);
  bitmap.Data = bytes;
  list.ApplyVclProperty(bitmap);
  EXPECT_TRUE(bitmap.IsHandled());
  EXPECT_EQ(bitmap.Data, bytes);  // the form writes the data back unchanged
  Idle();

  ASSERT_EQ(list.GetImageCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    TPictureLink* link = list.GetImageLink(i);
    EXPECT_EQ(link->GetName(), u"Items[" + Utf8ToWide(std::to_string(i)) + u"]");
    EXPECT_EQ(list.GetItem(i), link);
    const TGsPicture* picture = link->GetPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 4);
    ASSERT_EQ(picture->Height(), 6);
    const TGsImage& image = picture->Graphic()->Image();
    EXPECT_EQ(image.Rgba(0, 0), 0x808000FFu);  // masked: the fill colour $008080
    EXPECT_EQ(image.Rgba(1, 0), (static_cast<std::uint32_t>(0x10 * (i + 1)) << 24) | 0xFF);
    EXPECT_EQ(image.Rgba(1, 5), 0x808000FFu);  // below the image
  }
}

TEST_F(RadImageListTest, OtherDataAddsNoImages) {
  TRadImageList list;
  list.SetNode(node);
  list.SetName(u"ImageList1");
  Scan();
  TVclProperty bitmap("Bitmap", vkBinary);
  bitmap.Data = std::string(16, '\0');
  list.ApplyVclProperty(bitmap);
  EXPECT_TRUE(bitmap.IsHandled());
  EXPECT_EQ(list.GetImageCount(), 0);
}

// The project file keeps the image links in an "items" element; older
// projects have one "image" element per image holding its row.
TEST_F(RadImageListTest, ProjectFileKeepsTheImagesInOrder) {
  auto list = std::make_unique<TRadImageList>();
  list->SetNode(node);
  list->SetName(u"ImageList1");
  Scan();
  TVclProperty bitmap("Bitmap", vkBinary);
  bitmap.Data = ImageListStream(2, false);
  list->ApplyVclProperty(bitmap);
  Idle();
  ASSERT_EQ(list->GetImageCount(), 2);
  std::string xml = testing::WriteXml(*list, u"");
  xml = xml.substr(xml.find("<component"));
  ASSERT_NE(xml.find("<items>"), std::string::npos) << xml;

  auto load = [&](const std::string& text) {
    auto back = std::make_unique<TRadImageList>();
    back->SetNode(node);
    TGsXmlFile file;
    file.LoadFromString(text);
    doc->SetState(dsLoad);
    back->LoadFromTag(file.Root);
    doc->SetState(dsIdle);
    return back;
  };
  auto check = [&](const TRadImageList& back) {
    ASSERT_EQ(back.GetImageCount(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(back.GetImageLink(i)->GetName(), list->GetImageLink(i)->GetName());
      ASSERT_NE(back.GetImageLink(i)->GetPicture(), nullptr);
      EXPECT_EQ(back.GetImageLink(i)->GetPicture()->IsEqual(*list->GetImageLink(i)->GetPicture()), 0) << i;
    }
  };
  check(*load(xml));

  // The same rows, each in an "image" element, without the "items" one.
  std::string old = xml.substr(0, xml.find("<items>"));
  std::size_t at = xml.find("<row", xml.find("<items>"));
  while (at != std::string::npos) {
    const std::size_t end = xml.find("</row>", at) + 6;
    old += "<image>" + xml.substr(at, end - at) + "</image>";
    at = xml.find("<row", end);
  }
  old += "</component>";
  check(*load(old));
}

}  // namespace
}  // namespace gs
