// The typed values of rows: one field class per data type (Boolean, colour,
// currency, float, integer, short cut, the enumerations, point, size, font
// and its parts, binary data, picture) with its text form - the one form
// used in project files, on the clipboard and in text exchange - its
// comparison, choice list, painting and editor; and the editor dialogs the
// fields look up in the dialog registry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/fonts.h"
#include "foundation/picture.h"
#include "foundation/project_languages.h"
#include "foundation/statuses.h"
#include "platform/canvas.h"
#include "project/model/fields.h"
#include "project/targets/vcl_text_forms.h"

namespace gs {

// --- The editor dialogs (looked up in the dialog registry) ----------------------

// The values the font dialog shows and returns.
struct TFontDialogValues {
  WideString Name;
  int Size = 0;
  TColor Color = 0;
  TFontStyles Style;
  bool operator==(const TFontDialogValues&) const = default;
};

class IColorDialog {
 public:
  static constexpr const char* kDialogName = "TColorDialog";
  virtual ~IColorDialog() = default;
  virtual void SetColor(TColor color) = 0;
  virtual TColor GetColor() const = 0;
  virtual bool Execute() = 0;
};

class IFontDialog {
 public:
  static constexpr const char* kDialogName = "TFontDialog";
  virtual ~IFontDialog() = default;
  virtual void SetValues(const TFontDialogValues& values) = 0;
  virtual TFontDialogValues GetValues() const = 0;
  virtual bool Execute() = 0;
};

// Bold, italic, underline and strike-out check boxes; Default unchecks all.
class IFontStyleDialog {
 public:
  static constexpr const char* kDialogName = "TFontStyleDialog";
  virtual ~IFontStyleDialog() = default;
  virtual void SetStyle(TFontStyles style) = 0;
  virtual TFontStyles GetStyle() const = 0;
  virtual bool Execute() = 0;
};

// Bytes edited beside the native's bytes.
class IBinaryTranslationDialog {
 public:
  static constexpr const char* kDialogName = "TBinaryTranslationDialog";
  virtual ~IBinaryTranslationDialog() = default;
  virtual void SetNative(const AnsiString& bytes) = 0;
  virtual void SetTranslation(const AnsiString& bytes) = 0;
  virtual AnsiString GetTranslation() const = 0;
  virtual bool Execute() = 0;
};

// A picture chosen beside the native picture.
class IPictureTranslationDialog {
 public:
  static constexpr const char* kDialogName = "TPictureTranslationDialog";
  virtual ~IPictureTranslationDialog() = default;
  virtual void SetNative(const TGsPicture& native) = 0;
  virtual void SetPicture(const TGsPicture& picture) = 0;
  virtual TGsPicture GetPicture() const = 0;
  virtual bool Execute() = 0;
};

// The clipboard format of bitmaps: the bytes of a bitmap file.
constexpr const char* kBitmapClipboardFormat = "image/bmp";

// Paint flags of a grid cell.
enum : int { pfSelected = 2, pfClassName = 8 };

// --- Scalar fields -----------------------------------------------------------------

class TBooleanField : public TField {
  GS_FIELD(TBooleanField)
 public:
  void Assign(const TGsObject& source) override;
  bool GetAsBoolean() const override { return value_; }
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  WideString GetDisplayText() const override;
  void SetAsBoolean(bool value) override;
  // "0" false, "1" true; anything else clears the field.
  void SetAsText(const WideString& text) override;
  // "True"/"False" in any case; anything else clears the field.
  void SetDisplayText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = false; }

 private:
  bool value_ = false;
};

class TColorField : public TField {
  GS_FIELD(TColorField)
 public:
  void Assign(const TGsObject& source) override;
  std::uint32_t GetAsColor() const override { return static_cast<std::uint32_t>(value_); }
  TColor GetColor() const { return value_; }
  // The colour identifier, else "$" and eight hexadecimal digits.
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  bool IsDefaultDataType() const override { return true; }
  int GetEditFlags() const override { return efChoiceList | efEllipsis; }
  void SetAsColor(std::uint32_t color) override;
  // Identifier, decimal or "$" hexadecimal; EConvertError otherwise.
  void SetAsText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = 0; }
  // The 52 colours of ColorChoiceValues, as fields of this class.
  void FillChoiceList(TFieldList& list) const override;
  // A square of the colour, then its text.
  void PaintValue(TCanvas& canvas, const TRect& rect, const TGsProjectLanguage* language, int flags) const override;
  // The colour dialog, preset with this colour (the native's when empty).
  bool Edit() override;

 private:
  TColor value_ = 0;
};

