/*
 * Implements the typed property values of components and the shared helpers of TRadProperty. Edits
 * by text, by attribute or by native value end in the type's SetValue, which marks the property
 * used and reports a change only when the value really differs. Assign copies fields directly
 * instead. Enumeration and set properties need their type information, and sets also their size,
 * before text or attributes can be converted. The TRadProperty helpers reach node and document
 * through the component and accept that it may be null.
 */
#include "formmodel/components/rad_properties.h"

#include "formmodel/components/component_strings.h"
#include "formmodel/components/components.h"
#include "project/document/document.h"
#include "project/model/nodes.h"
#include "project/targets/vcl_text_forms.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// Linear search with exact comparison. The index found is used as the ordinal, so Identifiers must
// be listed in ordinal order; -1 means not found.
int FindIdentifier(const TGsTypeInfo& type, std::u16string_view name) {
  for (std::size_t i = 0; i < type.Identifiers.size(); ++i)
    if (type.Identifiers[i] == name) return static_cast<int>(i);
  return -1;
}

bool IsSetSeparator(char16_t c) { return c == u' ' || c == u'\t' || c == u',' || c == u'[' || c == u']'; }

// Brackets count as separators and runs of separators yield no empty names, so "[a, b]" gives "a"
// and "b", and "[]" gives an empty list.
std::vector<WideString> SplitSetText(const WideString& text) {
  std::vector<WideString> names;
  WideString current;
  for (char16_t c : text) {
    if (IsSetSeparator(c)) {
      if (!current.empty()) names.push_back(std::move(current));
      // A moved-from string has unspecified contents, so it is cleared before the next name is
      // collected.
      current.clear();
    } else {
      current += c;
    }
  }
  // Keeps a last name that no separator follows.
  if (!current.empty()) names.push_back(std::move(current));
  return names;
}

}  // namespace

// --- TBooleanProperty ---------------------------------------------------------------

void TBooleanProperty::Assign(const TGsObject& source) {
  TProperty::Assign(source);
  const auto& s = GsCast<TBooleanProperty>(source);
  default_ = s.default_;
  value_ = s.value_;
}

void TBooleanProperty::SetValue(bool value) {
  // Comes before the comparison, so setting the value it already has still counts as use.
  MarkUsed();
  if (value == value_) return;
  value_ = value;
  SetUnchanged(false);
  Changed();
}

void TBooleanProperty::WriteAttribute(TGsXmlAttributes& attributes) const {
  attributes.WriteBoolean(GetAttributeName(), value_, default_, OmitDefaultAttributes);
}

void TBooleanProperty::ReadAttribute(const TGsXmlAttributes& attributes) {
  SetValue(attributes.ReadBoolean(GetAttributeName(), default_));
}

// --- TEnumProperty --------------------------------------------------------------------

void TEnumProperty::Assign(const TGsObject& source) {
  TProperty::Assign(source);
  const auto& s = GsCast<TEnumProperty>(source);
  type_ = s.type_;
  default_ = s.default_;
  value_ = s.value_;
}

void TEnumProperty::SetTypeInfo(const TGsTypeInfo* type) {
  // Null passes and detaches the type; Type() then throws until another one is set.
  if (type && type->TypeKind != TGsTypeInfo::kEnumeration) throw Exception(SNotAnEnumerationType, {type->Name});
  type_ = type;
}

const TGsTypeInfo& TEnumProperty::Type() const {
  if (!type_) throw Exception(STypeInfoUnassigned, {GetFullName()});
  return *type_;
}

WideString TEnumProperty::GetValueText() const {
  const TGsTypeInfo& type = Type();
  // SetValue and SetDefault accept any ordinal, so one without an identifier gives empty text:
  // with three identifiers, both -1 and 3 do.
  if (value_ < 0 || value_ >= static_cast<int>(type.Identifiers.size())) return {};
  return type.Identifiers[static_cast<std::size_t>(value_)];
}

void TEnumProperty::SetValueText(const WideString& text) {
  int ordinal = FindIdentifier(Type(), text);
  // An unknown name never reaches SetValue, so the used mark stays as it was too.
  if (ordinal >= 0) SetValue(ordinal);
}

