/*
 * Reads menu and accelerator resources item by item into lists kept by their nodes and, when
 * building, writes each item right after it is read, with its text or numbers replaced by the
 * output values. Resource items have no unique key, so a TWinItemNamer derives names from
 * identifier and order; a native pass finds or adds items by those names, a variant pass only
 * finds them. Menu items are stored flat and become a tree only when an editor is created. The key
 * tables turn accelerator numbers into readable text.
 */
#include "targets/windows/resources/menu_resources.h"

#include "formmodel/graph/menu_editor.h"
#include "targets/windows/resources/accelerator_editor.h"
#include "formmodel/graph/menu_model.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "targets/windows/resources/binary_target_strings.h"
#include "targets/windows/resources/resource_variants.h"
#include "targets/windows/resources/string_tables.h"

namespace gs {

namespace {

// Formats without a sign, so identifiers above 0x7FFFFFFF do not turn into negative names.
WideString ItemDecimal(std::uint32_t id) { return Format(u"%u", {id}); }

// Moves to the next multiple of four, at most to the end of the data. With 30 bytes and position
// 29 the target 32 is cut to 30, so the caller's end test sees the end instead of a failed seek.
void SkipToAlignment(ByteReader& input) {
  const std::size_t aligned = (input.Position() + 3) & ~std::size_t{3};
  input.Seek(aligned < input.Size() ? aligned : input.Size(), "menu item alignment");
}

// An item without content may appear as a start tag or as an empty element, so both kinds count;
// other children are passed over.
bool IsItemTag(const TGsXmlTag& tag) {
  return (tag.Kind == xnElement || tag.Kind == xnEmptyElement) && tag.Name == u"item";
}

// Reads the "item" children of the element into a list of T, each named.
template <class T>
void ReadItems(TGsXmlTag& tag, TNode* node, std::vector<std::unique_ptr<T>>& items) {
  // Reading replaces the list instead of merging into it, so pointers to earlier items are invalid
  // afterwards.
  items.clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsItemTag(*child)) continue;
    auto item = std::make_unique<T>();
    // The node is set before reading, so the item already knows its owner when its content is
    // loaded.
    item->SetNode(node);
    item->ReadFromTag(*child);
    items.push_back(std::move(item));
  }
}

// A linear search that returns the first match or null. The pointer belongs to the list and must
// not be freed by the caller.
template <class T>
T* FindItem(const std::vector<std::unique_ptr<T>>& items, const WideString& name) {
  for (const auto& item : items)
    if (item->GetName() == name) return item.get();
  return nullptr;
}

template <class T>
T* FindOrAddItem(std::vector<std::unique_ptr<T>>& items, TNode* node, const WideString& name) {
  if (T* found = FindItem(items, name)) {
    // Only an item that already existed is marked here; a new one is simply created with its node
    // and name.
    found->MarkUsed();
    return found;
  }
  auto item = std::make_unique<T>();
  item->SetNode(node);
  item->SetName(name);
  items.push_back(std::move(item));
  // The list holds owning pointers, so the returned item stays at its address even when later
  // additions make the vector grow.
  return items.back().get();
}

}  // namespace

// The first occurrence of an identifier is named by its number alone, later ones get a suffix from
// one counter shared by all identifiers. With the counter at 0, the identifiers 5, 5, 7, 7 give
// "5", "#5_0", "7", "#7_1". Names thus depend on the order of the calls, and a pass must ask for
// them in resource order with a fresh namer.
WideString TWinItemNamer::Next(std::uint32_t id) {
  if (!seen_[id]) {
    seen_[id] = true;
    return ItemDecimal(id);
  }
  return Format(u"#%s_%d", {ItemDecimal(id), repeats_++});
}

// ---------------------------------------------------------------------------
// Menu items

void TWinMenuItem::WriteAttributes(TGsXmlAttributes& attributes) const {
  TElement::WriteAttributes(attributes);
  // The identifier is stored as a signed number: 0xFFFFFFFF goes out as -1, and the cast in
  // ReadFromTag turns it back into the same value.
  attributes.WriteInteger(u"id", static_cast<int>(Id), 0);
  attributes.WriteInteger(u"option", Option, 0);
}

