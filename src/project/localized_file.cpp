/*
 * Answers questions about localized file names, codes and presets with fixed values that do not
 * depend on the arguments. The text functions return empty strings, and each preset index leads to
 * the same data. Of the object's methods, only Assign and IsEqual pass work on, to TGsXmlObject;
 * reading, writing and applying a preset leave the object unchanged.
 */
#include "project/localized_file.h"

namespace gs {

const TGsTypeInfo LocalizedFileKindType{
    u"TLocalizedFileKind", TGsTypeInfo::kEnumeration, {u"lfkDirectory", u"lfkBundle", u"lfkExtension"}};
const TGsTypeInfo LocalizedFileCodingType{
    u"TLocalizedFileCoding", TGsTypeInfo::kEnumeration, {u"lfcGlossant", u"lfcIso", u"lfcNet", u"lfcWindows"}};

WideString LocalizedFileKindName(TLocalizedFileKind) { return {}; }
WideString LocalizedFileCodingName(TLocalizedFileCoding) { return {}; }
AnsiString DefaultLocaleSeparator(TLocalizedFileCoding) { return {}; }
AnsiString DefaultCountrySeparator(TLocalizedFileCoding) { return {}; }
// The data is built at the first call and lives until the program ends, so callers may keep the
// reference. Index 0 and index 5 give the same object.
const TLocalizedFileData& LocalizedFilePreset(int) {
  static const TLocalizedFileData data{lfkDirectory, lfcGlossant, "_", "_"};
  return data;
}
int LocalizedFileWriterPreset() { return 0; }
// Entering or leaving a scope has no effect on LocalizedFileWriterPreset, which stays 0 in nested
// scopes too.
TLocalizedFileWriterPresetScope::TLocalizedFileWriterPresetScope(int) : previous_(0) {}
TLocalizedFileWriterPresetScope::~TLocalizedFileWriterPresetScope() = default;

void TLocalizedFile::Assign(const TGsObject& source) { TGsXmlObject::Assign(source); }
bool TLocalizedFile::IsEqual(const TGsObject& other) const { return TGsXmlObject::IsEqual(other); }
void TLocalizedFile::WriteAttributes(TGsXmlAttributes&) const {}
void TLocalizedFile::ReadFromTag(TGsXmlTag&) {}
void TLocalizedFile::ApplyPreset(int) {}
// True for any index, whatever the object holds.
bool TLocalizedFile::IsPreset(int) const { return true; }
std::string TLocalizedFile::GetBaseDirectory() const { return {}; }
std::string TLocalizedFile::GetOutputFileName() const { return {}; }
// Callers get an empty name, whichever file is passed in.
std::string TLocalizedFile::GetFileNameFor(const std::string&, bool) const { return {}; }
std::string TLocalizedFile::GetFileNameForLanguage(const std::string&, const TGsProjectLanguage*, bool) const {
  return {};
}
std::string TLocalizedFile::GetFileNameForKind(const std::string&, const TGsProjectLanguage*, bool,
                                               TLocalizedFileKind) const {
  return {};
}
AnsiString TLocalizedFile::LocaleCode(const TGsProjectLanguage&, TLocalizedFileCoding, const AnsiString&) {
  return {};
}
std::string TLocalizedFile::MakeFileName(const std::string&, const TGsProjectLanguage*, const AnsiString&, bool,
                                         const std::string&, const std::string&, const AnsiString&,
                                         const AnsiString&, TLocalizedFileCoding, TLocalizedFileKind) {
  return {};
}
std::string TLocalizedFile::NameFor(const std::string&, const TGsProjectLanguage*, bool, TLocalizedFileKind) const {
  return {};
}
void CheckOutputInsideProject(const TDocument*, const std::string&) {}

}  // namespace gs
