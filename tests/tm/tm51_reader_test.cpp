// Copying a version-5.1 memory, made by the fixture below in the embedded
// engine, into a current memory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "db/sqlite_provider.h"
#include "foundation/objects.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm51_reader.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// A 5.1 memory: its four tables, in the form with locale columns or with
// the older language and country columns.
class T51Memory {
 public:
  T51Memory(const fs::path& folder, bool localeColumns)
      : db_(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false), locales_(localeColumns) {
    // The folder must exist before Open makes the database file in it; building db_ in the
    // initializer list does not need it yet. The check is an EXPECT because a fatal ASSERT cannot
    // be used in a constructor.
    fs::create_directories(folder);
    EXPECT_TRUE(db_.Open());
    db_.ExecuteSQL(
        "CREATE TABLE GSIMPORT (Id INTEGER, Created DOUBLE, AuthorId INTEGER, Changed DOUBLE, SourceType INTEGER, "
        "SourceName VARCHAR(200), Description VARCHAR(200))");
    // The INSERT statements below name no columns, so their values must follow this order. There
    // are 11 columns in the locale form and 13 in the older one, where each locale is split in
    // two.
    db_.ExecuteSQL(std::string("CREATE TABLE GSTRANSLATION (Id INTEGER, Created DOUBLE, AuthorId INTEGER, ") +
                   "Changed DOUBLE, NativeId INTEGER, TranslatedValue VARCHAR(200), " +
                   (localeColumns ? "SourceLocale VARCHAR(20), TargetLocale VARCHAR(20), "
                                  : "SourceLanguage VARCHAR(5), SourceCountry VARCHAR(5), TargetLanguage VARCHAR(5), "
                                    "TargetCountry VARCHAR(5), ") +
                   "Status INTEGER, Definition VARCHAR(200), Notes VARCHAR(200))");
    db_.ExecuteSQL("CREATE TABLE GSNATIVE (Id INTEGER, Created DOUBLE, NativeValue VARCHAR(200))");
    db_.ExecuteSQL("CREATE TABLE GSTRANSLATIONIMPORT (TranslationId INTEGER, ImportId INTEGER)");
  }
  // The tests keep this object in an inner block, so the database is closed before they read its
  // file or hand the folder to the reader.
  ~T51Memory() { db_.Close(); }

  void Import(int id, const WideString& name, const WideString& description = u"") {
    Run("INSERT INTO GSIMPORT VALUES (:A, 0, 1, 0, 1, :B, :C)",
        {TGsValue::Integer(id), TGsValue::Wide(name), TGsValue::Wide(description)});
  }
  void Native(int id, const WideString& text) {
    Run("INSERT INTO GSNATIVE VALUES (:A, 0, :B)", {TGsValue::Integer(id), TGsValue::Wide(text)});
  }
  // Adds the translation and its link to an import. Neither id is checked against the other
  // tables, so a test can also make a link to an import that does not exist.
  void Translation(int id, int nativeId, int importId, const std::string& source, const std::string& target,
                   const WideString& text) {
    if (locales_) {
      Run("INSERT INTO GSTRANSLATION VALUES (:A, 0, 1, 0, :B, :C, :D, :E, 2, '', '')",
          {TGsValue::Integer(id), TGsValue::Integer(nativeId), TGsValue::Wide(text), TGsValue::Text(source),
           TGsValue::Text(target)});
    } else {
      // Splits a code at the underscore: "de_DE" gives language "de" and country "DE". Without an
      // underscore, find returns npos, so "en" is kept whole as the language and the country is
      // empty.
      auto part = [](const std::string& code, bool country) {
        const std::size_t bar = code.find('_');
        return TGsValue::Text(country ? (bar == std::string::npos ? "" : code.substr(bar + 1)) : code.substr(0, bar));
      };
      Run("INSERT INTO GSTRANSLATION VALUES (:A, 0, 1, 0, :B, :C, :D, :E, :F, :G, 2, '', '')",
          {TGsValue::Integer(id), TGsValue::Integer(nativeId), TGsValue::Wide(text), part(source, false),
           part(source, true), part(target, false), part(target, true)});
    }
    Run("INSERT INTO GSTRANSLATIONIMPORT VALUES (:A, :B)", {TGsValue::Integer(id), TGsValue::Integer(importId)});
  }
  TGsDatabase& Database() { return db_; }

 private:
  // Binds by position: values[0] goes to :A, values[1] to :B and so on, so the list must follow
  // the order of the markers in the statement.
  void Run(const std::string& sql, const TGsValues& values) {
    auto q = db_.CreateQuery(sql, false);
    for (std::size_t i = 0; i < values.size(); ++i) q->Param(static_cast<int>(i)).Value = values[i];
    q->ExecSQL();
  }
  TGsDatabase db_;
  bool locales_;
};

