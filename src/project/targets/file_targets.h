// The file-target layer every target that stands for files on disk builds
// on: the target bound to one file name with the file date of its last
// scan (TStorageTarget), the target of one localizable file with its comment
// and exclude tags and its output naming (TFileTarget), the masks of files
// to skip (TExcludeTarget) and the target whose file name is a wildcard
// pattern walked over a folder (TFilesTarget).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/project_languages.h"
#include "project/targets/localized_file.h"
#include "project/targets/rad_target.h"
#include "project/targets/scanners.h"
#include "platform/text_types.h"

namespace gs {

class TStorageTarget : public TRadTarget {
 public:
  TStorageTarget();
  ~TStorageTarget() override;

  // "filename", relative to the project, and "date", the state of the last
  // scan (always written, neither copied nor compared). The file name is
  // copied and read as it stands (FileNameAssigned is not called).
  const TGsFieldTable* GetFieldTable() const override;
  // The file-date check, after the node's own end of scan.
  void EndScan() override;
  WideString GetCaption() const override;
  std::string GetDefaultProjectFileName() const override;
  void UpdateNameFromFile() override;
  // A target given its file before it joined takes the name relative to
  // the project now.
  void AttachedToDocument() override;

  // The folder of the file name; the base of the output naming.
  virtual std::string GetBaseDirectory() const { return GetDirectory(); }
  // After the file name changed.
  virtual void FileNameAssigned() { UpdateNameFromFile(); }
  // A new target of the same class for another file.
  virtual std::unique_ptr<TStorageTarget> CreateForFile(const std::string& fileName) const;
  // File-dialog filters for browsing the localized files of a language.
  virtual void AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const {
    (void)filter;
    (void)language;
  }

  // The absolute input file (a pattern for a files target).
  const std::string& GetFileName() const { return fileName_; }
  void SetFileName(const std::string& fileName);
  // The folder of the file name, without a final separator.
  std::string GetDirectory() const;
  std::string MakeRelativePath(const std::string& path) const;
  std::string MakeAbsolutePath(const std::string& path) const;

  // The file date seen at the end of the last scan (local time); 0: none.
  double GetScanDate() const { return scanDate_; }
  void SetScanDate(double date) { scanDate_ = date; }

 protected:
  // For Assign: the name without FileNameAssigned.
  void SetFileNameDirect(const std::string& fileName) { fileName_ = fileName; }

 private:
  std::string fileName_;
  double scanDate_ = 0;
};

class TFileTarget : public TStorageTarget, public IScanTarget, public ILocalizedFileOwner {
 public:
  // Applies this class's defaults; a kind whose GetLocalizedFilePreset is
  // not 0 calls SetDefaults again in its own constructor (a virtual call
  // from here reaches this class only).
  TFileTarget();
  ~TFileTarget() override;

  // "commenttags" (older files: "includetags") and "excludetags"; the
  // localized-file settings, a child element, are copied and compared with
  // them.
  const TGsFieldTable* GetFieldTable() const override;
  // Preset of GetLocalizedFilePreset, comment tags "gsz", exclude tags
  // "nogsz".
  void SetDefaults() override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  WideString GetTaskCaption() const override;
  bool CanRunOriginal() const override;
  bool CanRunLocalized() const override;
  double GetLocalizedDate() const override;
  WideString GetOriginalName() const override;
  void RunOriginal() override;
  void RunLocalized() override;
  // Code of each project language with an existing localized file, and the
  // file; from the document's languages.
  void FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) override;
  void ListFiles(std::vector<std::string>& list) const override;

  // The localized name of the file for the current language ("all" without
  // one); no folder is created.
  virtual std::string GetOutputFileName() const;
  virtual std::string GetViewFileName() const { return GetOutputFileName(); }
  virtual int GetLocalizedFilePreset() const { return 0; }

  // For each language in order, its index and the existing localized file.
  void FindLocalizedFiles(const TGsProjectLanguages& languages, std::vector<std::pair<int, std::string>>& list) const;
  // Copies for a build (see the unit); false when the copy failed, which is
  // logged as an error.
  bool CopyFile(const std::string& source, const std::string& destination) const;

