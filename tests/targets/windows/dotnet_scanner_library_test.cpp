// The .NET scanner library against Mono: serialized list-view items and
// tree nodes written by Mono's ResXResourceWriter are read and rewritten,
// and Mono deserializes the rewritten data; .resources files and assembly
// resources go both ways between our readers and writers and Mono's tools.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/base64.h"
#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "targets/windows/dotnet/net_assembly.h"
#include "targets/windows/dotnet/net_binary_format.h"
#include "targets/windows/dotnet/net_resources.h"
#include "targets/windows/dotnet/net_scanner_library.h"
#include "tools/expect_throw.h"
#include "targets/windows/dotnet_mono_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::MonoPrograms;
using testing_tools::RunMono;

// Returns the value text of the first data element with that name. A missing name records a
// non-fatal failure and yields an empty string, so the calling test runs on and may report
// follow-up errors.
WideString ResxValue(const fs::path& file, std::u16string_view name) {
  TGsXmlFile xml;
  xml.FormatOptions = {};
  EXPECT_TRUE(xml.LoadFromFile(file.string()));
  // The load check above does not stop the function, so the loop tests Root itself before touching
  // its children.
  for (int i = 0; xml.Root && i < xml.Root->ChildCount(); ++i) {
    TGsXmlTag* data = xml.Root->GetChild(i);
    if (data && data->Name == u"data" && data->Attributes.ReadString(u"name") == name)
      return data->ReadString(u"value");
  }
  ADD_FAILURE() << "no data element " << WideToUtf8(name);
  return {};
}

// The call raises ENetScannerError with that message.
template <class F>
void ExpectScannerError(F&& body, const std::string& message, const char* file = __builtin_FILE(),
                        int line = __builtin_LINE()) {
  // The default arguments for file and line are evaluated where the helper is called, so a failure
  // points at the calling test and not at this template. The message is then compared in full.
  if (auto e = testing_tools::ExpectThrows<ENetScannerError>(body, message, file, line)) {
    EXPECT_EQ(WideToUtf8(e->Message()), message) << "at " << file << ":" << line;
  }
}

// Sizes are compared after decoding because base64 grows in steps of four characters, which would
// hide or exaggerate a change of a single byte.
std::size_t DecodedSize(const WideString& base64) { return Base64Decode(std::u16string_view(base64)).size(); }

// Wraps base64 data as a resource value of the serialized kind. TypeName stays unset, so the class
// is known only from the stream itself.
TNetResourceValue Serialized(const char16_t* name, const WideString& base64) {
  TNetResourceValue v;
  v.Name = name;
  v.Kind = rvSerialized;
  v.Data = Base64Decode(std::u16string_view(base64));
  return v;
}

// Gives each test its own folder with a Form1.resx freshly written by Mono. The tests expect
// label1.Text, listView1.Items and treeView1.Nodes in it, so a change to the writer program
// changes the expected strings here.
class DotNetScannerLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& mono = MonoPrograms();
    // The skip returns from SetUp and keeps the test body from running, so the tests may assume
    // that both Mono programs exist.
    if (mono.Writer.empty() || mono.Reader.empty()) GTEST_SKIP() << mono.Error;
    dir_ = testing_tools::MakeUniqueTestDir("dotnet-library");
    source_ = dir_ / "Form1.resx";
    std::string error;
    RunMono(mono.Writer, {source_.string()}, error);
    // A fatal failure in SetUp also keeps the body from running; without the .resx every later
    // lookup would fail with a less useful message.
    ASSERT_TRUE(error.empty()) << error;
    scanner_.Reset();
  }

  // What Mono reads from a .resx holding the values.
  std::string MonoReadsResx(const std::vector<TNetResourceValue>& values) {
    // The file name is fixed, so a second call within one test overwrites the document of the
    // first.
    const fs::path file = dir_ / "rewritten.resx";
    testing_tools::WriteFileBytes(file, MakeResxDocument(values));
    std::string error;
    const std::string out = RunMono(MonoPrograms().Reader, {"resx", file.string()}, error);
    EXPECT_TRUE(error.empty()) << error;
    return out;
  }

  fs::path dir_;
  fs::path source_;
  TGsNetScanner scanner_;
};

