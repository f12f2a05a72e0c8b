#include "foundation/xml_strings.h"

namespace gs {

const ResourceString SXmlErrorInLine{"SXmlErrorInLine", u"XML error in line %d\r%s"};
const ResourceString SXmlNoFileName{"SXmlNoFileName", u"No file name given"};
const ResourceString SXmlOutOfStringListRange{"SXmlOutOfStringListRange", u"Out of string list range"};
const ResourceString SXmlNotAnEnumeration{"SXmlNotAnEnumeration", u"Type %s in not an enumeration type"};
const ResourceString SXmlInvalidFile{"SXmlInvalidFile", u"Invalid XML file"};
const ResourceString SXmlCannotWriteCharacter{"SXmlCannotWriteCharacter",
                                               u"The character U+%s cannot be written in an XML document"};
const ResourceString SXmlInvalidUtf8{"SXmlInvalidUtf8", u"The text is not valid UTF-8"};
const ResourceString SXmlUnknownVersion{"SXmlUnknownVersion", u"Unknown XML version: %s"};
const ResourceString SXmlIncludeNotFound{"SXmlIncludeNotFound", u"Could not find the included file: %s"};
const ResourceString SXmlUnknownEntity{
    "SXmlUnknownEntity",
    u"Entity \"&%s;\" is unknown. Use plain characters (e.g. \"A\") or numeric entities (e.g. \"&#65;\" or \"&#x41;\")."};
const ResourceString SXmlNotInProcessMode{"SXmlNotInProcessMode", u"Not in process mode!"};
const ResourceString SXmlInvalidInteger{"SXmlInvalidInteger", u"'%s' is not a valid integer value"};
const ResourceString SXmlInvalidFloat{"SXmlInvalidFloat", u"'%s' is not a valid floating point value"};
const ResourceString SXmlInvalidCharRef{"SXmlInvalidCharRef", u"Character reference \"&%s;\" does not name a valid character"};
const ResourceString SXmlEntityTooLarge{"SXmlEntityTooLarge",
                                        u"Entity expansion exceeds the limit of %d characters"};
const ResourceString SXmlEntityTooDeep{"SXmlEntityTooDeep", u"Entities nest deeper than %d levels"};
const ResourceString SXmlEntityRecursive{"SXmlEntityRecursive", u"Entity \"%s\" refers to itself"};
const ResourceString SXmlNestingTooDeep{"SXmlNestingTooDeep", u"Elements nest deeper than %d levels"};
const ResourceString SXmlCannotCreateFile{"SXmlCannotCreateFile", u"Could not create the file \"%s\""};
const ResourceString SXmlCannotReplaceFile{"SXmlCannotReplaceFile",
                                           u"Could not copy the temporary \"%0:s\" file to the target file \"%1:s\""};
const ResourceString SXmlCannotOpenFile{"SXmlCannotOpenFile", u"Cannot open file \"%s\""};
const ResourceString SXmlReadOnlyFile{"SXmlReadOnlyFile",
                                      u"Could not create the file \"%s\" because it is read-only"};

}  // namespace gs
