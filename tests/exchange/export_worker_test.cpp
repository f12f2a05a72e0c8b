// The exporter against real readers: xmllint for well-formedness,
// translate-toolkit's TMX reader for the units and texts, and the text
// export's columns read back with the foundation's unescaping.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "exchange/export/export_rows.h"
#include "exchange/export/export_worker.h"
#include "exchange/export_test_support.h"
#include "foundation/string_utils.h"
#include "foundation/tmx_file.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

// Exports a document of three rows and checks the files by their text, with outside readers and
// with the program's own TMX reader. The helpers Tmx and Text each run one export to a fixed file
// name and return its content, so a test that opens out.tmx itself sees the result of the last Tmx
// call. Changes to rows, languages or filter must come before the helper call that should show
// them. Split, used for reading text columns back, keeps empty fields: "a;;b" cut at ';' gives
// three.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == separator)
      fields.emplace_back();
    else
      fields.back().push_back(c);
  }
  return fields;
}

class ExporterTest : public ExportProjectTest {
 protected:
  // Many expected counts rest on these rows: three units, three filled translations and three
  // lines of text. Another row or translation here changes them all.
  void SetUp() override {
    ExportProjectTest::SetUp();
    hello = AddRow(u"Hello", u"Hello");
    Translate(hello, 0, u"Hallo", tsTranslated, u"de note");
    Translate(hello, 1, u"Bonjour", tsQAed);
    hello->SetComment(u"greeting");
    // The native and German texts hold a tab, a semicolon, a line break and '#', which the text
    // export must escape. French stays empty, giving a missing tuv or an empty text column.
    tab = AddRow(u"Tab", u"A\tB;C\r\nD #1");
    Translate(tab, 0, u"X\tY;Z\r\nW #2", tsBestGuess);
    untranslated = AddRow(u"Only", u"Only native");
  }

