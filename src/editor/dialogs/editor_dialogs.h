// Puts the editor's project dialogs into the program's dialog registry, so
// the document and the translation loop open them through their interfaces.
#pragma once

namespace gs {

void RegisterEditorDialogs();

}  // namespace gs
