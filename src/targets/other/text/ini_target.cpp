#include "targets/other/text/ini_target.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "foundation/file_utils.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "foundation/xliff_file.h"
#include "foundation/xml_parser.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/text/ini_target_strings.h"
#include "targets/other/text/locale_tags.h"
#include "project/model/rows.h"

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

const TGsFieldTable* TIniTarget::GetFieldTable() const {
  // The "keys" child element: copied (marking the project modified) and
  // compared only.
  static const TGsFieldHooks keys{
      nullptr,
      nullptr,
      [](TGsObject& o, const TGsObject& s) { static_cast<TIniTarget&>(o).SetKeys(*static_cast<const TIniTarget&>(s).keys_); },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TIniTarget&>(a).keys_->IsEqual(*static_cast<const TIniTarget&>(b).keys_);
      },
      [](TGsObject& o) { static_cast<TIniTarget&>(o).keys_->Clear(); },
      [](TGsObject& o) { static_cast<TIniTarget&>(o).keys_->AddKey(u"Section", u"Key"); },
  };
  static const TGsPersistentField fields[] = {
      GsField(u"ignorewhitespaces", &TIniTarget::ignoreWhiteSpaces_, true),
      GsHookField(u"keys", &keys),
  };
  static const TGsFieldTable table{TFileTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TIniTarget::WriteChildren(TGsXmlFile& file) const {
  keys_->WriteToXml(file);
  TFileTarget::WriteChildren(file);
}

void TIniTarget::ReadFromTag(TGsXmlTag& tag) {
  TFileTarget::ReadFromTag(tag);
  keys_->Clear();
  keys_->LoadFromChildTag(&tag, u"keys");
}

const TBitmap* TIniTarget::GetBitmap() const { return DataFormatBitmap("Ini"); }

const TFileData& TIniTarget::GetFileType(int index) const {
  static const char* const kExtensions[] = {"ini", "shl"};
  // Desktop entries are INI files whose keys carry their translations.
  static const TFileData kDesktopEntry{&SDesktopEntryFileType, "desktop"};
  if (index == 2) return kDesktopEntry;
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
  countedLines_ = count;
  return true;
}

bool TIniTarget::IsDesktopEntry(const std::string& fileName) {
  const std::string extension = AsciiLowerCase(std::filesystem::path(fileName).extension().string());
  return extension == ".desktop" || extension == ".directory";
}

void TIniTarget::ImportLocaleEntries(const TIniLocaleGroups& groups) {
  TDocument* doc = GetDocument();
  if (!doc) return;
  for (const auto& [section, keys] : groups) {
    auto* node = dynamic_cast<TIniNode*>(FindNode(section));
    if (!node) continue;
    for (const auto& entry : keys) {
      const TIniLocaleGroup& group = entry.second;
      if (group.Tags.empty() || group.Key.empty()) continue;
      TStringLink* link = node->FindLinkOf<TStringLink>(group.Key);
      if (!link) continue;
      for (int i = 0; i < doc->LanguageCount(); ++i) {
        const TLanguage* language = doc->GetLanguage(i);
        if (!language) continue;
        const WideString tag = FindLocaleTag(*language, group.Tags);
        if (tag.empty()) continue;
        for (std::size_t t = 0; t < group.Tags.size(); ++t)
          if (group.Tags[t] == tag) ImportFileTranslation(*link, i, group.Values[t]);
      }
    }
  }
}

const TIniScanner::TLocaleGroup* TIniScanner::FindGroup(const WideString& section, const WideString& key) const {
  const auto keys = Groups.find(section);
  if (keys == Groups.end()) return nullptr;
  const auto group = keys->second.find(key);
  return group == keys->second.end() ? nullptr : &group->second;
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
  const bool desktopEntry = IsDesktopEntry(fileName);
  TIniScanner scanner(*this);
  scanner.Multilingual = desktopEntry;
  scanner.LineHint = countedLines_;
  if (build) {
    // Where each key's locale entries end, and whether the file has any,
    // is known before the copy is written.
    TIniScanner survey(*this);
    survey.Survey = true;
    survey.Multilingual = desktopEntry;
    survey.Open(this, fileName, 1, std::string());
    survey.Scan();
    scanner.Multilingual = survey.Multilingual;
    scanner.Groups = std::move(survey.Groups);
  }
  scanner.Open(this, fileName, 1, output);
  {
    // The scan adds section nodes below the target and moves none.
    const TTargetReadScope scope(*this);
    scanner.Scan();
  }
  if (!build) ImportLocaleEntries(scanner.Groups);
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

namespace {

// "Key[tag]" with a locale as its tag: the key and the tag.
bool SplitLocaleKey(std::u16string_view key, WideString& base, WideString& tag) {
  if (key.size() < 4 || key.back() != u']') return false;
  const std::size_t open = key.rfind(u'[');
  if (open == std::u16string_view::npos || open == 0) return false;
  const std::u16string_view inner = key.substr(open + 1, key.size() - open - 2);
  if (!IsLocaleTag(inner)) return false;
  base.assign(key.substr(0, open));
  tag.assign(inner);
  return true;
}

}  // namespace

TStringLink* TIniScanner::TranslatedLink(const WideString& section, const WideString& key) {
  TIniNode* node = target_.FindOrCreateNodeOf<TIniNode>(section);
  TStringLink* link = node->FindLinkOf<TStringLink>(key);
  if (!link || !link->IsTranslated() || !link->GetRow() || !link->GetRow()->IsEnabled()) return nullptr;
  return link;
}

namespace {

// A translation as a desktop entry's value holds it: a line break, a tab or
// a carriage return would end or break the entry, so they are written as the
// entry format's escapes (\n, \t, \r). Other text, backslashes included,
// stands as the translator wrote it.
WideString DesktopEntryValue(const WideString& text) {
  WideString out;
  out.reserve(text.size());
  for (WideChar c : text) {
    if (c == u'\n') out += u"\\n";
    else if (c == u'\t') out += u"\\t";
    else if (c == u'\r') out += u"\\r";
    else out += c;
  }
  return out;
}

}  // namespace

WideString TIniScanner::LocaleValue(const TStringLink& link) const {
  const WideString text = link.GetDisplayText();
  return TIniTarget::IsDesktopEntry(target_.GetFileName()) ? DesktopEntryValue(text) : text;
}

const WideString* TIniScanner::LocaleLineText(const WideString& section, const WideString& key, const WideString& tag) {
  TDocument* doc = target_.GetDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  const TLocaleGroup* group = FindGroup(section, key);
  if (!language || !group || FindLocaleTag(*language, group->Tags) != tag) return nullptr;
  TStringLink* link = TranslatedLink(section, key);
  if (!link) return nullptr;
  replacement_ = LocaleValue(*link);
  return &replacement_;
}

bool TIniScanner::NewLocaleLine(const TLocaleGroup& group, const WideString& section, WideString& line) {
  TDocument* doc = target_.GetDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  if (!language || group.Key.empty() || !FindLocaleTag(*language, group.Tags).empty()) return false;
  TStringLink* link = TranslatedLink(section, group.Key);
  if (!link) return false;
  line = group.Key + u"[" + NewLocaleTag(*doc, doc->GetCurrentLanguageIndex(), u'_') + u"]=" + LocaleValue(*link);
  return true;
}

void TIniScanner::DoScan() {
  TTask* task = GlobalTask();
  const bool ignoreWhite = target_.GetIgnoreWhiteSpaces();
  const TIniKeys& rules = target_.GetKeys();
  // Neither whether the document builds nor the blanks change while the
  // file is read.
  const bool building = IsBuilding() && !Survey;
  // The blanks below U+0080 as bits, so that a character is tested
  // without a search of the set; only a set with other blanks is searched,
  // for characters from U+0080 on.
  const std::u16string_view blanks = WhiteSpace;
  std::uint64_t asciiBlanks[2] = {0, 0};
  bool otherBlanks = false;
  for (const WideChar c : blanks) {
    if (c < 0x80)
      asciiBlanks[c >> 6] |= std::uint64_t{1} << (c & 63);
    else
      otherBlanks = true;
  }
  auto isBlank = [&asciiBlanks, otherBlanks, blanks](WideChar c) {
    if (c < 0x80) return ((asciiBlanks[c >> 6] >> (c & 63)) & 1) != 0;
    return otherBlanks && blanks.find(c) != std::u16string_view::npos;
  };
  WideString section;
  bool inSection = false;
  TIniNode* node = nullptr;
  // The node's name is spelt as the section line spells it (found once the
  // node is): its plain keys are noted by their links.
  bool nodeNamedAsSection = false;
  // The section's table of groups, once a key of it was noted.
  TIniSectionGroups* sectionGroups = nullptr;
  // Buffers kept from line to line, so their room is reused.
  WideString key;
  WideString value;
  WideString display;
  WideString base;
  WideString tag;
  WideString inserted;
  // Most lines of a large file are keys, each noted by its link. The room
  // is a hint only: without it the notes grow as they come.
  if (!building && !Survey && LineHint > 0) {
    try {
      seenLinks_.reserve(static_cast<std::size_t>(LineHint));
    } catch (const std::bad_alloc&) {
    }
  }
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
    bool insert = false;
    // Desktop entries open comments with '#'.
    const bool comment = start < line.size() && (line[start] == u';' || (Multilingual && line[start] == u'#'));
    if (start < line.size() && !comment) {
      const std::u16string_view rest = line.substr(start);
      if (rest.front() == u'[') {
        const std::size_t close = rest.find(u']');
        if (close == std::u16string_view::npos) throw Exception(Format(SIniMissingBracket, {LineCount}));
        section.assign(rest.substr(1, close - 1));
        inSection = true;
        seenSectionOpen_ = false;
        node = nullptr;
        sectionGroups = nullptr;
      } else if (inSection) {
        std::size_t equal = xml_scan::FindUnit(rest.data(), 0, rest.size(), u'=');
        if (equal == rest.size()) equal = std::u16string_view::npos;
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
        const bool localeKey = equal != std::u16string_view::npos && SplitLocaleKey(key, base, tag);
        if (localeKey) {
          // A language's text of the key: read with the key, never a row.
          Multilingual = true;
          if (!building) {
            if (!sectionGroups) sectionGroups = &Groups[section];
            TLocaleGroup& group = (*sectionGroups)[base];
            group.Tags.push_back(tag);
            group.Values.push_back(value);
            group.LastLine = LineCount;
          } else if (const WideString* text = LocaleLineText(section, base, tag)) {
            display = *text;
            written = kDisplay;
          }
        } else {
          if (Survey && !key.empty()) {
            if (!sectionGroups) sectionGroups = &Groups[section];
            TLocaleGroup& group = (*sectionGroups)[key];
            if (group.Key.empty()) group.Key = key;
            group.LastLine = LineCount;
          }
          TStringLink* link = nullptr;
          if (!Survey) {
            if (!node) {
              node = target_.FindOrCreateNodeOf<TIniNode>(section);
              nodeNamedAsSection = node->GetName() == section;
            }
            // A line with nothing before its '=' names no row: it stays as it is.
            if (!key.empty() && (rules.Count() == 0 || rules.Matches(section, key))) {
              link = node->AddStringLink(key, value);
              // The display text is a copy: a scan that writes nothing needs
              // none. A file of several languages keeps its native texts.
              if (building && !Multilingual) {
                display = link->GetDisplayText();
                written = kDisplay;
              }
            }
          }
          // A scan needs the key only for locale entries of it: mostly the
          // key is its row's link, named as the key below a node named as
          // the section; any other is noted by its text.
          if (!building && !Survey && !key.empty()) {
            if (link && nodeNamedAsSection && link->GetItem() == node && link->NameView() == std::u16string_view(key))
              seenLinks_.push_back(link);
            else
              NoteSeenText(section, key);
          }
        }
        if (building && Multilingual) {
          const TLocaleGroup* group = FindGroup(section, localeKey ? base : key);
          if (group && group->LastLine == LineCount) insert = NewLocaleLine(*group, section, inserted);
        }
      }
    }
    // The view ends here: taking text may move the buffer. While only
    // scanning nothing is copied or written, and the next line read
    // replaces this one: it is left as it lies.
    if (building) {
      Skip(copied, true);
      Skip(std::u16string_view::npos, false);
    }
    if (written == kValue && building)
      Emit(value);
    else if (written == kDisplay)
      EmitText(value, display);
    if (insert) {
      Emit(GetLineBreak());
      EmitText(value, inserted);
    }
    EndLine();
  }
  if (!building && !Survey) MatchSeenKeys();
}

void TIniScanner::NoteSeenText(const WideString& section, std::u16string_view key) {
  if (!seenSectionOpen_) {
    seenSections_.push_back(section);
    seenSectionOpen_ = true;
  }
  if (seenText_.size() > UINT32_MAX - key.size()) throw std::length_error("TIniScanner");
  seenKeys_.push_back({static_cast<std::uint32_t>(seenSections_.size() - 1),
                       static_cast<std::uint32_t>(seenText_.size()), static_cast<std::uint32_t>(key.size())});
  seenText_.append(key);
}

// The groups of locale entries whose key the file holds as a plain key too
// get its spelling, as though each key had been noted in its group when it
// was read; keys without locale entries make no group.
void TIniScanner::MatchSeenKeys() {
  if (!Groups.empty()) {
    const TItem* lastNode = nullptr;
    TIniSectionGroups* keys = nullptr;
    WideString key;
    for (const TStringLink* link : seenLinks_) {
      if (link->GetItem() != lastNode) {
        lastNode = link->GetItem();
        const auto found = Groups.find(lastNode->GetName());
        keys = found == Groups.end() ? nullptr : &found->second;
      }
      if (!keys) continue;
      key.assign(link->NameView());
      const auto group = keys->find(key);
      if (group != keys->end() && group->second.Key.empty()) group->second.Key = key;
    }
    std::uint32_t lastSection = UINT32_MAX;
    keys = nullptr;
    for (const TSeenKey& seen : seenKeys_) {
      if (seen.Section != lastSection) {
        lastSection = seen.Section;
        const auto found = Groups.find(seenSections_[seen.Section]);
        keys = found == Groups.end() ? nullptr : &found->second;
      }
      if (!keys) continue;
      key.assign(seenText_, seen.Offset, seen.Length);
      const auto group = keys->find(key);
      if (group != keys->end() && group->second.Key.empty()) group->second.Key = key;
    }
  }
  seenLinks_.clear();
  seenSections_.clear();
  seenKeys_.clear();
  seenText_.clear();
  seenSectionOpen_ = false;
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
