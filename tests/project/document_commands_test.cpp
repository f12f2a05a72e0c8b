#include "project/document/document_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "document_double.h"
#include "document_test_support.h"
#include "foundation/fonts.h"
#include "foundation/xml_document.h"
#include "project/document/tree_dialogs.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

class DocumentCommandsTest : public DocumentTest {
 protected:
  struct TEvent : TUndoEvent {
    WideString GetCaption() const override { return u"e"; }
    void Undo() override {}
    void Redo() override {}
  };

  // A project with one language and three scanned targets.
  void MakeProject(TDocument& doc) {
    doc.AddLanguageCode("de");
    doc.SetCurrentLanguage(0);
    AddTestTarget(doc, u"A", {{u"a1", u"Apple"}});
    AddTestTarget(doc, u"B", {{u"b1", u"Banana"}});
    AddTestTarget(doc, u"C", {{u"c1", u"Cherry"}, {u"c2", u"Cake"}});
    doc.Scan();
    doc.UndoStack().Push(std::make_unique<TEvent>());
    doc.SetModified(false);
  }

  static std::vector<WideString> TargetNames(const TDocument& doc) {
    std::vector<WideString> names;
    for (int i = 0; i < doc.GetTargetCount(); ++i) names.push_back(doc.GetTarget(i)->GetName());
    return names;
  }
};

// ---------------------------------------------------------------------------
// Targets dialog

// Copies the project's languages and targets into its own document, as the
// real dialog does, and lets the test edit them there.
class TScriptedTargetsDialog : public ITargetsDialog {
 public:
  explicit TScriptedTargetsDialog(std::function<bool(TDocument&)> edit) : edit_(std::move(edit)) {}
  void Load(const TDocument& document) override {
    own_.CopyLanguages(document);
    for (int i = 0; i < document.GetTargetCount(); ++i) {
      const TTarget* target = document.GetTarget(i);
      std::unique_ptr<TTarget> copy = TTargetFactory::Instance()->FindClass(target->ClassName())->Create();
      copy->Assign(*target);
      TTarget* raw = copy.get();
      raw->SetParent(&own_, std::move(copy));
    }
  }
  bool Execute() override { return edit_(own_); }
  TDocument& GetDocument() override { return own_; }

 private:
  TDocument own_;
  std::function<bool(TDocument&)> edit_;
};

TEST_F(DocumentCommandsTest, EditTargetsDeletesAddsAndUpdatesInPlace) {
  TDocument doc;
  MakeProject(doc);
  TTarget* c = doc.FindTargetByName(u"C");
  const int live = LiveTestTargets();
  std::vector<int> keysSeen;
  TScopedDialog<ITargetsDialog> dialog([&] {
    return std::make_unique<TScriptedTargetsDialog>([&](TDocument& own) {
      for (int i = 0; i < own.GetTargetCount(); ++i) keysSeen.push_back(own.GetTarget(i)->GetEditKey());
      own.DeleteTarget(own.FindTargetByName(u"B")->GetIndex());
      TTarget* copyOfC = own.FindTargetByName(u"C");
      copyOfC->SetName(u"Cz");
      copyOfC->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("fr"));
      auto added = std::make_unique<TDocTestTarget>();
      added->SetName(u"D");
      added->Strings = {{u"d1", u"Date"}};
      TDocTestTarget* raw = added.get();
      raw->SetParent(&own, std::move(added));
      return true;
    });
  });

  ASSERT_TRUE(doc.EditTargets());
  EXPECT_EQ(keysSeen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(TargetNames(doc), (std::vector<WideString>{u"A", u"Cz", u"D"}));
  // The modified target is the same object with its scanned rows; it took
  // the name and the settings of the copy.
  EXPECT_EQ(doc.FindTargetByName(u"Cz"), c);
  EXPECT_EQ(c->GetRowCount(), 2);
  EXPECT_EQ(c->NativeLanguage().GetFullLocaleCode(), "fr");
  // The new target was scanned in the project.
  TTarget* d = doc.FindTargetByName(u"D");
  EXPECT_EQ(d->GetDocument(), &doc);
  EXPECT_EQ(d->GetRowCount(), 1);
  for (int i = 0; i < doc.GetTargetCount(); ++i) EXPECT_EQ(doc.GetTarget(i)->GetIndex(), i);
  EXPECT_EQ(LiveTestTargets(), live);  // B freed, D added; the dialog's copies are gone
  EXPECT_EQ(doc.UndoStack().Count(), 0);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.IsUpdating());
}

