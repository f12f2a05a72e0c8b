#include "project/document/project_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>

#include "foundation/file_utils.h"
#include "foundation/scope_exit.h"
#include "foundation/statuses.h"
#include "foundation/system_info.h"
#include "foundation/text_file.h"
#include "foundation/xml_parser.h"
#include "foundation/xml_pool.h"
#include "project/document/document.h"
#include "project/document/document_dialogs.h"
#include "project/document/document_strings.h"
#include "project/model/links.h"
#include "project/model/row_storage.h"
#include "project/options/options.h"
#include "project/document/project_file_strings.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "project/document/undo.h"
#include "project/document/validation_settings.h"
#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

namespace {
IProjectUpgrader*& UpgraderSlot() {
  static IProjectUpgrader* upgrader = nullptr;
  return upgrader;
}

bool IsElementNode(const TGsXmlTag* tag) { return tag->Kind == xnElement || tag->Kind == xnEmptyElement; }

bool IsConsole() {
  TOptions* options = GlobalOptions();
  return options && options->Mode() == omConsole;
}

WideString SaveDate() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return Format(u"%.4d%.2d%.2d%.2d%.2d%.2d",
                {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec});
}

int& LockTimeoutSlot() {
  static int milliseconds = 10000;
  return milliseconds;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// Takes the lock of the project at Path (absolute). False, with the message,
// when another run holds it past the timeout. A folder where no lock file can
// be made (read-only media) is used without one: nothing can be saved there.
bool TakeProjectLock(TFileLock& lock, const std::string& path, WideString& message) {
  std::string holder;
  const std::string lockFile = JoinPath(PathFolder(path), "." + PathName(path) + ".lock");
  if (lock.Acquire(lockFile, LockTimeoutSlot(), &holder) != ETIMEDOUT) return true;
  message = holder.empty() ? Format(SProjectInUse, {path}) : Format(SProjectInUseBy, {path, holder});
  return false;
}

// Tells the user why the project could not be saved; false.
bool SavingFailed(const std::string& path, int error) {
  UserInterface().ShowError(Format(SSavingFailedBecause, {path, SystemErrorMessage(error)}));
  return false;
}

// Puts the new project file written to out in place, with the backup of
// the old one when asked; false after it has told the user why. The new
// file is written and synced first; the backup then replaces the older
// backup in one step, and only after it the new file replaces the project.
// So each of the two is the old or the new complete file whatever fails,
// and a backup that could not be written stops the save.
bool CommitProjectFile(TAtomicFile& out, const std::string& path, bool backup) {
  if (!out.Ok()) return SavingFailed(path, out.Error());
  std::error_code ec;
  if (backup && std::filesystem::is_regular_file(path, ec)) {
    TGsTextFile naming;
    naming.SetBackupExtension(path, "gpr");
    const std::string backupName = TGsTextFile::BackupFileName(path, naming.BackupExtension());
    std::string old;
    int error = ReadFileContents(path, old);
    if (!error) error = WriteFileAtomically(backupName, old);
    if (error) {
      UserInterface().ShowError(Format(SBackupFailed, {backupName, SystemErrorMessage(error)}));
      return false;
    }
  }
  if (out.Commit()) return true;
  if (out.FailedStep() == swsReadOnly) {
    UserInterface().ShowError(Format(SProjectIsReadOnly, {path}));
    return false;
  }
  return SavingFailed(path, out.Error());
}

// The writer's bytes straight into the new file, in blocks: a project of
// a hundred megabytes is neither gathered in memory first nor copied as it
// grows. After a failed write the rest is dropped; the file tells.
class TProjectFileBuffer : public std::streambuf {
 public:
  explicit TProjectFileBuffer(TAtomicFile& out) : out_(out), room_(new char[kRoom]) { Reset(); }
  bool Flush() {
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    Reset();
    return used == 0 ? out_.Ok() : out_.Write(std::string_view(room_.get(), used));
  }

 protected:
  int_type overflow(int_type c) override {
    if (!Flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const auto size = static_cast<std::size_t>(n);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
      std::memcpy(pptr(), s, size);
      pbump(static_cast<int>(n));
      return n;
    }
    if (!Flush()) return 0;
    if (size >= kRoom / 2) return out_.Write(std::string_view(s, size)) ? n : 0;
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  int sync() override { return Flush() ? 0 : -1; }

 private:
  static constexpr std::size_t kRoom = 256 * 1024;
  void Reset() { setp(room_.get(), room_.get() + kRoom); }
  TAtomicFile& out_;
  std::unique_ptr<char[]> room_;
};

// The XML tree of a project file takes about four bytes of node blocks for
// each byte of the file (rows of short texts: their UTF-16 texts, three
// elements and their attributes a row).
constexpr std::size_t kTreeBytesPerFileByte = 4;
// Its rows, links, translations and their texts take some 150 to 200
// bytes of row storage for each node of the tree (a file of pictures and
// binary data much less for each byte of it).
constexpr std::size_t kRowBytesPerTreeNode = 160;

void ForEachTranslation(const TNode& node, const std::function<void(TTranslation&)>& fn) {
  ForEachRow(node, [&fn](TRow& row) {
    for (int i = 0; i < row.GetTranslationCount(); ++i) fn(*row.GetTranslation(i));
  });
}
}  // namespace

int ProjectLockTimeout() { return LockTimeoutSlot(); }
void SetProjectLockTimeout(int milliseconds) { LockTimeoutSlot() = milliseconds; }

IProjectUpgrader* ProjectUpgrader() { return UpgraderSlot(); }
void SetProjectUpgrader(IProjectUpgrader* upgrader) { UpgraderSlot() = upgrader; }

// ---------------------------------------------------------------------------
// The document element

void TDocument::WriteAttributes(TGsXmlAttributes& attributes) const {
  TNode::WriteAttributes(attributes);
  attributes.WriteString(u"version", TOptions::GetVersion());
  attributes.WriteString(u"date", SaveDate());
  attributes.WriteBoolean(u"useexcludechars", UseExcludeChars, true);
  attributes.WriteString(u"excludechars", ExcludeChars, TDocument::DefaultExcludeChars());
  attributes.WriteBoolean(u"excludecontrolchars", ExcludeControlChars, true);
  attributes.WriteBoolean(u"excludewhitespaces", ExcludeWhiteSpaces, true);
  attributes.WriteString(u"symbolchars", SymbolChars, u"\u00A9\u00AE");
  attributes.WriteBoolean(u"exchanged", exchanged_, false);
}

void TDocument::WriteChildren(TGsXmlFile& file) const {
  if (!summary_.IsEmpty()) summary_.WriteToXml(file);
  for (int i = 0; i < LanguageCount(); ++i)
    if (GetLanguage(i)->Included) GetLanguage(i)->WriteToXml(file, u"lang");
  if (!excludedContexts_.empty()) {
    file.WriteStartTag(u"excludedcontexts");
    for (const WideString& context : excludedContexts_) file.WriteTextElement(u"item", context);
    file.WriteEndTag();
  }
  if (excludedNatives_.Count() > 0) excludedNatives_.WriteToXml(file, u"excludednatives");
  if (excludedValidations_->Count() > 0) excludedValidations_->WriteToXml(file);
  TNode::WriteChildren(file);
  if (!validator_->IsDefault()) validator_->WriteToXml(file);
  if (!exchangeFiles_.empty()) {
    file.WriteStartTag(u"exchangefiles");
    for (const std::string& name : exchangeFiles_) {
      std::string relative = MakeRelativePath(name);
      if (relative == "." || relative == "./") relative.clear();
      file.WriteTextElement(u"item", Utf8ToWide(relative));
    }
    file.WriteEndTag();
  }
}

void TDocument::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  fileVersion_ = a.ReadString(u"version");
  UseExcludeChars = a.ReadBoolean(u"useexcludechars", true);
  ExcludeChars = a.ReadString(u"excludechars", TDocument::DefaultExcludeChars());
  ExcludeControlChars = a.ReadBoolean(u"excludecontrolchars", true);
  ExcludeWhiteSpaces = a.ReadBoolean(u"excludewhitespaces", true);
  SymbolChars = a.ReadString(u"symbolchars", u"\u00A9\u00AE");
  exchanged_ = a.ReadBoolean(u"exchanged", false);
  summary_.LoadFromChildTag(&tag, u"summary");

  excludedContexts_.clear();
  while (LanguageCount() > 0) DeleteLanguage(LanguageCount() - 1);
  SetCurrentLanguageIndex(-1);
  while (GetNodeCount() > 0) {
    std::unique_ptr<TNode> child = RemoveChild(GetChild(GetNodeCount() - 1));
  }
  ReadLanguagesAndTargets(tag);
  if (currentLanguage_ < 0 && LanguageCount() > 0) SetCurrentLanguageIndex(0);

  if (TGsXmlTag* contexts = tag.FindTag(u"excludedcontexts"))
    for (int i = 0; i < contexts->ChildCount(); ++i)
      if (TGsXmlTag* item = contexts->GetChild(i); IsElementNode(item) && item->Name == u"item")
        AddExcludedContext(item->Value);

  excludedNatives_.Clear();
  for (const char16_t* name : {u"excludes", u"excludednatives"})
    if (TGsXmlTag* natives = tag.FindTag(name)) {
      TFieldList list;
      list.ReadFromTag(*natives);
      for (int i = 0; i < list.Count(); ++i) excludedNatives_.AddUnique(CloneAs(*list.GetField(i)));
    }
  excludedValidations_->Clear();
  excludedValidations_->LoadFromChildTag(&tag, u"excludedvalidations");
  validator_->LoadFromChildTag(&tag, u"validator");

  if (TGsXmlTag* files = tag.FindTag(u"exchangefiles"))
    for (int i = 0; i < files->ChildCount(); ++i)
      if (TGsXmlTag* item = files->GetChild(i); IsElementNode(item))
        exchangeFiles_.push_back(MakeAbsolutePath(NormalizePathSeparators(WideToUtf8(item->Value))));
}

