// Sessions and the settings file: the golden round trip, the defaults
// without a file, the old-version rule for the tool-bar layout and the two
// forms of the "load selected" option.
#include "memvault/memvault_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/xml_document.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Passes sessions and options through the settings file and checks what comes back. Some tests
// write the file with Save, others write the XML by hand to give Load older or unusual forms. This
// helper builds the sessions: with a folder it fills in a connection and marks it as present, and
// with an empty folder it leaves the session unconnected, which keeps it out of the file. The last
// test uses no file and reads a session straight from a tag.
std::unique_ptr<TMemvaultSession> Session(const WideString& name, const WideString& folder) {
  auto s = std::make_unique<TMemvaultSession>();
  s->Name = name;
  if (!folder.empty()) {
    s->Connection->Attributes.WriteString(u"version", u"83886080", u"", false);
    s->Connection->Attributes.WriteString(u"user", u"anna", u"", false);
    s->Connection->Attributes.WriteString(u"language", u"de", u"", false);
    TGsXmlTag* db = s->Connection->AddTag(u"database");
    db->Attributes.WriteString(u"type", u"DBISAM", u"", false);
    db->Attributes.WriteString(u"name", folder, u"", false);
    s->HasConnection = true;
  }
  return s;
}

class SettingsTest : public ::testing::Test {
 protected:
  // The two paths below are built from this one, so it has to be declared first.
  fs::path dir_ = testing_tools::MakeUniqueTestDir("memvault-settings-");
  std::string file_ = (dir_ / "memvault.gso").string();
  std::string toolbar_ = (dir_ / "toolbar").string();
};

TEST_F(SettingsTest, RoundTripEqualsTheGoldenFileAndReadsBackEqual) {
  TMemvaultSettings settings;
  // Fixed here because the file is compared byte for byte with a stored one.
  settings.Version = "6.2.17.0";
  auto team = Session(u"Team", u"/srv/tm/team");
  team->Language = "de";
  team->FuzzyType = fmtCloseToMatch;
  team->Match = 0.75;
  team->Login = true;
  team->LoadSelected = true;
  team->TmStatus = tmsQA;
  settings.SetCurrent(settings.AddSession(std::move(team)));
  settings.AddSession(Session(u"archive", u"/srv/tm/archive"));
  settings.AddSession(Session(u"Scratch", u""));  // no connection: never written
  // The callback lets the caller put an element of its own into the same file; the callback given
  // to Load further down looks for that element.
  settings.Save(file_, [](TGsXmlFile& xml) {
    TGsXmlAttributes a;
    a.WriteInteger(u"width", 900, 0, false);
    xml.WriteEmptyTag(u"TmEditorDialog", &a);
  });
  const std::string written = testing_tools::ReadFileBytes(file_);
  const std::string golden = testing_tools::ReadFileBytes(fs::path(GS_FIXTURES_DIR) / "memvault" / "settings.gso");
  EXPECT_EQ(written, golden);
  EXPECT_TRUE(testing_tools::XmlLintAccepts(file_)) << written;

  TMemvaultSettings read;
  bool layoutSeen = false;
  read.Load(file_, toolbar_, [&](TGsXmlFile& xml) { layoutSeen = FindSettingsElement(xml, u"TmEditorDialog"); });
  EXPECT_TRUE(layoutSeen);
  EXPECT_TRUE(read.AutoSave);
  EXPECT_TRUE(read.Restore);
  // Three sessions were added and two come back, as the one without a connection is left out.
  ASSERT_EQ(read.Sessions().size(), 2u);
  // By character code "Team" would come first, since capital letters sort before small ones.
  EXPECT_EQ(read.Sessions()[0]->Name, u"archive") << "sorted ignoring case";
  ASSERT_NE(read.Current(), nullptr);
  EXPECT_TRUE(read.Current()->IsEqual(*settings.Current()));
  EXPECT_TRUE(read.Current()->LoadSelected);
  EXPECT_EQ(read.Current()->GetUserName(), u"anna");
}

TEST_F(SettingsTest, WithoutAFileTheDefaultSessionIsCurrentAndBothOptionsAreOn) {
  TMemvaultSettings settings;
  // The file was never created, and Load takes that as a first start and not as an error.
  settings.Load(file_, toolbar_, nullptr);
  EXPECT_TRUE(settings.AutoSave);
  EXPECT_TRUE(settings.Restore);
  ASSERT_NE(settings.Current(), nullptr);
  EXPECT_EQ(settings.Current()->Name, u"Default");
  EXPECT_FALSE(settings.Current()->HasConnection);
  EXPECT_EQ(settings.Sessions().size(), 1u);
}

