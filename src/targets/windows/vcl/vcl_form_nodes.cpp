/*
 * Presents the forms of a VCL program as linked tree nodes and, separately, prints a raw form
 * stream as a tree of texts. A form node passes its resource stream to the form model it owns,
 * which reads it and, in a build, writes it out again. After a scan the folder gives inherited
 * forms their ancestor names, from a development project or from the program's class records, and
 * the nodes keep ancestor_ and derived_ as the two sides of one link. Activating a node merges the
 * ancestor's form and then adds menu nodes; deactivating undoes this in reverse order. The
 * components dialog bypasses the model and parses the program file anew.
 */
#include "targets/windows/vcl/vcl_form_nodes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "formmodel/graph/menu_editor.h"
#include "formmodel/graph/menu_model.h"
#include "foundation/text_renderers.h"
#include "platform/dialog_registry.h"
#include "foundation/code_pages.h"
#include "platform/format.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/targets/file_targets.h"
#include "project/targets/targets.h"
#include "project/targets/vcl_text_forms.h"
#include "targets/windows/resources/binary_target_strings.h"
#include "targets/windows/resources/pe_resources.h"
#include "targets/windows/resources/string_tables.h"
#include "targets/windows/vcl/pe_class_info.h"
#include "targets/windows/vcl/vcl_limits.h"
#include "targets/windows/vcl/vcl_projects.h"
#include "targets/windows/vcl/vcl_strings.h"

