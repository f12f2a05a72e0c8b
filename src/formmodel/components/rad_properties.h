// The stored properties of components: settings kept in the project but
// not translated (Align, AutoSize, TabOrder ...), one typed object each with
// a default and a current value, written as one attribute while the value
// differs from the default. And TRadProperty, the base of the transient
// property objects a form reader hands to a component, one per property
// read from a source form; links read their native from it and a build
// writes the translation back into it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/xml_document.h"
#include "project/model/items.h"
#include "project/model/typed_links.h"

namespace gs {

class TRadComponent;

// ---------------------------------------------------------------------------
class TBooleanProperty : public TProperty {
  GS_OBJECT(TBooleanProperty)
 public:
  void Assign(const TGsObject& source) override;
  bool IsDefault() const override { return value_ == default_; }
  // "1" or "0"; exactly "1" sets true.
  WideString GetValueText() const override { return value_ ? u"1" : u"0"; }
  void SetValueText(const WideString& text) override { SetValue(text == u"1"); }
  void ClearValue() override { value_ = false; }
  void ResetQuietly() override { value_ = default_; }
  void Reset() override { SetValue(default_); }
  void WriteAttribute(TGsXmlAttributes& attributes) const override;
  void ReadAttribute(const TGsXmlAttributes& attributes) override;

  bool GetValue() const { return value_; }
  bool GetDefault() const { return default_; }
  void SetDefault(bool value) { default_ = value_ = value; }
  void SetValue(bool value);

 private:
  bool default_ = false;
  bool value_ = false;
};

// An ordinal of an enumeration, written by its identifier.
class TEnumProperty : public TProperty {
  GS_OBJECT(TEnumProperty)
 public:
  void Assign(const TGsObject& source) override;
  bool IsDefault() const override { return value_ == default_; }
  WideString GetValueText() const override;
  // An unknown identifier is ignored.
  void SetValueText(const WideString& text) override;
  void ClearValue() override { value_ = 0; }
  void ResetQuietly() override { value_ = default_; }
  void Reset() override { SetValue(default_); }
  void WriteAttribute(TGsXmlAttributes& attributes) const override;
  void ReadAttribute(const TGsXmlAttributes& attributes) override;

  // "Type %s is not an enumeration type" for a type of another kind.
  void SetTypeInfo(const TGsTypeInfo* type);
  const TGsTypeInfo* GetTypeInfo() const { return type_; }
  int GetValue() const { return value_; }
  int GetDefault() const { return default_; }
  void SetDefault(int ordinal) { default_ = value_ = ordinal; }
  void SetValue(int ordinal);

 private:
  // "TypeInfo property of %s is unassigned" while no type is set.
  const TGsTypeInfo& Type() const;
  const TGsTypeInfo* type_ = nullptr;
  int default_ = 0;
  int value_ = 0;
};

class TIntegerProperty : public TProperty {
  GS_OBJECT(TIntegerProperty)
 public:
  void Assign(const TGsObject& source) override;
  bool IsDefault() const override { return value_ == default_; }
  WideString GetValueText() const override;
  // Text that is not an integer raises EConvertError.
  void SetValueText(const WideString& text) override;
  void ClearValue() override { value_ = 0; }
  void ResetQuietly() override { value_ = default_; }
  void Reset() override { SetValue(default_); }
  void WriteAttribute(TGsXmlAttributes& attributes) const override;
  void ReadAttribute(const TGsXmlAttributes& attributes) override;

  int GetValue() const { return value_; }
  int GetDefault() const { return default_; }
  void SetDefault(int value) { default_ = value_ = value; }
  void SetValue(int value);

 private:
  int default_ = 0;
  int value_ = 0;
};

// The type information of a set: its name and the enumeration of its
// members. A type of another kind has no member type.
struct TRadSetTypeInfo {
  enum Kind { kSet, kOther };
  const char16_t* Name;
  Kind TypeKind;
  const TGsTypeInfo* Members;
};

// A set of up to 256 members, 32 bytes (bit n of byte n / 8 is member n);
// the owner sets Size, the bytes the set type really has.
class TSetProperty : public TProperty {
  GS_OBJECT(TSetProperty)
 public:
  using TSetBytes = std::array<std::uint8_t, 32>;

  void Assign(const TGsObject& source) override;
  bool IsDefault() const override { return value_ == default_; }
  // "[" member names in ordinal order joined by "," "]".
  WideString GetValueText() const override;
  // Splits at blanks, ",", "[" and "]"; unknown names are skipped.
  void SetValueText(const WideString& text) override;
  void ClearValue() override { value_.fill(0); }
  void ResetQuietly() override { value_ = default_; }
  void Reset() override { SetValue(default_); }
  // Written only when the value differs from the default.
  void WriteAttribute(TGsXmlAttributes& attributes) const override;
  void ReadAttribute(const TGsXmlAttributes& attributes) override;

