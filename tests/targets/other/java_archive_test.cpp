/*
 * Tests how Java archives are unpacked, scanned, localized and packed again, using archives made
 * while each test runs. Some tests call the archive functions directly on a TJavaWorkFolder;
 * others go through a TJavaBinaryTarget, where Scan fills the nodes, Translate sets a text and
 * Build writes the localized jar. The fixture points TMPDIR into the test's own folder, so a work
 * folder that is not removed is noticed. Tests that need the JDK or ImageMagick skip themselves
 * when the tools are not installed.
 */
#include "targets/other/java/java_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "java_test_support.h"
#include "foundation/picture.h"
#include "foundation/zip_archive.h"
#include "project/model/typed_links.h"
#include "targets/other/java/java_run_options.h"
#include "tools/expect_throw.h"
#include "tools/zip_fixture_builder.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// The rule is stricter than staying inside the folder: "./x" is refused although it leads nowhere
// else. Two dots count only as a whole path step, so "a..b/c" passes while "com/../../evil" does
// not. Backslashes and drive letters are refused on every platform.
TEST(JavaArchiveNames, OnlyNamesInsideTheFolderAreSafe) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"com/x/Messages.properties", true}, {"META-INF/", true},        {"a..b/c", true},
      {"../evil", false},                  {"com/../../evil", false},  {"/etc/passwd", false},
      {"\\windows\\evil", false},          {"C:/evil", false},         {"com\\..\\..\\evil", false},
      {"./x", false},                      {"", false},                {"line\nbreak", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The function returns a reason in words, and an empty reason means the name is accepted.
    EXPECT_EQ(UnsafeEntryReason(c.name).empty(), c.safe);
  }
}

// One entry of a hand-made archive: its name, bytes and, for a link, the
// Unix mode stored in the external attributes.
struct TZipEntry {
  std::string Name;
  std::string Bytes;
  // Zero means that no attributes are stored, so the entry is an ordinary file.
  unsigned Mode = 0;
};

// Names go into the archive exactly as given, which lets a test store "../" steps or an absolute
// path. A failed ASSERT returns from this helper only; the calling test goes on.
void MakeZip(const std::string& fileName, const std::vector<TZipEntry>& entries) {
  int error = 0;
  zip_t* zip = zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const TZipEntry& entry : entries) {
    // The last argument, 0, leaves ownership of the bytes with the caller. libzip reads them only
    // in zip_close, so the entries must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, entry.Bytes.data(), entry.Bytes.size(), 0);
    const zip_int64_t index = zip_file_add(zip, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << zip_strerror(zip);
    // The Unix mode belongs in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
    // 0xA1FF and is stored as 0xA1FF0000.
    if (entry.Mode)
      zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, entry.Mode << 16);
  }
  // The archive is written to disk here, so a failure to write shows up only in this result.
  ASSERT_EQ(zip_close(zip), 0);
}

class JavaArchiveTest : public JavaTargetTest {
 protected:
  void SetUp() override {
    JavaTargetTest::SetUp();
    // The work folders go to a temporary folder of this test, so that what
    // is left behind, or what lands beside them, can be seen.
    const char* old = std::getenv("TMPDIR");
    // The value is copied because the setenv below may invalidate the pointer from getenv. The
    // flag beside it tells an unset variable from an empty one, so that TearDown can restore
    // either state.
    oldTmp_ = old ? old : "";
    hadTmp_ = old != nullptr;
    // The folder must exist before a work folder is made in it, and is_empty in TmpEmpty throws if
    // it is missing.
    fs::create_directories(Path("tmp"));
    ::setenv("TMPDIR", Path("tmp").c_str(), 1);
  }
  void TearDown() override {
    if (hadTmp_)
      ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    JavaTargetTest::TearDown();
  }
  bool TmpEmpty() const { return fs::is_empty(folder / "tmp"); }

