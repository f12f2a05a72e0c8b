/*
 * Describes a source language by its quotes and comment markers and turns plain text into a
 * literal of that language. The Language value drives everything: the getters switch on it, and
 * only sclCustom reads the object's own marker fields. QuoteString maps the language to a literal
 * form and hands the text to one of four free functions, which keep no state. The language can
 * come from a file extension or from XML attributes, where the custom settings travel only with
 * sclCustom.
 */
#include "project/targets/language_definitions.h"

#include <algorithm>

#include "platform/ascii_text.h"
#include "platform/format.h"
#include "project/targets/scanner_strings.h"

namespace gs {

namespace {

// These equal the initial values of the fields in TSourceCode. WriteAttributes and ReadFromTag
// share them, so changing one changes what an absent attribute means in files already stored.
constexpr WideChar kDefaultCharChar = u'\'';
constexpr WideChar kDefaultStringChar = u'"';
constexpr WideChar kDefaultEscapeChar = 0;
const WideString kDefaultLineComment = u"//";
const WideString kDefaultStartComment = u"/*";
const WideString kDefaultEndComment = u"*/";

// A character attribute holds its one character; code 0 is written as an
// empty value, since a NUL cannot stand in an XML file.
WideString CharText(WideChar c) { return c ? WideString(1, c) : WideString(); }


// The extension without its dot; '' when the last name part has none.
std::string DefinitionExtensionOf(const std::string& fileName) {
  std::size_t slash = fileName.find_last_of("/\\");
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  // A dot before the last slash belongs to a folder name: "v1.2/readme" gives '', while
  // "v1.2/main.cpp" gives "cpp". Both slash styles count on every platform.
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot < start) return std::string();
  return fileName.substr(dot + 1);
}

bool IsOctalDigit(WideChar c) { return c >= u'0' && c <= u'7'; }

}  // namespace

const TGsTypeInfo& SourceCodeLanguageTypeInfo() {
  // The names stand in the order of the enum values, from sclCustom = 0 to sclPerl = 7; a new
  // language must take the same place in both.
  static const TGsTypeInfo info{u"TSourceCodeLanguage",
                                TGsTypeInfo::kEnumeration,
                                {u"sclCustom", u"sclBasic", u"sclCpp", u"sclCSharp", u"sclJava", u"sclJavaScript",
                                 u"sclPascal", u"sclPerl"}};
  return info;
}

TSourceLiteralForm LiteralFormOf(TSourceCodeLanguage language) {
  switch (language) {
    case sclCustom:
      return slfCustom;
    case sclBasic:
      return slfBasic;
    case sclPascal:
      return slfPascal;
    // C++, C#, Java, JavaScript and Perl share the C form; QuoteCString gets the language as well
    // and handles their differences there.
    default:
      return slfC;
  }
}

TGsFormatNotation SourceFormatNotation(TSourceCodeLanguage language) {
  switch (language) {
    case sclCpp:
      return fnC;
    case sclCSharp:
      return fnNet;
    case sclJava:
    case sclJavaScript:
      return fnJava;
    case sclPascal:
      return fnDelphi;
    // Custom, Basic and Perl have no placeholder notation of their own here.
    default:
      return fnNone;
  }
}

TSourceCodeLanguage LanguageOfFileName(const std::string& fileName) {
  // Lower case first, so "MAIN.CPP" and "main.cpp" give the same language.
  const std::string ext = AsciiLowerCase(DefinitionExtensionOf(fileName));
  if (ext == "bas" || ext == "vb" || ext == "vbs") return sclBasic;
  if (ext == "c" || ext == "cpp" || ext == "h" || ext == "hpp") return sclCpp;
  if (ext == "cs") return sclCSharp;
  if (ext == "java") return sclJava;
  if (ext == "js") return sclJavaScript;
  if (ext == "pas") return sclPascal;
  if (ext == "pl") return sclPerl;
  return sclCustom;
}

// ---------------------------------------------------------------------------
// TSourceCode

WideChar TSourceCode::GetCharQuote() const {
  switch (Language) {
    case sclCustom:
      return CharChar;
    case sclBasic:
      // Basic has no character literal; its apostrophe starts a line comment instead, as
      // GetLineComment shows.
      return 0;
    default:
      return u'\'';
  }
}

WideChar TSourceCode::GetStringQuote() const {
  switch (Language) {
    case sclCustom:
      return StringChar;
    case sclPascal:
      // Pascal writes characters and strings with the same quote, so this equals GetCharQuote for
      // it.
      return u'\'';
    default:
      return u'"';
  }
}

