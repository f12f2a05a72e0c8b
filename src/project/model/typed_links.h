// Typed links: one link class per data type other than plain strings. Each
// names its field class and offers the typed accessors the form model and
// the targets use while scanning (set the native read from the source) and
// building (get the value to write). Until a link has a value field it
// keeps the value in an own member of its type.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/fonts.h"
#include "foundation/picture.h"
#include "foundation/statuses.h"
#include "project/model/links.h"
#include "project/model/typed_fields.h"

namespace gs {

// The component property a typed link reads its native from and writes its
// translation back to (the form model's properties implement it). Reading
// a picture may raise.
class IComponentProperty {
 public:
  virtual ~IComponentProperty();
  virtual TColor GetColorValue() const { return 0; }
  virtual std::int64_t GetIntegerValue() const { return 0; }
  virtual void GetPictureValue(TGsPicture& picture) const { picture.Clear(); }
  virtual void SetColorValue(TColor) {}
  virtual void SetIntegerValue(std::int64_t) {}
  virtual void SetPictureValue(const TGsPicture&) {}
};

#define GS_TYPED_LINK(Class, Field)                                                         \
  GS_OBJECT(Class)                                                                          \
 public:                                                                                    \
  ::gs::TFieldClass GetFieldClass() const override { return Field::StaticFieldClass(); }    \
  ::gs::TLinkClass GetLinkClassInfo() const override { return ::gs::LinkClassOf<Class>(); }

class TBinaryLink : public TLink {
  GS_TYPED_LINK(TBinaryLink, TBinaryField)
 public:
  // Adds "thumbnail": the native's summary, left out when empty; read, it
  // becomes the native's summary (and bytes).
  const TGsFieldTable* GetFieldTable() const override;
  bool IsBinary() const override { return true; }
  AnsiString GetNative() const;
  void SetNative(const AnsiString& bytes);
  AnsiString GetValue() const;

 private:
  AnsiString value_;
};

class TBooleanLink : public TLink {
  GS_TYPED_LINK(TBooleanLink, TBooleanField)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  bool GetNative() const;
  void SetNative(bool value);
  // The native as "0"/"1" under the link's lower-case name, with the own
  // value as the default.
  void WriteAsAttribute(TGsXmlAttributes& attributes) const override;
  void ReadFromAttribute(const TGsXmlAttribute& attribute) override;

 private:
  bool value_ = false;
};

class TColorLink : public TLink {
  GS_TYPED_LINK(TColorLink, TColorField)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  TColor GetNative() const;
  void SetNative(TColor color);
  TColor GetValue() const;
  void SetTranslation(TColor color);
  void ReadProperty(IComponentProperty& property);
  // The native's colour text unless it equals the own value.
  void WriteAsAttribute(TGsXmlAttributes& attributes) const override;
  void ReadFromAttribute(const TGsXmlAttribute& attribute) override;

 private:
  TColor value_ = 0;
};

class TCurrencyLink : public TLink {
  GS_TYPED_LINK(TCurrencyLink, TCurrencyField)
 public:
  const TGsFieldTable* GetFieldTable() const override;

 private:
  TCurrencyUnits value_ = 0;
};

class TFloatLink : public TLink {
  GS_TYPED_LINK(TFloatLink, TFloatField)
 public:
  const TGsFieldTable* GetFieldTable() const override;

 private:
  long double value_ = 0;
};

class TFontLink : public TLink {
  GS_TYPED_LINK(TFontLink, TFontField)
 public:
  // nullptr without a field.
  TValueFont* GetNative() const;
  void SetNative(const TValueFont& font);
  TValueFont* GetValue() const;
};

class TFontColorLink : public TLink {
  GS_TYPED_LINK(TFontColorLink, TFontColorField)
 public:
  // For every language whose translation of the font link's row is not
  // empty, that font's part becomes this link's translation.
  void CopyFromFontLink(const TFontLink& fontLink);
  const TGsFieldTable* GetFieldTable() const override;
  void SetNative(TColor color);
  TColor GetValue() const;

 private:
  TColor value_ = 0;
};

class TFontNameLink : public TLink {
  GS_TYPED_LINK(TFontNameLink, TFontNameField)
 public:
  // For every language whose translation of the font link's row is not
  // empty, that font's part becomes this link's translation.
  void CopyFromFontLink(const TFontLink& fontLink);
  const TGsFieldTable* GetFieldTable() const override;
  // An 8-bit name of the system code page.
  void SetNative(const AnsiString& name);
  AnsiString GetValue() const;

