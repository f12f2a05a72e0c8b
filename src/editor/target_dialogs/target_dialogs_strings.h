// User-visible texts of the target property dialogs and their frames: fonts,
// input methods, tags, data formats, .NET, Java, Symbian, Windows, database,
// XML and Palm settings.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// A const object at namespace scope is private to its source file unless it is declared extern.
// These declarations make the definitions visible to the dialogs, so the source file must include
// this header, and name and type must agree in both places.
extern const ResourceString SFontsScriptColumn;
extern const ResourceString SFontsNameColumn;
extern const ResourceString SFontsSizeColumn;
extern const ResourceString SFontsEdit;
extern const ResourceString SFontsDialogCaption;
extern const ResourceString SFontsNoOptionsDefault;
extern const ResourceString SFontsChangeLabel;
extern const ResourceString SFontsListLabel;
// Never, SFontsChangeExactDesign, SFontsChangeNameDesign and Always make up one set of choices.
// The two Design texts need no arguments, unlike SFontsChangeExact and SFontsChangeName.
extern const ResourceString SFontsChangeNever;
extern const ResourceString SFontsChangeExactDesign;
extern const ResourceString SFontsChangeNameDesign;
extern const ResourceString SFontsChangeAlways;
// Must be formatted before it is shown, with a string, a string and an integer in that order.
// Passing the size as text would not fit its last placeholder.
extern const ResourceString SFontsChangeExact;
// Needs two string arguments, in the same order as the first two of SFontsChangeExact.
extern const ResourceString SFontsChangeName;
extern const ResourceString SImeSimplifiedLabel;
extern const ResourceString SImeTraditionalLabel;
extern const ResourceString SImeJapaneseLabel;
extern const ResourceString SImeKoreanLabel;
extern const ResourceString SStringListReplace;
extern const ResourceString SStringListAdd;
extern const ResourceString SStringListDefault;
// Needs one string argument, the duplicate item.
extern const ResourceString SStringListDuplicate;
extern const ResourceString SStringListUpHint;
extern const ResourceString SStringListDownHint;
extern const ResourceString SStringListRemoveHint;
extern const ResourceString STagsButton;
extern const ResourceString STagsGroup;
extern const ResourceString SCommentTagsGroup;
extern const ResourceString SExcludeTagsGroup;
extern const ResourceString SCommentTagsCaption;
extern const ResourceString SCommentTagsListGroup;
extern const ResourceString SExcludeTagsCaption;
extern const ResourceString SExcludeTagsListGroup;
extern const ResourceString STagsFallbackText;
extern const ResourceString STagsCommentText;
extern const ResourceString STagsExcludeText;
// A fragment to append to other text and not a message of its own; it brings its own leading
// blank.
extern const ResourceString STagsLimit;
extern const ResourceString SDataFormatsTypeLabel;
extern const ResourceString SDataFormatFileLabel;
// The four file format names have no access keys, so they can be used as plain list items under
// SDataFormatFileLabel.
extern const ResourceString SDataFormatAnsi;
extern const ResourceString SDataFormatUtf8;
extern const ResourceString SDataFormatUtf16Le;
extern const ResourceString SDataFormatUtf16Be;

extern const ResourceString SNetScanImages;
extern const ResourceString SNetSetRightToLeft;
extern const ResourceString SNetMirrorForms;
extern const ResourceString SNetCompileResource;
extern const ResourceString SNetCreateAssembly;
extern const ResourceString SNetPrivateResource;
extern const ResourceString SNetDeleteResx;
extern const ResourceString SNetDeleteResources;
extern const ResourceString SNetAlParametersLabel;
extern const ResourceString SNetLanguageParameterLabel;
extern const ResourceString SNetAddProductName;
extern const ResourceString SNetAddProductVersion;
extern const ResourceString SNetAddDescription;
extern const ResourceString SNetAddCompanyName;
extern const ResourceString SNetAddCopyright;
extern const ResourceString SNetAddKeyFile;
extern const ResourceString SNetAddKeyContainer;
extern const ResourceString SNetClear;
extern const ResourceString SNetKeyFile;
// Builds one option from a name and a value, both strings. The slash, colon and quotes come from
// the text, so callers pass the bare name and value.
extern const ResourceString SNetAlOption;
extern const ResourceString SExcludePropertiesColumn;
extern const ResourceString SExcludePropertiesAdd;
extern const ResourceString SExcludePropertiesEdit;
extern const ResourceString SExcludePropertiesDelete;
extern const ResourceString SNetExcludeImages;
// Counterpart of SNetExcludeImages. A menu would show one or the other, depending on whether the
// exclusion already exists.
extern const ResourceString SNetRemoveImageExclude;
extern const ResourceString SNetExcludeIcons;
extern const ResourceString SNetRemoveIconExclude;
extern const ResourceString STargetExcludeCaption;
extern const ResourceString STargetExcludeValueGroup;

extern const ResourceString SJavaMainClassLabel;
extern const ResourceString SJavaParametersLabel;
extern const ResourceString SJ2MeEmulatorLabel;
extern const ResourceString SJ2MeParametersLabel;
extern const ResourceString SJ2MeLanguageLabel;
extern const ResourceString SJ2MeLanguageNone;
extern const ResourceString SJ2MeLanguageNokia;
extern const ResourceString SJ2MeClassPathLabel;
extern const ResourceString SJ2MeStartRadio;
extern const ResourceString SJ2MeStartDirect;
extern const ResourceString SJ2MeStartJad;
extern const ResourceString SJ2MeSampleGroup;
extern const ResourceString SJ2MeBrowseTitle;
// A filter string for a file dialog and not a label; it needs no formatting, and its vertical bars
// are separators.
extern const ResourceString SJavaExecutableFilter;
extern const ResourceString SJ2MeClassPathCaption;
extern const ResourceString SJavaVirtualMachineLabel;
extern const ResourceString SJavaVirtualMachineTitle;
extern const ResourceString SJ2MeRunCaption;
extern const ResourceString SJ2SeRunCaption;
extern const ResourceString SJ2MeApplicationSheet;
extern const ResourceString SJ2MeEmulatorSheet;
// The three messages from here on tell apart a class not selected, an emulator not set and an
// emulator not found, so a caller should test in that order: a path has to be present before its
// existence can be checked.
extern const ResourceString SJ2MeNoMainClass;
extern const ResourceString SJ2MeNoEmulator;
extern const ResourceString SJ2MeEmulatorMissing;

extern const ResourceString SSymbianSdkEdit;
extern const ResourceString SSymbianSdkAdd;
extern const ResourceString SSymbianDefineLabel;
extern const ResourceString SSymbianNoDefine;
extern const ResourceString SSymbianSdkDialogCaption;
extern const ResourceString SSymbianNoPreprocessor;
extern const ResourceString SSymbianNoIncludeDir;
// This text and the three after it are questions about closing the dialog, so the caller has to
// act on the answer. SSymbianNoPreprocessor and SSymbianNoIncludeDir ask nothing.
extern const ResourceString SSymbianNoResourceCompiler;
extern const ResourceString SSymbianNoDevice;
extern const ResourceString SSymbianNoEmulator;
extern const ResourceString SSymbianNoApplicationDir;

}  // namespace gs
