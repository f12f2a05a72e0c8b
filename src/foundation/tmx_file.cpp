/*
 * Reads and writes TMX translation-memory files on top of the XML reader and writer. Read loads a
 * file, during which HandleTag takes the settings from the tmx and header tags and splits each tu
 * into source and target pairs for OnUnit. TuvLanguage turns language tags into locale codes with
 * ReadLanguageCode and gathers them in Languages; FormatLanguageCode goes the other way for
 * writing. A writer calls BeginWrite, then BeginTu, the tuv methods and EndTu for a unit, and
 * EndWrite last. Version, set by BeginWrite, also decides how BeginTuv names the language
 * attribute.
 */
#include "foundation/tmx_file.h"

#include <algorithm>
#include <cctype>

#include "foundation/language_tables.h"
#include "foundation/xml_strings.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"

namespace gs {

namespace {

constexpr const char16_t* kTmxVersions[] = {u"1.0", u"1.1", u"1.2", u"1.3", u"1.4"};
constexpr const char16_t* kSegTypes[] = {u"block", u"paragraph", u"sentence", u"phrase"};

bool AllOf(const std::string& s, int (*pred)(int)) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

// The text of the last "seg" child, inline codes left out.
WideString SegText(TGsXmlTag& tuv) {
  TGsXmlTag* seg = nullptr;
  for (int i = 0; i < tuv.ChildCount(); ++i)
    if (tuv.GetChild(i)->Name == u"seg") seg = tuv.GetChild(i);
  WideString text;
  if (seg) AppendTmxSegmentText(*seg, text);
  return text;
}

// Gives the first prop of that type. A missing prop and an empty one look the same to the caller.
WideString PropText(TGsXmlTag& parent, std::u16string_view type) {
  for (int i = 0; i < parent.ChildCount(); ++i) {
    TGsXmlTag* c = parent.GetChild(i);
    if (c->Name == u"prop" && c->Attributes.ReadString(u"type") == type) return c->Value;
  }
  return WideString();
}

WideString FirstNote(TGsXmlTag& parent) {
  TGsXmlTag* note = parent.FindTag(u"note", -1);
  return note ? note->Value.Str() : WideString();
}

}  // namespace

// Inline codes of a segment hold native markup, not text.
static bool IsInlineCode(const WideString& name) {
  return name == u"bpt" || name == u"ept" || name == u"it" || name == u"ph" || name == u"ut";
}

void AppendTmxSegmentText(const TGsXmlTag& tag, WideString& out) {
  if (tag.ChildCount() == 0) {
    out += tag.SpacedValue();
    return;
  }
  // Collects text in document order and enters elements that are not inline codes. The text "Press
  // ", a ph and a hi holding "OK" give "Press OK". A skipped code is not entered, so text nested
  // inside it is left out too.
  for (int i = 0; i < tag.ChildCount(); ++i) {
    const TGsXmlTag& c = *tag.GetChild(i);
    if (c.Kind == xnText || c.Kind == xnWhiteSpace || c.Kind == xnCData)
      out += c.SpacedValue();
    else if ((c.Kind == xnElement || c.Kind == xnEmptyElement) && !IsInlineCode(c.Name))
      AppendTmxSegmentText(c, out);
  }
}

const char16_t* TTmxFile::VersionText(int version) { return kTmxVersions[std::clamp(version, 0, 4)]; }
const char16_t* TTmxFile::SegTypeText(int segType) { return kSegTypes[std::clamp(segType, 0, 3)]; }

TTmxFile::TTmxFile() {
  // The handler holds this object's address, so the object must stay in place while Xml can call
  // it.
  Xml->OnTag = [this](TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action) { HandleTag(sender, tag, action); };
}

TTmxFile::~TTmxFile() = default;

// Tags follow the language tag grammar: language, up to three extended
// language subtags, script, region, variants. A script the tag names is kept
// in the code even where it is the region's usual one, and a script the
// table does not know is kept by its code ("ber.Tfng"), so a tag read and
// written again is the same tag.
AnsiString TTmxFile::ReadLanguageCode(std::u16string_view tag) {
  std::string text = WideToUtf8(tag);
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == '-' || c == '_') {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  // The last part has no separator after it. Pushing it here also ensures that parts[0] exists,
  // even for an empty tag.
  parts.push_back(part);
  const std::string language = AsciiLowerCase(parts[0]);
  std::string country, variant, scriptCode;
  TGsScriptIndex script = 0;
  // Variants are joined with hyphens, not underscores, because FormatLanguageCode splits the
  // language, country and variant fields at underscores.
  auto addVariant = [&](const std::string& p) { variant += (variant.empty() ? "" : "-") + AsciiUpperCase(p); };
  std::size_t i = 1;
  // Extended language subtags ("zh-yue") stand before the region.
  for (int n = 0; n < 3 && i < parts.size() && parts[i].size() == 3 && AllOf(parts[i], isalpha); ++n, ++i)
    addVariant(parts[i]);
  if (i < parts.size() && parts[i].size() == 4 && AllOf(parts[i], isalpha)) {
    const std::string title = AsciiUpperCase(parts[i].substr(0, 1)) + AsciiLowerCase(parts[i].substr(1));
    // Index 0 stands for no known script, so the search starts at 1. "latn" is compared as "Latn";
    // a code without a match goes into scriptCode instead.
    for (int s = 1; s < kScriptCount; ++s)
      if (title == GetScriptIsoCode(static_cast<TGsScriptIndex>(s))) script = static_cast<TGsScriptIndex>(s);
    if (script == 0) scriptCode = title;
    ++i;
  }
  if (i < parts.size() && ((parts[i].size() == 2 && AllOf(parts[i], isalpha)) ||
                           (parts[i].size() == 3 && AllOf(parts[i], isdigit)))) {
    country = AsciiUpperCase(parts[i]);
    ++i;
  }
  // Parts that did not fit an earlier place are kept as variants. Empty parts, left by doubled
  // separators, are dropped.
  for (; i < parts.size(); ++i)
    if (!parts[i].empty()) addVariant(parts[i]);
  if (script != 0) {
    AnsiString code = JoinLocaleCode(language, country, variant, "_");
    if (!code.empty()) code += "." + GetScriptName(script);
    return code;
  }
  AnsiString code = MakeLocaleCode(language, country, variant, DefaultScript(language, country, variant));
  if (!scriptCode.empty() && !code.empty()) code += "." + scriptCode;
  return code;
}

WideString TTmxFile::FormatLanguageCode(const AnsiString& localeCode) const {
  AnsiString code = localeCode;
  std::string scriptTag;
  const std::size_t dot = code.find('.');
  // The part after the dot is a script. It becomes its ISO code if the table has it, or is used
  // directly if it is four letters; otherwise the tag gets no script.
  if (dot != std::string::npos) {
    const std::string scriptCode = AsciiLowerCase(code.substr(dot + 1));
    code.erase(dot);
    for (int s = 1; s < kScriptCount; ++s)
      if (AsciiLowerCase(GetScriptData(static_cast<TGsScriptIndex>(s)).Code) == scriptCode)
        scriptTag = GetScriptIsoCode(static_cast<TGsScriptIndex>(s));
    // A script the table does not know is its own code.
    if (scriptTag.empty() && scriptCode.size() == 4 && AllOf(scriptCode, isalpha))
      scriptTag = AsciiUpperCase(scriptCode.substr(0, 1)) + scriptCode.substr(1);
  }
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Splits at the first two underscores, so a further one stays inside the variant.
  for (int k = 0; k < 2; ++k) {
    std::size_t us = code.find('_', start);
    if (us == std::string::npos) break;
    fields.push_back(code.substr(start, us - start));
    start = us + 1;
  }
  fields.push_back(code.substr(start));
  std::string language = fields[0];
  std::string country = fields.size() > 1 ? fields[1] : std::string();
  std::string variant = fields.size() > 2 ? fields[2] : std::string();
  // Leading three-letter parts of the variant are extended language subtags.
  std::string extlang;
  // Undoes what ReadLanguageCode did with extended subtags: "zh_HK_YUE" has the variant "YUE",
  // which moves to extlang and gives "zh-yue-HK" in the default case style. "POSIX" stays a
  // variant because its fourth character is not a hyphen.
  while (variant.size() >= 3 && AllOf(variant.substr(0, 3), isalpha) && (variant.size() == 3 || variant[3] == '-')) {
    extlang += "-" + AsciiLowerCase(variant.substr(0, 3));
    variant.erase(0, variant.size() == 3 ? 3 : 4);
  }
  switch (LanguageCodeCase) {
    case 1:
      language = AsciiLowerCase(language);
      country = AsciiLowerCase(country);
      scriptTag = AsciiLowerCase(scriptTag);
      variant = AsciiLowerCase(variant);
      break;
    case 2:
      language = AsciiUpperCase(language);
      extlang = AsciiUpperCase(extlang);
      country = AsciiUpperCase(country);
      scriptTag = AsciiUpperCase(scriptTag);
      variant = AsciiUpperCase(variant);
      break;
    default:
      language = AsciiLowerCase(language);
      country = AsciiUpperCase(country);
  }
  // The order must match the one ReadLanguageCode expects: language, extended subtags, script,
  // region, variants.
  std::string tag = language + extlang;
  if (!scriptTag.empty()) tag += "-" + scriptTag;
  if (!country.empty()) tag += "-" + country;
  if (!variant.empty()) tag += "-" + variant;
  return Utf8ToWide(tag);
}

AnsiString TTmxFile::TuvLanguage(TGsXmlTag& tuv) {
  const TGsXmlAttribute* a = tuv.Attributes.Find(u"xml:lang");
  if (!a) a = tuv.Attributes.Find(u"lang");
  const std::u16string_view spelling = a ? std::u16string_view(a->Value) : std::u16string_view();
  // A list changed from outside since the spellings were noted may have
  // lost their languages.
  if (seenLanguagesCount_ != Languages.Count()) seenLanguages_.clear();
  for (const auto& [seen, code] : seenLanguages_)
    if (seen == spelling) return code;
  AnsiString code = ReadLanguageCode(spelling);
  if (Languages.IndexOfCode(code, true) < 0) Languages.AddCode(code);
  constexpr std::size_t kMostSpellings = 64;
  // The spelling is copied because the view points into the tag's attribute. Once the list is
  // full, further spellings are converted again each time, with the same result but more work.
  if (seenLanguages_.size() < kMostSpellings) seenLanguages_.emplace_back(WideString(spelling), code);
  // Taken after AddCode; otherwise the language added above would look like an outside change and
  // clear the list on the next call.
  seenLanguagesCount_ = Languages.Count();
  return code;
}

void TTmxFile::Read(const std::string& fileName) {
  Found = 0;
  seenLanguages_.clear();
  Xml->LoadFromFile(fileName);
  // Called after loading, when the languages of the units read are in the list. An exception from
  // the load skips it.
  if (OnLanguages) OnLanguages(Languages);
}

void TTmxFile::HandleTag(TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action) {
  if (tag.Name == u"tmx") {
    const WideString v = tag.Attributes.ReadString(u"version");
    // An unknown or missing version counts as 1.4, and an unknown segtype below as sentence.
    Version = 4;
    for (int i = 0; i < 5; ++i)
      if (v == kTmxVersions[i]) Version = i;
    return;
  }
  if (tag.Name == u"header") {
    const TGsXmlAttributes& a = tag.Attributes;
    CreationTool = a.ReadString(u"creationtool");
    CreationToolVersion = a.ReadString(u"creationtoolversion");
    DataType = a.ReadString(u"datatype", u"unknown");
    const WideString seg = a.ReadString(u"segtype");
    SegType = 2;
    for (int i = 0; i < 4; ++i)
      if (seg == kSegTypes[i]) SegType = i;
    // Both languages are kept as the file spells them, whereas BeginWrite takes locale codes and
    // formats them.
    AdminLang = WideToUtf8(a.ReadString(u"adminlang"));
    SrcLang = WideToUtf8(a.ReadString(u"srclang"));
    OTmf = a.ReadString(u"o-tmf");
    return;
  }
  if (tag.Name != u"tu") return;
  TGsXmlTag& tu = *sender.CurrentTag();
  WideString sourceText, context, note, status;
  AnsiString sourceCode;
  // The source is looked up ahead of the main loop because its tuv may stand after the targets. If
  // none matches, or its text is empty, the main loop takes the first tuv as the source.
  if (!SourceLanguage.empty()) {
    for (int i = 0; i < tu.ChildCount(); ++i) {
      TGsXmlTag* c = tu.GetChild(i);
      if (c->Name == u"tuv" && TuvLanguage(*c) == SourceLanguage) {
        sourceText = SegText(*c);
        sourceCode = SourceLanguage;
        break;
      }
    }
  }
  if (TGsXmlTag* n = tu.FindTag(u"note", -1)) {
    note = n->Value;
    Found |= kFoundNote;
  }
  const int percent = sender.ReadPercent();
  bool cancel = false;
  bool firstTuv = true;
  // Props count from where they stand: a context or status that follows a tuv is not part of that
  // tuv's report.
  for (int i = 0; i < tu.ChildCount() && !cancel; ++i) {
    TGsXmlTag& c = *tu.GetChild(i);
    if (c.Name == u"prop") {
      const WideString type = c.Attributes.ReadString(u"type");
      if (type == u"context") {
        context = c.Value;
        Found |= kFoundContext;
      } else if (type == u"status") {
        status = c.Value;
        Found |= kFoundStatus;
      }
    } else if (c.Name == u"tuv") {
      const WideString targetNote = FirstNote(c);
      const AnsiString code = TuvLanguage(c);
      const WideString text = SegText(c);
      const WideString targetStatus = PropText(c, u"status");
      // With no SourceLanguage, texts in en, de and fr give two reports, en with de and en with
      // fr. With SourceLanguage fr and a non-empty fr text, they are fr with en and fr with de,
      // and the source's own tuv is passed over.
      if (!sourceText.empty() || !firstTuv) {
        if (code != SourceLanguage && OnUnit)
          OnUnit(sourceText, sourceCode, text, code, context, note, status, targetNote, targetStatus, percent,
                 cancel);
      } else {
        sourceText = text;
        sourceCode = code;
        // Reports the source as its own target, so that a unit's context reaches the handler even
        // when the unit has no other language.
        if (ReportSourceWithContext && !context.empty() && OnUnit)
          OnUnit(sourceText, sourceCode, sourceText, sourceCode, context, note, status, targetNote, targetStatus,
                 percent, cancel);
      }
      firstTuv = false;
    }
  }
  // A handler that sets cancel ends the loop over this unit, and taStop passes the request on to
  // the reader.
  if (cancel) action = taStop;
}

void TTmxFile::BeginWrite(const std::string& fileName, const WideString& creationTool, int major, int minor,
                          int build, const WideString& dataType, int segType, const AnsiString& adminLang,
                          const AnsiString& srcLang, const WideString& oTmf, int version, int docTypeKind) {
  Version = std::clamp(version, 0, 4);
  Xml->BeginWrite(fileName);
  // Characters 0 and 2 are the digits around the dot, so "1.4" gives "tmx14.dtd".
  const WideString dtd = WideString(u"tmx") + kTmxVersions[Version][0] + kTmxVersions[Version][2] + u".dtd";
  if (docTypeKind == 1)
    Xml->WriteDocType(u"tmx SYSTEM \"" + dtd + u"\"");
  else if (docTypeKind == 2)
    Xml->WriteDocType(u"tmx SYSTEM \"http://www.lisa.org/tmx/" + dtd + u"\"");
  TGsXmlAttributes tmx;
  tmx.AddString(u"version", kTmxVersions[Version]);
  Xml->WriteStartTag(u"tmx", &tmx);
  WideString toolVersion;
  // Without a positive major number the version stays empty. A negative minor or build is left
  // out: 2, 1 and -1 give "2.1".
  if (major > 0) {
    toolVersion = Utf8ToWide(std::to_string(major));
    if (minor >= 0) toolVersion += u"." + Utf8ToWide(std::to_string(minor));
    if (build >= 0) toolVersion += u"." + Utf8ToWide(std::to_string(build));
  }
  TGsXmlAttributes header;
  header.AddString(u"creationtool", creationTool);
  header.AddString(u"creationtoolversion", toolVersion);
  header.AddString(u"datatype", dataType);
  header.AddString(u"segtype", SegTypeText(segType));
  header.AddString(u"adminlang", FormatLanguageCode(adminLang));
  header.AddString(u"srclang", FormatLanguageCode(srcLang));
  header.AddString(u"o-tmf", oTmf);
  Xml->WriteStartTag(u"header", &header, false);
  Xml->WriteEndTag(false);
  // The header is already closed, but tmx and body stay open for the units until EndWrite closes
  // them.
  Xml->WriteStartTag(u"body");
}

void TTmxFile::BeginTu(const WideString& note) {
  Xml->WriteStartTag(u"tu");
  if (!note.empty()) Xml->WriteTextElement(u"note", note);
}

// The prop goes into the element open at the time: after BeginTu it describes the unit, after
// BeginTuv that one language. Write a unit's context before its first tuv, or HandleTag will not
// pass it on with that tuv.
void TTmxFile::WriteProp(const WideString& type, const WideString& value) {
  TGsXmlAttributes a;
  a.AddString(u"type", type);
  Xml->WriteTextElementWithAttributes(u"prop", value, &a);
}

void TTmxFile::BeginTuv(const AnsiString& language, const WideString& note) {
  TGsXmlAttributes a;
  // Index 2 is version 1.2; later versions use xml:lang. TuvLanguage accepts both names.
  a.AddString(Version <= 2 ? u"lang" : u"xml:lang", FormatLanguageCode(language));
  Xml->WriteStartTag(u"tuv", &a);
  if (!note.empty()) Xml->WriteTextElement(u"note", note);
}

void TTmxFile::WriteSeg(const WideString& text) { Xml->WriteTextElement(u"seg", text); }
// The end tag carries no name, so calls must nest: EndTuv before EndTu, and EndTu before EndWrite.
void TTmxFile::EndTuv() { Xml->WriteEndTag(); }
void TTmxFile::EndTu() { Xml->WriteEndTag(); }

void TTmxFile::WriteTuv(const AnsiString& language, const WideString& text) {
  BeginTuv(language);
  WriteSeg(text);
  EndTuv();
}

void TTmxFile::EndWrite() {
  Xml->WriteEndTag();  // body
  Xml->WriteEndTag();  // tmx
  Xml->EndWrite();
}

bool TTmxFile::CancelWrite() { return Xml->CancelWrite(); }

}  // namespace gs
