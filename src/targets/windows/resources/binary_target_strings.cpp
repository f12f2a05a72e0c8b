/*
 * Holds the texts that the Windows binary targets show, log or raise, each a constant that pairs a
 * key spelled like its variable with the English wording; callers pass the texts with placeholders
 * to Format or an exception along with an argument list, so placeholders and arguments must change
 * together.
 */
#include "targets/windows/resources/binary_target_strings.h"

namespace gs {

// Changing a caption here does not rename a folder node: FolderFor finds and creates nodes by its
// own literals, such as u"Strings".
const ResourceString SWinBinStringsCaption{"SWinBinStringsCaption", u"Strings"};
const ResourceString SWinBinMessagesCaption{"SWinBinMessagesCaption", u"Messages"};
const ResourceString SWinBinVersionsCaption{"SWinBinVersionsCaption", u"Versions"};
const ResourceString SWinBinBitmapsCaption{"SWinBinBitmapsCaption", u"Bitmaps"};
const ResourceString SWinBinIconsCaption{"SWinBinIconsCaption", u"Icons"};
const ResourceString SWinBinCursorsCaption{"SWinBinCursorsCaption", u"Cursors"};
const ResourceString SWinBinManifestsCaption{"SWinBinManifestsCaption", u"Manifests"};
const ResourceString SWinBinMenusCaption{"SWinBinMenusCaption", u"Menus"};
const ResourceString SWinBinDialogsCaption{"SWinBinDialogsCaption", u"Dialogs"};
const ResourceString SWinBinAcceleratorsCaption{"SWinBinAcceleratorsCaption", u"Accelerators"};

const ResourceString SWinBinExeFiles{"SWinBinExeFiles", u"Windows executable files"};
const ResourceString SWinBinDllFiles{"SWinBinDllFiles", u"Windows dynamic library files"};
const ResourceString SWinBinOcxFiles{"SWinBinOcxFiles", u"Windows component files"};
// GetFileType falls back to this entry for any index outside 0 to 2, so 3 and -1 both give "bpl".
const ResourceString SWinBinBplFiles{"SWinBinBplFiles", u"Borland package files"};
const ResourceString SWinBinKindWindows{"SWinBinKindWindows", u"Windows binary file"};
const ResourceString SWinBinKindWindowsCe{"SWinBinKindWindowsCe", u"Windows CE binary file"};
const ResourceString SWinBinKindVisualBasic{"SWinBinKindVisualBasic", u"Visual Basic binary file"};

const ResourceString SWinBinResourceStep{"SWinBinResourceStep", u"%s %s..."};
// Logged only for a version above 0; 180 gives just this note, while 185 gives "VER185" and then
// the warning below.
const ResourceString SWinBinCompilerVersion{"SWinBinCompilerVersion", u"Delphi compiler version define VER%d detected."};
const ResourceString SWinBinUnknownCompilerVersion{
    "SWinBinUnknownCompilerVersion",
    u"GLOSSANT 6.2 doesn't recognize this Delphi version. \r\nPlease upgrade to latest Glossant version to ensure "
    u"maximum compatibility."};
// The numbered placeholders let a translation name the unit before the string without a change to
// the argument order.
const ResourceString SWinBinDuplicateResourceString{"SWinBinDuplicateResourceString",
                                                    u"Duplicate resource string \"%0:s\" in unit \"%1:s\"."};
const ResourceString SWinBinUpdate{"SWinBinUpdate", u"Update %s..."};
const ResourceString SWinBinEmbedCopying{"SWinBinEmbedCopying", u"[Embed] Copying \"%s\" to \"%s\""};
// The second argument is the DLL's extension without its dot, so "app.deu" is reported as locale
// 'deu', which is also the name its resource gets.
const ResourceString SWinBinEmbedding{"SWinBinEmbedding", u"[Embed] Embedding \"%s\" as locale '%s' to resources."};
const ResourceString SWinBinEmbedFailed{"SWinBinEmbedFailed", u"[Embed] Embed failed."};
const ResourceString SWinBinNotValidPe{"SWinBinNotValidPe", u"\"%s\" is not a valid PE file."};
const ResourceString SWinBinNodeClassMismatch{
    "SWinBinNodeClassMismatch", u"Node \"%s\" of folder \"%s\" is not a resource node."};
// The wanted language comes first, the one read instead second.
const ResourceString SWinBinNativeVariantMissing{
    "SWinBinNativeVariantMissing",
    u"Some resources exist in several languages but not in %s: their %s variant is read as the native text."};
// Takes the place of the first %s above when no preferred language is known, hence the lower case
// and the missing full stop.
const ResourceString SWinBinNoNativeLanguage{"SWinBinNoNativeLanguage", u"the native language"};
// Arguments 2 and 4 are strings, the other four integers; a reordered text must keep each number
// with its type letter.
const ResourceString SWinBinUnknownControl{
    "SWinBinUnknownControl",
    u"Unknown control (id: %0:d, classId: %1:d, class: \"%2:s\", textId: %3:d, text: \"%4:s\", style: %5:d)"};

}  // namespace gs

namespace gs {

const ResourceString SWinAccelIdColumn{"SWinAccelIdColumn", u"Id"};
const ResourceString SWinAccelTypeColumn{"SWinAccelTypeColumn", u"Type"};
const ResourceString SWinAccelNativeColumn{"SWinAccelNativeColumn", u"Native"};
// ASCII and VIRTKEY are keywords of the ACCELERATORS statement in resource scripts.
const ResourceString SWinAccelAscii{"SWinAccelAscii", u"ASCII"};
const ResourceString SWinAccelVirtKey{"SWinAccelVirtKey", u"VIRTKEY"};
const ResourceString SWinAccelRevert{"SWinAccelRevert", u"Revert"};

}  // namespace gs
