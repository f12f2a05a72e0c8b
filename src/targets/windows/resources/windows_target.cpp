#include "targets/windows/resources/windows_target.h"

#include "foundation/code_pages.h"
#include "platform/unicode.h"
#include "project/document/document.h"

namespace gs {

namespace {

void CopyItems(TWinResourceItems& to, const TWinResourceItems& from) {
  to.Clear();
  for (std::size_t i = 0; i < from.Count(); ++i)
    to.Add(std::make_unique<TWinResourceItem>(from.Items(i).Id, from.Items(i).Name));
}

}  // namespace

TWindowsTarget::TWindowsTarget() : fontChanges_(std::make_unique<TChangeFonts>(fpWindows)) {}

TWindowsTarget::~TWindowsTarget() = default;

std::unique_ptr<TChangeFonts> TWindowsTarget::CreateFontChanges() const {
  return std::make_unique<TChangeFonts>(fpWindows);
}

void TWindowsTarget::Assign(const TGsObject& source) {
  TFileTarget::Assign(source);
  const auto* s = dynamic_cast<const TWindowsTarget*>(&source);
  if (!s) return;
  fontChanges_->Assign(*s->fontChanges_);
  CopyItems(disabledResources_, s->disabledResources_);
  excludedDataTypes_.Assign(s->excludedDataTypes_);
}

bool TWindowsTarget::HasSameSettings(const TNode& other) const {
  if (!TFileTarget::HasSameSettings(other)) return false;
  const auto* o = dynamic_cast<const TWindowsTarget*>(&other);
  return o && fontChanges_->IsEqual(*o->fontChanges_) && disabledResources_ == o->disabledResources_ &&
         excludedDataTypes_.IsEqual(o->excludedDataTypes_);
}

void TWindowsTarget::WriteChildren(TGsXmlFile& file) const {
  if (disabledResources_.Count() > 0) {
    file.WriteStartTag(u"resources");
    for (std::size_t i = 0; i < disabledResources_.Count(); ++i) {
      const TWinResourceItem& item = disabledResources_.Items(i);
      TGsXmlAttributes attributes;
      if (!item.Name.empty())
        attributes.AddString(u"name", AnsiToWideCP(item.Name, 0));
      else
        attributes.AddInt64(u"id", item.Id);
      file.WriteEmptyTag(u"disabled", &attributes);
    }
    file.WriteEndTag();
  }
  if (excludedDataTypes_.Count() > 0) excludedDataTypes_.WriteToXml(file, u"excludeddatatypes");
  // Only the fonts of the project's scripts that differ from the defaults
  // are written.
  if (TDocument* document = GetDocument()) document->MarkChangedFonts(*fontChanges_);
  fontChanges_->WriteToXml(file, u"fonts");
  TFileTarget::WriteChildren(file);
}

void TWindowsTarget::ReadFromTag(TGsXmlTag& tag) {
  TFileTarget::ReadFromTag(tag);
  if (TGsXmlTag* resources = tag.FindTag(u"resources")) {
    disabledResources_.Clear();
    for (int i = 0; i < resources->ChildCount(); ++i) {
      TGsXmlTag* child = resources->GetChild(i);
      if (child->Name != u"disabled") continue;
      if (const TGsXmlAttribute* kind = child->Attributes.Find(u"kind")) {
        // Older projects name the standard kind.
        TWinResourceKind k = rkUnknown;
        if (!TryResourceKindFromName(WideToUtf8(kind->GetText()), k)) k = rkUnknown;
        disabledResources_.AddPointer(TWinResourcePointer(ResourceTypeOfKind(k)));
        continue;
      }
      std::int64_t id = child->Attributes.ReadInt64(u"id", 0);
      WideString name = child->Attributes.ReadString(u"name");
      disabledResources_.Add(std::make_unique<TWinResourceItem>(
          name.empty() && id > 0 && id <= 0xFFFF ? static_cast<std::uint16_t>(id) : 0, WideToAnsiCP(name, 0)));
    }
  }
  if (TGsXmlTag* types = tag.FindTag(u"excludeddatatypes")) excludedDataTypes_.LoadFromTag(types);
  if (TGsXmlTag* fonts = tag.FindTag(u"fonts")) fontChanges_->LoadFromTag(fonts);
}

}  // namespace gs