void TDocument::ReadLanguagesAndTargets(TGsXmlTag& tag) {
  TTask* task = GlobalTask();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsElementNode(child)) continue;
    if (child->Name == u"lang") {
      if (child->Attributes.ReadString(u"id").empty()) continue;
      TLanguage language;
      language.LoadFromTag(child);
      AddLanguage(language);
    } else if (child->Name == u"target") {
      AnsiString className = WideToUtf8(child->Attributes.ReadString(u"class"));
      if (className.empty()) continue;
      className = MapClassName(className);
      // A project file names target classes only: the name is looked up in
      // the target registry, never among all classes of the program.
      TTargetFactory* factory = TTargetFactory::Instance();
      TTargetClass targetClass = factory ? factory->FindClass(className) : nullptr;
      if (!targetClass) throw EClassNotFound(SClassNotFound, {className});
      std::unique_ptr<TTarget> owned = targetClass->Create();
      TTarget* target = owned.get();
      target->SetParent(this, std::move(owned));
      WideString name = child->Attributes.ReadString(u"name");
      if (!name.empty()) target->SetName(name);
      target->LoadFromTag(child);
      if (target->GetName().empty()) {
        WideString caption = target->GetCaption();
        if (caption.empty()) {
          std::unique_ptr<TTarget> dropped = target->SetParent(nullptr);
          throw Exception(STargetNameMustBeGiven, {className});
        }
        target->SetName(caption);
      }
    }
    task->SetSubPosition(child->Index);
  }
}

