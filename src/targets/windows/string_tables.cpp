#include "targets/windows/string_tables.h"

#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/windows/winres_strings.h"

namespace gs {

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

std::uint16_t StringTableBlockNumber(const TWinBinaryStream& stream) {
  if (!stream.ResName.empty() || stream.ResId == 0) {
    throw Exception(SStringTableNotNumbered, {stream.GetResourceName()});
  }
  return stream.ResId;
}

TWinStringTableBlock TWinStringTableBlock::Read(ByteReader& input, std::uint16_t block) {
  TWinStringTableBlock result;
  result.Block = block;
  for (int i = 0; i < kStringsPerBlock && !input.Eof(); ++i) {
    std::uint16_t count = input.ReadU16LE("string table entry length");
    result.Entries.push_back(count > 0 ? input.ReadWideLE(count, "string table entry") : WideString());
  }
  return result;
}

void TWinStringTableBlock::Write(ByteWriter& output) const {
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    const WideString& s = Entries[i];
    if (s.size() > 0xFFFF) {
      throw Exception(SStringEntryTooLong, {IdOf(static_cast<int>(i)), static_cast<unsigned long long>(s.size())});
    }
    output.WriteU16LE(static_cast<std::uint16_t>(s.size()));
    output.WriteWideLE(s);
  }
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
