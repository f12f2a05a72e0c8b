/*
 * Defines the message texts that the object base, the containers and the encoded text file report,
 * each as a constant that pairs a key, spelled like the constant itself, with its English text.
 * Nothing is computed here: the code that throws picks a constant and supplies the arguments for
 * its placeholders. The header must stay included, because a namespace-level const has internal
 * linkage unless an extern declaration comes before it, and users elsewhere would then fail to
 * link.
 */
#include "foundation/object_strings.h"

namespace gs {

const ResourceString SOutOfArrayRange{"SOutOfArrayRange", u"Out of array range"};
const ResourceString SStackIsEmpty{"SStackIsEmpty", u"Stack is empty"};
const ResourceString SOutOfStringListRange{"SOutOfStringListRange", u"Out of string list range"};
// RaiseListIndexError fills %d with the rejected index, so the placeholder has to stay an integer
// one.
const ResourceString SListIndexError{"SListIndexError", u"List index out of bounds (%d)"};
const ResourceString SInvalidCast{"SInvalidCast", u"Invalid class typecast"};
// CreateGsObject passes the requested class name for %s.
const ResourceString SClassNotFound{"SClassNotFound", u"Class %s not found"};
const ResourceString SDuplicateClass{"SDuplicateClass", u"A class named %s already exists"};
// TGsItems::Sort throws this when it meets a null entry.
const ResourceString SItemsSortNotGsObject{
    "SItemsSortNotGsObject", u"List items must be derived from TGsObject in order to enable sorting!"};
const ResourceString SItemsFindNotGsObject{
    "SItemsFindNotGsObject", u"List items must be derived from TGsObject in order to find sorting!"};
const ResourceString SOwnedItemInSharedList{
    "SOwnedItemInSharedList", u"An owned item cannot be put into a list that does not own its items"};
const ResourceString SSharedItemInOwningList{
    "SSharedItemInOwningList", u"A list that owns its items takes them only together with their ownership"};
const ResourceString SOwnershipChangeOfFilledList{
    "SOwnershipChangeOfFilledList", u"The ownership of a list can only change while the list is empty"};

const ResourceString STextReadError{"STextReadError", u"Stream read error"};
const ResourceString STextWriteError{"STextWriteError", u"Stream write error"};
const ResourceString STextOpenError{"STextOpenError", u"Cannot open file \"%s\". %s"};
const ResourceString STextResourceNotFound{"STextResourceNotFound", u"Resource %s not found"};

const ResourceString STextFileFormatAnsi{"STextFileFormatAnsi", u"Ansi"};
const ResourceString STextFileFormatUtf8{"STextFileFormatUtf8", u"UTF-8"};
const ResourceString STextFileFormatUtf16Le{"STextFileFormatUtf16Le", u"UTF-16, little endian"};
const ResourceString STextFileFormatUtf16Be{"STextFileFormatUtf16Be", u"UTF-16, big endian"};
const ResourceString SNotAnAnsiFile{"SNotAnAnsiFile", u"\"%s\" file is not an Ansi file"};
const ResourceString STargetIsReadOnly{"STargetIsReadOnly",
                                       u"Could not create the file \"%s\" because it is read-only"};
// The numbered placeholders pick arguments by position, counted from 0, so a reworded text may
// reorder them while the call stays the same.
const ResourceString SCouldNotCopyTempFile{
    "SCouldNotCopyTempFile", u"Could not copy the temporary \"%0:s\" file to the target file \"%1:s\". %2:s"};
const ResourceString SCouldNotCreateTempFile{"SCouldNotCreateTempFile",
                                             u"Could not create a temporary file in \"%s\". %s"};
const ResourceString SCouldNotWriteTempFile{"SCouldNotWriteTempFile",
                                            u"Could not write the temporary file \"%s\". %s"};

}  // namespace gs
