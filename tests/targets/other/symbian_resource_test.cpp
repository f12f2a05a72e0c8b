// Symbian resource scripts scanned into rows and built into localized
// copies. The stand-in preprocessor copies the script, so these tests see
// the parser alone; symbian_target_test.cpp runs the real `cpp`.
#include <gtest/gtest.h>

#include <filesystem>

#include "formmodel/graph/menu_model.h"
#include "project/document/document.h"
#include "symbian_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// The text mixes statements that give rows with some that give none: NAME, the comments, the enum
// and RSS_SIGNATURE must be passed over without an error. The TBUF resources then vary the type,
// the layout and the form of the value.
const char kStrings[] =
    "NAME HELO\n"
    "\n"
    "// The strings\n"
    "rls_string STR_r_title \"Hello \\\"World\\\"\" // LOCALISE: the title\n"
    "rls_string STR_r_long <20>\"Long text\"\n"
    "/* a block\n"
    "   comment */\n"
    "enum TCommands\n"
    "  {\n"
    "  ECmdFirst = 0x6000,\n"
    "  ECmdSecond\n"
    "  };\n"
    "RESOURCE RSS_SIGNATURE { }\n"
    "RESOURCE TBUF r_title { buf = STR_r_title; }\n"
    "RESOURCE TBUF32 r_short\n"
    "    {\n"
    "    buf = \"A text longer than thirty-two characters\";\n"
    "    }\n"
    "RESOURCE TBUF16 r_tiny { buf = \"Tiny\"; }\n"
    "RESOURCE TBUF { buf = \"Unnamed\"; }\n"
    "RESOURCE TBUF r_long { buf = STR_r_long; }\n"
    "RESOURCE TBUF r_empty { buf = \"\"; }\n"
    "RESOURCE TBUF r_char { buf = 'c'; }\n"
    "RESOURCE TBUF r_escapes { buf = \"Tab\\there\\x41\\101\"; }\n";

// The expected list is in name order, not script order: r_title is the first string in the script
// and the last one here. r_empty is missing from it because an empty literal makes no row, and
// r_long keeps its quotes and its <20> because the value is taken as a token.
TEST_F(SymbianTest, StringResourcesBecomeRowsOfTheFileNodeWithTheirLimits) {
  TSymbianTarget* target = AddScript(kStrings);
  Scan();
  TSymbianResourceFileNode* node = FileNode(*target);
  // The node is dereferenced below, so a scan that made none has to end the test here, with the
  // log as the reason.
  ASSERT_NE(node, nullptr) << Log();
  EXPECT_EQ(ErrorCount(), 0) << Log();
  // An rls name stands for the string's text; a value that is no plain
  // literal is the whole token; an unnamed resource has the application's
  // row name; an empty literal makes no row.
  EXPECT_EQ(Rows(*node), (std::vector<std::string>{"GsApplicationName=Unnamed",
                                                   "r_char=c",
                                                   "r_escapes=Tab\there\x41\x41",
                                                   "r_long=<20>\"Long text\"",
                                                   "r_short=A text longer than thirty-two characters",
                                                   "r_tiny=Tiny",
                                                   "r_title=Hello \"World\""}));
  // The limit comes from the type name but never falls below the native text. TBUF32 would give
  // 32, yet the text of r_short has 40 characters, so 40 is expected; "Tiny" has 4 characters and
  // leaves the 16 of TBUF16 as it is.
  struct Case {
    const char16_t* row;
    int maxChars;
  } cases[] = {
      {u"r_title", 518},  // TBUF: no length in the type
      {u"r_short", 40},   // TBUF32, raised to the native text's length
      {u"r_tiny", 16},    // the number after the first four characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.row));
    ASSERT_NE(Row(node, c.row), nullptr);
    EXPECT_EQ(Row(node, c.row)->GetRow()->GetMaxChars(), c.maxChars);
  }
  // The target's own rows.
  EXPECT_EQ(Native(target, u"GsApplicationName"), "app");
  // Both names derive from the project file app.mmp: its base name, and the same name followed by
  // "application".
  EXPECT_EQ(Native(target, u"GsInstallationName"), "app application");
  EXPECT_TRUE(LogHas("Scanning file \"" + Path("app.mmp") + "\"")) << Log();
  EXPECT_TRUE(LogHas("-> app.rss ... OK")) << Log();
}

