/*
 * Parses a stream of the .NET binary serialization format into maps of objects, strings and
 * libraries keyed by id, and can write it back with some strings changed. TNrbfParser makes one
 * recursive pass and notes for each value where its bytes lie. Rewrite uses these offsets to
 * splice new string records into the original bytes, so everything else stays byte for byte as it
 * was. The offsets, use counts and highest id gathered during parsing all refer to the copy of the
 * bytes that the stream keeps, so Parse must have completed before lookups or Rewrite make sense.
 */
#include "targets/windows/dotnet/net_binary_format.h"

#include <algorithm>
#include <climits>
#include <set>

#include "foundation/format_limits.h"
#include "platform/unicode.h"
#include "targets/windows/dotnet/dotnet_strings.h"

namespace gs {

namespace net_binary_format {

// The numbers are the type bytes of the stream and cannot be renumbered.
enum RecordType : std::uint8_t {
  rtHeader = 0,
  rtClassWithId = 1,
  rtSystemClassWithMembers = 2,
  rtClassWithMembers = 3,
  rtSystemClassWithMembersAndTypes = 4,
  rtClassWithMembersAndTypes = 5,
  rtObjectString = 6,
  rtBinaryArray = 7,
  rtMemberPrimitiveTyped = 8,
  rtMemberReference = 9,
  rtObjectNull = 10,
  rtMessageEnd = 11,
  rtLibrary = 12,
  rtNullMultiple256 = 13,
  rtNullMultiple = 14,
  rtArraySinglePrimitive = 15,
  rtArraySingleObject = 16,
  rtArraySingleString = 17,
};

// How a member or array element is stored: btPrimitive values stand in the stream without a record
// type byte, the other kinds as records of their own.
enum BinaryType : std::uint8_t {
  btPrimitive = 0,
  btString = 1,
  btObject = 2,
  btSystemClass = 3,
  btClass = 4,
  btObjectArray = 5,
  btStringArray = 6,
  btPrimitiveArray = 7,
};

// Kept for each class record that spells out its members, so that a later ClassWithId record can
// refer back to it. Types and Primitives are either both empty or as long as Names.
struct ClassLayout {
  std::vector<std::string> Names;
  std::vector<std::uint8_t> Types;       // BinaryType per member; empty: untyped members
  std::vector<std::uint8_t> Primitives;  // PrimitiveType of primitive members
};

}  // namespace net_binary_format

// Fills the TNrbfStream it is given while moving the reader forward. Both are held by reference
// and must outlive the parser, which serves for one Run.
class TNrbfParser {
 public:
  TNrbfParser(TNrbfStream& out, ByteReader& r) : out_(out), r_(r) {}

  void Run() {
    const std::size_t at = r_.Position();
    if (r_.ReadU8("SerializationHeaderRecord") != net_binary_format::rtHeader)
      Fail(at, "SerializationHeaderRecord", SNetNoHeader);
    out_.rootId_ = r_.ReadI32LE("RootId");
    r_.ReadI32LE("HeaderId");
    const std::int32_t major = r_.ReadI32LE("MajorVersion");
    const std::int32_t minor = r_.ReadI32LE("MinorVersion");
    if (major != 1 || minor != 0) Fail(at, "SerializationHeaderRecord", SNetBadVersion);
    for (;;) {
      const std::size_t recordAt = r_.Position();
      // Only peeked at, because ReadValue reads the type byte itself.
      const std::uint8_t type = r_.U8At(recordAt, "RecordTypeEnumeration");
      if (type == net_binary_format::rtMessageEnd) {
        // Rewrite inserts its extra strings here, and Parse cuts the bytes right behind it.
        out_.messageEnd_ = recordAt;
        r_.Skip(1, "MessageEnd");
        break;
      }
      // The returned value can be dropped: objects and strings have entered the maps of the stream
      // by then.
      ReadValue(0);
    }
    // Can be checked only now, since the header names the root before any record defines it. The
    // root may be an object or a plain string.
    if (!out_.FindObject(out_.rootId_) && !out_.FindString(out_.rootId_)) Fail(0, "RootId", SNetNoRootObject);
  }

 private:
  [[noreturn]] void Fail(std::size_t offset, const char* what, const ResourceString& reason) const {
    r_.Fail(offset, what, LoadResString(reason));
  }

