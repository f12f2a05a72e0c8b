/*
 * Checks the validator of a document: which kinds are enabled, how its settings are saved, how its
 * report is shown and how single findings are excluded. Two small kinds that report each row they
 * are given stand in for real checks, differing in name and in whether they start enabled. They
 * are registered before a test creates its document, since the validator's types follow the
 * registry. Findings then run from ValidateRow through AddValidation into the validator's list,
 * where the tests count, exclude and clear them.
 */
#include "project/document/validation_settings.h"

#include <gtest/gtest.h>

#include "document_test_support.h"
#include "project/document/document_commands.h"

namespace gs::testing {
namespace {

// Two validation kinds: one enabled by default that finds every row, one
// disabled by default that finds every row too.
class TEveryRowValidation : public TValidation {
  GS_OBJECT(TEveryRowValidation)
 public:
  // Null until ValidateRow or Assign sets it, which is why GetTarget tests it first. The row is
  // not owned.
  TRow* Row = nullptr;
  TTarget* GetTarget() const override { return Row ? Row->GetTarget() : nullptr; }
  WideString GetName() const override { return u"Every row"; }
  TRow* GetRow() const override { return Row; }
  WideString GetMessage() const override { return u"found"; }
  bool NeedsTranslation() const override { return false; }
  // The base part is copied first, then the row. The source must be of this class or one derived
  // from it for the cast to hold.
  void Assign(const TGsObject& source) override {
    TValidation::Assign(source);
    Row = GsCast<TEveryRowValidation>(source).Row;
  }
  // The row is stored before the call because AddValidation receives this very object, and GetRow
  // and GetTarget must already answer for the finding.
  void ValidateRow(TRow& row) override {
    Row = &row;
    GetValidator()->AddValidation(*this);
  }
};

class TOptionalValidation : public TEveryRowValidation {
  GS_OBJECT(TOptionalValidation)
 public:
  WideString GetName() const override { return u"Optional"; }
  bool DefaultEnabled() const override { return false; }
};

// Registrations outlive a single test, while SetUp runs before each one. Registering a kind twice
// throws, so each registry is asked first.
void RegisterKinds() {
  if (!ValidationClasses().IsRegistered("TEveryRowValidation")) RegisterValidation<TEveryRowValidation>();
  if (!ValidationClasses().IsRegistered("TOptionalValidation")) RegisterValidation<TOptionalValidation>();
  if (!TGsObject::ClassRegistry().IsRegistered("TEveryRowValidation")) TGsObject::RegisterClass<TEveryRowValidation>();
}

class ValidationTest : public DocumentTest {
 protected:
  // The kinds must be known before the test body creates a TDocument, or FindType would not find
  // them.
  void SetUp() override {
    RegisterKinds();
    DocumentTest::SetUp();
  }
  // Writes the validator only if it differs from its defaults, so a missing "validator" in the
  // returned text means that there was nothing to save.
  static std::string Xml(const TValidator& validator) {
    std::ostringstream out;
    TGsXmlFile file;
    file.BeginWriteStream(out);
    if (!validator.IsDefault()) validator.WriteToXml(file);
    file.EndWrite();
    return out.str();
  }
};

TEST_F(ValidationTest, TypesFollowTheRegistryAndOnlyDifferencesAreWritten) {
  TDocument doc;
  TValidator& v = doc.Validator();
  ASSERT_NE(v.FindType("TEveryRowValidation"), nullptr);
  EXPECT_TRUE(v.FindType("TEveryRowValidation")->IsEnabled());
  EXPECT_FALSE(v.FindType("TOptionalValidation")->IsEnabled());
  EXPECT_EQ(v.FindType("TNoSuch"), nullptr);
  EXPECT_EQ(Xml(v).find("validator"), std::string::npos);

  v.FindType("TOptionalValidation")->SetEnabled(true);
  EXPECT_TRUE(doc.IsModified());
  std::string xml = Xml(v);
  // A kind that is off by default is written with enabled="1" once it is switched on.
  EXPECT_NE(xml.find("<type class=\"TOptionalValidation\" enabled=\"1\"/>"), std::string::npos) << xml;
  v.FindType("TOptionalValidation")->SetEnabled(false);
  v.FindType("TEveryRowValidation")->SetEnabled(false);
  xml = Xml(v);
  // The opposite case has no enabled attribute at all: the entry alone says that a kind normally
  // on is now off. The optional kind is back at its default and is left out.
  EXPECT_NE(xml.find("<type class=\"TEveryRowValidation\"/>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("TOptionalValidation"), std::string::npos);

  try {
    RegisterValidation<TEveryRowValidation>();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Validation TEveryRowValidation has allready been registered");
  }
}

TEST_F(ValidationTest, SettingsRoundTripWithTheReportBesideTheProject) {
  TDocument doc;
  // The project's name gives the folder against which the report's path is shortened when it is
  // saved.
  doc.SetFileName(Path("p.gpr"));
  doc.Validator().SetGenerate(true);
  doc.Validator().SetReportFileName(Path("reports/check.xml"));
  doc.Validator().SetFormat(vrfDetailed);
  doc.Validator().FindType("TOptionalValidation")->SetEnabled(true);
  ASSERT_TRUE(doc.SaveToFile(Path("p.gpr")));
  std::string xml = ReadFile(Path("p.gpr"));
  EXPECT_NE(xml.find("filename=\"reports/check.xml\""), std::string::npos) << xml;

  // Only the project file is copied. The relative "reports/check.xml" must therefore resolve
  // against the folder it is loaded from, giving "moved/reports/check.xml"; the report itself need
  // not exist.
  std::filesystem::create_directories(folder / "moved");
  std::filesystem::copy_file(Path("p.gpr"), Path("moved/p.gpr"));
  TDocument loaded;
  loaded.LoadFromFile(Path("moved/p.gpr"));
  EXPECT_TRUE(loaded.Validator().GetGenerate());
  EXPECT_EQ(loaded.Validator().GetReportFileName(), Path("moved/reports/check.xml"));
  EXPECT_EQ(loaded.Validator().GetFormat(), vrfDetailed);
  EXPECT_TRUE(loaded.Validator().FindType("TOptionalValidation")->IsEnabled());
}

class TRecordingReportOpener : public IFileOpener {
 public:
  // Static, because the factory makes a new opener on request and the test has no hold on that
  // object. The list lasts between cases and must be cleared before each.
  static inline std::vector<std::string> Opened;
  bool Open(const std::string& fileName) override {
    Opened.push_back(fileName);
    return true;
  }
};

TEST_F(ValidationTest, ShowReportOpensAnExistingReportInTheViewerAndWarnsOfAMissingOne) {
  TDocument doc;
  TScopedDialog<IFileOpener> opener([] { return std::make_unique<TRecordingReportOpener>(); });
  TRecordingReportOpener::Opened.clear();
  struct Case {
    const char* file;  // empty: no report name
    bool exists;
  } cases[] = {{"check.xml", true}, {"gone.xml", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TRecordingReportOpener::Opened.clear();
    ui.shown.clear();
    const std::string path = *c.file ? Path(c.file) : std::string();
    if (c.exists) WriteFile(path, "<report/>");
    doc.Validator().SetReportFileName(path);
    doc.Validator().ShowReport();
    if (c.exists) {
      // An existing report goes to the opener once, with its full path, and no message is shown. A
      // missing one does the reverse: one message and no call to the opener.
      EXPECT_EQ(TRecordingReportOpener::Opened, std::vector<std::string>{path});
      EXPECT_TRUE(ui.shown.empty());
    } else {
      EXPECT_TRUE(TRecordingReportOpener::Opened.empty());
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].message, u"Validation report " + Utf8ToWide(path) + u" does not exists");
    }
  }
}

TEST_F(ValidationTest, ExcludedFindingsAreDroppedForTheirKindAndContextOnly) {
  TDocument doc;
  doc.AddLanguageCode("de");
  doc.SetState(dsScan);
  TDocTestTarget* target = AddTestTarget(doc, u"App");
  target->AddStringLink(u"Hello", u"Hello");
  doc.SetState(dsIdle);
  doc.Validator().FindType("TOptionalValidation")->SetEnabled(true);
  doc.Validate();
  // One row checked by two enabled kinds gives two findings.
  ASSERT_EQ(doc.Validator().GetValidationCount(), 2);

  TValidation* first = doc.Validator().GetValidation(0);
  ASSERT_STREQ(first->ClassName(), "TEveryRowValidation");
  // Excluding takes the finding out of the list at once and records it in the document. The other
  // kind's finding for the same row stays.
  first->Exclude();
  EXPECT_EQ(doc.Validator().GetValidationCount(), 1);
  ASSERT_EQ(doc.ExcludedValidations().Count(), 1);
  EXPECT_EQ(doc.ExcludedValidations().Get(0)->Native, u"Hello");

  // A new run finds the row again with both kinds, but the recorded exclusion holds back the
  // first, so one finding is left.
  doc.Validate();
  ASSERT_EQ(doc.Validator().GetValidationCount(), 1);
  EXPECT_STREQ(doc.Validator().GetValidation(0)->ClassName(), "TOptionalValidation");

  // The exclusion is kept in the project; an unknown class stays unknown.
  ASSERT_TRUE(doc.SaveToFile(Path("v.gpr")));
  std::string xml = ReadFile(Path("v.gpr"));
  EXPECT_NE(xml.find("<item class=\"TEveryRowValidation\""), std::string::npos) << xml;
  TDocument loaded;
  loaded.LoadFromFile(Path("v.gpr"));
  ASSERT_EQ(loaded.ExcludedValidations().Count(), 1);
  // The context taken from the first document finds the entry in the loaded one, so it must not
  // depend on anything that lives only in memory.
  EXPECT_NE(loaded.ExcludedValidations().Find("TEveryRowValidation", doc.ExcludedValidations().Get(0)->Context),
            nullptr);

  // Changing the current language clears the findings.
  doc.AddLanguageCode("fr");
  // Index 1 is "fr", the second code added after "de".
  doc.SetCurrentLanguage(1);
  EXPECT_EQ(doc.Validator().GetValidationCount(), 0);
}

}  // namespace
}  // namespace gs::testing