// Reads a list-view item, changes its texts one after another and hands the result to Mono. Each
// edit builds on the one before, so the order of the steps matters for the expected strings.
TEST_F(DotNetScannerLibraryTest, ListViewItemTextsAreReadAndRewrittenForMono) {
  const WideString data = ResxValue(source_, u"listView1.Items");
  scanner_.SetListViewItemData(data);
  ASSERT_EQ(scanner_.GetListViewItemSubItemCount(), 3);
  EXPECT_EQ(scanner_.GetListViewItemSubItem(0), u"Abcd");
  EXPECT_EQ(scanner_.GetListViewItemSubItem(1), u"sub1");
  EXPECT_EQ(scanner_.GetListViewItemSubItem(2), u"sub2");

  // Unchanged, the item comes back byte for byte.
  EXPECT_EQ(scanner_.GetListViewItemData(), data);

  // A caption of four letters made five grows the data by one byte.
  scanner_.SetListViewItemSubItem(0, u"Abcde");
  const WideString grown = scanner_.GetListViewItemData();
  // The string's length prefix is still a single byte at five letters, and ASCII letters take one
  // byte each, so only the added letter counts.
  EXPECT_EQ(DecodedSize(grown), DecodedSize(data) + 1);

  // Five characters that take seven bytes in UTF-8: a length prefix counted in characters would
  // cut the text short for Mono.
  scanner_.SetListViewItemSubItem(1, u"Größe");
  scanner_.SetListViewItemSubItem(2, u"");
  EXPECT_EQ(scanner_.GetListViewItemSubItem(1), u"Größe");
  const WideString rewritten = scanner_.GetListViewItemData();
  // Mono's reader joins the texts with bars, so the emptied third text shows as the trailing bar.
  // If the text were dropped, that bar would be missing.
  EXPECT_EQ(MonoReadsResx({Serialized(u"item", rewritten)}), "item=Abcde|Größe|\n");

  // The rewritten item reads back through our reader too.
  scanner_.SetListViewItemData(rewritten);
  EXPECT_EQ(scanner_.GetListViewItemSubItem(1), u"Größe");
}

// The scanner keeps a current node: SetSubNode moves down to a child by its index, SetParentNode
// moves up one level, and the text calls act on wherever it stands. The test edits the root and a
// grandchild in one walk and checks that both edits reach the written data.
TEST_F(DotNetScannerLibraryTest, TreeNodesAreWalkedAndRewrittenForMono) {
  const WideString data = ResxValue(source_, u"treeView1.Nodes");
  scanner_.SetTreeNodeData(data);
  EXPECT_EQ(scanner_.GetTreeNodeText(), u"Root");
  ASSERT_EQ(scanner_.GetTreeNodeCount(), 2);
  scanner_.SetTreeNodeText(u"Wurzel");
  scanner_.SetSubNode(0);
  EXPECT_EQ(scanner_.GetTreeNodeText(), u"Child1");
  EXPECT_EQ(scanner_.GetTreeNodeCount(), 0);
  scanner_.SetParentNode();
  scanner_.SetSubNode(1);
  EXPECT_EQ(scanner_.GetTreeNodeText(), u"Child2");
  scanner_.SetSubNode(0);
  EXPECT_EQ(scanner_.GetTreeNodeText(), u"Grandchild");
  // The new text has 28 characters in place of 10, so whatever follows it in the stream has to
  // move.
  scanner_.SetTreeNodeText(u"Enkel mit einem langen Namen");
  // Two steps up lead from Grandchild through Child2 to the root, where the text set before the
  // walk must still be found.
  scanner_.SetParentNode();
  scanner_.SetParentNode();
  EXPECT_EQ(scanner_.GetTreeNodeText(), u"Wurzel");
  const WideString rewritten = scanner_.GetTreeNodeData();
  // Mono's TreeNode drops the children it deserializes (it does so for its
  // own data too), so Mono checks the root and our reader the rest.
  EXPECT_EQ(MonoReadsResx({Serialized(u"node", rewritten)}), "node=Wurzel\n");
  scanner_.SetTreeNodeData(rewritten);
  EXPECT_EQ(scanner_.GetTreeNodeText(), u"Wurzel");
  // Setting the data put the scanner back on the root, so the path to the grandchild is again
  // child 1, then child 0.
  scanner_.SetSubNode(1);
  scanner_.SetSubNode(0);
  EXPECT_EQ(scanner_.GetTreeNodeText(), u"Enkel mit einem langen Namen");
}

