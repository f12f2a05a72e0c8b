#include "targets/windows/resources/winres_strings.h"

namespace gs {

const ResourceString SStringTableNotNumbered{"SStringTableNotNumbered",
                                             u"String table \"%s\" has no block number."};
const ResourceString SStringEntryTooLong{
    "SStringEntryTooLong", u"String %d has %d characters; a string table entry holds at most 65535."};
const ResourceString SMessageEntryTooLong{
    "SMessageEntryTooLong", u"Message %u is too long: a message table entry holds at most 65535 bytes."};
const ResourceString SMessageTableTooLarge{"SMessageTableTooLarge",
                                           u"The message table is larger than 4 GB."};
const ResourceString SVersionBlockTooLong{
    "SVersionBlockTooLong", u"The version block \"%s\" would be %d bytes long; a block holds at most 65535."};
const ResourceString SVersionBlockTooShort{"SVersionBlockTooShort",
                                           u"The version block length %d is shorter than its header."};
const ResourceString SIconImageUnknown{"SIconImageUnknown",
                                       u"The image is neither a device-independent bitmap nor a PNG picture."};
const ResourceString SCursorImageTooShort{"SCursorImageTooShort",
                                          u"The cursor image is too short to hold its hot spot."};

}  // namespace gs
