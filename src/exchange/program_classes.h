// The classes a project file can name, registered once at program start.
// Static registrations of units a program never references are dropped by
// the linker, so the programs call this instead of relying on them.
#pragma once

namespace gs {

// Links and fields of every kind, node classes and target kinds; calling it
// again does nothing.
void RegisterProgramClasses();

}  // namespace gs
