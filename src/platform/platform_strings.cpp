#include "platform/platform_strings.h"

namespace gs {

const ResourceString SFormatInvalid{"SFormatInvalid", u"Format '%s' invalid or incompatible with argument"};
const ResourceString SOperationCancelled{"SOperationCancelled", u"Task canceled"};

}  // namespace gs