  // app.jar made by javac and jar: a class that prints its bundle's texts,
  // the bundle, and a French bundle that is localized already.
  std::string MakeAppJar(const std::vector<std::pair<std::string, std::string>>& more = {}) {
    // Sources and classes are kept apart because everything under the classes folder is packed,
    // and App.java must not be.
    const std::string src = Path("src");
    const std::string classes = Path("classes");
    fs::create_directories(src + "/com/x");
    fs::create_directories(classes + "/com/x");
    WriteFile(src + "/com/x/App.java",
              "package com.x;\n"
              "import java.util.*;\n"
              "public class App {\n"
              "  public static void main(String[] a) {\n"
              "    ResourceBundle rb = ResourceBundle.getBundle(\"com.x.Messages\");\n"
              "    System.out.println(Locale.getDefault() + \"|\" + rb.getString(\"greeting\") + \"|\"\n"
              "        + rb.getString(\"farewell\"));\n"
              "  }\n"
              "}\n");
    WriteFile(classes + "/com/x/Messages.properties", kMessages);
    // There is no farewell here, so a French lookup has to fall back to the base bundle for it.
    WriteFile(classes + "/com/x/Messages_fr_FR.properties", "greeting=Bonjour\n");
    // The names are relative to com/x, beside the base bundle.
    for (const auto& [name, bytes] : more) WriteFile(classes + "/com/x/" + name, bytes);
    TProcessResult javac = RunTool("javac", {"-d", classes, src + "/com/x/App.java"});
    // EXPECT is used because ASSERT cannot return from a function that returns a value. After a
    // failure the path is still returned, even if no jar was made.
    EXPECT_EQ(javac.exitCode, 0) << javac.standardError;
    // The -C option makes entry names start at the classes folder, as in com/x/App.class, which is
    // where the class path lookup expects them.
    TProcessResult jar = RunTool("jar", {"cf", Path("app.jar"), "-C", classes, "."});
    EXPECT_EQ(jar.exitCode, 0) << jar.standardError;
    return Path("app.jar");
  }

  static constexpr const char* kMessages = "# Messages\ngreeting=Hello\nfarewell=Goodbye\n";
  std::string oldTmp_;
  bool hadTmp_ = false;
  // Holds the result of CompileChecker for JavaBundle. A test that reads bundles through Java must
  // fill it first.
  std::string checker_;
};

TEST_F(JavaArchiveTest, LocalizedArchiveGainsTheGermanBundleAndRunsLocalized) {
  if (!HaveJdk()) GTEST_SKIP() << "the JDK (javac, jar, java) is not installed";
  const std::string jar = MakeAppJar();
  auto* target = AddTarget<TJavaBinaryTarget>(jar);
  Scan();
  // One node for the base bundle; the French bundle is no native.
  ASSERT_EQ(target->GetNodeCount(), 1) << Log();
  TNode* node = target->GetChild(0);
  EXPECT_EQ(node->GetName(), u"com/x/Messages.properties");
  EXPECT_EQ(Rows(*node), (std::map<WideString, WideString>{{u"greeting", u"Hello"}, {u"farewell", u"Goodbye"}}));
  EXPECT_EQ(target->GetKind(), jkSe);
  EXPECT_TRUE(TmpEmpty());

  // Only the greeting is translated. The farewell stays untranslated to show that the localized
  // jar still answers with the English text.
  Translate(*node->FindLink(u"greeting"), u"Gr\u00fc\u00df Gott");
  Build();
  const std::string output = target->GetOutputFileName();
  EXPECT_EQ(fs::path(output).filename(), "app_de_DE.jar");
  ASSERT_TRUE(fs::exists(output)) << Log();
  EXPECT_TRUE(TmpEmpty());

  TProcessResult list = RunTool("jar", {"tf", output});
  ASSERT_EQ(list.exitCode, 0) << list.standardError;
  const std::vector<std::string> entries = Lines(list.standardOutput);
  for (const char* name : {"META-INF/MANIFEST.MF", "com/x/App.class", "com/x/Messages.properties",
                           "com/x/Messages_fr_FR.properties", "com/x/Messages_de_DE.properties"})
    EXPECT_NE(std::find(entries.begin(), entries.end(), name), entries.end()) << name;
  // The original bundle is unchanged.
  {
    // The inner block ends the life of the work folder, which removes it before the test goes on.
    TJavaWorkFolder unpacked("GsJavaCheck");
    ExtractArchive(output, unpacked.Path(), nullptr);
    EXPECT_EQ(ReadFile(unpacked.Path() + "/com/x/Messages.properties"), kMessages);
  }

  checker_ = CompileChecker();
  EXPECT_EQ(JavaBundle(checker_, output, "com.x.Messages", "de", "DE"),
            HexLines({{u"greeting", u"Gr\u00fc\u00df Gott"}, {u"farewell", u"Goodbye"}}));
  EXPECT_EQ(JavaBundle(checker_, output, "com.x.Messages", "fr", "FR"),
            HexLines({{u"greeting", u"Bonjour"}, {u"farewell", u"Goodbye"}}));

  // The localized run's command line, given to the real virtual machine.
  const std::vector<std::string> args =
      TJ2SeEmulator::RunClassArguments(output, "com.x.App", doc->GetLanguage(0));
  EXPECT_EQ(args, (std::vector<std::string>{"-classpath", output, "-Duser.language=de", "-Duser.country=DE",
                                            "-Duser.variant=", "com.x.App"}));
  TProcessResult run = RunTool("java", args);
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  // App prints the locale, the greeting and the farewell. The locale comes from the -Duser
  // options, the greeting from the new bundle, and the farewell is still "Goodbye".
  EXPECT_EQ(Lines(run.standardOutput), (std::vector<std::string>{"de_DE|Gr\u00fc\u00df Gott|Goodbye"}));
}

