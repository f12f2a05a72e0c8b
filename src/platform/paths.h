// Path helpers shared by every unit: the folder and the name of a path, and
// joining them. Paths use '/'; the *AnySeparator forms also split at '\', for
// paths read from project and options files written on Windows.
#pragma once

#include <string>
#include <string_view>

namespace gs {

// The folder part without a final '/': "a/b" for "a/b/c.txt", "/" for "/c",
// "" for a plain name.
std::string PathFolder(std::string_view path);
std::string PathFolderAnySeparator(std::string_view path);
// PathFolder, or "." for a plain name (a folder to hand to the system).
std::string PathFolderOrCurrent(std::string_view path);
// The part after the last '/' (the whole path when there is none).
std::string PathName(std::string_view path);
std::string PathNameAnySeparator(std::string_view path);
// Folder and name with one '/' between them; Name alone when Folder is empty.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace gs
