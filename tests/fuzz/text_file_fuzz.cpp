// The text-file decoder: byte-order marks, UTF-8, UTF-16 and code pages, line
// breaks and delimiters. The first byte picks the settings, the rest is the
// file.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "foundation/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    gs::TGsTextFile file;
    // 0: as detected; 1: a single-byte code page; 2: a double-byte one;
    // 3: UTF-16 big-endian without a mark.
    switch (mode & 3) {
      case 1:
        file.SetCodePage(1252);
        break;
      case 2:
        file.SetCodePage(932);
        break;
      case 3:
        file.SetEncoding(gs::tffUtf16Be);
        break;
    }
    file.SetKeepLineBreaks(mode & 4);
    file.OpenStream(in);
    gs::WideString line;
    for (int lines = 0; !file.Eof() && lines < 1000000; ++lines) file.ReadLine(mode & 8 ? u';' : 0, line);
    file.Close();
  } catch (const gs::Exception&) {
  }
  return 0;
}
