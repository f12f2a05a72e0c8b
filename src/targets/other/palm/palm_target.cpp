#include "targets/other/palm/palm_target.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/file_utils.h"
#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/options/options.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/palm/palm_nodes.h"
#include "targets/other/palm/palm_prc.h"
#include "targets/other/palm/palm_run.h"
#include "targets/other/palm/palm_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

const TFileData& PalmFileTypeOf(const char* extension) {
  for (const TFileData& data : FileTypeTable)
    if (std::strcmp(data.Extensions, extension) == 0) return data;
  throw Exception(WideString(u"No file type for ") + Utf8ToWide(extension));
}

bool PalmPathExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The program's Palm settings; without program options a process-wide
// object stands in.
TPalmOptions& PalmProgramOptions() {
  if (TOptions* options = GlobalOptions()) return options->Palm;
  static TPalmOptions fallback;
  return fallback;
}

WideString PalmLanguageName(const TGsProjectLanguage* language) {
  return language ? language->GetDisplayName(false) : WideString();
}

// The system language of a project language: same code, script and variant.
const TGsSystemLanguage* PalmSystemLanguage(const TGsProjectLanguage& language) {
  return SystemLanguages().Find(language.Language, language.Script, language.Variant);
}

}  // namespace

// ---------------------------------------------------------------------------
// TPalmTarget

TPalmTarget::TPalmTarget() = default;
TPalmTarget::~TPalmTarget() = default;

const TBitmap* TPalmTarget::GetBitmap() const { return DataFormatBitmap("Palm"); }

const TFileData& TPalmTarget::GetFileType(int index) const { return PalmFileTypeOf(index == 1 ? "oprc" : "prc"); }

bool TPalmTarget::Prepare(bool, int& subSteps) {
  subSteps = 100;
  return true;
}

// ---------------------------------------------------------------------------
// TPalmPRCTarget

TPalmPRCTarget::TPalmPRCTarget() {
  const TPalmOptions& options = PalmProgramOptions();
  emulator_.Assign(options.Emulator);
  simulator_.Assign(options.Simulator);
}

TPalmPRCTarget::~TPalmPRCTarget() { FreeLinks(); }

void TPalmPRCTarget::Assign(const TGsObject& source) {
  TPalmTarget::Assign(source);
  if (const auto* other = dynamic_cast<const TPalmPRCTarget*>(&source)) {
    SetUseEmulator(other->useEmulator_);
    SetOverlayOptions(other->overlayOptions_);
    SetOutputItems(other->outputItems_);
    emulator_.Assign(other->emulator_);
    simulator_.Assign(other->simulator_);
  }
}

bool TPalmPRCTarget::HasSameSettings(const TNode& other) const {
  if (!TPalmTarget::HasSameSettings(other)) return false;
  const auto* o = dynamic_cast<const TPalmPRCTarget*>(&other);
  return o && o->useEmulator_ == useEmulator_ && o->overlayOptions_ == overlayOptions_ &&
         o->emulator_.IsEqual(emulator_) && o->simulator_.IsEqual(simulator_);
}

void TPalmPRCTarget::WriteAttributes(TGsXmlAttributes& attributes) const {
  TPalmTarget::WriteAttributes(attributes);
  attributes.WriteBoolean(u"useemulator", useEmulator_, false);
  if (overlayOptions_ != 0) attributes.WriteInteger(u"overlayoptions", overlayOptions_, 0, false);
  const TPalmOptions& options = PalmProgramOptions();
  auto tester = [&attributes](const TPalmTester& own, const TPalmTester& fresh, const TPalmTester& program,
                              const WideString& pathKey, const WideString& closeKey) {
    if (own.IsEqual(fresh) || own.IsEqual(program)) return;
    attributes.WriteString(pathKey, Utf8ToWide(own.Executable));
    attributes.WriteBoolean(closeKey, own.Close, true);
  };
  tester(emulator_, TPalmEmulator(), options.Emulator, u"emulator", u"emulatorclose");
  tester(simulator_, TPalmSimulator(), options.Simulator, u"simulator", u"simulatorclose");
}

