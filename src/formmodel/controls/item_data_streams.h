// The binary item data of VCL form streams that list views and tree views
// keep their texts in: decoded into records whose texts can be replaced,
// and encoded again byte for byte, with the size fields moved by exactly
// the change of the texts' byte length and every byte the records do not
// describe kept as it was. Input bytes are reached only through ByteReader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_types.h"

namespace gs {

// A text of the data: the bytes as stored (8-bit or UTF-16LE) and their
// length in characters. Texts hold at most 255 characters (a length byte).
constexpr std::size_t kMaxItemTextChars = 255;

// ---------------------------------------------------------------------------
// A list view's "Items.Data" (8-bit texts) and "Items.ItemData" (UTF-16).
struct TListItemRecord {
  std::int32_t ImageIndex = 0;
  std::int32_t StateIndex = -1;
  std::int32_t OverlayIndex = 0;
  std::int32_t Data = 0;
  // Raw text bytes: 1 byte a character, or 2 for the wide form.
  AnsiString Caption;
  std::vector<AnsiString> SubItems;
};

struct TListItemData {
  bool Wide = false;
  std::uint8_t Lead = 0;     // the wide form's first byte, kept as it is
  std::int32_t Size = 0;     // the size field as read
  std::vector<TListItemRecord> Items;
  AnsiString Trailing;       // bytes after the last record
};

// EFormatError (naming source) for data that ends inside a record or whose
// counts cannot fit the bytes there are.
TListItemData DecodeListItemData(const AnsiString& bytes, bool wide, const std::string& source);
// The size field is the one read, moved by the change of the text bytes
// against original (the data as decoded).
AnsiString EncodeListItemData(const TListItemData& data, const TListItemData& original);

// ---------------------------------------------------------------------------
// A tree view's "Items.Data" (8-bit texts) and "Items.NodeData" (UTF-16):
// records of nodes, each followed by its children.
struct TTreeNodeRecord {
  std::int32_t Size = 0;  // the record size as read
  std::int32_t Values[5] = {0, 0, 0, 0, 0};  // ImageIndex, SelectedIndex, StateIndex, OverlayIndex, Data
  AnsiString Text;        // raw text bytes
  AnsiString Extra;       // record bytes after the text, kept
  std::vector<TTreeNodeRecord> Children;
};

struct TTreeNodeData {
  bool Wide = false;
  std::uint8_t Lead = 0;
  std::vector<TTreeNodeRecord> Nodes;
  AnsiString Trailing;
};

TTreeNodeData DecodeTreeNodeData(const AnsiString& bytes, bool wide, const std::string& source);
// Each record's size moves by the change of its text's bytes.
AnsiString EncodeTreeNodeData(const TTreeNodeData& data, const TTreeNodeData& original);

// Text bytes of the wide or 8-bit form, cut to 255 characters.
AnsiString ItemTextBytes(const WideString& text, bool wide, std::uint32_t codePage);
WideString ItemTextFromBytes(const AnsiString& bytes, bool wide, std::uint32_t codePage);

}  // namespace gs
