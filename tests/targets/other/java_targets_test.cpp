/*
 * Checks the Java target classes as a project uses them: registered with the factory, picked for a
 * file, stored as attributes and run through scan and build. Bundles, archives, JBuilder projects
 * and file patterns differ mainly in how they find their input; a project or pattern target gets a
 * child node per bundle file, whose rows and links are then used like those of a single file.
 * Localized bundles lying beside their originals must not be taken as input.
 */
#include "targets/other/java/java_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "java_test_support.h"
#include "project/targets/targets.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

class JavaTargetsTest : public JavaTargetTest {};

TEST_F(JavaTargetsTest, KindsAreRegisteredWithTheirFileTypes) {
  TTargetFactory* factory = TTargetFactory::Instance();
  ASSERT_NE(factory, nullptr);
  struct Case {
    const char* className;
    const char* extensions;
    const char16_t* kind;
  } cases[] = {{"TJavaBinaryTarget", "jar", u"Java archive file"},
               {"TJavaResourceTarget", "properties", u"Java resource file"},
               {"TJBuilderTarget", "jpx;jpr", u"JBuilder project file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    TTargetClass targetClass = factory->FindClass(c.className);
    ASSERT_NE(targetClass, nullptr);
    std::unique_ptr<TTarget> target = targetClass->Create();
    EXPECT_EQ(target->GetFileCategories(), 64);
    EXPECT_STREQ(target->GetFileType(0).Extensions, c.extensions);
    EXPECT_EQ(target->GetKindName(), c.kind);
    // A closed pair of braces marks a message with a parameter; the unclosed one in the second
    // text is not accepted.
    EXPECT_TRUE(target->IsMessageString(u"Hello {0}"));
    EXPECT_FALSE(target->IsMessageString(u"Hello {0"));
  }
  for (const char* node : {"TJavaNode", "TJavaImageNode", "TJarFolder"})
    EXPECT_NE(CreateNodeByName(node), nullptr) << node;
}

TEST_F(JavaTargetsTest, OnlyBundlesAreLocatedAsResourceFiles) {
  WriteFile(Path("Main.java"), "public class Main { }\n");
  WriteFile(Path("Texts.java"), "public class Texts extends java.util.ListResourceBundle {\n}\n");
  WriteFile(Path("Texts.properties"), "a=b\n");
  TJavaResourceTarget probe;
  EXPECT_EQ(probe.LocateFile(folder.string(), "Main.java", 1), "");
  EXPECT_EQ(probe.LocateFile(folder.string(), "Texts.java", 0), "");
  // Both names end in .java, so the contents decide: Texts extends ListResourceBundle and Main
  // does not.
  EXPECT_TRUE(TJavaResourceTarget::IsResourceFile(Path("Texts.java")));
  EXPECT_FALSE(TJavaResourceTarget::IsResourceFile(Path("Main.java")));
  EXPECT_FALSE(TJavaResourceTarget::IsResourceFile(Path("Texts_de.properties")));
  EXPECT_EQ(TTargetFactory::Instance()->FindClassForFile(Path("Texts.properties"))->Name,
            std::string("TJavaResourceTarget"));
  // app.jar is not written in this test, so the class is picked from the name alone.
  EXPECT_EQ(TTargetFactory::Instance()->FindClassForFile(Path("app.jar"))->Name, std::string("TJavaBinaryTarget"));
}

TEST_F(JavaTargetsTest, ArchiveSettingsSurviveTheProjectFile) {
  WriteFile(Path("app.jar"), "");
  auto* target = AddTarget<TJavaBinaryTarget>(Path("app.jar"));
  EXPECT_EQ(target->LocalizedFile().Kind, lfkBundle);
  // At its defaults the target writes neither attribute, and the fallback absent shows that they
  // are missing rather than empty.
  TGsXmlAttributes plain;
  target->WriteAttributes(plain);
  EXPECT_EQ(plain.ReadString(u"kind", u"absent"), u"absent");
  EXPECT_EQ(plain.ReadString(u"mainclass", u"absent"), u"absent");

  // Adding the target may have marked the document as modified, so the flag is cleared to make
  // SetKind the one cause of the next reading.
  doc->SetModified(false);
  target->SetKind(jkMe);
  EXPECT_TRUE(doc->IsModified());
  target->SetMainClass("com.x.Midlet");
  target->SetParameters("-Xheap");
  target->SetCopyFlags(kBundleCopyComments);
  TGsXmlAttributes attributes;
  target->WriteAttributes(attributes);
  EXPECT_EQ(attributes.ReadString(u"kind"), u"jkMe");
  EXPECT_EQ(attributes.ReadString(u"mainclass"), u"com.x.Midlet");
  EXPECT_EQ(attributes.ReadString(u"parameters"), u"-Xheap");
  EXPECT_EQ(attributes.ReadString(u"comment"), u"1");
  EXPECT_EQ(target->GetEncodingFamilies(), FamilySet({efUtf8, efUnicodeEscape}));

  TGsXmlTag tag;
  tag.Name = u"target";
  target->WriteAttributes(tag.Attributes);
  // This target belongs to no document and gets its state from the tag alone.
  TJavaBinaryTarget read;
  read.ReadFromTag(tag);
  EXPECT_EQ(read.GetKind(), jkMe);
  EXPECT_EQ(read.GetMainClass(), "com.x.Midlet");
  EXPECT_EQ(read.GetParameters(), "-Xheap");
  EXPECT_EQ(read.GetCopyFlags(), kBundleCopyComments);
}

TEST_F(JavaTargetsTest, JBuilderProjectWithoutSourcePathScansEveryBundleBelowIt) {
  fs::create_directories(Path("src/com/x"));
  WriteFile(Path("src/com/x/Messages.properties"), "title=Hello\n");
  WriteFile(Path("src/com/x/Messages_de.properties"), "title=Hallo\n");
  WriteFile(Path("Top.properties"), "name=Top\n");
  WriteFile(Path("demo.jpx"),
            "<?xml version=\"1.0\"?>\n"
            "<project>\n"
            "  <property category=\"runtime.0\" name=\"application.class\" value=\"com.x.App\"/>\n"
            "  <property category=\"sys\" name=\"JDK\" value=\"java 17\"/>\n"
            "</project>\n");
  auto* target = AddTarget<TJBuilderTarget>(Path("demo.jpx"));
  // The main class is known before any scan: it is the value of the application.class property.
  EXPECT_EQ(target->GetMainClass(), "com.x.App");
  // The project folder's files first, then those of its sub-folders; a
  // localized bundle is none.
  EXPECT_EQ(target->FindResourceFiles(),
            (std::vector<std::string>{Path("Top.properties"), Path("src/com/x/Messages.properties")}));
  Scan();
  ASSERT_EQ(target->GetNodeCount(), 2) << Log();
  // The child node is found by its path from the project folder, with forward slashes.
  TNode* messages = target->FindNode(u"src/com/x/Messages.properties");
  ASSERT_NE(messages, nullptr);
  EXPECT_EQ(Rows(*messages), (std::map<WideString, WideString>{{u"title", u"Hello"}}));
  EXPECT_EQ(messages->GetXliffDataType(), "javapropertyresourcebundle");
}

TEST_F(JavaTargetsTest, JBuilderSourcePathNamesTheFoldersSearched) {
  fs::create_directories(Path("src"));
  fs::create_directories(Path("other"));
  WriteFile(Path("src/A.properties"), "a=A\n");
  WriteFile(Path("other/B.properties"), "b=B\n");
  WriteFile(Path("Root.properties"), "r=R\n");
  // SourcePath lists folders separated by semicolons: src is taken from the project folder, the
  // other entry is absolute. Root.properties lies in neither and is found through its file
  // element; it comes before the files of the searched folders.
  WriteFile(Path("demo.jpx"),
            "<project>\n"
            "  <property category=\"sys\" name=\"SourcePath\" value=\"src;" + Path("other") + "\"/>\n"
            "  <file path=\"Root.properties\"/>\n"
            "</project>\n");
  auto* target = AddTarget<TJBuilderTarget>(Path("demo.jpx"));
  EXPECT_EQ(target->FindResourceFiles(),
            (std::vector<std::string>{Path("Root.properties"), Path("src/A.properties"), Path("other/B.properties")}));
  // This project has no application.class property, so the main class stays empty.
  EXPECT_EQ(target->GetMainClass(), "");
}

TEST_F(JavaTargetsTest, PatternTargetGivesEachFileANodeOfItsOwn) {
  WriteFile(Path("One.properties"), "one=1st\n");
  WriteFile(Path("Two.properties"), "two=2nd\n");
  WriteFile(Path("Two_de.properties"), "two=Zweiter\n");
  auto* target = AddTarget<TJavaResourceTarget>(Path("*.properties"));
  Scan();
  // The localized file of the folder is no input of its own.
  ASSERT_EQ(target->GetNodeCount(), 2) << Log();
  TNode* two = target->FindNode(u"Two.properties");
  ASSERT_NE(two, nullptr);
  // Just this entry gets a translation. Its twin holds that one line without the source's closing
  // line break, while the twin of One.properties comes out empty.
  Translate(*two->FindLink(u"two"), u"Zwo");
  Build();
  EXPECT_EQ(ReadFile(Path("Two_de_DE.properties")), "two=Zwo");
  // Nothing differs in the other file: its twin holds no entry.
  EXPECT_EQ(ReadFile(Path("One_de_DE.properties")), "");
}

}  // namespace
}  // namespace gs::testing