// No row gets a translation, so the build has to hand each literal through in the form it was
// read. The whole file is compared: a lost CR, a \x41 rewritten as A or a line break added after
// the last brace would fail the test.
TEST_F(SymbianTest, UntranslatedBuildOfAScriptWithoutRlsStringsIsTheInputAgain) {
  // CR LF breaks, blank lines, comments, markers and no final break.
  const std::string script =
      "# 1 \"app.rss\"\r\n"
      "NAME HELO\r\n"
      "\r\n"
      "  /* comment\r\n"
      "     over lines */\r\n"
      "RESOURCE TBUF r_a { buf = \"One \\\"quoted\\\" \\x41\"; } // trailing\r\n"
      "RESOURCE MENU_BAR r_menubar\r\n"
      "    {\r\n"
      "    titles =\r\n"
      "        {\r\n"
      "        MENU_TITLE { menu_pane = r_menu; txt = \"File\"; }\r\n"
      "        };\r\n"
      "    }\r\n"
      "RESOURCE MENU_PANE r_menu\r\n"
      "    {\r\n"
      "    items =\r\n"
      "        {\r\n"
      "        MENU_ITEM\r\n"
      "            {\r\n"
      "            command = ECmdOpen;\r\n"
      "            txt = \"Open\";\r\n"
      "            },\r\n"
      "        MENU_ITEM { command = EEikCmdExit; txt = 'x'; flags = 0; }\r\n"
      "        };\r\n"
      "    }\r\n"
      "RESOURCE HOTKEYS r_hotkeys { control = { HOTKEY { command = EEikCmdExit; key = 'e'; } }; }\r\n"
      "RESOURCE DIALOG r_dialog\r\n"
      "    {\r\n"
      "    title = \"Dialog\";\r\n"
      "    items =\r\n"
      "        {\r\n"
      "        DLG_LINE\r\n"
      "            {\r\n"
      "            type = EEikCtLabel;\r\n"
      "            control = LABEL\r\n"
      "                {\r\n"
      "                txt = \"Label\";\r\n"
      "                };\r\n"
      "            }\r\n"
      "        };\r\n"
      "    }";
  AddScript(script);
  Scan();
  Build();
  EXPECT_EQ(ErrorCount(), 0) << Log();
  // The comparison covers bytes and not rows, so it also proves that the line marker, the comments
  // and the indentation pass through the parser.
  EXPECT_EQ(ReadFile(GermanCopy()), script);
}

// Translated and untranslated rows stand side by side, which shows that the writer replaces one
// value at a time: r_other has no translation and keeps its \t as the script spelled it.
TEST_F(SymbianTest, TranslatedBuildWritesQuotedTranslationsAndDropsRlsStatements) {
  TSymbianTarget* target = AddScript(
      "CHARACTER_SET CP1252\n"
      "rls_string STR_r_title \"Hello\"\n"
      "RESOURCE TBUF r_title { buf = STR_r_title; }\n"
      "RESOURCE TBUF r_other { buf = \"Tab\\tstays\"; }\n"
      "RESOURCE TBUF r_quote { buf = \"Plain\"; }\n"
      "RESOURCE TBUF r_char { buf = 'c'; }\n");
  Scan();
  TSymbianResourceFileNode* node = FileNode(*target);
  ASSERT_NE(node, nullptr) << Log();
  Translate(Row(node, u"r_title"), u"Hallo");
  // The translation holds real characters: two double quotes, a tab and a backslash. Each must
  // come out as a two-character escape, \" and \t and \\, or the copy would no longer parse.
  Translate(Row(node, u"r_quote"), u"Sag \"Hallo\"\tund\\geh");
  // The native value is a character literal, so the translation goes back between single quotes,
  // and a single quote inside must be escaped: '\''.
  Translate(Row(node, u"r_char"), u"'");
  Build();
  EXPECT_EQ(ErrorCount(), 0) << Log();
  // The CHARACTER_SET and rls_string lines stay as empty lines; an rls name
  // gives way to the quoted translation; untouched literals keep their form.
  EXPECT_EQ(ReadFile(GermanCopy()),
            "\n"
            "\n"
            "RESOURCE TBUF r_title { buf = \"Hallo\"; }\n"
            "RESOURCE TBUF r_other { buf = \"Tab\\tstays\"; }\n"
            "RESOURCE TBUF r_quote { buf = \"Sag \\\"Hallo\\\"\\tund\\\\geh\"; }\n"
            "RESOURCE TBUF r_char { buf = '\\''; }\n");
  EXPECT_TRUE(LogHas("-> Creating \"de_DE/app.rpp\", the German (Germany) version of \"app.rss\" ... OK")) << Log();
}

