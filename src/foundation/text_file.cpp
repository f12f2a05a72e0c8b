#include "foundation/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/object_strings.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/unicode.h"

namespace gs {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kOutFlushSize = 64 * 1024;
constexpr std::uint32_t kCr = 13, kLf = 10;

// Whether every byte is below 0x80; sixteen at a time where the processor
// can. Most text files are ASCII throughout, and that is valid UTF-8.
bool AsciiBytes(std::string_view bytes) {
  std::size_t i = 0;
#if defined(__SSE2__)
  __m128i any = _mm_setzero_si128();
  for (; i + 16 <= bytes.size(); i += 16)
    any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i)));
  if (_mm_movemask_epi8(any) != 0) return false;
#endif
  for (; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  return true;
}

bool AsciiEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::string ErrorText(int error) { return std::strerror(error); }

// The Windows read-only attribute is, on a POSIX file, a mode without any
// write bit. The bits are looked at, not access(): a privileged process may
// write anything.
bool IsReadOnlyTarget(const struct stat& st) { return S_ISREG(st.st_mode) && !(st.st_mode & 0222); }

}  // namespace

// The first CR or LF in [p, end), or end. Sixteen bytes are compared at a
// time where the processor can; otherwise (and for the rest) eight: a byte
// equal to the break gives a zero byte in the word XOR the break repeated,
// and the lowest zero byte the usual bit test flags is always a true one (a
// false flag can only sit above a true one).
const char* FindTextLineBreak(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
    if (found != 0) return p + std::countr_zero(static_cast<unsigned>(found));
    p += 16;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      const std::uint64_t lf = word ^ (kOnes * 0x0A);
      const std::uint64_t cr = word ^ (kOnes * 0x0D);
      const std::uint64_t found = ((lf - kOnes) & ~lf & kHighs) | ((cr - kOnes) & ~cr & kHighs);
      if (found) return p + (std::countr_zero(found) >> 3);
      p += 8;
    }
  }
  while (p != end && *p != '\r' && *p != '\n') ++p;
  return p;
}

WideString TextFileFormatName(TGsTextFileFormat format) {
  switch (format) {
    case tffAnsi:
      return LoadResString(STextFileFormatAnsi);
    case tffUtf8:
      return LoadResString(STextFileFormatUtf8);
    case tffUtf16Le:
      return LoadResString(STextFileFormatUtf16Le);
    case tffUtf16Be:
      return LoadResString(STextFileFormatUtf16Be);
  }
  return WideString();
}

// ---------------------------------------------------------------------------
// Settings

TGsTextFile::TGsTextFile() : family_(CodePageFamily(0)) {}

TGsTextFile::TGsTextFile(const std::string& fileName) : TGsTextFile() {
  fileName_ = fileName;
  Open(fileName);
}

TGsTextFile::~TGsTextFile() {
  try {
    Close();
  } catch (...) {
    // Close has already removed the temporary file; the target is untouched.
  }
}

void TGsTextFile::SetEncoding(TGsTextFileFormat format) {
  encoding_ = format;
  unicodeEscape_ = false;
  switch (format) {
    case tffUtf8:
      family_ = efUtf8;
      break;
    case tffUtf16Le:
      family_ = efUtf16Le;
      break;
    case tffUtf16Be:
      family_ = efUtf16Be;
      break;
    case tffAnsi:
      family_ = efAnsi;
      break;
  }
}

void TGsTextFile::SetCodePage(std::uint32_t codePage) {
  encoding_ = tffAnsi;
  codePage_ = codePage;
  family_ = CodePageFamily(codePage);
}

WideString TGsTextFile::GetEncodingName() const {
  switch (encoding_) {
    case tffUtf8:
      return u"utf-8";
    case tffUtf16Le:
    case tffUtf16Be:
      return u"UTF-16";
    case tffAnsi:
      break;
  }
  return Utf8ToWide(CodePageName(codePage_));
}

