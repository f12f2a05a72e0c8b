/*
 * Creates and reads ZIP archives held in memory, with libzip reached through ZipLibrary().
 * BuildZipArchive turns named byte strings into one archive, optionally encrypted.
 * TZipArchiveReader lists the entries when constructed and decodes them one at a time in Read,
 * which reports a wrong password as a result so that callers can ask again, while other failures
 * are raised. Much of the care goes into ownership: libzip takes over a source only when a call
 * succeeds, so each failure path frees what is still held.
 */
#include "exchange/package/package_zip.h"

#include <zip.h>

#include "platform/resource_string.h"
#include "platform/unicode.h"
#include "platform/zip_library.h"

namespace gs {

namespace {

// The file-type bits of a Unix mode, as archives store it.
constexpr zip_uint32_t kUnixTypeMask = 0170000;
constexpr zip_uint32_t kUnixLink = 0120000;
constexpr zip_uint32_t kUnixFolder = 0040000;

const ResourceString SZipError{"SZipError", u"Error creating the package archive: %s"};
const ResourceString SZipReadError{"SZipReadError", u"The package %s cannot be read: %s"};
const ResourceString SZipEntryError{"SZipEntryError", u"The entry %s of the package %s cannot be read: %s"};
const ResourceString SZipNoAes{"SZipNoAes", u"This system's ZIP library cannot encrypt with AES-256"};

// The largest entry read into memory; a package entry is a project or a
// file of the developer, far below this.
constexpr std::uint64_t kMaxEntrySize = std::uint64_t(2) << 30;

// The bytes of an archive without entries (an end-of-central-directory
// record alone), which libzip does not write.
const std::string kEmptyZip("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

// Returns a copy, because libzip's text belongs to the error object. Call it before that object,
// or the archive or file it is part of, is released.
std::string ErrorText(zip_error_t* error) {
  const char* text = ZipLibrary().zip_error_strerror(error);
  return text ? text : "unknown error";
}

// Holds the error of calls made before there is an archive to ask, and releases its text on every
// way out, exceptions included.
class TZipError {
 public:
  TZipError() { ZipLibrary().zip_error_init(&error_); }
  ~TZipError() { ZipLibrary().zip_error_fini(&error_); }
  zip_error_t* Get() { return &error_; }
  std::string Text() { return ErrorText(&error_); }

 private:
  zip_error_t error_;
};

}  // namespace

std::string BuildZipArchive(const std::vector<TZipInput>& inputs, const std::string& password,
                            const std::function<void(int percent)>& onPercent) {
  // Handled before any encryption check, so a password plays no part here. Progress still reaches
  // 100 for the caller's display.
  if (inputs.empty()) {
    if (onPercent) onPercent(100);
    return kEmptyZip;
  }
  // Asked up front, so that a library without AES fails with a clear message before any work is
  // done.
  if (!password.empty() && !ZipLibrary().zip_encryption_method_supported(ZIP_EM_AES_256, 1))
    throw EPackageError(SZipNoAes, {});
  TZipError error;
  zip_source_t* buffer = ZipLibrary().zip_source_buffer_create(nullptr, 0, 0, error.Get());
  if (!buffer) throw EPackageError(SZipError, {error.Text()});
  zip_t* archive = ZipLibrary().zip_open_from_source(buffer, ZIP_TRUNCATE, error.Get());
  if (!archive) {
    // A failed open leaves the source with the caller, so it is freed here.
    ZipLibrary().zip_source_free(buffer);
    throw EPackageError(SZipError, {error.Text()});
  }
  // The buffer outlives the archive: its bytes are the result.
  ZipLibrary().zip_source_keep(buffer);
  // Always throws, so the code after a call to it is never reached. It drops both the archive's
  // reference and the one kept above. The text was copied beforehand, as the archive holding the
  // original goes away.
  auto fail = [&](const std::string& text) {
    ZipLibrary().zip_discard(archive);
    ZipLibrary().zip_source_free(buffer);
    throw EPackageError(SZipError, {text});
  };
  for (const TZipInput& input : inputs) {
    // The last argument 0 means the bytes are borrowed, not copied or freed. inputs must therefore
    // stay unchanged until zip_close, which is where they are read.
    zip_source_t* source = ZipLibrary().zip_source_buffer(archive, input.Bytes.data(), input.Bytes.size(), 0);
    if (!source) fail(ErrorText(ZipLibrary().zip_get_error(archive)));
    const zip_int64_t index = ZipLibrary().zip_file_add(archive, input.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive owns the source only after a successful add; until then it has to be freed
      // here.
      ZipLibrary().zip_source_free(source);
      fail(ErrorText(ZipLibrary().zip_get_error(archive)));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (ZipLibrary().zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 6) != 0)
      fail(ErrorText(ZipLibrary().zip_get_error(archive)));
    // Without a positive time the entry keeps libzip's own default.
    if (input.ModificationTime > 0) ZipLibrary().zip_file_set_mtime(archive, at, input.ModificationTime, 0);
    if (!password.empty() && ZipLibrary().zip_file_set_encryption(archive, at, ZIP_EM_AES_256, password.c_str()) != 0)
      fail(ErrorText(ZipLibrary().zip_get_error(archive)));
  }
  if (onPercent) {
    // Reports come during zip_close, in steps of about 0.01; a progress of 0.5 arrives as 50. The
    // handler is passed as a plain pointer since the C callback cannot capture, and the caller's
    // function object outlives the close.
    ZipLibrary().zip_register_progress_callback_with_state(
        archive, 0.01,
        [](zip_t*, double progress, void* handler) {
          (*static_cast<const std::function<void(int)>*>(handler))(static_cast<int>(progress * 100));
        },
        nullptr, const_cast<std::function<void(int)>*>(&onPercent));
  }
  // Compression, encryption and writing all happen here. On failure the archive still exists and
  // must be discarded; on success it is gone and only the buffer is left to free.
  if (ZipLibrary().zip_close(archive) != 0) fail(ErrorText(ZipLibrary().zip_get_error(archive)));

  std::string bytes;
  zip_stat_t stat;
  ZipLibrary().zip_stat_init(&stat);
  if (ZipLibrary().zip_source_stat(buffer, &stat) != 0 || ZipLibrary().zip_source_open(buffer) != 0) {
    // The text is copied before the buffer that owns the error is freed.
    const std::string text = ErrorText(ZipLibrary().zip_source_error(buffer));
    ZipLibrary().zip_source_free(buffer);
    throw EPackageError(SZipError, {text});
  }
  bytes.resize(static_cast<std::size_t>(stat.size));
  const zip_int64_t read = ZipLibrary().zip_source_read(buffer, bytes.data(), bytes.size());
  ZipLibrary().zip_source_close(buffer);
  ZipLibrary().zip_source_free(buffer);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) throw EPackageError(SZipError, {"short read"});
  return bytes;
}

// An empty result means no objection to the name. Both kinds of slash count as separators,
// whatever the system.
std::string UnsafeEntryReason(const std::string& name) {
  if (name.empty()) return "empty name";
  if (name[0] == '/' || name[0] == '\\') return "absolute name";
  if (name.size() >= 2 && name[1] == ':') return "drive letter";
  if (name.find('\0') != std::string::npos) return "NUL in name";
  std::size_t start = 0;
  // Whole segments are compared: "a/../b" gives "a", then "..", and is refused, while "a..b" is a
  // single segment and passes. The bound includes the end, so a trailing slash just yields one
  // empty last segment.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return "'..' in name";
    start = end + 1;
  }
  return {};
}