// A translation over the row's limit is shortened without harm to the statement around it: the
// closing quote, the semicolon and the brace still follow the cut text.
TEST_F(SymbianTest, TranslationsLongerThanALongLimitAreCut) {
  TSymbianTarget* target = AddScript(
      "RESOURCE TBUF r_a { buf = \"Short\"; }\n"
      "RESOURCE TBUF32 r_b { buf = \"Short\"; }\n");
  Scan();
  // Both translations pass their limits, 600 against 518 and 40 against 32. "Short" has 5
  // characters, so the native text does not raise the 32 of the TBUF32 here, unlike r_short in the
  // first test.
  Translate(Row(FileNode(*target), u"r_a"), WideString(600, u'x'));
  Translate(Row(FileNode(*target), u"r_b"), WideString(40, u'y'));
  Build();
  // 518 for a TBUF, 32 for a TBUF32.
  EXPECT_EQ(ReadFile(GermanCopy()), "RESOURCE TBUF r_a { buf = \"" + std::string(518, 'x') +
                                        "\"; }\n"
                                        "RESOURCE TBUF32 r_b { buf = \"" +
                                        std::string(32, 'y') + "\"; }\n");
}

// The order of the resources is the point. r_file_menu is read before the menu bar that names it,
// r_edit_menu and r_recent_menu after it, and r_popup is named by no title and no cascade.
TEST_F(SymbianTest, MenuPanesBecomeItemsOfTheirTitlesAlsoWhenTheyComeFirst) {
  TSymbianTarget* target = AddScript(
      "RESOURCE MENU_PANE r_file_menu\n"
      "  {\n"
      "  items =\n"
      "    {\n"
      "    MENU_ITEM { command = ECmdOpen; txt = \"Open\"; },\n"
      "    MENU_ITEM { cascade = r_recent_menu; txt = \"Recent\"; },\n"
      "    MENU_ITEM { command = EEikCmdExit; txt = \"Exit\"; extratxt = \"Ctrl+E\"; }\n"
      "    };\n"
      "  }\n"
      "RESOURCE MENU_BAR r_menubar\n"
      "  {\n"
      "  titles =\n"
      "    {\n"
      "    MENU_TITLE { menu_pane = r_file_menu; txt = \"File\"; },\n"
      "    MENU_TITLE { menu_pane = r_edit_menu; txt = \"Edit\"; }\n"
      "    };\n"
      "  }\n"
      "RESOURCE MENU_PANE r_edit_menu { items = { MENU_ITEM { command = ECmdCut; txt = \"Cut\"; } }; }\n"
      "RESOURCE MENU_PANE r_recent_menu { items = { MENU_ITEM { command = ECmdOne; txt = \"One\"; } }; }\n"
      "RESOURCE MENU_PANE r_popup { items = { MENU_ITEM { command = ECmdPop; txt = \"Pop\"; } }; }\n");
  Scan();
  ASSERT_EQ(ErrorCount(), 0) << Log();
  TSymbianResourceFileNode* file = FileNode(*target);
  // The cast gives null for a missing node as well as for a node of another class, so the
  // assertion after it covers both.
  auto* menuNode = dynamic_cast<TSymbianMenuNode*>(Child(Child(file, u"Menus"), u"r_menubar"));
  ASSERT_NE(menuNode, nullptr) << Log();
  TRadMenu& menu = menuNode->Menu();
  // One item for each MENU_TITLE. The count is asserted because items 0 and 1 are fetched below.
  ASSERT_EQ(menu.GetItemCount(), 2);
  // The pane met before its menu bar took its title's place: its text, the
  // title's position, and the items below it; its rows moved along.
  TRadMenuItem* fileTitle = menu.GetMenuItem(0);
  // A title takes its name from menu_pane and its text from txt, so the name stays the same when
  // the caption in the script changes.
  EXPECT_EQ(fileTitle->GetName(), u"r_file_menu");
  EXPECT_EQ(Native(fileTitle, u"txt"), "File");
  ASSERT_EQ(fileTitle->GetItemCount(), 3);
  EXPECT_EQ(fileTitle->GetMenuItem(0)->GetName(), u"ECmdOpen");
  EXPECT_EQ(Native(fileTitle->GetMenuItem(0), u"txt"), "Open");
  // A cascade pane met later is put in place of the item that opens it,
  // under that item's name (here its place: it has no command).
  TRadMenuItem* recent = fileTitle->GetMenuItem(1);
  // The number is the item's place in its pane, counted from 0: Open is 0, Recent is 1, and so the
  // name is unnamed1.
  EXPECT_EQ(recent->GetName(), u"unnamed1");
  EXPECT_EQ(Native(recent, u"txt"), "Recent");
  ASSERT_EQ(recent->GetItemCount(), 1);
  EXPECT_EQ(Native(recent->GetMenuItem(0), u"txt"), "One");
  // extratxt is a row of its own beside txt, on the same item.
  EXPECT_EQ(Native(fileTitle->GetMenuItem(2), u"extratxt"), "Ctrl+E");
  // The later pane found its title directly.
  TRadMenuItem* editTitle = menu.GetMenuItem(1);
  EXPECT_EQ(editTitle->GetName(), u"r_edit_menu");
  ASSERT_EQ(editTitle->GetItemCount(), 1);
  EXPECT_EQ(Native(editTitle->GetMenuItem(0), u"txt"), "Cut");
  // Every menu row is the menu node's; a pane no menu opens leaves nothing.
  for (TRadMenuItem* item : {fileTitle, fileTitle->GetMenuItem(0), recent->GetMenuItem(0), editTitle})
    EXPECT_EQ(Row(item, u"txt")->GetRow()->GetNode(), menuNode);
  // r_file_menu was read before its menu existed, yet none of its rows may stay behind at the file
  // node.
  EXPECT_EQ(file->GetRowCount(), 0);
  // Panes that wait for a title or a cascade are counted here. After the scan the count is back at
  // 0, even though r_popup was never claimed.
  EXPECT_EQ(file->PendingPaneCount(), 0);
}

