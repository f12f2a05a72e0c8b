#include "project/model/typed_strings.h"

namespace gs {

const ResourceString SBooleanTypeName{"SBooleanTypeName", u"Boolean value"};
const ResourceString SColorTypeName{"SColorTypeName", u"Color"};
const ResourceString SCurrencyTypeName{"SCurrencyTypeName", u"Currency"};
const ResourceString SFloatTypeName{"SFloatTypeName", u"Floating point number"};
const ResourceString SIntegerTypeName{"SIntegerTypeName", u"Integer number"};
const ResourceString SShortCutTypeName{"SShortCutTypeName", u"Short cut"};
const ResourceString SImeTypeName{"SImeTypeName", u"IME mode"};
const ResourceString SPalmFontTypeName{"SPalmFontTypeName", u"Palm font"};
const ResourceString SReadingOrderTypeName{"SReadingOrderTypeName", u"Reading order"};
const ResourceString SPointTypeName{"SPointTypeName", u"Point"};
const ResourceString SSizeTypeName{"SSizeTypeName", u"Size"};
const ResourceString SFontTypeName{"SFontTypeName", u"Font"};
const ResourceString SFontColorTypeName{"SFontColorTypeName", u"Font color"};
const ResourceString SFontNameTypeName{"SFontNameTypeName", u"Font name"};
const ResourceString SFontSizeTypeName{"SFontSizeTypeName", u"Font size"};
const ResourceString SFontStyleTypeName{"SFontStyleTypeName", u"Font style"};
const ResourceString SBinaryTypeName{"SBinaryTypeName", u"Binary value"};
const ResourceString SImageTypeName{"SImageTypeName", u"Image"};

const ResourceString STrue{"STrue", u"True"};
const ResourceString SFalse{"SFalse", u"False"};

const ResourceString SPalmFontStandard{"SPalmFontStandard", u"Standard"};
const ResourceString SPalmFontBold{"SPalmFontBold", u"Bold"};
const ResourceString SPalmFontLarge{"SPalmFontLarge", u"Large"};
const ResourceString SPalmFontSymbol{"SPalmFontSymbol", u"Symbol"};
const ResourceString SPalmFontSymbol11{"SPalmFontSymbol11", u"Symbol11"};
const ResourceString SPalmFontSymbol7{"SPalmFontSymbol7", u"Symbol7"};
const ResourceString SPalmFontLed{"SPalmFontLed", u"LED"};
const ResourceString SPalmFontBold12{"SPalmFontBold12", u"Bold12"};

const ResourceString SLoadPictureTitle{"SLoadPictureTitle", u"Load %s"};
const ResourceString SSavePictureTitle{"SSavePictureTitle", u"Save %s"};
const ResourceString SPictureWord{"SPictureWord", u"Picture"};
const ResourceString SBitmapFilter{"SBitmapFilter", u"Bitmap"};
const ResourceString SGifFilter{"SGifFilter", u"GIF"};
const ResourceString SJpegFilter{"SJpegFilter", u"JPEG"};
const ResourceString SPngFilter{"SPngFilter", u"Portable Network Graphics"};
const ResourceString SIconFilter{"SIconFilter", u"Icon"};
const ResourceString SPictureText{"SPictureText", u"[Picture]"};

const ResourceString SInvalidIntegerValue{"SInvalidIntegerValue", u"'%s' is not a valid integer value"};
const ResourceString SInvalidFloatValue{"SInvalidFloatValue", u"'%s' is not a valid floating point value"};
const ResourceString SInvalidPointValue{"SInvalidPointValue", u"'%s' is not a valid pair of integers"};

}  // namespace gs
