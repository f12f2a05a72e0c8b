/*
 * Reads translation units from an XLIFF stream and writes them element by element. Read hangs a
 * handler on the XML reader; a "file" element sets the languages that the "trans-unit" elements
 * after it inherit, and each unit is gathered into a TUnit and handed to OnUnit. Writing follows
 * the nesting of the format: BeginWrite opens the root, the Begin and End calls must pair up
 * inside it, and EndWrite closes the root and the file.
 */
#include "foundation/xliff_file.h"

#include <algorithm>

#include "foundation/tmx_file.h"
#include "platform/unicode.h"

namespace gs {

namespace {

constexpr const char16_t* kXliffVersions[] = {u"1.0", u"1.1"};
constexpr const char16_t* kNamespace11 = u"urn:oasis:names:tc:xliff:document:1.1";

// An entry's position is the dataType number that callers pass to BeginFile and BeginGroupWithId,
// so an entry put in the middle would change the meaning of every later number. Entry 0 is the
// empty name that stands for no type.
constexpr const char16_t* kDataTypes[TXliffFile::kDataTypeCount] = {
    u"",
    u"asp", u"c", u"cdf", u"cfm", u"cpp", u"csharp", u"cstring", u"csv", u"database", u"documentfooter",
    u"documentheader", u"filedialog", u"form", u"html", u"htmlbody", u"ini", u"interleaf", u"javaclass",
    u"javapropertyresourcebundle", u"javalistresourcebundle", u"javascript", u"jscript", u"layout", u"lisp",
    u"margin", u"menufile", u"messagefile", u"mif", u"mimetype", u"mo", u"msglib", u"pagefooter", u"pageheader",
    u"parameters", u"pascal", u"php", u"plaintext", u"po", u"report", u"resources", u"resx", u"rtf", u"sgml",
    u"sgmldtd", u"svg", u"vbscript", u"warning", u"winres", u"xhtml", u"xml", u"xmldtd", u"xsl", u"xul"};

// Readers of XLIFF may fold white space unless told otherwise: a text with
// white space at an end, a line break, a tab or a run of blanks says so.
bool SpaceMatters(const WideString& text) {
  if (text.empty()) return false;
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  if (space(text.front()) || space(text.back())) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\t' || c == u'\n' || c == u'\r') return true;
    // A single blank between words is harmless: "a b" gives false, "a  b" gives true.
    if (c == u' ' && i + 1 < text.size() && space(text[i + 1])) return true;
  }
  return false;
}

// A name without its namespace prefix.
std::u16string_view LocalName(std::u16string_view name) {
  const std::size_t colon = name.rfind(u':');
  return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

// The text of a source or target element: its text, that of "g" and "mrk"
// elements in it; the inline codes that stand for the original's markup
// are left out.
void AppendXliffText(const TGsXmlTag& tag, WideString& out) {
  // An element without child nodes has its text in its own Value; otherwise the text is spread
  // over child nodes, which are visited in document order.
  if (tag.ChildCount() == 0) {
    out += tag.SpacedValue();
    return;
  }
  for (int i = 0; i < tag.ChildCount(); ++i) {
    const TGsXmlTag& c = *tag.GetChild(i);
    if (c.Kind == xnText || c.Kind == xnWhiteSpace || c.Kind == xnCData) {
      out += c.SpacedValue();
    } else if (c.Kind == xnElement || c.Kind == xnEmptyElement) {
      const std::u16string_view name = LocalName(c.Name.View());
      // Any other element is passed over with all it contains, so text inside a "ph" does not
      // reach the result.
      if (name == u"g" || name == u"mrk") AppendXliffText(c, out);
    }
  }
}

// An empty tag stays an empty code, which Read takes to mean that no language was given.
AnsiString XliffLanguageCode(const WideString& tag) {
  return tag.empty() ? AnsiString() : TTmxFile::ReadLanguageCode(tag);
}

}  // namespace

void TXliffFile::Read(const std::string& fileName) {
  SourceLanguages.Clear();
  TargetLanguages.Clear();
  FoundNotes = FoundStates = false;
  // These outlive a single call of the handler: they carry the languages from a "file" element to
  // its units.
  AnsiString fileSource, fileTarget;
  // Joins notes with a line feed between them; an empty note adds no blank line.
  auto note = [](WideString& into, const WideString& text) {
    if (text.empty()) return;
    if (!into.empty()) into += u"\n";
    into += text;
  };
  Xml->OnTag = [&](TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action) {
    const std::u16string_view name = LocalName(tag.Name.View());
    if (name == u"file") {
      fileSource = XliffLanguageCode(tag.Attributes.ReadString(u"source-language"));
      fileTarget = XliffLanguageCode(tag.Attributes.ReadString(u"target-language"));
      if (!fileSource.empty()) SourceLanguages.AddCopy(*TGsProjectLanguage::CreateFromCode(fileSource), true);
      if (!fileTarget.empty()) TargetLanguages.AddCopy(*TGsProjectLanguage::CreateFromCode(fileTarget), true);
      return;  // its units are handed one by one
    }
    if (name != u"trans-unit") return;
    TGsXmlTag& element = *sender.CurrentTag();
    TUnit unit;
    const TGsXmlAttributes& a = element.Attributes;
    unit.Id = a.ReadString(u"id");
    unit.ResName = a.ReadString(u"resname");
    unit.ResType = a.ReadString(u"restype");
    unit.Approved = a.ReadString(u"approved") == u"yes";
    unit.SourceLanguage = fileSource;
    unit.TargetLanguage = fileTarget;
    for (int i = 0; i < element.ChildCount(); ++i) {
      const TGsXmlTag& child = *element.GetChild(i);
      if (child.Kind != xnElement && child.Kind != xnEmptyElement) continue;
      const std::u16string_view childName = LocalName(child.Name.View());
      if (childName == u"source") {
        AppendXliffText(child, unit.Source);
      } else if (childName == u"target") {
        unit.HasTarget = true;
        AppendXliffText(child, unit.Target);
        unit.State = child.Attributes.ReadString(u"state");
        // A language on the target itself wins over the one of the "file" element, but for this
        // unit alone.
        const AnsiString own = XliffLanguageCode(child.Attributes.GetLanguage());
        if (!own.empty()) unit.TargetLanguage = own;
      } else if (childName == u"note") {
        WideString text;
        AppendXliffText(child, text);
        note(child.Attributes.ReadString(u"annotates") == u"target" ? unit.TargetNote : unit.Note, text);
      }
    }
    FoundNotes = FoundNotes || !unit.Note.empty() || !unit.TargetNote.empty();
    FoundStates = FoundStates || !unit.State.empty();
    bool cancel = false;
    if (OnUnit) OnUnit(unit, sender.ReadPercent(), cancel);
    if (cancel) action = taStop;
  };
  // The handler holds references to locals of this function, so it must be taken off on every way
  // out, an exception from LoadFromFile included.
  struct TRestore {
    TGsXmlFile& xml;
    ~TRestore() { xml.OnTag = nullptr; }
  } restore{*Xml};
  Xml->LoadFromFile(fileName);
}

TXliffFile::TXliffFile() = default;
TXliffFile::~TXliffFile() = default;

const char16_t* TXliffFile::VersionText(int version) { return kXliffVersions[std::clamp(version, 0, 1)]; }

const char16_t* TXliffFile::DataTypeName(int index) {
  return index >= 0 && index < kDataTypeCount ? kDataTypes[index] : u"";
}

int TXliffFile::DataTypeIndex(std::u16string_view name) {
  // The search starts at 1 because 0 is the answer for an unknown name; "asp" gives 1.
  for (int i = 1; i < kDataTypeCount; ++i)
    if (name == kDataTypes[i]) return i;
  return 0;
}

// The encoding is set before the file is begun, and the document type is written before the root
// element, where XML requires it. The "xliff" element stays open for the calls that follow.
void TXliffFile::BeginWrite(const std::string& fileName, int version, TGsTextFileFormat format) {
  version = std::clamp(version, 0, 1);
  Xml->SetEncoding(format);
  Xml->BeginWrite(fileName);
  if (version == 0)
    Xml->WriteDocType(
        u"xliff PUBLIC \"-//XLIFF//DTD XLIFF//EN\" \"http://www.oasis-open.org/committees/xliff/documents/xliff.dtd\"");
  TGsXmlAttributes a;
  a.AddString(u"version", kXliffVersions[version]);
  if (version == 1) a.AddString(u"xmlns", kNamespace11);
  Xml->WriteStartTag(u"xliff", &a);
}

// Closes one element at most, the root: each file, body and group must have been ended by the
// caller before.
void TXliffFile::EndWrite() {
  if (Xml->Depth() > 0) Xml->WriteEndTag();
  Xml->EndWrite();
}

void TXliffFile::BeginFile(const WideString& sourceFile, int dataType, const WideString& sourceLanguage,
                           const WideString& targetLanguage) {
  TGsXmlAttributes a;
  a.WriteString(u"original", sourceFile);
  a.WriteString(u"datatype", DataTypeName(dataType));
  a.WriteString(u"source-language", sourceLanguage);
  a.WriteString(u"target-language", targetLanguage);
  Xml->WriteStartTag(u"file", &a);
}

void TXliffFile::BeginGroupWithId(const WideString& id, int dataType) {
  TGsXmlAttributes a;
  a.WriteString(u"id", id);
  a.WriteString(u"datatype", DataTypeName(dataType));
  Xml->WriteStartTag(u"group", &a);
}

// Writes the children in the order source, target, note. An empty target is written when
// kWriteEmptyTarget is set, and a note needs both a text and kWriteNotes.
void TXliffFile::WriteTransUnit(const WideString& id, const WideString& source, const WideString& note,
                                const WideString& target) {
  TGsXmlAttributes a;
  a.WriteString(u"id", id);
  Xml->WriteStartTag(u"trans-unit", &a);
  // Adds xml:space="preserve" just to the elements whose text would suffer from folding, which
  // keeps the others short.
  auto element = [&](const char16_t* name, const WideString& text) {
    if (!SpaceMatters(text)) {
      Xml->WriteTextElement(name, text);
      return;
    }
    TGsXmlAttributes preserve;
    preserve.AddString(u"xml:space", u"preserve");
    Xml->WriteTextElementWithAttributes(name, text, &preserve);
  };
  element(u"source", source);
  if (!target.empty() || (Options & kWriteEmptyTarget)) element(u"target", target);
  if (!note.empty() && (Options & kWriteNotes)) element(u"note", note);
  Xml->WriteEndTag();
}

}  // namespace gs
