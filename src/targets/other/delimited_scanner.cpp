/*
 * Copies a text file line by line while a build replaces its texts, keeping the source's choice of
 * a final line break. Opening the scanner looks at the end of the source once, and ending a line
 * later uses that answer, so Open has to come first. Translations that the output encoding cannot
 * hold are collected on the way and turned into messages afterwards. Line counting works on raw
 * bytes where the encoding allows it.
 */
#include "targets/other/delimited_scanner.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/ini_target_strings.h"

namespace gs {

// Looks only at the last code unit, so the cost does not grow with the file. A file that cannot be
// opened, or is shorter than one unit, gives false.
bool FileEndsWithLineBreak(const std::string& fileName, bool utf16, bool bigEndian) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  const std::streamoff width = utf16 ? 2 : 1;
  if (size < width) return false;
  in.seekg(size - width);
  char tail[2] = {0, 0};
  if (!in.read(tail, width)) return false;
  auto isBreak = [](unsigned char c) { return c == '\n' || c == '\r'; };
  if (!utf16) return isBreak(static_cast<unsigned char>(tail[0]));
  const unsigned char low = static_cast<unsigned char>(bigEndian ? tail[1] : tail[0]);
  const unsigned char high = static_cast<unsigned char>(bigEndian ? tail[0] : tail[1]);
  // The high byte must be zero: the little-endian bytes 0A 0D are the single letter U+0D0A, not a
  // break.
  return high == 0 && isBreak(low);
}

int CountFileLines(const std::string& fileName) {
  const int mark = TGsTextFile::DetectFileBom(fileName);
  // UTF-16 goes to the reader, since a byte scan would take half of a unit such as U+0A41 for a
  // line feed.
  if (mark == 2 || mark == 3) return TGsTextFile::CountLines(fileName);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return TGsTextFile::CountLines(fileName);  // the reader's own error
  // Skips the UTF-8 mark; otherwise a file holding nothing else would count as one line.
  if (mark == 1) in.seekg(3);
  // A buffer that stays in the processor's cache: larger ones read slower.
  std::vector<char> buffer(64 * 1024);
  int count = 0;
  char pending = 0;      // a CR or LF whose partner may follow
  bool inLine = false;   // text after the last break
  while (in) {
    // The last read usually comes up short and fails the stream, yet its bytes still count, so
    // gcount is checked rather than the stream.
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    const char* data = buffer.data();
    const auto size = static_cast<std::size_t>(got);
    if (!std::memchr(data, '\r', size)) {
      // Only LF ends lines here: each one counts, but for the second half
      // of a CR LF split by the buffer's edge.
      count += static_cast<int>(std::count(data, data + size, '\n'));
      if (pending == '\r' && data[0] == '\n') --count;
      // A lone LF that completes an earlier CR is used up and must not pair with a following CR.
      const bool partner = size == 1 && pending == '\r' && data[0] == '\n';
      pending = data[size - 1] == '\n' && !partner ? '\n' : 0;
      inLine = data[size - 1] != '\n';
      continue;
    }
    for (std::streamsize i = 0; i < got; ++i) {
      const char c = buffer[static_cast<std::size_t>(i)];
      if (c == '\n' || c == '\r') {
        // Only two different break characters form a pair: CR LF is one break, CR CR two. For "a",
        // CR LF, CR LF, "b" the count reaches 2 and the unfinished last line makes it 3.
        if (pending && pending != c) {
          pending = 0;  // the second half of CR LF or LF CR
          continue;
        }
        ++count;
        pending = c;
        inLine = false;
      } else {
        pending = 0;
        inLine = true;
      }
    }
  }
  return inLine ? count + 1 : count;
}

void TLineCopyScanner::Open(IScanTarget* target, const std::string& fileName, int bomMode,
                            const std::string& outputFileName) {
  TCommentScanner::Open(target, fileName, bomMode, outputFileName);
  const int mark = TGsTextFile::DetectFileBom(fileName);
  // A mark in the file outranks the encoding of Input, which exists only after the inherited Open.
  const TGsTextFileFormat encoding = mark == 2 ? tffUtf16Le : mark == 3 ? tffUtf16Be : Input->Encoding();
  endsWithBreak_ = FileEndsWithLineBreak(fileName, encoding == tffUtf16Le || encoding == tffUtf16Be,
                                         encoding == tffUtf16Be);
}

void TLineCopyScanner::EndLine() {
  // Nothing here reads what a line consumed; kept, it would grow with the
  // file.
  ClearConsumed();
  if (!IsBuilding() || !Output) {
    PendingOutput.clear();
    return;
  }
  // Lines before the end get a break; the last one gets it only if the source had it.
  FlushOutput(!Eof() || endsWithBreak_);
}

void TLineCopyScanner::EmitText(const WideString& native, const WideString& text) {
  if (!IsBuilding()) return;
  // The text is recorded for the messages but still emitted below.
  if (Output && !Output->CanEncode(text)) UnencodableTexts.push_back({native, text, Position()});
  Emit(text);
}

std::vector<WideString> TLineCopyScanner::UnencodableMessages(const std::string& fileName,
                                                              const WideString& languageName) const {
  std::vector<WideString> lines;
  if (UnencodableTexts.empty()) return lines;
  const WideString encoding = Output ? Output->GetEncodingName() : WideString();
  for (const TUnencodableText& text : UnencodableTexts)
    lines.push_back(Format(STextUnencodableTranslation, {Utf8ToWide(fileName), text.Position.Line, languageName,
                                                         text.Native, encoding, text.Translation}));
  return lines;
}

}  // namespace gs
