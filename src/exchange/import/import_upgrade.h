// The upgrade of version-5.1 projects (root element PROJECT): the languages
// are added, each old target element becomes a target of a current kind
// where one exists (the others are reported or refused), the new targets
// are scanned and the old rows' translations are merged in by context and
// native text.
#pragma once

#include <string>

#include "exchange/import/import_workers.h"
#include "platform/exception.h"

namespace gs {

class TGsXmlTag;

// An old project that holds only kinds this version cannot localize with
// its components.
class EMigrationException : public Exception {
 public:
  using Exception::Exception;
};

// An upgrade that cannot be done, with the help topic that explains why.
class EUpgradeException : public Exception {
 public:
  EUpgradeException(const WideString& message, std::string helpTopic)
      : Exception(message), HelpTopic(std::move(helpTopic)) {}
  std::string HelpTopic;
};

class TGpr51Reader : public TDocumentWorker {
 public:
  // True when the upgrade completed.
  bool Run() override;

  TGsXmlTag* Root = nullptr;
  // The lines of the upgrade report ("- text", joined by CR LF).
  AnsiString Report;
  // The console completes and shows no report.
  bool ShowReport = true;

 private:
  void AddReport(const WideString& text);
  void CreateTarget(TGsXmlTag& element);
  std::string FileOf(TGsXmlTag& element, const char16_t* child) const;
  void Unsupported(WideString& list, const ResourceString& kind, const ResourceString& warning);

  WideString notYet_, components_, noLonger_;
};

// Upgrades the document from the old root; the task's summary mode is on
// again afterwards.
bool UpgradeProject(TDocument& document, TGsXmlTag& root, bool showReport = true);

// Installs the upgrade as the project loader's upgrader of old-format
// projects (once; the console's upgrade shows no report).
void InstallProjectUpgrader();

// The makers' old runtime dictionary components, which form readers warn
// about.
bool IsOldDictionaryComponent(const std::string& className);

}  // namespace gs
