// The INI-file target: every "key=value" line inside a section becomes a row
// of the section's node, and a build writes a copy of the file with each
// value replaced by its translation. Key rules (section and key name, either
// empty for "any") restrict which keys are localized.
#pragma once

#include <memory>
#include <string>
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

class TIniTarget : public TFileTarget {
  GS_OBJECT(TIniTarget)
 public:
  TIniTarget();
  ~TIniTarget() override;

  void Assign(const TGsObject& source) override;
  void SetDefaults() override;
  bool HasSameSettings(const TNode& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  const TBitmap* GetBitmap() const override;

  std::uint16_t GetFileCategories() const override { return 128; }
  int GetFileTypeCount() const override { return 2; }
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

 private:
  std::unique_ptr<TIniKeys> keys_;
  bool ignoreWhiteSpaces_ = true;
};

// Reads an INI file for its target: ";" starts a comment line.
class TIniScanner : public TLineCopyScanner {
 public:
  explicit TIniScanner(TIniTarget& target) : target_(target) {}

 protected:
  void DoScan() override;
  bool SkipComment() override;

 private:
  TIniTarget& target_;
};

// Enters the node and target classes in their registries (idempotent); a
// program calls it at start-up.
void RegisterIniTarget();

}  // namespace gs
