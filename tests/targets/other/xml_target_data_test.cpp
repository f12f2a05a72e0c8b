// Values that are not plain text: hex and Base64 binary data and pictures,
// script in attributes; and entities that name files.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/base64.h"
#include "foundation/picture.h"
#include "project/model/typed_fields.h"
#include "project/model/typed_links.h"
#include "project/targets/source_target.h"
#include "targets/other/xml_target_test_support.h"

namespace gs::testing {
namespace {

// A PNG made by ImageMagick; empty when it is not installed.
std::string MakePng(const std::string& folder, const std::string& colour, const std::string& size = "8x6") {
  const std::string file = folder + "/" + colour + ".png";
  TProcessResult r = ExecuteProcess("convert", {"-size", size, "xc:" + colour, "png:" + file}, "", rpWait, true);
  if (!r.started || r.exitCode != 0) return {};
  return testing_tools::ReadFileBytes(file);
}

// Base64 cut into lines of 76 characters, as mail and many tools write it.
std::string WrappedBase64(const std::string& bytes, const std::string& indent) {
  const std::string flat = Base64Encode(bytes.data(), bytes.size());
  std::string out;
  for (std::size_t i = 0; i < flat.size(); i += 76) out += "\n" + indent + flat.substr(i, 76);
  return out + "\n";
}

std::string ElementText(const std::string& xml, const std::string& element) {
  TGsXmlFile file;
  file.LoadFromString(xml);
  TGsXmlTag* tag = file.Root ? file.Root->FindTag(Utf8ToWide(element)) : nullptr;
  return tag ? WideToUtf8(tag->Value) : std::string();
}

class XmlTargetData : public XmlTargetTest {
 protected:
  // The rule of path gets the data settings of a choice entry.
  static void SetChoice(TXmlTagKey& rules, const char16_t* path, int choice) {
    const_cast<TXmlData&>(rules.FindKey(path)->Data()).SetChoiceIndex(choice);
  }
};

TEST_F(XmlTargetData, UntranslatedBase64PictureIsRebuiltByteIdentical) {
  const std::string png = MakePng(folder.string(), "red");
  if (png.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const std::string input = "<?xml version=\"1.0\"?>\n<res>\n  <icon>" + WrappedBase64(png, "    ") +
                            "  </icon>\n  <hex>" + [&] {
                              TGsXmlAttribute holder;
                              holder.SetHexData(png.data(), png.size());
                              std::string hex = WideToUtf8(holder.Value);
                              for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                              return hex;
                            }() + "</hex>\n</res>\n";
  TXmlTarget* target = AddTarget("res.xml", input);
  auto rules = Rules(u"res", {u"icon", u"hex"});
  SetChoice(*rules, u"res.icon", 4);
  SetChoice(*rules, u"res.hex", 3);
  target->SetKey(*rules);
  Scan();
  TXmlTag* icon = target->TagTree().FindChildTag(u"icon[0]");
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->LinkCount(), 1);
  auto* link = dynamic_cast<TPictureLink*>(icon->GetLink(0));
  ASSERT_TRUE(link);
  EXPECT_EQ(GraphicToString(*link->GetNativePicture()), png);
  EXPECT_EQ(icon->ViewKind(), 3);
  Build();
  EXPECT_EQ(ReadFile(OutputOf(*target)), input);

  // A translated picture is written in the rule's encoding.
  const std::string blue = MakePng(folder.string(), "blue", "5x5");
  TGsPicture picture;
  std::istringstream stream(blue);
  ASSERT_TRUE(picture.LoadFromGraphicStream(stream));
  for (const char* context : {"res.xml.res.icon[0]", "res.xml.res.hex[0]"}) {
    TTranslation* translation = FindRow(*target, context)->GetTranslation(0);
    translation->CreateValue();
    dynamic_cast<TPictureField*>(translation->GetValue())->SetAsPicture(&picture);
    translation->SetStatus(tsTranslated);
  }
  Build();
  const std::string output = ReadFile(OutputOf(*target));
  EXPECT_EQ(ElementText(output, "icon"), Base64Encode(blue.data(), blue.size()));
  TGsXmlAttribute decoded(u"v", Utf8ToWide(ElementText(output, "hex")));
  const std::vector<std::uint8_t> bytes = decoded.GetHexData();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), blue);
}

