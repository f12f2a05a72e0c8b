#include "console/document_workers.h"

#include "console/console_strings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "console/command_line.h"
#include "exchange/import/import_targets.h"
#include "exchange/import/importer.h"
#include "foundation/xml_parser.h"
#include "tm/bridge/tm_front_end.h"
#include "project/options/translation_memory.h"
#include "project/document/translation_strings.h"
#include "exchange/export/export_worker.h"
#include "exchange/package/package_expander.h"
#include "exchange/package/package_zip.h"
#include "exchange/package/package_exchanger.h"
#include "foundation/string_utils.h"
#include "foundation/system_info.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/targets/file_targets.h"
#include "project/options/machine_translation.h"
#include "project/options/options.h"
#include "project/document/project_file.h"
#include "project/document/scan_build.h"
#include "project/targets/targets.h"
#include "project/document/task.h"

namespace gs {

namespace {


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

// A folder of its own under the temporary folder, made when first asked
// for and removed with what it holds.
class TTemporaryFolder {
 public:
  TTemporaryFolder() = default;
  TTemporaryFolder(const TTemporaryFolder&) = delete;
  TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;
  ~TTemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Make() {
    if (!path_.empty()) return path_;
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "gsbuild-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw Exception(SImportFileUnreadable, {pattern, SystemErrorMessage(errno)});
    path_ = pattern;
    return path_;
  }

