/*
 * Drives a translation engine loaded at run time through its C entry points. Opening loads the
 * library, initializes it and reads which directions are installed; the pair queries, the pair
 * selection and the translation each open it first, so a caller need not. Selecting a pair stores
 * the direction that later translations pass to the engine, so it has to come before them unless
 * German to English, the initial direction, is wanted. Text goes out and comes back in code page
 * 1252.
 */
#include "exchange/mt_personal_translator.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "exchange/mt_strings.h"
#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// The engine's entry points: plain C calls of this system's ABI; texts are
// zero-terminated code page 1252.
using PtInitFn = std::int32_t (*)(std::int32_t, const char*, std::int32_t);
using PtGetDirsFn = std::int32_t (*)(std::int32_t*);
using PtTranslateFn = std::int32_t (*)(std::int32_t, const char*, char*, char*);
using PtCloseFn = std::int32_t (*)();

constexpr std::uint32_t kCp1252 = 1252;
constexpr std::int32_t kPtOk = 0;
constexpr std::int32_t kPtNoTranslation = 42;  // with an empty output: no translation, no error
constexpr std::int32_t kPtPartial = 1020;

// The row number is the TPtDirection value, the bit in installed_ and the number handed to the
// engine. The reserved rows hold their places: without them German to French would no longer be 5.
const TPtDirectionData kDirections[kPtDirectionCount] = {
    {"ptdGermanEnglish", "de", "en"}, {"ptdEnglishGerman", "en", "de"}, {"ptdReserved1", "", ""},
    {"ptdReserved2", "", ""},         {"ptdReserved3", "", ""},         {"ptdGermanFrench", "de", "fr"},
    {"ptdReserved4", "", ""},         {"ptdFrenchGerman", "fr", "de"},
};

// The empty code of a reserved row matches nothing, even a code whose language part is empty. Only
// the caller's side is lowered, so the table's codes must be lower case.
bool SameLanguage(const char* directionCode, const AnsiString& code) {
  const AnsiString language = LanguagePartOfCode(code);
  return *directionCode && AsciiLowerCase(language) == directionCode;
}

}  // namespace

const TPtDirectionData& PtDirectionData(TPtDirection direction) { return kDirections[direction]; }

TPtMachineTranslator::~TPtMachineTranslator() {
  try {
    Close();
  } catch (...) {
    // A library that fails while closing is unloaded all the same.
  }
}

// Looks only for the file and loads nothing, so Open may still refuse it. With the error code, a
// failed lookup gives false instead of raising.
bool TPtMachineTranslator::IsAvailable() const {
  std::error_code ec;
  return IsOpen() || std::filesystem::exists(ProgramLibraryPath(kLibraryName), ec);
}

void* TPtMachineTranslator::EntryPoint(const char* name) const {
  void* entry = library_.Symbol(name);
  if (!entry) throw Exception(SPtApiMissingFunction, {name});
  return entry;
}

void TPtMachineTranslator::Open() {
  if (IsOpen()) return;
  const std::string path = ProgramLibraryPath(kLibraryName);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw Exception(SNoPtApiLibrary, {path});
  library_.Load(path);
  // IsOpen asks only whether the library is loaded, so a failed start must unload it; otherwise
  // the next Open would return early with an engine that was never set up.
  try {
    const char empty[1] = {0};
    reinterpret_cast<PtInitFn>(EntryPoint("PTAPIInit"))(0, empty, 0);
    std::int32_t dirs[kPtDirectionCount];
    for (std::int32_t& d : dirs) d = kPtDirectionCount;  // an entry left unset is not installed
    reinterpret_cast<PtGetDirsFn>(EntryPoint("PTAPIGetInstTransDirs"))(dirs);
    installed_.reset();
    // Entry i answers for direction i: the preset 8 fails the test, a 7 passes.
    for (int i = 0; i < kPtDirectionCount; ++i)
      if (dirs[i] <= 7) installed_.set(static_cast<std::size_t>(i));
  } catch (...) {
    library_.Unload();
    throw;
  }
}