void TGsTextFile::SetEncodingName(const AnsiString& name) {
  family_ = EncodingFamilyOfName(name);
  if (AsciiEqualsNoCase(name, "utf-8")) {
    encoding_ = tffUtf8;
    codePage_ = 0;
  } else if (AsciiEqualsNoCase(name, "UTF-16") || AsciiEqualsNoCase(name, "ISO-10646-UCS-2") || AsciiEqualsNoCase(name, "ucs-2")) {
    if (encoding_ != tffUtf16Le && encoding_ != tffUtf16Be) encoding_ = tffUtf16Le;
  } else if (AsciiEqualsNoCase(name, "unicode")) {
    encoding_ = tffUtf16Le;
  } else if (AsciiEqualsNoCase(name, "unicodeFFFE")) {
    encoding_ = tffUtf16Be;
  } else if (std::uint32_t codePage = CodePageFromName(name); codePage != 0) {
    encoding_ = tffAnsi;
    codePage_ = codePage;
  }
}

void TGsTextFile::SetEncodingName(std::u16string_view name) { SetEncodingName(WideToUtf8(name)); }

void TGsTextFile::SetBackupExtension(const std::string& fileName, const std::string& def) {
  std::string ext = fs::path(fileName).extension().string();
  backupExtension_ = ext.size() > 1 ? "~" + ext.substr(1) : "~" + def;
}

std::string TGsTextFile::BackupFileName(const std::string& target, const std::string& backupExtension) {
  fs::path p(target);
  p.replace_extension("." + backupExtension);
  return p.string();
}

WideString TGsTextFile::GetLineBreak() const {
  switch (lineBreakStyle_) {
    case 1:
      return u"\n";
    case 2:
      return u"\r";
    default:
      return u"\r\n";
  }
}

// ---------------------------------------------------------------------------
// Reading

void TGsTextFile::Open(const std::string& fileName) {
  Close();
  std::error_code ec;
  if (fs::is_directory(fileName, ec)) throw ETextFileError(STextOpenError, {fileName, ErrorText(EISDIR)});
  auto stream = std::make_unique<std::ifstream>(fileName, std::ios::binary);
  if (!stream->is_open()) throw ETextFileError(STextOpenError, {fileName, ErrorText(errno)});
  fileName_ = fileName;
  ownedIn_ = std::move(stream);
  in_ = ownedIn_.get();
  StartReading();
}

void TGsTextFile::OpenResource(const std::string& name, const std::string& type, const TResourceModule& module) {
  Close();
  const std::string* bytes = module.Find(type, name, 0);
  if (!bytes) throw ETextFileError(STextResourceNotFound, {name});
  ownedIn_ = std::make_unique<std::istringstream>(*bytes, std::ios::binary);
  in_ = ownedIn_.get();
  StartReading();
}

void TGsTextFile::OpenStream(std::istream& stream) {
  Close();
  in_ = &stream;
  StartReading();
}

void TGsTextFile::OpenStream(std::unique_ptr<std::istream> stream) {
  Close();
  ownedIn_ = std::move(stream);
  in_ = ownedIn_.get();
  StartReading();
}

void TGsTextFile::StartReading() {
  state_ = State::kReading;
  buffer_.assign(kBufferSize, 0);
  bufLen_ = bufPos_ = 0;
  firstFill_ = true;
  bomFound_ = false;
  std::streamoff start = in_->tellg();
  in_->seekg(0, std::ios::end);
  std::streamoff end = in_->tellg();
  if (start >= 0 && end >= 0) {
    in_->seekg(start);
    streamPos_ = start;
    size_ = end;
  } else {
    // Not seekable: the size stays unknown, the percentage 0.
    in_->clear();
    streamPos_ = 0;
    size_ = -1;
  }
}

// Moves what is left to the front and reads more behind it. At the very
// first fill a byte order mark is recognised and skipped.
bool TGsTextFile::Fill() {
  if (!in_) return false;
  if (bufPos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + bufPos_, bufLen_ - bufPos_);
    bufLen_ -= bufPos_;
    bufPos_ = 0;
  }
  if (bufLen_ == buffer_.size()) return false;
  in_->read(buffer_.data() + bufLen_, static_cast<std::streamsize>(buffer_.size() - bufLen_));
  std::size_t n = static_cast<std::size_t>(in_->gcount());
  if (in_->bad()) throw ETextFileError(STextReadError);
  bufLen_ += n;
  streamPos_ += static_cast<std::int64_t>(n);
  if (firstFill_) {
    firstFill_ = false;
    const auto* b = reinterpret_cast<const unsigned char*>(buffer_.data());
    if (bufLen_ >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
      SetEncoding(tffUtf8);
      bufPos_ = 3;
      bomFound_ = true;
    } else if (bufLen_ >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
      SetEncoding(tffUtf16Le);
      bufPos_ = 2;
      bomFound_ = true;
    } else if (bufLen_ >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
      SetEncoding(tffUtf16Be);
      bufPos_ = 2;
      bomFound_ = true;
    }
  }
  return n > 0;
}

