/*
 * Checks how TSourceCode describes a source language: its quotes and comment markers, the choice
 * of language from a file name, the quoting of text as a literal, and storage as a sourcecode XML
 * tag. The tests are mostly tables of input and expected output, run against a fresh object per
 * row. WriteDefinition and ReadDefinition carry the XML tests, turning an object into its tag text
 * and back, with IsEqual judging the round trip. The writing test also changes the global
 * OmitDefaultAttributes, which must be put back before it ends.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "project/targets/language_definitions.h"

namespace gs {
namespace {

TEST(LanguageDefinitions, BuiltInMarkers) {
  // A charQuote of 0 means the language has no character quote, and an empty marker means it has
  // no such comment; Basic has both cases. Literal form and format notation are separate
  // properties: C# and Java share slfC but differ in notation, and Perl pairs slfC with fnNone.
  struct Case {
    TSourceCodeLanguage language;
    WideChar charQuote, stringQuote;
    const char16_t *line, *start, *end;
    TSourceLiteralForm form;
    TGsFormatNotation notation;
  } cases[] = {
      {sclBasic, 0, u'"', u"'", u"", u"", slfBasic, fnNone},
      {sclCpp, u'\'', u'"', u"//", u"/*", u"*/", slfC, fnC},
      {sclCSharp, u'\'', u'"', u"//", u"/*", u"*/", slfC, fnNet},
      {sclJava, u'\'', u'"', u"//", u"/*", u"*/", slfC, fnJava},
      {sclJavaScript, u'\'', u'"', u"//", u"/*", u"*/", slfC, fnJava},
      {sclPascal, u'\'', u'\'', u"//", u"{", u"}", slfPascal, fnDelphi},
      {sclPerl, u'\'', u'"', u"#", u"", u"", slfC, fnNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    TSourceCode code;
    code.Language = c.language;
    // The custom settings must not leak into a built-in language.
    code.CharChar = u'`';
    // These values differ from the expected ones in each row, so a getter that returned the stored
    // field instead of the built-in marker would fail.
    code.StringChar = u'`';
    code.LineComment = u"--";
    code.StartComment = u"(*";
    code.EndComment = u"*)";
    EXPECT_EQ(code.GetCharQuote(), c.charQuote);
    EXPECT_EQ(code.GetStringQuote(), c.stringQuote);
    EXPECT_EQ(code.GetLineComment(), c.line);
    EXPECT_EQ(code.GetStartComment(), c.start);
    EXPECT_EQ(code.GetEndComment(), c.end);
    EXPECT_EQ(code.GetLiteralForm(), c.form);
    EXPECT_EQ(SourceFormatNotation(c.language), c.notation);
  }
  // The counterpart of the loop above: for sclCustom the getters must return the stored fields.
  // The format notation still comes out as fnNone.
  TSourceCode custom;
  custom.Language = sclCustom;
  custom.CharChar = u'`';
  custom.StringChar = u'~';
  custom.LineComment = u"--";
  custom.StartComment = u"(*";
  custom.EndComment = u"*)";
  EXPECT_EQ(custom.GetCharQuote(), u'`');
  EXPECT_EQ(custom.GetStringQuote(), u'~');
  EXPECT_EQ(custom.GetLineComment(), u"--");
  EXPECT_EQ(custom.GetStartComment(), u"(*");
  EXPECT_EQ(custom.GetEndComment(), u"*)");
  EXPECT_EQ(SourceFormatNotation(sclCustom), fnNone);
}

