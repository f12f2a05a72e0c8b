// Values of one data type: the base field with its change protocol, the
// string field the rows of every scanner use, the registry of field classes,
// the owned value list TFieldList and the data-type list TDataTypes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "platform/canvas.h"
#include "project/model/row_storage.h"
#include "platform/text_types.h"

namespace gs {

class TField;
class TLink;
class TRow;
class TTranslation;
class TDocument;
class TGsProjectLanguage;

// Text-drawing flags besides the canvas's own.
constexpr unsigned dtNoPrefix = 0x0800;
constexpr unsigned dtNoFullWidthCharBreak = 0x00080000;
// Drawing option: the program's own wide-text renderer.
constexpr int kPaintWithRenderer = 4;

// A field class: what a link names as its data type and what the registry
// lists. One static instance per class (FieldClassOf<T>()).
struct TFieldClassInfo {
  const char* Name;
  std::unique_ptr<TField> (*Create)();
};
using TFieldClass = const TFieldClassInfo*;

template <class T>
TFieldClass FieldClassOf() {
  static const TFieldClassInfo info{T::StaticClassName(), []() -> std::unique_ptr<TField> {
                                      return std::make_unique<T>();
                                    }};
  return &info;
}

// Declares the object and field class of a concrete field.
#define GS_FIELD(Class)                                                       \
  GS_OBJECT(Class)                                                            \
 public:                                                                      \
  static ::gs::TFieldClass StaticFieldClass() { return ::gs::FieldClassOf<Class>(); } \
  ::gs::TFieldClass GetFieldClass() const override { return StaticFieldClass(); }

struct TGsPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TGsPoint&) const = default;
};
struct TGsSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TGsSize&) const = default;
};

// Edit flags of a value in the grid.
enum : int {
  efEditText = 1,
  efChoiceList = 2,
  efEllipsis = 4,
  efEditCommand = 8,
  efFileCommands = 16,
};

class TField : public TGsObject {
 public:
  GS_ROW_STORAGE
  TField() = default;
  ~TField() override;

  virtual TFieldClass GetFieldClass() const = 0;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override { return Compare(other) == 0; }
  // Class names first (case-sensitive), then the value.
  int Compare(const TGsObject& other) const override;

  // Typed access; a field answers only its own type, the rest give zero.
  virtual AnsiString GetAsBinary() const { return {}; }
  virtual bool GetAsBoolean() const { return false; }
  virtual std::uint32_t GetAsColor() const { return 0; }
  virtual double GetAsCurrency() const { return 0; }
  virtual std::uint8_t GetAsFontStyle() const { return 0; }
  virtual double GetAsFloat() const { return 0; }
  virtual int GetAsInteger() const { return 0; }
  virtual TGsPoint GetAsPoint() const { return {}; }
  virtual TGsSize GetAsSize() const { return {}; }
  virtual std::uint16_t GetAsShortCut() const { return 0; }
  virtual WideString GetAsText() const = 0;
  // GetAsText().empty(), told without a copy of the text where the class
  // can (a row asks it of each value it shows or builds).
  virtual bool IsTextEmpty() const { return GetAsText().empty(); }
  // The data type's display name ("String").
  virtual WideString GetTypeName() const = 0;
  virtual bool IsDefaultDataType() const { return false; }
  virtual WideString GetDisplayText() const { return GetAsText(); }
  virtual int GetEditFlags() const { return efEditText; }
  // The grid's names for the same: how a cell of the value is edited, and
  // whether the row takes the text while it is typed (text values do).
  int GetEditCapabilities() const { return GetEditFlags(); }
  bool UpdatesWhileTyping() const { return IsText(); }
  virtual bool IsBinary() const { return false; }
  virtual bool IsText() const { return false; }
  virtual bool IsTextual() const { return IsText(); }
  virtual bool CanCopy() const { return true; }
  virtual void SetAsBinary(const AnsiString&) {}
  virtual void SetAsBoolean(bool) {}
  virtual void SetAsColor(std::uint32_t) {}
  virtual void SetAsCurrency(double) {}
  virtual void SetAsFontStyle(std::uint8_t) {}
  virtual void SetAsFloat(double) {}
  virtual void SetAsInteger(int) {}
  virtual void SetAsPoint(const TGsPoint&) {}
  virtual void SetAsSize(const TGsSize&) {}
  virtual void SetAsShortCut(std::uint16_t) {}
  virtual void SetAsText(const WideString& text) = 0;
  virtual void SetDisplayText(const WideString& text) { SetAsText(text); }
  // By value: a text that needs no change is handed back without a copy.
  virtual WideString EncodeForXml(WideString text) const { return text; }
  virtual WideString DecodeFromXml(WideString text) const { return text; }
  // Only called with a field of the same class.
  virtual int CompareValue(const TField& other) const = 0;
  virtual void ClearValue() = 0;
  virtual void Initialize() {}
  // The height the value needs in a cell of the given width, and its
  // drawing, in the language's direction.
  virtual int MeasureValue(TCanvas& canvas, int width, const TGsProjectLanguage* language, int options) const;
  virtual void PaintValue(TCanvas& canvas, const TRect& rect, const TGsProjectLanguage* language, int options) const;
  // The clipboard (the installed one, platform/dialog_registry.h): the text
  // as Unicode text; pasting takes Unicode text, else 8-bit text in the
  // system code page, and always ends with Changed.
  virtual void CopyToClipboard() const;
  virtual void PasteFromClipboard();
  // The open and save dialogs ("Load text", "Save binary", ...) through the
  // registered file dialog; true when a file was chosen and read or written.
  virtual bool LoadWithDialog();
  virtual bool SaveWithDialog() const;
  // Reads the whole file: bytes for binary fields; for the others text with
  // its byte order mark recognised, else UTF-8 when the bytes are valid
  // UTF-8, else the system code page. An empty file changes nothing.
  virtual void LoadFromFile(const std::string& fileName);
  // Binary fields write their bytes, the others their text as UTF-8 with a
  // byte order mark; an empty value gives an empty file. The file is
  // replaced in one step.
  virtual void SaveToFile(const std::string& fileName) const;
  // With a name an element of its own, else the text of the element being
  // written.
  virtual void WriteToXml(TGsXmlFile& file, const WideString& elementName, TGsXmlAttributes* attributes) const;
  virtual void ReadFromXml(TGsXmlTag& tag);
  virtual void FillChoiceList(class TFieldList&) const {}
  virtual bool Edit() { return false; }