TEST_F(DocumentCommandsTest, EditTargetsCancelChangesNothing) {
  TDocument doc;
  MakeProject(doc);
  TScopedDialog<ITargetsDialog> dialog([] {
    return std::make_unique<TScriptedTargetsDialog>([](TDocument& own) {
      own.DeleteTarget(0);
      return false;
    });
  });
  EXPECT_FALSE(doc.EditTargets());
  EXPECT_EQ(TargetNames(doc), (std::vector<WideString>{u"A", u"B", u"C"}));
  EXPECT_EQ(doc.UndoStack().Count(), 1);
  EXPECT_FALSE(doc.IsModified());
}

// ---------------------------------------------------------------------------
// Add Target and the new-target wizard

struct TSelectScript {
  bool Ok = true;
  TTargetClass Preselected = nullptr;
  TTargetClass Choice = nullptr;
};

class TScriptedSelectTargetDialog : public ISelectTargetDialog {
 public:
  explicit TScriptedSelectTargetDialog(TSelectScript& script) : s_(script) {}
  void Preselect(TTargetClass targetClass) override { s_.Preselected = targetClass; }
  bool Execute() override { return s_.Ok; }
  TTargetClass GetSelected() const override { return s_.Choice; }

 private:
  TSelectScript& s_;
};

struct TPropertiesScript {
  bool Ok = true;
  const TDocument* LoadedIn = nullptr;
  int LanguagesSeen = -1;
  AnsiString NativeSeen;
};

class TScriptedTargetProperties : public INodeDialog {
 public:
  explicit TScriptedTargetProperties(TPropertiesScript& script) : s_(script) {}
  WideString GetCaption() const override { return u"Target Properties"; }
  void Load(const TNode& node) override {
    s_.LoadedIn = node.GetDocument();
    s_.LanguagesSeen = node.GetDocument()->GetLanguageCount();
    s_.NativeSeen = node.AsTarget()->NativeLanguage().GetFullLocaleCode();
  }
  bool Execute() override { return s_.Ok; }
  void Apply(TNode& node) override {
    node.SetName(u"Added");
    static_cast<TDocTestTarget&>(node).Strings = {{u"x", u"Xylophone"}};
  }

 private:
  TPropertiesScript& s_;
};

