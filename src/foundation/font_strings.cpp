/*
 * Defines the names and messages used by the font code, each pairing its own identifier with its
 * text.
 */
#include "foundation/font_strings.h"

namespace gs {

const ResourceString SStandardRendererName{"SStandardRendererName", u"Standard"};
const ResourceString SAppForgeRendererName{"SAppForgeRendererName", u"AppForge"};
// Where a text holds '%s', the code that raises the error supplies the value: ParseFloat passes
// the rejected text for SFontInvalidFloat. A changed wording has to keep its one placeholder, or
// the message no longer shows what was wrong.
const ResourceString SInvalidTagCharacter{"SInvalidTagCharacter", u"Invalid tag character: '%s'"};
const ResourceString SDefaultNameNotImplemented{"SDefaultNameNotImplemented",
                                                u"TPurposeFont.GetDefaultName for the purpose not implemented"};
const ResourceString SDefaultSizeNotImplemented{"SDefaultSizeNotImplemented",
                                                u"TPurposeFont.GetDefaultSize for the purpose not implemented"};
const ResourceString SFontFileOpenError{"SFontFileOpenError", u"Cannot open file \"%s\""};
const ResourceString SFontInvalidFloat{"SFontInvalidFloat", u"'%s' is not a valid floating point value"};
const ResourceString SFontFileTooLarge{"SFontFileTooLarge", u"the file is larger than a font file can be"};
const ResourceString SFontFileTooManyPixels{"SFontFileTooManyPixels",
                                            u"the glyphs hold more pixels than a font file can hold"};

}  // namespace gs
