/*
 * Checks how dialogs are found by interface and name, and how the clipboard behind an interface is
 * exchanged. Code asks a registry for a dialog interface, and the factory registered under that
 * interface and name builds a new object for each request; a missing one raises
 * EDialogNotAvailable. Dialogs() and Clipboard() are shared by the process, so the tests that
 * touch them put them back before they end.
 */
#include "platform/dialog_registry.h"

#include <gtest/gtest.h>

#include "platform/unicode.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

class IAskName {
 public:
  // This name is used when the caller gives none, and it is the one that appears in the error
  // message.
  static constexpr const char* kDialogName = "TAskNameDialog";
  virtual ~IAskName() = default;
  virtual WideString Name() = 0;
};

// Nothing registers this interface, so it shows that a lookup doesn't cross over from IAskName.
class IOther {
 public:
  static constexpr const char* kDialogName = "TOtherDialog";
  virtual ~IOther() = default;
};

class TFixedName : public IAskName {
 public:
  explicit TFixedName(WideString name) : name_(std::move(name)) {}
  WideString Name() override { return name_; }

 private:
  WideString name_;
};

TEST(DialogRegistryTest, FactoriesAreKeptPerInterfaceAndName) {
  TDialogRegistry registry;
  EXPECT_FALSE(registry.IsAvailable<IAskName>());
  // TryCreate answers a missing dialog with null, where Create throws.
  EXPECT_EQ(registry.TryCreate<IAskName>(), nullptr);

  // Counts factory runs, which tells two dialogs from one handed out twice.
  int created = 0;
  registry.Register<IAskName>([&created] {
    ++created;
    return std::make_unique<TFixedName>(u"plain");
  });
  // A second entry for the same interface; the two names live side by side.
  registry.RegisterNamed<IAskName>("TNodeDialog", [] { return std::make_unique<TFixedName>(u"node"); });

  // Each use gets a dialog of its own.
  EXPECT_EQ(registry.Create<IAskName>()->Name(), u"plain");
  EXPECT_EQ(registry.Create<IAskName>()->Name(), u"plain");
  EXPECT_EQ(created, 2);
  EXPECT_EQ(registry.Create<IAskName>("TNodeDialog")->Name(), u"node");
  // Another interface or an unknown name finds nothing.
  EXPECT_FALSE(registry.IsAvailable<IOther>());
  EXPECT_FALSE(registry.IsAvailable<IAskName>("TFolderDialog"));

  // Without a name this removes only the default entry, so "TNodeDialog" has to survive it.
  registry.Unregister<IAskName>();
  EXPECT_FALSE(registry.IsAvailable<IAskName>());
  EXPECT_TRUE(registry.IsAvailable<IAskName>("TNodeDialog"));
  // An empty factory removes the entry.
  registry.RegisterNamed<IAskName>("TNodeDialog", {});
  EXPECT_FALSE(registry.IsAvailable<IAskName>("TNodeDialog"));
}

TEST(DialogRegistryTest, AMissingDialogIsReportedByItsName) {
  TDialogRegistry registry;
  struct Case {
    std::string name;
    std::string expected;
  };
  // An empty name falls back to the interface's kDialogName, while a given name is reported as it
  // stands.
  const Case cases[] = {
      {"", "The dialog \"TAskNameDialog\" is not available on this system"},
      {"TCustomNodeDialog", "The dialog \"TCustomNodeDialog\" is not available on this system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (auto e = testing_tools::ExpectThrows<EDialogNotAvailable>([&] { registry.Create<IAskName>(c.name); }, "no exception")) {
      EXPECT_EQ(std::string(e->what()), c.expected);
    }
  }
  // A factory that gives no dialog counts as missing.
  registry.Register<IAskName>([] { return std::unique_ptr<IAskName>(); });
  // Create checks the factory's result as well, so callers needn't test for null.
  EXPECT_THROW(registry.Create<IAskName>(), EDialogNotAvailable);
}

TEST(DialogRegistryTest, ScopedRegistrationsNestAndRestore) {
  // Clears the shared registry first, so that the last check finds nothing to fall back to.
  Dialogs().Unregister<IAskName>();
  {
    TScopedDialog<IAskName> outer([] { return std::make_unique<TFixedName>(u"outer"); });
    {
      TScopedDialog<IAskName> inner([] { return std::make_unique<TFixedName>(u"inner"); });
      // The inner registration covers the outer one under the same name, and its end brings the
      // outer one back. This works because the scopes close in reverse order.
      EXPECT_EQ(Dialogs().Create<IAskName>()->Name(), u"inner");
    }
    EXPECT_EQ(Dialogs().Create<IAskName>()->Name(), u"outer");
  }
  EXPECT_FALSE(Dialogs().IsAvailable<IAskName>());
}

TEST(MemoryClipboardTest, TextFormsAndNamedFormats) {
  TMemoryClipboard clipboard;
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_EQ(clipboard.GetAsWideText(), u"");

  // Empty texts put nothing.
  clipboard.SetAsWideText(u"");
  clipboard.SetAsText("");
  // Empty texts were set in both forms, and the clipboard still counts as having none.
  EXPECT_FALSE(clipboard.HasText());

  // The byte form is kept as it is, and no wide form is derived from it: HasWideText stays false
  // and GetAsWideText gives an empty text.
  clipboard.SetAsText("caf\xE9");
  EXPECT_TRUE(clipboard.HasText());
  EXPECT_FALSE(clipboard.HasWideText());
  EXPECT_EQ(clipboard.GetAsText(), "caf\xE9");
  EXPECT_EQ(clipboard.GetAsWideText(), u"");

  // Both forms may stand side by side; each setter replaces only its own.
  clipboard.SetAsWideText(u"\u0416\u00E9");
  EXPECT_TRUE(clipboard.HasWideText());
  EXPECT_EQ(clipboard.GetAsWideText(), u"\u0416\u00E9");
  EXPECT_EQ(clipboard.GetAsText(), "caf\xE9");

  EXPECT_FALSE(clipboard.HasFormat("Glossant6"));
  // An absent format reads as an empty string, so HasFormat is what tells absent from empty.
  EXPECT_EQ(clipboard.GetFormatData("Glossant6"), "");
  clipboard.SetFormatData("Glossant6", "<rows/>");
  EXPECT_TRUE(clipboard.HasFormat("Glossant6"));
  EXPECT_EQ(clipboard.GetFormatData("Glossant6"), "<rows/>");

  // Clear empties both text forms and the named formats together.
  clipboard.Clear();
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_FALSE(clipboard.HasWideText());
  EXPECT_FALSE(clipboard.HasFormat("Glossant6"));
}

TEST(MemoryClipboardTest, TheInstalledClipboardIsTheOneInUse) {
  TMemoryClipboard mine;
  // The global setting points at a local object here, so it must be reset before mine goes out of
  // scope.
  SetClipboard(&mine);
  Clipboard().SetAsWideText(u"copied");
  EXPECT_EQ(mine.GetAsWideText(), u"copied");
  SetClipboard(nullptr);
  // Back to the process's own clipboard.
  EXPECT_NE(&Clipboard(), static_cast<IClipboard*>(&mine));
}

}  // namespace
}  // namespace gs
