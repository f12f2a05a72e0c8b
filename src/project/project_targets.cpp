#include "project/project_targets.h"

#include "foundation/object_strings.h"
#include "foundation/xml_document.h"
#include "project/document.h"
#include "project/project_target_strings.h"
#include "platform/paths.h"
#include "platform/resource_string.h"
#include "platform/unicode.h"

namespace gs {

// ---------------------------------------------------------------------------
// TProjectTarget

TProjectTarget::TProjectTarget() = default;
TProjectTarget::~TProjectTarget() = default;

const TGsFieldTable* TProjectTarget::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsField(u"initializationfunction", &TProjectTarget::initializationFunction_),
  };
  static const TGsFieldTable table{TExcludeTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

WideString TProjectTarget::GetFilesLabel() const { return LoadResString(SProjectTargetFilesLabel); }

void TProjectTarget::SetInitializationFunction(const WideString& name) {
  if (name == initializationFunction_) return;
  initializationFunction_ = name;
  Modified();
}

// ---------------------------------------------------------------------------
// TProjectFolder

TProjectFolder::TProjectFolder() : localizedFile_(std::make_unique<TLocalizedFile>()) {
  localizedFile_->Owner = this;
  localizedFile_->ApplyPreset(GetLocalizedFilePreset());
}

TProjectFolder::~TProjectFolder() { FreeLinks(); }

void TProjectFolder::SetDefaults() {
  TFolder::SetDefaults();
  localizedFile_->ApplyPreset(GetLocalizedFilePreset());
}

std::string TProjectFolder::GetDirectory() const { return PathFolderAnySeparator(fileName_); }

TProjectGroupTarget* TProjectFolder::GetGroupTarget() const {
  return dynamic_cast<TProjectGroupTarget*>(GetTarget());
}

std::string TProjectFolder::MakeRelativePath(const std::string& path) const {
  return gs::MakeRelativePath(path, GetDirectory());
}

void TProjectFolder::SetFileName(const std::string& fileName) {
  if (fileName == fileName_) return;
  fileName_ = fileName;
  const TProjectGroupTarget* group = GetGroupTarget();
  const std::string name = group ? group->MakeRelativePath(fileName) : fileName;
  if (!name.empty()) SetName(Utf8ToWide(name));
  localizedFile_->OutputDir = GetDirectory();
  Modified();
}

void TProjectFolder::SetLocalizedFile(const TLocalizedFile& settings) {
  if (localizedFile_->IsEqual(settings)) return;
  localizedFile_->Assign(settings);
  Modified();
}

void TProjectFolder::WriteAttributes(TGsXmlAttributes& attributes) const {
  TFolder::WriteAttributes(attributes);
  const TProjectGroupTarget* group = GetGroupTarget();
  const std::string stored = group ? group->MakeRelativePath(fileName_) : fileName_;
  if (!stored.empty()) attributes.WriteString(u"filename", Utf8ToWide(stored), u"", false);
}

void TProjectFolder::WriteChildren(TGsXmlFile& file) const {
  TFolder::WriteChildren(file);
  const int preset = GetLocalizedFilePreset();
  if (localizedFile_->IsPreset(preset)) return;
  TLocalizedFileWriterPresetScope scope(preset);
  localizedFile_->WriteToXml(file);
}

void TProjectFolder::ReadFromTag(TGsXmlTag& tag) {
  TFolder::ReadFromTag(tag);
  std::string stored = NormalizePathSeparators(WideToUtf8(tag.Attributes.ReadString(u"filename")));
  if (!stored.empty()) {
    const TProjectGroupTarget* group = GetGroupTarget();
    SetFileName(group ? group->MakeAbsolutePath(stored) : stored);
  }
  localizedFile_->LoadFromChildTag(&tag, u"localizedfile");
}

// ---------------------------------------------------------------------------
// TProjectGroupTarget

TProjectGroupTarget::TProjectGroupTarget() = default;
TProjectGroupTarget::~TProjectGroupTarget() = default;

double TProjectGroupTarget::GetLocalizedDate() const {
  const std::string output = GetOutputFileName();
  return output.empty() ? 0 : GetFileDateTime(output, true);
}

WideString TProjectGroupTarget::GetOriginalName() const { return Utf8ToWide(MakeRelativePath(GetFileName())); }

int TProjectGroupTarget::GetFolderCount() const {
  int count = 0;
  for (int i = 0; i < GetNodeCount(); ++i)
    if (dynamic_cast<TProjectFolder*>(GetChild(i))) ++count;
  return count;
}

TProjectFolder* TProjectGroupTarget::GetFolder(int index) const {
  for (int i = 0; i < GetNodeCount(); ++i)
    if (auto* folder = dynamic_cast<TProjectFolder*>(GetChild(i)); folder && index-- == 0) return folder;
  throw ERangeError(SOutOfArrayRange);
}

TProjectFolder* TProjectGroupTarget::FindFolder(const std::string& fileName) const {
  const WideString wanted = Utf8ToWide(fileName);
  for (int i = 0; i < GetNodeCount(); ++i)
    if (auto* folder = dynamic_cast<TProjectFolder*>(GetChild(i));
        folder && WideCompareText(Utf8ToWide(folder->GetFileName()), wanted) == 0)
      return folder;
  return nullptr;
}

}  // namespace gs
