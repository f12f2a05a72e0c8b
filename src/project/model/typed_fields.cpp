/*
 * Holds the values behind a family of field classes: booleans, colours, numbers, shortcuts,
 * enumerations, pairs, fonts, style sets, raw bytes and pictures. Text setters parse their input
 * and pass the result to the class's typed setter, which drops a value already held and otherwise
 * stores it between BeginChange and EndChange. Text getters return an empty string for an empty
 * field, so the empty flag in TField and the value slot have to be kept in step. Edit methods seed
 * a dialog from the field, or from its native field while it is empty, and store the answer.
 * RegisterTypedFields announces the classes once per process.
 */
#include "project/model/typed_fields.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "foundation/code_pages.h"
#include "foundation/picture_strings.h"
#include "platform/ascii_text.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/model/items.h"
#include "project/model/typed_strings.h"

namespace gs {

namespace {

// The change protocol of every typed setter: nothing when a value is held
// and equal, else BeginChange, store, not empty, EndChange.
template <class T>
void StoreValue(TField& field, T& slot, const T& value) {
  // Equality alone is not enough to skip the store. If a cleared integer field still has 0 in its
  // slot, setting 0 must make it non-empty and count as a change.
  if (!field.IsEmpty() && slot == value) return;
  field.BeginChange();
  slot = value;
  // The flag is cleared before EndChange, so value and flag already agree when the change is
  // closed.
  field.SetEmpty(false);
  field.EndChange();
}

template <class T>
int Order(const T& a, const T& b) {
  // Needs only operator<, which lets it serve bool, numbers and strings alike. Two values of which
  // neither is less count as equal.
  return a < b ? -1 : (b < a ? 1 : 0);
}


// Text flags of a cell: word break, and right alignment for a language that
// reads right to left.
unsigned CellTextFlags(const TGsProjectLanguage* language) {
  // Word break is always included, so a caller that wants a single line has to mask it out again,
  // as TFontField::PaintValue does.
  unsigned flags = dtWordBreak;
  if (language && language->GetRightToLeftFlag() != 0) flags |= dtRight;
  return flags;
}

// Keeps the canvas's font, brush, pen and text mode across a paint.
class CanvasState {
 public:
  explicit CanvasState(TCanvas& canvas)
      : canvas_(canvas), font_(canvas.Font), brush_(canvas.Brush), pen_(canvas.Pen), opaque_(canvas.OpaqueText) {}
  // Restoring in the destructor covers early returns and exceptions too, so a paint that fails
  // half way does not leak its font or brush into the next cell.
  ~CanvasState() {
    canvas_.Font = font_;
    canvas_.Brush = brush_;
    canvas_.Pen = pen_;
    canvas_.OpaqueText = opaque_;
  }
  // A copy would restore the same canvas a second time, at whatever moment the copy happened to
  // die.
  CanvasState(const CanvasState&) = delete;
  CanvasState& operator=(const CanvasState&) = delete;

