// The rows an export walks: collected from a node's subtree (a node's own
// rows before its children's, depth first) or from every target of a
// document, optionally only rows of some field classes, and ordered by
// native text or by local context.
#pragma once

#include <vector>

#include "project/model/fields.h"

namespace gs {

class TDocument;
class TNode;
class TRow;

class TDataList {
 public:
  // 0: Sort orders by the native text; 1: by the row's local context.
  int SortMode = 0;
  // The field classes to collect; empty collects every row.
  TDataTypes DataTypes;

  int Count() const { return static_cast<int>(rows_.size()); }
  TRow* Rows(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  void Clear() { rows_.clear(); }
  void LoadNode(const TNode& node);
  void LoadDocument(const TDocument& document);
  // Ascending by UTF-16 code unit; rows with equal keys keep no defined order.
  void Sort();

 private:
  void Collect(const TNode& node);

  std::vector<TRow*> rows_;
};

}  // namespace gs
