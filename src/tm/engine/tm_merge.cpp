// Merging the texts a memory holds more than once. Writers of several
// processes that looked a pair up before either had committed each stored
// it: the same native in several nodes, the same translation several times
// in one node. Each text is kept once, in its oldest row; the translations
// of a native's copies move to the kept native, and every document link of
// a removed row goes to the row kept in its place.
#include <string>
#include <unordered_map>
#include <vector>

#include "tm/engine/tm_schema.h"

namespace gs {

namespace {

struct TStoredSegment {
  std::int64_t Id = 0;
  std::int64_t Node = 0;
};

// What makes two rows the same text: the language, the short text and the
// long one with its hash, compared exactly (a native spelt otherwise is a
// pair of its own). Translations add their node.
std::string SegmentKey(const TGsQuery& q, bool withNode) {
  std::string key = std::to_string(q.Field(1).AsInteger());
  if (withNode) key += ':' + std::to_string(q.Field(5).AsInteger());
  key += ':' + std::to_string(q.Field(2).AsInteger());
  const std::string data = q.Field(3).AsString(), longData = q.Field(4).AsString();
  key += ':' + std::to_string(data.size()) + ':' + data;
  key += longData;
  return key;
}

class TSegmentMerger {
 public:
  explicit TSegmentMerger(TGsDatabase& db) : db_(db) {}

  // The rows that repeat an earlier one (oldest first): each with the row
  // it repeats.
  std::vector<std::pair<TStoredSegment, TStoredSegment>> Repeats(bool natives) {
    auto q = db_.CreateQuery(
        "SELECT ID, LANGID, HASHVALUE, DATA, DATA_L, NODE FROM GSSEGMENT WHERE NATIVE=:NATIVE ORDER BY ID", true);
    q->Param(0).Value = TGsValue::Integer(natives ? 1 : 0);
    q->Open();
    std::unordered_map<std::string, TStoredSegment> first;
    std::vector<std::pair<TStoredSegment, TStoredSegment>> repeats;
    for (; !q->Eof(); q->Next()) {
      const TStoredSegment row{q->Field(0).AsInteger(), q->Field(5).AsInteger()};
      auto [at, added] = first.try_emplace(SegmentKey(*q, !natives), row);
      if (!added) repeats.emplace_back(row, at->second);
    }
    q->Close();
    return repeats;
  }

  // The documents of the removed row link to the kept one (once each);
  // then the removed row and its links go.
  void Replace(const TStoredSegment& removed, const TStoredSegment& kept) {
    const std::vector<std::int64_t> keptDocuments = Documents(kept.Id);
    for (std::int64_t document : Documents(removed.Id)) {
      bool linked = false;
      for (std::int64_t d : keptDocuments) linked = linked || d == document;
      if (linked) continue;
      Exec("INSERT INTO GSSEGMENTLINK (DOCUMENTID, SEGMENTID) VALUES (:D, :S)",
           {TGsValue::Integer(document), TGsValue::Integer(kept.Id)});
    }
    Exec("DELETE FROM GSSEGMENTLINK WHERE SEGMENTID=:S", {TGsValue::Integer(removed.Id)});
    Exec("DELETE FROM GSSEGMENT WHERE ID=:ID", {TGsValue::Integer(removed.Id)});
  }

  void MoveTranslations(std::int64_t fromNode, std::int64_t toNode) {
    Exec("UPDATE GSSEGMENT SET NODE=:TO WHERE NODE=:FROM AND NATIVE=0",
         {TGsValue::Integer(toNode), TGsValue::Integer(fromNode)});
  }

 private:
  std::vector<std::int64_t> Documents(std::int64_t segment) {
    auto q = db_.CreateQuery("SELECT DOCUMENTID FROM GSSEGMENTLINK WHERE SEGMENTID=:S", true);
    q->Param(0).Value = TGsValue::Integer(segment);
    q->Open();
    std::vector<std::int64_t> documents;
    for (; !q->Eof(); q->Next()) documents.push_back(q->Field(0).AsInteger());
    q->Close();
    return documents;
  }
  void Exec(const std::string& sql, std::initializer_list<TGsValue> values) {
    auto q = db_.CreateQuery(sql, true);
    int i = 0;
    for (const TGsValue& value : values) q->Param(i++).Value = value;
    q->ExecSQL();
  }

  TGsDatabase& db_;
};

}  // namespace

int MergeDuplicateTmSegments(TGsDatabase& database) {
  TSegmentMerger merger(database);
  int removed = 0;
  // Natives first: their translations join the kept native's node, where
  // the second pass finds those that repeat one already there.
  for (const auto& [repeat, kept] : merger.Repeats(true)) {
    if (repeat.Node != kept.Node) merger.MoveTranslations(repeat.Node, kept.Node);
    merger.Replace(repeat, kept);
    ++removed;
  }
  for (const auto& [repeat, kept] : merger.Repeats(false)) {
    merger.Replace(repeat, kept);
    ++removed;
  }
  return removed;
}

}  // namespace gs
