// Message-table resources (type 11), as FormatMessage reads them: a 32-bit
// block count, 12-byte block records (lowest identifier, highest identifier,
// offset of the first entry) and the entries, each a 16-bit length of the
// whole entry, 16-bit flags (0 ANSI, 1 UTF-16), the zero-terminated text and
// zero bytes up to a multiple of 4. A parsed table is a small object tree
// that lives for one pass over the resource.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "platform/text_types.h"

namespace gs {

// What the objects of one table share: the code pages of ANSI texts and the
// owner that makes a row of every non-empty message and gives the text to
// write (the translation being built, or the native text).
struct TWinMessageContext {
  std::uint32_t NativeCodePage = 1252;  // ANSI texts are read in it
  std::uint32_t OutputCodePage = 1252;  // and written in this one
  std::function<WideString(std::uint32_t id, const WideString& native)> Text;
};

class TWinMessageObject {
 public:
  explicit TWinMessageObject(TWinMessageContext& context) : context_(context) {}
  virtual ~TWinMessageObject() = default;
  TWinMessageObject(const TWinMessageObject&) = delete;
  TWinMessageObject& operator=(const TWinMessageObject&) = delete;

  virtual void ComputeSizes() = 0;
  virtual void Read(ByteReader& input) = 0;
  virtual void Write(ByteWriter& output) const = 0;

  TWinMessageContext& Context() const { return context_; }

 private:
  TWinMessageContext& context_;
};

enum : std::uint16_t { kMessageAnsi = 0, kMessageUnicode = 1 };

class TWinMessageEntry : public TWinMessageObject {
 public:
  TWinMessageEntry(TWinMessageContext& context, std::uint32_t id) : TWinMessageObject(context), Id(id) {}

  std::uint32_t Id;
  std::uint16_t Length = 0;
  std::uint16_t Flags = kMessageAnsi;
  WideString Text;        // as read
  bool HasRow = false;    // the text was not empty
  WideString OutputText;  // what a build writes
  // The text bytes of an entry whose flags are neither ANSI nor UTF-16
  // (UTF-8 of later systems): carried through unchanged by its length.
  std::vector<std::uint8_t> Raw;

  bool IsParsed() const { return Flags == kMessageAnsi || Flags == kMessageUnicode; }
  void ComputeSizes() override;
  void Read(ByteReader& input) override;
  void Write(ByteWriter& output) const override;

 private:
  AnsiString EncodedAnsi() const;
};

class TWinMessageBlock : public TWinMessageObject {
 public:
  TWinMessageBlock(TWinMessageContext& context, int index) : TWinMessageObject(context), Index(index) {}

  int Index;
  std::uint32_t LowId = 0;
  std::uint32_t HighId = 0;
  std::uint32_t Offset = 0;  // as read; entries are taken in sequence
  std::uint32_t OutputOffset = 0;  // where a write puts the first entry
  std::vector<std::unique_ptr<TWinMessageEntry>> Entries;

  // The block record (12 bytes); the entries come separately.
  void ReadRecord(ByteReader& input);
  void ReadEntries(ByteReader& input);
  std::uint64_t EntriesSize() const;
  void ComputeSizes() override;
  void Read(ByteReader& input) override { ReadRecord(input); }
  void Write(ByteWriter& output) const override;  // the record
  void WriteEntries(ByteWriter& output) const;
};

class TWinMessageData : public TWinMessageObject {
 public:
  using TWinMessageObject::TWinMessageObject;

  std::uint32_t BlockCount = 0;
  std::vector<std::unique_ptr<TWinMessageBlock>> Blocks;

  // Raises EFormatError when the block records run past the data or an
  // entry is malformed.
  void Read(ByteReader& input) override;
  // Entry lengths and block offsets; raises gs::Exception when a text is too
  // long for an entry or the table for its offsets.
  void ComputeSizes() override;
  void Write(ByteWriter& output) const override;

  // "block <index> <low>..<high>" lines, each followed by its entries as
  // "<id>\t<flags>\t<length>\t<text as UTF-8>" (hexadecimal identifiers).
  std::string Dump() const;
};

// The pass of the message node: reads the table (rows made through the
// context) and, when writing, computes the sizes and writes it to output.
void ProcessMessageTable(ByteReader& input, TWinMessageContext& context, bool writing, ByteWriter& output);

}  // namespace gs
