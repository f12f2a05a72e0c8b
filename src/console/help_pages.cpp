/*
 * Prints the banner and the help pages line by line to the stream given at construction. ShowHelp
 * picks the pages from a set of command bits, and each page is a fixed sequence of resource
 * strings mixed with blocks that several pages share. All output ends in the WriteLine that takes
 * text, which converts it to UTF-8 and flushes. The order of the calls within a page is the order
 * of the lines on screen, so moving a call moves its text.
 */
#include "console/help_pages.h"

#include <ostream>

#include "console/command_line.h"
#include "console/console_strings.h"
#include "platform/unicode.h"

namespace gs {

// Option names are padded to 12 characters and continuation lines begin
// with 12 blanks; these layouts are part of the pages.

void THelpPages::WriteLine(std::u16string_view text) {
  // Flushing after each line hands it to the output at once, so help is not held in the buffer if
  // the program stops soon after.
  out_ << WideToUtf8(text) << '\n';
  out_.flush();
}

// The resource is loaded at each call and written as it stands, not through Format, so a percent
// sign in it needs no escaping.
void THelpPages::WriteLine(const ResourceString& text) { WriteLine(LoadResString(text)); }

// The explicit empty view selects the text overload, which then writes just the line end.
void THelpPages::WriteEmptyLine() { WriteLine(std::u16string_view()); }

void THelpPages::WriteFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  WriteLine(Format(format, args));
}

// The text goes in as an argument and not as part of the format, so placeholders inside it are not
// expanded.
void THelpPages::WriteIndented(const ResourceString& text) { WriteFmt(u"            %s", {LoadResString(text)}); }

// Takes pointers because an initializer list cannot hold references, and this way the resources
// are not copied. Each pointer is dereferenced unchecked, so none may be null.
void THelpPages::WriteLines(std::initializer_list<const ResourceString*> lines) {
  for (const ResourceString* line : lines) WriteLine(*line);
}

// The banner resource is itself the format and receives major, minor and build in that order; a
// changed text has to keep three matching placeholders.
void THelpPages::ShowBanner() {
  WriteFmt(LoadResString(SGsbuildBanner), {kGsbuildVersionMajor, kGsbuildVersionMinor, kGsbuildVersionBuild});
}

// The tests are independent, so a set with several bits prints several pages after one banner, in
// the order of the tests and not of the command line. For example gcBuild | gcAdd gives the
// banner, the add page and then the build page. No empty line is written between pages.
void THelpPages::ShowHelp(std::uint8_t commands) {
  ShowBanner();
  if (commands == 0) ShowGeneralHelp();
  if (commands & gcAdd) ShowAddHelp();
  if (commands & gcRemove) ShowRemoveHelp();
  if (commands & gcScan) ShowScanHelp();
  if (commands & gcImport) ShowImportHelp();
  if (commands & gcExport) ShowExportHelp();
  if (commands & gcExchange) ShowExchangeHelp();
  if (commands & gcTranslate) ShowTranslateHelp();
  if (commands & gcBuild) ShowBuildHelp();
}

// --- shared blocks ------------------------------------------------------------------

void THelpPages::WriteProjectHelpLine() { WriteLine(SHelpProject); }

void THelpPages::WriteWildcardHelpLine() { WriteIndented(SHelpWildcards); }

void THelpPages::WriteQuietHelpLine() { WriteFmt(u"-q          %s", {LoadResString(SHelpQuiet)}); }

// The option takes 10 characters and two blanks fill the column to 12, which lines its text up
// with the indented default below.
void THelpPages::WriteSeparatorHelpLines() {
  WriteFmt(u"-separat:X  %s", {LoadResString(SHelpSeparator)});
  WriteIndented(SHelpSeparatorDefault);
}

// The caller supplies the first line because the meaning of -lang differs by command; the four
// lines on how to write the languages are the same for all five pages that use it.
void THelpPages::WriteLanguageHelpLines(const ResourceString& firstLine) {
  WriteFmt(u"-lang:X     %s", {LoadResString(firstLine)});
  WriteIndented(SHelpLangSeparate);
  WriteIndented(SHelpLangSingle);
  WriteIndented(SHelpLangLanguage);
  WriteIndented(SHelpLangCountry);
}