TEST_F(DocumentCommandsTest, AddTargetDialogEditsTheNewTargetInAScratchDocument) {
  options->Languages.Native = u"fi";
  struct Case {
    const char* name;
    bool selectOk, propertiesOk, added;
  } cases[] = {
      {"both OK", true, true, true},
      {"properties cancelled", true, false, false},
      {"kind not chosen", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDocument doc;
    MakeProject(doc);
    const int live = LiveTestTargets();
    TSelectScript select{c.selectOk, nullptr, TargetClassOf<TDocOtherTarget>()};
    TPropertiesScript properties;
    properties.Ok = c.propertiesOk;
    TScopedDialog<ISelectTargetDialog> selectDialog(
        [&] { return std::make_unique<TScriptedSelectTargetDialog>(select); });
    TScopedDialog<INodeDialog> propertiesDialog(
        [&] { return std::make_unique<TScriptedTargetProperties>(properties); }, "TDocOtherTargetDialog");

    EXPECT_EQ(doc.AddTargetDialog(true), c.added);
    EXPECT_EQ(select.Preselected, TTargetFactory::Instance()->FindClass(TDocTestTarget::StaticClassName()));
    if (c.selectOk) {
      EXPECT_NE(properties.LoadedIn, nullptr);
      EXPECT_NE(properties.LoadedIn, &doc);
      EXPECT_EQ(properties.LanguagesSeen, 1);
      EXPECT_EQ(properties.NativeSeen, "fi");
    }
    if (c.added) {
      TTarget* added = doc.FindTargetByName(u"Added");
      ASSERT_NE(added, nullptr);
      EXPECT_STREQ(added->ClassName(), TDocOtherTarget::StaticClassName());
      EXPECT_EQ(added->GetDocument(), &doc);
      EXPECT_EQ(added->GetRowCount(), 1);  // scanned
      EXPECT_EQ(LiveTestTargets(), live + 1);
    } else {
      EXPECT_EQ(doc.GetTargetCount(), 3);
      EXPECT_EQ(LiveTestTargets(), live);  // the unused target was freed with its document
    }
  }
}

struct TWizardScript {
  bool Ok = true;
  std::string FileName;
  TDocument* Document = nullptr;
  std::vector<AnsiString> Languages;
  bool BusyDuringRun = false;
};

class TScriptedProjectWizard : public IProjectWizard {
 public:
  explicit TScriptedProjectWizard(TWizardScript& script) : s_(script) {}
  void SetFileName(const std::string& fileName) override { s_.FileName = fileName; }
  void SetDocument(TDocument& document) override { s_.Document = &document; }
  void AddLanguage(const TLanguage& language) override { s_.Languages.push_back(language.GetFullLocaleCode()); }
  bool Execute() override {
    s_.BusyDuringRun = dynamic_cast<TScriptedUserInterface&>(UserInterface()).busy;
    return s_.Ok;
  }
  std::vector<std::unique_ptr<TTarget>> TakeTargets() override {
    std::vector<std::unique_ptr<TTarget>> targets;
    for (const char16_t* name : {u"Zeta", u"Alpha"}) {
      auto target = std::make_unique<TDocTestTarget>();
      target->SetName(name);
      target->Strings = {{u"s", name}};
      targets.push_back(std::move(target));
    }
    return targets;
  }

 private:
  TWizardScript& s_;
};

TEST_F(DocumentCommandsTest, NewTargetWizardInsertsTheTargetsInTheWizardsOrder) {
  SetGlobalTask(nullptr);  // the cursor then goes straight to the user interface
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    TDocument doc;
    doc.AddLanguageCode("de");
    doc.AddLanguageCode("fr");
    doc.SetFileName(Path("p.gpr"));
    std::vector<WideString> added;
    doc.OnTargetAdded = [&](TTarget& t) { added.push_back(t.GetName()); };
    TWizardScript script;
    script.Ok = ok;
    TScopedDialog<IProjectWizard> wizard([&] { return std::make_unique<TScriptedProjectWizard>(script); });

    doc.NewTargetWizard(true);
    EXPECT_EQ(script.FileName, Path("p.gpr"));
    EXPECT_EQ(script.Document, &doc);
    EXPECT_EQ(script.Languages, (std::vector<AnsiString>{"de", "fr"}));
    EXPECT_TRUE(script.BusyDuringRun);
    EXPECT_FALSE(ui.busy);
    if (ok) {
      EXPECT_EQ(added, (std::vector<WideString>{u"Zeta", u"Alpha"}));
      ASSERT_EQ(doc.GetTargetCount(), 2);
      EXPECT_EQ(doc.FindTargetByName(u"Zeta")->GetRowCount(), 1);
    } else {
      EXPECT_TRUE(added.empty());
      EXPECT_EQ(doc.GetTargetCount(), 0);
    }
  }
}

TEST_F(DocumentCommandsTest, PopupMenuOffersTheTargetCommandsUnlessExchanged) {
  TDocument doc;
  MakeProject(doc);
  TFakeView view;
  doc.SetView(&view);
  auto captionsAfterNodeMenu = [&] {
    TRecordingMenu menu;
    doc.BuildPopupMenu(menu);
    std::vector<WideString> all = menu.Captions();
    auto last = std::find(all.rbegin(), all.rend(), u"-");
    return std::vector<WideString>(last.base(), all.end());
  };
  view.Selected = &doc;
  EXPECT_EQ(captionsAfterNodeMenu(), (std::vector<WideString>{u"New Target...", u"Add Target..."}));
  view.Selected = doc.GetTarget(1);
  EXPECT_EQ(captionsAfterNodeMenu(), (std::vector<WideString>{u"New Target...", u"Add Target...", u"Remove Target"}));
  doc.SetExchanged(true);
  EXPECT_TRUE(captionsAfterNodeMenu().empty());
  doc.SetView(nullptr);
}

