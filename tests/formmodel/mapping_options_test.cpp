// The options of the form platforms keep only their differences from the
// built-in mappings in the options file, and read them back on top of the
// built-in ones.
#include "project/options/rad_options.h"

#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "formmodel/mapping/component_mapping_lookup.h"
#include "formmodel/components/components.h"
#include "formmodel/components/controls.h"
#include "project/options/options.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

// Checks that an options section stores just what differs from the built-in mappings and gets it
// back on reading. Most tests change an object, turn it into text with Xml, compare that text
// exactly, then Read it into a fresh object and compare the two. The fresh object starts from the
// same defaults, so equality shows that the written differences are enough. The fixture registers
// the component classes before each test, since class names in the text are looked up among them.
// Later tests cover mappings that are built on first use, copying between built and unbuilt
// objects, and saving a whole options file against an in-memory registry store.
std::string Xml(const TOptionsObject& object) {
  std::ostringstream out;
  TGsXmlFile file;
  file.BeginWriteStream(out);
  object.WriteToXml(file);
  file.EndWrite();
  // Taken after EndWrite, once the document is complete. The marker searched for below is four
  // characters long, so adding 4 starts the result at the root element.
  std::string text = out.str();
  // Without the byte order mark and the declaration.
  return text.substr(text.find("?>\r\n") + 4);
}

// Ends every line with CR LF, the last one included, as the writer does: Lines({"<a/>"}) gives
// "<a/>\r\n". A missing final line break would fail the exact comparisons.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Reads a section's element into the object.
void Read(TOptionsObject& object, const std::string& xml) {
  TGsXmlFile file;
  // A failed assertion returns from this helper only, not from the calling test. It keeps Root
  // from being dereferenced after a failed load, and it is why the helper has to return void.
  ASSERT_TRUE(file.LoadFromString(xml));
  object.ReadFromTag(*file.Root);
}

// The search resumes one character after the start of the last match, so overlapping matches count
// too: "aa" occurs twice in "aaa". Callers pass an open tag such as "<mappings" without its
// bracket, which finds the element with or without attributes.
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Stand-ins for control classes the written items name, where the form
// model does not register them itself: plain controls under the names of the
// edit and the label.
class TStandInEdit : public TRadBasicControl {
 public:
  static const char* StaticClassName() { return "TRadEdit"; }
  const char* ClassName() const override { return "TRadEdit"; }
  std::unique_ptr<TGsObject> CreateSameClass() const override { return std::make_unique<TStandInEdit>(); }
};
class TStandInLabel : public TRadBasicControl {
 public:
  static const char* StaticClassName() { return "TRadLabel"; }
  const char* ClassName() const override { return "TRadLabel"; }
  std::unique_ptr<TGsObject> CreateSameClass() const override { return std::make_unique<TStandInLabel>(); }
};

class MappingOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterComponentClasses();
    // SetUp runs before each test while the registrations stay in the shared factory, so later
    // tests in the same process find the names taken and skip them.
    for (TRadComponentClass c : {RadComponentClassOf<TStandInEdit>(), RadComponentClassOf<TStandInLabel>()})
      if (!TRadComponentFactory::Instance().IsRegistered(c->Name)) RegisterRadComponent(c);
  }
};

