// What the Java target tests share: a document fixture with German
// (Germany), the JDK's tools run at test time (javac, jar, java), a small
// checker class that reads properties files and bundles the way the Java
// runtime does, and helpers that compare its answers with our rows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/file_utils.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "targets/other/file_target_test_support.h"
#include "targets/other/java/java_targets.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs::testing {

using testing_tools::RunTool;

// The UTF-16 units of a text as "0041 00e9", the form the checker prints.
inline std::string HexUnits(const WideString& text) {
  std::string out;
  char buffer[8];
  for (char16_t c : text) {
    if (!out.empty()) out += ' ';
    std::snprintf(buffer, sizeof buffer, "%04x", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

inline bool HaveJdk() { return IsOnSearchPath("javac") && IsOnSearchPath("java") && IsOnSearchPath("jar"); }

constexpr const char* kPropsCheckSource = R"JAVA(
import java.io.*;
import java.util.*;

public class PropsCheck {
  static String hex(String s) {
    StringBuilder b = new StringBuilder();
    for (char c : s.toCharArray()) {
      if (b.length() > 0) b.append(' ');
      b.append(String.format("%04x", (int) c));
    }
    return b.toString();
  }
  static String unhex(String h) {
    StringBuilder b = new StringBuilder();
    for (String t : h.split(" ")) if (!t.isEmpty()) b.append((char) Integer.parseInt(t, 16));
    return b.toString();
  }
  static void dump(Map<String, String> m) {
    for (String k : new TreeSet<>(m.keySet())) System.out.println(hex(k) + "=" + hex(m.get(k)));
  }
  public static void main(String[] a) throws Exception {
    Map<String, String> m = new HashMap<>();
    if (a[0].equals("load")) {
      Properties p = new Properties();
      try (InputStream in = new FileInputStream(a[1])) { p.load(in); }
      for (String k : p.stringPropertyNames()) m.put(k, p.getProperty(k));
      dump(m);
    } else if (a[0].equals("bundle")) {
      ResourceBundle rb = ResourceBundle.getBundle(a[1], new Locale(a[2], a[3]));
      for (String k : Collections.list(rb.getKeys())) {
        Object o = rb.getObject(k);
        if (o instanceof String) m.put(k, (String) o);
      }
      dump(m);
    } else if (a[0].equals("store")) {
      Properties p = new Properties();
      for (int i = 2; i + 1 < a.length; i += 2) p.setProperty(unhex(a[i]), unhex(a[i + 1]));
      try (OutputStream o = new FileOutputStream(a[1])) { p.store(o, "made by Properties.store"); }
    }
  }
}
)JAVA";

class JavaTargetTest : public FileTargetTest {
 protected:
  void RegisterClasses() override { RegisterJavaTargets(); }

  template <class T>
  T* AddTarget(const std::string& fileName) {
    auto target = std::make_unique<T>();
    T* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    raw->SetFileName(fileName);
    return raw;
  }
  // The task log, for failure messages.
  std::string Log() const {
    std::string text;
    for (const std::string& line : LogLines()) text += line + "\n";
    return text;
  }
  static void Translate(TLink& link, const WideString& text) {
    TTranslation* translation = link.GetRow()->GetTranslation(0);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(tsTranslated);
  }
  // Name -> native of every string link of an item.
  static std::map<WideString, WideString> Rows(const TItem& item) {
    std::map<WideString, WideString> rows;
    for (int i = 0; i < item.LinkCount(); ++i)
      if (auto* link = dynamic_cast<TStringLink*>(item.GetLink(i))) rows[link->GetName()] = link->GetNative();
    return rows;
  }
  static std::vector<std::string> HexLines(const std::map<WideString, WideString>& rows) {
    std::map<std::string, std::string> sorted;
    for (const auto& [key, value] : rows) sorted[HexUnits(key)] = HexUnits(value);
    std::vector<std::string> lines;
    for (const auto& [key, value] : sorted) lines.push_back(key + "=" + value);
    return lines;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }
  // Compiles the checker into a folder of the test; false with a message
  // when the JDK is missing.
  std::string CompileChecker() {
    const std::string dir = Path("checker");
    std::filesystem::create_directories(dir);
    WriteFile(dir + "/PropsCheck.java", kPropsCheckSource);
    TProcessResult r = RunTool("javac", {"-d", dir, dir + "/PropsCheck.java"});
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    return dir;
  }
  // The checker's lines for a properties file as java.util.Properties
  // loads it.
  std::vector<std::string> JavaLoad(const std::string& checker, const std::string& file) {
    TProcessResult r = RunTool("java", {"-cp", checker, "PropsCheck", "load", file});
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    return Lines(r.standardOutput);
  }
  // ResourceBundle.getBundle(baseName, locale) over the class path.
  std::vector<std::string> JavaBundle(const std::string& checker, const std::string& classPath,
                                      const std::string& baseName, const std::string& language,
                                      const std::string& country) {
    TProcessResult r = RunTool("java", {"-Duser.language=en", "-Duser.country=US", "-cp", checker + ":" + classPath,
                                        "PropsCheck", "bundle", baseName, language, country});
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    return Lines(r.standardOutput);
  }
};

}  // namespace gs::testing
