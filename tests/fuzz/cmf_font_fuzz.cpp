// CMF bitmap fonts: the font header of the font list and the whole font with
// its glyphs, from any bytes.
#include <cstddef>
#include <cstdint>

#include "foundation/cmf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const gs::ByteSpan bytes(data, size);
  try {
    gs::ByteReader reader(bytes, "fuzz.cmf");
    gs::TCmfFontFile file;
    gs::ReadCmfHeader(reader, file);
  } catch (const gs::EFormatError&) {
  }
  try {
    gs::TCmfFont font;
    font.LoadFromBytes(bytes, "fuzz.cmf");
    for (char16_t c : {u'\0', u'A', u'\xFFFF'}) font.GetCharacter(c);
  } catch (const gs::EFormatError&) {
  }
  return 0;
}