 private:
  AnsiString value_;
};

class TFontSizeLink : public TLink {
  GS_TYPED_LINK(TFontSizeLink, TFontSizeField)
 public:
  // For every language whose translation of the font link's row is not
  // empty, that font's part becomes this link's translation.
  void CopyFromFontLink(const TFontLink& fontLink);
  const TGsFieldTable* GetFieldTable() const override;
  void SetNative(int size);
  int GetValue() const;

 private:
  int value_ = 0;
};

class TFontStyleLink : public TLink {
  GS_TYPED_LINK(TFontStyleLink, TFontStyleField)
 public:
  // For every language whose translation of the font link's row is not
  // empty, that font's part becomes this link's translation.
  void CopyFromFontLink(const TFontLink& fontLink);
  const TGsFieldTable* GetFieldTable() const override;
  void SetNative(TFontStyles style);
  TFontStyles GetValue() const;
  // The styles whose identifiers (fsBold ...) are in the list; other
  // entries are ignored.
  void SetNativeFromNames(const std::vector<WideString>& names);
  // The identifiers of GetValue's styles in ordinal order.
  void GetValueNames(std::vector<WideString>& names) const;

 private:
  TFontStyles value_;
};

class TImeLink : public TLink {
  GS_TYPED_LINK(TImeLink, TImeField)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  TGsImeMode GetNative() const;
  void SetNative(TGsImeMode mode);
  TGsImeMode GetValue() const;

 private:
  TGsImeMode value_ = imDefault;
};

class TIntegerLink : public TLink {
  GS_TYPED_LINK(TIntegerLink, TIntegerField)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  int GetNative() const;
  void SetNative(int value);
  // The forced value while one is set, else the display value.
  int GetValue() const;
  // Nothing for a link whose row is disabled or shared from another link.
  void SetTranslation(int value);
  // Also clears the current translation when there is one.
  void SetForcedValue(int value);
  void ClearForcedValue();
  bool HasForcedValue() const { return forcedSet_; }
  void ReadProperty(IComponentProperty& property);
  // Handed to the native field, which applies it to every read.
  void SetGetValueHook(TIntegerField::GetValueHook hook);
  void ReadFromTag(TGsXmlTag& tag) override;

 private:
  void HandHookToNative();
  int value_ = 0;
  int forced_ = 0;
  bool forcedSet_ = false;
  TIntegerField::GetValueHook hook_;
};

class TPalmFontLink : public TLink {
  GS_TYPED_LINK(TPalmFontLink, TPalmFontField)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  void SetNative(TPRCFonts font);
  TPRCFonts GetValue() const;

 private:
  TPRCFonts value_ = pfStandard;
};

class TPictureLink : public TLink {
  GS_TYPED_LINK(TPictureLink, TPictureField)
 public:
  bool IsBinary() const override { return true; }
  // nullptr without a field.
  TGsPicture* GetNativePicture() const;
  void SetNative(const TGsPicture& picture);
  TGsPicture* GetPicture() const;
  // Errors of reading the property or of storing it are swallowed and
  // clear ReadSucceeded; the write-back runs in every case.
  void ReadProperty(IComponentProperty& property);
  bool ReadSucceeded() const { return readSucceeded_; }

 private:
  bool readSucceeded_ = false;
};

class TPointLink : public TLink {
  GS_TYPED_LINK(TPointLink, TPointField)
 public:
  const TGsFieldTable* GetFieldTable() const override;

 private:
  TGsPoint value_;
};

class TReadingOrderLink : public TLink {
  GS_TYPED_LINK(TReadingOrderLink, TReadingOrderField)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  TReadingOrder GetNative() const;
  void SetNative(TReadingOrder order);
  TReadingOrder GetValue() const;

 private:
  TReadingOrder value_ = rorDefault;
};

class TShortCutLink : public TLink {
  GS_TYPED_LINK(TShortCutLink, TShortCutField)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  void SetNative(TShortCut shortCut);
  TShortCut GetValue() const;
  void ReadProperty(IComponentProperty& property);

 private:
  TShortCut value_ = 0;
};

class TSizeLink : public TLink {
  GS_TYPED_LINK(TSizeLink, TSizeField)
 public:
  const TGsFieldTable* GetFieldTable() const override;

 private:
  TGsSize value_;
};

// The typed fields and the nineteen link classes (TStringLink included),
// entered in the registries so that project files can name them
// (idempotent).
void RegisterTypedLinks();

}  // namespace gs
