// User-visible texts of the project tree's dialogs: the captions of the
// comment and value dialogs and the titles and filters of the field files.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SRowCommentCaption;
extern const ResourceString STranslationCommentCaption;
extern const ResourceString SMaxCharactersCaption;
extern const ResourceString SMaxPixelsCaption;

extern const ResourceString SLoadBinaryTitle;
extern const ResourceString SLoadTextTitle;
extern const ResourceString SSaveBinaryTitle;
extern const ResourceString SSaveTextTitle;
extern const ResourceString SFieldAllFilesFilter;
extern const ResourceString SFieldTextFilesFilter;
extern const ResourceString SFieldFileError;

}  // namespace gs
