#include "targets/windows/resources/windows_strings.h"

namespace gs {

const ResourceString SResKindCustom{"SResKindCustom", u"Custom"};
const ResourceString SResKindAccelerator{"SResKindAccelerator", u"Accelerator"};
const ResourceString SResKindAniCursor{"SResKindAniCursor", u"Animated cursor"};
const ResourceString SResKindAniIcon{"SResKindAniIcon", u"Animated icon"};
const ResourceString SResKindBitmap{"SResKindBitmap", u"Bitmap"};
const ResourceString SResKindCursor{"SResKindCursor", u"Cursor"};
const ResourceString SResKindDialog{"SResKindDialog", u"Dialog"};
const ResourceString SResKindDlgInclude{"SResKindDlgInclude", u"Dialog include"};
const ResourceString SResKindFont{"SResKindFont", u"Font"};
const ResourceString SResKindFontDir{"SResKindFontDir", u"Font directory"};
const ResourceString SResKindGroupCursor{"SResKindGroupCursor", u"Group cursor"};
const ResourceString SResKindGroupIcon{"SResKindGroupIcon", u"Group icon"};
const ResourceString SResKindHtml{"SResKindHtml", u"HTML"};
const ResourceString SResKindIcon{"SResKindIcon", u"Icon"};
const ResourceString SResKindManifest{"SResKindManifest", u"Manifest"};
const ResourceString SResKindMenu{"SResKindMenu", u"Menu"};
const ResourceString SResKindMessageTable{"SResKindMessageTable", u"Message table"};
const ResourceString SResKindPlugPlay{"SResKindPlugPlay", u"Plug and Play"};
const ResourceString SResKindRcData{"SResKindRcData", u"Data"};
const ResourceString SResKindString{"SResKindString", u"String"};
const ResourceString SResKindVersion{"SResKindVersion", u"Version"};
const ResourceString SResKindVxd{"SResKindVxd", u"VXD"};
const ResourceString SResKindUnknown{"SResKindUnknown", u"Unknown"};
const ResourceString SResKindForm{"SResKindForm", u"Form"};
const ResourceString SResTypeDescCustom{"SResTypeDescCustom", u"\"%0:s\" resource (Custom)"};
const ResourceString SResTypeDescUnknown{"SResTypeDescUnknown", u"%0:s resource (Unknown)"};
const ResourceString SResTypeDescStandard{"SResTypeDescStandard", u"%0:s resource (%1:s)"};

const ResourceString SWinCannotOpenFile{"SWinCannotOpenFile", u"Cannot open file \"%s\"."};
const ResourceString SCannotEnumerateType{"SCannotEnumerateType",
                                          u"Cannot enumerate \"%0:s\".\r\nUncheck \"%0:s\" from target properties."};
const ResourceString SCannotEnumerateResources{
    "SCannotEnumerateResources",
    u"Cannot enumerate resources.\r\nThe file \"%s\" may be corrupted.\r\n\r\nRead the log to get more information."};
const ResourceString SNotValidPeFile{"SNotValidPeFile", u"This is not a valid PE file"};
const ResourceString SWinResourceNotFound{"SWinResourceNotFound", u"%s.%s resource was not found"};
const ResourceString SCannotReadFile{"SCannotReadFile", u"Cannot read the file \"%0:s\": %1:s"};
const ResourceString SWinCannotWriteFile{"SWinCannotWriteFile", u"Cannot write the file \"%0:s\": %1:s"};
const ResourceString SPeFileChanged{"SPeFileChanged", u"the file changed while it was being read"};
const ResourceString SResourceDataMissing{"SResourceDataMissing", u"The resource %0:s %1:s has no data"};

const ResourceString SPeNoDosSignature{"SPeNoDosSignature", u"the file does not begin with \"MZ\""};
const ResourceString SPeNoNtSignature{"SPeNoNtSignature", u"the \"PE\" signature is missing"};
const ResourceString SPeBadOptionalHeaderSize{"SPeBadOptionalHeaderSize", u"optional header size %u is too large"};
const ResourceString SPeBadMagic{"SPeBadMagic", u"unknown optional header magic 0x%x"};
const ResourceString SPeTooManySections{"SPeTooManySections", u"%0:u sections, more than %1:u"};
const ResourceString SPeNoRoomForSection{"SPeNoRoomForSection",
                                         u"the headers leave no room for another section header"};
const ResourceString SPeBadAlignment{"SPeBadAlignment", u"section alignment %0:u or file alignment %1:u is invalid"};
const ResourceString SPeImageTooLarge{"SPeImageTooLarge", u"the rebuilt image would exceed 4 GB"};
const ResourceString SRsrcOutsideSections{"SRsrcOutsideSections",
                                          u"the resource directory at RVA 0x%x lies outside the sections"};
const ResourceString SRsrcLoop{"SRsrcLoop", u"the resource directory refers back to offset %u"};
const ResourceString SRsrcLeafAtDirectoryLevel{"SRsrcLeafAtDirectoryLevel",
                                               u"a data entry stands where a directory of level %d belongs"};
const ResourceString SRsrcDirectoryAtLeafLevel{"SRsrcDirectoryAtLeafLevel",
                                               u"a fourth directory level where data entries belong"};
const ResourceString SRsrcTooMany{"SRsrcTooMany", u"more than %u resources"};
const ResourceString SRsrcDataOutside{"SRsrcDataOutside",
                                      u"resource data at RVA 0x%0:x (%1:u bytes) lies outside the file's sections"};
const ResourceString SRsrcDataShared{"SRsrcDataShared", u"the data entry at offset %u is used twice"};
const ResourceString SRsrcDataTooLarge{"SRsrcDataTooLarge",
                                       u"the resource data add up to %u bytes, more than the %u bytes of the file"};
const ResourceString SPeRebuildTooLarge{
    "SPeRebuildTooLarge", u"the rebuilt image would take %u bytes, more than the %u bytes its input and new resources need"};
const ResourceString SPeBadFileAlignment{"SPeBadFileAlignment", u"file alignment %u is above the %u bytes the format allows"};
const ResourceString SPeImportOutside{"SPeImportOutside", u"the import table at RVA 0x%x lies outside the sections"};

}  // namespace gs
