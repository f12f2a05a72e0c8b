// The source-code scanner: cuts a source file into code segments and string
// segments with a language definition, reports each through events (or a
// segment sink), and while building writes the code unchanged and every
// string as the literal of its translation.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "project/targets/language_definitions.h"
#include "project/targets/scanners.h"

namespace gs {

class TSourceScanner;

using TSourceCodeEvent = std::function<void(TSourceScanner& sender, const WideString& name, const WideString& code)>;
// translation starts empty; while building, what the handler leaves there
// replaces the literal.
using TSourceStringEvent =
    std::function<void(TSourceScanner& sender, const WideString& name, const WideString& text,
                       const WideString& comment, WideChar quote, int maxChars, int maxPixels,
                       WideString& translation)>;
// Called for the leading lines of a file while it returns true; the lines
// it accepts are code.
using TSourceLineEvent = std::function<bool(TSourceScanner& sender, const WideString& line)>;

// One segment as the scanner found it.
struct TSourceSegment {
  WideString Name;   // "0", "1", ...: code and strings counted together
  bool IsCode = true;
  WideString Text;   // the code, or the string's text with its escapes read
  WideChar Quote = 0;  // strings: the quote the literal is written with
  WideString Comment;  // strings: from the comment tag
  int MaxChars = 0;
  int MaxPixels = 0;
  TScanPosition Position;  // where the segment starts in the file
};

// What an owner that keeps segments gives the scanner.
class ISourceSegmentSink {
 public:
  virtual ~ISourceSegmentSink() = default;
  virtual void AddCode(const TSourceSegment& segment) = 0;
  // While building, the text that replaces the literal.
  virtual WideString AddString(const TSourceSegment& segment) = 0;
  // Whether the sink looks at the header lines at all.
  virtual bool WantsHeaderLines() const { return false; }
  virtual bool IsHeaderLine(const WideString& line) {
    (void)line;
    return false;
  }
};

// A sink that keeps the segments in a list; while building it answers each
// string with Translate (the native text when unset).
class TSourceSegmentList : public ISourceSegmentSink {
 public:
  std::vector<TSourceSegment> Segments;
  std::function<WideString(const TSourceSegment&)> Translate;
  std::function<bool(const WideString&)> HeaderLine;

  void AddCode(const TSourceSegment& segment) override { Segments.push_back(segment); }
  WideString AddString(const TSourceSegment& segment) override;
  bool WantsHeaderLines() const override { return static_cast<bool>(HeaderLine); }
  bool IsHeaderLine(const WideString& line) override { return HeaderLine && HeaderLine(line); }

  // The distinct string texts, in the order they first occur.
  std::vector<WideString> DistinctStrings() const;
  int StringCount() const;
};

class TSourceScanner : public TScanner {
 public:
  TSourceScanner();
  ~TSourceScanner() override;

  // Copies the definition.
  void SetSourceCode(const TSourceCode& definition);
  // Sets the three events to feed the sink (not owned).
  void SetSink(ISourceSegmentSink* sink);

  std::unique_ptr<TSourceCode> SourceCode;
  WideString PendingCode;
  int SegmentCounter = 0;
  TSourceCodeEvent OnCode;
  TSourceStringEvent OnString;
  TSourceLineEvent OnLine;

  // While an event runs: where its segment starts in the file.
  const TScanPosition& SegmentPosition() const { return segmentPosition_; }

 protected:
  void DoScan() override;

 private:
  WideString NextSegmentName();
  void AddPendingCode(const WideString& code, const TScanPosition& at);
  void ReportCode();
  void ReportCodeSegment(const WideString& code, const TScanPosition& at);
  void HandleString();

  // Whether a literal starts at the 0-based index of the buffer.
  bool IsLiteralStart(std::size_t index);
  bool IsBasicChrAt(std::size_t index, int* value = nullptr);
  // "#n" at the index: its code and length, false when there is none.
  bool PascalNumberAt(std::size_t index, int& value, std::size_t& length);

  void ReadLiteral(WideString& text);
  void ReadCLiterals(WideString& text);
  // Java: a text block starts at the front of the buffer.
  bool IsTextBlockStart();
  void ReadTextBlock(WideString& text);
  void ReadCEscape(WideString& text);
  void ReadBasicLiterals(WideString& text);
  void ReadPascalLiterals(WideString& text);
  void ReadCustomLiterals(WideString& text);
  // Reads the rest of a quoted piece whose opening quote is consumed, up to
  // its closing quote or the end of the line; a doubled quote gives one.
  void ReadDoubledPiece(WideChar quote, WideString& text);
  // After a closing quote: passes white space and at most one joining
  // character; true (and the passed characters consumed) when a literal
  // starts after them.
  bool JoinNext(std::u16string_view joining, bool continuation);

  // Code that is never scanned for strings, consumed with copying into the
  // pending code. Each returns false (consuming nothing) when the buffer
  // does not start with what it reads.
  bool SkipBlockComment(std::u16string_view start, std::u16string_view end);
  bool SkipRegexLiteral();
  void SkipTemplateLiteral(int depth);
  void SkipTemplateSubstitution(int depth);
  void SkipQuotedCode(WideChar quote);
  WideChar TakeCodeChar();
  // What stands before a '/' decides whether it starts a regular expression
  // (JavaScript): the last character that is not white space, and the word
  // it ends when it ends one.
  void NoteCode(std::u16string_view code);
  bool RegexAllowed() const;
  // The literal of a translation in the form the output can hold.
  WideString LiteralOf(const WideString& native, const WideString& translation, WideChar quote,
                       const TScanPosition& at);

  TScanPosition segmentPosition_;
  TScanPosition pendingStart_;
  WideChar lastSignificant_ = 0;
  WideString lastWord_;
  bool spaceSinceSignificant_ = false;
};

}  // namespace gs
