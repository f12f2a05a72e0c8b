/*
 * Holds the process-wide scanner pointer, null until set; replacing it does not delete the earlier
 * scanner.
 */
#include "formmodel/controls/net_item_scanner.h"

namespace gs {

namespace net_item_scanner {

INetItemScanner* installed = nullptr;

}  // namespace net_item_scanner

INetItemScanner* NetItemScanner() { return net_item_scanner::installed; }

void SetNetItemScanner(INetItemScanner* scanner) { net_item_scanner::installed = scanner; }

}  // namespace gs
