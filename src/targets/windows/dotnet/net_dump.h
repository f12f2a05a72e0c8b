// Stable, line-per-item text forms of what the .NET binary readers parsed:
// serialized object graphs, .resources files and assembly resources. Golden
// tests compare them with checked-in expectations.
#pragma once

#include <string>
#include <vector>

#include "targets/windows/dotnet/net_assembly.h"
#include "targets/windows/dotnet/net_binary_format.h"
#include "targets/windows/dotnet/net_resources.h"

namespace gs {

std::string DumpNrbf(const TNrbfStream& stream);
std::string DumpNetResources(const std::vector<TNetResourceValue>& values);
std::string DumpNetAssembly(const TNetAssemblyInfo& info);

}  // namespace gs
