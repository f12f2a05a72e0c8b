// Runs a clean-up when a scope ends, on a normal exit and when an exception
// leaves it: the one form of "begin; try { ... } catch (...) { end; throw; }
// end;". On a normal exit a failing clean-up raises as it would have written
// out; while an exception is already leaving, a failing clean-up is dropped so
// the first failure is the one reported.
#pragma once

#include <exception>
#include <utility>

namespace gs {

template <class F>
class TGsScopeExit {
 public:
  explicit TGsScopeExit(F cleanUp) : cleanUp_(std::move(cleanUp)), exceptions_(std::uncaught_exceptions()) {}
  TGsScopeExit(const TGsScopeExit&) = delete;
  TGsScopeExit& operator=(const TGsScopeExit&) = delete;
  ~TGsScopeExit() noexcept(false) {
    if (!armed_) return;
    armed_ = false;
    if (std::uncaught_exceptions() > exceptions_) {
      try {
        cleanUp_();
      } catch (...) {
      }
      return;
    }
    cleanUp_();
  }
  // Runs the clean-up now, once, and not again at the end of the scope.
  void Run() {
    if (!armed_) return;
    armed_ = false;
    cleanUp_();
  }
  // The clean-up will not run.
  void Dismiss() { armed_ = false; }

 private:
  F cleanUp_;
  int exceptions_;
  bool armed_ = true;
};

}  // namespace gs