 private:
  TCanvas& canvas_;
  TCanvasFont font_;
  TBrush brush_;
  TPen pen_;
  bool opaque_;
};

// Picks the field whose value an Edit dialog starts from. The result is never null: without a
// native field it is the field itself.
const TField* NativeOrSelf(const TField& field) {
  const TField* native = field.GetNativeField();
  return native ? native : &field;
}

}  // namespace

// --- TBooleanField -------------------------------------------------------------------

void TBooleanField::Assign(const TGsObject& source) {
  TField::Assign(source);
  // The slot is copied directly, without StoreValue, so this line neither compares values nor
  // opens a change of its own.
  value_ = GsCast<TBooleanField>(source).value_;
}

WideString TBooleanField::GetAsText() const {
  if (IsEmpty()) return WideString();
  // The stored form is "1" or "0" whatever the interface language. The translated words appear
  // only in GetDisplayText, so saved text does not depend on the language in use.
  return value_ ? u"1" : u"0";
}

WideString TBooleanField::GetTypeName() const { return LoadResString(SBooleanTypeName); }

WideString TBooleanField::GetDisplayText() const {
  if (IsEmpty()) return WideString();
  return LoadResString(value_ ? STrue : SFalse);
}

void TBooleanField::SetAsBoolean(bool value) { StoreValue(*this, value_, value); }

void TBooleanField::SetAsText(const WideString& text) {
  // Only the exact strings count. Anything else, such as "true" or "1" with a space after it,
  // clears the field instead of raising an error.
  if (text == u"0")
    SetAsBoolean(false);
  else if (text == u"1")
    SetAsBoolean(true);
  else
    Clear();
}

void TBooleanField::SetDisplayText(const WideString& text) {
  // Compared without regard to case in the user-interface language's words.
  if (WideCompareText(text, LoadResString(STrue)) == 0)
    SetAsBoolean(true);
  else if (WideCompareText(text, LoadResString(SFalse)) == 0)
    SetAsBoolean(false);
  else
    Clear();
}

int TBooleanField::CompareValue(const TField& other) const {
  // The cast is unchecked and the empty flag is not consulted, so the caller must pass a
  // TBooleanField and deal with empty fields beforehand. The other CompareValue methods that cast
  // this way carry the same precondition. Here false sorts before true.
  return Order(value_, static_cast<const TBooleanField&>(other).value_);
}

// --- TColorField ------------------------------------------------------------------------

void TColorField::Assign(const TGsObject& source) {
  TField::Assign(source);
  value_ = GsCast<TColorField>(source).value_;
}

WideString TColorField::GetAsText() const { return IsEmpty() ? WideString() : ColorToString(value_); }

WideString TColorField::GetTypeName() const { return LoadResString(SColorTypeName); }

void TColorField::SetAsColor(std::uint32_t color) { StoreValue(*this, value_, static_cast<TColor>(color)); }

void TColorField::SetAsText(const WideString& text) {
  // Empty text means no value, so it is caught before StringToColor could be asked to read it.
  if (text.empty()) {
    Clear();
    return;
  }
  SetAsColor(static_cast<std::uint32_t>(StringToColor(text)));
}

int TColorField::CompareValue(const TField& other) const {
  return Order(value_, static_cast<const TColorField&>(other).value_);
}

void TColorField::FillChoiceList(TFieldList& list) const {
  for (TColor color : ColorChoiceValues()) {
    // Entries are created through GetFieldClass instead of a named class, so they are of the same
    // class the field reports for itself. Ownership passes to the list.
    std::unique_ptr<TField> field = GetFieldClass()->Create();
    field->SetAsColor(static_cast<std::uint32_t>(color));
    list.AddUnique(std::move(field));
  }
}

void TColorField::PaintValue(TCanvas& canvas, const TRect& rect, const TGsProjectLanguage* language,
                             int /*flags*/) const {
  CanvasState keep(canvas);
  WideString text = GetDisplayText();
  // The swatch is sized from the text so both fit one line. With a text height of 13, h is 11, the
  // square runs from 1 to 11 pixels off the corner, and the text starts 11 pixels plus one space
  // width from the left.
  int h = canvas.TextHeight(text) - 2;
  int x = rect.Left;
  int top = rect.Top;
  canvas.Pen.Color = clBlack;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = value_;
  canvas.Rectangle(TRect{x + 1, top + 1, x + h, top + h});
  // Without a clear brush and transparent text mode, the text would be drawn on a background in
  // the swatch's colour.
  canvas.Brush.Style = bsClear;
  canvas.OpaqueText = false;
  int w = canvas.TextWidth(u" ");
  canvas.DrawText(text, TRect{x + h + w, top, rect.Right - h - w, rect.Bottom}, CellTextFlags(language));
}

// Returns false, with the field untouched, when no dialog is available or the user cancels. True
// means the dialog was confirmed, not that the value differs: SetAsColor still ignores a colour
// that is already held.
bool TColorField::Edit() {
  std::unique_ptr<IColorDialog> dialog = Dialogs().TryCreate<IColorDialog>();
  if (!dialog) return false;
  const TField* source = IsEmpty() ? NativeOrSelf(*this) : this;
  dialog->SetColor(static_cast<TColor>(source->GetAsColor()));
  if (!dialog->Execute()) return false;
  SetAsColor(static_cast<std::uint32_t>(dialog->GetColor()));
  return true;
}

WideString TFontColorField::GetTypeName() const { return LoadResString(SFontColorTypeName); }

// --- TCurrencyField ------------------------------------------------------------------------

void TCurrencyField::Assign(const TGsObject& source) {
  TField::Assign(source);
  value_ = GsCast<TCurrencyField>(source).value_;
}

WideString TCurrencyField::GetAsText() const { return IsEmpty() ? WideString() : CurrencyToText(value_); }

WideString TCurrencyField::GetTypeName() const { return LoadResString(SCurrencyTypeName); }

WideString TCurrencyField::GetDisplayText() const {
  // The display separator is used here and in SetDisplayText, while GetAsText and SetAsText use
  // the default one. The pairs must stay matched, or a number written with one separator would be
  // read with the other.
  return IsEmpty() ? WideString() : CurrencyToText(value_, DisplayDecimalSeparator());
}

void TCurrencyField::SetAsCurrency(double value) {
  // The amount is kept as a whole number of units. llround takes the nearest unit, halves away
  // from zero, where truncation would lose a unit whenever the floating-point product lands just
  // below a whole number.
  SetAsCurrencyUnits(static_cast<TCurrencyUnits>(std::llround(value * kCurrencyScale)));
}

void TCurrencyField::SetAsCurrencyUnits(TCurrencyUnits value) { StoreValue(*this, value_, value); }

void TCurrencyField::SetAsText(const WideString& text) {
  if (text.empty()) {
    Clear();
    return;
  }
  SetAsCurrencyUnits(TextToCurrency(text));
}

void TCurrencyField::SetDisplayText(const WideString& text) {
  if (text.empty()) {
    Clear();
    return;
  }
  SetAsCurrencyUnits(TextToCurrency(text, DisplayDecimalSeparator()));
}

int TCurrencyField::CompareValue(const TField& other) const {
  return Order(value_, static_cast<const TCurrencyField&>(other).value_);
}

// --- TFloatField ---------------------------------------------------------------------------

void TFloatField::Assign(const TGsObject& source) {
  TField::Assign(source);
  value_ = GsCast<TFloatField>(source).value_;
}

WideString TFloatField::GetAsText() const { return IsEmpty() ? WideString() : FloatToText(value_); }

WideString TFloatField::GetTypeName() const { return LoadResString(SFloatTypeName); }

WideString TFloatField::GetDisplayText() const {
  return IsEmpty() ? WideString() : FloatToText(value_, DisplayDecimalSeparator());
}

// Written out instead of calling StoreValue, whose plain == would report a change each time NaN is
// set over NaN. Since 0 equals -0, setting one over the other keeps the one already held.
void TFloatField::SetAsExtended(long double value) {
  // NaN never equals itself; its bits decide whether it changed.
  if (!IsEmpty() && (value_ == value || (std::isnan(value_) && std::isnan(value)))) return;
  BeginChange();
  value_ = value;
  SetEmpty(false);
  EndChange();
}

void TFloatField::SetAsText(const WideString& text) {
  if (text.empty()) {
    Clear();
    return;
  }
  SetAsExtended(TextToFloat(text));
}

void TFloatField::SetDisplayText(const WideString& text) {
  if (text.empty()) {
    Clear();
    return;
  }
  SetAsExtended(TextToFloat(text, DisplayDecimalSeparator()));
}

int TFloatField::CompareValue(const TField& other) const {
  return Order(value_, static_cast<const TFloatField&>(other).value_);
}

// --- TIntegerField ---------------------------------------------------------------------------

void TIntegerField::Assign(const TGsObject& source) {
  TField::Assign(source);
  value_ = GsCast<TIntegerField>(source).value_;
}

int TIntegerField::GetAsInteger() const {
  // The hook is handed a local copy, so what it does to its argument leaves value_ alone.
  // GetAsText and CompareValue read through this method and therefore see the hook's result.
  int value = value_;
  if (hook_) hook_(value);
  return value;
}

WideString TIntegerField::GetAsText() const {
  return IsEmpty() ? WideString() : Utf8ToWide(std::to_string(GetAsInteger()));
}

WideString TIntegerField::GetTypeName() const { return LoadResString(SIntegerTypeName); }

// The equality test works on the raw slot, not on the number GetAsInteger reports after the hook.
void TIntegerField::SetAsInteger(int value) { StoreValue(*this, value_, value); }

void TIntegerField::SetAsText(const WideString& text) {
  if (text.empty()) {
    Clear();
    return;
  }
  SetAsInteger(TextToInteger(text));
}

int TIntegerField::CompareValue(const TField& other) const {
  // Both sides go through their hooks, so the order matches the numbers that are shown and not the
  // raw slots.
  return Order(GetAsInteger(), static_cast<const TIntegerField&>(other).GetAsInteger());
}

WideString TFontSizeField::GetTypeName() const { return LoadResString(SFontSizeTypeName); }

// --- TShortCutField -----------------------------------------------------------------------------

void TShortCutField::Assign(const TGsObject& source) {
  TField::Assign(source);
  value_ = GsCast<TShortCutField>(source).value_;
}

WideString TShortCutField::GetAsText() const { return IsEmpty() ? WideString() : ShortCutToText(value_); }

WideString TShortCutField::GetTypeName() const { return LoadResString(SShortCutTypeName); }

void TShortCutField::SetAsShortCut(std::uint16_t value) { StoreValue(*this, value_, value); }

// Empty text gets no special treatment here, unlike in the numeric fields: whatever TextToShortCut
// returns for it is stored, and the field then counts as not empty.
void TShortCutField::SetAsText(const WideString& text) { SetAsShortCut(TextToShortCut(text)); }

int TShortCutField::CompareValue(const TField& other) const {
  return Order(value_, static_cast<const TShortCutField&>(other).value_);
}

// --- Enumerations ----------------------------------------------------------------------------------

const TGsTypeInfo PRCFontsType{u"TPRCFonts",
                               TGsTypeInfo::kEnumeration,
                               {u"pfStandard", u"pfBold", u"pfLarge", u"pfSymbol", u"pfSymbol11", u"pfSymbol7",
                                u"pfLED", u"pfBold12"}};

void TEnumField::Assign(const TGsObject& source) {
  TField::Assign(source);
  value_ = GsCast<TEnumField>(source).value_;
}

WideString TEnumField::GetAsText() const {
  if (IsEmpty()) return WideString();
  // The slot doubles as the index into the identifiers. at() throws std::out_of_range if the slot
  // ever lies outside the type, which the range check in SetAsInteger prevents for values set
  // through it.
  return GetEnumType().Identifiers.at(static_cast<std::size_t>(value_));
}

WideString TEnumField::GetDisplayText() const { return IsEmpty() ? WideString() : DisplayName(value_); }

void TEnumField::SetAsInteger(int value) {
  // An ordinal outside the type is ignored and the old value stays; the field is not cleared. For
  // a type with eight identifiers, such as PRCFontsType, 0 to 7 are accepted while -1 and 8 change
  // nothing. The size is cast to int to keep the comparison signed.
  if (value < 0 || value >= static_cast<int>(GetEnumType().Identifiers.size())) return;
  StoreValue(*this, value_, value);
}

// The position of the matching identifier is the ordinal: in PRCFontsType "pfLarge" gives 2.
// Unlike an ordinal out of range, an unknown identifier clears the field, and so does empty text.
void TEnumField::SetAsText(const WideString& text) {
  const std::vector<WideString>& idents = GetEnumType().Identifiers;
  for (std::size_t i = 0; i < idents.size(); ++i)
    if (!text.empty() && SameAsciiText(text, idents[i])) {
      SetAsInteger(static_cast<int>(i));
      return;
    }
  Clear();
}

// Works like SetAsText but on the names DisplayName gives, so it reads back what GetDisplayText
// shows. Should two ordinals share a display name, the lower one wins.
void TEnumField::SetDisplayText(const WideString& text) {
  int count = static_cast<int>(GetEnumType().Identifiers.size());
  for (int i = 0; i < count; ++i)
    if (!text.empty() && WideCompareText(text, DisplayName(i)) == 0) {
      SetAsInteger(i);
      return;
    }
  Clear();
}

int TEnumField::CompareValue(const TField& other) const {
  return Order(value_, static_cast<const TEnumField&>(other).value_);
}

void TEnumField::FillChoiceList(TFieldList& list) const {
  int count = static_cast<int>(GetEnumType().Identifiers.size());
  // The bound is the identifier count, so SetAsInteger accepts each ordinal and no entry is left
  // without its value.
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TField> field = GetFieldClass()->Create();
    field->SetAsInteger(i);
    list.AddUnique(std::move(field));
  }
}

