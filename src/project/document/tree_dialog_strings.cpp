/*
 * Defines the captions, titles, file filters and error text of the tree's dialogs, each constant
 * repeating its own identifier as its resource name.
 */
#include "project/document/tree_dialog_strings.h"

namespace gs {

const ResourceString SRowCommentCaption{"SRowCommentCaption", u"Row Comment"};
const ResourceString STranslationCommentCaption{"STranslationCommentCaption", u"Translation Comment"};
const ResourceString SMaxCharactersCaption{"SMaxCharactersCaption", u"Max Characters"};
const ResourceString SMaxPixelsCaption{"SMaxPixelsCaption", u"Max Pixels"};

const ResourceString SLoadBinaryTitle{"SLoadBinaryTitle", u"Load binary"};
const ResourceString SLoadTextTitle{"SLoadTextTitle", u"Load text"};
const ResourceString SSaveBinaryTitle{"SSaveBinaryTitle", u"Save binary"};
const ResourceString SSaveTextTitle{"SSaveTextTitle", u"Save text"};
// The bar separates the label the user sees from the pattern that selects the files, so a
// translation must keep the bar and the pattern.
const ResourceString SFieldAllFilesFilter{"SFieldAllFilesFilter", u"All files (*.*)|*.*"};
const ResourceString SFieldTextFilesFilter{"SFieldTextFilesFilter", u"Text files (*.txt)|*.txt"};
const ResourceString SFieldFileError{"SFieldFileError", u"Cannot write file \"%s\". %s"};

}  // namespace gs
