// TMX straight into a memory: the unit-by-unit parser with its language
// filters, and the importer over the embedded engine, fed a TMX that
// translate-toolkit's po2tmx made from a real catalogue.
#include "tm/bridge/tmx_memory_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "platform/process.h"
#include "platform/sqlite_engine.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "db/sqlite_provider.h"
#include "tm/bridge/engine_memory.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using Pair = std::tuple<AnsiString, AnsiString, std::string, std::string>;

// Wraps units in a complete TMX document. The prolog goes between the XML declaration and the root
// element, the only place where a DOCTYPE is allowed.
std::string Tmx(const std::string& body, const std::string& prolog = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog +
         "<tmx version=\"1.4\"><header srclang=\"en\" datatype=\"plaintext\" segtype=\"sentence\" "
         "adminlang=\"en\" creationtool=\"t\" creationtoolversion=\"1\" o-tmf=\"x\"><note>n</note></header>"
         "<body>" + body + "</body></tmx>\n";
}

// Runs the parser on text held in the tests and keeps what it reported, so that a test can compare
// whole lists of pairs.
class TmxParserTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing_tools::MakeUniqueTestDir("tmx-parse-"); }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the text to in.tmx, replacing the previous one, and collects each reported pair as
  // source language, target language, source text and target text. The parser's return value goes
  // to result when one is given.
  std::vector<Pair> Parse(const std::string& text, const AnsiString& filter, bool* result = nullptr) {
    const fs::path file = dir_ / "in.tmx";
    // The temporary stream closes at the end of this statement, so the parser finds the whole text
    // on disk. Binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << text;
    TTmxParser parser(file.string());
    // Empty makes the first tuv of a unit the source, * pairs each language with each other one,
    // and a language code picks that language as the source.
    parser.SourceLanguage = filter;
    std::vector<Pair> pairs;
    parser.OnPair = [&](const AnsiString& sl, const AnsiString& tl, const WideString& st, const WideString& tt) {
      pairs.emplace_back(sl, tl, WideToUtf8(st), WideToUtf8(tt));
    };
    const bool ok = parser.Parse();
    if (result) *result = ok;
    // Error text and count are copied to the fixture because the parser ends with this call.
    lastError_ = parser.ErrorText;
    lastTuvs_ = parser.TuvCount;
    return pairs;
  }

  fs::path dir_;
  WideString lastError_;
  std::int64_t lastTuvs_ = 0;
};

// Mixes letter case, the attributes lang and xml:lang, and a prop element that must not disturb
// the pairs.
const std::string kThreeLanguages =
    "<tu><prop type=\"x\">p</prop><tuv xml:lang=\"EN-us\"><seg>File</seg></tuv>"
    "<tuv xml:lang=\"de-DE\"><seg>Datei</seg></tuv><tuv lang=\"fr\"><seg>Fichier</seg></tuv></tu>";

// The first part becomes lower case, later parts upper case, and hyphens become underscores:
// sr-latn-rs gives sr_LATN_RS. Empty input stays empty.
TEST(TmxLanguage, NormalisesCaseAndSeparator) {
  EXPECT_EQ(NormalizeTmxLanguage(u"EN-us"), "en_US");
  EXPECT_EQ(NormalizeTmxLanguage(u"EN"), "en");
  EXPECT_EQ(NormalizeTmxLanguage(u"sr-latn-rs"), "sr_LATN_RS");
  EXPECT_EQ(NormalizeTmxLanguage(u""), "");
}

TEST_F(TmxParserTest, TheFirstTuvIsTheSourceWithoutFilter) {
  bool ok = false;
  EXPECT_EQ(Parse(Tmx(kThreeLanguages), "", &ok),
            (std::vector<Pair>{{"en_US", "de_DE", "File", "Datei"}, {"en_US", "fr", "File", "Fichier"}}));
  EXPECT_TRUE(ok);
  // The count is of tuvs and not of pairs: this unit has 3 tuvs but yields 2 pairs.
  EXPECT_EQ(lastTuvs_, 3);
}

