#include "platform/registry_strings.h"

namespace gs {

const ResourceString SRegInvalidDataType{"SRegInvalidDataType", u"Invalid data type for '%s'"};
const ResourceString SRegNoKeyOpen{"SRegNoKeyOpen", u"Failed to set data for '%s': no key is open"};
const ResourceString SRegReadOnlyKey{"SRegReadOnlyKey", u"Failed to set data for '%s': the key is open for reading only"};
const ResourceString SRegFileDamaged{"SRegFileDamaged", u"The registry file \"%s\" is damaged: %s"};
const ResourceString SRegFileNotWritten{"SRegFileNotWritten", u"The registry file \"%s\" could not be written: %s"};

}  // namespace gs
