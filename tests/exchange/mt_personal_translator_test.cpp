#include "exchange/mt_personal_translator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "project/document_test_support.h"
#include "foundation/xml_document.h"
#include "mt_test_support.h"
#include "platform/unicode.h"
#include "project/options/options.h"

namespace gs::testing {
namespace {

// The base class holds the library folder, so the folder exists before pt is built and is removed
// only after pt is destroyed. No library is installed at first; a test that needs one calls
// InstallEngine.
class PtTranslatorTest : public LibraryFolderTest {
 protected:
  std::string InstallEngine(mode_t mode = 0755) {
    return Install("mt_ptapi_standin", TPtMachineTranslator::kLibraryName, mode);
  }
  TPtMachineTranslator pt;
};

// A translator without its library stays in the list, so Count is 1 while AvailableCount is 0.
// Selecting and translating through the list then fail quietly with -1 and an empty text; only
// opening the translator directly raises an error, which gives the full path.
TEST_F(PtTranslatorTest, WithoutTheLibraryNothingCanBeTranslatedAndOpeningNamesTheFile) {
  EXPECT_FALSE(pt.IsAvailable());
  TMachineTranslators list;
  list.Add(std::make_unique<TPtMachineTranslator>());
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.AvailableCount(), 0);
  EXPECT_FALSE(list.CanTranslate("en", "de"));
  EXPECT_EQ(list.Select("en", "de"), -1);
  EXPECT_EQ(list.Translate(u"Open"), u"");
  EXPECT_EQ(MessageOf([&] { pt.Open(); }),
            "No PTAPI DLL \"" + (folder / "libptapi.so").string() + "\" found!");
  EXPECT_FALSE(pt.IsOpen());
}

TEST_F(PtTranslatorTest, InstalledDirectionsDecideTheSupportedPairs) {
  InstallEngine();
  // Asking for availability leaves the library closed; the first question about a pair opens it.
  EXPECT_TRUE(pt.IsAvailable());
  EXPECT_FALSE(pt.IsOpen());
  EXPECT_TRUE(pt.Supports("en", "de"));
  EXPECT_TRUE(pt.IsOpen());
  // Only the language part counts, in either case: "en_US" and "DE_de" match the pair en to de.
  EXPECT_TRUE(pt.Supports("en_US", "DE_de"));
  EXPECT_TRUE(pt.Supports("de", "fr"));
  EXPECT_FALSE(pt.Supports("fr", "de"));  // known to the engine, not installed
  EXPECT_FALSE(pt.Supports("en", "fr"));
  EXPECT_FALSE(pt.Supports("", ""));  // the reserved directions match nothing
  std::vector<TLanguagePair> pairs;
  pt.GetLanguagePairs(pairs);
  EXPECT_EQ(pairs, (std::vector<TLanguagePair>{{"de", "en"}, {"en", "de"}, {"de", "fr"}}));

  pt.SelectPair("de_AT", "fr");
  EXPECT_EQ(pt.GetDirection(), ptdGermanFrench);
  // Two different refusals: French to German has a direction that is not installed, while English
  // to French has no direction at all. After both, the direction selected before is still in
  // force.
  EXPECT_EQ(MessageOf([&] { pt.SelectPair("fr", "de"); }),
            "Translation direction ptdFrenchGerman has not been installed");
  EXPECT_EQ(MessageOf([&] { pt.SelectPair("en_GB", "fr_CA"); }), "en_GB to fr_CA translation is not supported");
  EXPECT_EQ(pt.GetDirection(), ptdGermanFrench);
  pt.Close();
  EXPECT_FALSE(pt.IsOpen());
}

// Traces the marks through a call: " Save &as: " keeps its outer spaces and its colon, and the
// ampersand that stood before "as" comes back before the first letter of the German text.
TEST_F(PtTranslatorTest, TranslateStripsTheMarksAndPutsThemBackOnTheEnginesText) {
  InstallEngine();
  pt.SelectPair("en", "de");
  struct Case {
    const char16_t *text, *expected;
  } cases[] = {
      {u"&Open...", u"&Öffnen..."},
      {u" Save &as: ", u" &Speichern unter: "},
      {u"Rough", u"Grob"},           // the engine's partial result
      {u"Partly", u"Teilweise"},     // "no translation" with an output still counts
      {u"Nothing", u""},             // "no translation", empty output
      {u"Unknown words", u""},
      {u"Café", u"Kaffée"},          // code page 1252 both ways
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(pt.Translate(c.text), c.expected);
  }
  // The message quotes the text as the caller gave it, with the ampersand, and not the stripped
  // form.
  EXPECT_EQ(MessageOf([&] { pt.Translate(u"&Broken"); }), "Translation error 77 with translation \"&Broken\"");
  // An engine that fills the buffer without a terminator gives at most the buffer.
  EXPECT_EQ(pt.Translate(u"Long"), WideString(TPtMachineTranslator::kBufferSize, u'x'));
}

// The incomplete library loads and lets a pair be selected. The function is missed only when a
// text is to be translated, so an error about it can come long after the library was opened.
TEST_F(PtTranslatorTest, AMissingEntryPointIsNamedWhenItIsNeeded) {
  Install("mt_ptapi_standin_incomplete", TPtMachineTranslator::kLibraryName);
  pt.SelectPair("en", "de");
  EXPECT_EQ(MessageOf([&] { pt.Translate(u"Open"); }),
            "PTAPI DLL does not contain PTAPITranslateSentenceT function!");
}

// Goes through the conditions for loading one after the other: the file's permissions, an absolute
// path, a place inside the library folder, the folder's own permissions and a regular file. Each
// message is compared in full, because it is what tells the user which condition failed.
TEST_F(PtTranslatorTest, ALibraryOthersMayWriteOrOutsideTheFolderIsRefused) {
  struct Case {
    mode_t mode;
    bool refused;
  } cases[] = {{0755, false}, {0700, false}, {0775, true}, {0757, true}, {0777, true}};
  for (const Case& c : cases) {
    // The trace prints the mode as a decimal number, so 0755 shows as 493 and 0775 as 509.
    SCOPED_TRACE(c.mode);
    const std::string path = InstallEngine(c.mode);
    // A new translator in each round, so that no library opened in the round before can answer for
    // this one.
    TPtMachineTranslator translator;
    const std::string message = MessageOf([&] { translator.Open(); });
    if (c.refused) {
      EXPECT_EQ(message, "The library \"" + path +
                             "\" is refused: it can be written by its group or by other users");
      EXPECT_FALSE(translator.IsOpen());
    } else {
      EXPECT_EQ(message, "(no exception)");
    }
  }
  TGsLibrary library;
  EXPECT_EQ(MessageOf([&] { library.Load("libptapi.so"); }),
            "The library \"libptapi.so\" is refused: only libraries named by an absolute path are loaded");
  const std::string elsewhere = StandinPath("mt_ptapi_standin");
  EXPECT_EQ(MessageOf([&] { library.Load(elsewhere); }),
            "The library \"" + elsewhere + "\" is refused: it does not lie in the program's library folder " +
                folder.string());
  // The loop left the file with mode 0777; installing it again brings back 0755, so the next check
  // depends on the path alone.
  InstallEngine();
  std::filesystem::create_directories(folder / "sub");
  // A path through ".." is accepted when it ends up inside the folder. The directory "sub" has to
  // exist for the path to resolve.
  EXPECT_EQ(MessageOf([&] { library.Load((folder / "sub" / ".." / "libptapi.so").string()); }), "(no exception)");
  // A folder others may write could have the file swapped under its name.
  ::chmod(folder.c_str(), 0777);
  // The file itself still has mode 0755, so the refusal comes from the folder. The mode is put
  // back afterwards, or the last check would meet this refusal too.
  EXPECT_EQ(MessageOf([&] { library.Load((folder / "libptapi.so").string()); }),
            "The library folder " + folder.string() +
                " is refused: it can be written by its group or by other users");
  ::chmod(folder.c_str(), 0755);
  std::filesystem::create_directories(folder / "dir.so");
  EXPECT_EQ(MessageOf([&] { library.Load((folder / "dir.so").string()); }),
            "The library \"" + (folder / "dir.so").string() + "\" is refused: it is not a regular file");
}

// ---------------------------------------------------------------------------
// The list in the options file

std::unique_ptr<TGsXmlFile> ParseXml(const std::string& text) {
  // The caller has to keep the returned document while it uses its Root.
  auto xml = std::make_unique<TGsXmlFile>();
  xml->LoadFromString(text);
  return xml;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read right after the call.
void WriteText(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Gives the list's section as text by way of a file in a folder of its own. The bytes are read
// only after EndWrite has finished the file.
std::string Written(const TMachineTranslators& list) {
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("gs_mts_");
  const std::string file = (dir / "mts.xml").string();
  TGsXmlFile xml;
  xml.BeginWrite(file);
  list.WriteToXml(xml);
  xml.EndWrite();
  std::string text = testing_tools::ReadFileBytes(file);
  std::filesystem::remove_all(dir);
  return text;
}

// Of the five items two are kept, and the same class may appear twice with different settings.
// "TNoSuchTranslator" and "TOptions" are reported, the second one although the program has a class
// of that name, because it is not a translator. The item with an empty name is skipped without a
// message.
TEST(MachineTranslatorListTest, TheSectionRoundTripsAndUnknownItemsAreReportedOnceEachAndSkipped) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  const std::string text =
      "<mts>\n"
      "  <item name=\"TPtMachineTranslator\"/>\n"
      "  <item name=\"TNoSuchTranslator\" enabled=\"0\"/>\n"
      "  <item name=\"TPtMachineTranslator\" enabled=\"0\"/>\n"
      "  <item name=\"\"/>\n"
      "  <item name=\"TOptions\"/>\n"
      "</mts>\n";
  auto xml = ParseXml(text);
  TMachineTranslators list;
  list.ReadFromTag(*xml->Root);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Get(0).IsEnabled());
  EXPECT_FALSE(list.Get(1).IsEnabled());
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].kind, "information");
  EXPECT_EQ(WideToUtf8(ui.shown[0].message), "Unknown machine translator \"TNoSuchTranslator\"");
  EXPECT_EQ(WideToUtf8(ui.shown[1].message), "Unknown machine translator \"TOptions\"");

  // An enabled translator is written without the attribute; only a disabled one gets enabled="0".
  // The unknown items are lost when the list is written.
  const std::string written = Written(list);
  EXPECT_NE(written.find("<item name=\"TPtMachineTranslator\"/>"), std::string::npos) << written;
  EXPECT_NE(written.find("<item name=\"TPtMachineTranslator\" enabled=\"0\"/>"), std::string::npos) << written;
  EXPECT_EQ(written.find("TNoSuch"), std::string::npos) << written;
  // What was written reads back to the same list and writes the same text.
  auto again = ParseXml(written);
  TMachineTranslators second;
  second.ReadFromTag(*again->Root);
  EXPECT_EQ(second.Count(), 2);
  EXPECT_EQ(Written(second), written);
  SetUserInterface(nullptr);
}

