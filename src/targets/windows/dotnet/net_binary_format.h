// The .NET binary serialization format (the BinaryFormatter's record
// stream) as list-view items and tree nodes of a form's .resx carry it: a
// bounded reader of the whole record graph and a rewriter that replaces
// string values and leaves every other byte as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "platform/text_types.h"

namespace gs {

enum TNrbfValueKind : std::uint8_t {
  nvPrimitive,  // a primitive written without a record (or a MemberPrimitiveTyped record)
  nvString,     // a BinaryObjectString record defined at this place
  nvReference,  // a MemberReference record
  nvNull,       // ObjectNull, or one of an ObjectNullMultiple run
  nvObject,     // a class or array record defined at this place
};

// One member value or array element, and where it stands in the stream.
struct TNrbfValue {
  TNrbfValueKind Kind = nvNull;
  std::int32_t Id = 0;       // the defined or referenced object's id
  std::int64_t Integer = 0;  // integral primitives
  std::size_t Offset = 0;    // the record (or the raw primitive) in the stream
  std::size_t Length = 0;
  bool SharedNull = false;   // one of several nulls of one record
};

struct TNrbfObject {
  std::int32_t Id = 0;
  std::string ClassName;  // empty for arrays
  std::int32_t LibraryId = 0;
  std::vector<std::string> MemberNames;
  std::vector<TNrbfValue> Values;  // per member, or per element of an object array
};

struct TNrbfString {
  std::int32_t Id = 0;
  WideString Value;
  std::size_t ValueOffset = 0;  // the length prefix of the value
  std::size_t ValueLength = 0;  // prefix and bytes
};

class TNrbfStream {
 public:
  // Raises EFormatError for anything that is not a whole, well-formed
  // stream within the limits.
  static TNrbfStream Parse(ByteSpan data, const std::string& source);

  std::int32_t RootId() const { return rootId_; }
  const TNrbfObject* FindObject(std::int32_t id) const;
  const TNrbfString* FindString(std::int32_t id) const;
  const WideString* FindLibrary(std::int32_t id) const;
  // The member of that name, nil when the object has none.
  static const TNrbfValue* Member(const TNrbfObject& object, std::string_view name);
  // The object a value holds or refers to, nil for anything else.
  const TNrbfObject* ObjectOf(const TNrbfValue& value) const;
  // The string a value holds or refers to; nothing for null or other kinds.
  std::optional<WideString> TextOf(const TNrbfValue& value) const;
  // The assembly-qualified type of the root object ("Class, Library").
  WideString RootTypeName() const;

  // The stream with the string at each given value replaced. A value whose
  // string is defined there and used nowhere else is changed in place; one
  // that refers to a string, holds a shared string or holds a single null
  // gets a string record of its own, and a shared string it defined is
  // written again at the end so that its other users still find it.
  // Raises EFormatError for a value that cannot hold a string.
  std::string Rewrite(const std::vector<std::pair<const TNrbfValue*, WideString>>& changes) const;

  const std::string& Bytes() const { return bytes_; }
  // Everything by id, for walks and dumps.
  const std::map<std::int32_t, TNrbfObject>& Objects() const { return objects_; }
  const std::map<std::int32_t, WideString>& Libraries() const { return libraries_; }

 private:
  std::string bytes_;
  std::string source_;
  std::int32_t rootId_ = 0;
  std::size_t messageEnd_ = 0;  // offset of the MessageEnd record
  std::int32_t maxId_ = 0;
  std::map<std::int32_t, TNrbfObject> objects_;
  std::map<std::int32_t, TNrbfString> strings_;
  std::map<std::int32_t, WideString> libraries_;
  std::map<std::int32_t, int> stringUses_;  // definitions and references of each string id
  friend class TNrbfParser;
};

// A length-prefixed UTF-8 string as the format writes it.
std::string NrbfLengthPrefixedString(std::u16string_view text);

}  // namespace gs
