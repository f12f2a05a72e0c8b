// Small questions about PE files without loading their resources: is it a
// PE image, a .NET assembly, which DLLs does it import, is it a Visual
// Basic 6 program.
#pragma once

#include <string>
#include <vector>

#include "foundation/byte_reader.h"

namespace gs {

struct TPeHeaderInfo {
  std::size_t ntHeadersOffset = 0;
  std::size_t optionalHeaderOffset = 0;
  std::uint16_t magic = 0;
  std::uint16_t sizeOfOptionalHeader = 0;
};

// Raises "This is not a valid PE file" unless the image begins with "MZ",
// the 248 bytes of 32-bit NT headers are there and the optional-header magic
// is 0x10B or 0x20B.
TPeHeaderInfo CheckPeImage(ByteSpan image);

// True when the CLR header directory (14) has an address and a size; read at
// the position of the header form the magic names. Only the first 4,096
// bytes are read.
bool IsDotNetAssembly(const std::string& fileName);

// The DLL names of the import table, sorted ignoring case, each once.
void ListImportedDlls(const std::string& fileName, std::vector<std::string>& dlls);

bool IsVisualBasic6Binary(const std::string& fileName);

}  // namespace gs
