/*
 * Runs INI files through scan, translation and build, and compares the resulting rows, log lines
 * and output bytes. A typical test writes a sample into its folder and adds it as a target; Scan
 * makes a node per section and a row per key, Translate sets a row's German text, and Build writes
 * the copy under de/. Scan has to come before nodes are looked up or rows translated, because the
 * helpers find only what a scan or a loaded project has put there. Further tests cover key rules,
 * code pages, failed builds, the project file, desktop entries installed on the machine, XLIFF
 * output and class registration.
 */
#include "targets/other/text/ini_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "delimited_test_support.h"
#include "foundation/xliff_file.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

class IniTargetTest : public TextTargetTest {
 protected:
  // The target's ownership passes on through Add, so the returned pointer is only borrowed and
  // must not be used once the document is released.
  TIniTarget* AddIni(const std::string& name, const std::string& bytes) {
    WriteFile(Path(name), bytes);
    return Add<TIniTarget>(name);
  }
  // Null when there is no such section or the node is of another class; most tests dereference the
  // result at once and so rely on the scan having found it.
  static TIniNode* Section(TIniTarget& target, const std::u16string& name) {
    return dynamic_cast<TIniNode*>(target.FindNode(name));
  }
  // Null when either the section or the key is missing. A link that is found may still lack a row,
  // as for a key with an empty native, so GetRow needs its own check where that can happen.
  static TStringLink* Key(TIniTarget& target, const std::u16string& section, const std::u16string& key) {
    TIniNode* node = Section(target, section);
    return node ? node->FindLinkOf<TStringLink>(key) : nullptr;
  }
};

// Several tests share this text and expect its exact bytes. It combines a key ahead of the first
// section, an indented comment, a blank line, a key without '=' but with trailing blanks, and two
// spellings of one key, so a changed line affects all of them.
const char kSample[] =
    "; made by hand\n"
    "version=3\n"
    "[Main]\n"
    "Caption = Hello World\n"
    "  ; indented comment\n"
    "Title=Main window\n"
    "\n"
    "NoEquals  \n"
    "[Other]\n"
    "Caption=Other caption\n"
    "caption=Lower case\n"
    "Hint=Leave me\n";

// The expected rows are in name order, not file order: NoEquals is listed before Title although it
// stands after it in the file.
TEST_F(IniTargetTest, ScanMakesOneNodePerSectionAndOneRowPerKey) {
  TIniTarget* target = AddIni("app.ini", kSample);
  Scan();
  ASSERT_EQ(target->GetNodeCount(), 2) << Log();
  // Lines before the first section make no rows; trailing blanks leave the
  // key, leading blanks the value; a line without '=' is a key with an
  // empty native.
  EXPECT_EQ(Rows(*Section(*target, u"Main")),
            (std::vector<std::string>{"Caption=Hello World", "NoEquals=", "Title=Main window"}));
  // Keys differing only in letter case are one row, named by the first;
  // the last value wins.
  EXPECT_EQ(Rows(*Section(*target, u"Other")),
            (std::vector<std::string>{"Caption=Lower case", "Hint=Leave me"}));
  // An empty native is excluded text: the key has no row to translate.
  EXPECT_EQ(Key(*target, u"Main", u"NoEquals")->GetRow(), nullptr);
  EXPECT_TRUE(LogHas("Scanning \"" + Path("app.ini") + "\" ... OK")) << Log();
}

