// ZIP archives through libzip, the one way the system reads and writes them
// (translator packages, Java archives): an archive built in memory (deflate
// level 6, AES-256 when a password is given), and an archive read from bytes
// or from a file, whose entries are checked before anything is written (one
// entry-name check, one set of size limits from foundation/format_limits.h)
// and read with a password (AES or the traditional ZIP cipher of older
// archives). An entry never yields more than the size it declares.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/exception.h"

namespace gs {

// A failure of the archiver, a malformed archive or one over the limits.
class EZipError : public Exception {
 public:
  using Exception::Exception;
};

struct TZipInput {
  std::string Name;   // the entry name (UTF-8)
  std::string Bytes;  // the content, unless SourceFile is set
  std::time_t ModificationTime = 0;  // 0: now, or the source file's time
  // A file whose content is read while the archive is built, so that large
  // folders are not held in memory twice.
  std::string SourceFile{};
};

// The bytes of a new archive holding the inputs in order. OnPercent receives
// the archiver's overall percent (0-100) while it compresses.
std::string BuildZipArchive(const std::vector<TZipInput>& inputs, const std::string& password,
                            const std::function<void(int percent)>& onPercent = {});

// Why an entry name is refused: empty when it stays inside the folder it is
// unpacked to (relative, '/' or '\' separators, no "." or ".." step, no drive
// letter, no control character).
std::string UnsafeEntryReason(const std::string& name);

class TZipArchiveReader {
 public:
  struct Entry {
    std::string Name;
    std::uint64_t Size = 0;            // as unpacked, as the archive declares it
    std::uint64_t CompressedSize = 0;  // as stored
    bool Encrypted = false;
    bool Directory = false;
    bool Link = false;     // a symbolic link stored by a Unix archiver
    bool Special = false;  // another Unix file type than file, folder or link
    // Compressed and enciphered with methods this library can undo.
    bool Readable = true;
  };
  enum TReadResult { rrOk, rrWrongPassword };
  using TSink = std::function<void(const char* bytes, std::size_t size)>;

  // Raises EZipError when the bytes are no ZIP archive.
  explicit TZipArchiveReader(std::string bytes, const std::string& fileName = std::string());
  // An archive file, read where it lies. Raises EZipError when it cannot be
  // opened or is no ZIP archive.
  static std::unique_ptr<TZipArchiveReader> OpenFile(const std::string& fileName);
  ~TZipArchiveReader();
  TZipArchiveReader(const TZipArchiveReader&) = delete;
  TZipArchiveReader& operator=(const TZipArchiveReader&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }

  // Why an entry may not be unpacked (its name, a link, a special file);
  // empty when it may.
  static std::string UnsafeReason(const Entry& entry);
  // Why the archive as a whole is refused: too many entries, an entry or
  // the total too large, or an expansion far beyond its compressed size.
  // Empty when it may be unpacked.
  std::string LimitReason() const;
  // Raises EZipError naming the archive and the reason of LimitReason.
  void CheckLimits() const;

  // The content of an entry (the password is ignored for an entry that is
  // not encrypted). Raises EZipError for a damaged entry, and for every
  // entry of an archive over the limits.
  TReadResult Read(int index, const std::string& password, std::string& bytes);
  // The same, the content handed to Sink piece by piece (nothing is held).
  TReadResult ReadTo(int index, const std::string& password, const TSink& sink);

 private:
  TZipArchiveReader(const std::string& fileName, std::uint64_t archiveSize);
  void ReadEntries();
  std::string FindLimitReason() const;

  std::string bytes_;
  std::string fileName_;
  std::uint64_t archiveSize_ = 0;
  struct TArchive;
  std::unique_ptr<TArchive> archive_;
  std::vector<Entry> entries_;
  std::string limitReason_;
};

// A stable line per entry of an archive: index, name, size and the flags
// an unpacker decides by ("unsafe=" names why its name would be refused).
std::string DumpZipArchive(const std::string& bytes);

}  // namespace gs