// The type codes and file extensions are literals and only the descriptions come from resources,
// so translating the texts cannot alter what the user has to type. Codes are padded to 6
// characters to align the equals signs: "cb" gets four blanks, "delphi" none, and one more
// precedes the sign.
void THelpPages::WriteTypeHelpLines() {
  WriteFmt(u"-type:X     %s", {LoadResString(SHelpTypeTitle)});
  WriteFmt(u"            delphi = %s (.exe, .dll)", {LoadResString(SHelpTypeDelphi)});
  WriteFmt(u"            cb     = %s (.exe, .dll)", {LoadResString(SHelpTypeCBuilder)});
  WriteFmt(u"            cpp    = %s (.exe, .dll)", {LoadResString(SHelpTypeCpp)});
  WriteFmt(u"            rc32   = %s (.rc)", {LoadResString(SHelpTypeRc)});
  WriteFmt(u"            vbbin  = %s (.exe, .dll)", {LoadResString(SHelpTypeVb)});
  WriteIndented(SHelpTypeDetect);
}

// The values of the duplicate option, shared by the export and exchange pages. It has no heading
// of its own, so the caller must write the option line just before it.
void THelpPages::WriteDuplicateLines() { WriteLines({&SHelpDup0, &SHelpDup1, &SHelpDup2}); }

// Works like the duplicate block, for the quote option of the import and export pages.
void THelpPages::WriteQuoteLines() { WriteLines({&SHelpQuote0, &SHelpQuote1, &SHelpQuote2}); }

// --- pages ------------------------------------------------------------------------------

void THelpPages::ShowGeneralHelp() {
  WriteLine(SHelpSyntax);
  WriteLine(SHelpCommands);
  // Command names start at column 12 and are padded to 12 more, so descriptions begin after 24
  // characters: "exchange" gets four blanks, "translate" three.
  WriteFmt(u"            add         %s", {LoadResString(SHelpCmdAdd)});
  WriteFmt(u"            scan        %s", {LoadResString(SHelpCmdScan)});
  WriteFmt(u"            remove      %s", {LoadResString(SHelpCmdRemove)});
  WriteFmt(u"            import      %s", {LoadResString(SHelpCmdImport)});
  WriteFmt(u"            export      %s", {LoadResString(SHelpCmdExport)});
  WriteFmt(u"            exchange    %s", {LoadResString(SHelpCmdExchange)});
  WriteFmt(u"            translate   %s", {LoadResString(SHelpCmdTranslate)});
  WriteFmt(u"            build       %s", {LoadResString(SHelpCmdBuild)});
  // Continues the build description, hence 24 blanks in place of a command name.
  WriteFmt(u"                        %s", {LoadResString(SHelpCmdBuildMenu)});
  WriteProjectHelpLine();
  WriteQuietHelpLine();
  WriteFmt(u"-h          %s", {LoadResString(SHelpDetailed)});
  // The sample command is a literal, so it stays the same in every language; its explanation
  // follows after one blank, outside the columns.
  WriteFmt(u"            \"gsbuild scan -h\" %s", {LoadResString(SHelpDetailedExample)});
  WriteLine(SHelpDefaultCommand);
  WriteEmptyLine();
  WriteLine(SHelpExampleTitle);
  WriteLine(SHelpExampleLine);
}

void THelpPages::ShowAddHelp() {
  WriteLines({&SHelpAddTitle, &SHelpAddEquals, &SHelpAddSyntax, &SHelpAddFile});
  WriteWildcardHelpLine();
  WriteTypeHelpLines();
  WriteQuietHelpLine();
  WriteProjectHelpLine();
  WriteEmptyLine();
  WriteLines({&SHelpAddExample1, &SHelpAddExample1Line});
  WriteEmptyLine();
  WriteLines({&SHelpAddExample2, &SHelpAddExample2Line});
}

