/*
 * Validates a small project and compares the written XML with the findings the validator still
 * holds, so most expected numbers come from the run itself. The findings are first counted by rule
 * and target, then looked up in three places of the report: the summary, the list per target and
 * the list per rule. The other tests cover when a run writes a report at all and what a project
 * without targets gives.
 */
#include "exchange/reports/report_validation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "report_test_support.h"

namespace gs::testing {
namespace {

class ValidationReportTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterReportTestKinds();
    // With this registered, doc.Validate() writes the report itself, as the first two tests
    // expect; the last test saves one directly.
    RegisterValidationReport();
  }
  // Gives the report's top element, or null if it is missing. The tags belong to the member xml
  // and are valid until the next load.
  TGsXmlTag* Load(const std::string& file) {
    EXPECT_TRUE(xml.LoadFromFile(file)) << file;
    return FindElement(xml.Root, u"gsstatistics");
  }
  TGsXmlFile xml;
};

// A project of two targets, one of them a form whose two controls share a
// hotkey, validated with the missing-translation rule turned on.
void MakeProject(TDocument& doc) {
  doc.AddLanguageCode("de");
  doc.SetCurrentLanguage(0);
  AddTestTarget(doc, u"A", {{u"a1", u"&Open..."}, {u"a2", u"Close"}, {u"a3", u"Name:"}});
  auto form = std::make_unique<TReportFormTarget>();
  form->SetName(u"B");
  form->Strings = {{u"b1", u"&Open"}, {u"b2", u"&Options"}};
  // The target hands its own ownership to the document on the next line, so the call goes through
  // a plain pointer taken before the move.
  TReportFormTarget* raw = form.get();
  raw->SetParent(&doc, std::move(form));
  // The rows translated below are looked up after the scan, which also builds the form node and
  // its controls.
  doc.Scan();
  TTarget* a = doc.FindTargetByName(u"A");
  // Row a2 stays untranslated on purpose and is the one missing translation expected in A.
  TranslateRow(a->FindRow(u"a1"), u"\u00D6ffnen");
  TranslateRow(a->FindRow(u"a3"), u"Nom");
  doc.Validator().FindType("TTranslationValidation")->SetEnabled(true);
}

