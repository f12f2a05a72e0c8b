/*
 * Decides which control class stands for each component class name a project uses, and keeps those
 * decisions as the target's own mapping list. CreateComponents must run before reading or
 * scanning, because without the list stored mappings are skipped and lookups give the default
 * class. A scan first marks the entries as unused, then GetComponentClass clears the mark on those
 * it meets and adds entries derived from the global mappings. The edit methods change the same
 * list and ask the document for a rescan.
 */
#include "project/targets/rad_target.h"

#include "project/document/document.h"
#include "project/document/document_strings.h"
#include "project/options/mapping_strings.h"
#include "project/options/options.h"
#include "platform/dialog_registry.h"

namespace gs {

TRadTarget::TRadTarget() = default;
TRadTarget::~TRadTarget() = default;

void TRadTarget::CreateComponents() {
  // A repeated call keeps the existing list and its entries.
  if (components_) return;
  // Drops the top bit, so 0x80000002 counts as platform 2. The number decides only while there are
  // no global options; then 1 to 4 get a list.
  const int platform = HasComponents() & 0x7FFFFFFF;
  // VCL, .NET, Visual Basic and Windows always have their options; other
  // platforms only when the program registered a section for them.
  // A platform that keeps its mappings elsewhere answers GetGlobalMappings.
  const bool hasOptions = (GlobalOptions() ? GetRadOptions() != nullptr : platform >= 1 && platform <= 4) ||
                          GetGlobalMappings() != nullptr;
  if (hasOptions) components_ = std::make_unique<TMapComponents>();
}

TRadOptions* TRadTarget::GetRadOptions() const {
  TOptions* options = GlobalOptions();
  return options ? options->GetRadOptions(HasComponents()) : nullptr;
}

// The result points into the global options, so it is not owned, and it is null when the platform
// has no section there.
const TRadMappings* TRadTarget::GetGlobalMappings() const {
  const TRadOptions* options = GetRadOptions();
  return options ? &options->Mappings() : nullptr;
}

void TRadTarget::WriteChildren(TGsXmlFile& file) const {
  if (components_ && components_->Count() > 0) {
    components_->SetReference(nullptr);
    components_->WriteToXml(file);
  }
  TTarget::WriteChildren(file);
}

void TRadTarget::ReadFromTag(TGsXmlTag& tag) {
  if (components_) {
    TGsXmlTag* holder = tag.FindTag(u"mappings");
    // The list may sit inside a mappings element or directly under the target; once a mappings
    // element exists, only that one is searched.
    TGsXmlTag* list = holder ? holder->FindTag(u"components") : tag.FindTag(u"components");
    if (list) components_->ReadFromTag(*list);
  }
  TTarget::ReadFromTag(tag);
}

void TRadTarget::BeginScan() {
  TTarget::BeginScan();
  // Entries still marked after the scan belong to classes it did not ask for.
  if (components_)
    for (int i = 0; i < components_->Count(); ++i) components_->Get(i)->NotUsed = true;
}

void TRadTarget::BuildPopupMenu(IGsPopupMenu& menu) {
  TTarget::BuildPopupMenu(menu);
  if (components_)
    menu.AddItem({LoadResString(SComponentsMenu), "ProjectComponentMappingsMenu", [this] { EditComponents(); }});
}

// Sources are tried in order: the target's own entry, the forced class, the global entry, then
// automatic mapping. Whatever a later source yields is stored in the target, so the next lookup of
// that name ends at the first step.
std::string TRadTarget::GetComponentClass(const std::string& className, bool& excluded, const std::string& forcedClass,
                                          bool hiddenParent) {
  excluded = false;
  if (!components_) return kDefaultControlClass;
  TMapComponent* entry = components_->Find(className);
  if (entry) {
    entry->NotUsed = false;
    if (!forcedClass.empty()) entry->ComponentClass = forcedClass;
  } else if (!forcedClass.empty()) {
    auto item = std::make_unique<TMapComponent>();
    item->Name = className;
    item->ComponentClass = forcedClass;
    // Taken before the move empties item; the list owns the object from then on.
    entry = item.get();
    components_->AddItem(std::move(item));
    Modified();
  } else if (const TRadMappings* global = GetGlobalMappings()) {
    if (const TMapComponent* known = global->Components.Find(className)) {
      auto item = std::make_unique<TMapComponent>();
      // A copy, so later edits in this target leave the global entry untouched.
      item->Assign(*known);
      item->NotUsed = false;
      entry = item.get();
      components_->AddItem(std::move(item));
      Modified();
    } else if (global->AutoMap) {
      std::string mapped;
      // A keyword match wins over the hidden parent. If neither applies, nothing is stored and the
      // default class is returned.
      if (const TMapKeyword* keyword = global->Keywords.FindByTail(className))
        mapped = keyword->ComponentClass;
      else if (hiddenParent)
        mapped = kHiddenComponentClass;
      if (!mapped.empty()) {
        auto item = std::make_unique<TMapComponent>();
        item->Name = className;
        item->ComponentClass = mapped;
        item->SetAuto(true);
        entry = item.get();
        components_->AddItem(std::move(item));
        Modified();
      }
    }
  }
  if (!entry) return kDefaultControlClass;
  excluded = entry->Excluded;
  // An entry without a class still reports its excluded flag, but yields the default class.
  return entry->ComponentClass.empty() ? std::string(kDefaultControlClass) : entry->ComponentClass;
}

std::string TRadTarget::GetControlClass(const std::string& className, bool& excluded) {
  std::string result = GetComponentClass(className, excluded);
  // A mapped class that is not a control is replaced by the default, while excluded keeps the
  // mapping's answer.
  return InspectRadClass(result).Control ? result : std::string(kDefaultControlClass);
}

bool TRadTarget::IsPropertyLocalized(const std::string& className, const std::string& path) const {
  const TMapComponent* entry = components_ ? components_->Find(className) : nullptr;
  // Not the opposite of IsPropertyIncluded: a path that matches no rule, or a class without an
  // entry, is localized here yet not included there.
  return !entry || !entry->Properties.HasMatch(path, pmExcluded);
}

bool TRadTarget::IsPropertyIncluded(const std::string& className, const std::string& path) const {
  const TMapComponent* entry = components_ ? components_->Find(className) : nullptr;
  return entry && entry->Properties.HasMatch(path, pmIncluded);
}

void TRadTarget::MappingsChanged() {
  Modified();
  if (TDocument* document = GetDocument()) document->AskRescan();
}

void TRadTarget::EditComponents() {
  TRadOptions* options = GetRadOptions();
  if (!components_ || !options) return;
  TMapComponents before;
  before.Assign(*components_);
  // Compared with the copy taken before, so confirming without a change does not trigger a rescan.
  if (components_->Edit(*options, &options->Mappings()) && !components_->IsEqual(before)) MappingsChanged();
}

void TRadTarget::EditComponentMapping(const AnsiString& className) {
  TRadOptions* options = GetRadOptions();
  if (!components_ || !options) return;
  std::unique_ptr<IMapComponentDialog> dialog = Dialogs().TryCreate<IMapComponentDialog>();
  if (!dialog) return;
  TMapComponentDialogSetup setup;
  setup.Caption = LoadResString(SComponentMappingCaption);
  setup.Options = options;
  setup.NameEnabled = false;
  TMapComponent edited;
  TMapComponent* entry = components_->Find(className);
  if (entry) {
    if (const TMapComponent* global = options->Mappings().Components.Find(className)) {
      setup.Reference = global;
      // With a global entry to refer to, the class of an existing mapping is locked.
      setup.ClassEnabled = false;
    }
    edited.Assign(*entry);
  } else {
    edited.Name = className;
  }
  // The dialog works on a separate copy, so cancelling leaves the list as it was and adds no entry
  // for a new class.
  if (!dialog->Execute(setup, edited)) return;
  if (entry) {
    entry->Assign(edited);
  } else {
    auto added = std::make_unique<TMapComponent>();
    added->Assign(edited);
    components_->AddItem(std::move(added));
  }
  MappingsChanged();
}

}  // namespace gs
