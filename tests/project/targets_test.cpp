/*
 * Exercises targets inside and outside a document: class registration and lookup by file,
 * encodings, output items, input file search and add/remove events. Persistence is checked on
 * text: a target is changed through its setters or loaded from edited XML, serialized again, and
 * the result searched for attributes that must or must not appear. What equals a default is
 * expected to be absent from that XML. The registry is reached through one shared factory
 * instance, so the tests look classes up by name or by file instead of assuming absolute
 * positions.
 */
#include "project/targets/targets.h"

#include <gtest/gtest.h>

#include "document_test_support.h"
#include "foundation/xml_document.h"

namespace gs::testing {
namespace {

class TargetsTest : public DocumentTest {};

// Serializes one target by itself, without the rest of a project, so a search cannot hit text from
// elsewhere in a document. The string is taken only after EndWrite has closed the output.
std::string TargetXml(const TTarget& target) {
  TGsXmlFile file;
  std::ostringstream out;
  file.BeginWriteStream(out);
  target.WriteToXml(file);
  file.EndWrite();
  return out.str();
}

TEST_F(TargetsTest, RegistryKeepsTheOrderAndRefusesASecondRegistration) {
  TTargetFactory* factory = TTargetFactory::Instance();
  ASSERT_NE(factory, nullptr);
  // -1 means not found. If only the second class is missing, the comparison with test + 1 still
  // fails, because test is at least 0 by then.
  int test = -1, other = -1;
  for (int i = 0; i < factory->Count(); ++i) {
    if (factory->GetClass(i)->Name == std::string("TDocTestTarget")) test = i;
    if (factory->GetClass(i)->Name == std::string("TDocOtherTarget")) other = i;
  }
  ASSERT_GE(test, 0);
  EXPECT_EQ(other, test + 1);
  // Project files create targets by name through the object registry too.
  EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered("TDocTestTarget"));
  try {
    RegisterTarget<TDocTestTarget>();
    FAIL() << "a second registration must fail";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Target TDocTestTarget has allready been registered");
  }
  // The refused registration must leave the list as it was, so the index found earlier still names
  // the same class.
  EXPECT_EQ(factory->GetClass(other)->Name, std::string("TDocOtherTarget"));
}

TEST_F(TargetsTest, NativeLanguageGivesTheDefaultEncodingWhichIsNotWritten) {
  TDocument doc;
  TDocTestTarget* target = AddTestTarget(doc, u"App");
  target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("de"));
  EXPECT_EQ(target->GetNativeEncoding(), "windows-1252");
  EXPECT_EQ(target->GetNativeCodePage(), 1252u);
  std::string xml = TargetXml(*target);
  EXPECT_NE(xml.find("native=\"de\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("encoding=\"windows"), std::string::npos) << xml;
  // utf-8 differs from the windows-1252 that "de" implies, so now the attribute has to be written.
  target->SetEncoding("utf-8");
  EXPECT_NE(TargetXml(*target).find("encoding=\"utf-8\""), std::string::npos);
}