// ---------------------------------------------------------------------------
// Exclusion dialogs

class TScriptedContextsDialog : public IExcludedContextsDialog {
 public:
  static inline bool Ok = true;
  static inline std::vector<WideString> Edited;
  static inline std::vector<WideString> Loaded;
  void Load(const TDocument& document) override { Loaded = document.ExcludedContexts(); }
  bool Execute() override { return Ok; }
  std::vector<WideString> GetContexts() const override { return Edited; }
};

class TScriptedNativesDialog : public IExcludedNativesDialog {
 public:
  static inline bool Ok = true;
  void Load(const TDocument& document) override { natives_.Assign(document.ExcludedNatives()); }
  bool Execute() override {
    natives_.AddString(u"OK");
    return Ok;
  }
  const TFieldList& GetNatives() const override { return natives_; }

 private:
  TFieldList natives_;
};

class TScriptedValidationsDialog : public IExcludedValidationsDialog {
 public:
  void Load(const TDocument& document) override { list_.Assign(document.ExcludedValidations()); }
  bool Execute() override {
    list_.AddNew("TSpellValidation", u"Form.Button", u"Ok");
    return true;
  }
  const TExcludedValidationList& GetValidations() const override { return list_; }

 private:
  TExcludedValidationList list_;
};

TEST_F(DocumentCommandsTest, ExcludedContextsAreStoredSortedAndARescanIsOffered) {
  TScopedDialog<IExcludedContextsDialog> dialog([] { return std::make_unique<TScriptedContextsDialog>(); });
  TDocument doc;
  doc.AddExcludedContext(u"Old");
  int changes = 0;
  doc.OnChange = [&](TDocument&) { ++changes; };

  TScriptedContextsDialog::Ok = false;
  TScriptedContextsDialog::Edited = {u"X"};
  EXPECT_FALSE(doc.EditExcludedContexts());
  EXPECT_EQ(doc.ExcludedContexts(), (std::vector<WideString>{u"Old"}));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(ui.shown.empty());

  TScriptedContextsDialog::Ok = true;
  TScriptedContextsDialog::Edited = {u"Main.Title", u"About.Caption", u"Main.Title"};
  EXPECT_TRUE(doc.EditExcludedContexts());
  EXPECT_EQ(TScriptedContextsDialog::Loaded, (std::vector<WideString>{u"Old"}));
  EXPECT_EQ(doc.ExcludedContexts(), (std::vector<WideString>{u"About.Caption", u"Main.Title"}));
  EXPECT_TRUE(doc.IsContextExcluded(u"Main.Title"));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_GE(changes, 1);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "question");
  EXPECT_EQ(ui.shown[0].message, LoadResString(SAskRescan));
}

TEST_F(DocumentCommandsTest, ExcludedNativesAndValidationsTakeTheEditedLists) {
  TScopedDialog<IExcludedNativesDialog> natives([] { return std::make_unique<TScriptedNativesDialog>(); });
  TScopedDialog<IExcludedValidationsDialog> validations(
      [] { return std::make_unique<TScriptedValidationsDialog>(); });
  options->Settings.AutoRescan = false;
  TDocument doc;
  doc.ExcludedNatives().AddString(u"Cancel");
  EXPECT_TRUE(doc.EditExcludedNatives());
  ASSERT_EQ(doc.ExcludedNatives().Count(), 2);
  EXPECT_NE(doc.ExcludedNatives().FindByText(u"OK"), nullptr);
  EXPECT_NE(doc.ExcludedNatives().FindByText(u"Cancel"), nullptr);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(ui.shown.empty());  // autorescan off: no question

  doc.SetModified(false);
  EXPECT_TRUE(doc.EditExcludedValidations());
  ASSERT_EQ(doc.ExcludedValidations().Count(), 1);
  EXPECT_NE(doc.ExcludedValidations().Find("TSpellValidation", u"Form.Button"), nullptr);
  EXPECT_TRUE(doc.IsModified());
}

