// MobileVB projects: the device a project names, form files (.rpp) and the
// string file (.rsp) read into models and rows and written for a language,
// the errors of malformed forms, and the compiler and linker runs of a
// build.
#include <gtest/gtest.h>

#include "formmodel/controls/button_image_controls.h"
#include "foundation/byte_writer.h"
#include "foundation/picture.h"
#include "project/options/options.h"
#include "targets/windows/vb/mobilevb_target.h"
#include "targets/windows/vb_test_support.h"
#include "tools/event_waits.h"
#include "tools/expect_throw.h"
#include "tools/winres_test_support.h"

namespace gs::testing {
namespace {

// Class ids that tell the reader which control a block describes. The first three are written into
// forms that load; the grid's id is used for a control whose reading is refused with an error.
constexpr const char* kLabelGuid = "D2F13EE0-7D3A-4609-864B-F4AEAAD2A9A5";
constexpr const char* kButtonGuid = "20D10CDA-2019-4DE3-93A3-C3EA875F6831";
constexpr const char* kGraphicGuid = "0EB5CA45-28EE-4537-A762-A746C9DE9CB4";
constexpr const char* kGridGuid = "93BA7B4F-1BDE-44AA-9B25-AD6CB2865F86";

// Writes the fields of a form file.
class RppBuilder {
 public:
  // Numbers are stored with the high byte first. The cast lets callers pass -1, which is written
  // as FF FF.
  RppBuilder& I16(int v) {
    w_.WriteU16BE(static_cast<std::uint16_t>(v));
    return *this;
  }
  RppBuilder& I32(std::uint32_t v) {
    w_.WriteU32BE(v);
    return *this;
  }
  RppBuilder& B(int v) {
    w_.WriteU8(static_cast<std::uint8_t>(v));
    return *this;
  }
  // A flag is one byte, 0xFF or 0. Another value is an error when read, which the malformed form
  // with a 7 in this place relies on.
  RppBuilder& M(bool v) { return B(v ? 0xFF : 0); }
  // The length counts the bytes of the text without the closing zero: "Go" becomes 00 00 00 02 47
  // 6F 00.
  RppBuilder& S(const std::string& text) {
    I32(static_cast<std::uint32_t>(text.size()));
    w_.WriteString(text);
    return B(0);
  }
  // The top bit of the length marks a UTF-16 string, and the rest counts units, not bytes. "btn"
  // gives 80 00 00 03, then three big-endian units and a 16-bit zero.
  RppBuilder& WideS(const std::u16string& text) {
    I32(static_cast<std::uint32_t>(text.size()) | 0x80000000u);
    for (char16_t c : text) w_.WriteU16BE(c);
    return I16(0);
  }
  // Turns the text form of an id into its 16 bytes. The offsets 0, 9, 14, 19 and 24 step over the
  // dashes of the 8-4-4-4-12 pattern.
  RppBuilder& G(const std::string& text) {
    auto hex = [&text](std::size_t at, std::size_t digits) {
      return static_cast<std::uint32_t>(std::stoul(text.substr(at, digits), nullptr, 16));
    };
    I32(hex(0, 8)).I16(static_cast<int>(hex(9, 4))).I16(static_cast<int>(hex(14, 4)));
    I16(static_cast<int>(hex(19, 4)));
    // The last group is written byte by byte, from offset 24 up to the pair at 34, which ends the
    // 36 characters.
    for (std::size_t i = 0; i < 6; ++i) B(static_cast<int>(hex(24 + 2 * i, 2)));
    return *this;
  }
  RppBuilder& Font0(const std::string& name) { return S(name).I16(10).I16(1); }
  // Starts a form of 160 by 160. The control count is stored here, ahead of the controls, so the
  // caller must append just as many control blocks before the mark.
  RppBuilder& Header(const std::string& title, int controls) {
    I32(1).M(true).M(false).I16(0).I16(0).I16(160).I16(160).I32(0xFFFFFF).I32(0);
    M(false).M(false).M(false).B(0).B(0).B(0);
    return S(title).S("formtag").I16(controls).I16(0);
  }
  // A label of version 3 with its caption.
  RppBuilder& Label(int number, int index, const std::string& caption) {
    // The number counts from 0, while the model's names count from 1: number 0 becomes AFLabel1.
    // An index of -1 means no control array; index 2 gives AFLabel1[2].
    I16(number).I16(index).G(kLabelGuid).G(kLabelGuid);
    // The position comes first, then the size: the model must report 10 as the left edge and 100
    // as the width.
    I16(10).I16(20).I16(100).I16(12).M(true).B(0).S("").I16(0);
    I32(3).S(caption).I32(0).I32(0).I32(0).M(false).I32(0).Font0("Arial");
    return I32(0);
  }
  // Shares the leading fields with the label but has its own version, 5, and its own fields after
  // the caption. The tag "btn" is the string that shows how untranslated text is encoded.
  RppBuilder& Button(int number, const std::string& caption) {
    I16(number).I16(-1).G(kButtonGuid).G(kButtonGuid);
    I16(10).I16(40).I16(60).I16(14).M(true).B(0).S("btn").I16(0);
    return I32(5).S(caption).I32(0xC0C0C0).I32(0).M(true).I32(0).I32(0).Font0("Arial").I32(0);
  }
  // Stands after the last control and again after the menu. The reader demands this value, so a
  // form without it or with another number is refused.
  RppBuilder& Mark() { return I32(0xAFDECADE); }
  RppBuilder& Menu(int items) { return I16(items).I16(0); }
  // The parent is the number of another item, or -1 for the top level. Unlike control numbers,
  // item numbers go into the name as they are: number 1 is Item1.
  RppBuilder& Item(int number, int parent, const std::string& caption) {
    return I16(number).I16(0).I16(parent).I16(0).B(0).S(caption).S("");
  }
  std::string Bytes() const { return std::string(w_.Data().begin(), w_.Data().end()); }

