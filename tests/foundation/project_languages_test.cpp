/*
 * Checks how language settings are built from locale codes and Windows ids, then compared, listed,
 * stored as XML and offered in a chooser. The fixture loads the locale names and switches the
 * global OmitDefaultAttributes on for each test, so the XML holds just what differs from the
 * defaults. Two helpers work as a pair: one turns an object into its XML element, the other parses
 * such text into a new language. The persistence test sends a language through both and compares
 * the two texts.
 */
#include "foundation/project_languages.h"

#include <gtest/gtest.h>

#include <sstream>

#include "foundation/xml_document.h"
#include "platform/unicode.h"

namespace gs {
namespace {

class ProjectLanguages : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLocaleNames();
    // The flag is global, so the old value is kept for TearDown; otherwise later tests in the same
    // process would write their XML under this setting.
    saved_ = OmitDefaultAttributes;
    OmitDefaultAttributes = true;
  }
  void TearDown() override { OmitDefaultAttributes = saved_; }
  static std::string Written(const TGsXmlObject& object) {
    TGsXmlFile file;
    std::ostringstream out;
    file.BeginWriteStream(out);
    object.WriteToXml(file);
    file.EndWrite();
    std::string s = out.str();
    // Drops whatever the writer puts before the element, so tests can compare the element alone.
    // If the tag were not there, find would return npos and substr would throw std::out_of_range.
    return s.substr(s.find("<language"));
  }
  static std::unique_ptr<TGsProjectLanguage> Read(const std::string& xml) {
    TGsXmlFile file;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a language. When there is no root, the caller gets a default language.
    EXPECT_TRUE(file.LoadFromString(xml));
    auto language = std::make_unique<TGsProjectLanguage>();
    if (file.Root) language->LoadFromTag(file.Root);
    return language;
  }
  bool saved_ = true;
};

TEST_F(ProjectLanguages, TheEmptyLanguageIsTheNativeOne) {
  TGsProjectLanguage native;
  native.CompleteDefaults();
  EXPECT_TRUE(native.IsNative());
  EXPECT_TRUE(native.Included);
  EXPECT_EQ(native.GetDefaultLocalizedName(), u"Native");
  EXPECT_EQ(native.GetDefaultNativeName(), u"Native");
  EXPECT_EQ(native.GetDisplayName(false), u"Native");
  EXPECT_EQ(Written(native).find("id="), std::string::npos) << Written(native);
  TGsProjectLanguage de;
  de.SetLanguageCode("de");
  EXPECT_FALSE(de.IsNative());
  de.SetLanguageCode(" de");
  EXPECT_TRUE(de.IsNative());  // a text that begins with a blank is empty
}

TEST_F(ProjectLanguages, CodesNamesAndDefaults) {
  // The country is left empty, yet the full locale code is zh_TW: the script decides the region
  // there, while Country itself stays empty.
  auto zh = TGsProjectLanguage::CreateFromParts("zh", kScriptChineseTraditional, "");
  EXPECT_EQ(zh->Script, kScriptChineseTraditional);
  EXPECT_EQ(zh->ImeMode, TImeMode::imChinese);
  EXPECT_EQ(zh->Country, "");
  EXPECT_EQ(zh->GetFullLocaleCode(), "zh_TW");
  EXPECT_EQ(GetCultureCode(*zh), "zh.tra");
  EXPECT_EQ(zh->LocalizedName, u"Chinese, Traditional");
  EXPECT_EQ(zh->Font.Script, kScriptChineseTraditional);

  auto at = TGsProjectLanguage::CreateFromCode("de_AT");
  EXPECT_EQ(at->LocalizedName, u"German (Austria)");
  EXPECT_EQ(at->NativeName, u"Deutsch (\u00D6sterreich)");
  // A Windows language id is the sublanguage shifted left by 10 bits plus the primary language: 3
  // << 10 is 0x0C00, and 7 for German gives 0x0C07.
  EXPECT_EQ(at->GetLcid(), 0x0C07u);
  EXPECT_EQ(at->WinCode, "DE");
  EXPECT_FALSE(IsNeutralLanguage(*at));
  EXPECT_EQ(at->ImeMode, TImeMode::imDisable);

  auto ja = TGsProjectLanguage::CreateFromCode("ja");
  EXPECT_EQ(ja->ImeMode, TImeMode::imHira);
  EXPECT_EQ(ja->NativeName, u"\u65E5\u672C\u8A9E");
  auto az = TGsProjectLanguage::CreateFromCode("az.cyr");
  // The script suffix brings in country and script, whereas plain az below stays a bare language
  // code.
  EXPECT_EQ(az->GetFullLocaleCode(), "az_AZ_CYR");
  EXPECT_EQ(TGsProjectLanguage::CreateFromCode("az")->GetFullLocaleCode(), "az");
  EXPECT_TRUE(TGsProjectLanguage::CreateFromCode("he_IL")->IsRightToLeft());
  EXPECT_FALSE(TGsProjectLanguage::CreateFromCode("fr")->IsRightToLeft());
  auto nn = TGsProjectLanguage::CreateFromCode("no_NO_NYNORSK");
  EXPECT_EQ(nn->LocalizedName, u"Norwegian, Nynorsk (Norway)");
  EXPECT_EQ(nn->GetDefaultNativeVariantName(), u"nynorsk");
  EXPECT_EQ(nn->GetDefaultLocalizedVariantName(), "Nynorsk");

  TGsProjectLanguage l;
  // 0x0C0C splits into sublanguage 3 and primary language 0x0C, which is French in Canada. 0x0019
  // has sublanguage 0, so its code carries no country.
  l.SetLcid(0x0C0C);
  EXPECT_EQ(GetCultureCode(l), "fr_CA");
  l.SetLcid(0x0019);
  EXPECT_EQ(GetCultureCode(l), "ru");
}

