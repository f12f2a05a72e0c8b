// Excluding a component class or one of its properties from a row of a form
// target: the exclude-item dialog confirms the name, the mapping list takes
// the exclusion, the rescan drops the rows, and the list keeps it through
// save and load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document_test_support.h"
#include "project/document/document.h"
#include "project/document/tree_dialogs.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "project/targets/rad_target.h"

namespace gs::testing {
namespace {

// A form target of one button: its rows are the button's properties that
// the mapping keeps, none when the button's class is excluded.
class TButtonFormTarget : public TRadTarget {
  GS_OBJECT(TButtonFormTarget)
 public:
  TButtonFormTarget() { CreateComponents(); }
  int HasComponents() const override { return 4; }
  AnsiString GetXliffDataType() const override { return "form"; }
  WideString GetKindName() const override { return u"Button form"; }
  int GetFileTypeCount() const override { return 0; }
  const TRadMappings* GetGlobalMappings() const override { return &Global(); }
  AnsiString GetTypeName() const override { return "TButton"; }
  bool Prepare(bool, int& subSteps) override {
    subSteps = 1;
    return true;
  }
  void Process(bool build) override {
    if (build) return;
    bool excluded = false;
    GetComponentClass("TButton", excluded);
    if (excluded) return;
    for (const char16_t* property : {u"Caption", u"Hint"})
      if (IsPropertyLocalized("TButton", WideToUtf8(property))) AddStringLink(property, u"Press me");
  }

  static TRadMappings& Global() {
    static TRadMappings global;
    return global;
  }
};

void RegisterButtonForm() {
  auto& registry = TGsObject::ClassRegistry();
  for (const char* name : {"TRadButton", "TRadHiddenComponent", "TRadDefaultControl"})
    if (!registry.IsRegistered(name)) registry.Register(name, [] { return std::make_unique<TGsObject>(); });
  if (!TTargetFactory::Instance()->FindClass("TButtonFormTarget")) RegisterTarget<TButtonFormTarget>();
  if (!TButtonFormTarget::Global().Components.FindItem("TButton")) {
    auto c = std::make_unique<TMapComponent>();
    c->Name = "TButton";
    c->ComponentClass = "TRadButton";
    TButtonFormTarget::Global().Components.AddItem(std::move(c));
  }
}

// Records what the command set up and answers as the test says.
struct TExcludeScript {
  bool Ok = true;
  WideString Typed;  // replaces the name when not empty
  WideString Caption, Group, Name;
  bool ReadOnly = false;
  int Shown = 0;
};

class TScriptedExcludeDialog : public IExcludeItemDialog {
 public:
  explicit TScriptedExcludeDialog(TExcludeScript& script) : s_(script) {}
  void SetCaption(const WideString& caption) override { s_.Caption = caption; }
  void SetGroupCaption(const WideString& caption) override { s_.Group = caption; }
  void SetName(const WideString& name) override { s_.Name = name; }
  void SetReadOnly(bool readOnly) override { s_.ReadOnly = readOnly; }
  WideString GetName() const override { return s_.Typed.empty() ? s_.Name : s_.Typed; }
  bool Execute() override {
    ++s_.Shown;
    return s_.Ok;
  }

 private:
  TExcludeScript& s_;
};

class RowExclusionTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterButtonForm();
    options->Settings.AutoRescan = true;
  }

  TButtonFormTarget& AddForm(TDocument& doc) {
    auto owned = std::make_unique<TButtonFormTarget>();
    TButtonFormTarget* target = owned.get();
    target->SetName(u"Form");
    target->SetParent(&doc, std::move(owned));
    doc.Scan();
    return *target;
  }
  // The names of the rows in use.
  static std::vector<std::string> UsedRows(TDocument& doc) {
    std::vector<std::string> names;
    ForEachRow(doc, [&](TRow& row) {
      if (row.GetStatus() != rsUnused) names.push_back(WideToUtf8(row.GetName()));
    });
    return names;
  }
  static TRow* RowNamed(TDocument& doc, const WideString& name) {
    TRow* found = nullptr;
    ForEachRow(doc, [&](TRow& row) {
      if (row.GetName() == name) found = &row;
    });
    return found;
  }
};

