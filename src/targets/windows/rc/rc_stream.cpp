/*
 * Cuts a script into tokens, lets a reader step back and forth over them, and joins them again
 * into the bytes to save. Loading turns the file into one 8-bit text and settles the code page;
 * NextToken then cuts tokens from it on demand and keeps them in a list, where readers change
 * values or delete entries. Saving joins that list, not the loaded text, so a script must be read
 * to its end before it is saved. The structure check walks the loaded text itself and leaves the
 * reading place alone, so it can run before the first token is read.
 */
#include "targets/windows/rc/rc_stream.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "foundation/code_pages.h"
#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/windows/rc/rc_strings.h"

namespace gs {

namespace rc_stream {

constexpr std::uint32_t kUtf8CodePage = 65001;

// Other control characters, such as a form feed, count as part of a value.
bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes whole pairs, so the second byte is in range at each step. The bytes 41 00 give 0x0041 in
// little-endian order and 0x4100 in big-endian.
WideString Utf16FromBytes(std::string_view bytes, bool bigEndian) {
  WideString text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  return text;
}

// Writes no byte-order mark; SavedBytes puts the stored one in front.
std::string BytesFromUtf16(const WideString& text, bool bigEndian) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    const char high = static_cast<char>(c >> 8);
    const char low = static_cast<char>(c & 0xFF);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

bool HasNonAscii(std::string_view text) {
  // The cast matters where char is signed: there a byte such as 0xE9 is negative and would not
  // compare as 0x80 or more.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace rc_stream

using namespace rc_stream;

// ---------------------------------------------------------------------------
// Text helpers

bool TryRcInteger(const AnsiString& text, std::int32_t& value) {
  // The result is stored on success alone, so a caller's default survives text that is not a
  // number.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Refuses empty text, a sign alone and a bare prefix such as "0x".
  if (i >= text.size()) return false;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0 || digit >= base) return false;
    magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // Tested at each digit, so the number stays below 2^36 before the test and cannot overflow the
    // 64 bits, however long the text is.
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  // Decimal numbers keep to the signed range: "-2147483648" is taken, "2147483648" is not.
  if (base == 10 && magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
  // Hexadecimal numbers take all 32 bits, as style values do.
  const auto bits = static_cast<std::uint32_t>(magnitude);
  // Negating the unsigned bits avoids signed overflow. Both "-1" and "0xFFFFFFFF" come out as -1.
  value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

// Each pair gives one quote and a single quote is kept: four quotes in a row become two.
AnsiString UndoubleQuotes(const AnsiString& text) {
  AnsiString result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    result.push_back(text[i]);
    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
  }
  return result;
}

AnsiString DoubleQuotes(const AnsiString& text) {
  AnsiString result;
  result.reserve(text.size());
  for (char c : text) {
    result.push_back(c);
    if (c == '"') result.push_back('"');
  }
  return result;
}

WideString UnescapeRcText(const WideString& text) {
  WideString result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\\' || i + 1 >= text.size()) {
      result.push_back(text[i]);
      continue;
    }
    const char16_t next = text[i + 1];
    if (next == u't') {
      result.push_back(u'\t');
      ++i;
    } else if (next == u'n') {
      result += u"\r\n";
      ++i;
    } else if (text.compare(i + 1, 3, u"012") == 0) {
      result += u"\r\n";
      // With the loop's own step this passes the backslash and the three digits.
      i += 3;
    } else {
      // The backslash stays; the character after it is read normally, so
      // "\\" stays two backslashes.
      result.push_back(u'\\');
    }
  }
  return result;
}

// Dropping the carriage return makes CR LF one "\n", which UnescapeRcText turns into CR LF again.
// Backslashes are copied as they stand, since reading keeps them too.
WideString EscapeRcText(const WideString& text) {
  WideString result;
  result.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\t')
      result += u"\\t";
    else if (c == u'\n')
      result += u"\\n";
    else if (c != u'\r')
      result.push_back(c);
  }
  return result;
}

// ---------------------------------------------------------------------------
// TRcTag

WideString TRcTag::GetWideValue() const { return AnsiToWideCP(Value, codePage_); }

// Takes the text without doubled quotes; GetText doubles them when the token is written.
void TRcTag::SetWideValue(const WideString& value) { Value = WideToAnsiCP(value, codePage_); }

std::int32_t TRcTag::AsInteger() const {
  std::int32_t value = 0;
  if (!TryRcInteger(Value, value))
    throw EConvertError(Utf8ToWide("'" + Value + "' is not a valid integer value"));
  return value;
}

// Writes decimal whatever the old form was: a token "0x10" set to 32 becomes "32".
void TRcTag::SetInteger(std::int32_t value) { Value = std::to_string(value); }

bool TRcTag::IsNumber() const {
  std::int32_t value = 0;
  return TryRcInteger(Value, value);
}

// The opening quote, with any L prefix, is part of Leading, and the closing quote and comma are
// part of Trailing, so a new Value needs no care for them.
AnsiString TRcTag::GetText() const { return Leading + (Quoted ? DoubleQuotes(Value) : Value) + Trailing; }

