// The bridge tests start as the programs do: the document's translation from
// the memory runs through the front end. Their registry store is one of
// their own, empty unless a test fills it, so the user's own registrations
// never decide a test's scores.
#include <gtest/gtest.h>

#include "platform/registry_store.h"
#include "tm/bridge/tm_front_end.h"

namespace gs {
namespace {

class TProgramStartEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterMemoryFrontEnd();
    SetDefaultRegistryStore(&registry_);
  }
  void TearDown() override { SetDefaultRegistryStore(nullptr); }

 private:
  TMemoryRegistryStore registry_;
};

[[maybe_unused]] const ::testing::Environment* const kProgramStart =
    ::testing::AddGlobalTestEnvironment(new TProgramStartEnvironment);

}  // namespace
}  // namespace gs
