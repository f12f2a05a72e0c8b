// The desktop file beside a project: its format against a golden file, and
// how missing or damaged parts read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/views/desktop.h"
#include "foundation/xml_document.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::ReadFileBytes;
using testing_tools::WriteFileBytes;

// Every test works in a directory of its own, so file names can repeat between tests.
// OmitDefaultAttributes is set before each test because the golden file and the checks for missing
// elements compare exact output.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OmitDefaultAttributes = true;
    dir_ = testing_tools::MakeUniqueTestDir("desktop");
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// The state of a two-language project (German and French) with the target
// selected, French current, two field columns and both language columns.
TDesktop TwoLanguageDesktop(const std::string& fileName) {
  TDesktop desktop;
  desktop.FileName = fileName;
  desktop.Language = "fr";
  // The empty last name is deliberate: it must survive saving and loading instead of being dropped
  // from the path.
  desktop.Path = {u"All", u"src/hello.c", u""};
  desktop.Col = 2;
  desktop.Row = u"Hello, ";
  // A new desktop already holds the default columns, so they are cleared before the two columns of
  // this state are added. Otherwise the counts and the golden file would depend on the defaults
  // installed.
  desktop.ClearFields();
  desktop.AddField("TNativeGridCol", 180);
  desktop.AddField("TCommentGridCol", 100);
  desktop.AddLanguage("de", 150);
  desktop.AddLanguage("fr", 0);
  desktop.Filter.TextOptions.Include(toCaseSensitive);
  return desktop;
}

// The golden file is compared twice: with a desktop built in code, and with one that was loaded
// and saved again. The second comparison also catches a lost value that none of the single checks
// name.
TEST_F(DesktopTest, TwoLanguageDesktopMatchesTheGoldenFileAndRoundTrips) {
  const std::string first = File("first.gds");
  TwoLanguageDesktop(first).Save();
  const std::string golden = ReadFileBytes(fs::path(GS_FIXTURES_DIR) / "editor" / "two_languages.gds");
  EXPECT_EQ(ReadFileBytes(first), golden);

  TDesktop back;
  back.FileName = first;
  back.Load();
  EXPECT_EQ(back.Language, "fr");
  ASSERT_EQ(back.Path.size(), 3u);
  EXPECT_EQ(back.Path[2], u"");  // an empty name comes back empty
  ASSERT_EQ(back.LanguageCount(), 2);
  EXPECT_EQ(back.GetLanguage(0).Lang, "de");
  EXPECT_EQ(back.GetLanguage(0).Width, 150);
  ASSERT_EQ(back.FieldCount(), 2);
  EXPECT_EQ(back.GetField(1).Class, "TCommentGridCol");
  // The grid's whole filter survives, its text options too.
  EXPECT_TRUE(back.Filter.TextOptions.Has(toCaseSensitive));
  EXPECT_EQ(back.Filter.Custom, cfNone);
  // Save writes to FileName, so the name is changed after loading. The second file then comes from
  // the loaded state alone.
  back.FileName = File("second.gds");
  back.Save();
  EXPECT_EQ(ReadFileBytes(back.FileName), golden);
}

TEST_F(DesktopTest, GridFilterSettingsSurviveSaveAndLoad) {
  TDesktop desktop;
  desktop.FileName = File("filter.gds");
  desktop.Filter.TextOptions.Include(toCaseSensitive);
  desktop.Filter.NativeText = u"Open";
  desktop.Filter.Priorities = TTranslationPriorities{tpHigh};
  desktop.Filter.RowEnabled = bfFalse;
  desktop.Filter.Custom = cfDuplicate;
  desktop.Save();
  TDesktop back;
  back.FileName = desktop.FileName;
  back.Load();
  EXPECT_TRUE(back.Filter.IsEqual(desktop.Filter));
}

// In the old filter element a status with the value 0 is dropped, while one that is not mentioned
// stays in the set. Here notready and changed go, and tsTranslated and rsNew remain.
TEST_F(DesktopTest, DesktopsWithTheOldRowFilterKeepTheirStatuses) {
  WriteFileBytes(File("old.gds"),
                 "<?xml version=\"1.0\"?>\n<desktop>\n  <filter notready=\"0\" changed=\"0\" donottranslate=\"1\"/>\n"
                 "</desktop>\n");
  TDesktop back;
  back.FileName = File("old.gds");
  back.Load();
  EXPECT_FALSE(back.Filter.TranslationStatuses.Has(tsNotReady));
  EXPECT_TRUE(back.Filter.TranslationStatuses.Has(tsTranslated));
  EXPECT_FALSE(back.Filter.RowStatuses.Has(rsChanged));
  EXPECT_TRUE(back.Filter.RowStatuses.Has(rsNew));
  EXPECT_TRUE(back.Filter.TextOptions.Empty());
  EXPECT_EQ(back.RowFilter().Statuses, back.Filter.TranslationStatuses);
}

