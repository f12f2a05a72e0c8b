/*
 * Saves and restores the state of a project's views as XML. Save has the inherited writer call
 * back into WriteAttributes and WriteChildren, and Load finds the "desktop" element and passes it
 * to ReadFromTag, so names used on the writing side must match those on the reading side. A new
 * desktop starts with the columns given by an installed function, and a file that lists its own
 * columns replaces them. Row filters in the older layout are converted while reading.
 */
#include "editor/views/desktop.h"

#include <filesystem>
#include <utility>

#include "editor/views/views_strings.h"
#include "foundation/xml_document.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// The holder is created on the first call, so the function can be installed from start-up code of
// other units, whatever order that code runs in.
TDesktopDefaultFields& DefaultFields() {
  static TDesktopDefaultFields fields;
  return fields;
}

}  // namespace

void SetDesktopDefaultFields(TDesktopDefaultFields fields) { DefaultFields() = std::move(fields); }

// ---------------------------------------------------------------------------
// Entries

void TDesktopCol::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteInteger(u"width", Width, 0);
}

void TDesktopCol::ReadFromTag(TGsXmlTag& tag) { Width = tag.Attributes.ReadInteger(u"width", 0); }

void TDesktopField::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteString(u"class", Utf8ToWide(Class), u"");
  // The base class adds the width to the same tag. Without this call, and its twin in ReadFromTag,
  // the column would lose its width.
  TDesktopCol::WriteAttributes(attributes);
}

void TDesktopField::ReadFromTag(TGsXmlTag& tag) {
  Class = WideToUtf8(tag.Attributes.ReadString(u"class"));
  TDesktopCol::ReadFromTag(tag);
}

void TDesktopLanguage::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteString(u"lang", Utf8ToWide(Lang), u"");
  TDesktopCol::WriteAttributes(attributes);
}

void TDesktopLanguage::ReadFromTag(TGsXmlTag& tag) {
  Lang = WideToUtf8(tag.Attributes.ReadString(u"lang"));
  TDesktopCol::ReadFromTag(tag);
}

// ---------------------------------------------------------------------------
// TDesktop

TDesktop::TDesktop() {
  // An empty std::function throws when called, hence the test. In the loop the first pair of
  // parentheses fetches the holder and the second runs the installed function.
  if (DefaultFields())
    for (const AnsiString& name : DefaultFields()()) AddField(name, kDefaultFieldWidth);
}

void TDesktop::AddField(const AnsiString& className, int width) {
  auto field = std::make_unique<TDesktopField>();
  field->Class = className;
  field->Width = width;
  fields_.push_back(std::move(field));
}

void TDesktop::AddLanguage(const AnsiString& code, int width) {
  auto language = std::make_unique<TDesktopLanguage>();
  language->Lang = code;
  language->Width = width;
  languages_.push_back(std::move(language));
}

void TDesktop::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteString(u"language", Utf8ToWide(Language), u"");
  attributes.WriteInteger(u"col", Col, 0);
  attributes.WriteString(u"row", Row, u"");
}

void TDesktop::WriteChildren(TGsXmlFile& file) const {
  if (!Path.empty()) {
    file.WriteStartTag(u"path");
    // Every entry, an empty one too.
    for (const WideString& name : Path) file.WriteTextElement(u"item", name);
    file.WriteEndTag();
  }
  if (!languages_.empty()) {
    file.WriteStartTag(u"languages");
    for (const auto& language : languages_) language->WriteToXml(file);
    file.WriteEndTag();
  }
  if (!fields_.empty()) {
    file.WriteStartTag(u"fields");
    for (const auto& field : fields_) field->WriteToXml(file);
    file.WriteEndTag();
  }
  if (!Filter.IsDefault()) Filter.WriteToXml(file, u"filter");
}