// Each wrong call must raise an error that names the cause, and a refused call must leave the
// scanner usable for the next one. The last input, AAAA, is valid base64 for three zero bytes, so
// its refusal comes from the content and not from the decoding.
TEST_F(DotNetScannerLibraryTest, WrongCallsFailWithReadableErrors) {
  ExpectScannerError([&] { scanner_.GetListViewItemSubItemCount(); }, "No list-view item has been set");
  // The message stays available after the exception has been caught.
  EXPECT_EQ(scanner_.GetLastError(), u"No list-view item has been set");
  ExpectScannerError([&] { scanner_.SetListViewItemData(ResxValue(source_, u"treeView1.Nodes")); },
                                 "The data is no list-view item but System.Windows.Forms.TreeNode");
  scanner_.SetListViewItemData(ResxValue(source_, u"listView1.Items"));
  // The item holds three texts with indexes 0 to 2, so 3 is the first index past the end. The same
  // limit is tried below with child 2 of a root that has two children.
  ExpectScannerError([&] { scanner_.GetListViewItemSubItem(3); }, "The list-view item has no text 3");
  scanner_.SetTreeNodeData(ResxValue(source_, u"treeView1.Nodes"));
  ExpectScannerError([&] { scanner_.SetParentNode(); }, "The root tree node has no parent");
  ExpectScannerError([&] { scanner_.SetSubNode(2); }, "The tree node has no child 2");
  // Data that is no serialized object at all.
  EXPECT_THROW(scanner_.SetTreeNodeData(u"AAAA"), ENetScannerError);
}

// Covers both directions: Mono reads a .resources file of ours, then our reader takes a file made
// by resgen. The values are added out of alphabetical order, while the expected output is in order
// of name.
TEST_F(DotNetScannerLibraryTest, ResourcesWeWriteAreReadByMonoAndResgenOutputByUs) {
  std::vector<TNetResourceValue> values;
  for (const auto& [name, text] : std::vector<std::pair<WideString, WideString>>{
           {u"Hello", u"Hallo"}, {u"Empty", u""}, {u"Umlaut", u"Grüße aus Köln"}, {u"Z", u"last"}}) {
    TNetResourceValue v;
    v.Name = name;
    v.Kind = rvString;
    v.Text = text;
    values.push_back(v);
  }
  // A primitive carries its number as text together with the .NET type name, and the writer has to
  // turn the pair into a typed value.
  TNetResourceValue number;
  number.Name = u"Count";
  number.Kind = rvPrimitive;
  number.TypeName = u"System.Int32";
  number.Text = u"42";
  values.push_back(number);
  const fs::path ours = dir_ / "ours.resources";
  testing_tools::WriteFileBytes(ours, WriteNetResources(values));
  std::string error;
  EXPECT_EQ(RunMono(MonoPrograms().Reader, {"resources", ours.string()}, error),
            "Count=42\nEmpty=\nHello=Hallo\nUmlaut=Grüße aus Köln\nZ=last\n")
      << error;

  // resgen's output of the Mono-written .resx, read by our reader.
  const std::string resgen = testing_tools::FindTool("resgen");
  // The skip stands here and not at the start so that the first half, which needs no resgen, is
  // checked in either case.
  if (resgen.empty()) GTEST_SKIP() << "resgen is not installed; run scripts/setup";
  const fs::path compiled = dir_ / "Form1.resources";
  const TProcessResult r = testing_tools::RunTool(resgen, {source_.string(), compiled.string()});
  ASSERT_EQ(r.exitCode, 0) << r.standardOutput << r.standardError;
  const std::string bytes = testing_tools::ReadFileBytes(compiled);
  // The span only points into bytes, so that string has to stay alive and unchanged while the
  // reader works.
  const std::vector<TNetResourceValue> read =
      ReadNetResources(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "Form1.resources");
  ASSERT_EQ(read.size(), 3u);
  // The values are told apart by name, so the test does not depend on the order in which the
  // reader returns them.
  for (const TNetResourceValue& v : read) {
    SCOPED_TRACE(WideToUtf8(v.Name));
    if (v.Name == u"label1.Text") {
      EXPECT_EQ(v.Kind, rvString);
      EXPECT_EQ(v.Text, u"Hello");
    } else {
      EXPECT_EQ(v.Kind, rvSerialized);
      // The final dot matters: it matches a class inside the namespace, while the bare assembly
      // name, which is followed by a comma, would not satisfy the check.
      EXPECT_NE(v.TypeName.find(u"System.Windows.Forms."), WideString::npos);
    }
  }
}

