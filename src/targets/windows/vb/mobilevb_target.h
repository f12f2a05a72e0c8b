// MobileVB projects: Visual Basic projects for handheld devices (Palm OS,
// Pocket PC, Symbian). Beside the project (.vbp with an "AppForge Global"
// section) the development tool keeps compiled forms (.rpp, big-endian
// binary) and a string file (.rsp). A scan reads forms and strings into
// form models and rows; a build writes copies of them for the language and
// runs the MobileVB compiler (an argument vector, never a shell) to compile
// and link the localized application.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formmodel/graph/form_model.h"
#include "formmodel/graph/menu_model.h"
#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "project/model/nodes.h"
#include "project/targets/project_targets.h"

namespace gs {

enum TMobileVbFamily : std::uint8_t { mfPalm = 0, mfPocketPc = 1, mfSymbian = 2 };

struct TMobileVbDevice {
  const char* Id;
  const ResourceString* DisplayName;
  TMobileVbFamily Family;
  std::vector<const char*> Cpus;
  const char* DefaultCpu;
};
// Rows in their order; row 0 is the unknown device.
const std::vector<TMobileVbDevice>& MobileVbDevices();

struct TMobileVbControlKind {
  const char* Name;
  const char* ClassGuid;
  const char* ModelClass;
};
// The forty control kinds of MobileVB forms.
const std::vector<TMobileVbControlKind>& MobileVbControlKinds();
// The kind of a class GUID (exact text); -1 for none.
int FindMobileVbControlKind(const std::string& guid);

class TMobileVbNode : public TCustomNode {
 public:
  AnsiString GetXliffDataType() const override { return "mobilevb"; }
};

class TMobileVbFolder : public TFolder {
  GS_OBJECT(TMobileVbFolder)
 public:
  WideString GetFolderCaption() const override;
};

class TMobileVbMenuNode : public TMobileVbNode {
  GS_OBJECT(TMobileVbMenuNode)
 public:
  TMobileVbMenuNode();
  ~TMobileVbMenuNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return menu_.get(); }
  TRadMainMenu& Menu() const { return *menu_; }

 private:
  std::unique_ptr<TRadMainMenu> menu_;
};

// One form file (.rpp).
class TMobileVbFormNode : public TMobileVbNode {
  GS_OBJECT(TMobileVbFormNode)
 public:
  TMobileVbFormNode();
  ~TMobileVbFormNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return form_.get(); }

  // The name of the form of a file: "Proj.0.rpp" gives "Form1",
  // "Proj.Main.rpp" gives "Main".
  static WideString FormNameOf(const std::string& fileName);
  // Scans the file, or writes its localized copy while building.
  void ProcessFile(const std::string& fileName, bool build);
  // The same over bytes in memory; the localized bytes when building.
  std::vector<std::uint8_t> ProcessBytes(ByteSpan data, const std::string& source, bool build);

  TRadForm& Form() const { return *form_; }

 private:
  std::unique_ptr<TRadForm> form_;
};

// The string file (.rsp).
class TMobileVbStringNode : public TMobileVbNode {
  GS_OBJECT(TMobileVbStringNode)
 public:
  TMobileVbStringNode();
  const TBitmap* GetBitmap() const override;
  void ProcessFile(const std::string& fileName, bool build);
  // The strings of the bytes become rows; building gives the localized bytes.
  std::vector<std::uint8_t> ProcessBytes(ByteSpan data, const std::string& source, bool build);
};

class TMobileVbTarget : public TProjectTarget {
  GS_OBJECT(TMobileVbTarget)
 public:
  // Device row 1 (Palm OS).
  TMobileVbTarget();
  // The first device of the family.
  explicit TMobileVbTarget(TMobileVbFamily family);
  ~TMobileVbTarget() override;

  // "device", "cpu" (default: the device's default CPU) and "scanimages".
  const TGsFieldTable* GetFieldTable() const override;
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  std::uint16_t GetFileCategories() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  void FileNameAssigned() override;
  bool ScanImages() const override { return scanImages_; }
  bool Prepare(bool build, int& subSteps) override;
  // A Palm tester of the options and the localized ".prc" exist.
  bool CanRunLocalized() const override;
  // Palm only: the localized ".prc" in the emulator or the simulator.
  void RunLocalized() override;
  void Process(bool build) override;

  static bool IsMobileVbProject(const std::string& fileName);
  // "TargetDevice" of the "AppForge Global" section; empty when none.
  static std::string ReadTargetDevice(const std::string& fileName);
  // Palm: the localized project name with ".prc"; others: empty.
  std::string GetPrcFileName() const;

  const std::string& GetDeviceId() const { return deviceId_; }
  void SetDeviceId(const std::string& id);
  const std::string& GetCpu() const { return cpu_; }
  void SetCpu(const std::string& cpu);
  // Marks the project modified when the value changes.
  void SetScanImages(bool scan);
  // The row whose id equals the device id ignoring case; 0 when none does.
  int GetDeviceRow() const;
  TMobileVbFamily GetFamily() const;

 private:
  void CompileAndLink();
  // Runs the compiler; false (logged) when it failed.
  bool RunCompiler(const std::string& compiler, const std::vector<std::string>& arguments,
                   const ResourceString& failure);
  // Saves the compiler's bundle description with the localized names of
  // its outputs and sources; the name it was saved as.
  std::string LocalizeBundle(const std::string& hsx);

  std::string deviceId_;
  std::string cpu_;
  bool scanImages_ = true;
};

void RegisterMobileVbTarget();

}  // namespace gs
