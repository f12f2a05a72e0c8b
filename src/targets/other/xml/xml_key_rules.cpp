/*
 * Holds the rules for reading the value of an XML element or attribute: as text, binary data, an
 * image or source code, and in which encoding. TXmlData keeps these settings and can take them
 * from a numbered choice or guess them from a sample value. TXmlKey ties them to a name, and
 * TXmlTagKey nests keys into a tree that owns its attribute keys and tag keys in two lists. The
 * tree can be saved to XML, read back, copied, compared and searched by a dotted path. Throughout,
 * the type has to be set before the encoding, because a new type resets it.
 */
#include "targets/other/xml/xml_key_rules.h"

#include <sstream>

#include "foundation/char_utils.h"
#include "foundation/program_folders.h"
#include "foundation/string_utils.h"
#include "platform/exception.h"
#include "targets/other/xml/xml_target_strings.h"

namespace gs {

namespace {

// One row of the list of choices. Its place in the table is the index that SetChoiceIndex takes
// and GetChoiceIndex returns.
struct TChoice {
  const ResourceString* Name;
  TXmlDataType Type;
  TXmlDataEncoding Encoding;
  TSourceCodeLanguage Language;  // for the source rows
};

// GetChoiceIndex names these rows by number: 1 to 4 for binary data and images, 5 to 11 for the
// known languages and 12 for the rest. Moving or adding a row means changing the numbers there.
const TChoice kChoices[kXmlDataChoiceCount] = {
    {&SXmlDataPlainText, xdtText, xdeNone, sclCpp},
    {&SXmlDataHexBinary, xdtBinary, xdeHex, sclCpp},
    {&SXmlDataBase64Binary, xdtBinary, xdeBase64, sclCpp},
    {&SXmlDataHexImage, xdtImage, xdeHex, sclCpp},
    {&SXmlDataBase64Image, xdtImage, xdeBase64, sclCpp},
    {&SXmlDataBasicSource, xdtSource, xdeNone, sclBasic},
    {&SXmlDataCppSource, xdtSource, xdeNone, sclCpp},
    {&SXmlDataCSharpSource, xdtSource, xdeNone, sclCSharp},
    {&SXmlDataJavaSource, xdtSource, xdeNone, sclJava},
    {&SXmlDataJavaScriptSource, xdtSource, xdeNone, sclJavaScript},
    {&SXmlDataPascalSource, xdtSource, xdeNone, sclPascal},
    {&SXmlDataPerlSource, xdtSource, xdeNone, sclPerl},
    {&SXmlDataOtherSource, xdtSource, xdeNone, sclCustom},
};

// Looks at single characters only, so an equals sign passes at any place in the text.
bool IsKeyBase64Char(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' ||
         c == u'/' || c == u'=';
}

bool IsHexChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool Contains(const WideString& text, const char16_t* part) { return PosText(WideString(part), text) > 0; }

}  // namespace

// Built on the first call and shared from then on. Writing and reading a key use the same table,
// so names and values are matched alike both ways.
const TGsTypeInfo& XmlDataTypeInfo() {
  static const TGsTypeInfo info{u"TXmlDataType", TGsTypeInfo::kEnumeration,
                                {u"xdtText", u"xdtBinary", u"xdtImage", u"xdtSource"}};
  return info;
}

const TGsTypeInfo& XmlDataEncodingInfo() {
  static const TGsTypeInfo info{u"TXmlDataEncoding", TGsTypeInfo::kEnumeration, {u"xdeNone", u"xdeHex", u"xdeBase64"}};
  return info;
}

// An index outside the table gives an empty name instead of a read past its end.
WideString XmlDataChoiceName(int index) {
  if (index < 0 || index >= kXmlDataChoiceCount) return {};
  return LoadResString(*kChoices[index].Name);
}

// ---------------------------------------------------------------------------
// TXmlData

TXmlData::TXmlData() : sourceCode_(std::make_unique<TSourceCode>()) {}
TXmlData::~TXmlData() = default;

// A new type resets the encoding, to hex for binary data and images and to none otherwise, so the
// kinds that need an encoding have one at once. Setting the type it already has leaves the
// encoding alone.
void TXmlData::SetDataType(TXmlDataType type) {
  if (type == dataType_) return;
  dataType_ = type;
  encoding_ = (type == xdtBinary || type == xdtImage) ? xdeHex : xdeNone;
}

// Binary data and images refuse to go without an encoding. The check looks at the current type, so
// the order of the two setters matters. Text and source code accept any value.
void TXmlData::SetEncoding(TXmlDataEncoding encoding) {
  if (encoding == encoding_) return;
  if ((dataType_ == xdtBinary || dataType_ == xdtImage) && encoding == xdeNone)
    throw Exception(SXmlInvalidDataEncoding);
  encoding_ = encoding;
}

// Copies the fields directly, since going through SetDataType could reset the encoding on the way.
void TXmlData::Assign(const TGsObject& source) {
  const auto& other = GsCast<TXmlData>(source);
  dataType_ = other.dataType_;
  encoding_ = other.encoding_;
  sourceCode_->Assign(*other.sourceCode_);
}

bool TXmlData::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TXmlData*>(&other);
  return o && dataType_ == o->dataType_ && encoding_ == o->encoding_ && sourceCode_->IsEqual(*o->sourceCode_);
}

