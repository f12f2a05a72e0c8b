/*
 * Runs Windows version resources through ProcessVersionInfo and checks which texts it offers for
 * translation and what it writes back. Pass supplies the context: its callback records each text
 * asked for and answers with a translation or the native text. The result is then read by
 * TWinVersionInfo, or dumped as text, to compare keys, language pairs, strings and block lengths.
 * Some tests use resources of a compiled program and are skipped when it cannot be built; others
 * put the blocks together byte by byte. In those each block begins with its length, which can be
 * filled in only after its content is written.
 */
#include "targets/windows/resources/version_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/exception.h"
#include "platform/process.h"
#include "targets/windows/resources/resource_reader.h"
#include "targets/windows/resources/string_tables.h"
#include "tools/winres_test_support.h"

namespace gs {
namespace {

using testing_tools::Bytes;

// Fill translations before calling Run; rows holds what was asked for afterwards and is not
// emptied between runs.
struct Pass {
  std::map<WideString, WideString> rows;
  std::map<WideString, WideString> translations;
  TWinVersionContext context;
  Pass(std::uint16_t language = 0x0409, std::uint16_t codePage = 1252) {
    context.LanguageId = language;
    context.CodePage = codePage;
    // The callback holds the address of this object, so a Pass must stay where it was made: a copy
    // would still record into the first one. A key without a translation gives its native text
    // back, while one with an empty translation gives the empty text.
    context.Text = [this](const WideString& key, const WideString& native) {
      rows[key] = native;
      auto t = translations.find(key);
      return t == translations.end() ? native : t->second;
    };
  }
  std::vector<std::uint8_t> Run(ByteSpan data, bool writing = true) {
    ByteReader in(data, "test.exe");
    ByteWriter out;
    ProcessVersionInfo(in, context, writing, out);
    return out.Take();
  }
};

// The context is left as it is made, without a Text callback, because the data is only read here
// and not processed.
std::string DumpOf(ByteSpan data) {
  ByteReader in(data, "dump");
  TWinVersionContext context;
  TWinVersionInfo info(context);
  info.Read(in);
  return info.Dump();
}

TEST(WinVersionInfoTest, LanguageKeys) {
  struct Case {
    std::uint16_t windows;
    std::uint16_t written;
  } cases[] = {{0x0407, 0x0407}, {0x0807, 0x0407}, {0x0C0C, 0x040C}, {0x0409, 0x0409}, {0x0411, 0x0411}};
  // The primary language is kept and the variant becomes the default one: 0x0807, Swiss German,
  // turns into 0x0407, and 0x0C0C, Canadian French, into 0x040C. The others already have that
  // form.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windows);
    EXPECT_EQ(VersionLanguageId(c.windows), c.written);
  }
  // Language and code page are each written as four lower-case hexadecimal digits: 1252 is 04e4,
  // and 37 is filled up with zeros to 0025.
  EXPECT_EQ(VersionTableKey(0x0407, 1252), u"040704e4");
  EXPECT_EQ(VersionTableKey(0x040C, 37), u"040c0025");
}

class WinVersionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = testing_tools::LoadWinResFixture();
    // Skipping in SetUp keeps the test body from running, so the tests may use module_ without a
    // check for null.
    if (!module_) GTEST_SKIP() << testing_tools::CachedWinResFixture(testing_tools::PeArch::kX64).error;
  }
  // 16 is the resource type of version information; the argument is the number of the resource in
  // the fixture program.
  std::vector<std::uint8_t> Version(std::uint16_t name) { return testing_tools::ResourceBytes(*module_, 16, name); }
  std::unique_ptr<PeModule> module_;
};

TEST_F(WinVersionFixture, DumpsOfTheCompiledResources) {
  testing_tools::ExpectGolden("version_info", "version1", DumpOf(Version(1)));
  testing_tools::ExpectGolden("version_info", "version2", DumpOf(Version(2)));
}

TEST_F(WinVersionFixture, UntouchedResourceIsWrittenAsItWas) {
  Pass pass(0x0409, 0x04B0);
  TWinBinaryStream stream(module_.get(), nullptr, true, 1033, 1, 16);
  // Reads and writes through the module's resource stream instead of Pass::Run, so the way the
  // data takes in a real build is covered as well.
  ByteReader in = ResourceDataReader(stream);
  ProcessVersionInfo(in, pass.context, true, stream.Output().Writer());
  // Nothing changes: the resource is written as it was, its key's case too.
  EXPECT_EQ(testing_tools::Hex(stream.Output().Data()), testing_tools::Hex(Version(1)));
  // Rows: the non-empty strings of the first table, "Comments" has none.
  std::vector<WideString> keys;
  // A std::map is ordered by key, so the expected list is alphabetical and says nothing about the
  // order in the resource.
  for (const auto& [k, v] : pass.rows) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<WideString>{u"CompanyName", u"FileDescription", u"FileVersion", u"ProductName"}));
}

