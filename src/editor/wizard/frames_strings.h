// User-visible texts of the frames that the new-project wizard shares with
// the target dialogs and the import wizard: file selection and file types,
// delimited-text options and the target option frames.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Delimited-text options.
extern const ResourceString STextDelimiterLabel;
// The extern keyword matters on a const object: at namespace scope a const has internal linkage by
// default, so without it this line would be a private definition in each including file instead of
// a reference to one shared text. The same holds for the other declarations here.
extern const ResourceString STextQuoteLabel;
extern const ResourceString STextCommentLabel;
extern const ResourceString STextIgnoreLabel;
extern const ResourceString STextDelimiterTab;
extern const ResourceString STextDelimiterSpace;
extern const ResourceString STextDelimiterComma;
extern const ResourceString STextDelimiterColon;
extern const ResourceString STextDelimiterSemicolon;
extern const ResourceString STextDelimiterTilde;
extern const ResourceString STextQuoteNone;
extern const ResourceString STextQuoteSingle;
extern const ResourceString STextQuoteDouble;
extern const ResourceString STextFormatLabel;
extern const ResourceString STextEncodingLabel;
extern const ResourceString STextFamilyWindows;
extern const ResourceString STextFamilyIso;
extern const ResourceString STextFamilyMac;
extern const ResourceString STextFamilyDos;
extern const ResourceString STextFamilyEbcdic;
extern const ResourceString STextFamilyOtherNotAllowed;

// Key-file format.
extern const ResourceString SKeyFormatSampleGroup;
// TKeyFormatFrame::BuildSample writes this text once for each line to ignore, before anything
// else, so an ignore count of 3 opens the sample with three identical lines. The text gets no line
// number or other argument.
extern const ResourceString SKeyFormatIgnoreLine;
// Shown only when the comment string is not empty. BuildSample puts the comment string and one
// space in front, so with ";" the line reads "; " followed by this text. The text therefore needs
// no comment sign of its own.
extern const ResourceString SKeyFormatCommentLine;
// Stands for the key in the last line of the sample. BuildSample adds the chosen quote on both
// sides and the delimiter after it, so quotes or a delimiter inside this text would look like part
// of the format.
extern const ResourceString SKeyFormatKey;
// Follows the delimiter on the same sample line as SKeyFormatKey and gets the same quote on both
// sides. With double quotes and a comma the line is "key","value", with the two texts in those
// places.
extern const ResourceString SKeyFormatValue;

// Target option frames.
extern const ResourceString SOutputFilesGroup;
extern const ResourceString SOutputLocalized;
extern const ResourceString SOutputResource;
extern const ResourceString SOutputMultilingual;
extern const ResourceString SVclOptionsGroup;
extern const ResourceString SVclScanImages;
extern const ResourceString SVclSetBiDiMode;
extern const ResourceString SVclMirrorForms;
extern const ResourceString SVclScalingGroup;
extern const ResourceString SVclScalingDisable;
extern const ResourceString SVclScalingScale;
extern const ResourceString SVclScalingIgnore;
extern const ResourceString SNetProjectFileLabel;
extern const ResourceString SNetProjectFiles;
extern const ResourceString SNetCSharpProjects;
extern const ResourceString SNetVbProjects;
extern const ResourceString SNetJSharpProjects;
extern const ResourceString SNetDelphiProjects;
extern const ResourceString SSymbianTasksGroup;
extern const ResourceString SSymbianCompile;
extern const ResourceString SSymbianCopyRsc;
extern const ResourceString SSymbianCreateAif;
extern const ResourceString SSymbianCreatePkg;
extern const ResourceString SXmlOptionsGroup;
extern const ResourceString SXmlKeepFormat;
extern const ResourceString SXmlRemoveWhiteSpaces;
extern const ResourceString SXmlEntitiesGroup;
extern const ResourceString SXmlPredefinedEntities;
extern const ResourceString SXmlStringEntities;
extern const ResourceString SXmlFileEntities;
extern const ResourceString SXmlFrameAnalyzing;
extern const ResourceString SBrowseButton;

