#include "targets/other/palm/palm_run.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/ascii_text.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "targets/other/palm/palm_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

bool PalmFileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// Keeps the busy cursor up while a run is prepared.
class TPalmBusyCursor {
 public:
  TPalmBusyCursor() { UserInterface().SetBusyCursor(true); }
  ~TPalmBusyCursor() { UserInterface().SetBusyCursor(false); }
  TPalmBusyCursor(const TPalmBusyCursor&) = delete;
  TPalmBusyCursor& operator=(const TPalmBusyCursor&) = delete;
};

}  // namespace

WideString CheckPalmRunOptions(bool useEmulatorFirst, const TPalmEmulator& emulator, const TPalmSimulator& simulator,
                               TPalmTesterMode& sheet) {
  if (useEmulatorFirst) {
    sheet = ptmEmulator;
    if (emulator.Executable.empty()) return LoadResString(SPalmSetEmulator);
    if (!PalmFileExists(emulator.Executable)) return LoadResString(SPalmNoEmulator);
    return {};
  }
  sheet = ptmSimulator;
  if (simulator.Executable.empty()) return LoadResString(SPalmSetSimulator);
  if (!PalmFileExists(simulator.Executable)) return LoadResString(SPalmNoSimulator);
  return {};
}

TPalmTester* ChoosePalmTester(bool targetUsesEmulator, TPalmOptions& options) {
  if (targetUsesEmulator && options.Emulator.Exists()) return &options.Emulator;
  if (options.Simulator.Exists()) return &options.Simulator;
  std::unique_ptr<IPalmRunOptionsDialog> dialog = Dialogs().TryCreate<IPalmRunOptionsDialog>();
  if (!dialog) {
    // No dialog in this program to set one up: say what is missing.
    UserInterface().ShowInformation(LoadResString(targetUsesEmulator ? SPalmSetEmulator : SPalmSetSimulator));
    return nullptr;
  }
  TPalmEmulator emulator(options.Emulator);
  TPalmSimulator simulator(options.Simulator);
  bool useEmulator = options.EmulatorChosen;
  if (!dialog->Execute(emulator, simulator, useEmulator)) return nullptr;
  options.EmulatorChosen = useEmulator;
  options.Emulator.Assign(emulator);
  options.Simulator.Assign(simulator);
  return useEmulator ? static_cast<TPalmTester*>(&options.Emulator) : &options.Simulator;
}

bool RunPalmDatabase(bool targetUsesEmulator, TPalmOptions& options, const std::string& databaseFile,
                     const std::string& applicationFile, const WideString& languageCode) {
  TPalmBusyCursor busy;
  TPalmTester* tester = ChoosePalmTester(targetUsesEmulator, options);
  if (!tester) return false;
  return tester->Run(databaseFile, Utf8ToWide(fs::path(applicationFile).stem().string()), languageCode);
}

// ---------------------------------------------------------------------------
// TPalmTesterFrameModel

void TPalmTesterFrameModel::LoadTester(const TPalmTester& tester) {
  rows_.clear();
  Application = tester.Executable;
  Close = tester.Close;
  for (int i = 0; i < tester.Count(); ++i) rows_.push_back(tester.GetItem(i));
}

void TPalmTesterFrameModel::SaveTester(TPalmTester& tester) const {
  tester.SetDefaults();
  tester.Executable = Application;
  tester.Close = Close;
  for (const TPalmItem& row : rows_) tester.AddFile(row.File, row.Language);
}

void TPalmTesterFrameModel::LoadDefaults() {
  if (mode_ == ptmEmulator) {
    TPalmEmulator fresh;
    fresh.LocateDefaults();
    LoadTester(fresh);
  } else {
    TPalmSimulator fresh;
    fresh.LocateDefaults();
    LoadTester(fresh);
  }
}

std::vector<TPalmItem> TPalmTesterFrameModel::OtherRows(int except) const {
  std::vector<TPalmItem> others;
  for (int i = 0; i < Count(); ++i)
    if (i != except) others.push_back(Row(i));
  return others;
}

bool TPalmTesterFrameModel::Remove(int index, WideString& refusal) {
  if (!EditEnabled(index)) return false;
  if (Count() >= 2 && Row(index).Language.empty()) {
    refusal = LoadResString(mode_ == ptmEmulator ? SPalmKeepDefaultSession : SPalmKeepDefaultRomImage);
    return false;
  }
  rows_.erase(rows_.begin() + index);
  return true;
}

// ---------------------------------------------------------------------------
// TPalmItemDialogModel

WideString TPalmItemDialogModel::FileFilter() const {
  const bool session = mode_ == ptmEmulator;
  return Format(SPalmItemFilter, {LoadResString(session ? SPalmSessionFileKind : SPalmRomImageFileKind),
                                  session ? u"psf" : u"rom"});
}

WideString TPalmItemDialogModel::BrowseTitle() const {
  return LoadResString(mode_ == ptmEmulator ? SPalmSessionBrowseTitle : SPalmRomImageBrowseTitle);
}

int TPalmItemDialogModel::GuessLanguage(const std::string& fileName, const TGsValueList& languages) const {
  const std::string base = fs::path(fileName).stem().string();
  if (mode_ == ptmEmulator) {
    for (int i = 0; i < languages.Count(); ++i)
      if (SameAsciiText(languages.Items[static_cast<std::size_t>(i)].Caption, base)) return i;
    return -1;
  }
  const std::size_t underscore = base.find('_');
  if (underscore == std::string::npos) return -1;
  std::string part = base.substr(underscore + 1);
  if (part == "jpJP") part = "jaJP";
  const bool longer = part.size() > 2;
  if (longer) part = part.substr(0, 2) + "_" + part.substr(2, 2);
  int found = languages.IndexOfValue(part);
  if (found < 0 && longer) found = languages.IndexOfValue(part.substr(0, 2));
  return found;
}

WideString TPalmItemDialogModel::Check(const std::string& fileName, bool defaultMode, const WideString& languageCode,
                                       const WideString& languageName, const std::vector<TPalmItem>& others,
                                       int& field) const {
  const bool session = mode_ == ptmEmulator;
  field = 0;
  if (fileName.empty()) return LoadResString(session ? SPalmNoSessionFile : SPalmNoRomImageFile);
  if (!PalmFileExists(fileName))
    return Format(session ? SPalmMissingSessionFile : SPalmMissingRomImageFile, {fileName});
  if (defaultMode) return {};
  field = 1;
  if (languageCode.empty()) return LoadResString(SPalmSelectLanguage);
  for (const TPalmItem& other : others)
    if (SameAsciiText(other.Language, languageCode))
      return Format(session ? SPalmSessionTaken : SPalmRomImageTaken, {languageName});
  return {};
}

}  // namespace gs