int TXmlData::GetChoiceIndex() const {
  switch (dataType_) {
    case xdtBinary:
      return encoding_ == xdeHex ? 1 : encoding_ == xdeBase64 ? 2 : 0;
    case xdtImage:
      return encoding_ == xdeHex ? 3 : encoding_ == xdeBase64 ? 4 : 0;
    case xdtSource:
      for (int i = 5; i <= 11; ++i)
        if (kChoices[i].Language == sourceCode_->Language) return i;
      // Takes every language the loop did not find, sclCustom included.
      return 12;
    default:
      return 0;
  }
}

// An index outside the table falls back to row 0, plain text. Going from text to row 2 sets binary
// with hex and then changes hex to base64. Going from binary to text, clearing the encoding first
// would throw.
void TXmlData::SetChoiceIndex(int index) {
  if (index < 1 || index >= kXmlDataChoiceCount) index = 0;
  const TChoice& choice = kChoices[index];
  // The type first: it sets an encoding the binary kinds accept.
  SetDataType(choice.Type);
  SetEncoding(choice.Encoding);
  if (choice.Type == xdtSource) sourceCode_->Language = choice.Language;
}

// Works in two stages. A long text made only of hex or base64 characters is taken as encoded data;
// anything else is searched for the marks of a programming language, and what matches none is
// plain text.
void TXmlData::GuessForText(const WideString& text) {
  TXmlDataEncoding encoding = xdeNone;
  // Short values are not tested because ordinary words consist of such characters too: face would
  // pass as hex. White space counts towards the 100 although the loop skips it.
  if (text.size() >= 100) {
    bool hex = true, base64 = true;
    for (char16_t c : text) {
      if (IsWideSpace(c)) continue;
      if (!IsHexChar(c)) hex = false;
      if (!IsKeyBase64Char(c)) base64 = false;
    }
    // Every hex digit is also a base64 character, so hex has to be asked first or it would never
    // be chosen.
    encoding = hex ? xdeHex : base64 ? xdeBase64 : xdeNone;
  }
  if (encoding != xdeNone) {
    // A temporary attribute, made only for its decoding methods. The decoded bytes then decide
    // between image and binary.
    TGsXmlAttribute holder(u"value", text);
    std::vector<std::uint8_t> bytes = encoding == xdeHex ? holder.GetHexData() : holder.GetBase64Data();
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    SetDataType(IsImageStream(stream) ? xdtImage : xdtBinary);
    // Comes after the type, which may just have reset the encoding to hex; in the other order a
    // base64 guess would be lost.
    SetEncoding(encoding);
    return;
  }
  // Each language needs all three of its marks, and the first match wins. A text such as if (a) b
  // = "x" becomes JavaScript.
  if (Contains(text, u"if (") && Contains(text, u" = ") && text.find(u'"') != WideString::npos) {
    SetDataType(xdtSource);
    sourceCode_->Language = sclJavaScript;
  } else if (Contains(text, u"Endif") && Contains(text, u" = ") && text.find(u'"') != WideString::npos) {
    SetDataType(xdtSource);
    sourceCode_->Language = sclBasic;
  } else if (Contains(text, u"if ") && Contains(text, u":=") && text.find(u'\'') != WideString::npos) {
    SetDataType(xdtSource);
    sourceCode_->Language = sclPascal;
  } else {
    SetDataType(xdtText);
  }
}

// An element with children is judged by an empty text, which ends as plain text.
void TXmlData::GuessForElement(const TGsXmlTag& element) {
  GuessForText(element.ChildCount() == 0 && element.HasText ? element.Value.Str() : WideString());
}