// Discards instead of closing, as nothing is ever written back. Because it is a member, it is also
// cleaned up when the reader's constructor throws; zip is null if the open failed.
struct TZipArchiveReader::TArchive {
  zip_t* zip = nullptr;
  ~TArchive() {
    if (zip) ZipLibrary().zip_discard(zip);
  }
};

TZipArchiveReader::TZipArchiveReader(std::string bytes, const std::string& fileName)
    : bytes_(std::move(bytes)), fileName_(fileName), archive_(std::make_unique<TArchive>()) {
  // An archive holds at least its end-of-central-directory record; libzip
  // would take empty bytes for an empty archive.
  if (bytes_.size() < kEmptyZip.size()) throw EPackageError(SZipReadError, {fileName_, "not a ZIP archive"});
  TZipError error;
  // libzip reads straight from bytes_, so that string must not change or go away while the archive
  // is open.
  zip_source_t* source = ZipLibrary().zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, error.Get());
  if (!source) throw EPackageError(SZipReadError, {fileName_, error.Text()});
  // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse one that
  // contradicts itself.
  archive_->zip = ZipLibrary().zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, error.Get());
  if (!archive_->zip) {
    ZipLibrary().zip_source_free(source);
    throw EPackageError(SZipReadError, {fileName_, error.Text()});
  }
  const zip_int64_t count = ZipLibrary().zip_get_num_entries(archive_->zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    ZipLibrary().zip_stat_init(&stat);
    if (ZipLibrary().zip_stat_index(archive_->zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_NAME))
      throw EPackageError(SZipReadError, {fileName_, ErrorText(ZipLibrary().zip_get_error(archive_->zip))});
    Entry entry;
    entry.Name = stat.name;
    // An unstated size is listed as 0, so it is no proof of an empty entry; Read counts the real
    // bytes.
    entry.Size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.Encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    entry.Directory = !entry.Name.empty() && entry.Name.back() == '/';
    // A missing compression method is not held against the entry. The encryption method is only
    // asked about for encrypted entries.
    entry.Readable =
        (!(stat.valid & ZIP_STAT_COMP_METHOD) || ZipLibrary().zip_compression_method_supported(stat.comp_method, 0)) &&
        (!entry.Encrypted || ZipLibrary().zip_encryption_method_supported(stat.encryption_method, 0));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (ZipLibrary().zip_file_get_external_attributes(archive_->zip, static_cast<zip_uint64_t>(i), 0, &system,
                                                      &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // The upper half holds the Unix mode; its type bits say link or folder.
      const zip_uint32_t type = (attributes >> 16) & kUnixTypeMask;
      // Example: attributes 0xA1FF0000 shifted by 16 give octal 120777; the mask leaves 0120000, a
      // link.
      entry.Link = type == kUnixLink;
      if (type == kUnixFolder) entry.Directory = true;
    }
    entries_.push_back(std::move(entry));
  }
}

