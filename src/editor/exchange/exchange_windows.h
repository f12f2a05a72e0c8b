// Puts the windows of memories, import, export and exchange into the dialog
// registry, and the export wizard behind the document's export command.
#pragma once

namespace gs {

void RegisterExchangeWindows();

}  // namespace gs
