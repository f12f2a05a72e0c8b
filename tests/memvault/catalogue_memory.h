// Test support: a real memory filled from the system's German message
// catalogues (gettext .mo files under /usr/share/locale/de/LC_MESSAGES),
// one document a catalogue, English natives and their German translations.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "memvault/memory_fixture.h"
#include "platform/atomic_file.h"

namespace gs::memvault_test {

struct TCataloguePair {
  std::string native, translation;
};

// The singular messages of a .mo file with a translation (the header entry
// and plural forms left out); nothing for a file that is not one.
inline std::vector<TCataloguePair> ReadMoFile(const std::string& fileName) {
  std::vector<TCataloguePair> pairs;
  std::string bytes;
  if (ReadFileContents(fileName, bytes) != 0) return pairs;
  const ByteSpan data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  try {
    ByteReader r(data, fileName);
    if (r.ReadU32LE("magic") != 0x950412de) return pairs;
    r.ReadU32LE("revision");
    const std::uint32_t count = r.ReadU32LE("count");
    const std::uint32_t originals = r.ReadU32LE("originals"), translations = r.ReadU32LE("translations");
    auto text = [&](std::uint32_t table, std::uint32_t i) {
      const std::uint32_t length = r.U32LEAt(table + 8 * i, "length");
      const std::uint32_t offset = r.U32LEAt(table + 8 * i + 4, "offset");
      return r.Sub(offset, length, "text").ReadString(length, "text");
    };
    for (std::uint32_t i = 0; i < count && i < 100000; ++i) {
      std::string native = text(originals, i), translation = text(translations, i);
      if (native.empty() || translation.empty() || native.find('\0') != std::string::npos ||
          native.find('\x04') != std::string::npos || native.size() > 200)
        continue;
      pairs.push_back({std::move(native), std::move(translation)});
    }
  } catch (const EFormatError&) {
    pairs.clear();
  }
  return pairs;
}

inline std::vector<std::filesystem::path> GermanCatalogues() {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/usr/share/locale/de/LC_MESSAGES", ec))
    if (e.path().extension() == ".mo") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Fills the memory with up to perCatalogue messages of the first catalogues;
// the number of pairs stored.
inline int FillFromCatalogues(TMemoryFixture& memory, int catalogues, int perCatalogue) {
  int stored = 0;
  const TTmStatus statuses[] = {tmsTranslated, tmsQA, tmsReady, tmsInvalid};
  for (const auto& file : GermanCatalogues()) {
    if (catalogues-- <= 0) break;
    std::vector<TCataloguePair> pairs = ReadMoFile(file.string());
    if (pairs.empty()) {
      ++catalogues;
      continue;
    }
    auto document = memory.Document(Utf8ToWide(file.stem().string()));
    if (!document) continue;
    int n = 0;
    for (const auto& p : pairs) {
      if (n >= perCatalogue) break;
      memory.Tm().AddTranslation(Utf8ToWide(p.native), Utf8ToWide(p.translation), document.get(), "de",
                                 statuses[n % 4], -1);
      ++n;
      ++stored;
    }
  }
  return stored;
}

}  // namespace gs::memvault_test
