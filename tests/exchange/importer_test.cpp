/*
 * Tests the import of translations into a document and into a translation memory. Some tests build
 * entries by hand and pass them to TImporter::Merge; others write a file to a scratch folder, let
 * an import target read it and hand that target to ImportTarget. Tests that expect written rows
 * scan a target first, because the import fills existing rows, and TImportLanguages ties each
 * source language to a document column. Import targets are moved into the importer, so their file
 * name, options and detected languages are dealt with before that call. The last test covers the
 * registration of the import kinds.
 */
#include "exchange/import/importer.h"

#include <gtest/gtest.h>

#include "exchange/import/import_strings.h"
#include "exchange/import/import_targets.h"
#include "exchange/import_test_support.h"
#include "exchange/memory_double.h"
#include "project/document_test_support.h"
#include "project/model/rows.h"

namespace gs {
namespace {

using testing::AddTestTarget;
using testing::TMemoryDouble;

class ImporterTest : public testing::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The order fixes the column numbers used throughout: de is 0 and fr is 1, as in Languages()
    // and in the default argument of T().
    doc.AddLanguageCode("de");
    doc.AddLanguageCode("fr");
    doc.SetCurrentLanguage(0);
  }

  // Returns the last row with this context, as the walk goes on after a match, and throws when
  // there is none.
  TRow& Row(const WideString& context) {
    TRow* found = nullptr;
    ForEachRow(doc, [&](TRow& row) {
      if (row.GetContext() == context) found = &row;
    });
    if (!found) throw std::runtime_error("no row " + WideToUtf8(context));
    return *found;
  }
  TTranslation& T(const WideString& context, int language = 0) { return *Row(context).GetTranslation(language); }
  static void Set(TTranslation& t, const WideString& value, TTranslationStatus status) {
    // A translation that was never filled may have no value object yet, so one is created before
    // the text is set.
    if (!t.GetValue()) t.CreateValue();
    t.GetValue()->SetAsText(value);
    t.SetStatus(status);
  }
  // A row without a native object reads as empty text.
  static WideString NativeOf(const TRow& row) { return row.GetNative() ? row.GetNative()->GetAsText() : u""; }
  static WideString Value(const TTranslation& t) {
    return t.IsValueEmpty() ? WideString() : t.GetValue()->GetAsText();
  }

