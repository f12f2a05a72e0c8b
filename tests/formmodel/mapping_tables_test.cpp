// The built-in mappings of the VCL, .NET and Visual Basic platforms: sizes of
// every palette page, no name twice, and the rows whose rules differ from
// their group's.
#include "project/options/mapping_tables.h"

#include <set>

#include <gtest/gtest.h>

#include "project/options/rad_options.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

// Checks the built-in mapping tables at two levels: the text of each page as ParseMappingPage
// splits it into rows, and the entries the platform options build from it. ExpectPages compares
// page names and row counts in table order, looks for malformed or repeated names, and matches the
// total against the options' default mappings. Other tests look up single entries to check their
// class and rules, and the last one feeds the parser a short text of its own. No classes are
// registered here, so class names are checked by prefix or as text.
struct PageCount {
  const char* page;
  int count;
};

// The total is passed separately from the page counts, so one number checks both the sum of the
// parsed rows and the size of the list in the options. Pages and expectations are paired by index
// and must come in the same order.
void ExpectPages(const std::vector<TMappingPage>& pages, const std::vector<PageCount>& expected, int total,
                 TRadOptions& options) {
  // Stops here on a length mismatch, because the loop indexes the expected pages with the index of
  // the actual ones.
  ASSERT_EQ(pages.size(), expected.size());
  // Shared by all pages, so a name that appears on two different pages is caught as well as one
  // repeated within a page.
  std::set<std::string> seen;
  int sum = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(pages[i].Name);
    EXPECT_STREQ(pages[i].Name, expected[i].page);
    const std::vector<TMappingRow> rows = ParseMappingPage(pages[i].Entries);
    EXPECT_EQ(static_cast<int>(rows.size()), expected[i].count);
    for (const TMappingRow& row : rows) {
      SCOPED_TRACE(row.Name);
      // A slip in the table text shows as a name with blanks or brackets, or
      // a class that is no form-model class.
      EXPECT_EQ(row.Name.find_first_of(" ()[]:;"), std::string::npos);
      // rfind with position 0 can match only at the start, so this tests for a prefix without
      // searching the whole name.
      EXPECT_TRUE(row.Class.rfind("TRad", 0) == 0 || row.Class.rfind("TNet", 0) == 0) << row.Class;
      // The plus sign is refused here in addition, because the parser has to turn a leading "+"
      // into the included mode and not leave it in the name.
      for (const TMappingRule& rule : row.Rules) EXPECT_EQ(rule.Name.find_first_of(" ()[]:;+"), std::string::npos);
      // Compared in lower case because the mapping lists ignore case: "TEdit" and "tedit" would be
      // the same entry.
      std::string lower = row.Name;
      // The cast to unsigned char is needed because tolower is undefined for negative values other
      // than EOF.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(seen.insert(lower).second) << "twice: " << row.Name;
    }
    sum += static_cast<int>(rows.size());
  }
  EXPECT_EQ(sum, total);
  // The options hold exactly those entries (adding a name twice would raise).
  EXPECT_EQ(options.DefaultMappings().Components.Count(), total);
  // The current mappings start out as an equal copy of the defaults.
  EXPECT_TRUE(options.Mappings().IsEqual(options.DefaultMappings()));
}

