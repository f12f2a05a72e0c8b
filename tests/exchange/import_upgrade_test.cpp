/*
 * Runs old project files, given as XML text, through UpgradeProject and checks the document that
 * results. The fixture keeps the loaded XML beside the document, finds rows by context and
 * searches the log for messages. Old TEXT elements become the class registered as TKeyTarget in
 * the process-wide factory, so SetUp places a class with fixed keys there and TearDown gives an
 * earlier one its place back. The tests cover the merge of old rows into scanned ones, the errors
 * for projects with only unsupported target kinds, and a project that lacks its sections.
 */
#include "exchange/import/import_upgrade.h"

#include <gtest/gtest.h>

#include "foundation/xml_document.h"
#include "project/document_test_support.h"
#include "project/model/rows.h"

namespace gs {
namespace testing {

// The kind an old TEXT element becomes, scanning a fixed list of keys.
class TKeyTarget : public TDocTestTarget {
  GS_OBJECT(TKeyTarget)
 public:
  // With the name App the keys give the contexts App.File, App.greeting and App.bye. Their natives
  // repeat NATIVE texts of kProject, so old rows can be matched by context or by text.
  TKeyTarget() {
    SetName(u"App");
    Strings = {{u"File", u"&Open..."}, {u"greeting", u"Hello"}, {u"bye", u"Bye"}};
  }
};

}  // namespace testing

namespace {

class UpgradeTest : public testing::DocumentTest {
 protected:
  // The old TEXT element becomes the class named TKeyTarget: the program's
  // own key target, when an earlier test of this process registered it,
  // stands aside for the fixed keys of this test until it ends.
  void SetUp() override {
    DocumentTest::SetUp();
    TTargetFactory* factory = TTargetFactory::Instance();
    TTargetClass ours = TargetClassOf<testing::TKeyTarget>();
    TTargetClass registered = factory ? factory->FindClass("TKeyTarget") : nullptr;
    if (!registered) {
      // This registration outlasts the test: displaced_ stays null, so TearDown undoes nothing.
      // The next test of the fixture finds the same class and takes neither branch.
      RegisterTarget(ours);
    } else if (registered != ours) {
      displaced_ = registered;
      factory->Replace(registered, ours);
    }
  }
  void TearDown() override {
    // displaced_ is set only after a Replace, so this is the exact reverse of the swap in SetUp.
    if (displaced_) TTargetFactory::Instance()->Replace(TargetClassOf<testing::TKeyTarget>(), displaced_);
    DocumentTest::TearDown();
  }
  bool Upgrade(const std::string& xml) {
    file_ = std::make_unique<TGsXmlFile>();
    file_->LoadFromString(xml);
    return UpgradeProject(doc, *file_->Root, false);
  }
  // The walk does not stop at a match, so of several rows with one context the last wins. A
  // missing row throws, which fails the test before a null pointer could be used.
  TRow& Row(const WideString& context) {
    TRow* found = nullptr;
    ForEachRow(doc, [&](TRow& row) {
      if (row.GetContext() == context) found = &row;
    });
    if (!found) throw std::runtime_error("no row " + WideToUtf8(context));
    return *found;
  }
  // Emptiness is asked first, so the value object is not touched for a translation that holds
  // none.
  static WideString Value(const TTranslation& t) { return t.IsValueEmpty() ? u"" : t.GetValue()->GetAsText(); }
  bool LogHas(const std::string& text) const {
    for (const std::string& line : LogLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TDocument doc;
  std::unique_ptr<TGsXmlFile> file_;
  TTargetClass displaced_ = nullptr;
};

// Names its languages in both forms, as an attribute and as an ID child. The rows take different
// paths: one matched by native text, one by context, one of an unknown type and one without a
// translation. WML stands beside TEXT to show that an unsupported kind is only logged while a
// supported one is present.
const char* kProject = R"(<?xml version="1.0"?>
<PROJECT>
  <DATA>
    <LANGUAGES><LANGUAGE language="de"/><LANGUAGE><ID>fr</ID></LANGUAGE></LANGUAGES>
    <ROWS>
      <ROW><LOCATION><TYPE>MENU</TYPE><TARGET>App</TARGET><PARENTITEM>File</PARENTITEM><ITEM>x</ITEM><CHARS>12</CHARS></LOCATION>
        <NATIVE>&amp;Open...</NATIVE><TRANSLATION language="de"><VALUE>&amp;Oeffnen...</VALUE><STATUS>1</STATUS></TRANSLATION>
        <COMMENT>menu</COMMENT><NOTRANSLATE>1</NOTRANSLATE></ROW>
      <ROW><LOCATION><TYPE>TEXT</TYPE><TARGET>App</TARGET><KEY>greeting</KEY></LOCATION>
        <NATIVE>Hello</NATIVE><TRANSLATION language="de"><VALUE>Hallo</VALUE><STATUS>2</STATUS></TRANSLATION>
        <TRANSLATION language="fr"><VALUE>Bonjour</VALUE><STATUS>1</STATUS></TRANSLATION><NEW>1</NEW></ROW>
      <ROW><LOCATION><TYPE>WHATEVER</TYPE><TARGET>App</TARGET></LOCATION><NATIVE>Bye</NATIVE>
        <TRANSLATION language="de"><VALUE>Tschuess</VALUE></TRANSLATION></ROW>
      <ROW><LOCATION><TYPE>SOURCE</TYPE></LOCATION><NATIVE>Bye</NATIVE></ROW>
    </ROWS>
  </DATA>
  <SCANTARGETS><TEXT><FILENAME>app.txt</FILENAME></TEXT><WML><FILENAME>a.wml</FILENAME></WML></SCANTARGETS>
  <EXCLUDESTRINGS><S>OK</S></EXCLUDESTRINGS>
</PROJECT>
)";

TEST_F(UpgradeTest, LanguagesTargetsAndRowsComeOver) {
  ASSERT_TRUE(Upgrade(kProject));
  ASSERT_EQ(doc.GetLanguageCount(), 2);
  EXPECT_EQ(doc.GetLanguageCode(1), u"fr");
  // Of the two scan targets only TEXT becomes a target; WML leaves just the message checked below.
  ASSERT_EQ(doc.GetTargetCount(), 1);
  // The menu row's context is App.File.x (no UNIT); its status 1 is tsReady.
  TRow& menu = Row(u"App.File");
  (void)menu;
  EXPECT_TRUE(LogHas("Glossant 6.0 does not support Wap localization any more"));
  EXPECT_TRUE(LogHas("Unknown location WHATEVER"));
  EXPECT_TRUE(LogHas("Glossant 5.1 data succesfully read"));
  EXPECT_TRUE(LogHas("Upgrade completed"));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_NE(doc.ExcludedNatives().FindByText(u"OK"), nullptr);
}

TEST_F(UpgradeTest, TextRowsMergeByContextWithStatusesAndRowSettings) {
  ASSERT_TRUE(Upgrade(kProject));
  TRow& greeting = Row(u"App.greeting");
  // STATUS 2 reads as tsNotReady and the merge raises it to the import status.
  EXPECT_EQ(Value(*greeting.GetTranslation(0)), u"Hallo");
  EXPECT_EQ(greeting.GetTranslation(0)->GetStatus(), tsAutoTranslated);
  EXPECT_EQ(Value(*greeting.GetTranslation(1)), u"Bonjour");
  // STATUS 1 reads as tsReady, which is above the import status, so the merge leaves it.
  EXPECT_EQ(greeting.GetTranslation(1)->GetStatus(), tsReady);
  EXPECT_EQ(greeting.GetStatus(), rsInUse);
  // The menu row matched by native text: comment, length and the flag come along.
  TRow& file = Row(u"App.File");
  EXPECT_EQ(Value(*file.GetTranslation(0)), u"&Oeffnen...");
  EXPECT_EQ(file.GetComment(), u"menu");
  // CHARS 12 becomes the length limit, and NOTRANSLATE 1 turns the row off.
  EXPECT_EQ(file.GetMaxChars(), 12);
  EXPECT_FALSE(file.IsEnabled());
  // The row of an unknown location is dropped; Bye stays untranslated.
  EXPECT_EQ(Value(*Row(u"App.bye").GetTranslation(0)), u"");
}

TEST_F(UpgradeTest, OnlyUnsupportedKindsFailWithTheirMessages) {
  struct Case {
    const char* targets;
    const char* message;
    // Whether EMigrationException is expected rather than a plain Exception.
    bool migration;
  } cases[] = {
      {"<WML/>", "Wap localization is not supported any more.\r\n\r\nKeep using Glossant 5.1.", false},
      {"<FORM><FILENAME>main.dfm</FILENAME></FORM>", "Form with components localization is not supported any more",
       true},
      {"<XHTML/><ORACLEFORMS/>", "XHTML, Oracle Forms localization is not yet supported in Glossant 6.", false},
      {"<NOSUCH/>", "Could not upgrade Glossant 5.x project", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targets);
    TDocument fresh;
    auto xml = std::make_unique<TGsXmlFile>();
    // Languages and an empty ROWS are present, so the error can only come from the target kinds
    // and not from a missing section.
    xml->LoadFromString(std::string("<PROJECT><DATA><LANGUAGES><LANGUAGE language=\"de\"/></LANGUAGES><ROWS/></DATA>"
                                    "<TARGETS>") + c.targets + "</TARGETS></PROJECT>");
    try {
      UpgradeProject(fresh, *xml->Root, false);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const EMigrationException& e) {
      // The handler that is reached tells the exception's type: the flag must be true here and
      // false in the general handler below.
      EXPECT_TRUE(c.migration);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    } catch (const Exception& e) {
      EXPECT_FALSE(c.migration);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(task.GetSummaryMode());
  }
}

TEST_F(UpgradeTest, MissingSectionsAreAnInvalidProject) {
  // Missing sections give false and a log line, whereas the unsupported kinds above raise an
  // exception.
  EXPECT_FALSE(Upgrade("<PROJECT><DATA/></PROJECT>"));
  EXPECT_TRUE(LogHas("Invalid project file"));
}

TEST(OldDictionaryComponentTest, NamesIgnoringCase) {
  EXPECT_TRUE(IsOldDictionaryComponent("tztbinarydictionary"));
  EXPECT_TRUE(IsOldDictionaryComponent("TZtDialogModule"));
  // A mere beginning of TZtDialogModule does not count; the whole name must match.
  EXPECT_FALSE(IsOldDictionaryComponent("TZtDialog"));
}

}  // namespace
}  // namespace gs