// The compiler puts its result beside the source with the extension changed, which is why
// Form1.resources is looked for in dir_. Failure is reported by a false result and GetLastError,
// not by an exception.
TEST_F(DotNetScannerLibraryTest, CompileResxFileWritesResourcesMonoReads) {
  ASSERT_TRUE(scanner_.CompileResxFile(source_.string())) << WideToUtf8(scanner_.GetLastError());
  std::string error;
  EXPECT_EQ(RunMono(MonoPrograms().Reader, {"resources", (dir_ / "Form1.resources").string()}, error),
            "label1.Text=Hello\nlistView1.Items=Abcd|sub1|sub2\ntreeView1.Nodes=Root\n")
      << error;

  // A typed value that needs the runtime's converters is refused by name.
  const fs::path typed = dir_ / "Typed.resx";
  std::string text = testing_tools::ReadFileBytes(source_);
  // Inserting before the last closing root tag keeps the document well formed, so the refusal can
  // only come from the added value and its type.
  text.insert(text.rfind("</root>"),
              "<data name=\"button1.Location\" type=\"System.Drawing.Point, System.Drawing\"><value>10, 20</value></data>");
  testing_tools::WriteFileBytes(typed, text);
  EXPECT_FALSE(scanner_.CompileResxFile(typed.string()));
  EXPECT_EQ(WideToUtf8(scanner_.GetLastError()),
            "The resource \"button1.Location\" of type System.Drawing.Point, System.Drawing can only be compiled by a "
            "resource generator");
}

