// The key rules of an XML target: a tree of rules that mirrors the element
// structure by name and says which elements and attributes are localized,
// with the data settings that say how each value is read (plain text, hex or
// Base64 binary data or picture, embedded source code). Rules are looked up
// by the dotted rule path of a tag-tree item.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "project/targets/language_definitions.h"
#include "platform/text_types.h"

namespace gs {

enum TXmlDataType : std::uint8_t { xdtText = 0, xdtBinary = 1, xdtImage = 2, xdtSource = 3 };
enum TXmlDataEncoding : std::uint8_t { xdeNone = 0, xdeHex = 1, xdeBase64 = 2 };

const TGsTypeInfo& XmlDataTypeInfo();
const TGsTypeInfo& XmlDataEncodingInfo();

// The number of entries of the data-setting choice and the display name of
// one (the names are resource texts).
inline constexpr int kXmlDataChoiceCount = 13;
WideString XmlDataChoiceName(int index);

class TXmlData : public TGsObject {
  GS_OBJECT(TXmlData)
 public:
  TXmlData();
  ~TXmlData() override;

  TXmlDataType GetDataType() const { return dataType_; }
  TXmlDataEncoding GetEncoding() const { return encoding_; }
  TSourceCode& SourceCode() { return *sourceCode_; }
  const TSourceCode& SourceCode() const { return *sourceCode_; }

  // A change of type resets the encoding: hex for binary data and pictures,
  // none otherwise.
  void SetDataType(TXmlDataType type);
  // Binary data and pictures need an encoding: "Invalid data tpe/encoding
  // combination" for none.
  void SetEncoding(TXmlDataEncoding encoding);
  bool HasDataType() const { return dataType_ != xdtText; }

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  int GetChoiceIndex() const;
  void SetChoiceIndex(int index);

  // The preselection of the preview tree, from the value's text.
  void GuessForText(const WideString& text);
  void GuessForElement(const TGsXmlTag& element);
  void GuessForAttribute(const TGsXmlAttribute& attribute);

 private:
  TXmlDataType dataType_ = xdtText;
  TXmlDataEncoding encoding_ = xdeNone;
  std::unique_ptr<TSourceCode> sourceCode_;
};

class TXmlKey : public TGsXmlObject {
 public:
  TXmlKey();
  ~TXmlKey() override;

  WideString Name;
  TXmlData& Data() { return *data_; }
  const TXmlData& Data() const { return *data_; }
  void SetData(const TXmlData& data) { data_->Assign(data); }

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

 private:
  std::unique_ptr<TXmlData> data_;
};

class TXmlAttributeKey : public TXmlKey {
  GS_OBJECT(TXmlAttributeKey)
 public:
  WideString GetTagName() const override { return u"attribute"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
};

class TXmlTagKey : public TXmlKey {
  GS_OBJECT(TXmlTagKey)
 public:
  TXmlTagKey();
  ~TXmlTagKey() override;

  // The element's own text is localized although the rule has child tag
  // rules (a rule without them always localizes it).
  bool Checked = false;
  // Kept with the rule; scanning does not consult it.
  std::int64_t Index = -1;

  WideString GetTagName() const override { return u"key"; }
  TGsXmlTagKind GetTagKind() const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  void Clear();
  int TagKeyCount() const { return static_cast<int>(keys_.size()); }
  TXmlTagKey* GetTagKey(int index) const { return keys_.at(static_cast<std::size_t>(index)).get(); }
  int AttributeKeyCount() const { return static_cast<int>(attributeKeys_.size()); }
  TXmlAttributeKey* GetAttributeKey(int index) const {
    return attributeKeys_.at(static_cast<std::size_t>(index)).get();
  }
  // An attribute rule goes to the attribute rules, a tag rule to the child
  // rules; returns the rule.
  TXmlKey* AddKey(std::unique_ptr<TXmlKey> key);
  TXmlTagKey* AddTagKey(const WideString& name);
  TXmlAttributeKey* AddAttributeKey(const WideString& name);
  TXmlTagKey* FindTagKey(std::u16string_view name) const;
  TXmlAttributeKey* FindAttributeKey(std::u16string_view name) const;
  // The rule of a dotted rule path (element names, "=name" for an
  // attribute, "#n" for a text node), searched from this root rule.
  TXmlKey* FindKey(std::u16string_view path) const;
  // A tag rule whose element text is not localized: it has child tag rules
  // and is not checked.
  bool IsContainerOnly() const { return !keys_.empty() && !Checked; }

 private:
  std::vector<std::unique_ptr<TXmlAttributeKey>> attributeKeys_;
  std::vector<std::unique_ptr<TXmlTagKey>> keys_;
};

}  // namespace gs