// ---------------------------------------------------------------------------
// Saving

bool TDocument::SaveToFile(const std::string& path) {
  // A project that was read-only when it was loaded is saved under another
  // name only; its own file is refused with a message (a silent skip would
  // let the user believe the work was saved).
  if (readOnly_ && path == fileName_) {
    UserInterface().ShowError(Format(SProjectIsReadOnly, {path}));
    return false;
  }
  WideString busy;
  const std::string absolute = AbsolutePath(path);
  if (!TakeProjectLock(projectLock_, absolute, busy)) {
    UserInterface().ShowError(busy);
    return false;
  }
  PostEdit();
  const bool toMemory = AskSaveToMemory();
  undo_->Clear();
  SetFileName(path);
  TOptions* options = GlobalOptions();
  TTask* task = GlobalTask();
  SetState(dsSave);
  task->Start(LoadResString(SSaveTask), GetStoredNodeCount(true), true);
  TGsScopeExit idle([this, task] {
    SetState(dsIdle);
    task->Finish();
  });
  bool placed = false;
  try {
    if (toMemory) SaveToMemory();
    NotifyChange();
    RemoveStaleTempFiles(PathFolderOrCurrent(absolute));
    TAtomicFile out(absolute);
    TProjectFileBuffer buffer(out);
    std::ostream bytes(&buffer);
    if (out.Ok()) {
      TGsXmlFile xml;
      xml.BeginWriteStream(bytes);
      WideString styleSheet = options ? options->Settings.DocumentStyleSheet : WideString();
      if (!styleSheet.empty()) {
        TGsXmlAttributes pi;
        pi.AddString(u"version", u"1.0");
        pi.AddString(u"type", u"text/xsl");
        pi.AddString(u"href", styleSheet);
        xml.WriteXmlHeader(u"-stylesheet", &pi);
      }
      try {
        WriteToXml(xml, u"document");
      } catch (...) {
        xml.CancelWrite();
        throw;
      }
      xml.EndWrite();
      buffer.Flush();
    }
    placed = CommitProjectFile(out, absolute, options && options->Settings.UseBackup);
  } catch (const ECancelException&) {
    return false;
  }
  idle.Run();
  RepaintTree();
  // A file that could not be put in place leaves the project modified, so
  // the user is asked again and the work is not lost.
  if (placed) {
    readOnly_ = false;
    SetModified(false);
  }
  return placed;
}