  // Import languages de -> column 0, fr -> column 1.
  TImportLanguages Languages() {
    TImportLanguages l;
    // The last argument is the document's language index; other tests pass -1 for a language that
    // is not to be imported.
    l.AddColumn(nullptr, u"de", 0);
    l.AddColumn(nullptr, u"fr", 1);
    return l;
  }
  TImportData& Entry(TImportDatas& datas, const WideString& native, const WideString& context,
                     const WideString& de, int status = 0) {
    // Makes room for de and fr but fills only de, so the fr translation stays blank.
    auto e = std::make_unique<TImportData>(2);
    e->Native = native;
    e->Context = context;
    e->GetTranslation(0).Text = de;
    e->GetTranslation(0).Status = status;
    // The list owns the entry from here on; the returned reference lets a test add comments to it
    // afterwards.
    return *datas.Add(std::move(e));
  }
  // Looks for a part of a line, so the caller need not know what else the log line holds.
  bool LogHas(const std::string& text) const {
    for (const std::string& line : LogLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TDocument doc;
};

TEST_F(ImporterTest, ContextThenValueWritesOneRowByContextAndAnotherByNative) {
  AddTestTarget(doc, u"A", {{u"x", u"Open"}, {u"y", u"Close"}});
  doc.Scan();
  TImportDatas datas;
  // Its context names row x; its native is row y's.
  Entry(datas, u"Close", u"A.x", u"Schliessen");
  TImportOptions options;
  options.Method = imContextFirstThenValue;
  TImportLanguages languages = Languages();
  // The result counts translations written, not entries: one entry gives 2.
  EXPECT_EQ(TImporter::Merge(doc, datas, languages, options), 2);
  EXPECT_EQ(Value(T(u"A.x")), u"Schliessen");
  EXPECT_EQ(Value(T(u"A.y")), u"Schliessen");
  // The entry came with status 0 and is raised to the setting's tsAutoTranslated.
  EXPECT_EQ(T(u"A.y").GetStatus(), tsAutoTranslated);
  EXPECT_TRUE(LogHas("2 translations imported"));
  EXPECT_TRUE(doc.IsModified());

  // By context alone only x would have been found.
  TDocument other;
  other.AddLanguageCode("de");
  AddTestTarget(other, u"A", {{u"x", u"Open"}, {u"y", u"Close"}});
  other.Scan();
  // The same entry merged by context alone reaches A.x only, so the count drops to 1.
  options.Method = imContext;
  EXPECT_EQ(TImporter::Merge(other, datas, languages, options), 1);
}

// When the exact native is not among the entries, the match is tried without the ampersand, the
// closing dots or colon, and line breaks. What was stripped from the ends or marked as accelerator
// is put back around the translation found.
TEST_F(ImporterTest, StrippedAndLineJoinedNativesMatch) {
  AddTestTarget(doc, u"A", {{u"open", u"&Open..."}, {u"dots", u"Open..."}, {u"two", u"Hello\r\n World"}, {u"colon", u"Name:"}});
  doc.Scan();
  TImportDatas datas;
  Entry(datas, u"Open", u"", u"Oeffnen");
  // Stands for the native that has a line break and a space between its two words.
  Entry(datas, u"HelloWorld", u"", u"HalloWelt");
  Entry(datas, u"Name", u"", u"Nom");
  Entry(datas, u"Open...", u"", u"unused");  // the exact native comes first when there is one
  TImportOptions options;
  options.Method = imValue;
  TImportLanguages languages = Languages();
  EXPECT_EQ(TImporter::Merge(doc, datas, languages, options), 4);
  // Found through the entry Open: Oeffnen gets the ampersand and the dots of the row's own native.
  EXPECT_EQ(Value(T(u"A.open")), u"&Oeffnen...");
  // The entry Open... matches exactly and wins over Open, and its text is taken as it is, with no
  // dots added.
  EXPECT_EQ(Value(T(u"A.dots")), u"unused");
  // The line break of the native is not put back; the translation stays in one piece.
  EXPECT_EQ(Value(T(u"A.two")), u"HalloWelt") << WideToUtf8(NativeOf(Row(u"A.two")));
  EXPECT_EQ(Value(T(u"A.colon")), u"Nom:");
  EXPECT_TRUE(LogHas("4 translations imported"));
}

// Each case sets the current translation anew, merges one entry and checks whether the overwrite
// mode let it through.
TEST_F(ImporterTest, OverwriteModesCompareTheStatusTheImportWouldGive) {
  struct Case {
    TImportOverwrite mode;
    TTranslationStatus current;
    // The entry's own status, which counts as at least tsAutoTranslated. Against a current
    // tsTranslated, 0 therefore fails the at-least-equal mode, while 3 passes it, and 5 passes
    // even the greater mode.
    int imported;
    bool written;
  } cases[] = {
      {ioNever, tsNotReady, 5, false},
      {ioAlways, tsReady, 0, true},
      // The import gives at least the setting's tsAutoTranslated.
      {ioGreaterStatus, tsReady, 0, false},
      {ioGreaterStatus, tsBestGuess, 0, true},
      {ioGreaterStatus, tsAutoTranslated, 0, false},
      {ioGreaterStatus, tsTranslated, 5, true},
      {ioAtLeastEqualStatus, tsAutoTranslated, 0, true},
      {ioAtLeastEqualStatus, tsTranslated, 0, false},
      {ioAtLeastEqualStatus, tsTranslated, 3, true},
  };
  AddTestTarget(doc, u"A", {{u"x", u"Open"}});
  doc.Scan();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.mode) + " " + ::testing::PrintToString(c.current) + " " +
                 std::to_string(c.imported));
    // Needed in every round, since a case that was written leaves Neu behind and its status with
    // it.
    Set(T(u"A.x"), u"Alt", c.current);
    TImportDatas datas;
    Entry(datas, u"Open", u"A.x", u"Neu", c.imported);
    TImportOptions options;
    options.Method = imContext;
    options.Overwrite = c.mode;
    TImportLanguages languages = Languages();
    EXPECT_EQ(TImporter::Merge(doc, datas, languages, options), c.written ? 1 : 0);
    EXPECT_EQ(Value(T(u"A.x")), c.written ? u"Neu" : u"Alt");
    if (c.written) {
      // An overwrite leaves the old and the new value in the log, so a replaced text can still be
      // found there.
      EXPECT_TRUE(LogHas("The current German value \"Alt\" of \"A.x\" row was overwritten with \"Neu\"."));
    }
  }
}

