#include "foundation/xml_object.h"

#include <filesystem>

#include "foundation/code_pages.h"

namespace gs {

TGsXmlObject::~TGsXmlObject() = default;

void TGsXmlObject::WriteToXml(TGsXmlFile& file, const WideString& tagName) const {
  if (GetTagKind() == xkNone) return;
  const WideString name = tagName.empty() ? GetTagName() : tagName;
  TGsXmlAttributes attributes;
  WriteBaseAttributes(attributes);
  WriteAttributes(attributes);
  if (GetTagKind() == xkEmpty) {
    file.WriteEmptyTag(name, &attributes);
    return;
  }
  file.WriteStartTag(name, &attributes, GetTagKind() == xkBlock);
  WriteChildren(file);
  if (GetTagKind() == xkBlock) {
    file.WriteEndTag(true);
  } else {
    file.WriteEndTag(false);
  }
}

void TGsXmlObject::LoadFromTag(TGsXmlTag* tag) {
  if (tag) ReadFromTag(*tag);
}

void TGsXmlObject::LoadFromChildTag(TGsXmlTag* tag, std::u16string_view name) {
  if (!tag) return;
  if (name.empty())
    LoadFromTag(tag);
  else
    LoadFromTag(tag->FindTag(name, -1));
}

void TGsXmlObject::WriteStringList(TGsXmlFile& file, const WideString& name, const std::vector<AnsiString>& list,
                                   int count) {
  const int size = static_cast<int>(list.size());
  const int n = count == -1 ? size : std::min(count, size);
  if (n <= 0) return;
  file.WriteStartTag(name, nullptr, true);
  for (int i = 0; i < n; ++i)
    file.WriteTextElement(u"item", AnsiToWideCP(list[static_cast<std::size_t>(i)], kCpAcp), false, WideString(), true);
  file.WriteEndTag(true);
}

void TGsXmlObject::ReadDirectoryList(TGsXmlTag& tag, std::u16string_view name, std::vector<AnsiString>& list) {
  TGsXmlTag* group = tag.FindTag(name, -1);
  if (!group) return;
  list.clear();
  for (int i = 0; i < group->ChildCount(); ++i) {
    AnsiString folder = WideToAnsiCP(group->GetChild(i)->Value, kCpAcp);
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) list.push_back(folder);
  }
}

void TGsXmlObject::WriteWideStringList(TGsXmlFile& file, const WideString& name, const TGsWideStringList& list) {
  if (list.Count() <= 0) return;
  file.WriteStartTag(name, nullptr, true);
  for (int i = 0; i < list.Count(); ++i) file.WriteTextElement(u"item", list.GetString(i), false, WideString(), true);
  file.WriteEndTag(true);
}

void TGsXmlObject::ReadWideStringList(TGsXmlTag& tag, std::u16string_view name, TGsWideStringList& list) {
  list.Clear();
  TGsXmlTag* group = tag.FindTag(name, -1);
  if (!group) return;
  for (int i = 0; i < group->ChildCount(); ++i) list.Add(group->GetChild(i)->Value);
}

void TGsXmlObject::WriteFontElement(TGsXmlFile& file, const AnsiString& fontName, int size,
                                    const AnsiString& defaultName, int defaultSize, const WideString& tagName) {
  TGsXmlAttributes attributes;
  attributes.WriteString(u"name", AnsiToWideCP(fontName, kCpAcp), AnsiToWideCP(defaultName, kCpAcp), true);
  attributes.WriteInt64(u"size", size, defaultSize, true);
  file.WriteEmptyTag(tagName, &attributes);
}

}  // namespace gs