WideString TImeField::GetTypeName() const { return LoadResString(SImeTypeName); }
// The name list has to be at least as long as the enumeration's identifiers, since at() throws for
// an ordinal beyond its end.
WideString TImeField::DisplayName(int ordinal) const { return ImeModeNames().at(static_cast<std::size_t>(ordinal)); }

WideString TPalmFontField::GetTypeName() const { return LoadResString(SPalmFontTypeName); }
WideString TPalmFontField::DisplayName(int ordinal) const {
  // The order must follow PRCFontsType: ordinal 3 is pfSymbol there and SPalmFontSymbol here. The
  // table keeps pointers to the resources, so the text is loaded on each call and not frozen when
  // the table is built.
  static const ResourceString* const kNames[] = {&SPalmFontStandard, &SPalmFontBold,    &SPalmFontLarge,
                                                 &SPalmFontSymbol,   &SPalmFontSymbol11, &SPalmFontSymbol7,
                                                 &SPalmFontLed,      &SPalmFontBold12};
  // A plain array index with no bounds check: ordinal must be 0 to 7, and a font added to the type
  // needs a name in the table too.
  return LoadResString(*kNames[ordinal]);
}

WideString TReadingOrderField::GetTypeName() const { return LoadResString(SReadingOrderTypeName); }
WideString TReadingOrderField::DisplayName(int ordinal) const {
  return ReadingOrderNames().at(static_cast<std::size_t>(ordinal));
}

// --- Pairs -------------------------------------------------------------------------------------------

void TPointField::Assign(const TGsObject& source) {
  TField::Assign(source);
  value_ = GsCast<TPointField>(source).value_;
}