TEST(LanguageDefinitions, LanguageFromFileName) {
  // Matching ignores case and looks at the last extension of the last path part. So "a.c.txt" is
  // not C, and the dot in "dir.c/file" belongs to a directory. Both slash kinds separate
  // directories.
  struct Case {
    const char* file;
    TSourceCodeLanguage language;
  } cases[] = {
      {"a.bas", sclBasic},     {"a.vb", sclBasic},          {"/x/a.VBS", sclBasic},  {"a.c", sclCpp},
      {"a.CPP", sclCpp},       {"inc/a.h", sclCpp},         {"a.hpp", sclCpp},       {"a.cs", sclCSharp},
      {"A.Java", sclJava},     {"a.js", sclJavaScript},     {"a.pas", sclPascal},    {"a.pl", sclPerl},
      {"a.pp", sclCustom},     {"a.cls", sclCustom},        {"Makefile", sclCustom}, {"dir.c/file", sclCustom},
      {"dir\\a.java", sclJava}, {"a.c.txt", sclCustom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TSourceCode code;
    // Starting from a language other than sclCustom shows that an unknown or absent extension
    // resets the language rather than leaving the old one in place.
    code.Language = sclPerl;
    code.SetLanguageFromFileName(c.file);
    EXPECT_EQ(code.Language, c.language);
    // A definition that follows its file's extension is not "other".
    EXPECT_EQ(code.IsOtherLanguageThanFile(c.file), c.language == sclCustom);
  }
  // Here the language is set by hand, so it can disagree with a file whose extension is known.
  TSourceCode java;
  java.Language = sclJava;
  EXPECT_TRUE(java.IsOtherLanguageThanFile("a.c"));
  EXPECT_FALSE(java.IsOtherLanguageThanFile("a.java"));
}

TEST(LanguageDefinitions, DisplayNames) {
  const char16_t* names[] = {u"Custom source", u"Visual Basic and VBScript", u"C++ and C", u"C#",
                             u"Java",          u"JavaScript",                u"Delphi and Pascal", u"Perl"};
  // The enum value is the index into names, so the array must stay in enum order, and a new
  // language needs its name at the matching position.
  for (int i = 0; i < kSourceCodeLanguageCount; ++i)
    EXPECT_EQ(TSourceCode::GetLanguageName(static_cast<TSourceCodeLanguage>(i)), names[i]);
}

TEST(LanguageDefinitions, QuoteStringInEachForm) {
  const WideString hello = u"Hello\nWorld";
  struct Case {
    TSourceCodeLanguage language;
    // Texts holding a NUL are built with an explicit length, since a plain literal would end at
    // the NUL. Splitting "\0" from the digit after it keeps the compiler from reading both as one
    // octal escape.
    WideString text;
    // Zero selects the language's own string quote, which is why Pascal rows come out in single
    // quotes and Basic rows in double quotes.
    WideChar quote;
    // Basic and Pascal cannot escape inside the quotes, so control characters break the literal
    // into pieces: Basic joins them with " & " and Pascal writes #10 directly against its
    // neighbours. No empty piece is left at either end, yet an empty text still gives a pair of
    // quotes.
    WideString literal;
  } cases[] = {
      {sclCpp, hello, 0, u"\"Hello\\nWorld\""},
      {sclBasic, hello, 0, u"\"Hello\" & Chr(10) & \"World\""},
      {sclPascal, hello, 0, u"'Hello'#10'World'"},
      // Every C escape, with the quote that is not the delimiter left alone.
      {sclCpp, WideString(u"\a\b\t\n\v\f\r\\\"'", 10), u'"', u"\"\\a\\b\\t\\n\\v\\f\\r\\\\\\\"'\""},
      {sclJava, u"it's \"x\"", u'\'', u"'it\\'s \"x\"'"},
      // Java has neither \a nor \v, JavaScript no \a (it reads "a").
      {sclJava, u"\a\v1", 0, u"\"\\007\\0131\""},
      {sclJavaScript, u"\a\v", 0, u"\"\\x07\\v\""},
      {sclJavaScript, WideString(u"a\0b", 3), 0, u"\"a\\0b\""},
      // A NUL before an octal digit gets a form the next digit cannot extend.
      {sclCpp, WideString(u"\0" u"1", 2), 0, u"\"\\0001\""},
      {sclJava, WideString(u"\0" u"7", 2), 0, u"\"\\0007\""},
      {sclCSharp, WideString(u"\0" u"1", 2), 0, u"\"\\u00001\""},
      {sclJavaScript, WideString(u"\0" u"1", 2), 0, u"\"\\u00001\""},
      {sclCpp, WideString(u"\0" u"8", 2), 0, u"\"\\08\""},
      {sclPerl, u"\u00c4:x", 0, u"\"\u00c4:x\""},
      {sclBasic, u"", 0, u"\"\""},
      {sclBasic, u"\n\"", 0, u"Chr(10) & \"\"\"\""},
      {sclBasic, u"a\r\nb\tc", 0, u"\"a\" & Chr(13) & Chr(10) & \"b\" & Chr(9) & \"c\""},
      {sclPascal, u"", 0, u"''"},
      {sclPascal, u"It's", 0, u"'It''s'"},
      {sclPascal, u"\r\nx\t", 0, u"#13#10'x'#9"},
  };
  for (const Case& c : cases) {
    // The expected literal labels a failing row, converted to UTF-8 for the trace message.
    SCOPED_TRACE(WideToUtf8(c.literal));
    TSourceCode code;
    code.Language = c.language;
    EXPECT_EQ(code.QuoteString(c.text, c.quote), c.literal);
  }
}

TEST(LanguageDefinitions, QuoteStringCustomForm) {
  TSourceCode code;
  code.Language = sclCustom;
  code.StringChar = u'"';
  // Without an escape character the quote is doubled.
  EXPECT_EQ(code.QuoteString(u"say \"hi\""), u"\"say \"\"hi\"\"\"");
  // An explicit quote overrides StringChar, and the doubling applies to the quote actually used.
  EXPECT_EQ(code.QuoteString(u"it's", u'\''), u"'it''s'");
  code.EscapeChar = u'^';
  // The escape character must itself be escaped, or the ^ from the text would be read as the start
  // of an escape.
  EXPECT_EQ(code.QuoteString(u"a\"b^c"), u"\"a^\"b^^c\"");
}

std::string WriteDefinition(const TSourceCode& code) {
  TGsXmlFile f;
  f.SetWriteBom(false);
  std::ostringstream out;
  f.BeginWriteStream(out);
  code.WriteToXml(f);
  f.EndWrite();
  std::string s = out.str();
  // Drops everything through the first CRLF, which ends the XML declaration, so that tests compare
  // just the tag.
  return s.substr(s.find("\r\n") + 2);
}

// The start object is taken by value, so LoadFromTag works on a copy. Passing one in shows which
// fields loading keeps and which it resets.
TSourceCode ReadDefinition(const std::string& xml, TSourceCode start = TSourceCode()) {
  TGsXmlFile f;
  // EXPECT is needed here because the fatal ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(f.LoadFromString("<?xml version=\"1.0\"?>\r\n" + xml));
  start.LoadFromTag(f.Root);
  return start;
}

TEST(LanguageDefinitions, WritesOnlyWhatDiffers) {
  // The flag is global, so its value is saved for later tests. A fatal ASSERT before the restore
  // would return early and leave it changed; EXPECT carries on.
  const bool saved = OmitDefaultAttributes;
  OmitDefaultAttributes = true;
  TSourceCode cpp;
  // A new object is C++, and its language is written even though it is the default.
  EXPECT_EQ(WriteDefinition(cpp), "<sourcecode language=\"sclCpp\"/>\r\n");
  // A built-in language keeps its custom fields to itself.
  TSourceCode java;
  java.Language = sclJava;
  java.StringChar = u'~';
  EXPECT_EQ(WriteDefinition(java), "<sourcecode language=\"sclJava\"/>\r\n");

  TSourceCode custom;
  custom.Language = sclCustom;
  // Three fields are changed; the character quote, line comment and start comment stay at their
  // defaults and must be missing from the output.
  custom.StringChar = u'~';
  custom.EscapeChar = u'^';
  custom.EndComment = u"*)";
  EXPECT_EQ(WriteDefinition(custom),
            "<sourcecode language=\"sclCustom\" stringchar=\"~\" escapechar=\"^\" endcomment=\"*)\"/>\r\n");

  // With omission off every custom attribute is written; a missing escape
  // character is an empty value, never a NUL.
  OmitDefaultAttributes = false;
  custom.EscapeChar = 0;
  const std::string all = WriteDefinition(custom);
  OmitDefaultAttributes = saved;
  EXPECT_EQ(all,
            "<sourcecode language=\"sclCustom\" charchar=\"&apos;\" stringchar=\"~\" escapechar=\"\" "
            "linecomment=\"//\" startcomment=\"/*\" endcomment=\"*)\"/>\r\n");
  // Reading the empty escapechar value must give 0 again for the two objects to be equal.
  EXPECT_TRUE(ReadDefinition(all).IsEqual(custom));
}

TEST(LanguageDefinitions, ReadsBack) {
  TSourceCode custom;
  custom.Language = sclCustom;
  custom.CharChar = u'`';
  custom.StringChar = u'~';
  custom.EscapeChar = u'^';
  custom.LineComment = u"--";
  custom.StartComment = u"(*";
  custom.EndComment = u"*)";
  // Each custom field differs from its default, so all are written whatever OmitDefaultAttributes
  // holds at this point.
  EXPECT_TRUE(ReadDefinition(WriteDefinition(custom)).IsEqual(custom));

  // Custom attributes are read only for the custom language.
  TSourceCode java = ReadDefinition("<sourcecode language=\"sclJava\" stringchar=\"~\"/>");
  EXPECT_EQ(java.Language, sclJava);
  EXPECT_EQ(java.StringChar, u'"');

  // An unknown name keeps the language the object had (the file's).
  TSourceCode pascal;
  // Pascal is not the default language, so a fallback to the default would show up as sclCpp.
  pascal.Language = sclPascal;
  EXPECT_EQ(ReadDefinition("<sourcecode language=\"sclCobol\"/>", pascal).Language, sclPascal);
  EXPECT_EQ(ReadDefinition("<sourcecode/>", pascal).Language, sclPascal);

  // Missing custom attributes take the defaults.
  TSourceCode bare = ReadDefinition("<sourcecode language=\"sclCustom\"/>", custom);
  // The start object held ` and ^ and --, so these defaults prove that a missing attribute resets
  // the field instead of keeping its old value.
  EXPECT_EQ(bare.CharChar, u'\'');
  EXPECT_EQ(bare.EscapeChar, 0);
  EXPECT_EQ(bare.LineComment, u"//");
}

TEST(LanguageDefinitions, AssignAndIsEqualCoverEveryField) {
  // The values are distinct and none is a default, so a field that Assign skipped or mixed up with
  // another would make the objects differ.
  TSourceCode a;
  a.Language = sclPerl;
  a.CharChar = u'1';
  a.StringChar = u'2';
  a.EscapeChar = u'3';
  a.LineComment = u"4";
  a.StartComment = u"5";
  a.EndComment = u"6";
  TSourceCode b;
  b.Assign(a);
  EXPECT_TRUE(b.IsEqual(a));
  // Fields the language does not use still count.
  auto differs = [&](auto change) {
    // Each call starts from an equal copy and changes one field, so true means that IsEqual looks
    // at that very field. The check above could not show this, as a field ignored by IsEqual would
    // pass there.
    TSourceCode c;
    c.Assign(a);
    change(c);
    return !c.IsEqual(a);
  };
  EXPECT_TRUE(differs([](TSourceCode& c) { c.Language = sclCpp; }));
  EXPECT_TRUE(differs([](TSourceCode& c) { c.CharChar = u'x'; }));
  EXPECT_TRUE(differs([](TSourceCode& c) { c.StringChar = u'x'; }));
  EXPECT_TRUE(differs([](TSourceCode& c) { c.EscapeChar = u'x'; }));
  EXPECT_TRUE(differs([](TSourceCode& c) { c.LineComment = u"x"; }));
  EXPECT_TRUE(differs([](TSourceCode& c) { c.StartComment = u"x"; }));
  EXPECT_TRUE(differs([](TSourceCode& c) { c.EndComment = u"x"; }));
}

}  // namespace
}  // namespace gs
