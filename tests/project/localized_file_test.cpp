// Naming of localized files: locale codes of every coding, the folder rules
// and the kinds, refused language codes and the translate-only check.
#include "project/targets/localized_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/unicode.h"
#include "project/document/document.h"
#include "tools/test_files.h"

namespace gs {
namespace {

std::unique_ptr<TGsProjectLanguage> Lang(const AnsiString& language, const AnsiString& country = {},
                                         TGsScriptIndex script = kScriptDefault, const AnsiString& variant = {}) {
  auto result = TGsProjectLanguage::CreateFromParts(language, script, country);
  if (!variant.empty()) result->SetVariant(variant);
  return result;
}

TEST(LocalizedFileLocaleCode, EveryCodingFollowsItsRules) {
  struct Case {
    AnsiString language, country;
    TGsScriptIndex script;
    AnsiString variant;
    TLocalizedFileCoding coding;
    AnsiString separator;
    AnsiString expected;
  };
  const Case cases[] = {
      {"de", "DE", 0, "", lfcIso, "", "de_DE"},
      {"de", "", 0, "", lfcIso, "", "de"},
      {"de", "DE", 0, "", lfcIso, "-", "de-DE"},
      {"de", "DE", 0, "", lfcGlossant, "", "de_DE"},
      {"de", "", 0, "", lfcGlossant, "", "de"},
      // The script stands only when it is not the code's default.
      {"sr", "YU", kScriptLatin, "", lfcGlossant, "", "sr_YU.lat"},
      {"sr", "YU", kScriptCyrillic, "", lfcGlossant, "", "sr_YU"},
      // Two variants of one locale keep apart.
      {"no", "NO", 0, "NYNORSK", lfcGlossant, "", "no_NO_NYNORSK"},
      {"de", "DE", 0, "", lfcNet, "", "de-DE"},
      {"de", "DE", 0, "", lfcNet, "_", "de_DE"},
      {"zh", "", kScriptChineseSimplified, "", lfcNet, "", "zh-CHS"},
      {"zh", "", kScriptChineseTraditional, "", lfcNet, "", "zh-CHT"},
      {"zh", "TW", kScriptChineseTraditional, "", lfcNet, "", "zh-TW"},
      {"no", "NO", 0, "NYNORSK", lfcNet, "", "nn-NO"},
      {"no", "NO", 0, "", lfcNet, "", "nb-NO"},
      {"no", "", 0, "", lfcNet, "", "no"},
      {"sh", "", kScriptCyrillic, "", lfcNet, "", "sr-SP-Cyrl"},
      {"sh", "YU", kScriptLatin, "", lfcNet, "", "sr-SP-Latn"},
      {"sh", "HR", kScriptLatin, "", lfcNet, "", "hr-HR"},
      {"uz", "UZ", kScriptLatin, "", lfcNet, "", "uz-UZ-Latn"},
      {"uz", "", kScriptLatin, "", lfcNet, "", "uz"},
      {"uz", "UZ", kScriptCyrillic, "", lfcNet, "", "uz-UZ-Cyrl"},
      {"az", "AZ", kScriptCyrillic, "", lfcNet, "", "az-AZ-Cyrl"},
      {"az", "AZ", kScriptLatin, "", lfcNet, "", "az-AZ-Latn"},
      // Only the separator after the language follows the setting.
      {"az", "AZ", kScriptLatin, "", lfcNet, "_", "az_AZ-Latn"},
      // Windows: the locale's abbreviation; a language without country
      // takes the language-only form (the last letter dropped), which every
      // locale of the language falls back to, except Chinese, whose scripts
      // differ in that letter.
      {"de", "DE", 0, "", lfcWindows, "", "DEU"},
      {"de", "", 0, "", lfcWindows, "", "DE"},
      {"fr", "CA", 0, "", lfcWindows, "", "FRC"},
      {"fr", "", 0, "", lfcWindows, "", "FR"},
      {"pt", "BR", 0, "", lfcWindows, "", "PTB"},
      {"pt", "", 0, "", lfcWindows, "", "PT"},
      {"zh", "TW", kScriptChineseTraditional, "", lfcWindows, "", "CHT"},
      {"zh", "", kScriptChineseTraditional, "", lfcWindows, "", "CHT"},
      {"zh", "", kScriptChineseSimplified, "", lfcWindows, "", "CHS"},
      {"sr", "SP", kScriptCyrillic, "", lfcWindows, "", "SRB"},
      {"sr", "SP", kScriptLatin, "", lfcWindows, "", "SRL"},
      {"sr", "", kScriptLatin, "", lfcWindows, "", "SR"},
      {"no", "NO", 0, "NYNORSK", lfcWindows, "", "NON"},
      {"es", "ES", 0, "MOD", lfcWindows, "", "ESN"},
      // No abbreviation on the platform: no locale part of its own.
      {"ts", "", 0, "", lfcWindows, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + "_" + c.country + " " + c.variant + " coding " + std::to_string(c.coding));
    auto language = Lang(c.language, c.country, c.script, c.variant);
    EXPECT_EQ(TLocalizedFile::LocaleCode(*language, c.coding, c.separator), c.expected);
  }
}

TEST(LocalizedFileLocaleCode, ChineseKeepsItsLastLetterUnderWindowsCoding) {
  auto chinese = Lang("zh", "", kScriptChineseSimplified);
  AnsiString code = TLocalizedFile::LocaleCode(*chinese, lfcWindows, "");
  ASSERT_EQ(code.size(), 3u) << code;
  auto german = Lang("de");
  EXPECT_EQ(TLocalizedFile::LocaleCode(*german, lfcWindows, "").size(), 2u);
}

TEST(LocalizedFileLocaleCode, CodesThatWouldLeaveTheirFolderAreRefused) {
  struct Case {
    AnsiString language, country, variant;
  };
  // Only the program's own coding writes the variant.
  const Case cases[] = {{"..", "", ""}, {"de", "../x", ""}, {"de", "a\\b", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + "|" + c.country + "|" + c.variant);
    TGsProjectLanguage language;
    language.Language = c.language;
    language.Country = c.country;
    language.Variant = c.variant;
    for (TLocalizedFileCoding coding : {lfcGlossant, lfcIso, lfcNet}) {
      EXPECT_THROW(TLocalizedFile::LocaleCode(language, coding, ""), ELocalizedFileError);
      EXPECT_THROW(TLocalizedFile::MakeFileName("/p/a.txt", &language, "all", false, "/p/out", "/p", "", "",
                                                coding, lfkBundle),
                   ELocalizedFileError);
    }
  }
  TGsProjectLanguage variant;
  variant.Language = "de";
  variant.Country = "DE";
  variant.Variant = "a/b";
  EXPECT_THROW(TLocalizedFile::LocaleCode(variant, lfcGlossant, ""), ELocalizedFileError);
  try {
    TGsProjectLanguage language;
    language.Language = "..";
    TLocalizedFile::LocaleCode(language, lfcIso, "");
  } catch (const ELocalizedFileError& e) {
    EXPECT_EQ(e.Message(), u"The language code \"..\" cannot be used in a file or folder name.");
  }
}

// The whole path for the input /app/res/strings.txt with the base folder
// /app/res.
std::string Name(const TGsProjectLanguage* language, int preset, const std::string& file = "/app/res/strings.txt",
                 const std::string& outputDir = "/app/out", const std::string& baseDir = "/app/res") {
  const TLocalizedFileData& p = LocalizedFilePreset(preset);
  return TLocalizedFile::MakeFileName(file, language, "all", false, outputDir, baseDir, p.CountrySeparator,
                                      p.LocaleSeparator, p.Coding, p.Kind);
}

TEST(LocalizedFileNaming, PresetsNameTheOutputs) {
  auto german = Lang("de", "DE");
  struct Case {
    int preset;
    const char* expected;
  };
  const Case cases[] = {
      {0, "/app/out/de_DE/strings.txt"}, {1, "/app/out/strings_de_DE.txt"}, {2, "/app/out/de-DE/strings.txt"},
      {3, "/app/out/strings.de-DE.txt"}, {4, "/app/out/strings_de-DE.txt"}, {5, "/app/out/strings.DEU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    EXPECT_EQ(Name(german.get(), c.preset), c.expected);
  }
  EXPECT_EQ(Name(nullptr, 0), "/app/out/all/strings.txt");
  EXPECT_EQ(Name(german.get(), 0, "/app/res/dlg/main.txt"), "/app/out/dlg/de_DE/main.txt");
}

TEST(LocalizedFileNaming, EveryKindWithEveryCoding) {
  auto german = Lang("de", "DE");
  const char* expected[kLocalizedFileKindCount][kLocalizedFileCodingCount] = {
      {"/o/de_DE/a.txt", "/o/de_DE/a.txt", "/o/de-DE/a.txt", "/o/DEU/a.txt"},
      {"/o/a_de_DE.txt", "/o/a_de_DE.txt", "/o/a.de-DE.txt", "/o/aDEU.txt"},
      {"/o/a.de_DE", "/o/a.de_DE", "/o/a.de-DE", "/o/a.DEU"},
  };
  for (int kind = 0; kind < kLocalizedFileKindCount; ++kind)
    for (int coding = 0; coding < kLocalizedFileCodingCount; ++coding) {
      SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(coding));
      // Empty separators stand for the coding's defaults.
      EXPECT_EQ(TLocalizedFile::MakeFileName("/i/a.txt", german.get(), "all", false, "/o", "/i", "", "",
                                             static_cast<TLocalizedFileCoding>(coding),
                                             static_cast<TLocalizedFileKind>(kind)),
                expected[kind][coding]);
    }
}

TEST(LocalizedFileNaming, FolderRules) {
  auto german = Lang("de", "DE");
  struct Case {
    const char* file;
    const char* outputDir;
    const char* baseDir;
    const char* expected;
  };
  const Case cases[] = {
      {"/app/res/a.txt", "/app/out", "", "/app/out/de_DE/a.txt"},     // no base folder: the output folder
      {"/app/res/a.txt", "", "", "/app/res/de_DE/a.txt"},             // nor an output folder: the file's
      {"/app/RES/a.txt", "/app/out", "/app/res", "/app/out/de_DE/a.txt"},  // letter case is ignored
      {"/app/res/a.txt", "", "/app/res", "/app/res/de_DE/a.txt"},
      {"/app/res/x/y/a.txt", "", "/app/res", "/app/res/x/y/de_DE/a.txt"},
      {"/elsewhere/a.txt", "/app/out", "/app/res", "/elsewhere/de_DE/a.txt"},  // outside: next to the file
      // A longer name is not a sub-folder.
      {"/app/resources/a.txt", "/app/out", "/app/res", "/app/resources/de_DE/a.txt"},
      {"/app/res/noext", "/app/out", "/app/res", "/app/out/de_DE/noext"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(TLocalizedFile::MakeFileName(c.file, german.get(), "all", false, c.outputDir, c.baseDir, "", "",
                                           lfcGlossant, lfkDirectory),
              c.expected);
  }
  EXPECT_EQ(TLocalizedFile::MakeFileName("/i/noext", german.get(), "all", false, "/o", "/i", "", "", lfcIso,
                                         lfkBundle),
            "/o/noext_de_DE");
}

TEST(LocalizedFileNaming, OnlyTheDirectoryKindCreatesFolders) {
  auto dir = testing_tools::MakeUniqueTestDir("gs_lf_");
  auto german = Lang("de", "DE");
  const std::string out = (dir / "out").string();
  for (TLocalizedFileKind kind : {lfkBundle, lfkExtension}) {
    TLocalizedFile::MakeFileName("/i/a.txt", german.get(), "all", true, out, "/i", "", "", lfcIso, kind);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  std::string name =
      TLocalizedFile::MakeFileName("/i/a.txt", german.get(), "all", true, out, "/i", "", "", lfcIso, lfkDirectory);
  EXPECT_EQ(name, out + "/de_DE/a.txt");
  EXPECT_TRUE(std::filesystem::is_directory(out + "/de_DE"));
  std::filesystem::remove_all(dir);
}

TEST(LocalizedFilePresets, TableAndEquality) {
  TLocalizedFile file;
  EXPECT_TRUE(file.IsEqual(file));
  for (int i = 0; i < kLocalizedFilePresetCount; ++i) {
    SCOPED_TRACE(i);
    file.ApplyPreset(i);
    for (int j = 0; j < kLocalizedFilePresetCount; ++j) EXPECT_EQ(file.IsPreset(j), i == j);
  }
  // Preset 4 has its own country separator.
  EXPECT_EQ(std::string(LocalizedFilePreset(4).CountrySeparator), "-");
  EXPECT_EQ(DefaultCountrySeparator(lfcIso), "_");
  EXPECT_THROW(LocalizedFilePreset(6), Exception);
  TLocalizedFile other;
  other.Assign(file);
  EXPECT_TRUE(other.IsEqual(file));
  other.LocaleSeparator = "x";
  EXPECT_FALSE(other.IsEqual(file));
  EXPECT_EQ(LocalizedFileKindName(lfkBundle), u"Bundle name");
  EXPECT_EQ(LocalizedFileCodingName(lfcNet), u".NET");
}

TEST(LocalizedFilePresets, WriterPresetScopeRestoresOnException) {
  EXPECT_EQ(LocalizedFileWriterPreset(), 0);
  try {
    TLocalizedFileWriterPresetScope scope(3);
    EXPECT_EQ(LocalizedFileWriterPreset(), 3);
    throw Exception(WideString(u"write failed"));
  } catch (const Exception&) {
  }
  EXPECT_EQ(LocalizedFileWriterPreset(), 0);
}

// An owner inside a real project folder.
class TTestOwner : public ILocalizedFileOwner {
 public:
  std::string Folder, File;
  TDocument* Document = nullptr;
  std::string GetLocalizedBaseDirectory() const override { return Folder; }
  std::string GetLocalizedSourceFile() const override { return File; }
  TDocument* GetLocalizedDocument() const override { return Document; }
};

class LocalizedFileExchangedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing_tools::MakeUniqueTestDir("gs_lfx_");
    project = root / "project";
    std::filesystem::create_directories(project / "src");
    document.SetFileName((project / "p.gpr").string());
    document.SetExchanged(true);
    owner.Folder = (project / "src").string();
    owner.File = (project / "src" / "a.txt").string();
    owner.Document = &document;
    file.Owner = &owner;
    german = Lang("de", "DE");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(root, ec);
  }

  std::filesystem::path root, project;
  TDocument document;
  TTestOwner owner;
  TLocalizedFile file;
  std::unique_ptr<TGsProjectLanguage> german;
};

TEST_F(LocalizedFileExchangedTest, OutputsInsideTheProjectAreNamed) {
  file.OutputDir = (project / "out").string();
  EXPECT_EQ(file.GetFileNameForLanguage(owner.File, german.get(), true), (project / "out/de_DE/a.txt").string());
  EXPECT_TRUE(std::filesystem::is_directory(project / "out/de_DE"));
}

TEST_F(LocalizedFileExchangedTest, OutputsOutsideTheProjectAreRefused) {
  std::filesystem::create_directories(root / "elsewhere");
  std::filesystem::create_symlink(root / "elsewhere", project / "link");
  struct Case {
    std::string outputDir, input;
  };
  const Case cases[] = {
      {(root / "elsewhere").string(), owner.File},
      {(project / "src" / ".." / "..").string(), owner.File},
      {(project / "link").string(), owner.File},  // a link inside that leads out
      {"", (root / "outside" / "a.txt").string()},  // a file outside gets its output next to itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputDir + " " + c.input);
    file.OutputDir = c.outputDir;
    EXPECT_THROW(file.GetFileNameForLanguage(c.input, german.get(), true), ELocalizedFileError);
  }
  // Nothing was created for a refused name.
  EXPECT_FALSE(std::filesystem::exists(root / "elsewhere" / "de_DE"));
  EXPECT_FALSE(std::filesystem::exists(root / "de_DE"));
  file.OutputDir = (root / "elsewhere").string();
  try {
    file.GetFileNameForLanguage(owner.File, german.get(), false);
  } catch (const ELocalizedFileError& e) {
    EXPECT_NE(WideToUtf8(e.Message()).find("outside the project folder"), std::string::npos);
  }
  // The same settings are fine for a project that is not translate-only.
  document.SetExchanged(false);
  EXPECT_EQ(file.GetFileNameForLanguage(owner.File, german.get(), false),
            (root / "elsewhere/de_DE/a.txt").string());
}

TEST_F(LocalizedFileExchangedTest, CurrentLanguageNamesTheOwnersFile) {
  file.ApplyPreset(3);
  file.OutputDir = owner.Folder;
  EXPECT_EQ(file.GetOutputFileName(), owner.Folder + "/a.all.txt");
  document.AddLanguageCode("de_DE");
  document.SetCurrentLanguageIndex(0);
  EXPECT_EQ(file.GetOutputFileName(), owner.Folder + "/a.de-DE.txt");
  EXPECT_EQ(file.GetFileNameForKind(owner.File, german.get(), false, lfkExtension), owner.Folder + "/a.de-DE");
}

}  // namespace
}  // namespace gs