// Goes full circle: resgen compiles the form, mcs embeds it, our code lists and extracts it, and
// resgen and Mono read the extracted .resx again.
TEST_F(DotNetScannerLibraryTest, AssemblyResourcesAreListedAndExtractedForResgen) {
  const std::string resgen = testing_tools::FindTool("resgen");
  const std::string mcs = testing_tools::FindTool("mcs");
  if (resgen.empty()) GTEST_SKIP() << "resgen is not installed; run scripts/setup";
  const fs::path resources = dir_ / "App.Form1.resources";
  ASSERT_EQ(testing_tools::RunTool(resgen, {source_.string(), resources.string()}).exitCode, 0);
  testing_tools::WriteFileBytes(dir_ / "notes.txt", "plain bytes");
  testing_tools::WriteFileBytes(dir_ / "App.cs", "class App { static void Main() {} }");
  const fs::path exe = dir_ / "App.exe";
  // The part after the comma sets the name in the manifest. The second name contains path
  // separators and two dots, so that extraction has to turn it into a plain file name.
  const TProcessResult built = testing_tools::RunTool(
      mcs, {"-nologo", "-out:" + exe.string(), "-resource:" + resources.string() + ",App.Form1.resources",
            "-resource:" + (dir_ / "notes.txt").string() + ",Notes/../notes.txt", (dir_ / "App.cs").string()});
  ASSERT_EQ(built.exitCode, 0) << built.standardOutput << built.standardError;

  const std::string bytes = testing_tools::ReadFileBytes(exe);
  const TNetAssemblyInfo info =
      ReadNetAssembly(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), exe.string());
  EXPECT_EQ(info.Name, "App");
  std::vector<std::string> names;
  for (const TNetManifestResource& r : info.Resources) {
    EXPECT_TRUE(r.Embedded);
    names.push_back(r.Name);
  }
  std::string error;
  std::string monoNames = RunMono(MonoPrograms().Reader, {"assembly", exe.string()}, error);
  std::string ourNames;
  for (const std::string& n : names) ourNames += n + "\n";
  // Neither list is sorted, so our reader must return the names in the same order as Mono as well
  // as the same names.
  EXPECT_EQ(ourNames, monoNames) << error;

  const fs::path out = dir_ / "extracted";
  fs::create_directory(out);
  ASSERT_TRUE(scanner_.ExtractResources(exe.string(), out.string(), dir_.string()))
      << WideToUtf8(scanner_.GetLastError());
  // The odd resource name stays inside the output folder.
  EXPECT_TRUE(fs::exists(out / "Notes_.._notes.txt.resx"));
  const fs::path form = out / "App.Form1.resx";
  ASSERT_TRUE(fs::exists(form));
  const fs::path again = dir_ / "again.resources";
  const TProcessResult compiled = testing_tools::RunTool(resgen, {form.string(), again.string()});
  ASSERT_EQ(compiled.exitCode, 0) << compiled.standardOutput << compiled.standardError;
  // The same three values as in the directly compiled file, which shows that extraction lost
  // neither the plain text nor the serialized objects.
  EXPECT_EQ(RunMono(MonoPrograms().Reader, {"resources", again.string()}, error),
            "label1.Text=Hello\nlistView1.Items=Abcd|sub1|sub2\ntreeView1.Nodes=Root\n")
      << error;
}

// A small serialized tree node whose two children are references to itself.
class TNodeBuilder {
 public:
  // The builder's calls return the builder itself, so one chain can spell out a whole record.
  TNodeBuilder& Byte(std::uint8_t b) {
    bytes_.push_back(static_cast<char>(b));
    return *this;
  }
  TNodeBuilder& Int(std::int32_t v) {
    // Writes the lowest byte first, so 1 becomes 01 00 00 00. The cast to unsigned makes the
    // shifts well defined for negative values; -1 becomes four bytes of ff.
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // Adds the length in front of the text, so Text("A") gives the bytes 01 41.
  TNodeBuilder& Text(const std::string& text) {
    bytes_ += NrbfLengthPrefixedString(Utf8ToWide(text));
    return *this;
  }
  WideString Base64() const {
    const AnsiString text = Base64Encode(bytes_.data(), bytes_.size());
    // Base64 is pure ASCII, so widening character by character is a correct conversion.
    return WideString(text.begin(), text.end());
  }

 private:
  std::string bytes_;
};

// Spells out a binary formatter stream by hand. Every record starts with its type byte, and
// objects refer to each other by number. The member values must follow in the order in which the
// class record names them: Text, Child-0, Child-1.
WideString SelfReferringNode() {
  TNodeBuilder b;
  b.Byte(0).Int(1).Int(-1).Int(1).Int(0);                   // header, root object 1
  b.Byte(12).Int(2).Text("System.Windows.Forms");           // library 2
  b.Byte(5).Int(1).Text("System.Windows.Forms.TreeNode").Int(3).Text("Text").Text("Child-0").Text("Child-1");
  b.Byte(1).Byte(4).Byte(4);                                // String, Class, Class
  // Only the two members of a class type need a type name and a library number; the string member
  // has no such entry.
  b.Text("System.Windows.Forms.TreeNode").Int(2).Text("System.Windows.Forms.TreeNode").Int(2);
  b.Int(2);                                                 // the class's library
  b.Byte(6).Int(3).Text("A");                               // Text
  b.Byte(9).Int(1).Byte(9).Int(1);                          // both children: the node itself
  b.Byte(11);
  return b.Base64();
}

// The child count comes from the stored members without following them, so it is 2 although both
// lead back to object 1. Moving into a child is refused once its object has been visited, which
// keeps a recursive caller from walking forever.
TEST(DotNetSerializedTest, ANodeThatIsItsOwnChildEndsTheWalk) {
  TGsNetScanner scanner;
  scanner.SetTreeNodeData(SelfReferringNode());
  EXPECT_EQ(scanner.GetTreeNodeText(), u"A");
  ASSERT_EQ(scanner.GetTreeNodeCount(), 2);
  ExpectScannerError([&] { scanner.SetSubNode(0); }, "The child 0 of the tree node was read before");
  // The text still rewrites: the one string is defined once.
  scanner.SetTreeNodeText(u"Bee");
  // Writing and reading again also has to come to an end in spite of the cycle.
  scanner.SetTreeNodeData(scanner.GetTreeNodeData());
  EXPECT_EQ(scanner.GetTreeNodeText(), u"Bee");
}

TEST(DotNetSerializedTest, MalformedStreamsAreFormatErrors) {
  struct Case {
    const char* what;
    // The cases with zero bytes pass an explicit length, since a plain literal would end at the
    // first zero. The header is 1 + 4 * 4 = 17 bytes; the last case adds a type byte, a four-byte
    // number and a length of 127 with no text behind it, 23 in all.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"no header", std::string("\x0b", 1)},
      {"header only", std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17)},
      {"string past the end",
       std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00\x7f", 23)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(TNrbfStream::Parse(ByteSpan(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), "x"),
                 EFormatError);
  }
}