bool TGsTextFile::Eof() {
  if (state_ != State::kReading) return true;
  while (bufPos_ >= bufLen_) {
    if (!Fill()) return true;
  }
  return false;
}

// One unit of the input: a byte, or a 16-bit code unit in the file's byte
// order. A last odd byte of UTF-16 input is dropped.
bool TGsTextFile::PeekUnit(std::uint32_t& unit) {
  if (state_ != State::kReading) return false;
  if (firstFill_) Fill();  // the mark may change the unit size
  std::size_t need = (encoding_ == tffUtf16Le || encoding_ == tffUtf16Be) ? 2 : 1;
  while (bufLen_ - bufPos_ < need) {
    if (!Fill()) {
      bufPos_ = bufLen_;
      return false;
    }
  }
  const auto* b = reinterpret_cast<const unsigned char*>(buffer_.data() + bufPos_);
  if (need == 1)
    unit = b[0];
  else if (encoding_ == tffUtf16Le)
    unit = b[0] | (b[1] << 8);
  else
    unit = (b[0] << 8) | b[1];
  return true;
}

bool TGsTextFile::NextUnit(std::uint32_t& unit) {
  if (!PeekUnit(unit)) return false;
  bufPos_ += (encoding_ == tffUtf16Le || encoding_ == tffUtf16Be) ? 2 : 1;
  return true;
}

WideString TGsTextFile::Decode(const std::string& bytes) const {
  if (bytes.empty()) return WideString();
  if (encoding_ == tffUtf8 && IsValidUtf8(bytes)) return Utf8ToWide(bytes);
  return AnsiToWideCP(bytes, codePage_);
}

namespace {

// Whether the code page reads the bytes 1..127 as the ASCII characters, so
// that a line of such bytes needs no converter. Asked once per code page.
bool AsciiCompatible(std::uint32_t codePage) {
  thread_local std::uint32_t lastPage = 0;
  thread_local int lastAnswer = -1;
  if (lastAnswer >= 0 && lastPage == codePage) return lastAnswer == 1;
  AnsiString bytes;
  for (int c = 1; c < 128; ++c) bytes.push_back(static_cast<char>(c));
  bool same = false;
  try {
    const WideString text = AnsiToWideCP(bytes, codePage);
    same = text.size() == bytes.size();
    for (std::size_t i = 0; same && i < text.size(); ++i) same = text[i] == static_cast<char16_t>(bytes[i]);
  } catch (const std::exception&) {
    same = false;
  }
  lastPage = codePage;
  lastAnswer = same ? 1 : 0;
  return same;
}

// Widens bytes below 0x80 into text when every byte is one; otherwise
// (and with allowZero false, also at a zero byte) empties text and gives
// false. Sixteen bytes are checked and widened at a time where the
// processor can.
bool WidenAscii(std::string_view bytes, bool allowZero, WideString& text) {
  const std::size_t size = bytes.size();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  text.resize(size);
  char16_t* out = text.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i zero = _mm_setzero_si128();
    auto widen = [&](std::size_t at) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
      int bad = _mm_movemask_epi8(chunk);
      if (!allowZero) bad |= _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, zero));
      if (bad != 0) return false;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(chunk, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 8), _mm_unpackhi_epi8(chunk, zero));
      return true;
    };
    for (; i + 16 <= size; i += 16)
      if (!widen(i)) {
        text.clear();
        return false;
      }
    // The last sixteen bytes again rather than one by one.
    if (i < size && !widen(size - 16)) {
      text.clear();
      return false;
    }
    return true;
  }
#endif
  for (; i < size; ++i) {
    if (in[i] >= 0x80 || (!allowZero && in[i] == 0)) {
      text.clear();
      return false;
    }
    out[i] = in[i];
  }
  return true;
}

}  // namespace

