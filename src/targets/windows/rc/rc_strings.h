// User-visible texts of the resource-script target.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The name in code and the key given in the definition are the same word; keep them so when adding
// a text.
extern const ResourceString SRcKindName;
extern const ResourceString SRcAcceleratorsCaption;
extern const ResourceString SRcBitmapsCaption;
extern const ResourceString SRcCursorsCaption;
extern const ResourceString SRcDialogsCaption;
extern const ResourceString SRcIconsCaption;
extern const ResourceString SRcMenusCaption;
extern const ResourceString SRcStringsCaption;
extern const ResourceString SRcReadingStatement;
extern const ResourceString SRcUnknownControl;
extern const ResourceString SRcUnknownStyle;
// A format text: its placeholders must match, in order and kind, the values that CheckStructure
// passes.
extern const ResourceString SRcSyntaxError;
// From here on, the texts are phrases put into SRcSyntaxError, not messages of their own.
extern const ResourceString SRcExpectedEnd;
extern const ResourceString SRcExpectedQuote;
extern const ResourceString SRcExpectedCommentEnd;
extern const ResourceString SRcExpectedStatement;
extern const ResourceString SRcFoundEndOfFile;
extern const ResourceString SRcFoundEndWithoutBegin;

}  // namespace gs