TEST(MappingTables, VclPagesHoldTheirClassesOnce) {
  TVclOptions options;
  ExpectPages(VclMappingPages(),
              {{"Standard", 17},        {"Additional", 21},     {"Actions", 75},        {"Chart", 25},
               {"Win32", 21},           {"System", 8},          {"Fields", 33},         {"Data Access", 6},
               {"Data Controls", 15},   {"dbExpress", 7},       {"DataSnap", 8},        {"BDE", 9},
               {"ADO", 7},              {"InterBase", 13},      {"Internet", 13},       {"FastNet", 18},
               {"Decision Cube", 6},    {"QReport", 26},        {"Dialogs", 11},        {"Win 3.1", 13},
               {"Samples", 10},         {"COM+", 1},            {"Indy Clients", 1},    {"Indy Servers", 1},
               {"Indy Misc", 1},        {"Servers", 6},         {"Jam", 4},             {"LMD Std", 18},
               {"LMD Edit", 8},         {"LMD Ext", 16},        {"LMD Form", 5},        {"LMD List", 9},
               {"LMD MM", 10},          {"LMD Shell", 1},       {"LMD Sys", 16},        {"RX Controls", 31},
               {"RX Tools", 23},        {"Tnt Standard", 17},   {"Tnt Additional", 13}, {"Tnt Win32", 13},
               {"Tnt Data Controls", 6}, {"TntDialogs", 4},     {"1stClass", 22},       {"IP Controls", 20},
               {"IP Dialogs", 14},      {"DAC for mySQL", 10},  {"DBISAM", 3},          {"Raize", 95},
               {"DeveloperExpress", 122}, {"AceReporter", 25},  {"ReportBuilder", 53},  {"XP", 4},
               {"Others", 10},          {"Glossant5", 18},      {"Glossant", 9}},
              971, options);
  // Asserted before the indexed reads below, whose highest index, 18, is the last of the 19
  // keywords.
  ASSERT_EQ(options.DefaultMappings().Keywords.Count(), 19);
  EXPECT_EQ(options.DefaultMappings().Keywords.Get(0)->Name, "RadioButton");
  // A name that ends in "RadioButton" also ends in "Button", so the positions 0 and 8 pin the
  // longer keyword ahead of the shorter one.
  EXPECT_EQ(options.DefaultMappings().Keywords.Get(8)->Name, "Button");
  EXPECT_EQ(options.DefaultMappings().Keywords.Get(18)->ComponentClass, "TRadVisibleComponent");
  EXPECT_TRUE(options.DefaultMappings().AutoMap);
}

TEST(MappingTables, NetAndVisualBasicGroupsHoldTheirClassesOnce) {
  TNetOptions net;
  // The group sizes add up to the total: 14 + 12 + 55 + 10 + 39 + 3 + 17 + 5 = 155.
  ExpectPages(NetMappingGroups(),
              {{"Data", 14},
               {"Components", 12},
               {"Windows Forms", 55},
               {"RTL Controls", 10},
               {"XtraTreeList", 39},
               {"XtraGrid", 3},
               {"XtraBars", 17},
               {"XtraEditors", 5}},
              155, net);
  ASSERT_EQ(net.DefaultMappings().Keywords.Count(), 10);
  EXPECT_EQ(net.DefaultMappings().Keywords.Get(2)->Name, "RadioButton");
  EXPECT_EQ(net.DefaultMappings().Keywords.Get(3)->Name, "Button");

  TVbOptions vb;
  ExpectPages(VbMappingGroups(), {{"VB", 19}, {"Microsoft Windows Common Controls", 9}, {"EVB", 11}}, 39, vb);
  EXPECT_EQ(vb.DefaultMappings().Keywords.Count(), 0);
  // No Visual Basic entry carries property rules; the name is printed to show which one broke
  // this.
  for (int i = 0; i < vb.DefaultMappings().Components.Count(); ++i)
    EXPECT_EQ(vb.DefaultMappings().Components.Get(i)->Properties.Count(), 0) << vb.DefaultMappings().Components.Get(i)->Name;
}