// In the first MENU_ITEM the text stands before the command. The item is named ECmdOpen, so the
// name that leads to the translation is read after the text it applies to; the translation must
// still land on the txt line. The second item has the usual order and no translation.
TEST_F(SymbianTest, MenuBuildWritesTranslatedItemsInPlace) {
  const std::string script =
      "RESOURCE MENU_BAR r_menubar { titles = { MENU_TITLE { menu_pane = r_menu; txt = \"File\"; } }; }\n"
      "RESOURCE MENU_PANE r_menu\n"
      "  {\n"
      "  items =\n"
      "    {\n"
      "    MENU_ITEM\n"
      "      {\n"
      "      txt = \"Open\";\n"
      "      command = ECmdOpen;\n"
      "      extratxt = \"O\";\n"
      "      },\n"
      "    MENU_ITEM { command = EEikCmdExit; txt = \"Exit\"; }\n"
      "    };\n"
      "  }\n";
  TSymbianTarget* target = AddScript(script);
  Scan();
  auto* menuNode = dynamic_cast<TSymbianMenuNode*>(Child(Child(FileNode(*target), u"Menus"), u"r_menubar"));
  ASSERT_NE(menuNode, nullptr) << Log();
  TRadMenuItem* title = menuNode->Menu().GetMenuItem(0);
  Translate(Row(title, u"txt"), u"Datei");
  Translate(Row(title->GetMenuItem(0), u"txt"), u"Öffnen");
  // The quotes belong to the translation, so the copy needs them escaped inside the quotes of the
  // literal.
  Translate(Row(title->GetMenuItem(0), u"extratxt"), u"\"Ö\"");
  Build();
  EXPECT_EQ(ErrorCount(), 0) << Log();
  // The copy is in code page 1252, where Ö is the single byte D6. The literal is split after \xD6
  // because a hex escape in C++ takes as many hex digits as follow, and the f of "ffnen" is one.
  EXPECT_EQ(ReadFile(GermanCopy()),
            "RESOURCE MENU_BAR r_menubar { titles = { MENU_TITLE { menu_pane = r_menu; txt = \"Datei\"; } }; }\n"
            "RESOURCE MENU_PANE r_menu\n"
            "  {\n"
            "  items =\n"
            "    {\n"
            "    MENU_ITEM\n"
            "      {\n"
            "      txt = \"\xD6" "ffnen\";\n"
            "      command = ECmdOpen;\n"
            "      extratxt = \"\\\"\xD6\\\"\";\n"
            "      },\n"
            "    MENU_ITEM { command = EEikCmdExit; txt = \"Exit\"; }\n"
            "    };\n"
            "  }\n");
}