  bool IsEmpty() const { return (owner_ & kEmptyBit) != 0; }
  void SetEmpty(bool empty) { owner_ = empty ? owner_ | kEmptyBit : owner_ & ~kEmptyBit; }

  // A field belongs to a link (a private value) or to a translation (its
  // value), never to both; natives and translation values also name their
  // row.
  TLink* GetLink() const { return Kind() == kLinkKind ? reinterpret_cast<TLink*>(owner_ & kOwnerMask) : nullptr; }
  // A translation's value names the row of its translation.
  TRow* GetRow() const;
  TTranslation* GetTranslation() const {
    return Kind() == kTranslationKind ? reinterpret_cast<TTranslation*>(owner_ & kOwnerMask) : nullptr;
  }
  // The owner a field has is one of the three: setting one replaces a link
  // or a row, and a translation keeps its value's row as its own.
  void SetLink(TLink* link) {
    if (link || Kind() == kLinkKind) SetOwner(reinterpret_cast<std::uintptr_t>(link), kLinkKind);
  }
  void SetRow(TRow* row) {
    if (Kind() != kTranslationKind) SetOwner(reinterpret_cast<std::uintptr_t>(row), row ? kRowKind : kLinkKind);
  }
  // Null takes the field from its translation and leaves it the row.
  void SetTranslation(TTranslation* translation);

  TField* GetNativeField() const;
  bool IsNative() const;
  TDocument* GetDocument() const;
  // The row's limit, else its node's default; 0 without row (no limit).
  int GetMaxChars() const;

  unsigned GetTextFlags(int options, const TGsProjectLanguage* language) const;
  int MeasureText(TCanvas& canvas, int width, const TGsProjectLanguage* language, int options) const {
    return IsEmpty() ? 0 : MeasureValue(canvas, width, language, options);
  }
  void Paint(TCanvas& canvas, const TRect& rect, const TGsProjectLanguage* language, int options) const {
    if (!IsEmpty() && rect.Width() > 0 && rect.Height() > 0) PaintValue(canvas, rect, language, options);
  }

  void BeginChange();
  void EndChange();
  void Clear();
  // Tells the owning translation that a user or a command changed its value.
  void Changed();

 protected:
  TField(const TField&) = default;

