// Enters the property dialogs of the target kinds (and of the custom
// resource nodes) under the names the project tree looks them up by.
#pragma once

namespace gs {

void RegisterTargetDialogs();

}  // namespace gs
