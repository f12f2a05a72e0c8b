/*
 * Turns the words typed after the program name into one filled settings object, in a single pass
 * from left to right. Each parameter is tested first as an option, then as a command word, and
 * what is left over is taken as the project file. Options write straight into the caller's
 * settings, and "quote" and "dup" also look at the command bits gathered so far, so their meaning
 * depends on the words before them. An unknown option ends the pass with a result, while a bad
 * value or a second project file ends it with an exception.
 */
#include "console/command_line.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "console/console_strings.h"
#include "foundation/file_utils.h"
#include "foundation/parser.h"
#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {

namespace {


// Every name of the option table ("quote" and "dup" are tried twice, by
// what stands before them).
constexpr std::string_view kOptionNames[] = {
    "q",        "lang",       "separat",  "smart",     "empty",      "same",      "overwri",
    "quote",    "status",     "method",   "comment",   "columns",    "format",    "noready",
    "noqaed",   "notrans",    "noautotra", "nobest",   "nonotready", "nonew",     "noinuse",
    "nochanged", "unused",    "dnt",      "appfiles",  "name",       "des",       "author",
    "mt",       "dup",        "sort",     "context",   "addcomment", "nosig",     "tmxver",
    "tmxdtd",   "tmxcase",    "tmxempty", "nocontext", "nocomment",  "admlang",   "srclang",
    "nomanual", "first",      "native",   "type",      "make"};

// Rows of this type are searched from the top and the first fit wins. A new command placed above
// an old one that starts with the same letters would take over the old one's short forms.
struct TCommandWord {
  std::string_view word;
  std::uint8_t bit;
};
// The order in which a prefix is tried: "e" is export, "exc" exchange.
constexpr std::array<TCommandWord, 8> kCommandWords = {{{"build", gcBuild},
                                                        {"scan", gcScan},
                                                        {"remove", gcRemove},
                                                        {"translate", gcTranslate},
                                                        {"add", gcAdd},
                                                        {"import", gcImport},
                                                        {"export", gcExport},
                                                        {"exchange", gcExchange}}};

// The names have to be lower case, because TakeOption lowers the typed value and then compares
// exactly: "-type:Delphi" finds "delphi". Both members refer to string literals, so they stay
// valid for the whole run.
struct TTargetKind {
  std::string_view name;
  const char* className;
};
constexpr std::array<TTargetKind, 5> kTargetKinds = {{{"delphi", "TDelphiBinaryTarget"},
                                                      {"cb", "TCBuilderBinaryTarget"},
                                                      {"cpp", "TWindowsResourceBinaryTarget"},
                                                      {"vbbin", "TVisualBasicBinaryTarget"},
                                                      {"rc32", "TWinRcTarget"}}};

// The extension is held in lower case and without its dot, the form to which ItemKindOfFile
// reduces a file name before it compares. ikFileTarget has no row, so that function returns it
// only as the caller's default.
struct TItemExtension {
  std::string_view ext;
  int kind;
};
// The extensions of the import/export item kinds that can be imported into a project.
constexpr std::array<TItemExtension, 6> kItemExtensions = {{{"gpr", ikProject},
                                                            {"gsd", ikDictionary},
                                                            {"txt", ikText},
                                                            {"tmx", ikTmx},
                                                            {"csv", ikGlossary},
                                                            {"xlf", ikXliff}}};

// The option's name and value: the first character dropped, the rest split
// at ':' with no quoting; a value ends at a second ':'.
void SplitOption(const std::string& param, std::string& name, std::string& value) {
  // The parameter must not be empty, since substr(1) of an empty string throws; both callers rule
  // that out first. Only the name is lowered: "-Name:Demo" gives "name" and "Demo".
  TGsAnsiParser parser(param.substr(1), ':', qtNone);
  name = AsciiLowerCase(parser.NextToken());
  value = parser.Eof() ? std::string() : parser.NextToken();
}

// One object serves one scan. It keeps references to the parameters, the directory and the
// settings, so all three must outlive it, and index_ is shared between the loop in Scan and
// NextParam.
class TCommandLineScanner {
 public:
  TCommandLineScanner(const std::vector<std::string>& params, const std::string& currentDir, TGsbuildSettings& settings)
      : params_(params), currentDir_(currentDir), s_(settings) {}

