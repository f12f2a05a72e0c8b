// The tokenizer of Symbian resource scripts as the C preprocessor leaves
// them: the resource scanner's tokens with "{", "/" and "}" as delimiters
// too, the preprocessor's line markers read like comments, the rls_string
// table, and the copy of the text for a build, in which literals are
// written back by the parser (as the translation, or as they stood).
//
// The copy keeps every line break of the input, so an untranslated build
// of a script without rls_string and CHARACTER_SET statements is the input
// again, byte for byte. Positions in error messages are mapped back through
// the line markers to the file and line the text came from.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exception.h"
#include "project/model/items.h"
#include "project/targets/scanners.h"
#include "platform/text_types.h"

namespace gs {

// What kind of value a field holds.
enum TSymbianLiteralKind : int { slkToken = 0, slkCharacter = 1, slkString = 2 };

// The C escapes of a literal's text: the codes 7 to 13, the two quotes and
// the backslash as a backslash and a letter or the character; everything
// else unchanged.
WideString SymbianEscape(std::u16string_view text);
// Kind 1 escaped in single quotes, kind 2 escaped in double quotes, any
// other kind unchanged.
WideString SymbianQuote(std::u16string_view text, int kind);

// A resource script the parser cannot follow.
class ESymbianResourceError : public Exception {
 public:
  using Exception::Exception;
};

// One value as read.
struct TSymbianValue {
  WideString Text;  // quotes removed, escapes resolved
  int Kind = slkToken;
  // The literal exactly as it stood (quotes and escapes), when it stood on
  // one line; written back in place of the quoted text while the text to
  // write is still the text read.
  WideString Source;
};

class TSymbianScanner : public TResourceScanner {
 public:
  // sourceName: the script the text came from, for messages.
  explicit TSymbianScanner(std::string sourceName);

  void Open(IScanTarget* target, const std::string& fileName, int bomMode,
            const std::string& outputFileName) override;
  // Ends the line in hand (its break goes to the copy) and reads the next.
  void ReadLine() override;

  // The parse, run by Scan: an exception drops the copy.
  std::function<void()> Body;

  // --- reading -------------------------------------------------------------
  // Skips (with copying) blanks, comments, line markers and empty lines;
  // false at the end of the text.
  bool SkipSpace();
  // The same, delimiters included.
  bool SkipDelimitersAndSpace();
  // Delimiters, blanks and comments on the line in hand only.
  void SkipDelimitersOnLine();
  // One comment or line marker, if one comes next.
  bool SkipCommentOnce() { return SkipComment(); }
  // The first character of what is left on the line; 0 when it is used up.
  WideChar Peek() const;
  // Consumes one character with copying.
  void TakeChar();
  // A token up to the next delimiter; blanks end it too when whiteEnds.
  // Copied. Empty when a delimiter comes first.
  void ReadTokenText(WideString& text, bool whiteEnds);
  // A value: a string or character literal (not copied), else a token up
  // to the next delimiter, blanks included (copied). With rls set, a token
  // that names an rls string becomes that string's text, a string kind,
  // and is taken out of the copy.
  void ReadValueAt(TSymbianValue& value, bool rls);
  // Consumes with copying up to and including the next c, over lines.
  void SkipPastChar(WideChar c);
  // Consumes the rest of the line with copying.
  void ConsumeRest();
  // Appends the next line, with the line break between, to the buffer;
  // false at the end of the text.
  bool JoinNextLine();
  // The buffer from here to its end.
  std::u16string_view Rest() const { return LineView(); }

  // --- rls strings --------------------------------------------------------
  void AddRlsString(const WideString& name, const TSymbianValue& value);
  const TSymbianValue* FindRlsString(std::u16string_view name) const;
  int RlsStringCount() const { return static_cast<int>(rlsStrings_.size()); }

  // --- the copy ----------------------------------------------------------
  bool Building() const { return building_; }
  // Writes what the copy holds so far (no line break), unless it is held.
  void Flush();
  // The literal to write for text: the source form while text is what was
  // read, else the text quoted and escaped by the kind of value. A text the
  // copy's encoding cannot hold is noted (the copy is then dropped).
  WideString LiteralFor(const WideString& text, const TSymbianValue& value, const WideString& native);
  void WriteLiteral(const WideString& text, const TSymbianValue& value, const WideString& native);
  // Holds the copy back and marks a place for a value written later.
  void Hold() { BeginPlaceholder(); }
  // Puts the texts into the marked places in order and lets the copy go.
  void Release(const std::vector<WideString>& texts) { FormatPending(texts); }
  // A statement that is not copied: the copy from Mark to here is dropped
  // (of a statement that ran over lines, what is left on its last line).
  struct TOutputMark {
    std::size_t Size = 0;
    int Flushes = 0;
  };
  TOutputMark Mark() const { return {PendingOutput.size(), flushes_}; }
  void DropSince(const TOutputMark& mark);
  // Consumes the rest of the text and writes the copy to its end.
  void Finish();

  // --- input ---------------------------------------------------------------
  // CHARACTER_SET: the lines after this one are read as UTF-8 or as code
  // page 1252 (nothing changes for UTF-16 input).
  void SwitchInputToUtf8();
  void SwitchInputToCp1252();

  // --- errors --------------------------------------------------------------
  // Where the next character came from: the file of the last line marker
  // (relative names against the script's folder) and its line, else the
  // script and the line of the text; the column on the line.
  void SourcePosition(std::string& file, int& line, int& column) const;
  // "Invalid RSS file!" with the position, what was expected and what is
  // there.
  [[noreturn]] void Fail(std::u16string_view expected) const;

 protected:
  void DoScan() override;
  // Line markers ("#" first on the line) and "//" and "/* */" comments.
  bool SkipComment() override;

 private:
  struct TLineMarker {
    int TextLine = 0;  // the line of the marker in the text
    int SourceLine = 0;
    std::string File;
  };
  struct TNoCase {
    bool operator()(const WideString& a, const WideString& b) const { return WideCompareText(a, b) < 0; }
  };

  int CurrentTextLine() const;
  void NoteLineMarker(std::u16string_view line);

  std::string sourceName_;
  bool building_ = false;
  bool endsWithBreak_ = true;
  int physicalLines_ = 0;  // lines of the text taken into the buffer
  int bufferLine_ = 0;     // the text line the buffer starts with
  int flushes_ = 0;        // copy writes, so a drop knows its mark still holds
  bool haveMarker_ = false;
  TLineMarker marker_;
  std::map<WideString, TSymbianValue, TNoCase> rlsStrings_;
};

}  // namespace gs
