// Mono programs the .NET tests build at test time with mcs: a writer of
// .resx files holding a serialized list-view item and tree node, and a
// reader that prints what Mono's own readers make of .resx, .resources and
// assembly resources. Tests skip with a message when Mono is missing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/test_files.h"

namespace gs::testing_tools {

inline constexpr const char* kMonoWriterSource = R"cs(
using System; using System.Resources; using System.Windows.Forms;
class Writer {
  static void Main(string[] a) {
    using (var w = new ResXResourceWriter(a[0])) {
      w.AddResource("listView1.Items", new ListViewItem(new string[] { "Abcd", "sub1", "sub2" }));
      var node = new TreeNode("Root", new TreeNode[] {
        new TreeNode("Child1"), new TreeNode("Child2", new TreeNode[] { new TreeNode("Grandchild") }) });
      w.AddResource("treeView1.Nodes", node);
      w.AddResource("label1.Text", "Hello");
    }
  }
}
)cs";

// reader resx FILE: every entry as "name=value"; list-view items print
// their texts joined by '|', tree nodes as "text(child,child)" (Mono's
// TreeNode keeps no children when it is deserialized, so only the text).
// reader resources FILE: every entry of a .resources file.
// reader assembly FILE: the manifest resource names, one a line.
inline constexpr const char* kMonoReaderSource = R"cs(
using System; using System.Collections; using System.Resources; using System.Windows.Forms;
using System.Reflection; using System.Text;
class Reader {
  static string Show(object o) {
    var item = o as ListViewItem;
    if (item != null) {
      var parts = new string[item.SubItems.Count];
      for (int i = 0; i < parts.Length; i++) parts[i] = item.SubItems[i].Text;
      return string.Join("|", parts);
    }
    var node = o as TreeNode;
    if (node != null) {
      var sb = new StringBuilder(node.Text);
      if (node.Nodes.Count > 0) {
        sb.Append("(");
        for (int i = 0; i < node.Nodes.Count; i++) { if (i > 0) sb.Append(","); sb.Append(Show(node.Nodes[i])); }
        sb.Append(")");
      }
      return sb.ToString();
    }
    return o == null ? "<null>" : o.ToString();
  }
  static void Main(string[] a) {
    if (a[0] == "assembly") {
      foreach (var n in Assembly.LoadFile(a[1]).GetManifestResourceNames()) Console.WriteLine(n);
      return;
    }
    IResourceReader r = a[0] == "resx" ? (IResourceReader)new ResXResourceReader(a[1]) : new ResourceReader(a[1]);
    var names = new ArrayList();
    foreach (DictionaryEntry e in r) names.Add(e.Key + "=" + Show(e.Value));
    names.Sort(StringComparer.Ordinal);
    foreach (string s in names) Console.WriteLine(s);
  }
}
)cs";

struct TMonoPrograms {
  std::filesystem::path Dir;
  std::string Writer;  // the .exe files, run through mono
  std::string Reader;
  std::string Error;   // why they are missing
};

inline std::string MonoTool(const std::string& name) { return FindTool(name); }

// Builds both programs once per test process.
inline const TMonoPrograms& MonoPrograms() {
  static const TMonoPrograms programs = [] {
    TMonoPrograms p;
    const std::string mcs = MonoTool("mcs");
    if (mcs.empty() || MonoTool("mono").empty()) {
      p.Error = "Mono (mcs, mono) is not installed; run scripts/setup";
      return p;
    }
    p.Dir = TestWorkDir("dotnet-mono");
    const auto build = [&](const char* name, const char* source) -> std::string {
      const std::filesystem::path cs = p.Dir / (std::string(name) + ".cs");
      const std::filesystem::path exe = p.Dir / (std::string(name) + ".exe");
      WriteFileBytes(cs, source);
      const TProcessResult r = RunTool(mcs, {"-nologo", "-r:System.Windows.Forms.dll", "-r:System.Drawing.dll",
                                             "-out:" + exe.string(), cs.string()});
      if (!r.started || r.exitCode != 0) {
        p.Error += "mcs failed for " + std::string(name) + ": " + r.standardOutput + r.standardError;
        return {};
      }
      return exe.string();
    };
    p.Writer = build("writer", kMonoWriterSource);
    p.Reader = build("reader", kMonoReaderSource);
    return p;
  }();
  return programs;
}

// Runs one of the programs; its standard output, or "" with the failure in error.
inline std::string RunMono(const std::string& exe, const std::vector<std::string>& args, std::string& error) {
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  const TProcessResult r = RunTool(MonoTool("mono"), all);
  if (!r.started || r.exitCode != 0) {
    error = "mono " + exe + " failed: " + r.standardOutput + r.standardError;
    return {};
  }
  return r.standardOutput;
}

}  // namespace gs::testing_tools
