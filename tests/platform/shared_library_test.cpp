#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/exception.h"

namespace gs {
namespace {

TEST(SharedLibraryTest, BindsAFunctionOfTheFirstNameThatLoads) {
  TSharedLibrary library({"libgs-no-such-library.so.1", "libm.so.6"});
  EXPECT_FALSE(library.IsLoaded());
  double (*cosine)(double) = nullptr;
  library.Bind(cosine, "cos");
  ASSERT_TRUE(library.IsLoaded());
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(library.Name(), "libgs-no-such-library.so.1");
}

TEST(SharedLibraryTest, AMissingLibraryIsAnErrorNamingIt) {
  TSharedLibrary library({"libgs-no-such-library.so.1", "libgs-no-such-library.so"});
  EXPECT_FALSE(library.TryLoad());
  // Every later use raises the same error: the first failure is kept.
  for (int round = 0; round < 2; ++round) {
    try {
      library.Symbol("anything");
      FAIL() << "no error";
    } catch (const Exception& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("The library libgs-no-such-library.so.1 could not be loaded: ", 0), 0u) << message;
    }
  }
}

TEST(SharedLibraryTest, AMissingFunctionIsAnErrorNamingTheLibraryAndTheFunction) {
  TSharedLibrary library({"libm.so.6"});
  void (*missing)() = nullptr;
  try {
    library.Bind(missing, "gs_no_such_function");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "The library libm.so.6 has no function gs_no_such_function");
  }
  EXPECT_EQ(missing, nullptr);
  EXPECT_TRUE(library.IsLoaded());
}

}  // namespace
}  // namespace gs