void THelpPages::ShowRemoveHelp() {
  WriteLines({&SHelpRemoveTitle, &SHelpRemoveEquals, &SHelpRemoveSyntax});
  WriteQuietHelpLine();
  WriteProjectHelpLine();
  WriteEmptyLine();
  WriteLines({&SHelpExamples, &SHelpRemoveExample1, &SHelpRemoveExample2});
}

void THelpPages::ShowScanHelp() {
  WriteLines({&SHelpScanTitle, &SHelpScanEquals, &SHelpScanSyntax, &SHelpScanSmart});
  WriteQuietHelpLine();
  WriteProjectHelpLine();
  WriteEmptyLine();
  WriteLines({&SHelpExamples, &SHelpScanExample1, &SHelpScanExample2});
}

void THelpPages::ShowImportHelp() {
  WriteLines({&SHelpImportTitle, &SHelpImportEquals, &SHelpImportSyntax1, &SHelpImportSyntax2,
              &SHelpImportSyntax3, &SHelpImportFile});
  WriteWildcardHelpLine();
  WriteTypeHelpLines();
  WriteLanguageHelpLines(SHelpImportLang);
  WriteSeparatorHelpLines();
  // SHelpImportQuote has to stay last in this list, because the shared quote values that follow
  // belong under it.
  WriteLines({&SHelpImportEmpty, &SHelpImportSame, &SHelpImportOverwrite, &SHelpImportOverwrite0,
              &SHelpImportOverwrite1, &SHelpImportOverwrite2, &SHelpImportOverwrite3, &SHelpImportStatus,
              &SHelpImportStatus0, &SHelpImportStatus1, &SHelpImportStatus2, &SHelpImportQuote});
  WriteQuoteLines();
  WriteLines({&SHelpImportMethod, &SHelpImportMethod0, &SHelpImportMethod1, &SHelpImportMethod2,
              &SHelpImportComment, &SHelpImportComment0, &SHelpImportComment1, &SHelpImportComment2,
              &SHelpImportColumns1, &SHelpImportColumns2, &SHelpImportColumns3, &SHelpImportColumns4,
              &SHelpImportColumns5});
  WriteQuietHelpLine();
  WriteProjectHelpLine();
  WriteEmptyLine();
  WriteLines({&SHelpImportExample1, &SHelpImportExample1Line});
  WriteEmptyLine();
  WriteLines({&SHelpImportExample2, &SHelpImportExample2Line});
  WriteEmptyLine();
  WriteLines({&SHelpImportExample3, &SHelpImportExample3Cont, &SHelpImportExample3Line});
}

void THelpPages::ShowExportHelp() {
  WriteLines({&SHelpExportTitle, &SHelpExportEquals, &SHelpExportSyntax1, &SHelpExportSyntax2,
              &SHelpExportSyntax3, &SHelpExportSyntax4, &SHelpExportSyntax5, &SHelpExportFile,
              &SHelpExportFormat, &SHelpExportFormat0, &SHelpExportFormat1, &SHelpExportFormat2,
              &SHelpExportFormat3});
  WriteLanguageHelpLines(SHelpExportLang);
  // Ends with the duplicate option so that the shared values come directly below it.
  WriteLines({&SHelpExportNoReady, &SHelpExportNoQaed, &SHelpExportNoTrans, &SHelpExportNoAutoTra,
              &SHelpExportNoBest, &SHelpExportNoNotReady, &SHelpExportNoNew, &SHelpExportNoInUse,
              &SHelpExportNoChanged, &SHelpExportUnused, &SHelpExportDnt, &SHelpExportDup});
  WriteDuplicateLines();
  WriteLine(SHelpExportSort);
  // Empty lines set apart the options for text and for TMX, with the general options before and
  // after them.
  WriteEmptyLine();
  WriteLine(SHelpExportTextOptions);
  WriteSeparatorHelpLines();
  WriteLines({&SHelpExportContext, &SHelpExportContext0, &SHelpExportContext1, &SHelpExportContext2,
              &SHelpExportContext3, &SHelpExportQuote});
  WriteQuoteLines();
  WriteLines({&SHelpExportNoSig, &SHelpExportAddComment});
  WriteEmptyLine();
  WriteLines({&SHelpExportTmxOptions, &SHelpExportTmxVer, &SHelpExportTmxDtd, &SHelpExportTmxDtd0,
              &SHelpExportTmxDtd1, &SHelpExportTmxDtd2, &SHelpExportTmxCase, &SHelpExportTmxCase0,
              &SHelpExportTmxCase1, &SHelpExportTmxCase2, &SHelpExportTmxEmpty, &SHelpExportNoContext,
              &SHelpExportNoComment, &SHelpExportAdmLang, &SHelpExportSrcLang});
  WriteEmptyLine();
  WriteQuietHelpLine();
  WriteProjectHelpLine();
  WriteEmptyLine();
  WriteLines({&SHelpExportExample1, &SHelpExportExample1Line});
  WriteEmptyLine();
  WriteLines({&SHelpExportExample2, &SHelpExportExample2Line});
}

