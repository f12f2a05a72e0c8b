/*
 * Checks the builder of filter strings, in which captions and masks alternate between vertical
 * bars. Entries are added by name with their extensions; GetFilter can put an entry for all of
 * them in front and one for all files at the end.
 */
#include "uikit/filter_formatter.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(FilterFormatterTest, CombinedEntryTypesAndAllFiles) {
  TGsFilterFormater formatter(u"Supported files");
  formatter.Add(u"Text files", u"txt");
  formatter.Add(u"Glossaries", u"txt;CSV", 7);
  EXPECT_EQ(formatter.GetFilter(),
            u"Supported files (*.txt;*.CSV)|*.txt;*.CSV|Text files (*.txt)|*.txt|Glossaries (*.txt;*.CSV)|*.txt;*.CSV|"
            u"All files (*.*)|*.*");
  EXPECT_EQ(formatter.GetItem(1)->tag, 7);
  // Extensions are recorded once, ignoring case, in their first spelling.
  formatter.Add(u"Comma files", u"csv;tsv");
  EXPECT_EQ(formatter.GetAllMasks(), u"*.txt;*.CSV;*.tsv");
}

TEST(FilterFormatterTest, ANameAddedTwiceOnlyFillsAMissingTag) {
  TGsFilterFormater formatter(u"All");
  formatter.Add(u"Text files", u"txt");
  // The name exists, so "log" is dropped and only the tag, not set so far, becomes 3. The next
  // call finds a tag and changes nothing.
  formatter.Add(u"Text files", u"log", 3);
  formatter.Add(u"Text files", u"ini", 4);
  formatter.Add(u"text files", u"doc");  // another name: the check is case-sensitive
  ASSERT_EQ(formatter.Count(), 2);
  EXPECT_EQ(formatter.FindItem(u"Text files")->tag, 3);
  EXPECT_EQ(formatter.FindItem(u"Text files")->extensions, u"txt");
  EXPECT_EQ(formatter.GetAllMasks(), u"*.txt;*.doc");
  EXPECT_EQ(formatter.FindItem(u"Missing"), nullptr);
}

TEST(FilterFormatterTest, SortingAndTheTwoFlags) {
  TGsFilterFormater formatter(u"All");
  formatter.AllSupportedEntry = false;
  formatter.AllFilesEntry = false;
  EXPECT_EQ(formatter.GetFilter(), u"");
  formatter.Add(u"zip archives", u"zip");
  formatter.Add(u"Java archives", u"jar");
  formatter.Sort();
  // Without the entry for all files the string ends in a bar.
  EXPECT_EQ(formatter.GetFilter(), u"Java archives (*.jar)|*.jar|zip archives (*.zip)|*.zip|");
  formatter.Clear();
  EXPECT_EQ(formatter.Count(), 0);
  EXPECT_EQ(formatter.GetAllMasks(), u"");
}

TEST(FilterFormatterTest, FormatFilterAndMasks) {
  struct Case {
    const char16_t* name;
    const char16_t* masks;
    bool allFiles;
    const char16_t* expected;
  } cases[] = {
      {u"Text", u"txt", false, u"Text (*.txt)|*.txt|"},
      {u"Text", u"*.txt;*.log", true, u"Text (*.txt;*.log)|*.txt;*.log|All files (*.*)|*.*"},
      {u"Nothing", u"", true, u""},
  };
  for (const Case& c : cases) {
    // Copies the UTF-16 units one by one into chars, which is enough for plain ASCII masks.
    SCOPED_TRACE(std::string(c.masks, c.masks + std::char_traits<char16_t>::length(c.masks)));
    // Empty masks give an empty string even when the entry for all files is asked for.
    EXPECT_EQ(TGsFilterFormater::FormatFilter(c.name, c.masks, c.allFiles), c.expected);
  }
  EXPECT_EQ(ExtensionsToMasks(u"txt;csv"), u"*.txt;*.csv");
  // Empty pieces between or after the semicolons produce no mask.
  EXPECT_EQ(ExtensionsToMasks(u"txt;;csv;"), u"*.txt;*.csv");
  EXPECT_EQ(ExtensionsToMasks(u""), u"");
}

}  // namespace
}  // namespace gs