void TEnumProperty::SetValue(int ordinal) {
  MarkUsed();
  if (ordinal == value_) return;
  value_ = ordinal;
  SetUnchanged(false);
  Changed();
}

void TEnumProperty::WriteAttribute(TGsXmlAttributes& attributes) const {
  attributes.WriteEnum(GetAttributeName(), value_, &Type(), default_, OmitDefaultAttributes);
}

void TEnumProperty::ReadAttribute(const TGsXmlAttributes& attributes) {
  const TGsTypeInfo& type = Type();
  // A missing attribute or an unknown identifier falls back to the default here, whereas
  // SetValueText keeps the current value.
  int ordinal = default_;
  if (const TGsXmlAttribute* a = attributes.Find(GetAttributeName())) {
    int found = FindIdentifier(type, WideString(a->Value));
    if (found >= 0) ordinal = found;
  }
  SetValue(ordinal);
}

// --- TIntegerProperty -------------------------------------------------------------------

void TIntegerProperty::Assign(const TGsObject& source) {
  TProperty::Assign(source);
  const auto& s = GsCast<TIntegerProperty>(source);
  default_ = s.default_;
  value_ = s.value_;
}

WideString TIntegerProperty::GetValueText() const { return Utf8ToWide(std::to_string(value_)); }

// The conversion runs first, so when it throws, neither the value nor the used mark has changed.
void TIntegerProperty::SetValueText(const WideString& text) { SetValue(TextToInteger(text)); }

void TIntegerProperty::SetValue(int value) {
  MarkUsed();
  if (value == value_) return;
  value_ = value;
  SetUnchanged(false);
  Changed();
}

void TIntegerProperty::WriteAttribute(TGsXmlAttributes& attributes) const {
  attributes.WriteInteger(GetAttributeName(), value_, default_, OmitDefaultAttributes);
}

void TIntegerProperty::ReadAttribute(const TGsXmlAttributes& attributes) {
  SetValue(attributes.ReadInteger(GetAttributeName(), default_));
}

// --- TSetProperty ------------------------------------------------------------------------

void TSetProperty::Assign(const TGsObject& source) {
  TProperty::Assign(source);
  const auto& s = GsCast<TSetProperty>(source);
  // Size and type travel with the bytes, which have no meaning without them. The type pointer is
  // shared, not owned.
  size_ = s.size_;
  type_ = s.type_;
  default_ = s.default_;
  value_ = s.value_;
}

void TSetProperty::SetTypeInfo(const TRadSetTypeInfo* type) {
  // Refusing a set without a member enumeration lets Check() dereference Members.
  if (type && (type->TypeKind != TRadSetTypeInfo::kSet || !type->Members)) throw Exception(SNotASetType, {type->Name});
  type_ = type;
}

const TGsTypeInfo& TSetProperty::Check() const {
  // Size is tested first, so its message wins when both are missing.
  if (size_ <= 0) throw Exception(SSizeUnassigned, {GetFullName()});
  if (!type_) throw Exception(STypeInfoUnassigned, {GetFullName()});
  return *type_->Members;
}

TSetProperty::TSetBytes TSetProperty::NamesToSet(const std::vector<WideString>& names) const {
  const TGsTypeInfo& members = Check();
  TSetBytes set{};
  // A size of 1 admits ordinals 0 to 7; the cap of 256 keeps the byte index inside the 32-byte
  // array.
  const int limit = std::min(size_ * 8, 256);
  for (const WideString& name : names) {
    int ordinal = FindIdentifier(members, name);
    if (ordinal < 0 || ordinal >= limit) continue;
    // Ordinal 10 sets bit 2 of byte 1, mask 4.
    set[static_cast<std::size_t>(ordinal) / 8] |= static_cast<std::uint8_t>(1u << (ordinal % 8));
  }
  return set;
}

WideString TSetProperty::GetValueText() const {
  const TGsTypeInfo& members = Check();
  WideString text = u"[";
  bool first = true;
  // A set may have more bits than named members: 2 bytes and 10 identifiers give min(16, 10) = 10.
  // Bits past the last identifier don't appear in the text.
  const int limit = std::min(size_ * 8, static_cast<int>(members.Identifiers.size()));
  for (int i = 0; i < limit; ++i) {
    if (!Contains(i)) continue;
    if (!first) text += u',';
    text += members.Identifiers[static_cast<std::size_t>(i)];
    first = false;
  }
  return text + u"]";
}

