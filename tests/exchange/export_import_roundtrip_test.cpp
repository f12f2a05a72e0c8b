// An export read back by the importer into an untranslated copy of the
// project: every translation, status and comment the format carries comes
// back as it was, also texts holding tabs, separators, quotes, '#' and line
// breaks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exchange/export/export_worker.h"
#include "exchange/import/import_targets.h"
#include "exchange/import/importer.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document_test_support.h"
#include "project/model/rows.h"
#include "project/options/options.h"

namespace gs::testing {
namespace {

// Writes a translated project to text and TMX files, imports each file into a second document that
// has the same rows but no translations, and compares the two. FixtureRows feeds Build for both
// documents, so they hold the same rows in the same order. Each case runs NewCopy, an export of
// source, Import into copy and then ExpectSameAsSource, which pairs rows by index. The tests set
// ImportStatus before importing, because it affects or supplies the status that the copy ends up
// with.
struct TFixtureTranslation {
  WideString Text;
  TTranslationStatus Status;
  WideString Comment;
};

struct TFixtureRow {
  WideString Name;
  WideString Native;
  WideString Comment;
  TFixtureTranslation German;
  TFixtureTranslation French;
};

// Each row holds something a delimited or an XML file has to take care of.
const std::vector<TFixtureRow>& FixtureRows() {
  // An entry with an empty Text stands for a missing translation: Translate skips it, so its
  // status is not applied either. That is the case for the French of Partial and both languages of
  // Empty.
  static const std::vector<TFixtureRow> rows = {
      {u"Hello", u"Hello", u"greeting", {u"Hallo", tsTranslated, u"de note"}, {u"Bonjour", tsQAed, {}}},
      {u"Tab", u"A\tB", u"tab\there", {u"X\tY", tsBestGuess, u"c\td"}, {u"x\t", tsReady, {}}},
      {u"Seps", u"a;b,c", u"one; two, three", {u"x;y,z", tsAutoTranslated, {}}, {u";,", tsNotReady, u"; ,"}},
      {u"Quotes", u"say \"hi\" 'there'", u"\"quoted\" and 'single'", {u"sag \"hallo\"", tsReady, u"'x'"},
       {u"''dis''", tsTranslated, u"\"\""}},
      {u"Hash", u"Nr. #1", u"#T is not a tab ##", {u"Nr. #1 #T #L #3B", tsTranslated, u"#"}, {u"#", tsQAed, {}}},
      {u"Lines", u"one\r\ntwo\nthree", u"line\r\nbreak\nhere", {u"eins\r\nzwei\ndrei", tsReady, u"a\r\nb\nc"},
       {u"\nun\r\n", tsBestGuess, {}}},
      {u"Umlaut", u"Greetings", {}, {u"Grüße", tsTranslated, {}}, {u"Salutations é", tsTranslated, {}}},
      {u"Partial", u"Only German", {}, {u"Nur Deutsch", tsTranslated, {}}, {{}, tsNotReady, {}}},
      {u"Odd;name,\"q\" 'x' #1", u"Odd", u"odd context", {u"Seltsam", tsReady, {}}, {u"Bizarre", tsQAed, {}}},
      {u"Empty", u"Untranslated", {}, {{}, tsNotReady, {}}, {{}, tsNotReady, {}}},
  };
  return rows;
}

class ExportImportRoundTripTest : public DocumentTest {
 protected:
  // Only source is built here. The copy stays null until a test calls NewCopy, and Import and
  // ExpectSameAsSource dereference it without a check, so NewCopy has to come first.
  void SetUp() override {
    DocumentTest::SetUp();
    Build(source, true);
  }
  void TearDown() override {
    // A test that ends before its first NewCopy has no copy to release, hence the check. The
    // release comes before the base fixture is torn down.
    if (copy) TDocument::Release(std::move(copy));
    DocumentTest::TearDown();
  }
  // A fresh untranslated copy for each export.
  void NewCopy() {
    // Without a new document, values imported in one case would still be there in the next and
    // could hide an import that did nothing.
    if (copy) TDocument::Release(std::move(copy));
    copy = std::make_unique<TDocument>();
    Build(*copy, false);
  }

