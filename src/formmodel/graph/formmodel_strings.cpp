/*
 * Defines each text with its resource name; %s takes the look's name.
 */
#include "formmodel/graph/formmodel_strings.h"

namespace gs {

const ResourceString SLookAllreadyRegistered{"SLookAllreadyRegistered", u"Look %s has allready been registered"};
const ResourceString SWindowsLookName{"SWindowsLookName", u"Windows"};

}  // namespace gs
