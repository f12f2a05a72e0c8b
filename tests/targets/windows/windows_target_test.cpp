// The settings every Windows binary kind shares: a target saved and read
// back has the same settings as the one that was saved, the font list of a
// plain Windows binary starts from the Windows options, only the fonts of
// the project's scripts that differ from the defaults are written, and the
// Windows abbreviation names the resource DLL of a neutral language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "foundation/xml_document.h"
#include "targets/windows/binary_target_test_support.h"

namespace gs::testing_tools {
namespace {

class WindowsTargetTest : public WinBinaryTest {
 protected:
  template <class T>
  T* Attach(std::unique_ptr<T> target, const std::string& file) {
    // The file is there, as a project's files are: a relative output
    // folder is read against the file's folder only when that exists.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << "MZ";
    T* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    raw->SetFileName(file);
    return raw;
  }

  // The Windows section of the options as an options file would give it.
  void ReadWindowsOptions(const std::string& windowsElement) {
    TGsXmlFile xml;
    ASSERT_TRUE(xml.LoadFromString("<options>" + windowsElement + "</options>"));
    ASSERT_NE(xml.Root, nullptr);
    TGsXmlTag* windows = xml.Root->FindTag(u"windows");
    ASSERT_NE(windows, nullptr);
    options->Windows.ReadFromTag(*windows);
  }

  std::unique_ptr<TDocument> SaveAndLoad() {
    const std::string project = (dir / "p.gpr").string();
    EXPECT_TRUE(doc->SaveToFile(project));
    saved = ReadFileBytes(project);
    auto loaded = std::make_unique<TDocument>();
    loaded->LoadFromFile(project);
    return loaded;
  }