void TWinMenuItem::ReadFromTag(TGsXmlTag& tag) {
  TElement::ReadFromTag(tag);
  Id = static_cast<std::uint32_t>(tag.Attributes.ReadInteger(u"id", 0));
  Option = static_cast<std::uint16_t>(tag.Attributes.ReadInteger(u"option", 0));
}

void TWinMenuItems::WriteChildren(TGsXmlFile& file) const {
  for (const auto& item : items_) item->WriteToXml(file);
}

void TWinMenuItems::ReadFromTag(TGsXmlTag& tag) { ReadItems(tag, GetNode(), items_); }

// Erasing destroys the item, as the list owns it, and moves later items down by one index. The
// index must be valid.
void TWinMenuItems::FreeElement(int index) { items_.erase(items_.begin() + index); }

TWinMenuItem* TWinMenuItems::Find(const WideString& name) const { return FindItem(items_, name); }

TWinMenuItem* TWinMenuItems::FindOrAdd(const WideString& name) { return FindOrAddItem(items_, GetNode(), name); }

// ---------------------------------------------------------------------------
// Menu node

TWinBinaryMenuNode::TWinBinaryMenuNode() : items_(std::make_unique<TWinMenuItems>()) { items_->SetNode(this); }

TWinBinaryMenuNode::~TWinBinaryMenuNode() {
  // The menu model shares the items' rows, and the items' rows are listed
  // by this node: free both while it is whole.
  menu_.reset();
  items_.reset();
  FreeLinks();
}

// Builds the tree the editor shows from the flat list, anew at each call. The node owns the model
// and the editor only receives a pointer to it.
std::unique_ptr<TNodeEditor> TWinBinaryMenuNode::CreateEditor(INodeEditorHost& host) {
  auto editor = std::make_unique<TMenuEditor>();
  editor->SetHost(&host);
  editor->SetNode(this);
  menu_.reset();
  menu_ = std::make_unique<TRadMainMenu>();
  menu_->SetNode(this);
  // The open levels: each pop-up with its own option, the menu at the bottom.
  std::vector<std::pair<TRadMenuItem*, std::uint16_t>> levels{{menu_.get(), 0}};
  // For File (pop-up), Open, Exit (last), Help (pop-up, last), About (last): File opens a level
  // that takes Open and Exit, and Exit closes it. File is not last, so the climb stops at the
  // menu. Help opens the next level, About closes it, and only the menu remains.
  for (int i = 0; i < items_->Count(); ++i) {
    const TWinMenuItem& source = *items_->Item(i);
    auto item = std::make_unique<TRadMenuItem>();
    item->SetNode(this);
    item->SetName(source.GetName());
    // Items with empty text, such as separators, got no text link in ItemText, hence the test.
    // Sharing the row makes a translation entered in the editor the item's own.
    if (TStringLink* text = source.GetTextLink()) item->GetTextLink()->ShareRowOf(*text);
    if (source.Option & TWinMenuItem::kGrayed) item->EnabledProperty()->SetValue(false);
    TRadMenuItem* made = levels.back().first->Adopt(std::move(item));
    if (source.Option & TWinMenuItem::kPopup) {
      // A pop-up's own last mark is kept with its level and not acted on yet, because its children
      // come next and still belong below it.
      levels.emplace_back(made, source.Option);
      continue;
    }
    if (!(source.Option & TWinMenuItem::kLast)) continue;
    // The last item of a level closes it, and so on up while the pop-up
    // reached is itself the last of its level.
    while (levels.size() > 1) {
      // Read before the pop, since it is the mark of the pop-up being closed that decides whether
      // its parent level ends too. The loop condition keeps the menu itself on the stack.
      const bool last = (levels.back().second & TWinMenuItem::kLast) != 0;
      levels.pop_back();
      if (!last) break;
    }
  }
  menu_->Refresh();
  editor->SetMenu(menu_.get());
  return editor;
}

