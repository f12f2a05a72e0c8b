#include "project/targets/project_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "document_test_support.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

class TTestProjectTarget : public TProjectTarget {
  GS_OBJECT(TTestProjectTarget)
 public:
  WideString GetKindName() const override { return u"Test project"; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int) const override {
    static const TFileData data{&SDocumentAll, "tprj"};
    return data;
  }
};

class TTestProjectFolder : public TProjectFolder {
  GS_OBJECT(TTestProjectFolder)
 public:
  WideString GetFolderCaption() const override { return GetName(); }
  void ProcessProject(bool) override {}
};

// A member kind whose outputs take a naming preset of its own.
class TPresetProjectFolder : public TTestProjectFolder {
  GS_OBJECT(TPresetProjectFolder)
 public:
  TPresetProjectFolder() { SetDefaults(); }
  int GetLocalizedFilePreset() const override { return 3; }
};

class TTestGroupTarget : public TProjectGroupTarget {
  GS_OBJECT(TTestGroupTarget)
 public:
  std::string Output;
  WideString GetKindName() const override { return u"Test group"; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int) const override {
    static const TFileData data{&SDocumentAll, "tgrp"};
    return data;
  }
  std::string GetOutputFileName() const override { return Output; }
};

class ProjectTargetTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    for (TTargetClass c : {TargetClassOf<TTestProjectTarget>(), TargetClassOf<TTestGroupTarget>()})
      if (!TTargetFactory::Instance()->FindClass(c->Name)) RegisterTarget(c);
    static const bool registered = [] {  // once per process
      RegisterNode<TTestProjectFolder>();
      RegisterNode<TPresetProjectFolder>();
      return true;
    }();
    (void)registered;
    std::filesystem::create_directories(folder / "src" / "sub" / "a");
    std::filesystem::create_directories(folder / "src" / "b");
  }
  template <class T>
  T* AddTarget(TDocument& doc, const std::string& file) {
    auto target = std::make_unique<T>();
    T* raw = target.get();
    raw->SetParent(&doc, std::move(target));
    raw->SetFileName(file);
    return raw;
  }
  template <class T = TTestProjectFolder>
  T* AddMember(TProjectGroupTarget& group, const std::string& file) {
    auto member = std::make_unique<T>();
    T* raw = member.get();
    member->SetName(u"new");
    raw->SetParent(&group, std::move(member));
    raw->SetFileName(file);
    return raw;
  }
  std::unique_ptr<TDocument> SaveAndLoad(TDocument& doc, std::string* xml = nullptr) {
    EXPECT_TRUE(doc.SaveToFile(Path("p.gpr")));
    if (xml) *xml = ReadFile(Path("p.gpr"));
    auto loaded = std::make_unique<TDocument>();
    loaded->LoadFromFile(Path("p.gpr"));
    return loaded;
  }
};

TEST_F(ProjectTargetTest, InitializationFunctionIsStoredWhenSetAndCopied) {
  TDocument doc;
  auto* plain = AddTarget<TTestProjectTarget>(doc, Path("src/plain.tprj"));
  auto* withInit = AddTarget<TTestProjectTarget>(doc, Path("src/init.tprj"));
  withInit->SetInitializationFunction(u"InitLocale");
  plain->SetCommentTags(u"loc");

  std::string xml;
  auto loaded = SaveAndLoad(doc, &xml);
  EXPECT_EQ(xml.find("initializationfunction=\"\""), std::string::npos) << xml;
  EXPECT_EQ(std::regex_search(xml, std::regex("initializationfunction=\"InitLocale\"")), true) << xml;
  ASSERT_EQ(loaded->GetTargetCount(), 2);
  std::map<std::string, TTestProjectTarget*> byFile;
  for (int i = 0; i < loaded->GetTargetCount(); ++i) {
    auto* t = dynamic_cast<TTestProjectTarget*>(loaded->GetTarget(i));
    ASSERT_NE(t, nullptr);
    byFile[t->GetFileName()] = t;
  }
  ASSERT_EQ(byFile.count(Path("src/init.tprj")), 1u);
  EXPECT_EQ(byFile[Path("src/init.tprj")]->GetInitializationFunction(), u"InitLocale");
  EXPECT_EQ(byFile[Path("src/plain.tprj")]->GetInitializationFunction(), u"");
  EXPECT_EQ(byFile[Path("src/plain.tprj")]->GetCommentTagList(), u"loc");

  TTestProjectTarget copy;
  copy.Assign(*withInit);
  EXPECT_EQ(copy.GetInitializationFunction(), u"InitLocale");
  EXPECT_EQ(copy.GetFileName(), Path("src/init.tprj"));
}