// ---------------------------------------------------------------------------
// Loading

void TDocument::LoadFromFile(const std::string& path) {
  // The lock is taken before anything is read, so a run that waited reads
  // the project as the other run left it.
  WideString busy;
  const std::string absolute = AbsolutePath(path);
  if (!TakeProjectLock(projectLock_, absolute, busy)) throw Exception(busy);
  RemoveStaleTempFiles(PathFolderOrCurrent(absolute));
  SetFileName(path);
  SetState(dsLoad);
  TTask* task = GlobalTask();
  task->Start(LoadResString(SLoadTask), 3, true);
  try {
    TGsXmlFile xml;
    xml.FormatOptions = TGsXmlFormatOptions{};
    task->BeginSubSteps(100);
    xml.OnProgress = [task](TGsXmlFile&, int percent, bool& cancel, std::int64_t) {
      task->SetSubPosition(percent);
      if (task->IsCancelled()) cancel = true;
    };
    {
      // A large project's tree is several times its file: the pool maps
      // the room for it ahead of the reader, and gives back what the tree
      // did not take once it is read.
      std::error_code ec;
      const std::uintmax_t fileBytes = std::filesystem::file_size(path, ec);
      TXmlBlockReservation room(ec || fileBytes > SIZE_MAX / kTreeBytesPerFileByte
                                    ? 0
                                    : static_cast<std::size_t>(fileBytes) * kTreeBytesPerFileByte);
      xml.LoadFromFile(path, true);
    }
    if (task->IsCancelled()) throw ECancelException();
    task->EndSubSteps();
    TGsXmlTag* root = xml.Root;
    for (int i = 0; !root && i < xml.NodeCount(); ++i)
      if (IsElementNode(xml.GetNode(i))) root = xml.GetNode(i);
    if (!root) throw Exception(SNotValidProject, {path});
    int elements = root->NumberNodes();
    // The row storage maps the room for the rows ahead of them, and gives
    // back what they did not take once they are made.
    TRowStorageReservation rowRoom(static_cast<std::size_t>(std::max(elements, 0)) * kRowBytesPerTreeNode);
    task->BeginSubSteps(elements);
    if (root->Name == u"document") {
      LoadFromTag(root);
    } else if (root->Name == u"PROJECT") {
      WideString version = u"5";
      if (TGsXmlTag* v = root->FindTag(u"VERSION"); v && !v->Value.empty()) version = v->Value;
      IProjectUpgrader* upgrader = ProjectUpgrader();
      if (!upgrader) throw Exception(SUpgradeNotAvailable, {path});
      if (!IsConsole()) {
        std::unique_ptr<IInformationDialog> box = Dialogs().TryCreate<IInformationDialog>();
        if (box && !box->Execute(LoadResString(SUpgradeCaption), Format(SUpgradeQuestion, {version}), "GprUpgrade",
                                 true, LoadResString(SUpgradeContinue)))
          throw ECancelException();
      }
      task->WriteLine(Format(SUpgradeLog, {version}));
      upgrader->Upgrade(*this, *root);
    } else {
      throw Exception(SNotValidProject, {path});
    }
    task->EndSubSteps();
    // The project is read: its tags go, and the pages of the pool they
    // filled go back to the system rather than staying with the program.
    xml.Clear();
    ReleaseFreeXmlBlocks();
    task->BeginSubSteps(TotalNodeCount());
    Loaded();
    task->EndSubSteps();
    rowRoom.End();
    readOnly_ = IsReadOnlyFile(path);
  } catch (...) {
    SetState(dsIdle);
    task->Finish();
    try {
      throw;
    } catch (const ECancelException&) {
      throw;
    } catch (const EClassNotFound&) {
      throw;
    } catch (const XMLException& e) {
      throw Exception(Format(SNotValidProject, {path}) + u"\r" + e.Message());
    } catch (const Exception& e) {
      // The messages that name the reason themselves pass unchanged.
      if (e.Message().rfind(Format(SUpgradeNotAvailable, {path}), 0) == 0) throw;
      throw Exception(SNotValidProject, {path});
    } catch (const std::exception&) {
      throw Exception(SNotValidProject, {path});
    }
  }
  SetState(dsIdle);
  task->Finish();
  TOptions* options = GlobalOptions();
  if (options && options->Settings.AutoLoadStatus) {
    auto newStatus = static_cast<TTranslationStatus>(options->Settings.LoadStatus);
    if (newStatus != tsNotReady && CountStatus(tsNotReady) > 0 &&
        UserInterface().AskYesNo(Format(SAskReplaceStatus, {TranslationStatusNames[tsNotReady],
                                                            TranslationStatusNames[newStatus]}),
                                 ""))
      ReplaceStatus(tsNotReady, newStatus);
  }
  CheckFileVersion();
}

void TDocument::CheckFileVersion() {
  if (fileVersion_.empty() || IsConsole()) return;
  TVersionNumbers v = ParseVersion(fileVersion_);
  if (v.major > 6 || (v.major == 6 && v.minor > 2))
    UserInterface().ShowInformation(Format(SNewerVersion, {fileVersion_}));
}

int TDocument::CountStatus(TTranslationStatus status) const {
  int count = 0;
  ForEachTranslation(*this, [&count, status](TTranslation& t) {
    if (!t.IsValueEmpty() && t.GetStatus() == status) ++count;
  });
  return count;
}

void TDocument::ReplaceStatus(TTranslationStatus oldStatus, TTranslationStatus newStatus) {
  BeginUpdate(false);
  ForEachTranslation(*this, [oldStatus, newStatus](TTranslation& t) {
    if (!t.IsValueEmpty() && t.GetStatus() == oldStatus) t.SetStatus(newStatus);
  });
  EndUpdate();
}

}  // namespace gs
