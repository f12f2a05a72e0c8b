// The form model of a Windows dialog: TWinForm holds the dialog's styles,
// its dialog-unit scale and one control per dialog item, each of the model
// class its window class and style give. The binary dialog node fills it
// from a template; a resource script would fill it from its statements.
#pragma once

#include <cstdint>
#include <set>

#include "formmodel/graph/form_model.h"
#include "platform/text_types.h"

namespace gs {

class TRadControl;

// Window and dialog style bits the dialog model reads.
namespace winstyle {
constexpr std::uint32_t kChild = 0x40000000;
constexpr std::uint32_t kVisible = 0x10000000;
constexpr std::uint32_t kDisabled = 0x08000000;
constexpr std::uint32_t kCaption = 0x00C00000;
constexpr std::uint32_t kBorder = 0x00800000;
constexpr std::uint32_t kSysMenu = 0x00080000;
constexpr std::uint32_t kThickFrame = 0x00040000;
constexpr std::uint32_t kMinimizeBox = 0x00020000;
constexpr std::uint32_t kMaximizeBox = 0x00010000;
constexpr std::uint32_t kExDlgModalFrame = 0x00000001;
constexpr std::uint32_t kExTransparent = 0x00000020;
constexpr std::uint32_t kExClientEdge = 0x00000200;
constexpr std::uint32_t kExContextHelp = 0x00000400;
constexpr std::uint32_t kExStaticEdge = 0x00020000;
constexpr std::uint32_t kDsSetFont = 0x40;
constexpr std::uint32_t kDsFixedSys = 0x08;
}  // namespace winstyle

class TWinForm : public TRadForm {
  GS_OBJECT(TWinForm)
 public:
  TWinForm();
  ~TWinForm() override;

  // "style" and "exstyle" after the form's attributes.
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void Refresh() override;
  double GetScaleX() const override { return scaleX_; }
  double GetScaleY() const override { return scaleY_; }
  TLookClass GetLookClass() const override;

  std::uint32_t GetStyle() const { return style_; }
  std::uint32_t GetExStyle() const { return exStyle_; }
  // Stores both and derives the border, the caption and the border icons.
  void SetStyles(std::uint32_t style, std::uint32_t exStyle);
  // The control of a dialog item, found by name (and class) or made, with
  // the item's natives. identifierText: the script's symbolic name, empty
  // for a binary's item.
  TRadControl* AddControl(int index, const WideString& className, const WideString& identifierText,
                          std::int32_t identifier, const WideString& text, int textNumber, std::uint32_t style,
                          std::uint32_t exStyle, int x, int y, int cx, int cy);
  // The control an item of another language's variant stands for (named as
  // AddControl names it); nil when the native variant has none.
  TRadControl* FindVariantControl(const WideString& className, std::int32_t identifier, int textNumber,
                                  std::uint32_t style);
  // Before a template is read (every scan and build): the counter and the
  // controls met start afresh. variant: for another language's variant.
  void BeginLoading(bool variant);
  // Hands the translations of replaced controls over, then orders the
  // controls for painting.
  void EndLoading();

  // The model class of a window class and style: the mapped class name
  // for a class the table does not know.
  static TRadComponentClass ControlClassOf(const WideString& className, std::uint32_t style);
  // Dialog units per pixel of a font (point size), from the base units of
  // the dialog font.
  static void ScaleOfFont(int pointSize, double& scaleX, double& scaleY);

 private:
  // The name an item's control has, and the control of that name when it
  // exists and was not met yet in this reading.
  WideString ControlName(const WideString& className, const WideString& identifierText, std::int32_t identifier,
                         int textNumber, TRadComponentClass componentClass, TRadControl*& found);
  void ApplyStyle(TRadControl& control, const WideString& className, std::uint32_t style, int textNumber);

  std::uint32_t style_ = 0;
  std::uint32_t exStyle_ = 0;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  TControlCounter counter_;
  std::set<const TRadComponent*> met_;
};

}  // namespace gs
