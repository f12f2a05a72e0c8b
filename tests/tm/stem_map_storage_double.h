// An in-memory database copy of a stem map: a header table and a chunk
// table with transactions, and faults to order.
#pragma once

#include <map>
#include <stdexcept>
#include <vector>

#include "tm/engine/stem_map.h"

namespace gs {

class TMapStorageDouble : public ITmMapStorage {
 public:
  std::vector<TTmMapHeaderRow> headers;
  std::map<std::int32_t, TTmMapChunkRow> chunks;  // by Id: table order
  bool refuseInsert = false;   // AddHeader answers -1, as without the Insert right
  int failAtChunk = -1;        // AddChunk raises on this call (0-based)
  int chunkCalls = 0;
  int transactions = 0, commits = 0, rollbacks = 0;
  bool inTransaction = false;

  std::optional<TTmMapHeaderRow> FirstHeader() override {
    if (headers.empty()) return std::nullopt;
    return headers.front();
  }
  std::int32_t AddHeader(double date, std::uint16_t recordCount) override {
    if (refuseInsert) return -1;
    headers.push_back({nextId_++, date, recordCount});
    return headers.back().Id;
  }
  void UpdateHeader(const TTmMapHeaderRow& row) override {
    for (auto& h : headers)
      if (h.Id == row.Id) {
        h.Date = row.Date;
        h.RecordCount = row.RecordCount;
      }
  }
  int CountChunks(std::int32_t headerId) override {
    int n = 0;
    for (const auto& [id, c] : chunks) n += c.HeaderId == headerId;
    return n;
  }
  void ReadChunks(const std::function<bool(const TTmMapChunkRow&)>& visit) override {
    for (const auto& [id, c] : chunks)
      if (!visit(c)) break;
  }
  void DeleteChunks(std::int32_t headerId) override {
    std::erase_if(chunks, [&](const auto& kv) { return kv.second.HeaderId == headerId; });
  }
  std::int32_t AddChunk(std::int32_t headerId, const std::string& data) override {
    if (chunkCalls++ == failAtChunk) throw std::runtime_error("disk full");
    const std::int32_t id = nextId_++;
    chunks[id] = {id, headerId, data};
    return id;
  }
  void StartTransaction() override {
    ++transactions;
    inTransaction = true;
    savedHeaders_ = headers;
    savedChunks_ = chunks;
  }
  void Commit() override {
    ++commits;
    inTransaction = false;
  }
  void Rollback() override {
    ++rollbacks;
    inTransaction = false;
    headers = savedHeaders_;
    chunks = savedChunks_;
  }

  // The chunks of a header in table order, joined.
  std::string ChunkBytes(std::int32_t headerId) const {
    std::string out;
    for (const auto& [id, c] : chunks)
      if (c.HeaderId == headerId) out += c.Data;
    return out;
  }

 private:
  std::int32_t nextId_ = 1;
  std::vector<TTmMapHeaderRow> savedHeaders_;
  std::map<std::int32_t, TTmMapChunkRow> savedChunks_;
};

}  // namespace gs
