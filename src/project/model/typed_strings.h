// User-visible texts of the typed fields and links: data-type names, the
// Boolean display words, the Palm font names, file-dialog titles and
// filters, and conversion errors.
#pragma once

#include "foundation/file_strings.h"  // SAllFilesFilter
#include "platform/resource_string.h"

namespace gs {

// Data-type names.
extern const ResourceString SBooleanTypeName;
extern const ResourceString SColorTypeName;
extern const ResourceString SCurrencyTypeName;
extern const ResourceString SFloatTypeName;
extern const ResourceString SIntegerTypeName;
extern const ResourceString SShortCutTypeName;
extern const ResourceString SImeTypeName;
extern const ResourceString SPalmFontTypeName;
extern const ResourceString SReadingOrderTypeName;
extern const ResourceString SPointTypeName;
extern const ResourceString SSizeTypeName;
extern const ResourceString SFontTypeName;
extern const ResourceString SFontColorTypeName;
extern const ResourceString SFontNameTypeName;
extern const ResourceString SFontSizeTypeName;
extern const ResourceString SFontStyleTypeName;
extern const ResourceString SBinaryTypeName;
extern const ResourceString SImageTypeName;

// Boolean display words.
extern const ResourceString STrue;
extern const ResourceString SFalse;

// Palm OS font names.
extern const ResourceString SPalmFontStandard;
extern const ResourceString SPalmFontBold;
extern const ResourceString SPalmFontLarge;
extern const ResourceString SPalmFontSymbol;
extern const ResourceString SPalmFontSymbol11;
extern const ResourceString SPalmFontSymbol7;
extern const ResourceString SPalmFontLed;
extern const ResourceString SPalmFontBold12;

// Picture dialogs.
extern const ResourceString SLoadPictureTitle;
extern const ResourceString SSavePictureTitle;
extern const ResourceString SPictureWord;
extern const ResourceString SBitmapFilter;
extern const ResourceString SGifFilter;
extern const ResourceString SJpegFilter;
extern const ResourceString SPngFilter;
extern const ResourceString SIconFilter;
extern const ResourceString SPictureText;

// Conversions.
extern const ResourceString SInvalidIntegerValue;
extern const ResourceString SInvalidFloatValue;
extern const ResourceString SInvalidPointValue;

}  // namespace gs
