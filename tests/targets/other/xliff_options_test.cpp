// The XLIFF platform's built-in component mapping and its options section.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "formmodel/graph/form_model.h"
#include "project/options/options.h"
#include "targets/other/xml/xliff_options.h"
#include "platform/exception.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// The expected list is in table order, not only a set: each row is compared by position with
// DefaultTable() and then looked up by keyword in a filled mapping. A new default keyword
// therefore has to go into this list at the same position, and the two literal counts of 23 have
// to follow.
TEST(XliffOptions, DefaultsMapEveryKeyword) {
  struct Case {
    const char* Keyword;
    const char* Class;
  };
  const Case expected[] = {
      {"auto3state", "TRadCheckBox"},  {"autocheckbox", "TRadCheckBox"}, {"autoradiobutton", "TRadRadioButton"},
      {"bedit", "TRadEdit"},           {"bitmap", "TRadImage"},          {"button", "TRadButton"},
      {"checkbox", "TRadCheckBox"},    {"combobox", "TRadComboBox"},     {"ctext", "TRadLabel"},
      {"defpushbutton", "TRadButton"}, {"edit", "TRadEdit"},             {"groupbox", "TRadGroupBox"},
      {"hedit", "TRadEdit"},           {"icon", "TRadIconPicture"},      {"iedit", "TRadEdit"},
      {"ltext", "TRadLabel"},          {"label", "TRadLabel"},           {"listbox", "TRadListBox"},
      {"pushbutton", "TRadButton"},    {"radio", "TRadRadioButton"},     {"rtext", "TRadLabel"},
      {"state3", "TRadCheckBox"},      {"userbutton", "TRadButton"},
  };
  EXPECT_STREQ(TXliffOptions::DefaultGroupName(), "Windows");
  // Fatal on purpose: the loop below indexes DefaultTable() with positions of the expected list,
  // so a shorter table would be read past its end.
  ASSERT_EQ(TXliffOptions::DefaultTable().size(), std::size(expected));
  TMapComponents table;
  TXliffOptions::FillDefaults(table);
  // A count equal to the number of table rows shows that FillDefaults neither drops nor merges a
  // keyword.
  EXPECT_EQ(table.Count(), 23);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].Keyword);
    EXPECT_STREQ(TXliffOptions::DefaultTable()[i].Keyword, expected[i].Keyword);
    const TMapComponent* row = table.Find(expected[i].Keyword);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ComponentClass, expected[i].Class);
    EXPECT_FALSE(row->Excluded);
  }
  // A newly constructed options object already holds the defaults, without a call of FillDefaults.
  EXPECT_EQ(TXliffOptions().Mappings().Components.Count(), 23);
  EXPECT_EQ(TXliffOptions().GetFontPurpose(), fpWindows);
}

// FillDefaults adds its rows to whatever the table holds, and a keyword that is there already
// raises an exception instead of being replaced or skipped. Here the caller's own ltext row
// collides with the default one.
TEST(XliffOptions, FillingATableThatHoldsAKeywordFails) {
  TMapComponents table;
  auto own = std::make_unique<TMapComponent>();
  own->Name = "ltext";
  table.AddItem(std::move(own));
  try {
    TXliffOptions::FillDefaults(table);
    FAIL() << "no error";
  } catch (const Exception& e) {
    // The text is compared exactly, spelling included, so rewording the message breaks this test.
    EXPECT_STREQ(e.what(), "Component ltext allready exists");
  }
}

// Returns the options section as text without the XML declaration. The 4 added to the position of
// the declaration's end covers its two closing characters and the CR LF after them, so default
// options give just the element and its own line end.
std::string WrittenOptions(const TXliffOptions& options) {
  TGsXmlFile xml;
  std::ostringstream out;
  xml.SetWriteBom(false);
  xml.WriteEncoding = false;
  xml.BeginWriteStream(out);
  options.WriteToXml(xml);
  xml.EndWrite();
  const std::string text = out.str();
  return text.substr(text.find("?>") + 4);
}

