// The options file with every section, the machine translators' among them,
// as the programs read and write it.
#include <gtest/gtest.h>

#include "exchange/program_classes.h"
#include "project/options/options.h"
#include "targets/other/java/java_run_options.h"
#include "project/options_test_support.h"
#include "platform/unicode.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using options_testing::WriteAll;
using options_testing::XmlFile;

using OptionsFileTest = options_testing::OptionsTest;

// Reads a file that uses the sections together and expects the writer to give back the same bytes.
// The text therefore has to be in the writer's own form: a change to the order of sections or
// attributes, to the indentation or to which values are left out makes this test fail, even if the
// values are still read correctly.
TEST_F(OptionsFileTest, HandWrittenFileWithEverySectionReadsAndWritesBackByteIdentically) {
  // The sections of the targets are read by their own classes, as in the
  // programs; without them a section would only be kept as it stands.
  RegisterProgramClasses();
  // The two folders really exist on disk when the options are read, and their absolute paths go
  // both into the text and into the expected list of directories.
  fs::create_directories(dir / "work" / "a");
  fs::create_directories(dir / "work" / "b");
  const std::string a = (dir / "work" / "a").string(), b = (dir / "work" / "b").string();
  // Each element of the list is one line of the file. The settings and import lines are split into
  // two literals without a comma between them, which the compiler joins; a comma added there would
  // break the line in two. Elements such as logview, vb, xliff and j2se are empty and still have
  // to be written back.
  const std::string text = XmlFile({
      "<options version=\"6.2.17\">",
      "  <settings hint=\"0\" tipindex=\"7\" autoclearcomment=\"1\" modifystatus=\"tsQAed\" "
      "importstatus=\"tsReady\" documentstylesheet=\"doc.xsl\" clearnewstringsflags=\"cnsfOnScan\">",
      "    <dirs>",
      "      <item>" + a + "</item>",
      "      <item>" + b + "</item>",
      "    </dirs>",
      "  </settings>",
      "  <database databasetype=\"11\"/>",
      "  <environment layout=\"2\">",
      "    <grid options=\"[showhidden]\">",
      "      <font name=\"Tahoma\" size=\"9\"/>",
      "    </grid>",
      "    <logview/>",
      "  </environment>",
      "  <projects restore=\"1\" active=\"1\">",
      "    <item>/p/one.gpr</item>",
      "    <item>/p/two &amp; three.gpr</item>",
      "  </projects>",
      "  <languages native=\"en\" detectnative=\"1\" ui=\"de\">",
      "    <item id=\"de\"/>",
      "    <item id=\"fr_CA\"/>",
      "  </languages>",
      "  <net>",
      "    <fonts>",
      "      <object script=\"cyr\" name=\"Arial\" size=\"9\"/>",
      "    </fonts>",
      "  </net>",
      "  <vb/>",
      "  <vcl>",
      "    <fixedcharsetfonts>",
      "      <add>Symbol</add>",
      "    </fixedcharsetfonts>",
      "  </vcl>",
      "  <windows>",
      "    <mappings>",
      "      <keywords>",
      "        <delete>Memo</delete>",
      "      </keywords>",
      "    </mappings>",
      "  </windows>",
      "  <xliff/>",
      "  <java>",
      "    <j2me application=\"/opt/wtk/bin/emulator\" start=\"esJad\"/>",
      "    <j2se/>",
      "  </java>",
      "  <palm>",
      "    <emulator filename=\"/opt/pose/emulator\" close=\"0\">",
      "      <items>",
      "        <item filename=\"/opt/pose/German.psf\"/>",
      "        <item lang=\"de\" filename=\"/opt/pose/German.psf\"/>",
      "      </items>",
      "    </emulator>",
      "    <simulator filename=\"/opt/sim/sim\"/>",
      "  </palm>",
      "  <symbian>",
      "    <sdk default=\"1\">",
      "      <item name=\"Series 60\" includedir=\"/s/epoc32/Include\"/>",
      "      <item name=\"UIQ\" version=\"7\" device=\"UIQ_70:com.symbian.UIQ\" default=\"1\"/>",
      "    </sdk>",
      "  </symbian>",
      "  <mobilevb compiler=\"/opt/mvb/mvbc\"/>",
      "  <import method=\"imValue\" overwrite=\"ioAlways\" notempty=\"0\" promptoverwrite=\"1\" "
      "status=\"isSet\" translationstatus=\"tsTranslated\" maxlength=\"1\" comment=\"icAll\" onlystrings=\"1\"/>",
      "  <tms savemode=\"taAutomatic\" match=\"0.75\" default=\"1\">",
      "    <item name=\"Main\" language=\"de\" username=\"anna\">",
      "      <database type=\"DBISAM\" name=\"/tm/main\"/>",
      "    </item>",
      "    <item name=\"Shared\" mapped=\"0\">",
      "      <database type=\"MySQL\" name=\"tm\" address=\"localhost\"/>",
      "    </item>",
      "  </tms>",
      "  <mts>",
      "    <item name=\"TPtMachineTranslator\"/>",
      "  </mts>",
      "</options>",
  });
  WriteAll(dir / "in.gso", text);
  std::unique_ptr<TOptions> options = CreateProgramOptions(omEditor, (dir / "in.gso").string());

  // A few values really were read, not only kept.
  EXPECT_FALSE(options->Settings.Hint);
  // The text holds the name "tsQAed", which is read as the number 4.
  EXPECT_EQ(options->Settings.ModifyStatus, 4);
  EXPECT_EQ(options->Settings.Directories, (std::vector<std::string>{a, b}));
  // Here the file holds a number instead of a name: 11 is read as odtMySQL.
  EXPECT_EQ(options->Database.DatabaseType, odtMySQL);
  // Index 1 is the second project. Its "&amp;" is a plain ampersand in memory and has to be
  // escaped again on writing.
  EXPECT_EQ(options->Projects.GetProject(1), "/p/two & three.gpr");
  EXPECT_EQ(options->Languages.Languages, (std::vector<WideString>{u"de", u"fr_CA"}));
  EXPECT_FALSE(options->Palm.Emulator.Close);
  EXPECT_EQ(options->Palm.Emulator.Count(), 2);
  EXPECT_EQ(options->Symbian.Sdks.Count(), 2);
  // "UIQ" is the item that carries default="1" in the sdk list.
  EXPECT_EQ(options->Symbian.Sdks.GetDefaultName(), u"UIQ");
  EXPECT_EQ(options->Import.Method, imValue);
  // notempty="0" clears its flag, while ifDiffers is set although the import line does not name
  // it.
  EXPECT_FALSE(options->Import.Flags.Has(ifNotEmpty));
  EXPECT_TRUE(options->Import.Flags.Has(ifDiffers));
  // The section stores the removal of a keyword and not the whole list, so "Memo" is not found and
  // the delete entry is written back.
  EXPECT_EQ(options->Windows.Mappings().Keywords.IndexOf("Memo"), -1);
  // The font is entered as "Symbol" and found as "symbol", so the lookup ignores case.
  EXPECT_TRUE(options->Vcl.IsFixedCharsetFont(u"symbol"));
  const auto* java = dynamic_cast<const TJavaOptions*>(options->Java.get());
  // The cast succeeds only if the java section was read by its own class, which depends on the
  // registration at the start of the test.
  ASSERT_NE(java, nullptr);
  EXPECT_EQ(java->J2Me.GetApplication(), "/opt/wtk/bin/emulator");
  EXPECT_EQ(java->J2Me.Start, esJad);
  const TTranslationMemories& memories = options->TranslationMemories.List;
  ASSERT_EQ(memories.Count(), 2);
  EXPECT_EQ(memories.Items(0).Name, u"Main");
  EXPECT_EQ(memories.Items(0).Language, "de");
  EXPECT_EQ(memories.Items(1).Name, u"Shared");
  // "Shared" has no language in the text and reads as "en", the same code as the file's native
  // language; "Main" keeps its own "de".
  EXPECT_EQ(memories.Items(1).Language, "en");
  EXPECT_EQ(memories.SaveMode, taAutomatic);
  // 0.75 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(memories.MinimumMatch, 0.75);
  // The default counts from zero: 1 means "Shared". It is also the current memory as soon as the
  // file has been read.
  EXPECT_EQ(memories.GetDefaultIndex(), 1);
  EXPECT_EQ(memories.GetCurrentIndex(), 1);

  // Written after the checks above, so it also shows that asking for the values did not change
  // what is saved.
  EXPECT_EQ(Written(*options), text);
}

}  // namespace
}  // namespace gs