  // Counts records over the whole stream, nested ones and libraries included, so that the work
  // stays bounded however they are arranged.
  void Count() {
    if (++records_ > limits::kMaxNetSerializedRecords) Fail(r_.Position(), "record", SNetTooManyRecords);
  }

  // Tracks the highest id of objects, strings and libraries alike, so that the ids Rewrite gives
  // out above it collide with none of them.
  void NoteId(std::int32_t id) { out_.maxId_ = std::max(out_.maxId_, id); }

  // The length is stored seven bits at a time, lowest first, with the top bit set on each byte but
  // the last: AC 02 means 0x2C + (2 << 7) = 300 bytes. The optional outputs cover the prefix as
  // well as the text, because a text of another length needs another prefix and Rewrite replaces
  // both together.
  WideString ReadLps(const char* what, std::size_t* prefixAt = nullptr, std::size_t* total = nullptr) {
    const std::size_t start = r_.Position();
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      // A sixth byte is refused: five bytes, with shifts 0 to 28, are enough for 32 bits.
      if (shift > 28) Fail(start, what, SNetBadLength);
      const std::uint8_t b = r_.ReadU8(what);
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (length > limits::kMaxStringBytes) Fail(start, what, SNetBadLength);
    const std::string bytes = r_.ReadString(length, what);
    if (prefixAt) *prefixAt = start;
    if (total) *total = r_.Position() - start;
    return Utf8ToWide(bytes);
  }

  // Consumes exactly one value of the given type. Only the whole-number types, Boolean and Char
  // give a result; for the rest the position matters, not the value, and 0 is returned.
  std::int64_t ReadPrimitive(std::uint8_t type) {
    switch (type) {
      case 1:  // Boolean
      case 2:  // Byte
        return r_.ReadU8("primitive");
      case 10:  // SByte
        return static_cast<std::int8_t>(r_.ReadU8("primitive"));
      case 3: {  // Char: one UTF-8 sequence
        const std::uint8_t lead = r_.ReadU8("Char");
        // The lead byte tells how many bytes follow: C3 has one more, E2 two and F0 three.
        const std::size_t more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        r_.Skip(more, "Char");
        return lead;
      }
      case 5:   // Decimal, as text
      case 18:  // String
        ReadLps("primitive");
        return 0;
      case 7:
        return r_.ReadI16LE("Int16");
      case 14:
        return r_.ReadU16LE("UInt16");
      case 8:
        return r_.ReadI32LE("Int32");
      case 15:
        return r_.ReadU32LE("UInt32");
      case 11:
        r_.Skip(4, "Single");
        return 0;
      case 6:   // Double
      case 12:  // TimeSpan
      case 13:  // DateTime
        r_.Skip(8, "primitive");
        return 0;
      case 9:
      case 16:
        // A UInt64 above the signed range comes out negative: all bits set gives -1.
        return static_cast<std::int64_t>(r_.ReadU64LE("Int64"));
      case 17:  // Null
        return 0;
      default:
        Fail(r_.Position(), "PrimitiveTypeEnumeration", SNetBadPrimitive);
    }
  }

  // Must agree with the number of bytes ReadPrimitive consumes, since arrays of these types are
  // skipped as one block. A result of 0 sends the caller to ReadPrimitive for each element.
  static std::size_t PrimitiveSize(std::uint8_t type) {
    switch (type) {
      case 1:
      case 2:
      case 10:
        return 1;
      case 7:
      case 14:
        return 2;
      case 8:
      case 15:
      case 11:
        return 4;
      case 6:
      case 9:
      case 12:
      case 13:
      case 16:
        return 8;
      default:
        return 0;  // variable or none
    }
  }

  // Reads what follows a BinaryType. Class names and library ids are stepped over; only the
  // primitive type is kept. For kinds without one, primitive is left untouched, so callers set it
  // to 0 first.
  void ReadTypeInfo(std::uint8_t binaryType, std::uint8_t& primitive) {
    switch (binaryType) {
      case net_binary_format::btPrimitive:
      case net_binary_format::btPrimitiveArray:
        primitive = r_.ReadU8("AdditionalInfo");
        // 0 and 4 stand for no type and 18 is the last one. Refusing them here catches a bad type
        // even if no value of it follows.
        if (primitive == 0 || primitive == 4 || primitive > 18)
          Fail(r_.Position() - 1, "AdditionalInfo", SNetBadPrimitive);
        break;
      case net_binary_format::btSystemClass:
        ReadLps("AdditionalInfo");
        break;
      case net_binary_format::btClass:
        ReadLps("ClassTypeInfo");
        r_.ReadI32LE("LibraryId");
        break;
      case net_binary_format::btString:
      case net_binary_format::btObject:
      case net_binary_format::btObjectArray:
      case net_binary_format::btStringArray:
        break;
      default:
        Fail(r_.Position(), "BinaryTypeEnumeration", SNetBadBinaryType);
    }
  }