WideString TPointField::GetAsText() const { return IsEmpty() ? WideString() : PairToText(value_.X, value_.Y); }

WideString TPointField::GetTypeName() const { return LoadResString(SPointTypeName); }

void TPointField::SetAsPoint(const TGsPoint& value) { StoreValue(*this, value_, value); }

void TPointField::SetAsText(const WideString& text) {
  if (text.empty()) {
    Clear();
    return;
  }
  TGsPoint p;
  TextToPair(text, p.X, p.Y);
  SetAsPoint(p);
}

int TPointField::CompareValue(const TField& other) const {
  const TGsPoint& o = static_cast<const TPointField&>(other).value_;
  // X decides and Y only breaks ties, so (1, 9) sorts before (2, 0), and (1, 2) before (1, 9).
  int c = Order(value_.X, o.X);
  return c != 0 ? c : Order(value_.Y, o.Y);
}

void TSizeField::Assign(const TGsObject& source) {
  TField::Assign(source);
  value_ = GsCast<TSizeField>(source).value_;
}

WideString TSizeField::GetAsText() const {
  return IsEmpty() ? WideString() : PairToText(value_.Width, value_.Height);
}

WideString TSizeField::GetTypeName() const { return LoadResString(SSizeTypeName); }

void TSizeField::SetAsSize(const TGsSize& value) { StoreValue(*this, value_, value); }

void TSizeField::SetAsText(const WideString& text) {
  if (text.empty()) {
    Clear();
    return;
  }
  TGsSize s;
  TextToPair(text, s.Width, s.Height);
  SetAsSize(s);
}

int TSizeField::CompareValue(const TField& other) const {
  const TGsSize& o = static_cast<const TSizeField&>(other).value_;
  // Ordered by width first, not by area: 10 x 99 sorts before 11 x 1.
  int c = Order(value_.Width, o.Width);
  return c != 0 ? c : Order(value_.Height, o.Height);
}

// --- TFontField -----------------------------------------------------------------------------------------

TFontField::TFontField() : font_(std::make_unique<TValueFont>()) {
  // A change made straight on the font, for instance through the pointer from FieldFont, also
  // makes the field non-empty, though without BeginChange or EndChange. The handler captures this,
  // so it is valid only for this object at this address.
  font_->OnChange = [this](TGsFont&) { SetEmpty(false); };
}

void TFontField::Assign(const TGsObject& source) {
  const auto& s = GsCast<TFontField>(source);
  // The font comes first because assigning it can fire OnChange, which clears the empty flag.
  // Running TField::Assign last gives the base class the final word on its own state.
  font_->Assign(*s.font_);
  TField::Assign(source);
}

WideString TFontField::GetAsText() const { return IsEmpty() ? WideString() : font_->GetAsText(); }

WideString TFontField::GetTypeName() const { return LoadResString(SFontTypeName); }

WideString TFontField::GetDisplayText() const { return IsEmpty() ? WideString() : u"(" + GetAsText() + u")"; }

void TFontField::SetAsFont(const TValueFont* font) {
  if (!font) {
    Clear();
    return;
  }
  // The comparison has to precede Assign, as afterwards the two fonts would match and a real
  // change could not be told from none.
  if (!IsEmpty() && font_->IsEqual(*font)) return;
  BeginChange();
  font_->Assign(*font);
  SetEmpty(false);
  EndChange();
}

void TFontField::SetAsText(const WideString& text) {
  if (text.empty()) {
    Clear();
    return;
  }
  TValueFont parsed;
  // The whole text is read first. This settles name, colour, style and size unit, and leaves a
  // usable size in case the refinement below finds nothing to improve.
  parsed.SetAsText(text);
  // The font's own reading keeps whole points; the field keeps the size as
  // written («8.25pt» stays 8.25 points), so the text reads back unchanged.
  std::size_t first = text.find(u',');
  // The size is the part between the first and second comma, or up to the end if there is no
  // second one. In "Arial, 8.25pt, ..." that is " 8.25pt", trimmed to "8.25pt". Text without a
  // comma keeps the size already read.
  if (first != WideString::npos) {
    std::size_t second = text.find(u',', first + 1);
    std::u16string_view size(text);
    size = size.substr(first + 1, second == WideString::npos ? WideString::npos : second - first - 1);
    std::u16string_view unit = SizeUnitName(parsed.SizeUnit);
    while (!size.empty() && size.front() == u' ') size.remove_prefix(1);
    while (!size.empty() && size.back() == u' ') size.remove_suffix(1);
    // Only a size written with the unit that was just recognised is refined; with any other ending
    // the font's own reading stands.
    if (size.ends_with(unit)) {
      size.remove_suffix(unit.size());
      try {
        // PointsToSize(unit, 1.0) is the length of one point in the given unit, so the division
        // turns the written number into points. For points the divisor is 1 and 8.25 stays 8.25.
        parsed.Size = static_cast<double>(TextToFloat(size)) / PointsToSize(parsed.SizeUnit, 1.0);
      } catch (const EConvertError&) {
        // Left to the font's own reading.
      }
    }
  }
  SetAsFont(&parsed);
}

int TFontField::CompareValue(const TField& other) const {
  return font_->Compare(*static_cast<const TFontField&>(other).font_);
}

// If clearing the font raises OnChange, the handler marks the field non-empty, so the empty flag
// has to be set after this call and not before it.
void TFontField::ClearValue() { font_->Clear(); }

TCanvasFont TFontField::CellFont(const TCanvas& canvas) const {
  // Starting from the canvas's font keeps whatever is not overwritten here, colour included. Each
  // caller then decides on the colour itself.
  TCanvasFont font = canvas.Font;
  font.Name = font_->Name;
  font.Size = font_->GetRoundedSize();
  font.Style = font_->Style;
  return font;
}

int TFontField::MeasureValue(TCanvas& canvas, int width, const TGsProjectLanguage* language, int /*options*/) const {
  CanvasState keep(canvas);
  canvas.Font = CellFont(canvas);
  canvas.Font.Color = font_->Color;
  // dtCalcRect makes DrawText work out the rectangle without painting. The height starts at 0 and
  // grows with the lines needed to wrap the text into the given width.
  return canvas.DrawText(GetDisplayText(), TRect{0, 0, width, 0}, CellTextFlags(language) | dtCalcRect).Height();
}