// A scan takes a key's locale entries as its translations wherever they
// stand: after the key, before it, in a section that opens again later. An
// entry whose key the section lacks, or holds only in another section,
// translates nothing.
TEST_F(IniTargetTest, LocaleEntriesTranslateTheirKeyWhereverTheyStand) {
  // Later[de] is read in the first [Main] block and its key only in the second, so an entry cannot
  // be dropped just because its key has not been seen yet. Orphan[de] stands in Main while Orphan
  // stands in Other, which must leave "Alone" untranslated.
  TIniTarget* target = AddIni("app.ini",
                              "[Main]\n"
                              "Title=Hello\n"
                              "Title[de]=Hallo\n"
                              "Later[de]=Spaeter\n"
                              "Plain=Text\n"
                              "Orphan[de]=Waise\n"
                              "[Other]\n"
                              "Orphan=Alone\n"
                              "Again[de]=Wieder\n"
                              "[Main]\n"
                              "Later=Later\n"
                              "[Other]\n"
                              "Again=Again\n");
  Scan();
  // The result "-" stands for a missing link, a missing row and an empty translation alike. That
  // is why the absence of Orphan in Main is checked through Key instead. Translation 0 belongs to
  // German, the project's one language.
  auto german = [&](const char16_t* section, const char16_t* key) {
    TStringLink* link = Key(*target, section, key);
    TTranslation* t = link && link->GetRow() ? link->GetRow()->GetTranslation(0) : nullptr;
    return t && !t->IsValueEmpty() ? WideToUtf8(t->GetValue()->GetAsText()) : std::string("-");
  };
  EXPECT_EQ(Rows(*Section(*target, u"Main")), (std::vector<std::string>{"Later=Later", "Plain=Text", "Title=Hello"}))
      << Log();
  EXPECT_EQ(german(u"Main", u"Title"), "Hallo");
  EXPECT_EQ(german(u"Main", u"Later"), "Spaeter");
  EXPECT_EQ(german(u"Main", u"Plain"), "-");
  EXPECT_EQ(Key(*target, u"Main", u"Orphan"), nullptr);
  EXPECT_EQ(german(u"Other", u"Orphan"), "-");
  EXPECT_EQ(german(u"Other", u"Again"), "Wieder");
}

// A section that opens again in other letter case reads into the node of
// its first spelling; the locale entries written under the new spelling
// still find their key there, after sections of either kind in between.
TEST_F(IniTargetTest, LocaleEntriesFindTheirKeyInASectionSpeltAnew) {
  // The [main] block adds Title to the node that [Main] made, and Title[de] must look for its key
  // in that same node. The second [Other] block then has to switch back to the node made earlier
  // for Other.
  TIniTarget* target = AddIni("app.ini",
                              "[Main]\n"
                              "First=One\n"
                              "[Other]\n"
                              "Second=Two\n"
                              "[main]\n"
                              "Title=Hello\n"
                              "Title[de]=Hallo\n"
                              "[Other]\n"
                              "Third=Three\n"
                              "Third[de]=Drei\n");
  Scan();
  auto german = [&](const char16_t* section, const char16_t* key) {
    TStringLink* link = Key(*target, section, key);
    TTranslation* t = link && link->GetRow() ? link->GetRow()->GetTranslation(0) : nullptr;
    return t && !t->IsValueEmpty() ? WideToUtf8(t->GetValue()->GetAsText()) : std::string("-");
  };
  // Four section headers give two nodes, since a repeated or respelt header opens an existing one.
  ASSERT_EQ(target->GetNodeCount(), 2) << Log();
  EXPECT_EQ(Rows(*Section(*target, u"Main")), (std::vector<std::string>{"First=One", "Title=Hello"}));
  EXPECT_EQ(german(u"Main", u"Title"), "Hallo");
  EXPECT_EQ(german(u"Other", u"Third"), "Drei");
  EXPECT_EQ(german(u"Other", u"Second"), "-");
}

// Rows are tied to their section, so the two Caption rows take different texts. Within Other,
// Caption and caption share one row, and its translation replaces both "Other caption" and "Lower
// case". The blanks around '=' and the lines without a translation are copied.
TEST_F(IniTargetTest, BuildReplacesValuesAndKeepsEverythingElse) {
  TIniTarget* target = AddIni("app.ini", kSample);
  Scan();
  Translate(*Key(*target, u"Main", u"Caption"), u"Hallo Welt");
  Translate(*Key(*target, u"Other", u"Caption"), u"Anderer");
  Build();
  EXPECT_EQ(ReadFile(Path("de/app.ini")),
            "; made by hand\n"
            "version=3\n"
            "[Main]\n"
            "Caption = Hallo Welt\n"
            "  ; indented comment\n"
            "Title=Main window\n"
            "\n"  // kept, so an untouched file builds to itself
            "NoEquals  \n"
            "[Other]\n"
            "Caption=Anderer\n"
            "caption=Anderer\n"
            "Hint=Leave me\n")
      << Log();
}