TEST_F(TmxParserTest, FiltersBySourceLanguage) {
  // Three languages, each as the source for the two others, make 3 times 2 pairs.
  EXPECT_EQ(Parse(Tmx(kThreeLanguages), "*").size(), 6u) << "every ordered pair of the three";
  EXPECT_TRUE(Parse(Tmx(kThreeLanguages), "en").empty()) << "en_US is not the filter en";
  // The filter language becomes the source although its tuv comes last; the targets keep their
  // order in the file.
  EXPECT_EQ(Parse(Tmx(kThreeLanguages), "fr"),
            (std::vector<Pair>{{"fr", "en_US", "Fichier", "File"}, {"fr", "de_DE", "Fichier", "Datei"}}));
}

TEST_F(TmxParserTest, LangWinsOverXmlLangAndIncompleteTuvsAreLeftOut) {
  // Of the four tuvs, one has no language and one has no segment. The remaining two, en and es,
  // make a single pair.
  const std::string body =
      "<tu><tuv lang=\"en\" xml:lang=\"de\"><seg>Open <ph>&lt;b&gt;</ph>now</seg></tuv>"
      "<tuv><seg>no language</seg></tuv><tuv xml:lang=\"it\"/>"
      "<tuv xml:lang=\"es\"><seg>Abrir &amp; ya</seg></tuv></tu>";
  EXPECT_EQ(Parse(Tmx(body), ""), (std::vector<Pair>{{"en", "es", "Open now", "Abrir & ya"}}))
      << "inline codes are markup; entities are read once";
}

TEST_F(TmxParserTest, AFileThatIsNotWellFormedFailsWithTheReadersReason) {
  // Starts as true, so the check below fails unless Parse really reports false.
  bool ok = true;
  // The undefined entity in the second unit makes the file not well formed, after the first unit
  // has already been delivered. Callers must therefore expect pairs even from a parse that fails.
  const std::vector<Pair> pairs =
      Parse(Tmx("<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv><tuv xml:lang=\"de\"><seg>b</seg></tuv></tu>"
                "<tu><tuv xml:lang=\"en\"><seg>&nosuch;</seg></tuv></tu>"), "", &ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(lastError_.empty());
  EXPECT_NE(lastError_, u"Unknown error") << "the reason is told";
  EXPECT_EQ(pairs.size(), 1u) << "the units before the fault were reported";
  bool missing = true;
  // A file that does not exist is reported the same way, through the return value and ErrorText,
  // not by an exception.
  TTmxParser parser((dir_ / "none.tmx").string());
  missing = parser.Parse();
  EXPECT_FALSE(missing);
  EXPECT_FALSE(parser.ErrorText.empty());
}

TEST_F(TmxParserTest, ExternalEntitiesAreNotRead) {
  const fs::path secret = dir_ / "secret.txt";
  std::ofstream(secret) << "TOP-SECRET";
  // The entity names a file that really exists, so a reader that resolved it would bring the
  // marker text into the segment.
  const std::string prolog = "<!DOCTYPE tmx [<!ENTITY x SYSTEM \"file://" + secret.string() + "\">]>\n";
  const std::vector<Pair> pairs =
      Parse(Tmx("<tu><tuv xml:lang=\"en\"><seg>a &x; b</seg></tuv><tuv xml:lang=\"de\"><seg>c</seg></tuv></tu>",
                prolog),
            "");
  // Whether the unit is reported at all is left open; only the marker must not turn up in a source
  // text.
  for (const Pair& p : pairs) EXPECT_EQ(std::get<2>(p).find("TOP-SECRET"), std::string::npos);
}

TEST_F(TmxParserTest, AbortStopsAtTheNextUnit) {
  std::string body;
  for (int i = 0; i < 5; ++i)
    body += "<tu><tuv xml:lang=\"en\"><seg>s" + std::to_string(i) + "</seg></tuv><tuv xml:lang=\"de\"><seg>t" +
            std::to_string(i) + "</seg></tuv></tu>";
  const fs::path file = dir_ / "five.tmx";
  std::ofstream(file, std::ios::binary) << Tmx(body);
  TTmxParser parser(file.string());
  int seen = 0;
  // Each unit has one pair, so setting Abort at the second pair leaves the last three units
  // unreported, and Parse returns false although the file is fine.
  parser.OnPair = [&](const AnsiString&, const AnsiString&, const WideString&, const WideString&) {
    if (++seen == 2) parser.Abort = true;
  };
  EXPECT_FALSE(parser.Parse());
  EXPECT_EQ(seen, 2);
}

// A real catalogue: 3 translated entries, one untranslated and one fuzzy,
// compiled by msgfmt, decompiled by msgunfmt and turned into TMX by po2tmx.
class TmxImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    dir_ = testing_tools::MakeUniqueTestDir("tmx-import-");
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((dir_ / "tm").string()), u"", u"", u"", u"",
                                            false);
    // The list owns the memory and memory_ only points into it, so the pointer is good for as long
    // as list_ keeps the entry.
    memory_ = &static_cast<TEngineTranslationMemory&>(
        list_.Add(std::make_unique<TEngineTranslationMemory>(std::move(db), tmoFuzzy, false)));
    memory_->Name = u"Import test";
    memory_->Open(true, false);
  }
  void TearDown() override {
    // The memory is closed before its folder is deleted.
    list_.CloseCurrent();
    SetUserInterface(nullptr);
    fs::remove_all(dir_);
  }
  // Runs a tool in the test folder; args needs at least the program name. False without a test
  // failure means the program could not be started, while a nonzero exit code is also recorded as
  // a failure.
  bool Run(const std::vector<std::string>& args) {
    const TProcessResult r = ExecuteProcess(args[0], {args.begin() + 1, args.end()}, dir_.string(), rpWait, true);
    if (!r.started) return false;
    EXPECT_EQ(r.exitCode, 0) << args[0] << ": " << r.standardOutput << r.standardError;
    return r.exitCode == 0;
  }
  // Counts the segments of all languages: a new pair whose two texts are not stored yet adds two.
  int Segments() { return memory_->Engine()->Count(tiSegment, "", "", {}); }

  TScriptedUserInterface ui_;
  fs::path dir_;
  TTranslationMemories list_;
  TEngineTranslationMemory* memory_ = nullptr;
};