void TFontField::PaintValue(TCanvas& canvas, const TRect& rect, const TGsProjectLanguage* language, int flags) const {
  CanvasState keep(canvas);
  TColor cellColor = canvas.Font.Color;
  canvas.Font = CellFont(canvas);
  bool selected = (flags & pfSelected) != 0;
  // The field's own colour is shown only where it can be read. A red font appears red in a normal
  // cell, but in a selected cell, or when the font is white, the text takes the colour the canvas
  // had on entry.
  canvas.Font.Color = !selected && font_->Color != clWhite ? font_->Color : cellColor;
  // As with the Windows DrawText flags, vertical centring needs single-line mode, so word break is
  // taken out first.
  unsigned textFlags = (CellTextFlags(language) & ~dtWordBreak) | dtSingleLine | dtVCenter;
  canvas.DrawText(GetDisplayText(), rect, textFlags);
}

bool TFontField::Edit() {
  std::unique_ptr<IFontDialog> dialog = Dialogs().TryCreate<IFontDialog>();
  if (!dialog) return false;
  const TField* source = IsEmpty() ? NativeOrSelf(*this) : this;
  // FieldFont gives null when the native is not a font field; the field's own font then serves as
  // the starting point.
  const TValueFont* preset = FieldFont(source);
  if (!preset) preset = font_.get();
  dialog->SetValues(TFontDialogValues{preset->Name, preset->GetRoundedSize(), preset->Color, preset->Style});
  if (!dialog->Execute()) return false;
  TFontDialogValues values = dialog->GetValues();
  // A new font is filled in, so anything the dialog does not return, such as the size unit, comes
  // from a default TValueFont and not from the font shown at the start.
  TValueFont chosen;
  chosen.Name = values.Name;
  chosen.Size = values.Size;
  chosen.Color = values.Color;
  chosen.Style = values.Style;
  SetAsFont(&chosen);
  return true;
}

// --- TFontNameField -------------------------------------------------------------------------------------

WideString TFontNameField::GetTypeName() const { return LoadResString(SFontNameTypeName); }

void TFontNameField::FillChoiceList(TFieldList& list) const {
  std::vector<WideString> names;
  for (const TInstalledFont& font : FontSystem().Families(1)) names.push_back(font.Family);
  // std::unique removes only neighbours, so the names must be sorted first, and CompareFontNames
  // has to place names that SameFontName treats as equal side by side.
  std::sort(names.begin(), names.end(),
            [](const WideString& a, const WideString& b) { return CompareFontNames(a, b) < 0; });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const WideString& a, const WideString& b) { return SameFontName(a, b); }),
              names.end());
  for (const WideString& name : names) {
    auto field = std::make_unique<TFontNameField>();
    field->SetAsText(name);
    list.AddUnique(std::move(field));
  }
}

// --- TFontStyleField --------------------------------------------------------------------------------------

const char16_t* FontStyleIdent(TFontStyle style) {
  // Indexed by the TFontStyle ordinal, so the order must match the enumeration. The loops in
  // GetAsText and SetAsText count over the same four entries.
  static const char16_t* const kIdents[] = {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"};
  return kIdents[style];
}

void TFontStyleField::Assign(const TGsObject& source) {
  TField::Assign(source);
  value_ = GsCast<TFontStyleField>(source).value_;
}

WideString TFontStyleField::GetAsText() const {
  if (IsEmpty()) return WideString();
  // A field that holds no styles gives "[]", which differs from the empty string of an empty
  // field. Bold with underline gives "[fsBold,fsUnderline]".
  WideString text = u"[";
  for (int i = 0; i < 4; ++i) {
    auto style = static_cast<TFontStyle>(i);
    if (!value_.Has(style)) continue;
    // A length above 1 means a name already follows the opening bracket, so a comma is due.
    if (text.size() > 1) text += u',';
    text += FontStyleIdent(style);
  }
  return text + u"]";
}

WideString TFontStyleField::GetTypeName() const { return LoadResString(SFontStyleTypeName); }

void TFontStyleField::SetStyles(TFontStyles styles) { StoreValue(*this, value_, styles); }

void TFontStyleField::SetAsText(const WideString& text) {
  if (text.empty()) {
    Clear();
    return;
  }
  // Starts from no styles and adds each name it knows; unknown names are skipped silently. "[]"
  // therefore stores an empty set, while empty text has already cleared the field above.
  TFontStyles styles;
  std::size_t i = 0;
  auto separator = [](char16_t c) { return c == u' ' || c == u',' || c == u'[' || c == u']'; };
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !separator(text[i])) ++i;
    // Happens only at the end of the text, after trailing separators such as the closing bracket.
    // The outer loop then stops, because i has reached the size.
    if (i == start) continue;
    std::u16string_view name(text.data() + start, i - start);
    for (int s = 0; s < 4; ++s)
      if (SameAsciiText(name, FontStyleIdent(static_cast<TFontStyle>(s)))) styles.Include(static_cast<TFontStyle>(s));
  }
  SetStyles(styles);
}

int TFontStyleField::CompareValue(const TField& other) const {
  // The order is that of the texts, not of the style bits. An empty field comes first, then "[]",
  // and "[fsBold,fsItalic]" precedes "[fsBold]" because a comma sorts before a closing bracket.
  return Order(GetAsText(), other.GetAsText());
}

bool TFontStyleField::Edit() {
  std::unique_ptr<IFontStyleDialog> dialog = Dialogs().TryCreate<IFontStyleDialog>();
  if (!dialog) return false;
  const TField* source = IsEmpty() ? NativeOrSelf(*this) : this;
  dialog->SetStyle(TFontStyles::FromMask(source->GetAsFontStyle()));
  if (!dialog->Execute()) return false;
  SetStyles(dialog->GetStyle());
  return true;
}

// --- TDataField ----------------------------------------------------------------------------------------------

