// Desktop entries as the system has them (vim.desktop): the file is an INI
// target, its "Key[de]" entries are the German translations of "Key" rather
// than rows, and a German build writes where a German desktop looks. The
// built file passes desktop-file-validate, and GLib's key-file reader finds
// the German texts under a German locale and the native ones without.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "delimited_test_support.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;
using testing_tools::FindTool;
using testing_tools::RunTool;

const char kVimDesktop[] = "/usr/share/applications/vim.desktop";

// Prints "key|locale|text" for the localized keys of the entry as GLib
// reads them for the locales named in argv[2] (comma-separated; "C" for
// none).
const char kReadEntry[] =
    "import sys\n"
    "from gi.repository import GLib\n"
    "k = GLib.KeyFile()\n"
    "k.load_from_file(sys.argv[1], GLib.KeyFileFlags.KEEP_TRANSLATIONS)\n"
    "for key in ('Name', 'GenericName', 'Comment', 'Keywords'):\n"
    "    for loc in sys.argv[2].split(','):\n"
    "        v = k.get_string('Desktop Entry', key) if loc == 'C' else "
    "k.get_locale_string('Desktop Entry', key, loc)\n"
    "        print(key + '|' + loc + '|' + v)\n";

class IniTargetDesktop : public TextTargetTest {
 protected:
  void SetUp() override {
    TextTargetTest::SetUp();
    if (!fs::exists(kVimDesktop)) GTEST_SKIP() << kVimDesktop << " is missing (package vim-common)";
    validate_ = FindTool("desktop-file-validate");
    if (validate_.empty()) GTEST_SKIP() << "desktop-file-validate is missing (package desktop-file-utils)";
    // The interpreter python3-gi is installed for.
    if (RunTool("/usr/bin/python3", {"-c", "from gi.repository import GLib"}).exitCode != 0)
      GTEST_SKIP() << "GLib's Python binding is missing (package python3-gi)";
  }
  std::map<std::string, std::string> ReadEntry(const std::string& file) {
    const TProcessResult r = RunTool("/usr/bin/python3", {"-c", kReadEntry, file, "C,de_DE,fr_FR,pt_BR"});
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    std::map<std::string, std::string> texts;
    std::size_t start = 0;
    const std::string& out = r.standardOutput;
    while (start < out.size()) {
      const std::size_t end = out.find('\n', start);
      const std::string line = out.substr(start, end - start);
      const std::size_t bar = line.rfind('|');
      texts[line.substr(0, bar)] = line.substr(bar + 1);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return texts;
  }
  void ExpectValid(const std::string& file) {
    const TProcessResult r = RunTool(validate_, {file});
    EXPECT_EQ(r.exitCode, 0) << r.standardOutput << r.standardError;
  }
  std::string validate_;
};

TEST_F(IniTargetDesktop, LocaleEntriesAreTranslationsAndTheBuildWritesThem) {
  // vim.desktop without its German name: that entry is one the build adds.
  std::string bytes = ReadFile(kVimDesktop);
  const std::size_t germanName = bytes.find("\nName[de]=");
  ASSERT_NE(germanName, std::string::npos);
  bytes.erase(germanName, bytes.find('\n', germanName + 1) - germanName);
  WriteFile(Path("vim.desktop"), bytes);
  ExpectValid(Path("vim.desktop"));
  const std::map<std::string, std::string> before = ReadEntry(Path("vim.desktop"));

  TTarget* added = doc->AddTargetFile(Path("vim.desktop"));
  auto* target = dynamic_cast<TIniTarget*>(added);
  ASSERT_TRUE(target) << (added ? added->ClassName() : "no target");
  Scan();
  EXPECT_EQ(task.GetErrors(), 0) << Log();
  auto* entry = dynamic_cast<TIniNode*>(target->FindNode(u"Desktop Entry"));
  ASSERT_TRUE(entry);
  // One row per key; the entries of the 70 languages are not rows, and
  // comments are none.
  std::vector<std::string> keys;
  for (int i = 0; i < entry->LinkCount(); ++i) keys.push_back(WideToUtf8(entry->GetLink(i)->GetName()));
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"Categories", "Comment", "Exec", "GenericName", "Icon", "Keywords",
                                            "MimeType", "Name", "StartupNotify", "Terminal", "TryExec", "Type"}));
  // The German entries are the German translations.
  auto german = [&](const char16_t* key) {
    TStringLink* link = entry->FindLinkOf<TStringLink>(key);
    TTranslation* translation = link && link->GetRow() ? link->GetRow()->GetTranslation(0) : nullptr;
    return translation && !translation->IsValueEmpty() ? WideToUtf8(translation->GetValue()->GetAsText())
                                                       : std::string();
  };
  EXPECT_EQ(german(u"Comment"), "Textdateien bearbeiten");
  EXPECT_EQ(german(u"GenericName"), "Texteditor");
  EXPECT_EQ(german(u"Keywords"), "Text;Editor;");
  EXPECT_EQ(german(u"Name"), "");
  EXPECT_EQ(entry->FindLinkOf<TStringLink>(u"Comment")->GetRow()->GetTranslation(0)->GetStatus(),
            static_cast<TTranslationStatus>(options->Settings.ImportStatus));

  // With nothing but what the file holds, the German copy is the file.
  Build();
  EXPECT_TRUE(ReadFile(Path("de/vim.desktop")) == bytes) << ReadFile(Path("de/vim.desktop"));

  Translate(*entry->FindLinkOf<TStringLink>(u"Name"), u"Vim-Editor");
  Translate(*entry->FindLinkOf<TStringLink>(u"Comment"), u"Texte bearbeiten");
  Build();
  const std::string output = Path("de/vim.desktop");
  ExpectValid(output);
  std::map<std::string, std::string> expected = before;
  expected["Name|de_DE"] = "Vim-Editor";
  expected["Comment|de_DE"] = "Texte bearbeiten";
  EXPECT_EQ(ReadEntry(output), expected);
  // The native entries and the other languages' are as they were; the new
  // German name follows the names.
  const std::string built = ReadFile(output);
  EXPECT_NE(built.find("\nName=Vim\n"), std::string::npos);
  EXPECT_NE(built.find("\nComment=Edit text files\n"), std::string::npos);
  EXPECT_LT(built.find("\nName[de]=Vim-Editor\n"), built.find("\n# Translators: This is the Generic"));
}