 private:
  // A scan makes a field a row: the owner, its kind and the empty flag
  // share one word (links, rows and translations are aligned past three
  // bits). No owner reads as a link kind owner of null.
  static constexpr std::uintptr_t kEmptyBit = 1;
  static constexpr std::uintptr_t kKindBits = 6;
  static constexpr std::uintptr_t kLinkKind = 0;
  static constexpr std::uintptr_t kTranslationKind = 2;
  static constexpr std::uintptr_t kRowKind = 4;
  static constexpr std::uintptr_t kOwnerMask = ~std::uintptr_t{7};
  std::uintptr_t Kind() const { return owner_ & kKindBits; }
  void SetOwner(std::uintptr_t owner, std::uintptr_t kind) { owner_ = owner | kind | (owner_ & kEmptyBit); }
  std::uintptr_t owner_ = kEmptyBit;
};

class TStringField : public TField {
  GS_FIELD(TStringField)
 public:
  void Assign(const TGsObject& source) override;
  WideString GetAsText() const override { return value_.Str(); }
  bool IsTextEmpty() const override { return value_.Size() == 0; }
  WideString GetTypeName() const override;
  bool IsDefaultDataType() const override { return true; }
  bool IsText() const override { return true; }
  int GetEditFlags() const override { return efEditText | efEditCommand | efFileCommands; }
  // Cut to the character limit before it is compared and stored; an empty
  // text is an empty value, not a cleared field.
  void SetAsText(const WideString& text) override;
  WideString EncodeForXml(WideString text) const override;
  WideString DecodeFromXml(WideString text) const override;
  // A text without an escape is stored from the tag where it lies, without
  // a copy on the way.
  void ReadFromXml(TGsXmlTag& tag) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_.Clear(); }
  // The string translation dialog in the document's current language with
  // the native's text and this value; on OK the dialog's text is set. False
  // without a registered dialog.
  bool Edit() override;

 private:
  void StoreText(std::u16string_view text);
  TRowText value_;
};

// ---------------------------------------------------------------------------
// The ordered registry of field classes; a class is also entered in the
// object registry so that files can name it.
class TFieldFactory {
 public:
  int GetCount() const { return static_cast<int>(classes_.size()); }
  TFieldClass GetClass(int index) const { return classes_.at(static_cast<std::size_t>(index)); }
  TFieldClass Find(std::string_view name) const;
  WideString GetTypeName(int index) const;
  bool IsDefaultDataType(int index) const;
  void Register(TFieldClass fieldClass);

 private:
  std::vector<TFieldClass> classes_;
};
TFieldFactory& FieldFactory();
// "Field %s has allready been registered" on a second registration.
void RegisterField(TFieldClass fieldClass);
// The field classes this unit defines (idempotent).
void RegisterBaseFields();
// A new field of a registered field class named in a file; "Class %s not
// found" for other names.
std::unique_ptr<TField> CreateFieldByName(std::string_view name);

// ---------------------------------------------------------------------------
class TFieldList : public TGsXmlObject {
  GS_OBJECT(TFieldList)
 public:
  TFieldList();
  ~TFieldList() override;

  int Count() const { return list_.Count(); }
  TField* GetField(int index) const { return list_.ItemAs<TField>(index); }
  void SetSorted(bool sorted) { list_.SetSorted(sorted); }
  TField* FindByText(const WideString& text) const;
  void AddUnique(std::unique_ptr<TField> field);
  void AddString(const WideString& text);
  void Delete(int index);
  void Clear();
  void Changed();

  bool IsEqual(const TGsObject& other) const override;
  void Assign(const TGsObject& source) override;

  void SaveToFile(const std::string& fileName) const;
  void LoadFromFile(const std::string& fileName);

  WideString GetTagName() const override { return u"fields"; }
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  std::function<void(TFieldList&)> OnChange;

 private:
  TMyList list_{true};
};

class TDataTypes : public TGsXmlObject {
  GS_OBJECT(TDataTypes)
 public:
  int Count() const { return static_cast<int>(types_.size()); }
  TFieldClass GetType(int index) const { return types_.at(static_cast<std::size_t>(index)); }
  bool Contains(TFieldClass fieldClass) const;
  void Add(TFieldClass fieldClass) { types_.push_back(fieldClass); }
  void Clear() { types_.clear(); }
  void Assign(const TGsObject& source) override;
  // Same count, and every class of this list is in the other.
  bool IsEqual(const TGsObject& other) const override;
  bool IsDefault() const override;
  void SetDefaults() override;

  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

 private:
  std::vector<TFieldClass> types_;
};
// Every registered field class whose IsDefaultDataType holds, in
// registration order.
const TDataTypes& DefaultDataTypes();

}  // namespace gs