TEST_F(ProjectTargetTest, BaseAnswersOfAProjectTarget) {
  TTestProjectTarget target;
  EXPECT_EQ(target.GetFilesLabel(), u"&Project files:");
  EXPECT_EQ(target.GetMaxFileCount(), 0);
  EXPECT_EQ(target.GetLocalizedFileTypeCount(), 0);
  EXPECT_EQ(target.GetSourceLanguage(), sclCustom);
}

TEST_F(ProjectTargetTest, MemberFileNameNamesTheNodeRelativeToTheGroupAndMovesTheOutputFolder) {
  TDocument doc;
  auto* group = AddTarget<TTestGroupTarget>(doc, Path("src/group.tgrp"));
  TTestProjectFolder* member = AddMember(*group, Path("src/sub/a/member.tprj"));
  EXPECT_EQ(member->GetName(), u"sub/a/member.tprj");
  EXPECT_EQ(member->GetDirectory(), Path("src/sub/a"));
  EXPECT_EQ(member->LocalizedFile().OutputDir, Path("src/sub/a"));
  EXPECT_EQ(member->LocalizedFile().GetBaseDirectory(), Path("src/sub/a"));
  EXPECT_EQ(member->MakeRelativePath(Path("src/sub/a/res/x.res")), "res/x.res");
  EXPECT_EQ(member->GetGroupTarget(), group);

  doc.SetModified(false);
  TLocalizedFile naming;
  naming.Assign(member->LocalizedFile());
  member->SetLocalizedFile(naming);
  EXPECT_FALSE(doc.IsModified());
  naming.Kind = lfkExtension;
  member->SetLocalizedFile(naming);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(member->LocalizedFile().Kind, lfkExtension);
}

TEST_F(ProjectTargetTest, MembersRoundTripWithTheirRelativeNamesAndOwnNaming) {
  TDocument doc;
  auto* group = AddTarget<TTestGroupTarget>(doc, Path("src/group.tgrp"));
  TTestProjectFolder* plain = AddMember(*group, Path("src/sub/a/member.tprj"));
  TTestProjectFolder* named = AddMember(*group, Path("src/b/other.tprj"));
  TLocalizedFile naming;
  naming.Assign(named->LocalizedFile());
  naming.Kind = lfkExtension;
  naming.Coding = lfcIso;
  naming.LocaleSeparator = ".";
  naming.CountrySeparator = "-";
  naming.OutputDir = Path("out");
  named->SetLocalizedFile(naming);
  auto* preset = AddMember<TPresetProjectFolder>(*group, Path("src/b/third.tprj"));
  EXPECT_TRUE(preset->LocalizedFile().IsPreset(3));
  ASSERT_TRUE(plain->LocalizedFile().IsPreset(0));

  std::string xml;
  auto loaded = SaveAndLoad(doc, &xml);
  // A member whose naming is its kind's preset writes no element.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("filename=\"sub/a/member.tprj\">\\s*</node>"))) << xml;
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("filename=\"b/third.tprj\">\\s*</node>"))) << xml;
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("filename=\"b/other.tprj\"[^>]*>\\s*<localizedfile[^>]*>")))
      << xml;

  ASSERT_EQ(loaded->GetTargetCount(), 1);
  auto* back = dynamic_cast<TTestGroupTarget*>(loaded->GetTarget(0));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetFolderCount(), 3);
  TProjectFolder* plainBack = back->FindFolder(Path("src/sub/a/member.tprj"));
  TProjectFolder* namedBack = back->FindFolder(Path("src/b/other.tprj"));
  TProjectFolder* presetBack = back->FindFolder(Path("src/b/third.tprj"));
  ASSERT_TRUE(plainBack && namedBack && presetBack);
  EXPECT_EQ(plainBack->GetName(), u"sub/a/member.tprj");
  EXPECT_STREQ(presetBack->ClassName(), "TPresetProjectFolder");
  EXPECT_TRUE(plainBack->LocalizedFile().IsPreset(0));
  EXPECT_TRUE(presetBack->LocalizedFile().IsPreset(3));
  EXPECT_TRUE(namedBack->LocalizedFile().IsEqual(named->LocalizedFile()));
  EXPECT_EQ(namedBack->LocalizedFile().OutputDir, Path("out"));
}