// With ioNever a filled translation is kept, and the log shows the value that was turned away with
// the way to let it in.
TEST_F(ImporterTest, NeverOverwriteHintsAndCommentOnlyTranslationCountsAsNotEmpty) {
  AddTestTarget(doc, u"A", {{u"x", u"Open"}, {u"y", u"Save"}});
  doc.Scan();
  Set(T(u"A.x"), u"Alt", tsTranslated);
  // Gives A.y a comment but no value. That is enough to count as filled, so Speichern is not
  // written.
  T(u"A.y").SetComment(u"note");
  TImportDatas datas;
  Entry(datas, u"Open", u"A.x", u"Neu");
  Entry(datas, u"Save", u"A.y", u"Speichern");
  TImportOptions options;
  options.Method = imContext;
  options.Overwrite = ioNever;
  TImportLanguages languages = Languages();
  EXPECT_EQ(TImporter::Merge(doc, datas, languages, options), 0);
  EXPECT_EQ(Value(T(u"A.y")), u"");
  EXPECT_TRUE(LogHas("The current German value of \"A.x\" row is \"Alt\" but the import value is \"Neu\". Turn "
                     "overwrite on to import this value."));
}

// Runs one set of entries twice, first with the default flags, which pass over empty values and
// values equal to the native, then with the flags cleared.
TEST_F(ImporterTest, EmptyAndSameValuesAndTheCommentRules) {
  AddTestTarget(doc, u"A", {{u"x", u"Open"}, {u"y", u"OK"}, {u"z", u"Save"}});
  doc.Scan();
  Row(u"A.z").SetComment(u"mine");
  TImportDatas datas;
  TImportData& x = Entry(datas, u"Open", u"A.x", u"");
  // Belongs to the translation, whose value is empty, so it is dropped; the comment on the next
  // line belongs to the row and is still taken over.
  x.GetTranslation(0).Comment = u"ignored";
  x.Comment = u"row x";
  Entry(datas, u"OK", u"A.y", u"OK");
  TImportData& z = Entry(datas, u"Save", u"A.z", u"Speichern");
  z.Comment = u"theirs";
  z.GetTranslation(0).Comment = u"t";
  TImportOptions options;
  options.Method = imContext;
  // Lets an imported comment replace one that is already there, as mine becomes theirs on A.z.
  options.Comment = icAll;
  TImportLanguages languages = Languages();
  // Only A.z counts: the value for A.x is empty and the one for A.y equals its native.
  EXPECT_EQ(TImporter::Merge(doc, datas, languages, options), 1);
  EXPECT_EQ(T(u"A.x").GetComment(), u"");  // notempty: nothing happens, also to the comment
  EXPECT_EQ(Row(u"A.x").GetComment(), u"row x");
  EXPECT_EQ(Value(T(u"A.y")), u"");        // differs
  EXPECT_EQ(Row(u"A.z").GetComment(), u"theirs");
  EXPECT_EQ(T(u"A.z").GetComment(), u"t");

  // -empty and -same import them.
  options.Flags = TImportFlags();
  options.Comment = icEmpty;
  EXPECT_EQ(TImporter::Merge(doc, datas, languages, options), 1);  // y; x's empty value equals the empty current
  EXPECT_EQ(Value(T(u"A.y")), u"OK");
  // A.z already has its value and comment from the first merge, so the second run changes nothing
  // there.
  EXPECT_EQ(Row(u"A.z").GetComment(), u"theirs");
}

