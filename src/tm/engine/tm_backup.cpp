#include "tm/engine/tm_backup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "foundation/tmx_file.h"
#include "foundation/xml_document.h"
#include "foundation/xml_parser.h"
#include "gs_version.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "foundation/tm_types.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_file_strings.h"
#include "tm/engine/tm_interface.h"

namespace gs {

namespace {

std::string BackupDate() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm parts{};
  localtime_r(&t, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, ms);
  return text;
}

WideString OptionNames(TTmOptions options) {
  WideString names;
  if (options & tmoMultiUser) names = u"tmoMultiUser";
  if (options & tmoFuzzy) names += names.empty() ? u"tmoFuzzy" : u",tmoFuzzy";
  return names;
}

TTmOptions OptionsOfNames(const WideString& text) {
  TTmOptions options = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(u',', start);
    if (comma == WideString::npos) comma = text.size();
    WideString name = text.substr(start, comma - start);
    while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    while (!name.empty() && name.back() == u' ') name.pop_back();
    if (name == u"tmoMultiUser") options |= tmoMultiUser;
    if (name == u"tmoFuzzy") options |= tmoFuzzy;
    start = comma + 1;
  }
  return options;
}

// Why a row read from a backup cannot go into a memory: an attribute that
// names no field of its table (a misspelt or foreign one would leave its
// field at the default), or a language without its code. Empty when valid.
std::string BadRowReason(const TGsXmlTag& tag, const TTmBaseObject& record) {
  for (int i = 0; i < tag.Attributes.Count(); ++i) {
    const std::string name = WideToUtf8(tag.Attributes.GetItem(i)->Name);
    // Older backups number their attributes and may carry columns that
    // are gone since; those are passed over as the reader does.
    const bool numbered = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
    if (numbered || std::find(record.FieldNames.begin(), record.FieldNames.end(), name) != record.FieldNames.end())
      continue;
    return "the attribute '" + name + "' names no field of the table";
  }
  if (const auto* language = dynamic_cast<const TTmLanguageObject*>(&record); language && language->Lang.empty())
    return "a language without its code";
  return {};
}

// One streamed pass over a backup file: the header, then each table's rows
// as record objects of the table's class. Every row is checked, so the
// first pass refuses a backup before the memory is touched.
struct TBackupReader {
  std::function<void(const TGsXmlTag& header)> OnHeader;
  std::function<void(TTmBaseObject& record)> OnRow;
  bool SawHeader = false;
  int Rows = 0;

  void Read(const std::string& fileName) {
    TGsXmlFile xml;
    xml.IgnoreExternalDtd = true;
    xml.EntityKinds = TGsXmlEntityKinds{ekPredefined, ekInternal};
    // Older backups name a row's attributes by their column numbers.
    xml.AnyAttributeNames = true;
    std::unique_ptr<TTmBaseObject> prototype;
    WideString tableClass;
    std::exception_ptr failure;
    xml.OnTag = [&](TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action) {
      try {
        if (tag.Name == u"tmbackup") {
          SawHeader = true;
          if (OnHeader) OnHeader(tag);
        } else if (tag.Name == u"table" && SawHeader) {
          tableClass = tag.Attributes.ReadString(u"class");
          // Only the memory's own record classes may be named.
          prototype = CreateTmObjectOfClass(WideToUtf8(tableClass));
          if (!prototype) throw TmException(Format(STmBackupUnknownClass, {tableClass}));
        } else if (tag.Name == u"row" && SawHeader) {
          if (!prototype) throw TmException(Format(STmBackupRowOutsideTable, {sender.ReadPercent()}));
          auto record = CloneTmObject(*prototype);
          try {
            record->ReadFromTag(tag);
          } catch (const ECancelException&) {
            throw;
          } catch (const Exception& e) {
            throw TmException(Format(STmBackupBadRow, {tableClass, e.Message()}));
          }
          const std::string bad = BadRowReason(tag, *record);
          if (!bad.empty()) throw TmException(Format(STmBackupBadRow, {tableClass, Utf8ToWide(bad)}));
          ++Rows;
          if (OnRow) OnRow(*record);
        }
      } catch (...) {
        failure = std::current_exception();
        action = taStop;
      }
    };
    const bool read = xml.LoadFromFile(fileName);
    if (failure) std::rethrow_exception(failure);
    if (!read || !SawHeader) throw TmException(Format(STmBackupNotABackup, {Utf8ToWide(fileName)}));
  }
};

