// The ZIP archives of translator packages, through libzip: an archive built
// in memory (deflate level 6, entries under the names given, AES-256 when a
// password is given) and an archive read from bytes, whose entries can be
// checked before anything is written and read with a password (AES or the
// traditional ZIP cipher of older packages).
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/exception.h"

namespace gs {

// A failure of the archiver or a malformed archive.
class EPackageError : public Exception {
 public:
  using Exception::Exception;
};

struct TZipInput {
  std::string Name;   // the entry name (UTF-8)
  std::string Bytes;  // the content
  std::time_t ModificationTime = 0;
};

// The bytes of a new archive holding the inputs in order. OnPercent receives
// the archiver's overall percent (0-100) while it compresses.
std::string BuildZipArchive(const std::vector<TZipInput>& inputs, const std::string& password,
                            const std::function<void(int percent)>& onPercent = {});

// Why an entry name is refused: empty when it may be extracted (a relative
// name without "..", drive letters or an absolute start, either slash).
std::string UnsafeEntryReason(const std::string& name);

class TZipArchiveReader {
 public:
  struct Entry {
    std::string Name;
    std::uint64_t Size = 0;
    bool Encrypted = false;
    bool Directory = false;
    bool Link = false;  // a symbolic link stored by a Unix archiver
    // Compressed and enciphered with methods this library can undo.
    bool Readable = true;
  };
  enum TReadResult { rrOk, rrWrongPassword };

  // Raises EPackageError when the bytes are no ZIP archive.
  explicit TZipArchiveReader(std::string bytes, const std::string& fileName = std::string());
  ~TZipArchiveReader();
  TZipArchiveReader(const TZipArchiveReader&) = delete;
  TZipArchiveReader& operator=(const TZipArchiveReader&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  // The content of an entry (the password is ignored for an entry that is
  // not encrypted). Raises EPackageError for a damaged entry.
  TReadResult Read(int index, const std::string& password, std::string& bytes);

 private:
  struct TArchive;
  std::string bytes_;
  std::string fileName_;
  std::unique_ptr<TArchive> archive_;
  std::vector<Entry> entries_;
};

// A stable line per entry of an archive: index, name, size and the flags
// the expander decides by ("unsafe=" names why it would be refused).
std::string DumpZipArchive(const std::string& bytes);

// The fuzz entry point of the package reader: any bytes as a package,
// every entry checked and read. A malformed input ends in EPackageError or
// EFormatError, nothing else.
int FuzzPackageReader(const std::uint8_t* data, std::size_t size);

}  // namespace gs