TEST_F(ValidationReportTest, TheRunWritesItsFindingsPerRuleAndTarget) {
  TDocument doc;
  doc.SetFileName(Path("demo.gpr"));
  MakeProject(doc);
  TValidator& validator = doc.Validator();
  validator.SetGenerate(true);
  validator.SetLegend(true);
  validator.SetViewReport(false);
  // Nothing here creates the folder "out"; saving the report has to do it.
  validator.SetReportFileName(Path("out/check.xml"));
  doc.Validate();
  // Without any finding, the comparisons below would hold for a report full of zeros.
  ASSERT_GT(validator.GetValidationCount(), 0);

  // The findings of the run, by rule class and target index.
  std::map<std::string, std::map<int, int>> expected;
  for (int i = 0; i < validator.GetValidationCount(); ++i) {
    const TValidation* finding = validator.GetValidation(i);
    expected[finding->ClassName()][finding->GetTarget()->GetIndex()]++;
  }
  // "&Open" and "&Options" both use O, and each of the two rows gets a finding, hence 2. Looking
  // up a rule without findings in this map gives 0, which the loops below rely on.
  EXPECT_EQ(expected["TDuplicateFormHotkeyValidation"][1], 2);
  EXPECT_EQ(expected["TTranslationValidation"][0], 1);

  TGsXmlTag* root = Load(Path("out/check.xml"));
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(std::filesystem::exists(Path("out/gs60.xsl")));
  EXPECT_TRUE(std::filesystem::exists(Path("out/gs60.css")));
  EXPECT_EQ(Attr(root, u"type"), "validate");
  EXPECT_EQ(Attr(root, u"title"), "Glossant Validation report");
  EXPECT_EQ(Attr(FindElement(root, u"options"), u"legend"), "1");
  TGsXmlTag* summary = FindElement(root, u"summary");
  // The document was given a full path, but the report shows only the file name.
  EXPECT_EQ(FindElement(summary, u"name")->GetText(), u"demo.gpr");
  EXPECT_EQ(FindElement(summary, u"targetcount")->GetText(), u"2");
  EXPECT_EQ(FindElement(summary, u"targetlanguage")->GetText(), doc.GetLanguage(0)->GetLanguageName());

  // Every type has its row, in the validator's order, disabled ones too;
  // together the error counts are exactly the findings.
  std::vector<TGsXmlTag*> rules = Elements(FindElement(summary, u"validations"), u"validation");
  ASSERT_EQ(static_cast<int>(rules.size()), validator.GetTypeCount());
  int total = 0;
  for (int v = 0; v < validator.GetTypeCount(); ++v) {
    const std::string cls = validator.GetType(v)->ValidationClass;
    SCOPED_TRACE(cls);
    EXPECT_EQ(Attr(rules[v], u"id"), std::to_string(v));
    EXPECT_EQ(Attr(rules[v], u"name"), WideToUtf8(validator.GetType(v)->GetName()));
    int sum = 0;
    // The summary has one number per rule, so the findings of both targets are added up.
    for (auto& [t, n] : expected[cls]) sum += n;
    EXPECT_EQ(Attr(rules[v], u"errorcount"), std::to_string(sum));
    total += std::stoi(Attr(rules[v], u"errorcount"));
    // The category belongs to the rule object and not to its type entry, so one is created just to
    // read it. The report writes it counted from 1.
    std::unique_ptr<TValidation> rule = ValidationClasses().Create(cls);
    EXPECT_EQ(Attr(rules[v], u"kind"), std::to_string(rule->GetCategory() + 1));
    // Strings: 3 in A and 2 in B; controls: the two of B's form.
    EXPECT_EQ(Attr(rules[v], u"count"), rule->GetCategory() == 2 ? "2" : "5");
  }
  // Together with the check of each row, this shows that no finding is lost or counted twice.
  EXPECT_EQ(total, validator.GetValidationCount());
  // Finds the position of one rule that is switched off; -1 means it is not registered and stops
  // the test before the index is used.
  const int moved = [&] {
    for (int v = 0; v < validator.GetTypeCount(); ++v)
      if (validator.GetType(v)->ValidationClass == "TMovedControlValidation") return v;
    return -1;
  }();
  ASSERT_GE(moved, 0);
  EXPECT_FALSE(validator.GetType(moved)->IsEnabled());
  EXPECT_EQ(Attr(rules[moved], u"errorcount"), "0");

  // Per target, and per rule with its targets, the same findings.
  std::vector<TGsXmlTag*> targets = Elements(Elements(root, u"targets").at(0), u"target");
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(FindElement(targets[1], u"file")->GetText(), u"B");
  EXPECT_EQ(FindElement(targets[1], u"type")->GetText(), u"Test file");
  std::vector<TGsXmlTag*> byRule = Elements(Elements(root, u"validations").at(0), u"validation");
  ASSERT_EQ(static_cast<int>(byRule.size()), validator.GetTypeCount());
  for (int t = 0; t < 2; ++t) {
    std::vector<TGsXmlTag*> perTarget = Elements(FindElement(targets[t], u"validations"), u"validation");
    ASSERT_EQ(static_cast<int>(perTarget.size()), validator.GetTypeCount());
    for (int v = 0; v < validator.GetTypeCount(); ++v) {
      const std::string cls = validator.GetType(v)->ValidationClass;
      SCOPED_TRACE(cls + " in target " + std::to_string(t));
      const std::string errors = std::to_string(expected[cls][t]);
      EXPECT_EQ(Attr(perTarget[v], u"errorcount"), errors);
      // The rule names stand only in the summary; the rows here are matched to it by position.
      EXPECT_EQ(Attr(perTarget[v], u"name"), "<none>");
      // The targets under a rule follow the index order, so cell t and target t describe the same
      // pair.
      TGsXmlTag* cell = Elements(FindElement(byRule[v], u"targets"), u"target").at(t);
      EXPECT_EQ(Attr(cell, u"errorcount"), errors);
      EXPECT_EQ(Attr(cell, u"count"), Attr(perTarget[v], u"count"));
    }
  }
  // The element is present even though it has no children.
  ASSERT_NE(FindElement(root, u"items"), nullptr);
  EXPECT_EQ(Elements(FindElement(root, u"items")).size(), 0u);
}

// The first run has a file name but is not asked to generate; the second is asked but has no name.
// Neither may write anything.
TEST_F(ValidationReportTest, NoReportUnlessAskedAndNamed) {
  TDocument doc;
  MakeProject(doc);
  doc.Validator().SetReportFileName(Path("never.xml"));
  doc.Validate();
  EXPECT_FALSE(std::filesystem::exists(Path("never.xml")));
  doc.Validator().SetGenerate(true);
  doc.Validator().SetReportFileName("");
  doc.Validate();
  // With no report name to look for, the style sheet serves as the sign, since it is written along
  // with a report.
  EXPECT_FALSE(std::filesystem::exists(Path("gs60.xsl")));
}

TEST_F(ValidationReportTest, AProjectWithoutTargetsCountsNothing) {
  TDocument doc;
  // The validator has not run, so the report must also cope with having no findings.
  TValidationReport report(doc.Validator());
  report.SaveToFile(Path("empty.xml"));
  TGsXmlTag* root = Load(Path("empty.xml"));
  EXPECT_EQ(FindElement(root, u"targetcount")->GetText(), u"0");
  // The section must exist, or at(0) would throw; it just holds no targets.
  EXPECT_EQ(Elements(Elements(root, u"targets").at(0)).size(), 0u);
  for (TGsXmlTag* rule : Elements(FindElement(FindElement(root, u"summary"), u"validations"))) {
    EXPECT_EQ(Attr(rule, u"count"), "0");
    EXPECT_EQ(Attr(rule, u"errorcount"), "0");
  }
}

}  // namespace
}  // namespace gs::testing
