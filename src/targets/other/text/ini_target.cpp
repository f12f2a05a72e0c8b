#include "targets/other/text/ini_target.h"

#include <cstring>

#include "foundation/file_utils.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "foundation/xliff_file.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/text/ini_target_strings.h"

namespace gs {

namespace {

// The program's file-type entry of an extension.
const TFileData& FileTypeOf(const char* extension) {
  for (const TFileData& data : FileTypeTable)
    if (std::strcmp(data.Extensions, extension) == 0) return data;
  throw Exception(WideString(u"No file type for ") + Utf8ToWide(extension));
}

WideString CurrentLanguageName(const TTarget& target) {
  TDocument* doc = target.GetDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  return language ? language->GetDisplayName(false) : WideString();
}

bool IsNamedElement(const TGsXmlTag& tag, std::u16string_view name) {
  return (tag.Kind == xnElement || tag.Kind == xnEmptyElement) && tag.Name == name;
}

}  // namespace

// ---------------------------------------------------------------------------
// TIniKey, TIniKeys

const TGsFieldTable* TIniKey::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsField(u"section", &TIniKey::Section),
                                              GsField(u"indent", &TIniKey::KeyName)};
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

void TIniKeys::Add(const TIniKey& key) {
  auto copy = std::make_unique<TIniKey>();
  copy->Assign(key);
  keys_.push_back(std::move(copy));
}

void TIniKeys::AddKey(const WideString& section, const WideString& keyName) {
  keys_.push_back(std::make_unique<TIniKey>(section, keyName));
}

bool TIniKeys::Matches(std::u16string_view section, std::u16string_view keyName) const {
  for (const auto& key : keys_)
    if ((key->Section.empty() || key->Section == section) && (key->KeyName.empty() || key->KeyName == keyName))
      return true;
  return false;
}

void TIniKeys::Assign(const TGsObject& source) {
  const auto& other = GsCast<TIniKeys>(source);
  if (&other == this) return;
  Clear();
  for (const auto& key : other.keys_) Add(*key);
}

bool TIniKeys::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TIniKeys*>(&other);
  if (!o || o->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!GetKey(i).IsEqual(o->GetKey(i))) return false;
  return true;
}

void TIniKeys::WriteChildren(TGsXmlFile& file) const {
  for (const auto& key : keys_) key->WriteToXml(file);
}

void TIniKeys::ReadFromTag(TGsXmlTag& tag) {
  Clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsNamedElement(*child, u"key")) continue;
    auto key = std::make_unique<TIniKey>();
    key->LoadFromTag(child);
    keys_.push_back(std::move(key));
  }
}

// ---------------------------------------------------------------------------
// TIniNode

TIniNode::~TIniNode() { FreeLinks(); }

const TBitmap* TIniNode::GetBitmap() const { return DataFormatBitmap("Ini"); }

void TIniNode::ReadFromTag(TGsXmlTag& tag) {
  TNode::ReadFromTag(tag);
  if (GetName().empty()) {
    const WideString section = tag.Attributes.ReadString(u"section");
    if (!section.empty()) SetName(section);
  }
}

void TIniNode::WriteXliff(TXliffFile& file) const {
  TGsXmlAttributes attributes;
  attributes.WriteString(u"id", GetName());
  file.BeginGroup(attributes);
  for (int i = 0; i < LinkCount(); ++i)
    if (const auto* link = dynamic_cast<const TStringLink*>(GetLink(i))) WriteXliffUnit(file, link);
  file.EndGroup();
}

// ---------------------------------------------------------------------------
// TIniTarget

TIniTarget::TIniTarget() : keys_(std::make_unique<TIniKeys>()) {}

TIniTarget::~TIniTarget() { FreeLinks(); }

void TIniTarget::SetDefaults() {
  TFileTarget::SetDefaults();
  ignoreWhiteSpaces_ = true;
}

void TIniTarget::Assign(const TGsObject& source) {
  TFileTarget::Assign(source);
  if (const auto* other = dynamic_cast<const TIniTarget*>(&source)) {
    SetIgnoreWhiteSpaces(other->ignoreWhiteSpaces_);
    SetKeys(*other->keys_);
  }
}

bool TIniTarget::HasSameSettings(const TNode& other) const {
  if (!TFileTarget::HasSameSettings(other)) return false;
  const auto* ini = dynamic_cast<const TIniTarget*>(&other);
  return ini && ini->ignoreWhiteSpaces_ == ignoreWhiteSpaces_ && keys_->IsEqual(*ini->keys_);
}

void TIniTarget::WriteAttributes(TGsXmlAttributes& attributes) const {
  TFileTarget::WriteAttributes(attributes);
  attributes.WriteBoolean(u"ignorewhitespaces", ignoreWhiteSpaces_, true);
}

void TIniTarget::WriteChildren(TGsXmlFile& file) const {
  keys_->WriteToXml(file);
  TFileTarget::WriteChildren(file);
}

void TIniTarget::ReadFromTag(TGsXmlTag& tag) {
  TFileTarget::ReadFromTag(tag);
  ignoreWhiteSpaces_ = tag.Attributes.ReadBoolean(u"ignorewhitespaces", true);
  keys_->Clear();
  keys_->LoadFromChildTag(&tag, u"keys");
}

const TBitmap* TIniTarget::GetBitmap() const { return DataFormatBitmap("Ini"); }

