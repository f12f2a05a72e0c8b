// The font descriptions a project keeps: a name and size (TGsFont); a font
// value with colour, style and size unit and the one-line text form of .NET
// forms (TValueFont); the font of one purpose and script with its default
// from the script font table (TPurposeFont); the 24 fonts of one purpose, of
// which only those that differ from their defaults are saved (TPurposeFonts);
// and such a set with a font replacement mode (TChangeFonts).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "platform/canvas.h"
#include "platform/text_types.h"

namespace gs {

enum TFontPurpose : std::uint8_t {
  fpDisplay,
  fpWindows,
  fpCe,
  fpNet,
  fpNetVcl,
  fpVcl,
  fpPalm,
  fpSeries60,
  fpSeries80,
  fpSeries90,
  fpUiq
};
constexpr int kFontPurposeCount = 11;

enum TFontChange : std::uint8_t { fcNone, fcExactMatch, fcNameMatch, fcAll };

// Size units of the font text form, by index: pt, px, mm, in, world, doc.
constexpr int kSizeUnitCount = 6;
const char16_t* SizeUnitName(int unit);
// Points to the unit and back (the screen has kScreenPixelsPerInch);
// SizeToPoints rounds to whole points, PointsToSize does not round.
double SizeToPoints(int unit, double x);
double PointsToSize(int unit, double points);

// Numbers of the font texts: '.' as decimal separator and at most 15
// significant digits, as the class library writes floating-point values.
WideString FontFloatToStr(double value);

// --- The script font table --------------------------------------------------------

struct TFontData {
  const char16_t* Name;
  int Size;  // whole points
};
struct TFontsData {
  TGsScriptIndex Script;
  std::uint32_t CodePage;  // the script's ANSI code page, 0 when it has none
  std::array<TFontData, kFontPurposeCount> Fonts;
};
const std::array<TFontsData, kScriptCount>& ScriptFontTable();

// --- Fonts ---------------------------------------------------------------------------

class TGsFont : public TGsXmlObject {
  GS_OBJECT(TGsFont)
 public:
  TGsFont() = default;

  using ChangeEvent = std::function<void(TGsFont& sender)>;

  WideString Name;
  double Size = 0;  // points
  ChangeEvent OnChange;

  // Name and size (whole points) of a canvas font.
  virtual void AssignFromFont(const TCanvasFont& font);
  virtual void Clear();
  // Sets the canvas font's name and its size to GetRoundedSize.
  virtual TCanvasFont& AssignToFont(TCanvasFont& font) const;

  // Copies Name and Size (not OnChange) from any TGsFont.
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  // Names without regard to case, then sizes.
  int Compare(const TGsObject& other) const override;

  // Halves to the even neighbour.
  int GetRoundedSize() const;
  void SetName(const WideString& name);
  void SetSize(double size);
  // The size of a pixel height (its absolute value) on the screen.
  void SetSizeFromHeight(int height);
  void Changed();

  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

 protected:
  TGsFont(const TGsFont&) = default;
};

class TValueFont : public TGsFont {
  GS_OBJECT(TValueFont)
 public:
  TValueFont() = default;

  TColor Color = 0;
  bool ColorUnset = false;
  TFontStyles Style;
  std::uint8_t SizeUnit = 0;

  void AssignFromFont(const TCanvasFont& font) override;
  void Clear() override;
  TCanvasFont& AssignToFont(TCanvasFont& font) const override;
  // The source must be a TValueFont ("Invalid class typecast").
  void Assign(const TGsObject& source) override;
  // Colours count only when neither font has ColorUnset.
  bool IsEqual(const TGsObject& other) const override;

  void SetStyle(TFontStyles style);
  // Calls Changed only while ColorUnset is false.
  void SetColor(TColor color);
  WideString GetColorName() const;
  // '' gives 0; an invalid text raises EConvertError.
  void SetColorName(const WideString& text);
  // "Bold,Italic,Underline,StrikeOut" for the styles set.
  WideString GetStyleText() const;
  void SetStyleText(const WideString& text);