TEST_F(MappingOptionsTest, FreshSectionsWriteNoMappings) {
  TVclOptions vcl;
  TNetOptions net;
  TVbOptions vb;
  TWindowsOptions windows;
  struct Case {
    const TRadOptions* options;
    const char* xml;
  };
  // The expected text doubles as the trace label, so a failure names its platform. An untouched
  // section shrinks to an empty element with neither attributes nor children.
  const Case cases[] = {{&vcl, "<vcl/>\r\n"}, {&net, "<net/>\r\n"}, {&vb, "<vb/>\r\n"}, {&windows, "<windows/>\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(Xml(*c.options), c.xml);
    EXPECT_TRUE(c.options->IsDefault());
  }
}

TEST_F(MappingOptionsTest, OneChangedClassWritesOneItemAndReadsBackEqual) {
  TVclOptions options;
  // Find returns a pointer to the entry in the list, so the assignment edits the current mappings
  // in place. The built-in class of this entry is TRadButton.
  options.Mappings().Components.Find("TButton")->ComponentClass = "TRadBasicControl";
  const std::string xml = Xml(options);
  // The item holds the name and the new class only: the entry's flags and property rules are
  // unchanged and stay out. The exact comparison also fixes the attribute order and the two-space
  // indent.
  EXPECT_EQ(xml, Lines({"<vcl>", "  <mappings>", "    <components>",
                        "      <item name=\"TButton\" class=\"TRadBasicControl\"/>", "    </components>",
                        "  </mappings>", "</vcl>"}));
  EXPECT_FALSE(options.IsDefault());

  TVclOptions read;
  Read(read, xml);
  EXPECT_TRUE(read.Mappings().IsEqual(options.Mappings()));
  EXPECT_TRUE(read.IsEqual(options));
}

TEST_F(MappingOptionsTest, RemovedEntriesWriteDeletesAndReadBackEqual) {
  TVclOptions options;
  // Delete takes an index, so the name is looked up first; it has to be one of the built-in
  // entries.
  options.Mappings().Components.Delete(options.Mappings().Components.IndexOf("TLabel"));
  options.Mappings().Keywords.Delete(options.Mappings().Keywords.IndexOf("Memo"));
  options.Mappings().AutoMap = false;
  const std::string xml = Xml(options);
  // A removed entry needs a delete element of its own. Reading starts from the built-in list, so
  // an entry that was merely absent from the file would come back. The automap attribute appears
  // because the built-in value is true.
  EXPECT_EQ(xml, Lines({"<vcl>", "  <mappings automap=\"0\">", "    <components>", "      <delete>TLabel</delete>",
                        "    </components>", "    <keywords>", "      <delete>Memo</delete>", "    </keywords>",
                        "  </mappings>", "</vcl>"}));
  TVclOptions read;
  Read(read, xml);
  EXPECT_TRUE(read.Mappings().IsEqual(options.Mappings()));
  EXPECT_EQ(read.Mappings().Components.Find("TLabel"), nullptr);
  // The 971 built-in entries less the deleted one.
  EXPECT_EQ(read.Mappings().Components.Count(), 970);
}

TEST_F(MappingOptionsTest, ChangedRulesWriteOnlyTheirDifferences) {
  TNetOptions options;
  TMapComponent* edit = options.Mappings().Components.Find("System.Windows.Forms.TextBox");
  // The built-in entry has this one rule, an exclusion of PasswordChar. After the two additions
  // below, none of its rules matches the built-in set, so the output needs two items and one
  // delete.
  edit->Properties.Delete(edit->Properties.IndexOf("PasswordChar"));
  edit->Properties.AddNew("Tag", pmExcluded);
  edit->Properties.AddNew("Mirrored", pmIncluded);
  // An unused mark alone is no difference.
  options.Mappings().Components.Find("System.Windows.Forms.Label")->NotUsed = true;
  const std::string xml = Xml(options);
  // The class is written although it did not change. The mode appears for the included rule only;
  // an item without a mode reads back as excluded, as Tag does. Mirrored comes ahead of Tag
  // although it was added later, and deletes follow the items. The label marked as not used is
  // absent.
  EXPECT_EQ(xml, Lines({"<net>", "  <mappings>", "    <components>",
                        "      <item name=\"System.Windows.Forms.TextBox\" class=\"TRadEdit\">",
                        "        <properties>", "          <item name=\"Mirrored\" mode=\"pmIncluded\"/>",
                        "          <item name=\"Tag\"/>", "          <delete>PasswordChar</delete>",
                        "        </properties>", "      </item>", "    </components>", "  </mappings>", "</net>"}));
  TNetOptions read;
  Read(read, xml);
  EXPECT_TRUE(read.Mappings().IsEqual(options.Mappings()));
}

TEST_F(MappingOptionsTest, ReadingMergesIntoTheBuiltInEntries) {
  TVclOptions options;
  Read(options, Lines({
                    "<vcl>",
                    "  <mappings>",
                    "    <components>",
                    // Names compare ignoring case; the file's spelling wins.
                    "      <item name=\"tbutton\" class=\"TRadBasicControl\" excluded=\"1\"/>",
                    "      <item name=\"TMyGrid\" auto=\"1\"/>",
                    "      <delete>TNoSuchEntry</delete>",
                    "    </components>",
                    "    <component name=\"TMemo\" class=\"TRadBasicControl\"/>",
                    "  </mappings>",
                    "  <excludedcomponents>",
                    "    <add>TPanel</add>",
                    "    <add>TUnknown</add>",
                    "  </excludedcomponents>",
                    "</vcl>",
                }));
  // Taken once and used again after the second Read below, so reading has to update this list in
  // place and not replace it.
  const TMapComponents& list = options.Mappings().Components;
  // 971 built-in entries plus TMyGrid. The item "tbutton" and the single component element for
  // TMemo merge into existing entries, deleting TNoSuchEntry does nothing, and the excluded names
  // add no entry.
  EXPECT_EQ(list.Count(), 972);
  ASSERT_NE(list.Find("TButton"), nullptr);
  EXPECT_EQ(list.Find("TButton")->Name, "tbutton");
  EXPECT_TRUE(list.Find("TButton")->Excluded);
  // An item without a class attribute creates its entry with an empty class.
  EXPECT_EQ(list.Find("TMyGrid")->ComponentClass, "");
  EXPECT_TRUE(list.Find("TMyGrid")->Auto);
  EXPECT_EQ(list.Find("TMemo")->ComponentClass, "TRadBasicControl");
  EXPECT_TRUE(list.Find("TPanel")->Excluded);
  // The excluded list sets a flag on entries that exist; an unknown name in it is passed over
  // without creating one.
  EXPECT_EQ(list.Find("TUnknown"), nullptr);

  // The older per-component lists of added and removed rules.
  Read(options, Lines({"<vcl><mappings><components><item name=\"TEdit\">",
                       "<excluded><add>Hint</add><remove>PasswordChar</remove></excluded>",
                       "<included><add>Tag</add><add>Hint</add></included>",
                       "</item></components></mappings></vcl>"}));
  // TEdit starts with PasswordChar excluded. The first list adds Hint and removes PasswordChar,
  // leaving "-Hint". The second adds Tag as included, but Hint already has a rule and stays
  // excluded, which gives "-Hint+Tag".
  EXPECT_EQ(list.Find("TEdit")->Properties.GetSummary(), u"-Hint+Tag");
}

// Only form-model component classes: a registered class of another family
// is as unknown as a name nobody registered.
TEST_F(MappingOptionsTest, AClassThatIsNoComponentClassStopsTheRead) {
  // Makes sure the name really is registered; otherwise the second case would only repeat the
  // first one, an unknown name.
  ASSERT_TRUE(TGsObject::ClassRegistry().IsRegistered("TTextLink"));
  for (const char* name : {"TRadNoSuchClass", "TTextLink"}) {
    SCOPED_TRACE(name);
    TVclOptions options;
    TGsXmlFile file;
    ASSERT_TRUE(file.LoadFromString(std::string("<vcl><mappings><components><item name=\"TButton\" class=\"") +
                                    name + "\"/></components></mappings></vcl>"));
    try {
      options.ReadFromTag(*file.Root);
      // Reached only when nothing was thrown. FAIL records the failure and returns from the test,
      // so the catch below is not involved.
      FAIL() << "the class was taken";
    } catch (const EClassNotFound& e) {
      // The message is UTF-16, so the ASCII name is widened character by character from the
      // pointer range.
      EXPECT_EQ(e.Message(), u"Class " + std::u16string(name, name + std::strlen(name)) + u" not found");
    }
    // The exception leaves the entry with its built-in class, so the unknown name was not stored
    // before the check.
    EXPECT_EQ(options.Mappings().Components.Find("TButton")->ComponentClass, "TRadButton");
  }
}

TEST_F(MappingOptionsTest, FixedCharsetFontsStoreTheirDifferences) {
  TVclOptions options;
  // The list spells it "Webdings", so the lookup ignores case.
  EXPECT_TRUE(options.IsFixedCharsetFont(u"webdings"));
  EXPECT_FALSE(options.IsFixedCharsetFont(u"Symbol"));
  options.FixedCharsetFonts.push_back(u"Symbol");
  // Compares exactly, unlike the lookup above, so the name has to be spelled as in the defaults.
  std::erase(options.FixedCharsetFonts, WideString(u"Wingdings 3"));
  const std::string xml = Xml(options);
  EXPECT_EQ(xml, Lines({"<vcl>", "  <fixedcharsetfonts>", "    <add>Symbol</add>", "    <delete>Wingdings 3</delete>",
                        "  </fixedcharsetfonts>", "</vcl>"}));
  TVclOptions read;
  // A name added twice is added once.
  Read(read, Lines({"<vcl><fixedcharsetfonts><add>Symbol</add><add>symbol</add><delete>Wingdings 3</delete>",
                    "<delete>Nothing</delete></fixedcharsetfonts></vcl>"}));
  // The remaining built-in fonts keep their order and additions go to the end. "symbol" counts as
  // a repeat of "Symbol", whose first spelling stays, and deleting the unlisted "Nothing" has no
  // effect.
  EXPECT_EQ(read.FixedCharsetFonts, (std::vector<WideString>{u"Webdings", u"WingDings", u"Wingdings 2", u"Symbol"}));
  EXPECT_TRUE(read.IsEqual(options));
  EXPECT_EQ(Occurrences(Xml(read), "<mappings"), 0);
}

// The current mappings are built on first use; until then they count as the
// built-in ones everywhere.
TEST_F(MappingOptionsTest, MappingsStayUnbuiltUntilFirstUse) {
  TVclOptions options;
  EXPECT_FALSE(options.MappingsFilled());
  // Writing, the default test and reading a file without mappings leave
  // them unbuilt.
  EXPECT_EQ(Xml(options), "<vcl/>\r\n");
  EXPECT_TRUE(options.IsDefault());
  TVclOptions read;
  Read(read, Lines({"<vcl><fixedcharsetfonts><add>Symbol</add></fixedcharsetfonts></vcl>"}));
  EXPECT_FALSE(read.MappingsFilled());
  // Both mappings are still unbuilt, so only the added font makes the two differ; putting the
  // default fonts back below makes them equal.
  EXPECT_FALSE(options.IsEqual(read));
  read.FixedCharsetFonts = TVclOptions::DefaultFixedCharsetFonts();
  EXPECT_TRUE(options.IsEqual(read));

  // An untouched read of the current mappings builds the full defaults.
  const TVclOptions& constant = options;
  // Goes through the const overload, which has to build the mappings as well and hand out the same
  // object as the non-const one.
  const TRadMappings& built = constant.Mappings();
  EXPECT_TRUE(options.MappingsFilled());
  EXPECT_EQ(&built, &options.Mappings());
  EXPECT_TRUE(built.IsEqual(options.DefaultMappings()));
  EXPECT_EQ(built.Components.Count(), 971);
  // Built but unchanged mappings must write nothing, just like unbuilt ones.
  EXPECT_EQ(Xml(options), "<vcl/>\r\n");

  // Only the excluded flags of the older form: the mappings are built
  // before the flag is set.
  TVclOptions older;
  Read(older, Lines({"<vcl><excludedcomponents><add>TPanel</add></excludedcomponents></vcl>"}));
  ASSERT_TRUE(older.MappingsFilled());
  EXPECT_TRUE(older.Mappings().Components.Find("TPanel")->Excluded);
  EXPECT_FALSE(older.IsEqual(options));
}

TEST_F(MappingOptionsTest, UnbuiltAndBuiltMappingsCompareAndCopyAsTheDefaults) {
  TVclOptions untouched;
  TVclOptions touched;
  // The result is dropped on purpose: the call alone builds the mappings and leaves them equal to
  // the defaults.
  touched.Mappings();
  TVclOptions changed;
  changed.Mappings().Components.Find("TButton")->ComponentClass = "TRadBasicControl";
  struct Case {
    const char* name;
    const TRadOptions* a;
    const TRadOptions* b;
    bool equal;
  };
  // Each pair with an unbuilt side is compared both ways round, since either operand may be the
  // one without mappings.
  const Case cases[] = {
      {"untouched/touched", &untouched, &touched, true},  {"touched/untouched", &touched, &untouched, true},
      {"untouched/changed", &untouched, &changed, false}, {"changed/untouched", &changed, &untouched, false},
      {"touched/changed", &touched, &changed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a->IsEqual(*c.b), c.equal);
  }

  // A changed source into an unbuilt target copies the change.
  TVclOptions copy;
  copy.Assign(changed);
  EXPECT_TRUE(copy.IsEqual(changed));
  EXPECT_EQ(copy.Mappings().Components.Find("TButton")->ComponentClass, "TRadBasicControl");

  // An unbuilt source into a changed target brings back the defaults in the
  // object the target already hands out.
  TRadMappings& held = copy.Mappings();
  // The temporary has never built its mappings. The target must not simply drop its own, because
  // the reference held above would then dangle; it is refilled with the defaults in place.
  copy.Assign(TVclOptions());
  EXPECT_EQ(&held, &copy.Mappings());
  EXPECT_EQ(held.Components.Find("TButton")->ComponentClass, "TRadButton");
  EXPECT_TRUE(copy.IsEqual(untouched));
  EXPECT_EQ(Xml(copy), "<vcl/>\r\n");

  // Unbuilt into unbuilt stays unbuilt.
  TVclOptions source;
  TVclOptions target;
  target.Assign(source);
  EXPECT_FALSE(target.MappingsFilled());
  EXPECT_TRUE(target.IsEqual(source));
  // Neither copying from the source nor comparing with it may build its mappings.
  EXPECT_FALSE(source.MappingsFilled());
}

TEST_F(MappingOptionsTest, OnlyTheWindowsPlatformRefusesNonVisualTargets) {
  TWindowsOptions windows;
  TVclOptions vcl;
  const TRadClassInfo hidden = InspectFormModelClass("TRadHiddenComponent");
  const TRadClassInfo control = InspectFormModelClass("TRadBasicControl");
  // Both names must be known first, or a refusal below could come from a missing class and not
  // from the platform's rule.
  ASSERT_TRUE(hidden.Known && control.Known);
  EXPECT_FALSE(windows.AcceptsComponent(hidden));
  EXPECT_TRUE(windows.AcceptsComponent(control));
  EXPECT_TRUE(vcl.AcceptsComponent(hidden));
  EXPECT_FALSE(InspectFormModelClass("TRadNoSuchClass").Known);
  // Both "Group" and "GroupBox" map to the group box.
  EXPECT_EQ(windows.Mappings().Keywords.FindByTail("MyGroup")->ComponentClass, "TRadGroupBox");
  // "MyGroupBox" does not end in "Group", so this match has to come from the longer keyword.
  EXPECT_EQ(windows.Mappings().Keywords.FindByTail("MyGroupBox")->ComponentClass, "TRadGroupBox");
}

// The whole options file: untouched mapping sections are not written; a
// changed one is, and comes back equal.
TEST_F(MappingOptionsTest, TheOptionsFileWritesOnlyChangedPlatforms) {
  // Must outlive its use as the default store, which is kept by address; the default is set back
  // to null before this object goes out of scope.
  TMemoryRegistryStore registry;
  SetDefaultRegistryStore(&registry);
  const std::string file = ::testing::TempDir() + "mapping-options.gso";
  // A file left by an earlier run would be loaded by the first CreateProgramOptions and spoil the
  // untouched state.
  std::remove(file.c_str());
  {
    std::unique_ptr<TOptions> options = CreateProgramOptions(omEditor, file);
    options->FileName = file;
    ASSERT_TRUE(options->Save());
  }
  // Loads what the first object saved, so the checks below also show that a save and a load leave
  // the platforms at their defaults.
  std::unique_ptr<TOptions> options = CreateProgramOptions(omEditor, file);
  {
    std::ostringstream text;
    TGsXmlFile xml;
    xml.BeginWriteStream(text);
    options->WriteToXml(xml);
    xml.EndWrite();
    // Counted in text written to memory, with the full output shown on failure. VCL and Windows
    // have no other differences either, so their elements are missing altogether.
    EXPECT_EQ(Occurrences(text.str(), "<mappings"), 0) << text.str();
    EXPECT_EQ(Occurrences(text.str(), "<vcl"), 0);
    EXPECT_EQ(Occurrences(text.str(), "<windows"), 0);
  }
  options->Windows.Mappings().Keywords.Delete(options->Windows.Mappings().Keywords.IndexOf("Edit"));
  options->Vb.Mappings().Components.Find("VB.Label")->Excluded = true;
  ASSERT_TRUE(options->Save());
  // A third object, filled from the file alone, shows that the changes went through the disk. Vcl
  // was not touched and has to come back as default.
  std::unique_ptr<TOptions> again = CreateProgramOptions(omEditor, file);
  EXPECT_TRUE(again->Windows.IsEqual(options->Windows));
  EXPECT_FALSE(again->Windows.IsDefault());
  EXPECT_TRUE(again->Vb.Mappings().Components.Find("VB.Label")->Excluded);
  EXPECT_TRUE(again->Vcl.IsDefault());
  SetDefaultRegistryStore(nullptr);
  std::remove(file.c_str());
}

}  // namespace
}  // namespace gs::testing
