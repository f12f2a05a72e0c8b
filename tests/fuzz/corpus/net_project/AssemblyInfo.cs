[assembly: AssemblyVersion("2.1.*")]
<Assembly: AssemblyVersion("1.x")>
[assembly: AssemblyVersion(
