/*
 * Carries property values of form files between their stored shape and the links and fields of the
 * project, for VCL, .NET and Visual Basic forms. TVclStream reads and writes the little-endian
 * bytes, and the three property classes hold one value each. Kind decides which member counts or
 * how the text Value is read, and GetLinkClass, WriteToField and ReadFromField switch on it, so it
 * has to be right before they are called. Fonts, IME modes and form options also depend on the
 * settings of the component's target; without a component, target or matching settings the link's
 * own value or a fixed default applies.
 */
#include "formmodel/components/platform_properties.h"

#include <cmath>
#include <sstream>

#include "formmodel/components/component_strings.h"
#include "formmodel/components/platform_values.h"
#include "foundation/base64.h"
#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "foundation/picture_strings.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/targets/excluded_properties.h"
#include "project/targets/targets.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "project/model/typed_strings.h"

namespace gs {

IRadFormSettings::~IRadFormSettings() = default;

// A null target gives null, as does a target that has no form settings, so callers test only the
// result.
const IRadFormSettings* RadFormSettingsOf(const TTarget* target) { return dynamic_cast<const IRadFormSettings*>(target); }

namespace {

// The replacement font handed out by GetFontForLink; callers copy it.
TValueFont& ScratchFont() {
  // One object serves every call, so a replacement font keeps its content only until the next link
  // is replaced.
  static TValueFont font;
  return font;
}

TGsScriptIndex ScriptOrLatin(TGsScriptIndex script) { return script == 0 ? kScriptLatin : script; }

// A property without a component yields null, which RadFormSettingsOf turns into "no settings".
TTarget* TargetOf(const TRadProperty& property) {
  TRadComponent* component = property.GetComponent();
  return component ? component->GetItemTarget() : nullptr;
}

}  // namespace

// A translation of the link wins over everything. Next comes the replacement from the settings,
// which needs a document and a font for both the native and the current script. Otherwise the
// native font is returned, which may be null.
const TValueFont* GetFontForLink(const TFontLink& link, const TChangeFonts* settings) {
  if (link.HasAnyTranslation()) return link.GetValue();
  const TValueFont* native = link.GetNative();
  TDocument* document = link.GetDocument();
  // A link without a native font gets the replacement even under fcNone, since there is no font of
  // its own to keep.
  if (settings && document && (settings->FontChange != fcNone || !native)) {
    TLanguage* current = document->GetCurrentLanguage();
    const TGsScriptIndex nativeScript = ScriptOrLatin(document->DocumentLanguage().GetScript());
    // Without a current language the native script stands in, so reference and replacement are
    // then the same entry.
    const TGsScriptIndex currentScript = ScriptOrLatin(current ? current->GetScript() : nativeScript);
    const TPurposeFont* reference = settings->GetFont(nativeScript);
    const TPurposeFont* replacement = settings->GetFont(currentScript);
    bool replace = reference && replacement;
    // With a reference of Tahoma 8, a native Tahoma 8 is replaced in both match modes, and a
    // native Tahoma 9 only under fcNameMatch. With no native font, or any other setting that gets
    // here, there is nothing to compare and the two fonts just have to exist.
    if (replace && native && settings->FontChange == fcExactMatch)
      replace = WideCompareText(native->Name, reference->Name) == 0 &&
                native->GetRoundedSize() == reference->GetRoundedSize();
    else if (replace && native && settings->FontChange == fcNameMatch)
      replace = WideCompareText(native->Name, reference->Name) == 0;
    if (replace) {
      // The scratch font is first filled from the native or reset, so nothing of the previous
      // link's font stays in it. Only name and size then come from the replacement.
      TValueFont& scratch = ScratchFont();
      if (native)
        scratch.Assign(*native);
      else
        scratch = TValueFont();
      scratch.Name = replacement->Name;
      scratch.Size = replacement->Size;
      return &scratch;
    }
  }
  return native;
}

// Same order as for fonts: translation, then the mode set for the current language, then the
// native. A language the table does not cover falls through to the native mode.
TGsImeMode GetImeForLink(const TImeLink& link, const TImeModes* modes) {
  if (link.HasAnyTranslation()) return link.GetValue();
  TDocument* document = link.GetDocument();
  TLanguage* current = document ? document->GetCurrentLanguage() : nullptr;
  TGsImeMode mode = imDefault;
  if (modes && current && modes->ModeForLanguage(current->GetLanguageCode(), current->GetScript(), mode)) return mode;
  return link.GetNative();
}

// --- TVclStream -----------------------------------------------------------------------------

void TVclStream::Need(std::size_t count, const char* what) const {
  // Testing the position first keeps the subtraction from wrapping below zero, and comparing with
  // the remainder avoids a sum of position and count that could overflow.
  if (pos_ > data_.size() || count > data_.size() - pos_)
    throw EFormatError("form stream", pos_, what, u"the stream ends before the value");
}

std::uint8_t TVclStream::ReadByte() {
  Need(1, "byte");
  return static_cast<std::uint8_t>(data_[pos_++]);
}

std::int32_t TVclStream::ReadInteger() {
  Need(4, "integer");
  std::uint32_t v = 0;
  // The lowest byte is stored first, so the loop runs from the last byte down: 01 02 00 00 gives
  // 0x00000201, which is 513. Going through an unsigned value keeps the shifts defined for
  // negative numbers.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(data_[pos_ + static_cast<std::size_t>(i)]);
  pos_ += 4;
  return static_cast<std::int32_t>(v);
}

AnsiString TVclStream::ReadShortString() {
  // The length is a single byte, so a text has 0 to 255 characters. It is already consumed when
  // the check of the text itself throws.
  const std::size_t length = ReadByte();
  Need(length, "short string");
  AnsiString text = data_.substr(pos_, length);
  pos_ += length;
  return text;
}

WideString TVclStream::ReadShortWideString() {
  const std::size_t length = ReadByte();
  // The length counts UTF-16 units, not bytes: a length of 3 needs 6 more bytes.
  Need(length * 2, "short wide string");
  WideString text;
  text.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const auto lo = static_cast<std::uint8_t>(data_[pos_ + 2 * i]);
    const auto hi = static_cast<std::uint8_t>(data_[pos_ + 2 * i + 1]);
    text.push_back(static_cast<char16_t>(lo | (hi << 8)));
  }
  pos_ += length * 2;
  return text;
}

