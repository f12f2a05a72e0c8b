// What the service layer reads from outside: the file-information record a
// plug-in library fills (the first 1,080 bytes, padded with zeros) and the
// settings text of a service or a local project's data.ini (the rest). The
// settings must read back the same after being written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exchange/package/service_ini.h"
#include "exchange/package/service_plugins.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs;
  std::uint8_t record[TAPIService::kFileInfoSize] = {};
  std::memcpy(record, data, size < sizeof record ? size : sizeof record);
  const TGsServiceFile info = TAPIService::ReadFileInfo(record);
  if (info.Author.size() > 260 || info.Description.size() > 260) std::abort();

  const std::string text = size > sizeof record ? std::string(reinterpret_cast<const char*>(data) + sizeof record,
                                                              size - sizeof record)
                                                : std::string(reinterpret_cast<const char*>(data), size);
  TServiceIni ini;
  ini.LoadFromText(text);
  const std::string written = ini.SaveToText();
  TServiceIni again;
  again.LoadFromText(written);
  if (again.SaveToText() != written) std::abort();
  return 0;
}
