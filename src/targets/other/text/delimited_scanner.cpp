#include "targets/other/text/delimited_scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/text_file.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/text/ini_target_strings.h"

namespace gs {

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
  return high == 0 && isBreak(low);
}

namespace {

// The number of LF bytes in [p, p + n). Sixteen bytes are compared at a
// time where the processor can, each byte of the tally counting up to 255
// matches before the tally is added up.
std::size_t CountLineFeeds(const char* p, std::size_t n) {
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= n) {
    __m128i tally = zero;
    for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      tally = _mm_sub_epi8(tally, _mm_cmpeq_epi8(bytes, lf));
    }
    const __m128i sums = _mm_sad_epu8(tally, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < n; ++i) count += p[i] == '\n' ? 1 : 0;
  return count;
}

}  // namespace

int CountFileLines(const std::string& fileName) {
  const int mark = TGsTextFile::DetectFileBom(fileName);
  if (mark == 2 || mark == 3) return TGsTextFile::CountLines(fileName);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return TGsTextFile::CountLines(fileName);  // the reader's own error
  if (mark == 1) in.seekg(3);
  // A buffer that stays in the processor's cache: larger ones read slower.
  std::vector<char> buffer(64 * 1024);
  int count = 0;
  char pending = 0;      // a CR or LF whose partner may follow
  bool inLine = false;   // text after the last break
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    const char* data = buffer.data();
    const auto size = static_cast<std::size_t>(got);
    if (!std::memchr(data, '\r', size)) {
      // Only LF ends lines here: each one counts, but for the second half
      // of a CR LF split by the buffer's edge.
      count += static_cast<int>(CountLineFeeds(data, size));
      if (pending == '\r' && data[0] == '\n') --count;
      const bool partner = size == 1 && pending == '\r' && data[0] == '\n';
      pending = data[size - 1] == '\n' && !partner ? '\n' : 0;
      inLine = data[size - 1] != '\n';
      continue;
    }
    for (std::size_t i = 0; i < size; ++i) {
      // Text between the breaks is passed over a run at a time.
      if (const std::size_t run = static_cast<std::size_t>(FindTextLineBreak(data + i, data + size) - (data + i)); run > 0) {
        pending = 0;
        inLine = true;
        i += run;
        if (i == size) break;
      }
      const char c = data[i];
      if (c == '\n' || c == '\r') {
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
  const TGsTextFileFormat encoding = mark == 2 ? tffUtf16Le : mark == 3 ? tffUtf16Be : Input->Encoding();
  endsWithBreak_ = FileEndsWithLineBreak(fileName, encoding == tffUtf16Le || encoding == tffUtf16Be,
                                         encoding == tffUtf16Be);
}

void TLineCopyScanner::EndLine() {
  // Nothing here reads what a line consumed; kept, it would grow with the
  // file.
  ClearConsumed();
  // (A scan opens no output: it need not ask the target whether it builds.)
  if (!Output || !IsBuilding()) {
    PendingOutput.clear();
    return;
  }
  FlushOutput(!Eof() || endsWithBreak_);
}

void TLineCopyScanner::EmitText(const WideString& native, const WideString& text) {
  if (!IsBuilding()) return;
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
