// The similarity component as the machine registers it: the program id
// leads to a class id and its server; the set-up registers it once, so a
// removal brings the memory's own correlator back for good; a registration
// whose server this program does not carry is an error, not a silent
// fallback.
#include "tm/engine/correlator_component.h"

#include <gtest/gtest.h>

#include "foundation/tm_types.h"
#include "platform/registry_store.h"

namespace gs {
namespace {

// "Self 1" and "Self 2" differ in their last character, which the memory's
// own correlator does not count.
double ScoreOf(TRegistryStore& store) {
  return CreateTranslationCorrelator(store)->Correlate(u"Self 1", u"Self 2");
}

TEST(CorrelatorComponent, TheRegisteredComponentScoresAndItsRemovalBringsTheOwnCorrelatorBack) {
  TMemoryRegistryStore store;
  EXPECT_FALSE(CreateTranslationCorrelator(store)->HasOuter());
  EXPECT_DOUBLE_EQ(ScoreOf(store), 1.0);

  EXPECT_TRUE(InstallCorrelatorComponent(store));
  EXPECT_TRUE(CreateTranslationCorrelator(store)->HasOuter());
  EXPECT_DOUBLE_EQ(ScoreOf(store), 1.0 - 1.0 / 6);
  TRegistry registry(store);
  registry.SetRootKey(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\simkit.TmCorrelator\\CLSID"));
  const std::string classId = registry.ReadString("");
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\CLSID\\" + classId + "\\ProgID"));
  EXPECT_EQ(registry.ReadString(""), kCorrelatorProgId);

  UnregisterCorrelatorComponent(store);
  EXPECT_FALSE(CreateTranslationCorrelator(store)->HasOuter());
  // The set-up registered it already: it does not come back.
  EXPECT_FALSE(InstallCorrelatorComponent(store));
  EXPECT_FALSE(CreateTranslationCorrelator(store)->HasOuter());
  RegisterCorrelatorComponent(store);
  EXPECT_TRUE(CreateTranslationCorrelator(store)->HasOuter());
}

TEST(CorrelatorComponent, AProgramIdWhoseServerIsMissingIsAnError) {
  TMemoryRegistryStore store;
  RegisterCorrelatorComponent(store);
  TRegistry registry(store);
  registry.SetRootKey(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\simkit.TmCorrelator\\CLSID"));
  const std::string classId = registry.ReadString("");
  ASSERT_TRUE(registry.OpenKey("\\CLSID\\" + classId + "\\InprocServer32", false));
  registry.WriteString("", "simkit.dll");
  EXPECT_THROW(CreateTranslationCorrelator(store), TmException);
  ASSERT_TRUE(registry.DeleteKey("\\CLSID\\" + classId));
  EXPECT_THROW(CreateTranslationCorrelator(store), TmException);
}

}  // namespace
}  // namespace gs
