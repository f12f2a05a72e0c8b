// The class lookup of a target's forms against the program's global
// mappings: copies on first use, automatic mapping by class-name tails, hidden
// components inside non-visual parents, and the mapping commands.
#include "formmodel/mapping/component_mapping_lookup.h"

#include <gtest/gtest.h>

#include "formmodel/components/components.h"
#include "formmodel/components/controls.h"
#include "project/document/document.h"
#include "project/options/options.h"
#include "platform/dialog_registry.h"
#include "platform/ui_services.h"

namespace gs::testing {
namespace {

// A target of one form platform.
class TMappingTestTarget : public TRadTarget {
  GS_OBJECT(TMappingTestTarget)
 public:
  TMappingTestTarget() : TMappingTestTarget(1) {}
  // The list is created in the body of this constructor, where platform_ is already set and
  // HasComponents resolves to this class. In a base constructor neither would hold yet.
  explicit TMappingTestTarget(int platform) : platform_(platform) { CreateComponents(); }
  int HasComponents() const override { return platform_; }
  AnsiString GetXliffDataType() const override { return "form"; }
  WideString GetKindName() const override { return u"Mapping test"; }
  int GetFileTypeCount() const override { return 0; }

 private:
  int platform_;
};

class MappingLookupTest : public ::testing::Test {
 protected:
  // The options and the user interface are registered before the document is made, so they are in
  // place for everything a test does with it.
  void SetUp() override {
    RegisterComponentClasses();
    options = std::make_unique<TOptions>(omConsole);
    SetGlobalOptions(options.get());
    SetUserInterface(&ui);
    doc = std::make_unique<TDocument>();
  }
  // Takes things down in reverse: the document goes while options and interface are still
  // registered, and the global pointers are cleared before the objects behind them die with the
  // fixture.
  void TearDown() override {
    doc.reset();
    SetUserInterface(nullptr);
    SetGlobalOptions(nullptr);
  }
  // The document takes over the target, so the returned pointer is good as long as doc lives. The
  // modified flag is cleared because the tests use it to see whether a later lookup changed
  // anything.
  TMappingTestTarget* Target(int platform) {
    auto owned = std::make_unique<TMappingTestTarget>(platform);
    TMappingTestTarget* raw = owned.get();
    // The platform number becomes one digit of the name, as in "Forms1", which works for 0 to 9.
    raw->SetName(u"Forms" + std::u16string(1, static_cast<char16_t>(u'0' + platform)));
    raw->SetParent(doc.get(), std::move(owned));
    doc->SetModified(false);
    return raw;
  }