  // The default options value 14 writes notes, contexts and statuses but leaves out empty
  // translations, while 0 writes none of these. EXPECT is used because ASSERT cannot return from a
  // function that gives a string.
  std::string Tmx(int version = 4, int dtd = 0, std::uint8_t options = 14, int langCase = 0,
                  const TGsProjectLanguages& languages = TGsProjectLanguages(), int encoding = 1) {
    const std::string file = Path("out.tmx");
    TExporter exporter(&doc);
    EXPECT_TRUE(exporter.ExportTmx(file, version, dtd, encoding, langCase, "en", "*all*", options, languages, 0,
                                   filter, false));
    return ReadFile(file);
  }
  // Context 0 leaves the context column out, and 1 to 3 place it. The default charset gives UTF-8
  // without a signature, so results can be compared directly with UTF-8 strings.
  std::string Text(char16_t separator, int quote, int context, bool comment, int charset = 1,
                   bool signature = false) {
    const std::string file = Path("out.txt");
    TExporter exporter(&doc);
    EXPECT_TRUE(exporter.ExportText(file, charset, signature, separator, quote, context, comment,
                                    TGsProjectLanguages(), 0, filter, false));
    return ReadFile(file);
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search moves on by one character after a hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  // Passed to each export made by the helpers. A test that narrows it must reset it before an
  // export that should again see all rows.
  TFilter filter;
  TRow* hello = nullptr;
  TRow* tab = nullptr;
  TRow* untranslated = nullptr;
};

TEST_F(ExporterTest, TmxIsWellFormedAndTranslateToolkitReadsTheSameUnitsAndTexts) {
  // The returned text is not needed here. The call is made for the file it leaves behind, which
  // both outside readers open.
  Tmx(4, 2);
  const std::string file = Path("out.tmx");
  EXPECT_TRUE(testing_tools::XmlLintAccepts(file)) << ReadFile(file);
  // Printing with repr shows tabs and line breaks as escapes, so each unit stays on one output
  // line. A unit without German prints None.
  const std::string script =
      "import sys\n"
      "from translate.storage import tmx\n"
      "s = tmx.tmxfile(open(sys.argv[1], 'rb'), sourcelanguage='en-US', targetlanguage='de')\n"
      "for u in s.units: print(repr(u.source) + '|' + repr(u.target))\n";
  const std::string out = Run("/usr/bin/python3", {"-c", script, file});
  // The line break keeps its carriage return: it is written as a reference,
  // which a reader's end-of-line handling leaves alone.
  EXPECT_EQ(out,
            "'Hello'|'Hallo'\n"
            "'A\\tB;C\\r\\nD #1'|'X\\tY;Z\\r\\nW #2'\n"
            "'Only native'|None\n");
}

TEST_F(ExporterTest, OurTmxReaderGetsBackTextsNotesContextsAndStatuses) {
  for (int version = 0; version <= 4; ++version) {
    Tmx(version, 0, 14);
    TTmxFile reader;
    // The reader is given the code with an underscore, although the file itself holds the hyphen
    // form en-US.
    reader.SourceLanguage = "en_US";
    std::vector<std::string> units;
    reader.OnUnit = [&](const WideString& source, const AnsiString&, const WideString& text, const AnsiString& language,
                        const WideString& context, const WideString& note, const WideString&,
                        const WideString& targetNote, const WideString& targetStatus, int, bool&) {
      // Each call is flattened into one string, with an empty field showing as two adjoining bars:
      // "greeting||tsQAed" has no target note. The context is reduced to "ctx", so its presence is
      // checked and not its value.
      units.push_back(WideToUtf8(source) + "|" + language + "|" + WideToUtf8(text) + "|" + WideToUtf8(note) + "|" +
                      WideToUtf8(targetNote) + "|" + WideToUtf8(targetStatus) + "|" +
                      (context.empty() ? "" : "ctx"));
    };
    reader.Read(Path("out.tmx"));
    // One entry is expected per filled translation, so Hello gives two and Tab one. The row Only
    // has no translation and gives none.
    EXPECT_EQ(units, (std::vector<std::string>{"Hello|de|Hallo|greeting|de note|tsTranslated|ctx",
                                               "Hello|fr|Bonjour|greeting||tsQAed|ctx",
                                               "A\tB;C\r\nD #1|de|X\tY;Z\r\nW #2|||tsBestGuess|ctx"}))
        << "version index " << version;
  }
}

TEST_F(ExporterTest, EveryTmxEncodingIsWellFormed) {
  // Plain ASCII text would look alike in several encodings, so letters outside ASCII are needed to
  // show a wrong one.
  Translate(hello, 0, u"Grüße", tsTranslated);
  for (int encoding = 0; encoding <= 3; ++encoding) {
    Tmx(4, 0, 14, 0, TGsProjectLanguages(), encoding);
    EXPECT_TRUE(testing_tools::XmlLintAccepts(Path("out.tmx"))) << "encoding " << encoding;
    TTmxFile reader;
    reader.SourceLanguage = "en_US";
    // Declared inside the loop, so a result from the previous encoding cannot satisfy the check
    // when this file yields no German text.
    WideString german;
    reader.OnUnit = [&](const WideString& source, const AnsiString&, const WideString& text,
                        const AnsiString& language, const WideString&, const WideString&, const WideString&,
                        const WideString&, const WideString&, int, bool&) {
      if (source == u"Hello" && language == "de") german = text;
    };
    reader.Read(Path("out.tmx"));
    EXPECT_EQ(german, u"Grüße") << "encoding " << encoding;
  }
}

TEST_F(ExporterTest, TmxHeaderAndUnitsFollowTheOptions) {
  const std::string tmx = Tmx();
  EXPECT_NE(tmx.find("<tmx version=\"1.4\">"), std::string::npos) << tmx;
  // The pattern fixes the order of the attributes and stops before the closing bracket, so further
  // attributes may follow. Dots and asterisks are escaped to match literally.
  const std::regex header(
      "<header creationtool=\"Glossant\" creationtoolversion=\"6\\.2\\.17\" datatype=\"PlainText\" "
      "segtype=\"sentence\" adminlang=\"en\" srclang=\"\\*all\\*\" o-tmf=\"GSProject\"");
  EXPECT_TRUE(std::regex_search(tmx, header)) << tmx;
  EXPECT_NE(tmx.find("<note>greeting</note>"), std::string::npos);
  EXPECT_NE(tmx.find("<note>de note</note>"), std::string::npos);
  EXPECT_NE(tmx.find("<prop type=\"status\">tsQAed</prop>"), std::string::npos);
  EXPECT_NE(tmx.find("<prop type=\"status\">tsBestGuess</prop>"), std::string::npos);
  EXPECT_EQ(Count(tmx, "<prop type=\"context\">"), 3);
  EXPECT_EQ(Count(tmx, "<tu>"), 3);
  // Empty translations are left out: Hello has de and fr, Tab de only,
  // Only none; every unit has the native.
  EXPECT_EQ(Count(tmx, "<tuv "), 3 + 3);
  EXPECT_EQ(tmx.find("DOCTYPE"), std::string::npos);

  // With no option bits the notes and props found above must all be gone.
  const std::string bare = Tmx(4, 0, 0);
  EXPECT_EQ(bare.find("<note>"), std::string::npos);
  EXPECT_EQ(bare.find("<prop"), std::string::npos);

  // With option 1 every language has a tuv, also the empty ones.
  const std::string all = Tmx(4, 0, kExportTmxEmpty);
  // Three units with native, German and French give nine, against six without the option. The
  // added ones are the French of Tab and both languages of Only.
  EXPECT_EQ(Count(all, "<tuv "), 3 * 3);
  EXPECT_NE(all.find("<seg></seg>"), std::string::npos);
}

TEST_F(ExporterTest, VersionsDifferInTheLanguageAttributeTheVersionAndTheDocType) {
  const std::string v11 = Tmx(1, 1);
  const std::string v14 = Tmx(4, 1);
  EXPECT_NE(v11.find("<!DOCTYPE tmx SYSTEM \"tmx11.dtd\">"), std::string::npos) << v11;
  EXPECT_NE(v14.find("<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">"), std::string::npos) << v14;
  EXPECT_NE(v11.find("<tmx version=\"1.1\">"), std::string::npos);
  EXPECT_NE(v11.find("<tuv lang=\"de\">"), std::string::npos);
  EXPECT_EQ(v11.find("xml:lang"), std::string::npos);
  EXPECT_NE(v14.find("<tuv xml:lang=\"de\">"), std::string::npos);
  // The leading space matters: "xml:lang", "srclang" and "adminlang" have another character before
  // "lang" and so do not match.
  EXPECT_EQ(v14.find(" lang=\""), std::string::npos);
  EXPECT_NE(Tmx(2, 2).find("<!DOCTYPE tmx SYSTEM \"http://www.lisa.org/tmx/tmx12.dtd\">"), std::string::npos);
  EXPECT_NE(Tmx(3).find("<tuv xml:lang="), std::string::npos);
}

TEST_F(ExporterTest, LanguageCaseAppliesToEveryLanguageValue) {
  // A code with a region is needed, since "de" looks the same in the first two cases. The new
  // language gets index 2, used by the next line.
  doc.AddLanguageCode("pt_BR");
  Translate(hello, 2, u"Olá", tsTranslated);
  struct Case {
    int langCase;
    const char* native;
    const char* pt;
    const char* source;
  } cases[] = {{0, "en-US", "pt-BR", "*all*"}, {1, "en-us", "pt-br", "*all*"}, {2, "EN-US", "PT-BR", "*ALL*"}};
  const std::string native = WideToUtf8(Utf8ToWide(target->NativeLanguage().GetFullLocaleCode()));
  // The expected en-US values in the table depend on this language, so the test stops here if the
  // fixture changes.
  ASSERT_EQ(native, "en_US") << "the fixture's native language";
  for (const Case& c : cases) {
    const std::string tmx = Tmx(4, 0, 0, c.langCase);
    EXPECT_NE(tmx.find(std::string("xml:lang=\"") + c.native + "\""), std::string::npos) << c.langCase;
    EXPECT_NE(tmx.find(std::string("xml:lang=\"") + c.pt + "\""), std::string::npos) << c.langCase;
    // The source language goes through the same case change even when it is the wildcard: "*all*"
    // becomes "*ALL*" in the last case.
    EXPECT_NE(tmx.find(std::string("srclang=\"") + c.source + "\""), std::string::npos) << c.langCase;
  }
}

TEST_F(ExporterTest, NativeLanguageThatIsAProjectLanguageIsWrittenOnce) {
  // The project language now has the same code as the target's native language, so one tuv has to
  // serve for both.
  doc.AddLanguageCode("en_US");
  Translate(hello, 2, u"Hello there", tsReady);
  const std::string tmx = Tmx(4, 0, 0);
  // Hello: its en-US translation stands for the native text.
  EXPECT_TRUE(std::regex_search(tmx, std::regex("<tuv xml:lang=\"en-US\">\\s*<seg>Hello there</seg>"))) << tmx;
  EXPECT_EQ(tmx.find("<seg>Hello</seg>"), std::string::npos);
  // Tab: no en-US translation, so the native once and no empty repeat.
  EXPECT_EQ(Count(tmx, "<tuv xml:lang=\"en-US\">"), 3);
  // Writing empty translations must not add a second en-US entry beside the native. Such a repeat
  // would give six instead of three.
  const std::string withEmpty = Tmx(4, 0, kExportTmxEmpty);
  EXPECT_EQ(Count(withEmpty, "<tuv xml:lang=\"en-US\">"), 3) << withEmpty;
}

TEST_F(ExporterTest, LanguagesAndFiltersChooseTuvsAndRows) {
  TGsProjectLanguages french;
  french.AddCode("fr");
  const std::string onlyFrench = Tmx(4, 0, 0, 0, french);
  EXPECT_EQ(onlyFrench.find("xml:lang=\"de\""), std::string::npos);
  EXPECT_NE(onlyFrench.find("<seg>Bonjour</seg>"), std::string::npos);

  // Rows none of whose translations has a status the filter takes are left out.
  filter.Statuses = TTranslationStatuses{tsQAed};
  // Hello is the one row with a tsQAed translation, its French one, so a single unit remains.
  const std::string qaed = Tmx(4, 0, 0);
  EXPECT_EQ(Count(qaed, "<tu>"), 1) << qaed;
  filter.Statuses = kAllTranslationStatuses;
  // Here the row is dropped for being disabled and not for its status, which leaves two of the
  // three units.
  tab->SetEnabled(false);
  EXPECT_EQ(Count(Tmx(4, 0, 0), "<tu>"), 2);
}

TEST_F(ExporterTest, SelectedNodeWithoutStringRowsGivesAnEmptyBody) {
  TDocTestTarget* other = AddTestTarget(doc, u"Empty");
  TFakeView view;
  // The selected node has no rows. The export below passes 1 where the other calls pass 0, and its
  // result must be limited to that node.
  view.Selected = other;
  doc.SetView(&view);
  TExporter exporter(&doc);
  const std::string file = Path("node.tmx");
  ASSERT_TRUE(exporter.ExportTmx(file, 4, 0, 1, 0, "en", "*all*", 14, TGsProjectLanguages(), 1, filter, false));
  // The document is a fixture member and outlives the local view, so its pointer is cleared before
  // the view goes away.
  doc.SetView(nullptr);
  const std::string tmx = ReadFile(file);
  EXPECT_EQ(tmx.find("<tu>"), std::string::npos);
  // Both ways of writing an empty body are accepted.
  EXPECT_TRUE(tmx.find("<body/>") != std::string::npos || tmx.find("<body>") != std::string::npos) << tmx;
  EXPECT_TRUE(testing_tools::XmlLintAccepts(file));
}

TEST_F(ExporterTest, CancelLeavesTheOldFileAndTheTemporaryIsGone) {
  for (int textual = 0; textual < 2; ++textual) {
    const std::string file = Path(textual ? "old.txt" : "old.tmx");
    WriteFile(file, "previous");
    TExporter exporter(&doc);
    int reports = 0;
    // The first two reports let the export run on, and from the third one it is told to cancel.
    exporter.Stepper.OnProgress = [&](void*, int, bool& cancel) { cancel = ++reports >= 3; };
    const bool written =
        textual ? exporter.ExportText(file, 1, true, u'\t', 0, 0, false, TGsProjectLanguages(), 0, filter, false)
                : exporter.ExportTmx(file, 4, 0, 1, 0, "en", "*all*", 14, TGsProjectLanguages(), 0, filter, false);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(file), "previous");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) entries += e.is_regular_file();
    // The old.tmx of the first pass is still there in the second, so one file is expected first
    // and then two. A leftover temporary would add one more.
    EXPECT_EQ(entries, 1 + textual) << "a temporary file was left";
  }
}

TEST_F(ExporterTest, SortingComparesCodeUnits) {
  TDataList list;
  AddRow(u"b", u"B");
  AddRow(u"a", u"a");
  list.LoadDocument(doc);
  list.Sort();
  std::vector<std::string> natives;
  for (int i = 0; i < list.Count(); ++i) natives.push_back(WideToUtf8(list.Rows(i)->GetNative()->GetAsText()));
  // Capitals have lower code units than small letters, so "B" (0x42) comes before "Hello" (0x48),
  // and "a" (0x61) comes last.
  EXPECT_EQ(natives, (std::vector<std::string>{"A\tB;C\r\nD #1", "B", "Hello", "Only native", "a"}));
  list.SortMode = 1;
  list.Sort();
  // In this mode the names decide: Hello, Only, Tab, a, b. The first row therefore changes from
  // Tab to Hello.
  EXPECT_EQ(WideToUtf8(list.Rows(0)->GetLocalContext()), "Hello");
}

TEST(ExportColumnTest, EscapesQuotesAndSeparators) {
  // Without a quote, a separator in the value becomes '#' and its hex code, as ';' (0x3B) becomes
  // #3B, or a letter form such as #T for a tab. With a quote the separator stays, the quote
  // character is doubled and a tab is still escaped. The value with a null character is built with
  // its length, or it would end there.
  struct Case {
    std::u16string value;
    char16_t separator;
    int quote;
    std::u16string expected;
  } cases[] = {
      {u"a;b", u';', 0, u"a#3Bb"},
      {u"a;b", u';', 2, u"\"a;b\""},
      {u"say \"hi\"", u';', 2, u"\"say \"\"hi\"\"\""},
      {u"it's", u',', 1, u"'it''s'"},
      {u"x\r\ny", u'\t', 0, u"x#C#Ly"},
      {u"#", u'\t', 0, u"##"},
      {u"a\tb", u'\t', 0, u"a#Tb"},
      {u"a\tb", u';', 2, u"\"a#Tb\""},
      {std::u16string(u"n\0l", 3), u',', 0, u"n#0l"},
      {u"a b", u' ', 0, u"a#20b"},
      {u"a:b", u':', 0, u"a#3Ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeExportColumn(c.value, c.separator, c.quote), c.expected) << WideToUtf8(c.value);
    // The values are all ASCII, so the narrow variant must give the same text as the wide one.
    EXPECT_EQ(EscapeExportColumnAnsi(WideToUtf8(c.value), static_cast<char>(c.separator), c.quote),
              WideToUtf8(c.expected));
  }
}

TEST_F(ExporterTest, TextColumnsFollowTheContextAndCommentSettings) {
  tab->SetComment(u"multi\r\nline; note");
  const std::string text = Text(u';', 0, 1, true);
  const std::string ctx = WideToUtf8(hello->GetContext());
  // Context setting 1 puts the context first, followed by the native, the translations in language
  // order and the comment.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), ctx + ";Hello;Hallo;Bonjour;greeting");
  // The comment of Tab is escaped like the values, so its line keeps five columns.
  const std::string expectedTab =
      WideToUtf8(tab->GetContext()) + ";A#TB#3BC#C#LD ##1;X#TY#3BZ#C#LW ##2;;multi#C#Lline#3B note\r\n";
  EXPECT_NE(text.find(expectedTab), std::string::npos) << text;
  // Line breaks inside values are written as #C#L, so a real one occurs just once per row, at its
  // end.
  EXPECT_EQ(Count(text, "\r\n"), 3);

  const std::string after = Text(u'\t', 2, 2, false);
  EXPECT_EQ(after.substr(0, after.find("\r\n")), "\"Hello\"\t\"" + ctx + "\"\t\"Hallo\"\t\"Bonjour\"");
  const std::string last = Text(u',', 1, 3, false);
  EXPECT_EQ(last.substr(0, last.find("\r\n")), "'Hello','Hallo','Bonjour','" + ctx + "'");
}

TEST_F(ExporterTest, TextColumnsReadBackWithEveryTabSeparatorAndLineBreak) {
  tab->SetComment(u"c;1\tc2\r\n#");
  // The colon and the space are included because the texts hold spaces as well, for example "Only
  // native", which must not split into two columns.
  for (char16_t separator : {u'\t', u';', u',', u':', u' '}) {
    const std::string text = Text(separator, 0, 3, true);
    std::vector<std::vector<WideString>> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
      std::vector<WideString> columns;
      // The line is split first and its fields unescaped afterwards. The other way round,
      // separators restored inside a value would be taken for column ends.
      for (const std::string& field : Split(text.substr(start, end - start), static_cast<char>(separator)))
        columns.push_back(WideUnescapeControlChars(Utf8ToWide(field), nlCrLf));
      lines.push_back(columns);
      start = end + 2;
    }
    // The second line is Tab, by the order in which the rows were added. The two size checks
    // protect the indexing that follows.
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[1].size(), 5u) << "separator " << static_cast<int>(separator);
    EXPECT_EQ(lines[1][0], tab->GetNative()->GetAsText());
    EXPECT_EQ(lines[1][1], tab->GetTranslation(0)->GetValue()->GetAsText());
    EXPECT_EQ(lines[1][2], u"");
    EXPECT_EQ(lines[1][3], tab->GetContext());
    EXPECT_EQ(lines[1][4], tab->GetComment());
  }
}