// An exception from the progress handler has to pass through Merge to the caller, and everything
// Merge opened on the way must be closed again.
TEST_F(ImporterTest, CancelStopsTheMergeAndTheTaskEnds) {
  AddTestTarget(doc, u"A", {{u"x", u"Open"}, {u"y", u"Close"}});
  doc.Scan();
  TImportDatas datas;
  Entry(datas, u"Open", u"A.x", u"Oeffnen");
  TImportOptions options;
  TImportLanguages languages = Languages();
  // Throws at the first progress report, so the merge is broken off from inside.
  task.OnProgress = [](TTask&) { throw ECancelException(); };
  EXPECT_THROW(TImporter::Merge(doc, datas, languages, options), ECancelException);
  // Taken off again so that later reports of the shared task do not throw as well.
  task.OnProgress = nullptr;
  // Three things must be undone: the running task, the document's update state and the worker's
  // hold. Any one left over would hinder the next operation on the document.
  EXPECT_FALSE(task.IsRunning());
  EXPECT_FALSE(doc.IsUpdating());
  EXPECT_FALSE(TDocumentWorker::IsDocumentHeld(&doc));
}

// ---------------------------------------------------------------------------
// Import kinds into the project

TEST_F(ImporterTest, CsvGlossaryImportsIntoTheLanguageOfItsFileName) {
  TImportDatas unused;
  AddTestTarget(doc, u"A", {{u"x", u"File"}, {u"y", u"Save"}});
  doc.Scan();
  testing::TScratchDir dir;
  auto csv = std::make_unique<TCsvImportTarget>();
  // The first line is not counted as a translation. The other two differ in separator and quoting,
  // and the last has a field between native and translation, yet Save still pairs with Speichern.
  csv->SetImportFileName(dir.Write("Ge_terms.csv", "en,de\r\n\"File\",\"Datei\"\r\nSave;v;Speichern\r\n"));
  TGsProjectLanguages found;
  // Asked before the import, because the target is moved away below; the beginning Ge of the file
  // name is what yields de.
  csv->DetectImportLanguages(found);
  // An assertion that ends the test, as the next line reads the first element.
  ASSERT_EQ(found.Count(), 1);
  EXPECT_EQ(found.GetLanguage(0)->GetFullLocaleCode(), "de");
  TImporter importer;
  importer.Document = &doc;
  TImportLanguages languages = Languages();
  TImportOptions options;
  // The file carries no contexts, so rows can be found only by their native text.
  options.Method = imValue;
  importer.ImportTarget(std::move(csv), languages, options);
  EXPECT_EQ(Value(T(u"A.x")), u"Datei");
  EXPECT_EQ(Value(T(u"A.y")), u"Speichern");
  EXPECT_TRUE(LogHas("2 translations read"));
  EXPECT_TRUE(LogHas("2 translations imported"));
}

TEST_F(ImporterTest, BrokenCsvRaisesWithFileAndLineAndChangesNothing) {
  AddTestTarget(doc, u"A", {{u"x", u"File"}});
  doc.Scan();
  // Cleared after the scan, so that the check at the end speaks of the import alone.
  doc.SetModified(false);
  testing::TScratchDir dir;
  auto csv = std::make_unique<TCsvImportTarget>();
  const std::string file = dir.Write("de.csv", "h\nFile,Datei\n\"Save,Speichern\n");
  csv->SetImportFileName(file);
  TImporter importer;
  importer.Document = &doc;
  TImportLanguages languages = Languages();
  try {
    importer.ImportTarget(std::move(csv), languages, TImportOptions());
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Value(T(u"A.x")), u"");
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ImporterTest, CsvWithoutLanguageFails) {
  testing::TScratchDir dir;
  auto csv = std::make_unique<TCsvImportTarget>();
  csv->SetImportFileName(dir.Write("x.csv", "h\na,b\n"));
  // With the code emptied the import must still end without an exception. No target was scanned
  // here, so there are no rows to fill.
  csv->LanguageCode.clear();
  TImporter importer;
  importer.Document = &doc;
  TImportLanguages languages = Languages();
  // "x" alone is no language of the file name table but is what the name gives.
  EXPECT_NO_THROW(importer.ImportTarget(std::move(csv), languages, TImportOptions()));
}

// The first two units share the context A.x and the native Open, one bringing de and the other fr;
// the third has no context. Only the third opens with a tuv directly, which the truncation test
// uses to find the place to cut.
const char* kTmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4"><header srclang="en" datatype="plaintext" segtype="sentence" adminlang="en" creationtool="t" creationtoolversion="1" o-tmf="x"/>
<body>
<tu><prop type="context">A.x</prop><prop type="status">rsInUse</prop><note>first</note><tuv xml:lang="en"><seg>Open</seg></tuv><tuv xml:lang="de"><prop type="status">tsReady</prop><seg>Oeffnen</seg></tuv></tu>
<tu><prop type="context">A.x</prop><tuv xml:lang="en"><seg>Open</seg></tuv><tuv xml:lang="fr"><seg>Ouvrir</seg></tuv></tu>
<tu><tuv xml:lang="en"><seg>Close</seg></tuv><tuv xml:lang="de"><seg>Schliessen</seg></tuv></tu>
</body></tmx>
)";