  // German and French, one target with English natives; the copy has the
  // same rows, untranslated and without comments.
  static void Build(TDocument& doc, bool translated) {
    // The order fixes the indexes: German is translation 0 and French translation 1, as the calls
    // to Translate below expect.
    doc.AddLanguageCode("de");
    doc.AddLanguageCode("fr");
    TDocTestTarget* target = AddTestTarget(doc, u"App");
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en_US"));
    for (const TFixtureRow& r : FixtureRows()) {
      // The document is in the scan state just while the row is added. Comments and translations
      // are set after it is idle again.
      doc.SetState(dsScan);
      TRow* row = static_cast<TItem*>(target)->AddStringLink(r.Name, r.Native)->GetRow();
      doc.SetState(dsIdle);
      // Rows of the copy stop here with name and native alone, so a comment or translation found
      // there later was put there by the import.
      if (!translated) continue;
      row->SetComment(r.Comment);
      Translate(*row->GetTranslation(0), r.German);
      Translate(*row->GetTranslation(1), r.French);
    }
  }
  static void Translate(TTranslation& t, const TFixtureTranslation& value) {
    // Returning before CreateValue leaves the translation without a value, which Value later reads
    // as an empty string.
    if (value.Text.empty()) return;
    if (!t.GetValue()) t.CreateValue();
    t.GetValue()->SetAsText(value.Text);
    // The status is written after the text, so the fixture's status is the last word whatever
    // setting the text does to it.
    t.SetStatusDirect(value.Status);
    if (!value.Comment.empty()) t.SetComment(value.Comment);
  }

  static std::vector<TRow*> Rows(TDocument& doc) {
    std::vector<TRow*> rows;
    ForEachRow(doc, [&](TRow& row) { rows.push_back(&row); });
    return rows;
  }
  static WideString Value(const TTranslation& t) { return t.IsValueEmpty() ? WideString() : t.GetValue()->GetAsText(); }

  TImportLanguages Languages() const {
    TImportLanguages l;
    // The index in the document is passed along with the locale code, so a column is tied to the
    // same language index that ExpectSameAsSource reads.
    for (int i = 0; i < copy->GetLanguageCount(); ++i)
      l.AddColumn(nullptr, Utf8ToWide(copy->GetLanguage(i)->GetFullLocaleCode()), i);
    l.NativeLanguage = u"en_US";
    return l;
  }
  // Takes over the target, so the caller must have set its file name, options and columns before
  // the call. The importer itself just borrows the copy.
  void Import(std::unique_ptr<TImportTarget> target) {
    TImporter importer;
    importer.Document = copy.get();
    TImportLanguages languages = Languages();
    TImportOptions options;
    // Context can identify a row here because both documents get their contexts from the same
    // names, which ExpectSameAsSource also asserts.
    options.Method = imContext;
    importer.ImportTarget(std::move(target), languages, options);
  }

  // Compares the copy with the source: the values and row comments always,
  // the statuses and translation comments when the format carries them
  // (else the statuses are the import setting's and no comment is set).
  void ExpectSameAsSource(bool statusesAndNotes, const std::string& label) {
    const std::vector<TRow*> expected = Rows(source);
    const std::vector<TRow*> actual = Rows(*copy);
    // Protects the indexing of actual below. A failed ASSERT leaves just this helper, so the
    // calling loop still goes on to its next case.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
      const TRow& e = *expected[r];
      const TRow& a = *actual[r];
      const std::string where = label + ", row " + WideToUtf8(e.GetContext());
      // Once the contexts differ the rows no longer belong together, and further comparisons would
      // merely add misleading failures.
      ASSERT_EQ(a.GetContext(), e.GetContext()) << where;
      EXPECT_EQ(a.GetComment(), e.GetComment()) << where;
      for (int l = 0; l < source.GetLanguageCount(); ++l) {
        const TTranslation& et = *e.GetTranslation(l);
        const TTranslation& at = *a.GetTranslation(l);
        // Compared before the skip below, so a translation that is empty in the source must also
        // be empty in the copy, as in the row Empty.
        EXPECT_EQ(Value(at), Value(et)) << where << ", language " << l;
        if (Value(et).empty()) continue;
        if (statusesAndNotes) {
          EXPECT_EQ(at.GetStatus(), et.GetStatus()) << where << ", language " << l;
          EXPECT_EQ(at.GetComment(), et.GetComment()) << where << ", language " << l;
        } else {
          // The French of Hello is tsQAed in the source, but after a text import with the setting
          // tsTranslated it is expected to be tsTranslated.
          EXPECT_EQ(at.GetStatus(), static_cast<TTranslationStatus>(options->Settings.ImportStatus))
              << where << ", language " << l;
          EXPECT_EQ(at.GetComment(), WideString()) << where << ", language " << l;
        }
      }
    }
  }

