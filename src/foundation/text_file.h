// The one class through which the system reads and writes text files: lines
// as UTF-16 from an ANSI code page, UTF-8 or UTF-16 (either byte order), with
// the byte order mark recognised; output in the same encodings, optionally
// with \uXXXX escapes. A writer never touches its target before Close: the
// text goes to a temporary file in the target's own folder, which is synced
// and renamed over the target, after an optional '~' backup of the old file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/code_pages.h"
#include "foundation/resources/embedded_resources.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/text_types.h"

namespace gs {

enum TGsTextFileFormat : std::uint8_t { tffAnsi = 0, tffUtf8 = 1, tffUtf16Le = 2, tffUtf16Be = 3 };

// "Ansi", "UTF-8", "UTF-16, little endian", "UTF-16, big endian".
WideString TextFileFormatName(TGsTextFileFormat format);

// A failed open, read or write of a text file.
class ETextFileError : public Exception {
 public:
  using Exception::Exception;
};

// The first CR or LF in [p, end), or end; many bytes are compared at a time.
const char* FindTextLineBreak(const char* p, const char* end);

class TGsTextFile {
 public:
  TGsTextFile();
  // Opens the file for reading.
  explicit TGsTextFile(const std::string& fileName);
  // Commits a writer, like Close; an error of that commit cannot leave a
  // destructor, so call Close yourself to see it (the temporary file is
  // removed either way).
  ~TGsTextFile();
  TGsTextFile(const TGsTextFile&) = delete;
  TGsTextFile& operator=(const TGsTextFile&) = delete;

  // --- settings --------------------------------------------------------
  const std::string& FileName() const { return fileName_; }
  const std::string& TempFileName() const { return tempFileName_; }

  TGsTextFileFormat Encoding() const { return encoding_; }
  // Clears UnicodeEscape and sets the family to match.
  void SetEncoding(TGsTextFileFormat format);
  std::uint32_t CodePage() const { return codePage_; }
  // tffAnsi with that code page (0: the system ANSI page).
  void SetCodePage(std::uint32_t codePage);
  TGsEncodingFamily EncodingFamily() const { return family_; }
  // "utf-8", "UTF-16" or the code page's charset name ('' when unknown).
  WideString GetEncodingName() const;
  // Unknown names leave the encoding unchanged.
  void SetEncodingName(const AnsiString& name);
  void SetEncodingName(std::u16string_view name);
  bool IsLittleEndian() const { return encoding_ != tffUtf16Be; }

  bool UnicodeEscape() const { return unicodeEscape_; }
  void SetUnicodeEscape(bool on) { unicodeEscape_ = on; }
  // 1: a byte order mark is written for UTF-8 and UTF-16; 2: none.
  int WriteBomMode() const { return writeBomMode_; }
  void SetWriteBom(bool writeBom) { writeBomMode_ = writeBom ? 1 : 2; }
  bool KeepLineBreaks() const { return keepLineBreaks_; }
  void SetKeepLineBreaks(bool keep) { keepLineBreaks_ = keep; }
  // Bit 0: a line feed was read, bit 1: a carriage return was read.
  int LineBreakStyle() const { return lineBreakStyle_; }
  void SetLineBreakStyle(int style) { lineBreakStyle_ = style & 3; }
  bool BomFound() const { return bomFound_; }

  // Extension of the backup made on Close ('' = none): the extension of
  // fileName with its '.' replaced by '~' («a.txt» gives «~txt»), or '~'
  // followed by def when fileName has no extension.
  void SetBackupExtension(const std::string& fileName, const std::string& def);
  void SetBackupExtensionText(const std::string& extension) { backupExtension_ = extension; }
  const std::string& BackupExtension() const { return backupExtension_; }
  // The name the backup of target gets: «data.xml» with «~xml» -> «data.~xml».
  static std::string BackupFileName(const std::string& target, const std::string& backupExtension);

  // --- reading ---------------------------------------------------------
  void Open(const std::string& fileName);
  // A resource of the program's own module (or of the module given).
  void OpenResource(const std::string& name, const std::string& type,
                    const TResourceModule& module = ProgramModule());
  // Reads from the stream's current position.
  void OpenStream(std::istream& stream);
  void OpenStream(std::unique_ptr<std::istream> stream);
  bool Eof();
  // The next line; delimiter 0 splits at line breaks, another character
  // ends a line in front of its next occurrence (see the .cpp).
  void ReadLine(WideChar delimiter, WideString& text);
  WideString ReadLine(WideChar delimiter = 0);

