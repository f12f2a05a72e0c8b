// The XLIFF target tests' document and what they add to the file-target
// helpers: nodes and rows by name, and running the outside tools that write
// or read XLIFF.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "project/model/links.h"
#include "project/model/rows.h"
#include "targets/other/file_target_test_support.h"
#include "targets/other/xml/xliff_target.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs::testing {

using testing_tools::RunTool;

class XliffTargetTest : public FileTargetTest {
 protected:
  void RegisterClasses() override { RegisterXliffTarget(); }

  TXliffTarget* AddTarget(const std::string& name, const std::string& bytes) {
    WriteFile(Path(name), bytes);
    return AddTargetFor(Path(name));
  }
  TXliffTarget* AddTargetFor(const std::string& file) { return AddFileTarget<TXliffTarget>(file); }
  std::string OutputOf(const TXliffTarget& target, int language = 0) const { return OutputFor(target, language); }

  // The node at a dotted path of names below the start ("a.xlf.group").
  template <class T = TXliffNode>
  static T* NodeAt(const TNode& start, std::initializer_list<const char16_t*> path) {
    const TNode* node = &start;
    for (const char16_t* name : path) {
      node = node->FindNode(name);
      if (!node) {
        ADD_FAILURE() << "no node " << WideToUtf8(name);
        return nullptr;
      }
    }
    auto* typed = dynamic_cast<T*>(const_cast<TNode*>(node));
    if (!typed) ADD_FAILURE() << "node of class " << node->ClassName();
    return typed;
  }
  // link name -> native text, of the node's own rows.
  static std::map<std::string, std::string> Rows(const TNode& node) {
    std::map<std::string, std::string> rows;
    for (int i = 0; i < node.LinkCount(); ++i)
      if (auto* link = dynamic_cast<const TXliffLink*>(node.GetLink(i)))
        rows[WideToUtf8(link->GetName())] = WideToUtf8(link->GetNative());
    return rows;
  }
  static TXliffLink* Unit(const TNode& node, const WideString& id) {
    auto* xliff = dynamic_cast<const TXliffNode*>(&node);
    TXliffLink* link = xliff ? xliff->FindUnitLink(id) : nullptr;
    if (!link) ADD_FAILURE() << "no unit " << WideToUtf8(id);
    return link;
  }
};

using testing_tools::FindTool;

}  // namespace gs::testing