// With the blanks taken off, nothing is left before the '=', so there is no name for a row. The
// line must still reach the output with its leading blank.
TEST_F(IniTargetTest, LineWithoutAKeyMakesNoRowAndStaysAsItIs) {
  TIniTarget* target = AddIni("app.ini", "[S]\n = orphan value\nk=v\n");
  Scan();
  EXPECT_EQ(Rows(*Section(*target, u"S")), (std::vector<std::string>{"k=v"})) << Log();
  Build();
  EXPECT_EQ(ReadFile(Path("de/app.ini")), "[S]\n = orphan value\nk=v\n") << Log();
}

// With the setting off, the value starts right behind the '='. The two blanks are then part of the
// native, and the translation replaces them too, giving "Key =Wert". The blank before the '='
// still does not belong to the key's name.
TEST_F(IniTargetTest, IgnoreWhiteSpacesOffKeepsTheBlankInTheNative) {
  TIniTarget* target = AddIni("app.ini", "[S]\nKey =  two blanks\n");
  target->SetIgnoreWhiteSpaces(false);
  Scan();
  EXPECT_EQ(Rows(*Section(*target, u"S")), (std::vector<std::string>{"Key=  two blanks"}));
  Translate(*Key(*target, u"S", u"Key"), u"Wert");
  Build();
  EXPECT_EQ(ReadFile(Path("de/app.ini")), "[S]\nKey =Wert\n");
}

// The blanks on both sides of the '=' belong to the copied text, not to the
// key or the value; a value that runs into a later line's shorter one does
// not keep the longer line's end.
TEST_F(IniTargetTest, BlanksAroundTheEqualSignStayInTheCopy) {
  // Only the value's own characters are exchanged, so "\t =\t  " survives in front of "Wert". The
  // second line's value has one character after the first line's 17, which would reveal any text
  // left over from the longer one.
  TIniTarget* target = AddIni("app.ini", "[S]\nKey\t =\t  a long value here\nK2= b\n");
  Scan();
  EXPECT_EQ(Rows(*Section(*target, u"S")), (std::vector<std::string>{"K2=b", "Key=a long value here"})) << Log();
  Translate(*Key(*target, u"S", u"Key"), u"Wert");
  Build();
  EXPECT_EQ(ReadFile(Path("de/app.ini")), "[S]\nKey\t =\t  Wert\nK2= b\n") << Log();
}

TEST_F(IniTargetTest, KeyRulesLimitTheRowsAndLeaveOtherValuesUnchanged) {
  TIniTarget* target = AddIni("app.ini", kSample);
  TIniKeys rules;
  // An empty section in a rule stands for any section, so Caption is taken from both Main and
  // Other.
  rules.AddKey(u"", u"Caption");
  target->SetKeys(rules);
  Scan();
  EXPECT_EQ(Rows(*Section(*target, u"Main")), (std::vector<std::string>{"Caption=Hello World"}));
  // Rule names compare with letter case: "caption" is no Caption.
  EXPECT_EQ(Rows(*Section(*target, u"Other")), (std::vector<std::string>{"Caption=Other caption"}));
  // Without rules this translation would also replace the value of "caption". Here that spelling
  // matches no rule, has no part in the row, and keeps "Lower case".
  Translate(*Key(*target, u"Other", u"Caption"), u"Anderer");
  Build();
  const std::string out = ReadFile(Path("de/app.ini"));
  EXPECT_NE(out.find("\nCaption=Anderer\ncaption=Lower case\nHint=Leave me\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Title=Main window\n"), std::string::npos) << out;
}

// A key passes when one rule fits both names, an empty name fitting anything, and letter case
// counts in both. An empty list matches nothing here, although a target without rules makes rows
// of all its keys, so Matches alone does not decide for such a target.
TEST_F(IniTargetTest, RuleMatching) {
  TIniKeys rules;
  EXPECT_FALSE(rules.Matches(u"A", u"k"));
  rules.AddKey(u"Dlg", u"");
  rules.AddKey(u"", u"Text");
  struct Case {
    const char16_t* Section;
    const char16_t* Key;
    bool Matches;
  } cases[] = {{u"Dlg", u"Anything", true}, {u"dlg", u"Anything", false}, {u"Other", u"Text", true},
               {u"Other", u"text", false},  {u"", u"Text", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Section) + "/" + WideToUtf8(c.Key));
    EXPECT_EQ(rules.Matches(c.Section, c.Key), c.Matches);
  }
}