 private:
  ByteWriter w_;
};

// Two labels share number 0 and differ only in their index, so the names must keep them apart.
// Item 2 names item 1 as its parent, which gives the menu one nested entry.
std::string SampleForm() {
  return RppBuilder()
      .Header("Welcome", 4)
      .Label(0, -1, "Name:")
      .Label(1, -1, "Age:")
      .Label(0, 2, "Third")
      .Button(2, "Go")
      .Mark()
      .Menu(2)
      .Item(1, -1, "File")
      .Item(2, 1, "Quit")
      .Mark()
      .Bytes();
}

// Builds a string file: the count, one offset for each string, then the strings with their closing
// zeros.
std::string StringFile(const std::vector<std::string>& strings) {
  ByteWriter w;
  w.WriteU32BE(static_cast<std::uint32_t>(strings.size()));
  // Offsets count from the start of the file, so the first string follows the count and the table.
  // For Hello, Cancel and Bye that is 4 + 4 * 3 = 16, and the next ones are 16 + 6 = 22 and 22 + 7
  // = 29.
  std::uint32_t offset = 4 + 4 * static_cast<std::uint32_t>(strings.size());
  for (const std::string& s : strings) {
    w.WriteU32BE(offset);
    offset += static_cast<std::uint32_t>(s.size() + 1);
  }
  for (const std::string& s : strings) w.WriteZString(s);
  return std::string(w.Data().begin(), w.Data().end());
}

class MobileVbTest : public VbTargetTest {
 protected:
  // Writes a project, its string file and one form, then adds the project as a target. The device
  // text goes into the project as given, and a test can replace the sample form with its own
  // bytes.
  TMobileVbTarget* AddProject(const std::string& device, const std::string& form = SampleForm()) {
    WriteFile(Path("Hello.vbp"), CrLf({"Type=Exe", "Form=Hello.frm", "[AppForge Global]", "TargetDevice=" + device}));
    WriteFile(Path("Hello.rsp"), StringFile({"Hello", "Cancel", "Bye"}));
    WriteFile(Path("Hello.0.rpp"), form);
    return AddFileTarget<TMobileVbTarget>(Path("Hello.vbp"));
  }
  // Hello.0.rpp gives the form node the name Form1. The result is null when the folder or the form
  // is absent, so callers assert it before use.
  static TMobileVbFormNode* FormNode(TMobileVbTarget& target) {
    TNode* folder = target.FindNode(u"Forms");
    return folder ? dynamic_cast<TMobileVbFormNode*>(folder->FindNode(u"Form1")) : nullptr;
  }
};

TEST_F(MobileVbTest, TheProjectNamesDeviceAndCpu) {
  TMobileVbTarget* target = AddProject("PocketPC-SH3");
  // The part before the dash is the device and the part after it the CPU.
  EXPECT_EQ(target->GetDeviceId(), "PocketPC");
  EXPECT_EQ(target->GetCpu(), "SH3");
  // The category is a single bit: bit 3 for this project and bit 4 for the Nokia device below.
  EXPECT_EQ(target->GetFileCategories(), 1u << 3);
  EXPECT_EQ(target->GetFamily(), mfPocketPc);

  // Without a cpu attribute a target takes its device's default CPU.
  TGsXmlTag tag(u"target");
  tag.Attributes.AddString(u"device", u"NokiaSeries80");
  TMobileVbTarget read;
  read.ReadFromTag(tag);
  EXPECT_EQ(read.GetCpu(), "ARMI");
  EXPECT_EQ(read.GetFileCategories(), 1u << 4);

  // A target made without a project starts with a default device that depends on its family, and
  // that device in turn decides the CPU.
  EXPECT_EQ(TMobileVbTarget().GetDeviceId(), "PalmOS");
  EXPECT_EQ(TMobileVbTarget(mfSymbian).GetDeviceId(), "NokiaSeries60");
  EXPECT_EQ(TMobileVbTarget(mfPocketPc).GetCpu(), "ARM");
}

TEST_F(MobileVbTest, ProjectsAreFoundForTheirFamily) {
  AddProject("PocketPC-ARM");
  EXPECT_EQ(TMobileVbTarget(mfPocketPc).LocateFile(folder.string(), {}, 0), Path("Hello.vbp"));
  // The search looks into the project and not just at its extension: the same folder holds a match
  // for Pocket PC, but an empty result for Palm.
  EXPECT_EQ(TMobileVbTarget(mfPalm).LocateFile(folder.string(), {}, 0), "");
  EXPECT_TRUE(TMobileVbTarget::IsMobileVbProject(Path("Hello.vbp")));
  // The Visual Basic project target passes over it.
  EXPECT_EQ(TVisualBasicProjectTarget().LocateFile(folder.string(), {}, 0), "");
}

TEST_F(MobileVbTest, FormsAndStringsBecomeModelsAndRows) {
  TMobileVbTarget* target = AddProject("PalmOS-DragonBall");
  Scan();
  // Scanning needs no compiler, so the message about a missing one belongs to the build alone.
  EXPECT_TRUE(LogHas("No MobileVB compiler") == false);
  TMobileVbFormNode* node = FormNode(*target);
  ASSERT_TRUE(node) << ::testing::PrintToString(LogLines());
  TRadForm& form = node->Form();
  EXPECT_EQ(form.GetTextLink()->GetNative(), u"Welcome");
  EXPECT_EQ(form.ClientWidthLink()->GetValue(), 160);
  struct Case {
    const char16_t* name;
    const char16_t* text;
  };
  // Expected names are the control kind and the number plus one, so the button written with number
  // 2 is AFButton3. The array element has its index in brackets.
  const Case cases[] = {
      {u"AFLabel1", u"Name:"}, {u"AFLabel2", u"Age:"}, {u"AFLabel1[2]", u"Third"}, {u"AFButton3", u"Go"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    TRadComponent* component = form.FindComponent(c.name);
    ASSERT_TRUE(component);
    EXPECT_EQ(component->GetTextLink()->GetNative(), c.text);
  }
  auto* label = dynamic_cast<TRadControl*>(form.FindComponent(u"AFLabel1"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->LeftLink()->GetValue(), 10);
  EXPECT_EQ(label->WidthLink()->GetValue(), 100);
  // The label block carries a font of its own, so the control must not take over its parent's.
  EXPECT_FALSE(label->GetParentFont());

  auto* menuNode = dynamic_cast<TMobileVbMenuNode*>(node->FindNode(u"Menu"));
  ASSERT_TRUE(menuNode);
  auto* file = dynamic_cast<TRadMenuItem*>(menuNode->Menu().FindComponent(u"Item1"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->GetCaptionLink()->GetNative(), u"File");
  // Looking below Item1 proves that the parent number was used to nest the items.
  ASSERT_TRUE(file->FindComponent(u"Item2"));

  auto* strings = dynamic_cast<TMobileVbStringNode*>(target->FindNode(u"Strings"));
  ASSERT_TRUE(strings);
  // String rows are named by their position in the file, counted from 0.
  for (const char16_t* name : {u"0", u"1", u"2"}) EXPECT_TRUE(strings->FindLinkOf<TStringLink>(name));
  EXPECT_EQ(strings->FindLinkOf<TStringLink>(u"2")->GetNative(), u"Bye");
}

TEST_F(MobileVbTest, TheModelOfTheSampleFormDumpsAsExpected) {
  TMobileVbTarget* target = AddProject("PalmOS-DragonBall");
  Scan();
  ASSERT_TRUE(FormNode(*target)) << ::testing::PrintToString(LogLines());
  TMobileVbFormNode& node = *FormNode(*target);
  auto* menu = dynamic_cast<TMobileVbMenuNode*>(node.FindNode(u"Menu"));
  ASSERT_TRUE(menu);
  // The menu is held by a node of its own, so its dump is appended to the form's to cover both in
  // one expected text.
  ExpectVbGolden("vb_mobilevb_form", DumpFormModel(node.Form()) + DumpFormModel(menu->Menu()));
}

TEST_F(MobileVbTest, DamagedFormAndStringFilesRaiseOnlyFormatErrors) {
  const std::string form = SampleForm();
  const std::string strings = StringFile({"Hello", "Cancel", "Bye"});
  testing_tools::ExpectOnlyFormatErrors(std::vector<std::uint8_t>(form.begin(), form.end()), [](ByteSpan data) {
    // The nodes work on plain bytes without a project or target around them, so a failure can come
    // only from parsing.
    TMobileVbFormNode node;
    node.ProcessBytes(data, "x.0.rpp", false);
  });
  testing_tools::ExpectOnlyFormatErrors(std::vector<std::uint8_t>(strings.begin(), strings.end()), [](ByteSpan data) {
    TMobileVbStringNode node;
    node.ProcessBytes(data, "x.rsp", false);
  });
}

TEST_F(MobileVbTest, ABuildWritesTranslatedFormsAndStrings) {
  TMobileVbTarget* target = AddProject("PalmOS-DragonBall");
  Scan();
  TMobileVbFormNode* node = FormNode(*target);
  ASSERT_TRUE(node);
  Translate(node->Form().FindComponent(u"AFLabel2")->GetTextLink(), u"Alter:");
  auto* strings = dynamic_cast<TMobileVbStringNode*>(target->FindNode(u"Strings"));
  Translate(strings->FindLinkOf<TStringLink>(u"1"), u"Abbrechen");
  Build();
  // German is written in code page 1252: the strings keep their byte form.
  const std::string expected = RppBuilder()
                                   .Header("Welcome", 4)
                                   .Label(0, -1, "Name:")
                                   .Label(1, -1, "Alter:")
                                   .Label(0, 2, "Third")
                                   .Button(2, "Go")
                                   .Mark()
                                   .Menu(2)
                                   .Item(1, -1, "File")
                                   .Item(2, 1, "Quit")
                                   .Mark()
                                   .Bytes();
  // The whole file is compared: only the second label's text and its length may differ, with the
  // length going from 4 for "Age:" to 6 for "Alter:".
  EXPECT_EQ(ReadFile(target->LocalizedFile().GetFileNameFor(Path("Hello.0.rpp"), false)), expected);
  // The longer second string moves the one after it. With "Abbrechen" the offsets have to become
  // 16, 22 and 32, so the table must be worked out again and not copied.
  EXPECT_EQ(ReadFile(target->LocalizedFile().GetFileNameFor(Path("Hello.rsp"), false)),
            StringFile({"Hello", "Abbrechen", "Bye"}));
  // No compiler is set: the build says so, then the run fails.
  EXPECT_TRUE(LogHas("No MobileVB compiler set.")) << ::testing::PrintToString(LogLines());
}

TEST_F(MobileVbTest, TranslationsSurviveTheProjectFile) {
  TMobileVbTarget* target = AddProject("PalmOS-DragonBall");
  Scan();
  ASSERT_TRUE(FormNode(*target));
  Translate(FormNode(*target)->Form().FindComponent(u"AFLabel2")->GetTextLink(), u"Alter:");
  auto* item = FormNode(*target)->FindNode(u"Menu");
  ASSERT_TRUE(item);
  Translate(dynamic_cast<TMobileVbMenuNode*>(item)->Menu().FindComponent(u"Item1")->GetCaptionLink(), u"Datei");
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  // The old document goes before the new one is loaded. Pointers into it, the target included, are
  // then useless, which is why the target is looked up again.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  target = dynamic_cast<TMobileVbTarget*>(doc->GetTarget(0));
  ASSERT_TRUE(target);
  EXPECT_EQ(target->GetDeviceId(), "PalmOS");
  // No scan runs after loading, so the translations can only come from the saved project.
  Build();
  const std::string built = ReadFile(target->LocalizedFile().GetFileNameFor(Path("Hello.0.rpp"), false));
  // The search pattern includes the length and the closing zero, so it matches a complete string
  // field and not a piece of a longer text.
  EXPECT_NE(built.find(RppBuilder().S("Alter:").Bytes()), std::string::npos);
  EXPECT_NE(built.find(RppBuilder().S("Datei").Bytes()), std::string::npos);
  EXPECT_EQ(built.find(RppBuilder().S("Age:").Bytes()), std::string::npos);
}

TEST_F(MobileVbTest, FormsOfOtherCodePagesGetUnicodeStrings) {
  // A form in a Unicode string reads the same; a build for a language
  // outside code page 1252 writes counted UTF-16.
  TDocument::Release(std::move(doc));
  // The language belongs to the project, so the Russian one must be open before the target is
  // added to it.
  OpenProject("ru_RU");
  const std::string form = RppBuilder().Header("", 1).Button(0, "Go").Mark().Menu(0).Mark().Bytes();
  TMobileVbTarget* target = AddProject("PalmOS-DragonBall", form);
  Scan();
  TMobileVbFormNode* node = FormNode(*target);
  ASSERT_TRUE(node) << ::testing::PrintToString(LogLines());
  Translate(node->Form().FindComponent(u"AFButton1")->GetTextLink(), u"Пуск");
  Build();
  const std::string built = ReadFile(target->LocalizedFile().GetFileNameFor(Path("Hello.0.rpp"), false));
  RppBuilder button;
  button.I16(0).I16(-1).G(kButtonGuid).G(kButtonGuid).I16(10).I16(40).I16(60).I16(14).M(true).B(0);
  // The tag is expected in UTF-16 as well, although nobody translated it: the encoding is not
  // limited to the translated strings. The caption has four units, so its length field is
  // 0x80000004.
  button.WideS(u"btn").I16(0).I32(5).WideS(u"Пуск");
  EXPECT_NE(built.find(button.Bytes()), std::string::npos);
}

TEST_F(MobileVbTest, MalformedFormsRaiseTheirErrors) {
  struct Case {
    std::string bytes;
    const char16_t* message;
  };
  // The fields common to the controls are complete and a version follows, so the error has to come
  // from the kind of control and not from data that ends too early.
  const std::string grid = RppBuilder()
                               .Header("", 1)
                               .I16(0)
                               .I16(-1)
                               .G(kGridGuid)
                               .G(kGridGuid)
                               .I16(0)
                               .I16(0)
                               .I16(10)
                               .I16(10)
                               .M(true)
                               .B(0)
                               .S("")
                               .I16(0)
                               .I32(1)
                               .Bytes();
  // The 64 zero bytes give the reader something to read after the id, so that the unknown class is
  // reported and not the end of the data.
  const std::string unknown =
      RppBuilder().Header("", 1).I16(0).I16(-1).G("01234567-89AB-CDEF-0123-456789ABCDEF").Bytes() +
      std::string(64, '\0');
  // With no controls announced, the mark is the next thing expected after the header, and this
  // number takes its place.
  std::string badMark = RppBuilder().Header("", 0).I32(0x12345678).Bytes();
  std::string badFlag = RppBuilder().I32(1).B(7).Bytes();
  // The last case simply stops after the header, where the mark is due, and must say so in a
  // message of its own.
  const Case cases[] = {
      {grid, u"Ignot scanning not implemented for AFGrid!"},
      {unknown, u"Unknown ignot: CLSID=01234567-89AB-CDEF-0123-456789ABCDEF"},
      {badMark, u"Invalid .RPP file"},
      {badFlag, u"Invalid .RPP file"},
      {RppBuilder().Header("", 0).Bytes(), u"end mark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.message));
    TMobileVbFormNode node;
    // This is a view of the case's own string, which lives as long as the table.
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    try {
      node.ProcessBytes(ByteSpan(data, c.bytes.size()), "x.0.rpp", false);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.message), WideString::npos) << e.what();
    }
  }
}

TEST_F(MobileVbTest, FormNamesComeFromTheFileName) {
  // A number between the dots is counted from 0 and becomes the form number plus one, so 12 gives
  // Form13. Any other text there is the name itself. The dot in the folder "/p.d" must not be
  // taken for a separator.
  EXPECT_EQ(TMobileVbFormNode::FormNameOf("/p/Hello.0.rpp"), u"Form1");
  EXPECT_EQ(TMobileVbFormNode::FormNameOf("/p/Hello.12.rpp"), u"Form13");
  EXPECT_EQ(TMobileVbFormNode::FormNameOf("/p.d/Hello.frmMain.rpp"), u"frmMain");
}

TEST_F(MobileVbTest, TheCompilerCompilesAndLinksTheLocalizedProject) {
  UseStandIn();
  options->MobileVb.CompilerPath = GS_IDE_STANDIN;
  ::setenv("GS_STANDIN_HSX",
           "<?xml version=\"1.0\"?>\n<hsx><palmbinary outputpath=\"Hello.prc\">"
           "<file sourcepath=\"Hello.0.rpp\"/><file sourcepath=\"missing.bmp\"/></palmbinary></hsx>\n",
           1);
  TMobileVbTarget* target = AddProject("PalmOS-DragonBall");
  Scan();
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const auto runs = StandInRuns();
  // Two runs are expected, compiling first and linking second, so the order of the list matters
  // below.
  ASSERT_EQ(runs.size(), 2u);
  // The working directory is part of the check because the output name Hello.hsx is relative to
  // it.
  const std::vector<std::string> compile = {"cwd " + folder.string(),
                                            "/vbp",
                                            Path("Hello.vbp"),
                                            "/platform",
                                            "PalmOS",
                                            "/cpu",
                                            "DragonBall",
                                            "/hsx",
                                            "Hello.hsx",
                                            "/nopackage"};
  EXPECT_EQ(runs[0], compile);
  ASSERT_EQ(runs[1].size(), 3u);
  EXPECT_EQ(runs[1][1], "/hs");
  // The linker is given a file whose paths have been rewritten, so its content shows what would be
  // linked.
  const std::string hsx = ReadFile(runs[1][2]);
  // The output and the sources that exist take their localized names.
  const std::string prc = target->LocalizedFile().GetFileNameFor("Hello.prc", false);
  const std::string rpp = target->LocalizedFile().GetFileNameFor("Hello.0.rpp", false);
  EXPECT_NE(hsx.find("outputpath=\"" + prc + "\""), std::string::npos) << hsx;
  EXPECT_NE(hsx.find("sourcepath=\"" + rpp + "\""), std::string::npos) << hsx;
  // A source that is not on disk has no localized copy, so its path must be left as the compiler
  // wrote it.
  EXPECT_NE(hsx.find("sourcepath=\"missing.bmp\""), std::string::npos) << hsx;
  EXPECT_TRUE(LogHas("Linking German (Germany) application file(s) ... "));
}

TEST_F(MobileVbTest, AFailingCompileIsLoggedWithItsOutput) {
  UseStandIn();
  ::setenv("GS_STANDIN_EXIT", "3", 1);
  ::setenv("GS_STANDIN_OUTPUT", "syntax error", 1);
  options->MobileVb.CompilerPath = GS_IDE_STANDIN;
  AddProject("PalmOS-DragonBall");
  Scan();
  Build();
  // The message has to carry both the exit code and the text the program printed.
  EXPECT_TRUE(LogHas("Could not compile the files. Error code 3: syntax error"))
      << ::testing::PrintToString(LogLines());
  // A failed compile ends the work: a second run would mean that linking was tried all the same.
  EXPECT_EQ(StandInRuns().size(), 1u);
}

// A 2x1 24-bit bitmap.
std::string TinyBitmap() {
  ByteWriter w;
  w.WriteString("BM");
  // The total size is 14 + 40 bytes of headers and 8 bytes for the single row.
  w.WriteU32LE(62);
  w.WriteU32LE(0);
  w.WriteU32LE(54);
  w.WriteU32LE(40);
  w.WriteU32LE(2);
  w.WriteU32LE(1);
  w.WriteU16LE(1);
  w.WriteU16LE(24);
  // The fields written so far fill 16 of the 40 bytes of the info header; six zero words supply
  // the other 24.
  for (int i = 0; i < 6; ++i) w.WriteU32LE(0);
  for (int i = 0; i < 6; ++i) w.WriteU8(0x80);
  // Two pixels take 6 bytes, and a bitmap row must end on a multiple of 4, so 2 bytes are added.
  w.WriteZeros(2);
  return std::string(w.Data().begin(), w.Data().end());
}

TEST_F(MobileVbTest, GraphicsLoadTheirPictureFiles) {
  // Only this picture is written, beside the project, so the form's plain file name can be
  // resolved against that folder. The other name stays without a file.
  WriteFile(Path("logo.bmp"), TinyBitmap());
  RppBuilder form;
  form.Header("", 2);
  for (const char* picture : {"logo.bmp", "missing.bmp"}) {
    // The number follows the order of the loop: logo.bmp gets 0 and becomes AFGraphic1,
    // missing.bmp gets 1 and becomes AFGraphic2.
    const int number = picture[0] == 'l' ? 0 : 1;
    form.I16(number).I16(-1).G(kGraphicGuid).G(kGraphicGuid).I16(0).I16(0).I16(2).I16(1).M(true).B(0).S("");
    form.I16(0).I32(3).I32(0).M(false).S(picture).M(false);
  }
  TMobileVbTarget* target = AddProject("PalmOS-DragonBall", form.Mark().Menu(0).Mark().Bytes());
  Scan();
  TMobileVbFormNode* node = FormNode(*target);
  ASSERT_TRUE(node) << ::testing::PrintToString(LogLines());
  auto* logo = dynamic_cast<TRadImage*>(node->Form().FindComponent(u"AFGraphic1"));
  auto* missing = dynamic_cast<TRadImage*>(node->Form().FindComponent(u"AFGraphic2"));
  ASSERT_TRUE(logo && missing);
  ASSERT_TRUE(logo->GetPictureLink()->GetNativePicture());
  EXPECT_EQ(logo->GetPictureLink()->GetNativePicture()->Width(), 2);
  // A picture file that cannot be found must not stop the form from loading. The link may then
  // hold no picture or an empty one.
  EXPECT_TRUE(!missing->GetPictureLink()->GetNativePicture() ||
              IsEmptyPicture(*missing->GetPictureLink()->GetNativePicture()));
}

TEST_F(MobileVbTest, TheLocalizedApplicationRunsInThePalmEmulator) {
  UseStandIn();
  TMobileVbTarget* target = AddProject("PalmOS-DragonBall");
  // Running needs both an emulator and a built application, and the two are supplied one after the
  // other to show that neither is enough alone.
  EXPECT_FALSE(target->CanRunLocalized());
  options->Palm.Emulator.Executable = GS_IDE_STANDIN;
  EXPECT_FALSE(target->CanRunLocalized());  // no ".prc" yet
  const std::string prc = target->GetPrcFileName();
  ASSERT_FALSE(prc.empty());
  // No build has run, so the output folder has to be made before the file can be put there.
  std::filesystem::create_directories(std::filesystem::path(prc).parent_path());
  WriteFile(prc, "prc");
  EXPECT_TRUE(target->CanRunLocalized());
  target->RunLocalized();
  // The emulator is started without waiting for its end, so the recorded run may appear only some
  // time after the call returns.
  ASSERT_TRUE(testing_tools::WaitUntil([&] { return StandInRuns().size() == 1; }));
  const auto runs = StandInRuns();
  // The application may stand anywhere among the arguments, so its position is left open.
  EXPECT_NE(std::find(runs[0].begin(), runs[0].end(), prc), runs[0].end()) << ::testing::PrintToString(runs[0]);
  // Other families have no ".prc".
  EXPECT_EQ(TMobileVbTarget(mfPocketPc).GetPrcFileName(), "");
}

}  // namespace
}  // namespace gs::testing