  // ClassInfo; typed: MemberTypeInfo follows.
  net_binary_format::ClassLayout ReadClassInfo(TNrbfObject& object, bool typed) {
    object.Id = r_.ReadI32LE("ObjectId");
    NoteId(object.Id);
    object.ClassName = WideToUtf8(ReadLps("ClassName"));
    const std::uint32_t count = r_.ReadU32LE("MemberCount");
    if (count > limits::kMaxNetClassMembers) Fail(r_.Position() - 4, "MemberCount", SNetTooManyMembers);
    // Each name takes at least one byte, its length prefix, so a count larger than the bytes left
    // can be refused before any name is read.
    r_.CheckCount(count, 1, "MemberNames", limits::kMaxNetClassMembers);
    net_binary_format::ClassLayout layout;
    for (std::uint32_t i = 0; i < count; ++i) layout.Names.push_back(WideToUtf8(ReadLps("MemberName")));
    if (typed) {
      // All type bytes come first and the additional info of the members follows in the same
      // order, hence the separate loop.
      layout.Types = r_.ReadBytes(count, "BinaryTypeEnums");
      layout.Primitives.assign(count, 0);
      for (std::uint32_t i = 0; i < count; ++i) ReadTypeInfo(layout.Types[i], layout.Primitives[i]);
    }
    object.MemberNames = layout.Names;
    return layout;
  }

  // Member values or array elements: primitives by their type, everything
  // else as records; a null run fills as many places as it counts.
  void ReadValues(std::vector<TNrbfValue>& values, std::size_t count, const std::uint8_t* types,
                  const std::uint8_t* primitives, int depth) {
    // Bounds the places of all objects and arrays together. The limit is written as a subtraction
    // so that a huge count cannot wrap the sum, and the min keeps the subtraction from going below
    // zero. It has to precede the reserve, which would otherwise allocate whatever the stream
    // claims.
    if (count > limits::kMaxNetSerializedRecords - std::min(values_, limits::kMaxNetSerializedRecords))
      Fail(r_.Position(), "values", SNetTooManyRecords);
    values_ += count;
    values.reserve(count);
    while (values.size() < count) {
      const std::size_t i = values.size();
      // Without a types array, or for any other kind, the value is a record that begins with its
      // own type byte.
      if (types && types[i] == net_binary_format::btPrimitive) {
        TNrbfValue v;
        v.Kind = nvPrimitive;
        v.Offset = r_.Position();
        v.Integer = ReadPrimitive(primitives[i]);
        v.Length = r_.Position() - v.Offset;
        values.push_back(v);
        continue;
      }
      const std::size_t at = r_.Position();
      const std::uint8_t type = r_.U8At(at, "RecordTypeEnumeration");
      if (type == net_binary_format::rtNullMultiple256 || type == net_binary_format::rtNullMultiple) {
        r_.Skip(1, "ObjectNullMultiple");
        const std::uint32_t nulls =
            type == net_binary_format::rtNullMultiple256 ? r_.ReadU8("NullCount") : r_.ReadU32LE("NullCount");
        // A run must fit the places that are left: with 5 places and 3 filled, a run of 2 ends the
        // list and a run of 3 is refused. A run of 0 would fill nothing.
        if (nulls == 0 || nulls > count - i) Fail(at, "ObjectNullMultiple", SNetBadNullCount);
        for (std::uint32_t n = 0; n < nulls; ++n) {
          TNrbfValue v;
          v.Kind = nvNull;
          v.Offset = at;
          v.Length = r_.Position() - at;
          // The places of a longer run share the same few bytes, so Rewrite cannot replace one
          // without the others. A run of one behaves like a plain null.
          v.SharedNull = nulls > 1;
          values.push_back(v);
        }
        continue;
      }
      // Only nesting raises the depth; neighbours in the same list are all read at the same one.
      values.push_back(ReadValue(depth + 1));
    }
  }