class TFontColorField : public TColorField {
  GS_FIELD(TFontColorField)
 public:
  WideString GetTypeName() const override;
};

class TCurrencyField : public TField {
  GS_FIELD(TCurrencyField)
 public:
  void Assign(const TGsObject& source) override;
  double GetAsCurrency() const override { return static_cast<double>(value_) / kCurrencyScale; }
  TCurrencyUnits GetAsCurrencyUnits() const { return value_; }
  // The shortest decimal form with '.'.
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  // With the display decimal separator.
  WideString GetDisplayText() const override;
  // Rounded to four decimals.
  void SetAsCurrency(double value) override;
  void SetAsCurrencyUnits(TCurrencyUnits value);
  // '.' as separator; EConvertError for bad text.
  void SetAsText(const WideString& text) override;
  void SetDisplayText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = 0; }

 private:
  TCurrencyUnits value_ = 0;
};

class TFloatField : public TField {
  GS_FIELD(TFloatField)
 public:
  void Assign(const TGsObject& source) override;
  double GetAsFloat() const override { return static_cast<double>(value_); }
  long double GetAsExtended() const { return value_; }
  // General form, 15 significant digits, '.'.
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  WideString GetDisplayText() const override;
  void SetAsFloat(double value) override { SetAsExtended(value); }
  void SetAsExtended(long double value);
  void SetAsText(const WideString& text) override;
  void SetDisplayText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = 0; }

 private:
  long double value_ = 0;
};

class TIntegerField : public TField {
  GS_FIELD(TIntegerField)
 public:
  // Changes the value every read gives; the stored value stays.
  using GetValueHook = std::function<void(int& value)>;

  void Assign(const TGsObject& source) override;
  // The stored value after the hook.
  int GetAsInteger() const override;
  int GetStoredValue() const { return value_; }
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  void SetAsInteger(int value) override;
  // Decimal (or "$" hexadecimal); EConvertError otherwise.
  void SetAsText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = 0; }

  const GetValueHook& GetHook() const { return hook_; }
  void SetHook(GetValueHook hook) { hook_ = std::move(hook); }

 private:
  int value_ = 0;
  GetValueHook hook_;
};

class TFontSizeField : public TIntegerField {
  GS_FIELD(TFontSizeField)
 public:
  WideString GetTypeName() const override;
  bool IsDefaultDataType() const override { return true; }
};

class TShortCutField : public TField {
  GS_FIELD(TShortCutField)
 public:
  void Assign(const TGsObject& source) override;
  int GetAsInteger() const override { return value_; }
  std::uint16_t GetAsShortCut() const override { return value_; }
  // "Ctrl+S"; '' for 0.
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  bool IsDefaultDataType() const override { return true; }
  void SetAsInteger(int value) override { SetAsShortCut(static_cast<std::uint16_t>(value)); }
  void SetAsShortCut(std::uint16_t value) override;
  // Unrecognized or empty text gives 0; the field is not cleared.
  void SetAsText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = 0; }

 private:
  std::uint16_t value_ = 0;
};

// --- Enumerations -------------------------------------------------------------------

// A value of an enumeration written as its identifier.
class TEnumField : public TField {
 public:
  virtual const TGsTypeInfo& GetEnumType() const = 0;

  void Assign(const TGsObject& source) override;
  int GetAsInteger() const override { return value_; }
  WideString GetAsText() const override;
  int GetEditFlags() const override { return efChoiceList; }
  // Ordinals outside the enumeration are ignored.
  void SetAsInteger(int value) override;
  // The identifier; an unrecognized one clears the field.
  void SetAsText(const WideString& text) override;
  // The display name; an unrecognized one clears the field.
  void SetDisplayText(const WideString& text) override;
  WideString GetDisplayText() const override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = 0; }
  // One field of this class per ordinal.
  void FillChoiceList(TFieldList& list) const override;

 protected:
  // The display name of an ordinal.
  virtual WideString DisplayName(int ordinal) const = 0;

 private:
  int value_ = 0;
};

class TImeField : public TEnumField {
  GS_FIELD(TImeField)
 public:
  const TGsTypeInfo& GetEnumType() const override { return ImeModeType; }
  WideString GetTypeName() const override;

