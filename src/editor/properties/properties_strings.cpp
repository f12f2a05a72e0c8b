/*
 * Holds the English wording of the property dialogs as constant objects, so that dialog code can
 * refer to a text by name instead of writing it inline. Each entry is built from two literals, a
 * narrow one that spells the variable's own name and a UTF-16 one with the text, so a rename has
 * to change the variable, its first literal and the declaration in the header together. Three
 * sorts of text stand side by side: plain ones, control captions in which an ampersand marks the
 * keyboard letter, and patterns whose percent placeholders need arguments before the text is
 * shown.
 */
#include "editor/properties/properties_strings.h"

namespace gs {

const ResourceString SCustomNodeCaption{"SCustomNodeCaption", u"Properties"};
// The blanks at both ends of a group title belong to the text and keep it clear of the frame line
// drawn beside it. A translated title needs them too if it is to look the same.
const ResourceString SCustomNodeCaptionGroup{"SCustomNodeCaptionGroup", u" Caption "};
const ResourceString SCustomNodeDescriptionGroup{"SCustomNodeDescriptionGroup", u" Description "};

const ResourceString STargetOptionsGroup{"STargetOptionsGroup", u" Options "};
const ResourceString STargetEncodingSheet{"STargetEncodingSheet", u"Encodings"};
const ResourceString STargetNativeLanguage{"STargetNativeLanguage", u"Native &language:"};
const ResourceString STargetNativeEncoding{"STargetNativeEncoding", u"Native &encoding:"};
const ResourceString STargetDefaultLanguage{"STargetDefaultLanguage", u"D&efault language:"};
const ResourceString STargetDefaultNative{"STargetDefaultNative", u"Native"};
const ResourceString STargetLanguageColumn{"STargetLanguageColumn", u"Language"};
const ResourceString STargetEncodingColumn{"STargetEncodingColumn", u"Encoding"};
const ResourceString STargetDuplicate{"STargetDuplicate", u"The target list already contains this target!"};
// The placeholders carry no index, so they are matched by position: "Western European" and 1252
// give "Western European (1252)". A translation that swapped them would pair the name with %d.
const ResourceString SEncodingCodePage{"SEncodingCodePage", u"%s (%d)"};

// In Qt an ampersand in a group box title makes Alt plus the marked letter move the focus into the
// group, here Alt+F. An ampersand that is meant to be seen has to be written twice.
const ResourceString STargetFileGroup{"STargetFileGroup", u" &File "};
const ResourceString STargetProjectFileGroup{"STargetProjectFileGroup", u" &Project file "};
const ResourceString STargetBrowseButton{"STargetBrowseButton", u"..."};
const ResourceString STargetNoFileName{"STargetNoFileName", u"You must give a file name!"};
const ResourceString STargetNoWildcards{"STargetNoWildcards", u"The file name can't contain any wild cards (* or ?)!"};
const ResourceString STargetFileMissing{"STargetFileMissing", u"File does not exist!"};
const ResourceString SWarningCaption{"SWarningCaption", u"Warning"};
// Index 0 occurs twice, so a single argument fills both the visible part and the pattern part:
// "*.ini" gives "Supported files (*.ini)|*.ini|". The closing bar lets another description and
// pattern follow directly; without it this pattern would run into the next description.
// QFileDialog's own filter strings are separated by double semicolons, not by bars.
const ResourceString SSupportedFilesFilter{"SSupportedFilesFilter", u"Supported files (%0:s)|%0:s|"};
const ResourceString STargetOutputSheet{"STargetOutputSheet", u"Output"};

const ResourceString SLocalizedOutputDir{"SLocalizedOutputDir", u"&Output directory:"};
const ResourceString SLocalizedFileNameGroup{"SLocalizedFileNameGroup", u" Output file name "};
const ResourceString SLocalizedKind{"SLocalizedKind", u"&Type:"};
const ResourceString SLocalizedCoding{"SLocalizedCoding", u"&Coding:"};
const ResourceString SLocalizedLocaleSeparator{"SLocalizedLocaleSeparator", u"&Locale separator:"};
// The shortcut is on the s because C already belongs to "&Coding:". The labels of this group use
// O, T, C, L and S, so a changed caption has to avoid the letters of the others.
const ResourceString SLocalizedCountrySeparator{"SLocalizedCountrySeparator", u"Country &separator:"};
// Given "German" and "de" this reads "German (de) sample:".
const ResourceString SLocalizedSample{"SLocalizedSample", u"%0:s (%1:s) sample:"};
// The extension is argument 2 and is printed on both sides. "Application", "Application_de" and
// "ini" give "Application.ini -> Application_de.ini".
const ResourceString SLocalizedSampleText{"SLocalizedSampleText", u"%0:s.%2:s -> %1:s.%2:s"};
// Here argument 2 is printed on the left only, for output names that bring their own ending:
// "Application", "Application.de" and "ini" give "Application.ini -> Application.de".
const ResourceString SLocalizedSampleTextExtension{"SLocalizedSampleTextExtension", u"%0:s.%2:s -> %1:s"};
const ResourceString SLocalizedSelectOutputDir{"SLocalizedSelectOutputDir", u"Select output directory"};
const ResourceString SLocalizedUnknownName{"SLocalizedUnknownName", u"Unknown"};
// A bare name without a dot, since the sample patterns above write the dot and the extension after
// the original name themselves.
const ResourceString SLocalizedSampleFile{"SLocalizedSampleFile", u"Application"};

const ResourceString SExcludeSheet{"SExcludeSheet", u"Excluded files"};
const ResourceString SExcludeLabel{"SExcludeLabel", u"&List of files that are not scanned:"};
const ResourceString SExcludeReplace{"SExcludeReplace", u"&Replace"};
const ResourceString SExcludeAdd{"SExcludeAdd", u"&Add"};
// Hints have no ampersand: a tooltip has no shortcut letter and would show the character as it
// stands.
const ResourceString SExcludeUpHint{"SExcludeUpHint", u"Move up"};
const ResourceString SExcludeInsertHint{"SExcludeInsertHint", u"Add files"};
const ResourceString SExcludeRemoveHint{"SExcludeRemoveHint", u"Remove"};
const ResourceString SExcludeDownHint{"SExcludeDownHint", u"Move down"};
const ResourceString SSubDirsCheck{"SSubDirsCheck", u"&Include sub directories"};

const ResourceString SBundleOptionsGroup{"SBundleOptionsGroup", u" Property file options "};
const ResourceString SBundleComments{"SBundleComments", u"&Comments"};
const ResourceString SBundleEmptyLines{"SBundleEmptyLines", u"&Empty lines"};

const ResourceString SLanguagesAvailable{"SLanguagesAvailable", u"&Available languages:"};
const ResourceString SLanguagesSelected{"SLanguagesSelected", u"&Selected languages:"};
const ResourceString SLanguagesSelectedHint{"SLanguagesSelectedHint", u"Selected languages"};
// The button face is only a symbol and has no shortcut letter, so the hint below is what puts the
// action into words.
const ResourceString SLanguagesAddButton{"SLanguagesAddButton", u">>"};
const ResourceString SLanguagesAddHint{"SLanguagesAddHint", u"Adds selected language to project"};
const ResourceString SLanguagesRemoveButton{"SLanguagesRemoveButton", u"&Remove"};
const ResourceString SLanguagesRemoveHint{"SLanguagesRemoveHint", u"Removes selected language from the project"};
const ResourceString SLanguagesUpButton{"SLanguagesUpButton", u"&Up"};
const ResourceString SLanguagesUpHint{"SLanguagesUpHint", u"Moves the selected language one step up"};
const ResourceString SLanguagesDownButton{"SLanguagesDownButton", u"&Down"};
const ResourceString SLanguagesDownHint{"SLanguagesDownHint", u"Moves the selected language one step down"};
// Argument 0 is the language that is already covered, 1 the existing column that covers it and 2
// the column about to be added. With "English (United Kingdom)", "English" and "English (United
// Kingdom)" the text says that the English column already serves the British one and asks whether
// to add it all the same. The \r\n pairs are fixed line breaks, so a longer translation has to
// place its own.
const ResourceString SLanguagesAskSublanguage{"SLanguagesAskSublanguage", u"You have already added support for the %0:s column through the %1:s column. \r\nIn most cases you need only one column per language (e.g. one English, one French, and one German)\r\nHowever, if the spelling differs between two countries (e.g. English and US English),\r\nyou might want add another column for the other country.\r\n\r\nDo you still want to add a separate column for %2:s?"};
// Argument 0 is the chosen sub language and 1 the main language offered in its place. Agreeing
// here means giving up the choice for the main language, while agreeing to
// SLanguagesAskSublanguage means keeping the choice, so the two answers can't be handled alike.
const ResourceString SLanguagesAskMainLanguage{"SLanguagesAskMainLanguage", u"You are going to add a column for the %0:s sub language.\r\nThis translation column can serve only this sub language.\r\nYou should add a the sub language only if the spelling\r\nof the sub language differs from the main language.\r\nNormally you should add the support for this sub language by selecting\r\nthe main language from the Available languages list.\r\n\r\nDo you want to add the %1:s language instead?"};
const ResourceString SLanguagesAskRemove{"SLanguagesAskRemove", u"Are you sure that you want to remove the language?"};
const ResourceString SLanguagesDialogCaption{"SLanguagesDialogCaption", u"Languages"};
const ResourceString SLanguagesNoLanguage{"SLanguagesNoLanguage", u"You have to select at least one language!"};

const ResourceString SDocumentCaption{"SDocumentCaption", u"Project Options"};
const ResourceString SDocumentSettingsSheet{"SDocumentSettingsSheet", u"Settings"};
const ResourceString SDocumentSummarySheet{"SDocumentSummarySheet", u"Summary"};
const ResourceString SDocumentUseExcludeChars{"SDocumentUseExcludeChars", u"&Use exclude characters"};
const ResourceString SDocumentExcludeCharsGroup{"SDocumentExcludeCharsGroup", u" Exclude strings that contain only the following characters "};
// This text and the next speak of the list "above", so they only make sense while their check
// boxes stand below the field with the excluded characters.
const ResourceString SDocumentExcludeControlChars{"SDocumentExcludeControlChars", u"Add &control chars to to above list"};
const ResourceString SDocumentExcludeWhiteSpaces{"SDocumentExcludeWhiteSpaces", u"Add &white spaces to to above list"};
const ResourceString SDocumentExchanged{"SDocumentExchanged", u"&Project is in translate only mode"};
const ResourceString SDocumentSymbolsGroup{"SDocumentSymbolsGroup", u" Validation symbols  "};
const ResourceString SDocumentAuthor{"SDocumentAuthor", u"&Author:"};
const ResourceString SDocumentOrganization{"SDocumentOrganization", u"&Organization:"};
const ResourceString SDocumentDescription{"SDocumentDescription", u"&Description:"};
const ResourceString STargetsCaption{"STargetsCaption", u"Targets"};
const ResourceString STargetsTypeColumn{"STargetsTypeColumn", u"Type"};
const ResourceString STargetsNameColumn{"STargetsNameColumn", u"Name"};
// The three dots follow the usual convention for commands that open a further dialog. They are
// part of the caption, so a translation has to keep them.
const ResourceString STargetsNew{"STargetsNew", u"&New..."};
const ResourceString STargetsAdd{"STargetsAdd", u"&Add..."};
const ResourceString STargetsEdit{"STargetsEdit", u"&Edit..."};
const ResourceString STargetsRemove{"STargetsRemove", u"&Remove"};
// The escaped quotes appear in the message around the name: "Setup" gives: Are you sure that you
// want to remove the target "Setup"?
const ResourceString STargetsAskRemove{"STargetsAskRemove", u"Are you sure that you want to remove the target \"%s\"?"};
const ResourceString SSelectTargetCaption{"SSelectTargetCaption", u"Add Target"};

const ResourceString STreeSelectAll{"STreeSelectAll", u"&Select all"};
const ResourceString STreeUnselectAll{"STreeUnselectAll", u"&Unselect all"};
const ResourceString STreeViewFile{"STreeViewFile", u"&View file"};
const ResourceString STreeNoViewer{"STreeNoViewer", u"No file viewer installed!"};

// Where a kind has two texts, the one ending in Caption titles its dialog and the one ending in
// Browse is worded as the title of a file selection. Each title is stored whole, so the article
// can fit the word after it, as in "a Key File" and "an XLIFF File".
const ResourceString SJBuilderTargetCaption{"SJBuilderTargetCaption", u"JBuilder Target"};
const ResourceString SJBuilderTargetBrowse{"SJBuilderTargetBrowse", u"Select a JBuilder Project File"};
const ResourceString SMobileVbTargetCaption{"SMobileVbTargetCaption", u"MobileVB Target"};
const ResourceString SMobileVbScanImages{"SMobileVbScanImages", u"&Scan images"};
const ResourceString SVbResourcesSheet{"SVbResourcesSheet", u"Resources"};
// These six are names of resource kinds, not captions of controls, and so have neither an
// ampersand nor a colon.
const ResourceString SVbResourceForm{"SVbResourceForm", u"Form"};
const ResourceString SVbResourceUserControl{"SVbResourceUserControl", u"User control"};
const ResourceString SVbResourcePropertyPage{"SVbResourcePropertyPage", u"Property page"};
const ResourceString SVbResourceDesigned{"SVbResourceDesigned", u"Designed"};
const ResourceString SVbResourceModule{"SVbResourceModule", u"Module"};
const ResourceString SVbResourceClass{"SVbResourceClass", u"Class"};
const ResourceString SVbProjectTargetCaption{"SVbProjectTargetCaption", u"Visual Basic Project Target"};
const ResourceString SVbShowWysiwyg{"SVbShowWysiwyg", u"Show source code as &WYSIWYG to translators"};
const ResourceString SVbCompile{"SVbCompile", u"&Compile localized project"};
const ResourceString SEmbeddedVbTargetCaption{"SEmbeddedVbTargetCaption", u"Embedded Visual Basic Project Target"};
const ResourceString SVbFormTargetCaption{"SVbFormTargetCaption", u"Visual Basic Form Target"};
const ResourceString SJavaResourceTargetCaption{"SJavaResourceTargetCaption", u"Java Resource Target"};
const ResourceString SJavaResourceTargetBrowse{"SJavaResourceTargetBrowse", u"Select a Java Resource File"};
const ResourceString SXliffTargetCaption{"SXliffTargetCaption", u"XLIFF Target"};
const ResourceString SXliffTargetBrowse{"SXliffTargetBrowse", u"Select an XLIFF File"};
const ResourceString SIniTargetCaption{"SIniTargetCaption", u"Ini Target"};
const ResourceString SIniTargetBrowse{"SIniTargetBrowse", u"Select an Ini File"};
const ResourceString SIniKeysSheet{"SIniKeysSheet", u"Keys"};
// The same word as SCustomNodeCaption, but an entry of its own, so that a page title and a dialog
// title can be worded separately.
const ResourceString SIniPropertiesSheet{"SIniPropertiesSheet", u"Properties"};
const ResourceString SIniIgnoreWhiteSpaces{"SIniIgnoreWhiteSpaces", u"&Ignore white spaces after the separator"};
const ResourceString SKeyTargetCaption{"SKeyTargetCaption", u"Key File Target"};
const ResourceString SKeyTargetBrowse{"SKeyTargetBrowse", u"Select a Key File"};
const ResourceString SKeyFormatSheet{"SKeyFormatSheet", u"Format"};

// Differs from SLanguagesDialogCaption by a single letter in the name: this one titles the
// properties of one language, the other the choice of several.
const ResourceString SLanguageDialogCaption{"SLanguageDialogCaption", u"Language Properties"};
const ResourceString SLanguageSheet{"SLanguageSheet", u"Language"};
const ResourceString SLanguageFontSheet{"SLanguageFontSheet", u"Font"};
const ResourceString SLanguageTestSheet{"SLanguageTestSheet", u"Pseudo Translation"};
const ResourceString SLanguagePropertiesGroup{"SLanguagePropertiesGroup", u" Language "};
const ResourceString SLanguageScriptGroup{"SLanguageScriptGroup", u" Script "};
const ResourceString SLanguageCountry{"SLanguageCountry", u"&Country:"};
const ResourceString SLanguageIme{"SLanguageIme", u"&Input method:"};
const ResourceString SLanguageEditFontGroup{"SLanguageEditFontGroup", u" Edit font "};
const ResourceString SLanguageUseDefaultFont{"SLanguageUseDefaultFont", u"&Use the default font"};
const ResourceString SLanguageNeutral{"SLanguageNeutral", u"Neutral"};
const ResourceString SLanguageNoScript{"SLanguageNoScript", u"N/A"};
const ResourceString SImeDisable{"SImeDisable", u"Disabled"};
const ResourceString SImeClose{"SImeClose", u"Closed"};
const ResourceString SImeOpen{"SImeOpen", u"Open"};
// The user reads "Any" here, although the name speaks of not caring; the visible text alone
// doesn't lead back to the entry.
const ResourceString SImeDontCare{"SImeDontCare", u"Any"};
// The S after SIme marks the half-width form and the name without it the full-width one, as in
// this pair and in the katakana and Hangul pairs. Hiragana has a single entry.
const ResourceString SImeSAlpha{"SImeSAlpha", u"Half-width alphanumeric"};
const ResourceString SImeAlpha{"SImeAlpha", u"Full-width alphanumeric"};
const ResourceString SImeHira{"SImeHira", u"Hiragana"};
const ResourceString SImeSKata{"SImeSKata", u"Half-width katakana"};
const ResourceString SImeKata{"SImeKata", u"Full-width katakana"};
const ResourceString SImeChinese{"SImeChinese", u"Chinese"};
// The name is spelt Hanguel and the text Hangul. Correcting the name means changing it here, in
// its first literal and in the header.
const ResourceString SImeSHanguel{"SImeSHanguel", u"Half-width Hangul"};
const ResourceString SImeHanguel{"SImeHanguel", u"Full-width Hangul"};

}  // namespace gs
