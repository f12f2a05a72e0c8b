/*
 * Defines the message templates that EFormatError, ByteReader and ByteWriter fill in; the number
 * before a colon picks the argument, so callers must pass them in that order.
 */
#include "foundation/byte_stream_strings.h"

namespace gs {

const ResourceString SFormatError{"SFormatError",
                                  u"Malformed file \"%0:s\" at offset %1:u (reading %2:s): %3:s"};
const ResourceString SFormatPastEnd{"SFormatPastEnd", u"%0:u bytes needed, only %1:u left"};
const ResourceString SFormatCountTooLarge{"SFormatCountTooLarge", u"count %0:u exceeds the limit of %1:u"};
// The limit is in bytes, so ReadZWideLE passes maxUnits * 2.
const ResourceString SFormatStringTooLong{"SFormatStringTooLong", u"string longer than %u bytes"};
const ResourceString SFormatNoTerminator{"SFormatNoTerminator", u"string has no terminator before the end"};
const ResourceString SFormatSeekPastEnd{"SFormatSeekPastEnd", u"position %0:u is beyond the size %1:u"};
const ResourceString SByteWriterPatchRange{"SByteWriterPatchRange",
                                           u"Patch of %0:u bytes at %1:u lies outside the written %2:u bytes"};

}  // namespace gs
