// The form properties of the three source platforms: TVclProperty (binary
// form streams), TNetProperty (.resx files and designer code) and
// TVbProperty (Visual Basic form files), each holding one value in the form
// its platform uses; TVclStream, the primitive values of a form stream; the
// settings a form target gives its properties (font replacement, IME modes,
// form options); and the font and IME values a build writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formmodel/components/components.h"
#include "formmodel/components/rad_properties.h"
#include "foundation/fonts.h"
#include "foundation/statuses.h"

namespace gs {

class TTarget;
class TTargetExcludeProperties;

// What a target of forms tells the properties read from its forms. A target
// class implements it beside its target base; properties of other targets
// get none of these settings.
class IRadFormSettings {
 public:
  virtual ~IRadFormSettings();
  // Nil: no font replacement.
  virtual const TChangeFonts* GetFontReplacement() const { return nullptr; }
  // Nil: no IME settings.
  virtual const TImeModes* GetImeModes() const { return nullptr; }
  // The bits of TRadFormOption (VCL) or TNetFormOption (.NET).
  virtual unsigned GetRadFormOptions() const = 0;
  // The masks of properties a .NET target leaves out; nil for none.
  virtual const TTargetExcludeProperties* GetExcludedProperties() const { return nullptr; }
  virtual bool IsNetTarget() const { return false; }
  // Fonts whose charset a build never changes (symbol fonts and the like).
  virtual bool IsFixedCharsetFont(const WideString&) const { return false; }
};
// The settings of a target, nil for a target that has none.
const IRadFormSettings* RadFormSettingsOf(const TTarget* target);

// The .NET form options, by bit.
enum TNetFormOption : std::uint8_t {
  noScanImages,
  noSetRightToLeft,
  noMirrorForms,
  noCompileResource,
  noCreateAssemblies,
  noPrivateResource,
  noDeleteResx,
  noDeleteResources,
};

// The font a build writes for a font link: its translation when it has one;
// else, with replacement settings, the native font renamed and resized to
// the current language's purpose font; else the native font (nil without
// one). The returned font is shared scratch space when it is a replacement:
// copy it before the next call.
const TValueFont* GetFontForLink(const TFontLink& link, const TChangeFonts* settings);
// The IME mode a build writes: the translation when there is one; else the
// configured mode of the current language's family; else the native.
TGsImeMode GetImeForLink(const TImeLink& link, const TImeModes* modes);

// ---------------------------------------------------------------------------
// The primitive values of a binary form stream, over an in-memory buffer.
// Reads past the end raise EFormatError naming "form stream".
class TVclStream {
 public:
  std::uint8_t ReadByte();
  std::int32_t ReadInteger();
  // One length byte, then the characters (bytes of the stream's code page).
  AnsiString ReadShortString();
  // One length byte, then two bytes per character.
  WideString ReadShortWideString();
  void WriteByte(std::uint8_t value);
  void WriteInteger(std::int32_t value);
  // Longer texts raise EConvertError: the length has one byte.
  void WriteShortString(const AnsiString& text);
  void WriteShortWideString(const WideString& text);

  const AnsiString& GetContent() const { return data_; }
  // The content becomes the bytes and the position 0.
  void SetContent(const AnsiString& bytes);
  std::size_t Position() const { return pos_; }
  void Seek(std::size_t position);
  std::size_t Size() const { return data_.size(); }

 private:
  void Write(const void* bytes, std::size_t count);
  void Need(std::size_t count, const char* what) const;
  AnsiString data_;
  std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------
enum TVclValueKind : std::uint8_t {
  vkBinary = 0,
  vkBoolean = 1,
  vkCurrency = 2,
  vkFloat = 3,
  vkIdent = 4,
  vkInteger = 5,
  vkText = 6,  // a string, or a set whose members are in the member list
};

enum TVclPropertyMode : std::uint8_t { vmPlain = 0, vmCollection = 1, vmList = 2 };

// What the binary data of a picture property holds: the picture property
// format (a graphic's class name, then its data: "Picture.Data"), a 32-bit
// length and a bitmap file ("Glyph.Data"), or an icon file ("Icon.Data").
enum TVclDataFormat : std::uint8_t { vdPicture = 0, vdBitmap = 1, vdIcon = 2 };

class TVclProperty : public TRadProperty {
 public:
  TVclProperty() = default;
  TVclProperty(const AnsiString& name, TVclValueKind kind, const WideString& text = {}) : Kind(kind), Text(text) {
    SetName(name);
  }
  ~TVclProperty() override;