void TPtMachineTranslator::Close() {
  if (!IsOpen()) return;
  // Unloads on every way out, also when PTAPIClose is missing and EntryPoint raises.
  struct TUnload {
    TGsLibrary& library;
    ~TUnload() { library.Unload(); }
  } unload{library_};
  installed_.reset();
  reinterpret_cast<PtCloseFn>(EntryPoint("PTAPIClose"))();
}

bool TPtMachineTranslator::Matches(TPtDirection direction, const AnsiString& sourceCode, const AnsiString& targetCode) {
  const TPtDirectionData& data = kDirections[direction];
  return SameLanguage(data.Source, sourceCode) && SameLanguage(data.Target, targetCode);
}

bool TPtMachineTranslator::Supports(const AnsiString& sourceCode, const AnsiString& targetCode) {
  Open();
  for (int i = 0; i < kPtDirectionCount; ++i)
    if (installed_.test(static_cast<std::size_t>(i)) && Matches(static_cast<TPtDirection>(i), sourceCode, targetCode))
      return true;
  return false;
}

// The first installed match wins. For French to German with bit 7 clear, known becomes 7 and the
// message names ptdFrenchGerman; English to French matches no row and is reported as unsupported.
// When it raises, the earlier direction stays selected.
void TPtMachineTranslator::SelectPair(const AnsiString& sourceCode, const AnsiString& targetCode) {
  Open();
  int known = -1;
  for (int i = 0; i < kPtDirectionCount; ++i) {
    const auto direction = static_cast<TPtDirection>(i);
    if (!Matches(direction, sourceCode, targetCode)) continue;
    if (installed_.test(static_cast<std::size_t>(i))) {
      direction_ = direction;
      return;
    }
    if (known < 0) known = i;
  }
  if (known >= 0) throw Exception(SPtDirectionNotInstalled, {kDirections[known].Name});
  throw Exception(SPtPairNotSupported, {sourceCode, targetCode});
}

WideString TPtMachineTranslator::Translate(const WideString& text) {
  Open();
  const AnsiString source = WideToAnsiCP(StripTextMarks(text), kCp1252);
  char output[kBufferSize];
  char scratch[kBufferSize];
  output[0] = 0;
  scratch[0] = 0;
  const std::int32_t code =
      reinterpret_cast<PtTranslateFn>(EntryPoint("PTAPITranslateSentenceT"))(direction_, source.c_str(), output, scratch);
  // Whatever the library wrote, the text ends within the buffer.
  const void* end = std::memchr(output, 0, kBufferSize);
  // Without a zero in the buffer the length is all 2048 bytes, so the string is never read past
  // its end.
  const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - output) : kBufferSize;
  const AnsiString found(output, length);
  // A partial result counts as a translation, and so does code 42 when text came with it; 42 with
  // no text gives an empty string, and other codes raise.
  if (code == kPtOk || code == kPtPartial || (code == kPtNoTranslation && !found.empty()))
    return RestoreTextMarks(text, AnsiToWideCP(found, kCp1252));
  if (code == kPtNoTranslation) return WideString();
  throw Exception(SPtTranslationError, {static_cast<int>(code), text});
}

// Appends to the list without clearing it, in table order.
void TPtMachineTranslator::GetLanguagePairs(std::vector<TLanguagePair>& list) {
  Open();
  for (int i = 0; i < kPtDirectionCount; ++i)
    if (installed_.test(static_cast<std::size_t>(i))) list.push_back({kDirections[i].Source, kDirections[i].Target});
}

// Each call of the registered function makes a new translator with its own library handle and
// direction.
void RegisterMachineTranslators() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterMachineTranslator(TPtMachineTranslator::StaticClassName(),
                              [] { return std::make_unique<TPtMachineTranslator>(); });
  });
}

}  // namespace gs
