// The XML target tests' document and what they add to the file-target
// helpers: rules by path, rows by context, and the canonical form of a file
// as xmllint gives it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "project/model/links.h"
#include "project/model/rows.h"
#include "targets/other/file_target_test_support.h"
#include "targets/other/xml/xml_target.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs::testing {

class XmlTargetTest : public FileTargetTest {
 protected:
  void RegisterClasses() override { RegisterXmlTarget(); }

  // The target over name, holding bytes; rules given as "root" paths are
  // added by the caller.
  TXmlTarget* AddTarget(const std::string& name, const std::string& bytes) {
    WriteFile(Path(name), bytes);
    return AddTargetFor(Path(name));
  }
  TXmlTarget* AddTargetFor(const std::string& file) { return AddFileTarget<TXmlTarget>(file); }

  // Rules: the root rule named root, a child tag rule per dotted path
  // below it ("item", "item.sub"), "=name" ends in an attribute rule.
  static std::unique_ptr<TXmlTagKey> Rules(const WideString& root, std::initializer_list<const char16_t*> paths) {
    auto owned = std::make_unique<TXmlTagKey>();
    TXmlTagKey& key = *owned;
    key.Name = root;
    for (const char16_t* path : paths) {
      TXmlTagKey* current = &key;
      std::u16string_view rest(path);
      while (!rest.empty()) {
        const std::size_t dot = rest.find(u'.');
        const std::u16string_view part = rest.substr(0, dot);
        if (part.front() == u'=') {
          if (!current->FindAttributeKey(part.substr(1))) current->AddAttributeKey(WideString(part.substr(1)));
          break;
        }
        TXmlTagKey* next = current->FindTagKey(part);
        current = next ? next : current->AddTagKey(WideString(part));
        if (dot == std::u16string_view::npos) break;
        rest.remove_prefix(dot + 1);
      }
    }
    return owned;
  }

  std::string OutputOf(const TXmlTarget& target, bool multilingual = false) const {
    return OutputFor(target, multilingual ? -1 : 0);
  }

  // context -> native text, of every row of the target.
  static std::map<std::string, std::string> Rows(const TNode& node) {
    std::map<std::string, std::string> rows;
    for (int i = 0; i < node.GetRowCount(); ++i) {
      const TRow* row = node.GetRow(i);
      rows[WideToUtf8(row->GetContext())] = row->GetNative() ? WideToUtf8(row->GetNative()->GetAsText()) : "";
    }
    return rows;
  }
  static TRow* FindRow(const TNode& node, const std::string& context) {
    for (int i = 0; i < node.GetRowCount(); ++i)
      if (WideToUtf8(node.GetRow(i)->GetContext()) == context) return node.GetRow(i);
    ADD_FAILURE() << "no row " << context;
    return nullptr;
  }
  static WideString TranslationOf(const TRow* row, int language = 0) {
    const TTranslation* translation = row->GetTranslation(language);
    return translation && !translation->IsValueEmpty() ? translation->GetValue()->GetAsText() : WideString();
  }
  // xmllint's canonical form; empty when xmllint is missing.
  static std::string Canonical(const std::string& file) {
    TProcessResult r = ExecuteProcess("xmllint", {"--nonet", "--c14n", file}, "", rpWait, true);
    return r.started && r.exitCode == 0 ? r.standardOutput : std::string();
  }
  static bool HaveXmlLint() {
    TProcessResult r = ExecuteProcess("xmllint", {"--version"}, "", rpWait, true);
    return r.started && r.exitCode == 0;
  }
};

// The lines of a, b that differ, as "-line" and "+line" in order.
inline std::vector<std::string> LineDiff(const std::string& a, const std::string& b) {
  auto split = [](const std::string& s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= s.size()) {
      std::size_t end = s.find('\n', start);
      if (end == std::string::npos) end = s.size();
      lines.push_back(s.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  };
  const auto la = split(a), lb = split(b);
  std::vector<std::string> out;
  const std::size_t n = std::max(la.size(), lb.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string x = i < la.size() ? la[i] : "", y = i < lb.size() ? lb[i] : "";
    if (x == y) continue;
    out.push_back("-" + x);
    out.push_back("+" + y);
  }
  return out;
}

}  // namespace gs::testing