// ---------------------------------------------------------------------------
// Language properties

struct TLanguageScript {
  bool Ok = true;
  WideString FontName;
  double FontSize = 0;
  std::vector<AnsiString> Listed;
  AnsiString Selected;
  std::function<void(TLanguage&)> Edit;
};

class TScriptedLanguageDialog : public ILanguageDialog {
 public:
  explicit TScriptedLanguageDialog(TLanguageScript& script) : s_(script) {}
  void SetFont(const WideString& name, double size) override {
    s_.FontName = name;
    s_.FontSize = size;
  }
  void AddLanguage(const TLanguage& language) override { s_.Listed.push_back(language.GetFullLocaleCode()); }
  void Select(const TLanguage& language) override { s_.Selected = language.GetFullLocaleCode(); }
  bool Execute() override { return s_.Ok; }
  void Store(TLanguage& language) override {
    if (s_.Edit) s_.Edit(language);
  }

 private:
  TLanguageScript& s_;
};

TEST_F(DocumentCommandsTest, LanguagePropertiesUpdateThePseudoTranslationWhenTheTestTypeChanges) {
  TDocument doc;
  MakeProject(doc);
  doc.AddLanguageCode("fr");
  doc.SetModified(false);
  TLanguageScript script;
  TScopedDialog<ILanguageDialog> dialog([&] { return std::make_unique<TScriptedLanguageDialog>(script); });
  auto pseudoRows = [&] {
    int count = 0;
    ForEachRow(doc, [&](TRow& row) {
      TTranslation* t = row.GetTranslation(0);
      if (t->IsTest() && !t->IsValueEmpty()) ++count;
      EXPECT_FALSE(row.GetTranslation(1)->IsTest());  // other languages stay as they were
    });
    return count;
  };
  const int nodes = doc.TotalNodeCount() + 1;

  TGsFont font;
  font.Name = u"Noto Sans";
  font.Size = 9;
  script.Edit = [](TLanguage& language) { language.Test.Type = ttPseudo; };
  ASSERT_TRUE(doc.EditLanguageProperties(&font));
  EXPECT_EQ(script.FontName, u"Noto Sans");
  EXPECT_EQ(script.FontSize, 9);
  EXPECT_EQ(script.Listed, (std::vector<AnsiString>{"de", "fr"}));
  EXPECT_EQ(script.Selected, "de");
  EXPECT_EQ(pseudoRows(), 4);
  EXPECT_TRUE(doc.GetLanguage(0)->Pseudo);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(task.GetTitle(), LoadResString(SUpdatePseudoTask));
  EXPECT_EQ(task.GetMax(), 2 * nodes);

  // Back to no test: the pseudo translations go, in one pass.
  doc.SetModified(false);
  script.Edit = [](TLanguage& language) { language.Test.Type = ttNone; };
  ASSERT_TRUE(doc.EditLanguageProperties(nullptr));
  EXPECT_EQ(pseudoRows(), 0);
  EXPECT_FALSE(doc.GetLanguage(0)->Pseudo);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(task.GetMax(), nodes);
}