TEST(MachineTranslatorListTest, TheConsoleSkipsUnknownItemsSilentlyAndNoSectionMeansNoTranslators) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  const std::string dir = testing_tools::MakeUniqueTestDir("gs_mts_").string();
  const std::string file = dir + "/glossant.gso";
  WriteText(file,
                          "<?xml version=\"1.0\"?>\n<options version=\"6.2.17\">\n  <mts>\n"
                          "    <item name=\"TNoSuchTranslator\"/>\n    <item name=\"TPtMachineTranslator\"/>\n"
                          "  </mts>\n</options>\n");
  // Console mode drops the unknown item as the editor does, but shows no message; the known item
  // after it is still read.
  std::unique_ptr<TOptions> console = CreateProgramOptions(omConsole, file);
  EXPECT_EQ(console->MachineTranslators.Count(), 1);
  EXPECT_TRUE(ui.shown.empty());

  WriteText(file, "<?xml version=\"1.0\"?>\n<options version=\"6.2.17\">\n  <mts/>\n</options>\n");
  // An empty section gives an empty list in both modes, and the list can still be asked without an
  // error.
  for (TOptionsMode mode : {omEditor, omConsole}) {
    std::unique_ptr<TOptions> options = CreateProgramOptions(mode, file);
    EXPECT_EQ(options->MachineTranslators.Count(), 0);
    EXPECT_FALSE(options->MachineTranslators.CanTranslate("en", "de"));
    EXPECT_EQ(options->MachineTranslators.Translate(u"Open"), u"");
  }
  std::filesystem::remove_all(dir);
  SetUserInterface(nullptr);
}