WideString TSourceCode::GetLineComment() const {
  switch (Language) {
    case sclCustom:
      return LineComment;
    case sclBasic:
      return u"'";
    case sclPerl:
      return u"#";
    default:
      return u"//";
  }
}

WideString TSourceCode::GetStartComment() const {
  switch (Language) {
    case sclCustom:
      return StartComment;
    case sclBasic:
    case sclPerl:
      // Basic and Perl have no block comment. GetEndComment must be empty for the same languages,
      // so that the markers come as a pair.
      return WideString();
    case sclPascal:
      return u"{";
    default:
      return u"/*";
  }
}

WideString TSourceCode::GetEndComment() const {
  switch (Language) {
    case sclCustom:
      return EndComment;
    case sclBasic:
    case sclPerl:
      return WideString();
    case sclPascal:
      return u"}";
    default:
      return u"*/";
  }
}

void TSourceCode::SetLanguageFromFileName(const std::string& fileName) { Language = LanguageOfFileName(fileName); }

bool TSourceCode::IsOtherLanguageThanFile(const std::string& fileName) const {
  // sclCustom is tested by itself because LanguageOfFileName also returns it for an unknown
  // extension. A custom language on "a.txt" would otherwise count as implied by the file, although
  // its settings cannot be derived from the name.
  return Language == sclCustom || Language != LanguageOfFileName(fileName);
}

WideString TSourceCode::QuoteString(const WideString& text, WideChar quote) const {
  switch (GetLiteralForm()) {
    case slfCustom:
      // Only the custom and C forms heed the quote argument; Basic and Pascal have one fixed
      // string quote. A 0 is replaced here for the custom form, while QuoteCString replaces it
      // itself.
      return QuoteCustomString(text, quote ? quote : StringChar, EscapeChar);
    case slfBasic:
      return QuoteBasicString(text);
    case slfPascal:
      return QuotePascalString(text);
    case slfC:
      break;
  }
  return QuoteCString(text, quote, Language);
}

WideString TSourceCode::GetLanguageName(TSourceCodeLanguage language) {
  // Indexed by the enum value, so the entries must keep the enum's order; a value outside the
  // range gets an empty name instead of reading past the array.
  static const ResourceString* const names[kSourceCodeLanguageCount] = {
      &SSourceCustom, &SSourceBasic, &SSourceCpp,    &SSourceCSharp,
      &SSourceJava,   &SSourceJavaScript, &SSourcePascal, &SSourcePerl};
  const int i = static_cast<int>(language);
  if (i < 0 || i >= kSourceCodeLanguageCount) return WideString();
  return LoadResString(*names[i]);
}

void TSourceCode::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteEnum(u"language", Language, &SourceCodeLanguageTypeInfo(), sclCpp, false);
  // The built-in languages ignore the marker fields, so these are not stored for them.
  if (Language != sclCustom) return;
  attributes.WriteString(u"charchar", CharText(CharChar), CharText(kDefaultCharChar));
  attributes.WriteString(u"stringchar", CharText(StringChar), CharText(kDefaultStringChar));
  attributes.WriteString(u"escapechar", CharText(EscapeChar), CharText(kDefaultEscapeChar));
  attributes.WriteString(u"linecomment", LineComment, kDefaultLineComment);
  attributes.WriteString(u"startcomment", StartComment, kDefaultStartComment);
  attributes.WriteString(u"endcomment", EndComment, kDefaultEndComment);
}

void TSourceCode::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  // The fallback -1 lies outside the enum, so a missing attribute leaves Language as it was.
  const int language = a.ReadEnum(u"language", -1, &SourceCodeLanguageTypeInfo());
  if (language >= 0 && language < kSourceCodeLanguageCount) Language = static_cast<TSourceCodeLanguage>(language);
  if (Language != sclCustom) return;
  CharChar = a.ReadWideChar(u"charchar", kDefaultCharChar);
  StringChar = a.ReadWideChar(u"stringchar", kDefaultStringChar);
  EscapeChar = a.ReadWideChar(u"escapechar", kDefaultEscapeChar);
  LineComment = a.ReadString(u"linecomment", kDefaultLineComment);
  StartComment = a.ReadString(u"startcomment", kDefaultStartComment);
  EndComment = a.ReadString(u"endcomment", kDefaultEndComment);
}

void TSourceCode::Assign(const TGsObject& source) {
  if (const auto* s = dynamic_cast<const TSourceCode*>(&source)) {
    Language = s->Language;
    CharChar = s->CharChar;
    StringChar = s->StringChar;
    EscapeChar = s->EscapeChar;
    LineComment = s->LineComment;
    StartComment = s->StartComment;
    EndComment = s->EndComment;
    return;
  }
  TGsXmlObject::Assign(source);
}

