/*
 * Defines the dialog registry's error text; EDialogNotAvailable fills %s with the dialog name.
 */
#include "platform/dialog_strings.h"

namespace gs {

const ResourceString SDialogNotAvailable{"SDialogNotAvailable",
                                         u"The dialog \"%s\" is not available on this system"};

}  // namespace gs
