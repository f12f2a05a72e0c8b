// Nodes whose rows are the plain string links of one data file, and the data
// formats: small settings objects that say how a data value is treated
// (binary, image, text in an encoding, or source code in a language).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/objects.h"
#include "foundation/text_file.h"
#include "foundation/xml_document.h"
#include "project/targets/language_definitions.h"
#include "project/model/nodes.h"
#include "platform/canvas.h"
#include "platform/text_types.h"

namespace gs {

class TStringLink;
class TXliffFile;

// A node that holds its rows directly, one string link each. The kinds
// (Java, .NET string and key nodes) give the XLIFF data type.
class TDataNode : public TNode {
 public:
  TDataNode();
  ~TDataNode() override;

  // "filename", left out when empty; the scan's, not copied or compared.
  const TGsFieldTable* GetFieldTable() const override;
  // Every string link as a unit of its own, without a group for the node.
  void WriteXliff(TXliffFile& file) const override;

  // Kept as given: not made relative to anything.
  const std::string& GetFileName() const { return fileName_; }
  void SetFileName(const std::string& fileName);

  int StringLinkCount() const { return LinkCount(); }
  TStringLink* GetStringLink(int index) const;
  // Exact, case-sensitive name; nullptr when none.
  TStringLink* FindStringLink(std::u16string_view name) const;
  // The link of that name, created and attached when missing, with its
  // native text set.
  TStringLink* AddString(const WideString& name, const WideString& native);

 private:
  std::string fileName_;
};

// ---------------------------------------------------------------------------

// Stored by name as the attribute "datatype".
enum TDataFormatKind : std::uint8_t { dfkPlain = 0, dfkImage = 1, dfkText = 2, dfkSource = 3 };
inline constexpr int kDataFormatKindCount = 4;
extern const TGsTypeInfo DataFormatKindType;

// The formats write into and read from an attribute list of their owner;
// they are no elements of their own.
class TDataFormat : public TGsObject {
 public:
  TDataFormat();
  ~TDataFormat() override;

  virtual TDataFormatKind GetKind() const { return dfkPlain; }
  virtual const TBitmap* GetBitmap() const = 0;
  // "datatype" with the kind's name.
  virtual void WriteAttributes(TGsXmlAttributes& attributes) const;
  virtual void ReadAttributes(const TGsXmlAttributes&) {}

  // "Binary", "Image", "Text", "Source code".
  static WideString GetKindName(TDataFormatKind kind);
  // The kind an owner's attributes name; dfkPlain when absent or unknown.
  static TDataFormatKind ReadKind(const TGsXmlAttributes& attributes);
};

class TTextDataFormat : public TDataFormat {
  GS_OBJECT(TTextDataFormat)
 public:
  TGsTextFileFormat Format = tffAnsi;

  TDataFormatKind GetKind() const override { return dfkText; }
  const TBitmap* GetBitmap() const override;
  // "format" with the format's name after "datatype"; an unknown or absent
  // name reads as tffAnsi.
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadAttributes(const TGsXmlAttributes& attributes) override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
};

class TSourceDataFormat : public TDataFormat {
  GS_OBJECT(TSourceDataFormat)
 public:
  TSourceDataFormat();
  ~TSourceDataFormat() override;

  TSourceCode& SourceCode() { return *sourceCode_; }
  const TSourceCode& SourceCode() const { return *sourceCode_; }

  TDataFormatKind GetKind() const override { return dfkSource; }
  const TBitmap* GetBitmap() const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

 private:
  std::unique_ptr<TSourceCode> sourceCode_;
};

// The pictures of the data formats ("Raw", "Image", "Key"), loaded from the
// program's bitmaps on first use; nullptr when the program has none of
// that name.
const TBitmap* DataFormatBitmap(std::string_view name);

}  // namespace gs
