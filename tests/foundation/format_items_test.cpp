/*
 * Checks how placeholders are found in Delphi, C, Java and .NET format strings and how a
 * translation is held against its native text. A parser turns each text into a list of items, and
 * two lists are compared by index and type, without regard to order or position. Tables cover the
 * single rules; a German gettext catalogue, where the machine has one, then supplies real pairs,
 * first as they are and then with a placeholder removed.
 */
#include "foundation/format_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/exception.h"
#include "platform/process.h"
#include "platform/unicode.h"

namespace gs {
namespace {

struct Item {
  int index;
  std::string type;
  int position;
  int length;
  bool operator==(const Item& o) const = default;
};
// GoogleTest finds this operator in the namespace of Item and prints failing items with it instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const Item& i) {
  return os << "(" << i.index << ", '" << i.type << "', " << i.position << ", " << i.length << ")";
}

std::vector<Item> ParseItems(TGsFormatNotation notation, const WideString& text) {
  TGsFormatItems items;
  FormatSyntax(notation).ParseFormat(text, items);
  std::vector<Item> out;
  for (int i = 0; i < items.Count(); ++i)
    out.push_back({items.GetItem(i)->Index, items.GetItem(i)->Type, items.GetItem(i)->Position, items.GetItem(i)->Length});
  return out;
}

struct ParseCase {
  TGsFormatNotation notation;
  const char16_t* text;
  std::vector<Item> items;
};

TEST(FormatItems, ParsersFindThePlaceholders) {
  // Positions count from 1 and lengths include the percent sign: in "%s of %d" the second item
  // starts at 7. Brace notations report 0 for both. Without an explicit index Delphi items have 0,
  // while C items are numbered in turn. C length modifiers such as l or h count in the length but
  // not in the type. Java keeps the word after the first comma, .NET the alignment and format
  // together.
  const ParseCase cases[] = {
      {fnDelphi, u"%s of %d", {{0, "s", 1, 2}, {0, "d", 7, 2}}},
      {fnDelphi, u"%1:-10.2f", {{1, "f", 1, 9}}},
      {fnDelphi, u"%10s|%-4d|%.3e", {{0, "s", 1, 4}, {0, "d", 6, 4}, {0, "e", 11, 4}}},
      {fnDelphi, u"100%% sure", {}},
      {fnDelphi, u"%%d", {}},
      {fnDelphi, u"50%", {{0, "", 3, 1}}},
      {fnC, u"%-08.3lf and %*d", {{0, "f", 1, 8}, {1, "d", 14, 3}}},
      {fnC, u"%s %s %s", {{0, "s", 1, 2}, {1, "s", 4, 2}, {2, "s", 7, 2}}},
      {fnC, u"%# +5.*hd", {{0, "d", 1, 9}}},
      {fnC, u"100%% sure", {}},
      {fnC, u"%%d", {}},
      {fnC, u"%Lg%%%c", {{0, "g", 1, 3}, {1, "c", 6, 2}}},
      {fnJava, u"{0} of {1,number,integer}", {{0, "", 0, 0}, {1, "number", 0, 0}}},
      {fnJava, u"{ 2 , date }", {{2, "date", 0, 0}}},
      {fnJava, u"end {", {}},
      {fnNet, u"{0,-10:N2}", {{0, "-10:N2", 0, 0}}},
      {fnNet, u"{1}{0}", {{1, "", 0, 0}, {0, "", 0, 0}}},
      {fnNet, u"{0:N2} and {1, 5}", {{0, ":N2", 0, 0}, {1, "5", 0, 0}}},
      {fnNet, u"{{literal}} {0}", {{0, "", 0, 0}}},
      {fnJava, u"{0,number,#}", {{0, "number", 0, 0}}},
      {fnNone, u"%s {0}", {}},
  };
  for (const ParseCase& k : cases) {
    SCOPED_TRACE(WideToUtf8(k.text));
    EXPECT_EQ(ParseItems(k.notation, k.text), k.items);
  }
}

// These look for characters and do not parse: "100%" and even "}{" pass, so a true result does not
// promise that a parser finds an item.
TEST(FormatItems, QuickTests) {
  EXPECT_FALSE(HasNoFormat(u"%s"));
  EXPECT_TRUE(HasDelphiFormat(u"100%"));
  EXPECT_TRUE(HasCFormat(u"%d"));
  EXPECT_FALSE(HasCFormat(u"{0}"));
  EXPECT_TRUE(HasJavaFormat(u"}{"));
  EXPECT_FALSE(HasNetFormat(u"{0"));
}

// Items found before the error stay in the list, so after a throw it may be partly filled.
TEST(FormatItems, BracePairWithANameRaisesAndKeepsEarlierItems) {
  TGsFormatItems items;
  EXPECT_THROW(ParseJavaFormat(u"{0} and {name}", items), EConvertError);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.GetItem(0)->Index, 0);
  TGsFormatItems more;
  EXPECT_THROW(ParseNetFormat(u"{}x", more), EConvertError);  // a pair without content
  EXPECT_NO_THROW(ParseNetFormat(u"{0} {", more));          // a last "{" starts nothing
}