bool TSourceCode::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TSourceCode*>(&other);
  // The cast also accepts a derived class, so the class names are compared too: objects of
  // different classes are never equal.
  if (!o || std::string_view(o->ClassName()) != ClassName()) return false;
  return Language == o->Language && CharChar == o->CharChar && StringChar == o->StringChar &&
         EscapeChar == o->EscapeChar && LineComment == o->LineComment && StartComment == o->StartComment &&
         EndComment == o->EndComment;
}

// ---------------------------------------------------------------------------
// Literal forms

WideString QuoteCString(const WideString& text, WideChar quote, TSourceCodeLanguage language) {
  // Only the quote that encloses the literal is escaped: it's becomes "it's" with double quotes
  // and 'it\'s' with single ones.
  const WideChar q = quote ? quote : u'"';
  WideString out;
  out.reserve(text.size() + 2);
  out.push_back(q);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const WideChar c = text[i];
    switch (c) {
      case 0:
        // "\0" followed by an octal digit would read back as one longer
        // escape, so the code is then written in a form of fixed length.
        if (i + 1 < text.size() && IsOctalDigit(text[i + 1]))
          out += (language == sclCSharp || language == sclJavaScript) ? u"\\u0000" : u"\\000";
        else
          out += u"\\0";
        break;
      case 7:
        // Java knows neither \a nor \v, JavaScript not \a; both read the
        // fixed-length forms.
        out += language == sclJava ? u"\\007" : language == sclJavaScript ? u"\\x07" : u"\\a";
        break;
      case 8:
        out += u"\\b";
        break;
      case 9:
        out += u"\\t";
        break;
      case 10:
        out += u"\\n";
        break;
      case 11:
        // Octal 013 is 11. With three digits the escape is complete, so a digit that follows in
        // the text is not drawn into it.
        out += language == sclJava ? u"\\013" : u"\\v";
        break;
      case 12:
        out += u"\\f";
        break;
      case 13:
        out += u"\\r";
        break;
      case u'\\':
        out += u"\\\\";
        break;
      case u'"':
        if (q == u'"')
          out += u"\\\"";
        else
          out.push_back(c);
        break;
      case u'\'':
        if (q == u'\'')
          out += u"\\'";
        else
          out.push_back(c);
        break;
      default:
        out.push_back(c);
    }
  }
  out.push_back(q);
  return out;
}

// Builds an expression of quoted runs and Chr calls joined by &, since a tab, line feed or
// carriage return cannot be escaped inside the quotes. The text a, tab, b becomes "a" & Chr(9) &
// "b".
WideString QuoteBasicString(const WideString& text) {
  if (text.empty()) return u"\"\"";
  WideString out, run;
  bool inRun = false;
  auto addPiece = [&](const WideString& piece) {
    if (!out.empty()) out += u" & ";
    out += piece;
  };
  auto closeRun = [&] {
    if (!inRun) return;
    addPiece(u"\"" + run + u"\"");
    run.clear();
    inRun = false;
  };
  for (WideChar c : text) {
    if (c == 9 || c == 10 || c == 13) {
      closeRun();
      addPiece(Format(u"Chr(%d)", {static_cast<int>(c)}));
    } else {
      inRun = true;
      run.push_back(c);
      // A quote inside the run is doubled, which is how Basic tells it from the closing one.
      if (c == u'"') run.push_back(c);
    }
  }
  // Text after the last control character is still in run; without this call it would be lost.
  closeRun();
  return out;
}

// Works like QuoteBasicString, but Pascal joins adjacent pieces without an operator: a, tab, b
// becomes 'a'#9'b', and it's becomes 'it''s'.
WideString QuotePascalString(const WideString& text) {
  if (text.empty()) return u"''";
  WideString out, run;
  bool inRun = false;
  auto closeRun = [&] {
    if (!inRun) return;
    out += u"'" + run + u"'";
    run.clear();
    inRun = false;
  };
  for (WideChar c : text) {
    if (c == 9 || c == 10 || c == 13) {
      closeRun();
      out += Format(u"#%d", {static_cast<int>(c)});
    } else {
      inRun = true;
      run.push_back(c);
      if (c == u'\'') run.push_back(c);
    }
  }
  closeRun();
  return out;
}

WideString QuoteCustomString(const WideString& text, WideChar quote, WideChar escapeChar) {
  WideString out;
  out.reserve(text.size() + 2);
  out.push_back(quote);
  for (WideChar c : text) {
    if (escapeChar) {
      if (c == quote || c == escapeChar) out.push_back(escapeChar);
      out.push_back(c);
    } else {
      out.push_back(c);
      if (c == quote) out.push_back(c);
    }
  }
  out.push_back(quote);
  return out;
}

}  // namespace gs