void TXmlData::GuessForAttribute(const TGsXmlAttribute& attribute) { GuessForText(attribute.Value); }

// ---------------------------------------------------------------------------
// TXmlKey

TXmlKey::TXmlKey() : data_(std::make_unique<TXmlData>()) {}
TXmlKey::~TXmlKey() = default;

void TXmlKey::Assign(const TGsObject& source) {
  const auto& other = GsCast<TXmlKey>(source);
  Name = other.Name;
  data_->Assign(*other.data_);
}

// The class names have to match as well, so a tag key and an attribute key with the same name and
// data are not equal.
bool TXmlKey::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TXmlKey*>(&other);
  return o && std::string_view(ClassName()) == o->ClassName() && Name == o->Name && data_->IsEqual(*o->data_);
}

// Source code writes its own attributes in place of a type. ReadFromTag tells the two cases apart
// by the language attribute.
void TXmlKey::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteString(u"name", Name, WideString(), false);
  if (data_->GetDataType() == xdtSource)
    data_->SourceCode().WriteAttributes(attributes);
  else
    attributes.WriteEnum(u"type", data_->GetDataType(), &XmlDataTypeInfo(), xdtText);
  attributes.WriteEnum(u"encoding", data_->GetEncoding(), &XmlDataEncodingInfo(), xdeNone);
}

void TXmlKey::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  Name = a.ReadString(u"name");
  if (a.Find(u"language")) {
    data_->SetDataType(xdtSource);
    data_->SourceCode().ReadFromTag(tag);
  } else {
    data_->SetDataType(static_cast<TXmlDataType>(a.ReadEnum(u"type", data_->GetDataType(), &XmlDataTypeInfo())));
  }
  // Read last because SetDataType may reset it. The encoding in force is the default, so a key
  // that has just become binary and has no encoding attribute stays at hex.
  data_->SetEncoding(
      static_cast<TXmlDataEncoding>(a.ReadEnum(u"encoding", data_->GetEncoding(), &XmlDataEncodingInfo())));
}

// ---------------------------------------------------------------------------
// TXmlTagKey

TXmlTagKey::TXmlTagKey() = default;
TXmlTagKey::~TXmlTagKey() = default;

// Without nested keys there is nothing for WriteChildren to put between a start and an end tag.
TGsXmlTagKind TXmlTagKey::GetTagKind() const {
  return attributeKeys_.empty() && keys_.empty() ? xkEmpty : xkBlock;
}

void TXmlTagKey::WriteAttributes(TGsXmlAttributes& attributes) const {
  TXmlKey::WriteAttributes(attributes);
  // Needs nested tag keys; attribute keys alone do not count. Where the attribute is missing,
  // ReadFromTag takes false.
  if (!keys_.empty()) attributes.WriteBoolean(u"checked", Checked, false);
  attributes.WriteInt64(u"index", Index, -1);
}

// The two kinds live in separate lists, so attribute keys always come first and a mixed order in a
// file that was read is not kept.
void TXmlTagKey::WriteChildren(TGsXmlFile& file) const {
  for (const auto& key : attributeKeys_) key->WriteToXml(file);
  for (const auto& key : keys_) key->WriteToXml(file);
}

// Nested keys are read by recursion and added to those already held. Nothing here calls Clear, so
// a key that is used again has to be cleared before.
void TXmlTagKey::ReadFromTag(TGsXmlTag& tag) {
  TXmlKey::ReadFromTag(tag);
  Checked = tag.Attributes.ReadBoolean(u"checked", false);
  Index = tag.Attributes.ReadInt64(u"index", -1);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    // Nodes other than elements are passed over, and so are elements with a name not known below.
    if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
    std::unique_ptr<TXmlKey> key;
    if (child->Name == u"attribute")
      key = std::make_unique<TXmlAttributeKey>();
    else if (child->Name == u"key")
      key = std::make_unique<TXmlTagKey>();
    else
      continue;
    // The child reads itself before AddKey takes it over, as the local pointer is empty
    // afterwards.
    key->ReadFromTag(*child);
    AddKey(std::move(key));
  }
}

