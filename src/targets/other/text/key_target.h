// The key-file target: delimited text files (one file or every file a
// wildcard pattern matches) whose lines hold a key, a native text and
// possibly more fields. The rows live on the target, one per key, so a key
// that occurs in several files is one row; a build writes a copy of each
// file with the second field of every line replaced by its translation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "project/model/data_nodes.h"
#include "project/targets/file_targets.h"
#include "targets/other/text/delimited_options.h"
#include "targets/other/text/delimited_scanner.h"
#include "platform/text_types.h"

namespace gs {

// Registered so that project files holding it load; scans do not make it.
class TKeyNode : public TDataNode {
  GS_OBJECT(TKeyNode)
 public:
  AnsiString GetXliffDataType() const override { return "key"; }
  const TBitmap* GetBitmap() const override;
};

class TKeyTarget : public TFilesTarget {
  GS_OBJECT(TKeyTarget)
 public:
  TKeyTarget();
  ~TKeyTarget() override;

  void Assign(const TGsObject& source) override;
  void SetDefaults() override;
  bool HasSameSettings(const TNode& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  const TBitmap* GetBitmap() const override;

  std::uint16_t GetFileCategories() const override { return 128; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  WideString GetKindName() const override;
  TGsEncodingFamilies GetEncodingFamilies() const override { return TGsEncodingFamilies(); }
  bool IsKeyBased() const override { return true; }
  AnsiString GetXliffDataType() const override { return "key"; }
  void BeginTask() override;
  // Search kind 2 only: the first file of the folder the masks match.
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  // The scanner steps the progress once per line.
  void CountFile(const std::string& fileName, bool build) override;
  void ProcessFile(const std::string& fileName, bool build) override;

  const TBaseTextFileOptions& Options() const { return *options_; }
  // Copies changed options and marks the project modified.
  void SetOptions(const TBaseTextFileOptions& options);

 private:
  std::unique_ptr<TBaseTextFileOptions> options_;
  // The lines of every file the progress pass of this run counted: the
  // room the scan reserves for the rows, as each line holds at most one.
  int countedLines_ = 0;
};

// The first two fields of a key line and the rest of it from the separator
// after the second field, read as the separated-list parser reads them: in
// a quote mode the first character of the line is taken for the opening
// quote, a separator counts only between a closing and an opening quote,
// and the character after each quote inside a field is dropped (so a
// doubled quote reads as one).
struct TKeyLineFields {
  WideString Key;
  WideString Native;
  std::u16string_view Rest;  // a view into the line
};
void SplitKeyLine(std::u16string_view line, char16_t separator, TGsQuoteType quote, TKeyLineFields& fields);

// Reads a key file for its target: "//" starts a comment line.
class TKeyScanner : public TLineCopyScanner {
 public:
  explicit TKeyScanner(TKeyTarget& target) : target_(target) {}

  // Translations that hold the delimiter of an unquoted file: key and line.
  struct TDelimiterInText {
    WideString Key;
    int Line = 0;
  };
  std::vector<TDelimiterInText> DelimiterInTexts;

 protected:
  void DoScan() override;
  bool SkipComment() override;

 private:
  WideString Quoted(const WideString& text) const;

  TKeyTarget& target_;
};

// Enters the node and target classes in their registries (idempotent); a
// program calls it at start-up.
void RegisterKeyTarget();

}  // namespace gs
