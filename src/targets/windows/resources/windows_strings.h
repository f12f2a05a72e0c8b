// User-visible texts of the Windows resource layer.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Resource kind captions.
extern const ResourceString SResKindCustom, SResKindAccelerator, SResKindAniCursor, SResKindAniIcon,
    SResKindBitmap, SResKindCursor, SResKindDialog, SResKindDlgInclude, SResKindFont, SResKindFontDir,
    SResKindGroupCursor, SResKindGroupIcon, SResKindHtml, SResKindIcon, SResKindManifest, SResKindMenu,
    SResKindMessageTable, SResKindPlugPlay, SResKindRcData, SResKindString, SResKindVersion, SResKindVxd,
    SResKindUnknown, SResKindForm;
extern const ResourceString SResTypeDescCustom;
extern const ResourceString SResTypeDescUnknown;
extern const ResourceString SResTypeDescStandard;

// Reader and writer.
extern const ResourceString SWinCannotOpenFile;
extern const ResourceString SCannotEnumerateType;
extern const ResourceString SCannotEnumerateResources;
extern const ResourceString SNotValidPeFile;
extern const ResourceString SWinResourceNotFound;
extern const ResourceString SCannotReadFile;
extern const ResourceString SWinCannotWriteFile;
extern const ResourceString SResourceDataMissing;
extern const ResourceString SPeFileChanged;

// Malformed PE images.
extern const ResourceString SPeNoDosSignature;
extern const ResourceString SPeNoNtSignature;
extern const ResourceString SPeBadOptionalHeaderSize;
extern const ResourceString SPeBadMagic;
extern const ResourceString SPeTooManySections;
extern const ResourceString SPeNoRoomForSection;
extern const ResourceString SPeBadAlignment;
extern const ResourceString SPeImageTooLarge;
extern const ResourceString SRsrcOutsideSections;
extern const ResourceString SRsrcLoop;
extern const ResourceString SRsrcLeafAtDirectoryLevel;
extern const ResourceString SRsrcDirectoryAtLeafLevel;
extern const ResourceString SRsrcTooMany;
extern const ResourceString SRsrcDataOutside;
extern const ResourceString SRsrcDataShared;
extern const ResourceString SRsrcDataTooLarge;
extern const ResourceString SPeRebuildTooLarge;
extern const ResourceString SPeBadFileAlignment;
extern const ResourceString SPeImportOutside;

}  // namespace gs
