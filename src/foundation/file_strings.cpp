/*
 * Defines the texts raised by the debug log's checks; the header's extern declarations give these
 * constants external linkage.
 */
#include "foundation/file_strings.h"

namespace gs {

const ResourceString SAssertionFailure{"SAssertionFailure", u"Assertion failure"};
const ResourceString SLogEventWriterNotFreed{"SLogEventWriterNotFreed", u"LogEventWriter not freed"};
const ResourceString SLogEventDispatcherNotFreed{"SLogEventDispatcherNotFreed", u"LogEventDispatcher not freed"};

}  // namespace gs