void TDataField::WriteToXml(TGsXmlFile& file, const WideString& elementName, TGsXmlAttributes* attributes) const {
  if (!StoresData()) return;
  AnsiString bytes = GetAsBinary();
  // With a name, the bytes get an element of their own that carries the attributes. Without one,
  // only the hex data is written and the attributes are not used.
  if (!elementName.empty())
    file.WriteHexElement(elementName, attributes, bytes.data(), bytes.size());
  else
    file.WriteHexData(bytes.data(), bytes.size());
}

void TDataField::ReadFromXml(TGsXmlTag& tag) {
  std::vector<std::uint8_t> data = tag.GetHexData();
  // Going through the virtual-style setter of the concrete class keeps its rules in force, such as
  // the native summary check in TBinaryField.
  SetAsBinary(AnsiString(data.begin(), data.end()));
}

// --- TBinaryField ------------------------------------------------------------------------------------------------

void TBinaryField::Assign(const TGsObject& source) {
  TField::Assign(source);
  const auto& s = GsCast<TBinaryField>(source);
  bytes_ = s.bytes_;
  summary_ = s.summary_;
}

WideString TBinaryField::GetAsText() const { return IsEmpty() ? WideString() : AnsiToWideCP(bytes_, 0); }

WideString TBinaryField::GetTypeName() const { return LoadResString(SBinaryTypeName); }

WideString TBinaryField::GetDisplayText() const {
  if (IsEmpty()) return WideString();
  // A stored summary takes precedence over a computed one, which lets a field set through
  // SetSummary show the right text without having the full bytes.
  return Utf8ToWide(summary_.empty() ? Summarize(bytes_) : summary_);
}

AnsiString TBinaryField::Summarize(const AnsiString& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  auto hex = [](std::string_view part) {
    AnsiString out;
    for (char c : part) {
      // A plain char may be negative, and shifting it would then give a negative index into the
      // digits.
      auto b = static_cast<unsigned char>(c);
      out.push_back(kDigits[b >> 4]);
      out.push_back(kDigits[b & 15]);
    }
    return out;
  };
  std::string_view all(bytes);
  // Up to 11 bytes are shown whole, as at most 22 digits. Longer data keeps the first 8 and the
  // last 3: the 12 bytes 00 to 0B become "0001020304050607...090A0B", with 08 left out.
  if (all.size() <= 11) return hex(all);
  return hex(all.substr(0, 8)) + "..." + hex(all.substr(all.size() - 3));
}

void TBinaryField::SetAsBinary(const AnsiString& bytes) {
  if (!IsEmpty() && bytes == bytes_) return;
  if (IsNative()) {
    // A native is known by its summary: equal summaries are no change.
    AnsiString summary = Summarize(bytes);
    bool changed = summary != summary_;
    if (changed) BeginChange();
    // The bytes are replaced even when the summary matches. After SetSummary they are only the
    // summary text, and storing the real data later fills them in without signalling a change.
    bytes_ = bytes;
    SetEmpty(false);
    if (changed) {
      summary_ = std::move(summary);
      EndChange();
    }
    return;
  }
  BeginChange();
  bytes_ = bytes;
  SetEmpty(false);
  EndChange();
}

void TBinaryField::SetAsText(const WideString& text) { SetAsBinary(WideToAnsiCP(text, 0)); }

