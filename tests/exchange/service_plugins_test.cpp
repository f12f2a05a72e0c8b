#include "exchange/package/service_plugins.h"

#include <gtest/gtest.h>

#include <fstream>

#include "exchange/package/service_project_manager.h"
#include "foundation/char_utils.h"
#include "foundation/progress.h"
#include "mt_test_support.h"
#include "platform/dialog_registry.h"
#include "platform/secret_store.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Answers the login with what the test put in, and records what it was given.
struct TLoginScript {
  // Counts calls of Execute, accepted or cancelled, so an unchanged count proves that a connect
  // asked nothing.
  int shown = 0;
  WideString caption, givenUser;
  // What Execute returns; false plays the user's cancel.
  bool ok = true;
  WideString user = u"anna", password = u"secret";
  bool save = true;
};

// Keeps a reference and no copy, because the dialogs are made on demand while the test goes on
// changing and reading the one script. The script has to outlive the dialogs made from it.
class TScriptedLogin : public IServiceLoginDialog {
 public:
  explicit TScriptedLogin(TLoginScript& script) : script_(script) {}
  void SetCaption(const WideString& caption) override { script_.caption = caption; }
  void SetUserName(const WideString& name) override { script_.givenUser = name; }
  WideString GetUserName() const override { return script_.user; }
  // The offered password is dropped; GetPassword answers from the script alone.
  void SetPassword(const WideString&) override {}
  WideString GetPassword() const override { return script_.password; }
  void SetSavePassword(bool) override {}
  bool GetSavePassword() const override { return script_.save; }
  bool Execute() override {
    ++script_.shown;
    return script_.ok;
  }

 private:
  TLoginScript& script_;
};