  int GetSize() const { return size_; }
  void SetSize(int bytes) { size_ = bytes; }
  // "Type %s is not an set type" for a type of another kind.
  void SetTypeInfo(const TRadSetTypeInfo* type);
  void SetDefault(const std::uint8_t* bytes);
  void GetValue(std::uint8_t* bytes) const;
  void SetValue(const std::uint8_t* bytes);
  void SetValue(const TSetBytes& bytes);
  const TSetBytes& GetBytes() const { return value_; }
  // The members whose names the list holds; unknown names are skipped.
  void SetFromNames(const std::vector<WideString>& names);
  bool Contains(int ordinal) const { return (value_[static_cast<std::size_t>(ordinal) / 8] >> (ordinal % 8)) & 1u; }

 private:
  // "Size property of %s is unassigned", then "TypeInfo property of %s is
  // unassigned".
  const TGsTypeInfo& Check() const;
  TSetBytes NamesToSet(const std::vector<WideString>& names) const;
  int size_ = 0;
  const TRadSetTypeInfo* type_ = nullptr;
  TSetBytes default_{};
  TSetBytes value_{};
};

class TStringProperty : public TProperty {
  GS_OBJECT(TStringProperty)
 public:
  void Assign(const TGsObject& source) override;
  bool IsDefault() const override { return value_ == default_; }
  WideString GetValueText() const override { return value_; }
  void SetValueText(const WideString& text) override { SetValue(text); }
  void ClearValue() override { value_.clear(); }
  void ResetQuietly() override { value_ = default_; }
  void Reset() override { SetValue(default_); }
  void WriteAttribute(TGsXmlAttributes& attributes) const override;
  void ReadAttribute(const TGsXmlAttributes& attributes) override;

  const WideString& GetValue() const { return value_; }
  void SetDefault(const WideString& value) { default_ = value_ = value; }
  void SetValue(const WideString& value);

 private:
  WideString default_;
  WideString value_;
};

// Makes a property, names it and hands it to its owner; the typed pointer
// stays valid while the owner lives.
template <class T>
T* AddStoredProperty(TItem& owner, const WideString& name) {
  auto property = std::make_unique<T>();
  T* p = property.get();
  p->SetName(name);
  p->SetOwner(&owner, std::move(property));
  return p;
}

// ---------------------------------------------------------------------------
// Which platform a form property comes from.
enum TRadPlatformKind : int { pkVcl = 1, pkNet = 2, pkVb = 3 };

// One property read from a source form on its way to a component.
class TRadProperty : public IComponentProperty {
 public:
  ~TRadProperty() override;

  // --- values (the interface links read and write) --------------------------------
  virtual TColor GetColor() const = 0;
  virtual std::int64_t GetInteger() const = 0;
  // Nil when the platform keeps no pictures in this kind of property.
  virtual const TGsPicture* GetPicture() = 0;
  virtual WideString GetString() const = 0;
  virtual void SetColor(TColor color) = 0;
  virtual void SetInteger(std::int64_t value) = 0;
  virtual void SetPicture(const TGsPicture& picture) = 0;
  virtual void SetString(const WideString& text) = 0;
  virtual void MarkHandled() { handled_ = true; }

  // --- names --------------------------------------------------------------------------
  virtual AnsiString GetIndexedName() const { return name_; }
  virtual AnsiString GetIndexedPath() const { return GetIndexedName(); }
  virtual AnsiString GetPath() const { return name_; }
  virtual bool IsFontPart() const { return false; }
  // A free-text value, as opposed to an identifier, a number or a flag.
  virtual bool IsText() const = 0;
  // Nil when the value is not localizable.
  virtual TLinkClass GetLinkClass() const = 0;
  virtual TRadPlatformKind GetPlatformKind() const = 0;
  virtual bool IsLocalized() const { return !unlocalized_; }
  // "Null field" without a value object.
  virtual void WriteToField(TField* field) const = 0;
  virtual void ReadFromField(const TField* field) = 0;

  // --- IComponentProperty ---------------------------------------------------------------
  TColor GetColorValue() const override { return GetColor(); }
  std::int64_t GetIntegerValue() const override { return GetInteger(); }
  void GetPictureValue(TGsPicture& picture) const override;
  void SetColorValue(TColor color) override { SetColor(color); }
  void SetIntegerValue(std::int64_t value) override { SetInteger(value); }
  void SetPictureValue(const TGsPicture& picture) override { SetPicture(picture); }

  TRadComponent* GetForm() const { return form_; }
  TRadComponent* GetComponent() const { return component_; }
  const AnsiString& GetName() const { return name_; }
  bool IsUnlocalized() const { return unlocalized_; }
  bool IsHandled() const { return handled_; }
  void SetForm(TRadComponent* form) { form_ = form; }
  void SetComponent(TRadComponent* component) { component_ = component; }
  void SetName(const AnsiString& name) { name_ = name; }
  void SetUnlocalized(bool flag) { unlocalized_ = flag; }
  void ClearHandled() { handled_ = false; }
  TNode* GetNode() const;
  TDocument* GetDocument() const;
  bool IsBuilding() const;
  // The name ends with the text (exact comparison).
  bool EndsWith(std::string_view text) const;

 protected:
  static void CheckField(const TField* field);

 private:
  TRadComponent* form_ = nullptr;
  TRadComponent* component_ = nullptr;
  AnsiString name_;
  bool unlocalized_ = false;
  bool handled_ = false;
};

}  // namespace gs
