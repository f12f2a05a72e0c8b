#include "project/targets/source_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "document_test_support.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/targets/source_editor.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

class TRecordingCanvasHost : public INodeEditorHost {
 public:
  TRecordingCanvas Canvas;
  TCanvas& EditorCanvas() override { return Canvas; }
  void InvalidateEditor(TNodeEditor&) override { ++Invalidated; }
  int Invalidated = 0;
};

class SourceTargetTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterSourceTarget();
    doc = std::make_unique<TDocument>();
    doc->SetFileName(Path("project.gpr"));
    doc->AddLanguageCode("de");
    doc->SetCurrentLanguageIndex(0);
  }
  void TearDown() override {
    if (doc) TDocument::Release(std::move(doc));
    DocumentTest::TearDown();
  }

  // A target for a file or pattern of the folder, reading and writing UTF-8.
  TSourceTarget* AddTarget(const std::string& name) {
    auto target = std::make_unique<TSourceTarget>();
    TSourceTarget* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    raw->SetFileName(Path(name));
    raw->SetEncoding("utf-8");
    raw->SetLanguageEncoding(doc->GetCurrentLanguageCode(), "utf-8");
    return raw;
  }
  void Scan() {
    task.ClearLog();
    doc->Scan();
  }
  void Build() {
    task.ClearLog();
    doc->BuildTarget(nullptr, 0);
  }
  // Accepts the new and changed rows and starts from an unmodified project,
  // as after saving.
  void Settle() {
    doc->ClearStatuses(false, TRowStatuses{rsNew, rsChanged});
    doc->SetModified(false);
  }
  static void Translate(TStringLink& link, const WideString& text) {
    TTranslation* translation = link.GetRow()->GetTranslation(0);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(tsTranslated);
  }
  // "code:<text>" or "string:<text>" per segment, in order.
  static std::vector<std::string> Segments(const TSourceItem& root) {
    std::vector<std::string> out;
    for (int i = 0; i < root.ChildCount(); ++i) {
      const TSourceItem* s = root.GetSegment(i);
      EXPECT_EQ(s->GetName(), Utf8ToWide(std::to_string(i)));
      out.push_back((s->IsCode() ? "code:" : "string:") + WideToUtf8(s->GetText()));
    }
    return out;
  }
  bool LogHas(const std::string& text) const {
    for (const std::string& line : LogLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // The summary lines of the last run.
  std::vector<std::string> Summary() const {
    std::vector<std::string> out;
    for (const std::string& line : LogLines())
      if (line.rfind("New items:", 0) == 0 || line.rfind("Unused items:", 0) == 0 ||
          line.rfind("Changed items:", 0) == 0)
        out.push_back(line);
    return out;
  }

  std::unique_ptr<TDocument> doc;
};

const char kSmallC[] =
    "#include \"strings.h\"\n"
    "int main() {\n"
    "  puts(\"Hello\");  // gsz: Greeting maxchars=12\n"
    "  puts(\"Hello\");\n"
    "  puts(\"\");\n"
    "  puts(\"keep\");  // nogsz\n"
    "  char c = 'x';\r\n"
    "  return 0;\n"
    "}\n";

TEST_F(SourceTargetTest, ScanCutsTheFileIntoSegmentsAndOneRowPerText) {
  WriteFile(Path("main.c"), kSmallC);
  TSourceTarget* target = AddTarget("main.c");
  EXPECT_EQ(target->SourceCode().Language, sclCpp);  // from the extension
  Scan();

  EXPECT_EQ(Segments(target->RootItem()),
            (std::vector<std::string>{
                "code:#include \"strings.h\"\nint main() {\n  puts(", "string:Hello",
                // The tag's comment is on the first literal's line only.
                "code:);  // gsz: Greeting maxchars=12\n  puts(", "string:Hello",
                // An empty literal and one on a line with the exclude tag stay
                // code, segments of their own.
                "code:);\n  puts(", "code:\"\"", "code:);\n  puts(", "code:\"keep\"",
                "code:);  // nogsz\n  char c = ", "string:x",
                "code:;\r\n  return 0;\n}\n"}));
  // Two equal strings: two segments, one link, one row; the row has the
  // comment and limits of the last one scanned (the untagged one).
  ASSERT_EQ(target->RootItem().LinkCount(), 2);
  TStringLink* hello = target->RootItem().FindLinkOf<TStringLink>(u"Hello");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(target->RootItem().GetSegment(1)->GetStringLink(), hello);
  EXPECT_EQ(target->RootItem().GetSegment(3)->GetStringLink(), hello);
  EXPECT_EQ(hello->GetRow()->GetComment(), u"");
  EXPECT_EQ(hello->GetRow()->GetMaxChars(), 0);
  EXPECT_EQ(target->RootItem().GetSegment(9)->GetSeparator(), u'\'');
  EXPECT_EQ(target->RootItem().GetSegment(1)->GetSeparator(), u'"');

  EXPECT_TRUE(LogHas("Scanning \"" + Path("main.c") + "\" ... OK")) << ::testing::PrintToString(LogLines());
  EXPECT_EQ(Summary(), (std::vector<std::string>{"New items: 2"}));
}

TEST_F(SourceTargetTest, TheLastTaggedOccurrenceGivesCommentAndLimits) {
  WriteFile(Path("tags.c"),
            "a(\"Title\");\n"
            "b(\"Title\");  // GSZ: Window title maxpixels=120 maxchars=20\n");
  TSourceTarget* target = AddTarget("tags.c");
  Scan();
  TRow* row = target->RootItem().FindLinkOf<TStringLink>(u"Title")->GetRow();
  EXPECT_EQ(row->GetComment(), u"Window title");
  EXPECT_EQ(row->GetMaxChars(), 20);
  EXPECT_EQ(row->GetMaxPixels(), 120);
}

TEST_F(SourceTargetTest, LinkNamesWriteControlCharactersInTheHashNotation) {
  WriteFile(Path("ctl.c"), "a(\"one\\ntwo\\tthree\");\n");
  TSourceTarget* target = AddTarget("ctl.c");
  Scan();
  ASSERT_EQ(target->RootItem().LinkCount(), 1);
  EXPECT_EQ(target->RootItem().GetLink(0)->GetName(), u"one#Ltwo\tthree");
  EXPECT_EQ(target->RootItem().GetSegment(1)->GetText(), u"one\ntwo\tthree");
}

TEST_F(SourceTargetTest, BuildWritesTheTranslatedLiteralsAndTheCodeUnchanged) {
  WriteFile(Path("main.c"), kSmallC);
  TSourceTarget* target = AddTarget("main.c");
  Scan();
  Translate(*target->RootItem().FindLinkOf<TStringLink>(u"Hello"), u"Hallo \"Welt\"\n");
  Build();

  const std::string output = target->LocalizedFile().GetFileNameFor(Path("main.c"), false);
  EXPECT_EQ(output, Path("de/main.c"));
  EXPECT_EQ(ReadFile(output),
            "#include \"strings.h\"\n"
            "int main() {\n"
            "  puts(\"Hallo \\\"Welt\\\"\\n\");  // gsz: Greeting maxchars=12\n"
            "  puts(\"Hallo \\\"Welt\\\"\\n\");\n"
            "  puts(\"\");\n"
            "  puts(\"keep\");  // nogsz\n"
            "  char c = 'x';\r\n"
            "  return 0;\n"
            "}\n");
  const std::string line = "Creating \"" + output + "\", the ";
  EXPECT_TRUE(LogHas(line)) << ::testing::PrintToString(LogLines());
  EXPECT_TRUE(LogHas("version of \"" + Path("main.c") + "\" ... OK")) << ::testing::PrintToString(LogLines());
}

TEST_F(SourceTargetTest, Utf8OutputGetsAByteOrderMarkOnlyWhenTheInputHadOne) {
  // A mark in a UTF-8 source breaks compilers (javac refuses it), so an
  // input without one is written without one.
  WriteFile(Path("plain.js"), "alert(\"Hi\");\n");
  WriteFile(Path("marked.js"), "\xEF\xBB\xBF" "alert(\"Hi\");\n");
  AddTarget("plain.js");
  AddTarget("marked.js");
  Scan();
  Build();
  EXPECT_EQ(ReadFile(Path("de/plain.js")), "alert(\"Hi\");\n");
  EXPECT_EQ(ReadFile(Path("de/marked.js")), "\xEF\xBB\xBF" "alert(\"Hi\");\n");
}

TEST_F(SourceTargetTest, RescanOfAnUnchangedFileChangesNothing) {
  WriteFile(Path("main.c"), kSmallC);
  TSourceTarget* target = AddTarget("main.c");
  Scan();
  Settle();
  const std::vector<std::string> before = Segments(target->RootItem());

  Scan();
  EXPECT_EQ(Segments(target->RootItem()), before);
  EXPECT_EQ(target->RootItem().LinkCount(), 2);
  EXPECT_TRUE(Summary().empty()) << ::testing::PrintToString(LogLines());
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(SourceTargetTest, AChangedLiteralIsANewRowAndItsOldTextUnused) {
  // Rows are named after their text, so an edited literal is a row of its
  // own; the old text's row stays until unused items are removed, and its
  // translation with it.
  WriteFile(Path("main.c"), kSmallC);
  TSourceTarget* target = AddTarget("main.c");
  Scan();
  Translate(*target->RootItem().FindLinkOf<TStringLink>(u"x"), u"y");
  Settle();

  std::string text = kSmallC;
  text.replace(text.find("char c = 'x'"), 12, "char c = 'z'");
  WriteFile(Path("main.c"), text);
  Scan();
  EXPECT_EQ(Summary(), (std::vector<std::string>{"New items: 1", "Unused items: 1"}));
  EXPECT_EQ(target->RootItem().GetSegment(9)->GetText(), u"z");
  EXPECT_EQ(target->RootItem().FindLinkOf<TStringLink>(u"z")->GetRow()->GetStatus(), rsNew);
  EXPECT_EQ(target->RootItem().FindLinkOf<TStringLink>(u"x")->GetRow()->GetStatus(), rsUnused);
  EXPECT_TRUE(doc->IsModified());

  // Removing unused items frees the old row; its empty link is not stored.
  doc->RemoveUnused(false);
  EXPECT_EQ(target->RootItem().FindLinkOf<TStringLink>(u"x")->GetRow(), nullptr);
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  EXPECT_EQ(ReadFile(Path("project.gpr")).find("name=\"x\""), std::string::npos);
}

TEST_F(SourceTargetTest, AShorterFileLeavesItsTrailingSegmentsUnusedUntilRemoved) {
  WriteFile(Path("main.c"), "a(\"one\");\nb(\"two\");\n");
  TSourceTarget* target = AddTarget("main.c");
  Scan();
  ASSERT_EQ(target->RootItem().ChildCount(), 5);
  WriteFile(Path("main.c"), "a(\"one\");\n");
  Scan();
  EXPECT_EQ(target->RootItem().GetSegment(2)->GetText(), u");\n");
  EXPECT_EQ(target->RootItem().GetSegment(3)->GetStatus(), rsUnused);
  EXPECT_EQ(target->RootItem().GetSegment(4)->GetStatus(), rsUnused);
  doc->RemoveUnused(false);
  EXPECT_EQ(Segments(target->RootItem()), (std::vector<std::string>{"code:a(", "string:one", "code:);\n"}));
}

// ---------------------------------------------------------------------------
// The project file

TEST_F(SourceTargetTest, ProjectFileKeepsSegmentsRowsAndTranslations) {
  WriteFile(Path("main.c"), kSmallC);
  TSourceTarget* target = AddTarget("main.c");
  Scan();
  Translate(*target->RootItem().FindLinkOf<TStringLink>(u"Hello"), u"Hallo");
  Build();
  const std::string firstBuild = ReadFile(Path("de/main.c"));
  const std::vector<std::string> segments = Segments(target->RootItem());
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));

  const std::string xml = ReadFile(Path("project.gpr"));
  // The language follows the extension: no definition is written. Segments
  // carry no name or class; the double quote is the language's string
  // quote and is not written, the character quote is.
  EXPECT_EQ(xml.find("<sourcecode"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<segments"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<segment code=\"##include &quot;strings.h&quot;#Lint main() {#L  puts(\""), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<segment string=\"Hello\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<segment string=\"x\" separator=\"&apos;\"/>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<segment name="), std::string::npos) << xml;
  EXPECT_EQ(xml.find("separator=\"&quot;\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<segment code=\";#C#L  return 0;#L}#L\"/>"), std::string::npos) << xml;  // CR LF kept as written

  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  ASSERT_EQ(doc->GetTargetCount(), 1);
  auto* loaded = dynamic_cast<TSourceTarget*>(doc->GetTarget(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->SourceCode().Language, sclCpp);
  EXPECT_EQ(Segments(loaded->RootItem()), segments);
  EXPECT_EQ(loaded->RootItem().GetSegment(9)->GetSeparator(), u'\'');
  EXPECT_EQ(loaded->RootItem().GetSegment(1)->GetSeparator(), u'"');
  EXPECT_EQ(loaded->RootItem().GetSegment(1)->GetDisplayText(), u"Hallo");
  EXPECT_FALSE(doc->IsModified());

  // A rescan of the loaded project finds everything as it was.
  Settle();
  Scan();
  EXPECT_TRUE(Summary().empty()) << ::testing::PrintToString(LogLines());
  EXPECT_FALSE(doc->IsModified());
  fs::remove(Path("de/main.c"));
  Build();
  EXPECT_EQ(ReadFile(Path("de/main.c")), firstBuild);
}

