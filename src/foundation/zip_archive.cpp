/*
 * Packs inputs into a ZIP archive held in memory, and opens existing archives for checked reading,
 * with every libzip call going through ZipLibrary(). Opening an archive, from bytes or from a
 * file, runs ReadEntries, which fills entries_ and then settles limitReason_ once; LimitReason,
 * CheckLimits and ReadTo use that stored verdict. Read is ReadTo with a sink that collects the
 * pieces. Libzip failures leave as EZipError, while a password that does not fit comes back as a
 * result. ReadTo does not judge names, links or file types, so an unpacker has to call
 * UnsafeReason itself.
 */
#include "foundation/zip_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

#include "foundation/format_limits.h"
#include "foundation/scope_exit.h"
#include "platform/resource_string.h"
#include "platform/zip_library.h"

namespace gs {

namespace {

// The file-type bits of a Unix mode, as archives store it.
constexpr zip_uint32_t kUnixTypeMask = 0170000;
constexpr zip_uint32_t kUnixFile = 0100000;
constexpr zip_uint32_t kUnixLink = 0120000;
constexpr zip_uint32_t kUnixFolder = 0040000;

const ResourceString SZipError{"SZipError", u"Error creating the archive: %s"};
const ResourceString SZipReadError{"SZipReadError", u"The archive %s cannot be read: %s"};
const ResourceString SZipEntryError{"SZipEntryError", u"The entry %s of the archive %s cannot be read: %s"};
const ResourceString SZipNoAes{"SZipNoAes", u"This system's ZIP library cannot encrypt with AES-256"};
const ResourceString SZipTooLarge{"SZipTooLarge", u"The archive %s is refused: %s"};

// The bytes of an archive without entries (an end-of-central-directory
// record alone), which libzip does not write.
const std::string kEmptyZip("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

// Copies the text into a string, because libzip keeps it inside the error object and frees it with
// that object.
std::string ErrorText(zip_error_t* error) {
  const char* text = ZipLibrary().zip_error_strerror(error);
  return text ? text : "unknown error";
}

// Owns a zip_error_t, so that zip_error_fini also runs when an exception leaves the scope. The
// constructor with a code turns a bare libzip code, as zip_open and zip_fclose give it, into one
// that has a text.
class TZipError {
 public:
  TZipError() { ZipLibrary().zip_error_init(&error_); }
  explicit TZipError(int code) { ZipLibrary().zip_error_init_with_code(&error_, code); }
  ~TZipError() { ZipLibrary().zip_error_fini(&error_); }
  zip_error_t* Get() { return &error_; }
  std::string Text() { return ErrorText(&error_); }

 private:
  zip_error_t error_;
};

// Whether expanded bytes from compressed ones pass the ratio limit.
bool RatioAllowed(std::uint64_t expanded, std::uint64_t compressed) {
  // Small outputs pass whatever their ratio, an empty entry with no stored bytes included.
  if (expanded <= limits::kZipRatioFloor) return true;
  // The test for zero guards the division and refuses a large output said to come from no bytes.
  // The division rounds down: 1999 bytes from 10 count as 199 times.
  return compressed > 0 && expanded / compressed <= limits::kMaxZipRatio;
}

}  // namespace

// Sets up the entries first; their contents are read, compressed and encrypted only in zip_close,
// which writes into a memory buffer that is then copied out. The inputs must therefore stay
// unchanged until the close is done.
std::string BuildZipArchive(const std::vector<TZipInput>& inputs, const std::string& password,
                            const std::function<void(int percent)>& onPercent) {
  if (inputs.empty()) {
    if (onPercent) onPercent(100);
    return kEmptyZip;
  }
  // Asked before anything is allocated, so this way out has nothing to release. The 1 asks about
  // encrypting; ReadEntries passes 0 to ask about decrypting.
  if (!password.empty() && !ZipLibrary().zip_encryption_method_supported(ZIP_EM_AES_256, 1))
    throw EZipError(SZipNoAes, {});
  TZipError error;
  zip_source_t* buffer = ZipLibrary().zip_source_buffer_create(nullptr, 0, 0, error.Get());
  if (!buffer) throw EZipError(SZipError, {error.Text()});
  zip_t* archive = ZipLibrary().zip_open_from_source(buffer, ZIP_TRUNCATE, error.Get());
  if (!archive) {
    // A failed open leaves the source with the caller; a successful one hands it to the archive.
    ZipLibrary().zip_source_free(buffer);
    throw EZipError(SZipError, {error.Text()});
  }
  // The buffer outlives the archive: its bytes are the result.
  ZipLibrary().zip_source_keep(buffer);
  // Ends the build from any point where the archive is still open: zip_discard drops it without
  // writing, then the extra reference taken by zip_source_keep is released. It always throws, so
  // the code after a call to it can rely on success.
  auto fail = [&](const std::string& text) {
    ZipLibrary().zip_discard(archive);
    ZipLibrary().zip_source_free(buffer);
    throw EZipError(SZipError, {text});
  };
  for (const TZipInput& input : inputs) {
    // The last 0 for Bytes tells libzip not to free the memory, which stays the input's. For a
    // file, 0 and -1 mean from its start to its end.
    zip_source_t* source =
        input.SourceFile.empty()
            ? ZipLibrary().zip_source_buffer(archive, input.Bytes.data(), input.Bytes.size(), 0)
            : ZipLibrary().zip_source_file(archive, input.SourceFile.c_str(), 0, -1);
    if (!source) fail(ErrorText(ZipLibrary().zip_get_error(archive)));
    const zip_int64_t index = ZipLibrary().zip_file_add(archive, input.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // Only a successful zip_file_add takes over the source, so here it still has to be freed,
      // and before fail throws.
      ZipLibrary().zip_source_free(source);
      fail(ErrorText(ZipLibrary().zip_get_error(archive)));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (ZipLibrary().zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 6) != 0)
      fail(ErrorText(ZipLibrary().zip_get_error(archive)));
    if (input.ModificationTime > 0) ZipLibrary().zip_file_set_mtime(archive, at, input.ModificationTime, 0);
    if (!password.empty() && ZipLibrary().zip_file_set_encryption(archive, at, ZIP_EM_AES_256, password.c_str()) != 0)
      fail(ErrorText(ZipLibrary().zip_get_error(archive)));
  }
  if (onPercent) {
    // The 0.01 asks for a call at steps of one percent; a progress of 0.5 reaches the handler as
    // 50. The handler travels as a plain pointer to onPercent, which is valid because the calls
    // come during zip_close below.
    ZipLibrary().zip_register_progress_callback_with_state(
        archive, 0.01,
        [](zip_t*, double progress, void* handler) {
          (*static_cast<const std::function<void(int)>*>(handler))(static_cast<int>(progress * 100));
        },
        nullptr, const_cast<std::function<void(int)>*>(&onPercent));
  }
  // A failed zip_close leaves the archive open, so fail may still discard it. After a success the
  // archive is gone, and the ways out below release the buffer alone.
  if (ZipLibrary().zip_close(archive) != 0) fail(ErrorText(ZipLibrary().zip_get_error(archive)));

  std::string bytes;
  zip_stat_t stat;
  ZipLibrary().zip_stat_init(&stat);
  if (ZipLibrary().zip_source_stat(buffer, &stat) != 0 || ZipLibrary().zip_source_open(buffer) != 0) {
    // The text is taken before the buffer is freed, since the error belongs to the buffer.
    const std::string text = ErrorText(ZipLibrary().zip_source_error(buffer));
    ZipLibrary().zip_source_free(buffer);
    throw EZipError(SZipError, {text});
  }
  // The buffer now holds the finished archive, so its size is the size of the result and one read
  // fetches it all.
  bytes.resize(static_cast<std::size_t>(stat.size));
  const zip_int64_t read = ZipLibrary().zip_source_read(buffer, bytes.data(), bytes.size());
  ZipLibrary().zip_source_close(buffer);
  ZipLibrary().zip_source_free(buffer);
  // Tested after the buffer is closed and freed, so that throwing leaks nothing. A negative count
  // is a read error; a smaller one would leave zero bytes at the end of the result.
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) throw EZipError(SZipError, {"short read"});
  return bytes;
}

// Judges the name alone, as text, without touching the file system. The first rule broken gives
// the reason, and both slashes count as separators whatever the platform.
std::string UnsafeEntryReason(const std::string& name) {
  if (name.empty()) return "empty name";
  if (name[0] == '/' || name[0] == '\\') return "absolute name";
  // Any character before the colon is refused, not letters alone: "C:x" and "1:x" both end here.
  if (name.size() >= 2 && name[1] == ':') return "drive letter";
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return c == '\0' ? "NUL in name" : "control character in name";
  std::size_t start = 0;
  // Looks at each step between separators. "a/../b" gives "a" from 0 to 1, then ".." from 2 to 4,
  // and is refused; "a..b" and "..." are whole steps of their own and pass. Running up to start ==
  // size() covers an empty last step, as in "a/", which passes too.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return "'..' in name";
    if (name.compare(start, end - start, ".") == 0) return "'.' in name";
    start = end + 1;
  }
  return {};
}

