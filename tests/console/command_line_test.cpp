/*
 * Checks how typed parameters become settings: the scan reads the words from left to right, takes
 * command words with the file that follows them, options and one project file, and fills a
 * TGsbuildSettings. Each case starts from new settings, so that defaults and effects show by
 * themselves. A scan ends in one of three ways, each with its tests: complete, stopped at an
 * unknown option with Complete false, or an exception whose text names the bad value or both
 * project files. Further tests call the small parsing helpers directly.
 */
#include "console/command_line.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/exception.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

// An existing folder, so relative names with folders resolve against it.
const std::string kDir = "/tmp";

// Only supplies the folder; despite the name it also serves scans that stop early or throw.
TScanResult ScanOk(const std::vector<std::string>& params, TGsbuildSettings& s) {
  return ScanCommandLine(params, kDir, s);
}

// A word stands for the first command it is a prefix of, with export ahead of exchange: e, ex and
// exp are export, and exc is the first prefix that no longer fits it. Letter case counts, and an
// empty word or one longer than the command matches nothing, which leaves words such as MyProject
// free to be project names.
TEST(GsbuildCommandWords, PrefixesFollowTheFixedWordOrder) {
  struct Case {
    const char* word;
    std::uint8_t bit;
  } cases[] = {
      {"b", gcBuild},        {"build", gcBuild},    {"s", gcScan},           {"sc", gcScan},
      {"r", gcRemove},       {"t", gcTranslate},    {"a", gcAdd},            {"i", gcImport},
      {"e", gcExport},       {"ex", gcExport},      {"exp", gcExport},       {"exc", gcExchange},
      {"exchange", gcExchange}, {"Build", 0},       {"builds", 0},           {"", 0},
      {"x", 0},              {"MyProject", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(c.bit, CommandOfWord(c.word));
  }
}

// Each case holds typed words and a check run on the settings they produce. Order matters in
// several: a command word takes the next word as its file unless that is an option, and -quote and
// -dup change meaning with the command words already read.
TEST(GsbuildCommandLine, ScansCommandsFilesAndOptions) {
  using Check = std::function<void(const TGsbuildSettings&)>;
  struct Case {
    const char* name;
    std::vector<std::string> params;
    Check check;
  } cases[] = {
      {"single project, no command",
       {"MyProject"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ(0, s.Commands);
         EXPECT_EQ("MyProject", s.ProjectFile);
       }},
      {"typed order does not matter to the set",
       {"build", "scan", "p.gpr"},
       [](const TGsbuildSettings& s) { EXPECT_EQ(gcBuild | gcScan, s.Commands); }},
      {"command files are taken and made absolute",
       {"add", "a.rc", "i", "sub/t.gpr", "e", "/abs/out.txt", "exc", "pk.gpk", "p.gpr"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ(gcAdd | gcImport | gcExport | gcExchange, s.Commands);
         EXPECT_EQ(kDir + "/a.rc", s.AddFile);
         EXPECT_EQ(kDir + "/sub/t.gpr", s.ImportFile);
         // An absolute name is kept; the relative ones around it get kDir in front.
         EXPECT_EQ("/abs/out.txt", s.ExportFile);
         EXPECT_EQ(kDir + "/pk.gpk", s.ExchangeFile);
         EXPECT_EQ("p.gpr", s.ProjectFile);
       }},
      {"an option after the command word leaves its file empty",
       {"add", "-q", "p.gpr"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ("", s.AddFile);
         EXPECT_TRUE(s.Quiet);
         EXPECT_EQ("p.gpr", s.ProjectFile);
       }},
      {"a '/' path after a command word is its file",
       {"add", "/home/u/app.rc", "/q", "p.gpr"},
       [](const TGsbuildSettings& s) {
         // /home/u/app.rc names no option, so it is taken as the file, while /q right after it is
         // one.
         EXPECT_EQ("/home/u/app.rc", s.AddFile);
         EXPECT_TRUE(s.Quiet);
       }},
      {"a '/' path that names no option is the project",
       {"/home/u/My.gpr"},
       [](const TGsbuildSettings& s) { EXPECT_EQ("/home/u/My.gpr", s.ProjectFile); }},
      {"option names are lower-cased, values keep their case",
       {"-Q", "-LANG:De;fr_FR", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_TRUE(s.Quiet);
         EXPECT_EQ("De;fr_FR", s.LanguageCodes);
       }},
      {"a value ends at a second colon",
       {"-name:\"My:Pack\"", "p"},
       [](const TGsbuildSettings& s) { EXPECT_EQ("My", s.PackageName); }},
      {"quotes are stripped from package texts",
       {"-name:\"Pack\"", "-des:\"A b\"", "-author:Me", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ("Pack", s.PackageName);
         EXPECT_EQ("A b", s.Description);
         EXPECT_EQ("Me", s.Author);
       }},
      {"separator is hexadecimal, low byte kept",
       {"-separat:3B", "p"},
       [](const TGsbuildSettings& s) { EXPECT_EQ(0x3B, s.Separator); }},
      {"separator over one byte",
       {"-separat:12C", "p"},
       [](const TGsbuildSettings& s) { EXPECT_EQ(0x2C, s.Separator); }},
      {"defaults",
       {"p"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ(9, s.Separator);
         EXPECT_EQ(1, s.TextFormat);
         EXPECT_EQ(gtMemory, s.TranslateMode);
         // The number is the digit after the point in the version: -tmxver:1.3 gives 3 and 1.0
         // gives 0, and a version not known gives 4 again.
         EXPECT_EQ(4, s.TmxVersion);
         EXPECT_EQ(2, s.TmxDocType);
         EXPECT_EQ(0x0E, s.TmxFlags);
         EXPECT_EQ("en", s.AdminLanguage);
         EXPECT_EQ("*all*", s.SourceLanguage);
         EXPECT_TRUE(s.Signature);
         EXPECT_TRUE(s.IncludeManual);
         EXPECT_EQ(imContextFirstThenValue, s.ImportOptions.Method);
         EXPECT_EQ(ioAtLeastEqualStatus, s.ImportOptions.Overwrite);
         EXPECT_TRUE(s.ImportOptions.Flags.Has(ifNotEmpty));
         EXPECT_TRUE(s.ImportOptions.Flags.Has(ifDiffers));
         EXPECT_EQ(kAllTranslationStatuses, s.Filter.Statuses);
         EXPECT_EQ((TRowStatuses{rsNew, rsInUse, rsChanged}), s.Filter.RowStatuses);
         EXPECT_FALSE(s.UseFirstMatch);
         EXPECT_EQ("", s.TargetClass);
       }},
      {"import options",
       {"-empty", "-same", "-overwri:3", "-status:2", "-method:0", "-comment:2", "p"},
       [](const TGsbuildSettings& s) {
         // -empty and -same work by switching off flags that are on by default.
         EXPECT_FALSE(s.ImportOptions.Flags.Has(ifNotEmpty));
         EXPECT_FALSE(s.ImportOptions.Flags.Has(ifDiffers));
         EXPECT_EQ(ioAlways, s.ImportOptions.Overwrite);
         EXPECT_EQ(isSet, s.ImportOptions.Status);
         EXPECT_EQ(imContext, s.ImportOptions.Method);
         EXPECT_EQ(icAll, s.ImportOptions.Comment);
       }},
      {"filter options",
       {"-noready", "-noqaed", "-notrans", "-nonew", "-noinuse", "-unused", "-dnt", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ((TTranslationStatuses{tsNotReady, tsBestGuess, tsAutoTranslated}), s.Filter.Statuses);
         // The defaults are new, in use and changed; two -no options take the first two away and
         // -unused adds its own, which leaves unused and changed.
         EXPECT_EQ((TRowStatuses{rsUnused, rsChanged}), s.Filter.RowStatuses);
         EXPECT_TRUE(s.Filter.DoNotTranslate);
       }},
      {"the other three statuses",
       {"-noautotra", "-nobest", "-nonotready", "-nochanged", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ((TTranslationStatuses{tsTranslated, tsQAed, tsReady}), s.Filter.Statuses);
         EXPECT_EQ((TRowStatuses{rsNew, rsInUse}), s.Filter.RowStatuses);
       }},
      {"text columns",
       {"-columns:NA;fi;co;cm;ig;sv_SE", "p"},
       [](const TGsbuildSettings& s) {
         // The words na, co, cm and ig name special columns, in either letter case, and the other
         // words here are language codes, stored in lower case: NA becomes native and sv_SE
         // becomes sv_se.
         std::vector<TTextColumnSpec> expected = {{tcNative, ""},  {tcLanguage, "fi"}, {tcContext, ""},
                                                  {tcComment, ""}, {tcIgnore, ""},     {tcLanguage, "sv_se"}};
         EXPECT_EQ(expected, s.TextColumns);
       }},
      {"quote after import is the import quote",
       {"i", "x.txt", "-quote:2", "p"},
       [](const TGsbuildSettings& s) {
         // i was read before -quote, so the value goes to the import and the export keeps 0.
         EXPECT_EQ(2, s.ImportQuote);
         EXPECT_EQ(0, s.ExportQuote);
       }},
      {"quote before import is the export quote",
       {"-quote:2", "i", "x.txt", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ(0, s.ImportQuote);
         EXPECT_EQ(2, s.ExportQuote);
       }},
      {"dup after translate is the duplicates mode, value ignored",
       {"t", "-dup", "p"},
       [](const TGsbuildSettings& s) {
         // After t the option picks the translate mode and needs no value, so DuplicateMode stays
         // at 0.
         EXPECT_EQ(gtDuplicates, s.TranslateMode);
         EXPECT_EQ(0, s.DuplicateMode);
       }},
      {"dup with a value before translate selects duplicates of export and exchange",
       {"-dup:2", "e", "x.txt", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ(gtMemory, s.TranslateMode);
         EXPECT_EQ(2, s.DuplicateMode);
         EXPECT_EQ(2, s.Filter.Duplicates);
       }},
      {"translate modes: the last one typed wins",
       {"-native", "-mt", "p"},
       [](const TGsbuildSettings& s) { EXPECT_EQ(gtMachine, s.TranslateMode); }},
      {"native",
       {"-mt", "-native", "-first", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ(gtNative, s.TranslateMode);
         EXPECT_TRUE(s.UseFirstMatch);
       }},
      {"text export options",
       {"-format:3", "-sort", "-context:3", "-addcomment", "-nosig", "-quote:1", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ(3, s.TextFormat);
         EXPECT_TRUE(s.Sort);
         EXPECT_EQ(3, s.ContextColumn);
         EXPECT_TRUE(s.CommentColumn);
         EXPECT_FALSE(s.Signature);
         EXPECT_EQ(1, s.ExportQuote);
       }},
      {"TMX options",
       {"-tmxver:1.3", "-tmxdtd:0", "-tmxcase:1", "-tmxempty", "-nocontext", "-nocomment", "-admlang:fi",
        "-srclang:en-US", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ(3, s.TmxVersion);
         EXPECT_EQ(0, s.TmxDocType);
         EXPECT_EQ(1, s.TmxCase);
         // -nocontext and -nocomment take their bits out, -tmxempty leaves its own set, and no
         // option here touches the status bit.
         EXPECT_EQ(kTmxEmpty | kTmxStatus, s.TmxFlags);
         EXPECT_EQ("fi", s.AdminLanguage);
         EXPECT_EQ("en-US", s.SourceLanguage);
       }},
      {"an unknown TMX version is 1.4",
       {"-tmxver:1.3", "-tmxver:2.0", "p"},
       [](const TGsbuildSettings& s) { EXPECT_EQ(4, s.TmxVersion); }},
      {"TMX 1.0",
       {"-tmxver:1.0", "p"},
       [](const TGsbuildSettings& s) { EXPECT_EQ(0, s.TmxVersion); }},
      {"exchange options",
       {"-appfiles", "-nomanual", "-smart", "-make", "p"},
       [](const TGsbuildSettings& s) {
         EXPECT_TRUE(s.ApplicationFiles);
         EXPECT_FALSE(s.IncludeManual);
         EXPECT_TRUE(s.SmartScan);
         EXPECT_TRUE(s.Make);
       }},
      {"target types",
       {"-type:RC32", "p"},
       [](const TGsbuildSettings& s) { EXPECT_EQ("TWinRcTarget", s.TargetClass); }},
      {"the capitalised word is no command",
       {"Scan"},
       [](const TGsbuildSettings& s) {
         EXPECT_EQ(0, s.Commands);
         EXPECT_EQ("Scan", s.ProjectFile);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGsbuildSettings s;
    TScanResult r = ScanOk(c.params, s);
    EXPECT_TRUE(r.Complete);
    c.check(s);
  }
}

TEST(GsbuildCommandLine, TargetTypeNames) {
  struct Case {
    const char* value;
    const char* className;
  } cases[] = {{"delphi", "TDelphiBinaryTarget"},
               {"cb", "TCBuilderBinaryTarget"},
               {"cpp", "TWindowsResourceBinaryTarget"},
               {"vbbin", "TVisualBasicBinaryTarget"},
               {"rc32", "TWinRcTarget"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TGsbuildSettings s;
    ScanOk({std::string("-type:") + c.value, "p"}, s);
    EXPECT_EQ(c.className, s.TargetClass);
  }
}

// The first -type is valid, so the message has to name the second value, java, and not merely the
// option.
TEST(GsbuildCommandLine, AnUnknownTargetTypeIsAnError) {
  TGsbuildSettings s;
  try {
    ScanCommandLine({"-type:delphi", "-type:java", "p"}, "/work", s);
    // FAIL returns from the test rather than throwing, so the handler below does not take it for
    // the expected error.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ("Unknown -type option value: java", std::string(e.what()));
  }
}

// An unknown option is no exception: the scan returns with Complete false, and the commands read
// before it stay in the settings. Thus scan, -h, build yields only the scan bit. -h and -H differ
// from a mistyped option by HelpAsked, which lets the caller tell a request for help from a
// mistake.
TEST(GsbuildCommandLine, UnknownOptionEndsTheScanWithTheCommandsMetSoFar) {
  struct Case {
    std::vector<std::string> params;
    std::uint8_t commands;
    bool helpAsked;
  } cases[] = {
      {{"scan", "-h", "build"}, gcScan, true},
      {{"-h", "scan"}, 0, true},
      {{"-H"}, 0, true},
      {{"r", "s", "-lnag:de", "p"}, gcRemove | gcScan, false},
      {{"-"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.front());
    TGsbuildSettings s;
    TScanResult r = ScanOk(c.params, s);
    EXPECT_FALSE(r.Complete);
    EXPECT_EQ(c.commands, s.Commands);
    EXPECT_EQ(c.helpAsked, r.HelpAsked);
    EXPECT_EQ("", s.ProjectFile);  // nothing after the option was read
  }
}

// A command line and the message its scan fails with.
struct TScanError {
  std::vector<std::string> params;
  const char* message;
};

template <std::size_t N>
void ExpectScanErrors(const TScanError (&cases)[N]) {
  for (const TScanError& c : cases) {
    SCOPED_TRACE(c.message);
    TGsbuildSettings s;
    if (auto e = testing_tools::ExpectThrows<Exception>([&] { ScanOk(c.params, s); }, "no exception")) {
      EXPECT_STREQ(c.message, e->what());
    }
  }
}

// Messages give the option in lower case and the value as typed, as -TMXCASE:Up shows. -dup fails
// before t because no translate command has been read yet and a value is then required. -separat
// differs: its value gets a $ in front and goes through an integer conversion with a message of
// its own, so a missing value reads as '$'.
TEST(GsbuildCommandLine, OptionValueErrors) {
  const TScanError cases[] = {
      {{"-overwri:4"}, "Invalid -overwri option value: 4"},
      {{"-overwri:x"}, "Invalid -overwri option value: x"},
      {{"-overwri:-1"}, "Invalid -overwri option value: -1"},
      {{"-status:3"}, "Invalid -status option value: 3"},
      {{"-method:"}, "Invalid -method option value: "},
      {{"-comment:9"}, "Invalid -comment option value: 9"},
      {{"-format:4"}, "Invalid -format option value: 4"},
      {{"i", "x.txt", "-quote:3"}, "Invalid -quote option value: 3"},
      {{"-quote:3"}, "Invalid -quote option value: 3"},
      {{"-dup", "t", "p"}, "Invalid -dup option value: "},
      {{"-dup:3"}, "Invalid -dup option value: 3"},
      {{"-context:4"}, "Invalid -context option value: 4"},
      {{"-tmxdtd:3"}, "Invalid -tmxdtd option value: 3"},
      {{"-TMXCASE:Up"}, "Invalid -tmxcase option value: Up"},
      {{"-separat:zz"}, "'$zz' is not a valid integer value"},
      {{"-separat"}, "'$' is not a valid integer value"},
  };
  ExpectScanErrors(cases);
}

// Both bounds belong to the range, and a $ marks hexadecimal, so $2 is 2 and fits 0 to 2.
TEST(GsbuildCommandLine, RangedValuesAcceptTheirBounds) {
  EXPECT_EQ(0, ParseRangedOption("overwri", "0", 0, 3));
  EXPECT_EQ(3, ParseRangedOption("overwri", "3", 0, 3));
  EXPECT_EQ(2, ParseRangedOption("status", "$2", 0, 2));
}

// A word that is neither command, command file nor option is a project file. That makes y.rc the
// first project in the add case, and the capitalised Scan the first in the last one.
TEST(GsbuildCommandLine, SecondProjectFileNamesBoth) {
  const TScanError cases[] = {
      {{"a.gpr", "b.gpr"}, "Only one project file can be given, not both a.gpr and b.gpr"},
      // A wildcard the shell expanded: the add takes the first file only.
      {{"add", "x.rc", "y.rc", "p.gpr"}, "Only one project file can be given, not both y.rc and p.gpr"},
      {{"Scan", "p.gpr"}, "Only one project file can be given, not both Scan and p.gpr"},
  };
  ExpectScanErrors(cases);
}

// A leading dash makes a word an option, known or not, so a mistyped one is not taken for a file.
// A slash does so only when the name up to the colon is a known option: /quote:2 is one and
// /home/x.gpr is a path. /h is not, so help needs the dash.
TEST(GsbuildCommandLine, OptionParameters) {
  struct Case {
    const char* text;
    bool option;
  } cases[] = {
      {"-q", true},        {"-anything", true}, {"/q", true},       {"/Q", true},
      {"/quote:2", true},  {"/lang:de", true},  {"/home/x.gpr", false}, {"/", false},
      {"/h", false},       {"", false},         {"q", false},       {"/tmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.option, IsOptionParam(c.text));
  }
}

TEST(GsbuildCommandLine, HelperTexts) {
  EXPECT_EQ("abc", StripQuotes("\"abc\""));
  EXPECT_EQ("abc", StripQuotes("abc\""));
  // The single character is both the first and the last, and it must be taken off only once.
  EXPECT_EQ("", StripQuotes("\""));
  EXPECT_EQ("a\"b\"", StripQuotes("\"a\"b\"\""));  // one quote off each end only
  EXPECT_EQ(".gpr", FileExtOf("/a.b/My.gpr"));
  // The dot in the folder /a.b must not count as the start of an extension.
  EXPECT_EQ("", FileExtOf("/a.b/My"));
  // A separator at the end adds no empty item, so de;fr; has two.
  EXPECT_EQ((std::vector<std::string>{"de", "fr"}), SplitList("de;fr;", ';'));
  EXPECT_TRUE(SplitList("", ';').empty());
}

// The extension decides, in either letter case, and only that of the last path part, so
// dir.tmx/file has none. For an extension outside the known ones the two directions differ: an
// export becomes text and an import a file target, as a.rc shows.
TEST(GsbuildCommandLine, ItemKindsOfFiles) {
  struct Case {
    const char* file;
    int exportKind;
    int importKind;
  } cases[] = {
      {"a.txt", ikText, ikText},      {"a.TMX", ikTmx, ikTmx},         {"a.gpr", ikProject, ikProject},
      {"a.gsd", ikDictionary, ikDictionary}, {"a.csv", ikGlossary, ikGlossary}, {"a.xlf", ikXliff, ikXliff},
      {"a.rc", ikText, ikFileTarget}, {"noext", ikText, ikFileTarget}, {"dir.tmx/file", ikText, ikFileTarget},
      {"", ikText, ikFileTarget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.exportKind, ExportKindOf(c.file));
    EXPECT_EQ(c.importKind, ImportKindOf(c.file));
  }
}

}  // namespace
}  // namespace gs