TEST_F(WinVersionFixture, GermanBuildWritesTranslationsKeyAndPair) {
  Pass pass(VersionLanguageId(0x0407), 1252);
  pass.translations[u"FileDescription"] = u"Glossant-Testdatei f\u00fcr \u00dcbersetzungen";
  // An empty translation has to be written as an empty text; it must not fall back to the native
  // name.
  pass.translations[u"ProductName"] = u"";
  auto out = pass.Run(Version(1));
  ByteReader in(out, "out");
  TWinVersionContext plain;
  TWinVersionInfo info(plain);
  info.Read(in);
  // The length in the root block must have followed the texts, whose sizes changed.
  EXPECT_EQ(info.Length, out.size());
  ASSERT_EQ(info.StringFileInfos.size(), 1u);
  const auto& table = *info.StringFileInfos[0]->Tables.at(0);
  // German, with the table's own code page: its texts stay UTF-16.
  EXPECT_EQ(table.Key, u"040704b0");
  std::map<WideString, WideString> strings;
  for (const auto& s : table.Strings) strings[s->Key] = s->Text;
  EXPECT_EQ(strings[u"FileDescription"], pass.translations[u"FileDescription"]);
  EXPECT_EQ(strings[u"ProductName"], u"");
  EXPECT_EQ(strings[u"Comments"], u"");
  EXPECT_EQ(strings[u"CompanyName"], u"Glossant");
  ASSERT_EQ(info.VarFileInfos.size(), 1u);
  // The pair is two 16-bit numbers, lowest byte first: 0x0407 and 0x04B0, the same two that form
  // the key of the table.
  EXPECT_EQ(info.VarFileInfos[0]->Vars.at(0)->Value, (std::vector<std::uint8_t>{0x07, 0x04, 0xB0, 0x04}));
  // The fixed information is the original's, byte for byte.
  auto original = Version(1);
  // The root's header takes 6 bytes and its key with the final zero 32, which makes 38 and is
  // padded to 40. The fixed information fills the 52 bytes from there to 92.
  EXPECT_TRUE(std::equal(original.begin() + 40, original.begin() + 92, out.begin() + 40));
  auto fixedLine = [](const std::string& dump) { return dump.substr(dump.find("fixed"), dump.find('\n', dump.find("fixed")) - dump.find("fixed")); };
  EXPECT_EQ(fixedLine(DumpOf(out)), "fixed FEEF04BD file 1.2.3.4 product 5.6.7.8 os 4 type 1");
}

// Two tables, English and German, with a translation pair each. A German
// build translates the German table; a French one relabels the first. The
// table and pair not translated stay as they were, and no key repeats.
TEST_F(WinVersionFixture, SecondTableAndExtraPairs) {
  struct Case {
    std::uint16_t language;
    const char16_t* translation;
    std::vector<std::pair<WideString, WideString>> tables;  // key, FileDescription
    std::vector<std::uint8_t> pairs;
  };
  const Case cases[] = {
      {0x0407, u"Zwei Tabellen, übersetzt",
       {{u"040904e4", u"Two tables"}, {u"040704e4", u"Zwei Tabellen, übersetzt"}},
       {0x09, 0x04, 0xE4, 0x04, 0x07, 0x04, 0xE4, 0x04}},
      {0x040C, u"Deux tables",
       {{u"040c04e4", u"Deux tables"}, {u"040704e4", u"Zwei Tabellen"}},
       {0x0C, 0x04, 0xE4, 0x04, 0x07, 0x04, 0xE4, 0x04}},
  };
  const auto original = Version(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Pass pass(c.language, 1252);
    pass.translations[u"FileDescription"] = c.translation;
    auto out = pass.Run(original);
    // Only the first table gives rows.
    ASSERT_EQ(pass.rows.size(), 1u);
    // The row shows the text of the first table even in the German build, where the translation
    // then goes into the second.
    EXPECT_EQ(pass.rows[u"FileDescription"], u"Two tables");
    ByteReader in(out, "out");
    TWinVersionContext plain;
    TWinVersionInfo info(plain);
    info.Read(in);
    // String-file block first now, though the source had it second.
    std::string dump = DumpOf(out);
    EXPECT_LT(dump.find("StringFileInfo"), dump.find("VarFileInfo"));
    const auto& tables = info.StringFileInfos.at(0)->Tables;
    ASSERT_EQ(tables.size(), c.tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
      EXPECT_EQ(tables[i]->Key, c.tables[i].first);
      EXPECT_EQ(tables[i]->Strings.at(0)->Text, c.tables[i].second);
    }
    // The pairs stand in the order of the tables, four bytes each: in the French build only the
    // first language changes, from 0x0409 to 0x040C.
    EXPECT_EQ(info.VarFileInfos.at(0)->Vars.at(0)->Value, c.pairs);
    EXPECT_EQ(info.Length, out.size());
  }
}