class Tm51ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLanguageStemmers();
    SetUserInterface(&ui_);
    // The target memory and the old one are made in separate subfolders of this folder, so
    // TearDown removes both at once.
    folder_ = testing_tools::MakeUniqueTestDir("tm51-");
    TGsDatabase target(dtDBISAM, "", Utf8ToWide((folder_ / "target").string()), u"", u"", u"", u"", false);
    tm_ = CreateTranslationMemory("en", nullptr, target, tmoFuzzy, true);
    ASSERT_TRUE(tm_);
    WideString n, p;
    ASSERT_TRUE(tm_->Login(n, p, false));
  }
  void TearDown() override {
    // The memory goes first, while the scripted interface is still set and its files still exist.
    // The removal takes an error code, so a folder that cannot be deleted does not throw out of
    // TearDown.
    tm_.reset();
    SetUserInterface(nullptr);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Looks a text up from native to target and returns the translation, or an empty string when the
  // callback is not reached. The callback keeps one match and returns false to end the search. The
  // language set here stays set on tm_ afterwards.
  WideString Found(const WideString& text, const AnsiString& target, const AnsiString& native = "en") {
    tm_->SetLanguage(native);
    WideString found;
    tm_->Translate(
        text, target, fmtPercentage, 1.0, tmsInvalid, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject&, const TTmSegmentObject& t, double) {
          found = t.SegmentDisplayText();
          return false;
        },
        false, false);
    return found;
  }
  std::vector<WideString> Documents() {
    std::vector<WideString> names;
    tm_->Enumerate("TTmDocumentObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& r) {
      // The cast relies on the class name passed to Enumerate, which asks for document records
      // alone.
      names.push_back(static_cast<TTmDocumentObject&>(r).Name);
      return true;
    });
    return names;
  }

  TScriptedUserInterface ui_;
  fs::path folder_;
  TTmPtr tm_;
};

TEST_F(Tm51ReaderTest, AnEmbeddedMemoryIsCopiedFromATemporaryCopyAndLeftAsItWas) {
  const fs::path source = folder_ / "old";
  {
    T51Memory old(source, true);
    old.Import(1, u"setup.rc", u"the installer");
    old.Native(10, u"Open the file");
    old.Native(11, u"Cancel");
    old.Native(12, u"Same");
    old.Translation(100, 10, 1, "en_US", "de_DE", u"Datei \u00f6ffnen");
    old.Translation(101, 11, 1, "en_US", "fr_FR", u"Annuler");
    old.Translation(102, 12, 1, "en_US", "en_US", u"Same");  // same locales: skipped
    EXPECT_TRUE(IsTm51Database(old.Database()));
  }
  // Taken after the fixture has closed the database and before the import, so the comparison below
  // covers just what the reader did to the file.
  const std::string before = testing_tools::ReadFileBytes(source / kSqliteDatabaseFile);
  const fs::path temp = folder_ / "tmp";
  fs::create_directories(temp);
  const char* oldTemp = std::getenv("TMPDIR");
  // The value is copied, since the pointer from getenv may no longer be valid once setenv has
  // changed the variable. Later oldTemp is tested for null only, to choose between restoring and
  // unsetting.
  const std::string savedTemp = oldTemp ? oldTemp : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  std::vector<WideString> texts;
  bool copied = false;
  TTm51Reader reader;
  // The copy can be seen only while the import runs, because its folder must be gone afterwards.
  // So each progress call searches the temporary folder for a subfolder holding a database file,
  // and copied stays true once one was found.
  reader.OnProgress = [&](TTm51Reader&, const WideString& text, int, int) {
    texts.push_back(text);
    for (const auto& entry : fs::directory_iterator(temp))
      copied = copied || fs::exists(entry.path() / kSqliteDatabaseFile);
    return true;
  };
  TGsDatabase old(dtDBISAM, "", Utf8ToWide(source.string()), u"", u"", u"", u"", false);
  reader.Import(old, *tm_);
  // Put back before the checks, because the ASSERT below leaves the test at once and later tests
  // would otherwise run with a deleted temporary folder.
  if (oldTemp) ::setenv("TMPDIR", savedTemp.c_str(), 1); else ::unsetenv("TMPDIR");
  EXPECT_TRUE(copied) << "the memory is read from a copy";
  EXPECT_EQ(testing_tools::ReadFileBytes(source / kSqliteDatabaseFile), before);
  // (The runtime folder of the memory's locks may be made there too.)
  for (const auto& entry : fs::directory_iterator(temp))
    EXPECT_NE(entry.path().filename().string().rfind("gs-tm51-", 0), 0u) << "left behind: " << entry.path();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], u"Please wait, preparing to import..");
  EXPECT_EQ(WideToUtf8(texts[1]).rfind("Now importing ", 0), 0u);
  // The old rows have "en_US" as their source, so the lookup passes that instead of the helper's
  // default "en".
  EXPECT_EQ(Found(u"Open the file", "de_DE", "en_US"), u"Datei \u00f6ffnen");
  EXPECT_EQ(Found(u"Cancel", "fr_FR", "en_US"), u"Annuler");
  EXPECT_EQ(Found(u"Same", "en_US", "en_US"), u"");
  EXPECT_EQ(Documents(), std::vector<WideString>{u"setup.rc"});
  TGsDatabase current(dtDBISAM, "", Utf8ToWide((folder_ / "target").string()), u"", u"", u"", u"", false);
  EXPECT_FALSE(IsTm51Database(current));
}

