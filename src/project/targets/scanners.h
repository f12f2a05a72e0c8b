// The line-oriented readers of the text-based targets. A scanner keeps the
// current line of an encoded text file in a buffer and consumes it piece by
// piece; while the document builds, what it consumes with copying goes to an
// output file in which the localizable pieces are replaced by their
// translations, so scanning and building are one pass over the input. The
// scanner also finds the comment tags that carry a translator's comment and
// length limits, and the exclude tags that keep a string out.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text_file.h"
#include "platform/text_types.h"

namespace gs {

// What a scanner asks of the target it reads for. File targets carry the
// comment and exclude tags; other targets answer false to IsFileTarget and
// the tag tests find nothing.
class IScanTarget {
 public:
  virtual ~IScanTarget() = default;
  // "utf-8", "unicode", "unicodeFFFE" or a code-page name.
  virtual AnsiString GetNativeEncodingName() const = 0;
  virtual std::uint32_t GetNativeCodePage() const = 0;
  // The output encoding of the document's current language; besides the
  // names above, "unicode-escape".
  virtual AnsiString GetCurrentEncodingName() const = 0;
  virtual std::uint32_t GetCurrentCodePage() const = 0;
  // The target's document is building (not just scanning).
  virtual bool IsBuilding() const = 0;
  virtual bool IsFileTarget() const = 0;
  // Lists separated by ';'.
  virtual WideString GetCommentTags() const = 0;
  virtual WideString GetExcludeTags() const = 0;
  // Whether the native encoding was chosen for the target rather than taken
  // by default from its language. Unless it was, a file without a mark whose
  // bytes are valid UTF-8 is read as UTF-8.
  virtual bool NativeEncodingNamed() const { return false; }
  // Whether the current language's output encoding was chosen for the
  // target. Unless it was, the outputs of a UTF-8 or UTF-16 input keep the
  // input's encoding and its byte order mark (or the lack of one).
  virtual bool CurrentEncodingNamed() const { return false; }
};

// The plain settings form of a scan target, for callers that scan text of
// their own (and for tests).
class TScanTargetSettings : public IScanTarget {
 public:
  AnsiString NativeEncodingName;
  std::uint32_t NativeCodePage = 0;  // 0: the system ANSI code page
  AnsiString CurrentEncodingName;
  std::uint32_t CurrentCodePage = 0;
  bool Building = false;
  bool FileTarget = true;
  WideString CommentTags = u"gsz";
  WideString ExcludeTags = u"nogsz";

  AnsiString GetNativeEncodingName() const override { return NativeEncodingName; }
  std::uint32_t GetNativeCodePage() const override { return NativeCodePage; }
  AnsiString GetCurrentEncodingName() const override { return CurrentEncodingName; }
  std::uint32_t GetCurrentCodePage() const override { return CurrentCodePage; }
  bool IsBuilding() const override { return Building; }
  bool IsFileTarget() const override { return FileTarget; }
  WideString GetCommentTags() const override { return CommentTags; }
  WideString GetExcludeTags() const override { return ExcludeTags; }
  bool NativeEncodingNamed() const override { return !NativeEncodingName.empty(); }
  bool CurrentEncodingNamed() const override { return !CurrentEncodingName.empty(); }
};

// The i-th ';'-separated part of a tag list (0-based); the number of parts
// is the number of ';' plus one, so an empty list holds one empty tag.
int TagCount(std::u16string_view tags);
WideString GetTag(std::u16string_view tags, int index);

// Where a character stands in the text of the input: Offset counts UTF-16
// units from the start (a byte order mark does not count), Line and Column
// are 1-based. Only raw mode sees the line breaks; in line mode the line is
// the number of lines read.
struct TScanPosition {
  std::int64_t Offset = 0;
  int Line = 1;
  int Column = 1;
};

class TScanner {
 public:
  TScanner();
  virtual ~TScanner();
  TScanner(const TScanner&) = delete;
  TScanner& operator=(const TScanner&) = delete;

  // --- opening -----------------------------------------------------------
  // The input in the target's native encoding (a byte order mark in the file
  // wins); when an output file name is given, the output in the current
  // language's encoding, written through a temporary file. bomMode 1 writes
  // a byte order mark for UTF-8 and UTF-16 outputs, 2 none.
  virtual void Open(IScanTarget* target, const std::string& fileName, int bomMode,
                    const std::string& outputFileName);
  // The same over streams (not owned) with the encodings given by name; the
  // output is opened only while the target builds.
  virtual void OpenStreams(IScanTarget* target, std::istream& input, int bomMode, const AnsiString& outputEncoding,
                           std::ostream* output, const AnsiString& inputEncoding);

  // Runs DoScan. The output replaces its target only when the scan ends
  // without an exception and every text fitted the output's encoding;
  // otherwise it is dropped and the old file stays as it was.
  void Scan();
  // Commits the output for owners that drive the scanner without Scan. An
  // output that neither committed is dropped when the scanner is freed.
  void CloseOutput();

  // --- line buffer ---------------------------------------------------------
  // Writes what is pending (with a line break when the line was consumed to
  // its end), then reads the next line into the buffer.
  virtual void ReadLine();
  // Appends the next line to the buffer: no flushing, no line count.
  void AppendNextLine();
  // The buffer; in raw mode an empty one is refilled first. The view lasts
  // until the buffer changes.
  std::u16string_view GetLine();
  std::u16string_view LineView() const { return std::u16string_view(line_).substr(head_); }
  bool LineEmpty() const { return head_ >= line_.size(); }
  // The character at the 1-based index; when the buffer is shorter the next
  // line is appended first; 0 when it is still shorter.
  WideChar PeekChar(int index);
  void PushText(std::u16string_view text);
  WideChar PopLastChar();
  bool Eof() const;
  void ClearLine();
  void ClearAll();
  void ClearConsumed() { ConsumedText.clear(); }
  void ClearPending() { PendingOutput.clear(); }

