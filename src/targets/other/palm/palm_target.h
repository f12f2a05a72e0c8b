// The target of one Palm OS resource database (a PRC file). A scan reads
// the database into folders of resource nodes; a build writes a localized
// copy of the database or, the Palm way, one overlay database per locale
// (and on request the stripped base) and fills the translations into it.
// The target can also start the Palm OS Emulator or Simulator with the
// original or the localized database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/fonts.h"
#include "project/targets/file_targets.h"
#include "project/options/options_palm.h"

namespace gs {

class TPRC;
class TGsProjectLanguage;

// Bits of the overlay options.
constexpr std::uint8_t kPalmStrippedBase = 1;        // also write the stripped base
constexpr std::uint8_t kPalmCountryOverlays = 2;    // an overlay for every country of the language

class TPalmTarget : public TFileTarget {
 public:
  TPalmTarget();
  ~TPalmTarget() override;

  const TBitmap* GetBitmap() const override;
  // The Palm platform (bit 5).
  std::uint16_t GetFileCategories() const override { return 32; }
  int GetFileTypeCount() const override { return 2; }
  const TFileData& GetFileType(int index) const override;
  bool Prepare(bool build, int& subSteps) override;

  TPurposeFonts& Fonts() { return fonts_; }

 private:
  TPurposeFonts fonts_{fpPalm};
};

class TPalmPRCTarget : public TPalmTarget {
  GS_OBJECT(TPalmPRCTarget)
 public:
  TPalmPRCTarget();
  ~TPalmPRCTarget() override;

  void Assign(const TGsObject& source) override;
  bool HasSameSettings(const TNode& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  WideString GetKindName() const override;
  WideString GetTaskCaption() const override;
  AnsiString GetXliffDataType() const override { return "palm"; }
  TOutputItems GetOutputItems() const override { return outputItems_; }
  TOutputItems GetDefaultOutputItems() const override { return {oiLocalizedFile}; }
  void SetOutputItems(TOutputItems items) override;
  bool Prepare(bool build, int& subSteps) override;
  std::string GetOutputFileName() const override;
  bool CanRunOriginal() const override;
  bool CanRunLocalized() const override;
  void RunOriginal() override;
  void RunLocalized() override;
  void Process(bool build) override;

  bool GetUseEmulator() const { return useEmulator_; }
  void SetUseEmulator(bool use);
  std::uint8_t GetOverlayOptions() const { return overlayOptions_; }
  void SetOverlayOptions(std::uint8_t options);
  // The target's own tester settings, filled in place by the properties
  // dialog.
  TPalmEmulator& Emulator() { return emulator_; }
  TPalmSimulator& Simulator() { return simulator_; }

  // The overlay database of a project language: the localized name of the
  // original for the current language without its extension, "_", the
  // language's language and country code, ".oprc".
  std::string OverlayFileName(const TGsProjectLanguage& language) const;
  // The current language with the country (the language's own, else the
  // default country of its code when none is given).
  std::unique_ptr<TGsProjectLanguage> LanguageForCountry(const AnsiString& country) const;

 private:
  void BuildOverlays(TPRC& prc, std::vector<std::pair<std::string, const TGsProjectLanguage*>>& files,
                     std::vector<std::unique_ptr<TGsProjectLanguage>>& languages);
  void ProcessFile(TPRC& prc, const std::string& fileName, bool build, const WideString& languageName);
  // The locales an overlay build writes for the current language.
  std::vector<AnsiString> OverlayCountries() const;

  bool useEmulator_ = false;
  std::uint8_t overlayOptions_ = 0;
  TOutputItems outputItems_{oiLocalizedFile};
  TPalmEmulator emulator_;
  TPalmSimulator simulator_;
};

// Enters the target, node, folder and component classes and the Palm look
// in their registries (idempotent); a program calls it at start-up.
void RegisterPalmTarget();

}  // namespace gs