// Holds the libzip handle. The reader changes nothing, so the handle is discarded rather than
// closed; as a member it is also released when a constructor throws after the open.
struct TZipArchiveReader::TArchive {
  zip_t* zip = nullptr;
  ~TArchive() {
    if (zip) ZipLibrary().zip_discard(zip);
  }
};

// The source made here refers to the bytes without copying them, so it is built on the member
// bytes_, not on the parameter, which has been moved from. bytes_ is declared before archive_ and
// so outlives the handle that reads it.
TZipArchiveReader::TZipArchiveReader(std::string bytes, const std::string& fileName)
    : bytes_(std::move(bytes)), fileName_(fileName), archiveSize_(bytes_.size()),
      archive_(std::make_unique<TArchive>()) {
  // An archive holds at least its end-of-central-directory record; libzip
  // would take empty bytes for an empty archive.
  if (bytes_.size() < kEmptyZip.size()) throw EZipError(SZipReadError, {fileName_, "not a ZIP archive"});
  TZipError error;
  zip_source_t* source = ZipLibrary().zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, error.Get());
  if (!source) throw EZipError(SZipReadError, {fileName_, error.Text()});
  archive_->zip = ZipLibrary().zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, error.Get());
  if (!archive_->zip) {
    // The archive takes the source over only when the open succeeds.
    ZipLibrary().zip_source_free(source);
    throw EZipError(SZipReadError, {fileName_, error.Text()});
  }
  ReadEntries();
}

