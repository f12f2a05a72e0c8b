// Palm OS forms in the form model: TPalmForm for a form resource, TPalmAlert
// for an alert resource, TRadPalmTable for a table object. A form's
// ApplyResource is the bridge from the items the form reader hands out to
// components: it finds or makes one component per item, takes the item's
// text, bounds and font as natives and puts the current (translated) values
// back into the item for the build to store.
#pragma once

#include <cstdint>

#include "formmodel/graph/form_model.h"
#include "formmodel/controls/standard_controls.h"
#include "foundation/fonts.h"
#include "targets/other/palm/palm_prc.h"

namespace gs {

class TPalmForm : public TRadForm {
  GS_OBJECT(TPalmForm)
 public:
  TPalmForm();
  ~TPalmForm() override;

  void Loaded() override;
  int GetInsetTop() const override;
  void Measure() override;
  void PaintForeground() override;
  void PaintControl() override;
  // 2 x scale for a dialog form, else 0.
  int GetFrameWidth() const override;
  TLookClass GetLookClass() const override;
  // The Palm font the form gives the children that take their parent's.
  bool FillFont(const AnsiString& typeName, TValueFont& font) const override;

  virtual void ApplyResource(TPRCResource& resource);

  const TValueFont& GetTitleFont() const { return titleFont_; }

 protected:
  // The component of an item, found by name and type name or made.
  TRadControl* ComponentOf(const TPRCResource& resource, const WideString& name, TRadComponentClass componentClass);
  // Natives from the record, the values to write back into it.
  void ApplyBounds(TRadControl& control, TPRCResource& resource);
  void ApplyFont(TRadControl& control, TPRCResource& resource);
  void ApplyText(TRadComponent& component, TPRCResource& resource);

 private:
  TValueFont titleFont_;
  TPRCFonts formFont_ = pfStandard;
};

class TPalmAlert : public TPalmForm {
  GS_OBJECT(TPalmAlert)
 public:
  TPalmAlert();

  void Loaded() override;
  void Measure() override;
  void PaintControl() override;
  bool FillFont(const AnsiString& typeName, TValueFont& font) const override;
  void ApplyResource(TPRCResource& resource) override;

  // 0 information, 1 confirmation, 2 warning, 3 error.
  std::uint8_t GetAlertType() const { return alertType_; }

 private:
  std::uint8_t alertType_ = 0;
  TValueFont buttonFont_;
  TValueFont messageFont_;
};

// A table object: a grid drawn with its dividing lines.
class TRadPalmTable : public TRadGrid {
  GS_OBJECT(TRadPalmTable)
 public:
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

// The tag of a graffiti-state indicator (high word 11).
constexpr int kPalmGraffitiTag = 0xB0000;

}  // namespace gs