TEST_F(ExporterTest, TextEncodingsAndSignatures) {
  struct Case {
    int charset;
    bool signature;
    // The UTF-16 heads contain zero bytes, so they are built with a length of 6: two signature
    // bytes and two bytes each for 'H' and 'e'. For charset 0 no signature is expected even when
    // it is asked for.
    std::string head;
  } cases[] = {
      {1, true, "\xEF\xBB\xBFHello\t"},
      {1, false, "Hello\t"},
      {2, true, std::string("\xFF\xFEH\0e\0", 6)},
      {3, true, std::string("\xFE\xFF\0H\0e", 6)},
      {0, true, "Hello\t"},
  };
  for (const Case& c : cases) {
    const std::string text = Text(u'\t', 0, 0, false, c.charset, c.signature);
    EXPECT_EQ(text.substr(0, c.head.size()), c.head) << c.charset << c.signature;
  }
  // An Ansi file holds the translations in their languages' code pages.
  Translate(hello, 0, u"Grüße", tsTranslated);
  const std::string ansi = Text(u'\t', 0, 0, false, 0, false);
  // In the German code page ü is the single byte FC and ß is DF. The literal is split before "e",
  // because that letter would otherwise be read as another hex digit of the escape.
  EXPECT_NE(ansi.find("Gr\xFC\xDF" "e"), std::string::npos);
}

}  // namespace
}  // namespace gs::testing