// Used by OpenFile, which supplies the size. That size serves as the compressed side of the
// whole-archive ratio, since bytes_ stays empty here.
TZipArchiveReader::TZipArchiveReader(const std::string& fileName, std::uint64_t archiveSize)
    : fileName_(fileName), archiveSize_(archiveSize), archive_(std::make_unique<TArchive>()) {
  if (archiveSize < kEmptyZip.size()) throw EZipError(SZipReadError, {fileName_, "not a ZIP archive"});
  int code = 0;
  archive_->zip = ZipLibrary().zip_open(fileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive_->zip) throw EZipError(SZipReadError, {fileName_, TZipError(code).Text()});
  ReadEntries();
}

// Finds out the size and refuses anything but a regular file before libzip opens it.
std::unique_ptr<TZipArchiveReader> TZipArchiveReader::OpenFile(const std::string& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0)
    throw EZipError(SZipReadError, {fileName, std::string(std::strerror(errno))});
  if (!S_ISREG(info.st_mode)) throw EZipError(SZipReadError, {fileName, std::string(std::strerror(EISDIR))});
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<TZipArchiveReader>(
      new TZipArchiveReader(fileName, static_cast<std::uint64_t>(info.st_size)));
}

// Turns libzip's directory into entries_, in the same order, so that an index into entries_ is
// also the libzip index ReadTo uses. Nothing may be sorted or left out here.
void TZipArchiveReader::ReadEntries() {
  const zip_int64_t count = ZipLibrary().zip_get_num_entries(archive_->zip, 0);
  // The count is the archive's own; it is checked by LimitReason, but the
  // entry table itself is bounded here.
  if (count < 0 || static_cast<std::uint64_t>(count) > limits::kMaxZipEntries)
    throw EZipError(SZipTooLarge, {fileName_, "it holds " + std::to_string(count) + " entries; at most " +
                                                  std::to_string(limits::kMaxZipEntries) + " are unpacked"});
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    ZipLibrary().zip_stat_init(&stat);
    if (ZipLibrary().zip_stat_index(archive_->zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_NAME))
      throw EZipError(SZipReadError, {fileName_, ErrorText(ZipLibrary().zip_get_error(archive_->zip))});
    Entry entry;
    entry.Name = stat.name;
    // Fields that libzip does not mark as valid count as 0. An entry without a known size
    // therefore gets past the size limits, but ReadTo stops it at its first byte.
    entry.Size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.CompressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    entry.Encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    entry.Directory = !entry.Name.empty() && entry.Name.back() == '/';
    // A method that is not given does not make an entry unreadable. The 0 asks for the reading
    // direction: decompressing and decrypting.
    entry.Readable =
        (!(stat.valid & ZIP_STAT_COMP_METHOD) || ZipLibrary().zip_compression_method_supported(stat.comp_method, 0)) &&
        (!entry.Encrypted || ZipLibrary().zip_encryption_method_supported(stat.encryption_method, 0));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (ZipLibrary().zip_file_get_external_attributes(archive_->zip, static_cast<zip_uint64_t>(i), 0, &system,
                                                      &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // The upper half holds the Unix mode; its type bits say what it is.
      const zip_uint32_t type = (attributes >> 16) & kUnixTypeMask;
      // For example, a link with mode 0120777 is stored as attributes 0xA1FF0000; shifted by 16
      // and masked, it leaves 0120000.
      entry.Link = type == kUnixLink;
      if (type == kUnixFolder) entry.Directory = true;
      // A type of 0 means that the archiver stored none, which is not held against the entry.
      entry.Special = type != 0 && type != kUnixFile && type != kUnixFolder && type != kUnixLink;
    }
    entries_.push_back(std::move(entry));
  }
  // Has to come after the loop, as it judges the filled entries_.
  limitReason_ = FindLimitReason();
}