bool EndsWithRootEnd(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 64);
  std::string text(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(text.data(), tail);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  static const std::string kEnd = "</tmbackup>";
  return text.size() >= kEnd.size() && text.compare(text.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

}  // namespace

TTmBackup::TTmBackup(IGsTranslationMemory& tm, WideString sourceName) : tm_(tm), sourceName_(std::move(sourceName)) {}

void TTmBackup::Backup(const std::string& fileName) {
  Success = false;
  std::vector<int> tables;
  tm_.GetTableIds(tables);
  Total = 0;
  for (int id : tables) Total += tm_.Count(id, "", "", {});
  // The OPTIONS record is the memory's own and never written.
  if (tm_.Find("TTmInformationObject", "NAME", {TGsValue::Text("OPTIONS")}, false)) --Total;
  Counter = 0;
  TGsXmlFile xml;
  xml.BeginWrite(fileName);
  bool cancelled = false;
  try {
    xml.WriteComment(WideString());
    xml.WriteComment(LoadResString(STmBackupWarning));
    xml.WriteComment(WideString());
    TGsXmlAttributes a;
    a.WriteString(u"version", Utf8ToWide(kProgramVersionText));
    a.WriteString(u"source", sourceName_);
    a.WriteString(u"options", OptionNames(tm_.GetOptions()));
    a.WriteInteger(u"count", Total);
    a.WriteString(u"creator", tm_.GetUserName());
    a.WriteString(u"date", Utf8ToWide(FixedDate.empty() ? BackupDate() : FixedDate));
    xml.WriteStartTag(u"tmbackup", &a);
    for (int id : tables) {
      if (cancelled) break;
      auto prototype = CreateTmObject(id);
      if (!prototype || tm_.Count(id, "", "", {}) == 0) continue;
      TGsXmlAttributes t;
      t.WriteString(u"name", Utf8ToWide(TmTableName(id)));
      t.WriteString(u"class", Utf8ToWide(prototype->ClassName()));
      t.WriteString(u"fields", Utf8ToWide(prototype->FieldNamesText()));
      xml.WriteStartTag(u"table", &t);
      tm_.Enumerate(prototype->ClassName(), false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& record) {
        record.WriteToXml(xml, u"row");
        ++Counter;
        if (OnProgress && !OnProgress(Counter, Total)) cancelled = true;
        return !cancelled;
      });
      xml.WriteEndTag();
    }
    xml.WriteEndTag();
  } catch (...) {
    xml.CancelWrite();
    throw;
  }
  if (cancelled) {
    xml.CancelWrite();
    return;
  }
  xml.EndWrite();
  Success = true;
}

void TTmBackup::Restore(const std::string& fileName) {
  Success = false;
  Counter = 0;
  // First pass: the whole file is read and checked; nothing changes yet.
  TTmOptions backupOptions = 0;
  int declared = -1;
  TBackupReader check;
  check.OnHeader = [&](const TGsXmlTag& header) {
    declared = static_cast<int>(header.Attributes.ReadInteger(u"count", -1));
    backupOptions = OptionsOfNames(header.Attributes.ReadString(u"options"));
  };
  // The memory's version comes back from the backup: without it (or with
  // one that is no number) the restored memory would not open again.
  bool versionHeld = false;
  check.OnRow = [&](TTmBaseObject& record) {
    if (auto* info = dynamic_cast<TTmInformationObject*>(&record); info && info->Name == "VERSION")
      versionHeld = !info->Data.empty() && info->Data.find_first_not_of("0123456789") == AnsiString::npos;
  };
  // Our writer ends every backup with the root's end tag; a file cut short
  // lacks it (the reader itself takes a cut document as it finds it).
  const bool complete = EndsWithRootEnd(fileName);
  auto incomplete = [&] {
    return TmException(Format(STmBackupIncomplete, {Utf8ToWide(fileName), check.Rows, declared < 0 ? 0 : declared}));
  };
  try {
    check.Read(fileName);
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    if (!complete && check.SawHeader) throw incomplete();
    throw;
  }

  const TTmOptions have = tm_.GetOptions();
  const TTmOptions supported = tm_.GetDatabase() ? GetDefaultTmOptions(tm_.GetDatabase()->GetDatabaseType()) : have;
  if ((backupOptions & tmoMultiUser) && !(supported & tmoMultiUser))
    throw TmException(LoadResString(STmBackupServerMultiUser));
  if ((backupOptions & tmoMultiUser) && !(have & tmoMultiUser)) {
    if (!UserInterface().AskYesNo(LoadResString(STmBackupAskMultiUser), std::string()))
      throw TmException(LoadResString(STmCanceledByUser));
    throw TmException(LoadResString(STmOptionsCannotBeAdded));
  }
  if ((backupOptions & tmoFuzzy) && !(have & tmoFuzzy)) {
    if (!UserInterface().AskYesNo(LoadResString(STmBackupAskFuzzy), std::string()))
      throw TmException(LoadResString(STmCanceledByUser));
    throw TmException(LoadResString(STmOptionsCannotBeAdded));
  }
  if (declared < 0 || check.Rows != declared || !complete) throw incomplete();
  if (!versionHeld) throw TmException(Format(STmBackupNoVersion, {Utf8ToWide(fileName)}));
  Total = declared;

  // Replacing the content needs the rights to delete and to insert.
  if ((tm_.GetUserRights() & (tmrInsert | tmrDelete)) != (tmrInsert | tmrDelete))
    throw TmException(LoadResString(STmNoPermission));
  // The memory's own OPTIONS record (never part of a backup) stays.
  std::unique_ptr<TTmBaseObject> options =
      tm_.Find("TTmInformationObject", "NAME", {TGsValue::Text("OPTIONS")}, false);
  // Second pass: the memory's rows go, the file's come in, in file order,
  // all in one transaction: an engine failure part-way leaves the memory as
  // it was.
  TGsDatabase* database = tm_.GetDatabase();
  TGsTransactionPtr transaction = database ? database->StartTransaction() : nullptr;
  try {
    std::vector<int> tables;
    tm_.GetTableIds(tables);
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)
      if (auto record = CreateTmObject(*it)) tm_.DeleteWhere(record->ClassName(), "", {}, nullptr, {});
    if (options) tm_.AddObject(*options);
    TBackupReader load;
    load.OnRow = [&](TTmBaseObject& record) {
      if (auto* info = dynamic_cast<TTmInformationObject*>(&record); info && info->Name == "OPTIONS") return;
      try {
        tm_.AddObject(record);
      } catch (const ECancelException&) {
        throw;
      } catch (const Exception&) {
        // The engine's own map builder may have written a row of its tables
        // meanwhile: the backup's values replace it. Any other refused row
        // fails the restore.
        auto* map = dynamic_cast<TTmIdObject*>(&record);
        const bool mapRow = dynamic_cast<TTmMapObject*>(&record) || dynamic_cast<TTmMapHeaderObject*>(&record);
        if (!mapRow || !map || !tm_.Find(record.ClassName(), "ID", {TGsValue::Integer(map->Id)}, false) ||
            !tm_.UpdateObject(record))
          throw;
      }
      ++Counter;
      if (OnProgress) OnProgress(Counter, Total);
    };
    load.Read(fileName);
    if (database) database->Commit(std::move(transaction));
  } catch (...) {
    if (database) database->Rollback(std::move(transaction));
    // What the engine keeps of its tables (languages, the map) is read
    // again from the content as it was.
    try {
      tm_.Disconnect(false);
      tm_.Reconnect();
    } catch (...) {
    }
    throw;
  }
  tm_.Disconnect(false);
  tm_.Reconnect();
  Success = true;
}

