/*
 * Defines the texts shown by the target property dialogs, their frames and their messages. Each
 * entry pairs an identifier, spelled the same as its variable, with a UTF-16 text, and dialog code
 * refers to the variable instead of repeating the wording. The entries are constants and run in
 * blocks by subject, from shared frames such as fonts and tags to single target kinds. Some texts
 * hold format placeholders, access key marks or line breaks, which have to survive any rewording.
 */
#include "editor/target_dialogs/target_dialogs_strings.h"

namespace gs {

// The identifier string is typed by hand next to the variable name, and nothing at compile time
// ties the two together. Rename both at once.
const ResourceString SFontsScriptColumn{"SFontsScriptColumn", u"Script"};
const ResourceString SFontsNameColumn{"SFontsNameColumn", u"Font name"};
const ResourceString SFontsSizeColumn{"SFontsSizeColumn", u"Size"};
// An ampersand marks the next letter as the access key and isn't drawn itself, so this button
// reads Edit... with E as its key. Two controls on one page should not claim the same letter.
const ResourceString SFontsEdit{"SFontsEdit", u"&Edit..."};
const ResourceString SFontsDialogCaption{"SFontsDialogCaption", u"Font"};
// Mentions SetOptionsDefault by name inside a text, where a rename of that method would not reach
// it.
const ResourceString SFontsNoOptionsDefault{"SFontsNoOptionsDefault", u"Not SetOptionsDefault implemented for this font purpose"};
const ResourceString SFontsChangeLabel{"SFontsChangeLabel", u"&Localize fonts:"};
const ResourceString SFontsListLabel{"SFontsListLabel", u"&Fonts to be used:"};
// The four choices run from strictest to loosest: never, name and size equal, name equal, always.
// A font that passes the name and size test also passes the name test, so the third choice
// includes the second.
const ResourceString SFontsChangeNever{"SFontsChangeNever", u"Never"};
// Says "the above font" and has no placeholders, so it can be shown as it is. SFontsChangeExact
// words the same condition with a real font name and size.
const ResourceString SFontsChangeExactDesign{"SFontsChangeExactDesign", u"When the native font name and size match the above font"};
const ResourceString SFontsChangeNameDesign{"SFontsChangeNameDesign", u"When the native font name matches the above font"};
const ResourceString SFontsChangeAlways{"SFontsChangeAlways", u"Always"};
// The digit before the colon is the argument index, followed by the type: two strings, then an
// integer. Arguments Latin, Arial and 9 give: When the native Latin font is "Arial" and size is 9.
// Because of the indexes, a translation may change the order of the placeholders but not their
// numbers or types.
const ResourceString SFontsChangeExact{"SFontsChangeExact", u"When the native %0:s font is \"%1:s\" and size is %2:d"};
// Takes the first two arguments of SFontsChangeExact and leaves out the size. Latin and Arial
// give: When the native Latin font is Arial.
const ResourceString SFontsChangeName{"SFontsChangeName", u"When the native %0:s font is %1:s"};
// The four input method labels use S, T, J and K as access keys, so they can stand together on one
// page.
const ResourceString SImeSimplifiedLabel{"SImeSimplifiedLabel", u"Default &Simplified Chinese input method:"};
const ResourceString SImeTraditionalLabel{"SImeTraditionalLabel", u"Default &Traditional Chinese input method:"};
const ResourceString SImeJapaneseLabel{"SImeJapaneseLabel", u"Default &Japanese input method:"};
const ResourceString SImeKoreanLabel{"SImeKoreanLabel", u"Default &Korean input method:"};
const ResourceString SStringListReplace{"SStringListReplace", u"&Replace"};
const ResourceString SStringListAdd{"SStringListAdd", u"&Add"};
const ResourceString SStringListDefault{"SStringListDefault", u"&Default"};
// Takes one string, the item that was refused. For the item abc the message reads: The list
// already contains the "abc" item!
const ResourceString SStringListDuplicate{"SStringListDuplicate", u"The list already contains the \"%s\" item!"};
// The three hints carry no ampersand, since a hint is only displayed and can't receive an access
// key.
const ResourceString SStringListUpHint{"SStringListUpHint", u"Move up"};
const ResourceString SStringListDownHint{"SStringListDownHint", u"Move down"};
const ResourceString SStringListRemoveHint{"SStringListRemoveHint", u"Remove"};
const ResourceString STagsButton{"STagsButton", u"..."};
// The blanks at both ends are part of the caption and keep the frame line of the group box away
// from the words. Other group captions below are padded the same way.
const ResourceString STagsGroup{"STagsGroup", u" &Tags "};
const ResourceString SCommentTagsGroup{"SCommentTagsGroup", u" &Comment tags "};
const ResourceString SExcludeTagsGroup{"SExcludeTagsGroup", u" &Exclude tags "};
// The caption and list texts for comment tags and exclude tags come in matching pairs, so wording
// changed in one pair should be changed in the other as well.
const ResourceString SCommentTagsCaption{"SCommentTagsCaption", u"Comment tags"};
const ResourceString SCommentTagsListGroup{"SCommentTagsListGroup", u"List of comment tags"};
const ResourceString SExcludeTagsCaption{"SExcludeTagsCaption", u"Exclude tags"};
const ResourceString SExcludeTagsListGroup{"SExcludeTagsListGroup", u"List of exclude tags"};
// The next three texts are sample content showing what a tag setting does to a string: scanned by
// default, picked up because of a comment tag, or left out because of an exclude tag.
const ResourceString STagsFallbackText{"STagsFallbackText", u"GS scans this string"};
const ResourceString STagsCommentText{"STagsCommentText", u"GS picks this up"};
// The same sentence is repeated in SSymbianExcludeSample and SStreamServeExcludeSample. Rewording
// it here leaves those two unchanged.
const ResourceString STagsExcludeText{"STagsExcludeText", u"GS does not pick this string up"};
// The leading blank separates this from whatever it is appended to: after X the result reads X
// Comment MaxChars=9.
const ResourceString STagsLimit{"STagsLimit", u" Comment MaxChars=9"};
const ResourceString SDataFormatsTypeLabel{"SDataFormatsTypeLabel", u"&Data type:"};
const ResourceString SDataFormatFileLabel{"SDataFormatFileLabel", u"&File format:"};
const ResourceString SDataFormatAnsi{"SDataFormatAnsi", u"Ansi"};
const ResourceString SDataFormatUtf8{"SDataFormatUtf8", u"UTF-8"};
// The byte order has to be named because UTF-16 stores a character in two-byte units. The letter A
// is 41 00 in little endian and 00 41 in big endian, so the wrong choice garbles the text.
const ResourceString SDataFormatUtf16Le{"SDataFormatUtf16Le", u"UTF-16, little endian"};
const ResourceString SDataFormatUtf16Be{"SDataFormatUtf16Be", u"UTF-16, big endian"};

// The eight option texts from here to SNetDeleteResources use the different access keys I, R, M,
// C, S, P, L and D. A new option on the same page needs another letter.
const ResourceString SNetScanImages{"SNetScanImages", u"Scan &images and icons"};
const ResourceString SNetSetRightToLeft{"SNetSetRightToLeft", u"Set &RightToLeft property"};
const ResourceString SNetMirrorForms{"SNetMirrorForms", u"&Mirror forms"};
const ResourceString SNetCompileResource{"SNetCompileResource", u"&Compile the resource files"};
const ResourceString SNetCreateAssembly{"SNetCreateAssembly", u"Create the &satellite assemblies"};
const ResourceString SNetPrivateResource{"SNetPrivateResource", u"&Private resources in the satellite assemblies"};
// A .resx file is the XML source and a .resources file its compiled form, which is what goes into
// a satellite assembly. Both are inputs of the build, which is why this text and the next one say
// that the deletion comes after it.
const ResourceString SNetDeleteResx{"SNetDeleteResx", u"Delete the &localized .resx files after the build process"};
const ResourceString SNetDeleteResources{"SNetDeleteResources", u"&Delete the .resources files after the build process"};
const ResourceString SNetAlParametersLabel{"SNetAlParametersLabel", u"&Al parameters:"};
const ResourceString SNetLanguageParameterLabel{"SNetLanguageParameterLabel", u"&Language parameter:"};
const ResourceString SNetAddProductName{"SNetAddProductName", u"Add product name"};
const ResourceString SNetAddProductVersion{"SNetAddProductVersion", u"Add product version"};
const ResourceString SNetAddDescription{"SNetAddDescription", u"Add description"};
const ResourceString SNetAddCompanyName{"SNetAddCompanyName", u"Add company name"};
const ResourceString SNetAddCopyright{"SNetAddCopyright", u"Add copyright"};
// The three dots follow the Windows convention for a command that asks for more input before it
// acts. The other Add texts of this group have none.
const ResourceString SNetAddKeyFile{"SNetAddKeyFile", u"Add key file..."};
const ResourceString SNetAddKeyContainer{"SNetAddKeyContainer", u"Add key container"};
const ResourceString SNetClear{"SNetClear", u"Clear"};
const ResourceString SNetKeyFile{"SNetKeyFile", u"Key file"};
// The first colon belongs to the placeholder and the second one is printed. Arguments product and
// Demo give /product:"Demo". The quotes keep a value with blanks, such as My Demo, together as one
// command line argument.
const ResourceString SNetAlOption{"SNetAlOption", u"/%0:s:\"%1:s\""};
const ResourceString SExcludePropertiesColumn{"SExcludePropertiesColumn", u"List of properties that are not scanned"};
const ResourceString SExcludePropertiesAdd{"SExcludePropertiesAdd", u"&Add..."};
const ResourceString SExcludePropertiesEdit{"SExcludePropertiesEdit", u"&Edit..."};
const ResourceString SExcludePropertiesDelete{"SExcludePropertiesDelete", u"&Delete"};
// These four texts form two pairs, a command and the one that undoes it, first for images and then
// for icons.
const ResourceString SNetExcludeImages{"SNetExcludeImages", u"Exclude images"};
const ResourceString SNetRemoveImageExclude{"SNetRemoveImageExclude", u"Remove image exclude"};
const ResourceString SNetExcludeIcons{"SNetExcludeIcons", u"Exclude icons"};
const ResourceString SNetRemoveIconExclude{"SNetRemoveIconExclude", u"Remove icon exclude"};
const ResourceString STargetExcludeCaption{"STargetExcludeCaption", u"Exclude Property"};
const ResourceString STargetExcludeValueGroup{"STargetExcludeValueGroup", u" Value "};

const ResourceString SJavaMainClassLabel{"SJavaMainClassLabel", u"&Main class:"};
// Uses E as its access key, as SJ2MeEmulatorLabel does, while SJ2MeParametersLabel uses P. That
// makes the P version the one to use beside the emulator label.
const ResourceString SJavaParametersLabel{"SJavaParametersLabel", u"&Emulator parameters:"};
const ResourceString SJ2MeEmulatorLabel{"SJ2MeEmulatorLabel", u"&Emulator application:"};
const ResourceString SJ2MeParametersLabel{"SJ2MeParametersLabel", u"Emulator &parameters:"};
const ResourceString SJ2MeLanguageLabel{"SJ2MeLanguageLabel", u"&Language parameter:"};
const ResourceString SJ2MeLanguageNone{"SJ2MeLanguageNone", u"None"};
const ResourceString SJ2MeLanguageNokia{"SJ2MeLanguageNokia", u"Nokia"};
const ResourceString SJ2MeClassPathLabel{"SJ2MeClassPathLabel", u"&Class path:"};
// The heading is the start of a sentence that SJ2MeStartDirect and SJ2MeStartJad each complete:
// pass the application class as a command line parameter, or through a JAD file. Reword or
// translate the three together.
const ResourceString SJ2MeStartRadio{"SJ2MeStartRadio", u" Pass the application class "};
const ResourceString SJ2MeStartDirect{"SJ2MeStartDirect", u"&As a command line parameter"};
const ResourceString SJ2MeStartJad{"SJ2MeStartJad", u"&Through a JAD file"};
const ResourceString SJ2MeSampleGroup{"SJ2MeSampleGroup", u" Sample "};
const ResourceString SJ2MeBrowseTitle{"SJ2MeBrowseTitle", u"MIDP Emulator"};
// A file dialog filter is a row of description and pattern pairs split by vertical bars. The four
// parts here make two entries, *.exe and *.*. The patterns and bars must stay as they are, while
// the descriptions can be translated.
const ResourceString SJavaExecutableFilter{"SJavaExecutableFilter", u"Executable files (*.exe)|*.exe|All files (*.*)|*.*"};
const ResourceString SJ2MeClassPathCaption{"SJ2MeClassPathCaption", u"Class path"};
const ResourceString SJavaVirtualMachineLabel{"SJavaVirtualMachineLabel", u"&Virtual Machine:"};
const ResourceString SJavaVirtualMachineTitle{"SJavaVirtualMachineTitle", u"Java Virtual Machine"};
const ResourceString SJ2MeRunCaption{"SJ2MeRunCaption", u"J2ME Run Information"};
const ResourceString SJ2SeRunCaption{"SJ2SeRunCaption", u"J2SE Run Information"};
const ResourceString SJ2MeApplicationSheet{"SJ2MeApplicationSheet", u"Application"};
const ResourceString SJ2MeEmulatorSheet{"SJ2MeEmulatorSheet", u"Emulator"};
const ResourceString SJ2MeNoMainClass{"SJ2MeNoMainClass", u"You must select the application class."};
// Speaks of an emulator that has not been filled in. SJ2MeEmulatorMissing is the text for one that
// was given but can't be found.
const ResourceString SJ2MeNoEmulator{"SJ2MeNoEmulator", u"You must set the emulator application."};
const ResourceString SJ2MeEmulatorMissing{"SJ2MeEmulatorMissing", u"The emulator does not exists."};

const ResourceString SSymbianSdkEdit{"SSymbianSdkEdit", u"&Edit..."};
const ResourceString SSymbianSdkAdd{"SSymbianSdkAdd", u"&Add..."};
const ResourceString SSymbianDefineLabel{"SSymbianDefineLabel", u"&Native languages define:"};
const ResourceString SSymbianNoDefine{"SSymbianNoDefine", u"No define"};
const ResourceString SSymbianSdkDialogCaption{"SSymbianSdkDialogCaption", u"Symbian SDK"};
// This message and the next are plain demands with no question, so they leave no choice but to go
// back and fill in the value. The four after them ask whether to close anyway.
const ResourceString SSymbianNoPreprocessor{"SSymbianNoPreprocessor", u"You must enter the C++ preprocessor used by the SDK!"};
const ResourceString SSymbianNoIncludeDir{"SSymbianNoIncludeDir", u"You must enter the include directory used by the SDK!"};
// Ends in a question, so the box that shows it needs buttons to answer yes or no. The \r\n pairs
// split it into three lines: what is empty, what won't work, and the question.
const ResourceString SSymbianNoResourceCompiler{"SSymbianNoResourceCompiler", u"You have not entered the resource compiler.\r\nGlossant can not compile the localized resource files.\r\nDo you want to close anyway?"};
const ResourceString SSymbianNoDevice{"SSymbianNoDevice", u"You have not entered the device.\r\nGlossant can not compile the localized resource files.\r\nDo you want to close anyway?"};
// An empty emulator or application directory only stops running the localized files, whereas an
// empty resource compiler or device stops compiling them. Keep that difference when editing the
// four messages.
const ResourceString SSymbianNoEmulator{"SSymbianNoEmulator", u"You have not entered the emulator.\r\nGlossant can not run the localized resource files.\r\nDo you want to close anyway?"};
const ResourceString SSymbianNoApplicationDir{"SSymbianNoApplicationDir", u"You have not entered the application directory.\r\nGlossant can not run the localized resource files.\r\nDo you want to close anyway?"};

const ResourceString SXmlTargetCaption{"SXmlTargetCaption", u"XML File Target"};
const ResourceString SXmlBrowseTitle{"SXmlBrowseTitle", u"Select XML File"};
const ResourceString SXmlTagsSheet{"SXmlTagsSheet", u"Tags"};
const ResourceString SXmlOptionsSheet{"SXmlOptionsSheet", u"Options"};
const ResourceString SXmlSegmentationSheet{"SXmlSegmentationSheet", u"Segmentation"};
const ResourceString SXmlUseSegmentation{"SXmlUseSegmentation", u"&Break each sentence of a paragraph into its own segment"};
const ResourceString SXmlDelimiterGroup{"SXmlDelimiterGroup", u" Sentence delimiters "};
// The arrows show the direction of the move, left for adding and right for removing, so they fit a
// layout with the list in use on the left.
const ResourceString SXmlAddDelimiter{"SXmlAddDelimiter", u"&<<"};
const ResourceString SXmlRemoveDelimiter{"SXmlRemoveDelimiter", u"&>>"};
const ResourceString SXmlIgnoreLabel{"SXmlIgnoreLabel", u"Ignore delimiter when:"};
// The four conditions describe delimiters that don't end a sentence. Three look at the character
// before the delimiter, and SXmlLowerCase looks at what follows.
const ResourceString SXmlWhiteSpace{"SXmlWhiteSpace", u"Preceded by &white space"};
// With a full stop as delimiter, the one in 3.5 comes after a digit, so the number is not cut in
// two.
const ResourceString SXmlNumber{"SXmlNumber", u"Preceded by &number"};
const ResourceString SXmlUpperCase{"SXmlUpperCase", u"Preceded by &uppercase letter"};
// In a name such as file.txt the full stop is followed by a small t, so this condition keeps the
// name whole.
const ResourceString SXmlLowerCase{"SXmlLowerCase", u"Followed by &lowercase letter"};
const ResourceString SXmlExceptionGroup{"SXmlExceptionGroup", u" Exceptions "};
// Has the same arrows as the delimiter buttons but no ampersand. The two pairs therefore don't
// compete for an access key on the segmentation page.
const ResourceString SXmlAddException{"SXmlAddException", u"<<"};
const ResourceString SXmlRemoveException{"SXmlRemoveException", u">>"};
const ResourceString SXmlMatchCase{"SXmlMatchCase", u"&Match case"};
const ResourceString SXmlImport{"SXmlImport", u"&Import..."};
const ResourceString SXmlExport{"SXmlExport", u"&Export..."};
// Names neither reading nor writing, so it suits both the import and the export file dialog.
const ResourceString SXmlSegmentationTitle{"SXmlSegmentationTitle", u"XML Segmentation File"};
// Holds a single description and pattern pair, so *.gxs is the only choice and there is no entry
// for all files.
const ResourceString SXmlSegmentationFilter{"SXmlSegmentationFilter", u"Glossant XML segmentation file (*.gxs)|*.gxs"};
const ResourceString SXmlSegmentationDefaultName{"SXmlSegmentationDefaultName", u"Output"};

const ResourceString SWinCustomFolderCaption{"SWinCustomFolderCaption", u"Custom Resource Folder"};
const ResourceString SWinCustomNodeCaption{"SWinCustomNodeCaption", u"Custom Resource Node"};
const ResourceString SCustomUseParent{"SCustomUseParent", u"&Use the parent folder data type settings"};

const ResourceString SWindowsResourcesSheet{"SWindowsResourcesSheet", u"Resources"};
const ResourceString SWindowsDataTypesSheet{"SWindowsDataTypesSheet", u"Data types"};
// The order of the two steps matters: the scan brings the project up to date, and only then can
// the items it disabled be removed. The menu names must match the real menu, here and in
// SDatabaseRescanNote.
const ResourceString SWindowsRescanNote{"SWindowsRescanNote", u"You have changed localization of one or more resource types.\r\nTo update the project, rescan it by choosing Project | Scan and remove the disabled items from the project by choosing Project | Remove Unused Items."};
const ResourceString SWindowsResourceFileOptions{"SWindowsResourceFileOptions", u" Resource file options "};
const ResourceString SWindowsCopyAllResources{"SWindowsCopyAllResources", u"Copy &all resources"};
const ResourceString SWindowsRootResources{"SWindowsRootResources", u"&Write to root directory"};
const ResourceString SWindowsEmbeddedResourceFile{"SWindowsEmbeddedResourceFile", u"&Embedded resource file"};
const ResourceString SWindowsFontsSheet{"SWindowsFontsSheet", u"Fonts"};
const ResourceString SVclProjectSheet{"SVclProjectSheet", u"Project"};
const ResourceString SVclImeSheet{"SVclImeSheet", u"IME"};
// ExtractResourceDlls is a function the user has to call in their own code, so its spelling must
// stay the same in every translation.
const ResourceString SVclEmbeddedNote{"SVclEmbeddedNote", u"You must call ExtractResourceDlls function to take the embedded resource in use.\r\nPress Help to get more information."};
const ResourceString SDelphiTargetCaption{"SDelphiTargetCaption", u"Delphi Target"};
const ResourceString SDelphiBrowseTitle{"SDelphiBrowseTitle", u"Select a Delphi Binary File"};
const ResourceString SCBuilderTargetCaption{"SCBuilderTargetCaption", u"C++Builder Target"};
const ResourceString SCBuilderBrowseTitle{"SCBuilderBrowseTitle", u"Select a C++Builder Binary File"};
const ResourceString SPlatformSheet{"SPlatformSheet", u"Platform"};
const ResourceString SPlatformGroup{"SPlatformGroup", u" Platform "};
const ResourceString SBinaryPlatformWindows{"SBinaryPlatformWindows", u"&Windows"};
// The access key is on C because SBinaryPlatformWindows, the other choice in this group, already
// uses W.
const ResourceString SBinaryPlatformCe{"SBinaryPlatformCe", u"Windows &CE"};
const ResourceString SCpuFilesGroup{"SCpuFilesGroup", u" CPU Files "};
const ResourceString SCpuFilesAdd{"SCpuFilesAdd", u"&Add..."};
const ResourceString SCpuFilesRemove{"SCpuFilesRemove", u"&Remove"};
const ResourceString SWindowsResourceBinaryCaption{"SWindowsResourceBinaryCaption", u"Windows Binary File Target"};
const ResourceString SVisualBasicBinaryCaption{"SVisualBasicBinaryCaption", u"Visual Basic Binary File Target"};
const ResourceString SWinRcTargetCaption{"SWinRcTargetCaption", u"Windown Resource Target"};

const ResourceString STagsSheet{"STagsSheet", u"Tags"};
const ResourceString SSourceTargetCaption{"SSourceTargetCaption", u"Source Code File Target"};
const ResourceString SSourceLanguageSheet{"SSourceLanguageSheet", u"Language"};
const ResourceString SSourceShowWysiwyg{"SSourceShowWysiwyg", u"Show source code as &WYSIWYG to translators"};
const ResourceString SSymbianTargetCaption{"SSymbianTargetCaption", u"Symbian Target"};
const ResourceString SSymbianSdkSheet{"SSymbianSdkSheet", u"SDK"};
// The inner quotes are escaped only for C++; on screen this reads txt="Sample string". The
// StreamServe samples below show bare text without the txt= part.
const ResourceString SSymbianCommentSample{"SSymbianCommentSample", u"txt=\"Sample string\""};
const ResourceString SSymbianExcludeSample{"SSymbianExcludeSample", u"txt=\"GS does not pick this string up\""};
const ResourceString SStreamServeTargetCaption{"SStreamServeTargetCaption", u"StreamServe File Target"};
const ResourceString SStreamServeLanguageSheet{"SStreamServeLanguageSheet", u"Language"};
const ResourceString SStreamServeLocalizationSheet{"SStreamServeLocalizationSheet", u"Localization"};
const ResourceString SStreamServeCommentSample{"SStreamServeCommentSample", u"A sample string"};
const ResourceString SStreamServeExcludeSample{"SStreamServeExcludeSample", u"GS does not pick this string up"};
// Covers a language list in which an entry exists but its code is blank, which is different from
// an empty list.
const ResourceString SStreamServeEmptyCode{"SStreamServeEmptyCode",
                                           u"The language list contains an empty language code. Enter a code!"};

const ResourceString SJavaBinaryCaption{"SJavaBinaryCaption", u"Java Binary Target"};
const ResourceString SJavaBinaryBrowseTitle{"SJavaBinaryBrowseTitle", u"Select a JAR File"};
const ResourceString SJavaRunSheet{"SJavaRunSheet", u"Run"};

const ResourceString SNetSettingsSheet{"SNetSettingsSheet", u"Settings"};
const ResourceString SNetFontsSheet{"SNetFontsSheet", u"Fonts"};
const ResourceString SNetImeSheet{"SNetImeSheet", u"IME"};
const ResourceString SNetPropertiesSheet{"SNetPropertiesSheet", u"Properties"};
const ResourceString SNetResourceCaption{"SNetResourceCaption", u".NET Resource Target"};
// From here the captions come in pairs, Visual Studio first and then Delphi .NET with C#Builder:
// project, solution or project group, and folder. Each pair belongs to dialogs that are registered
// separately.
const ResourceString SVisualStudioNetProjectCaption{"SVisualStudioNetProjectCaption", u"Visual Studio .NET Project Target"};
const ResourceString SBorlandNetProjectCaption{"SBorlandNetProjectCaption", u"Delphi .NET and C#Builder Project Target"};
const ResourceString SVisualStudioNetSolutionCaption{"SVisualStudioNetSolutionCaption", u"Visual Studio .NET Solution Target"};
const ResourceString SBorlandNetProjectGroupCaption{"SBorlandNetProjectGroupCaption", u"Delphi .NET and C#Builder Project Group Target"};
const ResourceString SVisualStudioNetProjectFolderCaption{"SVisualStudioNetProjectFolderCaption", u"Visual Studio .NET Project Folder"};
const ResourceString SBorlandNetProjectFolderCaption{"SBorlandNetProjectFolderCaption", u"Delphi .NET and C#Builder Project Folder"};

const ResourceString SPalmLanguageColumn{"SPalmLanguageColumn", u"Language"};
const ResourceString SPalmFileColumn{"SPalmFileColumn", u"File"};
// Says neither session nor ROM image, so the same three buttons can serve both lists.
const ResourceString SPalmTesterEdit{"SPalmTesterEdit", u"&Edit..."};
const ResourceString SPalmTesterAdd{"SPalmTesterAdd", u"&Add..."};
const ResourceString SPalmTesterRemove{"SPalmTesterRemove", u"&Remove"};
const ResourceString SPalmEmulatorApplicationTitle{"SPalmEmulatorApplicationTitle", u"Emulator Application"};
const ResourceString SPalmSimulatorApplicationTitle{"SPalmSimulatorApplicationTitle", u"Simulator Application"};
const ResourceString SPalmSessionCaption{"SPalmSessionCaption", u"Palm Session"};
const ResourceString SPalmRomImageCaption{"SPalmRomImageCaption", u"Palm ROM Image"};
const ResourceString SPalmSessionFileGroup{"SPalmSessionFileGroup", u" &Session file "};
const ResourceString SPalmRomImageFileGroup{"SPalmRomImageFileGroup", u" &ROM image file "};
const ResourceString SPalmLanguageGroup{"SPalmLanguageGroup", u" &Language "};
// List order has a meaning here. With sessions for French and German in that order, a run in
// Finnish finds no session of its own and gets the French one. Moving an entry to the top changes
// the default. SPalmRomImageDefault states the same rule for images.
const ResourceString SPalmSessionDefault{"SPalmSessionDefault", u"The first session is the default session that will be used whenever there is no language specific session."};
const ResourceString SPalmRomImageDefault{"SPalmRomImageDefault", u"The first ROM image is the default image that will be used whenever there is no language specific image."};
const ResourceString SPalmTargetCaption{"SPalmTargetCaption", u"Palm Target"};
const ResourceString SPalmBrowseTitle{"SPalmBrowseTitle", u"Select Palm Binary File"};
const ResourceString SPalmLocalizationSheet{"SPalmLocalizationSheet", u"Localization"};
const ResourceString SPalmOverlayGroup{"SPalmOverlayGroup", u" Overlay Options "};
// An overlay holds the localized resources apart from the application, and a stripped base file is
// the application without them. The two are meant to be used together.
const ResourceString SPalmStripped{"SPalmStripped", u"Create &stripped base file"};
const ResourceString SPalmCountrySpecific{"SPalmCountrySpecific", u"Create country &specific overlay files"};
const ResourceString SPalmOutputFilesGroup{"SPalmOutputFilesGroup", u" Output files "};
const ResourceString SPalmLocalizedFiles{"SPalmLocalizedFiles", u"&Localized files"};
const ResourceString SPalmOverlayFiles{"SPalmOverlayFiles", u"&Overlay files"};

const ResourceString SNetBinaryCaption{"SNetBinaryCaption", u".NET Assembly Target"};
const ResourceString SNetProjectSheet{"SNetProjectSheet", u"Project"};
const ResourceString SNetVclSheet{"SNetVclSheet", u"VCL"};
const ResourceString SNetLanguageParameterCaption{"SNetLanguageParameterCaption", u".NET Language Parameter"};
// The compiler joins adjacent literals without adding anything between them, so the blank at the
// end of a piece is needed. Here "command line " and "parameter." meet; without the blank the
// words would run together.
const ResourceString SNetLanguageParameterNeeded{
    "SNetLanguageParameterNeeded",
    u"In order to run the application using the current language the language code must be passed as a command line "
    u"parameter."};
// Describes two ways on: enter the format the application already understands, or press Cancel and
// add the handling first. It mentions "the format below", so the input field has to be placed
// under this text.
const ResourceString SNetLanguageParameterHowTo{
    "SNetLanguageParameterHowTo",
    u"If you have already implemented the language parameter handling and the format differs from the format below "
    u"enter a new format. If not press Cancel, add the parameter handling into your code, compile the application, "
    u"and try again."};

const ResourceString SReportBuilderTargetCaption{"SReportBuilderTargetCaption", u"ReportBuilder Target"};

const ResourceString SDatabaseTargetCaption{"SDatabaseTargetCaption", u"Database Target"};
const ResourceString SDatabaseTargetGroup{"SDatabaseTargetGroup", u" Database"};
const ResourceString SDatabaseFieldsSheet{"SDatabaseFieldsSheet", u"Fields"};
const ResourceString SDatabaseFieldsLabel{"SDatabaseFieldsLabel", u"Connect or select a local database to display tables and fields"};
const ResourceString SDatabaseSettingsSheet{"SDatabaseSettingsSheet", u"Settings"};
// Concerns the direction from database to project. SDatabaseIncompleteGroup is about the other
// direction, what a build writes into the database.
const ResourceString SDatabaseRescanGroup{"SDatabaseRescanGroup",
                                          u" Replace project translations with existing translations in database "};
const ResourceString SDatabaseRescanNever{"SDatabaseRescanNever", u"Never update project's rows"};
const ResourceString SDatabaseRescanAlways{"SDatabaseRescanAlways", u"Always update project's rows"};
// The middle way between the other two: a project row that already has a translation keeps it, and
// a blank one is filled from the database. With SDatabaseRescanAlways the translated row would be
// replaced as well.
const ResourceString SDatabaseRescanEmpty{"SDatabaseRescanEmpty", u"Update only project's empty rows"};
const ResourceString SDatabaseIncompleteGroup{"SDatabaseIncompleteGroup", u" When building incomplete database rows "};
// Take a row with two fields of which only one is translated. This choice puts the original text
// in the other field, SDatabaseIncompleteEmpty leaves that field blank, and
// SDatabaseIncompleteSkip leaves out the whole row.
const ResourceString SDatabaseIncompleteNative{"SDatabaseIncompleteNative", u"Use native"};
const ResourceString SDatabaseIncompleteEmpty{"SDatabaseIncompleteEmpty", u"Use empty string"};
const ResourceString SDatabaseIncompleteSkip{"SDatabaseIncompleteSkip", u"Skip row"};
const ResourceString SDatabaseCloneNativeFiles{"SDatabaseCloneNativeFiles", u"Clone native database files"};
const ResourceString SDatabaseRescanNote{
    "SDatabaseRescanNote",
    u"You have changed the database properties. To update the project, rescan it by choosing Project | Scan and remove "
    u"the disabled items from the project by choosing Project | Remove Unused Items."};

}  // namespace gs