// Source-language frames.
extern const ResourceString SSourceDelimiterGroup;
extern const ResourceString SSourceStringLabel;
extern const ResourceString SSourceCharLabel;
extern const ResourceString SSourceEscapeLabel;
extern const ResourceString SSourceCommentsGroup;
extern const ResourceString SSourceLineLabel;
extern const ResourceString SSourceStartLabel;
extern const ResourceString SSourceEndLabel;
extern const ResourceString SSourceLanguageLabel;
extern const ResourceString SSourceSampleGroup;
extern const ResourceString SSourceSampleBasic;
extern const ResourceString SSourceSamplePascal;
extern const ResourceString SSourceSamplePerl;
extern const ResourceString SSourceSampleC;
extern const ResourceString SSourceSampleCustomBlock;
extern const ResourceString SSourceSampleCustom;

// File selection and file types.
extern const ResourceString SSelectFileUpHint;
extern const ResourceString SSelectFileFilterLabel;
extern const ResourceString SSelectFileIcons;
extern const ResourceString SSelectFileLists;
extern const ResourceString SSelectFileReport;
extern const ResourceString SSelectFileSmallIcons;
extern const ResourceString SSelectFileAllFiles;
extern const ResourceString SSelectFileAllSupported;
extern const ResourceString SSelectFileSelectTypes;
extern const ResourceString SSelectFileEntry;
extern const ResourceString SSelectFileDelphiResource;
extern const ResourceString SSelectFileCBuilderResource;
extern const ResourceString SSelectFileUpKey;
extern const ResourceString SSelectFileName;
extern const ResourceString SSelectFileSize;
extern const ResourceString SSelectFileModified;
extern const ResourceString SFileTypeLabel;
extern const ResourceString SFileTypeOfLabel;
extern const ResourceString SFileTypeShowAll;
extern const ResourceString SFileTypeAllFiles;
extern const ResourceString SFileTypeSubDirs;
extern const ResourceString SFileTypeDialogCaption;
extern const ResourceString SFileTypePlatformGroup;
extern const ResourceString SFileTypeTypeGroup;
extern const ResourceString SPlatformImport;
extern const ResourceString SPlatformNet;
extern const ResourceString SPlatformWindows;
extern const ResourceString SPlatformWindowsCe;
extern const ResourceString SPlatformSymbian;
extern const ResourceString SPlatformPalm;
extern const ResourceString SPlatformJava;
extern const ResourceString SPlatformData;
extern const ResourceString SPlatformImportHint;
extern const ResourceString SPlatformNetHint;
extern const ResourceString SPlatformWindowsHint;
extern const ResourceString SPlatformWindowsCeHint;
extern const ResourceString SPlatformSymbianHint;
extern const ResourceString SPlatformPalmHint;
extern const ResourceString SPlatformJavaHint;
extern const ResourceString SPlatformDataHint;
extern const ResourceString SFileFrameLabel;
extern const ResourceString SDrcFileLabel;
extern const ResourceString SDrcFileTitle;
extern const ResourceString SDrcFileFilter;

// Database fields.
extern const ResourceString SFieldsTableCaption;
extern const ResourceString SFieldsLanguageTableCaption;
extern const ResourceString SFieldsLanguageColumnCaption;
extern const ResourceString SFieldsNoLanguage;
extern const ResourceString SFieldsNoDatabase;
extern const ResourceString SFieldsOpenFailed;
extern const ResourceString SFieldsAbortButton;
extern const ResourceString SFieldsWait;
extern const ResourceString SFieldsAnalyzing;
extern const ResourceString SFieldsUpdating;
// The menu texts from here to SFieldsMenuComment match the flags of TFieldMenuItems in
// fields_frame.h, except SFieldsMenuOther, which has no flag there.
extern const ResourceString SFieldsMenuLanguage;
// TFieldsFrame::ChooseOtherLanguage describes the "Other..." command: it asks for a language that
// the menu does not offer yet.
extern const ResourceString SFieldsMenuOther;
extern const ResourceString SFieldsMenuDelete;
extern const ResourceString SFieldsMenuLocalizable;
extern const ResourceString SFieldsMenuLanguageId;
extern const ResourceString SFieldsMenuComment;