// The bytes of one line of an 8-bit or UTF-8 file as text: ASCII directly,
// valid UTF-8 as UTF-8, anything else through the file's code page. (In
// UTF-8 a zero byte is the character U+0000, as the decoder reads it.)
//
// text may come holding an earlier line: the ASCII path writes over its room
// (only what the line grows past it is cleared first), every other path
// starts from empty.
void TGsTextFile::DecodeLine(std::string_view bytes, WideString& text) const {
  if (bytes.empty()) {
    text.clear();
    return;
  }
  if (encoding_ == tffUtf8) {
    if (WidenAscii(bytes, true, text) || AppendValidUtf8(text, bytes)) return;
  } else if (AsciiCompatible(codePage_) && WidenAscii(bytes, false, text)) {
    return;
  }
  text = AnsiToWideCP(AnsiString(bytes), codePage_);
}

// A line of an 8-bit or UTF-8 file split at line breaks: the bytes up to
// the next CR or LF are found in the buffer at once instead of one unit at
// a time. A line that lies whole in the buffer is decoded from there; one
// that runs across a refill (which moves the buffer) is collected first.
void TGsTextFile::ReadByteLine(WideString& text) {
  std::string carried;
  bool carrying = false;
  for (;;) {
    if (bufPos_ >= bufLen_ && !Fill()) break;
    const char* begin = buffer_.data() + bufPos_;
    const char* end = buffer_.data() + bufLen_;
    const char* p = FindTextLineBreak(begin, end);
    const auto length = static_cast<std::size_t>(p - begin);
    if (p == end) {
      carried.append(begin, length);
      carrying = true;
      bufPos_ = bufLen_;
      continue;
    }
    const auto unit = static_cast<std::uint32_t>(static_cast<unsigned char>(*p));
    const std::uint32_t other = unit == kCr ? kLf : kCr;
    lineBreakStyle_ |= unit == kLf ? 1 : 2;
    bufPos_ += length + 1;
    bool paired = false;
    if (bufPos_ < bufLen_) {
      paired = static_cast<unsigned char>(buffer_[bufPos_]) == other;
      if (paired) ++bufPos_;
      if (carrying || keepLineBreaks_) {
        carried.append(begin, length);
        carrying = true;
      }
    } else {
      // The partner of the break lies behind a refill: keep the line first.
      carried.append(begin, length);
      carrying = true;
      std::uint32_t next;
      paired = PeekUnit(next) && next == other;
      if (paired) ++bufPos_;
    }
    if (paired) lineBreakStyle_ |= other == kLf ? 1 : 2;
    if (!carrying) {
      DecodeLine(std::string_view(begin, length), text);
      return;
    }
    if (keepLineBreaks_) {
      carried.push_back(static_cast<char>(unit));
      if (paired) carried.push_back(static_cast<char>(other));
    }
    DecodeLine(carried, text);
    return;
  }
  DecodeLine(carried, text);
}

// Without a delimiter, CR, LF, CR LF and LF CR each end a line. With one,
// line breaks are ordinary characters and a line ends in front of the next
// delimiter that is not its own first character.
void TGsTextFile::ReadLine(WideChar delimiter, WideString& text) {
  // A byte order mark read at the first fill may change the unit size.
  if (state_ == State::kReading && firstFill_) Fill();
  const bool wide = encoding_ == tffUtf16Le || encoding_ == tffUtf16Be;
  if (delimiter == 0 && !wide && state_ == State::kReading) {
    // Every way out of it decodes the line into text whatever it held.
    ReadByteLine(text);
    return;
  }
  text.clear();
  std::string bytes;
  std::size_t length = 0;
  auto append = [&](std::uint32_t unit) {
    if (wide)
      text.push_back(static_cast<char16_t>(unit));
    else
      bytes.push_back(static_cast<char>(unit));
    ++length;
  };
  auto note = [&](std::uint32_t unit) {
    if (unit == kLf) lineBreakStyle_ |= 1;
    if (unit == kCr) lineBreakStyle_ |= 2;
  };
  std::uint32_t unit;
  if (delimiter == 0) {
    while (NextUnit(unit)) {
      if (unit == kCr || unit == kLf) {
        note(unit);
        if (keepLineBreaks_) append(unit);
        std::uint32_t other = unit == kCr ? kLf : kCr, next;
        if (PeekUnit(next) && next == other) {
          NextUnit(next);
          note(next);
          if (keepLineBreaks_) append(next);
        }
        break;
      }
      append(unit);
    }
  } else {
    while (PeekUnit(unit)) {
      if (unit == delimiter && length > 0) break;
      NextUnit(unit);
      note(unit);
      append(unit);
    }
  }
  if (!wide) text = Decode(bytes);
}

