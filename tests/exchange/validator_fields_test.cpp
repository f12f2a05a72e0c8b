// The validator's stored form with every rule registered: one type per rule
// keeps its declared fields through a write, a read and a copy.
#include <gtest/gtest.h>

#include "exchange/validation/validation_rules.h"
#include "project/document/validation_settings.h"
#include "project/persistent_fields_support.h"

namespace gs {
namespace {

TEST(ValidatorFields, EveryRuleTypeRoundTripsItsDeclaredFields) {
  RegisterValidationRules();
  testing_tools::CheckDeclaredFields<TGsXmlObject>(std::make_unique<TValidator>());
  testing_tools::CheckDeclaredFields<TGsXmlObject>(std::make_unique<TExcludedValidation>());
}

}  // namespace
}  // namespace gs
