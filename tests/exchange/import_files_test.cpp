/*
 * Exercises the readers behind the file imports: CSV glossaries, the Borland translation
 * repository, the completeness check for XML, and Gsd dictionaries, along with language codes and
 * fields. The inputs are made in the tests, as scratch files or as bytes from TGsdBuilder, so that
 * damage sits at a known place. The readers hand over their data differently. CSV records are
 * fetched one at a time, the repository reports through callbacks that can ask it to stop, and a
 * Gsd file is read in stored order: the languages, then for each entry the native text, the extras
 * and the translations.
 */
#include "exchange/import/import_files.h"

#include <gtest/gtest.h>

#include "exchange/import_test_support.h"
#include "foundation/byte_reader.h"
#include "foundation/xml_parser.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

using testing::TGsdBuilder;
using testing::TScratchDir;

// ---------------------------------------------------------------------------
// CSV glossary

TEST(CsvFileTest, LinesSplitAsTheSeparatorRulesSay) {
  // In these rows mode 0 finds the separator from the line itself, mode 2 splits at commas and
  // mode 3 at semicolons. In "one,two;three,four" two commas beat one semicolon, so "two;three"
  // stays whole and "four" is dropped.
  struct Case {
    const char* line;
    int mode;
    const char* native;
    const char* translation;
    bool ok;
  } cases[] = {
      {"\"apple\",\"Apfel\"", 0, "apple", "Apfel", true},
      {"apple;n;Apfel", 0, "apple", "Apfel", true},      // one-letter middle field skipped
      {"apple,,Apfel", 0, "apple", "Apfel", true},       // empty middle field skipped
      {"\"a\"\"b\"", 0, "a", "b", true},                 // side by side: one doubled quote, no separator
      {"\"say \"\"hi\"\"\",x2", 2, "say \"hi\"", "x2", true},  // doubled quote inside a comma-separated field
      {"one,two;three,four", 0, "one", "two;three", true},   // commas outnumber semicolons
      {"a;b,c", 3, "a", "b,c", true},
      {"\"open", 0, "", "", false},                      // unterminated quote
      {"\"a\",\"b", 2, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TGsCsvFile csv;
    csv.SeparatorMode = static_cast<std::uint8_t>(c.mode);
    // Filled beforehand so that the failing rows prove that ParseLine clears both texts.
    AnsiString native = "x", translation = "y";
    EXPECT_EQ(csv.ParseLine(c.line, native, translation), c.ok);
    EXPECT_EQ(native, c.native);
    EXPECT_EQ(translation, c.translation);
  }
}

TEST(CsvFileTest, RecordsSkipTheHeaderAndEmptyLinesAndKeepTabsWhenTrimming) {
  TScratchDir dir;
  const std::string file = dir.Write("ge_terms.csv", "source,target\r\n\r\n  File ,\tDatei \n\n\rSave,Speichern");
  TGsCsvFile csv(file);
  AnsiString native, translation;
  ASSERT_TRUE(csv.ReadRecord(native, translation, true));
  EXPECT_EQ(native, "File");
  EXPECT_EQ(translation, "\tDatei");
  EXPECT_EQ(csv.LineNumber(), 3);
  ASSERT_TRUE(csv.ReadRecord(native, translation, true));  // last line without a break
  EXPECT_EQ(native, "Save");
  EXPECT_EQ(translation, "Speichern");
  EXPECT_FALSE(csv.ReadRecord(native, translation, true));
}

TEST(CsvFileTest, HeaderOnlyFileHasNoRecord) {
  TScratchDir dir;
  TGsCsvFile csv(dir.Write("de.csv", "a,b\r\n"));
  AnsiString native, translation;
  EXPECT_FALSE(csv.ReadRecord(native, translation, true));
}

TEST(CsvFileTest, LanguageComesFromTheFirstTwoLettersOfAnExistingFile) {
  TScratchDir dir;
  // The letters are matched without regard to case, and some stand for a code of their own, such
  // as ge for de or eu for pt_PT. Letters with no such meaning pass through, as xy does.
  struct Case {
    const char* name;
    const char* code;
  } cases[] = {{"Ge_terms.csv", "de"}, {"br_glossary.csv", "pt_BR"}, {"xy_terms.csv", "xy"},
               {"TC.csv", "zh_TW"},    {"eu-x.csv", "pt_PT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TGsCsvFile::LanguageFromFileName(dir.Write(c.name, "h\n")), c.code);
  }
  // The name alone would give de; a file that does not exist gives no language.
  EXPECT_EQ(TGsCsvFile::LanguageFromFileName(dir.Path("ge_missing.csv")), "");
  EXPECT_EQ(TGsCsvFile::LanguageFromFileName(""), "");
}

// ---------------------------------------------------------------------------
// Borland translation repository

const char* kRepository = R"(<?xml version="1.0" encoding="utf-8"?>
<TRANSLATIONREPOSITORY>
  <HEAD>
    <BASE-LOCALE>US en</BASE-LOCALE>
    <TARGET-LOCALE>DE de</TARGET-LOCALE>
    <TARGET-LOCALE>FR fr</TARGET-LOCALE>
    <TARGET-LOCALE>ES es</TARGET-LOCALE>
  </HEAD>
  <STRINGS>
    <STRING><ORIGINAL>#39'Hello'#39</ORIGINAL><TRANSLATION>'Hallo</TRANSLATION><TRANSLATION>"Bonjour"</TRANSLATION><TRANSLATION>Hola</TRANSLATION></STRING>
    <STRING><TRANSLATION>orphan</TRANSLATION></STRING>
    <STRING><ORIGINAL>Bye</ORIGINAL><TRANSLATION>Tschuess</TRANSLATION><TRANSLATION>Salut</TRANSLATION><TRANSLATION>Adios</TRANSLATION><TRANSLATION>extra</TRANSLATION></STRING>
  </STRINGS>
</TRANSLATIONREPOSITORY>
)";

// One call of OnTranslation, with the wide texts turned into UTF-8 for easy comparison.
struct BtrCall {
  int index;
  std::string source, base, translation, target;
};

TEST(BtrFileTest, ReportsHeaderLanguagesAndEveryTranslationUnquoted) {
  TScratchDir dir;
  TGsBtrFile btr;
  std::vector<std::string> header;
  std::vector<BtrCall> calls;
  btr.OnHeader = [&](TGsBtrFile&, const TGsProjectLanguages& languages) {
    for (int i = 0; i < languages.Count(); ++i) header.push_back(GetCultureBaseCode(*languages.GetLanguage(i)));
  };
  btr.OnTranslation = [&](TGsBtrFile&, int index, const WideString& source, const AnsiString& base,
                          const WideString& translation, const AnsiString& target, bool&) {
    calls.push_back({index, WideToUtf8(source), base, WideToUtf8(translation), target});
  };
  EXPECT_TRUE(btr.Read(dir.Write("rep.xml", kRepository), false));
  EXPECT_EQ(header, (std::vector<std::string>{"en_US", "de_DE", "fr_FR", "es_ES"}));
  // Three from the first string, none from the one without an ORIGINAL, and four from the last.
  ASSERT_EQ(calls.size(), 7u);
  // Both the #39 codes and the quotes around the text are taken off.
  EXPECT_EQ(calls[0].source, "Hello");
  EXPECT_EQ(calls[0].translation, "Hallo");  // opening quote only
  EXPECT_EQ(calls[1].translation, "Bonjour");
  EXPECT_EQ(calls[1].target, "fr_FR");
  EXPECT_EQ(calls[0].base, "en_US");
  // A translation past the target locales has no language.
  EXPECT_EQ(calls[6].index, 4);
  // The base language has index 0 and the three targets 1 to 3, so "extra", the fourth
  // translation, falls outside the list.
  EXPECT_EQ(calls[6].target, "");
}

TEST(BtrFileTest, StopInsideAStringStillReportsItsTranslationsAndNoLaterOne) {
  TScratchDir dir;
  TGsBtrFile btr;
  int calls = 0;
  btr.OnTranslation = [&](TGsBtrFile&, int, const WideString&, const AnsiString&, const WideString&,
                          const AnsiString&, bool& stop) {
    ++calls;
    // Set on the first call already, while two more translations of the same string are still to
    // come.
    stop = true;
  };
  EXPECT_FALSE(btr.Read(dir.Write("rep.xml", kRepository), false));
  // Three and not one: the stop takes effect only when the current string is finished. Read then
  // returns false because it did not reach the end.
  EXPECT_EQ(calls, 3);
}

TEST(BtrFileTest, HeaderOnlyStopsBeforeTheStringsAndMissingBaseIsEnglish) {
  TScratchDir dir;
  TGsBtrFile btr;
  int calls = 0;
  btr.OnTranslation = [&](auto&&...) { ++calls; };
  const std::string file =
      dir.Write("r.xml", "<R><HEAD><TARGET-LOCALE>BR pt</TARGET-LOCALE></HEAD><STRING><ORIGINAL>a</ORIGINAL>"
                         "<TRANSLATION>b</TRANSLATION></STRING></R>");
  // Stopping after the header also counts as not having read the whole file.
  EXPECT_FALSE(btr.Read(file, true));
  EXPECT_EQ(calls, 0);
  // The missing base locale still takes index 0, as plain en, so the target keeps index 1. A
  // locale in the file names the country first: "BR pt" becomes pt_BR.
  ASSERT_EQ(btr.Languages.Count(), 2);
  EXPECT_EQ(GetCultureBaseCode(*btr.GetLanguage(0)), "en");
  EXPECT_EQ(GetCultureBaseCode(*btr.GetLanguage(1)), "pt_BR");
}

TEST(BtrFileTest, TruncatedFileRaises) {
  TScratchDir dir;
  TGsBtrFile btr;
  const std::string text(kRepository);
  // Half of the text leaves the root element open. That must raise and not pass for a shorter
  // repository.
  EXPECT_THROW(btr.Read(dir.Write("r.xml", text.substr(0, text.size() / 2)), false), XMLException);
}

TEST(XmlCompleteTest, OnlyADocumentWhoseRootIsClosedPasses) {
  TScratchDir dir;
  // Comments around the root and spaces inside its end tag are allowed, and the '>' of the ENTITY
  // must not be taken for the end of the DOCTYPE. A wrong end tag, a prolog without a root and an
  // empty file all count as incomplete.
  struct Case {
    const char* text;
    bool complete;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [<!ENTITY a \"b\">]>\n<tmx><body/></tmx>\n", true},
      {"<!-- lead --><tmx version=\"1.4\"><body></body></tmx   >\n<!-- trail -->\n", true},
      {"<tmx/>", true},
      {"<tmx><body><tu>", false},
      {"<tmx><body></body></tm", false},
      {"<tmx><body></body></body>", false},
      {"<?xml version=\"1.0\"?>", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = dir.Write("x.xml", c.text);
    if (c.complete)
      EXPECT_NO_THROW(CheckXmlComplete(file));
    else
      EXPECT_THROW(CheckXmlComplete(file), XMLException);
  }
}

// ---------------------------------------------------------------------------
// Gsd dictionary

TGsdBuilder TwoLanguages() {
  // The base that the Gsd tests vary. BadFilesRaiseWithTheFileAndOffset works out a position from
  // the lengths of these four texts, so a change to them must be carried over there.
  TGsdBuilder b;
  b.Languages = {{9, "en", 1, "US", 1252, "English", 0}, {7, "de", 1, "DE", 1252, "German", 0}};
  b.Entries = {{u"File", u"Datei"}, {u"Save \u00e4", u"Speichern \u00fc"}};
  return b;
}

struct GsdDump {
  std::vector<std::string> languages;
  std::vector<std::string> texts;
  bool operator==(const GsdDump&) const = default;
};

// Reads a whole dictionary in the only order its layout allows and returns it as text, so that two
// files can be compared. Reading errors pass through to the caller.
GsdDump Dump(const std::string& bytes) {
  TGsGsdFile gsd;
  gsd.OpenBytes(bytes, "test.gsd");
  GsdDump d;
  std::vector<std::uint32_t> pages;
  gsd.SeekLanguages();
  for (int i = 0; i < gsd.LanguageCount(); ++i) {
    TGsProjectLanguage& l = gsd.ReadLanguage();
    d.languages.push_back(l.GetFullLocaleCode() + "/" + std::to_string(l.GetCodePage()) + "/" +
                          WideToUtf8(l.LocalizedName));
    // Kept because the translations, read later, are decoded with the code page of their own
    // language.
    pages.push_back(l.GetCodePage());
  }
  for (int e = 0; e < gsd.EntryCount(); ++e) {
    d.texts.push_back(WideToUtf8(gsd.ReadText(gsd.FirstCodePage())));
    // The extras lie between the native text and the first translation; without this step every
    // later read would start at the wrong byte.
    gsd.SkipExtras();
    // Starts at 1 because the text of language 0 is the native one read above.
    for (int i = 1; i < gsd.LanguageCount(); ++i) d.texts.push_back(WideToUtf8(gsd.ReadText(pages[i])));
  }
  // Bytes left over, or read too far, mean that some record was measured wrongly, even if the
  // texts look right.
  EXPECT_EQ(gsd.Position(), gsd.Size());
  return d;
}

TEST(GsdFileTest, BigEndianFileEqualsItsLittleEndianTwin) {
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    TGsdBuilder little = TwoLanguages();
    little.Version = version;
    TGsdBuilder big = little;
    big.BigEndian = true;
    const GsdDump a = Dump(little.Build());
    EXPECT_EQ(a, Dump(big.Build()));
    // Equality of the twins alone would also hold if both were misread in the same way, so the
    // texts are spelled out too.
    EXPECT_EQ(a.texts, (std::vector<std::string>{"File", "Datei", "Save \u00e4", "Speichern \u00fc"}));
  }
  EXPECT_EQ(Dump(TwoLanguages().Build()).languages[1], "de_DE/1252/German");
}

TEST(GsdFileTest, EightBitStringsUseTheLanguagesCodePageAndVersionOneFlagAtOffsetSeven) {
  TGsdBuilder b = TwoLanguages();
  b.Version = 1;
  b.Ansi = true;
  b.Entries = {{u"caf\u00e9", u"Caf\u00e9"}};  // bytes 0xE9 in code page 1252
  const std::string bytes = b.Build();
  // In version 1 the flag for eight-bit strings sits in byte 7, and byte 5 stays zero.
  EXPECT_EQ(bytes[5], '\0');
  EXPECT_EQ(bytes[7], '\1');
  EXPECT_EQ(Dump(bytes).texts, (std::vector<std::string>{"caf\u00e9", "Caf\u00e9"}));
}

TEST(GsdFileTest, LongerVersionThreeRecordIsSkippedToItsEnd) {
  TGsdBuilder b = TwoLanguages();
  // The second language comes out right only if the reader goes to the stated end of the first
  // record and not just past the fields it knows.
  b.Languages[0].ExtraBytes = 9;
  EXPECT_EQ(Dump(b.Build()).languages[1], "de_DE/1252/German");
}

TEST(GsdFileTest, ExtrasTwoReadsExactlyOneExtraString) {
  TGsdBuilder b = TwoLanguages();
  for (int extras : {1, 2, 3}) {
    SCOPED_TRACE(extras);
    b.Extras = extras;
    // The first translation follows the extras directly, so a wrong number of extra strings shows
    // up here or in the end-of-file check in Dump.
    EXPECT_EQ(Dump(b.Build()).texts[1], "Datei");
  }
}

TEST(GsdFileTest, RecordWithZeroCodeBytesHasNoLanguageCode) {
  TGsdBuilder b = TwoLanguages();
  b.Languages[0].Code = "";
  TGsGsdFile gsd;
  gsd.OpenBytes(b.Build(), "t.gsd");
  EXPECT_EQ(gsd.LanguageAt(0).GetLanguageCode(), "");
  EXPECT_EQ(gsd.LanguageAt(1).GetLanguageCode(), "de");
}

TEST(GsdFileTest, BadFilesRaiseWithTheFileAndOffset) {
  TGsdBuilder good = TwoLanguages();
  const std::string bytes = good.Build();
  std::string badMagic = bytes;
  badMagic[0] = 'X';
  std::string zeroOffset = bytes;
  // These four bytes hold the offset of the language table.
  zeroOffset[14] = zeroOffset[15] = zeroOffset[16] = zeroOffset[17] = 0;
  // The first entry's native string claims more characters than the file has.
  std::string longString = bytes;
  // Each string is a two-byte length and two bytes per character, so the four texts of 4, 5, 6 and
  // 11 characters take 10 + 12 + 14 + 24 = 60 bytes at the end of the file.
  const std::size_t entries = bytes.size() - (2 + 8) - (2 + 10) - (2 + 12) - (2 + 22);
  // Low byte first, ff 7f is a length of 32767 characters, or 65534 bytes, far more than the file
  // holds.
  longString[entries] = '\xff';
  longString[entries + 1] = '\x7f';
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {{"magic", badMagic, "The stream is not a valid GSD stream"},
               {"offset", zeroOffset, "Invalid language offset"},
               {"short", bytes.substr(0, 30), "The stream is not a valid GSD stream"},
               {"string", longString, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (auto e = testing_tools::ExpectThrows<EFormatError>([&] { Dump(c.bytes); }, "no error")) {
      EXPECT_EQ(e->FileName(), "test.gsd");
      EXPECT_NE(std::string(e->what()).find(c.message), std::string::npos) << e->what();
      if (std::string(c.name) == "string") {
        // The damaged length stands at entries, so the reported offset cannot lie before it.
        EXPECT_GE(e->Offset(), entries);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Language codes and fields

TEST(LanguageCodeTest, KindsAndEquality) {
  auto german = TGsProjectLanguage::CreateFromCode("de_DE");
  // 1031 is 0x0407, the Windows locale id of German (Germany), written in decimal.
  EXPECT_EQ(TGsLanguageCode::CodeOfKind(*german, lckLocaleId), "1031");
  EXPECT_EQ(TGsLanguageCode::CodeOfKind(*german, lckLocale), "de_DE");
  TGsLanguageCode a(german.get(), "GER"), b(german.get(), "GER"), c(german.get(), "DEU");
  EXPECT_TRUE(a.IsEqual(b));
  // The language is the same, but the code text differs, and that is enough to make them unequal.
  EXPECT_FALSE(a.IsEqual(c));
  c.Assign(a);
  EXPECT_TRUE(c.IsEqual(a));
}

// Answers "t" with é as two UTF-8 bytes and any other name with é as the single byte E9, so the
// right text depends on the encoding set in the field.
class TMapRecord : public IGsRecord {
 public:
  AnsiString FieldAsText(const AnsiString& name) const override { return name == "t" ? "caf\xc3\xa9" : "x\xe9"; }
};

TEST(FieldTest, ReadsByEncodingAndComparesAllThreeTexts) {
  TMapRecord record;
  TGsField f;
  // A field without a name gives an empty text, although the record would have an answer even for
  // that name.
  EXPECT_EQ(f.ReadValue(record), u"");
  f.Name = "t";
  f.Encoding = "utf-8";
  EXPECT_EQ(f.ReadValue(record), u"caf\u00e9");
  f.Name = "u";
  f.Encoding = "windows-1252";
  EXPECT_EQ(f.ReadValue(record), u"x\u00e9");
  TGsField g;
  g.Assign(f);
  EXPECT_TRUE(g.IsEqual(f));
  // Name and language still agree; a different encoding alone breaks the equality.
  g.Encoding = "utf-8";
  EXPECT_FALSE(g.IsEqual(f));
}

}  // namespace
}  // namespace gs