TEST_F(ImporterTest, TmxUnitsWithOneContextUpdateOneEntry) {
  AddTestTarget(doc, u"A", {{u"x", u"Open"}, {u"y", u"Close"}});
  doc.Scan();
  testing::TScratchDir dir;
  auto tmx = std::make_unique<TTmxImportTarget>();
  tmx->SetImportFileName(dir.Write("t.tmx", kTmx));
  EXPECT_EQ(tmx->GetFeatures(), kImportContext | kImportComments | kImportStatuses);
  TImporter importer;
  importer.Document = &doc;
  TImportLanguages languages = Languages();
  // The units tell their texts apart by language; this names the one that holds the native.
  languages.NativeLanguage = u"en";
  TImportOptions options;
  // Needed for this mix: the entry for A.x is found by context, and Close, which has none, by its
  // native.
  options.Method = imContextFirstThenValue;
  importer.ImportTarget(std::move(tmx), languages, options);
  EXPECT_EQ(Value(T(u"A.x")), u"Oeffnen");
  EXPECT_EQ(T(u"A.x").GetStatus(), tsReady);  // the larger of the unit's and the setting's
  EXPECT_EQ(Value(T(u"A.x", 1)), u"Ouvrir");
  EXPECT_EQ(Value(T(u"A.y")), u"Schliessen");
  // Three units make two entries, since the second unit only adds its French text to the entry of
  // the first.
  EXPECT_TRUE(LogHas("2 translations read"));
}

TEST_F(ImporterTest, TruncatedTmxRaisesAndChangesNothing) {
  AddTestTarget(doc, u"A", {{u"x", u"Open"}, {u"y", u"Close"}});
  doc.Scan();
  doc.SetModified(false);
  testing::TScratchDir dir;
  const std::string text(kTmx);
  auto tmx = std::make_unique<TTmxImportTarget>();
  // Cuts the text before the third unit, leaving the enclosing elements open. The first two units
  // are complete, yet nothing of them may reach the document.
  tmx->SetImportFileName(dir.Write("t.tmx", text.substr(0, text.find("<tu><tuv"))));
  TImporter importer;
  importer.Document = &doc;
  TImportLanguages languages = Languages();
  EXPECT_THROW(importer.ImportTarget(std::move(tmx), languages, TImportOptions()), XMLException);
  EXPECT_EQ(Value(T(u"A.x")), u"");
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ImporterTest, TextFileColumnsAndAnEmptyNativeColumn) {
  AddTestTarget(doc, u"A", {{u"x", u"Open"}, {u"y", u"Close"}});
  doc.Scan();
  testing::TScratchDir dir;
  auto text = std::make_unique<TTextImportTarget>();
  // Fields are separated by tabs. The first line is dropped as a comment, and the last one starts
  // with a tab, so its native field is empty.
  text->SetImportFileName(dir.Write("t.txt", "# comment\nOpen\tA.x\tOeffnen\tOuvrir\n\tA.y\tSchliessen\tFermer\n"));
  text->Options.CommentPrefix = u"#";
  using C = TImportTextColumn;
  // Follows the order of the fields in the file: native, context, de, fr.
  text->Columns = {{C::ckNative, ""}, {C::ckContext, ""}, {C::ckLanguage, "de"}, {C::ckLanguage, "fr"}};
  // Features follow from the columns given: there is a context column here, but none for comments
  // or statuses.
  EXPECT_EQ(text->GetFeatures(), kImportContext);
  TImporter importer;
  importer.Document = &doc;
  TImportLanguages languages = Languages();
  TImportOptions options;
  // Matching by context lets the second line reach A.y although the native read for it is not
  // Close.
  options.Method = imContext;
  importer.ImportTarget(std::move(text), languages, options);
  EXPECT_EQ(Value(T(u"A.x")), u"Oeffnen");
  EXPECT_EQ(Value(T(u"A.x", 1)), u"Ouvrir");
  // The empty native takes the first language column; the translations start at the second.
  EXPECT_EQ(Value(T(u"A.y")), u"");
  EXPECT_EQ(Value(T(u"A.y", 1)), u"Fermer");
}