TEST_F(IniTargetTest, SectionWithoutClosingBracketFailsNamingTheLine) {
  TIniTarget* target = AddIni("bad.ini", "[A]\nx=1\n\n; c\ny=2\n[Broken\nz=3\n");
  // An earlier output is planted first, so that the check after the build can tell whether the
  // failure left it alone.
  fs::create_directories(Path("de"));
  WriteFile(Path("de/bad.ini"), "old build\n");
  Scan();
  EXPECT_TRUE(LogHas("Invalid ini file: Missing ] character at line 6")) << Log();
  // A build that fails leaves the previous output as it was.
  Build();
  EXPECT_TRUE(LogHas("Invalid ini file: Missing ] character at line 6")) << Log();
  EXPECT_EQ(ReadFile(Path("de/bad.ini")), "old build\n");
  (void)target;
}

// Covers what a line-by-line copy could easily lose: the kind of break, runs of blank lines, blank
// lines ahead of the first section, and a last line without a break.
TEST_F(IniTargetTest, UntranslatedBuildIsByteIdentical) {
  struct Case {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"lf", "[A]\nk=v\n\n\n[B]\nx = y\n"},
      {"crlf", "[A]\r\nk=v\r\n\r\n[B]\r\nx=y\r\n"},
      {"no final break", "[A]\nk=v\n\nlast"},
      {"blank lines before the section", "\n\n[A]\nk=v\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The index comes from the element's address, so c must stay a reference into cases. The loop
    // after the build forms the same names, f0.ini to f4.ini, to find each output again.
    const std::string name = std::string("f") + std::to_string(&c - cases) + ".ini";
    AddIni(name, c.Bytes);
  }
  Scan();
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string name = std::string("f") + std::to_string(&c - cases) + ".ini";
    EXPECT_EQ(ReadFile(Path("de/" + name)), c.Bytes) << Log();
  }
}