int TBinaryField::CompareValue(const TField& other) const {
  int c = bytes_.compare(static_cast<const TBinaryField&>(other).bytes_);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TBinaryField::ClearValue() {
  bytes_.clear();
  summary_.clear();
}

void TBinaryField::SetSummary(const AnsiString& summary) {
  // Both members receive the summary, so the bytes are a placeholder until SetAsBinary brings the
  // data. No change is opened here.
  summary_ = summary;
  bytes_ = summary;
  SetEmpty(false);
}

bool TBinaryField::Edit() {
  std::unique_ptr<IBinaryTranslationDialog> dialog = Dialogs().TryCreate<IBinaryTranslationDialog>();
  if (!dialog) return false;
  // Without a native field both sides of the dialog show this field's own bytes.
  dialog->SetNative(NativeOrSelf(*this)->GetAsBinary());
  dialog->SetTranslation(bytes_);
  if (!dialog->Execute()) return false;
  SetAsBinary(dialog->GetTranslation());
  return true;
}

// --- TPictureField ---------------------------------------------------------------------------------------------------

TPictureField::TPictureField() {
  picture_.OnChange = [this] { SetEmpty(false); };
}

void TPictureField::Assign(const TGsObject& source) {
  // Same order as in TFontField: the picture's OnChange may clear the empty flag, so the base
  // class is assigned last.
  picture_.Assign(GsCast<TPictureField>(source).picture_);
  TField::Assign(source);
}

AnsiString TPictureField::GetAsBinary() const { return HoldsPicture() ? picture_.GetAsString() : AnsiString(); }

WideString TPictureField::GetAsText() const { return HoldsPicture() ? LoadResString(SPictureText) : WideString(); }

WideString TPictureField::GetTypeName() const { return LoadResString(SImageTypeName); }

// There are three outcomes: the own picture when the field has no native or is the native, the
// native's picture, or null when the native is not a picture field. Callers have to allow for the
// null.
const TGsPicture* TPictureField::NativePicture() const {
  const TField* native = GetNativeField();
  if (!native || native == this) return &picture_;
  return FieldPicture(native);
}

bool TPictureField::CanCopy() const {
  const TGsPicture* native = NativePicture();
  return native && native->GraphicClassName() == "TBitmap";
}

void TPictureField::SetAsBinary(const AnsiString& bytes) {
  if (bytes.empty()) {
    Clear();
    return;
  }
  TGsPicture read;
  read.LoadFromStream(std::string_view(bytes));
  // Data that yields no graphic leaves the field as it was; only an empty string clears it.
  if (read.HasGraphic()) SetAsPicture(&read);
}

void TPictureField::SetAsGraphic(const TGraphic* graphic) {
  if (!graphic) {
    Clear();
    return;
  }
  TGsPicture picture;
  // The picture takes a clone, so the caller keeps ownership of the graphic it passed in.
  picture.SetGraphic(graphic->Clone());
  SetAsPicture(&picture);
}

void TPictureField::SetAsPicture(const TGsPicture* picture) {
  if (!picture || !picture->HasGraphic()) {
    Clear();
    return;
  }
  if (!IsEmpty() && picture_.IsEqual(*picture) == 0) return;
  BeginChange();
  picture_.Assign(*picture);
  SetEmpty(false);
  EndChange();
}

void TPictureField::SetAsText(const WideString& text) {
  // The text form is just a fixed word, from which no picture can be rebuilt, so text other than
  // the empty string is ignored.
  if (text.empty()) Clear();
}

int TPictureField::CompareValue(const TField& other) const {
  return picture_.Compare(static_cast<const TPictureField&>(other).picture_);
}

void TPictureField::LoadFromFile(const std::string& fileName) {
  // Loading goes into a local picture first. If reading fails with an exception, the field has not
  // been touched and no change has been opened.
  TGsPicture loaded;
  const TGsPicture* native = NativePicture();
  std::string required = native ? native->GraphicClassName() : std::string();
  // When the native picture has a graphic class, the file is loaded for that class; otherwise any
  // format the picture can recognise will do.
  if (!required.empty())
    LoadPictureFileOfClass(loaded, fileName, required);
  else if (!loaded.LoadFromFile(fileName))
    throw EInvalidGraphic(SInvalidGraphicFormat);
  BeginChange();
  picture_.Assign(loaded);
  SetEmpty(false);
  EndChange();
}

void TPictureField::SaveToFile(const std::string& fileName) const { picture_.SaveToFile(fileName); }

WideString TPictureField::DialogFilter() const {
  WideString filter;
  const TGsPicture* native = NativePicture();
  if (native && native->HasGraphic()) {
    switch (native->Graphic()->Format()) {
      // A filter is a row of "label|pattern" pairs. The trailing bar is needed because the entry
      // for all files is appended in every case.
      case TImageFormat::Bmp: filter = LoadResString(SBitmapFilter) + u" (*.bmp)|*.bmp|"; break;
      case TImageFormat::Gif: filter = LoadResString(SGifFilter) + u" (*.gif)|*.gif|"; break;
      case TImageFormat::Jpeg: filter = LoadResString(SJpegFilter) + u" (*.jpg;*.jpeg)|*.jpg;*.jpeg|"; break;
      case TImageFormat::Png: filter = LoadResString(SPngFilter) + u" (*.png)|*.png|"; break;
      case TImageFormat::Icon: filter = LoadResString(SIconFilter) + u" (*.ico)|*.ico|"; break;
      case TImageFormat::Unknown: break;
    }
  }
  return filter + LoadResString(SAllFilesFilter);
}

bool TPictureField::LoadWithDialog() {
  std::unique_ptr<IFileDialog> dialog = Dialogs().Create<IFileDialog>();
  TFileDialogOptions options;
  options.Title = Format(SLoadPictureTitle, {LoadResString(SPictureWord)});
  options.Filter = DialogFilter();
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return false;
  // Errors while loading leave as exceptions, so false tells the caller only that the dialog was
  // cancelled.
  LoadFromFile(fileName);
  return true;
}

bool TPictureField::SaveWithDialog() const {
  std::unique_ptr<IFileDialog> dialog = Dialogs().Create<IFileDialog>();
  TFileDialogOptions options;
  options.Title = Format(SSavePictureTitle, {LoadResString(SPictureWord)});
  options.Filter = DialogFilter();
  options.DefaultExtension = "bmp";
  options.Save = true;
  options.ConfirmOverwrite = true;
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return false;
  SaveToFile(fileName);
  return true;
}

void TPictureField::CopyToClipboard() const {
  // Only bitmaps go to the clipboard; other graphics put nothing there.
  if (picture_.GraphicClassName() != "TBitmap" || !HoldsPicture()) return;
  IClipboard& clipboard = Clipboard();
  // Clearing waits until the graphic is known to be a bitmap, so a refused copy leaves the
  // clipboard's former content in place.
  clipboard.Clear();
  clipboard.SetFormatData(kBitmapClipboardFormat, picture_.Graphic()->Bytes());
}

void TPictureField::PasteFromClipboard() {
  IClipboard& clipboard = Clipboard();
  if (clipboard.HasFormat(kBitmapClipboardFormat)) {
    TBitmapGraphic bitmap;
    bitmap.LoadFromBytes(clipboard.GetFormatData(kBitmapClipboardFormat), "clipboard");
    SetAsGraphic(&bitmap);
  }
  Changed();
}

namespace {

int CanvasPixelsPerInch(const TCanvas& canvas) {
  // A resolution of zero or below counts as not set and falls back to the screen's.
  return canvas.Font.PixelsPerInch > 0 ? canvas.Font.PixelsPerInch : kScreenPixelsPerInch;
}

// The decoded pixels over a white background.
TBitmap GraphicBitmap(const TGraphic& graphic) {
  const TGsImage& image = graphic.Image();
  TBitmap bitmap(image.Width, image.Height);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      std::uint32_t rgba = image.Rgba(x, y);
      int a = static_cast<int>(rgba & 0xFF);
      // Adding 127 before the division rounds to the nearest value. Alpha 0 gives 255, which is
      // white, alpha 255 gives c unchanged, and black at alpha 128 gives (0 + 32385 + 127) / 255 =
      // 127.
      auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
      bitmap.SetPixel(x, y,
                      RGBColor(blend(static_cast<int>(rgba >> 24)), blend(static_cast<int>((rgba >> 16) & 0xFF)),
                               blend(static_cast<int>((rgba >> 8) & 0xFF))));
    }
  return bitmap;
}

// The part from (0, 0) of the given size.
TBitmap Crop(const TBitmap& source, int width, int height) {
  // Width and height must not exceed the source, as its pixels are read without clamping.
  TBitmap out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.SetPixel(x, y, source.Pixel(x, y));
  return out;
}

// The source stretched to w x h (nearest pixel), then cropped to the
// bitmap's own size.
TBitmap Stretch(const TBitmap& source, int w, int h, int width, int height) {
  TBitmap out(width, height);
  // A picture scaled down to nothing would otherwise divide by zero in the loop.
  if (w <= 0 || h <= 0) return out;
  // Each output pixel is traced back to its source pixel: with 10 columns stretched to 15, column
  // 14 reads 14 * 10 / 15 = 9, the last one. This stays inside the source only while width <= w
  // and height <= h. The product is taken in long long so that large pictures do not overflow int.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out.SetPixel(x, y, source.Pixel(static_cast<int>(static_cast<long long>(x) * source.Width() / w),
                                      static_cast<int>(static_cast<long long>(y) * source.Height() / h)));
  return out;
}

}  // namespace

