// The .NET target kinds and their node classes, entered in the registries
// once; a program calls it at start-up.
#pragma once

namespace gs {

void RegisterDotNetTargets();

}  // namespace gs
