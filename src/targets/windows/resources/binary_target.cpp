#include "targets/windows/resources/binary_target.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <unordered_map>

#include "foundation/debug_log.h"
#include "foundation/file_utils.h"
#include "foundation/xml_object.h"
#include "foundation/program_resources.h"
#include "foundation/resources/embedded_resources.h"
#include "project/document/document.h"
#include "project/options/options.h"
#include "project/document/task.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/windows/resources/binary_folders.h"
#include "targets/windows/resources/binary_target_strings.h"
#include "targets/windows/resources/dialog_resources.h"
#include "targets/windows/resources/menu_resources.h"
#include "targets/windows/resources/pe_resources.h"
#include "targets/windows/resources/resource_variants.h"
#include "targets/windows/vcl/vcl_form_nodes.h"

namespace gs {

namespace {

// The build modes of the document (its output item).
constexpr int kModeLocalized = 0;
constexpr int kModeResourceDll = 1;
constexpr int kModeMultilingual = 2;

// The program's resource-DLL template: a minimal 32-bit DLL whose own
// resources the first update removes.
constexpr const char* kTemplateType = "GLOSSANT";
constexpr const char* kTemplateName = "RESOURCEDLL";

struct TFolderChoice {
  WideString Name;
  TNodeClass Class = nullptr;
};

TTask* Task() { return GlobalTask(); }

// The folder names of the standard types; a named type never takes one.
constexpr const char16_t* kBuiltInFolders[] = {u"Cursors",  u"Bitmaps",  u"Icons",    u"Menus",
                                               u"Dialogs",  u"Strings",  u"Accelerators", u"Forms",
                                               u"RcDatas",  u"Messages", u"Versions", u"Manifests"};

bool SameFolderName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

WideString NamedTypeFolderName(const WideString& typeName) {
  // A name that a standard folder or a numbered type's folder could also
  // carry, or that begins with a quote, is quoted; every other name stands
  // as it is. The quoted names all begin with a quote and the others never
  // do, so no two types ever share a folder.
  bool quote = typeName.empty() || typeName.front() == u'"';
  if (!quote) {
    quote = true;
    for (char16_t c : typeName)
      if (c < u'0' || c > u'9') quote = false;
  }
  for (const char16_t* builtIn : kBuiltInFolders) quote = quote || SameFolderName(typeName, builtIn);
  return quote ? u"\"" + typeName + u"\"" : typeName;
}

TWindowsBinaryTarget::TWindowsBinaryTarget() = default;
TWindowsBinaryTarget::~TWindowsBinaryTarget() = default;

// ---------------------------------------------------------------------------
// Settings

const TGsFieldTable* TWindowsBinaryTarget::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsField(u"copyallresources", &TWindowsBinaryTarget::copyAllResources_, true),
      GsField(u"rootresources", &TWindowsBinaryTarget::rootResources_, true),
      GsField(u"writeembeddedresourcefile", &TWindowsBinaryTarget::writeEmbeddedResourceFile_, false),
  };
  static const TGsFieldTable table{TWindowsTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TWindowsBinaryTarget::SetOutputItems(TOutputItems items) {
  if (items == outputItems_) return;
  outputItems_ = items;
  Modified();
}

void TWindowsBinaryTarget::SetCopyAllResources(bool value) {
  if (value == copyAllResources_) return;
  copyAllResources_ = value;
  Modified();
}

void TWindowsBinaryTarget::SetRootResources(bool value) {
  if (value == rootResources_) return;
  rootResources_ = value;
  Modified();
}

void TWindowsBinaryTarget::SetWriteEmbeddedResourceFile(bool value) {
  if (value == writeEmbeddedResourceFile_) return;
  writeEmbeddedResourceFile_ = value;
  Modified();
}

const TFileData& TWindowsBinaryTarget::GetFileType(int index) const {
  static const TFileData kTypes[4] = {
      {&SWinBinExeFiles, "exe"}, {&SWinBinDllFiles, "dll"}, {&SWinBinOcxFiles, "ocx"}, {&SWinBinBplFiles, "bpl"}};
  return kTypes[index >= 0 && index < 3 ? index : 3];
}

// ---------------------------------------------------------------------------
// Output names

int TWindowsBinaryTarget::BuildMode() const {
  TDocument* doc = GetDocument();
  return doc ? doc->GetOutputItem() : kModeLocalized;
}

std::string TWindowsBinaryTarget::OutputFileNameFor(int mode, const TGsProjectLanguage* language) const {
  const std::string& original = GetFileName();
  switch (mode) {
    case kModeResourceDll: {
      std::string base = rootResources_ ? original : LocalizedFile().GetFileNameForLanguage(original, language, false);
      return TLocalizedFile::MakeFileName(base, language, "all", false, {}, {}, {}, {}, lfcWindows, lfkExtension);
    }
    case kModeMultilingual:
      return LocalizedFile().GetFileNameForLanguage(original, nullptr, false);
    default:
      return LocalizedFile().GetFileNameForLanguage(original, language, false);
  }
}

std::string TWindowsBinaryTarget::GetOutputFileName() const {
  TDocument* doc = GetDocument();
  return OutputFileNameFor(BuildMode(), doc ? doc->GetCurrentLanguage() : nullptr);
}

std::string TWindowsBinaryTarget::EmbeddedResourceFileName() const {
  const TLocalizedFile& naming = LocalizedFile();
  return TLocalizedFile::MakeFileName(GetFileName(), nullptr, "emb", false, naming.OutputDir, GetBaseDirectory(),
                                      {}, {}, naming.Coding, lfkDirectory);
}

// ---------------------------------------------------------------------------
// Reading

void TWindowsBinaryTarget::GetResourceTypes(TWinResourceItems& list) {
  std::error_code ec;
  if (!std::filesystem::exists(GetFileName(), ec)) return;
  std::unique_ptr<PeModule> module;
  try {
    module = PeModule::LoadFromFile(GetFileName(), PeData::OnDemand);
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    throw Exception(SWinBinNotValidPe, {GetFileName()});
  }
  for (const PeResource& r : module->Resources())
    if (!list.Contains(r.type)) list.AddPointer(r.type);
}

std::unique_ptr<PeModule> TWindowsBinaryTarget::LoadModule() {
  // The one load of the file per run: Prepare loads it, Process takes it.
  if (module_ && module_->FileName() == GetFileName()) return std::move(module_);
  module_.reset();
  return PeModule::LoadFromFile(GetFileName(), PeData::OnDemand);
}

bool TWindowsBinaryTarget::CountWorkItems(int& count) {
  count = 0;
  if (!module_ || module_->FileName() != GetFileName()) {
    module_.reset();
    try {
      module_ = PeModule::LoadFromFile(GetFileName(), PeData::OnDemand);
    } catch (const ECancelException&) {
      throw;
    } catch (const Exception&) {
      // Reported by the run that follows, which raises the reason.
      return false;
    }
  }
  const std::vector<PeResource>& resources = module_->Resources();
  if (resources.empty()) return false;
  for (std::size_t i = 0; i < resources.size(); ++i) {
    if (DisabledResources().Contains(resources[i].type)) continue;
    // Directory order keeps the languages of one name together.
    bool sameName = i > 0 && resources[i - 1].type == resources[i].type && resources[i - 1].name == resources[i].name;
    if (!sameName) ++count;
  }
  return true;
}

bool TWindowsBinaryTarget::Prepare(bool, int& subSteps) {
  int count = 0;
  subSteps = CountWorkItems(count) && count > 0 ? count : 1;
  return true;
}

// ---------------------------------------------------------------------------
// Scan and build

void TWindowsBinaryTarget::Process(bool build) {
  const int mode = BuildMode();
  const std::string output = GetOutputFileName();
  buildFailed_ = false;
  // A file that cannot be read as an image is an error of the run: it
  // raises before anything is written, and the rows keep their statuses
  // (the document skips the end of the scan).
  std::unique_ptr<PeModule> module = LoadModule();
  if (build && !PrepareOutput(mode, output, *module)) {
    buildFailed_ = true;
    return;
  }
  {
    TWinResourceReader reader(GetFileName(), RcDataIsForm(), &DisabledResources());
    reader.PreferredLanguage = PreferredNativeLanguageId();
    NoteCompilerVersion();
    if (reader.Read(std::move(module))) {
      if (reader.NoNativeVariant && !build) NoteNativeFallback(reader);
      ProcessResources(reader, build, mode, output);
    } else {
      buildFailed_ = build;
    }
  }
  if (build && mode == kModeResourceDll && writeEmbeddedResourceFile_) EmbedResourceDll(output);
}

std::uint16_t TWindowsBinaryTarget::PreferredNativeLanguageId() const {
  if (!NativeLanguage().GetFullLocaleCode().empty())
    return static_cast<std::uint16_t>(NativeLanguage().GetLcid() & 0xFFFF);
  // A target without a native language yet is read in the options' one, as
  // the scan driver sets it afterwards.
  const TOptions* options = GlobalOptions();
  if (!options || options->Languages.Native.empty()) return 0;
  std::unique_ptr<TGsProjectLanguage> native =
      TGsProjectLanguage::CreateFromCode(WideToUtf8(options->Languages.Native));
  return native ? static_cast<std::uint16_t>(native->GetLcid() & 0xFFFF) : 0;
}

void TWindowsBinaryTarget::NoteNativeFallback(const TWinResourceReader& reader) {
  TGsProjectLanguage fallback;
  fallback.SetLcid(reader.FirstFallbackLanguage);
  const WideString wanted = reader.PreferredLanguage != 0 ? [&] {
    TGsProjectLanguage preferred;
    preferred.SetLcid(reader.PreferredLanguage);
    return preferred.GetDefaultLocalizedName();
  }() : LoadResString(SWinBinNoNativeLanguage);
  Task()->Note(Format(SWinBinNativeVariantMissing, {wanted, fallback.GetDefaultLocalizedName()}));
}

void TWindowsBinaryTarget::EndScan() {
  if (buildFailed_) {
    buildFailed_ = false;
    return;
  }
  TWindowsTarget::EndScan();
}

bool TWindowsBinaryTarget::PrepareOutput(int mode, const std::string& output, const PeModule& original) {
  outputIsCopy_ = false;
  switch (mode) {
    case kModeResourceDll:
      SaveResourceToFile(ProgramModule(), kTemplateName, kTemplateType, output);
      if (copyAllResources_) TWinResourceWriter::CopyResources(original, output, 0, false, nullptr);
      return true;
    case kModeMultilingual: {
      TDocument* doc = GetDocument();
      if (doc && doc->GetCurrentLanguageIndex() > 0) return true;  // the earlier languages' file grows
      return outputIsCopy_ = CopyFile(GetFileName(), output);
    }
    default:
      return outputIsCopy_ = CopyFile(GetFileName(), output);
  }
}

void TWindowsBinaryTarget::ProcessResources(TWinResourceReader& reader, bool build, int mode,
                                            const std::string& output) {
  std::unique_ptr<TWinResourceWriter> writer;
  if (build) {
    writer = std::make_unique<TWinResourceWriter>(output);
    // A fresh copy holds what the reader read: the update need not read it.
    if (outputIsCopy_) writer->Base = reader.Module();
    std::size_t names = 0;
    for (std::size_t t = 0; t < reader.TypeCount(); ++t) names += reader.Types(t).Names.size();
    writer->AddItems.reserve(names);
  }
  for (std::size_t t = 0; t < reader.TypeCount(); ++t) {
    const TWinResourceTypeItem& type = reader.Types(t);
    BeginResourceType(type.Pointer);
    for (const auto& name : type.Names) ProcessResource(reader, writer.get(), mode, type, *name);
    EndResourceType(type.Pointer);
  }
  if (!writer) return;
  // Every item is processed: they go before the commit builds the new image.
  reader.ReleaseItems();
  CommitResources(*writer, mode, output);
}

void TWindowsBinaryTarget::ProcessResource(TWinResourceReader& reader, TWinResourceWriter* writer, int mode,
                                           const TWinResourceTypeItem& type, const TWinResourceNameItem& name) {
  TTask* task = Task();
  if (task->IsCancelled()) return;
  task->Step();
  if (DisabledResources().Contains(type.Pointer)) return;

  TOptions* options = GlobalOptions();
  if (options && options->Languages.DetectNative && name.LanguageId != 0 &&
      NativeLanguage().GetFullLocaleCode().empty()) {
    TGsProjectLanguage detected;
    detected.SetLcid(name.LanguageId);
    SetNativeLanguage(detected);
  }

  TDocument* doc = GetDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  TWinBinaryStream stream(reader.Module(), language, writer != nullptr, name.LanguageId, name.Pointer, type.Pointer);

  task->Write(Format(SWinBinResourceStep,
                     {ResourceTypeCaption(type.Pointer, RcDataIsForm()), ResourceNameText(name.Pointer)}));
  try {
    TWinBinaryFolder* folder = FolderFor(stream);
    if (folder) {
      const bool variants = HasLanguageVariants(type.Pointer);
      // The built language's own variant, when the file has one beside the
      // native variant: what it gives the rows, and its bytes.
      std::unordered_map<const TLink*, WideString> builtVariant;
      bool builtFound = false;
      std::uint16_t builtLanguageId = 0;
      // The built language's id, told once: its code is looked up in the
      // language tables each time it is asked.
      const std::uint16_t builtId = writer && language ? static_cast<std::uint16_t>(language->GetLcid() & 0xFFFF) : 0;
      if (writer && language) {
        builtLanguageId = name.VariantOf(builtId, builtFound);
        builtFound = builtFound && builtLanguageId != name.LanguageId;
        if (builtFound && variants) {
          TWinBinaryStream variant(reader.Module(), language, false, builtLanguageId, name.Pointer, type.Pointer);
          variant.OnVariantValue = [&builtVariant](TLink& link, const WideString& value) {
            builtVariant[&link] = value;
          };
          folder->Process(variant);
          stream.BuiltVariant = &builtVariant;
          stream.BuiltVariantResource = reader.Module()->Find(type.Pointer, name.Pointer, builtLanguageId);
        }
      }
      folder->Process(stream);
      if (!writer && variants) ImportLanguageVariants(reader, *folder, name, type);
      // A resource that produced nothing (an image no group names) is not
      // written: an empty resource would replace it.
      const bool produced = stream.Output().Size() > 0 || stream.Input().Size() == 0;
      if (writer && produced) {
        // What comes out as it went in is written from the file read, so
        // that a build holds one copy of the unchanged resources, not two.
        std::vector<std::uint8_t> bytes = stream.Output().Writer().Take();
        ByteSpan input = stream.Input().Data();
        const PeResource* read = stream.InputResource();
        const bool same = bytes.size() == input.size() && std::equal(bytes.begin(), bytes.end(), input.begin());
        // Each resource carries the language it holds: the built language
        // when the build changed it, the variant's own when it stays as
        // read. Where the built language has a variant of its own that the
        // build leaves alone, that variant stays (the native one is never
        // put in its place). The multilingual file files every pass under
        // its language.
        std::uint16_t languageId = same && builtVariant.empty() ? name.LanguageId : builtId;
        // The built language's own variant names the language as the file
        // does (German may be 0x0007 there, not 0x0407).
        if (!(same && builtVariant.empty()) && builtFound) languageId = builtLanguageId;
        std::vector<std::uint8_t> builtBytes;
        if (same && builtFound && !variants) {
          const PeResource* own = reader.Module()->Find(type.Pointer, name.Pointer, builtLanguageId);
          if (own) {
            read = own;
            input = reader.Module()->DataOf(*own, builtBytes);
            languageId = builtLanguageId;
          }
        }
        if (mode == kModeMultilingual) languageId = builtId;
        if (same && read && read->OnDemand() && writer->Base == stream.Module && builtBytes.empty())
          writer->AddItemFromBase(type.Pointer, name.Pointer, read->fileAt, read->fileSize, languageId);
        else if (same && !(read && read->OnDemand()))
          writer->AddItemView(type.Pointer, name.Pointer, input, languageId);
        else if (same)
          writer->AddItem(type.Pointer, name.Pointer, input, languageId);
        else
          writer->AddItem(type.Pointer, name.Pointer, std::move(bytes), languageId);
      }
    }
    task->Ok();
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception& e) {
    task->LogException(e);
  }
}

bool TWindowsBinaryTarget::HasLanguageVariants(const TWinResourcePointer& type) {
  if (type.IsName()) return false;
  switch (type.Id()) {
    case 4:   // menus
    case 5:   // dialogs
    case 6:   // strings
    case 9:   // accelerators
    case 11:  // messages
      return true;
    default:
      return false;
  }
}

void TWindowsBinaryTarget::ImportLanguageVariants(TWinResourceReader& reader, TWinBinaryFolder& folder,
                                                  const TWinResourceNameItem& name,
                                                  const TWinResourceTypeItem& type) {
  TDocument* doc = GetDocument();
  if (!doc || name.Languages.size() < 2) return;
  for (int i = 0; i < doc->LanguageCount(); ++i) {
    TLanguage* language = doc->GetLanguage(i);
    if (!language) continue;
    bool found = false;
    const std::uint16_t id = name.VariantOf(static_cast<std::uint16_t>(language->GetLcid() & 0xFFFF), found);
    if (!found || id == name.LanguageId) continue;
    TWinBinaryStream variant(reader.Module(), language, false, id, name.Pointer, type.Pointer);
    variant.OnVariantValue = [i](TLink& link, const WideString& value) { ImportVariantValue(link, i, value); };
    folder.Process(variant);
  }
}

void TWindowsBinaryTarget::NoteCompilerVersion() {
  int version = 0;
  try {
    version = GetCompilerVersion();
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception&) {
    LogDebug("Detection of Delphi compiler version from DRC file failed in exception.", 3);
    return;
  }
  if (version <= 0) return;
  Task()->Note(Format(SWinBinCompilerVersion, {version}));
  if (version > 180) {
    Task()->Warning(LoadResString(SWinBinUnknownCompilerVersion));
    Task()->AddMessage(LoadResString(SWinBinUnknownCompilerVersion));
  }
}

TWinBinaryFolder* TWindowsBinaryTarget::FolderFor(TWinBinaryStream& stream) {
  const TWinResourcePointer& type = stream.ResType;
  TFolderChoice choice;
  if (type.IsName()) {
    choice = {NamedTypeFolderName(type.Name()), NodeClassOf<TWinBinaryCustomFolder>()};
  } else {
    switch (type.Id()) {
      case 1:
      case 12: choice = {u"Cursors", NodeClassOf<TWinBinaryCursorFolder>()}; break;
      case 2: choice = {u"Bitmaps", NodeClassOf<TWinBinaryBitmapFolder>()}; break;
      case 3:
      case 14: choice = {u"Icons", NodeClassOf<TWinBinaryIconFolder>()}; break;
      case 4: choice = {u"Menus", NodeClassOf<TWinBinaryMenuFolder>()}; break;
      case 5: choice = {u"Dialogs", NodeClassOf<TWinBinaryDialogFolder>()}; break;
      case 6: choice = {u"Strings", NodeClassOf<TWinBinaryStringFolder>()}; break;
      case 9: choice = {u"Accelerators", NodeClassOf<TWinBinaryAcceleratorFolder>()}; break;
      case 10:
        if (stream.PeekBytes(4) == "TPF0") {
          choice = {u"Forms", NodeClassOf<TVclFormFolder>()};
          break;
        }
        if (RcDataIsForm()) return nullptr;  // the VCL binaries keep other data out of the project
        choice = {u"RcDatas", NodeClassOf<TWinBinaryCustomFolder>()};
        break;
      case 11: choice = {u"Messages", NodeClassOf<TWinBinaryMessageFolder>()}; break;
      case 16: choice = {u"Versions", NodeClassOf<TWinBinaryVersionFolder>()}; break;
      case 24: choice = {u"Manifests", NodeClassOf<TWinBinaryManifestFolder>()}; break;
      default: choice = {ResourceNameText(type), NodeClassOf<TWinBinaryCustomFolder>()}; break;
    }
  }
  TNode* node = FindOrCreateNode(choice.Name, choice.Class);
  auto* folder = dynamic_cast<TWinBinaryFolder*>(node);
  if (!folder) throw Exception(SWinBinNodeClassMismatch, {choice.Name, GetName()});
  return folder;
}

void TWindowsBinaryTarget::CommitResources(TWinResourceWriter& writer, int mode, const std::string& output) {
  int commitMode = umReplace;
  if (mode == kModeResourceDll) {
    commitMode = copyAllResources_ ? umReplace : umOnlyQueued;
  } else if (mode == kModeMultilingual) {
    TDocument* doc = GetDocument();
    commitMode = doc && doc->GetCurrentLanguageIndex() > 0 ? umAdd : umReplace;
  }
  TTask* task = Task();
  task->Write(Format(SWinBinUpdate, {output}));
  bool ok = writer.Commit(commitMode);
  if (ok)
    task->Ok();
  else
    task->Failed();
}

void TWindowsBinaryTarget::EmbedResourceDll(const std::string& resourceDll) {
  TTask* task = Task();
  const std::string embedded = EmbeddedResourceFileName();
  std::string extension = std::filesystem::path(resourceDll).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  try {
    TDocument* doc = GetDocument();
    if (!doc || doc->GetCurrentLanguageIndex() == 0) {
      task->WriteLine(Format(SWinBinEmbedCopying, {GetFileName(), embedded}));
      ForceDirectoryPath(std::filesystem::path(embedded).parent_path().string());
      // Through a temporary file, so that a failed copy leaves no half file
      // for the languages that follow.
      const std::vector<std::uint8_t> original = ReadWholeFile(GetFileName());
      WriteFileReplacing(embedded, ByteSpan(original));
    }
    task->Write(Format(SWinBinEmbedding, {resourceDll, extension}));
    EmbedFileAsResource(embedded, resourceDll, TWinResourcePointer::FromName(u"GLOSSANT"),
                        TWinResourcePointer::FromName(Utf8ToWide(extension)));
    task->Ok();
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception&) {
    task->Failed(LoadResString(SWinBinEmbedFailed));
  }
}

}  // namespace gs
