// User-visible texts of the object base, the containers, the streams and the
// encoded text file.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Containers and the object base.
extern const ResourceString SOutOfArrayRange;
extern const ResourceString SStackIsEmpty;
extern const ResourceString SOutOfStringListRange;
extern const ResourceString SListIndexError;
extern const ResourceString SInvalidCast;
extern const ResourceString SClassNotFound;
extern const ResourceString SDuplicateClass;
extern const ResourceString SItemsSortNotGsObject;
extern const ResourceString SItemsFindNotGsObject;
extern const ResourceString SOwnedItemInSharedList;
extern const ResourceString SSharedItemInOwningList;
extern const ResourceString SOwnershipChangeOfFilledList;

// Streams of the text file.
extern const ResourceString STextReadError;
extern const ResourceString STextWriteError;
extern const ResourceString STextOpenError;
extern const ResourceString STextResourceNotFound;

// Encoded text file.
extern const ResourceString STextFileFormatAnsi;
extern const ResourceString STextFileFormatUtf8;
extern const ResourceString STextFileFormatUtf16Le;
extern const ResourceString STextFileFormatUtf16Be;
extern const ResourceString SNotAnAnsiFile;
extern const ResourceString STargetIsReadOnly;
extern const ResourceString SCouldNotCopyTempFile;
extern const ResourceString SCouldNotCreateTempFile;
extern const ResourceString SCouldNotWriteTempFile;

}  // namespace gs