int TPictureField::MeasureValue(TCanvas& canvas, int /*width*/, const TGsProjectLanguage* /*language*/,
                                int /*options*/) const {
  if (!HoldsPicture()) return 0;
  int ppi = CanvasPixelsPerInch(canvas);
  int height = picture_.Height();
  // The cell's width plays no part, because pictures are cropped and not shrunk to fit. At twice
  // the screen resolution a picture 40 pixels high needs 80.
  return ppi == kScreenPixelsPerInch ? height : MulDiv(height, ppi, kScreenPixelsPerInch);
}

void TPictureField::PaintValue(TCanvas& canvas, const TRect& rect, const TGsProjectLanguage* /*language*/,
                               int flags) const {
  if (!HoldsPicture()) return;
  int x = rect.Left, top = rect.Top, width = rect.Width(), height = rect.Height();
  try {
    TBitmap bitmap = GraphicBitmap(*picture_.Graphic());
    int gw = bitmap.Width(), gh = bitmap.Height();
    int ppi = CanvasPixelsPerInch(canvas);
    if (ppi == kScreenPixelsPerInch) {
      // Cropping keeps a large picture from painting over neighbouring cells: 100 x 20 in a cell
      // of 60 x 30 is drawn as 60 x 20.
      if (gw <= width && gh <= height)
        canvas.Draw(x, top, bitmap);
      else
        canvas.Draw(x, top, Crop(bitmap, std::min(width, gw), std::min(height, gh)));
    } else {
      // The full scaled size sets the ratio, but only the visible part is computed. A width of 100
      // at double resolution gives w = 200; in a cell 150 wide, 150 columns are made, reading
      // source columns 0 to 74.
      int w = MulDiv(gw, ppi, kScreenPixelsPerInch), h = MulDiv(gh, ppi, kScreenPixelsPerInch);
      if (w <= width && h <= height)
        canvas.Draw(x, top, Stretch(bitmap, w, h, w, h));
      else
        canvas.Draw(x, top, Stretch(bitmap, w, h, std::min(width, w), std::min(height, h)));
    }
  } catch (const ECancelException&) {
    // Cancellation has to reach the caller, so it is rethrown ahead of the handler below, which
    // swallows errors.
    throw;
  } catch (const Exception&) {
    // Damaged pixels: the cell stays as it is; the bytes are kept all the same.
  }
  // Placed after the try block so that the class name still appears when the pixels could not be
  // decoded.
  if (flags & pfClassName) {
    CanvasState keep(canvas);
    canvas.Font.Name = u"Arial";
    canvas.Font.Size = 7;
    canvas.Font.Style = TFontStyles();
    if (!(flags & pfSelected)) canvas.Font.Color = RGBColor(192, 192, 192);
    canvas.Brush.Style = bsClear;
    canvas.OpaqueText = false;
    WideString name = Utf8ToWide(picture_.GraphicClassName());
    // Measured only after the font is set, since the label is aligned to the bottom right corner
    // by its own size.
    TSize extent = canvas.TextExtent(name);
    canvas.TextOut(rect.Right - extent.cx, rect.Bottom - extent.cy, name);
  }
}

bool TPictureField::Edit() {
  std::unique_ptr<IPictureTranslationDialog> dialog = Dialogs().TryCreate<IPictureTranslationDialog>();
  if (!dialog) return false;
  if (const TGsPicture* native = NativePicture()) dialog->SetNative(*native);
  dialog->SetPicture(picture_);
  if (!dialog->Execute()) return false;
  TGsPicture edited = dialog->GetPicture();
  BeginChange();
  picture_.Assign(edited);
  // Set explicitly because OnChange may just have marked the field non-empty. If the user removed
  // the picture in the dialog, the field ends up empty.
  SetEmpty(!picture_.HasGraphic());
  EndChange();
  return true;
}

// --- Registration --------------------------------------------------------------------------------------------------------

void RegisterTypedFields() {
  // The initialiser of a local static runs once, even with several threads calling, so later calls
  // register nothing again. If it throws, the next call tries anew.
  static const bool once = [] {
    for (TFieldClass c : {
      TBooleanField::StaticFieldClass(),   TColorField::StaticFieldClass(),     TCurrencyField::StaticFieldClass(),
      TFloatField::StaticFieldClass(),     TIntegerField::StaticFieldClass(),   TShortCutField::StaticFieldClass(),
      TStringField::StaticFieldClass(),    TImeField::StaticFieldClass(),       TPalmFontField::StaticFieldClass(),
      TReadingOrderField::StaticFieldClass(), TPointField::StaticFieldClass(),  TSizeField::StaticFieldClass(),
      TFontField::StaticFieldClass(),      TFontColorField::StaticFieldClass(), TFontNameField::StaticFieldClass(),
      TFontSizeField::StaticFieldClass(),  TFontStyleField::StaticFieldClass(), TBinaryField::StaticFieldClass(),
      TPictureField::StaticFieldClass()}) {
      // The string field's entry stands for its whole base family, so its place in the list
      // decides when those fields are registered.
      if (c == TStringField::StaticFieldClass())
        RegisterBaseFields();  // the base family holds the string field
      else
        RegisterField(c);
    }
    return true;
  }();
  (void)once;
}

TValueFont* FieldFont(const TField* field) {
  // dynamic_cast yields null both for a null field and for one of another class, so callers can
  // pass the result of GetNativeField unchecked.
  const auto* font = dynamic_cast<const TFontField*>(field);
  return font ? font->GetAsFont() : nullptr;
}

TGsPicture* FieldPicture(const TField* field) {
  const auto* picture = dynamic_cast<const TPictureField*>(field);
  // Null for anything but a picture field. Otherwise the pointer is not const, and the picture
  // reached through it remains the field's own.
  return picture ? picture->GetAsPicture() : nullptr;
}

}  // namespace gs