 private:
  std::string path_;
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
  TTarget* added = document.AddTargetFile(settings.AddFile, std::move(target));
  if (!added) throw Exception(SUnknownTargetType, {settings.AddFile});
  // The scan that follows reads the file in the options' native language,
  // as every later scan does (and as a target the editor adds starts out).
  const TOptions* options = GlobalOptions();
  if (options && !options->Languages.Native.empty() && added->NativeLanguage().GetFullLocaleCode().empty())
    added->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode(WideToUtf8(options->Languages.Native)));
}

void TDocumentWorkers::Scan(const TGsbuildSettings&) { Open().Scan(); }

void TDocumentWorkers::RemoveUnused(const TGsbuildSettings&) { Open().RemoveUnused(false); }

namespace {

// Runs the translation for each chosen language, or once for all (-1).
template <class F>
void ForLanguages(const TChosenLanguages& languages, F&& translate) {
  if (languages.empty()) {
    translate(-1);
    return;
  }
  for (int index : languages) translate(index);
}

}  // namespace

void TDocumentWorkers::TranslateDuplicates(const TGsbuildSettings&, const TChosenLanguages& languages) {
  TDocument& document = Open();
  ForLanguages(languages, [&](int index) { document.TranslateDuplicates(index, TRowStatuses()); });
}

void TDocumentWorkers::TranslateWithNative(const TGsbuildSettings&, const TChosenLanguages& languages) {
  TDocument& document = Open();
  ForLanguages(languages, [&](int index) { document.TranslateWithNative(index); });
}

int TDocumentWorkers::MachineTranslatorCount() {
  const TMachineTranslators* translators = GlobalMachineTranslators();
  return translators ? translators->AvailableCount() : 0;
}

void TDocumentWorkers::TranslateWithMachine(const TGsbuildSettings&, const TChosenLanguages& languages) {
  TDocument& document = Open();
  ForLanguages(languages, [&](int index) { document.MachineTranslate(index); });
}
int TDocumentWorkers::TranslationMemoryCount() {
  const TTranslationMemories* memories = GlobalTranslationMemories();
  return memories ? memories->Count() : 0;
}

void TDocumentWorkers::TranslateWithMemory(const TGsbuildSettings& settings, const TChosenLanguages& languages) {
  TDocument& document = Open();
  TTranslationMemories& memories = *GlobalTranslationMemories();
  memories.SetMapped(false);
  memories.OpenCurrent(true, false);
  if (!memories.IsCurrentOpen()) throw TmException(STmNotAvailable);
  TMemoryRunOptions options;
  options.Languages = languages;
  options.UseFirstMatch = settings.UseFirstMatch;
  TranslateDocumentWithMemory(document, options);
}

namespace {


// The import kind of the file: the target of -type, else the kind its
// extension names, else the ordinary target kind that reads such files (a
// localized copy of a project file). Nullptr when none fits.
std::unique_ptr<TTarget> ImportTargetFor(const TGsbuildSettings& s) {
  if (!s.TargetClass.empty()) {
    TTargetFactory* factory = TTargetFactory::Instance();
    TTargetClass cls = factory ? factory->FindClass(s.TargetClass) : nullptr;
    if (!cls) throw Exception(SUnknownTargetClass, {s.TargetClass});
    return cls->Create();
  }
  switch (ImportKindOf(s.ImportFile)) {
    case ikProject:
      return std::make_unique<TProjectImportTarget>();
    case ikDictionary:
      return std::make_unique<TGsdImportTarget>();
    case ikText: {
      auto text = std::make_unique<TTextImportTarget>();
      text->Options.Delimiter = static_cast<char>(s.Separator);
      text->Options.Format = static_cast<TGsTextFileFormat>(s.TextFormat);
      text->Options.Quote = static_cast<TGsQuoteType>(s.ImportQuote);
      for (const TTextColumnSpec& spec : s.TextColumns) {
        TImportTextColumn column;
        switch (spec.Kind) {
          case tcNative: column.Kind = TImportTextColumn::ckNative; break;
          case tcContext: column.Kind = TImportTextColumn::ckContext; break;
          case tcComment: column.Kind = TImportTextColumn::ckComment; break;
          case tcIgnore: column.Kind = TImportTextColumn::ckIgnore; break;
          case tcLanguage: column.Kind = TImportTextColumn::ckLanguage; break;
        }
        // Codes keep the spelling the column list was typed in ("de_de",
        // "de-DE"): as locale codes they name the project's languages.
        column.Code = NormalizeLanguageCode(spec.Code);
        text->Columns.push_back(column);
      }
      return text;
    }
    case ikTmx:
      return std::make_unique<TTmxImportTarget>();
    case ikGlossary:
      return std::make_unique<TCsvImportTarget>();
    case ikXliff:
      return std::make_unique<TXliffImportTarget>();
    default: {
      TTargetFactory* factory = TTargetFactory::Instance();
      TTargetClass cls = factory ? factory->FindClassForFile(s.ImportFile) : nullptr;
      return cls ? cls->Create() : nullptr;
    }
  }
}

}  // namespace

void TDocumentWorkers::Import(const TGsbuildSettings& settings, const TChosenLanguages& chosen) {
  TDocument& document = Open();
  TTask* task = GlobalTask();
  // A package is read for the project it holds, from a copy of that
  // project file in a folder of its own.
  TTemporaryFolder unpacked;
  TGsbuildSettings own = settings;
  if (IsPackageFile(settings.ImportFile)) {
    const std::string bytes = PackageProjectBytes(settings.ImportFile);
    const std::string project =
        JoinPath(unpacked.Make(), std::filesystem::path(settings.ImportFile).stem().string() + ".gpr");
    const int error = WriteFileAtomically(project, bytes);
    if (error != 0) throw Exception(SImportFileUnreadable, {project, SystemErrorMessage(error)});
    own.ImportFile = project;
  }
  std::unique_ptr<TTarget> target = ImportTargetFor(own);
  if (!target) {
    task->ErrorFmt(LoadResString(SUnknownTargetType), {settings.ImportFile});
    return;
  }
  std::vector<AnsiString> found;
  if (auto* source = dynamic_cast<TFileImportTarget*>(target.get())) {
    source->SetImportFileName(own.ImportFile);
  } else if (auto* storage = dynamic_cast<TStorageTarget*>(target.get())) {
    storage->SetFileName(own.ImportFile);
  }
  TImportLanguages languages;
  TImporter importer;
  importer.Document = &document;
  const bool importKind = dynamic_cast<TImportTarget*>(target.get()) != nullptr;
  // A glossary is of the one language asked for; without -lang its name says.
  if (auto* csv = dynamic_cast<TCsvImportTarget*>(target.get()); csv && chosen.size() == 1)
    csv->LanguageCode = ProjectLanguageCode(document, chosen.front());
  try {
    target->DetectLanguages(found);
    // A column of the text file's list must name a language of the project.
    if (auto* text = dynamic_cast<TTextImportTarget*>(target.get())) {
      bool unknown = false;
      for (const TImportTextColumn& column : text->Columns)
        if (column.Kind == TImportTextColumn::ckLanguage && MatchProjectLanguage(document, column.Code) < 0) {
          task->Error(Format(SColumnNotInProject, {column.Code}));
          unknown = true;
        }
      if (unknown) return;
    }
    // Each language of the source goes into the project language it names
    // (either spelling, or the same language without its region), when the
    // run was asked for it (-lang) or for every language.
    std::vector<AnsiString> unmatched;
    for (const AnsiString& code : found) {
      const int index = MatchProjectLanguage(document, code);
      if (index < 0) {
        // The source language of the file is no language to import into.
        if (TGsProjectLanguage::CreateFromCode(NormalizeLanguageCode(code))->MatchLevel(document.DocumentLanguage()) == 0)
          unmatched.push_back(code);
        continue;
      }
      const bool accepted = chosen.empty() || std::find(chosen.begin(), chosen.end(), index) != chosen.end();
      if (accepted) languages.AddColumn(nullptr, Utf8ToWide(code), index);
    }
    // A source that names no language of its own (a localized copy, an
    // XLIFF file without a target language, a glossary named otherwise)
    // goes into the one language asked for, or the project's only language.
    if (languages.Count() == 0 && unmatched.empty() && found.empty()) {
      int index = chosen.size() == 1 ? chosen.front() : document.GetLanguageCount() == 1 ? 0 : -1;
      if (index >= 0) languages.AddColumn(nullptr, Utf8ToWide(ProjectLanguageCode(document, index)), index);
    }
    if (importKind && languages.Count() == 0) {
      std::string names;
      for (const AnsiString& code : unmatched.empty() ? found : unmatched) names += (names.empty() ? "" : ", ") + code;
      if (names.empty())
        task->Error(Format(SImportNamesNoLanguage, {settings.ImportFile}));
      else if (chosen.empty() || !unmatched.empty())
        task->Error(Format(SImportLanguagesNotInProject, {settings.ImportFile, names}));
      else
        task->Error(Format(SImportLanguagesNotChosen, {settings.ImportFile, names}));
      return;
    }
    for (const AnsiString& code : unmatched)
      task->Warning(Format(SImportLanguageLeftOut, {code, settings.ImportFile}));
    importer.ImportTarget(std::move(target), languages, own.ImportOptions);
  } catch (const XMLException& e) {
    // The reader's message names the line and column; the file is named here.
    throw Exception(SImportFileUnreadable, {settings.ImportFile, e.Message()});
  }
}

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