TEST(FormatItems, InsideAndLengthAt) {
  TGsFormatItems items;
  const WideString text = u"a%5d b%s";
  ParseCFormat(text, items);
  ASSERT_EQ(items.Count(), 2);  // %5d at 2..4, %s at 7..8
  // LengthAt answers at the first character of a placeholder and gives 0 further in, where
  // IsInside is still true: %5d gives 3 at position 2 but 0 at 4.
  for (auto [p, inside, length] : std::initializer_list<std::tuple<int, bool, int>>{
           {1, false, 0}, {2, true, 3}, {4, true, 0}, {5, false, 0}, {7, true, 2}, {8, true, 0}, {9, false, 0}}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(items.IsInside(text, p), inside);
    EXPECT_EQ(items.LengthAt(text, p), length);
  }
  EXPECT_FALSE(IsInside(nullptr, text, 2));
}

struct PairCase {
  TGsFormatNotation notation;
  const char16_t* native;
  const char16_t* translation;
  bool accepted;
};

bool Accepts(TGsFormatNotation notation, const WideString& native, const WideString& translation) {
  TGsFormatItems a, b;
  FormatSyntax(notation).ParseFormat(native, a);
  FormatSyntax(notation).ParseFormat(translation, b);
  return SameFormatItems(a, b);
}

TEST(FormatItems, ValidationComparesItemsWithoutOrder) {
  // Swapping "%s %d" passes in Delphi, where both items have index 0, but fails in C, where s
  // moves from index 0 to 1. Width and flags do not matter in C, yet in .NET they are part of the
  // type, so N2 and N3 differ. The number of items must agree as well.
  const PairCase cases[] = {
      {fnNone, u"%s", u"%d", true},
      {fnDelphi, u"%s %d", u"%d %s", true},
      {fnDelphi, u"%s", u"%d", false},
      {fnDelphi, u"%0:s von %1:s", u"%1:s de %0:s", true},
      {fnDelphi, u"%0:s", u"%1:s", false},
      {fnDelphi, u"%s%%", u"%s %%", true},
      {fnDelphi, u"%s", u"%s%s", false},
      {fnC, u"%s %d", u"%d %s", false},  // the index is the running number
      {fnC, u"%s: %lu files", u"%s: %lu Dateien", true},
      {fnC, u"%5.2f%%", u"%-5.2f %%", true},
      {fnC, u"%s", u"", false},
      {fnJava, u"{0} of {1}", u"{1} von {0}", true},
      {fnJava, u"{0}{0}", u"{0}", false},
      {fnJava, u"{0,number}", u"{0,date}", false},
      {fnNet, u"{0:N2}", u"{0:N2} ", true},
      {fnNet, u"{0,-10:N2}", u"{0,10:N2}", false},
      {fnNet, u"{0:N2}", u"{0:N3}", false},
      {fnNet, u"{{0}} {0}", u"{0} {{x}}", true},
  };
  for (const PairCase& k : cases) {
    SCOPED_TRACE(WideToUtf8(k.native) + " | " + WideToUtf8(k.translation));
    EXPECT_EQ(Accepts(k.notation, k.native, k.translation), k.accepted);
  }
}

