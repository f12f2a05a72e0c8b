// The base of every target that stands for a Windows file (binaries and
// resource scripts): the font replacements applied to its forms, the
// resource types a scan skips and the data types kept out of translation.
#pragma once

#include <memory>

#include "foundation/fonts.h"
#include "project/model/fields.h"
#include "project/targets/file_targets.h"
#include "targets/windows/resources/resource_model.h"

namespace gs {

class TWindowsTarget : public TFileTarget {
 public:
  TWindowsTarget();
  ~TWindowsTarget() override;

  void Assign(const TGsObject& source) override;
  bool HasSameSettings(const TNode& other) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // Forms of Windows files are mapped with the Windows options.
  int HasComponents() const override { return 4; }
  std::uint16_t GetFileCategories() const override { return 1u << 2; }
  bool ExcludesDataType(TFieldClass fieldClass) const override { return excludedDataTypes_.Contains(fieldClass); }

  // RCDATA holds forms (the VCL binaries).
  virtual bool RcDataIsForm() const { return false; }
  // A new font list; the base gives one with the defaults.
  virtual std::unique_ptr<TChangeFonts> CreateFontChanges() const;
  // Adds the resource types of the file (for choosing the ones to disable).
  virtual void GetResourceTypes(TWinResourceItems& list) = 0;

  TChangeFonts& FontChanges() { return *fontChanges_; }
  const TChangeFonts& FontChanges() const { return *fontChanges_; }
  TWinResourceItems& DisabledResources() { return disabledResources_; }
  const TWinResourceItems& DisabledResources() const { return disabledResources_; }
  TDataTypes& ExcludedDataTypes() { return excludedDataTypes_; }
  const TDataTypes& ExcludedDataTypes() const { return excludedDataTypes_; }

 protected:
  // Kinds whose font list starts otherwise call it from their constructor.
  void RecreateFontChanges() { fontChanges_ = CreateFontChanges(); }

 private:
  std::unique_ptr<TChangeFonts> fontChanges_;
  TWinResourceItems disabledResources_;
  TDataTypes excludedDataTypes_;
};

}  // namespace gs
