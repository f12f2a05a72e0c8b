// A shared library opened the first time one of its functions is wanted,
// rather than by the loader before main: the database clients, the HTTP
// client and the like are mapped and relocated only by the runs that use
// them, and a machine without one runs everything else. A missing library,
// or one that lacks a function, raises an error that names it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace gs {

// Where a module of the program itself lies: beside the executable (an
// installed program), else at the path of the build tree it was built in
// (BuildPath, nullptr when none), else the bare file name.
std::vector<std::string> ProgramModuleCandidates(const char* fileName, const char* buildPath);

class TSharedLibrary {
 public:
  // The names to try in order, the first one the one shown in errors
  // ("libcurl.so.4", then "libcurl.so"). A name with a slash is a path.
  explicit TSharedLibrary(std::vector<std::string> names);
  ~TSharedLibrary();
  TSharedLibrary(const TSharedLibrary&) = delete;
  TSharedLibrary& operator=(const TSharedLibrary&) = delete;

  // Opens the library once; false when none of the names loads.
  bool TryLoad();
  // The library, opened now if it is not yet; raises "The library X could
  // not be loaded: <reason>" when it cannot be.
  void Load();
  bool IsLoaded() const { return handle_ != nullptr; }
  const std::string& Name() const { return names_.front(); }

  // The address of a function, loading the library first; raises "The
  // library X has no function Y" when it lacks it.
  void* Symbol(const char* name);
  template <typename F>
  void Bind(F& function, const char* name) {
    function = reinterpret_cast<F>(Symbol(name));
  }

 private:
  std::vector<std::string> names_;
  std::once_flag once_;
  void* handle_ = nullptr;
  std::string error_;
};

// Defines `const Type& Accessor()`, which binds every function a list
// names (`List(X)` calls X(name) for each, the field and the symbol having
// the same name) from the first of the library names that loads. A failed
// binding raises and leaves the table unset, so the next call tries again
// and raises the same error.
#define GS_LIBRARY_BIND_FUNCTION(name) library.Bind(bound.name, #name);
#define GS_DEFINE_SHARED_LIBRARY(Type, Accessor, List, ...) \
  const Type& Accessor() {                                  \
    static const Type functions = [] {                      \
      static TSharedLibrary library({__VA_ARGS__});         \
      Type bound{};                                         \
      List(GS_LIBRARY_BIND_FUNCTION)                        \
      return bound;                                         \
    }();                                                    \
    return functions;                                       \
  }

}  // namespace gs