  // Reads one record with everything nested in it, enters what it defines into the maps of the
  // stream and returns a value that points to it by id. The depth limit keeps nested input from
  // exhausting the call stack.
  TNrbfValue ReadValue(int depth) {
    if (depth > limits::kMaxNestingDepth) Fail(r_.Position(), "record", SNetTooDeep);
    Count();
    // Library records precede the record that first uses them; the value is
    // that record.
    while (r_.U8At(r_.Position(), "RecordTypeEnumeration") == net_binary_format::rtLibrary) {
      r_.Skip(1, "BinaryLibrary");
      const std::int32_t id = r_.ReadI32LE("LibraryId");
      NoteId(id);
      out_.libraries_[id] = ReadLps("LibraryName");
      Count();
    }
    TNrbfValue v;
    // Taken after the library records, so that replacing the value's bytes leaves those records in
    // place.
    v.Offset = r_.Position();
    const std::uint8_t type = r_.ReadU8("RecordTypeEnumeration");
    switch (type) {
      case net_binary_format::rtObjectString: {
        TNrbfString s;
        s.Id = r_.ReadI32LE("ObjectId");
        NoteId(s.Id);
        s.Value = ReadLps("Value", &s.ValueOffset, &s.ValueLength);
        // Strings and objects share one set of ids, so a string cannot reuse the id of an object
        // either.
        Define(s.Id, v.Offset);
        // The place of definition counts as one use and each reference adds another. A string
        // defined in one member and referred to by two others ends at 3; only a count of 1 lets
        // Rewrite change the text in place.
        ++out_.stringUses_[s.Id];
        v.Kind = nvString;
        v.Id = s.Id;
        out_.strings_[s.Id] = std::move(s);
        break;
      }
      case net_binary_format::rtMemberReference:
        v.Kind = nvReference;
        v.Id = r_.ReadI32LE("IdRef");
        // The id may belong to an object, or to a string that is defined further on, so the use is
        // counted without looking it up.
        ++out_.stringUses_[v.Id];
        break;
      case net_binary_format::rtObjectNull:
        v.Kind = nvNull;
        break;
      case net_binary_format::rtMemberPrimitiveTyped: {
        const std::uint8_t primitive = r_.ReadU8("PrimitiveTypeEnum");
        v.Kind = nvPrimitive;
        v.Integer = ReadPrimitive(primitive);
        break;
      }
      case net_binary_format::rtClassWithMembersAndTypes:
      case net_binary_format::rtSystemClassWithMembersAndTypes:
      case net_binary_format::rtClassWithMembers:
      case net_binary_format::rtSystemClassWithMembers: {
        TNrbfObject object;
        const bool typed = type == net_binary_format::rtClassWithMembersAndTypes ||
                           type == net_binary_format::rtSystemClassWithMembersAndTypes;
        net_binary_format::ClassLayout layout = ReadClassInfo(object, typed);
        // The library id comes after the member names and types. System class records carry none.
        if (type == net_binary_format::rtClassWithMembersAndTypes || type == net_binary_format::rtClassWithMembers)
          object.LibraryId = r_.ReadI32LE("LibraryId");
        // Registered before the members are read, so that a nested record with the same id is
        // refused.
        Define(object.Id, v.Offset);
        ReadValues(object.Values, layout.Names.size(), typed ? layout.Types.data() : nullptr,
                   typed ? layout.Primitives.data() : nullptr, depth);
        layouts_[object.Id] = std::move(layout);
        v.Kind = nvObject;
        v.Id = object.Id;
        out_.objects_[object.Id] = std::move(object);
        break;
      }
      case net_binary_format::rtClassWithId: {
        TNrbfObject object;
        object.Id = r_.ReadI32LE("ObjectId");
        NoteId(object.Id);
        // Names an earlier record that spelled out its members. The layout is not stored again
        // under the new id, so MetadataId cannot name another ClassWithId record.
        const std::int32_t metadata = r_.ReadI32LE("MetadataId");
        auto found = layouts_.find(metadata);
        if (found == layouts_.end()) Fail(v.Offset, "ClassWithId", SNetUnknownMetadata);
        const net_binary_format::ClassLayout layout = found->second;  // a copy: the map may grow below
        const TNrbfObject* model = out_.FindObject(metadata);
        if (model) {
          object.ClassName = model->ClassName;
          object.LibraryId = model->LibraryId;
        }
        object.MemberNames = layout.Names;
        Define(object.Id, v.Offset);
        // An untyped layout passes null, which makes ReadValues expect a record for each member.
        ReadValues(object.Values, layout.Names.size(), layout.Types.empty() ? nullptr : layout.Types.data(),
                   layout.Primitives.empty() ? nullptr : layout.Primitives.data(), depth);
        v.Kind = nvObject;
        v.Id = object.Id;
        out_.objects_[object.Id] = std::move(object);
        break;
      }
      case net_binary_format::rtArraySinglePrimitive: {
        const std::int32_t id = r_.ReadI32LE("ObjectId");
        NoteId(id);
        const std::uint32_t length = r_.ReadU32LE("Length");
        const std::uint8_t primitive = r_.ReadU8("PrimitiveTypeEnum");
        const std::size_t size = PrimitiveSize(primitive);
        if (size == 0) {
          // Variable-sized elements (Char, Decimal, String) are read one by one.
          r_.CheckCount(length, 1, "ArraySinglePrimitive", limits::kMaxNetSerializedRecords);
          for (std::uint32_t i = 0; i < length; ++i) ReadPrimitive(primitive);
        } else {
          // Fixed-size elements are skipped in one step: three Int32 values take 12 bytes.
          r_.CheckCount(length, size, "ArraySinglePrimitive", limits::kMaxArrayCount);
          r_.Skip(static_cast<std::size_t>(length) * size, "ArraySinglePrimitive");
        }
        Define(id, v.Offset);
        // The elements are not kept. The entry with an empty value list exists so that references
        // to the array's id can be resolved.
        TNrbfObject array;
        array.Id = id;
        out_.objects_[id] = std::move(array);
        v.Kind = nvObject;
        v.Id = id;
        break;
      }
      case net_binary_format::rtArraySingleObject:
      case net_binary_format::rtArraySingleString: {
        TNrbfObject array;
        array.Id = r_.ReadI32LE("ObjectId");
        NoteId(array.Id);
        const std::uint32_t length = r_.ReadU32LE("Length");
        Define(array.Id, v.Offset);
        // Elements are records whatever the array's kind, and a null run may fill several of them.
        // The length is checked in there before memory is reserved for it.
        ReadValues(array.Values, length, nullptr, nullptr, depth);
        v.Kind = nvObject;
        v.Id = array.Id;
        out_.objects_[array.Id] = std::move(array);
        break;
      }
      case net_binary_format::rtBinaryArray: {
        TNrbfObject array;
        array.Id = r_.ReadI32LE("ObjectId");
        NoteId(array.Id);
        const std::uint8_t shape = r_.ReadU8("BinaryArrayTypeEnum");
        if (shape > 5) Fail(r_.Position() - 1, "BinaryArrayTypeEnum", SNetBadArray);
        const std::int32_t rank = r_.ReadI32LE("Rank");
        if (rank < 1 || rank > 32) Fail(r_.Position() - 4, "Rank", SNetBadArray);
        // The lengths of all dimensions multiply to one flat list: 3 by 4 gives 12 elements, and a
        // length of 0 gives an empty array. The limit is tested after each factor, so that later
        // factors cannot make the product wrap.
        std::uint64_t elements = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
          const std::int32_t length = r_.ReadI32LE("Lengths");
          if (length < 0) Fail(r_.Position() - 4, "Lengths", SNetBadArray);
          elements *= static_cast<std::uint64_t>(length);
          if (elements > limits::kMaxNetSerializedRecords) Fail(r_.Position() - 4, "Lengths", SNetTooManyRecords);
        }
        // Shapes 3 to 5 are the variants with lower bounds, one four-byte number for each
        // dimension.
        if (shape >= 3) r_.Skip(static_cast<std::size_t>(rank) * 4, "LowerBounds");
        const std::uint8_t elementType = r_.ReadU8("BinaryTypeEnum");
        std::uint8_t primitive = 0;
        ReadTypeInfo(elementType, primitive);
        Define(array.Id, v.Offset);
        const auto count = static_cast<std::size_t>(elements);
        // ReadValues wants a type for each place, so the single element type is repeated: a 2 by 3
        // array of Int32 passes six entries of btPrimitive and six of 8.
        if (elementType == net_binary_format::btPrimitive) {
          const std::vector<std::uint8_t> types(count, net_binary_format::btPrimitive);
          const std::vector<std::uint8_t> primitives(count, primitive);
          ReadValues(array.Values, count, types.data(), primitives.data(), depth);
        } else {
          ReadValues(array.Values, count, nullptr, nullptr, depth);
        }
        v.Kind = nvObject;
        v.Id = array.Id;
        out_.objects_[array.Id] = std::move(array);
        break;
      }
      // A message end arrives here only where a value is still due, inside an object or after a
      // library record; at the top level Run has taken it. Null runs are refused here as well,
      // since they make sense only among the places ReadValues fills.
      case net_binary_format::rtHeader:
      case net_binary_format::rtMessageEnd:
      default:
        Fail(v.Offset, "RecordTypeEnumeration", SNetBadRecord);
    }
    // Covers the type byte and all nested records, so Offset and Length together span the whole
    // value.
    v.Length = r_.Position() - v.Offset;
    return v;
  }

