#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/xml_object.h"

namespace gs {
namespace {

// A small persistent tree: a settings object with typed attributes, a list
// of children and a string list.
class TSample : public TGsXmlObject {
  GS_OBJECT(TSample)
 public:
  WideString Name;
  std::int64_t Count = 3;
  bool Enabled = true;
  double Ratio = 0.5;
  WideString Text;
  std::vector<std::unique_ptr<TSample>> Children;
  TGsWideStringList Words;
  TGsXmlTagKind Kind = xkBlock;

  WideString GetTagName() const override { return u"sample"; }
  TGsXmlTagKind GetTagKind() const override { return Kind; }
  void WriteBaseAttributes(TGsXmlAttributes& a) const override { a.WriteString(u"name", Name); }
  void WriteAttributes(TGsXmlAttributes& a) const override {
    a.WriteInt64(u"count", Count, 3);
    a.WriteBoolean(u"enabled", Enabled, true);
    a.WriteFloat(u"ratio", Ratio, 0.5);
  }
  void WriteChildren(TGsXmlFile& f) const override {
    f.WriteTextElement(u"text", Text, true);
    for (const auto& c : Children) c->WriteToXml(f);
    WriteWideStringList(f, u"words", Words);
  }
  void ReadFromTag(TGsXmlTag& tag) override {
    Name = tag.Attributes.ReadString(u"name");
    Count = tag.Attributes.ReadInt64(u"count", 3);
    Enabled = tag.Attributes.ReadBoolean(u"enabled", true);
    Ratio = tag.Attributes.ReadFloat(u"ratio", 0.5);
    Text = tag.ReadString(u"text");
    for (int i = 0; i < tag.ChildCount(); ++i)
      if (tag.GetChild(i)->Name == u"sample") {
        Children.push_back(std::make_unique<TSample>());
        Children.back()->LoadFromTag(tag.GetChild(i));
      }
    ReadWideStringList(tag, u"words", Words);
  }
  bool Same(const TSample& o) const {
    if (Name != o.Name || Count != o.Count || Enabled != o.Enabled || Ratio != o.Ratio || Text != o.Text ||
        Children.size() != o.Children.size() || Words.Count() != o.Words.Count())
      return false;
    for (int i = 0; i < Words.Count(); ++i)
      if (Words.GetString(i) != o.Words.GetString(i)) return false;
    for (std::size_t i = 0; i < Children.size(); ++i)
      if (!Children[i]->Same(*o.Children[i])) return false;
    return true;
  }
};

std::string WriteObject(const TGsXmlObject& o, const WideString& name = WideString()) {
  TGsXmlFile f;
  f.SetWriteBom(false);
  std::ostringstream out;
  f.BeginWriteStream(out);
  o.WriteToXml(f, name);
  f.EndWrite();
  std::string s = out.str();
  return s.substr(s.find("\r\n") + 2);
}

TEST(XmlObject, TreeSavedAndLoadedComparesEqual) {
  TSample root;
  root.Name = u"root & <co>";
  root.Count = 7;
  root.Text = u"a \"text\"";
  root.Words.Add(u"one");
  root.Words.Add(u"two");
  for (int i = 0; i < 3; ++i) {
    root.Children.push_back(std::make_unique<TSample>());
    root.Children.back()->Name = u"child";
    root.Children.back()->Enabled = i % 2 == 0;
    root.Children.back()->Ratio = 0.1 * i;
  }
  root.Children[1]->Children.push_back(std::make_unique<TSample>());

  std::string xml = WriteObject(root);
  TGsXmlFile f;
  f.LoadFromString(xml);
  TSample back;
  back.LoadFromTag(f.Root);
  EXPECT_TRUE(back.Same(root)) << xml;
}

TEST(XmlObject, DefaultsWriteNoAttributes) {
  TSample s;
  s.Kind = xkEmpty;
  EXPECT_EQ(WriteObject(s), "<sample/>\r\n");
  s.Count = 4;
  EXPECT_EQ(WriteObject(s, u"other"), "<other count=\"4\"/>\r\n");
  OmitDefaultAttributes = false;
  std::string all = WriteObject(s);
  OmitDefaultAttributes = true;
  EXPECT_EQ(all, "<sample name=\"\" count=\"4\" enabled=\"1\" ratio=\"0.5\"/>\r\n");

  TGsXmlObject base;
  EXPECT_EQ(WriteObject(base), "<object>\r\n</object>\r\n");
  s.Kind = xkNone;
  EXPECT_EQ(WriteObject(s), "");
  s.Kind = xkInline;
  s.Count = 3;
  s.Text = u"t";
  // The children's own writers indent; only the tags add no line breaks.
  EXPECT_EQ(WriteObject(s), "<sample>  <text>t</text>\r\n</sample>\r\n");
}

TEST(XmlObject, LoadFromMissingChildKeepsFields) {
  TGsXmlFile f;
  f.LoadFromString("<r><sample name=\"x\"/></r>");
  TSample s;
  s.Name = u"kept";
  s.LoadFromChildTag(f.Root, u"nothing");
  s.LoadFromChildTag(nullptr, u"sample");
  EXPECT_EQ(s.Name, u"kept");
  s.LoadFromChildTag(f.Root, u"sample");
  EXPECT_EQ(s.Name, u"x");
}

TEST(XmlObject, StringListsAndFonts) {
  TGsXmlFile f;
  f.SetWriteBom(false);
  std::ostringstream out;
  f.BeginWriteStream(out);
  TGsXmlObject::WriteStringList(f, u"none", {});
  TGsXmlObject::WriteStringList(f, u"dirs", {"/", "/no/such/folder", "/tmp", "x", "y"}, 3);
  TGsXmlObject::WriteFontElement(f, "Arial", 9, "Arial", 8, u"font");
  TGsXmlObject::WriteFontElement(f, "Tahoma", 8, "Arial", 8, u"font2");
  f.EndWrite();
  std::string s = out.str();
  s = s.substr(s.find("\r\n") + 2);
  EXPECT_EQ(s,
            "<dirs>\r\n  <item>/</item>\r\n  <item>/no/such/folder</item>\r\n  <item>/tmp</item>\r\n</dirs>\r\n"
            "<font size=\"9\"/>\r\n<font2 name=\"Tahoma\"/>\r\n");

  TGsXmlFile r;
  r.LoadFromString("<r>" + s + "</r>");
  std::vector<AnsiString> dirs{"untouched"};
  TGsXmlObject::ReadDirectoryList(*r.Root, u"missing", dirs);
  EXPECT_EQ(dirs, std::vector<AnsiString>{"untouched"});
  TGsXmlObject::ReadDirectoryList(*r.Root, u"dirs", dirs);
  EXPECT_EQ(dirs, (std::vector<AnsiString>{"/", "/tmp"}));
}

}  // namespace
}  // namespace gs
