/*
 * Ties configured translation services to their stored settings and to plug-in libraries called
 * through plain C functions. RegisterServiceKinds fills a list of library paths in which an empty
 * path stands for the built-in service, and an index into that list selects what
 * CreateServiceOfKind builds. A TAPIService keeps its library loaded and holds a connection
 * handle, zero meaning not connected. Enumerations deliver names through callbacks into
 * thread-local list slots, and transfers report through GlobalProgress. The library must be loaded
 * before defaults or features are asked for, and the handle given up before it is unloaded.
 */
#include "exchange/package/service_plugins.h"

#include <algorithm>
#include <filesystem>

#include "exchange/package/service_project_manager.h"
#include "exchange/package/service_strings.h"
#include "foundation/byte_reader.h"
#include "foundation/char_utils.h"
#include "foundation/progress.h"
#include "platform/dialog_registry.h"
#include "platform/exception.h"
#include "platform/secret_store.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"

namespace gs {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// File kinds

namespace {
// Indexed by TGsServiceFileKind, so the order must follow that enumeration.
const char* const kExtensions[kServiceFileKindCount] = {".gpk", ".exe", ".gtm", ".tmx", ".txt", ".xlf", ".tbx"};
}

const char* ServiceFileExtension(int kind) {
  return kind >= 0 && kind < kServiceFileKindCount ? kExtensions[kind] : "";
}

// Only the last extension counts: a.txt.GPK is sfkPackage. A name without an extension matches
// nothing and raises.
TGsServiceFileKind GetServiceFileKind(const std::string& fileName) {
  const WideString extension = Utf8ToWide(fs::path(fileName).extension().string());
  for (int i = 0; i < kServiceFileKindCount; ++i)
    if (!extension.empty() && CompareTextNoCase(extension, Utf8ToWide(kExtensions[i])) == 0)
      return static_cast<TGsServiceFileKind>(i);
  throw Exception(SServiceUnknownFileKind, {fileName});
}

// ---------------------------------------------------------------------------
// The service

TGsService::~TGsService() = default;

const TGsFieldTable* TGsService::GetFieldTable() const {
  using T = TGsService;
  static const TGsPersistentField fields[] = {
      GsField(u"name", &T::Name),           GsField(u"address", &T::Address),
      GsField(u"applicationaddress", &T::ApplicationAddress), GsField(u"username", &T::UserName),
      GsField(u"password", &T::Password),   GsField(u"rememberpassword", &T::RememberPassword, false)};
  // The table links to the one of the base class, so the fields listed here add to the inherited
  // ones.
  static const TGsFieldTable table{TGsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// The defaults come from virtual calls, and a plug-in answers them from its library. That is why
// the TAPIService constructor loads the library before it calls this.
void TGsService::InitService(const WideString& name, const WideString& address, const WideString& applicationAddress) {
  Name = name;
  Address = address.empty() ? GetDefaultAddress() : address;
  ApplicationAddress = applicationAddress.empty() ? GetDefaultApplicationAddress() : applicationAddress;
}

void TGsService::EnumProjects(std::vector<WideString>&) {}

void TGsService::ReadFromIni(const TServiceIni& ini, const WideString& section) {
  Name = ini.ReadString(section, u"Name", LoadResString(SServiceUnknownName));
  // WriteToIni leaves out an address equal to the default, so a missing key means the default of
  // the kind as it is now, not as it was when saved.
  Address = ini.ReadString(section, u"Address", GetDefaultAddress());
  ApplicationAddress = ini.ReadString(section, u"ApplicationAddress", GetDefaultApplicationAddress());
  UserName = Utf8ToWide(UnscrambleText(WideToUtf8(ini.ReadString(section, u"UserName"))));
  const std::string stored = WideToUtf8(ini.ReadString(section, u"Password"));
  if (IsSecretReference(stored))
    Password = SecretStore().Get(stored).value_or(WideString());
  else
    Password = Utf8ToWide(UnscrambleText(stored));
  RememberPassword = ini.ReadBool(section, u"RememberPassword", false);
}

void TGsService::WriteToIni(TServiceIni& ini, const WideString& section) {
  // The section is rebuilt from nothing because the writes below are conditional. Without this, an
  // address set back to its default or a password no longer remembered would keep its old entry.
  ini.EraseSection(section);
  ini.WriteString(section, u"Name", Name);
  if (Address != GetDefaultAddress()) ini.WriteString(section, u"Address", Address);
  if (ApplicationAddress != GetDefaultApplicationAddress())
    ini.WriteString(section, u"ApplicationAddress", ApplicationAddress);
  if (!UserName.empty()) ini.WriteString(section, u"UserName", Utf8ToWide(ScrambleText(WideToUtf8(UserName))));
  // Put returns the text that goes into the section, so the ini holds a reference and not the
  // password itself.
  if (!Password.empty() && RememberPassword)
    ini.WriteString(section, u"Password", Utf8ToWide(SecretStore().Put(Password)));
  if (RememberPassword) ini.WriteBool(section, u"RememberPassword", true);
}

// Each turn asks only if a required field is still empty, then tries Connect. With features
// sfUserName and sfPassword and only the password missing, the dialog opens with the known user
// name filled in. An already connected service returns true at once.
bool EnsureConnected(TGsService& service) {
  while (!service.IsConnected()) {
    const TGsServiceFeatures features = service.GetFeatures();
    const bool needLogin = (features.test(sfUserName) && service.UserName.empty()) ||
                           (features.test(sfPassword) && service.Password.empty());
    std::unique_ptr<IServiceLoginDialog> dialog =
        needLogin ? Dialogs().TryCreate<IServiceLoginDialog>() : nullptr;
    if (dialog) {
      dialog->SetCaption(LoadResString(SServiceLoginCaption));
      dialog->SetUserName(service.UserName);
      dialog->SetPassword(service.Password);
      dialog->SetSavePassword(service.RememberPassword);
      if (!dialog->Execute()) return false;
      service.UserName = dialog->GetUserName();
      service.Password = dialog->GetPassword();
      service.RememberPassword = dialog->GetSavePassword();
    }
    try {
      service.Connect();
    } catch (...) {
      service.Disconnect();
      throw;
    }
    // Without a way to ask again another attempt would only repeat this one.
    if (!service.IsConnected() && !dialog) return false;
  }
  return true;
}

bool HasFile(TGsService& service, const WideString& project, const WideString& fileName) {
  std::vector<TGsServiceFileEntry> files;
  // The empty set of kinds asks for files of every kind.
  service.EnumFiles(project, files, TGsServiceFileKinds());
  return std::any_of(files.begin(), files.end(),
                     [&](const TGsServiceFileEntry& f) { return CompareTextNoCase(f.Name, fileName) == 0; });
}

// ---------------------------------------------------------------------------
// Plug-in services

namespace {

constexpr std::int32_t kCancelled = 1223;
// In UTF-16 units, without the terminating zero; the buffer in LibraryString is one unit longer.
constexpr int kMaxLibraryString = 255;

using ProjectCallback = std::int32_t (*)(const char16_t*, void*);
using FileCallback = std::int32_t (*)(void*, const char16_t*, std::uint16_t, void*);
using ProgressCallback = std::int32_t (*)(std::int32_t, void*);
using GetFeaturesFn = std::int32_t (*)(std::int32_t);
using ConnectFn = std::int32_t (*)(const char16_t*, const char16_t*);
using DisconnectFn = std::int32_t (*)(std::int32_t);
using EnumProjectsFn = std::int32_t (*)(std::int32_t, ProjectCallback, void*);
using EnumFilesFn = std::int32_t (*)(std::int32_t, const char16_t*, std::int32_t, FileCallback, void*);
using GetFileInfoFn = std::int32_t (*)(std::int32_t, const char16_t*, const char16_t*, std::uint8_t*);
using UploadFn = std::int32_t (*)(std::int32_t, const char16_t*, const char16_t*, const char16_t*, std::int32_t,
                                  ProgressCallback, void*);
using DownloadFn = std::int32_t (*)(std::int32_t, const char16_t*, const char16_t*, const char16_t*,
                                    ProgressCallback, void*);
using GetStringFn = std::int32_t (*)(std::int32_t, char16_t*, std::int32_t);

// The lists that receive names while an enumeration runs (all calls come
// from the user-interface thread; the library's Data is not relied on).
thread_local std::vector<WideString>* gProjectList = nullptr;
thread_local std::vector<TGsServiceFileEntry>* gFileList = nullptr;

// Called by the library in the middle of an enumeration. No exception may unwind through its C
// frames, so a failure to store the name becomes the result 0, as does a call made while no list
// is receiving.
std::int32_t ProjectReceived(const char16_t* name, void*) {
  if (!gProjectList || !name) return 0;
  try {
    gProjectList->emplace_back(name);
    return 1;
  } catch (...) {
    return 0;
  }
}

std::int32_t FileReceived(void*, const char16_t* name, std::uint16_t kind, void*) {
  if (!gFileList || !name) return 0;
  try {
    // Only the low byte of the kind is kept, as in ReadFileInfo.
    gFileList->push_back({WideString(name), static_cast<std::uint8_t>(kind)});
    return 1;
  } catch (...) {
    return 0;
  }
}

// Passes the percentage on and answers 0 when the user interface wants to stop, 1 to go on. Values
// outside the range are pulled in, so 130 counts as 100. An exception also answers 0, since it
// must not cross into the library.
std::int32_t ProgressReceived(std::int32_t percent, void*) {
  try {
    const bool stop = GlobalProgress()->SetSubPosition(std::clamp(percent, 0, 100), 100);
    return stop ? 0 : 1;
  } catch (...) {
    return 0;
  }
}

// Points a slot at the receiving list for the length of one call and puts the earlier pointer
// back, also when an exception leaves the scope. Restoring the earlier value instead of null lets
// an enumeration started inside another one return to the outer list.
template <class T>
struct TScopedList {
  TScopedList(T*& slot, T& list) : slot_(slot), previous_(slot) { slot_ = &list; }
  ~TScopedList() { slot_ = previous_; }
  T*& slot_;
  T* previous_;
};

// Reads eight little-endian 16-bit words laid out as in SYSTEMTIME: year, month, day of week, day,
// hour, minute, second, millisecond. The day of week, parts[2], is not used. At offset 8 this
// covers bytes 8 to 23.
TGsDateTime SystemTimeAt(ByteReader& reader, std::size_t offset) {
  std::uint16_t parts[8];
  for (int i = 0; i < 8; ++i) parts[i] = reader.U16LEAt(offset + 2 * static_cast<std::size_t>(i), "file time");
  try {
    return ComposeDateTime(EncodeDate(parts[0], parts[1], parts[3]), EncodeTime(parts[4], parts[5], parts[6], parts[7]));
  } catch (const EConvertError&) {
    return 0;  // a time the library left unset
  }
}

// Cuts the field at its first zero unit. A text that fills the field needs no terminator, because
// the read is bounded by units and not by a zero.
WideString FixedTextAt(const ByteReader& reader, std::size_t offset, std::size_t units) {
  ByteReader text = reader.Sub(offset, units * 2, "file text");
  WideString s = text.ReadWideLE(units, "file text");
  const std::size_t end = s.find(u'\0');
  if (end != WideString::npos) s.resize(end);
  return s;
}

}  // namespace

TAPIService::TAPIService(const std::string& libraryFile, const WideString& name, const WideString& address,
                         const WideString& applicationAddress) {
  SetLibraryFile(libraryFile);
  InitService(name, address, applicationAddress);
}

// The body runs before library_ is destroyed, so the Disconnect export can still be called here.
// An exception must not leave a destructor.
TAPIService::~TAPIService() {
  try {
    Disconnect();
  } catch (...) {
    // The library is unloaded all the same.
  }
}

void TAPIService::Assign(const TGsObject& source) {
  const TAPIService& other = GsCast<TAPIService>(source);
  // With the same library, the connection and handle of this object are kept. Otherwise the new
  // library is loaded before the base fields are assigned, so a failing load raises before those
  // change.
  if (other.libraryFile_ != libraryFile_) {
    Disconnect();
    SetLibraryFile(other.libraryFile_);
  }
  TGsService::Assign(source);
}

bool TAPIService::IsEqual(const TGsObject& other) const {
  const auto* service = dynamic_cast<const TAPIService*>(&other);
  // The library path is not in the field table, so it is compared here on its own.
  return service && service->libraryFile_ == libraryFile_ && TGsService::IsEqual(other);
}

// The order matters: Disconnect calls into the old library and must come before Unload. The path
// is recorded only after Load succeeds, so after a failed load the object names no library. An
// empty path just lets go of the old one.
void TAPIService::SetLibraryFile(const std::string& libraryFile) {
  if (handle_ != 0) Disconnect();
  library_.Unload();
  libraryFile_.clear();
  if (libraryFile.empty()) return;
  library_.Load(libraryFile);
  libraryFile_ = libraryFile;
}

void* TAPIService::Export(const char* name, bool required) const {
  void* entry = library_.Symbol(name);
  if (!entry && required) throw Exception(SServiceMissingFunction, {libraryFile_, name});
  return entry;
}

// Asks the library for one of its texts by index; without the optional export the text is empty.
// The returned length is ignored.
WideString TAPIService::LibraryString(int index) const {
  auto get = reinterpret_cast<GetStringFn>(Export("GetServiceString", false));
  if (!get) return WideString();
  char16_t buffer[kMaxLibraryString + 1] = {};
  get(index, buffer, kMaxLibraryString + 1);
  // Ends the text even if the library filled all 256 units without a terminator.
  buffer[kMaxLibraryString] = 0;
  return WideString(buffer);
}

WideString TAPIService::GetName() { return LibraryString(0); }
WideString TAPIService::GetUrl(int) { return WideString(); }
WideString TAPIService::GetDefaultAddress() { return LibraryString(1); }
WideString TAPIService::GetDefaultApplicationAddress() { return LibraryString(2); }

// Works without a connection: EnsureConnected calls it while the handle is still zero to learn
// what a login needs. The mask keeps bits 0 to 6; a result of 6, for example, sets sfUserName and
// sfPassword.
TGsServiceFeatures TAPIService::GetFeatures() {
  const std::int32_t bits = reinterpret_cast<GetFeaturesFn>(Export("GetFeatures", true))(handle_);
  return TGsServiceFeatures(static_cast<unsigned long>(static_cast<std::uint32_t>(bits) & 0x7Fu));
}

// The handle is stored only when it is not zero, so a refused login leaves the service
// unconnected. Negative handles count as connected, since only zero is tested.
void TAPIService::Connect() {
  const std::int32_t handle =
      reinterpret_cast<ConnectFn>(Export("Connect", true))(UserName.c_str(), Password.c_str());
  if (handle == 0) throw Exception(SServiceConnectionFailed);
  handle_ = handle;
}

// Repeated calls do nothing once the handle is zero. A library without the optional export is
// simply no longer asked; the handle is dropped either way.
void TAPIService::Disconnect() {
  if (handle_ != 0)
    if (auto disconnect = reinterpret_cast<DisconnectFn>(Export("Disconnect", false))) disconnect(handle_);
  handle_ = 0;
}

// The names arrive through ProjectReceived while enumerate runs, so the list is complete when it
// returns. It is cleared first and stays empty if the export is missing and the call raises.
void TAPIService::EnumProjects(std::vector<WideString>& list) {
  list.clear();
  auto enumerate = reinterpret_cast<EnumProjectsFn>(Export("EnumProjects", true));
  TScopedList<std::vector<WideString>> receiving(gProjectList, list);
  enumerate(handle_, &ProjectReceived, this);
}

void TAPIService::EnumFiles(const WideString& project, std::vector<TGsServiceFileEntry>& list,
                            TGsServiceFileKinds kinds) {
  list.clear();
  auto enumerate = reinterpret_cast<EnumFilesFn>(Export("EnumFiles", true));
  TScopedList<std::vector<TGsServiceFileEntry>> receiving(gFileList, list);
  // Bit i of the mask stands for file kind i: sfkMemory and sfkTmx together give 4 + 8 = 12, and
  // an empty set gives 0.
  enumerate(handle_, project.c_str(), static_cast<std::int32_t>(kinds.to_ulong()), &FileReceived, this);
}

// Reads the record by fixed offsets, so compiler padding plays no part. Each text has 260 units or
// 520 bytes: the author takes bytes 40 to 559 and the description 560 to 1079, which ends exactly
// at kFileInfoSize. The caller must supply that many bytes.
TGsServiceFile TAPIService::ReadFileInfo(const std::uint8_t* record) {
  ByteReader reader(ByteSpan(record, kFileInfoSize), "file information");
  TGsServiceFile info;
  info.Kind = static_cast<std::uint8_t>(reader.U16LEAt(2, "kind") & 0xFF);
  info.Size = static_cast<std::int32_t>(reader.U32LEAt(4, "size"));
  info.Created = SystemTimeAt(reader, 8);
  info.Modified = SystemTimeAt(reader, 24);
  info.Author = FixedTextAt(reader, 40, 260);
  info.Description = FixedTextAt(reader, 560, 260);
  return info;
}

bool TAPIService::GetFileInfo(const WideString& project, const WideString& fileName, TGsServiceFile& info) {
  auto get = reinterpret_cast<GetFileInfoFn>(Export("GetFileInfo", true));
  // Zeroed first, so fields the library leaves alone read as zero or empty text.
  std::uint8_t record[kFileInfoSize] = {};
  const std::int32_t result = get(handle_, project.c_str(), fileName.c_str(), record);
  if (result == kCancelled) return false;
  if (result != 0) throw Exception(SServiceFileInfoError, {libraryFile_, project, fileName});
  // Reached only on success; a cancel or an error leaves the caller's info unchanged.
  info = ReadFileInfo(record);
  return true;
}

// Hands the library the local path and waits for its result: 0 is success, kCancelled gives false,
// and any other value raises with that number in the message. When ProgressReceived asks to stop,
// it is still this result that decides whether the transfer counts as cancelled.
bool TAPIService::Upload(const WideString& project, const WideString& fileName, const std::string& localFile,
                         int kind) {
  auto upload = reinterpret_cast<UploadFn>(Export("Upload", true));
  GlobalProgress()->MarkBase();
  const WideString local = Utf8ToWide(localFile);
  const std::int32_t result =
      upload(handle_, project.c_str(), fileName.c_str(), local.c_str(), kind, &ProgressReceived, this);
  if (result == 0) return true;
  if (result == kCancelled) return false;
  throw Exception(SServiceUploadError, {libraryFile_, fileName, static_cast<int>(result)});
}

// Results are read as in Upload; the library is given the target path and reports progress through
// the same callback.
bool TAPIService::Download(const WideString& project, const WideString& fileName, const std::string& localFile) {
  auto download = reinterpret_cast<DownloadFn>(Export("Download", true));
  const WideString local = Utf8ToWide(localFile);
  const std::int32_t result = download(handle_, project.c_str(), fileName.c_str(), local.c_str(), &ProgressReceived, this);
  if (result == 0) return true;
  if (result == kCancelled) return false;
  throw Exception(SServiceDownloadError, {libraryFile_, fileName, static_cast<int>(result)});
}

void TAPIService::WriteToIni(TServiceIni& ini, const WideString& section) {
  // Must come first, because the base erases the whole section and would take the DLL entry with
  // it.
  TGsService::WriteToIni(ini, section);
  // A library inside the program folder is stored by its name alone, so the settings still fit
  // when the program is moved. The path is worked out from the text without touching the disk;
  // where no relative form exists, the full path is stored.
  const fs::path relative = fs::path(libraryFile_).lexically_relative(ProgramLibraryFolder());
  ini.WriteString(section, u"DLL", Utf8ToWide(relative.empty() ? libraryFile_ : relative.string()));
}

// ---------------------------------------------------------------------------
// Kinds and configured services

namespace {

// The position in this list is the kind's index used by the functions below, so entries are only
// appended until the whole list is cleared.
std::vector<std::string>& Kinds() {
  static std::vector<std::string> kinds;
  return kinds;
}

constexpr std::string_view kPluginPrefix = "libgsservice";
constexpr std::string_view kPluginSuffix = ".so";

}  // namespace

bool RegisterServiceKind(const std::string& libraryFile, WideString* why) {
  std::vector<std::string>& kinds = Kinds();
  // Paths are compared exactly as text, so a second spelling of the same path would be listed as
  // another kind.
  if (std::find(kinds.begin(), kinds.end(), libraryFile) != kinds.end()) return true;
  if (!libraryFile.empty()) {
    try {
      // A trial load into a local object, which ends with this block; each service loads the
      // library again for itself.
      TGsLibrary library;
      library.Load(libraryFile);
      if (!library.Symbol("Connect")) throw Exception(SServiceMissingFunction, {libraryFile, "Connect"});
    } catch (const ECancelException&) {
      throw;
    } catch (const Exception& e) {
      if (why) *why = e.Message();
      return false;
    }
  }
  kinds.push_back(libraryFile);
  return true;
}

int GetServiceKindCount() { return static_cast<int>(Kinds().size()); }

// An index out of range raises std::out_of_range; a negative one becomes a huge unsigned value and
// fails in the same way.
std::string GetServiceKindLibrary(int index) { return Kinds().at(static_cast<std::size_t>(index)); }

// For a plug-in, the constructor loads the library, so this raises if the file can no longer be
// loaded since it was registered.
std::unique_ptr<TGsService> CreateServiceOfKind(int index) {
  const std::string library = GetServiceKindLibrary(index);
  if (library.empty()) return std::make_unique<TProjectManagerService>();
  return std::make_unique<TAPIService>(library);
}

// Builds a temporary service just to ask its name, so for a plug-in each call loads the library.
WideString GetServiceKindName(int index) { return CreateServiceOfKind(index)->GetName(); }

std::vector<WideString> RegisterServiceKinds() {
  std::vector<WideString> passedOver;
  // Registered first so that, starting from an empty list, the built-in kind has index 0.
  RegisterServiceKind(std::string());
  std::vector<std::string> candidates;
  std::error_code ec;
  // The error_code forms end the loop instead of throwing, so a missing folder leaves just the
  // built-in kind.
  for (fs::directory_iterator it(ProgramLibraryFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The shortest name accepted is libgsservice.so, with 12 + 3 = 15 characters.
    if (name.size() >= kPluginPrefix.size() + kPluginSuffix.size() && name.starts_with(kPluginPrefix) &&
        name.ends_with(kPluginSuffix))
      candidates.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting gives the kinds the same indexes on each start with
  // the same files.
  std::sort(candidates.begin(), candidates.end());
  for (const std::string& file : candidates) {
    WideString why;
    // One refused library does not stop the others; its message is collected for the caller.
    if (!RegisterServiceKind(file, &why)) passedOver.push_back(why);
  }
  return passedOver;
}

void ClearServiceKinds() { Kinds().clear(); }

// Created on first use and shared by the whole program.
TGsServices& GlobalServices() {
  static TGsServices services;
  return services;
}

}  // namespace gs