TEST_F(TmxImportTest, APo2tmxFileImportsEveryTranslatedEntry) {
  std::ofstream(dir_ / "de.po") << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                   "msgid \"Open file\"\nmsgstr \"Datei öffnen\"\n\n"
                                   "msgid \"Save & close\"\nmsgstr \"Speichern & schließen\"\n\n"
                                   "msgid \"<b>Bold</b>\"\nmsgstr \"<b>Fett</b>\"\n\n"
                                   "msgid \"Untranslated\"\nmsgstr \"\"\n\n"
                                   "#, fuzzy\nmsgid \"Maybe\"\nmsgstr \"Vielleicht\"\n";
  // Each step reads the file the step before it wrote, and the || stops the chain at the first one
  // that does not succeed.
  if (!Run({"msgfmt", "-o", "de.mo", "de.po"}) || !Run({"msgunfmt", "-o", "back.po", "de.mo"}) ||
      !Run({"po2tmx", "-l", "de", "-i", "back.po", "-o", "de.tmx"}))
    GTEST_SKIP() << "gettext or translate-toolkit (po2tmx) is missing; scripts/setup installs them";
  TTmTMXImporter importer((dir_ / "de.tmx").string(), *memory_);
  std::vector<std::int64_t> progress;
  importer.OnProgress = [&](std::int64_t tuvs, bool&) { progress.push_back(tuvs); };
  ASSERT_TRUE(importer.Import()) << WideToUtf8(importer.Summary());
  EXPECT_EQ(importer.PairsRead, 3) << "msgfmt leaves the untranslated and the fuzzy entry out";
  EXPECT_EQ(importer.PairsAdded, 3);
  EXPECT_EQ(importer.PairsSkipped, 0);
  // Progress is told in tuvs after each unit, and each unit here has two: 2, 4, 6.
  EXPECT_EQ(progress, (std::vector<std::int64_t>{2, 4, 6}));
  EXPECT_EQ(Segments(), 6);
  TTmTranslationList found;
  // The ampersand was escaped on its way through the TMX; finding the plain text shows it was
  // stored unescaped.
  ASSERT_EQ(memory_->Lookup(u"Save & close", "en", found, "de"), 1);
  EXPECT_EQ(found.Get(0).Text, u"Speichern & schließen");
  // The pairs are stored under a TM document named after the file.
  auto document = memory_->Engine()->Find("TTmDocumentObject", "NAME", {TGsValue::Wide(u"de.tmx")}, true);
  EXPECT_NE(document, nullptr);
}

