// User-visible texts of the binary readers and writers.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SFormatError;
extern const ResourceString SFormatPastEnd;
extern const ResourceString SFormatCountTooLarge;
extern const ResourceString SFormatStringTooLong;
extern const ResourceString SFormatNoTerminator;
extern const ResourceString SFormatSeekPastEnd;
extern const ResourceString SByteWriterPatchRange;

}  // namespace gs