// --- a real gettext catalogue ---------------------------------------------------

std::string Unescape(const std::string& quoted) {
  // The loop bounds leave out the surrounding quotes. A backslash right before the closing quote
  // has nothing to escape and is copied as it is.
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    if (c != '\\' || i + 2 >= quoted.size()) {
      out += c;
      continue;
    }
    char e = quoted[++i];
    out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
  }
  return out;
}

struct PoEntry {
  std::string msgid;
  std::vector<std::string> msgstr;
};

// The entries of msgunfmt's output (msgctxt and plural forms included).
std::vector<PoEntry> ParsePo(const std::string& text) {
  std::vector<PoEntry> entries;
  std::istringstream in(text);
  std::string line;
  // Continuation lines are appended to the string this points at. It is set anew after a flush or
  // a growing msgstr, since either may leave it pointing at replaced or moved text.
  std::string* target = nullptr;
  PoEntry current;
  auto flush = [&] {
    // An entry without an id, such as the catalogue header, is dropped here.
    if (!current.msgid.empty() && !current.msgstr.empty()) entries.push_back(current);
    current = PoEntry();
  };
  std::string ignored;
  while (std::getline(in, line)) {
    if (line.rfind("msgctxt ", 0) == 0) {
      flush();
      target = &ignored;
      *target = Unescape(line.substr(8));
    } else if (line.rfind("msgid ", 0) == 0) {
      if (!current.msgstr.empty()) flush();
      target = &current.msgid;
      *target = Unescape(line.substr(6));
    } else if (line.rfind("msgid_plural ", 0) == 0) {
      // The plural id is not kept, but its continuation lines need somewhere to go, or they would
      // be added to msgid.
      target = &ignored;
    } else if (line.rfind("msgstr", 0) == 0) {
      // The prefix matches both "msgstr" and "msgstr[0]", so plural forms gather in one entry; the
      // text starts after the first space.
      current.msgstr.emplace_back();
      target = &current.msgstr.back();
      *target = Unescape(line.substr(line.find(' ') + 1));
    } else if (!line.empty() && line[0] == '"' && target) {
      *target += Unescape(line);
    }
  }
  // The last entry has no msgid after it to trigger the flush.
  flush();
  return entries;
}

TEST(FormatItems, CNotationAcceptsARealGettextCatalogue) {
  const std::string catalogue = "/usr/share/locale/de/LC_MESSAGES/grep.mo";
  if (!std::filesystem::exists(catalogue)) GTEST_SKIP() << "no catalogue " << catalogue;
  TProcessResult dump = ExecuteProcess("msgunfmt", {catalogue}, "", rpWait, true);
  if (!dump.started || dump.exitCode != 0) GTEST_SKIP() << "msgunfmt (gettext) is not available";
  std::vector<PoEntry> entries = ParsePo(dump.standardOutput);
  int checked = 0;
  for (const PoEntry& e : entries) {
    if (e.msgid.find('%') == std::string::npos) continue;
    WideString native = Utf8ToWide(e.msgid);
    for (const std::string& s : e.msgstr) {
      if (s.empty()) continue;
      SCOPED_TRACE(e.msgid + " | " + s);
      EXPECT_TRUE(Accepts(fnC, native, Utf8ToWide(s)));
      ++checked;
      // Dropping the last placeholder of the translation must be caught.
      WideString broken = Utf8ToWide(s);
      std::size_t p = broken.rfind(u'%');
      // A percent sign next to another may belong to a literal "%%", whose loss would not change
      // the items. Erasing two characters is enough: "%d files" becomes " files", and "%5d"
      // becomes a plain "d".
      if (p != WideString::npos && p + 1 < broken.size() && broken[p + 1] != u'%' &&
          (p == 0 || broken[p - 1] != u'%')) {
        broken.erase(p, 2);
        EXPECT_FALSE(Accepts(fnC, native, broken));
      }
    }
  }
  // Guards against a pass in which the dump gave hardly any pairs to compare.
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace gs