// ---------------------------------------------------------------------------
// A run of the project's command over the engine

class MachineTranslateProjectTest : public DocumentTest {
 protected:
  // The base class goes first because it provides the options used here. The document gets one
  // language, so index 0 of each row's translations is German.
  void SetUp() override {
    DocumentTest::SetUp();
    libraries.Install("mt_ptapi_standin", "libptapi.so");
    auto xml = ParseXml("<mts><item name=\"TPtMachineTranslator\"/></mts>");
    options->MachineTranslators.ReadFromTag(*xml->Root);
    doc.AddLanguageCode("de");
    target = AddTestTarget(doc, u"App");
  }
  // The document is in the scan state only while the string is added; the run later starts from
  // idle.
  TRow* AddRow(const WideString& name, const WideString& native) {
    doc.SetState(dsScan);
    TRow* row = target->AddStringLink(name, native)->GetRow();
    doc.SetState(dsIdle);
    return row;
  }
  // An untranslated row gives an empty string, and its value is not touched.
  static std::string Text(TRow* row) {
    TTranslation* t = row->GetTranslation(0);
    return t->IsValueEmpty() ? std::string() : WideToUtf8(t->GetValue()->GetAsText());
  }

  TTestLibraryFolder libraries;
  TDocument doc;
  TDocTestTarget* target = nullptr;
};

