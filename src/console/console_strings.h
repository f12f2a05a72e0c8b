// User-visible texts of the console builder: its messages, step lines, the
// banner and the help pages.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// --- messages and step lines ------------------------------------------------------
extern const ResourceString SGsbuildBanner;
extern const ResourceString SInvalidOptionValue;
extern const ResourceString STwoProjectFiles;
extern const ResourceString SProjectFileNotFound;
extern const ResourceString SImportFileNotFound;
extern const ResourceString SUnknownTargetKind;
extern const ResourceString SFileToAddNotFound;
// Takes the kind's name, then the path. Add tests the file name without its folder against the
// kind's masks: with "*.rc;*.dlg", "src/main.cpp" is tested as "main.cpp" and refused before the
// document is touched.
extern const ResourceString STargetKindDoesNotFit;
// Load drops the document already held before it opens the next, and drops the new one too if
// reading throws, so a failed load leaves no project open.
extern const ResourceString SOpeningProject;
// FindLanguage reports an unknown language as -1 and throws nothing for it. Its name comparison
// folds only A to Z: "GERMAN" finds "German", but "FRANÇAIS" does not equal "Français".
extern const ResourceString SLanguageNotInProject;
extern const ResourceString SSmartScanNotSupported;
extern const ResourceString SRemovingUnused;
extern const ResourceString STranslatingProject;
// TranslateWithMemory does not raise this text: when the current memory is not open after
// OpenCurrent, it throws STmNotAvailable.
extern const ResourceString SNoTranslationMemory;
extern const ResourceString SNoMachineTranslator;
extern const ResourceString SUnknownExportFile;
extern const ResourceString SUnknownCommand;
extern const ResourceString SUnknownOption;
extern const ResourceString SUnknownOptionNear;
extern const ResourceString SNoFileMatches;
// Add throws this, while Import logs it as a task error and returns normally, so an import caller
// sees no exception. Both pass the file name the user gave.
extern const ResourceString SUnknownTargetType;
extern const ResourceString SUnknownTargetClass;
extern const ResourceString SProjectNotSaved;
// Takes no arguments. Open throws it whenever no document is held, which is the state before Load,
// after Release and after a failed Load. IsModified does not go through Open and answers false
// instead.
extern const ResourceString SNoProjectOpen;
// Takes a path and a reason, and the wording must suit three cases: the temporary folder could not
// be made, the project copied out of a package could not be written, or the XML reader failed. The
// path is a folder pattern in the first case and the user's own file only in the last.
extern const ResourceString SImportFileUnreadable;
// Logged once for each unknown language column, with its normalized code. The loop finishes before
// Import returns, so one run names every bad column and imports nothing.
extern const ResourceString SColumnNotInProject;
// Takes the file, then the codes joined by ", ". If the project has only German and the file holds
// fr and ja, the list is "fr, ja". If the file holds just the project's source language and no
// language was chosen, that code is listed instead.
extern const ResourceString SImportLanguagesNotInProject;
// Same arguments as the message above, for files whose languages are all known but not asked for:
// with de and fr in both file and project and only ja chosen, it lists "de, fr".
extern const ResourceString SImportLanguagesNotChosen;
// Reached when the file names no language and none can be inferred: the run did not choose exactly
// one, and the project does not have exactly one. Three project languages and no choice is such a
// case.
extern const ResourceString SImportNamesNoLanguage;
// Here the code comes first and the file second, the reverse of the messages above. It is a
// warning per unmatched code, and the import still runs afterwards.
extern const ResourceString SImportLanguageLeftOut;
extern const ResourceString SMakeNotSupported;
// BuildLanguage returns silently for an index that has no language, so a caller that wants a
// message must check the index first.
extern const ResourceString SBuildLanguageMissing;
// Save switches the task's summary mode off and a destructor restores it, so the old mode also
// comes back when SProjectNotSaved is thrown.
extern const ResourceString SSavingProject;
extern const ResourceString SAddFailedNotSaved;
extern const ResourceString SStepNotAvailable;