TEST_F(JavaArchiveTest, TheArchivesOwnGermanBundleIsReadAndKept) {
  if (!HaveJdk()) GTEST_SKIP() << "the JDK (javac, jar, java) is not installed";
  const std::string german = "# Deutsch\ngreeting = Servus\n";
  const std::string jar = MakeAppJar({{"Messages_de.properties", german}});
  auto* target = AddTarget<TJavaBinaryTarget>(jar);
  Scan();
  ASSERT_EQ(target->GetNodeCount(), 1) << Log();
  TNode* node = target->GetChild(0);
  // The German bundle's text is the German translation.
  const TTranslation* greeting = node->FindLink(u"greeting")->GetRow()->GetTranslation(0);
  ASSERT_FALSE(greeting->IsValueEmpty());
  EXPECT_EQ(greeting->GetValue()->GetAsText(), u"Servus");
  EXPECT_TRUE(node->FindLink(u"farewell")->GetRow()->GetTranslation(0)->IsValueEmpty());

  checker_ = CompileChecker();
  auto entries = [&](const std::string& archive) {
    TProcessResult list = RunTool("jar", {"tf", archive});
    EXPECT_EQ(list.exitCode, 0) << list.standardError;
    return Lines(list.standardOutput);
  };
  // The file is read before the work folder goes out of scope and is removed.
  auto germanFile = [&](const std::string& archive) {
    TJavaWorkFolder unpacked("GsJavaCheck");
    ExtractArchive(archive, unpacked.Path(), nullptr);
    return ReadFile(unpacked.Path() + "/com/x/Messages_de.properties");
  };
  // Nothing but what the archive holds: the German bundle is as it was,
  // and no German-in-Germany bundle of English texts stands in front of it.
  Build();
  const std::string output = target->GetOutputFileName();
  std::vector<std::string> names = entries(output);
  EXPECT_EQ(std::find(names.begin(), names.end(), "com/x/Messages_de_DE.properties"), names.end());
  EXPECT_EQ(germanFile(output), german);
  // Java looks in de_DE, then de, then the base bundle: "Servus" comes from Messages_de and
  // "Goodbye" from the base.
  EXPECT_EQ(JavaBundle(checker_, output, "com.x.Messages", "de", "DE"),
            HexLines({{u"greeting", u"Servus"}, {u"farewell", u"Goodbye"}}));

  // A new translation goes into the German bundle.
  Translate(*node->FindLink(u"farewell"), u"Tsch\u00fcss");
  Build();
  names = entries(output);
  EXPECT_EQ(std::find(names.begin(), names.end(), "com/x/Messages_de_DE.properties"), names.end());
  EXPECT_EQ(germanFile(output), german + "farewell=Tsch\\u00fcss\n");
  TProcessResult run = RunTool("java", TJ2SeEmulator::RunClassArguments(output, "com.x.App", doc->GetLanguage(0)));
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(Lines(run.standardOutput), (std::vector<std::string>{"de_DE|Servus|Tsch\u00fcss"}));
}

