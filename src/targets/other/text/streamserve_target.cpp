/*
 * Implements a source-code target whose scanner definition is fixed and whose own stored setting
 * is the language coding with its custom codes. SetDefaults and ReadFromTag both install the
 * definition after the base class has run, so it replaces whatever the base left there. The codes
 * travel through WriteChildren and ReadFromTag as a "languagecodes" element that is left out at
 * its default, and changes made through the setters mark the project modified.
 */
#include "targets/other/text/streamserve_target.h"

#include "foundation/file_utils.h"
#include "foundation/text_renderers.h"
#include "foundation/xml_document.h"
#include "project/targets/targets.h"
#include "targets/other/text/streamserve_strings.h"
#include "platform/exception.h"
#include "platform/resource_string.h"
#include "platform/unicode.h"

namespace gs {

namespace {
// The row of "StreamServe files" in the program's file-type table.
constexpr int kStreamServeFileType = 77;
}  // namespace

AnsiString TStreamServeLanguageCodes::FindCode(const AnsiString& language) const {
  // The first entry for a language wins. An empty result can also come from an entry whose code is
  // empty, because ReadFromTag requires only the language.
  for (const TStreamServeLanguageCode& code : Codes)
    if (code.Language == language) return code.Code;
  return {};
}

TSourceCode TStreamServeTarget::StreamServeSourceCode() {
  TSourceCode code;
  code.Language = sclCustom;
  // Texts are double-quoted; an apostrophe in the rest of a line is plain
  // text, and only line comments carry tags.
  code.CharChar = 0;
  code.StringChar = u'"';
  code.EscapeChar = 0;
  code.LineComment = u"//";
  // Clearing both marks removes any block comment the default TSourceCode may define, which leaves
  // "//" as the one comment form.
  code.StartComment.clear();
  code.EndComment.clear();
  return code;
}

// The qualified call spells out that this class's version runs; virtual dispatch inside a
// constructor does not reach a derived override.
TStreamServeTarget::TStreamServeTarget() { TStreamServeTarget::SetDefaults(); }

TStreamServeTarget::~TStreamServeTarget() = default;

void TStreamServeTarget::SetDefaults() {
  TSourceTarget::SetDefaults();
  SetSourceCode(StreamServeSourceCode());
  languageCodes_ = TStreamServeLanguageCodes();
}

void TStreamServeTarget::Assign(const TGsObject& source) {
  TSourceTarget::Assign(source);
  // Another kind of source target has no language codes, so the present ones stay.
  // SetLanguageCodes reports a modification only if the codes differ.
  if (const auto* other = dynamic_cast<const TStreamServeTarget*>(&source)) SetLanguageCodes(other->languageCodes_);
}

void TStreamServeTarget::WriteChildren(TGsXmlFile& file) const {
  // Both the coding and the list must be at their defaults for the element to be left out; a
  // coding of 1 without custom codes is still written.
  if (!(languageCodes_ == TStreamServeLanguageCodes())) {
    TGsXmlAttributes attributes;
    attributes.WriteInteger(u"coding", languageCodes_.Coding);
    file.WriteStartTag(u"languagecodes", &attributes);
    for (const TStreamServeLanguageCode& code : languageCodes_.Codes) {
      TGsXmlAttributes item;
      item.AddString(u"language", Utf8ToWide(code.Language));
      item.AddString(u"code", Utf8ToWide(code.Code));
      file.WriteEmptyTag(u"code", &item);
    }
    file.WriteEndTag();
  }
  // The source target's own children without its definition.
  TFilesTarget::WriteChildren(file);
}

void TStreamServeTarget::ReadFromTag(TGsXmlTag& tag) {
  TSourceTarget::ReadFromTag(tag);
  SetSourceCode(StreamServeSourceCode());
  // The reset must come before the lookup: a missing element stands for the defaults, and codes
  // from an earlier read must not remain.
  languageCodes_ = TStreamServeLanguageCodes();
  if (TGsXmlTag* list = tag.FindTag(u"languagecodes")) {
    const int coding = list->Attributes.ReadInteger(u"coding");
    // The range is checked on the int, before the narrowing to eight bits; otherwise 258 would
    // turn into the valid coding 2. Values outside 0 to 2 fall back to 0.
    languageCodes_.Coding = static_cast<std::uint8_t>(coding >= 0 && coding <= 2 ? coding : 0);
    for (int i = 0; i < list->ChildCount(); ++i) {
      TGsXmlTag* item = list->GetChild(i);
      if ((item->Kind != xnElement && item->Kind != xnEmptyElement) || item->Name != u"code") continue;
      TStreamServeLanguageCode code{WideToUtf8(item->Attributes.ReadString(u"language")),
                                    WideToUtf8(item->Attributes.ReadString(u"code"))};
      if (!code.Language.empty()) languageCodes_.Codes.push_back(std::move(code));
    }
  }
}

bool TStreamServeTarget::HasSameSettings(const TNode& other) const {
  const auto* target = dynamic_cast<const TStreamServeTarget*>(&other);
  return target && TSourceTarget::HasSameSettings(other) && languageCodes_ == target->languageCodes_;
}

const TBitmap* TStreamServeTarget::GetBitmap() const { return ProgramBitmap("StreamServe"); }

const TFileData& TStreamServeTarget::GetFileType(int index) const {
  // Index 0 is the only valid one, in step with the count of 1 that GetFileTypeCount returns.
  if (index != 0) throw Exception(WideString(u"No file type of index ") + Utf8ToWide(std::to_string(index)));
  return FileTypeTable[kStreamServeFileType];
}

WideString TStreamServeTarget::GetKindName() const { return LoadResString(SStreamServeFileKind); }

// Calls the TFilesTarget version directly, passing over TSourceTarget, so that no source-target
// handling of the name can replace the fixed definition.
void TStreamServeTarget::FileNameAssigned() { TFilesTarget::FileNameAssigned(); }

void TStreamServeTarget::SetOutputItems(TOutputItems items) {
  // Setting an equal value returns early so that the project is not marked modified without a
  // change.
  if (items == outputItems_) return;
  outputItems_ = items;
  Modified();
}

void TStreamServeTarget::SetLanguageCodes(const TStreamServeLanguageCodes& codes) {
  if (codes == languageCodes_) return;
  languageCodes_ = codes;
  Modified();
}

void RegisterStreamServeTarget() {
  // The static initializer runs once per process, so repeated calls do not register the class
  // again.
  static const bool once = [] {
    RegisterTarget<TStreamServeTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