void TSetProperty::SetValueText(const WideString& text) { SetValue(NamesToSet(SplitSetText(text))); }

void TSetProperty::SetDefault(const std::uint8_t* bytes) {
  Check();
  // Bytes beyond size_ stay zero, because comparisons cover the whole array. The source must hold
  // size_ bytes, at most 32.
  default_.fill(0);
  std::copy(bytes, bytes + size_, default_.begin());
  value_ = default_;
}

void TSetProperty::GetValue(std::uint8_t* bytes) const {
  Check();
  // The caller's buffer must have room for size_ bytes.
  std::copy(value_.begin(), value_.begin() + size_, bytes);
}

void TSetProperty::SetValue(const std::uint8_t* bytes) {
  Check();
  TSetBytes set{};
  std::copy(bytes, bytes + size_, set.begin());
  SetValue(set);
}

void TSetProperty::SetValue(const TSetBytes& bytes) {
  Check();
  MarkUsed();
  if (bytes == value_) return;
  value_ = bytes;
  SetUnchanged(false);
  Changed();
}

void TSetProperty::SetFromNames(const std::vector<WideString>& names) { SetValue(NamesToSet(names)); }

void TSetProperty::WriteAttribute(TGsXmlAttributes& attributes) const {
  // The default is compared here, not in the writer, so a set emptied from a non-empty default is
  // still written, as "[]".
  if (value_ != default_) attributes.WriteString(GetAttributeName(), GetValueText(), WideString(), false);
}

void TSetProperty::ReadAttribute(const TGsXmlAttributes& attributes) {
  Check();
  // Assigned directly, so an empty or missing attribute restores the default without MarkUsed or
  // Changed. "[]" is not empty text and yields an empty set.
  value_ = default_;
  WideString text = attributes.ReadString(GetAttributeName());
  if (!text.empty()) SetValueText(text);
}

// --- TStringProperty ------------------------------------------------------------------------

void TStringProperty::Assign(const TGsObject& source) {
  TProperty::Assign(source);
  const auto& s = GsCast<TStringProperty>(source);
  default_ = s.default_;
  value_ = s.value_;
}

void TStringProperty::SetValue(const WideString& value) {
  MarkUsed();
  if (value == value_) return;
  value_ = value;
  SetUnchanged(false);
  Changed();
}

void TStringProperty::WriteAttribute(TGsXmlAttributes& attributes) const {
  attributes.WriteString(GetAttributeName(), value_, default_, OmitDefaultAttributes);
}

void TStringProperty::ReadAttribute(const TGsXmlAttributes& attributes) {
  SetValue(attributes.ReadString(GetAttributeName(), default_));
}

// --- TRadProperty -----------------------------------------------------------------------------

TRadProperty::~TRadProperty() = default;

void TRadProperty::GetPictureValue(TGsPicture& picture) const {
  // GetPicture is not const, hence the cast. A null result clears the target so it keeps no
  // earlier picture.
  const TGsPicture* p = const_cast<TRadProperty*>(this)->GetPicture();
  if (p)
    picture.Assign(*p);
  else
    picture.Clear();
}

TNode* TRadProperty::GetNode() const { return component_ ? component_->GetNode() : nullptr; }

TDocument* TRadProperty::GetDocument() const {
  TNode* node = GetNode();
  return node ? node->GetDocument() : nullptr;
}

// False when the component, its node or the document is missing.
bool TRadProperty::IsBuilding() const {
  TDocument* document = GetDocument();
  return document && document->IsBuilding();
}

bool TRadProperty::EndsWith(std::string_view text) const {
  // The length test keeps the subtraction from wrapping around. For "Caption" and "ion" the
  // comparison starts at 7 - 3 = 4; an empty text always matches.
  return name_.size() >= text.size() && std::string_view(name_).substr(name_.size() - text.size()) == text;
}

void TRadProperty::CheckField(const TField* field) {
  if (!field) throw Exception(SNullField);
}

}  // namespace gs
