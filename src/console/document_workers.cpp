#include "console/document_workers.h"

#include "console/console_strings.h"

#include <filesystem>

#include "console/command_line.h"
#include "exchange/export_worker.h"
#include "exchange/package_exchanger.h"
#include "foundation/string_utils.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document.h"
#include "project/file_targets.h"
#include "project/project_file.h"
#include "project/scan_build.h"
#include "project/targets.h"
#include "project/task.h"

namespace gs {

namespace {

const ResourceString SUnknownTargetType{"SUnknownTargetType", u"Could not detect the target type of %s file"};
const ResourceString SUnknownTargetClass{"SUnknownTargetClass", u"Unknown target type: %s"};
const ResourceString SProjectNotSaved{"SProjectNotSaved", u"The project %s could not be saved"};
const ResourceString SNoProjectOpen{"SNoProjectOpen", u"No project is open"};

// Language names given on the command line are matched regardless of the
// case of their ASCII letters.
bool SameName(const WideString& a, const WideString& b) {
  if (a.size() != b.size() || a.empty()) return false;
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// Loading and saving are runs nested in a step whose line the runner
// closes: they write no date header and no summary of their own.
class TNestedRun {
 public:
  TNestedRun() : task_(GlobalTask()), summary_(task_ && task_->GetSummaryMode()) {
    if (task_) task_->SetSummaryMode(false);
  }
  ~TNestedRun() {
    if (task_) task_->SetSummaryMode(summary_);
  }
  TNestedRun(const TNestedRun&) = delete;
  TNestedRun& operator=(const TNestedRun&) = delete;

 private:
  TTask* task_;
  bool summary_;
};

}  // namespace

TDocumentWorkers::TDocumentWorkers() = default;

TDocumentWorkers::~TDocumentWorkers() { Release(); }

TDocument& TDocumentWorkers::Open() const {
  if (!document_) throw Exception(SNoProjectOpen, {});
  return *document_;
}

void TDocumentWorkers::Load(const TGsbuildSettings& settings) {
  Release();
  auto document = std::make_unique<TDocument>();
  // In console mode the document upgrades an old-format project without
  // asking.
  document_ = std::move(document);
  try {
    TNestedRun nested;
    document_->LoadFromFile(settings.ProjectFile);
  } catch (...) {
    Release();
    throw;
  }
}

int TDocumentWorkers::FindLanguage(const WideString& codeOrName) {
  TDocument& document = Open();
  int index = document.IndexOfLanguageText(WideToUtf8(codeOrName));
  if (index >= 0) return index;
  for (int i = 0; i < document.GetLanguageCount(); ++i) {
    TLanguage* language = document.GetLanguage(i);
    if (!language) continue;
    if (SameName(language->GetLanguageName(), codeOrName) ||
        SameName(language->GetDisplayName(false), codeOrName))
      return i;
  }
  return -1;
}

void TDocumentWorkers::Add(const TGsbuildSettings& settings) {
  TDocument& document = Open();
  const std::string& file = settings.AddFile;
  std::error_code ec;
  if (file.find_first_of("*?") == std::string::npos && !std::filesystem::is_regular_file(file, ec))
    throw Exception(SFileToAddNotFound, {file});
  std::unique_ptr<TTarget> target;
  if (!settings.TargetClass.empty()) {
    TTargetFactory* factory = TTargetFactory::Instance();
    TTargetClass cls = factory ? factory->FindClass(settings.TargetClass) : nullptr;
    if (!cls) throw Exception(SUnknownTargetClass, {settings.TargetClass});
    target = cls->Create();
    // A kind named on the command line must be one that reads such a file.
    const std::string masks = target->GetFileFilterMasks();
    bool fits = false;
    const std::string name = std::filesystem::path(file).filename().string();
    for (const std::string& mask : SplitList(masks, ';'))
      if (!mask.empty() && WildcardMatch(mask, name, true)) fits = true;
    if (!fits) throw Exception(STargetKindDoesNotFit, {target->GetKindName(), file});
  }
  if (!document.AddTargetFile(settings.AddFile, std::move(target)))
    throw Exception(SUnknownTargetType, {settings.AddFile});
}

void TDocumentWorkers::Scan(const TGsbuildSettings&) { Open().Scan(); }

void TDocumentWorkers::RemoveUnused(const TGsbuildSettings&) { Open().RemoveUnused(false); }

void TDocumentWorkers::TranslateDuplicates(const TGsbuildSettings&) { Open().TranslateDuplicates(-1, TRowStatuses()); }

void TDocumentWorkers::TranslateWithNative(const TGsbuildSettings&) { Open().TranslateWithNative(-1); }

void TDocumentWorkers::ChosenLanguages(const TChosenLanguages& languages, TGsProjectLanguages& chosen) const {
  TDocument& document = Open();
  for (int index : languages)
    if (TLanguage* language = document.GetLanguage(index)) chosen.AddCopy(*language, true);
}

void TDocumentWorkers::ExportText(const TGsbuildSettings& settings, const TChosenLanguages& languages) {
  TExporter exporter(&Open());
  TFilter filter;
  filter.Assign(settings.Filter);
  TGsProjectLanguages chosen;
  ChosenLanguages(languages, chosen);
  exporter.ExportText(settings.ExportFile, settings.TextFormat, settings.Signature,
                      static_cast<char16_t>(settings.Separator), settings.ExportQuote, settings.ContextColumn,
                      settings.CommentColumn, chosen, 0, filter, settings.Sort);
}

void TDocumentWorkers::ExportTmx(const TGsbuildSettings& settings, const TChosenLanguages& languages) {
  TExporter exporter(&Open());
  TFilter filter;
  filter.Assign(settings.Filter);
  TGsProjectLanguages chosen;
  ChosenLanguages(languages, chosen);
  exporter.ExportTmx(settings.ExportFile, settings.TmxVersion, settings.TmxDocType, settings.TextFormat,
                     settings.TmxCase, settings.AdminLanguage, settings.SourceLanguage, settings.TmxFlags,
                     chosen, 0, filter, settings.Sort);
}

void TDocumentWorkers::Exchange(const TGsbuildSettings& settings, const TChosenLanguages& languages,
                                const TExchangeFiles& files) {
  TExchanger exchanger(&Open());
  TFilter filter;
  filter.Assign(settings.Filter);
  TGsProjectLanguages chosen;
  ChosenLanguages(languages, chosen);
  std::vector<std::string> programFiles;
  for (const auto& [name, flag] : files.ProgramFiles) programFiles.push_back(name);
  exchanger.Exchange(settings.ExchangeFile, files.SelfInstalling, chosen, filter,
                     Utf8ToWide(settings.PackageName), Utf8ToWide(settings.Description), Utf8ToWide(settings.Author),
                     std::string(), files.ApplicationFiles, programFiles);
}

std::vector<std::string> TDocumentWorkers::StorageTargetFiles() {
  TDocument& document = Open();
  std::vector<std::string> files;
  for (int i = 0; i < document.GetTargetCount(); ++i)
    if (auto* storage = dynamic_cast<TStorageTarget*>(document.GetTarget(i))) files.push_back(storage->GetFileName());
  return files;
}

void TDocumentWorkers::BuildAll(const TGsbuildSettings&) { Open().BuildAll(); }

void TDocumentWorkers::BuildLanguage(const TGsbuildSettings&, int languageIndex) {
  TDocument& document = Open();
  TLanguage* language = document.GetLanguage(languageIndex);
  if (!language) return;
  document.BuildLanguage(*language);
}

bool TDocumentWorkers::IsModified() { return document_ && document_->IsModified(); }

void TDocumentWorkers::Save() {
  TDocument& document = Open();
  TNestedRun nested;
  if (!document.Save()) throw Exception(SProjectNotSaved, {document.GetFileNameValue()});
}

void TDocumentWorkers::Release() {
  if (document_) TDocument::Release(std::move(document_));
}

}  // namespace gs
