/*
 * Checks the grid filter in three stages: written to XML and read back, its text comparison on its
 * own, and its effect on the rows of a real grid. The XML tests register the base fields before
 * they build a filter and send it through WriteFilter and ReadFilter. The row tests change the
 * filter the grid owns, call ApplyFilter and compare the native texts of the rows that remain, in
 * grid order.
 */
#include "editor/grid/grid_filter.h"

#include <sstream>

#include "foundation/xml_document.h"
#include "grid_test_support.h"

namespace gs::testing {
namespace {

// Written as the desktop writes it: attributes equal to their defaults
// left out.
std::string WriteFilter(const TGridFilter& filter) {
  // The switch is global, so its old value is put back before returning; otherwise later writes in
  // the same test program would leave out attributes too.
  const bool omit = OmitDefaultAttributes;
  OmitDefaultAttributes = true;
  std::ostringstream out;
  TGsXmlFile file;
  file.BeginWriteStream(out);
  filter.WriteToXml(file, u"filter");
  // The document is finished before the stream's text is taken.
  file.EndWrite();
  OmitDefaultAttributes = omit;
  return out.str();
}

void ReadFilter(TGridFilter& filter, const std::string& xml) {
  TGsXmlFile file;
  file.LoadFromString(xml);
  filter.ReadFromTag(*file.Root);
}

TEST(GridFilterXmlTest, DefaultWritesOnlyTheDataTypes) {
  RegisterBaseFields();
  TGridFilter filter;
  EXPECT_TRUE(filter.IsDefault());
  const std::string xml = WriteFilter(filter);
  // The data types are written even when nothing differs from the defaults; the names listed below
  // must then be missing.
  EXPECT_NE(xml.find("<datatypes"), std::string::npos) << xml;
  for (const char* absent : {"rowenabled", "nativetext", "custom", "rowstatuses", "translationstatuses", "priorities",
                             "textoptions"})
    EXPECT_EQ(xml.find(absent), std::string::npos) << absent << "\n" << xml;
  // An element without children brings every default back.
  TGridFilter changed;
  // One attribute, one set and one text option are changed, so the reset is seen on different
  // kinds of fields.
  changed.RowEnabled = bfFalse;
  changed.TranslationStatuses = TTranslationStatuses{tsReady};
  changed.TextOptions.Include(toWholeStringOnly);
  ReadFilter(changed, "<filter/>");
  EXPECT_TRUE(changed.IsDefault());
}

TEST(GridFilterXmlTest, SetsAndTextsRoundTrip) {
  RegisterBaseFields();
  TGridFilter filter;
  filter.TranslationStatuses = TTranslationStatuses{tsNotReady, tsBestGuess};
  filter.RowStatuses = TRowStatuses{rsNew};
  filter.Priorities = TTranslationPriorities{tpHigh};
  filter.TextOptions.Include(toCaseSensitive);
  filter.RowEnabled = bfTrue;
  // Characters that XML has to escape; the comparison after reading shows that they come back
  // unchanged.
  filter.NativeText = u"Open <&>";
  filter.Custom = cfDuplicate;
  const std::string xml = WriteFilter(filter);
  // Sets are stored as enum names in brackets, separated by commas without spaces; single values
  // are stored as an attribute holding the name.
  EXPECT_NE(xml.find("<translationstatuses>[tsNotReady,tsBestGuess]</translationstatuses>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("rowenabled=\"bfTrue\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("custom=\"cfDuplicate\""), std::string::npos) << xml;
  TGridFilter back;
  ReadFilter(back, xml);
  EXPECT_TRUE(back.IsEqual(filter)) << xml;
  EXPECT_TRUE(back.TextOptions.Has(toCaseSensitive));
}

TEST(GridFilterXmlTest, NumbersAndUnknownNamesAreRead) {
  RegisterBaseFields();
  TGridFilter filter;
  // Values may also be given as numbers, 2 being bfFalse. An unknown name inside a set is skipped
  // while its neighbours are kept, and an empty priorities element means all priorities, not none.
  ReadFilter(filter,
             "<filter rowenabled=\"2\" custom=\"1\"><rowstatuses>[rsNew,rsBogus]</rowstatuses>"
             "<priorities></priorities></filter>");
  EXPECT_EQ(filter.RowEnabled, bfFalse);
  EXPECT_EQ(filter.Custom, cfDuplicate);
  EXPECT_EQ(filter.RowStatuses, TRowStatuses{rsNew});
  EXPECT_EQ(filter.Priorities, kAllPriorities);
}

TEST(TextMatchesTest, PatternAndOptions) {
  struct Case {
    const char16_t* Text;
    // Expected results without options, with whole string only, and with whole string plus case.
    // "OPEN" differs from the pattern only in case, so it fails just the last; "REOPEN" merely
    // contains it and fails both whole-string checks.
    bool Plain, Whole, Both;
  } cases[] = {
      {u"Open", true, true, true},
      {u"&Open file", true, false, false},
      {u"REOPEN", true, false, false},
      {u"OPEN", true, true, false},
      {u"Close", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Text));
    EXPECT_EQ(TextMatches(u"Open", c.Text, false, false), c.Plain);
    EXPECT_EQ(TextMatches(u"Open", c.Text, false, true), c.Whole);
    EXPECT_EQ(TextMatches(u"Open", c.Text, true, true), c.Both);
  }
  // Ignoring case also covers letters outside ASCII: Ä finds ä.
  EXPECT_TRUE(TextMatches(u"ÄBC", u"xäbcx", false, false));
}

class GridFilterRowsTest : public GridTest {
 protected:
  // Reads the rows the grid holds after filtering, so the order and repeated natives are part of
  // the comparison.
  std::vector<std::string> Natives() const {
    std::vector<std::string> out;
    for (int i = 0; i < grid->GetRowCount(); ++i)
      out.push_back(WideToUtf8(grid->GetRow(i).Row()->GetNative()->GetAsText()));
    return out;
  }
};

TEST_F(GridFilterRowsTest, DuplicatesTranslatedDifferentlyStayAsGroups) {
  TIniTarget* target = ScanIni("[A]\nk1=OK\nk2=OK\nk3=OK\nk4=Cancel\nk5=Cancel\nk6=Cancel\nk7=Apply\n");
  TNode* a = target->FindNode(u"A");
  // The three OK rows carry "OK", "Ok" and "OK": a difference in case is enough to keep the whole
  // group, including the two that agree. The Cancel rows drop out although k6 has no translation,
  // so a missing one does not count as different. Apply occurs once and is no duplicate.
  Translate(RowOf(*a, u"k1"), 0, u"OK");
  Translate(RowOf(*a, u"k2"), 0, u"Ok");
  Translate(RowOf(*a, u"k3"), 0, u"OK");
  Translate(RowOf(*a, u"k4"), 0, u"Abbrechen");
  Translate(RowOf(*a, u"k5"), 0, u"Abbrechen");
  Translate(RowOf(*a, u"k7"), 0, u"Anwenden");
  MakeGrid();
  grid->SetNode(a);
  grid->Filter().Custom = cfDuplicate;
  grid->ApplyFilter();
  EXPECT_EQ(Natives(), (std::vector<std::string>{"OK", "OK", "OK"}));
  EXPECT_EQ(grid->GetCurrentRowIndex(), 0);
  // Takes effect at once, without an ApplyFilter call: all seven rows are back.
  grid->DefaultFilter();
  EXPECT_EQ(grid->GetRowCount(), 7);
}

TEST_F(GridFilterRowsTest, StatusEnabledAndTextTestsNarrowTheRows) {
  TIniTarget* target = ScanIni("[A]\nk1=Open\nk2=&Open file\nk3=REOPEN\nk4=Close\n");
  TNode* a = target->FindNode(u"A");
  // A disabled row is what the two "translatable" cases below tell apart.
  RowOf(*a, u"k4").SetEnabled(false);
  Translate(RowOf(*a, u"k1"), 0, u"Öffnen", tsBestGuess);
  MakeGrid();
  grid->SetNode(a);
  struct Case {
    const char* Name;
    // Changes a filter that has just been reset, so each case states only what differs from the
    // defaults.
    std::function<void(TGridFilter&)> Set;
    std::vector<std::string> Natives;
  } cases[] = {
      {"untranslatable only", [](TGridFilter& f) { f.RowEnabled = bfFalse; }, {"Close"}},
      {"translatable only", [](TGridFilter& f) { f.RowEnabled = bfTrue; }, {"Open", "&Open file", "REOPEN"}},
      {"best guesses", [](TGridFilter& f) { f.TranslationStatuses = TTranslationStatuses{tsBestGuess}; }, {"Open"}},
      {"native text", [](TGridFilter& f) { f.NativeText = u"open"; }, {"Open", "&Open file", "REOPEN"}},
      {"whole native", [](TGridFilter& f) {
         f.NativeText = u"open";
         f.TextOptions.Include(toWholeStringOnly);
       }, {"Open"}},
      {"translation text", [](TGridFilter& f) { f.TranslationText = u"ffn"; }, {"Open"}},
      {"no string type", [](TGridFilter& f) { f.DataTypes.Clear(); }, {}},
      {"low priority", [](TGridFilter& f) { f.Priorities = TTranslationPriorities{tpLow}; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Without this reset the conditions of earlier cases would pile up and the later ones would be
    // left with too few rows.
    grid->Filter().SetDefaults();
    c.Set(grid->Filter());
    grid->ApplyFilter();
    EXPECT_EQ(Natives(), c.Natives);
  }
}

}  // namespace
}  // namespace gs::testing
