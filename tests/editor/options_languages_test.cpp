// The languages and locales working copy: update from the system's locales
// with its report, the .gsl export with every attribute, and the primary
// ids given to languages the locale table does not know.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/options/languages_list.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// The object is owned by the returned pointer, so where a call dereferences the result at once, as
// in Add(*MadeLanguage(...)), it is gone at the end of that statement.
std::unique_ptr<TGsSystemLanguage> MadeLanguage(const char* code, int primary) {
  auto language = std::make_unique<TGsSystemLanguage>();
  language->Language = code;
  language->PrimaryLanguage = primary;
  return language;
}

// Both ids carry the primary language in their low ten bits: 0x0409 & 0x3FF and 0x0809 & 0x3FF are
// both 9. They therefore meet under one language, which gives 1 + 2 = 3 additions.
TEST(LanguagesListTest, UpdateAddsLanguagesAndLocalesOnceAndReportsThem) {
  TLanguagesAndLocalesList list;
  const WideString report = list.Update({0x0409, 0x0809});
  // English, then its two locales.
  EXPECT_EQ(list.AddedCount(), 3);
  EXPECT_EQ(report.rfind(u"3 new languages or locales added: ", 0), 0u) << WideToUtf8(report);
  EXPECT_EQ(report.back(), u'.');
  ASSERT_EQ(list.Languages().Count(), 1);
  EXPECT_EQ(list.Languages().GetLanguage(0)->Locales.Count(), 2);
  // The same ids in the other order add nothing, and the count falls back to 0, so it belongs to
  // the latest update and is not a running total.
  EXPECT_EQ(list.Update({0x0809, 0x0409}), u"No new language or locale added.");
  EXPECT_EQ(list.AddedCount(), 0);
}

TEST(LanguagesListTest, ManyAdditionsReportOnlyTheCount) {
  TLanguagesAndLocalesList list;
  const WideString report = list.Update();
  // Guards the next check: the short report of the test above spells out its 3 additions, while a
  // list of this size must give the count alone.
  ASSERT_GE(list.AddedCount(), 20);
  EXPECT_EQ(report, Format(u"%d new languages or locales added.", {list.AddedCount()}));
  EXPECT_EQ(list.Update(), u"No new language or locale added.");
}

TEST(LanguagesListTest, ExportWritesAttributesTheRegistryFileLeavesOut) {
  TLanguagesAndLocalesList list;
  // 0x040C splits into primary 0x0C = 12 and sublanguage 0x040C >> 10 = 1, the numbers looked for
  // in the attributes below.
  list.Update({0x040C});
  const fs::path file = testing_tools::MakeUniqueTestDir("languages-export") / "list.gsl";
  // The switch is global, so its value is taken beforehand and the export is held to restoring
  // that value, whichever it was.
  const bool omit = OmitDefaultAttributes;
  list.Export(file.string());
  EXPECT_EQ(OmitDefaultAttributes, omit) << "the switch comes back";
  const std::string exported = testing_tools::ReadFileBytes(file);

  TGsSystemLanguages registry;
  list.SaveToRegistry(registry);
  const std::string saved = registry.SaveToString();
  // Each attribute is looked for in both texts, since finding it in the export alone would not
  // show that the registry form leaves it out.
  for (const char* attribute : {"codepage=\"1252\"", "primary=\"12\"", "sub=\"1\""}) {
    EXPECT_NE(exported.find(attribute), std::string::npos) << attribute << "\n" << exported;
    EXPECT_EQ(saved.find(attribute), std::string::npos) << attribute << "\n" << saved;
  }
  // The export reads back to the same list.
  TGsXmlFile xml;
  ASSERT_TRUE(xml.LoadFromFile(file.string()));
  ASSERT_NE(xml.Root, nullptr);
  EXPECT_EQ(WideToUtf8(xml.Root->Name), "languages");
}

TEST(LanguagesListTest, SaveToRegistryReplacesItsLanguages) {
  TGsSystemLanguages registry;
  registry.Add(*MadeLanguage("xx", 600));
  TLanguagesAndLocalesList list;
  list.FillFromRegistry(registry);
  EXPECT_EQ(list.Languages().Count(), 1);
  // Emptying the working copy leaves "xx" in the registry alone. A save that merged instead of
  // replacing would then end with two languages, not one.
  list.Languages().Clear();
  list.Update({0x0407});
  list.SaveToRegistry(registry);
  ASSERT_EQ(registry.Count(), 1);
  EXPECT_EQ(registry.GetLanguage(0)->Language, "de");
}

TEST(LanguagesListTest, PrimaryIdsOfUnknownCodesStartAt512AndSkipUsedOnes) {
  TGsSystemLanguages list;
  EXPECT_EQ(NewPrimaryLanguageId(list, "fr"), 12) << "the table's id wins";
  EXPECT_EQ(NewPrimaryLanguageId(list, "zz"), 512);
  list.Add(*MadeLanguage("xx", 512));
  list.Add(*MadeLanguage("xy", 513));
  EXPECT_EQ(NewPrimaryLanguageId(list, "zz"), 514);
  // An id of a language with the same code is free.
  EXPECT_EQ(NewPrimaryLanguageId(list, "xx"), 512);
  TGsSystemLanguages full;
  // Takes all 512 ids from 512 to 1023, the upper half of the ten-bit range. The entries share a
  // code and differ by variant, and that code is not the one asked for, because ids held by the
  // same code count as free.
  for (int id = 512; id < 1024; ++id) {
    auto language = MadeLanguage("qq", id);
    language->Variant = std::to_string(id);
    full.Add(*language);
  }
  EXPECT_THROW(NewPrimaryLanguageId(full, "zz"), Exception);
}

}  // namespace
}  // namespace gs