TEST_F(TmxImportTest, TheAddPairRulesApplyAndCancelKeepsWhatWasAdded) {
  // The limit rules out "A long native text" with its 18 characters, while the other texts stay
  // below 10.
  list_.MaxImportLength = 10;
  std::string body;
  // In order: added, skipped as equal apart from case, skipped as too long, added, and never
  // reached because of the cancel.
  const char* pairs[][2] = {{"One", "Eins"}, {"Same", "same"}, {"A long native text", "Lang"}, {"Two", "Zwei"},
                            {"Three", "Drei"}};
  for (const auto& p : pairs)
    body += std::string("<tu><tuv xml:lang=\"en\"><seg>") + p[0] + "</seg></tuv><tuv xml:lang=\"de\"><seg>" + p[1] +
            "</seg></tuv></tu>";
  std::ofstream(dir_ / "rules.tmx", std::ios::binary) << Tmx(body);
  TTmTMXImporter importer((dir_ / "rules.tmx").string(), *memory_);
  // PairsRead already includes the current unit when this is called, so the import stops after the
  // fourth pair.
  importer.OnProgress = [&](std::int64_t, bool& abort) { abort = importer.PairsRead == 4; };
  EXPECT_FALSE(importer.Import()) << "cancelled";
  EXPECT_EQ(importer.PairsRead, 4);
  EXPECT_EQ(importer.PairsAdded, 2);
  EXPECT_EQ(importer.PairsSkipped, 2) << "the equal and the too long pair";
  // The two added pairs, One and Two, survive the cancel with two segments each.
  EXPECT_EQ(Segments(), 4);
  EXPECT_NE(WideToUtf8(importer.Summary()).find("4 translation pairs read, 2 added, 2 skipped"), std::string::npos);
}

// The import's pairs share the engine's commits: while it runs another
// connection sees none of them, and once it is over every one.
TEST_F(TmxImportTest, TheImportsPairsShareCommitsAndAreKeptAtItsEnd) {
  std::string body;
  for (int i = 0; i < 20; ++i)
    body += "<tu><tuv xml:lang=\"en\"><seg>Message number " + std::to_string(i) +
            " of the file</seg></tuv><tuv xml:lang=\"de\"><seg>Meldung " + std::to_string(i) + "</seg></tuv></tu>";
  std::ofstream(dir_ / "twenty.tmx", std::ios::binary) << Tmx(body);
  // A second connection to the same database file sees only what the engine has committed.
  TSqliteConnection other((dir_ / "tm" / kSqliteDatabaseFile).string(), false);
  auto count = other.Prepare("SELECT COUNT(*) FROM GSSEGMENT");
  // The second Reset ends the read. A statement left in the middle of its row would keep its read
  // transaction open, and later calls might not see newer commits. A result of -1 means no row
  // came back.
  auto seen = [&] {
    count->Reset();
    const std::int64_t n = count->Step() ? count->ColumnInt64(0) : -1;
    count->Reset();
    return n;
  };
  std::vector<std::int64_t> during;
  TTmTMXImporter importer((dir_ / "twenty.tmx").string(), *memory_);
  importer.OnProgress = [&](std::int64_t, bool&) { during.push_back(seen()); };
  ASSERT_TRUE(importer.Import()) << WideToUtf8(importer.Summary());
  EXPECT_EQ(importer.PairsAdded, 20);
  // An ASSERT, because back() on an empty vector is undefined. There is one call for each of the
  // 20 units.
  ASSERT_EQ(during.size(), 20u);
  EXPECT_EQ(during.back(), 0) << "a pair committed alone";
  // All texts differ by their number, so 20 pairs make 40 segments.
  EXPECT_EQ(seen(), 40);
}