// UTF-16 little endian with a mark and CR LF breaks.
std::string Utf16LeFile(const std::u16string& text) {
  // The low byte goes first: U+65E5 becomes E5 65 after the mark FF FE. The text is taken by code
  // unit and nothing is added to it, so the caller supplies the CR LF breaks.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// The Greek translation is outside the Latin letters of the native text, so it arrives intact only
// if the copy is written in UTF-16 as well. The expected bytes also fix the mark, the breaks and
// the blank line.
TEST_F(IniTargetTest, Utf16InputWithCrLfKeepsBothInTheLocalizedCopy) {
  TIniTarget* target = AddIni("wide.ini", Utf16LeFile(u"[Fenster]\r\nTitel=Größe\r\n\r\nText=日本\r\n"));
  Scan();
  EXPECT_EQ(Rows(*Section(*target, u"Fenster")), (std::vector<std::string>{"Text=日本", "Titel=Größe"}));
  Translate(*Key(*target, u"Fenster", u"Titel"), u"Ελλάδα");
  Build();
  EXPECT_EQ(ReadFile(Path("de/wide.ini")), Utf16LeFile(u"[Fenster]\r\nTitel=Ελλάδα\r\n\r\nText=日本\r\n")) << Log();
}

TEST_F(IniTargetTest, TranslationTheCodePageCannotHoldDropsTheOutput) {
  // The literal is split because a hex escape takes in every hex digit that follows; joined, the
  // "e" would become part of \xDF.
  TIniTarget* target = AddIni("ansi.ini", "[S]\nk=Gr\xF6\xDF" "e\n");  // Windows-1252, not UTF-8
  target->SetEncoding("windows-1252");
  // The German copy's code page is set explicitly as well, as its bytes are checked further down.
  target->SetLanguageEncoding(doc->GetCurrentLanguageCode(), "windows-1252");
  Scan();
  ASSERT_EQ(Rows(*Section(*target, u"S")), (std::vector<std::string>{"k=Größe"}));
  // The code page has ö and ß but no Japanese characters, so this one value has to stop the whole
  // output.
  Translate(*Key(*target, u"S", u"k"), u"Größe 日本");
  fs::create_directories(Path("de"));
  WriteFile(Path("de/ansi.ini"), "old\n");
  Build();
  EXPECT_TRUE(LogHas("holds characters that")) << Log();
  // The old file is still there, neither removed nor partly overwritten.
  EXPECT_EQ(ReadFile(Path("de/ansi.ini")), "old\n");
  // This text fits the code page, with ü as FC and ß as DF, so the same target builds again after
  // the failure and now replaces the old file.
  Translate(*Key(*target, u"S", u"k"), u"Grüße");
  Build();
  EXPECT_EQ(ReadFile(Path("de/ansi.ini")), "[S]\nk=Gr\xFC\xDF" "e\n") << Log();
}

// The message names the line of the text that did not fit, after comment,
// blank and section lines and a value that fitted.
TEST_F(IniTargetTest, UnencodableTranslationNamesItsLine) {
  TIniTarget* target = AddIni("ansi.ini", "[S]\nok=Gr\xF6\xDF" "e\n; note\n\n[T]\n  k =  Wort\n");
  target->SetEncoding("windows-1252");
  target->SetLanguageEncoding(doc->GetCurrentLanguageCode(), "windows-1252");
  Scan();
  Translate(*Key(*target, u"S", u"ok"), u"Grüße");
  Translate(*Key(*target, u"T", u"k"), u"日本");
  Build();
  EXPECT_TRUE(LogHas("\"" + Path("ansi.ini") + "\" line 6: ")) << Log();
  EXPECT_FALSE(LogHas("line 2:")) << Log();
  // Here no earlier output exists, and the failed build must not leave a partial one.
  EXPECT_FALSE(fs::exists(Path("de/ansi.ini")));
}

TEST_F(IniTargetTest, RescanMarksVanishedKeysUnused) {
  TIniTarget* target = AddIni("app.ini", "[S]\na=one\nb=two\n");
  Scan();
  Translate(*Key(*target, u"S", u"b"), u"zwei");
  // Clears the marks of the first scan, so that the statuses checked below come from the second
  // one.
  doc->ClearStatuses(false, TRowStatuses{rsNew, rsChanged});
  WriteFile(Path("app.ini"), "[S]\na=one\n");
  Scan();
  // The key is gone from the file, yet its link and row stay in the project and are only marked
  // unused.
  ASSERT_NE(Key(*target, u"S", u"b"), nullptr);
  ASSERT_NE(Key(*target, u"S", u"b")->GetRow(), nullptr);
  EXPECT_EQ(Key(*target, u"S", u"a")->GetRow()->GetStatus(), rsInUse);
  EXPECT_EQ(Key(*target, u"S", u"b")->GetRow()->GetStatus(), rsUnused);
}

TEST_F(IniTargetTest, SettingsSurviveTheProjectFile) {
  TIniTarget* target = AddIni("app.ini", kSample);
  target->SetIgnoreWhiteSpaces(false);
  TIniKeys rules;
  rules.AddKey(u"Main", u"Caption");
  rules.AddKey(u"", u"Title");
  target->SetKeys(rules);
  Scan();
  Translate(*Key(*target, u"Main", u"Caption"), u"Hallo");
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  const std::string xml = ReadFile(Path("project.gpr"));
  EXPECT_NE(xml.find("ignorewhitespaces=\"0\""), std::string::npos) << xml;
  // The key's name is stored in the attribute "indent", and an empty section is left out
  // altogether. Projects are read back by these names, so changing them would lose the rules of
  // saved projects.
  EXPECT_NE(xml.find("<key section=\"Main\" indent=\"Caption\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<key indent=\"Title\"/>"), std::string::npos) << xml;

  // The document goes away here and target with it; from now on only rules, a local copy, may be
  // compared with the loaded target.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  ASSERT_EQ(doc->GetTargetCount(), 1);
  auto* loaded = dynamic_cast<TIniTarget*>(doc->GetTarget(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->GetIgnoreWhiteSpaces());
  EXPECT_TRUE(loaded->GetKeys().IsEqual(rules));
  // No scan has run since loading, so both the row and its translation come from the project file.
  EXPECT_EQ(Key(*loaded, u"Main", u"Caption")->GetDisplayText(), u"Hallo");
  // Loading fills in the settings and rows, but must not leave the project looking changed.
  EXPECT_FALSE(doc->IsModified());
  // Defaults are not written.
  TIniTarget fresh;
  // An absent attribute thus stands for the default, whereas the rule list below is written even
  // when it is empty.
  TGsXmlAttributes attributes;
  fresh.WriteAttributes(attributes);
  EXPECT_EQ(attributes.Find(u"ignorewhitespaces"), nullptr);
  // A target without rules writes an empty rule list.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->SetFileName(Path("plain.gpr"));
  Add<TIniTarget>("app.ini");
  ASSERT_TRUE(doc->SaveToFile(Path("plain.gpr")));
  EXPECT_NE(ReadFile(Path("plain.gpr")).find("<keys/>"), std::string::npos) << ReadFile(Path("plain.gpr"));
}

TEST_F(IniTargetTest, SettingChangesMarkTheProjectModified) {
  TIniTarget* target = AddIni("app.ini", kSample);
  // Resets the flag after the target has been added, so that what follows shows the effect of the
  // setters alone.
  doc->SetModified(false);
  target->SetIgnoreWhiteSpaces(true);  // unchanged
  TIniKeys none;
  // An empty rule list equals the one the target already has, so it counts as no change, like the
  // flag set to its present value.
  target->SetKeys(none);
  EXPECT_FALSE(doc->IsModified());
  target->SetIgnoreWhiteSpaces(false);
  EXPECT_TRUE(doc->IsModified());
  doc->SetModified(false);
  TIniKeys rules;
  rules.AddKey(u"A", u"B");
  target->SetKeys(rules);
  EXPECT_TRUE(doc->IsModified());
  // A fresh target has no rules and ignores white space, so it differs from this one in both
  // settings.
  TIniTarget other;
  EXPECT_FALSE(target->HasSameSettings(other));
}

TEST_F(IniTargetTest, KindAnswers) {
  TIniTarget target;
  EXPECT_EQ(target.GetFileCategories(), 128);
  // The types are asked for by index, so their order is part of what is fixed here.
  ASSERT_EQ(target.GetFileTypeCount(), 3);
  EXPECT_STREQ(target.GetFileType(0).Extensions, "ini");
  EXPECT_STREQ(target.GetFileType(1).Extensions, "shl");
  EXPECT_STREQ(target.GetFileType(2).Extensions, "desktop");
  EXPECT_EQ(target.GetKindName(), u"Ini file");
  EXPECT_EQ(target.GetEncodingFamilies(), 0);
  EXPECT_EQ(TIniNode().GetXliffDataType(), "ini");
}

// ---------------------------------------------------------------------------
// Real desktop entries of installed packages, localized by their Name and
// Comment keys: their German entries hold the translations.

struct TDesktopLine {
  std::string Section;
  std::string Key;    // empty: no row
  std::string Value;
};

// The lines of a desktop entry as this format reads them, with the value
// of each Name and Comment key of a section.
std::vector<TDesktopLine> ReadDesktopLines(const std::string& bytes, std::vector<std::string>& lines) {
  std::vector<TDesktopLine> out;
  std::istringstream in(bytes);
  std::string line, section;
  while (std::getline(in, line)) {
    lines.push_back(line);
    TDesktopLine entry;
    if (!line.empty() && line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
    } else if (!section.empty()) {
      // The first '=' divides the line, so a value may contain others. "Name = Vim" gives the key
      // "Name" and the value "Vim".
      const auto eq = line.find('=');
      if (eq != std::string::npos) {
        std::string key = line.substr(0, eq);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        std::string value = line.substr(eq + 1);
        // For a value of blanks only, the search returns npos and the erase empties the whole
        // string.
        value.erase(0, value.find_first_not_of(" \t"));
        // The comparison is exact, so "Name[de]" and other locale entries are not taken for native
        // keys.
        if (key == "Name" || key == "Comment") entry = {section, key, value};
      }
    }
    out.push_back(entry);
  }
  return out;
}

TEST_F(IniTargetTest, InstalledDesktopEntriesScanAndBuild) {
  std::vector<std::string> files;
  // Iterating over a folder that does not exist would throw, so it is checked first and the test
  // is skipped below.
  if (fs::is_directory("/usr/share/applications"))
    for (const auto& entry : fs::directory_iterator("/usr/share/applications"))
      if (entry.path().extension() == ".desktop" && entry.is_regular_file()) files.push_back(entry.path().string());
  if (files.empty()) GTEST_SKIP() << "no desktop entries in /usr/share/applications";
  // A directory is listed in no fixed order; sorting makes files[0], the source of the extra
  // sample below, the same on each run.
  std::sort(files.begin(), files.end());
  // A newly installed entry may lack the final line break; the build keeps
  // the file's own ending.
  {
    std::string bytes = ReadFile(files[0]);
    while (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
    // Kept in a subfolder because the loop below copies each file by its bare name into the test's
    // folder, and copy_file fails if the destination already exists.
    const std::string unended = (fs::path(Path("")) / "unended" / "zz-unended.desktop").string();
    fs::create_directories(fs::path(unended).parent_path());
    std::ofstream(unended, std::ios::binary) << bytes;
    files.push_back(unended);
  }

  // Filled in step with files: targets[i] must remain the target of files[i], as the later loops
  // pair them by index.
  std::vector<TIniTarget*> targets;
  TIniKeys rules;
  // The rules limit the rows to the two keys that ReadDesktopLines picks out, so the two readings
  // can be compared.
  rules.AddKey(u"", u"Name");
  rules.AddKey(u"", u"Comment");
  for (const std::string& file : files) {
    const std::string name = fs::path(file).filename().string();
    fs::copy_file(file, Path(name));
    targets.push_back(Add<TIniTarget>(name));
    targets.back()->SetKeys(rules);
  }
  Scan();
  Build();
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const std::string name = fs::path(files[i]).filename().string();
    const std::string bytes = ReadFile(files[i]);
    // Untranslated: the copy is the file.
    EXPECT_EQ(ReadFile(Path("de/" + name)), bytes) << Log();
  }

  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const std::string bytes = ReadFile(files[i]);
    std::vector<std::string> lines;
    const std::vector<TDesktopLine> expected = ReadDesktopLines(bytes, lines);
    // Keyed by section and then key. A repeated key keeps its last value, as in the scan, and the
    // inner map puts Comment before Name, the order of the rows.
    std::map<std::string, std::map<std::string, std::string>> want;
    for (const TDesktopLine& line : expected)
      if (!line.Key.empty()) want[line.Section][line.Key] = line.Value;
    ASSERT_FALSE(want.empty());
    for (const auto& [section, keys] : want) {
      TIniNode* node = Section(*targets[i], Utf8ToWide(section));
      ASSERT_NE(node, nullptr) << section;
      std::vector<std::string> rows;
      for (const auto& [key, value] : keys) rows.push_back(key + "=" + value);
      // The rows are sorted by name without case, as the map sorts them here
      // (Name and Comment only).
      EXPECT_EQ(Rows(*node), rows);
      for (const auto& [key, value] : keys)
        Translate(*node->FindLinkOf<TStringLink>(Utf8ToWide(key)), Utf8ToWide("DE " + value));
    }
  }
  // The second build runs with a translation in each of these rows, over the copies written by the
  // first.
  Build();
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const std::string name = fs::path(files[i]).filename().string();
    const std::string bytes = ReadFile(files[i]);
    std::vector<std::string> lines;
    const std::vector<TDesktopLine> parsed = ReadDesktopLines(bytes, lines);
    std::vector<std::string> builtLines;
    const std::vector<TDesktopLine> built = ReadDesktopLines(ReadFile(Path("de/" + name)), builtLines);
    // The native entries stay as they were; each key's German entry (the
    // one it had, or a new one after its entries) holds the translation.
    std::vector<std::string> natives, builtNatives;
    for (const TDesktopLine& line : parsed)
      if (!line.Key.empty()) natives.push_back(line.Section + "." + line.Key + "=" + line.Value);
    for (const TDesktopLine& line : built)
      if (!line.Key.empty()) builtNatives.push_back(line.Section + "." + line.Key + "=" + line.Value);
    // Compares the native entries in order, so one that was moved, lost or doubled fails as well
    // as a changed one.
    EXPECT_EQ(builtNatives, natives);
    std::map<std::string, std::string> german;
    std::string section;
    for (const std::string& line : builtLines) {
      // The section is carried along from line to line, because one file can hold Name in several
      // sections.
      if (!line.empty() && line[0] == '[') section = line.substr(1, line.find(']') - 1);
      for (const char* key : {"Name[de]=", "Comment[de]="})
        if (line.rfind(key, 0) == 0) {
          // For "Name[de]=DE Vim" under [Desktop Entry], the part before '[' gives the entry
          // "Desktop Entry.Name" and the text after the nine characters of the prefix is "DE Vim".
          const std::string k(key);
          german[section + "." + k.substr(0, k.find('['))] = line.substr(k.size());
        }
    }
    for (const TDesktopLine& line : parsed) {
      if (line.Key.empty()) continue;
      // A German entry that was not written reads as an empty string from the map and fails here,
      // as the expected text begins with "DE ".
      EXPECT_EQ(german[line.Section + "." + line.Key], "DE " + line.Value) << line.Key;
    }
  }
}