TEST_F(ImporterTest, GsdDictionaryImportsEveryLanguage) {
  AddTestTarget(doc, u"A", {{u"x", u"File"}});
  doc.Scan();
  testing::TGsdBuilder b;
  // Numbers and UTF-16 text are then stored high byte first, so the reader has to go by the byte
  // order noted in the header.
  b.BigEndian = true;
  // The first language is the native one; the others stand in the order of the translations within
  // each entry.
  b.Languages = {{9, "en", 1, "US", 1252, "English", 0}, {7, "de", 0, "", 1252, "German", 0},
                 {12, "fr", 0, "", 1252, "French", 0}};
  b.Entries = {{u"File", u"Datei", u"Fichier"}};
  testing::TScratchDir dir;
  auto gsd = std::make_unique<TGsdImportTarget>();
  gsd->SetImportFileName(dir.Write("d.gsd", b.Build()));
  TGsProjectLanguages natives, found;
  // Native and import languages are asked for separately: one en_US on one side, de and fr on the
  // other. Both must happen before the target is moved into the importer.
  gsd->DetectNativeLanguages(natives);
  gsd->DetectImportLanguages(found);
  ASSERT_EQ(natives.Count(), 1);
  // Language and country are joined with an underscore; a record without a country gives the bare
  // language, as fr shows.
  EXPECT_EQ(natives.GetLanguage(0)->GetFullLocaleCode(), "en_US");
  ASSERT_EQ(found.Count(), 2);
  EXPECT_EQ(found.GetLanguage(1)->GetFullLocaleCode(), "fr");
  TImporter importer;
  importer.Document = &doc;
  TImportLanguages languages = Languages();
  TImportOptions options;
  options.Method = imValue;
  importer.ImportTarget(std::move(gsd), languages, options);
  EXPECT_EQ(Value(T(u"A.x")), u"Datei");
  EXPECT_EQ(Value(T(u"A.x", 1)), u"Fichier");
}

// Imports an already translated copy of a target. The copy's strings are matched to the project's
// by the part of the context after the target name, so the different name A_de does no harm.
TEST_F(ImporterTest, LocalizedFileIsScannedAndMatchedByRelativeContext) {
  testing::TDocTestTarget* project = AddTestTarget(doc, u"A", {{u"x", u"Open"}, {u"y", u"Close"}, {u"z", u"OK"}});
  doc.Scan();
  Set(T(u"A.y"), u"Zu", tsReady);
  auto localized = std::make_unique<testing::TDocTestTarget>();
  localized->SetName(u"A_de");
  // The last key has no counterpart in the project's target.
  localized->Strings = {{u"x", u"Oeffnen"}, {u"y", u"Schliessen"}, {u"z", u"OK"}, {u"w", u"extra"}};
  TImporter importer;
  importer.Document = &doc;
  // The last argument is the document's language index. It decides where the texts go, so they
  // land in fr although the copy is named A_de.
  importer.ImportFromTarget(std::move(localized), *project, 1);
  EXPECT_EQ(Value(T(u"A.x", 1)), u"Oeffnen");
  EXPECT_EQ(T(u"A.x", 1).GetStatus(), tsAutoTranslated);
  EXPECT_EQ(Value(T(u"A.y", 1)), u"Schliessen");  // the other language's translation does not matter
  EXPECT_EQ(Value(T(u"A.z", 1)), u"");            // equal to the native
  EXPECT_EQ(Value(T(u"A.x", 0)), u"");

  // The options' status rule keeps a reviewed translation.
  Set(T(u"A.x", 1), u"Offen", tsReady);
  auto again = std::make_unique<testing::TDocTestTarget>();
  again->Strings = {{u"x", u"Oeffnen"}};
  // The imported text would get tsAutoTranslated, as in the first call, and that does not beat the
  // tsReady of the existing value.
  importer.ImportFromTarget(std::move(again), *project, 1);
  EXPECT_EQ(Value(T(u"A.x", 1)), u"Offen");
}