  TScriptedUserInterface ui;
  std::unique_ptr<TOptions> options;
  std::unique_ptr<TDocument> doc;
};

TEST_F(MappingLookupTest, AGlobalEntryIsCopiedOnceAndItsRulesApply) {
  TMappingTestTarget* target = Target(1);
  ASSERT_NE(target->Components(), nullptr);
  // Starts as true so that the check below proves the lookup writes the flag even when nothing is
  // excluded.
  bool excluded = true;
  EXPECT_EQ(target->GetComponentClass("TQuery", excluded), "TRadVisibleComponent");
  EXPECT_FALSE(excluded);
  EXPECT_TRUE(doc->IsModified());
  const TMapComponent* copy = target->Components()->Find("TQuery");
  ASSERT_NE(copy, nullptr);
  // The target holds an entry of its own with the same content, so later edits in the target do
  // not reach the global list.
  EXPECT_TRUE(copy->IsEqual(*options->Vcl.Mappings().Components.Find("TQuery")));
  // The rules for single properties come along with the copied entry: SQL.Strings is switched off,
  // while its neighbour InsertSQL.Strings is not.
  EXPECT_FALSE(target->IsPropertyLocalized("TQuery", "SQL.Strings"));
  EXPECT_TRUE(target->IsPropertyLocalized("TQuery", "InsertSQL.Strings"));

  doc->SetModified(false);
  // The second lookup finds the copy, so it neither adds an entry nor marks the document as
  // modified.
  EXPECT_EQ(target->GetComponentClass("TQuery", excluded), "TRadVisibleComponent");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(target->Components()->Count(), 1);

  // A global entry that excludes its components.
  options->Vcl.Mappings().Components.Find("TTimer")->Excluded = true;
  // TTimer was not looked up before, so its copy is made now and takes over the flag just set.
  EXPECT_EQ(target->GetComponentClass("TTimer", excluded), "TRadTimer");
  EXPECT_TRUE(excluded);
}

TEST_F(MappingLookupTest, UnknownClassesAreMappedByTheirTails) {
  TMappingTestTarget* vcl = Target(1);
  TMappingTestTarget* net = Target(2);
  struct Case {
    TMappingTestTarget* target;
    const char* className;
    const char* expected;
    bool added;
  };
  // The order of the rows matters, as the entries pile up in the list: TMYRADIOBUTTON adds nothing
  // because TMyRadioButton came before it. Tails do depend on letter case, which is why
  // TOtherradiobutton matches none, and the longer tail wins, so TMyRadioButton does not become a
  // plain button.
  const Case cases[] = {
      {vcl, "TMyFancyListBox", "TRadListBox", true},
      {vcl, "TMyRadioButton", "TRadRadioButton", true},
      {vcl, "TBigButton", "TRadButton", true},
      {vcl, "TOrderQuery", "TRadVisibleComponent", true},
      {vcl, "TOtherradiobutton", "TRadDefaultControl", false},
      {vcl, "TWidget", "TRadDefaultControl", false},
      // The entry of an earlier class is found again, whatever its letter case.
      {vcl, "TMYRADIOBUTTON", "TRadRadioButton", false},
      {net, "Acme.Controls.FancyRadioButton", "TRadRadioButton", true},
      {net, "Acme.Controls.BigButton", "TRadButton", true},
      {net, "Acme.Controls.Gauge", "TRadDefaultControl", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    doc->SetModified(false);
    // Counted anew for each row, since the rows for one target share its list.
    const int before = c.target->Components()->Count();
    bool excluded = true;
    EXPECT_EQ(c.target->GetComponentClass(c.className, excluded), c.expected);
    EXPECT_FALSE(excluded);
    EXPECT_EQ(c.target->Components()->Count(), before + (c.added ? 1 : 0));
    // The document is marked as modified just when an entry was added. Falling back to the default
    // control leaves no trace.
    EXPECT_EQ(doc->IsModified(), c.added);
    if (c.added) {
      const TMapComponent* entry = c.target->Components()->Find(c.className);
      ASSERT_NE(entry, nullptr);
      EXPECT_TRUE(entry->Auto);
      EXPECT_EQ(entry->State, 2);
      EXPECT_STREQ(entry->GetBitmap(), "AutoMapping");
    }
  }

  // Without automatic mapping nothing is added.
  options->Vcl.Mappings().AutoMap = false;
  bool excluded = false;
  // The name ends in ListBox, like the first row of the table, but is no longer matched by its
  // tail.
  EXPECT_EQ(vcl->GetComponentClass("TOtherListBox", excluded), "TRadDefaultControl");
  EXPECT_EQ(vcl->Components()->Find("TOtherListBox"), nullptr);
}

TEST_F(MappingLookupTest, ChildrenOfNonVisualParentsBecomeHiddenComponents) {
  TMappingTestTarget* target = Target(1);
  TRadHiddenComponent hidden;
  TRadVisibleComponent visible;
  TRadBasicControl control;
  struct Case {
    const TGraph* parent;
    const char* className;
    const char* expected;
  };
  // TSomething comes first under a visual parent and without a parent, where no entry is made, and
  // then under a hidden parent, where one is. All rows share one list, so moving that third row up
  // would change what the other two start from.
  const Case cases[] = {
      {&control, "TSomething", "TRadDefaultControl"},
      {nullptr, "TSomething", "TRadDefaultControl"},
      {&hidden, "TSomething", "TRadHiddenComponent"},
      {&visible, "TOtherThing", "TRadHiddenComponent"},
      // A tail still wins inside a non-visual parent.
      {&visible, "TInnerLabel", "TRadLabel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    bool excluded = true;
    EXPECT_EQ(RadComponentClassFor(*target, c.parent, c.className, excluded), c.expected);
  }
  // The three entries are TSomething, TOtherThing and TInnerLabel. The two rows that gave the
  // default control added none.
  EXPECT_TRUE(target->Components()->Find("TSomething")->Auto);
  EXPECT_EQ(target->Components()->Count(), 3);
}

TEST_F(MappingLookupTest, AForcedClassReplacesTheEntrysClass) {
  TMappingTestTarget* target = Target(1);
  bool excluded;
  EXPECT_EQ(target->GetComponentClass("TMyButton", excluded), "TRadButton");
  // The class passed as the third argument overrides the entry that the call above made from the
  // tail, and it is stored for later lookups.
  EXPECT_EQ(target->GetComponentClass("TMyButton", excluded, "TRadMenuItem"), "TRadMenuItem");
  EXPECT_EQ(target->Components()->Find("TMyButton")->ComponentClass, "TRadMenuItem");
  // A forced class for a new name adds a confirmed entry.
  EXPECT_EQ(target->GetComponentClass("TSubItem", excluded, "TRadMenuItem"), "TRadMenuItem");
  EXPECT_FALSE(target->Components()->Find("TSubItem")->Auto);
}

TEST_F(MappingLookupTest, DialogControlsAreAlwaysVisualControls) {
  TMappingTestTarget* target = Target(4);
  // Puts entries straight into the global Windows mappings, which is where a target of platform 4
  // looks, unlike the Vcl ones used for platform 1.
  auto add = [&](const char* name, const char* componentClass) {
    auto entry = std::make_unique<TMapComponent>();
    entry->Name = name;
    entry->ComponentClass = componentClass;
    options->Windows.Mappings().Components.AddItem(std::move(entry));
  };
  add("MyTimer", "TRadHiddenComponent");
  add("MyPanel", "TRadBasicControl");
  bool excluded;
  // The mapping names a hidden component, which a dialog control cannot be, so the default control
  // is given instead. MyPanel is mapped to a visual class and keeps it, and SysFancyThing has no
  // entry at all.
  EXPECT_EQ(target->GetControlClass("MyTimer", excluded), "TRadDefaultControl");
  EXPECT_EQ(target->GetControlClass("MyPanel", excluded), "TRadBasicControl");
  EXPECT_EQ(target->GetControlClass("SysFancyThing", excluded), "TRadDefaultControl");
}

// A project target that was never attached to options (no platform list) has
// no list and maps everything to the default control.
TEST_F(MappingLookupTest, TargetsWithoutFormsHaveNoList) {
  TMappingTestTarget* target = Target(0);
  EXPECT_EQ(target->Components(), nullptr);
  EXPECT_EQ(target->GetRadOptions(), nullptr);
  bool excluded = true;
  // Even TButton, which the global mappings know, gets the default control here. The flag is still
  // written, from true to false.
  EXPECT_EQ(target->GetComponentClass("TButton", excluded), "TRadDefaultControl");
  EXPECT_FALSE(excluded);
  // Without a list a property counts as localized but not as included, so the two questions are
  // not opposites of each other.
  EXPECT_TRUE(target->IsPropertyLocalized("TButton", "Caption"));
  EXPECT_FALSE(target->IsPropertyIncluded("TButton", "Caption"));
  target->EditComponentMapping("TButton");  // nothing to edit, no dialog asked
  EXPECT_FALSE(doc->IsModified());
}

// A scripted Component dialog: records its setup and applies an edit.
class TScriptedComponentDialog : public IMapComponentDialog {
 public:
  // The values are static because the dialog object is made by a factory when the command runs,
  // and the test has no pointer to it.
  static inline TMapComponentDialogSetup Setup;
  static inline std::string LoadedName;
  static inline bool Confirm = true;
  // The entry is changed even when the dialog then reports a cancel. This lets the test see
  // whether the command keeps such an edit away from the target's list.
  bool Execute(const TMapComponentDialogSetup& setup, TMapComponent& entry) override {
    Setup = setup;
    LoadedName = entry.Name;
    entry.Excluded = true;
    return Confirm;
  }
};

TEST_F(MappingLookupTest, MapComponentEditsOneEntry) {
  // The scripted dialog stands in for the interface as long as this object lives, so the commands
  // below open no window.
  TScopedDialog<IMapComponentDialog> scoped([] { return std::make_unique<TScriptedComponentDialog>(); });
  TMappingTestTarget* target = Target(1);
  bool excluded;
  // The lookup makes the target's own entry, so the command edits an existing one. The flag is
  // cleared next, because adding that entry marked the document.
  target->GetComponentClass("TButton", excluded);
  doc->SetModified(false);

  TScriptedComponentDialog::Confirm = false;
  target->EditComponentMapping("TButton");
  EXPECT_EQ(TScriptedComponentDialog::Setup.Caption, u"Component Mapping");
  EXPECT_FALSE(TScriptedComponentDialog::Setup.NameEnabled);
  // The class has a global entry: the Default button restores it, the class
  // stays as it is.
  EXPECT_EQ(TScriptedComponentDialog::Setup.Reference, options->Vcl.Mappings().Components.Find("TButton"));
  // The class is locked for a name that the global mappings know. TNewThing further down has no
  // global entry, so its class can be chosen and its reference is null.
  EXPECT_FALSE(TScriptedComponentDialog::Setup.ClassEnabled);
  EXPECT_EQ(TScriptedComponentDialog::Setup.Options, &options->Vcl);
  EXPECT_FALSE(target->Components()->Find("TButton")->Excluded);  // cancelled
  EXPECT_FALSE(doc->IsModified());

  TScriptedComponentDialog::Confirm = true;
  target->EditComponentMapping("TButton");
  EXPECT_TRUE(target->Components()->Find("TButton")->Excluded);
  EXPECT_TRUE(doc->IsModified());
  // Confirming changes the target's own entry. The global one it was copied from must stay as it
  // was.
  EXPECT_FALSE(options->Vcl.Mappings().Components.Find("TButton")->Excluded);

  // A class without an entry gets a new one with its name.
  target->EditComponentMapping("TNewThing");
  EXPECT_EQ(TScriptedComponentDialog::LoadedName, "TNewThing");
  EXPECT_EQ(TScriptedComponentDialog::Setup.Reference, nullptr);
  EXPECT_TRUE(TScriptedComponentDialog::Setup.ClassEnabled);
  ASSERT_NE(target->Components()->Find("TNewThing"), nullptr);
  EXPECT_TRUE(target->Components()->Find("TNewThing")->Excluded);
}

// A scripted Components dialog: removes the first entry when told to.
class TScriptedComponentsDialog : public IMapComponentsDialog {
 public:
  static inline bool Change = false;
  static inline const TRadMappings* Reference = nullptr;
  // Confirms even when nothing was removed, so the command has to find out for itself whether the
  // list has changed.
  bool Execute(TMapComponents& list, TRadOptions&, const TRadMappings* reference) override {
    Reference = reference;
    if (Change && list.Count() > 0) list.Delete(0);
    return true;
  }
};

TEST_F(MappingLookupTest, TheComponentsCommandMarksOnlyRealChanges) {
  TScopedDialog<IMapComponentsDialog> scoped([] { return std::make_unique<TScriptedComponentsDialog>(); });
  TMappingTestTarget* target = Target(1);
  bool excluded;
  target->GetComponentClass("TButton", excluded);
  doc->SetModified(false);

  TScriptedComponentsDialog::Change = false;
  // Confirmed without a change: the document stays unmodified and the user is asked nothing.
  target->EditComponents();
  EXPECT_EQ(TScriptedComponentsDialog::Reference, &options->Vcl.Mappings());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(ui.shown.empty());

  TScriptedComponentsDialog::Change = true;
  // The answer must be queued before the command runs, because the question is asked while it is
  // running.
  ui.answers.push_back(false);  // no rescan now
  target->EditComponents();
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(target->Components()->Count(), 0);
  // Exactly one question was asked over both runs, and it belongs to the second one. The check
  // stops the test here on failure, since the next line reads the first element.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "question");
}

}  // namespace
}  // namespace gs::testing
