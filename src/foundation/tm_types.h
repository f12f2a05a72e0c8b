// What the translation-memory engine and the project model both speak of:
// the status of a memory entry, the kind of fuzzy match, and the memory's
// exception. Kept below both so that neither needs the other.
#pragma once

#include <cstdint>

#include "foundation/statuses.h"
#include "platform/exception.h"
#include "platform/resource_string.h"
#include "platform/text_types.h"

namespace gs {

// The status of a memory entry.
enum TTmStatus : std::uint8_t { tmsInvalid, tmsTranslated, tmsQA, tmsReady };
enum TTmFuzzyType : std::uint8_t { fmtCloseToMatch, fmtPercentage };

// tsTranslated, tsQAed and tsReady map to their entry statuses; every lower
// status gives tmsInvalid.
TTmStatus TmStatusOf(TTranslationStatus status);

class TmException : public Exception {
 public:
  using Exception::Exception;
};

// The memory is not open.
extern const ResourceString STmNotAvailable;

}  // namespace gs