  // Id 0 is refused, and so is a second definition of an id, which would otherwise overwrite the
  // first in the maps.
  void Define(std::int32_t id, std::size_t at) {
    if (id == 0 || !defined_.insert(id).second) Fail(at, "ObjectId", SNetDuplicateId);
  }

  TNrbfStream& out_;
  ByteReader& r_;
  std::size_t records_ = 0;
  // Separate from records_, because a null run of five bytes can stand for a great many places.
  std::size_t values_ = 0;
  // Keyed by the id of the object whose record described the class.
  std::map<std::int32_t, net_binary_format::ClassLayout> layouts_;
  std::set<std::int32_t> defined_;
};

TNrbfStream TNrbfStream::Parse(ByteSpan data, const std::string& source) {
  TNrbfStream stream;
  stream.source_ = source;
  stream.bytes_.assign(reinterpret_cast<const char*>(data.data()), data.size());
  // Reads the stream's own copy, not the caller's data, so the offsets stay meaningful after the
  // caller's buffer is gone.
  ByteReader r(ByteSpan(reinterpret_cast<const std::uint8_t*>(stream.bytes_.data()), stream.bytes_.size()), source);
  TNrbfParser(stream, r).Run();
  // What follows the message end belongs to whatever holds the stream.
  stream.bytes_.resize(stream.messageEnd_ + 1);
  return stream;
}

