// A stand-in for the Personal Translator engine library, built at test time:
// the entry points the translator driver calls, answering from a fixed table.
// Directions installed: German-English, English-German, German-French.
// Built with MT_STANDIN_WITHOUT_TRANSLATE it lacks PTAPITranslateSentenceT.
#include <cstdint>
#include <cstring>

namespace {

struct Entry {
  const char* source;
  std::int32_t code;
  const char* output;  // code page 1252
};

// "Broken" fails with an engine error; "Nothing" has no translation.
const Entry kTable[] = {
    {"Open", 0, "\xD6" "ffnen"},
    {"Save as", 0, "Speichern unter"},
    {"Name", 0, "Name"},
    {"Rough", 1020, "Grob"},
    {"Partly", 42, "Teilweise"},
    {"Nothing", 42, ""},
    {"Broken", 77, ""},
    {"Caf\xE9", 0, "Kaff\xE9" "e"},
};

int gInitCount = 0;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t PTAPIInit(std::int32_t, const char* text, std::int32_t) {
  ++gInitCount;
  return text && *text == 0 ? 0 : 1;
}

__attribute__((visibility("default"))) std::int32_t PTAPIGetInstTransDirs(std::int32_t* dirs) {
  const std::int32_t installed[8] = {0, 1, 8, 8, 8, 5, 8, 9};
  std::memcpy(dirs, installed, sizeof installed);
  return 0;
}

#ifndef MT_STANDIN_WITHOUT_TRANSLATE
__attribute__((visibility("default"))) std::int32_t PTAPITranslateSentenceT(std::int32_t direction,
                                                                            const char* source, char* output,
                                                                            char* scratch) {
  std::strcpy(scratch, "scratch");
  if (direction != 1 && direction != 0 && direction != 5) return 3;
  for (const Entry& e : kTable) {
    if (std::strcmp(e.source, source) != 0) continue;
    std::strcpy(output, e.output);
    return e.code;
  }
  if (std::strcmp(source, "Long") == 0) {  // fills the whole buffer without a terminator
    std::memset(output, 'x', 2048);
    return 0;
  }
  return 42;
}
#endif

__attribute__((visibility("default"))) std::int32_t PTAPIClose() { return 0; }

__attribute__((visibility("default"))) std::int32_t MtStandinInitCount() { return gInitCount; }
}