TEST_F(IniTargetTest, XliffGroupsRowsBySection) {
  TIniTarget* target = AddIni("app.ini", "[Main]\nA=Alpha\nB=Beta\n");
  Scan();
  TIniNode* node = Section(*target, u"Main");
  ASSERT_NE(node, nullptr);
  const std::string file = Path("out.xlf");
  {
    // The node writes only its own group, so file and body must be open around it and are closed
    // in reverse order. The inner scope also ends the writer's life before the file is read back.
    TXliffFile xliff;
    xliff.BeginWrite(file, 1);
    xliff.BeginFile(u"app.ini", 0, u"en", u"de");
    xliff.BeginBody();
    node->WriteXliff(xliff);
    xliff.EndBody();
    xliff.EndFile();
    xliff.EndWrite();
  }
  const std::string xml = ReadFile(file);
  EXPECT_NE(xml.find("<group id=\"Main\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Alpha"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Beta"), std::string::npos) << xml;
}

}  // namespace
}  // namespace gs::testing

namespace gs::testing {
namespace {

// Targets are found through the factory, nodes through the general class registry, so registration
// has to enter the classes in both. The file names need not exist; the kind is chosen from the
// name.
TEST(IniKeyRegistration, FilesFindTheirTargetKinds) {
  RegisterIniTarget();
  RegisterKeyTarget();
  RegisterIniTarget();  // a second call changes nothing
  TTargetFactory* factory = TTargetFactory::Instance();
  ASSERT_NE(factory, nullptr);
  for (const char* name : {"TIniTarget", "TKeyTarget"}) EXPECT_NE(factory->FindClass(name), nullptr) << name;
  for (const char* name : {"TIniNode", "TKeyNode"})
    EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered(name)) << name;
  for (const char* file : {"setup.ini", "menu.shl"}) {
    TTargetClass found = factory->FindClassForFile(file);
    ASSERT_NE(found, nullptr) << file;
    EXPECT_STREQ(found->Name, "TIniTarget") << file;
  }
}

}  // namespace
}  // namespace gs::testing

namespace gs::testing {
namespace {

// The section attribute is used only when there is no name: the first tag yields "Settings" from
// it, while in the second "Main" wins over "Ignored".
TEST(IniNodeFile, OlderProjectsNameTheSectionInItsOwnAttribute) {
  TGsXmlTag old(u"node");
  old.Attributes.WriteString(u"class", u"TIniNode");
  old.Attributes.WriteString(u"section", u"Settings");
  TIniNode node;
  node.ReadFromTag(old);
  EXPECT_EQ(node.GetName(), u"Settings");

  TGsXmlTag current(u"node");
  current.Attributes.WriteString(u"name", u"Main");
  current.Attributes.WriteString(u"section", u"Ignored");
  TIniNode named;
  named.ReadFromTag(current);
  EXPECT_EQ(named.GetName(), u"Main");
}

}  // namespace
}  // namespace gs::testing