TEST_F(SettingsTest, AutosaveOffWritesNoSessionsAndTheNextStartMakesADefaultOne) {
  TMemvaultSettings settings;
  settings.AutoSave = false;
  settings.SetCurrent(settings.AddSession(Session(u"Team", u"/srv/tm")));
  settings.Save(file_, nullptr);
  const std::string text = testing_tools::ReadFileBytes(file_);
  EXPECT_EQ(text.find("sessions"), std::string::npos) << text;
  EXPECT_EQ(text.find("session="), std::string::npos) << text;
  // Off is written by leaving the attribute out, not as a 0.
  EXPECT_EQ(text.find("autosave"), std::string::npos) << text;

  TMemvaultSettings read;
  read.Load(file_, toolbar_, nullptr);
  // A file without the attribute means off, while a missing file means on; the two cases must stay
  // apart.
  EXPECT_FALSE(read.AutoSave);
  EXPECT_TRUE(read.Restore);
  ASSERT_NE(read.Current(), nullptr);
  EXPECT_EQ(read.Current()->Name, u"Default");
}

TEST_F(SettingsTest, OnlyVersionsBefore1_0_0_63DiscardTheToolbarFile) {
  struct Case {
    const char* version;
    bool discarded;
  };
  for (const Case& c : {Case{"1.0.0.62", true}, Case{"1.0.0", true}, Case{"1.0.0.63", false},
                        Case{"1.0.2.11", false}, Case{"6.2.17.0", false}}) {
    SCOPED_TRACE(c.version);
    // Written anew in each pass, as Load may have deleted it. The unnamed stream closes at the end
    // of its statement, so the text is on disk before Load reads it.
    std::ofstream(toolbar_) << "Standard 1\n";
    std::ofstream(file_) << "<?xml version=\"1.0\"?>\n<options version=\"" << c.version << "\" autosave=\"1\"/>\n";
    TMemvaultSettings settings;
    settings.Load(file_, toolbar_, nullptr);
    EXPECT_EQ(!fs::exists(toolbar_), c.discarded);
    EXPECT_TRUE(settings.AutoSave);
    EXPECT_FALSE(settings.Restore) << "a file that omits it turns it off";
  }
  std::ofstream(file_) << "<options version=\"1.x.0.1\"/>";
  TMemvaultSettings settings;
  testing_tools::ExpectThrows<EConvertError>([&] { settings.Load(file_, toolbar_, nullptr); });
}

TEST_F(SettingsTest, LoadSelectedIsWrittenAsAnXmlNameAndBothFormsAreRead) {
  TMemvaultSession s;
  s.LoadSelected = true;
  TGsXmlAttributes a;
  s.WriteAttributes(a);
  // An XML attribute name cannot contain a space, so the option is written as one word.
  EXPECT_EQ(a.ReadString(u"loadselected"), u"1");

  for (const char* form : {"load selected", "loadselected"}) {
    SCOPED_TRACE(form);
    // The two items are named "A" and "a", which count as the same name. The first is kept: the
    // second has login 0 and no user, and would fail the checks on Login and LoadSelected.
    std::ofstream(file_) << "<?xml version=\"1.0\"?>\n<options version=\"1.0.2.11\" autosave=\"1\" session=\"A\"/>\n"
                         << "<sessions>\n  <item name=\"A\" " << form << "=\"1\" login=\"1\">\n"
                         << "    <tm user=\"u\"><database type=\"DBISAM\" name=\"/x\"/></tm>\n  </item>\n"
                         << "  <item name=\"a\" login=\"0\"><tm/></item>\n</sessions>\n";
    TMemvaultSettings settings;
    settings.Load(file_, toolbar_, nullptr);
    ASSERT_NE(settings.Current(), nullptr);
    EXPECT_TRUE(settings.Current()->LoadSelected);
    EXPECT_TRUE(settings.Current()->Login);
    EXPECT_TRUE(settings.Current()->HasConnection);
    EXPECT_EQ(settings.Sessions().size(), 1u) << "a second session of one name is left out";
  }
}

TEST(MemvaultSession, ReadsOnlyItsOwnTextsAndNamesAnUnnamedSessionByDate) {
  TGsXmlTag tag(u"item");
  tag.Attributes.WriteString(u"fuzzytype", u"fmtSomething", u"", false);
  tag.Attributes.WriteString(u"tmstatus", u"tmsReady", u"", false);
  tag.Attributes.WriteString(u"login", u"true", u"", false);
  TMemvaultSession s;
  // Set beforehand, so that an unknown name in the tag can be seen to leave the value alone.
  s.FuzzyType = fmtCloseToMatch;
  s.ReadFromTag(tag);
  EXPECT_EQ(s.FuzzyType, fmtCloseToMatch) << "an unknown name leaves the field";
  EXPECT_EQ(s.TmStatus, tmsReady);
  EXPECT_FALSE(s.Login) << "only 0 and 1 are understood";
  // Reading does not make up a name; only SetName replaces an empty one.
  EXPECT_EQ(s.Name, u"");
  EXPECT_EQ(s.Language, "en");

  s.SetName(u"");
  // With 0 as the start position rfind can match only at the beginning, so this is a test for the
  // prefix.
  EXPECT_EQ(s.Name.rfind(u"TMSession ", 0), 0u);
  s.SetName(u"Mine");
  EXPECT_EQ(s.Name, u"Mine");
}

}  // namespace
}  // namespace gs