TEST_F(SourceTargetTest, DefinitionIsWrittenOnlyWhenTheExtensionDoesNotImplyIt) {
  struct Case {
    const char* file;
    TSourceCodeLanguage language;
    bool custom;
    bool written;
  };
  const Case cases[] = {
      {"a.java", sclJava, false, false},
      {"b.inc", sclPascal, false, true},   // no language of its own: Pascal is stated
      {"c.txt", sclCustom, true, true},    // a custom language is always stated
      {"d.c", sclJavaScript, false, true},  // another language than the extension's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(Path(c.file), "x\n");
    TSourceTarget* target = AddTarget(c.file);
    TSourceCode definition;
    definition.Language = c.language;
    if (c.custom) {
      definition.StringChar = u'`';
      definition.EscapeChar = u'^';
      definition.LineComment = u"--";
    }
    target->SetSourceCode(definition);
    target->SetShowWysiwyg(false);
  }
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  const std::string xml = ReadFile(Path("project.gpr"));
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  ASSERT_EQ(doc->GetTargetCount(), 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TSourceTarget* loaded = nullptr;
    for (int i = 0; i < doc->GetTargetCount(); ++i)
      if (auto* t = dynamic_cast<TSourceTarget*>(doc->GetTarget(i)); t && t->GetFileName() == Path(c.file)) loaded = t;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->SourceCode().Language, c.language);
    EXPECT_FALSE(loaded->GetShowWysiwyg());
    if (c.custom) {
      EXPECT_EQ(loaded->SourceCode().StringChar, u'`');
      EXPECT_EQ(loaded->SourceCode().EscapeChar, u'^');
      EXPECT_EQ(loaded->SourceCode().LineComment, u"--");
    }
  }
  const std::regex element("<sourcecode ");
  EXPECT_EQ(std::distance(std::sregex_iterator(xml.begin(), xml.end(), element), std::sregex_iterator()), 3) << xml;
  EXPECT_NE(xml.find("showwysiwyg=\"0\""), std::string::npos);
}

