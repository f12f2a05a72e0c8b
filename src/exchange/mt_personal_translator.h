// The translator that drives the Personal Translator engine library. The
// engine itself has no build for this system; a library with the same entry
// points (libptapi.so in the program's library folder) takes its place.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "exchange/mt_library.h"
#include "project/options/machine_translation.h"

namespace gs {

enum TPtDirection {
  ptdGermanEnglish,
  ptdEnglishGerman,
  ptdReserved1,
  ptdReserved2,
  ptdReserved3,
  ptdGermanFrench,
  ptdReserved4,
  ptdFrenchGerman,
};
constexpr int kPtDirectionCount = 8;

struct TPtDirectionData {
  const char* Name;    // the identifier, as messages show it
  const char* Source;  // ISO 639 codes; empty for a reserved direction
  const char* Target;
};
const TPtDirectionData& PtDirectionData(TPtDirection direction);

class TPtMachineTranslator : public TMachineTranslator {
  GS_OBJECT(TPtMachineTranslator)
 public:
  // The engine library's file name in the program's library folder.
  static constexpr const char* kLibraryName = "libptapi.so";
  // The sizes of the engine's output and scratch buffers.
  static constexpr std::size_t kBufferSize = 2048;

  TPtMachineTranslator() = default;
  ~TPtMachineTranslator() override;

  bool IsAvailable() const override;
  bool IsOpen() const override { return library_.IsLoaded(); }
  // Loads the library ("No PTAPI DLL \"%s\" found!" when it is missing),
  // initializes it and reads the installed directions.
  void Open() override;
  void Close() override;
  bool Supports(const AnsiString& sourceCode, const AnsiString& targetCode) override;
  void SelectPair(const AnsiString& sourceCode, const AnsiString& targetCode) override;
  WideString Translate(const WideString& text) override;
  void GetLanguagePairs(std::vector<TLanguagePair>& list) override;

  bool IsInstalled(TPtDirection direction) const { return installed_.test(direction); }
  TPtDirection GetDirection() const { return direction_; }

 private:
  // The entry point, or "PTAPI DLL does not contain %s function!".
  void* EntryPoint(const char* name) const;
  static bool Matches(TPtDirection direction, const AnsiString& sourceCode, const AnsiString& targetCode);

  TGsLibrary library_;
  std::bitset<kPtDirectionCount> installed_;
  TPtDirection direction_ = ptdGermanEnglish;
};

// Registers the translator kinds of this library (idempotent); the program
// calls it before it reads the options.
void RegisterMachineTranslators();

}  // namespace gs