void TPalmPRCTarget::ReadFromTag(TGsXmlTag& tag) {
  TPalmTarget::ReadFromTag(tag);
  const TGsXmlAttributes& a = tag.Attributes;
  if (a.Find(u"overlayoptions")) overlayOptions_ = static_cast<std::uint8_t>(a.ReadInteger(u"overlayoptions") & 3);
  useEmulator_ = a.ReadBoolean(u"useemulator", false);
  if (a.Find(u"emulator")) emulator_.Executable = WideToUtf8(a.ReadString(u"emulator"));
  if (a.Find(u"simulator")) simulator_.Executable = WideToUtf8(a.ReadString(u"simulator"));
  emulator_.Close = a.ReadBoolean(u"emulatorclose", emulator_.Close);
  simulator_.Close = a.ReadBoolean(u"simulatorclose", simulator_.Close);
}

WideString TPalmPRCTarget::GetKindName() const { return LoadResString(SPalmFileKind); }

void TPalmPRCTarget::SetOutputItems(TOutputItems items) {
  if (items == outputItems_) return;
  outputItems_ = items;
  Modified();
}

void TPalmPRCTarget::SetUseEmulator(bool use) {
  if (use == useEmulator_) return;
  useEmulator_ = use;
  Modified();
}

void TPalmPRCTarget::SetOverlayOptions(std::uint8_t options) {
  if (options == overlayOptions_) return;
  overlayOptions_ = options;
  Modified();
}

WideString TPalmPRCTarget::GetTaskCaption() const {
  TDocument* doc = GetDocument();
  if (!doc || doc->GetMode() != pmBuild || doc->GetOutputItem() != oiResourceLibrary)
    return TPalmTarget::GetTaskCaption();
  const WideString language = PalmLanguageName(doc->GetCurrentLanguage());
  const WideString original = Utf8ToWide(GetFileName());
  if (overlayOptions_ & kPalmCountryOverlays) return Format(SPalmBuildingAllOverlays, {language, original});
  return Format(SPalmBuildingOverlay, {Utf8ToWide(GetOutputFileName()), language, original});
}

std::vector<AnsiString> TPalmPRCTarget::OverlayCountries() const {
  TDocument* doc = GetDocument();
  const TGsProjectLanguage* current = doc ? doc->GetCurrentLanguage() : nullptr;
  if (!current) return {};
  if (!current->Country.empty()) return {current->Country};
  if (overlayOptions_ & kPalmCountryOverlays) {
    std::vector<AnsiString> countries;
    if (const TGsSystemLanguage* system = PalmSystemLanguage(*current))
      for (int i = 0; i < system->Locales.Count(); ++i) countries.push_back(system->Locales.GetLocale(i)->Country);
    return countries;
  }
  return {GetDefaultCountryCode(current->Language, current->Script)};
}

bool TPalmPRCTarget::Prepare(bool build, int& subSteps) {
  subSteps = 100;
  TDocument* doc = GetDocument();
  if (build && doc && doc->GetOutputItem() == oiResourceLibrary && (overlayOptions_ & kPalmCountryOverlays)) {
    const TGsProjectLanguage* current = doc->GetCurrentLanguage();
    const TGsSystemLanguage* system = current ? PalmSystemLanguage(*current) : nullptr;
    subSteps += (GetNodeCount() + 1) * (system ? system->Locales.Count() : 0);
  }
  return true;
}

std::unique_ptr<TGsProjectLanguage> TPalmPRCTarget::LanguageForCountry(const AnsiString& country) const {
  TDocument* doc = GetDocument();
  const TGsProjectLanguage* current = doc ? doc->GetCurrentLanguage() : nullptr;
  if (!current) return nullptr;
  AnsiString chosen = country;
  if (chosen.empty()) chosen = current->Country;
  if (chosen.empty()) chosen = GetDefaultCountryCode(current->Language, current->Script);
  return TGsProjectLanguage::CreateFromParts(current->Language, current->Script, chosen);
}

