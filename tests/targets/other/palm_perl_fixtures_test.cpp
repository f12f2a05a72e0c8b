// Palm databases made at test time by Perl's Palm::PDB (tests/targets/other/
// palm_fixture.pl, from the Debian package libpalm-perl), scanned, built
// and read back by Palm::PDB: an untranslated build gives the same bytes, a
// German build and a German overlay hold the translations at offsets that
// Palm::PDB finds valid. Skipped when Perl or Palm::PDB is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "targets/other/file_target_test_support.h"
#include "targets/other/palm/palm_nodes.h"
#include "targets/other/palm/palm_target.h"
#include "targets/other/palm_test_support.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Runs the Palm target over a database that a Perl script makes, and has the same script dump the
// results, so that the reader under test is not the judge of its own output. SetUp makes
// Sample.prc, ScanFixture turns it into nodes, TranslateFixture sets German texts on them, and
// Build writes the output. Dump then gives the output as lines that ExpectGerman compares.
// Translating has to come between the scan, which creates the links, and the build, which uses
// them.
const std::string kPalmFixtureScript = std::string(GS_SOURCE_DIR) + "/tests/targets/other/palm_fixture.pl";

bool PalmPerlAvailable() {
  // The static local runs the probe once per process, and later tests reuse the answer without
  // starting Perl again.
  static const bool available = [] {
    // Loading both modules and evaluating 1 does nothing else, so a non-zero exit code means that
    // Perl could not load one of them.
    const TProcessResult r = testing_tools::RunTool("perl", {"-MPalm::PDB", "-MPalm::Raw", "-e", "1"});
    return r.started && r.exitCode == 0;
  }();
  return available;
}

