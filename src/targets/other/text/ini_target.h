// The INI-file target: every "key=value" line inside a section becomes a row
// of the section's node, and a build writes a copy of the file with each
// value replaced by its translation. Key rules (section and key name, either
// empty for "any") restrict which keys are localized.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "project/targets/file_targets.h"
#include "project/model/nodes.h"
#include "project/model/row_storage.h"
#include "targets/other/text/delimited_scanner.h"
#include "platform/text_types.h"

namespace gs {

// One key rule.
class TIniKey : public TGsXmlObject {
  GS_OBJECT(TIniKey)
 public:
  TIniKey() = default;
  TIniKey(WideString section, WideString keyName) : Section(std::move(section)), KeyName(std::move(keyName)) {}

  WideString Section;  // empty: every section
  WideString KeyName;  // empty: every key

  WideString GetTagName() const override { return u"key"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  const TGsFieldTable* GetFieldTable() const override;
};

class TIniKeys : public TGsXmlObject {
  GS_OBJECT(TIniKeys)
 public:
  TIniKeys() = default;

  int Count() const { return static_cast<int>(keys_.size()); }
  const TIniKey& GetKey(int index) const { return *keys_.at(static_cast<std::size_t>(index)); }
  void Clear() { keys_.clear(); }
  void Add(const TIniKey& key);
  void AddKey(const WideString& section, const WideString& keyName);
  // Some rule has an empty or equal section and an empty or equal key name
  // (with letter case).
  bool Matches(std::u16string_view section, std::u16string_view keyName) const;

  WideString GetTagName() const override { return u"keys"; }
  TGsXmlTagKind GetTagKind() const override { return keys_.empty() ? xkEmpty : xkBlock; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes&) const override {}
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

 private:
  std::vector<std::unique_ptr<TIniKey>> keys_;
};

// One section; its rows are string links named by the key.
class TIniNode : public TNode {
  GS_OBJECT(TIniNode)
 public:
  // A scan makes one per section, by the ten thousand.
  GS_ROW_STORAGE
  TIniNode() = default;
  ~TIniNode() override;

  AnsiString GetXliffDataType() const override { return "ini"; }
  const TBitmap* GetBitmap() const override;
  // Older project files name the section in the attribute "section".
  void ReadFromTag(TGsXmlTag& tag) override;
  // A group named by the section, one unit per string link.
  void WriteXliff(TXliffFile& file) const override;
};

// A key and its locale entries ("Key[tag]=...") in one section.
struct TIniLocaleGroup {
  WideString Key;                // as the file spells it
  std::vector<WideString> Tags;  // in file order
  std::vector<WideString> Values;
  int LastLine = 0;  // of the key or any of its locale entries
};
// By section, then by key: a scan notes every key of the file, and a
// section's keys go to its own table without the section's name each time.
using TIniSectionGroups = std::unordered_map<WideString, TIniLocaleGroup>;
using TIniLocaleGroups = std::unordered_map<WideString, TIniSectionGroups>;

class TIniTarget : public TFileTarget {
  GS_OBJECT(TIniTarget)
 public:
  TIniTarget();
  ~TIniTarget() override;

  void SetDefaults() override;
  const TGsFieldTable* GetFieldTable() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  const TBitmap* GetBitmap() const override;

  std::uint16_t GetFileCategories() const override { return 128; }
  // "ini", "shl" and desktop entries ("desktop").
  int GetFileTypeCount() const override { return 3; }
  const TFileData& GetFileType(int index) const override;
  WideString GetKindName() const override;
  TGsEncodingFamilies GetEncodingFamilies() const override { return TGsEncodingFamilies(); }
  AnsiString GetXliffDataType() const override { return "ini"; }
  void BeginTask() override;
  bool Prepare(bool build, int& subSteps) override { return CountWork(build, subSteps); }
  // The number of lines of the file.
  bool CountWork(bool build, int& count);
  void Process(bool build) override;

  bool GetIgnoreWhiteSpaces() const { return ignoreWhiteSpaces_; }
  // Both mark the project modified when the value changes.
  void SetIgnoreWhiteSpaces(bool ignore);
  const TIniKeys& GetKeys() const { return *keys_; }
  void SetKeys(const TIniKeys& keys);

  // Desktop entries (".desktop", ".directory") always hold their keys'
  // translations in locale entries.
  static bool IsDesktopEntry(const std::string& fileName);

 private:
  // The locale entries a scan read become the translations of their keys'
  // rows in the project's languages, where those have none.
  void ImportLocaleEntries(const TIniLocaleGroups& groups);
  std::unique_ptr<TIniKeys> keys_;
  bool ignoreWhiteSpaces_ = true;
  // The file's lines as CountWork last counted them: a hint for the scan.
  int countedLines_ = 0;
};

// Reads an INI file for its target: ";" starts a comment line.
//
// A key written "Key[tag]" with a locale as its tag ("Comment[de]", as
// desktop entries hold them) is that language's text of "Key", not a row of
// its own. In a file that holds such keys, or in a desktop entry, a build
// keeps "Key=" as it stands and writes the translation where a reader in
// the language looks: the language's existing entry of the key, else a new
// "Key[tag]" line after the key's last line.
class TIniScanner : public TLineCopyScanner {
 public:
  explicit TIniScanner(TIniTarget& target) : target_(target) {}

  using TLocaleGroup = TIniLocaleGroup;
  using TLocaleGroups = TIniLocaleGroups;

  // A pass that only reads the locale entries into Groups, making no row
  // (a build runs one first, to know where each key's entries end).
  bool Survey = false;
  // The file holds locale entries, or is a desktop entry.
  bool Multilingual = false;
  // About how many lines the file has (0: not known), so that a scan makes
  // room for the notes of its keys once rather than step by step.
  int LineHint = 0;
  TLocaleGroups Groups;
  // The group of the key in the section, or nil.
  const TLocaleGroup* FindGroup(const WideString& section, const WideString& key) const;

 protected:
  void DoScan() override;
  bool SkipComment() override;

 private:
  // The text a locale entry's line gets, or nil to keep it.
  // A language's text of a key as its locale line holds it.
  WideString LocaleValue(const TStringLink& link) const;
  const WideString* LocaleLineText(const WideString& section, const WideString& key, const WideString& tag);
  // A new "Key[tag]=text" when the key is translated and has no entry for
  // the language.
  bool NewLocaleLine(const TLocaleGroup& group, const WideString& section, WideString& line);
  TStringLink* TranslatedLink(const WideString& section, const WideString& key);

  // A scan's plain keys, noted flat as they come (a file has them by the
  // hundred thousand, most without locale entries) and given to the groups
  // of their locale entries once the file is read (MatchSeenKeys). Mostly
  // a key is its row's link, named as the key and below a node named as
  // the section; any other is noted by its text.
  struct TSeenKey {
    std::uint32_t Section;  // in seenSections_
    std::uint32_t Offset;   // of the key's text in seenText_
    std::uint32_t Length;
  };
  // A key noted by its text.
  void NoteSeenText(const WideString& section, std::u16string_view key);
  void MatchSeenKeys();
  std::vector<const TStringLink*> seenLinks_;
  std::vector<WideString> seenSections_;
  std::vector<TSeenKey> seenKeys_;
  WideString seenText_;
  bool seenSectionOpen_ = false;  // the current section is seenSections_.back()

  TIniTarget& target_;
  WideString replacement_;
};

// Enters the node and target classes in their registries (idempotent); a
// program calls it at start-up.
void RegisterIniTarget();

}  // namespace gs