std::string TPalmPRCTarget::OverlayFileName(const TGsProjectLanguage& language) const {
  // The folder is the current language's; only the suffix names the locale.
  TDocument* doc = GetDocument();
  const TGsProjectLanguage* current = doc ? doc->GetCurrentLanguage() : nullptr;
  const std::string localized =
      LocalizedFile().GetFileNameForLanguage(GetFileName(), current ? current : &language, false);
  std::string base = fs::path(localized).replace_extension().string();
  base += "_";
  if (!language.Language.empty()) base += language.Language + language.Country;
  return base + ".oprc";
}

std::string TPalmPRCTarget::GetOutputFileName() const {
  TDocument* doc = GetDocument();
  switch (doc ? doc->GetOutputItem() : static_cast<std::uint8_t>(oiLocalizedFile)) {
    case oiResourceLibrary: {
      std::unique_ptr<TGsProjectLanguage> language =
          LanguageForCountry((overlayOptions_ & kPalmCountryOverlays) ? AnsiString("XX") : AnsiString());
      return language ? OverlayFileName(*language) : std::string();
    }
    case oiMultilingualFile: return {};
    default: return TPalmTarget::GetOutputFileName();
  }
}

bool TPalmPRCTarget::CanRunOriginal() const { return PalmPathExists(GetFileName()); }

bool TPalmPRCTarget::CanRunLocalized() const { return PalmPathExists(GetOutputFileName()); }

void TPalmPRCTarget::RunOriginal() {
  TDocument* doc = GetDocument();
  const WideString language = doc ? Utf8ToWide(doc->DocumentLanguage().GetFullLocaleCode()) : WideString();
  RunPalmDatabase(useEmulator_, PalmProgramOptions(), GetFileName(), GetFileName(), language);
}

void TPalmPRCTarget::RunLocalized() {
  TDocument* doc = GetDocument();
  const TGsProjectLanguage* current = doc ? doc->GetCurrentLanguage() : nullptr;
  const WideString language = current ? Utf8ToWide(current->GetFullLocaleCode()) : WideString();
  RunPalmDatabase(useEmulator_, PalmProgramOptions(), GetOutputFileName(), GetFileName(), language);
}

void TPalmPRCTarget::Process(bool build) {
  TTask* task = GlobalTask();
  TDocument* doc = GetDocument();
  const TGsProjectLanguage* current = doc ? doc->GetCurrentLanguage() : nullptr;
  std::int32_t readPage = 0;
  std::int32_t writePage = -1;
  if (current) {
    readPage = static_cast<std::int32_t>(GetNativeCodePage());
    writePage = static_cast<std::int32_t>(GetCurrentCodePage());
  } else if (doc) {
    const std::uint32_t native = doc->DocumentLanguage().GetCodePage();
    readPage = static_cast<std::int32_t>(native ? native : doc->DocumentLanguage().GetDefaultCodePage());
  }
  TPRC prc(readPage, writePage);
  prc.OnResource = [this, task](TPRC&, TPRCResource& resource) {
    task->Write(Format(SPalmResourceStep, {resource.ResType, resource.ResId}));
    try {
      if (const TPalmNodeKind* kind = FindPalmNodeKind(PalmTypeFromText(resource.ResType))) {
        TNode* folder = FindOrCreateNode(kind->FolderName, kind->FolderClass);
        folder->FindOrCreateNode(resource.ResId, kind->NodeClass);
      }
    } catch (const ECancelException&) {
      throw;
    } catch (const std::exception& e) {
      task->LogException(e);
      throw;
    }
    task->Ok();
    return true;
  };
  prc.OnItem = [this](TPRC&, TPRCResource& resource, bool) {
    const TPalmNodeKind* kind = FindPalmNodeKind(PalmTypeFromText(resource.ResType));
    TNode* folder = kind ? FindNode(kind->FolderName, kind->FolderClass) : nullptr;
    auto* node = folder ? dynamic_cast<TPalmNode*>(folder->FindNode(resource.ResId, kind->NodeClass)) : nullptr;
    if (node) node->ApplyResource(resource);
    return true;
  };

  // The scan adds folders and nodes below the target and moves none.
  const TTargetReadScope scope(*this);
  if (!build) {
    ProcessFile(prc, GetFileName(), false, {});
    return;
  }
  std::vector<std::pair<std::string, const TGsProjectLanguage*>> files;
  std::vector<std::unique_ptr<TGsProjectLanguage>> languages;
  switch (doc ? doc->GetOutputItem() : static_cast<std::uint8_t>(oiLocalizedFile)) {
    case oiLocalizedFile: {
      const std::string output = GetOutputFileName();
      if (!CopyFile(GetFileName(), output)) return;
      files.emplace_back(output, current);
      break;
    }
    case oiResourceLibrary: BuildOverlays(prc, files, languages); break;
    default: return;
  }
  const bool overlays = doc->GetOutputItem() == oiResourceLibrary;
  for (const auto& [file, language] : files) {
    if (overlays)
      task->WriteLine(Format(SPalmBuildingOverlay,
                             {Utf8ToWide(file), PalmLanguageName(language), Utf8ToWide(GetFileName())}));
    ProcessFile(prc, file, true, PalmLanguageName(language));
  }
}

