// User-visible texts of the XML engine, the persistent objects and the TMX
// and XLIFF files.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SXmlErrorInLine;
extern const ResourceString SXmlNoFileName;
extern const ResourceString SXmlOutOfStringListRange;
extern const ResourceString SXmlNotAnEnumeration;
extern const ResourceString SXmlInvalidFile;
extern const ResourceString SXmlInvalidUtf8;
extern const ResourceString SXmlCannotWriteCharacter;
extern const ResourceString SXmlUnknownVersion;
extern const ResourceString SXmlIncludeNotFound;
extern const ResourceString SXmlUnknownEntity;
extern const ResourceString SXmlNotInProcessMode;
extern const ResourceString SXmlInvalidInteger;
extern const ResourceString SXmlInvalidFloat;
extern const ResourceString SXmlInvalidCharRef;
extern const ResourceString SXmlEntityTooLarge;
extern const ResourceString SXmlEntityTooDeep;
extern const ResourceString SXmlEntityRecursive;
extern const ResourceString SXmlNestingTooDeep;
extern const ResourceString SXmlCannotCreateFile;
extern const ResourceString SXmlCannotReplaceFile;
extern const ResourceString SXmlCannotOpenFile;
extern const ResourceString SXmlReadOnlyFile;

}  // namespace gs
