// The built-in local service, "Project Manager": projects are folders below
// its folder (PM in the user's data folder unless set), a file is stored as
// its name followed by its kind's extension, and a project's data.ini holds
// one section per file with CreationTime, Author and Description. It keeps
// no accounts, so it asks for no user name or password and connects as it
// is. Project and file names that could leave its folder are refused.
#pragma once

#include "exchange/package/service_plugins.h"

namespace gs {

class TProjectManagerService : public TGsService {
  GS_OBJECT(TProjectManagerService)
 public:
  TProjectManagerService();
  // A service over another folder (tests, a second store).
  explicit TProjectManagerService(const std::string& folder);
  ~TProjectManagerService() override;

  void Assign(const TGsObject& source) override;

  // <data folder>/glossant/PM
  static std::string DefaultFolder();
  const std::string& GetFolder() const { return folder_; }
  void SetFolder(const std::string& folder) { folder_ = folder; }
  // The pause of each of the 100 steps of a simulated transfer.
  int StepDelayMs = 20;

  WideString GetName() override;
  WideString GetUrl(int kind) override;
  TGsServiceFeatures GetFeatures() override;
  WideString GetDefaultAddress() override;
  WideString GetDefaultApplicationAddress() override;
  void Connect() override { connected_ = true; }
  bool IsConnected() override { return connected_; }
  void Disconnect() override { connected_ = false; }
  void EnumProjects(std::vector<WideString>& list) override;
  void EnumFiles(const WideString& project, std::vector<TGsServiceFileEntry>& list,
                 TGsServiceFileKinds kinds) override;
  bool GetFileInfo(const WideString& project, const WideString& fileName, TGsServiceFile& info) override;
  bool Upload(const WideString& project, const WideString& fileName, const std::string& localFile, int kind) override;
  // Raises "Could not write PM file %s: %d" when the final copy fails.
  bool Download(const WideString& project, const WideString& fileName, const std::string& localFile) override;

 private:
  std::string ProjectFolder(const WideString& project) const;
  // False when the user cancelled at the progress reporter.
  bool SimulateTransfer() const;

  std::string folder_;
  bool connected_ = false;
};

}  // namespace gs