TEST_F(SourceTargetTest, AnUnknownLanguageNameKeepsTheLanguageOfTheFileName) {
  WriteFile(Path("project.gpr"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<document>\n"
            "  <target class=\"TSourceTarget\" name=\"app.java\" filename=\"app.java\">\n"
            "    <sourcecode language=\"sclCobol\"/>\n"
            "  </target>\n"
            "</document>\n");
  doc->LoadFromFile(Path("project.gpr"));
  ASSERT_EQ(doc->GetTargetCount(), 1);
  EXPECT_EQ(dynamic_cast<TSourceTarget&>(*doc->GetTarget(0)).SourceCode().Language, sclJava);
}

TEST_F(SourceTargetTest, LinksInsideSegmentsOfOlderProjectsMoveToTheRoot) {
  // Older projects kept a row inside each string segment; two segments of
  // one text shared nothing then.
  WriteFile(Path("project.gpr"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<document>\n"
            "  <lang id=\"de\"/>\n"
            "  <target class=\"TSourceTarget\" name=\"old.c\" filename=\"old.c\">\n"
            "    <segments>\n"
            "      <segment code=\"f(\"/>\n"
            "      <segment>\n"
            "        <row name=\"s1\" class=\"TStringLink\"><native>Hi</native><lang id=\"de\">Hallo</lang></row>\n"
            "      </segment>\n"
            "      <segment code=\",\"/>\n"
            "      <segment>\n"
            "        <row name=\"s2\" class=\"TStringLink\"><native>Hi</native></row>\n"
            "      </segment>\n"
            "    </segments>\n"
            "  </target>\n"
            "</document>\n");
  doc->LoadFromFile(Path("project.gpr"));
  auto& target = dynamic_cast<TSourceTarget&>(*doc->GetTarget(0));
  const TSourceItem& root = target.RootItem();
  EXPECT_EQ(Segments(root), (std::vector<std::string>{"code:f(", "string:Hi", "code:,", "string:Hi"}));
  ASSERT_EQ(root.LinkCount(), 1);
  EXPECT_EQ(root.GetLink(0)->GetName(), u"Hi");
  EXPECT_EQ(root.GetSegment(1)->LinkCount(), 0);
  EXPECT_EQ(root.GetSegment(3)->LinkCount(), 0);
  EXPECT_EQ(root.GetSegment(3)->GetDisplayText(), u"Hallo");
  EXPECT_EQ(root.GetSegment(3)->GetSeparator(), u'"');  // the language's string quote
}

// ---------------------------------------------------------------------------
// Pattern targets

TEST_F(SourceTargetTest, PatternTargetKeepsOneNodePerFileAndMarksADeletedFileUnused) {
  fs::create_directories(folder / "sub");
  WriteFile(Path("a.c"), "f(\"A\");\n");
  WriteFile(Path("sub/b.c"), "f(\"B\");\n");
  WriteFile(Path("skip.h"), "f(\"H\");\n");
  TSourceTarget* target = AddTarget("*.c");
  target->SetSubdirs(true);
  Scan();

  ASSERT_EQ(target->GetNodeCount(), 2);
  EXPECT_EQ(target->GetDataObject(), nullptr);  // the segments are the nodes'
  auto* a = dynamic_cast<TSourceNode*>(target->FindNode(u"a.c"));
  auto* b = dynamic_cast<TSourceNode*>(target->FindNode(u"sub/b.c"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The editor shows one file: a node's, not the pattern target's.
  TRecordingCanvasHost host;
  EXPECT_EQ(target->CreateEditor(&host), nullptr);
  std::unique_ptr<TSourceEditor> editor = b->CreateEditor(&host);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetRoot(), &b->RootItem());
  editor.reset();
  EXPECT_EQ(Segments(b->RootItem()), (std::vector<std::string>{"code:f(", "string:B", "code:);\n"}));
  EXPECT_EQ(b->GetXliffDataType(), "key");

  Build();
  EXPECT_EQ(ReadFile(Path("de/a.c")), "f(\"A\");\n");
  EXPECT_EQ(ReadFile(Path("sub/de/b.c")), "f(\"B\");\n");

  // The outputs of the build are not inputs of the next scan.
  Settle();
  Scan();
  EXPECT_EQ(target->GetNodeCount(), 2);
  EXPECT_TRUE(Summary().empty()) << ::testing::PrintToString(LogLines());
  EXPECT_FALSE(doc->IsModified());

  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  fs::remove(Path("sub/b.c"));
  Scan();
  EXPECT_EQ(b->GetStatus(), rsUnused);
  EXPECT_EQ(a->GetStatus(), rsInUse);
  EXPECT_EQ(Summary(), (std::vector<std::string>{"Unused items: 1"}));

  // Saved and loaded, the nodes keep their segments.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  auto& loaded = dynamic_cast<TSourceTarget&>(*doc->GetTarget(0));
  ASSERT_EQ(loaded.GetNodeCount(), 2);
  auto& loadedB = dynamic_cast<TSourceNode&>(*loaded.FindNode(u"sub/b.c"));
  EXPECT_EQ(Segments(loadedB.RootItem()), (std::vector<std::string>{"code:f(", "string:B", "code:);\n"}));
}

TEST_F(SourceTargetTest, OutputsOfEveryNamingAreNoInputsOfTheNextScan) {
  // A pattern walked through sub-folders meets the copies a build wrote; the
  // target knows them as its own outputs (preset 5 renames the extension,
  // so its outputs never match the pattern).
  struct Case {
    int preset;
    const char* top;
    const char* nested;
  };
  const Case cases[] = {{0, "de/a.c", "sub/de/b.c"}, {1, "a_de.c", "sub/b_de.c"}, {2, "de/a.c", "sub/de/b.c"},
                        {3, "a.de.c", "sub/b.de.c"}, {4, "a_de.c", "sub/b_de.c"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    fs::remove_all(folder / "run");
    fs::create_directories(folder / "run/sub");
    WriteFile(Path("run/a.c"), "f(\"A\");\n");
    WriteFile(Path("run/sub/b.c"), "f(\"B\");\n");
    TSourceTarget* target = AddTarget("run/*.c");
    target->SetSubdirs(true);
    TLocalizedFile naming;
    naming.Assign(target->LocalizedFile());
    naming.ApplyPreset(c.preset);
    target->SetLocalizedFile(naming);
    Scan();
    Build();
    EXPECT_TRUE(fs::exists(Path(std::string("run/") + c.top))) << ::testing::PrintToString(LogLines());
    EXPECT_TRUE(fs::exists(Path(std::string("run/") + c.nested)));
    Scan();
    EXPECT_EQ(target->GetNodeCount(), 2);
    doc->DeleteTarget(target->GetIndex());
  }
}

// ---------------------------------------------------------------------------
// The target kind

TEST_F(SourceTargetTest, KindTypesAndRegistry) {
  TSourceTarget target;
  EXPECT_EQ(target.GetKindName(), u"Source code file");
  EXPECT_EQ(target.GetFileCategories(), 128);
  ASSERT_EQ(target.GetFileTypeCount(), 13);
  EXPECT_EQ(target.GetFileMasks(), "cpp;c;hpp;h;bas;vbs;vb;cls;pas;cs;java;js;pl");
  EXPECT_EQ(target.GetEncodingFamilies(), 0);

  // The kind answers only the registry's last pass, so kinds with a reader
  // of their own come first.
  EXPECT_EQ(target.LocateFile(Path(""), "x.c", 0), "");
  EXPECT_EQ(target.LocateFile(Path(""), "x.c", 2), Path("x.c"));
  EXPECT_EQ(target.LocateFile(Path(""), "x.txt", 2), "");
  // (".c" and ".h" are left out: test kinds of other units claim them.)
  for (const char* file : {"m.cpp", "m.hpp", "M.java", "m.pas", "m.js", "m.bas", "m.pl", "m.cs"}) {
    SCOPED_TRACE(file);
    TTargetClass c = TTargetFactory::Instance()->FindClassForFile(Path(file));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(std::string(c->Name), "TSourceTarget");
  }
  EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered("TSourceNode"));
}

TEST_F(SourceTargetTest, SettingsAreCopiedComparedAndMarkTheProjectModified) {
  TSourceTarget* a = AddTarget("a.pas");
  doc->SetModified(false);
  TSourceCode custom;
  custom.Language = sclCustom;
  custom.StringChar = u'`';
  a->SetSourceCode(custom);
  EXPECT_TRUE(doc->IsModified());
  doc->SetModified(false);
  a->SetSourceCode(custom);  // unchanged
  a->SetShowWysiwyg(true);
  EXPECT_FALSE(doc->IsModified());
  a->SetShowWysiwyg(false);
  EXPECT_TRUE(doc->IsModified());

  TSourceTarget copy;
  copy.Assign(*a);
  EXPECT_TRUE(copy.SourceCode().IsEqual(a->SourceCode()));
  EXPECT_FALSE(copy.GetShowWysiwyg());
  EXPECT_TRUE(copy.HasSameSettings(*a));
  copy.SetShowWysiwyg(true);
  EXPECT_FALSE(copy.HasSameSettings(*a));
  copy.SetShowWysiwyg(false);
  TSourceCode other;
  other.Language = sclPascal;
  copy.SetSourceCode(other);
  EXPECT_FALSE(copy.HasSameSettings(*a));
  // A new file name brings the language of its extension.
  copy.SetFileName(Path("b.js"));
  EXPECT_EQ(copy.SourceCode().Language, sclJavaScript);
}

TEST_F(SourceTargetTest, LanguageDecidesXliffTypeAndMessageStrings) {
  struct Case {
    const char* file;
    const char* xliff;
    const char16_t* message;  // a message string of the language, or none
  };
  const Case cases[] = {
      {"a.cpp", "cpp", u"%d files"},       {"a.cs", "csharp", u"{0} files"},
      {"a.java", "javaclass", u"{0} files"}, {"a.js", "javascript", u"{0} files"},
      {"a.pas", "pascal", u"%d files"},    {"a.vb", "vbscript", nullptr},
      {"a.pl", "sourcecode", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TSourceTarget* target = AddTarget(c.file);
    EXPECT_EQ(target->GetXliffDataType(), c.xliff);
    EXPECT_FALSE(target->IsMessageString(u"plain text"));
    if (c.message)
      EXPECT_TRUE(target->IsMessageString(c.message));
    else
      EXPECT_FALSE(target->IsMessageString(u"%d and {0}"));
  }
}

TEST_F(SourceTargetTest, BasicHeaderAttributeLinesAreCode) {
  WriteFile(Path("m.bas"),
            "Attribute VB_Name = \"Module1\"\r\n"
            "Sub Main()\r\n"
            "  MsgBox \"Hi\" & Chr(10) & \"there\"\r\n"
            "End Sub\r\n");
  TSourceTarget* target = AddTarget("m.bas");
  EXPECT_EQ(target->SourceCode().Language, sclBasic);
  Scan();
  EXPECT_EQ(Segments(target->RootItem()),
            (std::vector<std::string>{"code:Attribute VB_Name = \"Module1\"\r\nSub Main()\r\n  MsgBox ",
                                      "string:Hi\nthere", "code:\r\nEnd Sub\r\n"}));
  Translate(*target->RootItem().FindLinkOf<TStringLink>(u"Hi#Lthere"), u"Hallo\n\"da\"");
  Build();
  EXPECT_EQ(ReadFile(Path("de/m.bas")),
            "Attribute VB_Name = \"Module1\"\r\nSub Main()\r\n  MsgBox \"Hallo\" & Chr(10) & \"\"\"da\"\"\"\r\n"
            "End Sub\r\n");
}

// ---------------------------------------------------------------------------
// The segment item on its own

TEST(SourceItem, LineCountCountsEachBreakPairOnce) {
  struct Case {
    const char16_t* code;
    int lines;
  };
  const Case cases[] = {{u"", 0}, {u"a", 0}, {u"\r\n", 1}, {u"\n\r", 1}, {u"\r", 1},
                        {u"\n", 1}, {u"\n\n", 2}, {u"\r\n\r\n", 2}, {u"\r\r", 2}, {u"a\nb\r\nc\rd", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.code));
    TSourceTarget target;
    TSourceItem& root = target.RootItem();
    root.AddCode(u"0", c.code);
    root.AddString(u"1", u"x\ny", 0, 0, u'"', u"");  // strings do not count
    EXPECT_EQ(root.LineCount(), c.lines);
    EXPECT_EQ(root.GetSegment(0)->LineCount(), c.lines);
  }
}

TEST(SourceItem, TagNamesKindsAndTexts) {
  TSourceTarget target;
  TSourceItem& root = target.RootItem();
  EXPECT_EQ(root.GetTagName(), u"segments");
  EXPECT_EQ(root.GetTagKind(), xkNone);  // nothing to write
  TSourceItem* code = root.AddCode(u"0", u"f(");
  TSourceItem* text = root.AddString(u"1", u"Hi", 0, 0, u'"', u"");
  EXPECT_EQ(code->GetTagName(), u"segment");
  EXPECT_EQ(code->GetTagKind(), xkEmpty);
  EXPECT_EQ(root.GetTagKind(), xkBlock);
  EXPECT_EQ(code->GetCode(), u"f(");
  EXPECT_EQ(code->GetDisplayText(), u"");
  EXPECT_EQ(text->GetCode(), u"");
  EXPECT_EQ(text->GetDisplayText(), u"Hi");  // the link's native without a row
  EXPECT_EQ(text->GetTranslation(0), u"Hi");
  EXPECT_EQ(text->GetItemName(), u"1");
  EXPECT_EQ(text->GetFullName(), u"1");
  EXPECT_EQ(root.GetItemName(), u"");
  // Names compare with letter case.
  EXPECT_EQ(root.AddString(u"2", u"hi", 0, 0, u'"', u"")->GetStringLink()->GetName(), u"hi");
  EXPECT_EQ(root.LinkCount(), 2);
  // A segment turned into code is code.
  root.AddCode(u"1", u"g(");
  EXPECT_TRUE(root.GetSegment(1)->IsCode());
  EXPECT_EQ(root.FindSegment(u"1"), root.GetSegment(1));
  EXPECT_EQ(root.FindSegment(u"9"), nullptr);
}

// ---------------------------------------------------------------------------
// The source editor

class SourceEditorTest : public SourceTargetTest {
 protected:
  void SetUp() override {
    SourceTargetTest::SetUp();
    WriteFile(Path("e.c"), "f(\"A\",\n\t\"B\");\n");
    target = AddTarget("e.c");
    Scan();
    editor = target->CreateEditor(&host);
    ASSERT_NE(editor, nullptr);
    editor->SetClientSize(400, 200);
  }
  void TearDown() override {
    editor.reset();
    SourceTargetTest::TearDown();
  }
  std::vector<std::string> TextLines() {
    std::vector<std::string> out;
    for (const std::string& line : host.Canvas.Lines)
      if (line.rfind("TextOut", 0) == 0) out.push_back(line);
    return out;
  }

  TRecordingCanvasHost host;
  TSourceTarget* target = nullptr;
  std::unique_ptr<TSourceEditor> editor;
};

TEST_F(SourceEditorTest, BindPlacesSegmentsByTheirLines) {
  const TSourceItem& root = target->RootItem();
  ASSERT_EQ(root.ChildCount(), 5);  // f( "A" ,\n\t "B" );\n
  const int lh = editor->LineHeight();
  EXPECT_EQ(lh, 13 + 4);  // Courier New 10 at 96 pixels per inch
  EXPECT_EQ(editor->Font.Name, u"Courier New");
  std::vector<int> positions;
  for (int i = 0; i < root.ChildCount(); ++i) {
    positions.push_back(root.GetSegment(i)->GetPosition());
    EXPECT_EQ(root.GetSegment(i)->GetEditor(), editor.get());
  }
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 0, lh, lh}));
  EXPECT_EQ(editor->GetContentHeight(), 2 * lh);
}

