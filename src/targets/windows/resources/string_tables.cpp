/*
 * Turns a string-table block into a list of entries and back, with a callback per non-empty entry
 * in between. Scan and build both start with TWinStringTableBlock::Read; the build also replaces
 * texts in place and hands the block to Write. An entry's position in the list is its identity, so
 * empty slots are kept as empty texts and never dropped.
 */
#include "targets/windows/resources/string_tables.h"

#include <bit>
#include <cstring>

#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/windows/resources/winres_strings.h"

namespace gs {

// Without a module the source name stays empty and offsets count from the start of the data.
ByteReader ResourceDataReader(TWinBinaryStream& stream) {
  ByteSpan data = stream.Input().Data();
  std::string source;
  std::uint64_t base = 0;
  if (stream.Module) {
    source = stream.Module->FileName();
    // Only to name file offsets in messages.
    if (!data.empty())
      if (auto at = stream.InputFileOffset()) base = *at;
  }
  return ByteReader(data, std::move(source), base);
}

// The number matters because the identifiers are computed from it: index 3 of block 7 is (7 - 1) *
// 16 + 3 = 99.
std::uint16_t StringTableBlockNumber(const TWinBinaryStream& stream) {
  if (!stream.ResName.empty() || stream.ResId == 0) {
    throw Exception(SStringTableNotNumbered, {stream.GetResourceName()});
  }
  return stream.ResId;
}

namespace {

// UTF-16LE units to text and back, a whole entry at a time: on a
// little-endian host the bytes are the units as they lie in memory.
WideString UnitsFromLE(ByteSpan bytes) {
  // An odd last byte would be left out, as the size is halved rounding down.
  WideString text(bytes.size() / 2, u'\0');
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
  } else {
    for (std::size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return text;
}

// Returns the position just past the units written, where the next entry's count goes. The caller
// must have room for two bytes per unit.
std::uint8_t* PutUnitsLE(std::uint8_t* out, std::u16string_view text) {
  if constexpr (std::endian::native == std::endian::little) {
    if (!text.empty()) std::memcpy(out, text.data(), text.size() * 2);
    return out + text.size() * 2;
  } else {
    for (char16_t c : text) {
      *out++ = static_cast<std::uint8_t>(c);
      *out++ = static_cast<std::uint8_t>(c >> 8);
    }
    return out;
  }
}

}  // namespace

TWinStringTableBlock TWinStringTableBlock::Read(ByteReader& input, std::uint16_t block) {
  TWinStringTableBlock result;
  result.Block = block;
  result.Entries.reserve(kStringsPerBlock);
  // Data that ends between two entries ends the block quietly; data that ends inside one raises.
  for (int i = 0; i < kStringsPerBlock && !input.Eof(); ++i) {
    std::uint16_t count = input.ReadU16LE("string table entry length");
    // The count is in units, not bytes: a count of 5 takes 10 bytes.
    result.Entries.push_back(count > 0 ? UnitsFromLE(input.ReadSpan(std::size_t(count) * 2, "string table entry"))
                                       : WideString());
  }
  return result;
}

void TWinStringTableBlock::Write(ByteWriter& output) const {
  // The whole block in one buffer, handed over in one piece.
  std::size_t bytes = 0;
  // The first pass checks and measures, so a text that is too long raises before anything reaches
  // the output. Sixteen entries with only "OK" filled need 15 * 2 + (2 + 4) = 36 bytes.
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    const WideString& s = Entries[i];
    if (s.size() > 0xFFFF) {
      throw Exception(SStringEntryTooLong, {IdOf(static_cast<int>(i)), static_cast<unsigned long long>(s.size())});
    }
    bytes += 2 + s.size() * 2;
  }
  std::vector<std::uint8_t> buffer(bytes);
  std::uint8_t* out = buffer.data();
  for (const WideString& s : Entries) {
    const auto count = static_cast<std::uint16_t>(s.size());
    *out++ = static_cast<std::uint8_t>(count);
    *out++ = static_cast<std::uint8_t>(count >> 8);
    out = PutUnitsLE(out, s);
  }
  output.WriteBytes(buffer);
}

std::string TWinStringTableBlock::Dump() const {
  std::string out;
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    out += std::to_string(IdOf(static_cast<int>(i))) + "\t";
    out += Entries[i].empty() ? std::string("-") : WideToUtf8(Entries[i]);
    out += "\n";
  }
  return out;
}

void ProcessStringTable(ByteReader& input, std::uint16_t block, ByteWriter& output, const TStringTableText& text) {
  TWinStringTableBlock table = TWinStringTableBlock::Read(input, block);
  for (std::size_t i = 0; i < table.Entries.size(); ++i) {
    // The callback is not asked about empty slots. If it returns an empty text, the entry is
    // written as a count of 0 and the later entries keep their identifiers.
    if (!table.Entries[i].empty()) table.Entries[i] = text(table.IdOf(static_cast<int>(i)), table.Entries[i]);
  }
  table.Write(output);
}

void ScanStringTable(ByteReader& input, std::uint16_t block,
                     const std::function<void(std::uint32_t id, const WideString& native)>& met) {
  const TWinStringTableBlock table = TWinStringTableBlock::Read(input, block);
  for (std::size_t i = 0; i < table.Entries.size(); ++i) {
    if (!table.Entries[i].empty()) met(table.IdOf(static_cast<int>(i)), table.Entries[i]);
  }
}

}  // namespace gs