const TNrbfObject* TNrbfStream::FindObject(std::int32_t id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : &it->second;
}

const TNrbfString* TNrbfStream::FindString(std::int32_t id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? nullptr : &it->second;
}

const WideString* TNrbfStream::FindLibrary(std::int32_t id) const {
  auto it = libraries_.find(id);
  return it == libraries_.end() ? nullptr : &it->second;
}

// Gives the first member of that name, or null if there is none. Arrays have values but no member
// names, so for them the answer is null.
const TNrbfValue* TNrbfStream::Member(const TNrbfObject& object, std::string_view name) {
  for (std::size_t i = 0; i < object.MemberNames.size() && i < object.Values.size(); ++i)
    if (object.MemberNames[i] == name) return &object.Values[i];
  return nullptr;
}

// A reference can name a string as well as an object; for a string the result is null.
const TNrbfObject* TNrbfStream::ObjectOf(const TNrbfValue& value) const {
  if (value.Kind != nvObject && value.Kind != nvReference) return nullptr;
  return FindObject(value.Id);
}

// No result means that the value is no string, which differs from an empty text. References are
// followed, so a shared string reads the same from each place that uses it.
std::optional<WideString> TNrbfStream::TextOf(const TNrbfValue& value) const {
  if (value.Kind != nvString && value.Kind != nvReference) return std::nullopt;
  const TNrbfString* s = FindString(value.Id);
  if (!s) return std::nullopt;
  return s->Value;
}

// Gives the form "Class, Library", or the class name alone if its library id is unknown, as with
// system classes. A root that is a string gives an empty name.
WideString TNrbfStream::RootTypeName() const {
  const TNrbfObject* root = FindObject(rootId_);
  if (!root) return WideString();
  WideString name = Utf8ToWide(root->ClassName);
  if (const WideString* library = FindLibrary(root->LibraryId)) name += u", " + *library;
  return name;
}