 protected:
  WideString DisplayName(int ordinal) const override;
};

// Palm OS font ids.
enum TPRCFonts : std::uint8_t { pfStandard, pfBold, pfLarge, pfSymbol, pfSymbol11, pfSymbol7, pfLED, pfBold12 };
extern const TGsTypeInfo PRCFontsType;

class TPalmFontField : public TEnumField {
  GS_FIELD(TPalmFontField)
 public:
  const TGsTypeInfo& GetEnumType() const override { return PRCFontsType; }
  WideString GetTypeName() const override;
  bool IsDefaultDataType() const override { return true; }

 protected:
  WideString DisplayName(int ordinal) const override;
};

class TReadingOrderField : public TEnumField {
  GS_FIELD(TReadingOrderField)
 public:
  const TGsTypeInfo& GetEnumType() const override { return ReadingOrderType; }
  WideString GetTypeName() const override;

 protected:
  WideString DisplayName(int ordinal) const override;
};

// --- Pairs -----------------------------------------------------------------------------

// Points and sizes are ordered by their first coordinate (X, width) for
// sorting, and only equal when both coordinates are.
class TPointField : public TField {
  GS_FIELD(TPointField)
 public:
  void Assign(const TGsObject& source) override;
  TGsPoint GetAsPoint() const override { return value_; }
  // «10; 20».
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  void SetAsPoint(const TGsPoint& value) override;
  void SetAsText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = {}; }

 private:
  TGsPoint value_;
};

class TSizeField : public TField {
  GS_FIELD(TSizeField)
 public:
  void Assign(const TGsObject& source) override;
  TGsSize GetAsSize() const override { return value_; }
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  void SetAsSize(const TGsSize& value) override;
  void SetAsText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = {}; }

 private:
  TGsSize value_;
};

// --- Fonts -------------------------------------------------------------------------------

class TFontField : public TField {
  GS_FIELD(TFontField)
 public:
  TFontField();
  TFontField(const TFontField&) = delete;
  TFontField& operator=(const TFontField&) = delete;

  void Assign(const TGsObject& source) override;
  TValueFont* GetAsFont() const { return font_.get(); }
  // The .NET font text («Tahoma, 8.25pt, style=Bold»).
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  bool IsDefaultDataType() const override { return true; }
  // "(" text ")".
  WideString GetDisplayText() const override;
  int GetEditFlags() const override { return efEllipsis; }
  // Assigned when it differs (the font's equality).
  void SetAsFont(const TValueFont* font);
  void SetAsText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override;
  // The display text's height in the value's own font.
  int MeasureValue(TCanvas& canvas, int width, const TGsProjectLanguage* language, int options) const override;
  // The display text vertically centred in the value's font.
  void PaintValue(TCanvas& canvas, const TRect& rect, const TGsProjectLanguage* language, int flags) const override;
  bool Edit() override;

 private:
  TCanvasFont CellFont(const TCanvas& canvas) const;
  std::unique_ptr<TValueFont> font_;
};

class TFontNameField : public TStringField {
  GS_FIELD(TFontNameField)
 public:
  WideString GetTypeName() const override;
  int GetEditFlags() const override { return efChoiceList; }
  // The installed font families, sorted.
  void FillChoiceList(TFieldList& list) const override;
};

// A set of values; nothing of its own.
class TSetField : public TField {};

class TFontStyleField : public TSetField {
  GS_FIELD(TFontStyleField)
 public:
  void Assign(const TGsObject& source) override;
  std::uint8_t GetAsFontStyle() const override { return static_cast<std::uint8_t>(value_.Mask()); }
  TFontStyles GetStyles() const { return value_; }
  // «[fsBold,fsItalic]», "[]" for none.
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  bool IsDefaultDataType() const override { return true; }
  int GetEditFlags() const override { return efEllipsis; }
  void SetAsFontStyle(std::uint8_t mask) override { SetStyles(TFontStyles::FromMask(mask)); }
  void SetStyles(TFontStyles styles);
  // Names split at blanks, ',', '[' and ']'; unknown names are skipped.
  void SetAsText(const WideString& text) override;
  // By their texts.
  int CompareValue(const TField& other) const override;
  void ClearValue() override { value_ = {}; }
  bool Edit() override;

 private:
  TFontStyles value_;
};

// The style identifiers (fsBold ...), in ordinal order.
const char16_t* FontStyleIdent(TFontStyle style);

