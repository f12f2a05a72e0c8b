// The compiled .NET resource format (.resources, as resgen writes it and
// assemblies embed it): a bounded reader, a writer for what a .resx can say
// without the .NET runtime, and the .resx text of a resource set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "platform/text_types.h"

namespace gs {

enum TNetResourceValueKind : std::uint8_t {
  rvNull,
  rvString,
  rvPrimitive,   // Text holds the value as the invariant culture writes it
  rvBytes,       // a byte array
  rvStream,      // a memory stream
  rvSerialized,  // binary-serialized object, Data holds the stream
};

struct TNetResourceValue {
  WideString Name;
  TNetResourceValueKind Kind = rvNull;
  WideString Text;
  WideString TypeName;  // the .NET type, assembly-qualified as the file has it
  std::vector<std::uint8_t> Data;
};

// Raises EFormatError for a file that is not a .resources file or breaks
// its own structure.
std::vector<TNetResourceValue> ReadNetResources(ByteSpan data, const std::string& source);

// The .resources bytes of the values (version 2, as ResourceWriter writes them).
std::string WriteNetResources(const std::vector<TNetResourceValue>& values);

// A whole .resx document holding the values, in the layout Visual Studio
// writes (schema, resheaders, data).
std::string MakeResxDocument(const std::vector<TNetResourceValue>& values);

// The values of a .resx that can be compiled without the .NET runtime:
// strings, primitives, byte arrays and serialized objects. Raises
// ENetScannerError naming the first element of any other type.
std::vector<TNetResourceValue> ReadResxValues(const std::string& fileName);

// The hash ResourceWriter sorts names by.
std::uint32_t NetResourceNameHash(std::u16string_view name);

}  // namespace gs