// Names of the steps in SStepNotAvailable.
extern const ResourceString SStepOpen;
extern const ResourceString SStepLanguages;
extern const ResourceString SStepAdd;
extern const ResourceString SStepScan;
extern const ResourceString SStepRemove;
extern const ResourceString SStepTranslateDuplicates;
// The duplicates, native and machine steps loop over the chosen languages; this one hands the
// whole list to a single run, after opening the current memory.
extern const ResourceString SStepTranslateMemory;
extern const ResourceString SStepTranslateMachine;
extern const ResourceString SStepTranslateNative;
extern const ResourceString SStepImport;
extern const ResourceString SStepExport;
extern const ResourceString SStepExchange;
extern const ResourceString SStepBuild;
extern const ResourceString SStepSave;

// --- shared help blocks ---------------------------------------------------------------
extern const ResourceString SHelpProject;
extern const ResourceString SHelpWildcards;
extern const ResourceString SHelpQuiet;
extern const ResourceString SHelpSeparator;
extern const ResourceString SHelpSeparatorDefault;
extern const ResourceString SHelpLangSeparate;
extern const ResourceString SHelpLangSingle;
extern const ResourceString SHelpLangLanguage;
extern const ResourceString SHelpLangCountry;
// For import, a type given here wins over the file's extension. The separator, quote and column
// settings are applied only when the extension selects the text kind.
extern const ResourceString SHelpTypeTitle;
extern const ResourceString SHelpTypeDelphi;
extern const ResourceString SHelpTypeCBuilder;
extern const ResourceString SHelpTypeCpp;
extern const ResourceString SHelpTypeRc;
extern const ResourceString SHelpTypeVb;
// Without a type, Add passes an empty target and leaves the choice to AddTargetFile; a null result
// becomes SUnknownTargetType.
extern const ResourceString SHelpTypeDetect;

// --- general page -------------------------------------------------------------------------
extern const ResourceString SHelpSyntax;
extern const ResourceString SHelpCommands;
extern const ResourceString SHelpCmdAdd;
extern const ResourceString SHelpCmdScan;
extern const ResourceString SHelpCmdRemove;
extern const ResourceString SHelpCmdImport;
extern const ResourceString SHelpCmdExport;
extern const ResourceString SHelpCmdExchange;
extern const ResourceString SHelpCmdTranslate;
extern const ResourceString SHelpCmdBuild;
extern const ResourceString SHelpCmdBuildMenu;
extern const ResourceString SHelpDetailed;
extern const ResourceString SHelpDetailedExample;
extern const ResourceString SHelpDefaultCommand;
extern const ResourceString SHelpExampleTitle;
extern const ResourceString SHelpExampleLine;

// --- add page --------------------------------------------------------------------------------
extern const ResourceString SHelpAddTitle;
extern const ResourceString SHelpAddEquals;
extern const ResourceString SHelpAddSyntax;
extern const ResourceString SHelpAddFile;
extern const ResourceString SHelpAddExample1;
extern const ResourceString SHelpAddExample1Line;
extern const ResourceString SHelpAddExample2;
extern const ResourceString SHelpAddExample2Line;

// --- remove and scan pages -----------------------------------------------------------------
extern const ResourceString SHelpRemoveTitle;
extern const ResourceString SHelpRemoveEquals;
extern const ResourceString SHelpRemoveSyntax;
extern const ResourceString SHelpRemoveExample1;
extern const ResourceString SHelpRemoveExample2;
extern const ResourceString SHelpScanTitle;
extern const ResourceString SHelpScanEquals;
extern const ResourceString SHelpScanSyntax;
extern const ResourceString SHelpScanSmart;
extern const ResourceString SHelpScanExample1;
extern const ResourceString SHelpScanExample2;
extern const ResourceString SHelpExamples;

