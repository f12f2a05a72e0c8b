// User-visible texts of the property dialogs of projects, nodes and targets,
// their frames (output naming, excluded files, languages, the check tree)
// and the progress dialog.
#pragma once

#include "foundation/language_strings.h"  // the Unicode encodings
#include "platform/resource_string.h"

namespace gs {

// Node dialogs.
extern const ResourceString SCustomNodeCaption;
// A const object at namespace scope is local to its source file unless it is declared extern, so
// the keyword is what lets the single definition in properties_strings.cpp serve every file that
// includes this header. A new text needs both lines: with the declaration alone the code compiles,
// but linking fails as soon as the text is used.
extern const ResourceString SCustomNodeCaptionGroup;
extern const ResourceString SCustomNodeDescriptionGroup;

// The target dialog: options group, encodings page.
extern const ResourceString STargetOptionsGroup;
extern const ResourceString STargetEncodingSheet;
extern const ResourceString STargetNativeLanguage;
extern const ResourceString STargetNativeEncoding;
extern const ResourceString STargetDefaultLanguage;
extern const ResourceString STargetDefaultNative;
extern const ResourceString STargetLanguageColumn;
extern const ResourceString STargetEncodingColumn;
extern const ResourceString STargetDuplicate;
// A pattern, not a finished text: it takes a string and then an integer, in that order.
extern const ResourceString SEncodingCodePage;

// The file group and the OK checks.
extern const ResourceString STargetFileGroup;
extern const ResourceString STargetProjectFileGroup;
extern const ResourceString STargetBrowseButton;
// This message and the next two tell apart an empty name, a name that holds * or ?, and a name
// with no file behind it. None takes an argument, so the name in question isn't quoted.
extern const ResourceString STargetNoFileName;
extern const ResourceString STargetNoWildcards;
extern const ResourceString STargetFileMissing;
// The wording isn't tied to targets, so a change to it shows wherever a dialog uses it as a title.
extern const ResourceString SWarningCaption;
// Takes one string, the file patterns, which appears in both halves of the filter.
extern const ResourceString SSupportedFilesFilter;
extern const ResourceString STargetOutputSheet;

// The localized-file frame.
extern const ResourceString SLocalizedOutputDir;
extern const ResourceString SLocalizedFileNameGroup;
extern const ResourceString SLocalizedKind;
extern const ResourceString SLocalizedCoding;
extern const ResourceString SLocalizedLocaleSeparator;
extern const ResourceString SLocalizedCountrySeparator;
extern const ResourceString SLocalizedSample;
// Takes three strings: the original name without extension, the output name without extension, and
// the extension. The extension is the last argument although it is printed in the middle of the
// text, which is why the placeholders are numbered.
extern const ResourceString SLocalizedSampleText;
// Accepts the same three arguments in the same order as SLocalizedSampleText, so the choice
// between the two patterns needs no other argument list. The second string must already hold its
// full ending, because nothing is added after it.
extern const ResourceString SLocalizedSampleTextExtension;
extern const ResourceString SLocalizedSelectOutputDir;
extern const ResourceString SLocalizedUnknownName;
extern const ResourceString SLocalizedSampleFile;

// Excluded files and file patterns.
extern const ResourceString SExcludeSheet;
extern const ResourceString SExcludeLabel;
extern const ResourceString SExcludeReplace;
extern const ResourceString SExcludeAdd;
extern const ResourceString SExcludeUpHint;
// Despite the word Insert in its name, the text speaks of adding files. SExcludeAdd is a separate
// button caption with a shortcut letter.
extern const ResourceString SExcludeInsertHint;
extern const ResourceString SExcludeRemoveHint;
extern const ResourceString SExcludeDownHint;
extern const ResourceString SSubDirsCheck;

// The bundle options.
extern const ResourceString SBundleOptionsGroup;
extern const ResourceString SBundleComments;
extern const ResourceString SBundleEmptyLines;

// The languages frame and dialog.
extern const ResourceString SLanguagesAvailable;
extern const ResourceString SLanguagesSelected;
extern const ResourceString SLanguagesSelectedHint;
extern const ResourceString SLanguagesAddButton;
extern const ResourceString SLanguagesAddHint;
extern const ResourceString SLanguagesRemoveButton;
extern const ResourceString SLanguagesRemoveHint;
extern const ResourceString SLanguagesUpButton;
extern const ResourceString SLanguagesUpHint;
extern const ResourceString SLanguagesDownButton;
extern const ResourceString SLanguagesDownHint;
// Takes three strings, and the first and last both stand for the language being added, so they
// should agree or the question contradicts its own explanation.
extern const ResourceString SLanguagesAskSublanguage;
// Takes two strings, the sub language first and the main language second; swapped, the message
// would offer the very language it advises against.
extern const ResourceString SLanguagesAskMainLanguage;
// Unlike STargetsAskRemove this question has no placeholder, so it doesn't name the language that
// is about to go.
extern const ResourceString SLanguagesAskRemove;
extern const ResourceString SLanguagesDialogCaption;
extern const ResourceString SLanguagesNoLanguage;

// The project's Options, Targets and Add Target dialogs.
extern const ResourceString SDocumentCaption;
extern const ResourceString SDocumentSettingsSheet;
extern const ResourceString SDocumentSummarySheet;
extern const ResourceString SDocumentUseExcludeChars;
// The title is half of a sentence that the list of characters completes. The rule it states is
// that a string is left out only if it has no characters beyond those listed.
extern const ResourceString SDocumentExcludeCharsGroup;
extern const ResourceString SDocumentExcludeControlChars;
extern const ResourceString SDocumentExcludeWhiteSpaces;
extern const ResourceString SDocumentExchanged;
extern const ResourceString SDocumentSymbolsGroup;
extern const ResourceString SDocumentAuthor;
extern const ResourceString SDocumentOrganization;
extern const ResourceString SDocumentDescription;
extern const ResourceString STargetsCaption;
extern const ResourceString STargetsTypeColumn;
extern const ResourceString STargetsNameColumn;
extern const ResourceString STargetsNew;
extern const ResourceString STargetsAdd;
extern const ResourceString STargetsEdit;
extern const ResourceString STargetsRemove;
// Takes one string, the target's name, and brings the quotation marks itself, so the name is
// passed without them.
extern const ResourceString STargetsAskRemove;
extern const ResourceString SSelectTargetCaption;

// The check tree frame.
extern const ResourceString STreeSelectAll;
// The three commands of the check tree use the letters S, U and V, and a further one needs a
// letter outside these.
extern const ResourceString STreeUnselectAll;
extern const ResourceString STreeViewFile;
extern const ResourceString STreeNoViewer;

// The dialogs of the kinds without pages of their own.
extern const ResourceString SJBuilderTargetCaption;
extern const ResourceString SJBuilderTargetBrowse;
// The MobileVB and Visual Basic kinds have a dialog title but no matching Browse text, unlike the
// JBuilder, Java, XLIFF, Ini and Key kinds.
extern const ResourceString SMobileVbTargetCaption;
extern const ResourceString SMobileVbScanImages;
extern const ResourceString SVbResourcesSheet;
extern const ResourceString SVbResourceForm;
extern const ResourceString SVbResourceUserControl;
extern const ResourceString SVbResourcePropertyPage;
extern const ResourceString SVbResourceDesigned;
extern const ResourceString SVbResourceModule;
extern const ResourceString SVbResourceClass;
extern const ResourceString SVbProjectTargetCaption;
extern const ResourceString SVbShowWysiwyg;
extern const ResourceString SVbCompile;
extern const ResourceString SEmbeddedVbTargetCaption;
extern const ResourceString SVbFormTargetCaption;
extern const ResourceString SJavaResourceTargetCaption;
extern const ResourceString SJavaResourceTargetBrowse;
extern const ResourceString SXliffTargetCaption;
extern const ResourceString SXliffTargetBrowse;
extern const ResourceString SIniTargetCaption;
extern const ResourceString SIniTargetBrowse;
extern const ResourceString SIniKeysSheet;
extern const ResourceString SIniPropertiesSheet;
extern const ResourceString SIniIgnoreWhiteSpaces;
extern const ResourceString SKeyTargetCaption;
extern const ResourceString SKeyTargetBrowse;
extern const ResourceString SKeyFormatSheet;

// The language properties dialog.
extern const ResourceString SLanguageDialogCaption;
extern const ResourceString SLanguageSheet;
extern const ResourceString SLanguageFontSheet;
extern const ResourceString SLanguageTestSheet;
extern const ResourceString SLanguagePropertiesGroup;
extern const ResourceString SLanguageScriptGroup;
extern const ResourceString SLanguageCountry;
extern const ResourceString SLanguageIme;
extern const ResourceString SLanguageEditFontGroup;
extern const ResourceString SLanguageUseDefaultFont;
// This and the next entry are words for the absence of a specific choice, a language without a
// country and a language without a script, so they stand where a real name would otherwise appear.
extern const ResourceString SLanguageNeutral;
extern const ResourceString SLanguageNoScript;
// From here to the end come the names of the input method states, twelve in all. They are plain
// names without shortcut letters, so they can be shown as list entries unchanged.
extern const ResourceString SImeDisable;
extern const ResourceString SImeClose;
extern const ResourceString SImeOpen;
extern const ResourceString SImeDontCare;
extern const ResourceString SImeSAlpha;
extern const ResourceString SImeAlpha;
extern const ResourceString SImeHira;
extern const ResourceString SImeSKata;
extern const ResourceString SImeKata;
extern const ResourceString SImeChinese;
extern const ResourceString SImeSHanguel;
extern const ResourceString SImeHanguel;

}  // namespace gs
