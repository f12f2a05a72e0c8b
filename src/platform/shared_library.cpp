#include "platform/shared_library.h"

#include <dlfcn.h>

#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {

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