// The counterpart of ReadLps. The prefix counts UTF-8 bytes, not characters.
std::string NrbfLengthPrefixedString(std::u16string_view text) {
  const std::string utf8 = WideToUtf8(text);
  std::string out;
  std::size_t length = utf8.size();
  // The body runs at least once, so an empty text still gets its prefix, a single zero byte. A
  // length of 300 gives AC 02.
  do {
    std::uint8_t b = length & 0x7F;
    length >>= 7;
    if (length) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (length);
  return out + utf8;
}

namespace net_binary_format {

// The type byte, the id with its lowest byte first, then the prefixed text: id 5 starts with 06 05
// 00 00 00.
std::string StringRecord(std::int32_t id, std::u16string_view text) {
  std::string out(1, static_cast<char>(rtObjectString));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<std::uint32_t>(id) >> (8 * i)) & 0xFF));
  return out + NrbfLengthPrefixedString(text);
}

// Replaces Length bytes at Offset with Bytes; a Length of 0 inserts.
struct Splice {
  std::size_t Offset;
  std::size_t Length;
  std::string Bytes;
};

}  // namespace net_binary_format

// Each value must come from this stream, since its offset is applied to bytes_. A string used in
// one place only is changed where it stands. Any other string, reference or single null is
// replaced by a new string record with a fresh id, so that the other users of a shared string keep
// the old text.
std::string TNrbfStream::Rewrite(const std::vector<std::pair<const TNrbfValue*, WideString>>& changes) const {
  std::vector<net_binary_format::Splice> splices;
  std::string tail;
  std::int32_t nextId = maxId_;
  std::set<std::size_t> seen;
  for (const auto& [value, text] : changes) {
    // If a place is listed twice, the first change counts. Two splices over the same bytes would
    // break the copying below.
    if (!seen.insert(value->Offset).second) continue;  // one change per place
    const bool ownString = value->Kind == nvString && stringUses_.at(value->Id) == 1;
    if (ownString) {
      const TNrbfString& s = strings_.at(value->Id);
      // Only the prefix and the text are replaced; the record type and the id before them remain.
      splices.push_back({s.ValueOffset, s.ValueLength, NrbfLengthPrefixedString(text)});
      continue;
    }
    const bool replaceable = value->Kind == nvString || (value->Kind == nvReference && FindString(value->Id)) ||
                             (value->Kind == nvNull && !value->SharedNull);
    // A null out of a longer run, a primitive or an object cannot become a string. The id test
    // comes before the increment below, which must not overflow.
    if (!replaceable || nextId == INT32_MAX) {
      ByteReader(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()), source_)
          .Fail(value->Offset, "member value", LoadResString(SNetNotAString));
    }
    splices.push_back({value->Offset, value->Length, net_binary_format::StringRecord(++nextId, text)});
    if (value->Kind == nvString) {
      // The others who refer to this string find it at the end.
      const TNrbfString& s = strings_.at(value->Id);
      // The bytes that defined the old string are about to go, so its record is repeated under the
      // old id. References ahead of it are no problem, since ids may be used before they are
      // defined.
      tail += net_binary_format::StringRecord(s.Id, s.Value);
    }
  }
  // A zero-length splice at the message end puts the moved strings in front of the end record,
  // where they are read as top-level records.
  if (!tail.empty()) splices.push_back({messageEnd_, 0, tail});
  // Changes may come in any order, but the loop below only moves forward. Distinct places do not
  // overlap, because strings, references and nulls contain no other records.
  std::sort(splices.begin(), splices.end(),
            [](const net_binary_format::Splice& a, const net_binary_format::Splice& b) { return a.Offset < b.Offset; });
  std::string out;
  std::size_t at = 0;
  // Copies the untouched bytes up to the splice, then resumes behind the replaced ones: a splice
  // at offset 10 with length 5 continues at 15.
  for (const net_binary_format::Splice& s : splices) {
    out.append(bytes_, at, s.Offset - at);
    out += s.Bytes;
    at = s.Offset + s.Length;
  }
  out.append(bytes_, at, std::string::npos);
  return out;
}

}  // namespace gs
