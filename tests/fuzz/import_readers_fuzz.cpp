// The readers of import sources: Gsd dictionaries, CSV glossaries and
// translation repositories (with the completeness check of XML sources).
// The first byte picks the reader, the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "exchange/import/import_files.h"

namespace {

// Returns the path of a new file holding the bytes, or an empty string if none could be created;
// the caller must unlink it. mkstemp fills in the XXXXXX inside the string's own buffer.
std::string TempFile(const std::string& bytes) {
  const char* base = std::getenv("GS_TEST_TMP");
  std::string path = std::string(base ? base : "/tmp") + "/import_readers_fuzz_XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return {};
  ::close(fd);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    // The same byte also sets reader options: 7 gives 7 % 3 = 1, the CSV reader, with separator
    // mode (7 >> 2) & 3 = 1.
    switch (mode % 3) {
      case 0: {
        gs::TGsGsdFile gsd;
        gsd.OpenBytes(bytes, "fuzz.gsd");
        gsd.SeekLanguages();
        std::vector<std::uint32_t> pages;
        for (int i = 0; i < gsd.LanguageCount(); ++i) pages.push_back(gsd.ReadLanguage().GetCodePage());
        // Texts are read in file order: the first language, the extras, then the remaining
        // languages. Without a language there is no pages[0], so the loop is skipped.
        for (int e = 0; e < gsd.EntryCount() && !pages.empty(); ++e) {
          gsd.ReadText(pages[0]);
          gsd.SkipExtras();
          for (std::size_t i = 1; i < pages.size(); ++i) gsd.ReadText(pages[i]);
        }
        break;
      }
      case 1: {
        gs::TGsCsvFile csv;
        csv.SeparatorMode = static_cast<std::uint8_t>((mode >> 2) & 3);
        csv.OpenBytes(bytes, "fuzz.csv");
        gs::AnsiString native, translation;
        while (csv.ReadRecord(native, translation, true)) {
        }
        break;
      }
      case 2: {
        const std::string file = TempFile(bytes);
        if (file.empty()) return 0;
        // Any exception must pass through here so that the temporary file is removed before the
        // outer handler sees it.
        try {
          gs::CheckXmlComplete(file);
          gs::TGsBtrFile btr;
          int count = 0;
          btr.OnTranslation = [&](auto&&...) { ++count; };
          btr.Read(file, (mode & 4) != 0);
        } catch (...) {
          ::unlink(file.c_str());
          throw;
        }
        ::unlink(file.c_str());
        break;
      }
    }
  } catch (const gs::Exception&) {
  }
  return 0;
}