// Rows outside of menus and plain strings are named by the path of fields that leads to the value.
// List elements get an index in the path, and hotkeys use their command where they have one.
TEST_F(SymbianTest, HotkeysArraysAndOtherResourcesNameTheirRowsByPath) {
  TSymbianTarget* target = AddScript(
      "RESOURCE HOTKEYS r_hotkeys\n"
      "  {\n"
      "  control = { HOTKEY { command = EEikCmdExit; key = 'e'; }, HOTKEY { key = 'n'; } };\n"
      "  shift_control = { HOTKEY { key = 'S'; command = ECmdSave; } };\n"
      "  }\n"
      "RESOURCE ARRAY r_array\n"
      "  {\n"
      "  items =\n"
      "    {\n"
      "    LBUF { txt = \"First\"; },\n"
      "    LBUF\n"
      "      {\n"
      "      txt = \"Second\";\n"
      "      }\n"
      "    };\n"
      "  }\n"
      "RESOURCE DIALOG r_dialog\n"
      "  {\n"
      "  flags = EEikDialogFlagWait;\n"
      "  title = \"Settings\";\n"
      "  items =\n"
      "    {\n"
      "    DLG_LINE { type = EEikCtLabel; id = 1; control = LABEL { txt = \"Name\"; }; },\n"
      "    DLG_LINE { type = EEikCtEdwin; prompt = \"Prompt\"; }\n"
      "    };\n"
      "  }\n"
      "RESOURCE DIALOG { title = \"Unnamed\"; }\n");
  Scan();
  ASSERT_EQ(ErrorCount(), 0) << Log();
  TSymbianResourceFileNode* file = FileNode(*target);
  TNode* hotkeys = Child(Child(file, u"Hotkeys"), u"r_hotkeys");
  ASSERT_NE(hotkeys, nullptr);
  // The first hotkey of control has a command and is named by it; the second has none and falls
  // back to its index, [1]. In shift_control the command comes after the key and still gives the
  // name.
  EXPECT_EQ(Rows(*hotkeys),
            (std::vector<std::string>{"control.EEikCmdExit=e", "control[1]=n", "shift_control.ECmdSave=S"}));
  TNode* array = Child(Child(file, u"Arrays"), u"r_array");
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(Rows(*array), (std::vector<std::string>{"items[0].txt=First", "items[1].txt=Second"}));
  // DIALOG has no folder with a caption of its own, as Menus, Hotkeys and Arrays have, so the
  // folder takes the name of the resource type. The class is checked because ResourceType is read
  // next.
  auto* dialogs = dynamic_cast<TSymbianResourceFolder*>(Child(file, u"DIALOG"));
  ASSERT_NE(dialogs, nullptr);
  EXPECT_EQ(dialogs->ResourceType, u"DIALOG");
  EXPECT_EQ(dialogs->GetCaption(), u"DIALOG");
  // An unnamed resource of such a type makes no node.
  ASSERT_EQ(dialogs->GetNodeCount(), 1);
  // The nested LABEL is a single structure, not a list, and yet counts as element 0:
  // items[0].control[0].txt. The values of flags, type and id are plain tokens here and give no
  // rows.
  EXPECT_EQ(Rows(*Child(dialogs, u"r_dialog")),
            (std::vector<std::string>{"items[0].control[0].txt=Name", "items[1].prompt=Prompt", "title=Settings"}));
  // A folder is made when a resource needs it; this script has no menu, so there is no Menus
  // folder.
  EXPECT_EQ(Child(file, u"Menus"), nullptr);
  EXPECT_EQ(Child(file, u"Hotkeys")->GetCaption(), u"Hotkeys");

  // The key is a character literal in the script, so the copy must have 'b' in single quotes, with
  // the command before it untouched.
  Translate(Row(hotkeys, u"control.EEikCmdExit"), u"b");
  Translate(Row(array, u"items[1].txt"), u"Zweite");
  Build();
  const std::string copy = ReadFile(GermanCopy());
  EXPECT_NE(copy.find("HOTKEY { command = EEikCmdExit; key = 'b'; }"), std::string::npos) << copy;
  // The six spaces and the line break are part of the search text, to show that the layout around
  // the replaced value is kept.
  EXPECT_NE(copy.find("      txt = \"Zweite\";\n"), std::string::npos) << copy;
}