  TDocument source;
  std::unique_ptr<TDocument> copy;
  TFilter filter;
};

// Quote and CharacterSet go to the exporter as numbers and are cast to the importer's enums, so
// the numbering has to agree on both sides.
struct TTextCase {
  char16_t Separator;
  int Quote;          // 0 none, 1 single, 2 double
  int ContextColumn;  // 1 first, 2 after the native, 3 after the translations
  int CharacterSet;   // 0 Ansi, 1 UTF-8, 2 UTF-16 LE, 3 UTF-16 BE
  bool Signature;
};

TEST_F(ExportImportRoundTripTest, TextExportWithEverySeparatorAndQuoteReadsBackIntoACopy) {
  options->Settings.ImportStatus = tsTranslated;
  bool oddContext = false;
  // Makes sure the odd row name really reaches the context. Otherwise the cases below could pass
  // without testing separators and quotes in that column.
  for (TRow* row : Rows(source)) oddContext |= row->GetContext().find(u";name,\"q\" 'x' #1") != WideString::npos;
  ASSERT_TRUE(oddContext) << "a context holding separators, quotes and '#'";
  // The first nine cases pair each of the three separators with each of the three quote settings
  // in UTF-8, and shift the context so that each separator and each quote meets all three
  // positions. The last four cover the other character sets.
  const std::vector<TTextCase> cases = {
      {u'\t', 0, 1, 1, false}, {u';', 0, 2, 1, true},  {u',', 0, 3, 1, false}, {u'\t', 1, 2, 1, true},
      {u';', 1, 3, 1, false},  {u',', 1, 1, 1, true},  {u'\t', 2, 3, 1, false}, {u';', 2, 1, 1, true},
      {u',', 2, 2, 1, false},  {u';', 0, 1, 2, true},  {u',', 2, 3, 3, true},  {u';', 0, 2, 0, false},
      {u'\t', 2, 1, 0, false},
  };
  for (const TTextCase& c : cases) {
    const std::string label = "separator " + std::to_string(int(c.Separator)) + ", quote " + std::to_string(c.Quote) +
                              ", context " + std::to_string(c.ContextColumn) + ", charset " +
                              std::to_string(c.CharacterSet) + (c.Signature ? ", signature" : "");
    NewCopy();
    const std::string file = Path("out.txt");
    TExporter exporter(&source);
    ASSERT_TRUE(exporter.ExportText(file, c.CharacterSet, c.Signature, c.Separator, c.Quote, c.ContextColumn, true,
                                    TGsProjectLanguages(), 0, filter, false))
        << label;

    auto text = std::make_unique<TTextImportTarget>();
    text->SetImportFileName(file);
    text->Options.Format = static_cast<TGsTextFileFormat>(c.CharacterSet);
    text->Options.Delimiter = static_cast<char>(c.Separator);
    text->Options.Quote = static_cast<TGsQuoteType>(c.Quote);
    using C = TImportTextColumn;
    const C context{C::ckContext, ""};
    std::vector<C> columns;
    // The column list must mirror the order the exporter wrote. ContextColumn 2, for example,
    // gives native, context, de, fr, comment. The comment comes last because the export is asked
    // for it.
    if (c.ContextColumn == 1) columns.push_back(context);
    columns.push_back({C::ckNative, ""});
    if (c.ContextColumn == 2) columns.push_back(context);
    for (int i = 0; i < source.GetLanguageCount(); ++i)
      columns.push_back({C::ckLanguage, source.GetLanguage(i)->GetFullLocaleCode()});
    if (c.ContextColumn == 3) columns.push_back(context);
    columns.push_back({C::ckComment, ""});
    text->Columns = columns;
    Import(std::move(text));
    ExpectSameAsSource(false, label);
  }
}

TEST_F(ExportImportRoundTripTest, TmxExportOfEveryVersionReadsBackStatusesAndNotes) {
  // The import gives the larger of the unit's status and the setting's;
  // with the lowest setting every status comes back as it was.
  options->Settings.ImportStatus = tsNotReady;
  for (int version = 0; version <= 4; ++version) {
    // Five version indexes with two encodings give ten round trips, each with its own copy.
    for (int encoding : {1, 2}) {
      const std::string label = "version index " + std::to_string(version) + ", encoding " + std::to_string(encoding);
      NewCopy();
      const std::string file = Path("out.tmx");
      TExporter exporter(&source);
      ASSERT_TRUE(exporter.ExportTmx(file, version, 0, encoding, 0, "en", "*all*",
                                     kExportTmxComments | kExportTmxContext | kExportTmxStatus, TGsProjectLanguages(),
                                     0, filter, false))
          << label;
      auto tmx = std::make_unique<TTmxImportTarget>();
      tmx->SetImportFileName(file);
      Import(std::move(tmx));
      ExpectSameAsSource(true, label);
    }
  }
}

}  // namespace
}  // namespace gs::testing
