// Reading side of the XML engine: the reader's error class, the actions of the
// event-driven mode and the bounds that keep hostile documents cheap. The
// reader itself is implemented with TGsXmlFile (xml_document.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/format_limits.h"
#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

// The error every reading failure ends as. Made with a line number it carries
// "XML error in line %d\r%s", with a line and a column (the well-formedness
// errors of a strict read) "XML error in line %d, column %d\r%s"; the
// unknown-entity error is made with its own message alone. Columns count
// the characters of the line from 1.
class XMLException : public Exception {
 public:
  explicit XMLException(WideString message) : Exception(std::move(message)) {}
  XMLException(int line, const WideString& message);
  XMLException(int line, int column, const WideString& message);
  int Line() const { return line_; }
  int Column() const { return column_; }  // 0 when not known
  // The reason alone, without the place.
  const WideString& Reason() const { return reason_; }

 private:
  int line_ = 0;
  int column_ = 0;
  WideString reason_;
};

// What the handler of the event-driven mode wants done with the element it
// was handed (preset to taSkip before every call).
enum TGsXmlTagAction { taParse, taSkip, taStop };

// Whether a document may pull in text from outside itself (external document
// type definitions and external entities). Off unless a caller turns it on:
// a TMX, XLIFF or project file from elsewhere must not copy local files into
// rows and exports.
enum TGsXmlExternalAccess {
  eaNone,             // nothing outside the document is read
  eaLocal,            // files below the document's folder or a catalogue folder
  eaLocalAndNetwork,  // the same, plus HTTP GET of http:// addresses
};

// The bounds of what a document controls are in foundation/format_limits.h
// (gs::xml_limits).

// Searches of the reader's and writer's hot loops over UTF-16 text, eight
// units at a step where the processor allows.
namespace xml_scan {

// The first position in [from, to) of s that holds c, or to.
std::size_t FindUnit(const char16_t* s, std::size_t from, std::size_t to, char16_t c);
// The first position in [from, to) of s that holds '&' or, with markup, one
// of '"', '\'', '<', '>'; to when there is none.
std::size_t FindReference(const char16_t* s, std::size_t from, std::size_t to, bool markup);
// The first position in [from, to) of s that holds a character below U+0020
// or U+FFFE and U+FFFF; tab, line feed and carriage return only with breaks.
std::size_t FindControl(const char16_t* s, std::size_t from, std::size_t to, bool breaks);
// Whether text holds anything the writer must escape or refuse: '&', '"',
// '\'', '<', '>', a character below U+0020 or U+FFFE and U+FFFF; tab,
// line feed and carriage return only with breaks, carriage return also
// with returns; the no-break space with noBreak. One pass.
bool NeedsEscape(std::u16string_view text, bool noBreak, bool breaks, bool returns);
// The first position from on of such a character, or the text's size.
std::size_t FindEscape(std::u16string_view text, std::size_t from, bool noBreak, bool breaks, bool returns);
// Appends text to out as UTF-8, room for which the caller made: at most
// three bytes a unit. A lone surrogate becomes U+FFFD. Returns the end.
char* EncodeUtf8(std::u16string_view text, char* out);

}  // namespace xml_scan

}  // namespace gs