TEST_F(TargetsTest, LanguageEncodingsKeepOnlyWhatDiffersFromTheDefault) {
  TDocument doc;
  TDocTestTarget* target = AddTestTarget(doc, u"App");
  // Cleared after the target is added, so that the modified flag checked below can only come from
  // SetLanguageEncoding.
  doc.SetModified(false);
  target->SetLanguageEncoding("ja", "utf-8");
  ASSERT_EQ(target->EncodingCount(), 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(target->GetEncoding("ja"), "utf-8");
  EXPECT_NE(TargetXml(*target).find("<item language=\"ja\" encoding=\"utf-8\"/>"), std::string::npos);

  // Setting the default again removes the entry instead of storing it: the count goes from 1 to 0
  // and the encodings element disappears with its last item.
  target->SetLanguageEncoding("ja", target->GetDefaultEncoding("ja"));
  EXPECT_EQ(target->EncodingCount(), 0);
  EXPECT_EQ(TargetXml(*target).find("encodings"), std::string::npos);
  // Setting a default without an entry adds nothing.
  target->SetLanguageEncoding("fr", target->GetDefaultEncoding("fr"));
  EXPECT_EQ(target->EncodingCount(), 0);
}

TEST_F(TargetsTest, OutputItemsAreWrittenAsBitsOnlyWhenTheyDifferFromTheDefault) {
  TDocument doc;
  TDocTestTarget* target = AddTestTarget(doc, u"App");
  EXPECT_EQ(TargetXml(*target).find("outputitems"), std::string::npos);
  std::string xml = TargetXml(*target);
  std::size_t at = xml.find("<target ");
  // "<target " is 8 characters long, so the new attribute lands directly before the first existing
  // one and brings its own trailing blank.
  xml.insert(at + 8, "outputitems=\"5\" ");
  TGsXmlFile file;
  file.LoadFromString(xml);
  doc.SetState(dsLoad);
  target->LoadFromTag(file.Root);
  doc.SetState(dsIdle);
  // 5 is binary 101, two set bits for two items. Saved projects carry this number, so the bit of
  // an item must not change.
  EXPECT_EQ(target->Items, (TOutputItems{oiLocalizedFile, oiMultilingualFile}));
  EXPECT_NE(TargetXml(*target).find("outputitems=\"5\""), std::string::npos);
}

TEST_F(TargetsTest, FindInputFileFollowsTheMaskRules) {
  namespace fs = std::filesystem;
  fs::create_directories(folder / "both");
  fs::create_directories(folder / "localized");
  for (const char* name : {"both/a.tst", "both/a_de.tst", "localized/a_de.tst", "localized/b.tsx"})
    WriteFile(Path(name), "x");
  // Attached to no document: the search has to work from its arguments and the files on disk
  // alone.
  TDocTestTarget target;
  struct Case {
    std::string dir, masks, second, file, expected;
  };
  // In "localized" the only .tst file is a_de.tst, which is rejected, and the search then ends
  // without trying tsx, although b.tsx is there and the next case finds it. missing.TST shows that
  // extensions match regardless of case.
  const Case cases[] = {
      {"both", "tst;tsx", "", "", "both/a.tst"},
      // The first extension with files decides, even when all are rejected.
      {"localized", "tst;tsx", "", "", ""},
      {"localized", "tsx", "", "", "localized/b.tsx"},
      // A named file is checked against the masks only; it need not exist.
      {"both", "tst", "", "missing.TST", "both/missing.TST"},
      {"both", "tst", "", "a.exe", ""},
      // Without masks the file must exist.
      {"both", "", "", "a.tst", "both/a.tst"},
      {"both", "", "", "none.tst", ""},
      // The second masks must find a file too.
      {"both", "tst", "tsx", "", ""},
      {"localized", "tsx", "tsx", "", "localized/b.tsx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir + " " + c.masks + " " + c.second + " " + c.file);
    // An empty expectation means that no file is found, so it is compared as it is and not turned
    // into a path.
    std::string expected = c.expected.empty() ? std::string() : Path(c.expected);
    EXPECT_EQ(target.FindInputFile(Path(c.dir), c.masks, c.second, c.file), expected);
  }
  EXPECT_EQ(target.GetFileFilterMasks(), "*.tst;*.tsx");
  EXPECT_EQ(target.LocateFileInFolder(Path("both"), 0), Path("both/a.tst"));
  EXPECT_EQ(target.LocateFileInFolder(Path("both"), 1), "");
}

TEST_F(TargetsTest, TheFactoryFindsTheClassOfAFile) {
  WriteFile(Path("p.two"), "x");
  WriteFile(Path("p.tst"), "x");
  TTargetFactory* factory = TTargetFactory::Instance();
  EXPECT_EQ(factory->FindClassForFile(Path("p.two"))->Name, std::string("TDocOtherTarget"));
  EXPECT_EQ(factory->FindClassForFile(Path("p.tst"))->Name, std::string("TDocTestTarget"));
  EXPECT_EQ(factory->FindClassForFile(Path("p.none")), nullptr);

  TDocument doc;
  TTarget* added = doc.AddTargetFile(Path("p.two"));
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(added->ClassName(), "TDocOtherTarget");
  EXPECT_EQ(doc.AddTargetFile(Path("p.none")), nullptr);
}

TEST_F(TargetsTest, AttachingAndFreeingTellTheDocument) {
  TDocument doc;
  std::vector<std::string> events;
  doc.OnTargetAdded = [&](TTarget& t) { events.push_back("added " + WideToUtf8(t.GetName())); };
  // The handler reads the name from the target, so removal has to be reported while the target is
  // still intact.
  doc.OnTargetRemoved = [&](TTarget& t) { events.push_back("removed " + WideToUtf8(t.GetName())); };
  AddTestTarget(doc, u"A");
  AddTestTarget(doc, u"B");
  doc.DeleteTarget(0);
  EXPECT_EQ(events, (std::vector<std::string>{"added A", "added B", "removed A"}));
  EXPECT_EQ(doc.GetTargetCount(), 1);
  // B moves from index 1 to 0 once A is gone.
  EXPECT_EQ(doc.GetTarget(0)->GetIndex(), 0);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(TargetsTest, AbstractOperationsOfTheBaseRaise) {
  // Overrides just what the compiler demands. The operations below are therefore not pure virtual:
  // a class that forgets one still compiles and fails only when it is called.
  class TBare : public TTarget {
   public:
    AnsiString GetXliffDataType() const override { return "x"; }
  } bare;
  int steps = 0;
  EXPECT_THROW(bare.Prepare(false, steps), Exception);
  EXPECT_THROW(bare.GetKindName(), Exception);
  EXPECT_EQ(bare.GetFilesLabel(), u"&Files:");
  // 3 is binary 11: the base class starts with the two lowest capabilities set.
  EXPECT_EQ(bare.GetPseudoCapabilities().Bits(), 3u);
}

}  // namespace
}  // namespace gs::testing