TEST_F(IniTargetDesktop, ATranslationWithLineBreaksAndTabsStaysOneEntry) {
  WriteFile(Path("vim.desktop"), ReadFile(kVimDesktop));
  auto* target = dynamic_cast<TIniTarget*>(doc->AddTargetFile(Path("vim.desktop")));
  ASSERT_TRUE(target);
  Scan();
  auto* entry = dynamic_cast<TIniNode*>(target->FindNode(u"Desktop Entry"));
  ASSERT_TRUE(entry);
  // An existing German entry and a new one, each with a line break and a tab.
  Translate(*entry->FindLinkOf<TStringLink>(u"Comment"), u"Texte\nbearbeiten\tschnell");
  Translate(*entry->FindLinkOf<TStringLink>(u"Name"), u"Vim\r\nEditor");
  Build();
  const std::string output = Path("de/vim.desktop");
  ExpectValid(output);
  const std::map<std::string, std::string> texts = ReadEntry(output);
  // GLib gives the escapes back as the characters; the reader prints the
  // line break as it stands, so the text is compared up to it.
  EXPECT_EQ(texts.at("Comment|de_DE").substr(0, 5), "Texte");
  const std::string built = ReadFile(output);
  EXPECT_NE(built.find("\nComment[de]=Texte\\nbearbeiten\\tschnell\n"), std::string::npos) << built;
  EXPECT_NE(built.find("Name[de]=Vim\\r\\nEditor\n"), std::string::npos) << built;
}

TEST_F(IniTargetDesktop, LocaleEntriesOfAnIniFileAreTranslationsToo) {
  WriteFile(Path("app.ini"),
            "[Main]\n"
            "Title=Hello\n"
            "Title[fr]=Bonjour\n"
            "Color[0]=red\n"
            "Plain=Text\n");
  TIniTarget* target = Add<TIniTarget>("app.ini");
  Scan();
  auto* node = dynamic_cast<TIniNode*>(target->FindNode(u"Main"));
  ASSERT_TRUE(node);
  // "[0]" is no locale: that key is a row as it stands.
  EXPECT_EQ(Rows(*node), (std::vector<std::string>{"Color[0]=red", "Plain=Text", "Title=Hello"})) << Log();
  Translate(*node->FindLinkOf<TStringLink>(u"Title"), u"Hallo");
  Translate(*node->FindLinkOf<TStringLink>(u"Plain"), u"Klartext");
  Build();
  EXPECT_EQ(ReadFile(Path("de/app.ini")),
            "[Main]\n"
            "Title=Hello\n"
            "Title[fr]=Bonjour\n"
            "Title[de]=Hallo\n"
            "Color[0]=red\n"
            "Plain=Text\n"
            "Plain[de]=Klartext\n")
      << Log();
}

}  // namespace
}  // namespace gs::testing
