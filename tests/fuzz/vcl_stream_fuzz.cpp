// The primitive values of binary form streams and the bitmap data of a
// form property, from any bytes: the first byte chooses the order of reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/byte_reader.h"
#include "formmodel/components/platform_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  gs::TVclStream stream;
  stream.SetContent(bytes);
  try {
    for (int step = 0; step < 64 && stream.Position() < stream.Size(); ++step) {
      switch (stream.ReadByte() % 4) {
        case 0: stream.ReadInteger(); break;
        case 1: stream.ReadShortString(); break;
        case 2: stream.ReadShortWideString(); break;
        default: stream.WriteShortString(stream.ReadShortString()); break;
      }
    }
  } catch (const gs::EFormatError&) {
  }
  gs::TVclProperty glyph("Glyph.Data", gs::vkBinary);
  glyph.Data = bytes;
  try {
    glyph.SetBitmapBytes(glyph.GetBitmapBytes());
  } catch (const gs::EFormatError&) {
  }
  return 0;
}
