/*
 * Carries a message table through one pass: the bytes become a tree of blocks and entries, each
 * text can be replaced, and the tree can be written out again. ProcessMessageTable sets the order
 * of Read, ComputeSizes and Write; the sizes must come before the write, because Write emits the
 * stored lengths and offsets as they are. The objects share one context, whose callback supplies
 * the output text while the entries are still being read.
 */
#include "targets/windows/resources/message_tables.h"

#include <cstdio>

#include "foundation/code_pages.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "targets/windows/resources/winres_strings.h"

namespace gs {

namespace {

// Gives the next multiple of 4, leaving multiples alone: 10 becomes 12 and 12 stays 12.
std::size_t RoundUp4(std::size_t n) { return (n + 3) & ~std::size_t(3); }


}  // namespace

AnsiString TWinMessageEntry::EncodedAnsi() const { return WideToAnsiCP(OutputText, Context().OutputCodePage); }

void TWinMessageEntry::Read(ByteReader& input) {
  std::size_t start = input.Position();
  Length = input.ReadU16LE("message entry length");
  Flags = input.ReadU16LE("message entry flags");
  if (!IsParsed()) {
    // Length includes the 4 header bytes, so a smaller value would make the subtraction below go
    // negative.
    if (Length < 4) input.Fail(start, "message entry length", u"length below 4");
    Raw = input.ReadBytes(Length - 4u, "message entry text");
    return;
  }
  if (Flags == kMessageAnsi) {
    Text = AnsiToWideCP(input.ReadZString("message entry text"), Context().NativeCodePage);
  } else {
    Text = input.ReadZWideLE("message entry text");
  }
  // The next entry starts where the length says; that is the next multiple
  // of 4 in every table a message compiler writes.
  std::size_t aligned = RoundUp4(input.Position());
  std::size_t byLength = start + Length;
  // The stated length is followed only when it ends past the text and inside the data. For an
  // entry at 0 whose text ends at 7, a length of 8 leads to 8, while a length of 6 falls back to
  // the aligned position, also 8.
  std::size_t next = byLength > input.Position() && byLength <= input.Size() ? byLength : aligned;
  input.Seek(next < input.Size() ? next : input.Size(), "message entry padding");
  HasRow = !Text.empty();
  // The callback runs on a read-only pass too; an empty text, or a context without a callback,
  // keeps the text as read.
  OutputText = HasRow && Context().Text ? Context().Text(Id, Text) : Text;
}

void TWinMessageEntry::ComputeSizes() {
  if (!IsParsed()) return;
  // ANSI text is measured after encoding, since its byte count depends on the output code page.
  // "Hello" needs 4 + 6 = 10 bytes in ANSI, rounded to 12, and 4 + 12 = 16 in UTF-16.
  std::size_t textSize = Flags == kMessageAnsi ? EncodedAnsi().size() + 1 : 2 * OutputText.size() + 2;
  std::size_t length = RoundUp4(4 + textSize);
  if (length > 0xFFFF) throw Exception(SMessageEntryTooLong, {Id});
  Length = static_cast<std::uint16_t>(length);
}

void TWinMessageEntry::Write(ByteWriter& output) const {
  std::size_t start = output.Size();
  output.WriteU16LE(Length);
  output.WriteU16LE(Flags);
  if (!IsParsed()) {
    output.WriteBytes(Raw);
    return;
  }
  if (Flags == kMessageAnsi) {
    output.WriteZString(EncodedAnsi());
  } else {
    output.WriteZWideLE(OutputText);
  }
  std::size_t written = output.Size() - start;
  // Fills up to the rounded length: "Hello" in ANSI takes 10 of its 12 bytes, so two zeros follow.
  if (Length > written) output.WriteZeros(Length - written);
}

void TWinMessageBlock::ReadRecord(ByteReader& input) {
  LowId = input.ReadU32LE("message block lowest identifier");
  HighId = input.ReadU32LE("message block highest identifier");
  Offset = input.ReadU32LE("message block offset");
}

// An entry does not store its identifier; it follows from the position, counting up from LowId. A
// HighId below LowId yields no entries.
void TWinMessageBlock::ReadEntries(ByteReader& input) {
  // 64 bits, so that a block ending at 0xFFFFFFFF still ends.
  for (std::uint64_t id = LowId; id <= HighId && !input.Eof(); ++id) {
    auto entry = std::make_unique<TWinMessageEntry>(Context(), static_cast<std::uint32_t>(id));
    entry->Read(input);
    Entries.push_back(std::move(entry));
  }
}

std::uint64_t TWinMessageBlock::EntriesSize() const {
  std::uint64_t size = 0;
  for (const auto& e : Entries) size += e->Length;
  return size;
}

void TWinMessageBlock::ComputeSizes() {
  for (auto& e : Entries) e->ComputeSizes();
}

void TWinMessageBlock::Write(ByteWriter& output) const {
  output.WriteU32LE(LowId);
  output.WriteU32LE(HighId);
  output.WriteU32LE(OutputOffset);
}

void TWinMessageBlock::WriteEntries(ByteWriter& output) const {
  for (const auto& e : Entries) e->Write(output);
}

void TWinMessageData::Read(ByteReader& input) {
  BlockCount = input.ReadU32LE("message table block count");
  input.CheckCount(BlockCount, 12, "message table blocks");
  for (std::uint32_t i = 0; i < BlockCount; ++i) {
    auto block = std::make_unique<TWinMessageBlock>(Context(), static_cast<int>(i));
    block->ReadRecord(input);
    Blocks.push_back(std::move(block));
  }
  // The entries start only after the last block record, hence a second loop.
  for (auto& block : Blocks) block->ReadEntries(input);
}

void TWinMessageData::ComputeSizes() {
  // Entries begin after the 4-byte count and the 12-byte records. With two blocks the first starts
  // at 28; if its entries take 40 bytes, the second starts at 68.
  std::uint64_t offset = 4 + 12 * std::uint64_t(Blocks.size());
  for (auto& block : Blocks) {
    block->ComputeSizes();
    // The 64-bit sum is tested before it is narrowed, so an offset cannot wrap.
    if (offset > 0xFFFFFFFFu) throw Exception(SMessageTableTooLarge, {});
    block->OutputOffset = static_cast<std::uint32_t>(offset);
    offset += block->EntriesSize();
  }
}

void TWinMessageData::Write(ByteWriter& output) const {
  output.WriteU32LE(BlockCount);
  for (const auto& block : Blocks) block->Write(output);
  // Must keep the block order of ComputeSizes, or the offsets already written would point at the
  // wrong entries.
  for (const auto& block : Blocks) block->WriteEntries(output);
}

// Shows the text as read, not the output text. Line breaks are escaped so that an entry stays on
// one line.
std::string TWinMessageData::Dump() const {
  std::string out;
  for (const auto& block : Blocks) {
    out += "block " + std::to_string(block->Index) + " " + ResourceHex(block->LowId) + ".." + ResourceHex(block->HighId) + "\n";
    for (const auto& e : block->Entries) {
      out += ResourceHex(e->Id) + "\t" + std::to_string(e->Flags) + "\t" + std::to_string(e->Length) + "\t";
      std::string text = e->IsParsed() ? WideToUtf8(e->Text) : "(" + std::to_string(e->Raw.size()) + " bytes)";
      for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
      }
      out += "\n";
    }
  }
  return out;
}

void ProcessMessageTable(ByteReader& input, TWinMessageContext& context, bool writing, ByteWriter& output) {
  TWinMessageData data(context);
  data.Read(input);
  if (!writing) return;
  data.ComputeSizes();
  data.Write(output);
}

}  // namespace gs
