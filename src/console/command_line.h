// The command line of gsbuild: command words and their prefixes, the option
// table with its ranges, and the run settings the scan fills before anything
// is opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/statuses.h"
#include "project/options/options_import.h"

namespace gs {

// The command set is one byte, one bit per command word.
enum TGsbuildCommand : std::uint8_t {
  gcAdd = 0x01,
  gcScan = 0x02,
  gcRemove = 0x04,
  gcImport = 0x08,
  gcExport = 0x10,
  gcExchange = 0x20,
  gcTranslate = 0x40,
  gcBuild = 0x80,
};

enum TGsbuildTranslateMode { gtDuplicates = 0, gtMemory = 1, gtMachine = 2, gtNative = 3 };

// One column of an imported text file.
enum TImportColumnKind { tcNative, tcContext, tcComment, tcIgnore, tcLanguage };
struct TTextColumnSpec {
  TImportColumnKind Kind = tcIgnore;
  std::string Code;  // the language code of a language column, lower case
  bool operator==(const TTextColumnSpec&) const = default;
};

// TMX flags of the export.
enum : std::uint8_t { kTmxEmpty = 0x01, kTmxComments = 0x02, kTmxContext = 0x04, kTmxStatus = 0x08 };

// Everything one run is told on its command line. Texts are UTF-8 as typed;
// file names are absolute once taken.
struct TGsbuildSettings {
  std::uint8_t Commands = 0;
  std::string ProjectFile;
  std::string AddFile, ImportFile, ExportFile, ExchangeFile;

  bool Quiet = false;
  std::string LanguageCodes;       // ';'-separated, resolved once the project is open
  std::uint8_t Separator = 9;      // column separator of text files
  bool SmartScan = false;          // asked, not carried out
  bool Make = false;               // asked, not carried out
  int TextFormat = 1;              // 0 ANSI, 1 UTF-8, 2 UTF-16 LE, 3 UTF-16 BE
  int ImportQuote = 0;             // 0 none, 1 single, 2 double
  std::vector<TTextColumnSpec> TextColumns;
  TImportOptions ImportOptions;    // method starts at "first by context, then by value"
  TFilter Filter;
  TGsbuildTranslateMode TranslateMode = gtMemory;
  int DuplicateMode = 0;           // 0 all, 1 with own properties, 2 first; also the filter's
  bool Sort = false;
  int ContextColumn = 0;           // 0 none, 1 first, 2 after the native column, 3 last
  bool CommentColumn = false;
  int ExportQuote = 0;
  bool Signature = true;
  int TmxVersion = 4;              // 0 TMX 1.0 ... 4 TMX 1.4
  int TmxDocType = 2;              // 0 none, 1 local DTD file name, 2 DTD URL
  int TmxCase = 0;                 // 0 as the code is, 1 lower, 2 upper
  std::uint8_t TmxFlags = kTmxComments | kTmxContext | kTmxStatus;
  std::string AdminLanguage = "en";
  std::string SourceLanguage = "*all*";
  bool ApplicationFiles = false;
  std::string PackageName, Description, Author;
  bool IncludeManual = true;
  // The class of the target object -type asks for; empty: the kind is detected.
  std::string TargetClass;
  bool UseFirstMatch = false;

  TGsbuildSettings();
  bool HasCommand(std::uint8_t mask) const { return (Commands & mask) != 0; }
};

// How the scan of a command line ended.
struct TScanResult {
  // False when an option name outside the table ended the scan.
  bool Complete = true;
  // That parameter, as typed.
  std::string StoppedAt;
  // It was -h, -help or --help: the pages are what the user asked for.
  bool HelpAsked = false;
};

// Reads the parameters (without the program name) once, left to right, into
// Settings. File parameters are made absolute against CurrentDir. Raises
// gs::Exception for an option value out of its range or a second project
// file; the conversion error of -separat is an EConvertError.
TScanResult ScanCommandLine(const std::vector<std::string>& params, const std::string& currentDir,
                            TGsbuildSettings& settings);

// The value as an integer in Min..Max; raises "Invalid -%s option value: %s".
// A value that is no integer counts as Min - 1.
int ParseRangedOption(const std::string& name, const std::string& value, int min, int max);

// A parameter is an option when it begins with '-', or with '/' and names one
// of the options ("/q"); any other '/' begins an absolute path.
bool IsOptionParam(const std::string& text);
// The option name of an option parameter: lower case, without its first
// character and without a value.
std::string OptionNameOf(const std::string& text);
bool IsOptionName(const std::string& name);

// The command bit of a word: the first of build, scan, remove, translate, add,
// import, export, exchange that the word is a non-empty, case-sensitive prefix
// of; 0 when none.
std::uint8_t CommandOfWord(const std::string& word);

// Removes one leading and one trailing double quote.
std::string StripQuotes(const std::string& text);

// The fields of a separated list ("de;fr"); none for an empty text.
std::vector<std::string> SplitList(const std::string& text, char separator);

// The extension of the last path component with its dot ("" when none).
std::string FileExtOf(const std::string& fileName);

// Kinds of the import/export item table that a file extension can name.
enum TGsbuildItemKind {
  ikProject = 0,
  ikDictionary = 1,
  ikText = 2,
  ikTmx = 3,
  ikGlossary = 4,
  ikFileTarget = 5,
  ikXliff = 7
};
// The item kind of the file's extension (ignoring case), else Default.
int ItemKindOfFile(const std::string& fileName, int defaultKind);
// The export kind: text for an unknown extension or none.
inline int ExportKindOf(const std::string& fileName) { return ItemKindOfFile(fileName, ikText); }
// The import kind: a file target for an unknown extension or none.
inline int ImportKindOf(const std::string& fileName) { return ItemKindOfFile(fileName, ikFileTarget); }

}  // namespace gs
