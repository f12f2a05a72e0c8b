// Resource bundles: a base file of key/value entries (Messages.properties)
// with one localized twin per language beside it (Messages_de_DE.properties).
// The bundle target, the line scanners of properties files, the routine that
// scans one properties file into rows and writes its localized twin while
// building, the rule that decides the text written for an entry, and the
// splitting of a bundle file name into base name and locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "project/targets/file_targets.h"
#include "project/targets/localized_file.h"
#include "project/targets/scanners.h"
#include "platform/text_types.h"

namespace gs {

class TNode;
class TStringLink;

// The copy flags of a bundle: which lines besides entries reach the
// localized files.
enum : std::uint8_t { kBundleCopyComments = 1, kBundleCopyEmpty = 2 };

// A files target whose file name is a bundle base file or a pattern of them.
class TBundleTarget : public TFilesTarget {
 public:
  TBundleTarget();
  ~TBundleTarget() override;

  // "comment" and "empty" as "1" when set, left out when clear.
  const TGsFieldTable* GetFieldTable() const override;
  // Entry keys compare case-sensitively.
  bool CaseSensitiveNames() const override { return true; }

  // J2ME-style bundles (key, tab, value in UTF-8).
  virtual bool IsMeFormat() const { return false; }
  virtual WideChar GetKeySeparator() const { return u'='; }

  std::uint8_t GetCopyFlags() const { return copyFlags_; }
  void SetCopyFlags(std::uint8_t flags);

  // The link named by the key on the target itself (marked as seen), or a
  // new one; its native text set.
  TStringLink* FindOrAddEntry(const WideString& key, const WideString& native);

  // Splits "Messages_de_DE.properties" into "Messages.properties", "de",
  // "DE" and "". False (base name = the whole name) when no occurrence of
  // the locale separator is followed by a two-letter language and an empty
  // or two-letter country.
  static bool SplitBundleName(const std::string& fileName, const AnsiString& localeSeparator,
                              const AnsiString& countrySeparator, std::string& baseName, AnsiString& language,
                              AnsiString& country, AnsiString& variant);

 private:
  std::uint8_t copyFlags_ = 0;
};

// The scanner base of bundle files.
class TBundleScanner : public TCommentScanner {
 public:
  // 1: every entry is written to the localized file; 0: only those whose
  // translation differs.
  std::uint8_t WriteAll = 0;
  std::uint8_t CopyFlags = 0;
  // The node the rows go to (the bundle target or one of its nodes).
  TNode* Node = nullptr;
};

// Line scanners of "key=value" files.
class TPropertiesScanner : public TBundleScanner {
 public:
  virtual bool IsCommentLine(std::u16string_view trimmed) const = 0;
  virtual WideChar Separator() const { return u'='; }
  virtual bool HasContinuation() const { return false; }

 protected:
  // Consumes the rest of a comment line with copying.
  bool SkipComment() override;
  void DoScan() override;

 private:
  // Joins continued lines the way Java reads them.
  void JoinContinuedLines();
};

class TJavaPropertiesScanner : public TPropertiesScanner {
 public:
  bool IsCommentLine(std::u16string_view trimmed) const override {
    return !trimmed.empty() && trimmed.front() == u'#';
  }
  bool HasContinuation() const override { return true; }
};

class TJavaMePropertiesScanner : public TJavaPropertiesScanner {
 public:
  WideChar Separator() const override { return u'\t'; }
  // An existing ".properties" file that begins with a UTF-8 mark, or whose
  // first data line has no "=" or a tab before the first "=".
  static bool IsMeFile(const std::string& fileName);
};

// The value of a properties entry with its escapes resolved. A "\u" whose
// digits are not hexadecimal raises.
WideString UnescapePropertiesValue(std::u16string_view value);
// A text as it must stand after the separator so that java.util.Properties
// reads it back unchanged: backslash, CR, LF, tab, form feed and leading
// blanks always escaped; for an ANSI output also the quotes and every
// character above U+007F (as \uXXXX).
WideString EscapePropertiesValue(std::u16string_view text, bool ansiOutput);

// Scans one properties file into rows of the node and, while building,
// writes its localized twin beside it. stepStyle writes the task line as an
// indented sub-step; coding names the output.
void ScanPropertiesFile(TNode& node, const std::string& fileName, std::uint8_t copyFlags, bool stepStyle,
                        TLocalizedFileCoding coding, bool writeAll);

// The row of one entry (the node is a bundle target or a data node) and the
// text written for it; empty: nothing is written.
WideString UpdateBundleEntry(TNode& node, const WideString& key, const WideString& native, bool differingOnly,
                             int maxPixels, int maxChars, const WideString& comment);

// A scan target whose outputs always take the given encoding: a bundle's
// localized files are in the bundle's own encoding, not in whatever the
// base file's bytes happened to look like.
class TBundleScanTarget : public IScanTarget {
 public:
  // A bundle whose native encoding was not chosen is read as Java reads
  // it: UTF-8 when its bytes are valid UTF-8, else ISO-8859-1.
  TBundleScanTarget(const IScanTarget& target, AnsiString currentEncoding)
      : target_(target), currentEncoding_(std::move(currentEncoding)) {}
  AnsiString GetNativeEncodingName() const override {
    return target_.NativeEncodingNamed() ? target_.GetNativeEncodingName() : AnsiString("iso-8859-1");
  }
  std::uint32_t GetNativeCodePage() const override {
    return target_.NativeEncodingNamed() ? target_.GetNativeCodePage() : 28591;
  }
  AnsiString GetCurrentEncodingName() const override { return currentEncoding_; }
  std::uint32_t GetCurrentCodePage() const override { return target_.GetCurrentCodePage(); }
  bool IsBuilding() const override { return target_.IsBuilding(); }
  bool IsFileTarget() const override { return target_.IsFileTarget(); }
  WideString GetCommentTags() const override { return target_.GetCommentTags(); }
  WideString GetExcludeTags() const override { return target_.GetExcludeTags(); }
  bool NativeEncodingNamed() const override { return target_.NativeEncodingNamed(); }
  bool CurrentEncodingNamed() const override { return true; }

 private:
  const IScanTarget& target_;
  AnsiString currentEncoding_;
};

}  // namespace gs
