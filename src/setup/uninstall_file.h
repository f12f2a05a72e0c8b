// The uninstall log: every change the setup makes (folders, files, lines
// added to other files, registry keys and values), one tab-separated record
// a line, and the actions the uninstaller builds from it to undo them from
// the last to the first. The log is the only thing the two programs share.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry_store.h"
#include "platform/text_types.h"

namespace gs {

// "yyyymmddhhnnss" of a local time; the reader also takes three digits of
// milliseconds. An empty text is no timestamp (0). Year, month and day must
// be digits (EConvertError); other parts that are not read as 0.
std::string FormatLogTimestamp(std::time_t time);
// Seconds since the epoch (local time) and milliseconds; 0 for none.
struct TLogTimestamp {
  std::int64_t Seconds = 0;
  int Milliseconds = 0;
  bool HasMilliseconds = false;
  bool Empty() const { return Seconds == 0 && Milliseconds == 0; }
};
TLogTimestamp ParseLogTimestamp(const std::string& text);

// The names of the predefined root keys ("HKEY_CLASSES_ROOT" ...); empty for
// another handle. RootKeyFromName ignores case and gives -1 for another name.
std::string RootKeyName(int root);
int RootKeyFromName(const std::string& name);

class TGsInstallAction {
 public:
  virtual ~TGsInstallAction() = default;
};

class TGsCreateDirectoryAction : public TGsInstallAction {
 public:
  std::string Path;
};

class TGsFileAction : public TGsInstallAction {
 public:
  std::string FileName;
};

class TGsCreateFileAction : public TGsFileAction {
 public:
  TLogTimestamp TimeStamp;
};

class TGsLineAction : public TGsFileAction {
 public:
  std::string Line;
};

class TGsIniAction : public TGsFileAction {
 public:
  std::string Section;
  std::string Key;
  std::string Value;
};

class TGsKeyAction : public TGsInstallAction {
 public:
  int RootKey = -1;
  std::string KeyPath;
};

class TGsAddKeyAction : public TGsKeyAction {};

class TGsValueAction : public TGsKeyAction {
 public:
  std::string Name;
  std::string Value;
};

class TGsInstallActions {
 public:
  // Builds the action of one log line; other kinds build nothing.
  void ParseLogLine(const std::string& line);
  void Add(std::unique_ptr<TGsInstallAction> action) { items_.push_back(std::move(action)); }
  int Count() const { return static_cast<int>(items_.size()); }
  const TGsInstallAction& operator[](int index) const { return *items_[static_cast<std::size_t>(index)]; }
  std::unique_ptr<TGsInstallAction> Pop();
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TGsInstallAction>> items_;
};

class TGsUninstallFile {
 public:
  TGsUninstallFile();
  // Closes a log open for writing; an error of that close is lost (call
  // Close to see it).
  ~TGsUninstallFile();
  TGsUninstallFile(const TGsUninstallFile&) = delete;
  TGsUninstallFile& operator=(const TGsUninstallFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  std::string GetDir() const;

  // --- writing (the setup) ---------------------------------------------
  // Appends to an existing log, else starts an empty one. Nothing reaches
  // the file before Close.
  void Open();
  bool IsOpen() const { return open_; }
  // Writes the records through a temporary file renamed over the log.
  void Close();
  // One line; a line the log already holds is not written twice.
  void WriteRecord(const std::string& text);
  void AddDir(const std::string& folder);
  void AddFile(const std::string& fileName, bool withTimestamp);
  void AddNewFile(const std::string& fileName, bool withTimestamp);
  void AddLine(const std::string& fileName, const std::string& text);
  void AddNewLine(const std::string& fileName, const std::string& text);
  void AddRegKey(const TRegistry& registry, const std::string& key);
  void AddNewRegKey(const TRegistry& registry, const std::string& key);
  void AddRegValue(const TRegistry& registry, const std::string& name, const std::string& value);
  void AddChangedRegValue(const TRegistry& registry, const std::string& name, const std::string& newValue);

  // --- reading (the uninstaller) ---------------------------------------
  void Load(const std::string& fileName);
  TGsInstallActions& Actions() { return actions_; }
  // Pops the last action and undoes it; a failure adds a message.
  void UndoLast();
  std::vector<WideString> Messages;
  // Folders and files are deleted only below these folders (the log's own
  // folder is always one); a record outside them is left alone with a
  // message. Links are deleted as links, never followed.
  std::vector<std::string> AllowedFolders;
  // The registry the key and value records are undone in (the process's
  // store when not set).
  TRegistryStore* Registry = nullptr;

 private:
  std::string Resolve(const std::string& path) const;
  bool MayDelete(const std::string& path) const;
  void Undo(const TGsInstallAction& action);

  std::string fileName_;
  std::string text_;  // the records written so far (appending: the old log first)
  bool open_ = false;
  TGsInstallActions actions_;
};

}  // namespace gs
