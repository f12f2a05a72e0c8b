/*
 * Keeps the member projects of a group as child folder nodes whose file name drives the rest:
 * setting it renames the node after the path relative to the group and moves the output folder to
 * the member's folder. Reading follows the same path through the field table and loads the naming
 * settings afterwards, so stored settings override what the file name set. The group keeps no
 * member list of its own; it counts and finds members by walking its child nodes.
 */
#include "project/targets/project_targets.h"

#include "foundation/object_strings.h"
#include "foundation/xml_document.h"
#include "project/document/document.h"
#include "project/targets/project_target_strings.h"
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
  // Chained to the base's table so inherited fields are kept; static because callers receive a
  // pointer that must outlive the call.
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
  // During construction the virtual call reaches this class's own version, which returns 0; an
  // override counts only once SetDefaults runs from the derived constructor.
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
  // The qualifier is needed: the one-argument member of the same name hides the free function.
  return gs::MakeRelativePath(path, GetDirectory());
}

void TProjectFolder::SetFileName(const std::string& fileName) {
  if (fileName == fileName_) return;
  // Must be stored first, since NameAfterFile and GetDirectory both read it. With the group in
  // /work, /work/app/main.vbp names the node app/main.vbp and sends its output to the app folder,
  // replacing any output folder set before.
  fileName_ = fileName;
  NameAfterFile();
  localizedFile_->OutputDir = GetDirectory();
  Modified();
}

void TProjectFolder::NameAfterFile() {
  const TProjectGroupTarget* group = GetGroupTarget();
  // Outside a group there is no base folder, so the whole path becomes the name; an empty path
  // keeps the old name.
  const std::string name = group ? group->MakeRelativePath(fileName_) : fileName_;
  if (!name.empty()) SetName(Utf8ToWide(name));
}

void TProjectFolder::SetLocalizedFile(const TLocalizedFile& settings) {
  if (localizedFile_->IsEqual(settings)) return;
  // Owner is not copied, so the settings resolve their paths against this member, not the one they
  // came from.
  localizedFile_->Assign(settings);
  Modified();
}

// The member's file, stored relative to the group's folder. Reading it
// renames the node after it and moves the output folder there, before the
// links and child nodes are read.
const TGsFieldTable* TProjectFolder::GetFieldTable() const {
  static const TGsFieldHooks fileName{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& f = static_cast<const TProjectFolder&>(o);
        const TProjectGroupTarget* group = f.GetGroupTarget();
        const std::string stored = group ? group->MakeRelativePath(f.fileName_) : f.fileName_;
        if (!stored.empty()) a.WriteString(u"filename", Utf8ToWide(stored), u"", false);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& f = static_cast<TProjectFolder&>(o);
        std::string stored = NormalizePathSeparators(WideToUtf8(a.ReadString(u"filename")));
        // A missing or empty attribute leaves the present file name, node name and output folder
        // alone.
        if (stored.empty()) return;
        const TProjectGroupTarget* group = f.GetGroupTarget();
        f.SetFileName(group ? group->MakeAbsolutePath(stored) : stored);
      },
      nullptr,
      nullptr,
      nullptr,
      [](TGsObject& o) { static_cast<TProjectFolder&>(o).SetFileName("member/project.vbp"); },
  };
  static const TGsPersistentField fields[] = {GsHookField(u"filename", &fileName)};
  static const TGsFieldTable table{TNode::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TProjectFolder::WriteChildren(TGsXmlFile& file) const {
  TFolder::WriteChildren(file);
  const int preset = GetLocalizedFilePreset();
  if (localizedFile_->IsPreset(preset)) return;
  // Must stay alive until WriteToXml returns, so that the attributes are compared with this
  // member's preset and not the one in force outside.
  TLocalizedFileWriterPresetScope scope(preset);
  localizedFile_->WriteToXml(file);
}

void TProjectFolder::ReadFromTag(TGsXmlTag& tag) {
  TFolder::ReadFromTag(tag);
  // The file names the member, whatever name the element carries.
  if (!fileName_.empty()) NameAfterFile();
  // Has to come last: reading the file name resets the output folder to the member's own, which
  // would wipe out a stored one.
  localizedFile_->LoadFromChildTag(&tag, u"localizedfile");
}

// ---------------------------------------------------------------------------
// TProjectGroupTarget

TProjectGroupTarget::TProjectGroupTarget() = default;
TProjectGroupTarget::~TProjectGroupTarget() = default;

double TProjectGroupTarget::GetLocalizedDate() const {
  const std::string output = GetOutputFileName();
  // Without an output file the date is 0.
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
  // The index counts member folders only, as other children fail the cast before it is
  // decremented. For children A, a plain node and B, GetFolder(1) passes A, skips the node and
  // returns B.
  for (int i = 0; i < GetNodeCount(); ++i)
    if (auto* folder = dynamic_cast<TProjectFolder*>(GetChild(i)); folder && index-- == 0) return folder;
  throw ERangeError(SOutOfArrayRange);
}

TProjectFolder* TProjectGroupTarget::FindFolder(const std::string& fileName) const {
  // Only case is forgiven: the name must otherwise equal the member's stored path, folders and
  // separators included. The first match wins.
  const WideString wanted = Utf8ToWide(fileName);
  for (int i = 0; i < GetNodeCount(); ++i)
    if (auto* folder = dynamic_cast<TProjectFolder*>(GetChild(i));
        folder && WideCompareText(Utf8ToWide(folder->GetFileName()), wanted) == 0)
      return folder;
  return nullptr;
}

}  // namespace gs