// Defined here, where TArchive is complete, as the unique_ptr holding it needs the full type to
// delete it.
TZipArchiveReader::~TZipArchiveReader() = default;

// Use bytes only after rrOk: a failure may leave the previous content or part of the entry in it.
// An index out of range raises std::out_of_range.
TZipArchiveReader::TReadResult TZipArchiveReader::Read(int index, const std::string& password, std::string& bytes) {
  const Entry& entry = entries_.at(static_cast<std::size_t>(index));
  // Refuses by the stated size before decoding; the loop below checks again against what really
  // comes out.
  if (entry.Size > kMaxEntrySize) throw EPackageError(SZipEntryError, {entry.Name, fileName_, "too large"});
  const auto at = static_cast<zip_uint64_t>(index);
  // Checked here: libzip leaks when it fails to open an entry of an unknown
  // method.
  if (!entry.Readable)
    throw EPackageError(SZipEntryError, {entry.Name, fileName_, "unsupported compression or encryption method"});
  // Lets a caller start with no password and ask only when an entry turns out to need one.
  if (entry.Encrypted && password.empty()) return rrWrongPassword;
  zip_file_t* file = entry.Encrypted ? ZipLibrary().zip_fopen_index_encrypted(archive_->zip, at, 0, password.c_str())
                                     : ZipLibrary().zip_fopen_index(archive_->zip, at, 0);
  if (!file) {
    zip_error_t* error = ZipLibrary().zip_get_error(archive_->zip);
    const int code = ZipLibrary().zip_error_code_zip(error);
    if (entry.Encrypted && (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD)) {
      // Clears the archive's error so the next attempt does not start with the old one.
      ZipLibrary().zip_error_clear(archive_->zip);
      return rrWrongPassword;
    }
    throw EPackageError(SZipEntryError, {entry.Name, fileName_, ErrorText(error)});
  }
  bytes.clear();
  char chunk[65536];
  for (;;) {
    const zip_int64_t n = ZipLibrary().zip_fread(file, chunk, sizeof chunk);
    if (n < 0) {
      // Code and text are taken before zip_fclose, which releases the file and its error.
      const int code = ZipLibrary().zip_error_code_zip(ZipLibrary().zip_file_get_error(file));
      const std::string text = ErrorText(ZipLibrary().zip_file_get_error(file));
      ZipLibrary().zip_fclose(file);
      // The traditional cipher checks one byte of the password only; a
      // wrong one that passes it shows as a damaged entry.
      if (entry.Encrypted && (code == ZIP_ER_CRC || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_COMPRESSED_DATA))
        return rrWrongPassword;
      throw EPackageError(SZipEntryError, {entry.Name, fileName_, text});
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxEntrySize) {
      ZipLibrary().zip_fclose(file);
      throw EPackageError(SZipEntryError, {entry.Name, fileName_, "too large"});
    }
  }
  const int closed = ZipLibrary().zip_fclose(file);
  if (closed != 0) {
    // Some errors show up only at closing. For an encrypted entry a checksum mismatch is again
    // read as a wrong password, so the caller can ask once more.
    if (entry.Encrypted && (closed == ZIP_ER_CRC || closed == ZIP_ER_WRONGPASSWD)) return rrWrongPassword;
    throw EPackageError(SZipEntryError, {entry.Name, fileName_, ZipLibrary().zip_strerror(archive_->zip)});
  }
  return rrOk;
}

// Gives one line per entry, such as "0 res/a.txt size=12 encrypted=0 directory=0 link=0 unsafe=-".
// The last field judges the name alone; a link shows only in its own field. Bytes that do not open
// as an archive raise EPackageError.
std::string DumpZipArchive(const std::string& bytes) {
  TZipArchiveReader reader(bytes);
  std::string out;
  for (std::size_t i = 0; i < reader.Entries().size(); ++i) {
    const TZipArchiveReader::Entry& e = reader.Entries()[i];
    const std::string reason = UnsafeEntryReason(e.Name);
    out += std::to_string(i) + " " + e.Name + " size=" + std::to_string(e.Size) +
           " encrypted=" + (e.Encrypted ? "1" : "0") + " directory=" + (e.Directory ? "1" : "0") +
           " link=" + (e.Link ? "1" : "0") + " unsafe=" + (reason.empty() ? "-" : reason) + "\n";
  }
  return out;
}

}  // namespace gs