class PalmPerlFixtureTest : public FileTargetTest {
 protected:
  void RegisterClasses() override { RegisterPalmTarget(); }
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so neither the base class setup nor the script runs,
    // and the test body is left out too.
    if (!PalmPerlAvailable()) GTEST_SKIP() << "perl with Palm::PDB (libpalm-perl) is not installed";
    FileTargetTest::SetUp();
    const TProcessResult r = testing_tools::RunTool("perl", {kPalmFixtureScript, "make", Path("Sample.prc")});
    // A fatal failure in SetUp keeps the test body from running, so no test scans a file that was
    // not made.
    ASSERT_TRUE(r.started && r.exitCode == 0) << r.standardOutput << r.standardError;
  }
  // Palm::PDB's reading of a database: one line per resource and text.
  std::vector<std::string> Dump(const std::string& file) {
    const TProcessResult r = testing_tools::RunTool("perl", {kPalmFixtureScript, "dump", file});
    // A failed dump is recorded without stopping: the function returns a value, which the ASSERT
    // macros do not allow. The lines that did arrive are still split.
    EXPECT_TRUE(r.started && r.exitCode == 0) << r.standardError;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < r.standardOutput.size()) {
      std::size_t end = r.standardOutput.find('\n', start);
      // A last line without a newline runs to the end of the text. For "a\nb" the second round
      // takes end = 3 and start becomes 4, which ends the loop; a closing newline adds no empty
      // line.
      if (end == std::string::npos) end = r.standardOutput.size();
      lines.push_back(r.standardOutput.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  // Compares whole lines, leading blanks included, so the indentation of the dump is part of what
  // is checked.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  static std::string Find(const std::vector<std::string>& lines, const std::string& start) {
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test. The first match wins, and an empty string means there was none.
    for (const std::string& l : lines)
      if (l.rfind(start, 0) == 0) return l;
    return {};
  }
  static TNode* NodeAt(const TNode& target, const char16_t* folder, const char16_t* id) {
    TNode* f = target.FindNode(folder);
    // A missing folder and a missing node end in the same recorded failure and a null result; the
    // test itself goes on.
    TNode* node = f ? f->FindNode(id) : nullptr;
    if (!node) ADD_FAILURE() << "no node " << WideToUtf8(folder) << "/" << WideToUtf8(id);
    return node;
  }
  static TRadComponent* Component(TNode* node, const char16_t* name) {
    // The cast gives null for a null node as well as for a node of another kind, so a miss in
    // NodeAt leads to a second recorded failure here, not to a crash.
    auto* form = dynamic_cast<TPalmFormNode*>(node);
    TRadComponent* component = form ? form->Form().FindComponent(name) : nullptr;
    if (!component) ADD_FAILURE() << "no component " << WideToUtf8(name);
    return component;
  }
  TPalmPRCTarget* ScanFixture() {
    TPalmPRCTarget* target = AddFileTarget<TPalmPRCTarget>(Path("Sample.prc"));
    Scan();
    // The scan must log no errors; if it does, the task's text is printed with the failure.
    EXPECT_EQ(ErrorCount(), 0) << WideToUtf8(task.GetText());
    return target;
  }
  void TranslateFixture(TPalmPRCTarget& target) {
    TNode* main = NodeAt(target, u"Forms", u"1000");
    Translate(dynamic_cast<TPalmFormNode*>(main)->Form().GetCaptionLink(), u"Haupt");
    Translate(Component(main, u"Label.1001")->GetCaptionLink(), u"Vorname:");
    Translate(Component(main, u"Button.1003")->GetCaptionLink(), u"Gut");
    Translate(Component(main, u"Checkbox.1004")->GetCaptionLink(), u"Tonausgabe eingeschaltet");
    // The part after the dot counts from zero: "1005.1" is the second item, between "Red" and
    // "Blue" in the dump.
    Translate(Component(main, u"List.1005")->FindLink(u"1005.1"), u"Gr\u00FCn");
    auto* alert = dynamic_cast<TPalmAlertNode*>(NodeAt(target, u"Alerts", u"1200"));
    Translate(alert->Alert().GetCaptionLink(), u"L\u00F6schen");
    // Buttons count from one, unlike list items: Buttons[1] becomes "Ja", while Buttons[2] keeps
    // its "No".
    Translate(alert->Alert().FindComponent(u"Buttons[1]")->GetCaptionLink(), u"Ja");
    auto* menu = dynamic_cast<TPalmMenuNode*>(NodeAt(target, u"Menus", u"1300"));
    Translate(menu->Menu().GetMenuItem(0)->GetCaptionLink(), u"Datensatz");
    Translate(menu->Menu().GetMenuItem(0)->GetMenuItem(0)->GetCaptionLink(), u"Neu");
    Translate(NodeAt(target, u"Strings", u"1400")->FindLink(u"Text"), u"Bereit");
    Translate(NodeAt(target, u"AppInfoStrings", u"1600")->FindLink(u"1"), u"Gesch\u00E4ft");
  }
  static void ExpectGerman(const std::vector<std::string>& dump) {
    // The dump holds single-byte characters, hence \xFC and the like. "Gesch\xE4" is split from
    // "ft" because the hex escape would otherwise swallow the f. Lines such as "Delete", "No" and
    // "Version 1.0" were not translated and must come through unchanged.
    for (const char* line : {"    title rect=0 0 160 15 \"Haupt\"", "    label 1001 at=5,20 font=1 \"Vorname:\"",
                             "    control 1003 style=0 rect=1 147 36 12 font=0 \"Gut\"",
                             "    list 1005 \"Red\" \"Gr\xFCn\" \"Blue\"", "  \"L\xF6schen\"", "  \"Ja\"", "  \"No\"",
                             "    item 1301 cmd=N \"Neu\"", "    item 1302 cmd=D \"Delete\"", "  \"Bereit\"",
                             "  \"Gesch\xE4" "ft\"", "    label 1101 at=10,20 font=0 \"Version 1.0\""})
      EXPECT_TRUE(Has(dump, line)) << line;
    // Only the start of the line is compared, so the title's measures after "title=0," are left
    // open. An empty result from Find fails here too.
    EXPECT_EQ(Find(dump, "  menu 0 ").rfind("  menu 0 \"Datensatz\" bounds=0,80 title=0,", 0), 0u);
    // The check box became as wide as its longer text.
    const std::string box = Find(dump, "    control 1004 style=2 rect=5 40 ");
    // The substr below would throw on an empty string, so the check has to stop here first.
    ASSERT_FALSE(box.empty());
    // The number right behind the prefix is the width, and stoi stops at the blank after it. For
    // "rect=5 40 120 12" it would read 120.
    EXPECT_GT(std::stoi(box.substr(std::string("    control 1004 style=2 rect=5 40 ").size())), 50) << box;
    EXPECT_NE(box.find("\"Tonausgabe eingeschaltet\""), std::string::npos) << box;
  }
};

