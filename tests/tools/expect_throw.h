// One way for a test to say "this must raise E" and then look at what was
// raised: the exception comes back as a value, so its message, file name or
// offset can be checked with the usual EXPECT macros.
//
//   if (auto e = testing_tools::ExpectThrows<EFormatError>([&] { Read(bytes); }))
//     EXPECT_EQ(e->Offset(), 12);
//
// A body that raises nothing, or raises something else, is a failure at the
// caller's line (the note says what was wrongly accepted).
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <typeinfo>

namespace gs::testing_tools {

template <class E, class F>
std::optional<E> ExpectThrows(F&& body, const std::string& note = std::string(), const char* file = __builtin_FILE(),
                              int line = __builtin_LINE()) {
  try {
    body();
  } catch (const E& e) {
    return e;
  } catch (const std::exception& e) {
    ADD_FAILURE_AT(file, line) << "raised " << typeid(e).name() << " instead of " << typeid(E).name() << ": "
                               << e.what();
    return std::nullopt;
  }
  ADD_FAILURE_AT(file, line) << (note.empty() ? std::string("no exception") : note);
  return std::nullopt;
}

}  // namespace gs::testing_tools
