// The token stream of a Windows resource script: the script is read as one
// flat list of tokens, each keeping every character around its value
// (blanks, line breaks, quotes, a following comma), so that writing the
// tokens again gives the script byte for byte, except for the values a
// reader changed. Statements, blocks and comments are the readers' affair.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

class TRcStream;

// A script that cannot be read as one: the message names the file, the
// line and the column, what was expected and what was found.
class ERcScriptError : public Exception {
 public:
  using Exception::Exception;
};

class TRcTag : public TGsObject {
 public:
  TRcTag(TRcStream* stream, std::uint32_t codePage) : Stream(stream), codePage_(codePage) {}

  TRcStream* Stream;  // not owned
  bool HasComma = false;
  bool Quoted = false;
  AnsiString Leading;
  AnsiString Value;
  AnsiString Trailing;

  const AnsiString& GetValue() const { return Value; }
  void SetValue(const AnsiString& value) { Value = value; }
  // In the code page in force where the token was read.
  WideString GetWideValue() const;
  void SetWideValue(const WideString& value);
  std::uint32_t GetCodePage() const { return codePage_; }

  // Decimal, or hexadecimal after "$", "x", "X", "0x" or "0X", with
  // optional leading blanks and a sign; EConvertError for anything else.
  std::int32_t AsInteger() const;
  void SetInteger(std::int32_t value);
  bool IsNumber() const;
  bool IsBegin() const { return Value == "BEGIN" || Value == "{"; }
  bool IsEnd() const { return Value == "END" || Value == "}"; }
  bool IsComment() const { return Value.size() >= 2 && Value[0] == '/' && Value[1] == '/'; }
  // Leading, the value (quotes doubled again when quoted), Trailing.
  AnsiString GetText() const;

 private:
  std::uint32_t codePage_;
};

// How the script's bytes are held on disk; the tokens always see an 8-bit
// text (UTF-8 for the Unicode forms).
enum TRcEncoding : std::uint8_t { reAnsi, reUtf8, reUtf16LE, reUtf16BE };

class TRcStream {
 public:
  TRcStream();
  ~TRcStream();
  TRcStream(const TRcStream&) = delete;
  TRcStream& operator=(const TRcStream&) = delete;

  // Code page of the values: 0 is the system's ANSI page; a UTF-8 or
  // UTF-16 script reads as 65001; "#pragma code_page(n)" changes it for
  // the tokens after it in an 8-bit script.
  std::uint32_t CodePage = 0;

  // Raises EInOutError when the file cannot be read.
  void LoadFromFile(const std::string& fileName);
  // The same from bytes already in memory (fileName names them in errors).
  void LoadFromData(const std::string& bytes, const std::string& fileName);
  // Writes every token read, in the script's own encoding, through a
  // temporary file; missing folders are made.
  void SaveToFile(const std::string& fileName) const;
  // What SaveToFile writes.
  std::string SavedBytes() const;

  bool Eof() const { return position_ >= data_.size(); }
  std::size_t Size() const { return data_.size(); }
  std::size_t GetPosition() const { return position_; }
  const std::string& FileName() const { return fileName_; }
  TRcEncoding Encoding() const { return encoding_; }

  TRcTag* NextToken();
  void Back(int count);
  void DeleteCurrent();
  // Removes the token at an index; a current token after it keeps its place.
  void DeleteTag(int index);
  // The next token that is not a line comment; nil at the end of the data.
  TRcTag* NextStatement();
  void SkipLine();
  TRcTag* CurrentTag() const;
  int Count() const { return static_cast<int>(tags_.size()); }
  TRcTag* GetTag(int index) const { return tags_.at(static_cast<std::size_t>(index)).get(); }
  int GetCurrent() const { return current_; }
  bool CurrentHasComma() const;

  // Checks that every BEGIN has its END and every text and block comment
  // its end; raises ERcScriptError naming the place otherwise.
  void CheckStructure() const;
  // "file, line l, column c" of an offset into the data.
  void LineAndColumn(std::size_t offset, int& line, int& column) const;

 private:
  void NoteCodePage(const TRcTag& tag);

  std::string fileName_;
  std::string data_;    // 8-bit text the tokens are cut from
  std::string prefix_;  // a byte-order mark, written back as it was
  TRcEncoding encoding_ = reAnsi;
  std::size_t position_ = 0;  // 0-based index of the next unread character
  int current_ = -1;
  std::vector<std::unique_ptr<TRcTag>> tags_;
};

// Text helpers of the resource-script readers.
AnsiString UndoubleQuotes(const AnsiString& text);
AnsiString DoubleQuotes(const AnsiString& text);
// "\t" a tab, "\n" and "\012" a line break (CR LF); any other backslash is
// kept with the character after it read normally.
WideString UnescapeRcText(const WideString& text);
// A tab "\t", a line feed "\n", a carriage return dropped.
WideString EscapeRcText(const WideString& text);
// The value of a number as a resource script writes it; false for any
// other text.
bool TryRcInteger(const AnsiString& text, std::int32_t& value);

}  // namespace gs
