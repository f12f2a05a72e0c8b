/*
 * Ties component properties of many types to translatable rows: a link puts its native value into
 * a field of its row and reads the native or the displayed value back in its C++ type. Setting a
 * native first passes the value's text form to UpdateExclusion and only then asks for the native
 * field, because that call can create the row. Links with a value_ member keep the value there
 * while no field exists, and their getters fall back to it; the font and picture links have no
 * such store. ReadProperty takes the native from the property before it writes the displayed value
 * back. The font part links can also copy their colour, name, size or style out of a font link's
 * translations.
 */
#include "project/model/typed_links.h"

#include "foundation/code_pages.h"
#include "platform/ascii_text.h"
#include "project/model/rows.h"

namespace gs {

IComponentProperty::~IComponentProperty() = default;

namespace {

// The text form a value has in a field of the link's class: what the
// exclusion test compares with the excluded natives.
template <class Set>
WideString TextForm(const TLink& link, Set set) {
  // The value goes through a temporary field of the link's own class, so its text is formed by the
  // same code as that of a field in the row. The temporary is destroyed on return and the link
  // itself is not touched.
  std::unique_ptr<TField> field = link.GetFieldClass()->Create();
  set(*field);
  return field->GetAsText();
}

// SetNative of every typed link: the exclusion is decided first (it
// creates the row or the private value while the document is busy), then
// the native field takes the value, or the own value does without one.
template <class V, class Set>
void SetTypedNative(TLink& link, V& own, const V& value, Set set) {
  link.UpdateExclusion(TextForm(link, [&](TField& f) { set(f, value); }));
  // Must be asked after UpdateExclusion: a pointer fetched earlier could be null although the row
  // now exists, and the value would then land in own. When a field takes the value, own keeps what
  // it held before, which the attribute writers rely on as their default.
  if (TField* native = link.GetNativeField())
    set(*native, value);
  else
    own = value;
}

// For every language whose translation of the font link's row holds a
// font, set that font's part into the same translation of link.
template <class Set>
void CopyFontPart(TLink& link, const TFontLink& fontLink, Set set) {
  const TRow* fontRow = fontLink.GetRow();
  TRow* row = link.GetRow();
  // Both links need a row, as translations exist only there; without one the copy does nothing.
  if (!fontRow || !row) return;
  // Translations are paired by index and the shorter row ends the loop: with 3 translations in the
  // font row and 2 in this one, only indexes 0 and 1 are visited.
  for (int i = 0; i < fontRow->GetTranslationCount() && i < row->GetTranslationCount(); ++i) {
    const TTranslation* source = fontRow->GetTranslation(i);
    // A language without a font is skipped, so the target keeps whatever it held there instead of
    // being cleared.
    if (source->IsEmpty() || !source->GetValue() || source->GetValue()->IsEmpty()) continue;
    const TValueFont* font = FieldFont(source->GetValue());
    TTranslation* target = row->GetTranslation(i);
    if (!font) continue;
    // A target that was never translated has no value object yet. The second test covers the case
    // that CreateValue leaves none.
    if (!target->GetValue()) target->CreateValue();
    if (target->GetValue()) set(*target->GetValue(), *font);
  }
}


}  // namespace

// The table of a link whose only own member is the value it keeps without a
// row: copied and compared, never written.
#define GS_LINK_VALUE_TABLE(Class, NonDefault)                                                            \
  const TGsFieldTable* Class::GetFieldTable() const {                                                     \
    static const TGsFieldHooks value =                                                                    \
        LinkMemberHooks<&Class::value_>([](TGsObject& o) { static_cast<Class&>(o).value_ = NonDefault; }); \
    static const TGsPersistentField fields[] = {GsHookField(u"value", &value)};                           \
    static const TGsFieldTable table{TLink::GetFieldTable(), fields, std::size(fields)};                  \
    return &table;                                                                                        \
  }

// --- TBinaryLink -----------------------------------------------------------------

const TGsFieldTable* TBinaryLink::GetFieldTable() const {
  // The hooks, the field array and the table are static because they point to one another and the
  // caller receives a bare pointer. They are built on the first call and chained to the table of
  // TLink.
  static const TGsFieldHooks value =
      LinkMemberHooks<&TBinaryLink::value_>([](TGsObject& o) { static_cast<TBinaryLink&>(o).value_ = "\x01\x02"; });
  // The summary of a binary native (a picture's thumbnail) lives in its
  // field; the attribute restores it without the bytes being decoded.
  static const TGsFieldHooks thumbnail{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        // Nothing is written unless the native is a binary field with a stored summary. Writing
        // and reading both use code page 0, so the summary is converted back the same way it was
        // converted out.
        if (const auto* native = dynamic_cast<const TBinaryField*>(static_cast<const TLink&>(o).GetNativeField()))
          if (!native->GetSummary().empty()) a.WriteString(u"thumbnail", AnsiToWideCP(native->GetSummary(), 0));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        const TGsXmlAttribute* thumbnail = a.Find(u"thumbnail");
        // A missing attribute leaves the native field as it is.
        if (!thumbnail) return;
        // Needs a native binary field at this moment; otherwise the summary is dropped. SetSummary
        // makes the summary the bytes as well, and from then on the field reports that it stores
        // no data.
        if (auto* native = dynamic_cast<TBinaryField*>(static_cast<TLink&>(o).GetNativeField()))
          native->SetSummary(WideToAnsiCP(thumbnail->Value, 0));
      },
  };
  static const TGsPersistentField fields[] = {GsHookField(u"value", &value), GsHookField(u"thumbnail", &thumbnail)};
  static const TGsFieldTable table{TLink::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

AnsiString TBinaryLink::GetNative() const {
  TField* f = GetNativeField();
  return f ? f->GetAsBinary() : value_;
}

void TBinaryLink::SetNative(const AnsiString& bytes) {
  SetTypedNative(*this, value_, bytes, [](TField& f, const AnsiString& v) { f.SetAsBinary(v); });
}

AnsiString TBinaryLink::GetValue() const {
  // The display field supplies what is currently shown, which can be a translation, whereas
  // GetNative reads the native field. Without a field both return value_.
  TField* f = GetDisplayField();
  return f ? f->GetAsBinary() : value_;
}


// --- TBooleanLink -----------------------------------------------------------------

GS_LINK_VALUE_TABLE(TBooleanLink, true)

bool TBooleanLink::GetNative() const {
  TField* f = GetNativeField();
  return f ? f->GetAsBoolean() : value_;
}

void TBooleanLink::SetNative(bool value) {
  SetTypedNative(*this, value_, value, [](TField& f, bool v) { f.SetAsBoolean(v); });
}

void TBooleanLink::WriteAsAttribute(TGsXmlAttributes& attributes) const {
  // value_ is handed over as the value to compare with. Without a native field GetNative returns
  // value_ itself, so the two are then equal.
  attributes.WriteBoolean(GetAttributeName(), GetNative(), value_);
}

// Only the exact text "1" means true. Any other text is not skipped but sets the native to false.
void TBooleanLink::ReadFromAttribute(const TGsXmlAttribute& attribute) { SetNative(attribute.Value == u"1"); }

// --- TColorLink --------------------------------------------------------------------

GS_LINK_VALUE_TABLE(TColorLink, static_cast<TColor>(0x123456))

TColor TColorLink::GetNative() const {
  TField* f = GetNativeField();
  return f ? static_cast<TColor>(f->GetAsColor()) : value_;
}

void TColorLink::SetNative(TColor color) {
  SetTypedNative(*this, value_, color, [](TField& f, TColor v) { f.SetAsColor(static_cast<std::uint32_t>(v)); });
}

TColor TColorLink::GetValue() const {
  TField* f = GetDisplayField();
  return f ? static_cast<TColor>(f->GetAsColor()) : value_;
}

void TColorLink::SetTranslation(TColor color) {
  // Runs before the field is looked up, so that the lookup sees the state CheckNative leaves
  // behind.
  CheckNative();
  // Without a current field there is no separate place for a translation: value_ then serves as
  // native and translation at once, and GetNative returns the new colour too.
  if (TField* f = GetCurrentField())
    f->SetAsColor(static_cast<std::uint32_t>(color));
  else
    value_ = color;
}

void TColorLink::ReadProperty(IComponentProperty& property) {
  // The native has to be read first. Writing back replaces the property's colour with the
  // displayed one, and a later read would take a translation for the native.
  SetNative(property.GetColorValue());
  if (WritesBack()) property.SetColorValue(GetValue());
}

void TColorLink::WriteAsAttribute(TGsXmlAttributes& attributes) const {
  TColor native = GetNative();
  // Written only when the native field differs from value_. With value_ 0 and a native of 255 the
  // attribute appears; without a field GetNative returns value_, the two match and nothing is
  // written.
  if (native != value_) attributes.WriteString(GetAttributeName(), ColorToString(native), WideString(), false);
}

void TColorLink::ReadFromAttribute(const TGsXmlAttribute& attribute) { SetNative(StringToColor(attribute.Value)); }

// --- Links without accessors ----------------------------------------------------------

GS_LINK_VALUE_TABLE(TCurrencyLink, 12345)

GS_LINK_VALUE_TABLE(TFloatLink, 1.5L)

GS_LINK_VALUE_TABLE(TPointLink, (TGsPoint{1, 2}))

GS_LINK_VALUE_TABLE(TSizeLink, (TGsSize{3, 4}))

// --- TFontLink ------------------------------------------------------------------------

TValueFont* TFontLink::GetNative() const { return FieldFont(GetNativeField()); }

// This link keeps no value of its own: the exclusion is updated in any case, but if there is no
// native font field afterwards, the font is not stored anywhere.
void TFontLink::SetNative(const TValueFont& font) {
  UpdateExclusion(TextForm(*this, [&](TField& f) {
    if (auto* ff = dynamic_cast<TFontField*>(&f)) ff->SetAsFont(&font);
  }));
  if (auto* native = dynamic_cast<TFontField*>(GetNativeField())) native->SetAsFont(&font);
}

TValueFont* TFontLink::GetValue() const { return FieldFont(GetDisplayField()); }

// --- Font parts -------------------------------------------------------------------------

GS_LINK_VALUE_TABLE(TFontColorLink, static_cast<TColor>(0x123456))

void TFontColorLink::SetNative(TColor color) {
  SetTypedNative(*this, value_, color, [](TField& f, TColor v) { f.SetAsColor(static_cast<std::uint32_t>(v)); });
}

TColor TFontColorLink::GetValue() const {
  TField* f = GetDisplayField();
  return f ? static_cast<TColor>(f->GetAsColor()) : value_;
}

void TFontColorLink::CopyFromFontLink(const TFontLink& fontLink) {
  CopyFontPart(*this, fontLink,
               [](TField& f, const TValueFont& font) { f.SetAsColor(static_cast<std::uint32_t>(font.Color)); });
}

GS_LINK_VALUE_TABLE(TFontNameLink, "Arial")

void TFontNameLink::SetNative(const AnsiString& name) {
  // The link's interface uses byte strings while the field holds wide text, so the name is
  // converted with code page 0 here and back again in GetValue.
  SetTypedNative(*this, value_, name, [](TField& f, const AnsiString& v) { f.SetAsText(AnsiToWideCP(v, 0)); });
}

AnsiString TFontNameLink::GetValue() const {
  TField* f = GetDisplayField();
  return f ? WideToAnsiCP(f->GetAsText(), 0) : value_;
}

void TFontNameLink::CopyFromFontLink(const TFontLink& fontLink) {
  // Name is wide already and goes into the field without a code page conversion.
  CopyFontPart(*this, fontLink, [](TField& f, const TValueFont& font) { f.SetAsText(font.Name); });
}

GS_LINK_VALUE_TABLE(TFontSizeLink, 12)

void TFontSizeLink::SetNative(int size) {
  SetTypedNative(*this, value_, size, [](TField& f, int v) { f.SetAsInteger(v); });
}

int TFontSizeLink::GetValue() const {
  TField* f = GetDisplayField();
  return f ? f->GetAsInteger() : value_;
}

void TFontSizeLink::CopyFromFontLink(const TFontLink& fontLink) {
  // A font can have a fractional size, such as 8.25pt, but this field holds an integer, hence the
  // rounded size.
  CopyFontPart(*this, fontLink, [](TField& f, const TValueFont& font) { f.SetAsInteger(font.GetRoundedSize()); });
}

GS_LINK_VALUE_TABLE(TFontStyleLink, TFontStyles::FromMask(1))

void TFontStyleLink::SetNative(TFontStyles style) {
  SetTypedNative(*this, value_, style,
                 [](TField& f, TFontStyles v) { f.SetAsFontStyle(static_cast<std::uint8_t>(v.Mask())); });
}

TFontStyles TFontStyleLink::GetValue() const {
  TField* f = GetDisplayField();
  return f ? TFontStyles::FromMask(f->GetAsFontStyle()) : value_;
}

void TFontStyleLink::SetNativeFromNames(const std::vector<WideString>& names) {
  TFontStyles styles;
  // Each name is compared with the four style identifiers. Unknown names match nothing and are
  // skipped, a repeated name changes nothing, and an empty list sets a native without styles.
  for (const WideString& name : names)
    for (int s = 0; s < 4; ++s)
      if (SameAsciiText(name, FontStyleIdent(static_cast<TFontStyle>(s)))) styles.Include(static_cast<TFontStyle>(s));
  SetNative(styles);
}

void TFontStyleLink::GetValueNames(std::vector<WideString>& names) const {
  // The caller's old contents are discarded. Names come out in ordinal order, not in the order
  // they were set: fsItalic followed by fsBold is returned as fsBold, fsItalic.
  names.clear();
  TFontStyles styles = GetValue();
  for (int s = 0; s < 4; ++s)
    if (styles.Has(static_cast<TFontStyle>(s))) names.push_back(FontStyleIdent(static_cast<TFontStyle>(s)));
}

void TFontStyleLink::CopyFromFontLink(const TFontLink& fontLink) {
  CopyFontPart(*this, fontLink, [](TField& f, const TValueFont& font) {
    f.SetAsFontStyle(static_cast<std::uint8_t>(font.Style.Mask()));
  });
}

// --- Enumerations -------------------------------------------------------------------------

GS_LINK_VALUE_TABLE(TImeLink, static_cast<TGsImeMode>(imDefault + 1))

TGsImeMode TImeLink::GetNative() const {
  TField* f = GetNativeField();
  return f ? static_cast<TGsImeMode>(f->GetAsInteger()) : value_;
}

void TImeLink::SetNative(TGsImeMode mode) {
  // The mode travels as its ordinal. TEnumField ignores ordinals outside its enumeration, so such
  // a number leaves the field's value unchanged.
  SetTypedNative(*this, value_, mode, [](TField& f, TGsImeMode v) { f.SetAsInteger(v); });
}

TGsImeMode TImeLink::GetValue() const {
  TField* f = GetDisplayField();
  return f ? static_cast<TGsImeMode>(f->GetAsInteger()) : value_;
}

GS_LINK_VALUE_TABLE(TPalmFontLink, static_cast<TPRCFonts>(pfStandard + 1))

void TPalmFontLink::SetNative(TPRCFonts font) {
  SetTypedNative(*this, value_, font, [](TField& f, TPRCFonts v) { f.SetAsInteger(v); });
}

TPRCFonts TPalmFontLink::GetValue() const {
  TField* f = GetDisplayField();
  return f ? static_cast<TPRCFonts>(f->GetAsInteger()) : value_;
}

GS_LINK_VALUE_TABLE(TReadingOrderLink, static_cast<TReadingOrder>(rorDefault + 1))

TReadingOrder TReadingOrderLink::GetNative() const {
  TField* f = GetNativeField();
  // The enumeration field stores a plain ordinal; the cast restores the type and does no range
  // check of its own.
  return f ? static_cast<TReadingOrder>(f->GetAsInteger()) : value_;
}

void TReadingOrderLink::SetNative(TReadingOrder order) {
  SetTypedNative(*this, value_, order, [](TField& f, TReadingOrder v) { f.SetAsInteger(v); });
}

TReadingOrder TReadingOrderLink::GetValue() const {
  TField* f = GetDisplayField();
  return f ? static_cast<TReadingOrder>(f->GetAsInteger()) : value_;
}

// --- TIntegerLink --------------------------------------------------------------------------

const TGsFieldTable* TIntegerLink::GetFieldTable() const {
  static const TGsFieldHooks value =
      LinkMemberHooks<&TIntegerLink::value_>([](TGsObject& o) { static_cast<TIntegerLink&>(o).value_ = 7; });
  // The forced value needs two entries because a forced 0 can be told from no forced value only by
  // the flag. hook_ has no entry, so this table does not carry it.
  static const TGsFieldHooks forced =
      LinkMemberHooks<&TIntegerLink::forced_>([](TGsObject& o) { static_cast<TIntegerLink&>(o).forced_ = 8; });
  static const TGsFieldHooks forcedSet = LinkMemberHooks<&TIntegerLink::forcedSet_>(
      [](TGsObject& o) { static_cast<TIntegerLink&>(o).forcedSet_ = true; });
  static const TGsPersistentField fields[] = {
      GsHookField(u"value", &value),
      GsHookField(u"forced", &forced),
      GsHookField(u"forcedset", &forcedSet),
  };
  static const TGsFieldTable table{TLink::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

int TIntegerLink::GetNative() const {
  // A field with a hook returns the hooked number, while value_ is returned raw. With a stored 10
  // and a hook that doubles, this gives 20 and the field still stores 10. A forced value plays no
  // part here.
  TField* f = GetNativeField();
  return f ? f->GetAsInteger() : value_;
}

void TIntegerLink::SetNative(int value) {
  // The text for the exclusion test comes from a temporary field without a hook, so the raw value
  // is compared, not the hooked one.
  SetTypedNative(*this, value_, value, [](TField& f, int v) { f.SetAsInteger(v); });
  // SetTypedNative may just have created the row, and its new native field does not know the hook
  // yet.
  HandHookToNative();
}

int TIntegerLink::GetValue() const {
  // A forced value wins over native and translation alike: after SetForcedValue(0) this returns 0
  // even if the native is 25.
  if (forcedSet_) return forced_;
  TField* f = GetDisplayField();
  return f ? f->GetAsInteger() : value_;
}

void TIntegerLink::SetTranslation(int value) {
  CheckNative();
  // For a shared link or a disabled row the call returns silently with the value unchanged, though
  // CheckNative has already run. A link without a row passes the second test and stores into
  // value_.
  if (IsShared()) return;
  if (GetRow() && !GetRow()->IsEnabled()) return;
  if (TField* f = GetCurrentField())
    f->SetAsInteger(value);
  else
    value_ = value;
}

void TIntegerLink::SetForcedValue(int value) {
  forced_ = value;
  forcedSet_ = true;
  // The forced value replaces the translation. ClearForcedValue only lifts the override and does
  // not bring back what is cleared here.
  ClearTranslation();
}

void TIntegerLink::ClearForcedValue() {
  // The number is reset along with the flag because both are members of the field table, where a
  // leftover number would still count.
  forced_ = 0;
  forcedSet_ = false;
}

void TIntegerLink::ReadProperty(IComponentProperty& property) {
  // Going through 32 unsigned bits keeps the low half of the property's value: 4294967295 becomes
  // -1, and -1 stays -1. The write back below widens the int with its sign.
  SetNative(static_cast<int>(static_cast<std::uint32_t>(property.GetIntegerValue())));
  if (WritesBack()) property.SetIntegerValue(static_cast<std::int64_t>(GetValue()));
}

void TIntegerLink::SetGetValueHook(TIntegerField::GetValueHook hook) {
  hook_ = std::move(hook);
  // Reaches a native that exists already. Otherwise the link keeps the hook and hands it over in
  // SetNative or ReadFromTag.
  HandHookToNative();
}

void TIntegerLink::ReadFromTag(TGsXmlTag& tag) {
  TLink::ReadFromTag(tag);
  // Comes after the base class has read the tag, since the native field to be hooked may exist
  // only from then on.
  HandHookToNative();
}

void TIntegerLink::HandHookToNative() {
  if (!hook_ || !GetRow()) return;
  // The cast also accepts classes derived from TIntegerField and passes over other fields. The
  // field gets a copy of the hook, so the link can hand it out again to a later native.
  if (auto* native = dynamic_cast<TIntegerField*>(GetRow()->GetNative())) native->SetHook(hook_);
}

// --- TPictureLink ---------------------------------------------------------------------------

TGsPicture* TPictureLink::GetNativePicture() const { return FieldPicture(GetNativeField()); }

void TPictureLink::SetNative(const TGsPicture& picture) {
  // The text form of a picture is "[Picture]" or empty, so the exclusion test can tell only
  // whether there is a picture, not which one.
  UpdateExclusion(TextForm(*this, [&](TField& f) {
    if (auto* pf = dynamic_cast<TPictureField*>(&f)) pf->SetAsPicture(&picture);
  }));
  if (auto* native = dynamic_cast<TPictureField*>(GetNativeField())) native->SetAsPicture(&picture);
}

TGsPicture* TPictureLink::GetPicture() const { return FieldPicture(GetDisplayField()); }

void TPictureLink::ReadProperty(IComponentProperty& property) {
  // Cleared first and set as the last step of the try block, so an exception at any point in
  // between leaves it false.
  readSucceeded_ = false;
  try {
    TGsPicture picture;
    property.GetPictureValue(picture);
    SetNative(picture);
    readSucceeded_ = true;
  } catch (const std::exception&) {
    // A picture the property cannot give or the row cannot take is left
    // out of translation; the component keeps what it has.
  }
  // Stands outside the try block, so an exception from SetPictureValue reaches the caller. Nothing
  // is written when the display field holds no picture object.
  if (WritesBack())
    if (TGsPicture* picture = GetPicture()) property.SetPictureValue(*picture);
}

// --- TShortCutLink ---------------------------------------------------------------------------

GS_LINK_VALUE_TABLE(TShortCutLink, static_cast<TShortCut>(0x41))

void TShortCutLink::SetNative(TShortCut shortCut) {
  SetTypedNative(*this, value_, shortCut, [](TField& f, TShortCut v) { f.SetAsShortCut(v); });
}

TShortCut TShortCutLink::GetValue() const {
  TField* f = GetDisplayField();
  return f ? f->GetAsShortCut() : value_;
}

void TShortCutLink::ReadProperty(IComponentProperty& property) {
  // A short cut has 16 bits, so higher bits of the property's integer are cut off: 0x14053 is
  // taken as 0x4053, which is Ctrl+S.
  SetNative(static_cast<TShortCut>(property.GetIntegerValue() & 0xFFFF));
  if (WritesBack()) property.SetIntegerValue(static_cast<std::int64_t>(GetValue()));
}

// --- Registration ------------------------------------------------------------------------------

void RegisterTypedLinks() {
  // The static initializer makes the registration run once, on the first call; later calls do
  // nothing. Nothing called inside it may call RegisterTypedLinks again, as re-entering the
  // initialization of a static is undefined.
  static const bool once = [] {
    // The field classes come first, since the links work through fields created from their class.
    RegisterTypedFields();
    RegisterLinkClasses();  // the string link with the base classes
    // The list holds pointers to instances of one function template, called in this order. A new
    // typed link class needs an entry here to be registered by this function.
    for (auto registerClass : {&TGsObject::RegisterClass<TBinaryLink>, &TGsObject::RegisterClass<TBooleanLink>,
                               &TGsObject::RegisterClass<TColorLink>, &TGsObject::RegisterClass<TCurrencyLink>,
                               &TGsObject::RegisterClass<TFloatLink>, &TGsObject::RegisterClass<TFontLink>,
                               &TGsObject::RegisterClass<TFontColorLink>, &TGsObject::RegisterClass<TFontNameLink>,
                               &TGsObject::RegisterClass<TFontSizeLink>, &TGsObject::RegisterClass<TFontStyleLink>,
                               &TGsObject::RegisterClass<TImeLink>, &TGsObject::RegisterClass<TIntegerLink>,
                               &TGsObject::RegisterClass<TPictureLink>, &TGsObject::RegisterClass<TPalmFontLink>,
                               &TGsObject::RegisterClass<TPointLink>, &TGsObject::RegisterClass<TReadingOrderLink>,
                               &TGsObject::RegisterClass<TShortCutLink>, &TGsObject::RegisterClass<TSizeLink>})
      registerClass();
    return true;
  }();
  (void)once;
}

}  // namespace gs