// Covers the four ways a row can go: translated, no translation found, an engine error, and
// already translated. An error on one row must not end the run, and existing work must not be
// overwritten.
TEST_F(MachineTranslateProjectTest, UntranslatedRowsAreFilledAsBestGuessesAndCounted) {
  TRow* open = AddRow(u"open", u"&Open...");
  TRow* save = AddRow(u"save", u"Save as:");
  TRow* nothing = AddRow(u"nothing", u"Nothing");
  TRow* broken = AddRow(u"broken", u"Broken");
  TRow* done = AddRow(u"done", u"Name");
  // The value has to be created before a text can be set on it.
  done->GetTranslation(0)->CreateValue();
  done->GetTranslation(0)->GetValue()->SetAsText(u"Bezeichnung");
  done->GetTranslation(0)->SetStatusDirect(tsTranslated);
  ASSERT_EQ(GlobalMachineTranslators(), &options->MachineTranslators);
  EXPECT_TRUE(GlobalMachineTranslators()->CanTranslate("en", "de"));

  doc.MachineTranslate(-1);
  EXPECT_EQ(Text(open), "&Öffnen...");
  EXPECT_EQ(open->GetTranslation(0)->GetStatus(), tsBestGuess);
  EXPECT_EQ(Text(save), "Speichern unter:");
  EXPECT_EQ(Text(nothing), "");
  EXPECT_EQ(Text(broken), "");
  EXPECT_EQ(Text(done), "Bezeichnung");
  // Only "Broken" is an error; "Nothing" just stays empty. The logged count of 2 stands for
  // "&Open..." and "Save as:".
  EXPECT_EQ(task.GetErrors(), 1);
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2 translations"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Error: Translation error 77 with translation \"Broken\""),
            lines.end())
      << ::testing::PrintToString(lines);
  EXPECT_EQ(options->MachineTranslators.GetCurrent(), 0);
}

}  // namespace
}  // namespace gs::testing
