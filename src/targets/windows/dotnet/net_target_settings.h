// The settings every .NET target keeps: the eight option flags, the extra
// assembly-linker parameters, the language parameter of the built
// application, the font replacements, the IME modes and the excluded
// properties, with their attributes and child elements in the project file.
// A target holds them through TNetSettingsHolder, which also answers the
// form model's questions about them.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/fonts.h"
#include "foundation/objects.h"
#include "foundation/statuses.h"
#include "formmodel/components/platform_properties.h"
#include "project/targets/excluded_properties.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TGsXmlFile;
class TGsXmlTag;

class TNetTargetSettings {
 public:
  // Bits 0, 1, 3, 4 and 7: scan images, set right-to-left, compile
  // resources, create assemblies, delete the .resources files.
  static constexpr std::uint8_t kDefaultOptions = 155;

  explicit TNetTargetSettings(TFontPurpose purpose = fpNet);
  TNetTargetSettings(const TNetTargetSettings&) = delete;
  TNetTargetSettings& operator=(const TNetTargetSettings&) = delete;

  bool Has(TNetFormOption option) const { return (Options & (1u << option)) != 0; }
  // The fonts of the purpose with the .NET options' defaults.
  void ResetFonts(TFontPurpose purpose);

  std::uint8_t Options = kDefaultOptions;
  WideString AlParameters;
  WideString LanguageParameter;
  std::unique_ptr<TChangeFonts> Fonts;
  TImeModes ImeModes;
  TTargetExcludeProperties Excludes;
};

// What a target with .NET settings gives the form model, and the setters
// that mark the project modified on a change.
class TNetSettingsHolder : public IRadFormSettings {
 public:
  explicit TNetSettingsHolder(TFontPurpose purpose = fpNet) : settings_(purpose) {}
  ~TNetSettingsHolder() override;

  TNetTargetSettings& NetSettings() { return settings_; }
  const TNetTargetSettings& NetSettings() const { return settings_; }
  bool HasNetOption(TNetFormOption option) const { return settings_.Has(option); }

  void SetOptions(std::uint8_t options);
  void SetAlParameters(const WideString& parameters);
  void SetLanguageParameter(const WideString& parameter);
  void SetFonts(const TChangeFonts& fonts);
  void SetImeModes(const TImeModes& modes);
  void SetExcludeProperties(const TTargetExcludeProperties& excludes);

  // IRadFormSettings.
  const TChangeFonts* GetFontReplacement() const override { return settings_.Fonts.get(); }
  const TImeModes* GetImeModes() const override { return &settings_.ImeModes; }
  unsigned GetRadFormOptions() const override { return settings_.Options; }
  const TTargetExcludeProperties* GetExcludedProperties() const override { return &settings_.Excludes; }
  bool IsNetTarget() const override { return true; }

 protected:
  // Marks the project modified.
  virtual void NetSettingsChanged() = 0;

  // Copying and comparing what the kind says it copies and compares.
  void CopyNetSettings(const TNetSettingsHolder& source, bool texts, bool fontsAndIme, bool excludes);
  bool SameNetSettings(const TNetSettingsHolder& other, bool texts, bool fontsAndIme, bool excludes) const;
  // "fonts" (the project languages' changed fonts marked first), "ime"
  // when not the default, "excludes", in that order.
  void WriteNetChildren(TGsXmlFile& file, const TDocument* document, bool fontsAndIme, bool excludes) const;
  void ReadNetChildren(TGsXmlTag& tag, bool fontsAndIme, bool excludes);

 private:
  TNetTargetSettings settings_;
};

// The attributes of the settings for a kind's field table: 0..7 the flags
// ("scanimages" .. "deleteresources", each written when it differs from its
// own default), 8 "alparameters" and 9 "languageparameter" (left out when
// empty). The object must be a TNetSettingsHolder.
inline constexpr int kNetFlagFieldCount = 8;
inline constexpr int kNetSettingsFieldCount = 10;
TGsPersistentField NetSettingsField(int index);

}  // namespace gs
