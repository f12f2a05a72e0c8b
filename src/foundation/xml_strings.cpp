/*
 * Defines the user-visible texts as constants, each built from a string equal to its own name and
 * a UTF-16 text. Placeholders such as %s and %d mark where values go, so their kind and order bind
 * whoever formats the text. Three kinds stand side by side: whole messages, lower-case details
 * that read on after a line and column, and noun phrases that fill the %s of another text. The
 * header has to come first: a const at namespace scope is private to its file unless already
 * declared extern, and other files could not link to it.
 */
#include "foundation/xml_strings.h"

namespace gs {

const ResourceString SXmlErrorInLine{"SXmlErrorInLine", u"XML error in line %d\r%s"};
const ResourceString SXmlNoFileName{"SXmlNoFileName", u"No file name given"};
const ResourceString SXmlOutOfStringListRange{"SXmlOutOfStringListRange", u"Out of string list range"};
const ResourceString SXmlNotAnEnumeration{"SXmlNotAnEnumeration", u"Type %s in not an enumeration type"};
const ResourceString SXmlInvalidFile{"SXmlInvalidFile", u"Invalid XML file"};
// "U+" is part of the text and the placeholder is %s, so the value is the code's digits already
// turned into text: 0001 reads U+0001.
const ResourceString SXmlCannotWriteCharacter{"SXmlCannotWriteCharacter",
                                               u"The character U+%s cannot be written in an XML document"};
const ResourceString SXmlInvalidUtf8{"SXmlInvalidUtf8", u"The text is not valid UTF-8"};
const ResourceString SXmlUnknownVersion{"SXmlUnknownVersion", u"Unknown XML version: %s"};
const ResourceString SXmlIncludeNotFound{"SXmlIncludeNotFound", u"Could not find the included file: %s"};
// The text brings the ampersand and semicolon, so the value is the bare name: nbsp reads "&nbsp;".
// Both numeric samples stand for A, as hexadecimal 41 is 65.
const ResourceString SXmlUnknownEntity{
    "SXmlUnknownEntity",
    u"Entity \"&%s;\" is unknown. Use plain characters (e.g. \"A\") or numeric entities (e.g. \"&#65;\" or \"&#x41;\")."};
const ResourceString SXmlNotInProcessMode{"SXmlNotInProcessMode", u"Not in process mode!"};
const ResourceString SXmlInvalidInteger{"SXmlInvalidInteger", u"'%s' is not a valid integer value"};
const ResourceString SXmlInvalidFloat{"SXmlInvalidFloat", u"'%s' is not a valid floating point value"};
// No '#' is in the text, so the value must carry it: #0 reads "&#0;".
const ResourceString SXmlInvalidCharRef{"SXmlInvalidCharRef", u"Character reference \"&%s;\" does not name a valid character"};
const ResourceString SXmlEntityTooLarge{"SXmlEntityTooLarge",
                                        u"Entity expansion exceeds the limit of %d characters"};
const ResourceString SXmlEntityTooDeep{"SXmlEntityTooDeep", u"Entities nest deeper than %d levels"};
const ResourceString SXmlEntityRecursive{"SXmlEntityRecursive", u"Entity \"%s\" refers to itself"};
const ResourceString SXmlNestingTooDeep{"SXmlNestingTooDeep", u"Elements nest deeper than %d levels"};
// The second value follows a full stop and so has to be a sentence of its own.
const ResourceString SXmlCannotCreateFile{"SXmlCannotCreateFile", u"Could not create the file \"%s\". %s"};
// The placeholders are numbered from zero: 0 is the temporary file, 1 the target, 2 the closing
// detail. A reworded text can change their order without a change to the arguments.
const ResourceString SXmlCannotReplaceFile{"SXmlCannotReplaceFile",
                                           u"Could not copy the temporary \"%0:s\" file to the target file \"%1:s\". %2:s"};
const ResourceString SXmlCannotOpenFile{"SXmlCannotOpenFile", u"Cannot open file \"%s\""};
const ResourceString SXmlReadOnlyFile{"SXmlReadOnlyFile",
                                      u"Could not create the file \"%s\" because it is read-only"};
const ResourceString SXmlErrorAt{"SXmlErrorAt", u"XML error in line %d, column %d\r%s"};
const ResourceString SXmlExpectedName{"SXmlExpectedName", u"expected an element name, found %s"};
const ResourceString SXmlExpectedAttributeName{"SXmlExpectedAttributeName", u"expected an attribute name, found %s"};
// The values go expected name, opening line, found name. Swapped names would still format, but
// blame the wrong tag.
const ResourceString SXmlEndTagMismatch{"SXmlEndTagMismatch",
                                        u"expected </%s> to close the element opened in line %d, found </%s>"};
const ResourceString SXmlEndTagUnopened{"SXmlEndTagUnopened", u"the end tag </%s> closes no open element"};
const ResourceString SXmlElementNotClosed{"SXmlElementNotClosed",
                                          u"the document ends before the element <%s> opened in line %d is closed"};
const ResourceString SXmlExpectedEqual{"SXmlExpectedEqual", u"expected '=' after the attribute name %s, found %s"};
const ResourceString SXmlExpectedQuote{"SXmlExpectedQuote",
                                       u"expected a quote to begin the value of the attribute %s, found %s"};
const ResourceString SXmlValueNotClosed{"SXmlValueNotClosed",
                                        u"the value of the attribute %s has no closing quote"};
// XML allows '<' in an attribute value only in escaped form, such as &lt;.
const ResourceString SXmlLessThanInValue{"SXmlLessThanInValue", u"the value of the attribute %s holds a '<'"};
const ResourceString SXmlAttributeTwice{"SXmlAttributeTwice", u"the attribute %s is given twice"};
const ResourceString SXmlExpectedTagEnd{"SXmlExpectedTagEnd", u"expected '>' or '/>' to end the tag <%s>, found %s"};
const ResourceString SXmlSecondRoot{"SXmlSecondRoot",
                                    u"a second root element <%s>: a document has one root element"};
const ResourceString SXmlTextOutsideRoot{"SXmlTextOutsideRoot", u"text outside the root element, found %s"};
const ResourceString SXmlNoRoot{"SXmlNoRoot", u"the document has no root element"};
const ResourceString SXmlEndsInside{"SXmlEndsInside", u"the document ends inside %s"};
const ResourceString SXmlUnknownDeclaration{"SXmlUnknownDeclaration",
                                            u"expected a comment, a CDATA section or a document type, found %s"};
// Fits after "found": SXmlExpectedName filled with it reads "expected an element name, found the
// end of the document".
const ResourceString SXmlTheEnd{"SXmlTheEnd", u"the end of the document"};
const ResourceString SXmlConstructComment{"SXmlConstructComment", u"a comment"};
const ResourceString SXmlConstructCData{"SXmlConstructCData", u"a CDATA section"};
const ResourceString SXmlConstructInstruction{"SXmlConstructInstruction", u"a processing instruction"};
const ResourceString SXmlConstructDocType{"SXmlConstructDocType", u"the document type declaration"};
// Has a placeholder of its own, which must be filled before the phrase goes into another text: seg
// gives "the tag <seg>", then "the document ends inside the tag <seg>".
const ResourceString SXmlConstructTag{"SXmlConstructTag", u"the tag <%s>"};
const ResourceString SXmlConstructScript{"SXmlConstructScript", u"a script block"};

}  // namespace gs