// Returns the text to write for an item and, on the way, records it: a variant reports it to the
// stream, a native pass stores it as the item's link, and a build exchanges it for the output
// text.
WideString TWinBinaryMenuNode::ItemText(TWinBinaryStream& stream, TWinMenuItem* item, const WideString& text) {
  // A null item is one the variant has but the native menu does not. Empty text gets no link, so
  // separators offer nothing to translate.
  if (!item || text.empty()) return text;
  if (stream.IsVariant()) {
    if (TStringLink* link = item->GetTextLink()) stream.OnVariantValue(*link, text);
    return text;
  }
  TStringLink* link = item->AddStringLink(u"Text", text);
  return stream.IsWriting() ? VariantOutputText(stream, *link) : text;
}

// Copies while it reads, so what is written must follow the order of what is read. Fields without
// a translation are passed on directly from the local values.
void TWinBinaryMenuNode::Process(TWinBinaryStream& stream) {
  ByteReader input = ResourceDataReader(stream);
  ByteWriter& output = stream.Output().Writer();
  const bool writing = stream.IsWriting();
  const bool variant = stream.IsVariant();
  TWinItemNamer namer;
  // A variant must not add items, as the list describes the native menu; it may therefore get null
  // here. The namer is asked in both cases, which keeps the repeat counter in step even for items
  // that are not found.
  auto itemNamed = [&](std::uint32_t id) -> TWinMenuItem* {
    const WideString name = namer.Next(id);
    return variant ? items_->Find(name) : items_->FindOrAdd(name);
  };
  const std::uint16_t version = input.ReadU16LE("menu version");
  if (writing) output.WriteU16LE(version);
  if (version == 0) {
    const std::uint16_t headerSize = input.ReadU16LE("menu header size");
    if (writing) output.WriteU16LE(headerSize);
    // The format has no item count, so items are read until the data ends.
    while (!input.Eof()) {
      const std::uint16_t option = input.ReadU16LE("menu item option");
      const std::uint16_t id = option & TWinMenuItem::kPopup ? 0 : input.ReadU16LE("menu item identifier");
      const WideString text = input.ReadZWideLE("menu item text");
      TWinMenuItem* item = itemNamed(id);
      // A variant leaves identifier and option alone, so the structure shown in the editor stays
      // that of the native menu.
      if (item && !variant) {
        item->Id = id;
        item->Option = option;
      }
      const WideString shown = ItemText(stream, item, text);
      if (!writing) continue;
      output.WriteU16LE(option);
      if (!(option & TWinMenuItem::kPopup)) output.WriteU16LE(id);
      output.WriteZWideLE(shown);
    }
  } else if (version == 1) {
    const std::uint16_t offset = input.ReadU16LE("menu header offset");
    const std::uint32_t helpId = input.ReadU32LE("menu help identifier");
    if (writing) {
      output.WriteU16LE(offset);
      output.WriteU32LE(helpId);
    }
    for (;;) {
      // Aligning comes before the end test, since padding after the last item would otherwise be
      // taken for the start of another one.
      SkipToAlignment(input);
      if (input.Eof()) break;
      const std::uint32_t type = input.ReadU32LE("menu item type");
      const std::uint32_t state = input.ReadU32LE("menu item state");
      const std::uint32_t id = input.ReadU32LE("menu item identifier");
      const std::uint16_t flags = input.ReadU16LE("menu item flags");
      const WideString text = input.ReadZWideLE("menu item text");
      std::uint32_t subHelpId = 0;
      // Only an item that opens a submenu carries this number. It follows the text, which can end
      // off a boundary, and so needs an alignment of its own.
      if (flags & 0x01) {
        SkipToAlignment(input);
        subHelpId = input.ReadU32LE("submenu help identifier");
      }
      TWinMenuItem* item = itemNamed(id);
      if (item && !variant) {
        item->Id = id;
        // Converts the flags of this layout to the option bits of the other, so that CreateEditor
        // handles both versions alike: flags of 0x81 become kPopup together with kLast. The
        // original flags are still the ones written.
        item->Option = static_cast<std::uint16_t>((flags & 0x01 ? TWinMenuItem::kPopup : 0) |
                                                  (flags & 0x80 ? TWinMenuItem::kLast : 0));
      }
      const WideString shown = ItemText(stream, item, text);
      if (!writing) continue;
      // The same two alignments as in reading. A translated text may differ in length, so the
      // padding has to be computed anew and cannot be copied.
      output.Align(4);
      output.WriteU32LE(type);
      output.WriteU32LE(state);
      output.WriteU32LE(id);
      output.WriteU16LE(flags);
      output.WriteZWideLE(shown);
      if (flags & 0x01) {
        output.Align(4);
        output.WriteU32LE(subHelpId);
      }
    }
  } else if (writing) {
    // A version this reader does not know is written as it came.
    ByteSpan rest = input.ReadSpan(input.Remaining(), "menu data");
    output.WriteBytes(rest);
  }
}