TEST_F(PalmPerlFixtureTest, ScanReadsEveryKindIntoItsNodes) {
  TPalmPRCTarget* target = ScanFixture();
  TNode* main = NodeAt(*target, u"Forms", u"1000");
  EXPECT_EQ(Component(main, u"Label.1001")->GetCaptionLink()->GetNative(), u"Name:");
  EXPECT_EQ(Component(main, u"Checkbox.1004")->GetCaptionLink()->GetNative(), u"Sound");
  // These casts check the class chosen for each kind of form object; a wrong class gives null and
  // fails.
  EXPECT_TRUE(dynamic_cast<TRadPictureButton*>(Component(main, u"PushGraphicButton.1006")));
  EXPECT_TRUE(dynamic_cast<TRadPalmTable*>(Component(main, u"Table.1007")));
  EXPECT_TRUE(dynamic_cast<TRadComboBox*>(Component(main, u"PopupTrigger.1009")));
  EXPECT_TRUE(dynamic_cast<TRadBitmapPicture*>(Component(main, u"Bitmap.2000")));
  EXPECT_EQ(dynamic_cast<TPalmFormNode*>(NodeAt(*target, u"Forms", u"1100"))->Form().GetBorderStyle(), fbsDialog);
  auto* alert = dynamic_cast<TPalmAlertNode*>(NodeAt(*target, u"Alerts", u"1200"));
  // The pointer is used directly below, so a failed cast must end the test here.
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Alert().FindComponent(u"Buttons[2]")->GetCaptionLink()->GetNative(), u"No");
  auto* menu = dynamic_cast<TPalmMenuNode*>(NodeAt(*target, u"Menus", u"1300"));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->Menu().GetMenuItem(1)->GetCaptionLink()->GetNative(), u"Options");
  EXPECT_EQ(menu->Menu().GetMenuItem(1)->GetItemCount(), 2);
  TNode* bitmap = NodeAt(*target, u"Bitmaps", u"2000");
  ASSERT_TRUE(bitmap);
  EXPECT_TRUE(bitmap->FindLink(u"1"));
  EXPECT_TRUE(bitmap->FindLink(u"8"));
  EXPECT_TRUE(NodeAt(*target, u"AppIconBitmaps", u"1000")->FindLink(u"1"));
  // All 16 strings get a link.
  EXPECT_EQ(NodeAt(*target, u"AppInfoStrings", u"1600")->LinkCount(), 16);
  EXPECT_EQ(NodeAt(*target, u"StringLists", u"1500")->FindLinkOf<TStringLink>(u"1")->GetNative(), u"Two");
  EXPECT_EQ(NodeAt(*target, u"Versions", u"1000")->FindLinkOf<TStringLink>(u"Text")->GetNative(), u"1.0");
}

TEST_F(PalmPerlFixtureTest, AnUntranslatedBuildGivesTheSameBytes) {
  TPalmPRCTarget* target = ScanFixture();
  Build();
  EXPECT_EQ(ErrorCount(), 0) << WideToUtf8(task.GetText());
  // No text was translated, so any difference, even in order or padding, would come from the
  // rebuild itself.
  EXPECT_EQ(testing_tools::ReadFileBytes(OutputFor(*target, 0)), testing_tools::ReadFileBytes(Path("Sample.prc")));
}

TEST_F(PalmPerlFixtureTest, AGermanBuildReadsBackWithThePerlReader) {
  TPalmPRCTarget* target = ScanFixture();
  TranslateFixture(*target);
  Build();
  EXPECT_EQ(ErrorCount(), 0) << WideToUtf8(task.GetText());
  const std::vector<std::string> dump = Dump(OutputFor(*target, 0));
  // dump.at(0) throws if the dump is empty, where operator[] would be undefined.
  EXPECT_EQ(dump.at(0), "database \"Sample\" type=appl creator=GsTs resources=13");
  ExpectGerman(dump);
}

TEST_F(PalmPerlFixtureTest, AGermanOverlayReadsBackWithThePerlReader) {
  TPalmPRCTarget* target = ScanFixture();
  // Has to be set before Build, which then writes an overlay beside the output path in place of
  // the German database.
  target->SetOutputItems({oiResourceLibrary});
  TranslateFixture(*target);
  Build();
  EXPECT_EQ(ErrorCount(), 0) << WideToUtf8(task.GetText());
  // The overlay's name comes from the output path: "Sample.prc" loses its extension and gains
  // "_deDE.oprc".
  const std::string overlay = fs::path(OutputFor(*target, 0)).replace_extension().string() + "_deDE.oprc";
  const std::vector<std::string> dump = Dump(overlay);
  // The 13 resources are the "ovly" itself and the 12 it describes, which the entry count below
  // confirms.
  EXPECT_EQ(dump.at(0), "database \"Sample_deDE\" type=ovly creator=GsTs resources=13");
  ExpectGerman(dump);
  // The checksum is 0 because there is no stripped base to take it from.
  const std::string head = Find(dump, "  version=4 flags=4 checksum=0 language=2 ");
  EXPECT_NE(head.find(" base=appl/GsTs entries=12"), std::string::npos) << head;
  // The description holds the base's untranslated string.
  const std::string base = testing_tools::ReadFileBytes(Path("Sample.prc"));
  const PalmBytes original(base.begin(), base.end());
  const PalmBytes ready = PalmResourceData(original, PalmType("tSTR"), 1400);
  // The fields are flags, type, id, length and checksum. Length 12 belongs to the untranslated
  // string; "Bereit" with its zero would take 7 bytes and have another checksum.
  EXPECT_TRUE(Has(dump, "    2 tSTR 1400 12 " + std::to_string(PalmCrc16(ByteSpan(ready)))));
}

}  // namespace
}  // namespace gs::testing
