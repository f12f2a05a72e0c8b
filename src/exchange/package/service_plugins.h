// Online translation services: the service object model, the kinds of
// service (the built-in local one and one per plug-in library), the list of
// configured services, and the service of a plug-in library. A plug-in is a
// shared library libgsservice*.so in the program's library folder that
// exports the functions below (plain C calls of this system's ABI; texts are
// zero-terminated UTF-16, handles, kinds and results 32-bit integers, the
// result 1223 a cancel):
//   int32 GetFeatures(int32 handle)                      bits 0-6
//   int32 Connect(const char16_t* user, const char16_t* password)   0 = failed
//   int32 Disconnect(int32 handle)                       optional
//   int32 EnumProjects(int32 handle, int32 (*cb)(const char16_t* name, void* data), void* data)
//   int32 EnumFiles(int32 handle, const char16_t* project, int32 kindMask,
//                   int32 (*cb)(void* reserved, const char16_t* name, uint16 kind, void* data), void* data)
//   int32 GetFileInfo(int32 handle, const char16_t* project, const char16_t* file, uint8* info1080)
//   int32 Upload(int32 handle, const char16_t* project, const char16_t* file, const char16_t* localFile,
//                int32 kind, int32 (*progress)(int32 percent, void* data), void* data)
//   int32 Download(int32 handle, const char16_t* project, const char16_t* file, const char16_t* localFile,
//                  int32 (*progress)(int32 percent, void* data), void* data)
//   int32 GetServiceString(int32 index, char16_t* buffer, int32 size)   optional: 0 the kind's name,
//                  1 the default address, 2 the default application address; returns the length
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "foundation/time_stamp.h"
#include "exchange/mt_library.h"
#include "exchange/package/service_ini.h"
#include "platform/text_types.h"

namespace gs {

// ---- file kinds ------------------------------------------------------------

enum TGsServiceFileKind : std::uint8_t {
  sfkPackage,         // .gpk
  sfkSetupPackage,    // .exe
  sfkMemory,          // .gtm
  sfkTmx,             // .tmx
  sfkText,            // .txt
  sfkXliff,           // .xlf
  sfkTbx,             // .tbx
};
constexpr int kServiceFileKindCount = 7;
using TGsServiceFileKinds = std::bitset<kServiceFileKindCount>;  // none set: every kind

// The extension of a kind, with its dot (".gpk").
const char* ServiceFileExtension(int kind);
// The kind of a file by its extension, compared without regard to case;
// "Unknown file file: %s" for any other.
TGsServiceFileKind GetServiceFileKind(const std::string& fileName);

struct TGsServiceFile {
  std::uint8_t Kind = 0;
  std::int32_t Size = 0;
  TGsDateTime Created = 0;
  TGsDateTime Modified = 0;
  WideString Author;
  WideString Description;
};

struct TGsServiceFileEntry {
  WideString Name;
  std::uint8_t Kind = 0;
  bool operator==(const TGsServiceFileEntry&) const = default;
};

// ---- the service ------------------------------------------------------------

enum TGsServiceFeature { sfApplicationAddress = 0, sfUserName = 1, sfPassword = 2 };
using TGsServiceFeatures = std::bitset<7>;

// One configured service.
class TGsService : public TGsObject {
 public:
  ~TGsService() override;

  const TGsFieldTable* GetFieldTable() const override;

  virtual WideString GetName() = 0;
  virtual WideString GetUrl(int kind) = 0;
  virtual TGsServiceFeatures GetFeatures() = 0;
  virtual WideString GetDefaultAddress() = 0;
  virtual WideString GetDefaultApplicationAddress() = 0;
  virtual void Connect() = 0;
  virtual bool IsConnected() = 0;
  virtual void Disconnect() = 0;
  // Clears the list and fills it with the service's projects; the base
  // lists none.
  virtual void EnumProjects(std::vector<WideString>& list);
  virtual void EnumFiles(const WideString& project, std::vector<TGsServiceFileEntry>& list,
                         TGsServiceFileKinds kinds) = 0;
  virtual bool GetFileInfo(const WideString& project, const WideString& fileName, TGsServiceFile& info) = 0;
  // False when the transfer was cancelled.
  virtual bool Upload(const WideString& project, const WideString& fileName, const std::string& localFile,
                      int kind) = 0;
  virtual bool Download(const WideString& project, const WideString& fileName, const std::string& localFile) = 0;
  // The stored form of one section. A remembered password is kept in the
  // secret store and the section holds its reference; the older scrambled
  // form is still read.
  virtual void ReadFromIni(const TServiceIni& ini, const WideString& section);
  virtual void WriteToIni(TServiceIni& ini, const WideString& section);

  bool HasFeature(TGsServiceFeature feature) { return GetFeatures().test(feature); }

