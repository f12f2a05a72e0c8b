/*
 * Defines the texts of the console tool: messages, step names and the help pages, each as a
 * constant that also carries its own identifier as a string. Nothing is formatted or printed here;
 * messages leave gaps such as %s, which are filled in order by the code that raises or writes
 * them. The help pages are cut into single lines, so a page is made by writing its lines one after
 * another. Option names, value numbers and defaults in them are plain words that repeat what the
 * command line scan accepts, and a change on one side has to be made on the other by hand.
 */
#include "console/console_strings.h"

namespace gs {

// The # operator turns the identifier into a string, so SStepOpen is stored with the key
// "SStepOpen", and renaming a constant changes its key as well. A const at namespace scope is
// local to its file unless it was declared extern before, so the include above has to come first
// for other files to reach these.
#define GS_RS(name, text) const ResourceString name{#name, text}

// --- messages and step lines ------------------------------------------------------
GS_RS(SGsbuildBanner, u"Gsbuild Version %d.%d.%d - builds Glossant projects from the command line");
// Filled with the option name, then its value. The dash is part of the text because the name
// arrives without its first character: "/format:9" is reported as "Invalid -format option value:
// 9".
GS_RS(SInvalidOptionValue, u"Invalid -%s option value: %s");
// The project found first goes in first, the surplus one second: "a.gpr b.gpr" ends in "not both
// a.gpr and b.gpr".
GS_RS(STwoProjectFiles, u"Only one project file can be given, not both %s and %s");
GS_RS(SProjectFileNotFound, u"Could not find the project file: %s");
GS_RS(SImportFileNotFound, u"Could not find the import file: %s");
// The blank at the end belongs to the text. Whatever is written next on the same line stays apart
// from the dots; the removing, translating and saving lines end the same way.
GS_RS(SOpeningProject, u"Opening the project file ... ");
// Starts in lower case and names no file, so it reads as the second half of a line and not as a
// sentence of its own.
GS_RS(SLanguageNotInProject, u"the project does not contain '%s' language");
// The scan of the command line accepts -smart and sets SmartScan; this text tells the user that
// all targets are scanned anyway.
GS_RS(SSmartScanNotSupported, u"The smart scan feature is not currently supported. Scanning all.");
GS_RS(SRemovingUnused, u"Removing the unused items ... ");
GS_RS(STranslatingProject, u"Translating the project ... ");
GS_RS(SNoTranslationMemory, u"No translation memory defined. Open Glossant and add a translation memory");
GS_RS(SNoMachineTranslator, u"No machine translator defined. Open Glossant and add a machine translator");
// The two extensions are fixed words here and again in SHelpExportFile. A further export format
// means changing both.
GS_RS(SUnknownExportFile, u"Unknown export file %s: gsbuild exports text (.txt) and TMX (.tmx) files");
// The word as typed comes first, the suggestion second.
GS_RS(SUnknownCommand, u"Unknown command %s; did you mean %s?");
GS_RS(SUnknownOption, u"Unknown option %s; gsbuild -h lists the commands, gsbuild <command> -h their options");
// The first gap has no dash in front of it and the second has one. So the first takes the whole
// parameter as typed, which is what StoppedAt holds, and the second a bare name as in
// kOptionNames. With "-formt" and "format" it reads "Unknown option -formt; did you mean
// -format?".
GS_RS(SUnknownOptionNear, u"Unknown option %s; did you mean -%s?");
GS_RS(SNoFileMatches, u"No file matches %s");
// About a file whose type could not be detected. A wrong -type value has a message of its own,
// SUnknownTargetKind.
GS_RS(SUnknownTargetType, u"Could not detect the target type of %s file");
GS_RS(SUnknownTargetClass, u"Unknown target type: %s");
GS_RS(SProjectNotSaved, u"The project %s could not be saved");
GS_RS(SNoProjectOpen, u"No project is open");
GS_RS(SImportFileUnreadable, u"Could not read %s: %s");
GS_RS(SColumnNotInProject, u"The column %s of -columns names no language of the project");
// File first, languages second, and the same in the next message. SImportLanguageLeftOut has them
// the other way round, and since both arguments are plain text, a swap shows up only in the
// printed line.
GS_RS(SImportLanguagesNotInProject, u"%s holds translations of %s, none of them a language of the project");
GS_RS(SImportLanguagesNotChosen, u"%s holds translations of %s, none of them a language -lang names");
GS_RS(SImportNamesNoLanguage,
      u"%s names no language of its translations; give the one to import into with -lang");
GS_RS(SImportLanguageLeftOut, u"the translations of %s in %s are left out: it is no language of the project");
// The counterpart of the smart scan message: -make is accepted and stored in Make, and the user is
// told that everything is built.
GS_RS(SMakeNotSupported, u"Make feature is not currently supported. Building all.");
GS_RS(SBuildLanguageMissing, u"Language doesn't exist in project.");
GS_RS(SSavingProject, u"Saving the project ... ");
GS_RS(SAddFailedNotSaved, u"The file could not be added; the project is left as it was.");
// Receives the value as typed, not the lowered copy used for the comparison, so users see their
// own spelling.
GS_RS(SUnknownTargetKind, u"Unknown -type option value: %s");
GS_RS(SFileToAddNotFound, u"Could not find the file to add: %s");
GS_RS(STargetKindDoesNotFit, u"A %s target cannot hold the file %s");
// The gap takes one of the step names below, which are lower case so that they fit inside a
// sentence: "The exchange step is not available yet".
GS_RS(SStepNotAvailable, u"The %s step is not available yet");

GS_RS(SStepOpen, u"open");
GS_RS(SStepLanguages, u"language");
GS_RS(SStepAdd, u"add");
GS_RS(SStepScan, u"scan");
GS_RS(SStepRemove, u"remove");
// The translate step has one name for each value of TGsbuildTranslateMode, here in the same order
// as the enum: duplicates, memory, machine, native. A new mode needs a name too.
GS_RS(SStepTranslateDuplicates, u"translate (duplicates)");
GS_RS(SStepTranslateMemory, u"translate (translation memory)");
GS_RS(SStepTranslateMachine, u"translate (machine translation)");
GS_RS(SStepTranslateNative, u"translate (native values)");
GS_RS(SStepImport, u"import");
GS_RS(SStepExport, u"export");
GS_RS(SStepExchange, u"exchange");
GS_RS(SStepBuild, u"build");
GS_RS(SStepSave, u"save");

// --- shared help blocks ---------------------------------------------------------------
GS_RS(SHelpProject, u"project     Glossant project file (.gpr)");
// The quotes matter where the shell expands wildcards. If *.exe turns into a.exe and b.exe, "add
// a.exe b.exe My.gpr" takes a.exe as the file and b.exe as the project, and My.gpr then raises
// STwoProjectFiles.
GS_RS(SHelpWildcards, u"The file name can contain wildcards (* and ?); quote it");
// Holds only the description. The label in front of it, like those of the language, type and
// command lines, has to come from the code that writes the page.
GS_RS(SHelpQuiet, u"Quiet mode. Write no output except errors");
// Hexadecimal because the scan puts "$" before the value: a comma is given as 2C, not 44. The
// default 9 in the next line is the same in both notations.
GS_RS(SHelpSeparator, u"ASCII hex value of the column separator character of the text file.");
GS_RS(SHelpSeparatorDefault, u"Default value is 9 (tab).");
// Many shells end a command at an unquoted semicolon, so "-lang:en;de" without quotes would lose
// its second code.
GS_RS(SHelpLangSeparate, u"Separate multiple codes with a semicolon (;) and quote the option");
GS_RS(SHelpLangSingle, u"Single code is ll[_CC], where");
GS_RS(SHelpLangLanguage, u"ll is the two character ISO-639 language code (e.g. \"en\")");
GS_RS(SHelpLangCountry, u"CC is the optional two character ISO-3166 country code (e.g. \"US\")");
GS_RS(SHelpTypeTitle, u"The target type:");
// The type lines describe the kinds of kTargetKinds but do not contain the words to type, such as
// "delphi" or "rc32". A kind added to that table needs a line here.
GS_RS(SHelpTypeDelphi, u"Delphi binary file");
GS_RS(SHelpTypeCBuilder, u"C++Builder binary file");
GS_RS(SHelpTypeCpp, u"C++ binary file");
GS_RS(SHelpTypeRc, u"Windows resource file");
GS_RS(SHelpTypeVb, u"Visual Basic binary file");
// Without -type the TargetClass setting stays empty, and that is the sign for detection.
GS_RS(SHelpTypeDetect, u"If no type is specified Gsbuild detects the target type.");

// --- general page -------------------------------------------------------------------------
GS_RS(SHelpSyntax, u"Syntax: gsbuild commands project [-q] [-h]");
// Labels fill twelve characters, blanks included: "commands" and four blanks here, "-nonotready"
// and one blank on the export page. Lines that continue an entry start with twelve blanks, so a
// longer label would break the column.
GS_RS(SHelpCommands, u"commands    One or more of the following commands and their options:");
GS_RS(SHelpCmdAdd, u"Add new targets (Project|Targets)");
GS_RS(SHelpCmdScan, u"Scan the project (Project|Scan)");
GS_RS(SHelpCmdRemove, u"Remove unused items (Project|Remove Unused Items)");
GS_RS(SHelpCmdImport, u"Import files to the project (File|Import)");
GS_RS(SHelpCmdExport, u"Export data to a file (File|Export)");
GS_RS(SHelpCmdExchange, u"Create an exchange project (File|Exchange)");
GS_RS(SHelpCmdTranslate, u"Translate the project (Project|Translate)");
GS_RS(SHelpCmdBuild, u"Create the localized items");
GS_RS(SHelpCmdBuildMenu, u"(Project|Build Localized Items)");
GS_RS(SHelpDetailed, u"Show the detailed command specific help");
GS_RS(SHelpDetailedExample, u"shows the detailed help of the scan command.");
// The scan sets no bit for this case. Commands stays 0, and the code that runs the commands has to
// read 0 as build.
GS_RS(SHelpDefaultCommand, u"If no command is specified the build command is assumed.");
GS_RS(SHelpExampleTitle, u"Example: Show additional help about the exchange command:");
GS_RS(SHelpExampleLine, u" gsbuild exchange -h");

// --- add page --------------------------------------------------------------------------------
GS_RS(SHelpAddTitle, u"Add new targets to the project.");
GS_RS(SHelpAddEquals, u"This equals to the Add button of the Project|Targets menu of Glossant.");
// The brackets show what may be left out. CommandOfWord accepts each length in between too, so
// "ad" works like "a" and "add".
GS_RS(SHelpAddSyntax, u"Syntax: gsbuild a[dd] file [-type:X] [-q] project");
GS_RS(SHelpAddFile, u"file        The target file to be added");
GS_RS(SHelpAddExample1, u"Example 1: Add the Sample.exe target to the project:");
GS_RS(SHelpAddExample1Line, u" gsbuild add Sample.exe MyProject.gpr");
GS_RS(SHelpAddExample2, u"Example 2: Add all Delphi EXE files in the current directory to the project:");
// Read from the left, "a" sets gcAdd and takes *.exe as its file, -type:delphi selects
// TDelphiBinaryTarget, and the last word becomes the project. The backslashes only escape the
// quotes and are not printed.
GS_RS(SHelpAddExample2Line, u" gsbuild a \"*.exe\" -type:delphi MyProject.gpr");

// --- remove and scan pages -----------------------------------------------------------------
GS_RS(SHelpRemoveTitle, u"Remove the unused items and save the project.");
GS_RS(SHelpRemoveEquals, u"This equals to the Project|Remove Unused Items menu of Glossant.");
GS_RS(SHelpRemoveSyntax, u"Syntax: gsbuild r[emove] [-q] project");
GS_RS(SHelpRemoveExample1, u" gsbuild remove MyProject.gpr");
// Short form and option together: "r" gives the command byte 0x04 and -q sets Quiet before the
// project name is read.
GS_RS(SHelpRemoveExample2, u" gsbuild r -q MyProject.gpr");
GS_RS(SHelpScanTitle, u"Scan and save the project.");
GS_RS(SHelpScanEquals, u"This equals to the Project|Scan menu of Glossant.");
GS_RS(SHelpScanSyntax, u"Syntax: gsbuild s[can] [-smart] [-q] project");
GS_RS(SHelpScanSmart, u"-smart      Scan only those targets that have been changed since the last scan");
GS_RS(SHelpScanExample1, u" gsbuild scan MyProject.gpr");
GS_RS(SHelpScanExample2, u" gsbuild s -q MyProject.gpr");
GS_RS(SHelpExamples, u"Examples:");

// --- import page -------------------------------------------------------------------------------
GS_RS(SHelpImportTitle, u"Import a file to the project.");
GS_RS(SHelpImportEquals, u"This equals to the File|Import menu of Glossant.");
// The syntax runs over three constants, and the later ones begin with eight blanks to line up
// under the command. The option names must match those in TakeOption letter for letter, "separat"
// and "overwri" included, because longer spellings are rejected.
GS_RS(SHelpImportSyntax1, u"Syntax: gsbuild i[mport] file [-type:X] [-lang:X] [-separat:X] [-empty] [-same]");
GS_RS(SHelpImportSyntax2,
      u"        [-overwri:X] [-status:X] [-quote:X] [-method:X] [-comment:X] [-columns:X] [-q]");
GS_RS(SHelpImportSyntax3, u"        project");
GS_RS(SHelpImportFile, u"file        The file (.gpr, .gpk, .txt, .tmx, .csv, .xlf or .gsd) to be imported");
GS_RS(SHelpImportLang, u"List of language codes to be imported");
// The option takes the ifNotEmpty restriction off the import, which is why the text speaks of
// importing even when empty. -same does this with ifDiffers.
GS_RS(SHelpImportEmpty, u"-empty      Import the translation even if it is empty");
GS_RS(SHelpImportSame, u"-same       Import the translation even if it is the same as the native value");
// The numbered lines below have to cover exactly the range given to ParseRangedOption, 0 to 3
// here. A value listed but outside that range would be refused.
GS_RS(SHelpImportOverwrite, u"-overwri:X  Specifies if the current values are overwritten");
GS_RS(SHelpImportOverwrite0, u"            0 = Never");
GS_RS(SHelpImportOverwrite1, u"            1 = If the status is equal to or greater than the current one (Default)");
GS_RS(SHelpImportOverwrite2, u"            2 = If the status is greater than the current one");
GS_RS(SHelpImportOverwrite3, u"            3 = Always");
GS_RS(SHelpImportStatus, u"-status:X   Specifies if the status values are imported");
GS_RS(SHelpImportStatus0, u"            0 = No");
GS_RS(SHelpImportStatus1, u"            1 = Yes (Default)");
GS_RS(SHelpImportStatus2, u"            2 = Set to the default value");
GS_RS(SHelpImportQuote, u"-quote:X    The quotes that are used. (Textfiles only)");
// The three quote lines suit import and export alike, since both read 0 to 2 and both start at 0.
GS_RS(SHelpQuote0, u"            0 = No quotes (Default)");
GS_RS(SHelpQuote1, u"            1 = Single quotes (')");
GS_RS(SHelpQuote2, u"            2 = Double quotes (\")");
GS_RS(SHelpImportMethod, u"-method:X   Specifies how strings are imported:");
GS_RS(SHelpImportMethod0, u"            0 = By context");
GS_RS(SHelpImportMethod1, u"            1 = By native value");
// The default named here is set by the constructor of TGsbuildSettings, not by the scan.
GS_RS(SHelpImportMethod2, u"            2 = First by context then by native value (Default)");
GS_RS(SHelpImportComment, u"-comment:X  Specifies how comments are imported:");
GS_RS(SHelpImportComment0, u"            0 = No comments are imported");
GS_RS(SHelpImportComment1, u"            1 = Comment is imported if the current comment is empty (Default)");
GS_RS(SHelpImportComment2, u"            2 = The imported comment overwrites the current one");
GS_RS(SHelpImportColumns1, u"-columns:X  List of text columns. If the imported file is a text file you must");
GS_RS(SHelpImportColumns2, u"            give the columns. Separate multiple columns with a semicolon (;)");
GS_RS(SHelpImportColumns3, u"            Language columns use the same ISO code as the lang option.");
GS_RS(SHelpImportColumns4, u"            The following special column can be used:");
// These are the codes TakeColumns tests for, after lowering the text. Whatever else stands in the
// list becomes a language column, so a mistyped code is not refused during the scan.
GS_RS(SHelpImportColumns5, u"            na = native, co = context, cm = comment, ig = ignore.");
GS_RS(SHelpImportExample1, u"Example 1: Import Translated.gpr to MyProject.gpr:");
GS_RS(SHelpImportExample1Line, u" gsbuild import Translated.gpr MyProject.gpr");
GS_RS(SHelpImportExample2, u"Example 2: Import only the Finnish column. Overwrite the current values:");
GS_RS(SHelpImportExample2Line, u" gsbuild i Translated.gpr -lang:fi -overwri:3 MyProject.gpr");
// One heading spread over two constants; the line with "columns:" has to follow directly.
GS_RS(SHelpImportExample3, u"Example 3: Import the text files containing the native, Finnish and Swedish");
GS_RS(SHelpImportExample3Cont, u"columns:");
// Both arguments are quoted, one because of the wildcard and one because of the semicolons. The
// columns become native, then the languages fi and sv, in file order.
GS_RS(SHelpImportExample3Line, u" gsbuild i \"*.txt\" \"-columns:na;fi;sv\" MyProject.gpr");

// --- export page -------------------------------------------------------------------------------
GS_RS(SHelpExportTitle, u"Export the project to a file.");
GS_RS(SHelpExportEquals, u"This equals to the File|Export menu of Glossant.");
// "ex" is enough for export because export stands before exchange in the command table.
GS_RS(SHelpExportSyntax1, u"Syntax: gsbuild ex[port] file [-format:X] [-lang:X] [-noready] [-noqaed]");
GS_RS(SHelpExportSyntax2, u"        [-notrans] [-noautotra] [-nobest] [-nonotready] [-nonew] [-noinuse]");
GS_RS(SHelpExportSyntax3, u"        [-nochanged] [-unused] [-dnt] [-dup:X] [-sort] [-context:X] [-quote:X]");
GS_RS(SHelpExportSyntax4, u"        [-nosig] [-addcomment] [-tmxver:X] [-tmxdtd:X] [-tmxcase:X] [-tmxempty]");
GS_RS(SHelpExportSyntax5, u"        [-nocomment] [-nocontext] [-admlang:X] [-srclang:X] [-q] project");
GS_RS(SHelpExportFile, u"file        The file (.txt or .tmx) to be exported");
GS_RS(SHelpExportFormat, u"-format:X   File format of the export file:");
GS_RS(SHelpExportFormat0, u"            0 = Ansi");
// Agrees with TextFormat, which starts at 1. The defaults marked below are likewise words only and
// do not follow a changed initial value.
GS_RS(SHelpExportFormat1, u"            1 = UTF-8 (Default)");
GS_RS(SHelpExportFormat2, u"            2 = UTF-16, little endian");
GS_RS(SHelpExportFormat3, u"            3 = UTF-16, big endian");
GS_RS(SHelpExportLang, u"List of language codes to be exported");
// Each of the "no" options takes one status out of the filter, so they can be combined freely and
// their order does not matter. This one and the next five act on the status of a string, the three
// after them on the status of a row.
GS_RS(SHelpExportNoReady, u"-noready    Do not export strings having Ready status");
GS_RS(SHelpExportNoQaed, u"-noqaed     Do not export strings having QAed status");
GS_RS(SHelpExportNoTrans, u"-notrans    Do not export strings having Translated status");
GS_RS(SHelpExportNoAutoTra, u"-noautotra  Do not export strings having Autotranslated status");
GS_RS(SHelpExportNoBest, u"-nobest     Do not export strings having Best guess status");
GS_RS(SHelpExportNoNotReady, u"-nonotready Do not export strings having Not ready status");
GS_RS(SHelpExportNoNew, u"-nonew      Do not export rows having New status.");
GS_RS(SHelpExportNoInUse, u"-noinuse    Do not export rows having In use status.");
GS_RS(SHelpExportNoChanged, u"-nochanged  Do not export rows having Changed status.");
// Works the other way round from the lines above: it adds the Unused status to the row filter.
GS_RS(SHelpExportUnused, u"-unused     Export rows having Unused status.");
GS_RS(SHelpExportDnt, u"-dnt        Export rows marked with Do not translate.");
// The value is required here. The bare -dup of the translate page is accepted only after the
// translate word.
GS_RS(SHelpExportDup, u"-dup:X      Specifies how duplicate strings are exported:");
GS_RS(SHelpDup0, u"            0 = All (Default)");
GS_RS(SHelpDup1, u"            1 = Those having different properties");
GS_RS(SHelpDup2, u"            2 = First");
GS_RS(SHelpExportSort, u"-sort       Sort exported data.");
GS_RS(SHelpExportTextOptions, u"The following options are used when exporting to a text file.");
GS_RS(SHelpExportContext, u"-context:X  The position of the context column.");
GS_RS(SHelpExportContext0, u"            0 = No context column (Default)");
GS_RS(SHelpExportContext1, u"            1 = Context column is the first column");
GS_RS(SHelpExportContext2, u"            2 = Context column is the second column after the native column");
GS_RS(SHelpExportContext3, u"            3 = Context column is the last column");
// Sets ExportQuote only if no import word stands further left; after one, the same option sets the
// import quotes.
GS_RS(SHelpExportQuote, u"-quote:X    The quotes that are used.");
GS_RS(SHelpExportNoSig, u"-nosig      No signature or byte order mark (BOM) is written");
GS_RS(SHelpExportAddComment, u"-addcomment Adds the comment column as the last column");
GS_RS(SHelpExportTmxOptions, u"The following options are used when exporting to a TMX file.");
GS_RS(SHelpExportTmxVer, u"-tmxver:X   TMX version. Default value is 1.4");
GS_RS(SHelpExportTmxDtd, u"-tmxdtd:X   DOCTYPE and DTD usage");
GS_RS(SHelpExportTmxDtd0, u"            0 = No DOCTYPE tag");
GS_RS(SHelpExportTmxDtd1, u"            1 = DOCTYPE tag with local DTD file name");
GS_RS(SHelpExportTmxDtd2, u"            2 = DOCTYPE tag with DTD URL file name (Default)");
GS_RS(SHelpExportTmxCase, u"-tmxcase:X  The case of the lang-attribute");
GS_RS(SHelpExportTmxCase0, u"            0 = Default case, en-US (Default)");
GS_RS(SHelpExportTmxCase1, u"            1 = Lower case, en-us");
GS_RS(SHelpExportTmxCase2, u"            2 = Upper case, EN-US");
// Sets one bit of TmxFlags, while the next two options clear one each. With all three given, the
// default 0x0E ends as 0x09.
GS_RS(SHelpExportTmxEmpty, u"-tmxempty   Enable writing of empty translations.");
GS_RS(SHelpExportNoContext, u"-nocontext  Disable writing of context.");
GS_RS(SHelpExportNoComment, u"-nocomment  Disable writing of comments.");
GS_RS(SHelpExportAdmLang, u"-admlang:X  The admin language (en)");
// The text in brackets is the default of SourceLanguage, asterisks included.
GS_RS(SHelpExportSrcLang, u"-srclang:X  The source language (*all*)");
GS_RS(SHelpExportExample1, u"Example 1: Export Translat.txt from MyProject.gpr:");
GS_RS(SHelpExportExample1Line, u" gsbuild export Translat.txt MyProject.gpr");
GS_RS(SHelpExportExample2, u"Example 2: Export the ready, QAed and translated strings of the Finnish column:");
// Here -tmxver:1.3 is stored as 3, and the filter loses the Autotranslated and Best guess
// statuses. The .tmx extension makes ExportKindOf return ikTmx.
GS_RS(SHelpExportExample2Line, u" gsbuild ex Translat.tmx -tmxver:1.3 -lang:fi -noautotra -nobest MyProject.gpr");

// --- exchange page -----------------------------------------------------------------------------
GS_RS(SHelpExchangeTitle, u"Create an exchange project for the translator.");
GS_RS(SHelpExchangeEquals, u"This equals to the File|Exchange menu of Glossant.");
// "exc" is the shortest form that reaches exchange; "ex" is caught by export first.
GS_RS(SHelpExchangeSyntax1, u"Syntax: gsbuild exc[hange] file [-lang:X] [-noready] [-noqaed] [-notrans]");
GS_RS(SHelpExchangeSyntax2, u"        [-noautotra] [-nobest] [-nonotready] [-nonew] [-noinuse] [-nochanged]");
GS_RS(SHelpExchangeSyntax3, u"        [-unused] [-dnt] [-dup:X] [-appfiles] [-name:\"S\"] [-des:\"S\"]");
GS_RS(SHelpExchangeSyntax4, u"        [-author:\"S\"] [-nomanual] [-q] project");
GS_RS(SHelpExchangeFile, u"file        The exchange file (.gpk or .exe) to be created");
GS_RS(SHelpExchangeLang, u"List of language codes to be exchanged");
// These options set the same filter as on the export page, but the effect described differs: a
// status taken out makes the strings read only and does not leave them out. That is why the two
// pages cannot share their lines.
GS_RS(SHelpExchangeNoReady, u"-noready    Exchange as read only strings having Ready status");
GS_RS(SHelpExchangeNoQaed, u"-noqaed     Exchange as read only strings having QAed status");
GS_RS(SHelpExchangeNoTrans, u"-notrans    Exchange as read only strings having Translated status");
GS_RS(SHelpExchangeNoAutoTra, u"-noautotra  Exchange as read only strings having Autotranslated status");
GS_RS(SHelpExchangeNoBest, u"-nobest     Exchange as read only strings having Best guess status");
GS_RS(SHelpExchangeNoNotReady, u"-nonotready Exchange as read only strings having Not ready status");
GS_RS(SHelpExchangeNoNew, u"-nonew      Exchange as read only rows having New status.");
GS_RS(SHelpExchangeNoInUse, u"-noinuse    Exchange as read only rows having In use status.");
GS_RS(SHelpExchangeNoChanged, u"-nochanged  Exchange as read only rows having Changed status.");
GS_RS(SHelpExchangeUnused, u"-unused     Exchange as read/write rows having Unused status.");
GS_RS(SHelpExchangeDnt, u"-dnt        Exchange as read/write rows marked with Do not translate.");
GS_RS(SHelpExchangeDup, u"-dup:X      Specifies how duplicate strings are exchanged:");
GS_RS(SHelpExchangeAppFiles, u"-appfiles   Exchange also the application executable files.");
// The quotes keep a name with blanks in one parameter. Where they survive the shell, StripQuotes
// removes one from each end.
GS_RS(SHelpExchangeName, u"-name:\"S\"   S is a string that contains the package name.");
GS_RS(SHelpExchangeDes, u"-des:\"S\"    S is a string that contains the package description.");
GS_RS(SHelpExchangeAuthor, u"-author:\"S\" S is a string that contains the author name.");
GS_RS(SHelpExchangeNoManual, u"-nomanual   Do not include Localization Guide to the exchange package.");
GS_RS(SHelpExchangeExample1, u"Example 1: Create a package containing all the languages of the project:");
GS_RS(SHelpExchangeExample1Line, u" gsbuild exchange Translate.gpk MyProject.gpr");
GS_RS(SHelpExchangeExample2, u"Example 2: Create the Finnish package containing the untranslated items:");
// Takes Ready, QAed and Translated out of the filter, so strings with these statuses go into the
// package as read only.
GS_RS(SHelpExchangeExample2Line, u" gsbuild exc Translate.gpk -lang:fi -noready -noqaed -notrans MyProject.gpr");
GS_RS(SHelpExchangeExample3, u"Example 3: Create a package containing the application file(s):");
GS_RS(SHelpExchangeExample3Line, u" gsbuild exc Translate.gpk -appfiles MyProject.gpr");

// --- translate page ----------------------------------------------------------------------------
GS_RS(SHelpTranslateTitle, u"Translate the project by using the translation memory.");
GS_RS(SHelpTranslateEquals, u"This equals to the Project|Translate|Translation Memory menu of Glossant.");
// -dup has no value here, which works because "t" stands before it: the bit 0x40 is set and the
// scan picks gtDuplicates. -dup and -native write the same field, so the later one wins.
GS_RS(SHelpTranslateSyntax, u"Syntax: gsbuild t[ranslate] [-dup] [-native] [-lang:X] [-first] [-q] project");
GS_RS(SHelpTranslateDup, u"-dup        Translate only the duplicate strings.");
GS_RS(SHelpTranslateNative, u"-native     Translate using native column values.");
GS_RS(SHelpTranslateLang, u"List of language codes to be translated");
GS_RS(SHelpTranslateFirst1, u"-first      Use the first translation when two or more translations exist");
// Describes the run without -first, when UseFirstMatch keeps its initial false.
GS_RS(SHelpTranslateFirst2, u"            The default feature is to skip all such translations");
GS_RS(SHelpTranslateExample1, u"Example 1: Translate all columns.");
GS_RS(SHelpTranslateExample1Line, u" gsbuild translate MyProject.gpr");
GS_RS(SHelpTranslateExample2, u"Example 2: Translate the English and German columns. Use the first translation.");
// LanguageCodes receives "en;de" in one piece, as the scan does not split it, and -first sets
// UseFirstMatch.
GS_RS(SHelpTranslateExample2Line, u" gsbuild t \"-lang:en;de\" -first MyProject.gpr");

// --- build page --------------------------------------------------------------------------------
GS_RS(SHelpBuildTitle, u"Create the localized items.");
GS_RS(SHelpBuildEquals, u"This equals to the Project|Build Localized Items menu of Glossant.");
// The whole command word is in brackets, unlike on the other pages, because a line with only a
// project means build.
GS_RS(SHelpBuildSyntax, u"Syntax: gsbuild [build] [-lang:X] [-make] [-q] project");
GS_RS(SHelpBuildMake, u"-make       Build only those files that are older than the project file");
GS_RS(SHelpBuildLang, u"List of language codes to be built.");
GS_RS(SHelpBuildExample1, u" gsbuild build MyProject.gpr");
// "b" matches the first row of the command table and sets 0x80.
GS_RS(SHelpBuildExample2, u" gsbuild b -make MyProject.gpr");
GS_RS(SHelpBuildExample3, u" gsbuild MyProject.gpr");

#undef GS_RS

}  // namespace gs
