/*
 * Defines the resource texts that the XLIFF target and its forms show.
 */
#include "targets/other/xml/xliff_strings.h"

namespace gs {

const ResourceString SXliffFileKind{"SXliffFileKind", u"XML Localization Interchange File Format file"};
const ResourceString SXliffFormName{"SXliffFormName", u"Form"};

}  // namespace gs
