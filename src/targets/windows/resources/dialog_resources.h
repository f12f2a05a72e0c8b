// Dialog resources (type 5): the standard and extended dialog templates as
// the file holds them, and the binary dialog node that reads a template into
// its TWinForm and, when building, writes it again with the translated
// captions, positions, sizes and font of the language built. Everything a
// build does not change (styles, help identifiers, menus, classes, creation
// data) is written as it was read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "targets/windows/resources/binary_folders.h"
#include "targets/windows/resources/binary_nodes.h"
#include "formmodel/graph/node_editors.h"
#include "targets/windows/resources/win_form.h"

namespace gs {

// A name-or-ordinal field: 0xFFFF and an ordinal, or a zero-terminated
// UTF-16 name (a lone zero unit is empty).
struct TWinNameOrOrdinal {
  bool IsOrdinal = false;
  std::uint16_t Ordinal = 0;
  WideString Name;
  static TWinNameOrOrdinal Read(ByteReader& input, const char* what);
  void Write(ByteWriter& output) const;
  std::string Dump() const;
};

struct TWinDialogItem {
  std::uint32_t HelpId = 0;
  std::uint32_t ExStyle = 0;
  std::uint32_t Style = 0;
  std::int16_t X = 0, Y = 0, Cx = 0, Cy = 0;
  std::uint32_t Id = 0;  // 16 bits in a standard template
  TWinNameOrOrdinal Class;
  TWinNameOrOrdinal Title;
  // The creation data: a count of bytes and the bytes, kept as they are.
  std::vector<std::uint8_t> CreationData;
};

struct TWinDialogTemplate {
  bool Extended = false;       // read in the extended layout
  bool WriteExtended = false;  // written in it: its signature was 0xFFFF
  std::uint16_t Version = 0;
  std::uint16_t Signature = 0;
  std::uint32_t HelpId = 0;
  std::uint32_t ExStyle = 0;
  std::uint32_t Style = 0;
  std::int16_t X = 0, Y = 0, Cx = 0, Cy = 0;
  TWinNameOrOrdinal Menu;
  TWinNameOrOrdinal Class;
  TWinNameOrOrdinal Title;
  bool HasFont = false;
  std::uint16_t PointSize = 0;
  std::uint16_t Weight = 0;
  std::uint8_t Italic = 0;
  std::uint8_t Charset = 0;
  WideString Face;
  std::vector<TWinDialogItem> Items;

  // Raises EFormatError when the template runs past the data; the item
  // count is bounded by the data it could take.
  static TWinDialogTemplate Read(ByteReader& input);
  void Write(ByteWriter& output) const;
  // One line for the header and one per item: styles in hexadecimal,
  // bounds, classes and texts as UTF-8.
  std::string Dump() const;
};

// The class name of an item: its own, or the name of a standard ordinal
// (0x80 "button" to 0x85 "combobox"); empty for any other ordinal.
WideString DialogItemClassName(const TWinDialogItem& item);

// A node whose data object is a form: its editor is the form editor
// showing that form.
class TWinBinaryFormNode : public TWinBinaryNode, public TEditorNode {
 public:
  std::unique_ptr<TNodeEditor> CreateEditor(INodeEditorHost& host) override;
};

class TWinBinaryDialogNode : public TWinBinaryFormNode {
  GS_OBJECT(TWinBinaryDialogNode)
 public:
  TWinBinaryDialogNode();
  ~TWinBinaryDialogNode() override;
  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  bool CanRevertBounds() const override { return true; }
  void Process(TWinBinaryStream& stream) override;
  TWinForm& Form() const { return *form_; }

 private:
  void ReadVariant(TWinBinaryStream& stream, const TWinDialogTemplate& dialog);
  std::unique_ptr<TWinForm> form_;
};

class TWinBinaryDialogFolder : public TWinBinaryFolder {
  GS_OBJECT(TWinBinaryDialogFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
};

}  // namespace gs
