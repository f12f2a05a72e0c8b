#include "platform/platform_strings.h"

namespace gs {

const ResourceString SFormatInvalid{"SFormatInvalid", u"Format '%s' invalid or incompatible with argument"};
const ResourceString SOperationCancelled{"SOperationCancelled", u"Task canceled"};

}  // namespace gs

namespace gs {

const ResourceString SSecretStoreFailed{"SSecretStoreFailed", u"The secret store could not be used (%s)"};
const ResourceString SSecretKeyNotPrivate{"SSecretKeyNotPrivate", u"The key file %s can be read by other users; make it private (chmod 600)"};

}  // namespace gs
