// The settings side of the Windows binary targets: output names of the three
// build modes, the project file (target settings, disabled types in the
// current and the older form, resource nodes and folders), the platform
// attribute, which kind takes which file, and the resource types that wait
// for the form model.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/xml_object.h"
#include "project/model/typed_links.h"
#include "targets/windows/resources/binary_folders.h"
#include "targets/windows/resources/binary_nodes.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/dotnet/net_targets.h"
#include "targets/windows/rc/rc_target.h"
#include "targets/windows/vb/mobilevb_target.h"
#include "targets/windows/vb/vb_form_file.h"
#include "targets/windows/vb/vb_targets.h"
#include "targets/windows/vcl/vcl_form_nodes.h"
#include "targets/windows/binary_target_test_support.h"
#include "tools/pe_fixture_builder.h"

namespace gs::testing_tools {
namespace {

using WinBinarySettingsTest = WinBinaryTest;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST_F(WinBinarySettingsTest, OutputNamesOfTheBuildModes) {
  const std::string exe = (dir / "app" / "Sample.exe").string();
  TWindowsResourceBinaryTarget* target = AddTarget(exe);
  const TGsProjectLanguage* de = doc->GetLanguage(0);
  const std::string app = (dir / "app").string();
  struct Case {
    int mode;
    bool root;
    bool language;
    std::string expected;
  };
  const Case cases[] = {
      {0, true, true, app + "/de_DE/Sample.exe"},
      {0, true, false, app + "/all/Sample.exe"},
      {1, true, true, app + "/Sample.DEU"},
      {1, false, true, app + "/de_DE/Sample.DEU"},
      {1, true, false, app + "/Sample.all"},
      {2, true, true, app + "/all/Sample.exe"},
      {2, true, false, app + "/all/Sample.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.root ? " root" : "") + (c.language ? " de" : " none"));
    target->SetRootResources(c.root);
    EXPECT_EQ(target->OutputFileNameFor(c.mode, c.language ? de : nullptr), c.expected);
  }
  EXPECT_EQ(target->EmbeddedResourceFileName(), app + "/emb/Sample.exe");
}

// Every node, folder and target class of the Windows binaries and resource
// scripts that declares its fields, each field away from its default, comes
// back equal from its element and from a copy: a field left out of the
// writing, the reading or the comparison fails here.
TEST_F(WinBinarySettingsTest, EveryDeclaredFieldSurvivesTheProjectFileAndACopy) {
  auto written = [](const TGsXmlObject& object) {
    TGsXmlFile xml;
    std::ostringstream out;
    xml.SetWriteBom(false);
    xml.WriteEncoding = false;
    xml.BeginWriteStream(out);
    object.WriteToXml(xml);
    xml.EndWrite();
    return out.str();
  };
  // Every class of the library is registered first, so the set checked is
  // the same whichever tests ran before in this process.
  RegisterWinRcTarget();
  RegisterDotNetClasses();
  RegisterDotNetTargets();
  RegisterVbFormClasses();
  RegisterVisualBasicTargets();
  RegisterMobileVbTarget();
  RegisterVclFormClasses();
  int checked = 0;
  std::string names;
  for (const std::string& name : TGsObject::ClassRegistry().Names()) {
    if (name.rfind("TWin", 0) != 0 && name != "TVisualBasicBinaryTarget") continue;
    SCOPED_TRACE(name);
    std::unique_ptr<TGsObject> object = TGsObject::CreateGsObject(name);
    auto* item = dynamic_cast<TNode*>(object.get());
    // The dialog form and the items of menus and accelerators live inside
    // their nodes.
    if (!item) continue;
    if (!item->GetFieldTable()) continue;
    item->SetName(u"n");
    GsSetFieldsNonDefault(item->GetFieldTable(), *item);
    std::unique_ptr<TGsObject> fresh = item->CreateSameClass();
    EXPECT_FALSE(item->IsEqual(*fresh)) << "a field away from its default is not compared";

    const std::string text = written(*item);
    TGsXmlFile xml;
    ASSERT_TRUE(xml.LoadFromString(text)) << text;
    auto& read = dynamic_cast<TNode&>(*fresh);
    read.LoadFromTag(xml.Root);
    EXPECT_TRUE(read.IsEqual(*item)) << text;
    EXPECT_EQ(written(read), text);
    EXPECT_TRUE(item->Clone()->IsEqual(*item));
    ++checked;
    names += name + " ";
  }
  // Every class of the binaries (23) and of the resource scripts (15): the
  // node's own fields start the chain of each node class, so the folders
  // without fields of their own count too.
  EXPECT_EQ(checked, 38) << names;
}

TEST_F(WinBinarySettingsTest, ProjectFileKeepsSettingsNodesAndRows) {
  WINBIN_SCANNED_TARGET(exe, target, PeArch::kX86);
  const int rows = target->TotalRowCount();
  target->SetPlatform(bpCe);
  target->SetCopyAllResources(false);
  target->SetRootResources(false);
  target->SetWriteEmbeddedResourceFile(true);
  target->SetOutputItems({oiResourceLibrary, oiMultilingualFile});
  target->DisabledResources().AddPointer(TWinResourcePointer(5));
  target->DisabledResources().AddPointer(TWinResourcePointer::FromName(u"MYDATA"));
  target->CpuFiles = {"arm.exe"};
  const std::string project = (dir / "p.gpr").string();
  ASSERT_TRUE(doc->SaveToFile(project));

  // An older project names a disabled standard type by its kind.
  std::string xml = ReadFileBytes(project);
  ASSERT_NE(xml.find("<disabled id=\"5\"/>"), std::string::npos) << xml;
  std::ofstream(project, std::ios::binary | std::ios::trunc)
      << ReplaceAll(xml, "<disabled id=\"5\"/>", "<disabled kind=\"rkDialog\"/><disabled kind=\"rkNoSuchKind\"/>");

  auto loaded = std::make_unique<TDocument>();
  loaded->LoadFromFile(project);
  ASSERT_EQ(loaded->GetTargetCount(), 1);
  auto* back = dynamic_cast<TWindowsResourceBinaryTarget*>(loaded->GetTarget(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPlatform(), bpCe);
  EXPECT_FALSE(back->GetCopyAllResources());
  EXPECT_FALSE(back->GetRootResources());
  EXPECT_TRUE(back->GetWriteEmbeddedResourceFile());
  EXPECT_EQ(back->GetOutputItems(), (TOutputItems{oiResourceLibrary, oiMultilingualFile}));
  ASSERT_EQ(back->DisabledResources().Count(), 3u);
  EXPECT_EQ(back->DisabledResources().Items(0), TWinResourceItem(5, ""));
  EXPECT_EQ(back->DisabledResources().Items(1), TWinResourceItem(0, ""))
      << "an unknown kind stands for no standard type";
  EXPECT_EQ(back->DisabledResources().Items(2), TWinResourceItem(0, "MYDATA"));
  EXPECT_TRUE(back->CpuFiles.empty()) << "the CPU files are not stored";
  {
    // Two readings of one project have the same settings until the CPU
    // files of one change.
    auto again = std::make_unique<TDocument>();
    again->LoadFromFile(project);
    TTarget* other = again->GetTarget(0);
    EXPECT_TRUE(back->HasSameSettings(*other));
    back->CpuFiles = target->CpuFiles;
    EXPECT_FALSE(back->HasSameSettings(*other)) << "the CPU file list alone differs";
    back->CpuFiles.clear();
    back->SetRootResources(true);
    EXPECT_FALSE(back->HasSameSettings(*other));
    back->SetRootResources(false);
    ASSERT_TRUE(back->HasSameSettings(*other));
    back->DisabledResources().AddPointer(TWinResourcePointer(2));
    EXPECT_FALSE(back->HasSameSettings(*other));
    TDocument::Release(std::move(again));
  }

  EXPECT_EQ(back->TotalRowCount(), rows);
  auto* icons = dynamic_cast<TWinBinaryIconFolder*>(back->FindNode(u"Icons"));
  ASSERT_NE(icons, nullptr);
  auto* group = dynamic_cast<TWinBinaryIconNode*>(icons->FindNode(u"1"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetKind(), rkGroupIcon);
  EXPECT_EQ(group->GetResId(), 1);
  auto* custom = dynamic_cast<TWinBinaryCustomFolder*>(back->FindNode(u"MYDATA"));
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->GetResourceType(), u"MYDATA");
  auto* named = dynamic_cast<TWinBinaryCustomNode*>(custom->FindNode(u"HELLO"));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->GetResName(), u"HELLO");
  EXPECT_EQ(named->GetResId(), 0);
  auto* version = LinkAt<TStringLink>(*back, u"Versions", u"1", u"CompanyName");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->GetNative(), u"Glossant");
  TDocument::Release(std::move(loaded));
}

TEST_F(WinBinarySettingsTest, CustomFolderWithoutNameTakesItsType) {
  const std::string project = (dir / "named.gpr").string();
  {
    TWindowsResourceBinaryTarget* target = AddTarget((dir / "a.exe").string());
    auto folder = std::make_unique<TWinBinaryCustomFolder>();
    folder->SetName(u"kept");
    TNode* raw = target->AddChild(std::move(folder));
    (void)raw;
    ASSERT_TRUE(doc->SaveToFile(project));
  }
  struct Case {
    const char* attributes;
    const char16_t* name;
  };
  const Case cases[] = {
      {"resourcetype=\"MYTYPE\" resourceid=\"0\"", u"MYTYPE"},
      {"resourceid=\"23\"", u"23"},
  };
  const std::string xml = ReadFileBytes(project);
  ASSERT_NE(xml.find("name=\"kept\""), std::string::npos) << xml;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    std::ofstream(project, std::ios::binary | std::ios::trunc) << ReplaceAll(xml, "name=\"kept\"", c.attributes);
    auto loaded = std::make_unique<TDocument>();
    loaded->LoadFromFile(project);
    TNode* folder = loaded->GetTarget(0)->GetChild(0);
    EXPECT_EQ(folder->GetName(), c.name);
    EXPECT_EQ(folder->GetCaption(), c.name);
    TDocument::Release(std::move(loaded));
  }
}

TEST_F(WinBinarySettingsTest, PlatformNamesReadIgnoringCase) {
  struct Case {
    const char16_t* name;
    TBinaryPlatform platform;
  };
  const Case cases[] = {{u"32", bp32}, {u"CE", bpCe}, {u"ce", bpCe}, {u"Ce", bpCe}, {u"64", bp32}, {u"", bp32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    EXPECT_EQ(TPlatformBinaryTarget::PlatformFromName(c.name), c.platform);
  }
  TWindowsResourceBinaryTarget windows;
  TWindowsResourceBinaryTarget ce(bpCe);
  EXPECT_EQ(windows.GetKindName(), u"Windows binary file");
  EXPECT_EQ(ce.GetKindName(), u"Windows CE binary file");
  EXPECT_NE(windows.GetFileCategories(), ce.GetFileCategories());
  EXPECT_TRUE(windows.IsMessageString(u"%d files"));
  EXPECT_FALSE(windows.IsMessageString(u"files"));
  EXPECT_FALSE(TVisualBasicBinaryTarget().IsMessageString(u"%d files"));
  EXPECT_EQ(windows.GetFileMasks(), "exe;dll;ocx;bpl");
}

// A folder with a Visual Basic 6 program and another executable: the
// Visual Basic kind takes the first in pass 0, the resource kind the second
// in pass 1.
TEST_F(WinBinarySettingsTest, EachBinaryKindTakesItsFiles) {
  WINBIN_REQUIRE_FIXTURE(plain, PeArch::kX86);
  std::string vb = CopyFixture(PeArch::kX86, why_, "vb6.exe");
  std::string bytes = ReadFileBytes(vb);
  const std::string from = "KERNEL32.dll";
  std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, from.size(), "MSVBVM60.DLL");
  std::ofstream(vb, std::ios::binary | std::ios::trunc) << bytes;

  TTargetFactory* factory = TTargetFactory::Instance();
  ASSERT_NE(factory, nullptr);
  TTargetClass forVb = factory->FindClassForFile(vb);
  TTargetClass forPlain = factory->FindClassForFile(plain);
  ASSERT_NE(forVb, nullptr);
  ASSERT_NE(forPlain, nullptr);
  EXPECT_STREQ(forVb->Name, "TVisualBasicBinaryTarget");
  EXPECT_STREQ(forPlain->Name, "TWindowsResourceBinaryTarget");

  TVisualBasicBinaryTarget vbKind;
  TWindowsResourceBinaryTarget windowsKind;
  const std::string folder = dir.string();
  EXPECT_EQ(vbKind.LocateFile(folder, "vb6.exe", 0), vb);
  EXPECT_EQ(vbKind.LocateFile(folder, "winres.exe", 0), "");
  EXPECT_EQ(vbKind.LocateFile(folder, "vb6.exe", 1), "");
  EXPECT_EQ(windowsKind.LocateFile(folder, "winres.exe", 0), "");
  EXPECT_EQ(windowsKind.LocateFile(folder, "winres.exe", 1), plain);
  EXPECT_EQ(windowsKind.LocateFile(folder, "notes.txt", 1), "");
}

// A compiler form in RCDATA is read as a form in every Windows binary: the
// fixture's is a damaged stream, whose error is logged while the form stays
// in the binary untouched; dialogs, menus and accelerators are scanned, and
// an untranslated build leaves every one of them byte for byte in its
// language.
TEST_F(WinBinarySettingsTest, FormResourcesAreKeptAndNamedInTheLog) {
  if (!Missing(PeArch::kX86).empty()) GTEST_SKIP() << Missing(PeArch::kX86);
  PeFixture f = CopyOrBuild(PeArch::kX86, dir / "pe");
  ASSERT_TRUE(f.ok()) << f.error;
  TWindowsResourceBinaryTarget* target = AddTarget(f.exe);
  doc->Scan();
  const std::string log = Log();
  EXPECT_NE(log.find("Data 600...Error: "), std::string::npos) << log;
  EXPECT_EQ(log.find("not localized yet"), std::string::npos) << log;
  EXPECT_NE(target->FindNode(u"Dialogs"), nullptr);
  EXPECT_NE(target->FindNode(u"Menus"), nullptr);
  EXPECT_NE(target->FindNode(u"Accelerators"), nullptr);
  EXPECT_NE(target->FindNode(u"Forms"), nullptr);
  EXPECT_EQ(target->FindNode(u"RcDatas"), nullptr) << "form data is not a custom resource";
  EXPECT_NE(target->FindNode(u"Strings"), nullptr);
  EXPECT_EQ(task.GetErrors(), 1) << "the damaged form stream: " << log;

  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 1) << Log();
  auto original = PeModule::LoadFromFile(f.exe);
  auto copy = PeModule::LoadFromFile((dir / "pe" / "de_DE" / "fixture.exe").string());
  for (std::uint16_t type : {std::uint16_t(4), std::uint16_t(5), std::uint16_t(9), std::uint16_t(10)}) {
    for (const PeResource& r : original->Resources()) {
      if (!(r.type == TWinResourcePointer(type))) continue;
      SCOPED_TRACE(std::to_string(type) + "/" + WideToUtf8(ResourceNameText(r.name)) + " " + std::to_string(r.language));
      // A resource the program has in German is its German variant in the
      // German copy, as the program has it; any other stays in its language.
      const bool german = original->Find(r.type, r.name, 0x407) != nullptr;
      if (german && r.language != 0x407) {
        EXPECT_EQ(copy->Find(r.type, r.name, r.language), nullptr) << "the German copy holds German";
        continue;
      }
      const PeResource* kept = copy->Find(r.type, r.name, r.language);
      ASSERT_NE(kept, nullptr);
      EXPECT_TRUE(std::equal(r.data.begin(), r.data.end(), kept->data.begin(), kept->data.end()));
    }
  }
}

TEST_F(WinBinarySettingsTest, BinaryWithoutResourcesWarnsAndMakesNothing) {
  if (!Missing(PeArch::kX86).empty()) GTEST_SKIP() << Missing(PeArch::kX86);
  PeFixture f = CopyOrBuild(PeArch::kX86, dir / "pe");
  ASSERT_TRUE(f.ok()) << f.error;
  TWindowsResourceBinaryTarget* target = AddTarget(f.bareExe);
  doc->Scan();
  EXPECT_EQ(target->GetNodeCount(), 0);
  EXPECT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_NE(Log().find("Cannot enumerate resources"), std::string::npos) << Log();
}

}  // namespace
}  // namespace gs::testing_tools