TEST_F(Tm51ReaderTest, OlderColumnsAnExistingDocumentAndAStopAfterTheFirstRow) {
  // The target already has a document with the name of import 1, so the import has to attach its
  // translation to that one instead of adding another.
  ASSERT_TRUE(tm_->AddDocument(u"setup.rc", "en", u"kept", 0));
  {
    T51Memory old(folder_ / "old", false);
    old.Import(1, u"setup.rc");
    old.Import(2, u"unused.rc");  // no translation: no document
    old.Native(10, u"Yes");
    old.Native(11, u"No");
    old.Translation(100, 10, 1, "en", "de_DE", u"Ja");
    old.Translation(101, 11, 1, "en", "de_DE", u"Nein");
  }
  TTm51Reader reader;
  int rows = 0;
  reader.OnProgress = [&](TTm51Reader&, const WideString& text, int position, int total) {
    // Calls with a text are messages and let the import go on. A call with an empty text reports a
    // row, here 1 of 2, and returning false from it ends the copy. That row is still kept: "Ja" is
    // found below and "Nein" is not.
    if (!text.empty()) return true;
    ++rows;
    EXPECT_EQ(position, 1);
    EXPECT_EQ(total, 2);
    return false;
  };
  TGsDatabase old(dtDBISAM, "", Utf8ToWide((folder_ / "old").string()), u"", u"", u"", u"", false);
  reader.Import(old, *tm_);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(Found(u"Yes", "de_DE"), u"Ja");
  EXPECT_EQ(Found(u"No", "de_DE"), u"") << "the copy stopped after the first row";
  EXPECT_EQ(Documents(), std::vector<WideString>{u"setup.rc"}) << "the document of that name is reused";
}

TEST_F(Tm51ReaderTest, WithoutAnImportThatHasATranslationNothingIsCopied) {
  {
    T51Memory old(folder_ / "old", true);
    // The import and the native text exist, but no row links a translation to the import, so the
    // reader returns normally and makes no document.
    old.Import(1, u"setup.rc");
    old.Native(10, u"Yes");
  }
  TTm51Reader reader;
  TGsDatabase old(dtDBISAM, "", Utf8ToWide((folder_ / "old").string()), u"", u"", u"", u"", false);
  reader.Import(old, *tm_);
  EXPECT_TRUE(Documents().empty());
}

TEST_F(Tm51ReaderTest, ATranslationOfAnImportWithoutLocaleStopsWithAListError) {
  {
    T51Memory old(folder_ / "old", true);
    old.Import(1, u"setup.rc");
    old.Import(2, u"other.rc");
    old.Native(10, u"Yes");
    old.Native(11, u"No");
    // Gives import 1 a translation from which its locales can be taken; import 2 gets none.
    old.Translation(100, 10, 1, "en", "de", u"Ja");
    // A translation linked to import 2 that the map lacks: its first link
    // is to import 1, so import 2 finds no translation of its own.
    old.Translation(101, 11, 7, "en", "de", u"Nein");
  }
  TTm51Reader reader;
  TGsDatabase old(dtDBISAM, "", Utf8ToWide((folder_ / "old").string()), u"", u"", u"", u"", false);
  // The 7 in the message is the import id of the second link, which has no row in GSIMPORT. The
  // missing import thus ends the copy with an exception instead of being skipped.
  auto e = testing_tools::ExpectThrows<EListError>([&] { reader.Import(old, *tm_); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), u"List index out of bounds (7)");
}

}  // namespace
}  // namespace gs