// Overwrites from the current position and grows the data where the bytes run past its end. With
// 10 bytes held, position 8 and 4 bytes to write, the overlap is 2: two old bytes give way to four
// new ones, leaving 12 bytes and position 12.
void TVclStream::Write(const void* bytes, std::size_t count) {
  // Fills a gap up to the position with zeros; without it the subtraction below would wrap.
  if (pos_ > data_.size()) data_.resize(pos_, '\0');
  const auto* p = static_cast<const char*>(bytes);
  const std::size_t overlap = std::min(count, data_.size() - pos_);
  data_.replace(pos_, overlap, p, count);
  pos_ += count;
}

void TVclStream::WriteByte(std::uint8_t value) { Write(&value, 1); }

// Splits the value by shifts, so the byte order is that of ReadInteger whatever the machine's own
// order is.
void TVclStream::WriteInteger(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                         static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
  Write(bytes, 4);
}

void TVclStream::WriteShortString(const AnsiString& text) {
  // Checked before the length byte is written, so a text that is too long leaves the stream as it
  // was.
  if (text.size() > 255) throw EConvertError(SShortStringTooLong, {static_cast<long long>(text.size())});
  WriteByte(static_cast<std::uint8_t>(text.size()));
  Write(text.data(), text.size());
}

void TVclStream::WriteShortWideString(const WideString& text) {
  // The limit is 255 UTF-16 units, as in ReadShortWideString; a character outside the basic plane
  // takes two of them.
  if (text.size() > 255) throw EConvertError(SShortStringTooLong, {static_cast<long long>(text.size())});
  WriteByte(static_cast<std::uint8_t>(text.size()));
  for (char16_t c : text) {
    const char bytes[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    Write(bytes, 2);
  }
}

void TVclStream::SetContent(const AnsiString& bytes) {
  data_ = bytes;
  pos_ = 0;
}

void TVclStream::Seek(std::size_t position) {
  // The position just after the last byte is allowed, since that is where appending starts.
  if (position > data_.size()) throw EFormatError("form stream", position, "seek", u"beyond the end");
  pos_ = position;
}

// --- TVclProperty ----------------------------------------------------------------------------

TVclProperty::~TVclProperty() = default;

// An identifier in Text comes before the number; Integer is used when Text is empty or names no
// known colour.
TColor TVclProperty::GetColor() const {
  TColor color = 0;
  if (!Text.empty() && IdentToColor(Text, color)) return color;
  return static_cast<TColor>(Integer);
}

void TVclProperty::SetColor(TColor color) {
  ColourSet = true;
  Integer = static_cast<std::int32_t>(color);
  // An identifier left here would win over the new number in GetColor.
  Text.clear();
}

// Decodes Data anew on each call and keeps the result in the property, so a pointer from an
// earlier call must not be used after the next one.
const TGsPicture* TVclProperty::GetPicture() {
  switch (DataFormat) {
    case vdBitmap: picture_ = GetBitmap(); break;
    case vdIcon: picture_ = GetIcon(); break;
    default:
      picture_ = std::make_unique<TGsPicture>();
      picture_->LoadFromStream(std::string_view(Data));
      break;
  }
  return picture_.get();
}

// DataFormat picks the encoding, not the picture: a graphic of another class than the bitmap or
// icon format asks for throws in FileOfPicture.
void TVclProperty::SetPicture(const TGsPicture& picture) {
  switch (DataFormat) {
    case vdBitmap: SetBitmap(picture); break;
    case vdIcon: SetIcon(picture); break;
    default: Data = picture.GetAsString(); break;
  }
}

namespace platform_properties {
// A picture of one graphic class from its file form.
template <class G>
std::unique_ptr<TGsPicture> PictureOfFile(const AnsiString& bytes, const char* source) {
  // Empty bytes give a picture without a graphic, not null, so callers can use the result without
  // a test.
  auto picture = std::make_unique<TGsPicture>();
  if (bytes.empty()) return picture;
  auto graphic = std::make_unique<G>();
  graphic->LoadFromBytes(bytes, source);
  picture->SetGraphic(std::move(graphic));
  return picture;
}
// The file form of a picture's graphic, which must be of that class.
template <class G>
AnsiString FileOfPicture(const TGsPicture& picture) {
  // The counterpart of the empty case in PictureOfFile: no graphic becomes no bytes.
  if (!picture.Graphic()) return {};
  // Saving a graphic of another class would put bytes into the property that its reader cannot
  // load.
  if (!dynamic_cast<const G*>(picture.Graphic())) throw EInvalidGraphic(LoadResString(SInvalidGraphicFormat));
  ByteWriter writer;
  picture.Graphic()->SaveToStream(writer);
  return AnsiString(reinterpret_cast<const char*>(writer.Data().data()), writer.Size());
}
}  // namespace platform_properties

std::unique_ptr<TGsPicture> TVclProperty::GetBitmap() const {
  return platform_properties::PictureOfFile<TBitmapGraphic>(GetBitmapBytes(), "bitmap property");
}

void TVclProperty::SetBitmap(const TGsPicture& picture) {
  SetBitmapBytes(platform_properties::FileOfPicture<TBitmapGraphic>(picture));
}

std::unique_ptr<TGsPicture> TVclProperty::GetIcon() const {
  return platform_properties::PictureOfFile<TIconGraphic>(Data, "icon property");
}

void TVclProperty::SetIcon(const TGsPicture& picture) { Data = platform_properties::FileOfPicture<TIconGraphic>(picture); }

AnsiString TVclProperty::GetIndexedName() const {
  if (Mode == vmPlain) return GetName();
  return GetName() + "[" + std::to_string(Index) + "]";
}

AnsiString TVclProperty::GetIndexedPath() const {
  AnsiString path = GetIndexedName();
  // Walks up through the parents and puts each name in front. A collection Columns at item 1 with
  // a part Title gives Columns[1].Title here and Columns.Title from GetPath.
  for (const TVclProperty* p = Parent; p; p = p->Parent) path = p->GetIndexedName() + "." + path;
  return path;
}

AnsiString TVclProperty::GetPath() const {
  AnsiString path = GetName();
  for (const TVclProperty* p = Parent; p; p = p->Parent) path = p->GetName() + "." + path;
  return path;
}

// Only the ending is compared, so it does not matter what the font belongs to.
bool TVclProperty::IsFontPart() const {
  for (const char* part : {"Font.Charset", "Font.Color", "Font.Height", "Font.Name", "Font.Pitch", "Font.Style"})
    if (EndsWith(part)) return true;
  return false;
}

// One unlocalized ancestor is enough to exclude everything below it.
bool TVclProperty::IsLocalized() const {
  for (const TVclProperty* p = this; p; p = p->Parent)
    if (p->IsUnlocalized()) return false;
  return true;
}

TLinkClass TVclProperty::GetLinkClass() const {
  switch (Kind) {
    case vkBinary: return LinkClassOf<TBinaryLink>();
    case vkBoolean: return LinkClassOf<TBooleanLink>();
    case vkCurrency: return LinkClassOf<TCurrencyLink>();
    case vkFloat: return LinkClassOf<TFloatLink>();
    case vkIdent:
    case vkText: return LinkClassOf<TStringLink>();
    case vkInteger: return LinkClassOf<TIntegerLink>();
  }
  return nullptr;
}

void TVclProperty::WriteToField(TField* field) const {
  CheckField(field);
  switch (Kind) {
    case vkBinary: field->SetAsBinary(Data); break;
    case vkBoolean: field->SetAsBoolean(Boolean); break;
    // Currency is an integer in ten-thousandths: 125000 goes out as 12.5.
    case vkCurrency: field->SetAsCurrency(static_cast<double>(Currency) / 10000.0); break;
    case vkFloat: field->SetAsFloat(static_cast<double>(Float)); break;
    case vkIdent:
    case vkText: field->SetAsText(Text); break;
    case vkInteger: field->SetAsInteger(Integer); break;
  }
}

// Fills only the member that the present Kind uses; neither Kind nor the other members change.
void TVclProperty::ReadFromField(const TField* field) {
  CheckField(field);
  switch (Kind) {
    case vkBinary: Data = field->GetAsBinary(); break;
    case vkBoolean: Boolean = field->GetAsBoolean(); break;
    // Rounds instead of cutting off, because the product of a decimal fraction can land just below
    // the whole number: 1.2345 has to become 12345, not 12344.
    case vkCurrency: Currency = std::llround(field->GetAsCurrency() * 10000.0); break;
    case vkFloat: Float = field->GetAsFloat(); break;
    case vkIdent:
    case vkText: Text = field->GetAsText(); break;
    case vkInteger: Integer = field->GetAsInteger(); break;
  }
}

// An identifier that is not known counts as charset 0; a numeric value is cut to its low byte.
std::uint8_t TVclProperty::GetCharset() const {
  if (Kind == vkIdent) {
    std::uint8_t charset = 0;
    return IdentToCharset(Text, charset) ? charset : 0;
  }
  return static_cast<std::uint8_t>(GetInteger());
}

void TVclProperty::SetCharset(std::uint8_t charset) {
  if (Kind == vkIdent) {
    WideString ident;
    // A charset that has no identifier leaves Text empty, as the number has no place in a property
    // of this kind.
    Text = CharsetToIdent(charset, ident) ? ident : WideString();
  } else {
    SetInteger(charset);
  }
}

// Data holds a four-byte length and then the bitmap file; this returns what follows the length.
AnsiString TVclProperty::GetBitmapBytes() const {
  ByteReader reader(ByteSpan(reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size()), "bitmap property");
  reader.Skip(4, "bitmap length");
  ByteSpan rest = reader.ReadSpan(reader.Remaining(), "bitmap");
  return AnsiString(reinterpret_cast<const char*>(rest.data()), rest.size());
}

void TVclProperty::SetBitmapBytes(const AnsiString& bitmap) {
  ByteWriter writer;
  // Reserves the length, which is filled in once the size is known. It does not count its own four
  // bytes: a bitmap of 100 bytes makes Data 104 bytes long with 100 in front.
  writer.WriteU32LE(0);
  writer.WriteString(bitmap);
  writer.PatchU32LE(0, static_cast<std::uint32_t>(writer.Size() - 4));
  Data.assign(reinterpret_cast<const char*>(writer.Data().data()), writer.Size());
}

void TVclProperty::BeginCollection() {
  Mode = vmCollection;
  Index = 0;
}

void TVclProperty::BeginList() {
  // Only the outermost list sets the mode and restarts the index; a nested one just adds to the
  // depth.
  if (ListDepth == 0) {
    Mode = vmList;
    Index = 0;
  }
  ++ListDepth;
}

void TVclProperty::EndList() {
  // Tested before the depth goes down, so of two nested lists the inner end keeps vmList and the
  // outer end returns to vmPlain. An end without a beginning leaves the depth at 0.
  if (ListDepth == 1) Mode = vmPlain;
  if (ListDepth > 0) --ListDepth;
}

void TVclProperty::NextItem() {
  // The same property object stands for each item in turn, so the mark of the last item must not
  // carry over to the next.
  ClearHandled();
  ++Index;
}

// A set is handled as text, with its members gathered in a fresh list; those of an earlier set are
// dropped.
void TVclProperty::BeginSet() {
  Kind = vkText;
  Members = std::make_unique<std::vector<WideString>>();
}

const TValueFont* TVclProperty::GetFontForLink(const TFontLink& link) const {
  const IRadFormSettings* settings = RadFormSettingsOf(TargetOf(*this));
  // The qualifier is needed because the member function hides the free function of the same name.
  return gs::GetFontForLink(link, settings ? settings->GetFontReplacement() : nullptr);
}

unsigned TVclProperty::GetFormOptions(const TTarget* target) {
  // Options are bit numbers in one word, and VCL and .NET targets number them differently. A .NET
  // target's word is therefore not used here, and the defaults below apply as they do without
  // settings.
  if (const IRadFormSettings* settings = RadFormSettingsOf(target); settings && !settings->IsNetTarget())
    return settings->GetRadFormOptions();
  return (1u << foScanImages) | (1u << foSetBidi);
}

// --- TNetProperty -------------------------------------------------------------------------------

TNetProperty::~TNetProperty() = default;

namespace {

// Value is text even for numbers, so text that is no integer surfaces here as a conversion error
// at the time of reading, not when the property is filled.
std::int64_t NetInteger(const WideString& text) {
  long long value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError(SInvalidIntegerValue, {text});
  return value;
}

}  // namespace

TColor TNetProperty::GetColor() const { return static_cast<TColor>(NetInteger(Value)); }

std::int64_t TNetProperty::GetInteger() const { return NetInteger(Value); }

// Written as a signed 32-bit decimal, so a colour with the top bit set becomes negative:
// 0x80000005 is stored as -2147483643.
void TNetProperty::SetColor(TColor color) {
  Value = Utf8ToWide(std::to_string(static_cast<std::int32_t>(color)));
  Kind = nkColor;
}

void TNetProperty::SetInteger(std::int64_t value) {
  Value = Utf8ToWide(std::to_string(value));
  Kind = nkInteger;
}

void TNetProperty::SetString(const WideString& text) {
  Value = text;
  Kind = nkText;
}

void TNetProperty::SetBoolean(bool value) {
  Value = value ? u"1" : u"0";
  Kind = nkBoolean;
}

double TNetProperty::GetFloat() const {
  double value = 0;
  if (!TryStrToFloat(Value, value)) throw EConvertError(SInvalidFloatValue, {Value});
  return value;
}

void TNetProperty::SetFloat(double value) {
  Value = FloatToStr(value);
  Kind = nkFloat;
}

AnsiString TNetProperty::GetBinary() const { return WideToUtf8(Value); }

void TNetProperty::SetBinary(const AnsiString& bytes) {
  Value = Utf8ToWide(bytes);
  Kind = nkBinary;
}

void TNetProperty::SetFont(const TValueFont& font) {
  if (!font_) font_ = std::make_unique<TValueFont>();
  font_->Assign(font);
  Kind = nkFont;
}

void TNetProperty::SetPoint(const TGsPoint& point) {
  Point = point;
  Kind = nkPoint;
}

void TNetProperty::SetSize(const TGsSize& size) {
  Size = size;
  Kind = nkSize;
}

// ImeMode is kept in .NET's own numbering and translated on each access, so fields and links see
// only the model's modes. ReadingOrder works the same way.
TGsImeMode TNetProperty::GetIme() const { return NetImeToMode(ImeMode); }

void TNetProperty::SetIme(TGsImeMode mode) {
  ImeMode = ModeToNetIme(mode);
  Kind = nkImeMode;
}

TReadingOrder TNetProperty::GetReadingOrder() const { return NetReadingOrderToOrder(ReadingOrder); }

void TNetProperty::SetReadingOrder(TReadingOrder order) {
  ReadingOrder = OrderToNetReadingOrder(order);
  Kind = nkReadingOrder;
}

void TNetProperty::SetHorizontalAlignment(std::uint8_t value) {
  HorizontalAlignment = value;
  Kind = nkHorizontalAlignment;
}

void TNetProperty::SetContentAlignment(std::uint8_t value) {
  ContentAlignment = value;
  Kind = nkContentAlignment;
}

void TNetProperty::SetTabAlignment(std::uint8_t value) {
  TabAlignment = value;
  Kind = nkTabAlignment;
}

void TNetProperty::SetSizeMode(std::uint8_t value) {
  SizeMode = value;
  Kind = nkSizeMode;
}

// Alignments and the size mode have no link class and yield null; WriteToField and ReadFromField
// likewise pass over them.
TLinkClass TNetProperty::GetLinkClass() const {
  switch (Kind) {
    case nkBinary: return LinkClassOf<TBinaryLink>();
    case nkBoolean: return LinkClassOf<TBooleanLink>();
    case nkInteger: return LinkClassOf<TIntegerLink>();
    case nkFloat: return LinkClassOf<TFloatLink>();
    case nkString:
    case nkText: return LinkClassOf<TStringLink>();
    case nkColor: return LinkClassOf<TColorLink>();
    case nkPoint: return LinkClassOf<TPointLink>();
    case nkSize: return LinkClassOf<TSizeLink>();
    case nkFont: return LinkClassOf<TFontLink>();
    case nkImeMode: return LinkClassOf<TImeLink>();
    case nkReadingOrder: return LinkClassOf<TReadingOrderLink>();
    default: return nullptr;
  }
}

void TNetProperty::WriteToField(TField* field) const {
  CheckField(field);
  switch (Kind) {
    case nkBinary: field->SetAsBinary(GetBinary()); break;
    case nkBoolean: field->SetAsBoolean(GetBoolean()); break;
    case nkInteger: field->SetAsInteger(static_cast<int>(GetInteger())); break;
    case nkFloat: field->SetAsFloat(GetFloat()); break;
    case nkString:
    case nkText: field->SetAsText(Value); break;
    case nkColor: field->SetAsColor(static_cast<std::uint32_t>(GetColor())); break;
    case nkPoint: field->SetAsPoint(Point); break;
    case nkSize: field->SetAsSize(Size); break;
    case nkFont:
      // A field of another class is left untouched. The pointer is null when the property was
      // never given a font.
      if (auto* f = dynamic_cast<TFontField*>(field)) f->SetAsFont(font_.get());
      break;
    case nkImeMode: field->SetAsInteger(GetIme()); break;
    case nkReadingOrder: field->SetAsInteger(GetReadingOrder()); break;
    default: break;
  }
}

void TNetProperty::ReadFromField(const TField* field) {
  CheckField(field);
  switch (Kind) {
    case nkBinary: Value = Utf8ToWide(field->GetAsBinary()); break;
    case nkBoolean: Value = field->GetAsBoolean() ? u"1" : u"0"; break;
    case nkInteger: Value = Utf8ToWide(std::to_string(field->GetAsInteger())); break;
    case nkFloat: Value = FloatToStr(field->GetAsFloat()); break;
    case nkString:
    case nkText: Value = field->GetAsText(); break;
    case nkColor: Value = Utf8ToWide(std::to_string(static_cast<std::int32_t>(field->GetAsColor()))); break;
    case nkPoint: Point = field->GetAsPoint(); break;
    case nkSize: Size = field->GetAsSize(); break;
    case nkFont:
      // A field without a font leaves the property's present font in place.
      if (const TValueFont* font = FieldFont(field)) {
        if (!font_) font_ = std::make_unique<TValueFont>();
        font_->Assign(*font);
      }
      break;
    case nkImeMode: ImeMode = ModeToNetIme(static_cast<TGsImeMode>(field->GetAsInteger())); break;
    case nkReadingOrder: ReadingOrder = OrderToNetReadingOrder(static_cast<TReadingOrder>(field->GetAsInteger())); break;
    default: break;
  }
}

// Decodes the Base64 text into the link's native picture and, during a build, puts the translated
// picture back into Value in the same encoding.
void TNetProperty::ReadPicture(TPictureLink& link) {
  const std::vector<std::uint8_t> bytes = Base64Decode(std::u16string_view(Value));
  std::stringstream stream(std::string(bytes.begin(), bytes.end()));
  TGsPicture picture;
  if (!picture.LoadFromGraphicStream(stream)) {
    const TRadComponent* component = GetComponent();
    // An unknown format does not stop the form: the warning names the component and the property,
    // and the work goes on.
    GlobalTask()->Warning(
        Format(SUnknownImageFormat, {component ? component->GetName() : WideString(), Utf8ToWide(GetName())}));
  }
  link.SetNative(picture);
  TDocument* document = GetDocument();
  // Value is replaced only in a build and only by a translation that has a graphic; in every other
  // case it stays exactly as it was read.
  if (document && document->IsBuilding() && link.IsTranslated())
    if (const TGsPicture* translated = link.GetPicture(); translated && translated->Graphic()) {
      ByteWriter writer;
      translated->Graphic()->SaveToStream(writer);
      Value = Utf8ToWide(Base64Encode(writer.Data().data(), writer.Size()));
    }
  MarkHandled();
}

// Settings of a target that is not .NET count as none, so fonts and IME modes then come from the
// link alone.
const IRadFormSettings* TNetProperty::Settings() const {
  const IRadFormSettings* settings = RadFormSettingsOf(TargetOf(*this));
  return settings && settings->IsNetTarget() ? settings : nullptr;
}

const TValueFont* TNetProperty::GetFontForLink(const TFontLink& link) const {
  const IRadFormSettings* settings = Settings();
  return gs::GetFontForLink(link, settings ? settings->GetFontReplacement() : nullptr);
}

TGsImeMode TNetProperty::GetImeForLink(const TImeLink& link) const {
  const IRadFormSettings* settings = Settings();
  return gs::GetImeForLink(link, settings ? settings->GetImeModes() : nullptr);
}

// The counterpart of the VCL version: only a .NET target's word is taken, because its bits are
// numbered by the no... options.
unsigned TNetProperty::GetFormOptions(const TTarget* target) {
  if (const IRadFormSettings* settings = RadFormSettingsOf(target); settings && settings->IsNetTarget())
    return settings->GetRadFormOptions();
  return (1u << noScanImages) | (1u << noSetRightToLeft) | (1u << noCompileResource) | (1u << noCreateAssemblies) |
         (1u << noDeleteResources);
}

const TTargetExcludeProperties* TNetProperty::GetExcludedProperties(const TTarget* target) {
  const IRadFormSettings* settings = RadFormSettingsOf(target);
  return settings && settings->IsNetTarget() ? settings->GetExcludedProperties() : nullptr;
}

// --- TVbProperty ---------------------------------------------------------------------------------

TColor TVbProperty::GetColor() const { return VbTextToColor(Value); }

std::int64_t TVbProperty::GetInteger() const { return VbTextToInteger(Value); }

// Unlike the .NET setters, this one and SetInteger leave Kind alone, so the caller must already
// have the right kind.
void TVbProperty::SetColor(TColor color) { Value = VbColorToText(color); }

void TVbProperty::SetInteger(std::int64_t value) { Value = Utf8ToWide(std::to_string(value)); }

// Only plain values and strings can be linked; null tells the caller that the property has no link
// class.
TLinkClass TVbProperty::GetLinkClass() const {
  if (Kind == vbkValue) return LinkClassOf<TIntegerLink>();
  if (Kind == vbkString) return LinkClassOf<TStringLink>();
  return nullptr;
}

void TVbProperty::WriteToField(TField* field) const {
  CheckField(field);
  // Strings pass through unchanged; every other kind goes through the integer conversion.
  if (Kind == vbkString)
    field->SetAsText(Value);
  else
    field->SetAsInteger(static_cast<int>(GetInteger()));
}

void TVbProperty::ReadFromField(const TField* field) {
  CheckField(field);
  if (Kind == vbkString)
    Value = field->GetAsText();
  else
    SetInteger(field->GetAsInteger());
}

AnsiString TVbProperty::GetShortName() const {
  const AnsiString& name = GetName();
  // The dot is required, so with the prefix Font the name Font.Size becomes Size while FontSize
  // stays whole. The length test comes first, which keeps the index within a name that equals the
  // prefix. Case matters in the comparison.
  if (!Prefix.empty() && name.size() > Prefix.size() && name.compare(0, Prefix.size(), Prefix) == 0 &&
      name[Prefix.size()] == '.')
    return name.substr(Prefix.size() + 1);
  return name;
}

}  // namespace gs