// Rows whose rules are their own, or their group's usual ones.
TEST(MappingTables, RowsCarryTheirOwnOrTheirGroupsRules) {
  TVclOptions vcl;
  TNetOptions net;
  // The summary joins an entry's rules without separators, "-" before an excluded property and "+"
  // before an included one. An empty summary means the entry has no rules.
  struct Case {
    const TRadOptions* options;
    const char* name;
    const char* componentClass;
    const char16_t* summary;
  };
  const Case cases[] = {
      {&vcl, "TEdit", "TRadEdit", u"-PasswordChar"},
      {&vcl, "TEditCopy", "TRadAction", u"-Category"},
      {&vcl, "TFileOpen", "TRadAction", u"-DefaultExt"},
      {&vcl, "TFileSaveAs", "TRadAction", u"-DefaultExt"},
      {&vcl, "TStringField", "TRadField",
       u"-CustomConstraint-FieldName-KeyFields-LookupKeyFields-LookupResultField-Origin"},
      {&vcl, "TAggregateField", "TRadField", u"-Expression-FieldName-IndexName"},
      {&vcl, "TppDBPipeline", "TRadVisibleComponent", u"-UserName"},
      {&vcl, "TppDBArchiveReader", "TRadVisibleComponent", u""},
      {&vcl, "TppReportExplorer", "TRadVisibleComponent", u""},
      {&vcl, "TppViewer", "TRadPanel", u""},
      {&vcl, "TUpdateSQL", "TRadVisibleComponent", u"-*SQL.Strings"},
      {&vcl, "TTntDBGrid", "TRadDataGrid", u"-*_UTF7-Columns.FieldName"},
      {&vcl, "TChart", "TRadChart", u""},
      {&vcl, "TSeriesPointer", "TRadChartComponent", u""},
      {&vcl, "TZtResDllDictionary", "TRadVisibleComponent", u"-ExecutableName-ResourceDLLPath"},
      {&net, "System.Windows.Forms.TextBox", "TRadEdit", u"-PasswordChar"},
      {&net, "RTLControls.RTLForm", "TNetForm", u"+Mirrored"},
      {&net, "System.Windows.Forms.ColumnHeader", "TNetListViewColumn", u""},
      {&net, "System.Windows.Forms.ContextMenuStrip", "TRadPopupMenu", u"-Text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TMapComponent* entry = c.options->DefaultMappings().Components.Find(c.name);
    // Ends the whole test when a name is missing, since the lines below dereference the entry.
    ASSERT_NE(entry, nullptr);
    // Find ignores case, so this comparison is what pins the exact spelling in the table.
    EXPECT_EQ(entry->Name, c.name);
    EXPECT_EQ(entry->ComponentClass, c.componentClass);
    EXPECT_EQ(entry->Properties.GetSummary(), c.summary);
    EXPECT_FALSE(entry->Auto || entry->Excluded || entry->NotUsed);
  }
  // TUpdateSQL leaves out every SQL text; TQuery only its own.
  const TMapComponent* update = vcl.DefaultMappings().Components.Find("TUpdateSQL");
  // The update entry holds the rule "*SQL.Strings", whose star may also stand for nothing: it
  // matches "SQL.Strings" as well as "InsertSQL.Strings". The query entry matches only the first
  // of these two.
  const TMapComponent* query = vcl.DefaultMappings().Components.Find("TQuery");
  ASSERT_TRUE(update && query);
  for (const char* path : {"SQL.Strings", "InsertSQL.Strings", "ModifySQL.Strings"})
    EXPECT_TRUE(update->Properties.HasMatch(path, pmExcluded)) << path;
  EXPECT_TRUE(query->Properties.HasMatch("SQL.Strings", pmExcluded));
  EXPECT_FALSE(query->Properties.HasMatch("InsertSQL.Strings", pmExcluded));
}

TEST(MappingTables, TheTableNotation) {
  // A class name and a colon open a group, a semicolon ends it, and commas part its names. Rules
  // in brackets apply to each name without parentheses of its own; parentheses replace them
  // completely. N1 thus gets X and Y, N2 only Z, and N3 with empty parentheses none. A "+" marks
  // an included property and covers that one only, so in "(+P, Q)" Q is excluded.
  const std::vector<TMappingRow> rows =
      ParseMappingPage("TA [X, Y]: N1, N2 (Z), N3 (); TB: M1 (+P, Q), M2");
  // Must hold before the loop, which runs over the parsed rows and uses the same index for the
  // five cases.
  ASSERT_EQ(rows.size(), 5u);
  struct Case {
    const char* name;
    const char* componentClass;
    std::vector<std::pair<std::string, TMapPropertyMode>> rules;
  };
  const Case cases[] = {
      {"N1", "TA", {{"X", pmExcluded}, {"Y", pmExcluded}}},
      {"N2", "TA", {{"Z", pmExcluded}}},
      {"N3", "TA", {}},
      {"M1", "TB", {{"P", pmIncluded}, {"Q", pmExcluded}}},
      {"M2", "TB", {}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(rows[i].Name, cases[i].name);
    EXPECT_EQ(rows[i].Class, cases[i].componentClass);
    // The counts are compared first so that the inner loop cannot run past the expected rules;
    // this also catches group rules left on N2 or N3.
    ASSERT_EQ(rows[i].Rules.size(), cases[i].rules.size());
    for (size_t r = 0; r < rows[i].Rules.size(); ++r) {
      EXPECT_EQ(rows[i].Rules[r].Name, cases[i].rules[r].first);
      EXPECT_EQ(rows[i].Rules[r].Mode, cases[i].rules[r].second);
    }
  }
}

}  // namespace
}  // namespace gs::testing
