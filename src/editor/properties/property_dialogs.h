// Registers the property dialogs of projects, nodes and targets and the
// project's Options, Languages, Targets and Add Target dialogs with the
// program's dialog registry (called once at start-up).
#pragma once

namespace gs {

void RegisterPropertyDialogs();
// Takes them out again (tests that register them for a while).
void UnregisterPropertyDialogs();

}  // namespace gs