  TColor GetColor() const override;
  std::int64_t GetInteger() const override { return Integer; }
  const TGsPicture* GetPicture() override;
  WideString GetString() const override { return Text; }
  void SetColor(TColor color) override;
  void SetInteger(std::int64_t value) override { Integer = static_cast<std::int32_t>(value); }
  void SetPicture(const TGsPicture& picture) override;
  void SetString(const WideString& text) override { Text = text; }

  AnsiString GetIndexedName() const override;
  AnsiString GetIndexedPath() const override;
  AnsiString GetPath() const override;
  bool IsFontPart() const override;
  bool IsText() const override { return Kind == vkText; }
  TLinkClass GetLinkClass() const override;
  TRadPlatformKind GetPlatformKind() const override { return pkVcl; }
  bool IsLocalized() const override;
  void WriteToField(TField* field) const override;
  void ReadFromField(const TField* field) override;

  // A charset identifier (DEFAULT_CHARSET ...) or number.
  std::uint8_t GetCharset() const;
  void SetCharset(std::uint8_t charset);
  // Data: a 32-bit length, then the bitmap's bytes.
  AnsiString GetBitmapBytes() const;
  void SetBitmapBytes(const AnsiString& bitmap);
  // The bitmap of such data, and the data of a bitmap (a picture of another
  // class raises EInvalidGraphic); EFormatError for damaged data.
  std::unique_ptr<TGsPicture> GetBitmap() const;
  void SetBitmap(const TGsPicture& picture);
  // Data as an icon file.
  std::unique_ptr<TGsPicture> GetIcon() const;
  void SetIcon(const TGsPicture& picture);

  // The form reader's bookkeeping of collections and lists.
  void BeginCollection();
  void EndCollection() { Mode = vmPlain; }
  void BeginList();
  void EndList();
  void NextItem();
  void BeginSet();
  void EndSet() { Members.reset(); }

  // The font-replacement settings of the property's target.
  const TValueFont* GetFontForLink(const TFontLink& link) const;
  // The VCL form options of the target (scanimages and setbidi for a target
  // without settings).
  static unsigned GetFormOptions(const TTarget* target);

  TVclValueKind Kind = vkInteger;
  AnsiString Data;
  bool Boolean = false;
  std::int64_t Currency = 0;  // four implied decimals
  long double Float = 0;
  std::int32_t Integer = 0;
  WideString Text;
  std::unique_ptr<std::vector<WideString>> Members;
  bool ColourSet = false;
  int Index = 0;
  int ListDepth = 0;
  TVclPropertyMode Mode = vmPlain;
  // How GetPicture and SetPicture read and write Data.
  TVclDataFormat DataFormat = vdPicture;
  TVclProperty* Parent = nullptr;  // not owned

 private:
  std::unique_ptr<TGsPicture> picture_;
};

// ---------------------------------------------------------------------------
enum TNetValueKind : std::uint8_t {
  nkNone = 0,
  nkBinary = 1,
  nkBoolean = 2,
  nkInteger = 3,
  nkFloat = 4,
  nkString = 5,
  nkText = 6,
  nkColor = 7,
  nkPoint = 8,
  nkSize = 9,
  nkFont = 10,
  nkImeMode = 11,
  nkReadingOrder = 12,
  nkHorizontalAlignment = 13,
  nkContentAlignment = 14,
  nkTabAlignment = 15,
  nkSizeMode = 16,
};

// The .NET content alignments, by byte.
enum TNetContentAlignment : std::uint8_t {
  caBottomCenter,
  caBottomLeft,
  caBottomRight,
  caMiddleCenter,
  caMiddleLeft,
  caMiddleRight,
  caTopCenter,
  caTopLeft,
  caTopRight
};

class TNetProperty : public TRadProperty {
 public:
  TNetProperty() = default;
  explicit TNetProperty(const AnsiString& name) { SetName(name); }
  ~TNetProperty() override;