const TFileData& TIniTarget::GetFileType(int index) const {
  static const char* const kExtensions[] = {"ini", "shl"};
  if (index < 0 || index >= 2) throw Exception(WideString(u"No file type of index ") + Utf8ToWide(std::to_string(index)));
  return FileTypeOf(kExtensions[index]);
}

WideString TIniTarget::GetKindName() const { return LoadResString(SIniFileKind); }

void TIniTarget::BeginTask() {
  if (TTask* task = GlobalTask()) task->WriteLine({});
}

bool TIniTarget::CountWork(bool, int& count) {
  // The scanner steps the progress once per line.
  count = CountFileLines(GetFileName());
  return true;
}

void TIniTarget::SetIgnoreWhiteSpaces(bool ignore) {
  if (ignore == ignoreWhiteSpaces_) return;
  ignoreWhiteSpaces_ = ignore;
  Modified();
}

void TIniTarget::SetKeys(const TIniKeys& keys) {
  if (keys_->IsEqual(keys)) return;
  keys_->Assign(keys);
  Modified();
}

void TIniTarget::Process(bool build) {
  TTask* task = GlobalTask();
  const std::string& fileName = GetFileName();
  std::string output;
  if (build) {
    output = GetOutputFileName();
    task->WriteCreatingVersion(fileName, output, false, CurrentLanguageName(*this));
  } else {
    task->WriteScanning(fileName, false);
  }
  TIniScanner scanner(*this);
  scanner.Open(this, fileName, 1, output);
  {
    // The scan adds section nodes below the target and moves none.
    const TTargetReadScope scope(*this);
    scanner.Scan();
  }
  const std::vector<WideString> errors = scanner.UnencodableMessages(fileName, CurrentLanguageName(*this));
  if (errors.empty()) {
    task->Ok();
    return;
  }
  task->Failed();
  for (const WideString& error : errors) task->Error(error);
}

// ---------------------------------------------------------------------------
// TIniScanner

bool TIniScanner::SkipComment() {
  if (LineEmpty() || LineView().front() != u';') return false;
  WideString comment;
  ConsumeLine(true, comment);
  return true;
}

void TIniScanner::DoScan() {
  TTask* task = GlobalTask();
  const bool ignoreWhite = target_.GetIgnoreWhiteSpaces();
  const TIniKeys& rules = target_.GetKeys();
  // Neither whether the document builds nor the blanks change while the
  // file is read.
  const bool building = IsBuilding();
  const std::u16string_view blanks = WhiteSpace;
  auto isBlank = [blanks](WideChar c) { return blanks.find(c) != std::u16string_view::npos; };
  WideString section;
  bool inSection = false;
  TIniNode* node = nullptr;
  // Buffers kept from line to line, so their room is reused.
  WideString key;
  WideString value;
  WideString display;
  while (!Eof() && !task->IsCancelled()) {
    ReadLine();
    // The line is worked out on the buffer and then taken in one go. The
    // leading blanks, a comment, a section line, or a key with its '=' and
    // (when white space is ignored) the blanks after it are copied as they
    // stand; a value is replaced by the text to write.
    const std::u16string_view line = LineView();
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    std::size_t copied = line.size();
    enum { kNothing, kValue, kDisplay } written = kNothing;
    if (start < line.size() && line[start] != u';') {
      const std::u16string_view rest = line.substr(start);
      if (rest.front() == u'[') {
        const std::size_t close = rest.find(u']');
        if (close == std::u16string_view::npos) throw Exception(Format(SIniMissingBracket, {LineCount}));
        section.assign(rest.substr(1, close - 1));
        inSection = true;
        node = nullptr;
      } else if (inSection) {
        const std::size_t equal = rest.find(u'=');
        const std::size_t keyEnd = equal == std::u16string_view::npos ? rest.size() : equal;
        std::size_t valueStart = keyEnd;
        if (equal != std::u16string_view::npos) {
          valueStart = equal + 1;
          if (ignoreWhite)
            while (valueStart < rest.size() && isBlank(rest[valueStart])) ++valueStart;
        }
        // The key without the blanks in front of its '=' (trimmed on the
        // line, so it is copied once).
        std::u16string_view keyText = rest.substr(0, keyEnd);
        while (!keyText.empty() && IsWideSpace(keyText.back())) keyText.remove_suffix(1);
        key.assign(keyText);
        value.assign(rest.substr(valueStart));
        copied = start + valueStart;
        written = kValue;
        if (!node) node = target_.FindOrCreateNodeOf<TIniNode>(section);
        // A line with nothing before its '=' names no row: it stays as it is.
        if (!key.empty() && (rules.Count() == 0 || rules.Matches(section, key))) {
          TStringLink* link = node->AddStringLink(key, value);
          // The display text is a copy: a scan that writes nothing needs none.
          if (building) {
            display = link->GetDisplayText();
            written = kDisplay;
          }
        }
      }
    }
    // The view ends here: taking text may move the buffer. While only
    // scanning nothing is copied, and the line goes in one piece.
    if (building) {
      Skip(copied, true);
      Skip(std::u16string_view::npos, false);
    } else {
      Skip(std::u16string_view::npos, false);
    }
    if (written == kValue && building)
      Emit(value);
    else if (written == kDisplay)
      EmitText(value, display);
    EndLine();
  }
}

// ---------------------------------------------------------------------------

void RegisterIniTarget() {
  static const bool once = [] {
    RegisterNode<TIniNode>();
    RegisterTarget<TIniTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
