#include "project/file_targets.h"

namespace gs {

TStorageTarget::TStorageTarget() = default;
TStorageTarget::~TStorageTarget() = default;
void TStorageTarget::Assign(const TGsObject& source) { TRadTarget::Assign(source); }
void TStorageTarget::WriteAttributes(TGsXmlAttributes& a) const { TRadTarget::WriteAttributes(a); }
void TStorageTarget::ReadFromTag(TGsXmlTag& tag) { TRadTarget::ReadFromTag(tag); }
void TStorageTarget::EndScan() { TRadTarget::EndScan(); }
WideString TStorageTarget::GetCaption() const { return TRadTarget::GetCaption(); }
bool TStorageTarget::HasSameSettings(const TNode& other) const { return TRadTarget::HasSameSettings(other); }
std::string TStorageTarget::GetDefaultProjectFileName() const { return {}; }
void TStorageTarget::UpdateNameFromFile() {}
std::unique_ptr<TStorageTarget> TStorageTarget::CreateForFile(const std::string&) const { return nullptr; }
void TStorageTarget::SetFileName(const std::string& fileName) { fileName_ = fileName; }
std::string TStorageTarget::GetDirectory() const { return {}; }
std::string TStorageTarget::MakeRelativePath(const std::string& path) const { return path; }
std::string TStorageTarget::MakeAbsolutePath(const std::string& path) const { return path; }

TFileTarget::TFileTarget() : localizedFile_(std::make_unique<TLocalizedFile>()) { localizedFile_->Owner = this; }
TFileTarget::~TFileTarget() = default;
void TFileTarget::Assign(const TGsObject& source) { TStorageTarget::Assign(source); }
void TFileTarget::SetDefaults() {}
void TFileTarget::WriteAttributes(TGsXmlAttributes& a) const { TStorageTarget::WriteAttributes(a); }
void TFileTarget::WriteChildren(TGsXmlFile& file) const { TStorageTarget::WriteChildren(file); }
void TFileTarget::ReadFromTag(TGsXmlTag& tag) { TStorageTarget::ReadFromTag(tag); }
bool TFileTarget::HasSameSettings(const TNode& other) const { return TStorageTarget::HasSameSettings(other); }
WideString TFileTarget::GetTaskCaption() const { return {}; }
bool TFileTarget::CanRunOriginal() const { return false; }
bool TFileTarget::CanRunLocalized() const { return false; }
double TFileTarget::GetLocalizedDate() const { return 0; }
WideString TFileTarget::GetOriginalName() const { return {}; }
void TFileTarget::RunOriginal() {}
void TFileTarget::RunLocalized() {}
void TFileTarget::FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>&) {}
void TFileTarget::ListFiles(std::vector<std::string>&) const {}
std::string TFileTarget::GetOutputFileName() const { return {}; }
void TFileTarget::FindLocalizedFiles(const TGsProjectLanguages&, std::vector<std::pair<int, std::string>>&) const {}
bool TFileTarget::CopyFile(const std::string&, const std::string&) const { return false; }
void TFileTarget::SetCommentTags(const WideString& tags) { commentTags_ = tags; }
void TFileTarget::SetExcludeTags(const WideString& tags) { excludeTags_ = tags; }
int TFileTarget::CommentTagCount() const { return TagCount(commentTags_); }
WideString TFileTarget::GetCommentTag(int index) const { return GetTag(commentTags_, index); }
int TFileTarget::ExcludeTagCount() const { return TagCount(excludeTags_); }
WideString TFileTarget::GetExcludeTag(int index) const { return GetTag(excludeTags_, index); }
void TFileTarget::SetLocalizedFile(const TLocalizedFile& settings) { localizedFile_->Assign(settings); }
bool TFileTarget::IsBuilding() const { return false; }
void TFileTarget::WriteLocalizedFile(TGsXmlFile&) const {}

TExcludeTarget::TExcludeTarget() = default;
TExcludeTarget::~TExcludeTarget() = default;
void TExcludeTarget::WriteChildren(TGsXmlFile& file) const { TFileTarget::WriteChildren(file); }
void TExcludeTarget::ReadFromTag(TGsXmlTag& tag) { TFileTarget::ReadFromTag(tag); }
void TExcludeTarget::SetExcludedFiles(const std::vector<std::string>& masks) { excludedFiles_ = masks; }
bool TExcludeTarget::IsExcluded(const std::string&) const { return false; }

TFilesTarget::TFilesTarget() = default;
TFilesTarget::~TFilesTarget() = default;
void TFilesTarget::WriteAttributes(TGsXmlAttributes& a) const { TExcludeTarget::WriteAttributes(a); }
void TFilesTarget::ReadFromTag(TGsXmlTag& tag) { TExcludeTarget::ReadFromTag(tag); }
void TFilesTarget::Process(bool) {}
bool TFilesTarget::CountWork(bool, int& count) {
  count = 0;
  return true;
}
void TFilesTarget::CountFile(const std::string&, bool) { workCount_ += 100; }
void TFilesTarget::ProcessFile(const std::string& fileName, bool) { SetCurrentFile(fileName); }
void TFilesTarget::SetSubdirs(bool subdirs) { subdirs_ = subdirs; }
std::string TFilesTarget::FindFirstFile() { return {}; }
bool TFilesTarget::Walk(const std::string&, const std::string&, const std::function<bool(const std::string&)>&) {
  return false;
}

}  // namespace gs