WideString TWinBinaryMenuFolder::GetFolderCaption() const { return LoadResString(SWinBinMenusCaption); }
TNodeClass TWinBinaryMenuFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryMenuNode>(); }

// ---------------------------------------------------------------------------
// Key tables

int TKeys::IndexOfValue(std::uint16_t value) const {
  // A linear search giving the first entry with the value, or -1, which NameOf relies on to choose
  // its fallback.
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].Value == value) return static_cast<int>(i);
  return -1;
}

WideString TKeys::NameOf(std::uint16_t value) const {
  const int index = IndexOfValue(value);
  // A key missing from the table is shown as its number, so 200 reads "200" instead of staying
  // blank.
  return index >= 0 ? Item(index).Name : ItemDecimal(value);
}

TAsciiKeys::TAsciiKeys() {
  // Control characters are written with a caret: 1 gives "^A" and 26 gives "^Z".
  for (char16_t c = 1; c <= 26; ++c) Add(c, WideString(u"^") + static_cast<char16_t>(u'A' + c - 1));
  // Starts at 33, so a space is not listed and appears as the number 32 instead of an invisible
  // character.
  for (char16_t c = 33; c <= 126; ++c) Add(c, WideString(1, c));
}

TVirtualKeys::TVirtualKeys() {
  Add(8, u"VK_BACK");
  Add(9, u"VK_TAB");
  Add(13, u"VK_RETURN");
  Add(19, u"VK_PAUSE");
  Add(27, u"VK_ESCAPE");
  Add(32, u"VK_SPACE");
  Add(33, u"VK_PRIOR");
  Add(34, u"VK_NEXT");
  Add(35, u"VK_END");
  Add(36, u"VK_HOME");
  Add(45, u"VK_INSERT");
  Add(46, u"VK_DELETE");
  // Virtual key codes of digits and letters equal their character codes, so the loop value serves
  // as both key and name: 65 gives "VK_A".
  for (char16_t c = u'0'; c <= u'9'; ++c) Add(c, WideString(u"VK_") + c);
  for (char16_t c = u'A'; c <= u'Z'; ++c) Add(c, WideString(u"VK_") + c);
  for (int i = 0; i <= 9; ++i) Add(static_cast<std::uint16_t>(96 + i), Format(u"VK_NUMPAD%d", {i}));
  Add(106, u"VK_MULTIPLY");
  Add(107, u"VK_ADD");
  Add(109, u"VK_SUBTRACT");
  Add(111, u"VK_DIVIDE");
  // The offset is 111 because counting starts at 1: F1 is 112 and F24 is 135.
  for (int i = 1; i <= 24; ++i) Add(static_cast<std::uint16_t>(111 + i), Format(u"VK_F%d", {i}));
}

// A kind of 1 selects the virtual key table, other values the ASCII table. Both tables are static
// and are built once, on the first call.
WideString AcceleratorKeyText(int kind, std::uint16_t key, int modifiers) {
  static const TAsciiKeys ascii;
  static const TVirtualKeys virtualKeys;
  WideString text = kind == 1 ? virtualKeys.NameOf(key) : ascii.NameOf(key);
  // Shift and Ctrl are shown for virtual keys only. Prefixes are put in front one after another,
  // so the last added comes first: F1 with the three modifiers reads "Alt + Ctrl + Shift + VK_F1".
  if (kind == 1) {
    if (modifiers & kModifierShift) text = u"Shift + " + text;
    if (modifiers & kModifierCtrl) text = u"Ctrl + " + text;
  }
  if (modifiers & kModifierAlt) text = u"Alt + " + text;
  return text;
}

