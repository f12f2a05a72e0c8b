/*
 * Converts .NET resources between the binary .resources layout and .resx XML, with a list of
 * TNetResourceValue as the common form. ReadNetResources and ReadResxValues fill such a list;
 * WriteNetResources and MakeResxDocument turn one into output. Primitive values travel as text,
 * while byte arrays and serialized objects travel as raw bytes. The binary reader accepts more
 * primitive types than the binary writer or the .resx reader, which throw ENetScannerError for
 * types they do not handle. The helpers in net_resources come in read and append pairs that must
 * agree on byte order and length encoding.
 */
#include "targets/windows/dotnet/net_resources.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>

#include "foundation/base64.h"
#include "foundation/format_limits.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/dotnet/net_binary_format.h"
#include "targets/windows/dotnet/net_scanner_library.h"

namespace gs {

namespace net_resources {

// Stored low byte first, so a file begins with the bytes CE CA EF BE.
constexpr std::uint32_t kMagic = 0xBEEFCACE;
// The two type names go into the header that WriteNetResources produces; ReadNetResources passes
// over them without comparing.
constexpr const char* kReaderType =
    "System.Resources.ResourceReader, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr const char* kSetType = "System.Resources.RuntimeResourceSet";
constexpr const char16_t* kBinaryMime = u"application/x-microsoft.net.object.binary.base64";
// Accepted when reading only; MakeResxDocument writes serialized values with kBinaryMime.
constexpr const char16_t* kOldBinaryMime = u"text/microsoft-urt/binary-serialized/base64";
constexpr const char16_t* kByteArrayMime = u"application/x-microsoft.net.object.bytearray.base64";

// Type codes of version-2 data.
enum TypeCode : std::uint32_t {
  tcNull = 0,
  tcString = 1,
  tcBoolean = 2,
  tcChar = 3,
  tcByte = 4,
  tcSByte = 5,
  tcInt16 = 6,
  tcUInt16 = 7,
  tcInt32 = 8,
  tcUInt32 = 9,
  tcInt64 = 10,
  tcUInt64 = 11,
  tcSingle = 12,
  tcDouble = 13,
  tcDecimal = 14,
  tcDateTime = 15,
  tcTimeSpan = 16,
  // From here on the codes are not primitives: both of these are followed by a four-byte length
  // and the raw bytes.
  tcByteArray = 0x20,
  tcStream = 0x21,
  // The first code for types listed in the file's own type table: the code minus 0x40 is the
  // index, so 0x42 means types[2].
  tcUserTypes = 0x40,
};

struct PrimitiveName {
  TypeCode Code;
  const char16_t* Name;
};
// Searched in both directions: by code for version 2 data and by name for version 1 data, which
// has no codes. Strings, nulls and byte arrays are absent because the callers handle them before
// looking here.
constexpr PrimitiveName kPrimitives[] = {
    {tcBoolean, u"System.Boolean"}, {tcChar, u"System.Char"},         {tcByte, u"System.Byte"},
    {tcSByte, u"System.SByte"},     {tcInt16, u"System.Int16"},       {tcUInt16, u"System.UInt16"},
    {tcInt32, u"System.Int32"},     {tcUInt32, u"System.UInt32"},     {tcInt64, u"System.Int64"},
    {tcUInt64, u"System.UInt64"},   {tcSingle, u"System.Single"},     {tcDouble, u"System.Double"},
    {tcDecimal, u"System.Decimal"}, {tcDateTime, u"System.DateTime"}, {tcTimeSpan, u"System.TimeSpan"},
};

const char16_t* PrimitiveTypeName(std::uint32_t code) {
  for (const PrimitiveName& p : kPrimitives)
    if (p.Code == code) return p.Name;
  return nullptr;
}

// The type name before its assembly part.
std::u16string_view BareTypeName(std::u16string_view type) {
  // The first comma ends the name, so "System.Int32, mscorlib" gives "System.Int32"; without a
  // comma the whole text is kept. The result is a view into the argument, which must outlive it.
  const std::size_t comma = type.find(u',');
  std::u16string_view bare = type.substr(0, comma);
  while (!bare.empty() && bare.back() == u' ') bare.remove_suffix(1);
  return bare;
}

// Reads an integer stored seven bits at a time, lowest group first, with the top bit set on every
// byte but the last. The bytes AC 02 give 0x2C + (2 << 7) = 300.
std::uint32_t Read7BitInt(ByteReader& r, const char* what) {
  const std::size_t at = r.Position();
  std::uint32_t value = 0;
  for (int shift = 0;; shift += 7) {
    // A 32-bit value needs at most five bytes, with shifts 0 to 28. A sixth would shift past the
    // width of the type, so it is reported at the position where the number began.
    if (shift > 28) r.Fail(at, what, LoadResString(SNetBadLength));
    const std::uint8_t b = r.ReadU8(what);
    value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return value;
  }
}

std::string ReadBinaryString(ByteReader& r, const char* what) {
  const std::size_t at = r.Position();
  const std::uint32_t length = Read7BitInt(r, what);
  // The length counts UTF-8 bytes, not characters, and is checked before anything of that size is
  // read.
  if (length > limits::kMaxStringBytes) r.Fail(at, what, LoadResString(SNetBadLength));
  return r.ReadString(length, what);
}

// Widens byte by byte without decoding, so it suits ASCII only; the callers pass number text,
// dates and Base64.
WideString AsciiWide(std::string_view s) { return WideString(s.begin(), s.end()); }

template <class T>
WideString NumberText(T value) {
  char buffer[64];
  // to_chars ignores the locale, so the decimal separator is a point everywhere. For float and
  // double it gives the shortest text that reads back to the same value, which is why a Single is
  // not widened to double first.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return AsciiWide(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Builds the text of a System.Decimal from its 96-bit integer and its flags word, where bits 16 to
// 23 hold the number of decimal places and bit 31 the sign.
WideString DecimalText(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, std::uint32_t flags) {
  unsigned __int128 mantissa =
      (static_cast<unsigned __int128>(hi) << 64) | (static_cast<unsigned __int128>(mid) << 32) | lo;
  const int scale = static_cast<int>((flags >> 16) & 0xFF);
  std::string digits;
  // A do loop, so that a zero mantissa still yields the digit 0.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mantissa % 10)));
    mantissa /= 10;
  } while (mantissa);
  if (scale > 0) {
    // Pads with zeros until one digit stands before the point: mantissa 5 with scale 2 becomes
    // "005" and then "0.05", while 12345 with scale 2 needs no padding and becomes "123.45".
    if (digits.size() <= static_cast<std::size_t>(scale))
      digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
  }
  if (flags & 0x80000000u) digits.insert(0, 1, '-');
  return AsciiWide(digits);
}

// Ticks since 0001-01-01 as the invariant culture writes a date and time.
WideString DateTimeText(std::int64_t binary) {
  // The top two bits of the stored value hold the DateTime kind, not time, so they are masked off
  // before the ticks are split into days and the rest of the day.
  const std::int64_t ticks = binary & 0x3FFFFFFFFFFFFFFFLL;
  const std::int64_t days = ticks / 864000000000LL;
  const std::int64_t dayTicks = ticks % 864000000000LL;
  // Civil date from days since 0001-01-01 (proleptic Gregorian).
  const std::int64_t z = days + 306;  // days since 0000-03-01
  // Years are counted from 1 March, which puts the leap day at the end of a year. An era is 400
  // years or 146097 days. For day 0, z is 306, the year comes out as 0, the month index as 10 and
  // the day as 1.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // Turns the March-based month back into a calendar month; January and February belong to the
  // next calendar year, so y goes up by one. Day 0 thus ends as 01/01/0001.
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  // Ticks are 100 nanoseconds, so ten million make a second; a remaining fraction is dropped from
  // the text.
  const std::int64_t seconds = dayTicks / 10000000;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", static_cast<int>(m), static_cast<int>(d),
                static_cast<int>(y), static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
  return AsciiWide(buffer);
}

WideString TimeSpanText(std::int64_t ticks) {
  const bool negative = ticks < 0;
  // Negating in unsigned arithmetic keeps the smallest 64-bit value valid, whose positive
  // counterpart does not fit into a signed integer.
  const std::uint64_t t = negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  const std::uint64_t seconds = t / 10000000;
  const std::uint64_t fraction = t % 10000000;
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%s", negative ? "-" : "");
  // The day part appears only when it is not zero, and the fraction likewise: 937840000000 ticks
  // are 93784 seconds and give "1.02:03:04".
  if (seconds / 86400)
    n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", static_cast<unsigned long long>(seconds / 86400));
  n += std::snprintf(buffer + n, sizeof buffer - n, "%02u:%02u:%02u", static_cast<unsigned>(seconds / 3600 % 24),
                     static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  if (fraction) std::snprintf(buffer + n, sizeof buffer - n, ".%07u", static_cast<unsigned>(fraction));
  return AsciiWide(buffer);
}

// Expects the reader just behind the type code, or behind the type index in version 1 data, and
// turns the value into text. The type name gets an assembly part, which BareTypeName removes again
// when the value is written.
void ReadPrimitiveValue(ByteReader& r, std::uint32_t code, TNetResourceValue& v) {
  v.Kind = rvPrimitive;
  // A code between the primitives and the user types names no type.
  const char16_t* name = PrimitiveTypeName(code);
  if (!name) r.Fail(r.Position(), "ResourceTypeCode", LoadResString(SNetBadTypeCode));
  v.TypeName = WideString(name) + u", mscorlib";
  switch (code) {
    case tcBoolean:
      // Any byte other than zero counts as true.
      v.Text = r.ReadU8("Boolean") ? u"True" : u"False";
      break;
    case tcChar:
      v.Text = WideString(1, static_cast<char16_t>(r.ReadU16LE("Char")));
      break;
    case tcByte:
      v.Text = NumberText(static_cast<unsigned>(r.ReadU8("Byte")));
      break;
    case tcSByte:
      // The cast to int8_t comes first so that the sign survives: byte FF gives -1, not 255.
      v.Text = NumberText(static_cast<int>(static_cast<std::int8_t>(r.ReadU8("SByte"))));
      break;
    case tcInt16:
      v.Text = NumberText(static_cast<int>(r.ReadI16LE("Int16")));
      break;
    case tcUInt16:
      v.Text = NumberText(static_cast<unsigned>(r.ReadU16LE("UInt16")));
      break;
    case tcInt32:
      v.Text = NumberText(r.ReadI32LE("Int32"));
      break;
    case tcUInt32:
      v.Text = NumberText(r.ReadU32LE("UInt32"));
      break;
    case tcInt64:
      v.Text = NumberText(static_cast<std::int64_t>(r.ReadU64LE("Int64")));
      break;
    case tcUInt64:
      v.Text = NumberText(r.ReadU64LE("UInt64"));
      break;
    case tcSingle: {
      const std::uint32_t bits = r.ReadU32LE("Single");
      float f;
      // Copies the bit pattern instead of converting the number; reading the integer through a
      // float pointer would be undefined behaviour.
      std::memcpy(&f, &bits, sizeof f);
      v.Text = NumberText(f);
      break;
    }
    case tcDouble: {
      const std::uint64_t bits = r.ReadU64LE("Double");
      double d;
      std::memcpy(&d, &bits, sizeof d);
      v.Text = NumberText(d);
      break;
    }
    case tcDecimal: {
      // Read into separate variables because C++ does not fix the order in which call arguments
      // are evaluated, and the four words must be taken in file order.
      const std::uint32_t lo = r.ReadU32LE("Decimal");
      const std::uint32_t mid = r.ReadU32LE("Decimal");
      const std::uint32_t hi = r.ReadU32LE("Decimal");
      const std::uint32_t flags = r.ReadU32LE("Decimal");
      v.Text = DecimalText(lo, mid, hi, flags);
      break;
    }
    case tcDateTime:
      v.Text = DateTimeText(static_cast<std::int64_t>(r.ReadU64LE("DateTime")));
      break;
    case tcTimeSpan:
      v.Text = TimeSpanText(static_cast<std::int64_t>(r.ReadU64LE("TimeSpan")));
      break;
    // Each name in kPrimitives has a case above, so this is reached only if a type is added to the
    // table without one.
    default:
      r.Fail(r.Position(), "ResourceTypeCode", LoadResString(SNetBadTypeCode));
  }
}

std::vector<std::uint8_t> ReadCountedBytes(ByteReader& r, const char* what) {
  const std::size_t at = r.Position();
  const std::int32_t length = r.ReadI32LE(what);
  // The length is signed in the file; a negative one must be stopped before the cast would turn it
  // into a huge size.
  if (length < 0) r.Fail(at, what, LoadResString(SNetBadLength));
  return r.ReadBytes(static_cast<std::size_t>(length), what);
}

// A serialized value runs to the next value's start (or the end); its extent
// is what the binary format's own parse says.
void ReadSerializedValue(ByteReader& r, TNetResourceValue& v, const WideString& type) {
  // No length is stored in front of the object, so the parser gets everything from here on, and
  // only the bytes it reports as its stream are kept. The callers do not use r afterwards.
  ByteReader rest = r.SubFrom(r.Position(), "serialized resource");
  const TNrbfStream stream = TNrbfStream::Parse(rest.Data(), r.Source());
  v.Kind = rvSerialized;
  v.TypeName = type;
  v.Data.assign(stream.Bytes().begin(), stream.Bytes().end());
}

void AppendU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The counterpart of Read7BitInt: 300 is written as AC 02, and 0 still takes one byte because the
// loop tests at its end.
void Append7BitInt(std::string& out, std::uint32_t value) {
  do {
    std::uint8_t b = value & 0x7F;
    value >>= 7;
    if (value) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (value);
}

void AppendBinaryString(std::string& out, std::string_view utf8) {
  Append7BitInt(out, static_cast<std::uint32_t>(utf8.size()));
  out.append(utf8);
}

bool ParseInteger(std::u16string_view text, std::int64_t& value) {
  const std::string ascii = WideToUtf8(text);
  const char* begin = ascii.data();
  const char* end = begin + ascii.size();
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  // The whole trimmed text must be a number: " 42 " gives 42, while an empty text, "4x" or a
  // number beyond 64 bits returns false. A leading plus sign is not accepted either.
  const auto result = std::from_chars(begin, end, value);
  return result.ec == std::errc() && result.ptr == end;
}

WideString XmlEscape(std::u16string_view text, bool attribute) {
  return TGsXmlEntities::Escape(text, 1,
                                TGsXmlOutputForms{cfNamed, cfPlain, attribute ? cfNamed : cfPlain, cfNamed, cfNamed});
}

}  // namespace net_resources

// Must give the same result as the .NET runtime, which finds a name by this hash. It works on
// UTF-16 units and relies on 32-bit wraparound: "A" gives 5381 * 33 = 177573, then XOR 65 =
// 177636. Names that differ in case hash differently.
std::uint32_t NetResourceNameHash(std::u16string_view name) {
  std::uint32_t hash = 5381;
  for (char16_t c : name) hash = ((hash << 5) + hash) ^ c;
  return hash;
}

// Reads header, type table, hashes, name positions and the data offset in sequence, then jumps to
// each name and from there to its value. Values come back in the order of the position table, and
// duplicate names are all kept. Bad lengths, offsets or type codes are reported through the
// reader's Fail.
std::vector<TNetResourceValue> ReadNetResources(ByteSpan data, const std::string& source) {
  ByteReader r(data, source);
  if (r.ReadU32LE("ResourceManager header") != net_resources::kMagic)
    r.Fail(0, "ResourceManager header", LoadResString(SNetNotResources));
  const std::int32_t headerVersion = r.ReadI32LE("header version");
  const std::int32_t skip = r.ReadI32LE("header size");
  // The size field stands at offset 8, after the magic number and the header version.
  if (skip < 0) r.Fail(8, "header size", LoadResString(SNetBadLength));
  // For a later header version only the size is relied on and the content is skipped; otherwise
  // the two type names are read, and their own lengths lead to the end of the header.
  if (headerVersion > 1) {
    r.Skip(static_cast<std::size_t>(skip), "ResourceManager header");
  } else {
    net_resources::ReadBinaryString(r, "reader type");
    net_resources::ReadBinaryString(r, "resource set type");
  }
  const std::int32_t version = r.ReadI32LE("RuntimeResourceSet version");
  if (version != 1 && version != 2)
    r.Fail(r.Position() - 4, "RuntimeResourceSet version", LoadResString(SNetBadVersion));
  const std::uint32_t count = r.ReadU32LE("resource count");
  // Checked before the count is used for loops and for reserving memory.
  if (count > limits::kMaxNetResources) r.Fail(r.Position() - 4, "resource count", LoadResString(SNetTooManyRecords));
  const std::uint32_t typeCount = r.ReadU32LE("type count");
  if (typeCount > limits::kMaxNetResourceTypes)
    r.Fail(r.Position() - 4, "type count", LoadResString(SNetTooManyRecords));
  r.CheckCount(typeCount, 1, "type names", limits::kMaxNetResourceTypes);
  std::vector<WideString> types;
  for (std::uint32_t i = 0; i < typeCount; ++i)
    types.push_back(Utf8ToWide(net_resources::ReadBinaryString(r, "type name")));
  // Padding to eight bytes.
  r.Skip((8 - r.Position() % 8) % 8, "padding");
  // An entry takes eight bytes: four in the hash table and four in the position table behind it.
  r.CheckCount(count, 8, "name hashes", limits::kMaxNetResources);
  // The hashes serve lookup by name; a full read does not need them. Widening before the
  // multiplication keeps it out of 32-bit arithmetic.
  r.Skip(static_cast<std::size_t>(count) * 4, "name hashes");
  std::vector<std::uint32_t> namePositions;
  for (std::uint32_t i = 0; i < count; ++i) namePositions.push_back(r.ReadU32LE("name position"));
  const std::uint32_t dataSection = r.ReadU32LE("data section offset");
  // The name section begins right after the data offset. Name positions count from here, whereas
  // the data section offset counts from the start of the file.
  const std::size_t nameSection = r.Position();
  // Guarantees that the subtraction below cannot wrap and that both sections lie inside the data.
  if (dataSection < nameSection || dataSection > r.Size())
    r.Fail(r.Position() - 4, "data section offset", LoadResString(SNetBadOffset));

  std::vector<TNetResourceValue> values;
  values.reserve(count);
  const ByteReader names = r.Sub(nameSection, dataSection - nameSection, "name section");
  const ByteReader dataReader = r.SubFrom(dataSection, "data section");
  for (std::uint32_t i = 0; i < count; ++i) {
    // A fresh copy per entry, since positions may point anywhere in the section; one entry's
    // reading must not move the next one's start.
    ByteReader n = names;
    n.Seek(namePositions[i], "resource name");
    const std::size_t at = n.Position();
    const std::uint32_t bytes = net_resources::Read7BitInt(n, "resource name");
    // The length is in bytes, and a UTF-16 unit takes two, so an odd length is an error. A length
    // of 8 means four units.
    if (bytes % 2 || bytes > limits::kMaxStringBytes) n.Fail(at, "resource name", LoadResString(SNetBadLength));
    TNetResourceValue v;
    v.Name = n.ReadWideLE(bytes / 2, "resource name");
    // Stands directly behind the name and counts from the start of the data section.
    const std::uint32_t offset = n.ReadU32LE("data offset");
    ByteReader d = dataReader;
    d.Seek(offset, "resource data");
    if (version == 2) {
      const std::uint32_t code = net_resources::Read7BitInt(d, "ResourceTypeCode");
      if (code == net_resources::tcNull) {
        v.Kind = rvNull;
      } else if (code == net_resources::tcString) {
        v.Kind = rvString;
        v.Text = Utf8ToWide(net_resources::ReadBinaryString(d, "String"));
      } else if (code == net_resources::tcByteArray || code == net_resources::tcStream) {
        v.Kind = code == net_resources::tcByteArray ? rvBytes : rvStream;
        v.Data = net_resources::ReadCountedBytes(d, code == net_resources::tcByteArray ? "ByteArray" : "Stream");
      } else if (code >= net_resources::tcUserTypes) {
        // Checked before indexing, as the code comes from the file: with two types, 0x40 and 0x41
        // are valid and 0x42 is not.
        if (code - net_resources::tcUserTypes >= types.size())
          d.Fail(at, "ResourceTypeCode", LoadResString(SNetBadTypeCode));
        net_resources::ReadSerializedValue(d, v, types[code - net_resources::tcUserTypes]);
      } else {
        net_resources::ReadPrimitiveValue(d, code, v);
      }
    } else {
      // Version 1 stores a four-byte index into the type table instead of a code, with -1 for
      // null, so the kind of value has to be found from the type's name.
      const std::int32_t index = d.ReadI32LE("type index");
      if (index == -1) {
        v.Kind = rvNull;
      } else if (index < 0 || static_cast<std::uint32_t>(index) >= types.size()) {
        d.Fail(d.Position() - 4, "type index", LoadResString(SNetBadTypeCode));
      } else {
        const std::u16string_view bare = net_resources::BareTypeName(types[static_cast<std::size_t>(index)]);
        // Zero means that no primitive matched; it cannot clash with one, as the codes in
        // kPrimitives start at 2.
        std::uint32_t code = 0;
        for (const net_resources::PrimitiveName& p : net_resources::kPrimitives)
          if (bare == p.Name) code = p.Code;
        if (bare == u"System.String") {
          v.Kind = rvString;
          v.Text = Utf8ToWide(net_resources::ReadBinaryString(d, "String"));
        } else if (code) {
          net_resources::ReadPrimitiveValue(d, code, v);
        } else {
          net_resources::ReadSerializedValue(d, v, types[static_cast<std::size_t>(index)]);
        }
      }
    }
    values.push_back(std::move(v));
  }
  return values;
}

// Writes version 2 data. Names and values are collected in buffers of their own, because the
// tables before them need their offsets and the data offset needs the final size of the names.
// Throws for a primitive that it cannot encode.
std::string WriteNetResources(const std::vector<TNetResourceValue>& values) {
  // Types are listed once, in order of first appearance; the position in this list becomes part of
  // the type code further down.
  std::vector<WideString> types;
  for (const TNetResourceValue& v : values)
    if (v.Kind == rvSerialized && std::find(types.begin(), types.end(), v.TypeName) == types.end())
      types.push_back(v.TypeName);

  std::string out;
  net_resources::AppendU32(out, net_resources::kMagic);
  net_resources::AppendU32(out, 1);
  // Built separately because its size has to be written before it.
  std::string header;
  net_resources::AppendBinaryString(header, net_resources::kReaderType);
  net_resources::AppendBinaryString(header, net_resources::kSetType);
  net_resources::AppendU32(out, static_cast<std::uint32_t>(header.size()));
  out += header;
  net_resources::AppendU32(out, 2);
  net_resources::AppendU32(out, static_cast<std::uint32_t>(values.size()));
  net_resources::AppendU32(out, static_cast<std::uint32_t>(types.size()));
  for (const WideString& t : types) net_resources::AppendBinaryString(out, WideToUtf8(t));
  // Fills up to a multiple of eight counted from the start of the file, as the reader does when it
  // skips: a size of 13 gets "PAD", a size of 10 gets "PADPAD".
  for (int i = 0; out.size() % 8; ++i) out.push_back("PAD"[i % 3]);

  std::string names;
  std::string data;
  std::vector<std::pair<std::int32_t, std::uint32_t>> index;  // hash, name position
  for (const TNetResourceValue& v : values) {
    // Taken before the name is appended, so the current size is the position of this entry within
    // the name section.
    index.emplace_back(static_cast<std::int32_t>(NetResourceNameHash(v.Name)),
                       static_cast<std::uint32_t>(names.size()));
    net_resources::Append7BitInt(names, static_cast<std::uint32_t>(v.Name.size() * 2));
    for (char16_t c : v.Name) {
      names.push_back(static_cast<char>(c & 0xFF));
      names.push_back(static_cast<char>(c >> 8));
    }
    // The value has not been appended yet, so the current size of data is where it will begin.
    net_resources::AppendU32(names, static_cast<std::uint32_t>(data.size()));
    switch (v.Kind) {
      case rvNull:
        // A null consists of its code alone, with no bytes after it.
        net_resources::Append7BitInt(data, net_resources::tcNull);
        break;
      case rvString:
        net_resources::Append7BitInt(data, net_resources::tcString);
        net_resources::AppendBinaryString(data, WideToUtf8(v.Text));
        break;
      case rvBytes:
      case rvStream:
        net_resources::Append7BitInt(data, v.Kind == rvBytes ? net_resources::tcByteArray : net_resources::tcStream);
        net_resources::AppendU32(data, static_cast<std::uint32_t>(v.Data.size()));
        data.append(v.Data.begin(), v.Data.end());
        break;
      case rvSerialized:
        // The search always succeeds, since the list was collected from these same values; the
        // first type gets code 0x40, the second 0x41.
        net_resources::Append7BitInt(
            data, net_resources::tcUserTypes +
                      static_cast<std::uint32_t>(std::find(types.begin(), types.end(), v.TypeName) - types.begin()));
        // No length is written, as the serialized stream marks its own end.
        data.append(v.Data.begin(), v.Data.end());
        break;
      case rvPrimitive: {
        const std::u16string_view bare = net_resources::BareTypeName(v.TypeName);
        std::int64_t number = 0;
        if (bare == u"System.Boolean") {
          net_resources::Append7BitInt(data, net_resources::tcBoolean);
          // Any text that does not match True is stored as false.
          data.push_back(SameAsciiText(std::u16string_view(v.Text), u"True") ? 1 : 0);
        } else if (bare == u"System.Int32" && net_resources::ParseInteger(v.Text, number)) {
          net_resources::Append7BitInt(data, net_resources::tcInt32);
          net_resources::AppendU32(data, static_cast<std::uint32_t>(number));
        } else if (bare == u"System.Int64" && net_resources::ParseInteger(v.Text, number)) {
          net_resources::Append7BitInt(data, net_resources::tcInt64);
          // Two halves, low one first, give the eight-byte little-endian value that the reader
          // expects.
          net_resources::AppendU32(data, static_cast<std::uint32_t>(number));
          net_resources::AppendU32(data, static_cast<std::uint32_t>(static_cast<std::uint64_t>(number) >> 32));
        } else if (bare == u"System.Char" && v.Text.size() == 1) {
          net_resources::Append7BitInt(data, net_resources::tcChar);
          data.push_back(static_cast<char>(v.Text[0] & 0xFF));
          data.push_back(static_cast<char>(v.Text[0] >> 8));
        } else {
          // Also reached when the type is supported but its text is not, such as an Int32 that is
          // no number or a Char that is not exactly one UTF-16 unit.
          throw ENetScannerError(Format(SNetNeedsRuntime, {v.Name, v.TypeName}));
        }
        break;
      }
    }
  }
  // Sorts indexes rather than entries so that hashes and positions are written in the same order.
  // The runtime searches the hashes by bisection as signed numbers, so 0x80000000 must come before
  // 1; an unsigned sort would make names impossible to find. Equal hashes keep their input order.
  std::vector<std::size_t> order(index.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return index[a].first < index[b].first; });
  for (std::size_t i : order) net_resources::AppendU32(out, static_cast<std::uint32_t>(index[i].first));
  for (std::size_t i : order) net_resources::AppendU32(out, index[i].second);
  // Counts from the start of the file and includes this four-byte field itself: with 200 bytes
  // written and 50 bytes of names, the data begins at 254.
  net_resources::AppendU32(out, static_cast<std::uint32_t>(out.size() + 4 + names.size()));
  out += names;
  out += data;
  return out;
}

// Produces a complete .resx text: a fixed schema and headers, then one data element per value in
// list order. Byte arrays and streams are written alike, so ReadResxValues returns both as
// rvBytes.
std::string MakeResxDocument(const std::vector<TNetResourceValue>& values) {
  WideString out =
      uR"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <xsd:schema id="root" xmlns="" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:msdata="urn:schemas-microsoft-com:xml-msdata">
    <xsd:import namespace="http://www.w3.org/XML/1998/namespace" />
    <xsd:element name="root" msdata:IsDataSet="true">
      <xsd:complexType>
        <xsd:choice maxOccurs="unbounded">
          <xsd:element name="metadata">
            <xsd:complexType>
              <xsd:sequence>
                <xsd:element name="value" type="xsd:string" minOccurs="0" />
              </xsd:sequence>
              <xsd:attribute name="name" use="required" type="xsd:string" />
              <xsd:attribute name="type" type="xsd:string" />
              <xsd:attribute name="mimetype" type="xsd:string" />
              <xsd:attribute ref="xml:space" />
            </xsd:complexType>
          </xsd:element>
          <xsd:element name="assembly">
            <xsd:complexType>
              <xsd:attribute name="alias" type="xsd:string" />
              <xsd:attribute name="name" type="xsd:string" />
            </xsd:complexType>
          </xsd:element>
          <xsd:element name="data">
            <xsd:complexType>
              <xsd:sequence>
                <xsd:element name="value" type="xsd:string" minOccurs="0" msdata:Ordinal="1" />
                <xsd:element name="comment" type="xsd:string" minOccurs="0" msdata:Ordinal="2" />
              </xsd:sequence>
              <xsd:attribute name="name" type="xsd:string" use="required" msdata:Ordinal="1" />
              <xsd:attribute name="type" type="xsd:string" msdata:Ordinal="3" />
              <xsd:attribute name="mimetype" type="xsd:string" msdata:Ordinal="4" />
              <xsd:attribute ref="xml:space" />
            </xsd:complexType>
          </xsd:element>
          <xsd:element name="resheader">
            <xsd:complexType>
              <xsd:sequence>
                <xsd:element name="value" type="xsd:string" minOccurs="0" msdata:Ordinal="1" />
              </xsd:sequence>
              <xsd:attribute name="name" type="xsd:string" use="required" />
            </xsd:complexType>
          </xsd:element>
        </xsd:choice>
      </xsd:complexType>
    </xsd:element>
  </xsd:schema>
  <resheader name="resmimetype">
    <value>text/microsoft-resx</value>
  </resheader>
  <resheader name="version">
    <value>2.0</value>
  </resheader>
  <resheader name="reader">
    <value>System.Resources.ResXResourceReader, System.Windows.Forms, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value>
  </resheader>
  <resheader name="writer">
    <value>System.Resources.ResXResourceWriter, System.Windows.Forms, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value>
  </resheader>
)";
  for (const TNetResourceValue& v : values) {
    out += u"  <data name=\"" + net_resources::XmlEscape(v.Name, true) + u"\"";
    WideString text;
    switch (v.Kind) {
      case rvNull:
        // The text stays empty here, so a null gets an empty value element and is recognized by
        // its type alone.
        out += u" type=\"System.Resources.ResXNullRef, System.Windows.Forms\"";
        break;
      case rvString:
        // Keeps XML readers from treating leading, trailing or whitespace-only text as
        // insignificant.
        out += u" xml:space=\"preserve\"";
        text = v.Text;
        break;
      case rvPrimitive:
        out += u" type=\"" + net_resources::XmlEscape(v.TypeName, true) + u"\"";
        text = v.Text;
        break;
      case rvBytes:
      case rvStream:
        out += u" type=\"System.Byte[], mscorlib\" mimetype=\"" + WideString(net_resources::kByteArrayMime) + u"\"";
        text = net_resources::AsciiWide(Base64Encode(v.Data.data(), v.Data.size()));
        break;
      case rvSerialized:
        // No type is written, because the serialized stream names it; ReadResxValues takes it from
        // there.
        out += u" mimetype=\"" + WideString(net_resources::kBinaryMime) + u"\"";
        text = net_resources::AsciiWide(Base64Encode(v.Data.data(), v.Data.size()));
        break;
    }
    out += u">\n    <value>" + net_resources::XmlEscape(text, false) + u"</value>\n  </data>\n";
  }
  out += u"</root>\n";
  // The encoding has to agree with the utf-8 named in the XML declaration above.
  return WideToUtf8(out);
}

// Returns the data elements in document order and throws at the first one it cannot represent, so
// a caller gets either the whole list or none. A type such as System.Resources.ResXFileRef, which
// links to a file, ends in that exception.
std::vector<TNetResourceValue> ReadResxValues(const std::string& fileName) {
  TGsXmlFile xml;
  xml.FormatOptions = {};
  if (!xml.LoadFromFile(fileName) || !xml.Root) throw ENetScannerError(Format(SNetCannotReadResx, {fileName}));
  std::vector<TNetResourceValue> values;
  for (int i = 0; i < xml.Root->ChildCount(); ++i) {
    TGsXmlTag* data = xml.Root->GetChild(i);
    // Schema, headers, metadata and assembly elements stand beside the data elements and are
    // passed over.
    if (!data || data->Name != u"data") continue;
    TNetResourceValue v;
    v.Name = data->Attributes.ReadString(u"name");
    const WideString type = data->Attributes.ReadString(u"type");
    const WideString mime = data->Attributes.ReadString(u"mimetype");
    TGsXmlTag* value = data->FindTag(u"value");
    // A missing value element counts as empty text.
    const WideString text = value ? WideString(value->Value) : WideString();
    const std::u16string_view bare = net_resources::BareTypeName(type);
    // Tested before the type, since a byte array entry carries both attributes and its type alone
    // would end in the exception of the last branch.
    if (!mime.empty()) {
      std::vector<std::uint8_t> bytes = Base64Decode(std::u16string_view(text));
      if (mime == net_resources::kByteArrayMime) {
        v.Kind = rvBytes;
        v.Data = std::move(bytes);
      } else if (mime == net_resources::kBinaryMime || mime == net_resources::kOldBinaryMime) {
        // Parsed to learn the type name, which WriteNetResources needs for its type table. The
        // bytes are moved away only after the last use of the stream.
        const TNrbfStream stream = TNrbfStream::Parse(bytes, fileName);
        v.Kind = rvSerialized;
        v.TypeName = stream.RootTypeName();
        v.Data = std::move(bytes);
      } else {
        throw ENetScannerError(Format(SNetNeedsRuntime, {v.Name, mime}));
      }
    } else if (bare.empty() || bare == u"System.String") {
      v.Kind = rvString;
      v.Text = text;
    } else if (bare == u"System.Resources.ResXNullRef") {
      v.Kind = rvNull;
    } else if (bare == u"System.Boolean" || bare == u"System.Int32" || bare == u"System.Int64" ||
               bare == u"System.Char") {
      v.Kind = rvPrimitive;
      v.TypeName = WideString(bare);
      v.Text = text;
    } else {
      throw ENetScannerError(Format(SNetNeedsRuntime, {v.Name, type}));
    }
    values.push_back(std::move(v));
  }
  return values;
}

}  // namespace gs