// One table and two translation pairs: the pair of the table becomes the
// built one, and the other pair, now the same, is not written twice; the
// var and its block are 4 bytes shorter.
TEST(WinVersionPairs, PairEqualToTheBuiltOneIsWrittenOnce) {
  testing_tools::Bytes root;
  // Builds one block: length, value length, type, key, padding, value, padding, children. The
  // length is written as 0 first and set once the content is complete. That happens before the
  // last Align4, so the padding behind the block is in the bytes but not in the length.
  auto block = [](const WideString& key, std::uint16_t valueLength, std::uint16_t type,
                  const std::vector<std::uint8_t>& value, const std::vector<std::uint8_t>& children) {
    testing_tools::Bytes b;
    b.U16(0).U16(valueLength).U16(type).Wide(key).U16(0).Align4();
    b.b.insert(b.b.end(), value.begin(), value.end());
    b.Align4();
    b.b.insert(b.b.end(), children.begin(), children.end());
    b.b[0] = static_cast<std::uint8_t>(b.b.size());
    b.b[1] = static_cast<std::uint8_t>(b.b.size() >> 8);
    return b.Align4().b;
  };
  testing_tools::Bytes text;
  text.Wide(u"Glossant").U16(0);
  // For text the value length counts characters with the final zero: eight letters and one make 9.
  // The pair below is binary, type 0, and its 8 counts bytes.
  auto str = block(u"CompanyName", 9, 1, text.b, {});
  auto table = block(u"040904b0", 0, 1, {}, str);
  auto sfi = block(u"StringFileInfo", 0, 1, {}, table);
  auto var = block(u"Translation", 8, 0, {0x09, 0x04, 0xB0, 0x04, 0x07, 0x04, 0xB0, 0x04}, {});
  auto vfi = block(u"VarFileInfo", 0, 1, {}, var);
  std::vector<std::uint8_t> children = sfi;
  children.insert(children.end(), vfi.begin(), vfi.end());
  auto data = block(u"VS_VERSION_INFO", 0, 0, {}, children);

  Pass pass(0x0407, 1252);
  // The first pair changes from 0409/04B0 to 0407/04B0 and then equals the second, so one of the
  // two has to go.
  auto out = pass.Run(data);
  ByteReader before(data, "before");
  ByteReader after(out, "after");
  TWinVersionContext plain;
  TWinVersionInfo old(plain), info(plain);
  old.Read(before);
  info.Read(after);
  const auto& v = *info.VarFileInfos.at(0)->Vars.at(0);
  const auto& oldV = *old.VarFileInfos.at(0)->Vars.at(0);
  EXPECT_EQ(v.Value, (std::vector<std::uint8_t>{0x07, 0x04, 0xB0, 0x04}));
  EXPECT_EQ(oldV.ValueLength, 8);
  EXPECT_EQ(v.ValueLength, 4);
  // One pair is 4 bytes, and these must be missing from the length of the var and of the block
  // around it, or a reader would run past their ends.
  EXPECT_EQ(v.Length + 4, oldV.Length);
  EXPECT_EQ(info.VarFileInfos[0]->Length + 4, old.VarFileInfos[0]->Length);
  EXPECT_EQ(info.StringFileInfos.at(0)->Tables.at(0)->Key, u"040704b0");
}

