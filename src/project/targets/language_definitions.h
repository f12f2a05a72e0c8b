// The description of one source language: its quotes, escape character and
// comment markers, the seven built-in languages and a custom one, and how a
// text is written back as a literal of the language. The source scanner
// reads files with it; the source-code target keeps one per target.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/format_items.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

// Stored by name ("sclCpp").
enum TSourceCodeLanguage : std::uint8_t {
  sclCustom = 0,
  sclBasic = 1,
  sclCpp = 2,
  sclCSharp = 3,
  sclJava = 4,
  sclJavaScript = 5,
  sclPascal = 6,
  sclPerl = 7,
};
inline constexpr int kSourceCodeLanguageCount = 8;

const TGsTypeInfo& SourceCodeLanguageTypeInfo();

// How the literals of a language are read and written.
enum TSourceLiteralForm : std::uint8_t { slfCustom, slfC, slfBasic, slfPascal };

TSourceLiteralForm LiteralFormOf(TSourceCodeLanguage language);
// The placeholder notation of the language's message strings.
TGsFormatNotation SourceFormatNotation(TSourceCodeLanguage language);
// The language a file's extension implies; sclCustom for any other.
TSourceCodeLanguage LanguageOfFileName(const std::string& fileName);

class TSourceCode : public TGsXmlObject {
  GS_OBJECT(TSourceCode)
 public:
  TSourceCode() = default;

  TSourceCodeLanguage Language = sclCpp;
  // The custom language's own settings; the built-in languages ignore them.
  WideChar CharChar = u'\'';
  WideChar StringChar = u'"';
  WideChar EscapeChar = 0;
  WideString LineComment = u"//";
  WideString StartComment = u"/*";
  WideString EndComment = u"*/";

  // The language's markers; code 0 or the empty text where it has none.
  WideChar GetCharQuote() const;
  WideChar GetStringQuote() const;
  WideString GetLineComment() const;
  WideString GetStartComment() const;
  WideString GetEndComment() const;
  TSourceLiteralForm GetLiteralForm() const { return LiteralFormOf(Language); }

  void SetLanguageFromFileName(const std::string& fileName);
  // False only for a built-in language that the file's extension implies.
  bool IsOtherLanguageThanFile(const std::string& fileName) const;

  // The literal that stands for the text in this language. quote 0 takes
  // the language's default quote.
  WideString QuoteString(const WideString& text, WideChar quote = 0) const;

  static WideString GetLanguageName(TSourceCodeLanguage language);

  // --- persistence ---------------------------------------------------------
  WideString GetTagName() const override { return u"sourcecode"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
};

// The literal forms on their own, for callers that have no definition.
WideString QuoteCString(const WideString& text, WideChar quote, TSourceCodeLanguage language = sclCpp);
WideString QuoteBasicString(const WideString& text);
WideString QuotePascalString(const WideString& text);
WideString QuoteCustomString(const WideString& text, WideChar quote, WideChar escapeChar);

}  // namespace gs