  // «Name, Size Unit, style=Style1,Style2» as .NET forms write fonts.
  WideString GetAsText() const;
  void SetAsText(const WideString& text);
  // The parts that differ from Base (all parts for nullptr), joined by ','.
  WideString GetText(const TValueFont* base) const;
  WideString GetDisplayText() const { return GetText(nullptr); }
  // Reads GetText's form back.
  void Parse(const WideString& text);

  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

class TPurposeFont : public TGsFont {
  GS_OBJECT(TPurposeFont)
 public:
  // fpDisplay, latin, with the defaults of both.
  TPurposeFont();
  TPurposeFont(TFontPurpose purpose, TGsScriptIndex script);
  // A font of the purpose (latin) with no name and size 0.
  static std::unique_ptr<TPurposeFont> CreateEmpty(TFontPurpose purpose);

  TFontPurpose Purpose = fpDisplay;
  TGsScriptIndex Script = kScriptLatin;
  // The font differs from its default and is to be saved.
  bool Changed = true;

  // Name and size back to the defaults (Changed untouched).
  void SetDefaults() override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  // The table's name; for fpDisplay the installed font that stands for it
  // (see the implementation).
  WideString GetDefaultName() const;
  double GetDefaultSize() const;
  int GetDefaultRoundedSize() const;
  std::uint32_t GetCodePage() const;
  bool UsesSystemFonts() const { return Purpose == fpDisplay || Purpose == fpPalm; }

  static WideString PurposeName(TFontPurpose purpose);
  static TFontPurpose PurposeFromName(const WideString& name);

  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

class TPurposeFonts : public TGsXmlObject {
  GS_OBJECT(TPurposeFonts)
 public:
  TPurposeFonts() : TPurposeFonts(fpDisplay) {}
  explicit TPurposeFonts(TFontPurpose purpose);
  ~TPurposeFonts() override;

  // The virtual constructors: a set of the same class with the given
  // purpose, and a copy of this one.
  virtual std::unique_ptr<TPurposeFonts> CreateOfPurpose(TFontPurpose purpose) const;
  virtual std::unique_ptr<TPurposeFonts> CreateCopy() const;

  TFontPurpose Purpose() const { return purpose_; }
  void SetPurpose(TFontPurpose purpose);
  const TGsObjectListOf<TPurposeFont>& Fonts() const { return fonts_; }

  void SetDefaults() override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  TPurposeFont* GetFont(TGsScriptIndex script) const { return fonts_.Items(script); }
  void SetFont(TGsScriptIndex script, const TPurposeFont& font) { fonts_.Items(script)->Assign(font); }
  bool HasChanged() const;
  void ClearChanged();
  // Marks the fonts that differ from a default set of the purpose and
  // writes the set as ElementName when any does.
  void SaveChanged(TGsXmlFile& xml, const WideString& elementName, TFontPurpose purpose);
  // An XML file "fonts" with the fonts of scripts 1..23, all of them.
  void SaveToFile(const std::string& fileName) const;

  WideString GetTagName() const override { return u"fonts"; }
  TGsXmlTagKind GetTagKind() const override { return HasChanged() ? xkBlock : xkNone; }
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

 protected:
  void CopyFontsFrom(const TPurposeFonts& source);

  TFontPurpose purpose_ = fpDisplay;
  TGsObjectListOf<TPurposeFont> fonts_{true};
};

class TChangeFonts : public TPurposeFonts {
  GS_OBJECT(TChangeFonts)
 public:
  TChangeFonts() = default;
  explicit TChangeFonts(TFontPurpose purpose) : TPurposeFonts(purpose) {}

  TFontChange FontChange = fcExactMatch;

  std::unique_ptr<TPurposeFonts> CreateOfPurpose(TFontPurpose purpose) const override;
  // The copy keeps fcExactMatch, not the source's mode.
  std::unique_ptr<TPurposeFonts> CreateCopy() const override;

  void SetDefaults() override;
  // The source must be a TChangeFonts ("Invalid class typecast").
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  static WideString FontChangeName(TFontChange change);

  TGsXmlTagKind GetTagKind() const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

}  // namespace gs