// ---------------------------------------------------------------------------
// Accelerator items

TWinAcceleratorItem::TWinAcceleratorItem() = default;

void TWinAcceleratorItem::WriteAttributes(TGsXmlAttributes& attributes) const {
  TElement::WriteAttributes(attributes);
  attributes.WriteInteger(u"id", static_cast<int>(Id), 0);
}

void TWinAcceleratorItem::ReadFromTag(TGsXmlTag& tag) {
  TElement::ReadFromTag(tag);
  Id = static_cast<std::uint32_t>(tag.Attributes.ReadInteger(u"id", 0));
}

// Key and flags are looked up by the link names Process creates them under, so a renamed link must
// change in both places. The result is null until the link exists.
TIntegerLink* TWinAcceleratorItem::KeyLink() const { return FindLinkOf<TIntegerLink>(u"Ansi"); }
TIntegerLink* TWinAcceleratorItem::FlagsLink() const { return FindLinkOf<TIntegerLink>(u"Flags"); }

namespace {

// The translation counts when there is one, otherwise the native value. A missing link gives 0,
// and a link marked translated but without a current field falls back to the native value.
int CurrentValue(const TIntegerLink* link) {
  if (!link) return 0;
  if (link->IsTranslated())
    if (TField* field = link->GetCurrentField()) return static_cast<int>(field->GetAsInteger());
  return link->GetNative();
}

}  // namespace

int TWinAcceleratorItem::GetNativeKey() const { return KeyLink() ? KeyLink()->GetNative() : 0; }
int TWinAcceleratorItem::GetNativeFlags() const { return FlagsLink() ? FlagsLink()->GetNative() : 0; }
int TWinAcceleratorItem::GetKey() const { return CurrentValue(KeyLink()); }
int TWinAcceleratorItem::GetFlags() const { return CurrentValue(FlagsLink()); }

// Accelerator flags and modifiers use separate constants, so the bits are mapped one by one and
// other flags are dropped from the result.
int TWinAcceleratorItem::GetModifiers() const {
  const int flags = GetFlags();
  return (flags & kAccelAlt ? kModifierAlt : 0) | (flags & kAccelControl ? kModifierCtrl : 0) |
         (flags & kAccelShift ? kModifierShift : 0);
}

void TWinAcceleratorItem::SetModifiers(int modifiers) {
  TIntegerLink* link = FlagsLink();
  if (!link) return;
  // Starts from the current flags and clears only the three modifier bits, so the remaining flags,
  // such as the one for the kind of key, survive a change of modifiers.
  int flags = GetFlags() & ~(kAccelAlt | kAccelControl | kAccelShift);
  if (modifiers & kModifierAlt) flags |= kAccelAlt;
  if (modifiers & kModifierCtrl) flags |= kAccelControl;
  if (modifiers & kModifierShift) flags |= kAccelShift;
  link->SetTranslation(flags);
}

void TWinAcceleratorItem::SetKey(int key) {
  if (TIntegerLink* link = KeyLink()) link->SetTranslation(key);
}

bool TWinAcceleratorItem::IsTranslated() const {
  return (KeyLink() && KeyLink()->IsTranslated()) || (FlagsLink() && FlagsLink()->IsTranslated());
}

// Clears the translations of both links, so GetKey and GetFlags return the native values again.
void TWinAcceleratorItem::Revert() {
  if (TIntegerLink* link = KeyLink()) link->ClearTranslation();
  if (TIntegerLink* link = FlagsLink()) link->ClearTranslation();
}

void TWinAccelerators::WriteChildren(TGsXmlFile& file) const {
  for (const auto& item : items_) item->WriteToXml(file);
}

void TWinAccelerators::ReadFromTag(TGsXmlTag& tag) { ReadItems(tag, GetNode(), items_); }

void TWinAccelerators::FreeElement(int index) { items_.erase(items_.begin() + index); }