TEST_F(TmxImportTest, ABrokenFileReportsItsReasonAndTheCounts) {
  // The first unit is complete and the second has an undefined entity, so the summary must show
  // both the failure and the one pair that was kept.
  std::ofstream(dir_ / "cut.tmx", std::ios::binary)
      << Tmx("<tu><tuv xml:lang=\"en\"><seg>One</seg></tuv><tuv xml:lang=\"de\"><seg>Eins</seg></tuv></tu>"
             "<tu><tuv xml:lang=\"en\"><seg>&nosuch;</seg></tuv></tu>");
  TTmTMXImporter importer((dir_ / "cut.tmx").string(), *memory_);
  EXPECT_FALSE(importer.Import());
  const std::string summary = WideToUtf8(importer.Summary());
  EXPECT_NE(summary.find("could not be imported"), std::string::npos) << summary;
  EXPECT_NE(summary.find("1 translation pairs read, 1 added"), std::string::npos) << summary;
}

// An import into a memory damaged in the middle of its file: wherever the
// damage lies, an import that meets it (the engine reports the file
// malformed) fails and says why; none reports success.
TEST_F(TmxImportTest, AnImportIntoADamagedMemoryFailsWithTheEnginesMessage) {
  memory_->BeginDocument("seed.tmx", "en");
  // The batch lets the 3000 additions share commits. It is opened inside the document and closed
  // before it.
  memory_->BeginBatch();
  for (int i = 0; i < 3000; ++i)
    memory_->AddTranslation(u"Filler text number " + Utf8ToWide(std::to_string(i)), "en", tsQAed, "de",
                            u"F\u00fclltext Nummer " + Utf8ToWide(std::to_string(i)));
  memory_->EndBatch();
  memory_->EndDocument();
  list_.CloseCurrent();
  memory_->Close();
  // None of these 200 texts is in the seeded memory, so the import has to add them and not merely
  // find them.
  std::string units;
  for (int i = 0; i < 200; ++i)
    units += "<tu><tuv xml:lang=\"en\"><seg>New text " + std::to_string(i) + "</seg></tuv><tuv xml:lang=\"de\"><seg>Neu " +
             std::to_string(i) + "</seg></tuv></tu>";
  std::ofstream(dir_ / "new.tmx", std::ios::binary) << Tmx(units);
  const fs::path file = dir_ / "tm" / "glossant-tm.sqlite";
  // Read only after the memory is closed; each round below starts from these bytes.
  const std::string intact = testing_tools::ReadFileBytes(file);
  // One damaged stretch is 4 times 4096, that is 16384 bytes.
  constexpr std::size_t kPage = 4096, kDamaged = 4 * kPage;
  ASSERT_GT(intact.size(), 64 * kPage);
  int malformed = 0;
  // Starts behind the first 8192 bytes and moves on by one stretch: 8192, 24576, 40960 and so on.
  // The condition leaves the end of the file alone.
  for (std::size_t at = 2 * kPage; at + kDamaged < intact.size(); at += kDamaged) {
    std::string damaged = intact;
    // Replaces as many bytes as it removes, so the file keeps its size and only the content is
    // wrong.
    damaged.replace(at, kDamaged, kDamaged, '\x5A');
    // A round that threw never reached its own Close, so the memory is closed here before the file
    // is rewritten.
    memory_->Close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    std::string message;
    bool imported = false;
    // Damage can show up as an exception, for instance while opening, or as a failed import with a
    // summary. Both end in message and are judged alike.
    try {
      memory_->Open(false, false);
      TTmTMXImporter importer((dir_ / "new.tmx").string(), *memory_);
      imported = importer.Import();
      message = WideToUtf8(importer.Summary());
      memory_->Close();
    } catch (const Exception& e) {
      message = e.what();
    }
    // A round whose import never touched the damaged stretch proves nothing and is passed over.
    if (message.find("malformed") == std::string::npos) continue;
    ++malformed;
    EXPECT_FALSE(imported) << "damage at page " << at / kPage << ": " << message;
  }
  // Guards against a loop that passes only because no round ever met the damage.
  EXPECT_GT(malformed, 0);
}

}  // namespace
}  // namespace gs