namespace gs {

namespace vcl_form_nodes {

// The dialog shows 8-bit texts in the system's code page.
WideString Ansi(const AnsiString& bytes) { return AnsiToWideCP(bytes, static_cast<std::uint32_t>(SystemAnsiCodePage())); }

// The value of a property as the components dialog shows it; false for the
// types it leaves out (the value is read over all the same).
bool DescribeValue(TVclReader& r, WideString& text, int depth) {
  ByteReader& in = r.Input();
  // Checked before the type byte is read, so a stream of endlessly nested lists raises an error
  // instead of using up the stack. A depth equal to the limit still passes.
  if (depth > limits::kMaxVclListNesting)
    throw EFormatError(in.Source(), in.Position(), "form stream value", Format(SVclTooDeep, {limits::kMaxVclListNesting}));
  // Every branch must consume its value to the last byte, shown or not, because the next name or
  // type byte follows directly.
  const std::uint8_t type = in.ReadU8("form stream value type");
  switch (type) {
    case vaNull:
    case vaNil: return false;
    case vaInt8:
    case vaInt16:
    // The type byte is already consumed, so it is passed on; ReadInteger would take the first byte
    // of the value for a type.
    case vaInt32: text = Format(u"%d", {r.ReadIntegerOfType(type)}); return true;
    case vaExtended: text = FloatToText(DecodeExtended(in.ReadSpan(10, "form stream extended float"))); return true;
    case vaSingle: {
      // ReadU32LE settles the byte order, and memcpy then reinterprets the bits without breaking
      // the aliasing rules.
      const std::uint32_t bits = in.ReadU32LE("form stream single float");
      float f = 0;
      std::memcpy(&f, &bits, 4);
      text = FloatToText(f);
      return true;
    }
    // The length is one byte here, so at most 255 bytes follow; vaLString differs only in its
    // four-byte length.
    case vaString: text = u"'" + Ansi(in.ReadString(in.ReadU8("string length"), "string")) + u"'"; return true;
    case vaLString: text = u"'" + Ansi(in.ReadString(in.ReadU32LE("string length"), "string")) + u"'"; return true;
    case vaIdent: text = Utf8ToWide(r.ReadShortString("form stream identifier")); return true;
    case vaFalse: text = u"False"; return true;
    case vaTrue: text = u"True"; return true;
    case vaBinary: in.Skip(in.ReadU32LE("binary length"), "binary data"); return false;
    case vaSet: {
      WideString members;
      // A set has no count: its element names run until an empty one. Elements a and b give
      // "[a,b]", and an empty set gives "[]".
      for (AnsiString m = r.ReadShortString("set element"); !m.empty(); m = r.ReadShortString("set element"))
        members += (members.empty() ? u"" : u",") + Utf8ToWide(m);
      text = u"[" + members + u"]";
      return true;
    }
    case vaCurrency: text = CurrencyToText(static_cast<std::int64_t>(in.ReadU64LE("currency"))); return true;
    case vaDate:
    case vaInt64: in.Skip(8, "8-byte value"); return false;
    case vaWString: text = u"'" + in.ReadWideLE(in.ReadU32LE("wide string length"), "wide string") + u"'"; return true;
    case vaUTF8String:
      text = u"'" + Utf8ToWide(in.ReadString(in.ReadU32LE("UTF-8 string length"), "UTF-8 string")) + u"'";
      return true;
    case vaList: {
      // The texts of the elements are dropped; the loop runs only to get past them. The closing 0
      // is the same byte as vaNull, so a null cannot stand as an element of a list.
      WideString item;
      while (!r.EndOfList()) DescribeValue(r, item, depth + 1);
      return false;
    }
    case vaCollection:
      while (!r.EndOfList()) {
        // An item may be preceded by an integer. The type is only peeked at, because ReadInteger
        // reads the type byte itself.
        if (const std::uint8_t t = r.PeekByte(); t == vaInt8 || t == vaInt16 || t == vaInt32) r.ReadInteger();
        // Each item is a vaList byte, then pairs of name and value up to a 0; another 0 ends the
        // collection. After the type byte, the bytes 1, 0, 0 are thus one item without properties.
        // The error reports the position less one, since the offending byte has been consumed.
        if (in.ReadU8("collection item") != vaList)
          throw EFormatError(in.Source(), in.Position() - 1, "form stream collection item",
                             Format(SVclBadCollectionItem, {vaList}));
        while (!r.EndOfList()) {
          r.ReadShortString("property name");
          WideString ignored;
          DescribeValue(r, ignored, depth + 1);
        }
      }
      return false;
    default:
      throw EFormatError(in.Source(), in.Position() - 1, "form stream value type",
                         Format(SVclUnknownValue, {static_cast<int>(type)}));
  }
}

// Appends the properties and then the child components to items and returns the heading line of
// the component. The recursion follows the nesting of the stream, bounded by its own limit,
// separate from that for values.
WideString DescribeComponent(TVclReader& r, std::vector<TVclComponentItem>& items, int depth) {
  ByteReader& in = r.Input();
  if (depth > limits::kMaxVclComponentNesting)
    throw EFormatError(in.Source(), in.Position(), "form stream component",
                       Format(SVclTooDeep, {limits::kMaxVclComponentNesting}));
  std::uint8_t flags = 0;
  // A first byte of 0xF0 or more is a prefix whose low bits are flags; a lower one is the length
  // of the class name and must stay unread. For example 0xF3 has bits 1 and 2 set: an integer
  // follows, which is read and dropped, and the word is "inherited".
  if (r.PeekByte() >= 0xF0) {
    flags = in.ReadU8("prefix");
    if (flags & 2) r.ReadInteger();
  }
  const WideString className = Utf8ToWide(r.ReadShortString("class name"));
  const WideString name = Utf8ToWide(r.ReadShortString("component name"));
  // Bit 1 takes precedence over bit 4 when both are set.
  const char16_t* word = flags & 1 ? u"inherited" : flags & 4 ? u"inline" : u"object";
  // Two lists follow the names, each closed by its own 0: first the properties, then the children.
  while (!r.EndOfList()) {
    TVclComponentItem item;
    item.Text = Utf8ToWide(r.ReadShortString("property name"));
    WideString value;
    // Nesting of values is counted from 0 for each property, whatever the depth of the component.
    // A value that is not shown leaves the bare property name as the text.
    if (DescribeValue(r, value, 0)) item.Text += u" = " + value;
    items.push_back(std::move(item));
  }
  while (!r.EndOfList()) {
    TVclComponentItem child;
    child.Text = DescribeComponent(r, child.Children, depth + 1);
    items.push_back(std::move(child));
  }
  return Format(u"%s %s: %s", {word, name, className});
}

// Gives null for a null node as well as for one of another class, so results of FindNode can be
// passed in unchecked.
TVclFormNode* AsFormNode(TNode* node) { return dynamic_cast<TVclFormNode*>(node); }

}  // namespace vcl_form_nodes


// The caption is assigned only once the whole component has been read. If the reader raises, the
// caption is unchanged, while items may already hold what was read before.
void DescribeFormStream(ByteReader& input, WideString& caption, std::vector<TVclComponentItem>& items) {
  TVclReader reader(input);
  caption = vcl_form_nodes::DescribeComponent(reader, items, 0);
}

// Descends through nodes of other classes too, and puts a form before the forms below it. The
// starting node itself is not added.
void CollectFormNodes(TNode& node, std::vector<TVclFormNode*>& nodes) {
  for (int i = 0; i < node.GetNodeCount(); ++i) {
    TNode* child = node.GetChild(i);
    if (auto* form = vcl_form_nodes::AsFormNode(child)) nodes.push_back(form);
    CollectFormNodes(*child, nodes);
  }
}

// ---------------------------------------------------------------------------
// TVclMenuNode

TVclMenuNode::~TVclMenuNode() {
  // The rows belong to the form's links: only the references go.
  while (GetRowCount() > 0) RemoveRow(GetRow(GetRowCount() - 1));
}

void TVclMenuNode::SetMenu(TRadMenu* menu) {
  // Setting the same menu again does nothing, so it does not refresh the rows.
  if (menu == menu_) return;
  menu_ = menu;
  while (GetRowCount() > 0) RemoveRow(GetRow(GetRowCount() - 1));
  if (!menu) return;
  // A std::function, because the lambda has to call itself for submenus. Rows come in menu order,
  // with those of an item before those of its subitems.
  std::function<void(const TRadMenuItem&)> add = [&](const TRadMenuItem& item) {
    for (int i = 0; i < item.GetItemCount(); ++i) {
      const TRadMenuItem* child = item.GetMenuItem(i);
      if (!child) continue;
      if (TRow* row = child->GetCaptionLink()->GetRow()) AddRow(row);
      if (TRow* row = child->GetShortCutLink()->GetRow()) AddRow(row);
      add(*child);
    }
  };
  // Starts at the menu itself, whose own caption is therefore not among the rows. The name is
  // taken over only here, so clearing the menu keeps the old name.
  add(*menu);
  SetName(menu->GetName());
}

std::unique_ptr<TNodeEditor> TVclMenuNode::CreateEditor(INodeEditorHost& host) {
  if (!menu_) return nullptr;
  auto editor = std::make_unique<TMenuEditor>();
  editor->SetHost(&host);
  editor->SetNode(this);
  editor->SetMenu(menu_);
  return editor;
}

// ---------------------------------------------------------------------------
// TVclFormNode

TVclFormNode::TVclFormNode() : form_(std::make_unique<TVclForm>()) { form_->SetNode(this); }

// Takes the node out of its ancestor's list first, so that no pointer to it stays behind there,
// and then detaches the nodes derived from it.
TVclFormNode::~TVclFormNode() {
  SetAncestorNode(nullptr);
  for (TVclFormNode* derived : derived_) {
    // The field is cleared directly: SetAncestorNode would erase the entry from derived_ while
    // this loop walks it.
    derived->ancestor_ = nullptr;
    // Their forms no longer reach this one.
    if (derived->form_->GetAncestorForm() == form_.get()) derived->form_->SetAncestorForm(nullptr);
  }
  // The form's rows are listed by this node: free them while it is whole.
  form_.reset();
  FreeLinks();
}

WideString TVclFormNode::GetCaption() const {
  if (!GetCaptionText().empty()) return GetCaptionText();
  return Utf8ToWide(form_->GetTypeName());
}

const TBitmap* TVclFormNode::GetBitmap() const {
  if (form_->GetPrefix() == cpInherited)
    if (const TBitmap* bitmap = ProgramBitmap("FormInherited")) return bitmap;
  return TWinBinaryFormNode::GetBitmap();
}

std::uint32_t TVclFormNode::GetFontColor() const {
  // Tests the form's own link, which SetActive sets, and not ancestor_. A known ancestor node
  // alone does not change the result.
  return form_->GetPrefix() == cpInherited && !form_->GetAncestorForm() ? 255u : 0u;
}

bool TVclFormNode::IncludeInPath(const TNode& node) const {
  // Other form nodes are left out of the path, while this node and nodes of other classes stay in.
  // The const_cast only serves the class test.
  return &node == this || !vcl_form_nodes::AsFormNode(const_cast<TNode*>(&node));
}

void TVclFormNode::Process(TWinBinaryStream& stream) {
  ByteReader input = ResourceDataReader(stream);
  // ProcessStream starts just behind the signature, so the four bytes are read here and, in a
  // build, copied first to keep the output complete.
  const AnsiString signature = input.ReadString(4, "form stream signature");
  const bool writing = stream.IsWriting();
  if (writing) stream.Output().Writer().WriteString(signature);
  // The output is touched only when writing; a plain read passes null.
  form_->ProcessStream(writing, input, writing ? &stream.Output().Writer() : nullptr);
}

void TVclFormNode::Loaded() {
  TWinBinaryFormNode::Loaded();
  if (form_->GetPrefix() != cpInherited || !GetParent()) return;
  // The name is looked up from the parent node. If no form node is found, the result is null and
  // an earlier link is removed.
  SetAncestorNode(vcl_form_nodes::AsFormNode(GetParent()->FindNode(form_->GetAncestorName())));
}

// Keeps both sides of the link in step: a node with ancestor A is listed once in A's derived_.
// Moving it from A to B erases it from A's list before it is added to B's.
void TVclFormNode::SetAncestorNode(TVclFormNode* node) {
  // A form that names itself as ancestor counts as having none.
  if (node == this) node = nullptr;
  if (node == ancestor_) return;
  if (ancestor_) {
    auto& list = ancestor_->derived_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  ancestor_ = node;
  if (node) node->derived_.push_back(this);
}

void TVclFormNode::Selected() {
  TWinBinaryFormNode::Selected();
  SetActive(true);
}

void TVclFormNode::BeginScan() {
  // Deactivated before the base class begins the scan, so the menu nodes are gone and the form is
  // unmerged by then.
  SetActive(false);
  TWinBinaryFormNode::BeginScan();
}

void TVclFormNode::CreateMenuNodes(TRadComponent& component) {
  for (int i = 0; i < component.GetCount(); ++i) {
    TRadComponent* child = component.GetComponent(i);
    if (!child) continue;
    if (auto* menu = dynamic_cast<TRadMenu*>(child)) {
      // One node per menu name: a menu whose name already has a child node is passed over.
      if (!FindNode(menu->GetName())) {
        auto node = std::make_unique<TVclMenuNode>();
        node->SetEnabled(IsEnabled());
        // AddChild takes the ownership, so the plain pointer is kept for the call of SetMenu that
        // follows.
        TVclMenuNode* raw = node.get();
        raw->SetName(menu->GetName());
        AddChild(std::move(node));
        raw->SetMenu(menu);
      }
    } else {
      // Menus may sit inside other components, so those are searched as well; a menu itself is not
      // searched further.
      CreateMenuNodes(*child);
    }
  }
}

void TVclFormNode::SetActive(bool active) {
  // Makes repeated calls harmless and keeps each merge paired with one unmerge.
  if (active == active_) return;
  active_ = active;
  if (active) {
    // The ancestor's form, before it is merged: the node knows it.
    if (form_->GetPrefix() == cpInherited && ancestor_ && form_->GetAncestorForm() != &ancestor_->Form())
      form_->SetAncestorForm(&ancestor_->Form());
    form_->MergeInherited();
    // Runs after the merge, so the walk sees the merged form.
    CreateMenuNodes(*form_);
    Renumber();
  } else {
    // Counts down because removing a child shifts the indexes behind it. The menu nodes go before
    // the unmerge, as they hold plain pointers to menus of the form.
    for (int i = GetNodeCount() - 1; i >= 0; --i)
      if (dynamic_cast<TVclMenuNode*>(GetChild(i))) RemoveChild(GetChild(i));
    form_->UnmergeInherited();
  }
}

TVclFormFolder* TVclFormNode::Folder() const { return dynamic_cast<TVclFormFolder*>(GetParent()); }

void TVclFormNode::SelectParent() {
  TDocument* doc = GetDocument();
  // Without a folder the ancestor is still selected, only no history is kept.
  if (!doc || !ancestor_) return;
  if (TVclFormFolder* folder = Folder())
    if (TNode* selected = doc->GetSelectedNode()) folder->History().push_back(selected);
  doc->SelectNode(ancestor_);
}

void TVclFormNode::SelectPrevious() {
  TDocument* doc = GetDocument();
  TVclFormFolder* folder = Folder();
  if (!doc || !folder || folder->History().empty()) return;
  TNode* previous = folder->History().back();
  // The entry is removed before the selection changes. The history works as a stack: going from C
  // to B to A, two steps back lead to B and then to C.
  folder->History().pop_back();
  doc->SelectNode(previous);
}

void TVclFormNode::ShowComponents() {
  std::unique_ptr<IVclComponentsDialog> dialog = Dialogs().TryCreate<IVclComponentsDialog>();
  if (!dialog) return;
  WideString caption;
  std::vector<TVclComponentItem> items;
  try {
    // The tree comes from the target's file on disk, not from the model, so changes made to the
    // form do not show.
    auto* target = dynamic_cast<TStorageTarget*>(GetTarget());
    std::unique_ptr<PeModule> module = PeModule::LoadFromFile(target ? target->GetFileName() : std::string());
    const PeResource* resource = module->Find(TWinResourcePointer(std::uint16_t{10}), TWinResourcePointer::FromName(GetName()));
    if (resource) {
      // Declared ahead of the reader, so that data placed in this buffer outlives it.
      std::vector<std::uint8_t> bytes;
      ByteReader input(module->DataOf(*resource, bytes), module->FileName());
      // The size test keeps the four-byte read from raising on short data. Data without the
      // signature gives an empty tree, and the dialog still opens.
      if (input.Size() >= 4 && input.ReadString(4, "form stream signature") == "TPF0")
        DescribeFormStream(input, caption, items);
    }
  } catch (const ECancelException&) {
    // A cancel goes on to the caller; other errors end here.
    throw;
  } catch (const std::exception&) {
    // A program that cannot be loaded shows an empty tree.
    items.clear();
  }
  dialog->Execute(caption, items);
}

void TVclFormNode::BuildPopupMenu(IGsPopupMenu& menu) {
  TWinBinaryFormNode::BuildPopupMenu(menu);
  menu.AddSeparator();
  if (ancestor_) menu.AddItem({LoadResString(SVclSelectParent), "VclFormNodeSelectParent", [this] { SelectParent(); }});
  if (TVclFormFolder* folder = Folder(); folder && !folder->History().empty())
    menu.AddItem({LoadResString(SVclSelectPrevious), "VclFormNodeSelectPrevious", [this] { SelectPrevious(); }});
  if (!derived_.empty())
    menu.AddItem({LoadResString(SVclSelectChild), "VclFormNodeSelectChild", [this] {
                    // The dialog gets this node as its single root, so the choice starts from this
                    // form and its derived nodes.
                    std::unique_ptr<IVclTreeDialog> dialog = Dialogs().TryCreate<IVclTreeDialog>();
                    if (!dialog) return;
                    if (TNode* chosen = dialog->Execute({this}, this))
                      if (TDocument* doc = GetDocument()) doc->SelectNode(chosen);
                  }});
  menu.AddItem({LoadResString(SVclSelectNode), "VclFormNodeSelectNode", [this] {
                  std::unique_ptr<IVclTreeDialog> dialog = Dialogs().TryCreate<IVclTreeDialog>();
                  // The folder is fetched again when the command runs, not captured while the menu
                  // is built.
                  TVclFormFolder* folder = Folder();
                  if (!dialog || !folder) return;
                  std::vector<TNode*> roots;
                  // Only forms without an ancestor become roots; the others are reached as derived
                  // nodes below them.
                  for (int i = 0; i < folder->GetNodeCount(); ++i)
                    if (auto* node = vcl_form_nodes::AsFormNode(folder->GetChild(i)); node && !node->GetAncestorNode())
                      roots.push_back(node);
                  if (TNode* chosen = dialog->Execute(roots, this))
                    if (TDocument* doc = GetDocument()) doc->SelectNode(chosen);
                }});
  auto* target = dynamic_cast<TStorageTarget*>(GetTarget());
  // With an error code the file test reports a failure as false instead of throwing while the menu
  // is built.
  std::error_code ec;
  if (target && std::filesystem::exists(target->GetFileName(), ec))
    menu.AddItem({LoadResString(SVclComponents), "VclFormNodeComponents", [this] { ShowComponents(); }});
}

// ---------------------------------------------------------------------------
// TVclFormFolder

TVclFormFolder::TVclFormFolder() = default;
TVclFormFolder::~TVclFormFolder() = default;

WideString TVclFormFolder::GetFolderCaption() const { return LoadResString(SVclFormsCaption); }
TNodeClass TVclFormFolder::GetNodeClass() const { return NodeClassOf<TVclFormNode>(); }

// Gives an empty string when the target is no project source, names no file, or names something
// that is not a regular file.
std::string TVclFormFolder::ProjectFile() const {
  const auto* source = dynamic_cast<const IVclProjectSource*>(GetTarget());
  if (!source) return {};
  const std::string file = source->GetVclProjectFile();
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

void TVclFormFolder::CountEndScanSteps(int& count) const {
  TWinBinaryFolder::CountEndScanSteps(count);
  if (!dynamic_cast<const IVclProjectSource*>(GetTarget())) {
    // EndScan steps once for each child here, whether or not it is an inherited form.
    count += GetNodeCount();
    return;
  }
  const std::string file = ProjectFile();
  if (file.empty()) return;
  TVclProject project;
  try {
    project.Load(file);
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception&) {
    // A project that fails to load adds no steps; EndScan logs the error when it loads the file
    // itself.
    return;
  }
  std::vector<TVclFormNode*> nodes;
  // The const_cast is needed because the collector takes a mutable node; the nodes are only read
  // here.
  CollectFormNodes(*const_cast<TVclFormFolder*>(this), nodes);
  for (TVclFormNode* node : nodes) project.AddForm(node->GetCaption(), node->Form().GetPrefix() == cpInherited);
  count += project.TopLevelCount();
}

// Every form is added before the ancestors are resolved, so an ancestor may come later in the tree
// than its descendant. The caption is the key both for adding and for finding a form.
void TVclFormFolder::LinkFromProject(const std::string& projectFile) {
  TVclProject project;
  project.Load(projectFile);
  std::vector<TVclFormNode*> nodes;
  CollectFormNodes(*this, nodes);
  for (TVclFormNode* node : nodes) project.AddForm(node->GetCaption(), node->Form().GetPrefix() == cpInherited);
  project.ResolveAncestors();
  TTask* task = GlobalTask();
  for (TVclFormNode* node : nodes) {
    if (task) task->Step();
    const TVclProjectForm* form = project.FindForm(node->GetCaption());
    // A form that is not found or has no ancestor in the project keeps the name it had.
    if (form && form->Ancestor) node->Form().SetAncestorName(form->Ancestor->Name);
  }
}

void TVclFormFolder::EndScan() {
  TWinBinaryFolder::EndScan();
  // The history holds plain node pointers, which must not be followed once a scan has changed the
  // tree.
  history_.clear();
  if (dynamic_cast<const IVclProjectSource*>(GetTarget())) {
    // The forms of a .NET assembly take their ancestors from its project.
    const std::string file = ProjectFile();
    if (file.empty()) return;
    try {
      LinkFromProject(file);
    } catch (const ECancelException&) {
      throw;
    } catch (const std::exception& e) {
      if (TTask* task = GlobalTask()) task->LogException(e);
    }
    return;
  }
  auto* target = dynamic_cast<TStorageTarget*>(GetTarget());
  if (!target) return;
  TTask* task = GlobalTask();
  TPeFile file;
  try {
    file.Open(target->GetFileName());
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception& e) {
    // Without the program's class records the names and links stay as they are.
    if (task) task->LogException(e);
    return;
  }
  // Names come first, links in a second loop. A form of class TForm2 whose class record names
  // TForm1 as parent gets the ancestor name TForm1, and the second loop then looks up a node by
  // that name.
  for (int i = 0; i < GetNodeCount(); ++i) {
    auto* node = vcl_form_nodes::AsFormNode(GetChild(i));
    // Stepped before the test below, so that skipped children count too, as in CountEndScanSteps.
    if (task) task->Step();
    if (!node || node->Form().GetPrefix() != cpInherited) continue;
    const AnsiString typeName = node->Form().GetTypeName();
    if (task) task->Write(Format(SVclLinking, {Utf8ToWide(typeName)}));
    if (file.IsOpen()) {
      // An empty result means no parent was found, and the ancestor name already stored is kept.
      const AnsiString parent = file.GetParentClassName(typeName);
      if (!parent.empty()) node->Form().SetAncestorName(Utf8ToWide(parent));
    }
    if (task) task->Ok();
  }
  // The links of the nodes follow the names, as after a load.
  for (int i = 0; i < GetNodeCount(); ++i)
    if (auto* node = vcl_form_nodes::AsFormNode(GetChild(i)); node && node->Form().GetPrefix() == cpInherited)
      node->SetAncestorNode(vcl_form_nodes::AsFormNode(FindNode(node->Form().GetAncestorName())));
}

void RegisterVclFormClasses() {
  // The initializer of a function-local static runs once, even with several threads, so later
  // calls register nothing. The form model class is tested separately because it may already be
  // registered by then.
  static const bool once = [] {
    if (!TRadComponentFactory::Instance().IsRegistered(TVclForm::StaticClassName()))
      RegisterRadComponent(RadComponentClassOf<TVclForm>());
    RegisterNode<TVclFormFolder>();
    RegisterNode<TVclFormNode>();
    RegisterNode<TVclMenuNode>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
