// The entries an import reads: found by native text or by context through
// hashes that keep up with entries added between searches, the first of
// equal keys winning as a walk over the list would.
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

TEST(ImportDatasTest, TheFirstEntryOfAContextIsFoundAlsoAfterLaterAdditions) {
  TImportDatas datas;
  auto add = [&](const WideString& context, const WideString& native) {
    auto entry = std::make_unique<TImportData>(1);
    entry->Native = native;
    TImportData* added = datas.Add(std::move(entry));
    added->Context = context;  // set after the addition, as the importers do
    return added;
  };
  TImportData* noContext = add(u"", u"Open");
  TImportData* form = add(u"Form.Caption", u"Open");
  EXPECT_EQ(datas.FindByContext(u"Form.Caption"), form);
  EXPECT_EQ(datas.FindByContext(u"Form.Hint"), nullptr);
  TImportData* hint = add(u"Form.Hint", u"Close");
  add(u"Form.Caption", u"Other");  // a second entry of a context is never the one found
  EXPECT_EQ(datas.FindByContext(u"Form.Hint"), hint);
  EXPECT_EQ(datas.FindByContext(u"Form.Caption"), form);
  EXPECT_EQ(datas.FindByContext(u"form.caption"), nullptr) << "contexts are compared exactly";
  EXPECT_EQ(datas.FindByContext(u""), noContext);
  EXPECT_EQ(datas.FindByNative(u"Open"), noContext);
}

}  // namespace
}  // namespace gs
