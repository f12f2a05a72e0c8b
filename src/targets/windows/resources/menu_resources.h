// Menu resources (type 4, standard and extended) with one string row per
// item, and accelerator tables (type 9) with two integer rows per entry:
// the key and its flags, so that a translator can change a shortcut per
// language. The key tables name the keys an accelerator can have.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "formmodel/graph/node_editors.h"
#include "project/model/items.h"
#include "project/model/typed_links.h"
#include "targets/windows/resources/binary_folders.h"
#include "targets/windows/resources/binary_nodes.h"

namespace gs {

class TRadMainMenu;

// Names the items of one resource: the first item of an identifier is
// named by the identifier in decimal, a later one "#<id>_<n>" with a
// counter that grows with every such repeat.
class TWinItemNamer {
 public:
  WideString Next(std::uint32_t id);

 private:
  std::map<std::uint32_t, bool> seen_;
  int repeats_ = 0;
};

// --- menus -----------------------------------------------------------------------------

class TWinBinaryMenuNode;

class TWinMenuItem : public TElement {
  GS_OBJECT(TWinMenuItem)
 public:
  static constexpr std::uint16_t kGrayed = 0x1;
  static constexpr std::uint16_t kPopup = 0x10;
  static constexpr std::uint16_t kLast = 0x80;

  WideString GetTagName() const override { return u"item"; }
  bool StoresClassName() const override { return false; }
  // "id" and "option" (default 0) after the element's attributes.
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  std::uint32_t Id = 0;
  std::uint16_t Option = 0;  // in the flag values of the standard format
  TStringLink* GetTextLink() const { return FindLinkOf<TStringLink>(u"Text"); }
};

// The node's items, saved into the node's own element.
class TWinMenuItems : public TElement {
  GS_OBJECT(TWinMenuItems)
 public:
  WideString GetTagName() const override { return {}; }
  void WriteChildren(TGsXmlFile& file) const override;
  // Reads the "item" children only: the node reads its own links.
  void ReadFromTag(TGsXmlTag& tag) override;
  int GetElementCount() const override { return static_cast<int>(items_.size()); }
  TElement* GetElement(int index) const override { return items_.at(static_cast<std::size_t>(index)).get(); }
  void FreeElement(int index) override;

  int Count() const { return GetElementCount(); }
  TWinMenuItem* Item(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  TWinMenuItem* Find(const WideString& name) const;
  // The item of the name, marked as met; appended when missing.
  TWinMenuItem* FindOrAdd(const WideString& name);

 private:
  std::vector<std::unique_ptr<TWinMenuItem>> items_;
};

class TWinBinaryMenuNode : public TWinBinaryNode, public TEditorNode {
  GS_OBJECT(TWinBinaryMenuNode)
 public:
  TWinBinaryMenuNode();
  ~TWinBinaryMenuNode() override;
  TGsXmlObject* GetDataObject() const override { return items_.get(); }
  void Process(TWinBinaryStream& stream) override;
  TWinMenuItems& Items() const { return *items_; }
  // A menu editor over a menu model made anew from the items: one menu
  // item per item, sharing the item's "Text" row, nested by the pop-up and
  // last-of-level flags.
  std::unique_ptr<TNodeEditor> CreateEditor(INodeEditorHost& host) override;
  TRadMainMenu* GetMenuModel() const { return menu_.get(); }

 private:
  // One item's text: the native while reading the native variant, handed
  // over while reading another; the text to write back.
  WideString ItemText(TWinBinaryStream& stream, TWinMenuItem* item, const WideString& text);

  std::unique_ptr<TWinMenuItems> items_;
  std::unique_ptr<TRadMainMenu> menu_;
};

class TWinBinaryMenuFolder : public TWinBinaryFolder {
  GS_OBJECT(TWinBinaryMenuFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
};

// --- accelerators ------------------------------------------------------------------

struct TKey {
  std::uint16_t Value = 0;
  WideString Name;
};

class TKeys {
 public:
  virtual ~TKeys() = default;
  int Count() const { return static_cast<int>(keys_.size()); }
  const TKey& Item(int index) const { return keys_.at(static_cast<std::size_t>(index)); }
  int IndexOfValue(std::uint16_t value) const;
  // The key's name, or the value in decimal when it is not listed.
  WideString NameOf(std::uint16_t value) const;

