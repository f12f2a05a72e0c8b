// The option sections of the form platforms: each holds the platform's
// current component mappings and an untouched copy of its built-in ones, and
// stores only the differences between the two. The VCL section adds the
// fonts whose character set is kept; the .NET, Visual Basic and MobileVB
// sections hold the paths of their outside tools, found in the registry
// store when the options are created.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "project/options/component_mapping.h"
#include "project/options/options_platform.h"
#include "platform/registry_store.h"

namespace gs {

class TRadOptions : public TGuiOptions {
 public:
  TRadOptions() = default;
  TRadOptions(const TRadOptions&) = delete;
  TRadOptions& operator=(const TRadOptions&) = delete;

  // Adds the platform's built-in keywords and component mappings to an
  // empty mapping.
  virtual void FillDefaults(TRadMappings& mappings) const = 0;
  // Whether a form-model class may be the target of a mapping here.
  virtual bool AcceptsComponent(const TRadClassInfo&) const { return true; }

  TOptionsTagKind GetTagKind() const override { return HasChildren() ? okBlock : okEmpty; }
  // The fonts and the current mappings; mappings never built count as the
  // defaults on both sides.
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  // The fonts, then the mappings as differences from the defaults.
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // The current mappings, built from the defaults on first use: most runs
  // never read them. Once built, the object stays at the same address.
  TRadMappings& Mappings();
  const TRadMappings& Mappings() const;
  // Whether the current mappings were built; until then they are the
  // defaults.
  bool MappingsFilled() const { return mappings_ != nullptr; }
  // The built-in defaults, never edited. Filled on first use as well.
  const TRadMappings& DefaultMappings() const;

 protected:
  virtual bool HasChildren() const;

 private:
  // Whether the current mappings differ from the defaults; false while
  // unbuilt, without building the defaults.
  bool MappingsChanged() const;

  mutable std::unique_ptr<TRadMappings> mappings_;
  mutable std::unique_ptr<TRadMappings> defaultMappings_;
};

// The `vcl` section: Delphi and C++Builder forms.
class TVclOptions : public TRadOptions {
  GS_OBJECT(TVclOptions)
 public:
  TVclOptions();
  WideString GetTagName() const override { return u"vcl"; }
  TFontPurpose GetFontPurpose() const override { return fpVcl; }
  void FillDefaults(TRadMappings& mappings) const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // A font whose character set a localized form keeps (names compare
  // ignoring case).
  bool IsFixedCharsetFont(const WideString& fontName) const;
  static const std::vector<WideString>& DefaultFixedCharsetFonts();

  std::vector<WideString> FixedCharsetFonts;
  // The fonts of VCL forms on .NET, kept as the file had them.
  TKeptElement NetVclFonts;

 protected:
  bool HasChildren() const override;
};

// The `net` section: .NET forms and the resource tools.
class TNetOptions : public TRadOptions {
  GS_OBJECT(TNetOptions)
 public:
  TNetOptions();
  WideString GetTagName() const override { return u"net"; }
  TFontPurpose GetFontPurpose() const override { return fpNet; }
  void FillDefaults(TRadMappings& mappings) const override;
  // "al", "resgen" and "cfresgen", each left out when empty; a missing one
  // keeps the path in hand.
  const TGsFieldTable* GetFieldTable() const override;
  void SetPlatformDefaults() override { DetectToolPaths(DefaultRegistryStore()); }
  // Replaces each path that is empty or names no file with the one the
  // registry store and the framework folders give (maybe empty).
  void DetectToolPaths(TRegistryStore& store);

  std::string AlPath;        // AL.exe
  std::string ResGenPath;    // ResGen.exe
  std::string CfResGenPath;  // CfResGen.exe
};

// The `vb` section: Visual Basic forms and the IDEs that build projects.
class TVbOptions : public TRadOptions {
  GS_OBJECT(TVbOptions)
 public:
  TVbOptions();
  WideString GetTagName() const override { return u"vb"; }
  TFontPurpose GetFontPurpose() const override { return fpWindows; }
  void FillDefaults(TRadMappings& mappings) const override;
  // "vb" and "ebv", as the .NET paths.
  const TGsFieldTable* GetFieldTable() const override;
  void SetPlatformDefaults() override { DetectToolPaths(DefaultRegistryStore()); }
  void DetectToolPaths(TRegistryStore& store);

  std::string VbPath;   // the Visual Basic 6 IDE command
  std::string EvbPath;  // the eMbedded Visual Basic IDE; never detected
};

// The `windows` section: dialogs of plain Windows binaries and resource
// scripts. Only visual controls can be mapping targets here.
class TWindowsOptions : public TRadOptions {
  GS_OBJECT(TWindowsOptions)
 public:
  TWindowsOptions();
  WideString GetTagName() const override { return u"windows"; }
  TFontPurpose GetFontPurpose() const override { return fpWindows; }
  void FillDefaults(TRadMappings& mappings) const override;
  bool AcceptsComponent(const TRadClassInfo& component) const override { return !component.NonVisual; }
};

// The `mobilevb` section: the MobileVB compiler and the device fonts, each
// font set kept as the file had it.
class TMobileVbOptions : public TPlatformOptions {
  GS_OBJECT(TMobileVbOptions)
 public:
  static constexpr int kFontSetCount = 5;
  // palmfonts, series60fonts, series80fonts, uiqfonts, cefonts.
  static const char16_t* FontSetTag(int index);
  static TFontPurpose FontSetPurpose(int index);

  WideString GetTagName() const override { return u"mobilevb"; }
  TOptionsTagKind GetTagKind() const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  // A missing compiler attribute empties the path.
  void ReadFromTag(TGsXmlTag& tag) override;
  void SetPlatformDefaults() override { DetectToolPaths(DefaultRegistryStore()); }
  void DetectToolPaths(TRegistryStore& store);

  std::string CompilerPath;  // afvbc.exe
  TKeptElement FontSets[kFontSetCount];
};

// The Windows platform's keyword table: the tail of a window class name and
// the form-model class of such a control, in matching order.
struct TWindowsKeywordMapping {
  const char16_t* keyword;
  const char* className;
};
const std::vector<TWindowsKeywordMapping>& WindowsDefaultKeywordMappings();

}  // namespace gs