// A bomb (2 MB of archive expanding to 2 GiB) is refused whole, from the
// sizes it declares, before the first entry is written.
TEST_F(JavaArchiveTest, BombsAreRefusedBeforeAnythingIsWritten) {
  const std::string jar = Path("bomb.jar");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the archive is read. The size needs the 64-bit type: 2 << 30 is 2147483648, one more than a
  // 32-bit int can hold.
  std::ofstream(jar, std::ios::binary) << testing_tools::BuildZipFixture(
      {testing_tools::StoredEntry("ok.properties", "a=b\n"),
       testing_tools::ZeroEntry("com/x/big.properties", std::uint64_t{2} << 30)});
  TJavaWorkFolder work("GsJavaTest");
  std::vector<std::string> seen;
  if (auto e = testing_tools::ExpectThrows<EJavaArchiveError>(
          [&] { ExtractArchive(jar, work.Path(), [&](const std::string& p) { seen.push_back(p); }); })) {
    EXPECT_NE(std::string(e->what()).find("holds more entries or data than can be unpacked: its entry "
                                          "'com/x/big.properties' expands to 2147483648 bytes"),
              std::string::npos)
        << e->what();
  }
  // The harmless ok.properties comes first in the archive, so unpacking that checked entry by
  // entry would already have reported and written it.
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(fs::is_empty(work.Path()));
}

// The first case puts a good entry before the bad one, to show that one bad name refuses the whole
// archive. The absolute name points into the test's own folder, where the checks after the loop
// would find the file.
TEST_F(JavaArchiveTest, ArchivesWithEntriesOutsideTheFolderAreRefused) {
  struct Case {
    const char* what;
    std::vector<TZipEntry> entries;
  } cases[] = {
      {"parent step", {{"ok.properties", "a=b\n"}, {"../gs_evil.properties", "evil=1\n"}}},
      {"nested parent steps", {{"com/../../gs_evil.properties", "evil=1\n"}}},
      {"absolute name", {{(fs::path(Path("gs_evil.properties"))).string(), "evil=1\n"}}},
      {"link", {{"link.properties", "/etc/passwd", S_IFLNK | 0777}}},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string jar = Path("evil" + std::to_string(i++) + ".jar");
    MakeZip(jar, c.entries);
    TJavaWorkFolder work("GsJavaTest");
    std::vector<std::string> seen;
    EXPECT_THROW(ExtractArchive(jar, work.Path(), [&](const std::string& p) { seen.push_back(p); }),
                 EJavaArchiveError);
    // Refused before anything was written.
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(fs::is_empty(work.Path()));
  }
  EXPECT_FALSE(fs::exists(Path("gs_evil.properties")));
  EXPECT_FALSE(fs::exists(Path("tmp/../gs_evil.properties")));

  // Through the target: the error reaches the log, the work folder goes.
  MakeZip(Path("bad.jar"), {{"../gs_evil.properties", "evil=1\n"}});
  AddTarget<TJavaBinaryTarget>(Path("bad.jar"));
  Scan();
  EXPECT_NE(Log().find("outside its folder"), std::string::npos) << Log();
  // This also covers the loop above: its work folders are gone by now, and a
  // "../gs_evil.properties" that got out of one would have landed beside it in tmp.
  EXPECT_TRUE(TmpEmpty());
  EXPECT_FALSE(fs::exists(Path("gs_evil.properties")));
}