// ---------------------------------------------------------------------------
// TRcStream

TRcStream::TRcStream() = default;
TRcStream::~TRcStream() = default;

void TRcStream::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  if (const int error = ReadFileContents(fileName, bytes))
    throw EInOutError(SCannotOpenFile, {fileName, Utf8ToWide(std::strerror(error))});
  LoadFromData(bytes, fileName);
}

void TRcStream::LoadFromData(const std::string& bytes, const std::string& fileName) {
  fileName_ = fileName;
  prefix_.clear();
  encoding_ = reAnsi;
  // A file shorter than the mark compares unequal, so the substr calls below stay in range.
  const auto starts = [&bytes](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool bigEndian = bytes[0] == '\xFE';
    encoding_ = bigEndian ? reUtf16BE : reUtf16LE;
    prefix_ = bytes.substr(0, 2);
    // The mark is cut off here and kept in prefix_, so that it does not become part of the first
    // token.
    data_ = WideToUtf8(Utf16FromBytes(std::string_view(bytes).substr(2), bigEndian));
    CodePage = kUtf8CodePage;
  } else if (starts("\xEF\xBB\xBF")) {
    encoding_ = reUtf8;
    prefix_ = bytes.substr(0, 3);
    data_ = bytes.substr(3);
    CodePage = kUtf8CodePage;
  } else {
    data_ = bytes;
    // Text that is valid UTF-8 beyond ASCII is UTF-8 unless a pragma says
    // otherwise.
    if (HasNonAscii(data_) && IsValidUtf8(data_)) CodePage = kUtf8CodePage;
  }
  position_ = 0;
  // -1 stands for the place before the first token.
  current_ = -1;
}

// Deleted tokens are missing here together with the blanks and commas they held.
std::string TRcStream::SavedBytes() const {
  std::string text;
  for (const auto& tag : tags_) text += tag->GetText();
  if (encoding_ == reUtf16LE || encoding_ == reUtf16BE)
    return prefix_ + BytesFromUtf16(Utf8ToWide(text), encoding_ == reUtf16BE);
  return prefix_ + text;
}

void TRcStream::SaveToFile(const std::string& fileName) const {
  const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
  // A bare file name has no parent folder, so there is nothing to make.
  if (!folder.empty()) ForceDirectoryPath(folder.string());
  WriteFileAtomic(fileName, SavedBytes());
}

void TRcStream::NoteCodePage(const TRcTag& tag) {
  // "#pragma code_page(1252)", the number possibly set apart by blanks.
  if (encoding_ != reAnsi || tag.Value.rfind("code_page", 0) != 0 || current_ < 1) return;
  if (tags_[static_cast<std::size_t>(current_ - 1)]->Value != "#pragma") return;
  // Looks ahead with a copy of the position, so the characters read here are still cut into tokens
  // as usual.
  std::size_t at = position_;
  std::string rest = tag.Value.substr(9);
  // The argument may run on over the next blanks up to the parenthesis.
  while (rest.find(')') == std::string::npos && at < data_.size() && data_[at] != '\n') rest.push_back(data_[at++]);
  std::int32_t page = 0;
  // "(1252)" leaves "1252"; an argument without digits leaves the code page as it was.
  std::string digits;
  for (char c : rest)
    if (c >= '0' && c <= '9') digits.push_back(c);
  if (!digits.empty() && TryRcInteger(digits, page) && page > 0) CodePage = static_cast<std::uint32_t>(page);
}

// Returns a token even at the end of the data, where its value is empty, so callers use the result
// without a nil check. The pointer stays good while the list grows, until that token is deleted or
// the stream goes.
TRcTag* TRcStream::NextToken() {
  // After Back, tokens already cut are handed out again, with any changes made to them, before new
  // text is read.
  if (current_ < Count() - 1) return tags_[static_cast<std::size_t>(++current_)].get();
  const std::size_t length = data_.size();
  const std::size_t start = position_;
  bool quoted = false;
  bool hasComma = false;
  while (position_ < length && IsBlank(data_[position_])) ++position_;
  if (position_ < length && data_[position_] == '"') {
    quoted = true;
    ++position_;
  } else if (position_ + 1 < length && data_[position_] == 'L' && data_[position_ + 1] == '"') {
    // A wide text, L"...": the prefix goes with the opening quote.
    quoted = true;
    position_ += 2;
  }
  const std::size_t valueStart = position_;
  std::size_t valueEnd = position_;
  while (position_ < length) {
    const char c = data_[position_];
    if (!quoted) {
      if (IsBlank(c) || c == ',') break;
      valueEnd = ++position_;
    } else if (c == '"') {
      // A doubled quote belongs to the text and does not close it. For "a""b", the Value is a"b,
      // while the closing quote and the comma go to Trailing.
      if (position_ + 1 < length && data_[position_ + 1] == '"') {
        position_ += 2;
        valueEnd = position_;
      } else {
        ++position_;
        break;
      }
    } else {
      valueEnd = ++position_;
    }
  }
  // Just a comma directly after the value belongs to this token.
  if (position_ < length && data_[position_] == ',') {
    hasComma = true;
    ++position_;
  }
  auto tag = std::make_unique<TRcTag>(this, CodePage);
  tag->Quoted = quoted;
  tag->HasComma = hasComma;
  tag->Leading = data_.substr(start, valueStart - start);
  tag->Value = data_.substr(valueStart, valueEnd - valueStart);
  tag->Trailing = data_.substr(valueEnd, position_ - valueEnd);
  // Undoubled after the three parts are cut, because their offsets refer to the raw text.
  if (quoted) tag->Value = UndoubleQuotes(tag->Value);
  tags_.push_back(std::move(tag));
  ++current_;
  TRcTag* result = tags_.back().get();
  NoteCodePage(*result);
  return result;
}

