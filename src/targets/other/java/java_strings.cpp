/*
 * Defines the message texts that the Java targets load, each pairing a resource name with its
 * English default. The name repeats the variable's own identifier, and the placeholders fix how
 * many arguments a caller has to pass and in which order.
 */
#include "targets/other/java/java_strings.h"

namespace gs {

const ResourceString SJavaArchiveFileKind{"SJavaArchiveFileKind", u"Java archive file"};
const ResourceString SJavaResourceFileKind{"SJavaResourceFileKind", u"Java resource file"};
const ResourceString SJBuilderProjectFileKind{"SJBuilderProjectFileKind", u"JBuilder project file"};
const ResourceString SJavaScanningFile{"SJavaScanningFile", u"Scanning file \"%s\""};
const ResourceString SJavaBadUnicodeEscape{"SJavaBadUnicodeEscape", u"'%s' is not a valid integer value"};
// The indexed placeholders take the file as argument 0, the line as argument 1 and the reason as
// argument 2. The line has to be passed as an integer because of %1:d; the reason is one of the
// two complete texts that follow.
const ResourceString SJavaListCannotRewrite{
    "SJavaListCannotRewrite", u"The localized source of \"%0:s\" cannot be written (line %1:d): %2:s"};
const ResourceString SJavaListNoClass{"SJavaListNoClass", u"no class declaration was found to give the locale's name"};
const ResourceString SJavaListUnbalanced{"SJavaListUnbalanced", u"the braces do not close before the end of the file"};
const ResourceString SJavaArchiveReadError{"SJavaArchiveReadError", u"Cannot read the archive \"%s\": %s"};
const ResourceString SJavaArchiveWriteError{"SJavaArchiveWriteError", u"Cannot write the archive \"%s\": %s"};
const ResourceString SJavaArchiveUnsafeEntry{"SJavaArchiveUnsafeEntry",
                                             u"The archive \"%s\" holds an entry outside its folder: \"%s\""};
const ResourceString SJavaArchiveTooLarge{"SJavaArchiveTooLarge",
                                          u"The archive \"%s\" holds more entries or data than can be unpacked: %s"};
const ResourceString SJavaWorkFolderError{"SJavaWorkFolderError", u"Cannot create a work folder: %s"};
const ResourceString SJavaInvalidClassName{"SJavaInvalidClassName", u"\"%s\" is not a valid Java class name"};
const ResourceString SJavaInvalidRunValue{"SJavaInvalidRunValue", u"\"%s\" cannot be passed to the Java program"};

}  // namespace gs
