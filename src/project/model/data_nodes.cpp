/*
 * Stores named strings as links of a data node and describes the formats in which data can be
 * held. A caller fills a node through AddString and exports it with WriteXliff; the file name is
 * saved through the field table. The format classes write their kind as an attribute, from which
 * ReadKind recovers it, and add their own settings: the text format an encoding, the source format
 * a TSourceCode object.
 */
#include "project/model/data_nodes.h"

#include <map>
#include <mutex>

#include "foundation/resources/embedded_resources.h"
#include "foundation/text_renderers.h"
#include "foundation/xliff_file.h"
#include "project/model/links.h"
#include "project/targets/project_target_strings.h"
#include "project/model/rows.h"
#include "platform/unicode.h"

namespace gs {

namespace {

const TGsTypeInfo kTextFileFormatType{
    u"TGsTextFileFormat", TGsTypeInfo::kEnumeration, {u"tffAnsi", u"tffUtf8", u"tffUtf16Le", u"tffUtf16Be"}};

}  // namespace

// ---------------------------------------------------------------------------
// TDataNode

TDataNode::TDataNode() = default;

// Releases the links while this part of the object still exists, before the base destructors run.
TDataNode::~TDataNode() { FreeLinks(); }

// Extends TNode's table by one field. Both statics must live on, because the table points to the
// array and callers get a pointer to the table.
const TGsFieldTable* TDataNode::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsUses(GsUtf8Field(u"filename", &TDataNode::fileName_), 0),
  };
  static const TGsFieldTable table{TNode::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TDataNode::SetFileName(const std::string& fileName) {
  if (fileName == fileName_) return;
  fileName_ = fileName;
  Modified();
}

TStringLink* TDataNode::GetStringLink(int index) const { return &GsCast<TStringLink>(*GetLink(index)); }

// Walks the links and compares names exactly, whereas FindLink follows the item's case rule. Null
// also results when the name belongs to a link of another class.
TStringLink* TDataNode::FindStringLink(std::u16string_view name) const {
  for (int i = 0; i < LinkCount(); ++i) {
    TLink* link = GetLink(i);
    if (link->GetName() == name) return dynamic_cast<TStringLink*>(link);
  }
  return nullptr;
}

// Adding an existing name replaces its native text and creates no second link.
TStringLink* TDataNode::AddString(const WideString& name, const WideString& native) {
  TStringLink* link = FindStringLink(name);
  if (!link) {
    auto created = std::make_unique<TStringLink>();
    created->SetName(name);
    link = created.get();
    link->SetItem(this, std::move(created));
  }
  link->SetName(name);
  link->SetNative(native);
  return link;
}

// Takes string links only; empty ones are written too, unlike in WriteXliffUnit.
void TDataNode::WriteXliff(TXliffFile& file) const {
  for (int i = 0; i < LinkCount(); ++i) {
    const auto* link = dynamic_cast<const TStringLink*>(GetLink(i));
    if (!link) continue;
    const TRow* row = link->GetRow();
    file.WriteTransUnit(link->GetName(), link->GetNative(), row ? row->GetComment() : WideString(),
                        link->GetDisplayText());
  }
}

// ---------------------------------------------------------------------------
// Data formats

const TGsTypeInfo DataFormatKindType{
    u"TDataFormatKind", TGsTypeInfo::kEnumeration, {u"dfkPlain", u"dfkImage", u"dfkText", u"dfkSource"}};

TDataFormat::TDataFormat() = default;
TDataFormat::~TDataFormat() = default;

void TDataFormat::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteEnum(u"datatype", GetKind(), &DataFormatKindType, 0, false);
}

WideString TDataFormat::GetKindName(TDataFormatKind kind) {
  switch (kind) {
    case dfkPlain: return LoadResString(SDataFormatBinary);
    case dfkImage: return LoadResString(SDataFormatImage);
    case dfkText: return LoadResString(SDataFormatText);
    case dfkSource: return LoadResString(SDataFormatSource);
  }
  // Reached only by a value outside the four kinds.
  return {};
}

// Needs just the attributes, so the kind can be read before a format object is chosen. Without the
// attribute it is dfkPlain.
TDataFormatKind TDataFormat::ReadKind(const TGsXmlAttributes& attributes) {
  return static_cast<TDataFormatKind>(attributes.ReadEnum(u"datatype", dfkPlain, &DataFormatKindType));
}

const TBitmap* TTextDataFormat::GetBitmap() const { return DataFormatBitmap("Key"); }

void TTextDataFormat::WriteAttributes(TGsXmlAttributes& attributes) const {
  TDataFormat::WriteAttributes(attributes);
  attributes.WriteEnum(u"format", Format, &kTextFileFormatType, 0, false);
}

void TTextDataFormat::ReadAttributes(const TGsXmlAttributes& attributes) {
  TDataFormat::ReadAttributes(attributes);
  Format = static_cast<TGsTextFileFormat>(attributes.ReadEnum(u"format", tffAnsi, &kTextFileFormatType));
}

void TTextDataFormat::Assign(const TGsObject& source) { Format = GsCast<TTextDataFormat>(source).Format; }

bool TTextDataFormat::IsEqual(const TGsObject& other) const {
  // Another class gives null here and so counts as unequal.
  const auto* o = dynamic_cast<const TTextDataFormat*>(&other);
  return o && o->Format == Format;
}

// Created with the object, so Assign and IsEqual use sourceCode_ without a null check.
TSourceDataFormat::TSourceDataFormat() : sourceCode_(std::make_unique<TSourceCode>()) {}
TSourceDataFormat::~TSourceDataFormat() = default;

const TBitmap* TSourceDataFormat::GetBitmap() const { return DataFormatBitmap("Key"); }

void TSourceDataFormat::Assign(const TGsObject& source) {
  sourceCode_->Assign(GsCast<TSourceDataFormat>(source).SourceCode());
}

bool TSourceDataFormat::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TSourceDataFormat*>(&other);
  return o && sourceCode_->IsEqual(o->SourceCode());
}

// A string_view need not end in a zero, so it is copied before c_str. The copy lives only until
// the call returns.
const TBitmap* DataFormatBitmap(std::string_view name) { return ProgramBitmap(std::string(name).c_str()); }

}  // namespace gs