TEST_F(DesktopTest, EmptyListsAreLeftOutAndReadBackAsTheDefaults) {
  SetDesktopDefaultFields([] { return std::vector<AnsiString>{"TNativeGridCol"}; });
  TDesktop desktop;
  desktop.FileName = File("lists.gds");
  // The default column is removed so that the field list is empty when it is saved. The file then
  // has no fields element, and loading it gives one column again, not zero.
  desktop.ClearFields();
  desktop.Save();
  const std::string text = ReadFileBytes(desktop.FileName);
  // The names are searched without a closing bracket, so an element with attributes would be found
  // too.
  for (const char* element : {"<path", "<languages", "<fields", "<filter"})
    EXPECT_EQ(text.find(element), std::string::npos) << element << "\n" << text;

  TDesktop back;
  back.FileName = desktop.FileName;
  back.Load();
  // No fields element: the default columns come back at their width.
  ASSERT_EQ(back.FieldCount(), 1);
  EXPECT_EQ(back.GetField(0).Width, TDesktop::kDefaultFieldWidth);
  EXPECT_EQ(back.LanguageCount(), 0);
  SetDesktopDefaultFields(nullptr);
}

// A fields element that is present but empty means no columns, while a missing one means the
// default columns. A change to Load must keep the two cases apart.
TEST_F(DesktopTest, AnEmptyFieldsElementHidesEveryField) {
  SetDesktopDefaultFields([] { return std::vector<AnsiString>{"TNativeGridCol", "TCommentGridCol"}; });
  WriteFileBytes(File("empty.gds"), "<?xml version=\"1.0\"?>\n<desktop col=\"1\">\n  <fields>\n  </fields>\n"
                                    "  <path><item>All</item><other>Target</other></path>\n</desktop>\n");
  TDesktop desktop;
  // Two columns before loading show that the 0 afterwards comes from the file and not from an
  // empty start.
  EXPECT_EQ(desktop.FieldCount(), 2);
  desktop.FileName = File("empty.gds");
  desktop.Load();
  EXPECT_EQ(desktop.FieldCount(), 0);
  EXPECT_EQ(desktop.Col, 1);
  // Every child of the path counts, whatever its name.
  EXPECT_EQ(desktop.Path, (std::vector<WideString>{u"All", u"Target"}));
  SetDesktopDefaultFields(nullptr);
}

// Load returns quietly in all three cases and leaves the desktop as it was. The case with another
// root carries col="3", so a Load that skipped the root check would turn the 7 into 3.
TEST_F(DesktopTest, FilesThatAreNoDesktopAreIgnored) {
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no file at all
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"not XML", "desktop col=3"},
      {"another root", "<?xml version=\"1.0\"?>\n<options col=\"3\"/>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = File(std::string(c.name) + ".gds");
    if (c.bytes) WriteFileBytes(file, c.bytes);
    TDesktop desktop;
    desktop.FileName = file;
    desktop.Col = 7;
    desktop.Load();
    EXPECT_EQ(desktop.Col, 7);
  }
}

// The path element is never closed. Text that is not XML at all is ignored, but a document that
// starts as XML and then breaks raises, so callers of Load must expect an exception.
TEST_F(DesktopTest, DamagedXmlRaisesToTheCaller) {
  WriteFileBytes(File("broken.gds"), "<?xml version=\"1.0\"?>\n<desktop><path></desktop>\n");
  TDesktop desktop;
  desktop.FileName = File("broken.gds");
  EXPECT_ANY_THROW(desktop.Load());
}

// The entity names a local file whose text contains a marker word. Neither the path nor the row
// text may contain that word after loading.
TEST_F(DesktopTest, ADesktopReadsNoOutsideEntity) {
  WriteFileBytes(File("secret.txt"), "top secret");
  WriteFileBytes(File("entity.gds"), "<?xml version=\"1.0\"?>\n<!DOCTYPE desktop [<!ENTITY s SYSTEM \"file://" +
                                         File("secret.txt") +
                                         "\">]>\n<desktop row=\"x\"><path><item>&s;</item></path></desktop>\n");
  TDesktop desktop;
  desktop.FileName = File("entity.gds");
  try {
    desktop.Load();
  } catch (const std::exception&) {
    // Refusing the file is as good as leaving the entity out.
  }
  for (const WideString& name : desktop.Path) EXPECT_EQ(name.find(u"secret"), WideString::npos);
  EXPECT_EQ(desktop.Row.find(u"secret"), WideString::npos);
}

// Without a FileName, Save has no target and returns without writing. Col is changed so that there
// is something worth saving.
TEST_F(DesktopTest, AProjectWithoutAPathSavesNothing) {
  TDesktop desktop;
  desktop.Col = 3;
  desktop.Save();
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace gs
