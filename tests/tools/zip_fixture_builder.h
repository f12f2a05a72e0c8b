// ZIP archives written byte by byte for the tests of the archive readers:
// entries whose declared sizes, method and data are chosen freely (a bomb, a
// lying entry, more entries than any real archive), and deflate data of many
// zero bytes made in no time from one compressed block repeated.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace gs::testing_tools {

struct TZipFixtureEntry {
  std::string Name;
  std::string Data;  // as stored (compressed for method 8)
  std::uint16_t Method = 0;
  std::uint32_t Crc = 0;
  std::uint32_t Size = 0;  // declared size as unpacked
};

// Raw deflate data of size zero bytes (size a multiple of 1 MiB) and their
// CRC. The blocks after the first refer only to zeros already unpacked, so
// one of them repeated gives any length.
inline std::string DeflatedZeros(std::uint64_t size, std::uint32_t& crc) {
  constexpr std::size_t kChunk = 1u << 20;
  if (size == 0 || size % kChunk != 0) throw std::invalid_argument("DeflatedZeros: whole MiB only");
  const std::string zeros(kChunk, '\0');
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  auto run = [&](int flush, const std::string& in) {
    std::string out(kChunk, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  const std::string first = run(Z_SYNC_FLUSH, zeros);
  const std::string repeated = run(Z_SYNC_FLUSH, zeros);
  const std::string last = run(Z_FINISH, std::string());
  deflateEnd(&z);
  const std::uint64_t chunks = size / kChunk;
  std::string data = first;
  data.reserve(first.size() + repeated.size() * (chunks - 1) + last.size());
  for (std::uint64_t i = 1; i < chunks; ++i) data += repeated;
  data += last;
  const uLong chunkCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(kChunk));
  uLong all = chunkCrc;
  for (std::uint64_t i = 1; i < chunks; ++i) all = crc32_combine(all, chunkCrc, static_cast<z_off_t>(kChunk));
  crc = static_cast<std::uint32_t>(all);
  return data;
}

// An entry of size zero bytes, deflated.
inline TZipFixtureEntry ZeroEntry(const std::string& name, std::uint64_t size) {
  TZipFixtureEntry entry;
  entry.Name = name;
  entry.Method = 8;
  entry.Data = DeflatedZeros(size, entry.Crc);
  entry.Size = static_cast<std::uint32_t>(size);
  return entry;
}

// A stored entry of the bytes, its size and CRC true.
inline TZipFixtureEntry StoredEntry(const std::string& name, const std::string& bytes) {
  TZipFixtureEntry entry;
  entry.Name = name;
  entry.Data = bytes;
  entry.Crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                               static_cast<uInt>(bytes.size())));
  entry.Size = static_cast<std::uint32_t>(bytes.size());
  return entry;
}

// The archive of the entries: local headers and data, the central
// directory, the end record (no ZIP64, so at most 65535 entries of at most
// 4 GiB each).
inline std::string BuildZipFixture(const std::vector<TZipFixtureEntry>& entries) {
  std::string out, central;
  auto u16 = [](std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&u16](std::string& s, std::uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
  };
  for (const TZipFixtureEntry& e : entries) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    const auto stored = static_cast<std::uint32_t>(e.Data.size());
    u32(out, 0x04034B50);
    u16(out, 20);
    u16(out, 0);
    u16(out, e.Method);
    u16(out, 0);
    u16(out, 0x21);  // 1980-01-01
    u32(out, e.Crc);
    u32(out, stored);
    u32(out, e.Size);
    u16(out, static_cast<std::uint32_t>(e.Name.size()));
    u16(out, 0);
    out += e.Name;
    out += e.Data;
    u32(central, 0x02014B50);
    u16(central, 20);
    u16(central, 20);
    u16(central, 0);
    u16(central, e.Method);
    u16(central, 0);
    u16(central, 0x21);
    u32(central, e.Crc);
    u32(central, stored);
    u32(central, e.Size);
    u16(central, static_cast<std::uint32_t>(e.Name.size()));
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u32(central, 0);
    u32(central, offset);
    central += e.Name;
  }
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  u32(out, 0x06054B50);
  u16(out, 0);
  u16(out, 0);
  u16(out, static_cast<std::uint32_t>(entries.size()));
  u16(out, static_cast<std::uint32_t>(entries.size()));
  u32(out, static_cast<std::uint32_t>(central.size()));
  u32(out, centralOffset);
  u16(out, 0);
  return out;
}

}  // namespace gs::testing_tools
