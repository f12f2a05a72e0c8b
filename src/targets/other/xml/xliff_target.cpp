/*
 * Reads XLIFF files into project nodes and rows, and writes localized copies of them.
 * TXliffTarget::Process loads the file into an XML tree and hands its "file" elements to file
 * nodes, which pass their groups down through the virtual ProcessGroup. A scan and a build take
 * the same path: nodes, rows and components are found or made by name, and then ProcessTarget
 * either imports the unit's target or writes the translation into the tree. TXliffWalk carries the
 * mode and language down; the file node works on its own copy, because the target language belongs
 * to one "file" element. The tree is saved only after the whole walk.
 */
#include "targets/other/xml/xliff_target.h"

#include <cstring>

#include "foundation/code_pages.h"
#include "foundation/file_utils.h"
#include "foundation/locales.h"
#include "foundation/xliff_file.h"
#include "formmodel/graph/menu_model.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/targets/localized_file.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/unicode.h"
#include "targets/other/xml/xliff_options.h"
#include "targets/other/xml/xliff_strings.h"
#include "targets/other/text/locale_tags.h"
#include "project/options/options.h"

namespace gs {

// SetDataTypeText casts the index of a datatype text straight to the enum, so both lists must keep
// the same order. A value inserted in the middle would shift the later ones; these two checks stop
// the build when the counts or these positions move.
static_assert(xdtWinRes == 48 && xdtXul == 53, "the XLIFF 1.1 datatype list");
static_assert(TXliffFile::kDataTypeCount == xdtXul + 1, "one value per datatype text");

namespace {


// Looks at direct children only and compares the name exactly. The first match wins, and null
// means there is none.
TGsXmlTag* FirstChildElement(TGsXmlTag& tag, std::u16string_view name) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (IsElement(*child) && child->Name == name) return child;
  }
  return nullptr;
}

// The character data of an element: its own value, or the text and CDATA
// of every node below it in document order (inline codes contribute their
// content).
WideString ElementText(const TGsXmlTag& element) {
  // An element without child nodes holds its text in its own value, which the walk below would not
  // add for the starting element.
  if (element.ChildCount() == 0) return element.Value;
  WideString text;
  // An explicit stack replaces recursion. Children are pushed last to first so that they are
  // popped in document order: "a<g>b</g>c" gives "abc".
  std::vector<const TGsXmlTag*> pending{&element};
  while (!pending.empty()) {
    const TGsXmlTag* tag = pending.back();
    pending.pop_back();
    if (tag->Kind == xnText || tag->Kind == xnCData || tag->Kind == xnWhiteSpace) {
      text += tag->Value.View();
      continue;
    }
    if (!IsElement(*tag)) continue;
    // A nested element without children may carry its text in its own value, as the starting
    // element does, so it is added here.
    if (tag != &element && tag->ChildCount() == 0) text += tag->Value.View();
    for (int i = tag->ChildCount(); i-- > 0;) pending.push_back(tag->GetChild(i));
  }
  return text;
}

// The element holds the text alone afterwards.
void SetElementText(TGsXmlTag& element, const WideString& text) {
  while (element.ChildCount() > 0) element.DeleteChild(element.ChildCount() - 1);
  element.SetLeadingSpace(u"");
  element.SetTrailingSpace(u"");
  // An element read as <target/> has to change its kind before it can hold text. The kind is not
  // changed back when the text is empty.
  if (!text.empty() && element.Kind == xnEmptyElement) element.Kind = xnElement;
  element.HasText = !text.empty() || element.Kind == xnElement;
  element.SetValue(text);
}

// The unit's first "target", appended when it has none.
TGsXmlTag& TargetOf(TGsXmlTag& unit) {
  if (TGsXmlTag* target = FirstChildElement(unit, u"target")) return *target;
  // A unit written as an empty element must become an ordinary one before it can take a child.
  if (unit.Kind == xnEmptyElement) unit.Kind = xnElement;
  // The new target starts as an empty element; SetElementText changes its kind once there is text
  // to hold.
  return *unit.AddChildBeforeTrailingSpace(std::make_unique<TGsXmlTag>(WideString(u"target"), xnEmptyElement));
}

// A decimal integer, or 0 for anything else (an empty or overlong text, a
// stray character).
int ParseNumber(std::u16string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text.front() == u'-';
  if (negative) i = 1;
  // Covers both the empty text and a lone "-".
  if (i == text.size()) return 0;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
    // Checked after each digit, so the long long cannot overflow however long the text is. The
    // limit applies before the sign: "2147483647" is accepted, while "2147483648" and
    // "-2147483648" both give 0.
    if (value > 0x7FFFFFFF) return 0;
  }
  return static_cast<int>(negative ? -value : value);
}

