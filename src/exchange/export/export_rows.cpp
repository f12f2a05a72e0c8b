/*
 * Gathers pointers to rows by walking node trees and puts them in export order. Each load call
 * empties the list and then collects, so a second load replaces the first. DataTypes is read while
 * collecting and SortMode while sorting, so set them before those calls.
 */
#include "exchange/export/export_rows.h"

#include <algorithm>

#include "project/document/document.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "project/targets/targets.h"

namespace gs {

void TDataList::Collect(const TNode& node) {
  for (int i = 0; i < node.GetRowCount(); ++i) {
    TRow* row = node.GetRow(i);
    if (!row) continue;
    if (DataTypes.Count() == 0 || DataTypes.Contains(row->GetFieldClass())) rows_.push_back(row);
  }
  for (int i = 0; i < node.GetNodeCount(); ++i) Collect(*node.GetChild(i));
}

void TDataList::LoadNode(const TNode& node) {
  Clear();
  Collect(node);
}

void TDataList::LoadDocument(const TDocument& document) {
  Clear();
  for (int i = 0; i < document.GetTargetCount(); ++i)
    if (TTarget* target = document.GetTarget(i)) Collect(*target);
}

void TDataList::Sort() {
  if (rows_.empty()) return;
  auto key = [this](const TRow* row) -> WideString {
    if (SortMode == 1) return row->GetLocalContext();
    const TField* native = row->GetNative();
    // A row without a native field gets the empty key and so sorts ahead of the rows with text.
    return native ? native->GetAsText() : WideString();
  };
  // The keys once per row, not once per comparison.
  std::vector<std::pair<WideString, TRow*>> keyed;
  keyed.reserve(rows_.size());
  for (TRow* row : rows_) keyed.emplace_back(key(row), row);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) rows_[i] = keyed[i].second;
}

}  // namespace gs