  // When an unknown option stops the scan, everything to its left is already stored and nothing to
  // its right is read. So "scan -h" returns with Commands at 0x02, but "-h scan" with Commands
  // still 0. No bit is set for a line without a command word.
  TScanResult Scan() {
    TScanResult result;
    for (index_ = 0; index_ < params_.size(); ++index_) {
      const std::string& param = params_[index_];
      if (IsOptionParam(param)) {
        std::string name, value;
        SplitOption(param, name, value);
        if (!TakeOption(name, value)) {
          result.Complete = false;
          result.StoppedAt = param;
          // "--help" reads as the option "-help".
          result.HelpAsked = name == "h" || name == "help" || name == "-help";
          return result;
        }
      } else if (std::uint8_t bit = FileExtOf(param).empty() ? CommandOfWord(param) : 0) {
        // A word is a command only when it has no extension: "build.gpr" is a project file, plain
        // "build" is the command. The bits are added up, so "scan build" and "build scan" both
        // leave 0x82 and the typed order is not kept.
        s_.Commands |= bit;
        // These commands take the next parameter as their file at once, before it can be tested as
        // a command. In "add scan My.gpr" the file is "scan" and no scan is asked for.
        switch (bit) {
          case gcAdd: s_.AddFile = TakeFileParam(); break;
          case gcImport: s_.ImportFile = TakeFileParam(); break;
          case gcExport: s_.ExportFile = TakeFileParam(); break;
          case gcExchange: s_.ExchangeFile = TakeFileParam(); break;
          default: break;
        }
      } else {
        // A shell wildcard can expand into several files; taking the last
        // one silently would run on a project nobody meant.
        if (!project_.empty()) throw Exception(STwoProjectFiles, {project_, param});
        // The scanner keeps its own copy for the test above, so a ProjectFile that the caller had
        // set beforehand does not count as a second one.
        project_ = param;
        s_.ProjectFile = param;
      }
    }
    return result;
  }

 private:
  // The next parameter, unless it is an option or missing: then nothing is
  // taken and the option is read as usual.
  std::string NextParam() {
    if (index_ + 1 >= params_.size() || IsOptionParam(params_[index_ + 1])) return std::string();
    // Moving index_ makes the loop in Scan pass over the parameter taken here. Otherwise the file
    // name would be read again as the project.
    return params_[++index_];
  }

  std::string TakeFileParam() {
    std::string name = NextParam();
    // An empty name is passed on as it is and not joined to the current directory, so an empty
    // field still means that no file was given.
    return name.empty() ? name : MakeAbsolutePath(name, currentDir_, false);
  }