// The parts of a ";"-separated value; missing parts are empty.
std::vector<std::u16string_view> SplitParts(std::u16string_view text, std::size_t count) {
  // The parts are views into the caller's text and must not outlive it. Parts beyond the count are
  // dropped: "Arial;8;0" with a count of 2 gives "Arial" and "8", and "10;20" with a count of 4
  // gives two empty parts at the end.
  std::vector<std::u16string_view> parts(count);
  std::size_t start = 0;
  // The start may equal the size: after the ";" of "10;" it is 3, and the substring taken there is
  // the empty second part.
  for (std::size_t i = 0; i < count && start <= text.size(); ++i) {
    const std::size_t end = text.find(u';', start);
    parts[i] = text.substr(start, end == std::u16string_view::npos ? text.size() - start : end - start);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// Position, client size and font of a dialog unit (or of the dialog).
void ApplyGeometry(TRadControl& control, TGsXmlTag& element, const TXliffWalk& walk) {
  if (TGsXmlAttribute* coord = element.Attributes.Find(u"coord"); coord && !coord->Value.empty()) {
    const std::vector<std::u16string_view> parts = SplitParts(coord->Value.View(), 4);
    int values[4];
    // Missing, malformed and negative numbers all become 0: "10;20;-5" gives 10, 20, 0 and 0.
    for (int i = 0; i < 4; ++i) values[i] = std::max(0, ParseNumber(parts[static_cast<std::size_t>(i)]));
    control.SetNativeLeft(values[0]);
    control.SetNativeTop(values[1]);
    control.SetNativeClientWidth(values[2]);
    control.SetNativeClientHeight(values[3]);
    // A build puts the control's current values back into the attribute. This happens only where
    // the unit already had a filled "coord", so a build never adds one.
    if (walk.Build)
      coord->SetValue(Format(u"%d;%d;%d;%d", {control.GetLeft(), control.GetTop(), control.GetClientWidth(),
                                              control.GetClientHeight()}));
  }
  if (TGsXmlAttribute* font = element.Attributes.Find(u"font"); font && !font->Value.empty()) {
    const std::vector<std::u16string_view> parts = SplitParts(font->Value.View(), 2);
    // A unit that names its own font must not go on following the font of its parent.
    control.SetParentFont(false);
    TValueFont value;
    // Starting from the font the control already has keeps the properties the attribute does not
    // carry; only name and size are replaced.
    if (const TValueFont* native = control.GetFont()) value.Assign(*native);
    // The name is copied out of the view here, before the build branch below replaces the
    // attribute value the view points into.
    value.SetName(WideString(parts[0]));
    value.SetSize(ParseNumber(parts[1]));
    control.SetFont(value);
    if (walk.Build)
      if (const TValueFont* current = control.FontLink()->GetValue())
        font->SetValue(Format(u"%s;%d", {current->Name, current->GetRoundedSize()}));
  }
}

// The status a unit's target stands for: its "state", raised to translated
// by approved="yes"; without a state approved="no" is a best guess; -1 when
// the unit says nothing (the status of imported translations then).
int StatusOfUnit(const TGsXmlTag& unit, const TGsXmlTag* target) {
  // The target may be null, and the state then counts as empty.
  const TGsXmlAttribute* stateAttribute = target ? target->Attributes.Find(u"state") : nullptr;
  const std::u16string_view state = stateAttribute ? stateAttribute->Value.View() : std::u16string_view();
  const TGsXmlAttribute* approvedAttribute = unit.Attributes.Find(u"approved");
  const std::u16string_view approved = approvedAttribute ? approvedAttribute->Value.View() : std::u16string_view();
  int status = -1;
  if (state == u"final")
    status = tsReady;
  else if (state == u"signed-off")
    status = tsQAed;
  else if (state == u"translated")
    status = tsTranslated;
  else if (state.substr(0, 6) == u"needs-" || state == u"new")
    status = tsBestGuess;
  // An unknown state ends up here like a missing one, so only "approved" decides. With neither,
  // the -1 leaves the choice to the caller.
  if (status < 0) return approved == u"yes" ? tsTranslated : approved == u"no" ? tsBestGuess : -1;
  // Approval only raises a status: "needs-translation" with approved="yes" becomes translated,
  // while "final" stays ready. approved="no" does not lower a status that came from a state. The
  // comparison relies on the order of the status values.
  if (approved == u"yes" && status < tsTranslated) status = tsTranslated;
  return status;
}

// Statuses without a state of their own share "needs-review-translation", which StatusOfUnit reads
// back as a best guess.
const char16_t* StateOfStatus(TTranslationStatus status) {
  switch (status) {
    case tsReady: return u"final";
    case tsQAed: return u"signed-off";
    case tsTranslated: return u"translated";
    case tsNotReady: return u"new";
    default: return u"needs-review-translation";
  }
}

// The status given to imported translations whose unit says nothing about it. ProcessTarget also
// uses it in a build, to judge whether such a silent target already matches its row.
int ImportStatus() {
  const TOptions* options = GlobalOptions();
  return options ? options->Settings.ImportStatus : tsAutoTranslated;
}

// A scan takes a unit's target as the translation of its row in the
// language the targets are in, where the row has none. A build writes the
// row's translation into the target, with the state (and approval) its
// status stands for; a unit without a translation keeps its target, or
// loses it when the file's targets are in another language than the one
// built: the source is never copied into it.
void ProcessTarget(TGsXmlTag& unit, TStringLink& link, const TXliffWalk& walk, const AnsiString& culture = {}) {
  TGsXmlTag* target = FirstChildElement(unit, u"target");
  if (!walk.Build) {
    // Without a known target language (-1) there is no project language to store the text under,
    // so the target is passed over.
    if (target && walk.TargetLanguage >= 0)
      ImportFileTranslation(link, walk.TargetLanguage, ElementText(*target), StatusOfUnit(unit, target));
    return;
  }
  TTranslation* translation = link.GetCurrentTranslation();
  // The translation of a disabled row counts as none, so its unit is handled like an untranslated
  // one.
  const bool translated = link.IsTranslated() && link.GetRow()->IsEnabled() && translation;
  if (!translated) {
    if (target && !walk.KeepsTargets)
      for (int i = 0; i < unit.ChildCount(); ++i)
        if (unit.GetChild(i) == target) {
          // The white space before it goes with it.
          if (i > 0 && unit.GetChild(i - 1)->Kind == xnWhiteSpace) {
            // The target goes first because it has the higher index; removing the white space
            // first would move the target down to i - 1. The target pointer is dead after this,
            // hence the break and the return.
            unit.DeleteChild(i);
            unit.DeleteChild(i - 1);
          } else {
            unit.DeleteChild(i);
          }
          break;
        }
    return;
  }
  const WideString text = link.GetDisplayText();
  const bool had = target != nullptr;
  TGsXmlTag& written = TargetOf(unit);
  // Texts are compared before writing because SetElementText removes all child nodes. A target
  // "Save <g>all</g>" whose translation is "Save all" therefore keeps its inline code.
  if (!had || ElementText(written) != text) SetElementText(written, text);
  // Only the form node passes a culture, so the language is set on the targets of dialog units and
  // not on those of plain rows.
  if (!culture.empty()) written.SetLanguage(Utf8ToWide(culture));
  const TTranslationStatus status = translation->GetStatus();
  // A target made just now gets -2, which keeps it apart from the -1 of an existing target without
  // a status. It is therefore not taken for an imported one, and its state is written below.
  int current = had ? StatusOfUnit(unit, &written) : -2;
  if (current == -1) current = ImportStatus();
  // Nothing is written when the unit already stands for this status, so its attributes stay as the
  // file had them. A silent target whose row still has the import status gets no "state" either.
  if (current == status) return;
  written.Attributes.WriteString(u"state", StateOfStatus(status), {}, false);
  // Approval is added from translated upwards. Below that an existing "approved" is turned to
  // "no", but a unit that had none does not gain one.
  if (status >= tsTranslated)
    unit.Attributes.WriteString(u"approved", u"yes", {}, false);
  else if (unit.Attributes.Find(u"approved"))
    unit.Attributes.WriteString(u"approved", u"no", {}, false);
}

// The table is searched on the first call only, and the reference points into it. The whole
// extension text must equal "xlf". If no row matches, each call throws.
const TFileData& XliffFileType() {
  static const TFileData* found = [] {
    for (const TFileData& data : FileTypeTable)
      if (std::strcmp(data.Extensions, "xlf") == 0) return &data;
    return static_cast<const TFileData*>(nullptr);
  }();
  if (!found) throw Exception(WideString(u"No file type for xlf"));
  return *found;
}

bool IsUnicode(TGsTextFileFormat format) { return format == tffUtf8 || format == tffUtf16Le || format == tffUtf16Be; }

}  // namespace

// The names must stand in the order of the enum. The field table of TXliffNode writes these
// identifiers to the stored "datatype" attribute, so a renamed one would no longer match what
// existing projects hold.
const TGsTypeInfo& XliffDataTypeInfo() {
  static const TGsTypeInfo info{
      u"TXliffDataType",
      TGsTypeInfo::kEnumeration,
      {u"xdtUnknown", u"xdtAsp", u"xdtC", u"xdtCdf", u"xdtCfm", u"xdtCpp", u"xdtCSharp", u"xdtCString", u"xdtCsv",
       u"xdtDatabase", u"xdtDocumentFooter", u"xdtDocumentHeader", u"xdtFileDialog", u"xdtForm", u"xdtHtml",
       u"xdtHtmlBody", u"xdtIni", u"xdtInterleaf", u"xdtJavaClass", u"xdtJavaPropertyResourceBundle",
       u"xdtJavaListResourceBundle", u"xdtJavaScript", u"xdtJScript", u"xdtLayout", u"xdtLisp", u"xdtMargin",
       u"xdtMenuFile", u"xdtMessageFile", u"xdtMif", u"xdtMimeType", u"xdtMo", u"xdtMsgLib", u"xdtPageFooter",
       u"xdtPageHeader", u"xdtParameters", u"xdtPascal", u"xdtPhp", u"xdtPlainText", u"xdtPo", u"xdtReport",
       u"xdtResources", u"xdtResx", u"xdtRtf", u"xdtSgml", u"xdtSgmlDtd", u"xdtSvg", u"xdtVbScript", u"xdtWarning",
       u"xdtWinRes", u"xdtXhtml", u"xdtXml", u"xdtXmlDtd", u"xdtXsl", u"xdtXul"}};
  return info;
}

// --- link -----------------------------------------------------------------------------

const TGsFieldTable* TXliffLink::GetFieldTable() const {
  // The unit's resource type, written only when it has one.
  static const TGsFieldHooks resType{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& l = static_cast<const TXliffLink&>(o);
        if (!l.ResType.empty()) a.WriteString(u"restype", l.ResType, {}, false);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) { static_cast<TXliffLink&>(o).ResType = a.ReadString(u"restype"); },
      &GsCopyMember<&TXliffLink::ResType>,
      &GsEqualMember<&TXliffLink::ResType>,
      nullptr,
      [](TGsObject& o) { static_cast<TXliffLink&>(o).ResType = u"x-icon"; },
  };
  static const TGsPersistentField fields[] = {GsHookField(u"restype", &resType)};
  // The table is chained to that of TStringLink, so a link keeps the inherited fields and adds
  // only the resource type.
  static const TGsFieldTable table{TStringLink::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// --- nodes ----------------------------------------------------------------------------

const TGsFieldTable* TXliffNode::GetFieldTable() const {
  // A known data type by its identifier, any other by its text; the text of
  // a known type is its XLIFF name.
  static const TGsFieldHooks dataType{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& n = static_cast<const TXliffNode&>(o);
        if (n.dataType_ != xdtUnknown)
          a.WriteEnum(u"datatype", n.dataType_, &XliffDataTypeInfo(), xdtUnknown, false);
        else if (!n.dataTypeText_.empty())
          a.WriteString(u"datatypevalue", n.dataTypeText_, {}, false);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& n = static_cast<TXliffNode&>(o);
        n.dataType_ = static_cast<TXliffDataType>(a.ReadEnum(u"datatype", xdtUnknown, &XliffDataTypeInfo()));
        // The text of a known type is derived from the type and not stored. An unknown one such as
        // "x-foo" is stored as "datatypevalue" and read back from there.
        n.dataTypeText_ = n.dataType_ != xdtUnknown ? WideString(TXliffFile::DataTypeName(n.dataType_))
                                                    : a.ReadString(u"datatypevalue");
      },
      [](TGsObject& o, const TGsObject& s) {
        auto& n = static_cast<TXliffNode&>(o);
        const auto& source = static_cast<const TXliffNode&>(s);
        n.dataType_ = source.dataType_;
        n.dataTypeText_ = source.dataTypeText_;
      },
      [](const TGsObject& a, const TGsObject& b) {
        const auto& x = static_cast<const TXliffNode&>(a);
        const auto& y = static_cast<const TXliffNode&>(b);
        return x.dataType_ == y.dataType_ && x.dataTypeText_ == y.dataTypeText_;
      },
      [](TGsObject& o) {
        auto& n = static_cast<TXliffNode&>(o);
        n.dataType_ = xdtUnknown;
        n.dataTypeText_.clear();
      },
      [](TGsObject& o) { static_cast<TXliffNode&>(o).SetDataTypeText(u"x-custom"); },
  };
  // One hook field covers both members, so that type and text are written, read, copied and
  // compared together and cannot drift apart.
  static const TGsPersistentField fields[] = {GsHookField(u"datatype", &dataType)};
  static const TGsFieldTable table{TCustomNode::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TXliffNode::SetDataTypeText(const WideString& text) {
  // An unchanged text returns early, so a repeated scan of the same file does not mark the project
  // as modified.
  if (text == dataTypeText_) return;
  dataTypeText_ = text;
  dataType_ = static_cast<TXliffDataType>(TXliffFile::DataTypeIndex(text));
  Modified();
}

TXliffDataType TXliffNode::GetDataType() const {
  for (const TNode* node = this; node; node = node->GetParent()) {
    const auto* xliff = dynamic_cast<const TXliffNode*>(node);
    // The search ends at the first ancestor that is not an XLIFF node. A node with an unlisted
    // type text counts as unknown here and takes the type of its ancestor: a group "x-foo" in a
    // "winres" file answers xdtWinRes.
    if (!xliff) break;
    if (xliff->dataType_ != xdtUnknown) return xliff->dataType_;
  }
  return xdtUnknown;
}

// Searches the rows of this node alone, so the same id may occur in different groups. Within one
// node a repeated id finds the first row again.
TXliffLink* TXliffNode::FindUnitLink(const WideString& id) const {
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* link = dynamic_cast<TXliffLink*>(GetLink(i)); link && link->GetName() == id) return link;
  return nullptr;
}

TXliffLink* TXliffNode::SetUnit(const WideString& id, const WideString& resType, const WideString& source) {
  TXliffLink* link = FindUnitLink(id);
  if (!link) {
    auto created = std::make_unique<TXliffLink>();
    // The raw pointer is taken before AddLink receives the ownership.
    link = created.get();
    // Naming first: a unit without an id is refused before it joins.
    link->SetName(id);
    AddLink(std::move(created));
    Modified();
  }
  // Found and new rows are both marked, so that a row whose unit is still in the file counts as
  // used.
  link->MarkUsed();
  // The type is compared first, so only a real change marks the project as modified.
  if (link->ResType != resType) {
    link->ResType = resType;
    Modified();
  }
  link->SetNative(source);
  return link;
}

void TXliffNode::ProcessGroup(TGsXmlTag& element, const TXliffWalk&) {
  // The base version reads only the data type. Overrides call it first and then read the children
  // themselves.
  SetDataTypeText(element.Attributes.ReadString(u"datatype"));
}

void TXliffNode::ProcessUnits(TGsXmlTag& element, const TXliffWalk& walk) {
  for (int i = 0; i < element.ChildCount(); ++i) {
    TGsXmlTag& child = *element.GetChild(i);
    if (!IsElement(child)) continue;
    if (child.Name == u"trans-unit") {
      const WideString resType = child.Attributes.ReadString(u"restype");
      const WideString id = child.Attributes.ReadString(u"id");
      TGsXmlTag* source = FirstChildElement(child, u"source");
      const WideString text = source ? ElementText(*source) : WideString();
      // Units without source text make no row, and a build leaves their target untouched.
      if (text.empty()) continue;
      // A build calls this too: the row found by the id is what leads to the translation to be
      // written.
      TXliffLink* link = SetUnit(id, resType, text);
      ProcessTarget(child, *link, walk);
    } else if (child.Name == u"group") {
      const WideString resType = child.Attributes.ReadString(u"restype");
      WideString name = child.Attributes.ReadString(u"resname");
      // Groups prefer "resname" to "id"; the units of a dialog do it the other way round.
      if (name.empty()) name = child.Attributes.ReadString(u"id");
      // A group that names nothing (Qt's plural groups) only gathers units:
      // they are rows of the enclosing node.
      if (name.empty()) {
        // The units join this node's rows, so their ids share one name space with the units around
        // the group. The group's own data type is not read.
        ProcessUnits(child, walk);
        continue;
      }
      TNodeClass nodeClass = resType == u"dialog" ? NodeClassOf<TXliffFormNode>()
                             : resType == u"menu" ? NodeClassOf<TXliffMenuNode>()
                                                  : NodeClassOf<TXliffGroupNode>();
      // The cast holds because all three classes chosen above derive from TXliffNode. The virtual
      // call then decides whether the units become rows or components.
      static_cast<TXliffNode*>(FindOrCreateNode(name, nodeClass))->ProcessGroup(child, walk);
    }
  }
}

const TBitmap* TXliffGroupNode::GetBitmap() const { return DataFormatBitmap("String"); }

void TXliffGroupNode::ProcessGroup(TGsXmlTag& element, const TXliffWalk& walk) {
  // The data type must be set before the children are read: a form below asks for it through
  // GetDataType while its geometry is being applied.
  TXliffNode::ProcessGroup(element, walk);
  ProcessUnits(element, walk);
}

TXliffMenuNode::TXliffMenuNode() : menu_(std::make_unique<TRadMainMenu>()) { menu_->SetNode(this); }

TXliffMenuNode::~TXliffMenuNode() {
  // The menu's rows are listed by this node: free them while it is whole.
  menu_.reset();
}

TGsXmlObject* TXliffMenuNode::GetDataObject() const { return menu_.get(); }

void TXliffMenuNode::ProcessGroup(TGsXmlTag& element, const TXliffWalk& walk) {
  // The units are read as ordinary rows first; the menu then only takes over the node's name and
  // is marked as used.
  TXliffGroupNode::ProcessGroup(element, walk);
  if (menu_->GetName() != GetName()) menu_->SetName(GetName());
  menu_->MarkUsed();
}

const TBitmap* TXliffMenuNode::GetBitmap() const { return DataFormatBitmap("Menu"); }

const TBitmap* TXliffStringNode::GetBitmap() const { return DataFormatBitmap("String"); }

// --- form -----------------------------------------------------------------------------

WideString TXliffForm::GetDisplayName() const { return LoadResString(SXliffFormName); }

double TXliffForm::GetScaleX() const {
  const auto* node = dynamic_cast<const TXliffNode*>(GetNode());
  // The type is looked up through the ancestors, so "winres" on the file element also covers
  // dialogs that name no type. A form without an XLIFF node, or with another type, is not scaled.
  return node && node->GetDataType() == xdtWinRes ? static_cast<double>(0.6666667f) : 1.0;
}

double TXliffForm::GetScaleY() const { return GetScaleX(); }

// The form needs its node from the start, since GetScaleX finds the data type through it.
TXliffFormNode::TXliffFormNode() : form_(std::make_unique<TXliffForm>()) { form_->SetNode(this); }

TXliffFormNode::~TXliffFormNode() {
  // The form's rows are listed by this node: free them while it is whole.
  form_.reset();
}

const TBitmap* TXliffFormNode::GetBitmap() const { return DataFormatBitmap("Form"); }

TRadComponent* TXliffFormNode::UnitComponent(const WideString& name, const WideString& resType) {
  const AnsiString typeName = WideToUtf8(resType);
  bool excluded = false;
  auto* target = dynamic_cast<TRadTarget*>(GetTarget());
  // The mapping also reports through the second argument whether components of this type start
  // excluded. Without a target of the right kind the default class is used.
  std::string className = target ? target->GetComponentClass(typeName, excluded) : TRadTarget::kDefaultControlClass;
  // A class a user mapping names that this program does not have is drawn
  // by the placeholder.
  if (!TRadComponentFactory::Instance().IsRegistered(className)) className = TRadTarget::kDefaultControlClass;

  TRadComponent* replaced = nullptr;
  for (int i = 0; i < form_->GetCount(); ++i) {
    auto* component = dynamic_cast<TRadComponent*>(form_->GetGraph(i));
    // Name and resource type must both match, so a unit whose "restype" has changed gets a new
    // component.
    if (!component || component->GetName() != name || component->GetTypeName() != typeName) continue;
    if (className == component->ClassName()) {
      component->MarkUsed();
      return component;
    }
    // Same unit, but the mapping now gives another class. The first such component is remembered
    // while the search goes on, because a later one may already have the right class.
    if (!replaced) replaced = component;
  }
  // Named before it joins the form: a unit without a name is refused and
  // leaves the form as it was.
  std::unique_ptr<TRadComponent> created = CreateRadComponent(className);
  created->SetNode(this);
  created->SetName(name);
  created->SetTypeName(typeName);
  if (excluded) created->SetExcluded(true);
  TRadComponent* component = form_->Adopt(std::move(created));
  // The old component is excluded, not deleted, and only once the new one has joined the form. If
  // naming or adopting throws, the old one stays as it was.
  if (replaced) replaced->SetExcluded(true);
  Modified();
  return component;
}

void TXliffFormNode::ProcessGroup(TGsXmlTag& element, const TXliffWalk& walk) {
  // Calls the version of TXliffNode and skips that of TXliffGroupNode, which would turn the units
  // into plain rows as well.
  TXliffNode::ProcessGroup(element, walk);
  if (form_->GetName() != GetName()) form_->SetName(GetName());
  form_->MarkUsed();
  ApplyGeometry(*form_, element, walk);

  // Empty in a scan, where the walk has no language.
  const AnsiString culture = walk.Language ? GetCultureCode(*walk.Language) : AnsiString();
  for (int i = 0; i < element.ChildCount(); ++i) {
    TGsXmlTag& unit = *element.GetChild(i);
    if (!IsElement(unit) || unit.Name != u"trans-unit") continue;
    const WideString resType = unit.Attributes.ReadString(u"restype");
    // A unit is known by its "id", with "resname" as the fallback. If both are empty,
    // UnitComponent is called with an empty name.
    WideString name = unit.Attributes.ReadString(u"id");
    if (name.empty()) name = unit.Attributes.ReadString(u"resname");
    TGsXmlTag* source = FirstChildElement(unit, u"source");
    const WideString text = source ? ElementText(*source) : WideString();
    TStringLink* textLink = nullptr;
    if (resType == u"caption") {
      // The caption unit is the title of the dialog itself, so it sets the form's text and makes
      // no component.
      form_->SetText(text);
      textLink = form_->GetTextLink();
    } else if (auto* control = dynamic_cast<TRadControl*>(UnitComponent(name, resType))) {
      // The text is set even when it is empty: a control without a source still takes its place in
      // the form with its position and font.
      control->SetText(text);
      textLink = control->GetTextLink();
      ApplyGeometry(*control, unit, walk);
    }
    // Units without a source are not localized.
    if (textLink && !text.empty()) ProcessTarget(unit, *textLink, walk, culture);
  }
}

// --- file node --------------------------------------------------------------------------

const TGsFieldTable* TXliffFileNode::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsField(u"language", &TXliffFileNode::SourceLanguage)};
  static const TGsFieldTable table{TXliffNode::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// Uses the type of the file element itself, without the search through ancestors.
const TBitmap* TXliffFileNode::GetBitmap() const {
  return DataFormatBitmap(GetOwnDataType() == xdtWinRes ? "VisualCpp" : "String");
}

void TXliffFileNode::ProcessGroup(TGsXmlTag& element, const TXliffWalk& walk) {
  TXliffNode::ProcessGroup(element, walk);
  const WideString language = element.Attributes.ReadString(u"source-language");
  if (language != SourceLanguage) {
    SourceLanguage = language;
    Modified();
  }
  // The language the file's targets are in, and whether the build writes it.
  TXliffWalk fileWalk = walk;
  const WideString targetLanguage = element.Attributes.ReadString(u"target-language");
  TDocument* doc = GetDocument();
  // Without a document the defaults of the walk stay: no target is imported and none is removed.
  if (doc) {
    // With no "target-language" the targets are taken to be in the project's language if it has
    // just one (index 0). With several the answer is -1, and a scan imports nothing.
    fileWalk.TargetLanguage = targetLanguage.empty() ? (doc->LanguageCount() == 1 ? 0 : -1)
                                                     : ProjectLanguageOfTag(*doc, targetLanguage);
    // Decides what happens to units without a translation. For a German file built for French this
    // is false, so ProcessTarget removes their German targets; built for German it is true and
    // they stay.
    fileWalk.KeepsTargets =
        targetLanguage.empty() || (walk.Build && fileWalk.TargetLanguage == doc->GetCurrentLanguageIndex());
  }
  if (TGsXmlTag* body = FirstChildElement(element, u"body")) ProcessUnits(*body, fileWalk);
  // A target language that already names the language built stays as the
  // file wrote it.
  if (walk.Build && walk.Language && !(fileWalk.KeepsTargets && !targetLanguage.empty()))
    element.Attributes.WriteString(u"target-language",
                                   Utf8ToWide(TLocalizedFile::LocaleCode(*walk.Language, lfcIso, "-")), {}, false);
}

// --- target ---------------------------------------------------------------------------

TXliffTarget::TXliffTarget() { CreateComponents(); }

TXliffTarget::~TXliffTarget() = default;

const TBitmap* TXliffTarget::GetBitmap() const { return DataFormatBitmap("Xliff"); }

const TFileData& TXliffTarget::GetFileType(int index) const {
  (void)index;
  return XliffFileType();
}

WideString TXliffTarget::GetKindName() const { return LoadResString(SXliffFileKind); }

void TXliffTarget::BeginTask() { GlobalTask()->WriteLine({}); }

bool TXliffTarget::Prepare(bool build, int& subSteps) {
  (void)build;
  subSteps = 1;
  return true;
}

std::string TXliffTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  // Kind 0 finds nothing; any other kind searches the folder for an input file with the extension
  // "xlf".
  if (kind == 0) return {};
  return FindInputFile(folder, "xlf", {}, fileName);
}

const TRadMappings* TXliffTarget::GetGlobalMappings() const { return &XliffOptions().Mappings(); }

void TXliffTarget::Process(bool build) {
  TTask* task = GlobalTask();
  TDocument* doc = GetDocument();
  TXliffWalk walk;
  walk.Build = build;
  walk.Language = build && doc ? doc->GetCurrentLanguage() : nullptr;
  std::string output;
  if (build) {
    output = GetOutputFileName();
    task->WriteCreatingVersion(GetFileName(), output, false,
                               walk.Language ? walk.Language->GetDisplayName(false) : WideString());
  } else {
    task->WriteScanning(GetFileName(), false);
  }
  try {
    TGsXmlFile file;
    // The file's own form is kept: an untouched part is written back as it
    // was read.
    file.FormatOptions = TGsXmlFormatOptions{xfKeepWhiteSpace};
    file.EscapeMode = 0;
    // Exchange files come from outside: no external DTD or entity is read.
    file.EntityKinds = TGsXmlEntityKinds{ekPredefined, ekInternal};
    file.Entities.ExternalAccess = eaNone;
    file.IgnoreExternalDtd = true;
    file.OnProgress = [](TGsXmlFile&, int, bool&, std::int64_t) {};
    file.LoadFromFile(GetFileName(), false);

    if (file.Root && file.Root->Kind == xnElement) {
      for (int i = 0; i < file.Root->ChildCount(); ++i) {
        TGsXmlTag& element = *file.Root->GetChild(i);
        if (!IsElement(element) || element.Name != u"file") continue;
        std::string original = WideToUtf8(element.Attributes.ReadString(u"original"));
        // A file element that does not name its original stands for this file.
        if (original.empty()) original = GetFileName();
        // The node name is the relative path of the original, so two "file" elements with the same
        // original lead to the same node.
        const WideString name = Utf8ToWide(MakeRelativePath(original));
        FindOrCreateNodeOf<TXliffFileNode>(name)->ProcessGroup(element, walk);
      }
    }

    if (build) {
      // A Unicode encoding can hold any language and is kept. Another one may not fit: a
      // windows-1252 file cannot hold Russian, so a code page for the script of the language is
      // chosen, given the family of the present one. With no suitable name the encoding stays.
      if (!IsUnicode(file.Encoding()) && walk.Language) {
        const AnsiString encoding = ScriptCodePageName(
            walk.Language->GetScript(), FamilySet({CodePageFamily(static_cast<std::uint32_t>(file.CodePage()))}));
        if (!encoding.empty()) file.SetEncodingName(Utf8ToWide(encoding));
      }
      const std::string folder = PathFolder(output);
      // The output folder has to exist before the file is saved into it.
      if (!folder.empty()) ForceDirectoryPath(folder);
      file.SaveToFile(output);
    }
    task->Ok();
  } catch (const ECancelException&) {
    // A cancel must reach the caller and end the task, so it is not logged as an error of this
    // file.
    throw;
  } catch (const std::exception& e) {
    // Other errors end only this file: they are logged and the method returns normally. An error
    // during the walk skips SaveToFile, so no half-processed copy is written.
    task->LogException(e);
  }
}

// ---------------------------------------------------------------------------

void RegisterXliffTarget() {
  // The static initializer makes repeated calls harmless: the body runs once. If it throws, the
  // language rule is that the next call tries again.
  static const bool once = [] {
    RegisterFormModelClasses();
    RegisterXliffOptions();
    TGsObject::RegisterClass<TXliffLink>();
    RegisterNode<TXliffNode>();
    RegisterNode<TXliffGroupNode>();
    RegisterNode<TXliffFileNode>();
    RegisterNode<TXliffFormNode>();
    RegisterNode<TXliffMenuNode>();
    RegisterNode<TXliffStringNode>();
    RegisterRadComponent(RadComponentClassOf<TXliffForm>());
    RegisterTarget<TXliffTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