TEST_F(JavaArchiveTest, WorkFolderIsPrivateAndRemovedWithoutFollowingLinks) {
  fs::create_directories(Path("outside"));
  WriteFile(Path("outside/keep.txt"), "keep");
  // Declared outside the block so that the path can still be checked once the work folder is
  // destroyed.
  std::string path;
  {
    TJavaWorkFolder work("GsJava");
    path = work.Path();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: full access for the owner,
    // none for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A recursive removal that followed this link would delete keep.txt. Only the link itself may
    // go.
    fs::create_directory_symlink(Path("outside"), path + "/link");
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(Path("outside/keep.txt")));
}

TEST_F(JavaArchiveTest, MicroEditionClassesMakeAJ2meTarget) {
  MakeZip(Path("me.jar"), {{"glossant/microedition/Res.class", std::string("\xCA\xFE\xBA\xBE", 4)},
                           {"res/Texts.properties", "title=Hello\n"}});
  auto* target = AddTarget<TJavaBinaryTarget>(Path("me.jar"));
  // A new target starts as jkSe; the kind changes only once Scan has looked into the archive.
  EXPECT_EQ(target->GetKind(), jkSe);
  Scan();
  EXPECT_EQ(target->GetKind(), jkMe);
  EXPECT_EQ(target->GetNativeEncoding(), "utf-8");
  ASSERT_EQ(target->GetNodeCount(), 1) << Log();
  EXPECT_EQ(Rows(*target->GetChild(0)), (std::map<WideString, WideString>{{u"title", u"Hello"}}));
}

TEST_F(JavaArchiveTest, PicturesOfTheArchiveBecomePictureRows) {
  if (!IsOnSearchPath("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  TProcessResult convert = RunTool("convert", {"-size", "3x2", "xc:red", Path("pic.png")});
  ASSERT_EQ(convert.exitCode, 0) << convert.standardError;
  MakeZip(Path("pics.jar"), {{"img/pic.png", ReadFile(Path("pic.png"))}, {"img/notes.txt", "not a picture"}});
  auto* target = AddTarget<TJavaBinaryTarget>(Path("pics.jar"));
  Scan();
  // The cast gives null both for a missing node and for a node of another type, so one check
  // covers both.
  auto* images = dynamic_cast<TJavaImageNode*>(target->FindNode(u"Images"));
  ASSERT_NE(images, nullptr) << Log();
  // The text file beside the picture must not become a row.
  ASSERT_EQ(images->LinkCount(), 1);
  auto* link = dynamic_cast<TPictureLink*>(images->GetLink(0));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetName(), u"img/pic.png");
  ASSERT_NE(link->GetNativePicture(), nullptr);
  EXPECT_TRUE(link->GetNativePicture()->HasGraphic());
}

TEST_F(JavaArchiveTest, PackedArchiveKeepsTheGivenOrderFirst) {
  TJavaWorkFolder work("GsJavaTest");
  fs::create_directories(work.Path() + "/b");
  WriteFile(work.Path() + "/b/z.txt", "z");
  WriteFile(work.Path() + "/a.txt", "a");
  WriteFile(work.Path() + "/m.txt", "m");
  fs::create_symlink("/etc/passwd", work.Path() + "/link.txt");
  // The listed file is given by its full path but stored relative to the folder. m.txt therefore
  // comes first, and the rest follow in name order: a.txt, then b/z.txt.
  PackFolder(work.Path(), Path("out.zip"), {work.Path() + "/m.txt"});
  // Links are not packed.
  EXPECT_EQ(ListArchiveEntries(Path("out.zip")), (std::vector<std::string>{"m.txt", "a.txt", "b/z.txt"}));
  // The same prefix is used while the first work folder still exists, so each object needs a
  // folder of its own.
  TJavaWorkFolder again("GsJavaTest");
  ExtractArchive(Path("out.zip"), again.Path(), nullptr);
  EXPECT_EQ(ReadFile(again.Path() + "/b/z.txt"), "z");
}

}  // namespace
}  // namespace gs::testing