// --- import page -------------------------------------------------------------------------------
extern const ResourceString SHelpImportTitle;
extern const ResourceString SHelpImportEquals;
extern const ResourceString SHelpImportSyntax1;
extern const ResourceString SHelpImportSyntax2;
extern const ResourceString SHelpImportSyntax3;
// A package with the stem "demo" is imported through a temporary "demo.gpr". That folder must
// outlive ImportTarget, so it is owned by the whole Import call; most messages still name the
// package.
extern const ResourceString SHelpImportFile;
// Languages the project has but the run did not ask for are skipped without a warning: a file with
// de and fr, run for fr, fills fr only.
extern const ResourceString SHelpImportLang;
extern const ResourceString SHelpImportEmpty;
extern const ResourceString SHelpImportSame;
extern const ResourceString SHelpImportOverwrite;
extern const ResourceString SHelpImportOverwrite0;
extern const ResourceString SHelpImportOverwrite1;
extern const ResourceString SHelpImportOverwrite2;
extern const ResourceString SHelpImportOverwrite3;
extern const ResourceString SHelpImportStatus;
extern const ResourceString SHelpImportStatus0;
extern const ResourceString SHelpImportStatus1;
extern const ResourceString SHelpImportStatus2;
extern const ResourceString SHelpImportQuote;
extern const ResourceString SHelpQuote0;
extern const ResourceString SHelpQuote1;
extern const ResourceString SHelpQuote2;
extern const ResourceString SHelpImportMethod;
extern const ResourceString SHelpImportMethod0;
extern const ResourceString SHelpImportMethod1;
extern const ResourceString SHelpImportMethod2;
extern const ResourceString SHelpImportComment;
extern const ResourceString SHelpImportComment0;
extern const ResourceString SHelpImportComment1;
extern const ResourceString SHelpImportComment2;
// Columns are passed on in the order typed, since each specification is appended as it is read,
// ignored ones included.
extern const ResourceString SHelpImportColumns1;
extern const ResourceString SHelpImportColumns2;
extern const ResourceString SHelpImportColumns3;
extern const ResourceString SHelpImportColumns4;
extern const ResourceString SHelpImportColumns5;
extern const ResourceString SHelpImportExample1;
extern const ResourceString SHelpImportExample1Line;
extern const ResourceString SHelpImportExample2;
extern const ResourceString SHelpImportExample2Line;
extern const ResourceString SHelpImportExample3;
extern const ResourceString SHelpImportExample3Cont;
extern const ResourceString SHelpImportExample3Line;

// --- export page -------------------------------------------------------------------------------
extern const ResourceString SHelpExportTitle;
extern const ResourceString SHelpExportEquals;
extern const ResourceString SHelpExportSyntax1;
extern const ResourceString SHelpExportSyntax2;
extern const ResourceString SHelpExportSyntax3;
extern const ResourceString SHelpExportSyntax4;
extern const ResourceString SHelpExportSyntax5;
extern const ResourceString SHelpExportFile;
// The same TextFormat setting feeds text import, text export and TMX export, so changing its
// numbering affects all three.
extern const ResourceString SHelpExportFormat;
extern const ResourceString SHelpExportFormat0;
extern const ResourceString SHelpExportFormat1;
extern const ResourceString SHelpExportFormat2;
extern const ResourceString SHelpExportFormat3;
// The chosen languages are copied in the order given, and an index without a language is skipped.
// With none chosen, the exporter receives an empty list.
extern const ResourceString SHelpExportLang;
extern const ResourceString SHelpExportNoReady;
extern const ResourceString SHelpExportNoQaed;
extern const ResourceString SHelpExportNoTrans;
extern const ResourceString SHelpExportNoAutoTra;
extern const ResourceString SHelpExportNoBest;
extern const ResourceString SHelpExportNoNotReady;
extern const ResourceString SHelpExportNoNew;
extern const ResourceString SHelpExportNoInUse;
extern const ResourceString SHelpExportNoChanged;
extern const ResourceString SHelpExportUnused;
extern const ResourceString SHelpExportDnt;
extern const ResourceString SHelpExportDup;
extern const ResourceString SHelpDup0;
extern const ResourceString SHelpDup1;
extern const ResourceString SHelpDup2;
// Both export workers pass the sort setting on; Exchange shares their filter handling but takes no
// sort.
extern const ResourceString SHelpExportSort;
// Of the two export workers, only ExportText receives the separator, quote, signature, context and
// comment settings.
extern const ResourceString SHelpExportTextOptions;
extern const ResourceString SHelpExportContext;
extern const ResourceString SHelpExportContext0;
extern const ResourceString SHelpExportContext1;
extern const ResourceString SHelpExportContext2;
extern const ResourceString SHelpExportContext3;
extern const ResourceString SHelpExportQuote;
extern const ResourceString SHelpExportNoSig;
extern const ResourceString SHelpExportAddComment;
extern const ResourceString SHelpExportTmxOptions;
extern const ResourceString SHelpExportTmxVer;
extern const ResourceString SHelpExportTmxDtd;
extern const ResourceString SHelpExportTmxDtd0;
extern const ResourceString SHelpExportTmxDtd1;
extern const ResourceString SHelpExportTmxDtd2;
extern const ResourceString SHelpExportTmxCase;
extern const ResourceString SHelpExportTmxCase0;
extern const ResourceString SHelpExportTmxCase1;
extern const ResourceString SHelpExportTmxCase2;
extern const ResourceString SHelpExportTmxEmpty;
extern const ResourceString SHelpExportNoContext;
extern const ResourceString SHelpExportNoComment;
extern const ResourceString SHelpExportAdmLang;
extern const ResourceString SHelpExportSrcLang;
extern const ResourceString SHelpExportExample1;
extern const ResourceString SHelpExportExample1Line;
extern const ResourceString SHelpExportExample2;
extern const ResourceString SHelpExportExample2Line;

