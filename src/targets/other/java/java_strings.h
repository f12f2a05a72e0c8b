// User-visible texts of the Java targets, their bundles, archives and runs.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The kinds' names in the target lists.
extern const ResourceString SJavaArchiveFileKind;
extern const ResourceString SJavaResourceFileKind;
extern const ResourceString SJBuilderProjectFileKind;
// Task line of a Java project: the project file.
extern const ResourceString SJavaScanningFile;
// A "\u" escape without four hexadecimal digits: the digits found.
extern const ResourceString SJavaBadUnicodeEscape;
// A ListResourceBundle source whose localized twin could not be written so
// that it compiles: file, line, and one of the reasons below.
extern const ResourceString SJavaListCannotRewrite;
extern const ResourceString SJavaListNoClass;
extern const ResourceString SJavaListUnbalanced;
// Archives: the archive and the reason the ZIP reader or the system gives.
extern const ResourceString SJavaArchiveReadError;
extern const ResourceString SJavaArchiveWriteError;
// An entry whose name or kind would leave the work folder: archive, entry.
extern const ResourceString SJavaArchiveUnsafeEntry;
// An archive beyond the limits of one unpack: archive, the limit passed.
extern const ResourceString SJavaArchiveTooLarge;
extern const ResourceString SJavaWorkFolderError;
// A value that is not a Java identifier where a tool expects one: the value.
extern const ResourceString SJavaInvalidClassName;
extern const ResourceString SJavaInvalidRunValue;

}  // namespace gs