  // False for a name that is not in the table.
  bool TakeOption(const std::string& name, const std::string& value) {
    // A new option needs a branch below and an entry in kOptionNames. Without the entry "-x" would
    // work, but "/x" would be taken for a path.
    TImportOptions& io = s_.ImportOptions;
    TFilter& filter = s_.Filter;
    if (name == "q") {
      s_.Quiet = true;
    } else if (name == "lang") {
      s_.LanguageCodes = value;
    } else if (name == "separat") {
      // The "$" makes the conversion read hexadecimal digits: "2C" becomes 44, the comma. The mask
      // keeps the low byte, so "12C" gives 44 as well.
      s_.Separator = static_cast<std::uint8_t>(StrToInt(u"$" + Utf8ToWide(value)) & 0xFF);
    } else if (name == "smart") {
      s_.SmartScan = true;
    } else if (name == "empty") {
      // The flags are restrictions on what is imported, so this option and "same" work by taking
      // one away.
      io.Flags.Exclude(ifNotEmpty);
    } else if (name == "same") {
      io.Flags.Exclude(ifDiffers);
    } else if (name == "overwri") {
      // The range check runs before the cast, so the enum never receives a number outside 0 to 3.
      // The casts below rely on the same order.
      io.Overwrite = static_cast<TImportOverwrite>(ParseRangedOption(name, value, 0, 3));
    } else if (name == "quote" && s_.HasCommand(gcImport)) {
      // This branch needs the import word further left. In "import a.txt -quote:2" the value lands
      // here; with "-quote:2" in front of "import" it goes to ExportQuote in the later branch.
      s_.ImportQuote = ParseRangedOption(name, value, 0, 2);
    } else if (name == "status") {
      io.Status = static_cast<TImportStatus>(ParseRangedOption(name, value, 0, 2));
    } else if (name == "method") {
      io.Method = static_cast<TImportMethod>(ParseRangedOption(name, value, 0, 2));
    } else if (name == "comment") {
      io.Comment = static_cast<TImportComment>(ParseRangedOption(name, value, 0, 2));
    } else if (name == "columns") {
      TakeColumns(value);
    } else if (name == "format") {
      s_.TextFormat = ParseRangedOption(name, value, 0, 3);
    } else if (name == "noready") {
      filter.Statuses.Exclude(tsReady);
    } else if (name == "noqaed") {
      filter.Statuses.Exclude(tsQAed);
    } else if (name == "notrans") {
      filter.Statuses.Exclude(tsTranslated);
    } else if (name == "noautotra") {
      filter.Statuses.Exclude(tsAutoTranslated);
    } else if (name == "nobest") {
      filter.Statuses.Exclude(tsBestGuess);
    } else if (name == "nonotready") {
      filter.Statuses.Exclude(tsNotReady);
    } else if (name == "nonew") {
      filter.RowStatuses.Exclude(rsNew);
    } else if (name == "noinuse") {
      filter.RowStatuses.Exclude(rsInUse);
    } else if (name == "nochanged") {
      filter.RowStatuses.Exclude(rsChanged);
    } else if (name == "unused") {
      filter.RowStatuses.Include(rsUnused);
    } else if (name == "dnt") {
      filter.DoNotTranslate = true;
    } else if (name == "appfiles") {
      s_.ApplicationFiles = true;
    } else if (name == "name") {
      s_.PackageName = StripQuotes(value);
    } else if (name == "des") {
      s_.Description = StripQuotes(value);
    } else if (name == "author") {
      s_.Author = StripQuotes(value);
    } else if (name == "mt") {
      s_.TranslateMode = gtMachine;
    } else if (name == "dup") {
      if (s_.HasCommand(gcTranslate)) {
        // With translate already seen, "dup" is a plain switch and its value is ignored. In front
        // of the translate word it falls to the other branch, where a missing value raises an
        // exception.
        s_.TranslateMode = gtDuplicates;
      } else {
        s_.DuplicateMode = ParseRangedOption(name, value, 0, 2);
        // The mode is stored twice, in the settings and in the filter, and the two have to stay
        // equal.
        filter.Duplicates = static_cast<std::uint8_t>(s_.DuplicateMode);
      }
    } else if (name == "sort") {
      s_.Sort = true;
    } else if (name == "context") {
      s_.ContextColumn = ParseRangedOption(name, value, 0, 3);
    } else if (name == "addcomment") {
      s_.CommentColumn = true;
    } else if (name == "nosig") {
      s_.Signature = false;
    } else if (name == "quote") {
      s_.ExportQuote = ParseRangedOption(name, value, 0, 2);
    } else if (name == "tmxver") {
      static constexpr std::array<std::string_view, 4> kVersions = {"1.0", "1.1", "1.2", "1.3"};
      auto it = std::find(kVersions.begin(), kVersions.end(), value);
      // The position in the list is the version number: "1.2" gives 2. A text that is not found,
      // "1.4" among them, gives the end position 4, which is also the default.
      s_.TmxVersion = static_cast<int>(it - kVersions.begin());
    } else if (name == "tmxdtd") {
      s_.TmxDocType = ParseRangedOption(name, value, 0, 2);
    } else if (name == "tmxcase") {
      s_.TmxCase = ParseRangedOption(name, value, 0, 2);
    } else if (name == "tmxempty") {
      s_.TmxFlags |= kTmxEmpty;
    } else if (name == "nocontext") {
      // The cast brings the complement, an int after promotion, back to one byte. From the default
      // 0x0E this leaves 0x0A.
      s_.TmxFlags &= static_cast<std::uint8_t>(~kTmxContext);
    } else if (name == "nocomment") {
      s_.TmxFlags &= static_cast<std::uint8_t>(~kTmxComments);
    } else if (name == "admlang") {
      s_.AdminLanguage = value;
    } else if (name == "srclang") {
      s_.SourceLanguage = value;
    } else if (name == "nomanual") {
      s_.IncludeManual = false;
    } else if (name == "first") {
      s_.UseFirstMatch = true;
    } else if (name == "native") {
      s_.TranslateMode = gtNative;
    } else if (name == "type") {
      const std::string kind = AsciiLowerCase(value);
      // Cleared first so that a class from an earlier "type" option cannot hide an unknown value
      // in this one. An empty value matches no row and raises too.
      s_.TargetClass.clear();
      for (const TTargetKind& k : kTargetKinds)
        if (k.name == kind) s_.TargetClass = k.className;
      if (s_.TargetClass.empty()) throw Exception(SUnknownTargetKind, {value});
    } else if (name == "make") {
      s_.Make = true;
    } else {
      return false;
    }
    return true;
  }