  WideString Name;
  WideString Address;
  WideString ApplicationAddress;
  WideString UserName;
  WideString Password;
  bool RememberPassword = false;

 protected:
  TGsService() = default;
  // Empty addresses become the kind's defaults; descendants call it once
  // they can answer for their kind.
  void InitService(const WideString& name, const WideString& address, const WideString& applicationAddress);
};

// Asks for what a login needs. Registered by the user interface under
// kDialogName (platform/dialog_registry.h); without one nothing is asked.
class IServiceLoginDialog {
 public:
  static constexpr const char* kDialogName = "TGsPasswordDialog";
  virtual ~IServiceLoginDialog() = default;
  virtual void SetCaption(const WideString& caption) = 0;
  virtual void SetUserName(const WideString& name) = 0;
  virtual WideString GetUserName() const = 0;
  virtual void SetPassword(const WideString& password) = 0;
  virtual WideString GetPassword() const = 0;
  virtual void SetSavePassword(bool save) = 0;
  virtual bool GetSavePassword() const = 0;
  virtual bool Execute() = 0;  // true for OK
};

// Connects when not connected, asking for a missing user name or password
// that the service requires ("Login"); false when the login was cancelled
// (or, without a login dialog, when the service stays unconnected). A
// failing Connect disconnects and passes the error on.
bool EnsureConnected(TGsService& service);
// Whether the project lists a file of that name (without regard to case).
bool HasFile(TGsService& service, const WideString& project, const WideString& fileName);

// ---- plug-in services --------------------------------------------------------

class TAPIService : public TGsService {
  GS_OBJECT(TAPIService)
 public:
  // The library's path in the program's library folder (empty: none yet).
  TAPIService() = default;
  explicit TAPIService(const std::string& libraryFile, const WideString& name = WideString(),
                       const WideString& address = WideString(), const WideString& applicationAddress = WideString());
  ~TAPIService() override;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  // Unloads the library held and loads this one (refused or failing loads raise).
  void SetLibraryFile(const std::string& libraryFile);
  const std::string& GetLibraryFile() const { return libraryFile_; }
  std::int32_t GetHandle() const { return handle_; }

  WideString GetName() override;
  WideString GetUrl(int kind) override;
  TGsServiceFeatures GetFeatures() override;
  WideString GetDefaultAddress() override;
  WideString GetDefaultApplicationAddress() override;
  void Connect() override;
  bool IsConnected() override { return handle_ != 0; }
  void Disconnect() override;
  void EnumProjects(std::vector<WideString>& list) override;
  void EnumFiles(const WideString& project, std::vector<TGsServiceFileEntry>& list,
                 TGsServiceFileKinds kinds) override;
  bool GetFileInfo(const WideString& project, const WideString& fileName, TGsServiceFile& info) override;
  bool Upload(const WideString& project, const WideString& fileName, const std::string& localFile, int kind) override;
  bool Download(const WideString& project, const WideString& fileName, const std::string& localFile) override;
  void WriteToIni(TServiceIni& ini, const WideString& section) override;

  // The packed record a library fills in GetFileInfo.
  static constexpr std::size_t kFileInfoSize = 1080;
  static TGsServiceFile ReadFileInfo(const std::uint8_t* record);

 private:
  // The export, or nullptr when missing and not required; a missing required
  // one raises "Service DLL \"%0:s\" does not contain %1:s function!".
  void* Export(const char* name, bool required) const;
  WideString LibraryString(int index) const;

  std::string libraryFile_;
  TGsLibrary library_;
  std::int32_t handle_ = 0;
};

// ---- kinds and configured services ---------------------------------------------

// An empty name registers the built-in kind; a library is registered when it
// can be loaded from the program's library folder and exports Connect (it is
// unloaded again). A name already listed is not added twice. False when the
// library was not taken; Why then says why.
bool RegisterServiceKind(const std::string& libraryFile, WideString* why = nullptr);
int GetServiceKindCount();
std::string GetServiceKindLibrary(int index);
// A new service of the kind: the local service for the built-in kind, else
// a plug-in service bound to the kind's library.
std::unique_ptr<TGsService> CreateServiceOfKind(int index);
WideString GetServiceKindName(int index);
// Start-up: the built-in kind, then every libgsservice*.so of the library
// folder in name order. Returns the messages of the libraries passed over.
std::vector<WideString> RegisterServiceKinds();
// Forgets every kind (tests; shut-down).
void ClearServiceKinds();

// The configured services (owned), in the order they were added.
class TGsServices {
 public:
  void Add(std::unique_ptr<TGsService> service) { items_.push_back(std::move(service)); }
  int Count() const { return static_cast<int>(items_.size()); }
  TGsService& Get(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TGsService>> items_;
};
TGsServices& GlobalServices();

}  // namespace gs
