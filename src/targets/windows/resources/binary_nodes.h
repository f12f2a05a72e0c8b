// The nodes of a Windows binary's resources: one node per resource (a
// string-table node per block), whose rows carry the translatable values.
// Each kind parses its resource from a TWinBinaryStream while scanning and,
// when the stream is writing, emits the rebuilt resource to its output.
#pragma once

#include <cstdint>
#include <memory>

#include "project/model/nodes.h"
#include "platform/text_types.h"
#include "targets/windows/resources/resource_model.h"

namespace gs {

class TBinaryLink;
class TPictureLink;

class TWinBinaryNode : public TCustomNode {
 public:
  // "reskind", "resid" and "resname", after the custom node's fields.
  const TGsFieldTable* GetFieldTable() const override;
  AnsiString GetXliffDataType() const override { return "winres"; }

  // Parses the stream's resource and, while building, writes it again.
  virtual void Process(TWinBinaryStream& stream) = 0;

  // Takes identifier, name and kind of the stream's resource, then
  // processes it.
  void Load(TWinBinaryStream& stream);

  TWinResourceKind GetKind() const { return kind_; }
  // 0 for a value outside 16 bits (a damaged project file).
  std::uint16_t GetResId() const { return resId_ >= 0 && resId_ <= 0xFFFF ? static_cast<std::uint16_t>(resId_) : 0; }
  const WideString& GetResName() const;

 private:
  void SetResName(const WideString& name);

  TWinResourceKind kind_ = rkCustom;
  std::int64_t resId_ = 0;  // as the project file says
  // Only a resource named by a text has a name: the others (every block of
  // a string table) keep a null pointer.
  std::unique_ptr<WideString> resName_;
};

// A block of a string table: a plain container of string rows, filled by
// its folder.
class TWinBinaryStringNode : public TWinBinaryNode {
  GS_OBJECT(TWinBinaryStringNode)
 public:
  void Process(TWinBinaryStream&) override {}
};

// One message-table resource; its rows are the messages, named by their
// identifiers.
class TWinBinaryMessageNode : public TWinBinaryNode {
  GS_OBJECT(TWinBinaryMessageNode)
 public:
  void Process(TWinBinaryStream& stream) override;
};

// One version resource; its rows are the named strings of the first table.
class TWinBinaryVersionNode : public TWinBinaryNode {
  GS_OBJECT(TWinBinaryVersionNode)
 public:
  void Process(TWinBinaryStream& stream) override;
};

// The base of the nodes whose rows are pictures.
class TWinBinaryPictureNode : public TWinBinaryNode {
 public:
  TPictureLink* FindPictureLink(const WideString& name) const;

 protected:
  // An icon or cursor group: the group is written back, each entry naming
  // an image that a build replaces rewritten from the image written.
  void ProcessGroup(TWinBinaryStream& stream, bool cursor);
};

class TWinBinaryBitmapNode : public TWinBinaryPictureNode {
  GS_OBJECT(TWinBinaryBitmapNode)
 public:
  void Process(TWinBinaryStream& stream) override;
};

class TWinBinaryIconNode : public TWinBinaryPictureNode {
  GS_OBJECT(TWinBinaryIconNode)
 public:
  void Process(TWinBinaryStream& stream) override { ProcessGroup(stream, false); }
};

class TWinBinaryCursorNode : public TWinBinaryPictureNode {
  GS_OBJECT(TWinBinaryCursorNode)
 public:
  void Process(TWinBinaryStream& stream) override { ProcessGroup(stream, true); }
};

// A resource without a parser of its own: one binary row "Item" holding the
// whole resource.
class TWinBinaryCustomNode : public TWinBinaryNode {
  GS_OBJECT(TWinBinaryCustomNode)
 public:
  void Process(TWinBinaryStream& stream) override;
  TBinaryLink* GetItemLink() const;
};

}  // namespace gs
