// The banner and the help pages of gsbuild: a general page and one page per
// command, all written to standard output, also in quiet mode.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "gs_version.h"
#include "platform/format.h"

namespace gs {

// The version the banner shows.
constexpr int kGsbuildVersionMajor = kProgramVersionMajor;
constexpr int kGsbuildVersionMinor = kProgramVersionMinor;
constexpr int kGsbuildVersionBuild = kProgramVersionBuild;

class THelpPages {
 public:
  explicit THelpPages(std::ostream& out) : out_(out) {}

  void ShowBanner();
  // The banner, then the general page when Commands is empty, then the page
  // of each command in the set: add, remove, scan, import, export, exchange,
  // translate, build.
  void ShowHelp(std::uint8_t commands);

  void ShowGeneralHelp();
  void ShowAddHelp();
  void ShowRemoveHelp();
  void ShowScanHelp();
  void ShowImportHelp();
  void ShowExportHelp();
  void ShowExchangeHelp();
  void ShowTranslateHelp();
  void ShowBuildHelp();

  // Format of the arguments as one line.
  void WriteFmt(std::u16string_view format, std::initializer_list<FormatArg> args);
  void WriteLine(const ResourceString& text);
  void WriteLine(std::u16string_view text);
  void WriteEmptyLine();

 private:
  void WriteProjectHelpLine();
  void WriteWildcardHelpLine();
  void WriteQuietHelpLine();
  void WriteSeparatorHelpLines();
  void WriteLanguageHelpLines(const ResourceString& firstLine);
  void WriteTypeHelpLines();
  void WriteIndented(const ResourceString& text);  // 12 blanks, then the text
  void WriteDuplicateLines();
  void WriteQuoteLines();
  void WriteLines(std::initializer_list<const ResourceString*> lines);

  std::ostream& out_;
};

}  // namespace gs