TEST_F(ProjectLanguages, ChangingTheCodeFollowsTheNewLanguage) {
  auto language = TGsProjectLanguage::CreateFromCode("ru");
  int changes = 0;
  // The handler is attached after creation, so the counter sees just the changes made below.
  // Setting the same code a second time must not count.
  language->OnChange = [&](TGsCulture*) { ++changes; };
  language->SetLanguageCode("en");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(language->Script, kScriptLatin);
  EXPECT_EQ(language->GetPrimaryLanguageId(), 9);
  EXPECT_EQ(language->LocalizedName, u"English");
  EXPECT_EQ(language->GetDefaultWinCode(), "EN");
  EXPECT_EQ(language->GetDefaultCodePage(), 1252u);
  language->SetLanguageCode("en");
  EXPECT_EQ(changes, 1);

  // An id without a table row cannot choose a language code, so it is kept in PrimaryOverride and
  // shows up in the LCID. A known id such as 0x0C replaces the language code and leaves the
  // override at 0.
  language->SetPrimaryLanguageId(0x7F);  // no table row has it
  EXPECT_EQ(language->Language, "en");
  EXPECT_EQ(language->PrimaryOverride, 0x7F);
  EXPECT_EQ(PrimaryLangId(language->GetLcid()), 0x7F);
  auto fr = TGsProjectLanguage::CreateFromCode("de");
  fr->SetPrimaryLanguageId(0x0C);
  EXPECT_EQ(fr->Language, "fr");
  EXPECT_EQ(fr->PrimaryOverride, 0);
  fr->SetSubLanguageId(3);
  EXPECT_EQ(fr->Country, "CA");
}

TEST_F(ProjectLanguages, EqualityCopiesAndCompare) {
  auto a = TGsProjectLanguage::CreateFromCode("de_DE");
  auto b = a->CloneLanguage();
  EXPECT_TRUE(a->IsEqual(*b));
  b->Included = false;
  auto c = b->CloneLanguage();
  EXPECT_TRUE(c->Included);  // not copied
  b->Language = "fr";
  EXPECT_FALSE(a->IsEqual(*b));  // only the language code differs
  auto d = a->CloneLanguage();
  d->Test.Percent31To50 = 1;
  EXPECT_FALSE(a->IsEqual(*d));
  auto e = a->CloneLanguage();
  e->Font.Name = "Arial";
  EXPECT_FALSE(a->IsEqual(*e));
  // By localized name: French before German.
  EXPECT_GT(TGsProjectLanguage::CreateFromCode("de")->Compare(*TGsProjectLanguage::CreateFromCode("fr")), 0);
  EXPECT_EQ(TGsProjectLanguage::CreateFromCode("de")->Compare(*TGsProjectLanguage::CreateFromCode("de")), 0);
}

