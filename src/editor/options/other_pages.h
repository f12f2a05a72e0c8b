// The options pages whose frames live with the targets they configure: the
// J2ME emulator, the J2SE virtual machine, and the Palm OS Emulator and
// Simulator.
#pragma once

namespace gs {

// Registers those frames under their page names; the program calls it at
// start-up, before the options dialog is first made.
void RegisterOtherOptionsPages();

}  // namespace gs