  // --- consumption (copy: while building, also to the pending output) -----
  WideChar ReadChar(bool copy);
  // count -1: the whole buffer. Not recorded in ConsumedText.
  void Consume(int count, bool copy, WideString& text);
  void ConsumeLine(bool copy, WideString& text);
  // Consume without keeping the text.
  void Skip(std::size_t count, bool copy);
  void ReadWhile(std::u16string_view characters, bool copy, WideString& text);
  void SkipWhite(bool copy, WideString& text);
  void ReadWord(WideString& text);
  void SkipBlanks();
  // Reads lines until one holds text (after blanks and comments); false at
  // the end of the input.
  bool SkipToText();
  bool IsWhite(WideChar c) const;
  bool IsWhiteAhead();
  static bool CharInSet(WideChar c, std::u16string_view characters);

  // --- output --------------------------------------------------------------
  bool IsBuilding() const;
  void Emit(std::u16string_view text);
  void FlushOutput(bool lineBreak);
  void ConsumeAndFlush(bool lineBreak);
  virtual void WriteOutput(const WideString& text, bool lineBreak);
  WideString GetLineBreak() const;
  // Holds the pending line back until the text that replaces the placeholder
  // is known. Each call marks one placeholder at the end of the pending
  // output; FormatPending puts its arguments there in order.
  void BeginPlaceholder();
  void FormatPending(const std::vector<WideString>& arguments);
  virtual WideString Encode(const WideString& text) const { return text; }
  // Kind 1 in single quotes, kind 2 in double quotes (both encoded); any
  // other kind unchanged.
  WideString QuoteText(const WideString& text, int quoteKind) const;
  static WideString IndexedName(const WideString& name, int index);

  // --- tags ----------------------------------------------------------------
  // Fills Comment, MaxChars and MaxPixels from the first comment tag on the
  // current line; always true.
  bool FindCommentTag();
  bool HasExcludeTag() const;
  void ClearTagInfo();

  // Where the first character of the buffer stands in the input.
  const TScanPosition& Position() const { return position_; }
  // The last character taken from the buffer (0 before the first).
  WideChar LastConsumed() const { return lastChar_; }
  bool RawMode() const;

  // --- state -----------------------------------------------------------------
  IScanTarget* Target = nullptr;
  int LineCount = 0;
  WideString WhiteSpace = u" \t\n\r";
  bool FirstLineRead = false;
  bool OutputSuppressed = false;
  WideString PendingOutput;
  WideString ConsumedText;
  std::unique_ptr<TGsTextFile> Input;
  std::unique_ptr<TGsTextFile> Output;
  WideString Comment;
  int MaxChars = 0;
  int MaxPixels = 0;
  bool NoStrings = false;
  // Translations the output's encoding cannot hold, in the order they were
  // met; an output with any of them is dropped instead of committed.
  struct TUnencodableText {
    WideString Native;
    WideString Translation;
    TScanPosition Position;
  };
  std::vector<TUnencodableText> UnencodableTexts;

 protected:
  virtual void DoScan();
  // False here; comment scanners consume a comment at the start of the buffer.
  virtual bool SkipComment() { return false; }
  // Reads one line of the input; empty at the end.
  WideString ReadInputLine();
  // Takes count characters from the front of the buffer, keeping the
  // position, and copies them to the pending output when asked.
  WideString Take(std::size_t count, bool copy);
  // The same into text (when given), which keeps its room.
  void TakeTo(std::size_t count, bool copy, WideString* text);
  // The buffer up to its first line break.
  std::u16string_view FirstLineOfBuffer() const;

 private:
  void Advance(std::u16string_view text);
  void Compact();
  void StepProgress();

  WideString line_;
  std::size_t head_ = 0;
  TScanPosition position_;
  WideChar lastBreak_ = 0;  // an unpaired CR or LF just passed
  WideChar lastChar_ = 0;
  std::vector<std::size_t> placeholders_;
  bool committed_ = false;
};

// Base of the scanners that know a comment syntax (INI, key, bundle and
// properties files, resource texts).
class TCommentScanner : public TScanner {
 protected:
  bool SkipComment() override = 0;
};

// Reads C-like resource texts: tokens separated by ",=:;" and white space,
// "//" and "/* ... */" comments, quoted strings with C escapes.
class TResourceScanner : public TCommentScanner {
 public:
  TResourceScanner();

  WideString Delimiters = u",=:;";
  WideString ExtraDelimiters;

  // Consumes (with copying) white space and delimiters; the last character
  // skipped, 0 when none.
  WideChar SkipDelimiters();
  void ReadToken(bool copy, bool skipLines, WideString& text, bool whiteEnds);
  // Consumes with copying up to and including the next occurrence.
  void SkipPast(WideChar c);
  // quoteKind: 2 a double-quoted string, 1 a single-quoted one, 0 a token.
  virtual void ReadValue(WideString& text, int& quoteKind);
  virtual void ReadString(WideString& text);

 protected:
  bool SkipComment() override;
};

}  // namespace gs