// Database connection.
extern const ResourceString SDatabaseTypeLabel;
extern const ResourceString SDatabaseNameLabel;
extern const ResourceString SDatabaseAddressLabel;
extern const ResourceString SDatabaseUserLabel;
extern const ResourceString SDatabasePasswordLabel;
extern const ResourceString SDatabaseConnectButton;
extern const ResourceString SDatabaseDisconnectButton;
extern const ResourceString SDatabaseConnected;
extern const ResourceString SDatabaseNotConnected;
extern const ResourceString SDatabaseBrowseTitle;
extern const ResourceString SDatabaseTypeDbisam;
extern const ResourceString SDatabaseTypeInterbase;
extern const ResourceString SDatabaseTypeMySql;
extern const ResourceString SDatabaseTypeDb2;
extern const ResourceString SDatabaseTypeOracle;
extern const ResourceString SDatabaseTypeParadox;
extern const ResourceString SDatabaseTypeDbase;
extern const ResourceString SDatabaseTypeBde;
extern const ResourceString SDatabaseTypeAdo;

// XML element data types.
extern const ResourceString SXmlElementCaption;
extern const ResourceString SXmlElementTypeLabel;
extern const ResourceString SXmlElementLocalize;
extern const ResourceString SXmlElementSampleGroup;
extern const ResourceString SXmlSampleBinary;
extern const ResourceString SXmlSampleImage;
extern const ResourceString SXmlSampleBasic;
extern const ResourceString SXmlSampleC;
extern const ResourceString SXmlSamplePascal;
extern const ResourceString SXmlSampleCustom;
extern const ResourceString SXmlSampleText;
extern const ResourceString SXmlMenuProperties;

// Language codes.
extern const ResourceString SCodesCodingGroup;
extern const ResourceString SCodesIso;
// Caption of radio button 1 in TLanguageCodesFrame. The button's index is also the coding number
// that SaveCodes stores as Kind, so the captions must stay with their indexes: SCodesIso with 0,
// this one with 1.
extern const ResourceString SCodesWindows;
// Caption of radio button 2, the highest coding number that the language codes frame accepts;
// SetCoding and LoadCodes turn a larger one into 0.
extern const ResourceString SCodesOracle;
extern const ResourceString SCodesListGroup;
// Heading of column 0, which holds the display name of the language. The frame fills that column
// once for each row and never reads a code from it.
extern const ResourceString SCodesLanguageColumn;
// Heading of column 1, the text that RowCode reads and SetRowCode writes. What stands in this
// column is what gets compared with the standard code and saved.
extern const ResourceString SCodesCodeColumn;
// Text of the only command in the list's popup menu. A double click on a row does the same without
// the menu.
extern const ResourceString SCodesEdit;
// A yes/no question, asked when the coding is switched while at least one row differs from its
// standard code. Yes keeps those codes and No replaces them, so a translation must keep the
// question in the sense where Yes means keep.
extern const ResourceString SCodesKeepCustom;
// Window title of TCustomLanguageCodeDialog. It takes no arguments; the language being edited is
// named in SCodeDialogGroup instead.
extern const ResourceString SCodeDialogCaption;
// A format pattern, not a finished caption: TCustomLanguageCodeDialog passes the language name as
// its single argument. A translation has to keep the placeholder, or the dialog no longer tells
// which language the code belongs to.
extern const ResourceString SCodeDialogGroup;
// Separate from SCodeDialogCaption and SCodeDialogGroup, which belong to the dialog that edits one
// code as free text.
extern const ResourceString SFieldsLanguageDialogCaption;
extern const ResourceString SFieldsLanguageDialogGroup;

}  // namespace gs