TEST_F(ProjectLanguages, ListMatching) {
  TGsProjectLanguages list;
  // An empty list sets no limit and accepts ja; the filled list at the end of this test refuses
  // it.
  EXPECT_TRUE(list.AcceptsLanguage(*TGsProjectLanguage::CreateFromCode("ja")));
  list.AddCode("de_DE");
  list.AddCode("de_AT");
  // The second argument asks for an exact match. Without it, de finds the first German entry,
  // de_DE at 0; with it, neither de_DE nor de_AT will do.
  EXPECT_EQ(list.IndexOfCode("de", false), 0);
  EXPECT_EQ(list.IndexOfCode("de", true), -1);
  EXPECT_EQ(list.IndexOfCode("de_AT", true), 1);
  EXPECT_EQ(list.IndexOfCode("fr", false), -1);
  auto at = TGsProjectLanguage::CreateFromCode("de_AT");
  // With true, an entry that is already there is returned and the count stays 2; with false, a
  // duplicate is appended.
  EXPECT_EQ(list.AddCopy(*at, true), list.GetLanguage(1));
  EXPECT_EQ(list.Count(), 2);
  list.AddCopy(*at, false);
  EXPECT_EQ(list.Count(), 3);
  // AddOwned also returns the existing entry for a known code, so go on with the returned pointer,
  // not with the object passed in.
  EXPECT_EQ(list.AddOwned(TGsProjectLanguage::CreateFromCode("de_DE")), list.GetLanguage(0));
  EXPECT_EQ(list.Count(), 3);
  list.AddOwned(TGsProjectLanguage::CreateFromCode("fr"));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_TRUE(list.AcceptsLanguage(*at));
  EXPECT_FALSE(list.AcceptsLanguage(*TGsProjectLanguage::CreateFromCode("ja")));
}

TEST_F(ProjectLanguages, WrittenOnlyWhereDifferentAndReadBack) {
  auto de = TGsProjectLanguage::CreateFromCode("de_CH");
  EXPECT_EQ(Written(*de), "<language id=\"de_CH\"/>\r\n");

  de->LocalizedName = u"Schweizerdeutsch";
  de->ImeMode = TImeMode::imOpen;
  de->Font.Name = "Tahoma";
  // The size is written as a whole number: 9.6 becomes 10 and is read back as 10, which is why the
  // second writing matches the first.
  de->Font.Size = 9.6;
  de->CodePage = 1250;
  de->Test.Type = ttPseudo;
  const std::string xml = Written(*de);
  EXPECT_NE(xml.find("localized=\"Schweizerdeutsch\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("fontsize=\"10\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<test type=\"ttPseudo\"/>"), std::string::npos) << xml;
  auto back = Read(xml);
  EXPECT_EQ(back->LocalizedName, u"Schweizerdeutsch");
  EXPECT_EQ(back->ImeMode, TImeMode::imOpen);
  EXPECT_EQ(back->Font.Name, "Tahoma");
  EXPECT_EQ(back->Font.Size, 10);
  EXPECT_EQ(back->CodePage, 1250u);
  EXPECT_EQ(back->Test.Type, ttPseudo);
  EXPECT_EQ(Written(*back), xml);

  auto unknown = Read("<language id=\"xq_QQ\" primary=\"127\" native=\"Xq\"/>");
  EXPECT_EQ(unknown->PrimaryOverride, 127);
  EXPECT_NE(Written(*unknown).find("primary=\"127\""), std::string::npos);
}

TEST_F(ProjectLanguages, TheChooserListsSystemLanguagesAndLocales) {
  TGsSystemLanguages system;
  TGsSystemLanguage de, fr;
  ASSERT_TRUE(de.LoadFromWindows(0x0407));
  // A second load into the same object adds a locale instead of replacing the first one.
  ASSERT_TRUE(de.LoadFromWindows(0x0C07));  // a second locale for de
  ASSERT_TRUE(fr.LoadFromWindows(0x040C));
  system.Add(fr);
  system.Add(de);
  TGsProjectLanguages used;
  used.AddCode("de_AT");
  TGsValueList box;
  FillLanguageComboBox(box, "(none)", &used, system);
  std::vector<std::string> values;
  for (auto& item : box.Items) values.push_back(item.Value);
  // Each language is followed by its locales, in the order the languages were added. de_AT is
  // missing because the used list holds it, but de itself is still offered.
  EXPECT_EQ(values, (std::vector<std::string>{"", "fr", "fr_FR", "de", "de_DE"}));
  EXPECT_EQ(box.Items[1].Caption, "French");
  EXPECT_EQ(box.Items[2].Caption, "French (France)");

  TGsValueList sorted;
  sorted.IsSorted = true;
  FillLanguageComboBox(sorted, "(none)", nullptr, system);
  // With no used list nothing is left out: the empty choice, two French entries and three German
  // ones make 6.
  ASSERT_EQ(sorted.Count(), 6);
  EXPECT_EQ(sorted.Items[0].Caption, "(none)");
  EXPECT_EQ(sorted.Items[1].Caption, "French");
  EXPECT_FALSE(sorted.Sorted());
}

}  // namespace
}  // namespace gs