// Without an explicit target, ImportTarget looks in the document for one of the same class and
// uses the import language that has a document column.
TEST_F(ImporterTest, ImportTargetSendsALocalizedFileToTheTargetOfItsKind) {
  AddTestTarget(doc, u"A", {{u"x", u"Open"}});
  doc.Scan();
  auto localized = std::make_unique<testing::TDocTestTarget>();
  localized->Strings = {{u"x", u"Ouvrir"}};
  TImporter importer;
  importer.Document = &doc;
  TImportLanguages languages;
  // Having no document column, de is passed over, and the file's texts go to fr at index 1.
  languages.AddColumn(nullptr, u"de", -1);
  languages.AddColumn(nullptr, u"fr", 1);
  importer.ImportTarget(std::move(localized), languages, TImportOptions());
  EXPECT_EQ(Value(T(u"A.x", 1)), u"Ouvrir");
  auto other = std::make_unique<testing::TDocOtherTarget>();
  // The document holds no target of this class, so there is nothing to match the file with and the
  // import is refused.
  EXPECT_THROW(importer.ImportTarget(std::move(other), languages, TImportOptions()), Exception);
}

TEST_F(ImporterTest, RepositoryTranslationsGoToTheImportLanguageOfTheirIndex) {
  AddTestTarget(doc, u"A", {{u"x", u"Open"}});
  doc.Scan();
  testing::TScratchDir dir;
  auto btr = std::make_unique<TBorlandTrImportTarget>();
  // The locales are written country first, so US en is reported as en_US. The quotes around the
  // original are part of the notation and are removed before it is compared with Open.
  btr->SetImportFileName(dir.Write("r.xml", "<R><HEAD><BASE-LOCALE>US en</BASE-LOCALE><TARGET-LOCALE>FR fr</TARGET-LOCALE>"
                                            "<TARGET-LOCALE>DE de</TARGET-LOCALE></HEAD><STRING><ORIGINAL>'Open'"
                                            "</ORIGINAL><TRANSLATION>Ouvrir</TRANSLATION><TRANSLATION>Oeffnen"
                                            "</TRANSLATION></STRING></R>"));
  TGsProjectLanguages natives, found;
  btr->DetectNativeLanguages(natives);
  btr->DetectImportLanguages(found);
  ASSERT_EQ(found.Count(), 2);
  EXPECT_EQ(natives.GetLanguage(0)->GetFullLocaleCode(), "en_US");
  // Import language i - 1 for the i-th target locale: fr is skipped here.
  TImportLanguages languages;
  languages.AddColumn(nullptr, u"fr_FR", -1);
  // The second target locale is the document's column 0, so the position in the file and the index
  // in the document differ.
  languages.AddColumn(nullptr, u"de_DE", 0);
  TImporter importer;
  importer.Document = &doc;
  TImportOptions options;
  options.Method = imValue;
  importer.ImportTarget(std::move(btr), languages, options);
  // The second translation belongs to the second import language and is written; Ouvrir, whose
  // language has index -1, is left out.
  EXPECT_EQ(Value(T(u"A.x")), u"Oeffnen");
  EXPECT_EQ(Value(T(u"A.x", 1)), u"");
}

// A line with a native and a context but no translation is nothing to import, and the run still
// ends normally with a count of zero.
TEST_F(ImporterTest, TextFileWithoutLanguageColumnsGivesNoEntries) {
  testing::TScratchDir dir;
  auto text = std::make_unique<TTextImportTarget>();
  text->SetImportFileName(dir.Write("t.txt", "Open\tA.x\n"));
  text->Columns = {{TImportTextColumn::ckNative, ""}, {TImportTextColumn::ckContext, ""}};
  TImporter importer;
  importer.Document = &doc;
  TImportLanguages languages = Languages();
  importer.ImportTarget(std::move(text), languages, TImportOptions());
  EXPECT_TRUE(LogHas("0 translations read"));
}

// ---------------------------------------------------------------------------
// Into a memory