TEST_F(RowExclusionTest, OnlyRowsOfAMappedComponentCanBeExcluded) {
  TDocument doc;
  doc.AddLanguageCode("de");
  AddForm(doc);
  TRow* hint = RowNamed(doc, u"Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->CanExcludeComponent());
  EXPECT_TRUE(hint->CanExcludeProperty());
  EXPECT_EQ(hint->ExcludePropertyCaption(), u"Exclude Property \"TButton.Hint\"");

  // A plain target keeps no mappings.
  AddTestTarget(doc, u"Plain", {{u"x", u"Text"}});
  doc.Scan();
  TRow* plain = RowNamed(doc, u"x");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->CanExcludeComponent());
  EXPECT_FALSE(plain->CanExcludeProperty());
  EXPECT_FALSE(plain->ExcludeComponent());
}

TEST_F(RowExclusionTest, CancelledDialogsChangeNothing) {
  TDocument doc;
  doc.AddLanguageCode("de");
  TButtonFormTarget& form = AddForm(doc);
  doc.SetModified(false);
  TExcludeScript script;
  script.Ok = false;
  TScopedDialog<IExcludeItemDialog> dialog([&] { return std::make_unique<TScriptedExcludeDialog>(script); });
  EXPECT_FALSE(RowNamed(doc, u"Hint")->ExcludeComponent());
  EXPECT_FALSE(RowNamed(doc, u"Hint")->ExcludeProperty());
  EXPECT_EQ(script.Shown, 2);
  EXPECT_FALSE(form.Components()->Find("TButton")->Excluded);
  EXPECT_EQ(form.Components()->Find("TButton")->Properties.Count(), 0);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(ui.shown.empty()) << "no rescan was offered";
}

TEST_F(RowExclusionTest, ExcludedPropertyAndComponentLeaveTheRescanAndSurviveSaveAndLoad) {
  const std::string file = Path("forms.gpr");
  {
    TDocument doc;
    doc.AddLanguageCode("de");
    TButtonFormTarget& form = AddForm(doc);
    EXPECT_EQ(UsedRows(doc), (std::vector<std::string>{"Caption", "Hint"}));
    doc.SetModified(false);

    TExcludeScript script;
    TScopedDialog<IExcludeItemDialog> dialog([&] { return std::make_unique<TScriptedExcludeDialog>(script); });
    ui.answers = {true};  // rescan now
    ASSERT_TRUE(RowNamed(doc, u"Hint")->ExcludeProperty());
    EXPECT_EQ(script.Caption, u"Exclude Property");
    EXPECT_EQ(script.Group, u" TButton ");
    EXPECT_EQ(script.Name, u"Hint");
    EXPECT_FALSE(script.ReadOnly);
    EXPECT_TRUE(doc.IsModified());
    const TMapProperty* hint = form.Components()->Find("TButton")->Properties.Find("Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Mode, pmExcluded);
    EXPECT_EQ(UsedRows(doc), std::vector<std::string>{"Caption"});
    // A second exclusion of the same property adds no second entry.
    ui.answers = {false};
    ASSERT_TRUE(RowNamed(doc, u"Hint")->ExcludeProperty());
    EXPECT_EQ(form.Components()->Find("TButton")->Properties.Count(), 1);
    ASSERT_TRUE(doc.SaveToFile(file));
  }
  {
    TDocument doc;
    doc.LoadFromFile(file);
    ASSERT_EQ(doc.GetTargetCount(), 1);
    auto* form = dynamic_cast<TButtonFormTarget*>(doc.GetTarget(0));
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->Components()->Find("TButton"), nullptr);
    EXPECT_NE(form->Components()->Find("TButton")->Properties.Find("Hint"), nullptr);
    doc.Scan();
    EXPECT_EQ(UsedRows(doc), std::vector<std::string>{"Caption"});

    TExcludeScript script;
    TScopedDialog<IExcludeItemDialog> dialog([&] { return std::make_unique<TScriptedExcludeDialog>(script); });
    ui.answers = {true};
    ASSERT_TRUE(RowNamed(doc, u"Caption")->ExcludeComponent());
    EXPECT_EQ(script.Caption, u"Exclude Component");
    EXPECT_EQ(script.Name, u"TButton");
    EXPECT_TRUE(script.ReadOnly);
    EXPECT_TRUE(form->Components()->Find("TButton")->Excluded);
    EXPECT_TRUE(UsedRows(doc).empty());
    ASSERT_TRUE(doc.SaveToFile(file));
  }
  TDocument doc;
  doc.LoadFromFile(file);
  auto* form = dynamic_cast<TButtonFormTarget*>(doc.GetTarget(0));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Components()->Find("TButton")->Excluded);
  doc.Scan();
  EXPECT_TRUE(UsedRows(doc).empty());
}

}  // namespace
}  // namespace gs::testing