WideString TGsTextFile::ReadLine(WideChar delimiter) {
  WideString text;
  ReadLine(delimiter, text);
  return text;
}

// ---------------------------------------------------------------------------
// Writing

void TGsTextFile::Rewrite(const std::string& fileName) {
  Close();
  if (!fileName.empty()) fileName_ = fileName;
  // The temporary file lives beside its target, so the final rename stays
  // on one file system and replaces the target in one step.
  std::string folder = fileName_.empty() ? fs::temp_directory_path().string() : PathFolderOrCurrent(fileName_);
  std::error_code ec;
  fs::create_directories(folder, ec);
  int fd = -1;
  std::string temp;
  if (int error = SafeWriteCreate(fileName_.empty() ? JoinPath(folder, "txt") : fileName_, fd, temp))
    throw ETextFileError(SCouldNotCreateTempFile, {folder, ErrorText(error)});
  fd_ = fd;
  tempFileName_ = temp;
  state_ = State::kWriting;
  writeFailed_ = false;
  written_ = 0;
  outBuffer_.clear();
  WriteBom();
}

void TGsTextFile::RewriteStream(std::ostream& stream) {
  Close();
  out_ = &stream;
  state_ = State::kWriting;
  writeFailed_ = false;
  written_ = 0;
  WriteBom();
}

void TGsTextFile::WriteBom() {
  if (encoding_ == tffUtf8 && writeBomMode_ == 1) {
    Emit("\xEF\xBB\xBF");
  } else if ((encoding_ == tffUtf16Le || encoding_ == tffUtf16Be) && writeBomMode_ != 2) {
    EmitUnits(u"\uFEFF");
  }
}

void TGsTextFile::Emit(std::string_view bytes) {
  if (state_ != State::kWriting) throw ETextFileError(STextWriteError);
  if (bytes.empty()) return;
  written_ += static_cast<std::int64_t>(bytes.size());
  if (out_) {
    out_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!*out_) throw ETextFileError(STextWriteError);
    return;
  }
  outBuffer_.append(bytes);
  if (outBuffer_.size() >= kOutFlushSize) FlushOut();
}

void TGsTextFile::EmitUnits(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  const bool little = encoding_ != tffUtf16Be;
  for (char16_t u : units) {
    char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    bytes.push_back(little ? lo : hi);
    bytes.push_back(little ? hi : lo);
  }
  Emit(bytes);
}

void TGsTextFile::FlushOut() {
  if (int error = SafeWriteAll(fd_, outBuffer_, fileName_)) {
    writeFailed_ = true;
    outBuffer_.clear();
    throw ETextFileError(SCouldNotWriteTempFile, {tempFileName_, ErrorText(error)});
  }
  outBuffer_.clear();
}

void TGsTextFile::Write(std::u16string_view text) {
  if (text.empty()) return;
  switch (encoding_) {
    case tffAnsi:
      Emit(unicodeEscape_ ? UnicodeEscape(text, u"") : WideToAnsiCP(WideString(text), codePage_));
      break;
    case tffUtf8:
      Emit(WideToUtf8(text));
      break;
    case tffUtf16Le:
    case tffUtf16Be:
      EmitUnits(text);
      break;
  }
}

bool TGsTextFile::CanEncode(std::u16string_view text) const {
  if (encoding_ != tffAnsi || unicodeEscape_ || text.empty()) return true;
  const WideString wide(text);
  return AnsiToWideCP(WideToAnsiCP(wide, codePage_), codePage_) == wide;
}

void TGsTextFile::WriteLine(std::u16string_view text) {
  Write(text);
  WriteLineBreak();
}

void TGsTextFile::WriteLineFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  WriteLine(Format(format, args));
}

void TGsTextFile::WriteAnsi(std::string_view bytes) {
  if (encoding_ != tffAnsi) throw ETextFileError(SNotAnAnsiFile, {fileName_});
  Emit(bytes);
}

