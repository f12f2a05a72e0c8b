// A program that links the translation-memory engine and what it stands on
// (the database layer, the foundation, the platform) and nothing of the
// project model: it makes an embedded memory in a fresh folder, adds one
// pair and finds it again. The memory manager program is built the same way.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/database.h"
#include "platform/unicode.h"
#include "tm/engine/tm_interface.h"

int main() {
  using namespace gs;
  const char* tmp = std::getenv("GS_TEST_TMP");
  std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / "tm-standalone";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  int result = 1;
  try {
    TGsDatabase database(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
    TTmPtr tm = CreateTranslationMemory("en", nullptr, database, GetDefaultTmOptions(dtDBISAM), true);
    WideString user, password;
    if (!tm || !tm->Login(user, password, false)) {
      std::fprintf(stderr, "the embedded memory did not open\n");
    } else {
      std::unique_ptr<TTmDocumentObject> document = tm->AddDocument(u"app.rc", "en", u"", 0);
      tm->AddTranslation(u"Open file", u"Datei \u00f6ffnen", document.get(), "de", tmsQA, -1);
      WideString found;
      tm->Translate(
          u"Open file", "de", fmtPercentage, 1.0, tmsInvalid, nullptr,
          [&](void*, IGsTranslationMemory&, const TTmSegmentObject&, const TTmSegmentObject& t, double) {
            found = t.SegmentDisplayText();
            return false;
          },
          false, false);
      if (found == u"Datei \u00f6ffnen") {
        std::printf("found: %s\n", WideToUtf8(found).c_str());
        result = 0;
      } else {
        std::fprintf(stderr, "the stored pair was not found (got \"%s\")\n", WideToUtf8(found).c_str());
      }
      tm->Disconnect(true);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
  std::filesystem::remove_all(folder);
  return result;
}
