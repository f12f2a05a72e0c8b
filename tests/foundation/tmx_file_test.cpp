/*
 * Checks reading and writing of TMX translation memories, mostly by reading files back. ReadPairs
 * hooks the reader's OnUnit callback and gathers each reported source and target into a Pair, so
 * whole results can be compared at once. One part reads a fixture with known units, and another
 * writes or builds files in a temporary directory that is removed after each test. The last test
 * takes its input from external tools and is skipped where they are missing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/expect_throw.h"
#include "tools/test_files.h"
#include "foundation/tmx_file.h"
#include "platform/unicode.h"

namespace gs {
namespace {

// All text is held as UTF-8. The defaulted comparison covers every field, so a stray note or
// context makes two pairs unequal.
struct Pair {
  std::string source, sourceLang, target, targetLang, context, note, targetNote, targetStatus;
  bool operator==(const Pair&) const = default;
};

// GoogleTest finds this operator through the namespace of Pair and uses it to print readable pairs
// when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Pair& p) {
  return o << p.sourceLang << ":" << p.source << " -> " << p.targetLang << ":" << p.target << " [" << p.context
           << "|" << p.note << "|" << p.targetNote << "|" << p.targetStatus << "]";
}

std::vector<Pair> ReadPairs(TTmxFile& tmx, const std::string& file) {
  std::vector<Pair> pairs;
  // The handler refers to the local vector, so it is good only for the read below. Each call of
  // ReadPairs installs a new one first, which lets the same reader be used again.
  tmx.OnUnit = [&](const WideString& s, const AnsiString& sl, const WideString& t, const AnsiString& tl,
                   const WideString& context, const WideString& note, const WideString&, const WideString& tnote,
                   const WideString& tstatus, int, bool&) {
    pairs.push_back({WideToUtf8(s), sl, WideToUtf8(t), tl, WideToUtf8(context), WideToUtf8(note),
                     WideToUtf8(tnote), WideToUtf8(tstatus)});
  };
  tmx.Read(file);
  return pairs;
}

const std::string kUnits = std::string(GS_FIXTURES_DIR) + "/xml/units.tmx";

TEST(TmxFile, ReadsPairsWithAndWithoutSourceLanguage) {
  const std::vector<Pair> expected = {
      {"Open", "en_US", "Öffnen", "de_DE", "", "unit note", "de note", "5"},
      {"Open", "en_US", "Ouvrir", "fr", "", "unit note", "", ""},
      // No tuv in the source language: the first one is the source.
      {"Otvori", "sr_RS.lat", "Ugadd", "kok_IN", "", "", "", ""},
  };
  TTmxFile tmx;
  tmx.SourceLanguage = "en_US";
  std::vector<Pair> pairs = ReadPairs(tmx, kUnits);
  // The unit holding only its source is not reported: its source was found.
  EXPECT_EQ(pairs, expected);
  // None of the pairs above has a context. The flag comes from the unit that holds only its
  // source, so Found also covers units that are not reported.
  EXPECT_EQ(tmx.Found, TTmxFile::kFoundContext | TTmxFile::kFoundNote);
  EXPECT_EQ(tmx.Version, 4);
  EXPECT_EQ(tmx.DataType, u"unknown");
  EXPECT_EQ(tmx.SegType, 2);

  // With no source language set, the unit with only a source is reported too, which makes four
  // pairs instead of three.
  TTmxFile any;
  std::vector<Pair> loose = ReadPairs(any, kUnits);
  ASSERT_EQ(loose.size(), 4u);
  EXPECT_EQ(loose[0], expected[0]);
  // With a context and no target the source is reported as its own pair.
  EXPECT_EQ(loose[2], (Pair{"Only source", "en_US", "Only source", "en_US", "Form1.Caption", "", "", ""}));
  EXPECT_EQ(loose[3], expected[2]);
  EXPECT_GE(any.Languages.IndexOfCode("kok_IN", true), 0);
  // Every language met is listed, whether it stood as source or target, and each one once.
  EXPECT_EQ(any.Languages.Count(), 5);  // en_US, de_DE, fr, sr_RS.lat, kok_IN

  TTmxFile quiet;
  // Turns off the report of a lone source that has a context, so the four pairs drop to three.
  quiet.ReportSourceWithContext = false;
  EXPECT_EQ(ReadPairs(quiet, kUnits).size(), 3u);
}

TEST(TmxFile, LanguageCodes) {
  // Reading evens out the case, puts the region before an extended language or variant, and turns
  // the Latin script of Serbian into a suffix: "zh-yue-HK" becomes "zh_HK_YUE" and "sr-Latn-RS"
  // becomes "sr_RS.lat".
  struct Case {
    const char16_t* tag;
    const char* code;
  } reads[] = {{u"EN-US", "en_US"},         {u"fr", "fr"},
               {u"kok-IN", "kok_IN"},        {u"no-NO-NYNORSK", "no_NO_NYNORSK"},
               {u"zh-TW", "zh_TW"},          {u"zh-yue-HK", "zh_HK_YUE"},
               {u"sr-Latn-RS", "sr_RS.lat"}};
  for (const Case& c : reads) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(TTmxFile::ReadLanguageCode(c.tag), c.code);
  }
  TTmxFile tmx;
  // An explicit script, one the table does not know, and an extended
  // language subtag survive a read and a write, as real TMX files use them.
  for (const char16_t* tag : {u"zh-Hant-TW", u"zh-Hans-CN", u"sr-Cyrl-RS", u"sr-Latn-RS", u"ber-Tfng",
                              u"ber-Tfng-MA", u"zh-yue-HK", u"zh-yue", u"en-US", u"kok-IN", u"no-NO-NYNORSK"}) {
    const AnsiString code = TTmxFile::ReadLanguageCode(tag);
    SCOPED_TRACE(code);
    EXPECT_EQ(tmx.FormatLanguageCode(code), tag);
  }
  // A script that is spelled out must stay visible in the code. If both tags gave the same one,
  // writing could not bring back the longer tag.
  EXPECT_NE(TTmxFile::ReadLanguageCode(u"zh-Hant-TW"), TTmxFile::ReadLanguageCode(u"zh-TW"));
  EXPECT_EQ(tmx.FormatLanguageCode("en_US"), u"en-US");
  EXPECT_EQ(tmx.FormatLanguageCode("sr_RS.lat"), u"sr-Latn-RS");
  EXPECT_EQ(tmx.FormatLanguageCode("no_NO_NYNORSK"), u"no-NO-NYNORSK");
  // 2 writes the whole tag in upper case and 1 in lower case. The checks before this use the
  // default, which keeps the region in capitals.
  tmx.LanguageCodeCase = 2;
  EXPECT_EQ(tmx.FormatLanguageCode("en_US"), u"EN-US");
  tmx.LanguageCodeCase = 1;
  EXPECT_EQ(tmx.FormatLanguageCode("en_US"), u"en-us");
}

// Each test gets its own directory, so the fixed file names used below cannot collide between
// tests running side by side.
class TmxWriting : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing_tools::MakeUniqueTestDir("tmx"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string File(const std::string& n) { return (dir_ / n).string(); }
  static std::string Read(const std::string& p) { return testing_tools::ReadFileBytes(p); }
  static bool XmlLintAccepts(const std::string& file) { return testing_tools::XmlLintAccepts(file); }
  std::filesystem::path dir_;
};

// Every unit names its languages, in whatever spelling its tool wrote:
// each spelling gives its code, each language is listed once, and a list
// emptied between two reads is filled again by the next.
TEST_F(TmxWriting, UnitsInManySpellingsOfFewLanguages) {
  const char* spellings[][2] = {{"en-US", "de-DE"}, {"EN-US", "de-de"}, {"en_US", "fr"},
                                {"en-US", "DE-DE"}, {"en-US", "sr-Latn-RS"}, {"en-us", "fr"}};
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header/><body>\n";
  int n = 0;
  // 50 rounds of 6 spelling pairs give 300 units. The running number makes every text different,
  // and the two variants of a unit use xml:lang and plain lang, so both attribute names are read.
  for (int round = 0; round < 50; ++round)
    for (const auto& [source, target] : spellings)
      text += "<tu><tuv xml:lang=\"" + std::string(source) + "\"><seg>Open " + std::to_string(++n) +
              "</seg></tuv><tuv lang=\"" + target + "\"><seg>\u00d6ffnen " + std::to_string(n) + "</seg></tuv></tu>\n";
  text += "</body></tmx>\n";
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is read.
  std::ofstream(File("spellings.tmx"), std::ios::binary) << text;
  TTmxFile tmx;
  tmx.SourceLanguage = "en_US";
  for (int read = 0; read < 2; ++read) {
    SCOPED_TRACE(read);
    const std::vector<Pair> pairs = ReadPairs(tmx, File("spellings.tmx"));
    ASSERT_EQ(pairs.size(), 300u);
    // One code for each row of spellings, in the same order. Units come back in file order, so i %
    // 6 finds the row.
    const char* targets[] = {"de_DE", "de_DE", "fr", "de_DE", "sr_RS.lat", "fr"};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      SCOPED_TRACE(pairs[i].source);
      EXPECT_EQ(pairs[i].sourceLang, "en_US");
      EXPECT_EQ(pairs[i].targetLang, targets[i % 6]);
    }
    ASSERT_EQ(tmx.Languages.Count(), 4);  // en_US, de_DE, fr, sr_RS.lat
    EXPECT_GE(tmx.Languages.IndexOfCode("sr_RS.lat", true), 0);
    // Empties the list behind the reader's back. The second pass then fails if the reader trusts
    // its memory of spellings already seen and does not list their languages again.
    tmx.Languages.Clear();
  }
}

TEST_F(TmxWriting, EveryVersionRereads) {
  for (int version = 0; version <= 4; ++version) {
    SCOPED_TRACE(version);
    const std::string file = File("out" + std::to_string(version) + ".tmx");
    TTmxFile w;
    // The three numbers after the tool name become the version "6.2.17" looked for below.
    w.BeginWrite(file, u"Glossant", 6, 2, 17, u"plaintext", 2, "en_US", "en_US", u"gs", version, 0);
    // Calls must nest as the elements do: the unit's note and properties come before its variants,
    // and EndTu before EndWrite. WriteTuv writes a plain variant in one call, while one with its
    // own note or property is opened with BeginTuv and closed with EndTuv.
    w.BeginTu(u"a note & more");
    w.WriteProp(u"context", u"Menu.File");
    w.WriteTuv("en_US", u"<File> & \"more\"");
    w.BeginTuv("de_DE", u"tn");
    w.WriteProp(u"status", u"5");
    w.WriteSeg(u"Datei");
    w.EndTuv();
    w.EndTu();
    w.EndWrite();
    const std::string text = Read(file);
    EXPECT_NE(text.find("creationtoolversion=\"6.2.17\""), std::string::npos);
    // Versions 0 to 2 write the language as a plain lang attribute, later ones as xml:lang.
    EXPECT_NE(text.find(version <= 2 ? "<tuv lang=\"en-US\">" : "<tuv xml:lang=\"en-US\">"), std::string::npos);
    EXPECT_TRUE(XmlLintAccepts(file)) << text;

    TTmxFile r;
    r.SourceLanguage = "en_US";
    std::vector<Pair> pairs = ReadPairs(r, file);
    ASSERT_EQ(pairs.size(), 1u);
    // The angle brackets, ampersands and quotes come back unchanged, which shows that writer and
    // reader agree on escaping.
    EXPECT_EQ(pairs[0], (Pair{"<File> & \"more\"", "en_US", "Datei", "de_DE", "Menu.File", "a note & more", "tn", "5"}));
    EXPECT_EQ(r.Version, version);
  }
}

// A broken end tag inside a unit: the reader reads the unit through
// CurrentTag, and the error must end the read cleanly with its line.
TEST_F(TmxWriting, BrokenEndTagInAUnitIsAnError) {
  const std::string file = File("broken.tmx");
  std::ofstream(file, std::ios::binary) << "<tmx><body><tu><tuv><seg>k</<seg></tuv></tu></body></tmx>";
  TTmxFile tmx;
  if (auto e = testing_tools::ExpectThrows<XMLException>([&] { ReadPairs(tmx, file); }, "no error")) {
    EXPECT_EQ(e->Line(), 1);
  }
}

TEST_F(TmxWriting, HeaderFormsAndCancel) {
  const std::string file = File("h.tmx");
  TTmxFile w;
  // A first version number of 0 leaves creationtoolversion empty even though 2 and 3 follow. The
  // empty o-tmf value is still written as an attribute.
  w.BeginWrite(file, u"t", 0, 2, 3, u"x", 0, "en_US", "de", u"", 4, 2);
  w.EndWrite();
  const std::string text = Read(file);
  EXPECT_NE(text.find("<!DOCTYPE tmx SYSTEM \"http://www.lisa.org/tmx/tmx14.dtd\">"), std::string::npos);
  EXPECT_NE(text.find("<header creationtool=\"t\" creationtoolversion=\"\" datatype=\"x\" segtype=\"block\" "
                      "adminlang=\"en-US\" srclang=\"de\" o-tmf=\"\"></header>"),
            std::string::npos)
      << text;

  TTmxFile c;
  c.BeginWrite(File("never.tmx"), u"t", 1, -1, -1, u"x", 0, "en", "en", u"", 3, 1);
  // A cancelled write must leave no file behind, although BeginWrite had already been given its
  // name.
  EXPECT_TRUE(c.CancelWrite());
  EXPECT_FALSE(std::filesystem::exists(File("never.tmx")));
  EXPECT_THROW(c.BeginWrite("", u"t", 1, 0, 0, u"x", 0, "en", "en", u"", 4, 0), Exception);
}

// A TMX made by translate-toolkit from a real catalogue has one pair for
// every translated entry.
TEST_F(TmxWriting, ReadsPo2TmxOutput) {
  const std::string mo = "/usr/share/locale/de/LC_MESSAGES/apt.mo";
  // Each command is looked up first, so a machine without the tools or the catalogue skips the
  // test instead of failing it.
  if (std::system("command -v po2tmx >/dev/null 2>&1 && command -v msgunfmt >/dev/null 2>&1") != 0 ||
      !std::filesystem::exists(mo))
    GTEST_SKIP() << "po2tmx, msgunfmt or a German catalogue is missing";
  const std::string po = File("apt.po"), tmx = File("apt.tmx"), count = File("count.txt");
  // Turns the compiled catalogue back into PO text, the form that po2tmx takes as input.
  ASSERT_EQ(std::system(("msgunfmt '" + mo + "' -o '" + po + "'").c_str()), 0);
  ASSERT_EQ(std::system(("po2tmx -l de '" + po + "' '" + tmx + "' >/dev/null 2>&1").c_str()), 0);
  // Translated, non-header entries with a single form, as po2tmx exports them.
  // The toolkit's own interpreter counts the catalogue's entries.
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  ASSERT_EQ(std::system((python + " -c \"import sys; from translate.storage import po; "
                         "s=po.pofile(open(sys.argv[1],'rb')); "
                         "print(sum(1 for u in s.units if u.istranslated() and not u.isheader()))\" '" +
                         po + "' > '" + count + "'")
                            .c_str()),
            0);
  const int expected = std::stoi(Read(count));
  TTmxFile r;
  r.SourceLanguage = "en";
  std::vector<Pair> pairs = ReadPairs(r, tmx);
  EXPECT_EQ(static_cast<int>(pairs.size()), expected);
  // The next line reads the first pair, so an empty result has to stop the test here.
  ASSERT_FALSE(pairs.empty());
  EXPECT_EQ(pairs[0].targetLang, "de");

  // Written again by us, the pairs re-read the same and pass xmllint.
  const std::string ours = File("ours.tmx");
  TTmxFile w;
  w.BeginWrite(ours, u"Glossant", 6, 2, 0, u"PlainText", 2, "en", "en", u"", 4, 0);
  // Only texts and languages are written again. The comparison at the end covers all fields, so it
  // also requires that the pairs from the toolkit had no context, note or status.
  for (const Pair& p : pairs) {
    w.BeginTu();
    w.WriteTuv("en", Utf8ToWide(p.source));
    w.WriteTuv("de", Utf8ToWide(p.target));
    w.EndTu();
  }
  w.EndWrite();
  EXPECT_TRUE(XmlLintAccepts(ours));
  TTmxFile again;
  again.SourceLanguage = "en";
  EXPECT_EQ(ReadPairs(again, ours), pairs);
}

}  // namespace
}  // namespace gs