// --- exchange page -----------------------------------------------------------------------------
extern const ResourceString SHelpExchangeTitle;
extern const ResourceString SHelpExchangeEquals;
extern const ResourceString SHelpExchangeSyntax1;
extern const ResourceString SHelpExchangeSyntax2;
extern const ResourceString SHelpExchangeSyntax3;
extern const ResourceString SHelpExchangeSyntax4;
extern const ResourceString SHelpExchangeFile;
extern const ResourceString SHelpExchangeLang;
extern const ResourceString SHelpExchangeNoReady;
extern const ResourceString SHelpExchangeNoQaed;
extern const ResourceString SHelpExchangeNoTrans;
extern const ResourceString SHelpExchangeNoAutoTra;
extern const ResourceString SHelpExchangeNoBest;
extern const ResourceString SHelpExchangeNoNotReady;
extern const ResourceString SHelpExchangeNoNew;
extern const ResourceString SHelpExchangeNoInUse;
extern const ResourceString SHelpExchangeNoChanged;
extern const ResourceString SHelpExchangeUnused;
extern const ResourceString SHelpExchangeDnt;
extern const ResourceString SHelpExchangeDup;
// Application files and program files reach the exchanger as separate lists. Only the names of the
// program files are passed, without their flags.
extern const ResourceString SHelpExchangeAppFiles;
extern const ResourceString SHelpExchangeName;
extern const ResourceString SHelpExchangeDes;
extern const ResourceString SHelpExchangeAuthor;
extern const ResourceString SHelpExchangeNoManual;
extern const ResourceString SHelpExchangeExample1;
extern const ResourceString SHelpExchangeExample1Line;
extern const ResourceString SHelpExchangeExample2;
extern const ResourceString SHelpExchangeExample2Line;
extern const ResourceString SHelpExchangeExample3;
extern const ResourceString SHelpExchangeExample3Line;

// --- translate page ----------------------------------------------------------------------------
extern const ResourceString SHelpTranslateTitle;
extern const ResourceString SHelpTranslateEquals;
extern const ResourceString SHelpTranslateSyntax;
extern const ResourceString SHelpTranslateDup;
extern const ResourceString SHelpTranslateNative;
extern const ResourceString SHelpTranslateLang;
// The first-match setting is read only by the memory translation; the other translation steps
// ignore it.
extern const ResourceString SHelpTranslateFirst1;
extern const ResourceString SHelpTranslateFirst2;
extern const ResourceString SHelpTranslateExample1;
extern const ResourceString SHelpTranslateExample1Line;
extern const ResourceString SHelpTranslateExample2;
extern const ResourceString SHelpTranslateExample2Line;

// --- build page --------------------------------------------------------------------------------
extern const ResourceString SHelpBuildTitle;
extern const ResourceString SHelpBuildEquals;
extern const ResourceString SHelpBuildSyntax;
extern const ResourceString SHelpBuildMake;
extern const ResourceString SHelpBuildLang;
extern const ResourceString SHelpBuildExample1;
extern const ResourceString SHelpBuildExample2;
extern const ResourceString SHelpBuildExample3;

}  // namespace gs