TEST_F(DocumentCommandsTest, LanguagePropertiesWithoutATestChangeOnlyMarkModified) {
  TDocument doc;
  MakeProject(doc);
  TLanguageScript script;
  TScopedDialog<ILanguageDialog> dialog([&] { return std::make_unique<TScriptedLanguageDialog>(script); });

  struct Case {
    const char* name;
    bool ok;
    std::function<void(TLanguage&)> edit;
    bool result, modified;
  } cases[] = {
      {"cancel", false, [](TLanguage& l) { l.Test.Type = ttCover; }, false, false},
      {"OK without a change", true, nullptr, true, false},
      {"OK with a new code page", true, [](TLanguage& l) { l.CodePage = 1250; }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.SetModified(false);
    const int lines = task.GetLineCount();
    script.Ok = c.ok;
    script.Edit = c.edit;
    EXPECT_EQ(doc.EditLanguageProperties(nullptr), c.result);
    EXPECT_EQ(doc.IsModified(), c.modified);
    EXPECT_EQ(doc.GetLanguage(0)->Test.Type, ttNone);
    EXPECT_EQ(task.GetLineCount(), lines);  // no task ran
  }
  EXPECT_EQ(script.FontName, u"");  // no font given
}

// ---------------------------------------------------------------------------
// Running the localized output

class TRunTarget : public TDocTestTarget {
  GS_OBJECT(TRunTarget)
 public:
  double LocalizedDate = 0;
  int Runs = 0;
  double GetLocalizedDate() const override { return LocalizedDate; }
  void RunLocalized() override { ++Runs; }
};

TEST_F(DocumentCommandsTest, RunLocalizedOnAnUnsavedProjectOnlyInforms) {
  TDocument doc;
  doc.AddLanguageCode("de");
  auto owned = std::make_unique<TRunTarget>();
  owned->SetName(u"App");
  TRunTarget* target = owned.get();
  target->SetParent(&doc, std::move(owned));

  doc.RunLocalized();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "information");
  EXPECT_EQ(ui.shown[0].message, LoadResString(SSaveBeforeRun));
  EXPECT_EQ(target->Runs, 0);
  EXPECT_TRUE(BuildJournal().empty());
}