TEST_F(XmlTargetData, BinaryValues) {
  const std::string input =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r>\n  <blob>00ff10\n  20</blob>\n  <b64>AAEC</b64>\n</r>\n";
  TXmlTarget* target = AddTarget("bin.xml", input);
  auto rules = Rules(u"r", {u"blob", u"b64"});
  SetChoice(*rules, u"r.blob", 1);
  SetChoice(*rules, u"r.b64", 2);
  target->SetKey(*rules);
  Scan();
  auto* blob = dynamic_cast<TBinaryLink*>(target->TagTree().FindChildTag(u"blob[0]")->GetLink(0));
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->GetNative(), std::string("\x00\xff\x10\x20", 4));
  EXPECT_EQ(target->TagTree().FindChildTag(u"blob[0]")->ViewKind(), 4);
  Build();
  EXPECT_EQ(ReadFile(OutputOf(*target)), input);
  TTranslation* translation = FindRow(*target, "bin.xml.r.b64[0]")->GetTranslation(0);
  translation->CreateValue();
  translation->GetValue()->SetAsBinary(std::string("\x01\x02\x03\x04", 4));
  translation->SetStatus(tsTranslated);
  Build();
  EXPECT_EQ(ReadFile(OutputOf(*target)),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r>\n  <blob>00ff10\n  20</blob>\n  <b64>AQIDBA==</b64>\n</r>\n");
  // Plain text rules take over again: the binary link gives way.
  target->SetKey(*Rules(u"r", {u"blob"}));
  Scan();
  EXPECT_TRUE(dynamic_cast<TStringLink*>(target->TagTree().FindChildTag(u"blob[0]")->GetLink(0)));
}

TEST_F(XmlTargetData, ScriptInAttributes) {
  const std::string input = "<form><button onclick=\"alert('Hello'); x = &quot;World&quot;;\"/></form>";
  TXmlTarget* target = AddTarget("form.xml", input);
  auto rules = Rules(u"form", {u"button.=onclick"});
  SetChoice(*rules, u"form.button.=onclick", 9);
  target->SetKey(*rules);
  Scan();
  TXmlAttribute* onclick = target->TagTree().FindChildTag(u"button[0]")->FindAttribute(u"onclick");
  ASSERT_TRUE(onclick);
  ASSERT_TRUE(onclick->GetSourceItem());
  EXPECT_EQ(onclick->ViewKind(), 2);
  const TSourceItem& source = *onclick->GetSourceItem();
  ASSERT_EQ(source.LinkCount(), 2);
  Build();
  // A file without a declaration gets none.
  EXPECT_EQ(ReadFile(OutputOf(*target)), input);
  auto* world = source.FindLinkOf<TStringLink>(u"World");
  ASSERT_TRUE(world);
  Translate(world->GetRow(), u"Welt");
  Build();
  EXPECT_NE(ReadFile(OutputOf(*target)).find("onclick=\"alert('Hello'); x = &quot;Welt&quot;;\""), std::string::npos)
      << ReadFile(OutputOf(*target));
}

// An entity that names a file outside the target's folder is never read;
// one inside it only when the target asks for file entities.
TEST_F(XmlTargetData, FileEntitiesStayInsideTheFolder) {
  std::filesystem::create_directories(folder / "inner");
  WriteFile(Path("secret.txt"), "outside secret");
  WriteFile(Path("inner/near.txt"), "near text");
  const std::string input =
      "<!DOCTYPE r [\n"
      "  <!ENTITY up SYSTEM \"../secret.txt\">\n"
      "  <!ENTITY abs SYSTEM \"" + Path("secret.txt") + "\">\n"
      "  <!ENTITY pw SYSTEM \"/etc/passwd\">\n"
      "  <!ENTITY web SYSTEM \"http://127.0.0.1:9/x\">\n"
      "  <!ENTITY near SYSTEM \"near.txt\">\n"
      "]>\n<r><a>[&up;]</a><b>[&abs;]</b><c>[&pw;]</c><d>[&web;]</d><e>[&near;]</e></r>\n";
  TXmlTarget* target = AddTarget("inner/x.xml", input);
  target->SetKey(*Rules(u"r", {u"a", u"b", u"c", u"d", u"e"}));
  for (bool files : {false, true}) {
    SCOPED_TRACE(files);
    TXmlEntityOptions entities{xeoPredefinedEntities, xeoStringEntities};
    if (files) entities.Include(xeoFileEntities);
    target->SetEntities(entities);
    Scan();
    for (const auto& [context, native] : Rows(*target)) {
      EXPECT_EQ(native.find("outside secret"), std::string::npos) << context;
      EXPECT_EQ(native.find("root:"), std::string::npos) << context;
    }
    EXPECT_EQ(Rows(*target)["inner/x.xml.r.e[0]"], files ? "[near text]" : "[&near;]");
    Build();
    const std::string output = ReadFile(OutputOf(*target));
    EXPECT_EQ(output.find("outside secret"), std::string::npos) << output;
    EXPECT_TRUE(LogHas("OK")) << ::testing::PrintToString(LogLines());
  }
}

}  // namespace
}  // namespace gs::testing
