// User-visible texts of the XML engine, the persistent objects and the TMX
// and XLIFF files.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Every constant has the same type, which says nothing of its placeholders, so the compiler cannot
// check the values passed with it. Changing a placeholder in xml_strings.cpp means checking each
// use of that name.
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
// The two size and depth limits and SXmlNestingTooDeep take a number, the limit itself;
// SXmlEntityRecursive takes the entity's name.
extern const ResourceString SXmlEntityTooLarge;
extern const ResourceString SXmlEntityTooDeep;
extern const ResourceString SXmlEntityRecursive;
extern const ResourceString SXmlNestingTooDeep;
// Values differ among the file errors: two here, three for SXmlCannotReplaceFile, one for each of
// the next two.
extern const ResourceString SXmlCannotCreateFile;
extern const ResourceString SXmlCannotReplaceFile;
extern const ResourceString SXmlCannotOpenFile;
extern const ResourceString SXmlReadOnlyFile;
// Well-formedness errors of the strict read.
extern const ResourceString SXmlErrorAt;
// From here to SXmlUnknownDeclaration the texts carry no position of the error itself; SXmlErrorAt
// has the room for it.
extern const ResourceString SXmlExpectedName;
extern const ResourceString SXmlExpectedAttributeName;
extern const ResourceString SXmlEndTagMismatch;
extern const ResourceString SXmlEndTagUnopened;
extern const ResourceString SXmlElementNotClosed;
extern const ResourceString SXmlExpectedEqual;
extern const ResourceString SXmlExpectedQuote;
extern const ResourceString SXmlValueNotClosed;
extern const ResourceString SXmlLessThanInValue;
extern const ResourceString SXmlAttributeTwice;
extern const ResourceString SXmlExpectedTagEnd;
extern const ResourceString SXmlSecondRoot;
extern const ResourceString SXmlTextOutsideRoot;
extern const ResourceString SXmlNoRoot;
extern const ResourceString SXmlEndsInside;
extern const ResourceString SXmlUnknownDeclaration;
// From here on the texts are phrases, not messages: they complete the "found" and "ends inside"
// texts above, so they keep their article and have no full stop.
extern const ResourceString SXmlTheEnd;
extern const ResourceString SXmlConstructComment;
extern const ResourceString SXmlConstructCData;
extern const ResourceString SXmlConstructInstruction;
extern const ResourceString SXmlConstructDocType;
extern const ResourceString SXmlConstructTag;
extern const ResourceString SXmlConstructScript;

}  // namespace gs
