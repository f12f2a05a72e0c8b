// Bounds on what a form stream controls, beside the general ones of the
// binary readers.
#pragma once

#include "foundation/format_limits.h"

namespace gs::limits {

// Components inside components plus properties inside collections. The
// designer's forms rarely nest deeper than a dozen levels; frames in frames
// in page controls stay far below this.
inline constexpr int kMaxVclComponentNesting = 256;

// Lists inside lists of one property value; the class library writes at
// most a list of lists.
inline constexpr int kMaxVclListNesting = kMaxNestingDepth;

// Lines of a development project, unit or search path read as text. Real
// projects hold a few thousand.
inline constexpr std::size_t kMaxVclProjectLines = 1u << 20;

}  // namespace gs::limits