TEST_F(SourceEditorTest, PaintDrawsCodeGreyStringsBoldAndRecordsHotspots) {
  editor->PaintControl();
  // Recording canvas: a character is Size pixels wide, one more in bold.
  const int lh = editor->LineHeight();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{
                             "TextOut 8,8 \"f(\" font=Courier New,10,[],clGray bk=clWhite",
                             "TextOut 28,8 \"\"A\"\" font=Courier New,10,[B],clBlack bk=clWhite",
                             "TextOut 61,8 \",\" font=Courier New,10,[],clGray bk=clWhite",
                             // The tab is two blanks at the start of the next line.
                             "TextOut 8,25 \"  \" font=Courier New,10,[],clGray bk=clWhite",
                             "TextOut 28,25 \"\"B\"\" font=Courier New,10,[B],clBlack bk=clWhite",
                             "TextOut 61,25 \");\" font=Courier New,10,[],clGray bk=clWhite",
                         }))
      << host.Canvas.Text();
  ASSERT_EQ(editor->Hotspots().Count(), 2);
  THotspot* first = editor->Hotspots().Get(0);
  EXPECT_EQ(std::vector<int>({first->Left, first->Top, first->Width, first->Height}),
            std::vector<int>({28, 8, 33, lh}));
  EXPECT_EQ(dynamic_cast<TSourceHotspot*>(first)->Link, target->RootItem().FindLink(u"A"));
  EXPECT_EQ(editor->GetContentWidth(), 81);

  // The selected row's string is drawn highlighted.
  editor->SetSelectedRow(target->RootItem().FindLink(u"B")->GetRow());
  EXPECT_EQ(host.Invalidated, 1);
  editor->PaintControl();
  EXPECT_NE(host.Canvas.Text().find("\"\"B\"\" font=Courier New,10,[B],clHighlightText bk=clHighlight"),
            std::string::npos)
      << host.Canvas.Text();
}