// Defined here because TArchive is complete only in this file, and unique_ptr needs the complete
// type to delete it.
TZipArchiveReader::~TZipArchiveReader() = default;

// The name is judged first, so a link with a bad name is reported for its name.
std::string TZipArchiveReader::UnsafeReason(const Entry& entry) {
  std::string reason = UnsafeEntryReason(entry.Name);
  if (reason.empty() && entry.Link) reason = "link";
  if (reason.empty() && entry.Special) reason = "special file";
  return reason;
}

std::string TZipArchiveReader::LimitReason() const { return limitReason_; }

// Checks each entry first and the sum afterwards, as many harmless entries can still be too much
// together. It works from declared sizes; ReadTo holds the data to them.
std::string TZipArchiveReader::FindLimitReason() const {
  if (entries_.size() > limits::kMaxZipEntries)
    return "it holds " + std::to_string(entries_.size()) + " entries; at most " +
           std::to_string(limits::kMaxZipEntries) + " are unpacked";
  std::uint64_t total = 0;
  for (const Entry& entry : entries_) {
    if (entry.Size > limits::kMaxZipEntrySize)
      return "its entry '" + entry.Name + "' expands to " + std::to_string(entry.Size) + " bytes; at most " +
             std::to_string(limits::kMaxZipEntrySize) + " are unpacked";
    if (!RatioAllowed(entry.Size, entry.CompressedSize))
      return "its entry '" + entry.Name + "' expands " + std::to_string(entry.CompressedSize ? entry.Size / entry.CompressedSize : entry.Size) +
             " times its compressed size; at most " + std::to_string(limits::kMaxZipRatio) + " times are unpacked";
    total += entry.Size;  // each at most kMaxZipEntrySize: no overflow in 200000 of them
  }
  // The division in the message below cannot be by zero: both constructors refuse an archive
  // smaller than an empty one, which has 22 bytes.
  if (total > limits::kMaxZipTotalSize)
    return "its entries expand to " + std::to_string(total) + " bytes; at most " +
           std::to_string(limits::kMaxZipTotalSize) + " are unpacked";
  // Against the archive's own size, so that entries sharing their
  // compressed bytes count once.
  if (!RatioAllowed(total, archiveSize_))
    return "it expands " + std::to_string(total / archiveSize_) + " times its size; at most " +
           std::to_string(limits::kMaxZipRatio) + " times are unpacked";
  return {};
}

void TZipArchiveReader::CheckLimits() const {
  const std::string reason = LimitReason();
  if (!reason.empty()) throw EZipError(SZipTooLarge, {fileName_, reason});
}

