/*
 * Moves objects to and from XML elements. Writing gathers the attributes first, from the object's
 * chain of field tables and its virtual methods, then emits the tag, the children and the end tag;
 * reading walks the same tables and looks attributes up by name. In both walks a field's kind
 * picks the member pointer or accessor, so a new kind needs a case in both switches. The list and
 * font helpers are static and work only on their arguments.
 */
#include "foundation/xml_object.h"

#include <filesystem>

#include "foundation/code_pages.h"
#include "foundation/time_stamp.h"
#include "platform/unicode.h"

namespace gs {

// A null type counts as having no identifiers, so a range check against the result rejects every
// ordinal.
int GsEnumIdentifierCount(const TGsTypeInfo* type) {
  return type ? static_cast<int>(type->Identifiers.size()) : 0;
}

namespace {

// Recurses to the base table before its own fields, so inherited attributes come first; the null
// test ends the recursion and also covers an object without a table.
void WriteTable(const TGsFieldTable* table, const TGsObject& object, TGsXmlAttributes& a) {
  if (!table) return;
  WriteTable(table->Base, object, a);
  for (std::size_t i = 0; i < table->Count; ++i) {
    const TGsPersistentField& f = table->Fields[i];
    const bool skip = f.SkipDefault;
    switch (f.Kind) {
      case fkBoolean: a.WriteBoolean(f.Name, object.*f.Boolean, f.DefaultNumber != 0, skip); break;
      case fkInteger: a.WriteInteger(f.Name, object.*f.Integer, static_cast<int>(f.DefaultNumber), skip); break;
      case fkInt64: a.WriteInt64(f.Name, object.*f.Int64, f.DefaultNumber, skip); break;
      case fkFloat: a.WriteFloat(f.Name, object.*f.Float, f.DefaultFloat, skip); break;
      case fkWideString: a.WriteString(f.Name, object.*f.Wide, f.DefaultText, skip); break;
      case fkUtf8String: a.WriteString(f.Name, Utf8ToWide(object.*f.Utf8), f.DefaultText, skip); break;
      case fkEnum:
        if (f.EnumType && !f.NumberWritten)
          a.WriteEnum(f.Name, f.GetOrdinal(object), f.EnumType, static_cast<int>(f.DefaultNumber), skip);
        else
          a.WriteInteger(f.Name, f.GetOrdinal(object), static_cast<int>(f.DefaultNumber), skip);
        break;
      case fkFlag: a.WriteBoolean(f.Name, f.GetOrdinal(object) != 0, f.DefaultNumber != 0, skip); break;
      case fkDateTime:
        // Value and default are both formatted first, so they are compared as texts: two times
        // that format alike count as equal.
        a.WriteString(f.Name, FormatTimeStamp(object.*f.Float, true), FormatTimeStamp(f.DefaultFloat, true), skip);
        break;
      case fkWideChar: {
        // #0 is written as an empty text: XML cannot hold the character.
        const auto text = [](std::int64_t c) { return c ? WideString(1, static_cast<WideChar>(c)) : WideString(); };
        // The default goes through the same conversion, so a #0 field whose default is 0 still
        // matches it as an empty text.
        a.WriteString(f.Name, text(object.*f.Char), text(f.DefaultNumber), skip);
        break;
      }
      // Shares the Utf8 member pointer with fkUtf8String; only the conversion differs.
      case fkAnsiString: a.WriteString(f.Name, AnsiToWideCP(object.*f.Utf8, kCpAcp), f.DefaultText, skip); break;
      case fkAnsiChar: a.WriteChar(f.Name, object.*f.AnsiCh, static_cast<char>(f.DefaultNumber), skip); break;
      case fkHook:
        // A hook may serve one direction only, but Hooks itself must be set for this kind.
        if (f.Hooks->Write) f.Hooks->Write(object, a);
        break;
    }
  }
}

// Fields are set base table first and in table order, so a Read hook finds the fields ahead of it
// already loaded.
void ReadTable(const TGsFieldTable* table, TGsObject& object, const TGsXmlAttributes& a) {
  if (!table) return;
  ReadTable(table->Base, object, a);
  for (std::size_t i = 0; i < table->Count; ++i) {
    // The field is read in place (a copy of it for each object read would
    // cost more than most reads); only the name may change.
    const TGsPersistentField& f = table->Fields[i];
    const char16_t* name = f.Name;
    // With both attributes present, OldNameFirst picks the old one, otherwise the current one
    // wins. With only one present, that one is read either way.
    if (f.OldName && (f.OldNameFirst ? a.Find(f.OldName) != nullptr : !a.Find(name))) name = f.OldName;
    // Tested after the name is chosen, so a value under the old name counts as present. Skipping
    // keeps the member's current value instead of resetting it to the default.
    if (f.KeepWhenMissing && !a.Find(name)) continue;
    switch (f.Kind) {
      case fkBoolean: object.*f.Boolean = a.ReadBoolean(name, f.DefaultNumber != 0); break;
      case fkInteger: object.*f.Integer = a.ReadInteger(name, static_cast<int>(f.DefaultNumber)); break;
      case fkInt64: object.*f.Int64 = a.ReadInt64(name, f.DefaultNumber); break;
      case fkFloat: object.*f.Float = a.ReadFloat(name, f.DefaultFloat); break;
      case fkWideString: object.*f.Wide = a.ReadString(name, f.DefaultText); break;
      case fkUtf8String: object.*f.Utf8 = WideToUtf8(a.ReadString(name, f.DefaultText)); break;
      case fkEnum: {
        const int def = static_cast<int>(f.DefaultNumber);
        int value = f.EnumType ? a.ReadEnum(name, def, f.EnumType) : a.ReadInteger(name, def);
        // With three identifiers 0 to 2 pass, while -1 or 3 becomes the default. Without an
        // EnumType there is no range to test and the number is taken as read.
        if (f.EnumType && (value < 0 || value >= GsEnumIdentifierCount(f.EnumType))) value = def;
        f.SetOrdinal(object, value);
        break;
      }
      case fkFlag: f.SetOrdinal(object, a.ReadBoolean(name, f.DefaultNumber != 0) ? 1 : 0); break;
      case fkDateTime: object.*f.Float = a.ReadDateTime(name, f.DefaultFloat); break;
      case fkWideChar: object.*f.Char = a.ReadWideChar(name, static_cast<WideChar>(f.DefaultNumber)); break;
      case fkAnsiString: object.*f.Utf8 = WideToAnsiCP(a.ReadString(name, f.DefaultText), kCpAcp); break;
      case fkAnsiChar: object.*f.AnsiCh = a.ReadChar(name, static_cast<char>(f.DefaultNumber)); break;
      case fkHook:
        if (f.Hooks->Read) f.Hooks->Read(object, a);
        break;
    }
  }
}

}  // namespace

void GsWriteFields(const TGsObject& object, TGsXmlAttributes& attributes) {
  WriteTable(object.GetFieldTable(), object, attributes);
}

void GsReadFields(TGsObject& object, const TGsXmlAttributes& attributes) {
  ReadTable(object.GetFieldTable(), object, attributes);
}

TGsXmlObject::~TGsXmlObject() = default;

void TGsXmlObject::WriteToXml(TGsXmlFile& file, const WideString& tagName) const {
  if (GetTagKind() == xkNone) return;
  const WideString name = tagName.empty() ? GetTagName() : tagName;
  TGsXmlAttributes attributes;
  WriteBaseAttributes(attributes);
  WriteAttributes(attributes);
  // Returns before WriteChildren, so children of an xkEmpty object are not written.
  if (GetTagKind() == xkEmpty) {
    file.WriteEmptyTag(name, &attributes);
    return;
  }
  // The line break flag must agree with the one given to WriteEndTag below.
  file.WriteStartTag(name, &attributes, GetTagKind() == xkBlock);
  WriteChildren(file);
  if (GetTagKind() == xkBlock) {
    file.WriteEndTag(true);
  } else {
    file.WriteEndTag(false);
  }
}

// Accepting null lets LoadFromChildTag pass on a failed search unchecked.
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
  // For three strings, a count of 5 writes three and 2 writes the first two; 0, or a negative
  // count other than -1, writes nothing, not even the group element.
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
  // Cleared only once the group is found; a group without usable folders therefore empties the
  // list.
  list.clear();
  for (int i = 0; i < group->ChildCount(); ++i) {
    AnsiString folder = WideToAnsiCP(group->GetChild(i)->Value, kCpAcp);
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so an
    // unreachable folder is just skipped.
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
  // Cleared before the search, unlike in ReadDirectoryList: WriteWideStringList writes no group
  // for an empty list, so a missing group must read back as empty.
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
  // The element is written even when both attributes equal their defaults.
  file.WriteEmptyTag(tagName, &attributes);
}

}  // namespace gs
