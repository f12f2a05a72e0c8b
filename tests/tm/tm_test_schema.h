// Test support: a memory folder with the tables of a translation memory,
// made through the definition builder, so the row objects have tables to
// round-trip through. (The memory's real schema and its upgrades come with
// the engine.)
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "db/database.h"
#include "tools/test_files.h"

namespace gs::tm_test {

// Keeps table definitions as plain data and turns them into real tables in a new database folder.
// TestTables builds the list once and hands out a reference to it; CreateTestSchema walks that
// list and makes one run of builder calls per table. MakeTestMemory chains the steps: folder,
// connection, open, then the tables, because the builder calls need an open connection. A column's
// size is set for strings and is 0 for the other types listed here.
struct TColumn {
  const char* Name;
  TFieldType Type;
  int Size;
};

// The names are bare pointers, so the text must outlive the list; string literals do. An empty Key
// means that the table gets no primary key.
struct TTable {
  const char* Name;
  std::vector<TColumn> Columns;
  std::vector<std::string> Key;
};

inline const std::vector<TTable>& TestTables() {
  // These two column lists must stand before kTables, which copies them while it is being
  // initialised on the first call.
  static const std::vector<TColumn> kLDependent = {{"ID", ftInteger, 0},       {"AUTHORID", ftInteger, 0},
                                                   {"CREATED", ftDateTime, 0}, {"LANGID", ftInteger, 0},
                                                   {"NAME", ftString, 200},    {"DESCR", ftMemo, 0}};
  static const std::vector<TColumn> kStemmed = {
      {"ID", ftInteger, 0},   {"EDITORID", ftInteger, 0}, {"CHANGED", ftDateTime, 0}, {"NODE", ftInteger, 0},
      {"STEMID", ftInteger, 0}, {"DATA", ftString, 200},  {"LANGID", ftInteger, 0},   {"STATUS", ftSmallint, 0},
      {"NATIVE", ftBoolean, 0}, {"LOCKID", ftInteger, 0}};
  // Both lists come in by value, so appending changes a copy and the shared list stays as it is
  // for the other tables. GSSEGMENT gets the ten kStemmed columns plus four of its own, while
  // GSWORD still has ten.
  auto with = [](std::vector<TColumn> a, std::vector<TColumn> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Link tables are two integer columns whose pair is also the key, so the same pair cannot be
  // stored twice.
  auto link = [](const char* l, const char* r) {
    return std::vector<TColumn>{{l, ftInteger, 0}, {r, ftInteger, 0}};
  };
  static const std::vector<TTable> kTables = {
      {"GSBLOCKWORD", {{"LANGID", ftInteger, 0}, {"DATA", ftString, 200}, {"REF", ftInteger, 0}}, {}},
      {"GSCONNECTEDUSER", {{"USERID", ftInteger, 0}, {"CREATED", ftDateTime, 0}}, {}},
      {"GSCONTEXT", kLDependent, {"ID"}},
      {"GSCONTEXTLINK", link("CONTEXTID", "DOCUMENTID"), {"CONTEXTID", "DOCUMENTID"}},
      {"GSDICTIONARY", kLDependent, {"ID"}},
      {"GSDICTIONARYLANGUAGE", link("DICTIONARYID", "LANGID"), {"DICTIONARYID", "LANGID"}},
      {"GSDOCUMENT", with(kLDependent, {{"RULELISTID", ftInteger, 0}}), {"ID"}},
      {"GSDOCUMENTLANGUAGE", link("DOCUMENTID", "LANGID"), {"DOCUMENTID", "LANGID"}},
      {"GSINFORMATION", {{"NAME", ftString, 50}, {"DATA", ftMemo, 0}}, {"NAME"}},
      {"GSLANGUAGE",
       {{"ID", ftInteger, 0}, {"LANG", ftString, 10}, {"COUNTRY", ftString, 10}, {"SCRIPT", ftString, 10},
        {"VARIANT", ftString, 10}},
       {"ID"}},
      {"GSLOCK", {{"ID", ftInteger, 0}, {"AUTHORID", ftInteger, 0}, {"CREATED", ftDateTime, 0}}, {"ID"}},
      {"GSMAP", {{"ID", ftInteger, 0}, {"HEADERID", ftInteger, 0}, {"DATA", ftBlob, 0}}, {"ID"}},
      {"GSMAPSHEADER",
       {{"ID", ftInteger, 0}, {"EDITORID", ftInteger, 0}, {"CHANGED", ftDateTime, 0}, {"N_PAGES", ftSmallint, 0}},
       {"ID"}},
      {"GSRULE",
       {{"ID", ftInteger, 0}, {"NAME", ftString, 200}, {"RULELISTID", ftInteger, 0}, {"STOPCHAR", ftInteger, 0},
        {"LEADINGCHARS", ftInteger, 0}, {"LEADINGWORDS", ftInteger, 0}, {"TRAILINGSPACES", ftInteger, 0},
        {"FLAGS", ftInteger, 0}},
       {"ID"}},
      {"GSRULELIST", kLDependent, {"ID"}},
      {"GSSEGMENT",
       with(kStemmed, {{"DATA_L", ftMemo, 0}, {"HASHVALUE", ftInteger, 0}, {"MAPPED", ftBoolean, 0},
                       {"HOTKEY", ftString, 2}}),
       {"ID"}},
      {"GSSEGMENTLINK", link("DOCUMENTID", "SEGMENTID"), {"DOCUMENTID", "SEGMENTID"}},
      {"GSSEGMENTSTEM", {{"ID", ftInteger, 0}, {"DATA", ftString, 200}}, {"ID"}},
      {"GSSTEMLINK", link("STEMID", "SEGMENTSTEMID"), {"STEMID", "SEGMENTSTEMID"}},
      {"GSSTEM", {{"ID", ftInteger, 0}, {"DATA", ftString, 200}}, {"ID"}},
      {"GSUSER",
       {{"ID", ftInteger, 0}, {"NAME", ftString, 200}, {"FULLNAME", ftString, 200}, {"PASS2", ftString, 200},
        {"ACTIVESTAT", ftBoolean, 0}, {"POLICY", ftSmallint, 0}},
       {"ID"}},
      {"GSWORD", kStemmed, {"ID"}},
      {"GSWORDLINK", link("DICTIONARYID", "WORD"), {"DICTIONARYID", "WORD"}},
  };
  return kTables;
}

// Creates every table in the connected database.
inline void CreateTestSchema(TGsDatabase& db) {
  for (const TTable& t : TestTables()) {
    db.BeginTable(t.Name, nullptr);
    // The comparison goes through std::string to compare the text, not the pointers. Only the
    // exact name ID sets the last argument; LANGID or STEMID does not.
    for (const TColumn& c : t.Columns) db.AddField(c.Name, c.Type, c.Size, std::string(c.Name) == "ID");
    // GSBLOCKWORD and GSCONNECTEDUSER have no key and skip this call.
    if (!t.Key.empty()) db.AddPrimaryKey(t.Key);
    db.EndTable();
    db.CreateTable();
  }
}

// A new memory folder with the tables, and a connection to it (open).
inline std::unique_ptr<TGsDatabase> MakeTestMemory(std::filesystem::path& folder) {
  // The caller's path is set before the open, so it names the new folder even when the result is
  // null. Nothing here removes the folder; that is left to the caller.
  folder = testing_tools::MakeUniqueTestDir("tm-");
  auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
  if (!db->Open()) return nullptr;
  CreateTestSchema(*db);
  return db;
}

}  // namespace gs::tm_test