// The settings are read from the assembly's full path with .config appended. App.exe itself is
// never created, so the call must not need it, and a missing configuration gives an empty string.
TEST(DotNetConfigTest, PrivatePathComesFromTheAssemblysConfiguration) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("dotnet-config");
  const std::string assembly = (dir / "App.exe").string();
  EXPECT_EQ(TGsNetScanner::ReadConfigPrivatePath(assembly), "");
  testing_tools::WriteFileBytes(assembly + ".config",
                                "<configuration><runtime><assemblyBinding xmlns=\"urn:schemas-microsoft-com:asm.v1\">"
                                "<probing privatePath=\"bin;lib\"/></assemblyBinding></runtime></configuration>");
  // The list comes back as written, with its semicolon; splitting it is left to the caller.
  EXPECT_EQ(TGsNetScanner::ReadConfigPrivatePath(assembly), "bin;lib");
  testing_tools::WriteFileBytes(assembly + ".config", "<configuration><runtime/></configuration>");
  EXPECT_EQ(TGsNetScanner::ReadConfigPrivatePath(assembly), "");
}

// A .resources ending is replaced by .resx, and slashes, backslashes and spaces become
// underscores. A name of only two dots gets an underscore in front, and .resources alone keeps its
// text, since removing the ending would leave nothing.
TEST(DotNetAssemblyTest, ExtractedNamesStayInTheFolder) {
  struct Case {
    const char* resource;
    const char* file;
  } cases[] = {
      {"App.Form1.resources", "App.Form1.resx"},
      {"../../etc/passwd", ".._.._etc_passwd.resx"},
      {"..", "_...resx"},
      {"a\\b c", "a_b_c.resx"},
      {".resources", ".resources.resx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    EXPECT_EQ(ExtractedResxName(c.resource), c.file);
  }
}

TEST(DotNetAssemblyTest, NonAssembliesAreRefused) {
  // The text starts with the two letters of an executable's signature, so a check of these alone
  // would accept it. At 19 bytes it is too short for the header that has to follow.
  const std::string text = "MZ but nothing else";
  EXPECT_THROW(ReadNetAssembly(ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), "x.exe"),
               EFormatError);
}

}  // namespace
}  // namespace gs