void TGsTextFile::WriteLineBreak() {
  char16_t units[2];
  std::size_t n = 0;
  if (lineBreakStyle_ == 0 || (lineBreakStyle_ & 2)) units[n++] = u'\r';
  if (lineBreakStyle_ == 0 || (lineBreakStyle_ & 1)) units[n++] = u'\n';
  if (encoding_ == tffUtf16Le || encoding_ == tffUtf16Be) {
    EmitUnits(std::u16string_view(units, n));
  } else {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>(units[i]));
    Emit(bytes);
  }
}

void TGsTextFile::RemoveTemp() {
  SafeWriteDiscard(fd_, tempFileName_);
  outBuffer_.clear();
}

// Replaces the target by the temporary file: read-only targets are refused,
// the old file is backed up when asked, and the new content is synced before
// it is renamed over the target. Every failure removes the temporary file and
// leaves the target as it was.
void TGsTextFile::CommitTemp() {
  try {
    if (!writeFailed_) FlushOut();
  } catch (...) {
    RemoveTemp();
    throw;
  }
  if (writeFailed_) {
    RemoveTemp();
    throw ETextFileError(SCouldNotWriteTempFile, {fileName_, ErrorText(EIO)});
  }
  struct stat st {};
  const bool exists = ::stat(fileName_.c_str(), &st) == 0;
  if (exists && IsReadOnlyTarget(st)) {
    RemoveTemp();
    throw ETextFileError(STargetIsReadOnly, {fileName_});
  }
  if (!backupExtension_.empty() && exists && S_ISREG(st.st_mode)) {
    // A failed backup does not stop the write; it never leaves a partial
    // copy in place of an older backup either.
    std::string old;
    if (ReadFileContents(fileName_, old) == 0) WriteFileAtomically(BackupFileName(fileName_, backupExtension_), old);
  }
  const std::string temp = tempFileName_;
  TSafeWriteStep step = swsNone;
  int error = SafeWriteCommit(fd_, tempFileName_, fileName_, TAtomicFile::kKeepMode, false, &step);
  if (step == swsReadOnly) throw ETextFileError(STargetIsReadOnly, {fileName_});
  // A failed close comes after the rename: the target has the new content.
  if (error && step != swsClose) throw ETextFileError(SCouldNotCopyTempFile, {temp, fileName_, ErrorText(error)});
  fileName_.clear();
}

void TGsTextFile::Close() {
  const State state = std::exchange(state_, State::kIdle);
  in_ = nullptr;
  ownedIn_.reset();
  bufLen_ = bufPos_ = 0;
  if (state != State::kWriting) return;
  if (out_) {
    std::ostream* out = std::exchange(out_, nullptr);
    out->flush();
    if (!*out) throw ETextFileError(STextWriteError);
    return;
  }
  if (fd_ < 0) return;
  if (fileName_.empty()) {
    // No target: the temporary file is the result; it stays for the caller.
    try {
      FlushOut();
    } catch (...) {
      RemoveTemp();
      throw;
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  CommitTemp();
}

bool TGsTextFile::Discard() {
  const State state = std::exchange(state_, State::kIdle);
  in_ = nullptr;
  ownedIn_.reset();
  bufLen_ = bufPos_ = 0;
  out_ = nullptr;
  outBuffer_.clear();
  if (state == State::kIdle) return false;
  const bool hadTemp = !tempFileName_.empty();
  const bool removed = SafeWriteDiscard(fd_, tempFileName_);
  return !hadTemp || removed;
}

std::int64_t TGsTextFile::GetPosition() const {
  if (state_ == State::kReading) return streamPos_ - static_cast<std::int64_t>(bufLen_ - bufPos_);
  if (state_ == State::kWriting) return written_;
  return 0;
}

int TGsTextFile::GetPercent() const {
  if (state_ != State::kReading) return 0;
  if (size_ < 0) return 0;
  if (size_ == 0) return 100;
  return static_cast<int>(GetPosition() * 100 / size_);
}

// ---------------------------------------------------------------------------
// Class functions

TGsTextFileFormat TGsTextFile::EncodingFromName(std::string_view name) {
  if (AsciiEqualsNoCase(name, "utf-8")) return tffUtf8;
  if (AsciiEqualsNoCase(name, "unicode")) return tffUtf16Le;
  if (AsciiEqualsNoCase(name, "unicodeFFFE")) return tffUtf16Be;
  return tffAnsi;
}

int TGsTextFile::DetectStreamBom(std::istream& stream) {
  unsigned char b[3] = {0, 0, 0};
  stream.read(reinterpret_cast<char*>(b), 3);
  std::streamsize n = stream.gcount();
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return 1;
  if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) return 2;
  if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) return 3;
  return 0;
}