class ServicePluginTest : public LibraryFolderTest {
 protected:
  void SetUp() override {
    // The registry is shared by the whole program. Kinds left over from elsewhere would shift the
    // indexes that the tests check.
    ClearServiceKinds();
    library = Install("service_plugin_standin", "libgsservice_standin.so");
  }
  void TearDown() override {
    ClearServiceKinds();
    // The progress object is global too: a cancelling handler left in place would stop transfers
    // in later tests.
    GlobalProgress()->OnProgress = nullptr;
  }
  // The stand-in's own record of the last kind mask it was asked for (the
  // loader hands back the library already loaded).
  std::int32_t LastKindMask() const {
    TGsLibrary probe;
    probe.Load(library);
    return probe.Function<std::int32_t (*)()>("ServiceStandinLastKindMask")();
  }
  // The count belongs to the loaded library and not to one service, so compare it with an earlier
  // reading and not with a fixed number.
  std::int32_t Disconnects() const {
    TGsLibrary probe;
    probe.Load(library);
    return probe.Function<std::int32_t (*)()>("ServiceStandinDisconnects")();
  }
  std::string WriteLocal(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder / name;
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before its path is handed on.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  std::string library;
  TLoginScript login;
  // Declared after login, which its factory reaches through this, so it is destroyed first and no
  // dialog can be made from a dead script.
  TScopedDialog<IServiceLoginDialog> loginDialog{[this] { return std::make_unique<TScriptedLogin>(login); }};
};

TEST_F(ServicePluginTest, StartUpOffersTheBuiltInKindAndEveryLibraryThatLoadsAndConnects) {
  Install("service_plugin_standin_minimal", "libgsservice_minimal.so");
  Install("mt_ptapi_standin", "libgsservice_noconnect.so");
  const std::string open = Install("service_plugin_standin", "libgsservice_open.so", 0777);
  // Its name lacks the libgsservice_ start, so the scan neither registers it nor lists it among
  // those passed over.
  Install("service_plugin_standin", "libother.so");
  const std::vector<WideString> passedOver = RegisterServiceKinds();
  // Index 0 is the built-in kind, which has no library. The accepted libraries follow, minimal
  // before standin although SetUp installed standin first.
  ASSERT_EQ(GetServiceKindCount(), 3);
  EXPECT_EQ(GetServiceKindLibrary(0), "");
  EXPECT_EQ(GetServiceKindLibrary(1), (folder / "libgsservice_minimal.so").string());
  EXPECT_EQ(GetServiceKindLibrary(2), library);
  EXPECT_EQ(WideToUtf8(GetServiceKindName(0)), "Project Manager");
  // An empty name does not keep a library out of the registry.
  EXPECT_EQ(WideToUtf8(GetServiceKindName(1)), "");
  EXPECT_EQ(WideToUtf8(GetServiceKindName(2)), "Stand-in Service");
  ASSERT_EQ(passedOver.size(), 2u);
  EXPECT_EQ(WideToUtf8(passedOver[0]), "Service DLL \"" + (folder / "libgsservice_noconnect.so").string() +
                                           "\" does not contain Connect function!");
  EXPECT_EQ(WideToUtf8(passedOver[1]),
            "The library \"" + open + "\" is refused: it can be written by its group or by other users");
  // A second start-up adds nothing twice.
  RegisterServiceKinds();
  EXPECT_EQ(GetServiceKindCount(), 3);
  EXPECT_NE(dynamic_cast<TProjectManagerService*>(CreateServiceOfKind(0).get()), nullptr);
  auto service = CreateServiceOfKind(2);
  // The static_cast checks nothing itself; it relies on kind 2 coming from a library, as
  // established above.
  EXPECT_EQ(static_cast<TAPIService&>(*service).GetLibraryFile(), library);
  // The refused copy is refused as well when a service is bound to it.
  EXPECT_EQ(MessageOf([&] { TAPIService direct(open); }),
            "The library \"" + open + "\" is refused: it can be written by its group or by other users");
}

TEST_F(ServicePluginTest, APluginServiceConnectsListsUploadsAndDownloadsAPackage) {
  TAPIService service(library, u"Stand-in");
  EXPECT_EQ(WideToUtf8(service.Address), "https://standin.invalid/api");
  EXPECT_EQ(WideToUtf8(service.ApplicationAddress), "");
  // Bits above the seven features are ignored.
  EXPECT_EQ(service.GetFeatures(), TGsServiceFeatures(0x06));
  EXPECT_FALSE(service.IsConnected());

  // The service starts without user or password, so the dialog is shown once. Its answers go into
  // the service, where the script's save flag becomes RememberPassword.
  ASSERT_TRUE(EnsureConnected(service));
  EXPECT_EQ(login.shown, 1);
  EXPECT_EQ(WideToUtf8(login.caption), "Login");
  EXPECT_EQ(service.GetHandle(), 7);
  EXPECT_TRUE(service.RememberPassword);

  // The stale entry shows that the list is replaced and not appended to.
  std::vector<WideString> projects{u"stale"};
  service.EnumProjects(projects);
  EXPECT_EQ(projects, (std::vector<WideString>{u"Alpha", u"Beta"}));
  EXPECT_TRUE(HasFile(service, u"Beta", u"Package"));
  // Has to be read before the next listing overwrites the record. A question without a choice of
  // kinds reaches the library as mask 0.
  EXPECT_EQ(LastKindMask(), 0);
  EXPECT_FALSE(HasFile(service, u"Alpha", u"Package"));

  const std::string package = WriteLocal("Demo.gpk", "PK package bytes");
  EXPECT_TRUE(service.Upload(u"Alpha", u"Demo", package, sfkPackage));
  std::vector<TGsServiceFileEntry> files;
  service.EnumFiles(u"Alpha", files, TGsServiceFileKinds().set(sfkPackage).set(sfkTmx));
  // Each kind is one bit of the mask: sfkPackage is kind 0 and sfkTmx kind 3, so 1 + 8 gives 0x09.
  EXPECT_EQ(LastKindMask(), 0x09);
  EXPECT_EQ(files, (std::vector<TGsServiceFileEntry>{{u"Demo", 0}}));
  service.EnumFiles(u"Alpha", files, TGsServiceFileKinds().set(sfkText));
  // The vector still held Demo from the call before, so an empty answer must clear it.
  EXPECT_TRUE(files.empty());

  TGsServiceFile info;
  ASSERT_TRUE(service.GetFileInfo(u"Alpha", u"Demo", info));
  EXPECT_EQ(info.Kind, 0);  // the low byte of the record's kind
  EXPECT_EQ(info.Size, 16);
  // With true the text goes on to milliseconds, here 07:08:09 and 010; with false it stops at the
  // seconds.
  EXPECT_EQ(WideToUtf8(FormatTimeStamp(info.Created, true)), "20240305070809010");
  EXPECT_EQ(WideToUtf8(FormatTimeStamp(info.Modified, false)), "20251231235958");
  EXPECT_EQ(WideToUtf8(info.Author), "Anna");
  EXPECT_EQ(WideToUtf8(info.Description), "Package for Anne");
  // Cancel gives false without an exception, whereas the name Missing in the next test is an error
  // and throws.
  EXPECT_FALSE(service.GetFileInfo(u"Alpha", u"Cancel", info));

  const std::string copy = (folder / "copy.gpk").string();
  EXPECT_TRUE(service.Download(u"Alpha", u"Demo", copy));
  EXPECT_EQ(testing_tools::ReadFileBytes(copy), "PK package bytes");

  // After a disconnect the next EnsureConnected connects again, asking nothing.
  const int before = Disconnects();
  service.Disconnect();
  EXPECT_FALSE(service.IsConnected());
  EXPECT_EQ(Disconnects(), before + 1);
  EXPECT_TRUE(EnsureConnected(service));
  EXPECT_EQ(login.shown, 1);
}

TEST_F(ServicePluginTest, LibraryErrorsAndCancelsComeBackAsThePartsMessagesOrFalse) {
  TAPIService service(library);
  // With both credentials set beforehand the dialog stays closed.
  service.UserName = u"anna";
  service.Password = u"secret";
  ASSERT_TRUE(EnsureConnected(service));
  EXPECT_EQ(login.shown, 0);
  const std::string local = WriteLocal("x.gpk", "x");
  EXPECT_EQ(MessageOf([&] { service.Upload(u"Alpha", u"Broken", local, 0); }),
            "[" + library + "] Error uploading the Broken file: 5");
  EXPECT_EQ(MessageOf([&] { service.Download(u"Alpha", u"Missing", local); }),
            "[" + library + "] Error downloading the Missing file: 2");
  TGsServiceFile info;
  EXPECT_EQ(MessageOf([&] { service.GetFileInfo(u"Alpha", u"Missing", info); }),
            "[" + library + "] Error getting file information about Alpha.Missing file");
  // A cancel at the progress reporter makes the library stop with 1223.
  GlobalProgress()->OnProgress = [](TGsProgress&, int, bool& cancel) { cancel = true; };
  // A cancel is kept apart from an error: Upload returns false instead of throwing, and the file
  // is not stored.
  EXPECT_FALSE(service.Upload(u"Alpha", u"Late", local, 0));
  EXPECT_FALSE(HasFile(service, u"Alpha", u"Late"));
}

TEST_F(ServicePluginTest, ALoginThatFailsOrIsCancelledLeavesTheServiceUnconnected) {
  TAPIService service(library);
  login.password = u"wrong";
  EXPECT_EQ(MessageOf([&] { EnsureConnected(service); }), "Connection failed");
  EXPECT_FALSE(service.IsConnected());
  // The wrong pair stays in the service: the next attempt asks nothing.
  EXPECT_EQ(service.Password, u"wrong");
  EXPECT_EQ(MessageOf([&] { EnsureConnected(service); }), "Connection failed");
  EXPECT_EQ(login.shown, 1);
  // An empty password is enough to bring the dialog back, even though the user name is still
  // there.
  service.Password.clear();
  login.ok = false;
  EXPECT_FALSE(EnsureConnected(service));
  EXPECT_EQ(login.shown, 2);
  EXPECT_FALSE(service.IsConnected());
}

TEST_F(ServicePluginTest, ALibraryWithoutDisconnectOrDownloadStillServesWhatItHas) {
  const std::string minimal = Install("service_plugin_standin_minimal", "libgsservice_minimal.so");
  TAPIService service(minimal);
  EXPECT_EQ(service.GetName(), u"");
  EXPECT_EQ(service.Address, u"");
  service.UserName = u"anna";
  service.Password = u"secret";
  ASSERT_TRUE(EnsureConnected(service));
  // Without a Disconnect function to call, the service still drops its own connection and can
  // connect again.
  service.Disconnect();
  EXPECT_FALSE(service.IsConnected());
  ASSERT_TRUE(EnsureConnected(service));
  // The absent function is reported when it is needed; loading and connecting went through without
  // it.
  EXPECT_EQ(MessageOf([&] { service.Download(u"Beta", u"package", (folder / "p.gpk").string()); }),
            "Service DLL \"" + minimal + "\" does not contain Download function!");
}

TEST_F(ServicePluginTest, AServiceCopiesAndComparesWithItsLibrary) {
  TAPIService a(library, u"One");
  a.UserName = u"anna";
  // Starts with no library, so Assign has to bring the library over together with the fields.
  TAPIService b;
  b.Assign(a);
  EXPECT_EQ(b.GetLibraryFile(), library);
  EXPECT_TRUE(b.IsEqual(a));
  b.Password = u"x";
  EXPECT_FALSE(b.IsEqual(a));
  // Name and user match those of a, which leaves the difference to what comes from the library.
  TAPIService other(Install("service_plugin_standin_minimal", "libgsservice_minimal.so"), u"One");
  other.UserName = u"anna";
  EXPECT_FALSE(other.IsEqual(a));
}

TEST_F(ServicePluginTest, LibrariesLoadedAtTheSameTimeStayApart) {
  const std::string engine = Install("mt_ptapi_standin", "libptapi.so");
  std::vector<std::unique_ptr<TGsLibrary>> loaded;
  for (int round = 0; round < 3; ++round) {
    for (const std::string& path : {library, engine}) {
      loaded.push_back(std::make_unique<TGsLibrary>());
      loaded.back()->Load(path);
    }
    loaded.erase(loaded.begin());  // one of each kind unloaded between loads
  }
  // Three rounds load six libraries and unload three, leaving engine, service, engine. Each must
  // still find its own symbol and not the other kind's.
  for (const auto& l : loaded) {
    SCOPED_TRACE(l->Path());
    const bool isEngine = l->Path() == engine;
    EXPECT_EQ(l->Symbol("PTAPIInit") != nullptr, isEngine);
    EXPECT_EQ(l->Symbol("Connect") != nullptr, !isEngine);
  }
}

TEST(ServiceFileKindTest, TheExtensionDecidesWithoutRegardToCase) {
  struct Case {
    const char* name;
    int kind;
  } cases[] = {{"a.gpk", 0}, {"Setup.EXE", 1}, {"m.gtm", 2}, {"a.TMX", 3}, {"t.txt", 4}, {"x.Xlf", 5}, {"b.tbx", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetServiceFileKind(c.name), c.kind);
  }
  // "gpk" has no dot, so it is a bare name and not an extension.
  for (const char* name : {"a.doc", "noextension", "gpk"})
    EXPECT_EQ(MessageOf([&] { GetServiceFileKind(name); }), std::string("Unknown file file: ") + name);
}

TEST(ServiceIniTest, TheStoredFormLeavesOutDefaultsAndKeepsTheRememberedPasswordInTheSecretStore) {
  SetSecretStore(std::make_unique<TMemorySecretStore>());
  TProjectManagerService service("/tmp/pm-test");
  service.Name = u"Local";
  service.UserName = u"anna";
  service.Password = u"hunter2";
  TServiceIni ini;
  // A key the service does not write, put there to show that WriteToIni clears the old section
  // first.
  ini.WriteString(u"pm", u"Stale", u"1");
  service.WriteToIni(ini, u"pm");
  std::string text = ini.SaveToText();
  EXPECT_EQ(text.find("Stale"), std::string::npos) << text;
  EXPECT_EQ(text.find("Address"), std::string::npos) << text;
  EXPECT_EQ(text.find("Password"), std::string::npos) << text;  // not remembered
  EXPECT_EQ(text.find("anna"), std::string::npos) << text;      // scrambled

  service.RememberPassword = true;
  service.Address = u"file:///elsewhere";
  service.WriteToIni(ini, u"pm");
  text = ini.SaveToText();
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
  TServiceIni read;
  read.LoadFromText(text);
  TProjectManagerService back("/tmp/pm-test");
  back.ReadFromIni(read, u"pm");
  // The text does not show the password, so equality here also depends on the secret store set at
  // the top still being in place.
  EXPECT_TRUE(back.IsEqual(service));

  // A section written by the older form: the password scrambled in place.
  read.LoadFromText("[old]\nName=Old\nPassword=" + ScrambleText("pw") + "\nRememberPassword=true\n");
  back.ReadFromIni(read, u"old");
  EXPECT_EQ(back.Password, u"pw");
  EXPECT_EQ(back.Address, back.GetDefaultAddress());
  read.LoadFromText("");
  back.ReadFromIni(read, u"none");
  EXPECT_EQ(back.Name, u"Unknown");
  SetSecretStore(nullptr);
}

}  // namespace
}  // namespace gs::testing
