// The exchange tests start as the programs do: the machine-translator kinds
// are registered before any options file is read.
#include <gtest/gtest.h>

#include "exchange/mt_personal_translator.h"

namespace gs {
namespace {

class TProgramStartEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { RegisterMachineTranslators(); }
};

[[maybe_unused]] const ::testing::Environment* const kProgramStart =
    ::testing::AddGlobalTestEnvironment(new TProgramStartEnvironment);

}  // namespace
}  // namespace gs
