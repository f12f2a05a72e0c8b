// User-visible texts of the XML target: its kind name, the names of the
// data settings of its key rules and the messages of its scan and build.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SXmlFileKind;
extern const ResourceString SXmlScanningNotImplemented;
extern const ResourceString SXmlInvalidDataEncoding;
extern const ResourceString SXmlLanguageMismatch;
extern const ResourceString SXmlCaseMismatch;

// The 13 entries of the data-setting choice, in choice order.
extern const ResourceString SXmlDataPlainText;
extern const ResourceString SXmlDataHexBinary;
extern const ResourceString SXmlDataBase64Binary;
extern const ResourceString SXmlDataHexImage;
extern const ResourceString SXmlDataBase64Image;
extern const ResourceString SXmlDataBasicSource;
extern const ResourceString SXmlDataCppSource;
extern const ResourceString SXmlDataCSharpSource;
extern const ResourceString SXmlDataJavaSource;
extern const ResourceString SXmlDataJavaScriptSource;
extern const ResourceString SXmlDataPascalSource;
extern const ResourceString SXmlDataPerlSource;
extern const ResourceString SXmlDataOtherSource;

}  // namespace gs
