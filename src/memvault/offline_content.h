// The offline-content file (.tmc): both trees of the manager with every
// node's record, so that work goes on without a connection. A 12-byte
// header (its size, the format version, the node count), then each tree in
// the tree component's stream form: a signature, the number of top-level
// nodes and one chunk a node with its children inside.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "memvault/tm_edit_node.h"

namespace gs {

constexpr std::uint32_t kOfflineHeaderSize = 12;
constexpr std::uint32_t kOfflineFormatVersion = 0x01000000;
// The states of a node the stream keeps.
constexpr std::uint16_t kNodeStateInitialized = 0x0001;
constexpr std::uint16_t kNodeStateHasChildren = 0x0008;
constexpr std::uint16_t kNodeStateExpanded = 0x0020;
constexpr std::uint16_t kNodeStateVisible = 0x0040;
constexpr std::uint16_t kNodeStateMask = 0xDDE9;

// The raised error of a file that is not offline content (no position).
class EOfflineContentError : public Exception {
 public:
  using Exception::Exception;
};

// The share of the nodes done so far; false stops the work.
using TOfflineProgress = std::function<bool(double fraction)>;

// A stopped progress raises ECancelException (nothing is written then).
std::vector<std::uint8_t> WriteOfflineContent(const TTmNodeTree& native, const TTmNodeTree& translations,
                                              const TOfflineProgress& progress = nullptr);
// Replaces both trees with the file's; the header's node count is returned.
// EOfflineContentError for a wrong header or tree signature, EFormatError
// for a file cut short or with chunk lengths that do not fit.
std::uint32_t ReadOfflineContent(ByteSpan data, const std::string& fileName, TTmNodeTree& native,
                                 TTmNodeTree& translations);

// Through a temporary file: a failed or stopped save leaves the old file.
void SaveOfflineContentFile(const std::string& fileName, const TTmNodeTree& native, const TTmNodeTree& translations,
                            const TOfflineProgress& progress = nullptr);
std::uint32_t LoadOfflineContentFile(const std::string& fileName, TTmNodeTree& native, TTmNodeTree& translations);

}  // namespace gs
