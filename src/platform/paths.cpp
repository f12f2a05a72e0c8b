#include "platform/paths.h"

namespace gs {
namespace {

std::string FolderAt(std::string_view path, std::size_t cut) {
  if (cut == std::string_view::npos) return {};
  if (cut == 0) return "/";
  return std::string(path.substr(0, cut));
}

std::string NameAt(std::string_view path, std::size_t cut) {
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace

std::string PathFolder(std::string_view path) { return FolderAt(path, path.rfind('/')); }
std::string PathFolderAnySeparator(std::string_view path) { return FolderAt(path, path.find_last_of("/\\")); }

std::string PathFolderOrCurrent(std::string_view path) {
  std::string folder = PathFolder(path);
  return folder.empty() ? std::string(".") : folder;
}

std::string PathName(std::string_view path) { return NameAt(path, path.rfind('/')); }
std::string PathNameAnySeparator(std::string_view path) { return NameAt(path, path.find_last_of("/\\")); }

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string joined(folder);
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

}  // namespace gs