// Collects the pieces from ReadTo in memory. Pieces may arrive before a wrong password shows, so
// they are dropped again for that result.
TZipArchiveReader::TReadResult TZipArchiveReader::Read(int index, const std::string& password, std::string& bytes) {
  bytes.clear();
  const TReadResult result =
      ReadTo(index, password, [&bytes](const char* data, std::size_t size) { bytes.append(data, size); });
  if (result != rrOk) bytes.clear();
  return result;
}

// The sink may already have received data when the result is rrWrongPassword or an exception is
// raised; a caller that writes it out has to throw that output away. An index out of range raises
// std::out_of_range from at().
TZipArchiveReader::TReadResult TZipArchiveReader::ReadTo(int index, const std::string& password, const TSink& sink) {
  const Entry& entry = entries_.at(static_cast<std::size_t>(index));
  if (!limitReason_.empty()) throw EZipError(SZipTooLarge, {fileName_, limitReason_});
  const auto at = static_cast<zip_uint64_t>(index);
  // Checked here: libzip leaks when it fails to open an entry of an unknown
  // method.
  if (!entry.Readable)
    throw EZipError(SZipEntryError, {entry.Name, fileName_, "unsupported compression or encryption method"});
  if (entry.Encrypted && password.empty()) return rrWrongPassword;
  zip_file_t* file = entry.Encrypted ? ZipLibrary().zip_fopen_index_encrypted(archive_->zip, at, 0, password.c_str())
                                     : ZipLibrary().zip_fopen_index(archive_->zip, at, 0);
  if (!file) {
    zip_error_t* error = ZipLibrary().zip_get_error(archive_->zip);
    const int code = ZipLibrary().zip_error_code_zip(error);
    if (entry.Encrypted && (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD)) {
      // The error stays on the archive until it is cleared; the reader remains in use for another
      // try.
      ZipLibrary().zip_error_clear(archive_->zip);
      return rrWrongPassword;
    }
    throw EZipError(SZipEntryError, {entry.Name, fileName_, ErrorText(error)});
  }
  // Closed on every way out, a sink that raises included.
  bool open = true;
  // Filled in by the closer, whose result is needed after the loop. The flag beside it keeps
  // zip_fclose to a single call, however often the closer runs.
  int closed = 0;
  TGsScopeExit closer([&] {
    if (open) closed = ZipLibrary().zip_fclose(file);
    open = false;
  });
  std::uint64_t produced = 0;
  char chunk[65536];
  for (;;) {
    const zip_int64_t n = ZipLibrary().zip_fread(file, chunk, sizeof chunk);
    if (n < 0) {
      // Code and text are fetched while the file is open, since its error goes away with it.
      const int code = ZipLibrary().zip_error_code_zip(ZipLibrary().zip_file_get_error(file));
      const std::string text = ErrorText(ZipLibrary().zip_file_get_error(file));
      // The traditional cipher checks one byte of the password only; a
      // wrong one that passes it shows as a damaged entry.
      if (entry.Encrypted && (code == ZIP_ER_CRC || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_COMPRESSED_DATA))
        return rrWrongPassword;
      throw EZipError(SZipEntryError, {entry.Name, fileName_, text});
    }
    if (n == 0) break;
    // Counted and compared before the sink sees the piece, so the sink never gets more than the
    // declared size. With 100000 declared, pieces of 65536 and 34464 pass, and one more byte is
    // refused.
    produced += static_cast<std::uint64_t>(n);
    // The declared size was checked against the limits; more than it is a
    // lie (or a wrong password of the traditional cipher).
    if (produced > entry.Size) {
      if (entry.Encrypted) return rrWrongPassword;
      throw EZipError(SZipEntryError, {entry.Name, fileName_, "more data than the entry declares"});
    }
    sink(chunk, static_cast<std::size_t>(n));
  }
  // Run by hand here, not left to the end of the scope, because closing can report an error of its
  // own that decides the result.
  closer.Run();
  if (closed != 0) {
    if (entry.Encrypted && (closed == ZIP_ER_CRC || closed == ZIP_ER_WRONGPASSWD)) return rrWrongPassword;
    throw EZipError(SZipEntryError, {entry.Name, fileName_, TZipError(closed).Text()});
  }
  return rrOk;
}

// The limits are not checked, so an archive that ReadTo would refuse can still be listed. A line
// reads "0 a.txt size=5 encrypted=0 directory=0 link=0 unsafe=-".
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
