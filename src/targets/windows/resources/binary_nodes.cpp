/*
 * Turns single Windows resources into rows of translatable values and, in a build, back into
 * resources. Load records the kind and identity of a resource and then calls the Process of the
 * node's class, which parses the input, finds or makes rows by name and, when the stream is
 * writing, sends the rows' current values to the output. Message and version parsers reach the
 * rows through callbacks placed in a context, so the context must be filled before they run.
 * Pictures have rows of their own, and a resource without a parser becomes one binary row.
 */
#include "targets/windows/resources/binary_nodes.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "foundation/picture.h"
#include "foundation/xml_object.h"
#include "project/document/document.h"
#include "project/targets/targets.h"
#include "project/model/typed_links.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/windows/resources/message_tables.h"
#include "targets/windows/resources/picture_resources.h"
#include "targets/windows/resources/resource_variants.h"
#include "targets/windows/resources/string_tables.h"
#include "targets/windows/resources/version_info.h"

namespace gs {

namespace {

WideString DecimalName(std::uint32_t id) { return Format(u"%u", {id}); }

// The resource as it came, for a node that has nothing better to write.
void CopyInput(TWinBinaryStream& stream) {
  ByteSpan data = stream.Input().Data();
  stream.Output().Write(data.data(), data.size());
}

// The code page a build writes ANSI texts of the current language in.
std::uint32_t LanguageCodePage(const TGsProjectLanguage* language) {
  // Without a language the code page is 1252. A language whose own code page is 0 uses its default
  // one.
  if (!language) return 1252;
  std::uint32_t codePage = language->GetCodePage();
  return codePage ? codePage : language->GetDefaultCodePage();
}

}  // namespace

// ---------------------------------------------------------------------------
// TWinBinaryNode

const TGsFieldTable* TWinBinaryNode::GetFieldTable() const {
  // Written when not empty, as a text field with an empty default.
  static const TGsFieldHooks resName{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteString(u"resname", static_cast<const TWinBinaryNode&>(o).GetResName(), u"", true);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        static_cast<TWinBinaryNode&>(o).SetResName(a.ReadString(u"resname", u""));
      },
      [](TGsObject& t, const TGsObject& s) {
        static_cast<TWinBinaryNode&>(t).SetResName(static_cast<const TWinBinaryNode&>(s).GetResName());
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TWinBinaryNode&>(a).GetResName() == static_cast<const TWinBinaryNode&>(b).GetResName();
      },
      [](TGsObject& o) { static_cast<TWinBinaryNode&>(o).SetResName(WideString()); },
      [](TGsObject& o) { static_cast<TWinBinaryNode&>(o).SetResName(u"x\u00e9"); }};
  // resname goes through hooks because the name sits behind a pointer that may be null; the other
  // two fields bind straight to their members.
  static const TGsPersistentField fields[] = {
      GsEnumField<&TWinBinaryNode::kind_>(u"reskind", &ResourceKindType(), rkCustom),
      GsField(u"resid", &TWinBinaryNode::resId_, std::int64_t{0}),
      GsHookField(u"resname", &resName),
  };
  static const TGsFieldTable table{TCustomNode::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TWinBinaryNode::Load(TWinBinaryStream& stream) {
  kind_ = ResourceKindOfType(stream.ResType);
  resId_ = stream.ResId;
  // Identifier 0 means the resource is named by a text. Resource 101 keeps resId_ 101 and no name;
  // a resource called "LOGO" keeps 0 and the name. All three values are set before Process, so an
  // override can rely on them.
  SetResName(stream.ResId == 0 ? stream.GetResourceName() : WideString());
  Process(stream);
}

const WideString& TWinBinaryNode::GetResName() const {
  // One shared empty text lets the method return a reference when there is no name.
  static const WideString none;
  return resName_ ? *resName_ : none;
}

// An empty name frees the text, so "no name" has a single form, the null pointer.
void TWinBinaryNode::SetResName(const WideString& name) {
  if (name.empty())
    resName_.reset();
  else if (resName_)
    *resName_ = name;
  else
    resName_ = std::make_unique<WideString>(name);
}

// ---------------------------------------------------------------------------
// Messages and versions

void TWinBinaryMessageNode::Process(TWinBinaryStream& stream) {
  TTarget* target = GetTarget();
  TWinMessageContext context;
  if (target) {
    context.NativeCodePage = target->GetNativeCodePage();
    // Only a build switches to the language's code page; a scan stays with the native one. Without
    // a target the context keeps its defaults.
    context.OutputCodePage = stream.IsWriting() ? LanguageCodePage(stream.Language) : context.NativeCodePage;
  }
  // For a variant the text goes to an existing row as a translation and is returned unchanged, and
  // a message without a row is skipped. Otherwise the row is made or found, and the text returned
  // for it is what a build writes.
  if (stream.IsVariant()) {
    context.Text = [this, &stream](std::uint32_t id, const WideString& text) {
      if (auto* link = FindLinkOf<TStringLink>(DecimalName(id))) stream.OnVariantValue(*link, text);
      return text;
    };
  } else {
    context.Text = [this, &stream](std::uint32_t id, const WideString& native) {
      return VariantOutputText(stream, *AddStringLink(DecimalName(id), native));
    };
  }
  ByteReader input = ResourceDataReader(stream);
  ProcessMessageTable(input, context, stream.IsWriting(), stream.Output().Writer());
}

namespace {

// The table of a language among the keys: its own, else the first of its
// primary language; -1 for none.
int VersionTableOf(const std::vector<WideString>& keys, std::uint16_t languageId) {
  // The whole list is searched for an exact match before a related language is accepted. The low
  // ten bits of a Windows language identifier are the primary language: 0x0809 and 0x0409 both
  // give 0x009, so British English settles for a US English table when it has none of its own.
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (VersionKeyLanguage(keys[i]) == languageId) return static_cast<int>(i);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int language = VersionKeyLanguage(keys[i]);
    // A negative result must be ruled out before masking: -1 & 0x3FF is 0x3FF, which looks like a
    // language.
    if (language >= 0 && (language & 0x3FF) == (languageId & 0x3FF)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void TWinBinaryVersionNode::Process(TWinBinaryStream& stream) {
  // A version resource carries its languages as tables of one resource.
  if (stream.IsVariant()) return;
  // The resource is read twice. This first read, with a plain context, only collects the table
  // keys, because the real pass needs to know the native table's index beforehand.
  std::vector<WideString> keys;
  {
    ByteReader probe = ResourceDataReader(stream);
    TWinVersionContext plain;
    TWinVersionInfo tables(plain);
    tables.Read(probe);
    for (const TWinStringTable* t : tables.AllTables()) keys.push_back(t->Key);
  }
  TWinVersionContext context;
  TTarget* target = GetTarget();
  // When no table fits the native language, the -1 is raised to 0 and the first table serves as
  // the native one.
  if (target && !target->NativeLanguage().GetFullLocaleCode().empty())
    context.NativeTable = std::max(0, VersionTableOf(keys, static_cast<std::uint16_t>(
                                                               target->NativeLanguage().GetLcid() & 0xFFFF)));
  context.Text = [this, &stream](const WideString& key, const WideString& native) {
    return VariantOutputText(stream, *AddStringLink(key, native));
  };
  context.IsTranslated = [this](const WideString& key) {
    const TLink* link = FindLink(key);
    return link && link->IsTranslated();
  };
  // Without a stream language the context keeps its default language and code page.
  if (const TGsProjectLanguage* language = stream.Language) {
    context.LanguageId = VersionLanguageId(static_cast<std::uint16_t>(language->GetPrimaryLanguageId()));
    context.CodePage = static_cast<std::uint16_t>(LanguageCodePage(language));
  }
  ByteReader input = ResourceDataReader(stream);
  // A build ends here; taking over translations from the other tables belongs to the scan.
  if (stream.IsWriting()) {
    ProcessVersionInfo(input, context, true, stream.Output().Writer());
    return;
  }
  TWinVersionInfo info(context);
  info.Read(input);
  // The tables of the project's languages are those languages' translations.
  TDocument* doc = GetDocument();
  const std::vector<TWinStringTable*> tables = info.AllTables();
  for (int i = 0; doc && i < doc->LanguageCount(); ++i) {
    const TLanguage* language = doc->GetLanguage(i);
    if (!language) continue;
    // The index comes from the keys of the first read and is used on the tables of the second.
    // Both list the same resource in AllTables order, so the positions match.
    const int table = VersionTableOf(keys, static_cast<std::uint16_t>(language->GetLcid() & 0xFFFF));
    // The native table is skipped because its texts are the native values already. With a single
    // 0x0409 table as native, a project language 0x0809 also resolves to it and imports nothing.
    if (table < 0 || table == context.NativeTable || static_cast<std::size_t>(table) >= tables.size()) continue;
    for (const auto& s : tables[static_cast<std::size_t>(table)]->Strings)
      if (TLink* link = FindLink(s->Key)) ImportVariantValue(*link, i, s->Text);
  }
}

// ---------------------------------------------------------------------------
// Pictures

TPictureLink* TWinBinaryPictureNode::FindPictureLink(const WideString& name) const {
  return FindLinkOf<TPictureLink>(name);
}

// Makes a picture row for each image the group names and tells the group writer what to do with
// the entry: nullopt keeps it, image bytes replace it. The rows are named by the decimal
// identifier, so image 5 gets the row "5", the name the image folder later searches for.
void TWinBinaryPictureNode::ProcessGroup(TWinBinaryStream& stream, bool cursor) {
  const bool writing = stream.IsWriting();
  ByteReader input = ResourceDataReader(stream);
  ProcessResourceGroup(
      input, cursor, stream.Output().Writer(),
      [this, cursor, writing](std::uint16_t id) -> std::optional<std::vector<std::uint8_t>> {
        auto* link = dynamic_cast<TPictureLink*>(FindOrCreateLink(DecimalName(id), LinkClassOf<TPictureLink>()));
        if (!link) return std::nullopt;
        link->UpdateExclusion({});
        if (!writing) return std::nullopt;
        // Only a picture that replaces the original changes the entry; the
        // image folder writes that same picture as the image resource.
        const TGsPicture* shown = link->GetPicture();
        const TGsPicture* native = link->GetNativePicture();
        // The same pointer for both means the native picture itself is shown, so there is nothing
        // to replace and no need to compare.
        if (!shown || shown == native || IsEmptyPicture(*shown)) return std::nullopt;
        // A result of 0 is taken as no difference, so a copy equal to the native picture leaves
        // the entry alone too.
        if (native && native->IsEqual(*shown) == 0) return std::nullopt;
        ByteWriter image;
        if (cursor)
          WriteCursorAsResource(*shown, image, 0, 0);
        else
          WriteIconAsResource(*shown, image);
        return image.Take();
      });
}

void TWinBinaryBitmapNode::Process(TWinBinaryStream& stream) {
  auto* link = dynamic_cast<TPictureLink*>(FindOrCreateLink(u"Bitmap", LinkClassOf<TPictureLink>()));
  ByteReader input = ResourceDataReader(stream);
  TGsPicture picture;
  picture.LoadFromDib(input);
  // The native picture is set before the current one is asked for, since that may be the native
  // one.
  link->SetNative(picture);
  if (!stream.IsWriting()) return;
  const TGsPicture* shown = link->GetPicture();
  // A missing or empty picture falls back to the input bytes, so the bitmap is written in either
  // case.
  if (shown && !IsEmptyPicture(*shown))
    WriteBitmapAsDib(*shown, stream.Output().Writer());
  else
    CopyInput(stream);
}

// ---------------------------------------------------------------------------
// Custom resources

TBinaryLink* TWinBinaryCustomNode::GetItemLink() const { return FindLinkOf<TBinaryLink>(u"Item"); }

void TWinBinaryCustomNode::Process(TWinBinaryStream& stream) {
  auto* link = dynamic_cast<TBinaryLink*>(FindOrCreateLink(u"Item", LinkClassOf<TBinaryLink>()));
  ByteSpan data = stream.Input().Data();
  // The length is passed along, so zero bytes inside the resource do not cut the value short.
  link->SetNative(AnsiString(reinterpret_cast<const char*>(data.data()), data.size()));
  if (!stream.IsWriting()) return;
  // The row's value is written as it is. Unlike the bitmap, an empty value has no fallback to the
  // input and gives an empty resource.
  AnsiString value = link->GetValue();
  stream.Output().Write(value.data(), value.size());
}

}  // namespace gs