// Nested keys are copied one by one through their own Assign, so the two trees share no key and
// each can change alone.
void TXmlTagKey::Assign(const TGsObject& source) {
  TXmlKey::Assign(source);
  const auto& other = GsCast<TXmlTagKey>(source);
  Checked = other.Checked;
  Index = other.Index;
  Clear();
  for (const auto& key : other.attributeKeys_) {
    auto copy = std::make_unique<TXmlAttributeKey>();
    copy->Assign(*key);
    attributeKeys_.push_back(std::move(copy));
  }
  for (const auto& key : other.keys_) {
    auto copy = std::make_unique<TXmlTagKey>();
    copy->Assign(*key);
    keys_.push_back(std::move(copy));
  }
}

// Nested keys are compared by position, so the same keys in another order are not equal. The sizes
// are compared first, which keeps the index loops within both lists.
bool TXmlTagKey::IsEqual(const TGsObject& other) const {
  if (!TXmlKey::IsEqual(other)) return false;
  const auto* o = dynamic_cast<const TXmlTagKey*>(&other);
  if (!o || Checked != o->Checked || Index != o->Index) return false;
  if (attributeKeys_.size() != o->attributeKeys_.size() || keys_.size() != o->keys_.size()) return false;
  for (std::size_t i = 0; i < attributeKeys_.size(); ++i)
    if (!attributeKeys_[i]->IsEqual(*o->attributeKeys_[i])) return false;
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (!keys_[i]->IsEqual(*o->keys_[i])) return false;
  return true;
}

void TXmlTagKey::Clear() {
  attributeKeys_.clear();
  keys_.clear();
}

// The class of the key decides which list takes it. The returned pointer belongs to that list and
// is valid until the key is removed, for instance by Clear.
TXmlKey* TXmlTagKey::AddKey(std::unique_ptr<TXmlKey> key) {
  TXmlKey* raw = key.get();
  if (auto* attribute = dynamic_cast<TXmlAttributeKey*>(raw)) {
    key.release();
    attributeKeys_.emplace_back(attribute);
  } else if (auto* tagKey = dynamic_cast<TXmlTagKey*>(raw)) {
    key.release();
    keys_.emplace_back(tagKey);
  }
  return raw;
}

// Names are not checked for duplicates; of two equal ones, FindTagKey returns the key added first.
TXmlTagKey* TXmlTagKey::AddTagKey(const WideString& name) {
  auto key = std::make_unique<TXmlTagKey>();
  key->Name = name;
  return static_cast<TXmlTagKey*>(AddKey(std::move(key)));
}

TXmlAttributeKey* TXmlTagKey::AddAttributeKey(const WideString& name) {
  auto key = std::make_unique<TXmlAttributeKey>();
  key->Name = name;
  return static_cast<TXmlAttributeKey*>(AddKey(std::move(key)));
}

TXmlTagKey* TXmlTagKey::FindTagKey(std::u16string_view name) const {
  for (const auto& key : keys_)
    if (key->Name == name) return key.get();
  return nullptr;
}

TXmlAttributeKey* TXmlTagKey::FindAttributeKey(std::u16string_view name) const {
  for (const auto& key : attributeKeys_)
    if (key->Name == name) return key.get();
  return nullptr;
}

// Follows a path of names split at dots. The first part stands for this key and is compared only
// if the walk ends here. From key a, the path a.b returns the tag key b, and a.b.=c returns the
// attribute key c of b.
TXmlKey* TXmlTagKey::FindKey(std::u16string_view path) const {
  std::vector<std::u16string_view> tokens;
  for (std::size_t start = 0;;) {
    std::size_t dot = path.find(u'.', start);
    tokens.push_back(path.substr(start, dot == std::u16string_view::npos ? std::u16string_view::npos : dot - start));
    if (dot == std::u16string_view::npos) break;
    start = dot + 1;
  }
  const TXmlTagKey* current = this;
  std::u16string_view token = tokens.front();
  for (std::size_t next = 1; current && next < tokens.size(); ++next) {
    const std::u16string_view previous = token;
    token = tokens[next];
    if (!token.empty() && token.front() == u'=') return current->FindAttributeKey(token.substr(1));
    // A part that begins with # is no key of its own. The walk stops and the name before it is
    // restored for the last comparison, so a.b.#x finds b.
    if (!token.empty() && token.front() == u'#') {
      token = previous;
      break;
    }
    // A missing key makes current null, which ends the loop and gives a null result.
    current = current->FindTagKey(token);
  }
  // The walk starts at a const key, so the cast is needed to hand out a key the caller can change,
  // as the other find methods do.
  if (current && current->Name == token) return const_cast<TXmlTagKey*>(current);
  return nullptr;
}

}  // namespace gs
