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

  void SetDefaults() override;
  const TGsFieldTable* GetFieldTable() const override;
  const TBitmap* GetBitmap() const override;

  std::uint16_t GetFileCategories() const override { return 128; }
  // Key files ("txt") and comma-separated files ("csv").
  int GetFileTypeCount() const override { return 2; }
  const TFileData& GetFileType(int index) const override;
  // A comma-separated file added with the default options is read as such
  // files are written: its detected delimiter, fields optionally quoted.
  void FileNameChanged() override;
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
// Whether the record ends inside a quoted field (a field that starts with
// the quote and whose closing quote has not come yet).
bool QuotedFieldOpen(std::u16string_view record, char16_t delimiter, char16_t quote);

struct TKeyLineFields {
  WideString Key;
  WideString Native;
  std::u16string_view Rest;  // a view into the line
};
void SplitKeyLine(std::u16string_view line, char16_t separator, TGsQuoteType quote, TKeyLineFields& fields);

// One field of a delimited line in a quote mode, read as comma-separated
// files are written: a field that begins with the quote is quoted (a
// doubled quote inside stands for one, the closing quote ends it); any
// other field runs to the next delimiter, quotes and all.
struct TQuotedField {
  WideString Text;        // the field's text, quotes undone
  std::u16string_view Raw;  // the field as it stands in the line
  bool Quoted = false;
};
// Reads the field that starts at pos and moves pos past the delimiter that
// ends it; false when the line ended the field instead (pos at the end).
bool ReadQuotedField(std::u16string_view line, std::size_t& pos, char16_t delimiter, char16_t quote,
                     TQuotedField& field);
// The field as written back: quoted when the input quoted it or when the
// text needs it (the delimiter, the quote or a line break in it), with
// each quote doubled.
WideString WriteQuotedField(const WideString& text, bool quoted, char16_t delimiter, char16_t quote);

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
  // A record of a file whose fields may be quoted: a line, and the lines
  // after it while a quoted field stays open across their breaks.
  void ScanQuotedLine(bool building, char16_t delimiter, char16_t quote);
  // The next line into the buffer (appended to what it holds, or in its
  // place), noting the line break that ended it in the input.
  void ReadLineNotingBreak(bool append);

  TKeyTarget& target_;
  // The line break of the input line read last; empty after a last line
  // without one.
  WideString lineBreak_;
  // The record and its first two fields, kept from record to record so
  // that their room is reused.
  WideString record_;
  TQuotedField keyField_;
  TQuotedField nativeField_;
};

// Enters the node and target classes in their registries (idempotent); a
// program calls it at start-up.
void RegisterKeyTarget();

}  // namespace gs