// The attributes are overwritten, but a list is cleared only when its tag is present. A file
// without "fields" therefore keeps the default columns from the constructor, while one with two
// items ends up with exactly those two.
void TDesktop::ReadFromTag(TGsXmlTag& tag) {
  Language = WideToUtf8(tag.Attributes.ReadString(u"language"));
  Col = tag.Attributes.ReadInteger(u"col", 0);
  Row = tag.Attributes.ReadString(u"row");
  if (TGsXmlTag* path = tag.FindTag(u"path")) {
    Path.clear();
    for (int i = 0; i < path->ChildCount(); ++i) {
      TGsXmlTag* item = path->GetChild(i);
      // Text and other nodes between the items are skipped. An empty element still counts, since
      // dropping it would shift the later levels of the path.
      if (item->Kind == xnElement) Path.push_back(item->Value);
    }
  }
  if (TGsXmlTag* languages = tag.FindTag(u"languages")) {
    languages_.clear();
    for (int i = 0; i < languages->ChildCount(); ++i) {
      TGsXmlTag* item = languages->GetChild(i);
      if (item->Kind != xnElement || item->Name != u"item") continue;
      auto language = std::make_unique<TDesktopLanguage>();
      language->ReadFromTag(*item);
      languages_.push_back(std::move(language));
    }
  }
  if (TGsXmlTag* fields = tag.FindTag(u"fields")) {
    fields_.clear();
    for (int i = 0; i < fields->ChildCount(); ++i) {
      TGsXmlTag* item = fields->GetChild(i);
      if (item->Kind != xnElement || item->Name != u"item") continue;
      auto field = std::make_unique<TDesktopField>();
      field->ReadFromTag(*item);
      fields_.push_back(std::move(field));
    }
  }
  // A default filter is not written at all, so a missing tag has to mean the defaults and not
  // whatever the object held before.
  Filter.SetDefaults();
  if (TGsXmlTag* filter = tag.FindTag(u"filter")) {
    // Desktops written before the grid kept its own filter hold the row
    // filter: status flags as attributes and no data-type list.
    if (!filter->FindTag(u"datatypes") && !filter->Attributes.Find(u"rowenabled") &&
        !filter->Attributes.Find(u"nativetext") && !filter->Attributes.Find(u"translationtext") &&
        !filter->Attributes.Find(u"custom") && filter->Attributes.Count() > 0) {
      TFilter old;
      old.ReadFromTag(*filter);
      // Just the two status sets are carried over. The rest of the grid filter stays at the
      // defaults set above.
      SetFilter(old);
    } else {
      Filter.ReadFromTag(*filter);
    }
  }
}

void TDesktop::SetFilter(const TFilter& filter) {
  Filter.TranslationStatuses = filter.Statuses;
  Filter.RowStatuses = filter.RowStatuses;
}

TFilter TDesktop::RowFilter() const {
  TFilter filter;
  filter.Statuses = Filter.TranslationStatuses;
  filter.RowStatuses = Filter.RowStatuses;
  return filter;
}

void TDesktop::Load() {
  if (FileName.empty()) return;
  std::error_code ec;
  // The error_code overload reports an unreachable path as false instead of throwing, so such a
  // path counts as a missing file.
  if (!std::filesystem::is_regular_file(FileName, ec) || !TGsXmlFile::IsXmlFile(FileName)) return;
  TGsXmlFile file;
  // Names and row contexts keep their blanks. A desktop may come with a
  // translator package: it names no outside entity or DTD that is read.
  file.FormatOptions = TGsXmlFormatOptions{};
  file.EntityKinds = {ekPredefined, ekInternal};
  file.IgnoreExternalDtd = true;
  file.LoadFromFile(FileName);
  TGsXmlTag* root = file.Root;
  // When the reader gives no root, the first element among the top-level nodes is used. The loop
  // condition ends the search once one is found.
  for (int i = 0; !root && i < file.NodeCount(); ++i)
    if (file.GetNode(i)->Kind == xnElement) root = file.GetNode(i);
  if (root && root->Name == u"desktop") ReadFromTag(*root);
}

// BeginWrite stands outside the try blocks, so its failure goes to the caller. If writing the
// content fails, the write is cancelled before the exception is passed on, and EndWrite is not
// reached.
void TDesktop::Save() {
  if (FileName.empty()) return;
  TGsXmlFile file;
  file.BeginWrite(FileName);
  try {
    WriteToXml(file);
  } catch (...) {
    file.CancelWrite();
    throw;
  }
  // Putting the written file in place is the step that may fail on a full
  // or read-only folder: the user is told, and closing goes on.
  try {
    file.EndWrite();
  } catch (const ECancelException&) {
    // Listed before the general handler so that a cancel reaches the caller and is not shown as a
    // failed save.
    throw;
  } catch (const std::exception&) {
    UserInterface().ShowError(Format(SDesktopSaveFailed, {Utf8ToWide(FileName)}));
  }
}

}  // namespace gs
