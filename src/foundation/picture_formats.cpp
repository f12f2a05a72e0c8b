/*
 * Keeps a table of graphic classes keyed by file extension and loads picture files through it. The
 * table is one object shared by the whole process, and each function that touches it does so under
 * its lock. LoadPictureFile asks the table first and turns to recognition by first bytes only for
 * an unregistered extension.
 */
#include "foundation/picture_formats.h"

#include <filesystem>
#include <mutex>

#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/rgx_image.h"
#include "foundation/rgx_strings.h"
#include "foundation/system_info.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"

namespace gs {

namespace {

// Built inside the first FormatTable call, so the RGX description is loaded at that moment and
// kept as it was then.
struct TPictureFormatTable {
  TPictureFormatTable() {
    Formats.push_back({"rgx", LoadResString(SRgxDescription), [] { return std::make_unique<TRgxImage>(); }});
  }
  std::mutex Lock;
  std::vector<TPictureFileFormat> Formats;
};

TPictureFormatTable& FormatTable() {
  static TPictureFormatTable table;
  return table;
}

// "a.RGX" gives "RGX": case is kept, since the table lookups ignore it. A name without an
// extension gives an empty string.
std::string ExtensionOf(const std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  return ext;
}

}  // namespace

void RegisterPictureFileFormat(TPictureFileFormat format) {
  TPictureFormatTable& table = FormatTable();
  std::lock_guard<std::mutex> lock(table.Lock);
  for (TPictureFileFormat& f : table.Formats) {
    if (SameAsciiText(f.Extension, format.Extension)) {
      // Overwriting in place keeps the format's position in the list and leaves one entry per
      // extension.
      f = std::move(format);
      return;
    }
  }
  table.Formats.push_back(std::move(format));
}

void UnregisterPictureFileFormat(std::string_view extension) {
  TPictureFormatTable& table = FormatTable();
  std::lock_guard<std::mutex> lock(table.Lock);
  std::erase_if(table.Formats, [&](const TPictureFileFormat& f) { return SameAsciiText(f.Extension, extension); });
}

const TPictureFileFormat* FindPictureFileFormat(std::string_view extension) {
  TPictureFormatTable& table = FormatTable();
  std::lock_guard<std::mutex> lock(table.Lock);
  for (const TPictureFileFormat& f : table.Formats)
    if (SameAsciiText(f.Extension, extension)) return &f;
  return nullptr;
}

std::vector<TPictureFileFormat> PictureFileFormats() {
  TPictureFormatTable& table = FormatTable();
  std::lock_guard<std::mutex> lock(table.Lock);
  // The copy is made under the lock, so a caller can walk it while others register formats.
  return table.Formats;
}

bool LoadPictureFile(TGsPicture& picture, const std::string& fileName) {
  const TPictureFileFormat* format = FindPictureFileFormat(ExtensionOf(fileName));
  if (!format) return picture.LoadFromFile(fileName);
  std::string bytes;
  if (const int error = ReadFileContents(fileName, bytes); error != 0) {
    throw EInOutError(SCannotOpenFile, {fileName, SystemErrorMessage(error)});
  }
  std::unique_ptr<TGraphic> graphic = format->Create();
  graphic->LoadFromBytes(std::move(bytes), fileName);
  // Set only after the bytes have loaded, because LoadFromBytes can throw and the picture must
  // then keep its old graphic.
  picture.SetGraphic(std::move(graphic));
  return true;
}

}  // namespace gs
