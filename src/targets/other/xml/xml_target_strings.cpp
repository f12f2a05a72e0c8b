/*
 * Defines the texts that the XML target shows to the user, as ResourceString objects that pair a
 * key repeating the constant's own name with the English text.
 */
#include "targets/other/xml/xml_target_strings.h"

namespace gs {

const ResourceString SXmlFileKind{"SXmlFileKind", u"XML file"};
// ProcessValue in the tree code throws this when a rule's data type has no branch there, so such a
// type ends in an error instead of a silently skipped value.
const ResourceString SXmlScanningNotImplemented{"SXmlScanningNotImplemented",
                                                u"XML scanning not implemented for this data type"};
const ResourceString SXmlInvalidDataEncoding{"SXmlInvalidDataEncoding", u"Invalid data tpe/encoding combination"};
const ResourceString SXmlLanguageMismatch{
    "SXmlLanguageMismatch",
    u"One or more tags were not scanned, because tag's language didn't match native language (specified in target "
    u"options)."};
const ResourceString SXmlCaseMismatch{
    "SXmlCaseMismatch",
    u"Some language identifiers were not specified in correct case (see "
    u"https://www.w3.org/International/articles/language-tags/)"};

// Binary and image data have two entries, one per byte encoding, because the same characters
// decode differently: "ABCD" is two bytes as hex and three as Base64.
const ResourceString SXmlDataPlainText{"SXmlDataPlainText", u"Plain text"};
const ResourceString SXmlDataHexBinary{"SXmlDataHexBinary", u"Hexadecimal binary data"};
const ResourceString SXmlDataBase64Binary{"SXmlDataBase64Binary", u"Base64 encoded binary data"};
const ResourceString SXmlDataHexImage{"SXmlDataHexImage", u"Hexadecimal image data"};
const ResourceString SXmlDataBase64Image{"SXmlDataBase64Image", u"Base64 encoded image data"};
const ResourceString SXmlDataBasicSource{"SXmlDataBasicSource", u"Basic or VBScript source code"};
const ResourceString SXmlDataCppSource{"SXmlDataCppSource", u"C or C++ source code"};
const ResourceString SXmlDataCSharpSource{"SXmlDataCSharpSource", u"C# source code"};
const ResourceString SXmlDataJavaSource{"SXmlDataJavaSource", u"Java source code"};
const ResourceString SXmlDataJavaScriptSource{"SXmlDataJavaScriptSource", u"JavaScript source code"};
const ResourceString SXmlDataPascalSource{"SXmlDataPascalSource", u"Pascal or Delphi source code"};
const ResourceString SXmlDataPerlSource{"SXmlDataPerlSource", u"Perl source code"};
const ResourceString SXmlDataOtherSource{"SXmlDataOtherSource", u"Other source code"};

}  // namespace gs