int TGsTextFile::DetectFileBom(const std::string& fileName) {
  if (HasWildcards(fileName)) return 0;
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) return 0;
  std::ifstream stream(fileName, std::ios::binary);
  if (!stream.is_open()) return 0;
  return DetectStreamBom(stream);
}

bool TGsTextFile::IsUtf8File(const std::string& fileName) { return DetectFileBom(fileName) == 1; }

bool TGsTextFile::IsValidUtf8File(const std::string& fileName) {
  std::error_code ec;
  if (HasWildcards(fileName) || !fs::is_regular_file(fileName, ec)) return false;
  std::ifstream stream(fileName, std::ios::binary);
  if (!stream.is_open()) return false;
  // Checked a chunk at a time, so a large file is neither held whole nor
  // read through a character iterator; a sequence cut by the end of a
  // chunk is carried into the next one.
  // A chunk that stays in the processor's cache: larger ones read slower.
  std::vector<char> chunk(kBufferSize);
  std::size_t carried = 0;
  bool first = true;
  for (;;) {
    stream.read(chunk.data() + carried, static_cast<std::streamsize>(chunk.size() - carried));
    if (stream.bad()) return false;
    const auto got = static_cast<std::size_t>(stream.gcount());
    std::string_view view(chunk.data(), carried + got);
    if (first) {
      first = false;
      if (view.size() >= 3 && view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
      else if (view.size() >= 2 && (view.substr(0, 2) == "\xFF\xFE" || view.substr(0, 2) == "\xFE\xFF")) return false;
    }
    if (got == 0) return IsValidUtf8(view);
    // Back to the start of the last sequence, unless it is complete.
    std::size_t cut = view.size();
    for (std::size_t back = 1; back <= 3 && back <= view.size(); ++back) {
      const auto c = static_cast<unsigned char>(view[view.size() - back]);
      if ((c & 0xC0) == 0x80) continue;  // a continuation byte
      const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (length > back) cut = view.size() - back;
      break;
    }
    if (!AsciiBytes(view.substr(0, cut)) && !IsValidUtf8(view.substr(0, cut))) return false;
    carried = view.size() - cut;
    std::memmove(chunk.data(), view.data() + cut, carried);
  }
}

WideString TGsTextFile::ReadFirstLine(const std::string& fileName) {
  std::error_code ec;
  if (HasWildcards(fileName) || !fs::is_regular_file(fileName, ec)) return WideString();
  TGsTextFile file(fileName);
  WideString line;
  while (!file.Eof()) {
    file.ReadLine(0, line);
    if (!line.empty()) return line;
  }
  return WideString();
}

int TGsTextFile::CountLines(const std::string& fileName) {
  TGsTextFile file(fileName);
  int count = 0;
  WideString line;
  while (!file.Eof()) {
    file.ReadLine(0, line);
    ++count;
  }
  return count;
}

AnsiString TGsTextFile::UnicodeEscape(std::u16string_view text, std::u16string_view escapable) {
  static const char kHex[] = "0123456789abcdef";
  AnsiString out;
  out.reserve(text.size());
  for (char16_t c : text) {
    char escape = 0;
    switch (c) {
      case u'\\': escape = '\\'; break;
      case u'"': escape = '"'; break;
      case u'\'': escape = '\''; break;
      case 8: escape = 'b'; break;
      case 9: escape = 't'; break;
      case 10: escape = 'n'; break;
      case 12: escape = 'f'; break;
      case 13: escape = 'r'; break;
      default: break;
    }
    if (escape && escapable.find(c) != std::u16string_view::npos) {
      out.push_back('\\');
      out.push_back(escape);
    } else if (c > 0x7F) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace gs