  std::string saved;
};

TEST_F(WindowsTargetTest, EveryKindReadsBackWithTheSameSettings) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TPlatformBinaryTarget>()> make;
    bool changed;  // a few settings away from their defaults
  };
  const Case cases[] = {
      {"Windows", [] { return std::make_unique<TWindowsResourceBinaryTarget>(); }, false},
      {"Windows CE", [] { return std::make_unique<TWindowsResourceBinaryTarget>(bpCe); }, false},
      {"Visual Basic", [] { return std::make_unique<TVisualBasicBinaryTarget>(); }, false},
      {"Windows, changed", [] { return std::make_unique<TWindowsResourceBinaryTarget>(); }, true},
      {"Visual Basic, changed", [] { return std::make_unique<TVisualBasicBinaryTarget>(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument({"de_DE"});
    TPlatformBinaryTarget* target = Attach(c.make(), (dir / "app" / "Sample.exe").string());
    if (c.changed) {
      target->SetCopyAllResources(false);
      target->SetWriteEmbeddedResourceFile(true);
      target->SetOutputItems({oiResourceLibrary});
      target->DisabledResources().AddPointer(TWinResourcePointer(2));
      TPurposeFont latin(fpWindows, kScriptLatin);
      latin.Name = u"Tahoma";
      latin.Size = 10;
      target->FontChanges().SetFont(kScriptLatin, latin);
      TLocalizedFile naming;
      naming.ApplyPreset(5);
      naming.OutputDir = (dir / "out").string();
      target->SetLocalizedFile(naming);
    }
    std::unique_ptr<TDocument> loaded = SaveAndLoad();
    ASSERT_EQ(loaded->GetTargetCount(), 1);
    TTarget* back = loaded->GetTarget(0);
    EXPECT_STREQ(back->ClassName(), target->ClassName());
    EXPECT_TRUE(back->HasSameSettings(*target)) << saved;
    EXPECT_TRUE(target->HasSameSettings(*back));
    TDocument::Release(std::move(loaded));
  }
}

TEST_F(WindowsTargetTest, PlainBinariesStartWithTheFontsOfTheWindowsOptions) {
  ReadWindowsOptions(
      "<windows><fonts>"
      "<object purpose=\"fpWindows\" script=\"lat\" name=\"Tahoma\" size=\"10\"/>"
      "<object purpose=\"fpWindows\" script=\"cyr\" name=\"Arial\" size=\"9\"/>"
      "</fonts></windows>");
  const TChangeFonts defaults(fpWindows);
  for (TBinaryPlatform platform : {bp32, bpCe}) {
    SCOPED_TRACE(platform);
    TWindowsResourceBinaryTarget target(platform);
    EXPECT_EQ(target.FontChanges().GetFont(kScriptLatin)->Name, u"Tahoma");
    EXPECT_EQ(target.FontChanges().GetFont(kScriptLatin)->Size, 10);
    EXPECT_EQ(target.FontChanges().GetFont(kScriptCyrillic)->Name, u"Arial");
    EXPECT_TRUE(target.FontChanges().GetFont(kScriptGreek)->IsEqual(*defaults.GetFont(kScriptGreek)));
  }
  // The Visual Basic kind keeps the plain defaults.
  TVisualBasicBinaryTarget vb;
  EXPECT_TRUE(vb.FontChanges().IsEqual(defaults));

  // A project written with those options and read with them keeps its
  // fonts; the Latin font of the project's languages is written.
  TWindowsResourceBinaryTarget* target =
      Attach(std::make_unique<TWindowsResourceBinaryTarget>(), (dir / "Sample.exe").string());
  std::unique_ptr<TDocument> loaded = SaveAndLoad();
  auto* back = dynamic_cast<TWindowsResourceBinaryTarget*>(loaded->GetTarget(0));
  ASSERT_NE(back, nullptr);
  EXPECT_NE(saved.find("script=\"lat\" name=\"Tahoma\""), std::string::npos) << saved;
  EXPECT_TRUE(back->FontChanges().IsEqual(target->FontChanges()));
  TDocument::Release(std::move(loaded));
}

TEST_F(WindowsTargetTest, OnlyChangedFontsOfTheProjectsScriptsAreWritten) {
  // German and French: Latin is the project's only script.
  TWindowsResourceBinaryTarget* target =
      Attach(std::make_unique<TWindowsResourceBinaryTarget>(), (dir / "Sample.exe").string());
  {
    std::unique_ptr<TDocument> loaded = SaveAndLoad();
    EXPECT_EQ(saved.find("<fonts"), std::string::npos) << "default fonts are not written\n" << saved;
    TDocument::Release(std::move(loaded));
  }
  TPurposeFont latin(fpWindows, kScriptLatin);
  latin.Name = u"Tahoma";
  target->FontChanges().SetFont(kScriptLatin, latin);
  TPurposeFont cyrillic(fpWindows, kScriptCyrillic);
  cyrillic.Name = u"Arial";
  target->FontChanges().SetFont(kScriptCyrillic, cyrillic);
  std::unique_ptr<TDocument> loaded = SaveAndLoad();
  EXPECT_NE(saved.find("script=\"lat\" name=\"Tahoma\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("script=\"cyr\""), std::string::npos) << "no project language is written in Cyrillic";
  EXPECT_EQ(saved.find("script=\"gre\""), std::string::npos) << saved;
  auto* back = dynamic_cast<TWindowsResourceBinaryTarget*>(loaded->GetTarget(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->FontChanges().GetFont(kScriptLatin)->Name, u"Tahoma");
  TDocument::Release(std::move(loaded));

  // A Russian project language makes the Cyrillic font count.
  doc->AddLanguageCode("ru_RU");
  loaded = SaveAndLoad();
  EXPECT_NE(saved.find("script=\"cyr\" name=\"Arial\""), std::string::npos) << saved;
  TDocument::Release(std::move(loaded));
}

TEST_F(WindowsTargetTest, ResourceDllOfANeutralLanguageTakesTheTwoLetterName) {
  // The language-only abbreviation (DE) is the one every German locale
  // falls back to; Chinese keeps its three letters, which tell the scripts
  // apart.
  const std::string exe = (dir / "Sample.exe").string();
  TWindowsResourceBinaryTarget* target = Attach(std::make_unique<TWindowsResourceBinaryTarget>(), exe);
  struct Case {
    AnsiString code;
    std::string extension;
  };
  const Case cases[] = {
      {"de_DE", "DEU"}, {"de", "DE"}, {"fr", "FR"}, {"pt_BR", "PTB"}, {"zh_TW", "CHT"}, {"zh.tra", "CHT"},
      {"zh", "CHS"},    {"sr_SP", "SRB"}, {"sr_SP.lat", "SRL"}, {"sr.lat", "SR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::unique_ptr<TGsProjectLanguage> language = TGsProjectLanguage::CreateFromCode(c.code);
    EXPECT_EQ(target->OutputFileNameFor(1, language.get()), (dir / ("Sample." + c.extension)).string());
  }
}

}  // namespace
}  // namespace gs::testing_tools