// The statement in the middle changes how the bytes after it are read, and not those before it.
// Both strings spell the same word, once with one byte for each letter and once with two bytes for
// ü and ß.
TEST_F(SymbianTest, CharacterSetUtf8ReadsTheRestAsUtf8AndLeavesTheCopy) {
  // The first line is in code page 1252; after the statement, UTF-8.
  AddScript(
      "RESOURCE TBUF r_before { buf = \"Gr\xFC\xDF\"; }\n"
      "CHARACTER_SET UTF8\n"
      "RESOURCE TBUF r_after { buf = \"Gr\xC3\xBC\xC3\x9F\"; }\n");
  TSymbianTarget* target = static_cast<TSymbianTarget*>(doc->GetTarget(0));
  Scan();
  TSymbianResourceFileNode* node = FileNode(*target);
  ASSERT_NE(node, nullptr) << Log();
  EXPECT_EQ(Native(node, u"r_before"), "Grüß");
  // The bytes C3 BC and C3 9F are read as one letter each. Read in code page 1252 they would give
  // four characters in place of two.
  EXPECT_EQ(Native(node, u"r_after"), "Grüß");
  Build();
  // The copy is in the language's code page, without the statement.
  EXPECT_EQ(ReadFile(GermanCopy()),
            "RESOURCE TBUF r_before { buf = \"Gr\xFC\xDF\"; }\n"
            "\n"
            "RESOURCE TBUF r_after { buf = \"Gr\xFC\xDF\"; }\n");
}

