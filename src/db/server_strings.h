// User-visible texts of the database-server providers.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The mark takes the refused name, which QuoteServerIdentifier passes along when it throws.
extern const ResourceString SServerBadIdentifier;
extern const ResourceString SServerConnectFailed;
extern const ResourceString SServerError;
extern const ResourceString SServerConnectionLost;
extern const ResourceString SServerNoDatabase;
extern const ResourceString SOdbcDriverNotSupported;
extern const ResourceString SOdbcNoDataSource;
// Argument 0 is who should get the right, argument 1 the table, whatever their order in the text.
extern const ResourceString SOdbcGrantFailed;
extern const ResourceString SDbExpressUnknownType;
extern const ResourceString SServerRebuildingIndex;

}  // namespace gs
