/*
 * Moves texts, command characters and pictures between the items of a Palm resource and the rows
 * of the project tree. In the menu, bitmap and text nodes, ApplyResource first stores the item's
 * value as the native and then overwrites the item only where the row has a translation, so
 * untranslated items go back as they were read. Form nodes pass the item on to their form.
 * FindPalmNodeKind tells which folder and node classes belong to a resource type, and
 * RegisterPalmNodes makes those classes known.
 */
#include "targets/other/palm/palm_nodes.h"

#include <cctype>

#include "formmodel/components/components.h"
#include "formmodel/graph/look.h"
#include "foundation/picture.h"
#include "project/model/data_nodes.h"
#include "project/model/links.h"
#include "project/targets/targets.h"
#include "project/model/typed_fields.h"
#include "project/model/typed_links.h"
#include "targets/other/palm/palm_look.h"
#include "targets/other/palm/palm_strings.h"

namespace gs {

// Copying starts switched on, so text before the first quotation mark is kept and an unpaired mark
// drops everything after it. For example OK"x"!\n becomes OK! and a carriage return. Only the pair
// of backslash and n is decoded; any other backslash is copied as it is.
WideString DecodePalmText(const WideString& text) {
  WideString result;
  result.reserve(text.size());
  bool copying = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Tested before the copying flag, or the closing mark would be skipped and copying never
    // resume.
    if (c == u'"') {
      copying = !copying;
      continue;
    }
    if (!copying) continue;
    // The length test guards the look at the next character; a backslash at the very end is
    // copied.
    if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
      result.push_back(u'\r');
      ++i;
      continue;
    }
    result.push_back(c);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Forms and alerts

TPalmFormNode::TPalmFormNode() : TPalmFormNode(std::make_unique<TPalmForm>()) {}

// The other constructors, the alert's included, end up here, so a form has its node before any
// item reaches it.
TPalmFormNode::TPalmFormNode(std::unique_ptr<TPalmForm> form) : form_(std::move(form)) { form_->SetNode(this); }

TPalmFormNode::~TPalmFormNode() {
  // The form's rows are listed by this node: free them while it is whole.
  form_.reset();
  FreeLinks();
}

const TBitmap* TPalmFormNode::GetBitmap() const { return DataFormatBitmap("Form"); }

void TPalmFormNode::ApplyResource(TPRCResource& resource) {
  // The resource id is the node's key in the tree and comes with every item, so the name is set
  // only when it changes.
  if (form_->GetName() != resource.ResId) form_->SetName(resource.ResId);
  form_->MarkUsed();
  // Virtual: an alert node holds a TPalmAlert, whose own version runs here.
  form_->ApplyResource(resource);
}

TPalmAlertNode::TPalmAlertNode() : TPalmFormNode(std::make_unique<TPalmAlert>()) {}

// ---------------------------------------------------------------------------
// Menus

TPalmMenuNode::TPalmMenuNode() : menu_(std::make_unique<TRadMainMenu>()) { menu_->SetNode(this); }

TPalmMenuNode::~TPalmMenuNode() {
  // Reset by hand because members are destroyed after the destructor's body, which would leave the
  // menu's captions and shortcuts alive past FreeLinks.
  menu_.reset();
  FreeLinks();
}

const TBitmap* TPalmMenuNode::GetBitmap() const { return DataFormatBitmap("Menu"); }

namespace {

// Looks among the direct children only and makes the item if the name is new, so applying the same
// resource again updates the existing rows instead of doubling them. The parent owns the result.
TRadMenuItem* PalmMenuItemOf(TRadMenuItem& parent, const WideString& name) {
  for (int i = 0; i < parent.GetItemCount(); ++i) {
    TRadMenuItem* item = parent.GetMenuItem(i);
    if (item->GetName() == name) {
      item->MarkUsed();
      return item;
    }
  }
  auto created = std::make_unique<TRadMenuItem>();
  // The new item takes over the parent's node, under which its caption and shortcut are to be
  // listed.
  created->SetNode(parent.GetNode());
  created->SetName(name);
  return parent.Adopt(std::move(created));
}

// Unlike PalmMenuItemOf, a pure search: it neither makes an item nor marks one as used.
TRadMenuItem* PalmFindMenuItem(const TRadMenuItem& parent, const WideString& name) {
  for (int i = 0; i < parent.GetItemCount(); ++i)
    if (parent.GetMenuItem(i)->GetName() == name) return parent.GetMenuItem(i);
  return nullptr;
}

void PalmMenuText(TRadMenuItem& item, TPRCResource& resource) {
  TTextLink& caption = *item.GetCaptionLink();
  caption.SetNative(DecodePalmText(resource.Text));
  // The decoded text goes into the row only. Without a translation the item keeps its raw text,
  // quotation marks and backslashes included.
  if (caption.HasAnyTranslation()) resource.Text = caption.GetOutputText();
}

}  // namespace

// Group names the title in both kinds of item, and Item names the entry below it. A title has to
// arrive before its entries, since entries are attached to a title that exists already.
void TPalmMenuNode::ApplyResource(TPRCResource& resource) {
  if (menu_->GetName() != resource.ResId) menu_->SetName(resource.ResId);
  menu_->MarkUsed();
  if (resource.Kind == u"MenuTitle") {
    PalmMenuText(*PalmMenuItemOf(*menu_, resource.Group), resource);
    return;
  }
  if (resource.Kind != u"MenuItem") return;
  TRadMenuItem* title = PalmFindMenuItem(*menu_, resource.Group);
  // An entry whose title is unknown is dropped rather than given a title without a caption.
  if (!title) return;
  TRadMenuItem& item = *PalmMenuItemOf(*title, resource.Item);
  PalmMenuText(item, resource);
  TShortCutLink& shortcut = *item.GetShortCutLink();
  // Zero means no command character, and the row's native is then left alone. A letter is stored
  // in upper case, so 's' is kept as 'S'.
  if (resource.Shortcut != 0)
    shortcut.SetNative(static_cast<TShortCut>(std::toupper(resource.Shortcut)));
  // A translated command character goes back as the key's character.
  if (resource.Shortcut != 0 && shortcut.HasAnyTranslation()) {
    TField* field = shortcut.GetOutputField();
    // Only the low byte is the key: 0x4053 gives 0x53, 'S'. A missing field gives 0, which the
    // next test turns down.
    const int key = field ? static_cast<int>(field->GetAsInteger()) & 0xFF : 0;
    // Anything but a letter or digit leaves the original character in place; a space, 0x20, is
    // refused.
    if (std::isalnum(key)) resource.Shortcut = static_cast<std::uint8_t>(key);
  }
}

// ---------------------------------------------------------------------------
// Bitmaps

const TBitmap* TPalmIconBitmapNode::GetBitmap() const { return DataFormatBitmap("Bitmap"); }

// One picture row per item name. The cast gives null when the row found is no picture link, and
// the item is then passed over.
void TPalmIconBitmapNode::ApplyResource(TPRCResource& resource) {
  auto* link = dynamic_cast<TPictureLink*>(FindOrCreateLink(resource.Item, LinkClassOf<TPictureLink>()));
  if (!link) return;
  link->MarkUsed();
  if (resource.Picture) link->SetNative(*resource.Picture);
  if (!link->HasAnyTranslation()) return;
  // An empty translated picture does not replace the original, so the built resource still has an
  // image to show.
  if (auto* translated = dynamic_cast<TPictureField*>(link->GetOutputField()))
    if (!IsEmptyPicture(*translated->GetAsPicture())) resource.Picture = translated->GetAsPicture();
}

// ---------------------------------------------------------------------------
// Texts

void TPalmTextNode::ApplyResource(TPRCResource& resource) {
  // Without a row per item, whatever the resource hands out lands in the one row "Text"; that
  // suits resources holding a single text. String lists and application info strings use the
  // item's name to keep their rows apart.
  TStringLink* link = AddStringLink(RowPerItem() ? resource.Item : WideString(u"Text"), DecodePalmText(resource.Text));
  if (link->HasAnyTranslation()) resource.Text = link->GetOutputText();
}

const TBitmap* TPalmIconNameNode::GetBitmap() const { return DataFormatBitmap("Version"); }
const TBitmap* TPalmAppDefCatNode::GetBitmap() const { return DataFormatBitmap("String"); }
const TBitmap* TPalmAppInfoStringsNode::GetBitmap() const { return DataFormatBitmap("String"); }
const TBitmap* TPalmStringNode::GetBitmap() const { return DataFormatBitmap("String"); }
const TBitmap* TPalmStringListNode::GetBitmap() const { return DataFormatBitmap("String"); }
const TBitmap* TPalmVersionNode::GetBitmap() const { return DataFormatBitmap("Version"); }

// ---------------------------------------------------------------------------
// Folders

WideString TPalmFormFolder::GetFolderCaption() const { return LoadResString(SPalmFormsFolder); }
// Captions come from resource strings, whereas the FolderName in the table below is fixed text.
WideString TPalmAlertFolder::GetFolderCaption() const { return LoadResString(SPalmAlertsFolder); }
WideString TPalmMenuFolder::GetFolderCaption() const { return LoadResString(SPalmMenusFolder); }
WideString TPalmIconBitmapFolder::GetFolderCaption() const { return LoadResString(SPalmBitmapsFolder); }
WideString TPalmAppIconBitmapFolder::GetFolderCaption() const { return LoadResString(SPalmAppIconBitmapsFolder); }
WideString TPalmIconNameFolder::GetFolderCaption() const { return LoadResString(SPalmIconNamesFolder); }
WideString TPalmAppDefCatFolder::GetFolderCaption() const { return LoadResString(SPalmAppDefaultCategoryFolder); }
WideString TPalmAppInfoStringsFolder::GetFolderCaption() const { return LoadResString(SPalmAppInfoStringsFolder); }
WideString TPalmStringFolder::GetFolderCaption() const { return LoadResString(SPalmStringsFolder); }
WideString TPalmStringListFolder::GetFolderCaption() const { return LoadResString(SPalmStringListsFolder); }
WideString TPalmVersionFolder::GetFolderCaption() const { return LoadResString(SPalmVersionsFolder); }

// The result points into a static table, so it stays valid and is not the caller's to free. For a
// type not listed the pointer itself is nullptr; test it before reading a class from it.
const TPalmNodeKind* FindPalmNodeKind(TPalmType type) {
  static const TPalmNodeKind kinds[] = {
      {PalmType("tFRM"), u"Forms", NodeClassOf<TPalmFormFolder>(), NodeClassOf<TPalmFormNode>()},
      {PalmType("Talt"), u"Alerts", NodeClassOf<TPalmAlertFolder>(), NodeClassOf<TPalmAlertNode>()},
      {PalmType("MBAR"), u"Menus", NodeClassOf<TPalmMenuFolder>(), NodeClassOf<TPalmMenuNode>()},
      {PalmType("Tbmp"), u"Bitmaps", NodeClassOf<TPalmIconBitmapFolder>(), NodeClassOf<TPalmIconBitmapNode>()},
      {PalmType("tAIB"), u"AppIconBitmaps", NodeClassOf<TPalmAppIconBitmapFolder>(),
       NodeClassOf<TPalmAppIconBitmapNode>()},
      {PalmType("tAIN"), u"IconNames", NodeClassOf<TPalmIconNameFolder>(), NodeClassOf<TPalmIconNameNode>()},
      {PalmType("taic"), u"AppDefaultCategoryString", NodeClassOf<TPalmAppDefCatFolder>(),
       NodeClassOf<TPalmAppDefCatNode>()},
      {PalmType("tAIS"), u"AppInfoStrings", NodeClassOf<TPalmAppInfoStringsFolder>(),
       NodeClassOf<TPalmAppInfoStringsNode>()},
      {PalmType("tSTR"), u"Strings", NodeClassOf<TPalmStringFolder>(), NodeClassOf<TPalmStringNode>()},
      {PalmType("tSTL"), u"StringLists", NodeClassOf<TPalmStringListFolder>(), NodeClassOf<TPalmStringListNode>()},
      {PalmType("tver"), u"Versions", NodeClassOf<TPalmVersionFolder>(), NodeClassOf<TPalmVersionNode>()},
  };
  for (const TPalmNodeKind& kind : kinds)
    if (kind.Type == type) return &kind;
  return nullptr;
}

void RegisterPalmNodes() {
  // A static's initializer runs once, even with several threads calling; later calls find it done.
  // Should it throw, the next call starts over.
  static const bool once = [] {
    // The links and form classes that the Palm rows and components are built from are entered here
    // too, so callers need no other call first.
    RegisterTypedLinks();
    RegisterFormModelClasses();
    RegisterNode<TPalmFormNode>();
    RegisterNode<TPalmAlertNode>();
    RegisterNode<TPalmMenuNode>();
    RegisterNode<TPalmIconBitmapNode>();
    RegisterNode<TPalmAppIconBitmapNode>();
    RegisterNode<TPalmIconNameNode>();
    RegisterNode<TPalmAppDefCatNode>();
    RegisterNode<TPalmAppInfoStringsNode>();
    RegisterNode<TPalmStringNode>();
    RegisterNode<TPalmStringListNode>();
    RegisterNode<TPalmVersionNode>();
    RegisterNode<TPalmFormFolder>();
    RegisterNode<TPalmAlertFolder>();
    RegisterNode<TPalmMenuFolder>();
    RegisterNode<TPalmIconBitmapFolder>();
    RegisterNode<TPalmAppIconBitmapFolder>();
    RegisterNode<TPalmIconNameFolder>();
    RegisterNode<TPalmAppDefCatFolder>();
    RegisterNode<TPalmAppInfoStringsFolder>();
    RegisterNode<TPalmStringFolder>();
    RegisterNode<TPalmStringListFolder>();
    RegisterNode<TPalmVersionFolder>();
    RegisterRadComponent(RadComponentClassOf<TPalmForm>());
    RegisterRadComponent(RadComponentClassOf<TPalmAlert>());
    RegisterRadComponent(RadComponentClassOf<TRadPalmTable>());
    // The factory is asked by class name first, so a look registered elsewhere is not entered
    // twice.
    if (!TLookFactory::Instance().IsRegistered(TPalmLook::StaticClassName()))
      TLookFactory::Instance().Register(LookClassOf<TPalmLook>());
    return true;
  }();
  (void)once;
}

}  // namespace gs