  TColor GetColor() const override;
  std::int64_t GetInteger() const override;
  const TGsPicture* GetPicture() override { return nullptr; }
  WideString GetString() const override { return Value; }
  void SetColor(TColor color) override;
  void SetInteger(std::int64_t value) override;
  void SetPicture(const TGsPicture&) override {}
  void SetString(const WideString& text) override;

  bool IsText() const override { return Kind == nkText; }
  TLinkClass GetLinkClass() const override;
  TRadPlatformKind GetPlatformKind() const override { return pkNet; }
  void WriteToField(TField* field) const override;
  void ReadFromField(const TField* field) override;

  bool GetBoolean() const { return Value != u"0"; }
  void SetBoolean(bool value);
  double GetFloat() const;
  void SetFloat(double value);
  AnsiString GetBinary() const;
  void SetBinary(const AnsiString& bytes);
  char16_t GetChar() const { return Value.empty() ? 0 : Value[0]; }
  void SetChar(char16_t c) { Value = WideString(1, c); }
  const TValueFont* GetFont() const { return font_.get(); }
  void SetFont(const TValueFont& font);
  void SetPoint(const TGsPoint& point);
  void SetSize(const TGsSize& size);
  TGsImeMode GetIme() const;
  void SetIme(TGsImeMode mode);
  TReadingOrder GetReadingOrder() const;
  void SetReadingOrder(TReadingOrder order);
  void SetHorizontalAlignment(std::uint8_t value);
  void SetContentAlignment(std::uint8_t value);
  void SetTabAlignment(std::uint8_t value);
  void SetSizeMode(std::uint8_t value);

  // The base64 text becomes the link's native picture; "Unknown image
  // format in %0:s.%1:s" goes to the task log for data of no known format.
  // A build writes the translated picture's bytes back. Marks the property
  // handled.
  void ReadPicture(TPictureLink& link);

  const TValueFont* GetFontForLink(const TFontLink& link) const;
  TGsImeMode GetImeForLink(const TImeLink& link) const;
  static unsigned GetFormOptions(const TTarget* target);
  static const TTargetExcludeProperties* GetExcludedProperties(const TTarget* target);

  TNetValueKind Kind = nkNone;
  WideString Value;
  TGsPoint Point;
  TGsSize Size;
  std::uint8_t ImeMode = 0;
  std::uint8_t ReadingOrder = 0;
  std::uint8_t HorizontalAlignment = 0;
  std::uint8_t ContentAlignment = 0;
  std::uint8_t TabAlignment = 0;
  std::uint8_t SizeMode = 2;  // Normal
  WideString AssemblyVersion;
  WideString AssemblyCulture;

 private:
  const IRadFormSettings* Settings() const;
  std::unique_ptr<TValueFont> font_;
};

// ---------------------------------------------------------------------------
enum TVbValueKind : std::uint8_t { vbkValue = 3, vbkString = 4 };

class TVbProperty : public TRadProperty {
 public:
  TVbProperty() = default;
  TVbProperty(const AnsiString& name, TVbValueKind kind) : Kind(kind) { SetName(name); }

  TColor GetColor() const override;
  std::int64_t GetInteger() const override;
  const TGsPicture* GetPicture() override { return nullptr; }
  WideString GetString() const override { return Value; }
  void SetColor(TColor color) override;
  void SetInteger(std::int64_t value) override;
  void SetPicture(const TGsPicture&) override {}
  void SetString(const WideString& text) override { Value = text; }

  bool IsText() const override { return Kind == vbkString; }
  TLinkClass GetLinkClass() const override;
  TRadPlatformKind GetPlatformKind() const override { return pkVb; }
  void WriteToField(TField* field) const override;
  void ReadFromField(const TField* field) override;

  // The name without the enclosing block's prefix and ".".
  AnsiString GetShortName() const;

  TVbValueKind Kind = vbkValue;
  WideString Value;
  WideString Comment;
  AnsiString Prefix;
};

}  // namespace gs