  void TakeColumns(const std::string& value) {
    // "na;FI" gives a native column and a language column with code "fi". Columns are appended, so
    // a second "columns" option extends the list.
    for (std::string& field : SplitList(AsciiLowerCase(value), ';')) {
      TTextColumnSpec column;
      column.Code = std::move(field);
      if (column.Code == "na")
        column.Kind = tcNative;
      else if (column.Code == "co")
        column.Kind = tcContext;
      else if (column.Code == "cm")
        column.Kind = tcComment;
      else if (column.Code == "ig")
        column.Kind = tcIgnore;
      else
        column.Kind = tcLanguage;
      // The code stays only for language columns; for the others Kind says it all.
      if (column.Kind != tcLanguage) column.Code.clear();
      s_.TextColumns.push_back(std::move(column));
    }
  }

  const std::vector<std::string>& params_;
  const std::string& currentDir_;
  TGsbuildSettings& s_;
  std::size_t index_ = 0;
  std::string project_;
};

}  // namespace

TGsbuildSettings::TGsbuildSettings() {
  // The help pages name "first by context, then by native value" as the
  // default import method, so the run starts there too.
  ImportOptions.Method = imContextFirstThenValue;
}

// Settings is not reset first: command bits and text columns are added to what it already holds.
// If an exception leaves the scan, the values read before it remain stored.
TScanResult ScanCommandLine(const std::vector<std::string>& params, const std::string& currentDir,
                            TGsbuildSettings& settings) {
  return TCommandLineScanner(params, currentDir, settings).Scan();
}

int ParseRangedOption(const std::string& name, const std::string& value, int min, int max) {
  // The fallback min - 1 lies just outside the range, so one test catches both bad text and bad
  // numbers. For 0 to 3, "abc" becomes -1 and fails like "4" does.
  const int result = StrToIntDef(Utf8ToWide(value), min - 1);
  if (result < min || result > max) throw Exception(SInvalidOptionValue, {name, value});
  return result;
}

std::string OptionNameOf(const std::string& text) {
  if (text.empty()) return std::string();
  std::string name, value;
  SplitOption(text, name, value);
  return name;
}

bool IsOptionName(const std::string& name) {
  return std::find(std::begin(kOptionNames), std::end(kOptionNames), name) != std::end(kOptionNames);
}

bool IsOptionParam(const std::string& text) {
  if (text.empty()) return false;
  if (text[0] == '-') return true;
  // "/Q" is an option because "q" is in the table, while "/home/a.gpr" yields the name
  // "home/a.gpr" and stays a path. A leading '-' needs no such lookup.
  return text[0] == '/' && IsOptionName(OptionNameOf(text));
}

std::uint8_t CommandOfWord(const std::string& word) {
  // Without this test an empty word would be a prefix of the first row and mean build.
  if (word.empty()) return 0;
  for (const TCommandWord& w : kCommandWords)
    if (w.word.starts_with(word)) return w.bit;
  return 0;
}

std::string StripQuotes(const std::string& text) {
  std::string s = text;
  // Each end is handled by itself, so a lone quote at either end goes too. A text of just one
  // quote is empty after this line, which is why the next one tests again.
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();
  return s;
}

std::string FileExtOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::size_t dot = fileName.rfind('.');
  // A dot in front of the last slash belongs to a directory: "v1.2/readme" has no extension.
  // "name." returns just the dot.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return fileName.substr(dot);
}

std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  TGsAnsiParser parser(text, separator, qtNone);
  while (!parser.Eof()) fields.push_back(parser.NextToken());
  return fields;
}

int ItemKindOfFile(const std::string& fileName, int defaultKind) {
  std::string ext = FileExtOf(fileName);
  // Covers both no extension and a bare dot, so substr(1) below has at least one character to
  // return.
  if (ext.size() <= 1) return defaultKind;
  ext = AsciiLowerCase(ext.substr(1));
  for (const TItemExtension& e : kItemExtensions)
    if (e.ext == ext) return e.kind;
  return defaultKind;
}

}  // namespace gs