TEST_F(ProjectTargetTest, LoadingNamesTheMemberFromItsFileAndLeavesAnAbsentOutputFolderEmpty) {
  WriteFile(Path("hand.gpr"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<document name=\"All\" class=\"TDocument\" version=\"" + WideToUtf8(TOptions::GetVersion()) + "\">\n"
            "  <target name=\"g\" class=\"TTestGroupTarget\" filename=\"src/group.tgrp\">\n"
            "    <node name=\"stale\" class=\"TTestProjectFolder\" filename=\"sub\\a\\member.tprj\">\n"
            "      <localizedfile kind=\"lfkBundle\"/>\n"
            "    </node>\n"
            "    <node name=\"kept\" class=\"TTestProjectFolder\" filename=\"b/other.tprj\">\n"
            "    </node>\n"
            "  </target>\n"
            "</document>\n");
  TDocument doc;
  doc.LoadFromFile(Path("hand.gpr"));
  auto* group = dynamic_cast<TTestGroupTarget*>(doc.GetTarget(0));
  ASSERT_NE(group, nullptr);
  TProjectFolder* member = group->FindFolder(Path("src/sub/a/member.tprj"));
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->GetName(), u"sub/a/member.tprj");
  EXPECT_EQ(member->LocalizedFile().OutputDir, "");
  EXPECT_EQ(member->LocalizedFile().Kind, lfkBundle);
  // Without an element the naming keeps the member's folder.
  TProjectFolder* other = group->FindFolder(Path("src/b/other.tprj"));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetName(), u"b/other.tprj");
  EXPECT_EQ(other->LocalizedFile().OutputDir, Path("src/b"));
  EXPECT_TRUE(other->LocalizedFile().IsPreset(0));
}

TEST_F(ProjectTargetTest, FindFolderIgnoresLetterCase) {
  TDocument doc;
  auto* group = AddTarget<TTestGroupTarget>(doc, Path("src/group.tgrp"));
  TTestProjectFolder* member = AddMember(*group, Path("src/sub/a/Member.tprj"));
  struct Case {
    std::string file;
    bool found;
  } cases[] = {
      {Path("src/sub/a/Member.tprj"), true},
      {Path("src/SUB/A/member.TPRJ"), true},
      {Path("src/sub/a/Member.tpr"), false},
      {"Member.tprj", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(group->FindFolder(c.file), c.found ? member : nullptr);
  }
}

TEST_F(ProjectTargetTest, GroupRunsAndDatesItsOutput) {
  TDocument doc;
  auto* group = AddTarget<TTestGroupTarget>(doc, Path("src/group.tgrp"));
  EXPECT_FALSE(group->CanRunOriginal());
  EXPECT_FALSE(group->CanRunLocalized());
  EXPECT_EQ(group->GetLocalizedDate(), 0);
  EXPECT_EQ(group->GetOriginalName(), u"group.tgrp");

  group->Output = Path("src/out.bin");
  EXPECT_TRUE(group->CanRunOriginal());
  EXPECT_TRUE(group->CanRunLocalized());
  EXPECT_EQ(group->GetLocalizedDate(), 0);  // not built yet
  WriteFile(group->Output, "x");
  EXPECT_EQ(group->GetLocalizedDate(), GetFileDateTime(group->Output, true));
  EXPECT_GT(group->GetLocalizedDate(), 0);
}

}  // namespace
}  // namespace gs::testing