// --- Data ---------------------------------------------------------------------------------

// Values that are byte strings: loaded and saved as binary files and
// written to project files as hexadecimal text.
class TDataField : public TField {
 public:
  bool IsBinary() const override { return true; }
  // Whether WriteToXml writes the bytes.
  virtual bool StoresData() const { return true; }
  void WriteToXml(TGsXmlFile& file, const WideString& elementName, TGsXmlAttributes* attributes) const override;
  void ReadFromXml(TGsXmlTag& tag) override;
};

// Bytes with a summary: a native keeps the summary of its bytes and is
// stored as that summary only; a rescan that finds bytes of the same
// summary does not mark the row changed.
class TBinaryField : public TDataField {
  GS_FIELD(TBinaryField)
 public:
  void Assign(const TGsObject& source) override;
  AnsiString GetAsBinary() const override { return bytes_; }
  // The bytes as characters of the system code page.
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  bool IsDefaultDataType() const override { return true; }
  // The stored summary, else the bytes' summary.
  WideString GetDisplayText() const override;
  int GetEditFlags() const override { return efFileCommands; }
  void SetAsBinary(const AnsiString& bytes) override;
  // An empty text is empty data, not a cleared field.
  void SetAsText(const WideString& text) override;
  int CompareValue(const TField& other) const override;
  void ClearValue() override;
  bool StoresData() const override { return summary_.empty(); }
  bool Edit() override;

  const AnsiString& GetSummary() const { return summary_; }
  // The summary read from a project file: it becomes the bytes as well.
  void SetSummary(const AnsiString& summary);

  // All bytes as hexadecimal when there are at most 11, else the first 8,
  // "..." and the last 3.
  static AnsiString Summarize(const AnsiString& bytes);

 private:
  AnsiString bytes_;
  AnsiString summary_;
};

class TPictureField : public TDataField {
  GS_FIELD(TPictureField)
 public:
  TPictureField();
  TPictureField(const TPictureField&) = delete;
  TPictureField& operator=(const TPictureField&) = delete;

  void Assign(const TGsObject& source) override;
  // The picture's stream form; '' when empty.
  AnsiString GetAsBinary() const override;
  TGraphic* GetAsGraphic() const { return picture_.Graphic(); }
  TGsPicture* GetAsPicture() const { return const_cast<TGsPicture*>(&picture_); }
  // "[Picture]" for a non-empty graphic, else ''.
  WideString GetAsText() const override;
  WideString GetTypeName() const override;
  bool IsDefaultDataType() const override { return true; }
  int GetEditFlags() const override { return efEditCommand | efFileCommands; }
  // A natives answer: it holds a bitmap; a translation asks its native.
  bool CanCopy() const override;
  // '' clears; other bytes are read as a picture stream.
  void SetAsBinary(const AnsiString& bytes) override;
  void SetAsGraphic(const TGraphic* graphic);
  void SetAsPicture(const TGsPicture* picture);
  // Only an empty text does something: it clears.
  void SetAsText(const WideString& text) override;
  // By the stream forms.
  int CompareValue(const TField& other) const override;
  void ClearValue() override { picture_.Clear(); }
  bool HoldsPicture() const { return !IsEmptyPicture(picture_); }

  // "Invalid graphic format" when the file's graphic is of another class
  // than the native's; the field is then unchanged.
  void LoadFromFile(const std::string& fileName) override;
  void SaveToFile(const std::string& fileName) const override;
  bool LoadWithDialog() override;
  bool SaveWithDialog() const override;
  // The filter of both dialogs: the native's format, then all files.
  WideString DialogFilter() const;
  void CopyToClipboard() const override;
  void PasteFromClipboard() override;

  int MeasureValue(TCanvas& canvas, int width, const TGsProjectLanguage* language, int options) const override;
  void PaintValue(TCanvas& canvas, const TRect& rect, const TGsProjectLanguage* language, int flags) const override;
  bool Edit() override;

 private:
  const TGsPicture* NativePicture() const;
  TGsPicture picture_;
};

// --- Registration ----------------------------------------------------------------------------

// Registers the nineteen field classes in their order (idempotent; a class
// registered already, such as the string field, keeps its place).
void RegisterTypedFields();

// The typed parts of any field (nullptr when it has none of that type).
TValueFont* FieldFont(const TField* field);
TGsPicture* FieldPicture(const TField* field);

}  // namespace gs