  const WideString& GetCommentTagList() const { return commentTags_; }
  const WideString& GetExcludeTagList() const { return excludeTags_; }
  void SetCommentTags(const WideString& tags);
  void SetExcludeTags(const WideString& tags);
  int CommentTagCount() const;
  WideString GetCommentTag(int index) const;
  int ExcludeTagCount() const;
  WideString GetExcludeTag(int index) const;

  TLocalizedFile& LocalizedFile() { return *localizedFile_; }
  const TLocalizedFile& LocalizedFile() const { return *localizedFile_; }
  void SetLocalizedFile(const TLocalizedFile& settings);

  // The file the folder walk is counting or processing; empty otherwise.
  const std::string& GetCurrentFile() const { return currentFile_; }
  void SetCurrentFile(const std::string& fileName) { currentFile_ = fileName; }

  // IScanTarget.
  AnsiString GetNativeEncodingName() const override { return GetNativeEncoding(); }
  std::uint32_t GetNativeCodePage() const override { return TTarget::GetNativeCodePage(); }
  AnsiString GetCurrentEncodingName() const override { return GetCurrentEncoding(); }
  std::uint32_t GetCurrentCodePage() const override { return TTarget::GetCurrentCodePage(); }
  bool IsBuilding() const override;
  bool IsFileTarget() const override { return true; }
  WideString GetCommentTags() const override { return commentTags_; }
  WideString GetExcludeTags() const override { return excludeTags_; }
  bool NativeEncodingNamed() const override;
  bool CurrentEncodingNamed() const override;

  // ILocalizedFileOwner.
  std::string GetLocalizedBaseDirectory() const override { return GetBaseDirectory(); }
  std::string GetLocalizedSourceFile() const override { return GetFileName(); }
  TDocument* GetLocalizedDocument() const override { return GetDocument(); }

 protected:
  // The element children the file target adds before those of its bases.
  void WriteLocalizedFile(TGsXmlFile& file) const;

 private:
  WideString commentTags_ = u"gsz";
  WideString excludeTags_ = u"nogsz";
  std::unique_ptr<TLocalizedFile> localizedFile_;
  std::string currentFile_;
};

class TExcludeTarget : public TFileTarget {
 public:
  TExcludeTarget();
  ~TExcludeTarget() override;

  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // File masks with '*' and '?'.
  const std::vector<std::string>& GetExcludedFiles() const { return excludedFiles_; }
  void SetExcludedFiles(const std::vector<std::string>& masks);
  // One of the target's own outputs, or matched by a mask (ignoring case);
  // the target's own file is never taken for an output.
  bool IsExcluded(const std::string& fileName) const;

 private:
  std::vector<std::string> excludedFiles_;
};

class TFilesTarget : public TExcludeTarget {
 public:
  TFilesTarget();
  ~TFilesTarget() override;

  // "subdirs"; like the scan's work count it is not copied or compared.
  const TGsFieldTable* GetFieldTable() const override;
  // The counting pass.
  bool Prepare(bool build, int& subSteps) override { return CountWork(build, subSteps); }
  // Walks with ProcessFile.
  void Process(bool build) override;

  virtual bool CountWork(bool build, int& count);
  // Per file of the walk; the base counts 100 and only records the file.
  virtual void CountFile(const std::string& fileName, bool build);
  virtual void ProcessFile(const std::string& fileName, bool build);

  bool GetSubdirs() const { return subdirs_; }
  void SetSubdirs(bool subdirs);
  int GetWorkCount() const { return workCount_; }
  void AddWork(int count) { workCount_ += count; }
  // The first file the walk would take; empty when none.
  std::string FindFirstFile();

 private:
  // Runs fn on each not-excluded matching file (files of a folder before
  // its sub-folders); fn returns false to stop. Links to folders are not
  // followed.
  bool Walk(const std::string& folder, const std::string& pattern, const std::function<bool(const std::string&)>& fn);

  bool subdirs_ = false;
  int workCount_ = 0;
};

}  // namespace gs
