// A project with a German language and a .NET target over resource files
// of the test's folder, for the tests of .NET resource files and forms.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/xml_document.h"
#include "formmodel/components/platform_properties.h"
#include "platform/unicode.h"
#include "project/document_test_support.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/targets/rad_target.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "tools/test_files.h"

namespace gs::testing {

// A .NET target over a list of resource files of the test's folder.
class TNetResxTestTarget : public TRadTarget, public IRadFormSettings {
  GS_OBJECT(TNetResxTestTarget)
 public:
  TNetResxTestTarget() { CreateComponents(); }
  int HasComponents() const override { return 2; }
  AnsiString GetXliffDataType() const override { return "resx"; }
  WideString GetKindName() const override { return u".NET test"; }
  int GetFileTypeCount() const override { return 0; }
  // The option names are bit numbers, so they have to be shifted into a mask; here only
  // noScanImages is set.
  unsigned GetRadFormOptions() const override { return 1u << noScanImages; }
  bool IsNetTarget() const override { return true; }
  // Nothing has to be made ready. One sub-step is announced because Process handles the whole list
  // in a single pass, and true lets the run go on.
  bool Prepare(bool, int& subSteps) override {
    subSteps = 1;
    return true;
  }
  // Works through Files in order and appends each result, so after one run Names[i] belongs to
  // Files[i]. Names is not cleared, so a second run on the same target adds its results behind the
  // first ones.
  void Process(bool) override {
    for (const std::string& file : Files) Names.push_back(ProcessResourceFile(file, BaseDir, *this, Options));
  }

  // Set by a test before it scans, together with BaseDir and Options; Process hands all three on
  // unchanged.
  std::vector<std::string> Files;
  std::string BaseDir;
  TNetResourceFileOptions Options;
  std::vector<WideString> Names;
};

// Stops after the headers with the root element still open. Whoever uses it must append the data
// elements and the closing root tag, or the file is not well-formed.
constexpr const char* kResxHead = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <resheader name="resmimetype">
    <value>text/microsoft-resx</value>
  </resheader>
  <resheader name="version">
    <value>2.0</value>
  </resheader>
  <resheader name="reader">
    <value>System.Resources.ResXResourceReader, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value>
  </resheader>
  <resheader name="writer">
    <value>System.Resources.ResXResourceWriter, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value>
  </resheader>
)";

// Sets up a document with German as its language and one test target named App, then offers
// helpers to translate a link, list a .resx file's entries and find a component by name.
class DotNetProjectTest : public testing::OneLanguageProjectTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterDotNetClasses();
    // The factory is shared by the whole process while SetUp runs for each test, so the class is
    // registered only the first time.
    if (!TTargetFactory::Instance()->FindClass(TNetResxTestTarget::StaticClassName()))
      RegisterTarget<TNetResxTestTarget>();
    OpenProject("de_DE");
    auto target = std::make_unique<TNetResxTestTarget>();
    target->SetName(u"App");
    // The pointer is taken before the move below empties the unique_ptr. Ownership goes to the
    // document, so target_ is only valid as long as the document keeps the target.
    target_ = target.get();
    target_->SetParent(doc.get(), std::move(target));
  }

  // Takes a name relative to the test's folder and returns the full path, so callers must not wrap
  // the name in Path themselves.
  std::string WriteFile(const std::string& name, const std::string& text) {
    testing_tools::WriteFileBytes(folder / name, text);
    return Path(name);
  }

  // Translation 0 is that of the project's only language. The value is created before it is
  // filled. A failed assertion only leaves this helper, so the calling test carries on.
  static void Translate(TLink* link, const WideString& text) {
    ASSERT_TRUE(link && link->GetRow());
    TTranslation* translation = link->GetRow()->GetTranslation(0);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(tsTranslated);
  }

  // The data names of a .resx and the names of its resheaders.
  static std::vector<std::string> Elements(const std::string& file) {
    TGsXmlFile xml;
    xml.FormatOptions = {};
    EXPECT_TRUE(xml.LoadFromFile(file));
    std::vector<std::string> out;
    for (int i = 0; xml.Root && i < xml.Root->ChildCount(); ++i) {
      // White space between elements is a child of its own kind in this document model, so it is
      // passed over before the child is used as a tag.
      if (xml.Root->ChildKind(i) == xnWhiteSpace) continue;
      TGsXmlTag* child = xml.Root->GetChild(i);
      // Other elements are ignored. Each entry reads kind:name=value in file order, so the version
      // header of kResxHead gives "resheader:version=2.0".
      if (child->Name == u"data" || child->Name == u"resheader")
        out.push_back(WideToUtf8(child->Name) + ":" + WideToUtf8(child->Attributes.ReadString(u"name")) + "=" +
                      WideToUtf8(child->ReadString(u"value")));
    }
    return out;
  }

  // A component anywhere in the tree.
  static TRadComponent* Find(TGraph& graph, std::u16string_view name) {
    // Searches depth first and returns the first match, so with equal names the earlier one in the
    // tree wins. Children that are no TRadComponent are skipped together with all that lies below
    // them.
    for (int i = 0; i < graph.GetCount(); ++i) {
      auto* c = dynamic_cast<TRadComponent*>(graph.GetGraph(i));
      if (!c) continue;
      if (c->GetName() == name) return c;
      if (TRadComponent* found = Find(*c, name)) return found;
    }
    return nullptr;
  }

  TNetResxTestTarget* target_ = nullptr;
};

}  // namespace gs::testing