TEST_F(WinVersionFixture, LocalizedCopyReadsBackWithTheIndependentTool) {
  if (!testing_tools::HaveTool("wrestool")) GTEST_SKIP() << "wrestool is not installed";
  namespace fs = std::filesystem;
  std::string copy = (fs::path(module_->FileName()).parent_path() / "version-de.exe").string();
  // The fixture program is shared with other tests, so only a copy is changed. A copy left by an
  // earlier run is overwritten.
  fs::copy_file(module_->FileName(), copy, fs::copy_options::overwrite_existing);
  Pass pass(0x0407, 1252);
  pass.translations[u"FileDescription"] = u"Glossant-Testdatei";
  auto data = pass.Run(Version(1));
  TWinResourceWriter writer(copy);
  writer.AddItem(16, 1, data, 0);
  ASSERT_TRUE(writer.Commit(umReplace));
  TProcessResult r = ExecuteProcess("wrestool", {"-x", "--raw", "--type=16", "--name=1", copy}, "", rpWait, true);
  ASSERT_EQ(r.exitCode, 0) << r.standardError;
  // The tool's raw output is compared with the bytes handed to the writer, so our own reader has
  // no part in the proof.
  EXPECT_EQ(testing_tools::Hex({reinterpret_cast<const std::uint8_t*>(r.standardOutput.data()),
                                r.standardOutput.size()}),
            testing_tools::Hex(data));
  if (testing_tools::HaveTool("llvm-readobj")) {
    TProcessResult ro = ExecuteProcess("llvm-readobj", {"--coff-resources", copy}, "", rpWait, true);
    EXPECT_EQ(ro.exitCode, 0) << ro.standardError;
    EXPECT_NE(ro.standardOutput.find("VERSIONINFO (ID 16)"), std::string::npos);
  }
}

TEST(WinVersionInfoTest, TooLongStringRaises) {
  // A root with one string-file block, one table and one string.
  Bytes b;
  b.U16(0).U16(0).U16(1).Wide(u"VS_VERSION_INFO").U16(0).Align4();
  std::size_t sfi = b.b.size();
  b.U16(0).U16(0).U16(1).Wide(u"StringFileInfo").U16(0).Align4();
  std::size_t table = b.b.size();
  b.U16(0).U16(0).U16(1).Wide(u"040904e4").U16(0).Align4();
  std::size_t str = b.b.size();
  b.U16(0).U16(2).U16(1).Wide(u"Key").U16(0).Align4().Wide(u"v").U16(0).Align4();
  // Sets the length of the block at that place to everything up to the end of the buffer. This is
  // right only because each block here is the last one inside its parent.
  auto patch = [&](std::size_t at) {
    std::size_t len = b.b.size() - at;
    b.b[at] = static_cast<std::uint8_t>(len);
    b.b[at + 1] = static_cast<std::uint8_t>(len >> 8);
  };
  patch(0), patch(sfi), patch(table), patch(str);
  Pass untouched(0x0409, 1252);
  // Language and code page match the key 040904e4, so the data must come back unchanged; this
  // shows that the blocks are well formed before the long text is tried.
  EXPECT_EQ(testing_tools::Hex(untouched.Run(b.b)), testing_tools::Hex(b.b));
  Pass pass;
  pass.translations[u"Key"] = WideString(40000, u'x');
  try {
    pass.Run(b.b);
    FAIL() << "no error";
  } catch (const Exception& e) {
    // The number comes from the block of the string: 6 bytes of header and 8 for "Key" with its
    // zero make 14, padded to 16. Then 40000 characters take 80000 bytes and the final zero 2, in
    // all 80018, more than a 16-bit length can hold.
    EXPECT_EQ(e.Message(), u"The version block \"Key\" would be 80018 bytes long; a block holds at most 65535.");
  }
}

TEST(WinVersionInfoTest, UnknownChildBlocksAreKept) {
  Bytes b;
  b.U16(0).U16(0).U16(0).Wide(u"VS_VERSION_INFO").U16(0).Align4();
  // The length is right, but the key is neither of the two block names the resource knows. The
  // child must be carried over as plain bytes.
  b.U16(12).U16(0).U16(1).Wide(u"Ex").U16(0);  // 6 + 6 bytes
  // The root has 40 bytes and the child 12, so the length 52 fits the low byte and the high one
  // stays 0.
  b.b[0] = static_cast<std::uint8_t>(b.b.size());
  Pass pass;
  auto out = pass.Run(b.b);
  EXPECT_EQ(testing_tools::Hex(out), testing_tools::Hex(b.b));
  EXPECT_NE(DumpOf(out).find("other block of 12 bytes"), std::string::npos);
}

TEST_F(WinVersionFixture, MalformedResourcesEndInFormatErrors) {
  for (std::uint16_t name : {1, 2}) {
    testing_tools::ExpectOnlyFormatErrors(Version(name), [](ByteSpan d) {
      // Each call gets a Pass of its own and a German build, so both the reading and the
      // relabelling of keys and pairs meet the damaged data.
      Pass pass(0x0407, 1252);
      pass.Run(d);
    });
  }
}

}  // namespace
}  // namespace gs