void THelpPages::ShowExchangeHelp() {
  WriteLines({&SHelpExchangeTitle, &SHelpExchangeEquals, &SHelpExchangeSyntax1, &SHelpExchangeSyntax2,
              &SHelpExchangeSyntax3, &SHelpExchangeSyntax4, &SHelpExchangeFile});
  WriteLanguageHelpLines(SHelpExchangeLang);
  // The exchange page has its own strings for these filters, so a change to the wording on the
  // export page does not carry over.
  WriteLines({&SHelpExchangeNoReady, &SHelpExchangeNoQaed, &SHelpExchangeNoTrans, &SHelpExchangeNoAutoTra,
              &SHelpExchangeNoBest, &SHelpExchangeNoNotReady, &SHelpExchangeNoNew, &SHelpExchangeNoInUse,
              &SHelpExchangeNoChanged, &SHelpExchangeUnused, &SHelpExchangeDnt, &SHelpExchangeDup});
  WriteDuplicateLines();
  WriteLines({&SHelpExchangeAppFiles, &SHelpExchangeName, &SHelpExchangeDes, &SHelpExchangeAuthor,
              &SHelpExchangeNoManual});
  WriteQuietHelpLine();
  WriteProjectHelpLine();
  WriteEmptyLine();
  WriteLines({&SHelpExchangeExample1, &SHelpExchangeExample1Line});
  WriteEmptyLine();
  WriteLines({&SHelpExchangeExample2, &SHelpExchangeExample2Line});
  WriteEmptyLine();
  WriteLines({&SHelpExchangeExample3, &SHelpExchangeExample3Line});
}

void THelpPages::ShowTranslateHelp() {
  WriteLines({&SHelpTranslateTitle, &SHelpTranslateEquals, &SHelpTranslateSyntax, &SHelpTranslateDup,
              &SHelpTranslateNative});
  WriteLanguageHelpLines(SHelpTranslateLang);
  // Written after the language block, whose lines would otherwise be split from their -lang
  // heading.
  WriteLines({&SHelpTranslateFirst1, &SHelpTranslateFirst2});
  WriteQuietHelpLine();
  WriteProjectHelpLine();
  WriteEmptyLine();
  WriteLines({&SHelpTranslateExample1, &SHelpTranslateExample1Line});
  WriteEmptyLine();
  WriteLines({&SHelpTranslateExample2, &SHelpTranslateExample2Line});
}

void THelpPages::ShowBuildHelp() {
  WriteLines({&SHelpBuildTitle, &SHelpBuildEquals, &SHelpBuildSyntax, &SHelpBuildMake});
  WriteLanguageHelpLines(SHelpBuildLang);
  WriteQuietHelpLine();
  WriteProjectHelpLine();
  WriteEmptyLine();
  // Uses the common SHelpExamples heading with one line per example, as the remove and scan pages
  // do, instead of a title for each.
  WriteLines({&SHelpExamples, &SHelpBuildExample1, &SHelpBuildExample2, &SHelpBuildExample3});
}

}  // namespace gs
