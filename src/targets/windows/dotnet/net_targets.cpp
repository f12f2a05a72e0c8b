/*
 * Enters the .NET classes, project folder nodes and target kinds in the registries, once per run
 * however often it is called.
 */
#include "targets/windows/dotnet/net_targets.h"

#include "project/targets/targets.h"
#include "targets/windows/dotnet/net_binary_target.h"
#include "targets/windows/dotnet/net_group_targets.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/dotnet/net_resource_target.h"

namespace gs {

void RegisterDotNetTargets() {
  // The initialiser of a function-local static runs once even with concurrent first callers; if it
  // throws, the next call starts it again.
  static const bool once = [] {
    RegisterDotNetClasses();
    RegisterNode<TVisualStudioNetProjectFolder>();
    RegisterNode<TBorlandNetProjectFolder>();
    RegisterTarget<TVisualStudioNetSolutionTarget>();
    RegisterTarget<TVisualStudioNetProjectTarget>();
    RegisterTarget<TBorlandNetProjectGroupTarget>();
    RegisterTarget<TBorlandNetProjectTarget>();
    RegisterTarget<TNetBinaryTarget>();
    RegisterTarget<TNetResourceTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