TEST_F(SourceEditorTest, PaintShowsTheTranslationAndFollowsTheScrollPosition) {
  Translate(*target->RootItem().FindLinkOf<TStringLink>(u"A"), u"\u00c4\n");
  editor->SetClientSize(400, 10);
  editor->SetVertPos(editor->LineHeight());
  host.Canvas.Lines.clear();
  editor->PaintControl();
  const std::vector<std::string> lines = TextLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(host.Canvas.Text().find("TextOut 28,-9 \"\"\u00c4\\n\"\""), std::string::npos) << host.Canvas.Text();
  EXPECT_NE(host.Canvas.Text().find("TextOut 8,8 \"  \""), std::string::npos) << host.Canvas.Text();
}

TEST_F(SourceEditorTest, ClickingAStringShowsItsRowAndFocusSelectsIt) {
  TFakeView view;
  doc->SetView(&view);
  editor->PaintControl();
  THotspot* second = editor->Hotspots().Get(1);
  editor->MouseDown(mbLeft, second->Left + second->Width, second->Top + second->Height);  // edges count
  EXPECT_EQ(view.Selected, target);

  // The grid focuses the row: the editor selects it.
  TRow* row = target->RootItem().FindLink(u"B")->GetRow();
  target->RootItem().FocusLink(*row);
  EXPECT_EQ(editor->GetSelectedRow(), row);
  doc->SetView(nullptr);
}

TEST_F(SourceEditorTest, EditorsAreRefusedWhereThePartsHaveNoneAndLetGoOfFreedItems) {
  // An exchanged project whose target hides the editor.
  editor.reset();
  EXPECT_EQ(target->RootItem().GetEditor(), nullptr);
  doc->SetExchanged(true);
  target->SetShowWysiwyg(false);
  EXPECT_EQ(target->CreateEditor(&host), nullptr);
  doc->SetExchanged(false);
  editor = target->CreateEditor(&host);
  ASSERT_NE(editor, nullptr);
  editor->SetClientSize(400, 200);
  editor->PaintControl();
  ASSERT_EQ(editor->Hotspots().Count(), 2);

  // The editor outlives the target it shows: freeing the target unbinds it.
  doc->DeleteTarget(0);
  EXPECT_EQ(editor->GetRoot(), nullptr);
  EXPECT_EQ(editor->Hotspots().Count(), 0);
  editor->PaintControl();
}

}  // namespace
}  // namespace gs::testing