TWinAcceleratorItem* TWinAccelerators::Find(const WideString& name) const { return FindItem(items_, name); }

TWinAcceleratorItem* TWinAccelerators::FindOrAdd(const WideString& name) {
  return FindOrAddItem(items_, GetNode(), name);
}

// ---------------------------------------------------------------------------
// Accelerator node

TWinBinaryAcceleratorNode::TWinBinaryAcceleratorNode() : accelerators_(std::make_unique<TWinAccelerators>()) {
  accelerators_->SetNode(this);
  accelerators_->SetName(u"Accelerators");
  accelerators_->SetOwnElement(false);
}

TWinBinaryAcceleratorNode::~TWinBinaryAcceleratorNode() {
  // The items go first, while the node they were given is still whole, and only then are the
  // node's links freed.
  accelerators_.reset();
  FreeLinks();
}

// Entries have a fixed size of eight bytes: flags, key, command and padding, two bytes each. The
// loop stops when fewer remain, so a table of 20 bytes gives two entries and leaves four bytes for
// the end.
void TWinBinaryAcceleratorNode::Process(TWinBinaryStream& stream) {
  ByteReader input = ResourceDataReader(stream);
  ByteWriter& output = stream.Output().Writer();
  const bool variant = stream.IsVariant();
  TWinItemNamer namer;
  while (input.Remaining() >= 8) {
    const std::uint16_t flags = input.ReadU16LE("accelerator flags");
    const std::uint16_t key = input.ReadU16LE("accelerator key");
    const std::uint16_t id = input.ReadU16LE("accelerator command");
    const std::uint16_t padding = input.ReadU16LE("accelerator padding");
    const WideString name = namer.Next(id);
    if (variant) {
      // An entry the native table lacks is ignored. Key and flags are reported separately, since a
      // language may change one without the other.
      if (TWinAcceleratorItem* item = accelerators_->Find(name)) {
        if (TIntegerLink* link = item->KeyLink()) stream.OnVariantValue(*link, ItemDecimal(key));
        if (TIntegerLink* link = item->FlagsLink()) stream.OnVariantValue(*link, ItemDecimal(flags));
      }
      continue;
    }
    TWinAcceleratorItem* item = accelerators_->FindOrAdd(name);
    item->Id = id;
    item->Padding = padding;
    // The static casts rest on the class requested here: a link of these names must be a
    // TIntegerLink.
    auto* flagsLink = static_cast<TIntegerLink*>(item->FindOrCreateLink(u"Flags", LinkClassOf<TIntegerLink>()));
    auto* keyLink = static_cast<TIntegerLink*>(item->FindOrCreateLink(u"Ansi", LinkClassOf<TIntegerLink>()));
    // The native values are set before the output is asked for, because VariantOutputInteger works
    // from these links.
    flagsLink->SetNative(flags);
    keyLink->SetNative(key);
    if (!stream.IsWriting()) continue;
    output.WriteU16LE(static_cast<std::uint16_t>(VariantOutputInteger(stream, *flagsLink)));
    output.WriteU16LE(static_cast<std::uint16_t>(VariantOutputInteger(stream, *keyLink)));
    // Command and padding are written as read; only flags and key can differ between languages.
    output.WriteU16LE(id);
    output.WriteU16LE(padding);
  }
  // A damaged table's stray bytes stay where they were.
  if (stream.IsWriting() && !input.Eof()) output.WriteBytes(input.ReadSpan(input.Remaining(), "accelerator data"));
}

std::unique_ptr<TNodeEditor> TWinBinaryAcceleratorNode::CreateEditor(INodeEditorHost& host) {
  auto editor = std::make_unique<TWinAcceleratorEditor>();
  editor->SetHost(&host);
  editor->SetNode(this);
  // The editor works directly on the node's own list, which the node keeps owning; unlike the menu
  // there is no separate model to build.
  editor->SetAccelerators(accelerators_.get());
  return editor;
}

WideString TWinBinaryAcceleratorFolder::GetFolderCaption() const { return LoadResString(SWinBinAcceleratorsCaption); }
TNodeClass TWinBinaryAcceleratorFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryAcceleratorNode>(); }

}  // namespace gs
