/*
 * Defines the texts of the RGX picture format, each pairing a key equal to its variable's name
 * with the English wording.
 */
#include "foundation/rgx_strings.h"

namespace gs {

const ResourceString SRgxOnly2Bit{"SRgxOnly2Bit", u"TRgxImage supports only 2-bit RGX images"};
const ResourceString SRgxLoadFromClipboard{"SRgxLoadFromClipboard",
                                           u"TRgxImage.LoadFromClipboardFormat not implemented!"};
const ResourceString SRgxSaveToClipboard{"SRgxSaveToClipboard", u"TRgxImage.SaveToClipboardFormat not implemented!"};
const ResourceString SRgxDescription{"SRgxDescription", u"AppForge Image"};

}  // namespace gs