int ExportMemoryToTmx(IGsTranslationMemory& tm, const AnsiString& languages, TTmxFile& tmx, int flags,
                      const std::function<bool(int percent)>& progress, int* skipped) {
  std::vector<std::unique_ptr<TTmLanguageObject>> known;
  tm.GetLanguages(known, true);
  std::map<int, AnsiString> codeOf;
  for (const auto& language : known) codeOf[language->Id] = language->GetLocaleCode();
  const bool all = languages == "*all*";
  std::vector<int> taken;
  for (const auto& [id, code] : codeOf) {
    const AnsiString c = AsciiLowerCase(code), want = AsciiLowerCase(languages);
    if (c == want || (want.size() == 2 && c.compare(0, 2, want) == 0 && (c.size() == 2 || c[2] == '_')))
      taken.push_back(id);
  }
  // Natives of the languages asked for (none when no language matches), by
  // language then node; the translations of each node.
  struct Native {
    int LangId, Node;
    WideString Text;
  };
  std::vector<Native> natives;
  std::map<int, std::vector<std::unique_ptr<TTmSegmentObject>>> translations;
  tm.Enumerate("TTmSegmentObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& record) {
    auto& segment = static_cast<TTmSegmentObject&>(record);
    if (segment.Native) {
      if (all || std::find(taken.begin(), taken.end(), segment.LangId) != taken.end())
        natives.push_back({segment.LangId, segment.Node, segment.SegmentDisplayText()});
    } else {
      translations[segment.Node].push_back(std::unique_ptr<TTmSegmentObject>(
          static_cast<TTmSegmentObject*>(CloneTmObject(segment).release())));
    }
    return true;
  });
  std::stable_sort(natives.begin(), natives.end(), [&](const Native& a, const Native& b) {
    if (all && a.LangId != b.LangId) return a.LangId < b.LangId;
    return a.Node < b.Node;
  });
  if (progress && !progress(-1)) return 0;
  int units = 0, left = 0;
  const std::size_t count = natives.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Native& native = natives[i];
    auto found = translations.find(native.Node);
    const auto nativeCode = codeOf.find(native.LangId);
    if (nativeCode == codeOf.end()) {
      ++left;
    } else if (found != translations.end()) {
      auto& list = found->second;
      std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->LangId < b->LangId; });
      bool begun = false;
      for (const auto& translation : list) {
        const auto code = codeOf.find(translation->LangId);
        if (code == codeOf.end()) {
          ++left;
          continue;
        }
        if (!begun) {
          tmx.BeginTu();
          tmx.WriteTuv(nativeCode->second, native.Text);
          begun = true;
        }
        tmx.BeginTuv(code->second);
        if (flags & 8) {
          static const char16_t* const kStatus[] = {u"tmsInvalid", u"tmsTranslated", u"tmsQA", u"tmsReady"};
          tmx.WriteProp(u"status", kStatus[translation->Status < 4 ? translation->Status : 0]);
        }
        tmx.WriteSeg(translation->SegmentDisplayText());
        tmx.EndTuv();
      }
      if (begun) {
        tmx.EndTu();
        ++units;
      }
    }
    if (progress && !progress(static_cast<int>((i + 1) * 100 / count))) break;
  }
  if (skipped) *skipped = left;
  return units;
}

}  // namespace gs
