// User-visible texts of the Windows binary targets, their resource folders
// and nodes.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Folder captions.
extern const ResourceString SWinBinStringsCaption;
// Declared here and defined elsewhere, so code that shows a text loads it by name, as the folders
// do when they pass their caption to LoadResString.
extern const ResourceString SWinBinMessagesCaption;
extern const ResourceString SWinBinVersionsCaption;
extern const ResourceString SWinBinBitmapsCaption;
extern const ResourceString SWinBinIconsCaption;
extern const ResourceString SWinBinCursorsCaption;
extern const ResourceString SWinBinManifestsCaption;
// TWinBinaryMenuFolder::GetFolderCaption loads this caption anew at each call instead of keeping a
// copy.
extern const ResourceString SWinBinMenusCaption;
extern const ResourceString SWinBinDialogsCaption;
extern const ResourceString SWinBinAcceleratorsCaption;

// File types and kind names.
extern const ResourceString SWinBinExeFiles;
extern const ResourceString SWinBinDllFiles;
extern const ResourceString SWinBinOcxFiles;
extern const ResourceString SWinBinBplFiles;
extern const ResourceString SWinBinKindWindows;
extern const ResourceString SWinBinKindWindowsCe;
extern const ResourceString SWinBinKindVisualBasic;

// Log lines.
extern const ResourceString SWinBinResourceStep;
extern const ResourceString SWinBinCompilerVersion;
extern const ResourceString SWinBinUnknownCompilerVersion;
extern const ResourceString SWinBinDuplicateResourceString;
extern const ResourceString SWinBinUpdate;
extern const ResourceString SWinBinEmbedCopying;
extern const ResourceString SWinBinEmbedding;
extern const ResourceString SWinBinEmbedFailed;
extern const ResourceString SWinBinNotValidPe;
extern const ResourceString SWinBinNodeClassMismatch;
extern const ResourceString SWinBinNativeVariantMissing;
extern const ResourceString SWinBinNoNativeLanguage;
// A format with six arguments, which the dialog node passes by position: item identifier as a
// signed number, class ordinal, class name, text ordinal (0 when the title is text), title text
// and style bits. A change in the order or type of the placeholders has to be matched in
// TWinBinaryDialogNode::Process.
extern const ResourceString SWinBinUnknownControl;

}  // namespace gs

namespace gs {

// The accelerator editor.
extern const ResourceString SWinAccelIdColumn;
// The columns separate the kind of a key from its native value, since the same key number reads
// differently as ASCII and as a virtual key.
extern const ResourceString SWinAccelTypeColumn;
extern const ResourceString SWinAccelNativeColumn;
extern const ResourceString SWinAccelAscii;
extern const ResourceString SWinAccelVirtKey;
extern const ResourceString SWinAccelRevert;

}  // namespace gs