// After Back(1) the next NextToken returns the same token again.
void TRcStream::Back(int count) { current_ = std::max(-1, current_ - count); }

void TRcStream::DeleteCurrent() { DeleteTag(current_); }

void TRcStream::DeleteTag(int index) {
  if (index < 0 || index >= Count()) return;
  tags_.erase(tags_.begin() + index);
  // With the current token itself deleted, the one before it becomes current, so NextToken goes on
  // with the token that followed.
  if (index <= current_) --current_;
}

TRcTag* TRcStream::NextStatement() {
  TRcTag* result = nullptr;
  while (!Eof()) {
    result = NextToken();
    if (!result->IsComment()) break;
    // The words after "//" are tokens too and must be passed, or a keyword in a comment would be
    // read as a statement.
    SkipLine();
  }
  return result;
}

void TRcStream::SkipLine() {
  while (!Eof()) {
    TRcTag* tag = NextToken();
    // A bare line feed ends a line as CR LF does: scripts come in both forms.
    if (tag->Leading.find('\n') != std::string::npos) {
      // The line break is held by the first token of the next line, so that token is put back for
      // the caller.
      Back(1);
      return;
    }
  }
}

TRcTag* TRcStream::CurrentTag() const {
  return current_ >= 0 && current_ < Count() ? tags_[static_cast<std::size_t>(current_)].get() : nullptr;
}

bool TRcStream::CurrentHasComma() const {
  const TRcTag* tag = CurrentTag();
  return tag && tag->HasComma;
}

void TRcStream::LineAndColumn(std::size_t offset, int& line, int& column) const {
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < offset && i < data_.size(); ++i) {
    if (data_[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

void TRcStream::CheckStructure() const {
  // Throws in every case, so the code after a call may rely on the condition it tested.
  const auto fail = [this](std::size_t offset, const ResourceString& expected, const ResourceString& found) {
    int line = 0;
    int column = 0;
    LineAndColumn(offset, line, column);
    throw ERcScriptError(SRcSyntaxError,
                         {fileName_, line, column, LoadResString(expected), LoadResString(found)});
  };
  const std::string& d = data_;
  const std::size_t n = d.size();
  std::vector<std::size_t> blocks;  // where each open BEGIN stands
  std::size_t i = 0;
  while (i < n) {
    const char c = d[i];
    if (IsBlank(c) || c == ',') {
      ++i;
    } else if (c == '/' && i + 1 < n && d[i + 1] == '/') {
      while (i < n && d[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && d[i + 1] == '*') {
      const std::size_t close = d.find("*/", i + 2);
      if (close == std::string::npos) fail(i, SRcExpectedCommentEnd, SRcFoundEndOfFile);
      i = close + 2;
    } else if (c == '"') {
      std::size_t j = i + 1;
      for (;;) {
        const std::size_t quote = d.find('"', j);
        if (quote == std::string::npos) fail(i, SRcExpectedQuote, SRcFoundEndOfFile);
        if (quote + 1 < n && d[quote + 1] == '"') {
          j = quote + 2;
          continue;
        }
        i = quote + 1;
        break;
      }
    } else {
      const std::size_t start = i;
      // A word also ends where a comment or a text starts, so the END in "END//note" is still
      // counted.
      while (i < n && !IsBlank(d[i]) && d[i] != ',' && d[i] != '"' &&
             !(d[i] == '/' && i + 1 < n && (d[i + 1] == '/' || d[i + 1] == '*')))
        ++i;
      const std::string_view word(d.data() + start, i - start);
      if (word == "BEGIN" || word == "{") {
        blocks.push_back(start);
      } else if (word == "END" || word == "}") {
        if (blocks.empty()) fail(start, SRcExpectedStatement, SRcFoundEndWithoutBegin);
        blocks.pop_back();
      }
    }
  }
  // The last entry is the innermost block still open, and the message points at its BEGIN.
  if (!blocks.empty()) fail(blocks.back(), SRcExpectedEnd, SRcFoundEndOfFile);
}

}  // namespace gs