TEST_F(DocumentCommandsTest, RunLocalizedSavesAndBuildsAsTheOptionsSay) {
  struct Case {
    const char* name;
    bool autoSave, autoBuild;
    double localizedDate;  // relative to the project file's date
    bool saved, built;
  } cases[] = {
      {"save and build an old output", true, true, -1, true, true},
      {"a newer output is not built", true, true, +1, true, false},
      {"no autosave, no autobuild", false, false, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildJournal().clear();
    options->Settings.AutoSave = c.autoSave;
    options->Settings.AutoBuild = c.autoBuild;
    TDocument doc;
    doc.AddLanguageCode("de");
    doc.SetCurrentLanguage(0);
    auto owned = std::make_unique<TRunTarget>();
    owned->SetName(u"App");
    TRunTarget* target = owned.get();
    target->SetParent(&doc, std::move(owned));
    const std::string file = Path(std::string(c.name).substr(0, 4) + ".gpr");
    ASSERT_TRUE(doc.SaveToFile(file));
    target->LocalizedDate = GetFileDateTime(file, true) + c.localizedDate;
    doc.Modified();

    doc.RunLocalized();
    EXPECT_EQ(doc.IsModified(), !c.saved);
    EXPECT_EQ(BuildJournal().size(), c.built ? 1u : 0u);
    if (c.built) {
      EXPECT_EQ(BuildJournal()[0], "App 0 0");
    }
    EXPECT_EQ(target->Runs, 1);
    EXPECT_TRUE(ui.shown.empty());
  }
}

// ---------------------------------------------------------------------------
// Printing

class TPrintingView : public TFakeView, public IPrintableGrid {
 public:
  int Options = -1;
  void PrintRows(IPagePrinter& printer, int options) override {
    Options = options;
    TRect page = printer.PageRect();
    printer.Canvas().TextOut(page.Left, page.Top, u"Row 1");
    printer.NewPage();
    printer.Canvas().TextOut(page.Left, page.Top, u"Row 2");
  }
};

class TScriptedPrinter : public IPagePrinter {
 public:
  static inline bool Ok = true;
  static inline std::vector<std::string> Lines;
  static inline int Pages = 0;
  bool PrintWithDialog() override {
    if (!Ok) return false;
    Pages = 1;
    if (OnPrint) OnPrint(*this);
    Lines = canvas_.Lines;
    return true;
  }
  TCanvas& Canvas() override { return canvas_; }
  TRect PageRect() const override { return TRect{50, 50, 800, 1100}; }
  void NewPage() override {
    ++Pages;
    canvas_.Lines.push_back("page");
  }

 private:
  TRecordingCanvas canvas_;
};

TEST_F(DocumentCommandsTest, PrintPrintsTheGridThroughThePrinterOnOk) {
  TScopedDialog<IPagePrinter> printer([] { return std::make_unique<TScriptedPrinter>(); });
  TDocument doc;
  EXPECT_FALSE(doc.Print());  // no view, no grid

  TPrintingView view;
  doc.SetView(&view);
  TScriptedPrinter::Ok = false;
  TScriptedPrinter::Lines.clear();
  EXPECT_FALSE(doc.Print());
  EXPECT_EQ(view.Options, -1);

  TScriptedPrinter::Ok = true;
  EXPECT_TRUE(doc.Print());
  EXPECT_EQ(view.Options, 3);
  EXPECT_EQ(TScriptedPrinter::Pages, 2);
  ASSERT_EQ(TScriptedPrinter::Lines.size(), 3u);
  EXPECT_NE(TScriptedPrinter::Lines[0].find("TextOut 50,50 \"Row 1\""), std::string::npos);
  EXPECT_EQ(TScriptedPrinter::Lines[1], "page");
  EXPECT_NE(TScriptedPrinter::Lines[2].find("\"Row 2\""), std::string::npos);
  doc.SetView(nullptr);
}

// ---------------------------------------------------------------------------
// Fonts and new projects

TEST_F(DocumentCommandsTest, MarkChangedFontsMarksTheChangedFontsOfTheProjectScripts) {
  TDocument doc;
  for (const char* code : {"de", "ru", "fr"}) doc.AddLanguageCode(code);
  const TGsScriptIndex latin = doc.GetLanguage(0)->GetScript();
  const TGsScriptIndex cyrillic = doc.GetLanguage(1)->GetScript();
  ASSERT_NE(latin, cyrillic);
  TGsScriptIndex unused = kScriptLatin;
  for (int s = 1; s < kScriptCount; ++s)
    if (s != latin && s != cyrillic) {
      unused = static_cast<TGsScriptIndex>(s);
      break;
    }

  TPurposeFonts fonts(fpDisplay);  // every font starts marked changed
  fonts.GetFont(cyrillic)->Name = u"Changed Cyrillic";
  fonts.GetFont(unused)->Name = u"Changed but unused";
  doc.MarkChangedFonts(fonts);
  for (int s = 0; s < kScriptCount; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(fonts.GetFont(static_cast<TGsScriptIndex>(s))->Changed, s == cyrillic);
  }
}

class TCountingTarget : public TDocTestTarget {
  GS_OBJECT(TCountingTarget)
 public:
  int FileNameHooks = 0;
  void FileNameChanged() override { ++FileNameHooks; }
};

class TTestTemplate : public ITargetTemplate {
 public:
  explicit TTestTemplate(const char16_t* name) : name_(name) {}
  TTarget* CreateTarget(TDocument& document) override {
    if (!name_) return nullptr;
    auto target = std::make_unique<TCountingTarget>();
    target->SetName(name_);
    target->Strings = {{u"s", name_}};
    TTarget* raw = target.get();
    raw->SetParent(&document, std::move(target));
    return raw;
  }

 private:
  const char16_t* name_;
};

TEST_F(DocumentCommandsTest, NewProjectCreatesTheTemplateTargetsAndScansThem) {
  options->Languages.Languages = {u"de", u"fr"};
  TTemplates& templates = options->Templates;
  templates.Add(std::make_unique<TTestTemplate>(u"First"));
  templates.Add(std::make_unique<TTestTemplate>(nullptr));  // makes none
  templates.Add(std::make_unique<TTestTemplate>(u"Second"));
  TDocument doc;
  doc.InitNew();
  templates.Clear();

  EXPECT_EQ(doc.GetLanguageCount(), 2);
  ASSERT_EQ(TargetNames(doc), (std::vector<WideString>{u"First", u"Second"}));
  for (int i = 0; i < 2; ++i) {
    auto* target = static_cast<TCountingTarget*>(doc.GetTarget(i));
    EXPECT_EQ(target->FileNameHooks, 1);
    ASSERT_EQ(target->GetRowCount(), 1);
    EXPECT_EQ(target->GetRow(0)->GetTranslationCount(), 2);
  }
}

}  // namespace
}  // namespace gs::testing