// 日本 has no codes in windows-1252. The build has to report this and leave the output file alone,
// rather than write a copy with replaced characters.
TEST_F(SymbianTest, TranslationTheCodePageCannotHoldDropsTheCopy) {
  TSymbianTarget* target = AddScript("RESOURCE TBUF r_a { buf = \"Hello\"; }\n");
  Scan();
  fs::create_directories(fs::path(GermanCopy()).parent_path());
  // The file stands for the result of an earlier build; its folder must exist before it can be
  // written. The same content after the build proves that the failed build did not touch it.
  WriteFile(GermanCopy(), "old copy");
  Translate(Row(FileNode(*target), u"r_a"), u"日本");
  Build();
  EXPECT_EQ(ReadFile(GermanCopy()), "old copy");
  EXPECT_TRUE(LogHas("-> Creating \"de_DE/app.rpp\", the German (Germany) version of \"app.rss\" ... FAILED")) << Log();
  // The message quotes the native text, which lets the translator find the row, and names the code
  // page.
  EXPECT_TRUE(LogHas("translation of \"Hello\" holds characters that windows-1252 cannot encode")) << Log();
}

// Columns count from 1. In the second case the line has 30 characters, so the missing brace is
// reported at column 31, just past its end. In the third the 3 stands at column 34.
TEST_F(SymbianTest, MalformedScriptsAreErrorsNamingFileLineAndColumn) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"missing open brace", "RESOURCE TBUF r_a\n  buf = \"x\";\n",
       "line 2, column 3: expected \"{\", found \"b\""},
      {"missing close brace", "RESOURCE TBUF r_a { buf = \"x\";\n",
       "line 1, column 31: expected \"}\", found the end of the text"},
      {"menu without titles list", "RESOURCE MENU_BAR r_m { titles = 3; }\n",
       "line 1, column 34: expected \"{\", found \"3\""},
      // Deeper than the parser follows (a hostile file would exhaust the stack).
      {"nesting", "RESOURCE DIALOG r_d\n{\n" + [] {
         std::string deep;
         for (int i = 0; i < 70; ++i) deep += "a = {\n";
         return deep;
       }(),
       "line 66, column 5: expected at most 64 nested structures, found \"{\""},
      // Through the preprocessor's line markers to the file the text came from.
      {"line marker", "# 1 \"app.rss\"\n\n# 7 \"inc/strings.rls\" 1\nRESOURCE ARRAY r_a { items = { LBUF {\n",
       "\"" + Path("inc/strings.rls") + "\" line 7, column 38: expected \"}\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The document of the case before is destroyed first, and the new project gives each script a
    // target of its own.
    doc = nullptr;
    OpenProject("de_DE");
    AddScript(c.text);
    Scan();
    // Exactly one error: parsing ends at the first fault. The nested script leaves 71 braces open
    // and still gives a single message.
    EXPECT_EQ(ErrorCount(), 1) << Log();
    EXPECT_TRUE(LogHas("Invalid RSS file! ")) << Log();
    EXPECT_TRUE(LogHas(c.message)) << Log();
    // The preprocessor's output is a temporary file and must be removed on the error path too.
    EXPECT_EQ(TemporaryFiles(), 0);
  }
}

