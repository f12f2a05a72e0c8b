/*
 * Writes small XLIFF files with TXliffFile, reads them back as bytes and searches them for the
 * expected markup. The writer calls nest as the elements do, from BeginWrite through file, body
 * and group, and the End calls close them in reverse order. Each written file must also pass
 * XmlLintAccepts, because a search for fragments cannot show that the whole is well formed. The
 * data type table is tested without any file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/test_files.h"
#include "foundation/xliff_file.h"

namespace gs {
namespace {

class XliffWriting : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing_tools::MakeUniqueTestDir("xlf"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string File(const std::string& n) { return (dir_ / n).string(); }
  static std::string Read(const std::string& p) { return testing_tools::ReadFileBytes(p); }
  static bool XmlLintAccepts(const std::string& file) { return testing_tools::XmlLintAccepts(file); }
  // The two units complement each other: the first has a note but an empty target, the second a
  // target but no note. Version 0 is written as "1.0" and version 1 as "1.1".
  std::string WriteSample(int version, std::uint8_t options) {
    const std::string file = File("out.xlf");
    TXliffFile x;
    x.Options = options;
    x.BeginWrite(file, version);
    // The empty last argument is the target language. It leaves no attribute behind, so the file
    // tag ends after source-language.
    x.BeginFile(u"app.exe", TXliffFile::DataTypeIndex(u"winres"), u"en-US", u"");
    x.BeginBody();
    // 13 is the table index of "form" and comes out as datatype="form".
    x.BeginGroupWithId(u"Form1", 13);
    x.WriteTransUnit(u"1", u"Open <file> & go", u"a note", u"");
    x.WriteTransUnit(u"2", u"Close", u"", u"Schließen");
    x.EndGroup();
    x.EndBody();
    x.EndFile();
    x.EndWrite();
    return Read(file);
  }
  std::filesystem::path dir_;
};

TEST_F(XliffWriting, Version10) {
  std::string text = WriteSample(0, 3);
  EXPECT_NE(text.find("<!DOCTYPE xliff PUBLIC \"-//XLIFF//DTD XLIFF//EN\" "
                      "\"http://www.oasis-open.org/committees/xliff/documents/xliff.dtd\">"),
            std::string::npos);
  EXPECT_NE(text.find("<xliff version=\"1.0\">"), std::string::npos);
  EXPECT_NE(text.find("<file original=\"app.exe\" datatype=\"winres\" source-language=\"en-US\">"),
            std::string::npos)
      << text;
  // The unit lies below xliff, file, body and group, so at two blanks a level it is indented by 8
  // and its children by 10.
  EXPECT_NE(text.find("<trans-unit id=\"1\">\r\n"
                      "          <source>Open &lt;file&gt; &amp; go</source>\r\n"
                      "          <target></target>\r\n"
                      "          <note>a note</note>\r\n"
                      "        </trans-unit>"),
            std::string::npos)
      << text;
  EXPECT_TRUE(XmlLintAccepts(File("out.xlf"))) << text;
}

TEST_F(XliffWriting, Version11WithoutOptions) {
  std::string text = WriteSample(1, 0);
  EXPECT_EQ(text.find("DOCTYPE"), std::string::npos);
  EXPECT_NE(text.find("<xliff version=\"1.1\" xmlns=\"urn:oasis:names:tc:xliff:document:1.1\">"), std::string::npos);
  // With options 0 the first unit loses both its empty target and its note, though a note was
  // passed. A target that has text is written regardless.
  EXPECT_EQ(text.find("<target></target>"), std::string::npos);
  EXPECT_EQ(text.find("<note>"), std::string::npos);
  EXPECT_NE(text.find("<target>Schließen</target>"), std::string::npos);
  EXPECT_NE(text.find("<group id=\"Form1\" datatype=\"form\">"), std::string::npos);
  EXPECT_TRUE(XmlLintAccepts(File("out.xlf"))) << text;
}

// White space at the ends of a text, breaks and runs of blanks survive a
// reader that folds white space elsewhere (translate-toolkit's xliff2po).
TEST_F(XliffWriting, SpaceThatMattersIsPreserved) {
  const std::string file = File("space.xlf");
  TXliffFile x;
  x.BeginWrite(file, 1);
  x.BeginFile(u"app.exe", 0, u"en-US", u"de-DE");
  x.BeginBody();
  x.WriteTransUnit(u"1", u" leading", u"", u"trailing ");
  x.WriteTransUnit(u"2", u"two\nlines", u"", u"a  b");
  x.WriteTransUnit(u"3", u"plain text", u"", u"schlicht");
  x.EndBody();
  x.EndFile();
  x.EndWrite();
  const std::string text = Read(file);
  EXPECT_NE(text.find("<source xml:space=\"preserve\"> leading</source>"), std::string::npos) << text;
  EXPECT_NE(text.find("<target xml:space=\"preserve\">trailing </target>"), std::string::npos) << text;
  EXPECT_NE(text.find("<target xml:space=\"preserve\">a  b</target>"), std::string::npos) << text;
  // The attribute is set for each source or target on its own, and single blanks inside a text do
  // not call for it.
  EXPECT_NE(text.find("<source>plain text</source>"), std::string::npos) << text;
  EXPECT_TRUE(XmlLintAccepts(file)) << text;

  TProcessResult r = ExecuteProcess("xliff2po", {file, File("space.po")}, "", rpWait, true);
  // The converter is optional: without it the test ends here as skipped, after the checks on the
  // file itself have run.
  if (!r.started || r.exitCode != 0) GTEST_SKIP() << "xliff2po is missing";
  const std::string po = Read(File("space.po"));
  EXPECT_NE(po.find("msgid \" leading\""), std::string::npos) << po;
  EXPECT_NE(po.find("msgstr \"trailing \""), std::string::npos) << po;
  EXPECT_NE(po.find("msgstr \"a  b\""), std::string::npos) << po;
}

// Index 0 is the answer for a name that is not in the table. Case counts: "resx" gives 41 but
// "RESX" gives 0.
TEST(XliffFile, DataTypeTable) {
  struct Case {
    const char16_t* name;
    int index;
  } cases[] = {{u"asp", 1}, {u"form", 13}, {u"ini", 16}, {u"javapropertyresourcebundle", 19}, {u"plaintext", 37},
               {u"resx", 41}, {u"winres", 48}, {u"xml", 50}, {u"xul", 53}, {u"RESX", 0}, {u"", 0}};
  for (const Case& c : cases) EXPECT_EQ(TXliffFile::DataTypeIndex(c.name), c.index);
  EXPECT_EQ(std::u16string(TXliffFile::DataTypeName(44)), u"sgmldtd");
  EXPECT_EQ(std::u16string(TXliffFile::DataTypeName(51)), u"xmldtd");
}

}  // namespace
}  // namespace gs