TEST(XliffOptions, SectionWritesOnlyChangesAndReadsThemBack) {
  RegisterFormModelClasses();
  TXliffOptions options;
  EXPECT_TRUE(options.IsDefault());
  EXPECT_EQ(WrittenOptions(options), "<xliff/>\r\n");
  // Find returns the stored row and not a copy, so this assignment changes the options themselves
  // and IsDefault turns false.
  options.Mappings().Components.Find("ltext")->ComponentClass = "TRadBorderControl";
  EXPECT_FALSE(options.IsDefault());
  const std::string text = WrittenOptions(options);
  EXPECT_NE(text.find("ltext"), std::string::npos) << text;
  // Neither keyword contains the other, so the two searches are independent: the changed row is
  // written and the untouched ctext row is left out.
  EXPECT_EQ(text.find("ctext"), std::string::npos) << text;

  TGsXmlFile xml;
  // WrittenOptions cut the declaration off, so one is put back to make a complete document for the
  // parser.
  ASSERT_TRUE(xml.LoadFromString("<?xml version=\"1.0\"?>\n" + text));
  TXliffOptions read;
  read.LoadFromTag(xml.Root);
  EXPECT_TRUE(read.IsEqual(options));
  EXPECT_EQ(read.Mappings().Components.Find("ltext")->ComponentClass, "TRadBorderControl");
  // The text read holds no ctext row. Its class comes from the defaults that the new object
  // started with, which loading leaves in place.
  EXPECT_EQ(read.Mappings().Components.Find("ctext")->ComponentClass, "TRadLabel");
}

// Binary mode keeps the CR LF pairs as they are on disk, which the byte for byte comparison below
// depends on.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The options file's xliff section is the XLIFF platform's mapping options:
// the platform number 5 finds it, and a file naming control classes (here a
// static text, a class of its own) reads back and writes itself again byte
// for byte.
TEST(XliffOptions, TheOptionsFileSectionIsTheXliffOptions) {
  RegisterFormModelClasses();
  RegisterXliffOptions();
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("xliff-options-");
  TOptions options;
  auto* xliff = dynamic_cast<TXliffOptions*>(options.GetRadOptions(5));
  ASSERT_TRUE(xliff);
  // The lookup by number and the Xliff member give the same object. That is why the edit made
  // through this pointer further down ends up in the saved file.
  EXPECT_EQ(xliff, dynamic_cast<TXliffOptions*>(options.Xliff.get()));
  SetGlobalOptions(&options);
  EXPECT_EQ(&XliffOptions(), xliff);
  // The global pointer refers to a local variable of this test, so it is reset before that
  // variable goes out of scope.
  SetGlobalOptions(nullptr);

  options.FileName = (dir / "default.gso").string();
  ASSERT_TRUE(options.Save());
  EXPECT_NE(ReadAll(options.FileName).find("<xliff/>"), std::string::npos);

  xliff->Mappings().Components.Find("ltext")->ComponentClass = "TRadStaticText";
  options.FileName = (dir / "changed.gso").string();
  ASSERT_TRUE(options.Save());
  const std::string written = ReadAll(options.FileName);
  EXPECT_NE(written.find("TRadStaticText"), std::string::npos) << written;

  TOptions read;
  read.FileName = options.FileName;
  read.Load();
  auto* readXliff = dynamic_cast<TXliffOptions*>(read.GetRadOptions(5));
  ASSERT_TRUE(readXliff);
  EXPECT_EQ(readXliff->Mappings().Components.Find("ltext")->ComponentClass, "TRadStaticText");
  EXPECT_EQ(readXliff->Mappings().Components.Find("ctext")->ComponentClass, "TRadLabel");
  // A read that finds no recent folder adds the program's; the rest is as
  // it was written.
  read.Settings.Directories.clear();
  // A third file name makes sure the comparison reads what this Save wrote and not the file that
  // was loaded.
  read.FileName = (dir / "again.gso").string();
  ASSERT_TRUE(read.Save());
  EXPECT_EQ(ReadAll(read.FileName), written);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gs