TEST_F(ImporterTest, DocumentIntoMemorySkipsDisabledRowsAndEqualTranslations) {
  // Each row stands for one outcome: x is stored, y is skipped as disabled, and z is skipped
  // because its translation equals the native.
  AddTestTarget(doc, u"A", {{u"x", u"Open"}, {u"y", u"Close"}, {u"z", u"OK"}});
  doc.Scan();
  Set(T(u"A.x"), u"Oeffnen", tsTranslated);
  Set(T(u"A.y"), u"Schliessen", tsTranslated);
  Row(u"A.y").SetEnabled(false);
  Set(T(u"A.z"), u"OK", tsTranslated);
  TMemoryDouble memory;
  TImporter::ImportDocumentIntoMemory(memory, doc);
  ASSERT_EQ(memory.Pairs.size(), 1u);
  EXPECT_EQ(memory.Pairs[0].Translation, u"Oeffnen");
  EXPECT_EQ(memory.Pairs[0].TranslationCode, "de");
  // Progress counts the skipped rows too, so it ends at 3 of 3 although only one pair was stored.
  EXPECT_EQ(memory.Progress.back(), (std::pair<std::int64_t, std::int64_t>(3, 3)));
  EXPECT_EQ(memory.Documents, 1);
  // The memory was given one document for the whole run, and it must be let go at the end.
  EXPECT_FALSE(memory.HasDocument());
}

TEST_F(ImporterTest, ImportIntoMemoryLogsEngineErrorsAndPutsTheHandlerBack) {
  testing::TScratchDir dir;
  TMemoryDouble memory;
  memory.Language = "en";
  // Makes the double report an error for this translation, so one of the file's pairs cannot be
  // stored.
  memory.FailOn = u"Speichern";
  bool oldHandlerCalled = false;
  // Stands for a handler that the memory's owner installed before the import.
  memory.SetErrorHandler([&](const WideString&) { oldHandlerCalled = true; });
  auto csv = std::make_unique<TCsvImportTarget>();
  csv->SetImportFileName(dir.Write("de.csv", "h\nFile,Datei\nSave,Speichern\nen,en\n"));
  TImporter importer;
  // With Memory set and no Document, the pairs go to the translation memory instead of rows.
  importer.Memory = &memory;
  // No columns are needed here: the translation code comes out as de, like the file name, and the
  // native code as the memory's own en.
  TImportLanguages languages;
  importer.ImportTarget(std::move(csv), languages, TImportOptions());
  ASSERT_EQ(memory.Pairs.size(), 1u);  // en,en is equal and passed over by the memory
  EXPECT_EQ(memory.Pairs[0].NativeCode, "en");
  EXPECT_EQ(memory.Pairs[0].TranslationCode, "de");
  EXPECT_EQ(memory.DocumentName, u"de.csv");
  // During the import the errors go to the log through a handler of the import's own, so the
  // earlier one stays silent.
  EXPECT_FALSE(oldHandlerCalled);
  EXPECT_TRUE(LogHas("Translation memory: cannot store Speichern"));
  EXPECT_TRUE(LogHas("1 translations could not be added to the translation memory"));
  // The failed pair is also counted as an error of the task, while the import itself ends without
  // an exception.
  EXPECT_GE(task.GetErrors(), 1);
  ASSERT_TRUE(memory.GetErrorHandler());
  // Calls whatever handler the memory has now; the flag proves that it is the earlier one again.
  memory.GetErrorHandler()(u"later");
  EXPECT_TRUE(oldHandlerCalled);
}

// ---------------------------------------------------------------------------
// Registration

TEST(ImportTargetFactoryTest, SevenKindsInOrderAndASecondRegistrationIsRefused) {
  RegisterImportTargets();
  TImportTargetFactory* factory = TImportTargetFactory::Instance();
  ASSERT_NE(factory, nullptr);
  // The count is fixed first, as the checks below read the classes at indexes 0, 3 and 6.
  ASSERT_EQ(factory->Count(), 7);
  EXPECT_STREQ(factory->GetClass(0)->Name, "TProjectImportTarget");
  EXPECT_STREQ(factory->GetClass(6)->Name, "TFieldImportTarget");
  try {
    // The class is already in the list, so this must throw and leave the count at 7.
    RegisterImportTarget<TCsvImportTarget>();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Import target TCsvImportTarget has allready been registered");
  }
  EXPECT_EQ(factory->Count(), 7);
  // An entry of the factory can make an object of its kind; index 3 is the CSV one.
  EXPECT_EQ(factory->GetClass(3)->Create()->GetKindName(), u"Comma Separated Values file");
}

}  // namespace
}  // namespace gs
