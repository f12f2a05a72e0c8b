// The entries an import reads: found by native text through a hash that
// keeps up with entries added between searches, the first of equal natives
// winning as a walk over the list would.
#include "project/options/options_import.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(ImportDatasTest, TheFirstEntryOfANativeIsFoundAlsoAfterLaterAdditions) {
  TImportDatas datas;
  auto add = [&](const WideString& native) {
    auto entry = std::make_unique<TImportData>(1);
    entry->Native = native;
    return datas.Add(std::move(entry));
  };
  TImportData* open = add(u"Open");
  EXPECT_EQ(datas.FindByNative(u"Open"), open);
  EXPECT_EQ(datas.FindByNative(u"Close"), nullptr);
  TImportData* close = add(u"Close");
  add(u"Open");  // a second entry of a native is never the one found
  EXPECT_EQ(datas.FindByNative(u"Close"), close);
  EXPECT_EQ(datas.FindByNative(u"Open"), open);
  EXPECT_EQ(datas.FindByNative(u"open"), nullptr) << "natives are compared exactly";
  EXPECT_EQ(datas.FindByNative(u""), nullptr);
}

}  // namespace
}  // namespace gs
