// Small services of the database layer: the base directory that relative
// database paths are resolved against, file searches, a positioned substring
// search and file copying.
#pragma once

#include <string>
#include <vector>

#include "platform/text_types.h"

namespace gs {

// With a path: records it and makes it the current directory; empty: records
// the current directory. A trailing separator is dropped.
void SetBaseDirectory(const std::string& path);
std::string GetBaseDirectory(bool withSeparator);

enum TFindFilesFlag : int { ffNameOnly = 1, ffNoExtension = 2, ffNoSubdirectories = 4 };
// Ordinary files matching the pattern ('*' and '?', case-sensitive as the
// file system is) in the current directory and, unless ffNoSubdirectories,
// below it; symbolic links to folders are not followed.
void FindFiles(const std::string& pattern, std::vector<std::string>& list, int flags);
// The same in directory (the current one when empty), which is never made
// the process's current directory.
void FindFilesIn(const std::string& directory, const std::string& pattern, std::vector<std::string>& list,
                 int flags);

// 1-based position of the first occurrence at or after start; 0 for none.
std::size_t PosFrom(std::u16string_view substring, std::u16string_view text, std::size_t start);
std::size_t PosFrom(std::string_view substring, std::string_view text, std::size_t start);

// Raises the system's last error when value is false.
void CheckOSResult(bool value);
// Copies a file over an existing destination (through a temporary file, so a
// failed copy leaves the old destination).
void CopyFileOver(const std::string& source, const std::string& destination);

}  // namespace gs