  // --- writing ---------------------------------------------------------
  // Close, then write to a new temporary file that replaces fileName (or the
  // name remembered) on Close. Missing folders of the target are created.
  void Rewrite(const std::string& fileName = std::string());
  // Close, then write to the stream (not owned).
  void RewriteStream(std::ostream& stream);
  void Write(std::u16string_view text);
  void WriteLine(std::u16string_view text);
  void WriteLineFmt(std::u16string_view format, std::initializer_list<FormatArg> args);
  // The bytes unchanged; only for tffAnsi files.
  void WriteAnsi(std::string_view bytes);
  void WriteLineBreak();
  // Whether Write would put exactly this text into the file, so that reading
  // it back in the same encoding gives the text again (a code page lacks most
  // characters; UTF-8, UTF-16 and \u escapes hold every one).
  bool CanEncode(std::u16string_view text) const;
  // CR LF when LineBreakStyle is 0 or 3, LF when 1, CR when 2.
  WideString GetLineBreak() const;

  // --- both --------------------------------------------------------------
  // Finishes reading or writing; a writer commits its temporary file.
  void Close();
  // Drops a writer's output: the target stays as it was. True when a stream
  // was open and the temporary file (if any) could be deleted.
  bool Discard();
  std::int64_t GetPosition() const;
  // Position x 100 div size; 100 for an empty input.
  int GetPercent() const;

  // --- class functions ---------------------------------------------------
  // tffUtf8 for "utf-8", tffUtf16Le for "unicode", tffUtf16Be for
  // "unicodeFFFE" (case-insensitive), else tffAnsi.
  static TGsTextFileFormat EncodingFromName(std::string_view name);
  // 1 UTF-8, 2 UTF-16 LE, 3 UTF-16 BE, 0 none. Reads up to three bytes.
  static int DetectStreamBom(std::istream& stream);
  static int DetectFileBom(const std::string& fileName);
  static bool IsUtf8File(const std::string& fileName);
  // Whether the bytes of the file after a UTF-8 mark (if any) are valid
  // UTF-8 throughout; false for a missing file or one with a UTF-16 mark.
  static bool IsValidUtf8File(const std::string& fileName);
  static WideString ReadFirstLine(const std::string& fileName);
  static int CountLines(const std::string& fileName);
  // Java-style escapes: the characters of escapable among \ " ' BS TAB LF FF
  // CR as backslash sequences, every character above U+007F as \uXXXX.
  static AnsiString UnicodeEscape(std::u16string_view text, std::u16string_view escapable);

 private:
  enum class State { kIdle, kReading, kWriting };

  void StartReading();
  bool Fill();
  bool NextUnit(std::uint32_t& unit);
  bool PeekUnit(std::uint32_t& unit);
  WideString Decode(const std::string& bytes) const;
  void DecodeLine(std::string_view bytes, WideString& text) const;
  void ReadByteLine(WideString& text);
  void WriteBom();
  void Emit(std::string_view bytes);
  void EmitUnits(std::u16string_view units);
  void FlushOut();
  void CommitTemp();
  void RemoveTemp();

  std::string fileName_;
  std::string tempFileName_;
  std::string backupExtension_;
  TGsTextFileFormat encoding_ = tffAnsi;
  std::uint32_t codePage_ = 0;
  TGsEncodingFamily family_;
  bool unicodeEscape_ = false;
  int writeBomMode_ = 1;
  bool keepLineBreaks_ = false;
  int lineBreakStyle_ = 0;
  bool bomFound_ = false;

  State state_ = State::kIdle;
  // Reading.
  std::istream* in_ = nullptr;
  std::unique_ptr<std::istream> ownedIn_;
  std::int64_t size_ = 0;
  std::int64_t streamPos_ = 0;  // absolute position after the buffered bytes
  bool firstFill_ = true;
  std::vector<char> buffer_;
  std::size_t bufLen_ = 0, bufPos_ = 0;
  // Writing.
  std::ostream* out_ = nullptr;
  int fd_ = -1;
  bool writeFailed_ = false;
  std::string outBuffer_;
  std::int64_t written_ = 0;
};

}  // namespace gs