void TPalmPRCTarget::ProcessFile(TPRC& prc, const std::string& fileName, bool build, const WideString&) {
  const std::vector<std::uint8_t> bytes = ReadPalmDatabaseFile(fileName);
  prc.OpenBlocks();
  for (const TPalmResName& name : PalmResNames) prc.ProcessResources(name.Type, ByteSpan(bytes), fileName, build);
  if (!build) {
    prc.FreeBlocks();
    return;
  }
  WritePalmDatabaseFile(fileName, prc.WriteBlocks());
}

void TPalmPRCTarget::BuildOverlays(TPRC& prc, std::vector<std::pair<std::string, const TGsProjectLanguage*>>& files,
                                   std::vector<std::unique_ptr<TGsProjectLanguage>>& languages) {
  TTask* task = GlobalTask();
  TDocument* doc = GetDocument();
  const TLanguage* current = doc ? doc->GetCurrentLanguage() : nullptr;
  if (!current) return;
  const bool stepEach = current->Country.empty() && (overlayOptions_ & kPalmCountryOverlays);
  for (const AnsiString& country : OverlayCountries()) {
    std::unique_ptr<TGsProjectLanguage> language = LanguageForCountry(country);
    if (!language) continue;
    const TGsLocaleData* row = FindLocaleData(language->Language, language->Country, AnsiString(), language->Script);
    const std::uint32_t locale =
        row ? static_cast<std::uint32_t>(row->PalmLanguage) | static_cast<std::uint32_t>(row->PalmCountry) << 16 : 0;
    const std::string suffix = row ? row->Language + row->Country : language->Language + language->Country;
    const std::string overlay = OverlayFileName(*language);
    task->Write(Format(SPalmGeneratingOverlay,
                       {Utf8ToWide(overlay), PalmLanguageName(current), Utf8ToWide(GetFileName())}));
    if (const std::string folder = fs::path(overlay).parent_path().string(); !folder.empty())
      ForceDirectoryPath(folder);
    prc.WriteOverlay(GetFileName(), overlay, locale, suffix);
    task->Ok();
    files.emplace_back(overlay, language.get());
    languages.push_back(std::move(language));
    if (stepEach) task->Step();
  }
  if ((overlayOptions_ & kPalmStrippedBase) && doc->GetCurrentLanguageIndex() == 0) {
    const std::string stripped = LocalizedFile().GetFileNameForLanguage(GetFileName(), nullptr, true);
    task->Write(Format(SPalmCreatingStrippedBase, {Utf8ToWide(stripped), Utf8ToWide(GetFileName())}));
    prc.WriteStrippedBase(GetFileName(), stripped);
    task->Ok();
  }
}

// ---------------------------------------------------------------------------

void RegisterPalmTarget() {
  static const bool once = [] {
    RegisterPalmNodes();
    RegisterTarget<TPalmPRCTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