 protected:
  void Add(std::uint16_t value, const WideString& name) { keys_.push_back({value, name}); }

 private:
  std::vector<TKey> keys_;
};

// "^A" to "^Z" for 1 to 26, then every character from "!" to "~".
class TAsciiKeys : public TKeys {
 public:
  TAsciiKeys();
};

// The named virtual keys; the arrows and any other value stay numbers.
class TVirtualKeys : public TKeys {
 public:
  TVirtualKeys();
};

// The accelerator flags of the table and the modifiers of the user
// interface.
constexpr std::uint16_t kAccelVirtualKey = 0x01;
constexpr std::uint16_t kAccelShift = 0x04;
constexpr std::uint16_t kAccelControl = 0x08;
constexpr std::uint16_t kAccelAlt = 0x10;
constexpr std::uint16_t kAccelLast = 0x80;
constexpr int kModifierAlt = 1;
constexpr int kModifierCtrl = 2;
constexpr int kModifierShift = 4;

// The editor's text of a key: its name by kind (0 ASCII, 1 virtual key)
// with "Alt + ", "Ctrl + " and "Shift + " in front for the modifiers (an
// ASCII key takes Alt only).
WideString AcceleratorKeyText(int kind, std::uint16_t key, int modifiers);

class TWinAcceleratorItem : public TElement {
  GS_OBJECT(TWinAcceleratorItem)
 public:
  TWinAcceleratorItem();
  WideString GetTagName() const override { return u"item"; }
  bool StoresClassName() const override { return false; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  std::uint32_t Id = 0;
  std::uint16_t Padding = 0;  // as read; not kept in the project

  TIntegerLink* KeyLink() const;
  TIntegerLink* FlagsLink() const;
  int GetNativeKey() const;
  int GetNativeFlags() const;
  // The translation when there is one, else the native.
  int GetKey() const;
  int GetFlags() const;
  int GetKind() const { return GetFlags() & kAccelVirtualKey ? 1 : 0; }
  int GetModifiers() const;
  // Sets or clears Alt, Ctrl and Shift in the translated flags and keeps
  // every other bit.
  void SetModifiers(int modifiers);
  void SetKey(int key);
  bool IsTranslated() const;
  void Revert();
};

// The list of one table; saved without an element of its own by the binary
// node.
class TWinAccelerators : public TElement {
  GS_OBJECT(TWinAccelerators)
 public:
  WideString GetTagName() const override { return ownElement_ ? u"accelerators" : WideString(); }
  void SetOwnElement(bool own) { ownElement_ = own; }
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  int GetElementCount() const override { return static_cast<int>(items_.size()); }
  TElement* GetElement(int index) const override { return items_.at(static_cast<std::size_t>(index)).get(); }
  void FreeElement(int index) override;

  int Count() const { return GetElementCount(); }
  TWinAcceleratorItem* Item(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  TWinAcceleratorItem* Find(const WideString& name) const;
  TWinAcceleratorItem* FindOrAdd(const WideString& name);

 private:
  std::vector<std::unique_ptr<TWinAcceleratorItem>> items_;
  bool ownElement_ = true;
};

class TWinBinaryAcceleratorNode : public TWinBinaryNode, public TEditorNode {
  GS_OBJECT(TWinBinaryAcceleratorNode)
 public:
  TWinBinaryAcceleratorNode();
  ~TWinBinaryAcceleratorNode() override;
  TGsXmlObject* GetDataObject() const override { return accelerators_.get(); }
  void Process(TWinBinaryStream& stream) override;
  TWinAccelerators& Accelerators() const { return *accelerators_; }
  // A TWinAcceleratorEditor showing the table.
  std::unique_ptr<TNodeEditor> CreateEditor(INodeEditorHost& host) override;

 private:
  std::unique_ptr<TWinAccelerators> accelerators_;
};

class TWinBinaryAcceleratorFolder : public TWinBinaryFolder {
  GS_OBJECT(TWinBinaryAcceleratorFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
};

}  // namespace gs
