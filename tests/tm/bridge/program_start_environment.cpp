// The bridge tests start as the programs do: the document's translation from
// the memory runs through the front end.
#include <gtest/gtest.h>

#include "tm/bridge/tm_front_end.h"

namespace gs {
namespace {

class TProgramStartEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { RegisterMemoryFrontEnd(); }
};

[[maybe_unused]] const ::testing::Environment* const kProgramStart =
    ::testing::AddGlobalTestEnvironment(new TProgramStartEnvironment);

}  // namespace
}  // namespace gs
