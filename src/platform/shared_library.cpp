#include "platform/shared_library.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {

std::vector<std::string> ProgramModuleCandidates(const char* fileName, const char* buildPath) {
  std::vector<std::string> names;
  char exe[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length > 0) {
    std::string path(exe, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) names.push_back(path.substr(0, slash + 1) + fileName);
  }
  if (buildPath) names.push_back(buildPath);
  if (names.empty()) names.push_back(fileName);
  return names;
}

TSharedLibrary::TSharedLibrary(std::vector<std::string> names) : names_(std::move(names)) {}

// The library stays mapped for the rest of the process: functions bound
// from it may be held anywhere.
TSharedLibrary::~TSharedLibrary() = default;

bool TSharedLibrary::TryLoad() {
  std::call_once(once_, [this] {
    for (const std::string& name : names_) {
      handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle_) return;
      // The first name's reason is the one worth showing: later ones are
      // fallbacks such as the development link name.
      if (error_.empty())
        if (const char* reason = dlerror()) error_ = reason;
    }
  });
  return handle_ != nullptr;
}

void TSharedLibrary::Load() {
  if (TryLoad()) return;
  throw Exception(Utf8ToWide("The library " + Name() + " could not be loaded" +
                             (error_.empty() ? std::string() : ": " + error_)));
}

void* TSharedLibrary::Symbol(const char* name) {
  Load();
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address) throw Exception(Utf8ToWide("The library " + Name() + " has no function " + name));
  return address;
}

}  // namespace gs