// Saves a project, loads it into a new document and scans it again. What is at stake is the
// identity of the menu items: translations survive a scan if each item is found again, wherever
// its pane stands in the script.
TEST_F(SymbianTest, ProjectRoundTripKeepsRowsMenusAndTranslations) {
  // The file menu's pane and one cascade pane come before the menu bar,
  // the other cascade pane after it.
  TSymbianTarget* target = AddScript(
      "RESOURCE MENU_PANE r_menu\n"
      "  {\n"
      "  items =\n"
      "    {\n"
      "    MENU_ITEM { command = ECmdOpen; txt = \"Open\"; },\n"
      "    MENU_ITEM { cascade = r_recent; txt = \"Recent\"; },\n"
      "    MENU_ITEM { cascade = r_more; txt = \"More\"; }\n"
      "    };\n"
      "  }\n"
      "RESOURCE MENU_PANE r_recent { items = { MENU_ITEM { command = ECmdOne; txt = \"One\"; } }; }\n"
      "RESOURCE MENU_BAR r_menubar { titles = { MENU_TITLE { menu_pane = r_menu; txt = \"File\"; } }; }\n"
      "RESOURCE MENU_PANE r_more { items = { MENU_ITEM { command = ECmdTwo; txt = \"Two\"; } }; }\n"
      "RESOURCE DIALOG r_dialog { title = \"Settings\"; }\n");
  // The define and the tasks are set to values other than the defaults, so that their return after
  // loading proves they were saved.
  target->SetDefine(u"LANGUAGE_03");
  target->SetBuildTasks({sbtCompile, sbtCreatePkg});
  Scan();
  // Open, One and Two, each as they are found in the menu.
  auto items = [this](TSymbianTarget& t) {
    auto* menuNode = dynamic_cast<TSymbianMenuNode*>(Child(Child(FileNode(t), u"Menus"), u"r_menubar"));
    std::vector<TRadMenuItem*> found;
    // On a menu of the wrong shape the list is returned short, so the callers' check for three
    // items fails before an item is used.
    if (!menuNode || menuNode->Menu().GetItemCount() != 1) return found;
    TRadMenuItem* title = menuNode->Menu().GetMenuItem(0);
    if (title->GetItemCount() != 3) return found;
    found.push_back(title->GetMenuItem(0));
    // Recent and More, the items 1 and 2, are cascades with one item each. A cascade whose pane
    // was not attached adds nothing, and the list stays shorter than three.
    for (int i = 1; i <= 2; ++i)
      if (title->GetMenuItem(i)->GetItemCount() == 1) found.push_back(title->GetMenuItem(i)->GetMenuItem(0));
    return found;
  };
  std::vector<TRadMenuItem*> found = items(*target);
  ASSERT_EQ(found.size(), 3u) << Log();
  Translate(Row(found[0], u"txt"), u"Öffnen");
  Translate(Row(found[1], u"txt"), u"Eins");
  Translate(Row(found[2], u"txt"), u"Zwei");
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  const std::string saved = ReadFile(Path("project.gpr"));
  // Tasks that are switched off are written as "0". The compile task is on, so its attribute must
  // not appear with that value.
  EXPECT_NE(saved.find("copyrsc=\"0\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("createaif=\"0\""), std::string::npos);
  EXPECT_EQ(saved.find("compile=\"0\""), std::string::npos);

  // From here on the values can come from the file alone. The target and the items in found
  // belonged to the old document and must not be used again; found is filled anew in the loop.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  auto* loaded = dynamic_cast<TSymbianTarget*>(doc->GetTarget(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSdkName(), u"Test SDK");
  EXPECT_EQ(loaded->GetDefine(), u"LANGUAGE_03");
  EXPECT_EQ(loaded->GetBuildTasks(), (TSymbianBuildTasks{sbtCompile, sbtCreatePkg}));
  EXPECT_EQ(dynamic_cast<TSymbianResourceFolder*>(Child(FileNode(*loaded), u"DIALOG"))->ResourceType, u"DIALOG");

  // A second scan finds every item again, whichever order its pane has:
  // nothing is unused and the translations are still there.
  for (int scan = 0; scan < 2; ++scan) {
    // The first pass checks the project as loaded, the second after one scan. The scan that ends
    // the second pass is checked for errors and unused rows.
    SCOPED_TRACE(scan == 0 ? "loaded" : "scanned");
    // The items are looked up in each pass instead of being kept across a scan, which may rebuild
    // the menu.
    found = items(*loaded);
    ASSERT_EQ(found.size(), 3u) << Log();
    const char* translations[] = {"Öffnen", "Eins", "Zwei"};
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(Row(found[i], u"txt"), nullptr);
      EXPECT_NE(found[i]->GetStatus(), rsUnused);
      // Index 0 is German, the language the translations above were given for.
      EXPECT_EQ(WideToUtf8(Row(found[i], u"txt")->GetRow()->GetTranslation(0)->GetValue()->GetAsText()),
                translations[i]);
    }
    Scan();
    EXPECT_EQ(ErrorCount(), 0) << Log();
    // Without its first letter the word matches both "Unused" and "unused" in the log.
    EXPECT_FALSE(LogHas("nused")) << Log();
  }
}

}  // namespace
}  // namespace gs::testing
