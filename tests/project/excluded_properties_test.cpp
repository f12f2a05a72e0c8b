/*
 * Checks a list of masks that excludes property names, first by matching names with and without
 * regard to letter case, then by writing the list as XML and comparing what is read back.
 */
#include "project/targets/excluded_properties.h"

#include <gtest/gtest.h>

#include "document_double.h"

namespace gs {
namespace {

TEST(ExcludedPropertiesTest, MasksMatchWithLetterCaseByDefault) {
  TTargetExcludeProperties p;
  EXPECT_FALSE(p.IsExcluded(u"Caption"));  // an empty list excludes nothing
  p.Add(u"Caption");
  p.Add(u"Font.*");
  p.Add(u"*.Hint");
  struct Case {
    const char16_t* name;
    bool sensitive;
    bool insensitive;
  };
  // A mask must cover the whole name: "Caption" does not match "Caption2", and "*.Hint" needs the
  // dot that plain "Hint" lacks.
  const Case cases[] = {
      {u"Caption", true, true},   {u"caption", false, true}, {u"Caption2", false, false},
      {u"Font.Name", true, true}, {u"font.name", false, true}, {u"Button1.Hint", true, true},
      {u"Hint", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    // Both modes run on the same list, so the flag is set again before each check.
    p.CaseSensitive = true;
    EXPECT_EQ(p.IsExcluded(c.name), c.sensitive);
    p.CaseSensitive = false;
    EXPECT_EQ(p.IsExcluded(c.name), c.insensitive);
  }
}

TEST(ExcludedPropertiesTest, WrittenOnlyWithMasksAndReadBackInOrder) {
  TTargetExcludeProperties p;
  // A list without masks writes no tag at all.
  EXPECT_EQ(testing::WriteXml(p, u"exclude").find("exclude"), std::string::npos);
  p.Add(u"b*");
  p.Add(u"a?");
  std::string xml = testing::WriteXml(p, u"exclude");
  EXPECT_NE(xml.find("<exclude>\r\n  <item>b*</item>\r\n  <item>a?</item>\r\n</exclude>"), std::string::npos) << xml;

  TGsXmlFile file;
  file.LoadFromString(xml);
  TTargetExcludeProperties back;
  back.LoadFromTag(file.Root);
  EXPECT_TRUE(back.IsEqual(p));
  back.Masks = {u"a?", u"b*"};
  EXPECT_FALSE(back.IsEqual(p));  // order matters
}

}  // namespace
}  // namespace gs
