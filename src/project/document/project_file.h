// The project file (.gpr): the document element with its attributes and
// children, the save with its backup and style sheet, the lock a run holds
// on the project from load to save, the load with its
// progress, the version check and the hand-over of old-format projects to
// the upgrade that the exchange subsystem provides.
#pragma once

namespace gs {

class TDocument;
class TGsXmlTag;

// Builds a document from the root element PROJECT of an old-format project
// file, when one is installed (SetProjectUpgrader); with none installed such a
// project fails to load with a message saying so.
class IProjectUpgrader {
 public:
  virtual ~IProjectUpgrader() = default;
  virtual void Upgrade(TDocument& document, TGsXmlTag& root) = 0;
};

// How long a load or save waits for another run that holds the project's
// lock (a lock file ".<name>.lock" beside it) before it fails; 10 seconds.
int ProjectLockTimeout();
void SetProjectLockTimeout(int milliseconds);

IProjectUpgrader* ProjectUpgrader();
// The caller keeps ownership (nullptr removes it).
void SetProjectUpgrader(IProjectUpgrader* upgrader);

}  // namespace gs
