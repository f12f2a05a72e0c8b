/*
 * Feeds arbitrary bytes through the package reading path, from archive extraction to decoding each
 * entry, in memory only. Package and format errors are an expected outcome and end the run
 * normally; other exceptions escape to the caller.
 */
#include "exchange/package/package_expander.h"
#include "exchange/package/package_zip.h"
#include "foundation/byte_reader.h"

namespace gs {

int FuzzPackageReader(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const std::string archive = PackageArchiveOf(bytes, "fuzz.gpk");
    if (archive.empty()) return 0;
    TZipArchiveReader reader(archive, "fuzz.gpk");
    DumpZipArchive(archive);
    // What an unpacker does first; an archive over the limits is refused.
    for (const TZipArchiveReader::Entry& entry : reader.Entries()) TZipArchiveReader::UnsafeReason(entry);
    reader.CheckLimits();
    std::string content;
    for (int i = 0; i < static_cast<int>(reader.Entries().size()); ++i) {
      // Caught per entry, so one that cannot be decoded does not keep the later ones from being
      // tried.
      try {
        reader.Read(i, "pw", content);
      } catch (const EPackageError&) {
      }
    }
  } catch (const EPackageError&) {
  } catch (const EFormatError&) {
  }
  return 0;
}

}  // namespace gs
