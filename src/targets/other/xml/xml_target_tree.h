// The tag tree of an XML target: the project's mirror of a scanned file, one
// TXmlTag per element or text node and one TXmlAttribute per attribute. The
// items own the target's rows, keep the shown text of values that are not
// localized, and read each value by its key rule's data settings while the
// walk passes (ProcessValue), writing the translations back into the parsed
// document when the walk builds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/xml_document.h"
#include "project/targets/hotspots.h"
#include "targets/other/xml/xml_key_rules.h"
#include "platform/text_types.h"

namespace gs {

class TSourceItem;
class TXmlSegmentation;
class TXmlTag;
class TXmlTarget;

class TXmlItem : public TParentItem {
 public:
  TXmlItem();
  ~TXmlItem() override;

  // --- element overrides ------------------------------------------------------
  bool StoresClassName() const override { return false; }
  TLinkClass GetLinkClass() const override;
  TGsXmlTagKind GetTagKind() const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void FocusLink(TRow& row) override;
  // Takes the item out of its old tag's lists when it moves.
  std::unique_ptr<TParentItem> SetParentItem(TParentItem* parent, std::unique_ptr<TParentItem> self = nullptr) override;

  // --- the item ---------------------------------------------------------------
  // The item's part of a rule path.
  virtual WideString GetPathElement() const = 0;
  virtual void RebindData();
  // Expands the tag (an attribute: its tag) and every ancestor.
  virtual void ExpandPath() = 0;

  // The dotted rule path from the root ("catalog.item.=label").
  WideString GetPath() const;
  TXmlTag* GetOwnerTag() const;
  TXmlTarget* GetXmlTarget() const;

  const WideString& GetText() const { return text_; }
  void SetText(const WideString& text);
  // The data settings of the matching rule (not owned); none without one.
  const TXmlData* GetData() const { return data_; }
  void SetData(const TXmlData* data) { data_ = data; }
  TXmlDataType GetDataType() const { return dataType_; }
  TSourceItem* GetSourceItem() const { return sourceItem_; }

  // 0 plain, 1 sentences, 2 source code, 3 picture, 4 binary data.
  int ViewKind() const;
  bool HasNoValue() const;
  int Depth() const;

  // Reads the value of a node of the parsed document (an element, a text
  // node or an attribute) by the rule's data settings into the item's
  // links; while the document builds, writes the translations back.
  // True when the value is the element's whole content (text mixed with
  // elements, in a file of several languages): its children are no items.
  bool ProcessValue(TGsXmlItem& node, const TXmlKey* rule, TGsXmlTag* previousSibling,
                    const TXmlSegmentation& segmentation);

  // The links' "unnamed" flag is not kept in the project: a single link is
  // the value link exactly when sentences are not cut.
  void ApplyLinkNaming();

 protected:
  // The source item read from a project, or nil.
  void ReadSourceItem(TGsXmlTag& tag);
  void ClearSourceItem();
  void AdoptSourceItem(std::unique_ptr<TSourceItem> item);

 private:
  TLink* EnsureValueLink();
  void ProcessText(TGsXmlItem& node, const TXmlKey* rule, TGsXmlTag* previousSibling,
                   const TXmlSegmentation& segmentation);
  void ProcessBinary(TGsXmlItem& node, TGsXmlTag* previousSibling, bool picture);
  void ProcessSource(TGsXmlItem& node, TGsXmlTag* previousSibling);
  TSourceItem& EnsureSourceItem();
  // The node that receives the value of project language i in the
  // multilingual file.
  TGsXmlItem* CopyForLanguage(TGsXmlItem& node, int languageIndex, TGsXmlTag* previousSibling);
  // Encodes bytes into a node by the rule's encoding.
  void WriteBytes(TGsXmlItem& node, const std::string& bytes) const;

  WideString text_;
  const TXmlData* data_ = nullptr;
  TXmlDataType dataType_ = xdtText;
  TSourceItem* sourceItem_ = nullptr;  // owned as a child item
  bool takesContent_ = false;
};

// An element whose content mixes text and elements ("The <em>x</em> tool").
bool IsMarkupValue(const TGsXmlTag& element);
// The element's content as markup text.
WideString MarkupOf(const TGsXmlTag& element);

class TXmlAttribute : public TXmlItem {
  GS_OBJECT(TXmlAttribute)
 public:
  WideString GetTagName() const override { return u"attribute"; }
  WideString GetItemName() const override { return u"=" + GetName(); }
  WideString GetPathElement() const override { return u"=" + GetName(); }
  void ReadFromTag(TGsXmlTag& tag) override;
  int GetElementCount() const override;
  TElement* GetElement(int index) const override;
  void FreeElement(int index) override;
  void ExpandPath() override;
};

class TXmlTag : public TXmlItem {
  GS_OBJECT(TXmlTag)
 public:
  TXmlTag();
  ~TXmlTag() override;

  WideString GetTagName() const override { return u"tag"; }
  WideString GetItemName() const override;
  WideString GetPathElement() const override { return GetName(); }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  int GetElementCount() const override;
  TElement* GetElement(int index) const override;
  void FreeElement(int index) override;
  void RebindData() override;
  void ExpandPath() override;
  void AfterAddChild(TParentItem& child) override;

  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded);
  // Occurrence among earlier same-named element siblings; -1: none.
  int Index = -1;

  int AttributeCount() const { return static_cast<int>(attributes_.size()); }
  TXmlAttribute* GetAttribute(int index) const { return attributes_.at(static_cast<std::size_t>(index)); }
  int TagCount() const { return static_cast<int>(tags_.size()); }
  TXmlTag* GetTag(int index) const { return tags_.at(static_cast<std::size_t>(index)); }
  TXmlTag* FindChildTag(std::u16string_view displayName) const;
  TXmlAttribute* FindAttribute(std::u16string_view name) const;
  // Makes this tag the owner and puts the item at the position (clamped).
  TXmlTag* InsertTag(std::unique_ptr<TXmlTag> tag, int index);
  TXmlAttribute* InsertAttribute(std::unique_ptr<TXmlAttribute> attribute, int index);
  // Frees every attribute and child tag, the source item and the links.
  void ClearTree();

  bool IsTextNode() const { return !GetName().empty() && GetName()[0] == u'#'; }
  // 0 without child tags, 1 collapsed, 2 expanded.
  int ExpandState() const { return tags_.empty() ? 0 : expanded_ ? 2 : 1; }

 private:
  friend class TXmlItem;
  void Forget(TXmlItem* item);
  // Tells the view that shows the tree.
  void TreeChanged();
  template <class T>
  T* ReadChild(TGsXmlTag& element);

  bool expanded_ = true;
  std::vector<TXmlAttribute*> attributes_;  // owned as child items
  std::vector<TXmlTag*> tags_;              // owned as child items
};

}  // namespace gs
