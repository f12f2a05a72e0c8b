/*
 * Defines the texts that the resource-script code shows, each made of its own name as a key and
 * its English wording. Callers fetch them with LoadResString or hand them to an exception.
 */
#include "targets/windows/rc/rc_strings.h"

namespace gs {

const ResourceString SRcKindName{"SRcKindName", u"Windows resource file"};
const ResourceString SRcAcceleratorsCaption{"SRcAcceleratorsCaption", u"Accelerators"};
const ResourceString SRcBitmapsCaption{"SRcBitmapsCaption", u"Bitmaps"};
const ResourceString SRcCursorsCaption{"SRcCursorsCaption", u"Cursors"};
const ResourceString SRcDialogsCaption{"SRcDialogsCaption", u"Dialogs"};
const ResourceString SRcIconsCaption{"SRcIconsCaption", u"Icons"};
const ResourceString SRcMenusCaption{"SRcMenusCaption", u"Menus"};
const ResourceString SRcStringsCaption{"SRcStringsCaption", u"Strings"};
// Filled with the statement's keyword, then the node's name.
const ResourceString SRcReadingStatement{"SRcReadingStatement", u"%s %s..."};
const ResourceString SRcUnknownControl{"SRcUnknownControl", u"Unknown control %s"};
const ResourceString SRcUnknownStyle{"SRcUnknownStyle", u"Unknown style %s"};
// Filled in this order: file name, line, column, what was expected, what was found. The last two
// come from the texts below, which therefore have to fit into the middle of this sentence.
const ResourceString SRcSyntaxError{"SRcSyntaxError", u"%s, line %d, column %d: expected %s, found %s"};
const ResourceString SRcExpectedEnd{"SRcExpectedEnd", u"END for this BEGIN"};
const ResourceString SRcExpectedQuote{"SRcExpectedQuote", u"the closing quote of this text"};
const ResourceString SRcExpectedCommentEnd{"SRcExpectedCommentEnd", u"the end of this comment"};
const ResourceString SRcExpectedStatement{"SRcExpectedStatement", u"a statement"};
const ResourceString SRcFoundEndOfFile{"SRcFoundEndOfFile", u"the end of the file"};
const ResourceString SRcFoundEndWithoutBegin{"SRcFoundEndWithoutBegin", u"END without BEGIN"};

}  // namespace gs
