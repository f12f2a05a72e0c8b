/*
 * Works out where the localized copy of a file goes, and loads and stores the settings that decide
 * it. A name is made in two steps: LocaleCode turns a language into a code in the chosen coding,
 * and MakeFileName puts that code into a folder name, the file name or the extension. For an
 * exchanged document NameFor also checks that the result stays inside the project folder before a
 * folder is created. The field hooks compare with the preset in writerPreset when they write, so
 * that variable must be set around a save through TLocalizedFileWriterPresetScope.
 */
#include "project/targets/localized_file.h"

#include <filesystem>
#include <system_error>

#include "foundation/file_utils.h"
#include "foundation/language_tables.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/targets/file_target_strings.h"

namespace gs {

const TGsTypeInfo LocalizedFileKindType{
    u"TLocalizedFileKind", TGsTypeInfo::kEnumeration, {u"lfkDirectory", u"lfkBundle", u"lfkExtension"}};
const TGsTypeInfo LocalizedFileCodingType{
    u"TLocalizedFileCoding", TGsTypeInfo::kEnumeration, {u"lfcGlossant", u"lfcIso", u"lfcNet", u"lfcWindows"}};

namespace {

struct TCodingSeparators {
  const char* Locale;
  const char* Country;
};
// One row for each coding, looked up by the enum value, so the rows must keep the enum's order.
constexpr TCodingSeparators kCodingSeparators[kLocalizedFileCodingCount] = {
    {"_", "_"}, {"_", "_"}, {".", "-"}, {"", ""}};

// Callers name a preset by its index, so the order matters; entry 0 is also the fallback of the
// writer scope. A preset may differ from its coding's own separators: the lfcIso one joins the
// country with "-", where the coding's default is "_".
constexpr TLocalizedFileData kPresets[kLocalizedFilePresetCount] = {
    {lfkDirectory, lfcGlossant, "_", "_"}, {lfkBundle, lfcGlossant, "_", "_"}, {lfkDirectory, lfcNet, ".", "-"},
    {lfkBundle, lfcNet, ".", "-"},         {lfkBundle, lfcIso, "_", "-"},      {lfkExtension, lfcWindows, "", ""}};

// Shared by the whole process and changed only by TLocalizedFileWriterPresetScope. The write hooks
// pass this preset's values as the defaults.
int writerPreset = 0;

TLocalizedFileCoding ValidCoding(TLocalizedFileCoding coding) {
  // A value past the last coding falls back to lfcGlossant, which keeps the lookup in
  // kCodingSeparators in range.
  return coding < kLocalizedFileCodingCount ? coding : lfcGlossant;
}


// A locale part may not step out of the folder it is put in.
void CheckLocalePart(const AnsiString& code) {
  // Single dots stay allowed, since LocaleCode puts one before a script code; only two in a row or
  // a slash of either kind are refused.
  if (code.find('/') != AnsiString::npos || code.find('\\') != AnsiString::npos ||
      code.find("..") != AnsiString::npos)
    throw ELocalizedFileError(Format(SLocaleCodeNotFileName, {Utf8ToWide(code)}));
}

// The path with '.' and '..' resolved and, as far as it exists, links
// followed, so that a link inside the project cannot lead out of it.
std::filesystem::path ResolvedPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  // When the file system cannot resolve the path, '.' and '..' are still removed by text alone,
  // and no exception leaves this function.
  if (ec) p = std::filesystem::path(path).lexically_normal();
  return p;
}

}  // namespace

WideString LocalizedFileKindName(TLocalizedFileKind kind) {
  switch (kind) {
    case lfkBundle: return LoadResString(SLocalizedFileKindBundle);
    case lfkExtension: return LoadResString(SLocalizedFileKindExtension);
    // A value outside the enum is shown under the directory name as well.
    default: return LoadResString(SLocalizedFileKindDirectory);
  }
}

WideString LocalizedFileCodingName(TLocalizedFileCoding coding) {
  switch (coding) {
    case lfcIso: return LoadResString(SLocalizedFileCodingIso);
    case lfcNet: return LoadResString(SLocalizedFileCodingNet);
    case lfcWindows: return LoadResString(SLocalizedFileCodingWindows);
    default: return LoadResString(SLocalizedFileCodingGlossant);
  }
}

AnsiString DefaultLocaleSeparator(TLocalizedFileCoding coding) { return kCodingSeparators[ValidCoding(coding)].Locale; }
AnsiString DefaultCountrySeparator(TLocalizedFileCoding coding) {
  return kCodingSeparators[ValidCoding(coding)].Country;
}

const TLocalizedFileData& LocalizedFilePreset(int index) {
  // An index out of range throws here, whereas the writer scope quietly takes preset 0. The
  // returned reference points into a constant table and stays valid.
  if (index < 0 || index >= kLocalizedFilePresetCount) throw Exception(Format(SLocalizedFilePresetRange, {index}));
  return kPresets[index];
}

int LocalizedFileWriterPreset() { return writerPreset; }

// Remembers the preset that was active, so scopes can be nested as long as they end in reverse
// order.
TLocalizedFileWriterPresetScope::TLocalizedFileWriterPresetScope(int index) : previous_(writerPreset) {
  writerPreset = (index >= 0 && index < kLocalizedFilePresetCount) ? index : 0;
}
TLocalizedFileWriterPresetScope::~TLocalizedFileWriterPresetScope() { writerPreset = previous_; }

// ---------------------------------------------------------------------------

std::string TLocalizedFile::EffectiveOutputDir() const {
  // The trailing slash goes, so that "/app/out/" and "/app/out" compare as equal in the outputDir
  // hook.
  return RemoveBackslash(OutputDir.empty() ? GetBaseDirectory() : OutputDir);
}

const TGsFieldTable* TLocalizedFile::GetFieldTable() const {
  using T = TLocalizedFile;
  // The hooks, the field list and the table are static because the table refers to them by pointer
  // and is handed out to callers.
  static const TGsFieldHooks outputDir{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& f = static_cast<const T&>(o);
        // Stored relative to the owner's folder, so the setting still fits when the project is
        // moved as a whole. An empty folder is written as an empty text, not as a path.
        std::string relative = f.OutputDir.empty() ? std::string() : ::gs::MakeRelativePath(f.OutputDir, f.GetBaseDirectory());
        a.WriteString(u"outputdir", Utf8ToWide(relative));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& f = static_cast<T&>(o);
        // An absent attribute clears the folder, while a present one is made absolute against the
        // owner's folder, so GetBaseDirectory must already give the right answer when this runs.
        if (a.Find(u"outputdir")) {
          std::string dir = NormalizePathSeparators(WideToUtf8(a.ReadString(u"outputdir")));
          f.OutputDir = RemoveBackslash(::gs::MakeAbsolutePath(dir, f.GetBaseDirectory(), true));
        } else {
          f.OutputDir.clear();
        }
      },
      GsCopyMember<&T::OutputDir>,
      // An empty folder stands for the owner's folder, which is what reading
      // a project puts there: a target and its reloaded copy name the same
      // files.
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const T&>(a).EffectiveOutputDir() == static_cast<const T&>(b).EffectiveOutputDir();
      },
      [](TGsObject& o) { static_cast<T&>(o).OutputDir.clear(); },
      [](TGsObject& o) { static_cast<T&>(o).OutputDir = "/elsewhere/out"; },
  };
  static const TGsFieldHooks kind{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteEnum(u"kind", static_cast<const T&>(o).Kind, &LocalizedFileKindType,
                    LocalizedFilePreset(writerPreset).Kind);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& f = static_cast<T&>(o);
        // Without the attribute the field keeps its present value. The writer compared with a
        // preset, so a reader has to start from that same preset to get the same kind back.
        f.Kind = static_cast<TLocalizedFileKind>(a.ReadEnum(u"kind", f.Kind, &LocalizedFileKindType));
      },
      GsCopyMember<&T::Kind>,
      GsEqualMember<&T::Kind>,
      nullptr,
      [](TGsObject& o) { static_cast<T&>(o).Kind = lfkExtension; },
  };
  static const TGsFieldHooks coding{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteEnum(u"coding", static_cast<const T&>(o).Coding, &LocalizedFileCodingType,
                    LocalizedFilePreset(writerPreset).Coding);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& f = static_cast<T&>(o);
        f.Coding = static_cast<TLocalizedFileCoding>(a.ReadEnum(u"coding", f.Coding, &LocalizedFileCodingType));
      },
      GsCopyMember<&T::Coding>,
      GsEqualMember<&T::Coding>,
      nullptr,
      [](TGsObject& o) { static_cast<T&>(o).Coding = lfcWindows; },
  };
  // A reader fills an absent separator from the coding's default, so a
  // separator is also written when it differs from that default (else a
  // value equal to the preset's but not to the coding's would change on
  // reload).
  static const TGsFieldHooks localeSeparator{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& f = static_cast<const T&>(o);
        a.WriteString(u"localeseparator", Utf8ToWide(f.LocaleSeparator),
                      Utf8ToWide(LocalizedFilePreset(writerPreset).LocaleSeparator),
                      f.LocaleSeparator == DefaultLocaleSeparator(f.Coding));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& f = static_cast<T&>(o);
        // Find separates an absent attribute from an empty one. An empty separator is kept as it
        // is, and MakeFileName later puts the coding's default in its place.
        f.LocaleSeparator = a.Find(u"localeseparator") ? WideToUtf8(a.ReadString(u"localeseparator"))
                                                       : DefaultLocaleSeparator(f.Coding);
      },
      GsCopyMember<&T::LocaleSeparator>,
      GsEqualMember<&T::LocaleSeparator>,
      nullptr,
      [](TGsObject& o) { static_cast<T&>(o).LocaleSeparator = "~"; },
  };
  static const TGsFieldHooks countrySeparator{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& f = static_cast<const T&>(o);
        // Take lfcIso with "-" while the writer preset is the lfcIso one: "-" equals the preset's
        // value but not the coding's default "_", so it is written. Left out, it would come back
        // as "_".
        a.WriteString(u"countryseparator", Utf8ToWide(f.CountrySeparator),
                      Utf8ToWide(LocalizedFilePreset(writerPreset).CountrySeparator),
                      f.CountrySeparator == DefaultCountrySeparator(f.Coding));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& f = static_cast<T&>(o);
        f.CountrySeparator = a.Find(u"countryseparator") ? WideToUtf8(a.ReadString(u"countryseparator"))
                                                         : DefaultCountrySeparator(f.Coding);
      },
      GsCopyMember<&T::CountrySeparator>,
      GsEqualMember<&T::CountrySeparator>,
      nullptr,
      [](TGsObject& o) { static_cast<T&>(o).CountrySeparator = "+"; },
  };
  // coding stands before the two separators because their read hooks take a missing value from
  // f.Coding.
  static const TGsPersistentField fields[] = {
      GsHookField(u"outputdir", &outputDir),   GsHookField(u"kind", &kind),
      GsHookField(u"coding", &coding),         GsHookField(u"localeseparator", &localeSeparator),
      GsHookField(u"countryseparator", &countrySeparator),
  };
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

// OutputDir is left alone, so after this call IsPreset can still be false when the output goes to
// another folder.
void TLocalizedFile::ApplyPreset(int index) {
  const TLocalizedFileData& preset = LocalizedFilePreset(index);
  Kind = preset.Kind;
  Coding = preset.Coding;
  LocaleSeparator = preset.LocaleSeparator;
  CountrySeparator = preset.CountrySeparator;
}

bool TLocalizedFile::IsPreset(int index) const {
  const TLocalizedFileData& preset = LocalizedFilePreset(index);
  if (Kind != preset.Kind || Coding != preset.Coding || LocaleSeparator != preset.LocaleSeparator ||
      CountrySeparator != preset.CountrySeparator)
    return false;
  // A preset says nothing about the folder, so only output to the owner's own folder counts as
  // matching.
  return OutputDir.empty() || RemoveBackslash(OutputDir) == RemoveBackslash(GetBaseDirectory());
}

std::string TLocalizedFile::GetBaseDirectory() const { return Owner ? Owner->GetLocalizedBaseDirectory() : std::string(); }

std::string TLocalizedFile::GetOutputFileName() const {
  if (!Owner) return {};
  // Passes false so that merely asking for the name creates no folder.
  return GetFileNameFor(Owner->GetLocalizedSourceFile(), false);
}

std::string TLocalizedFile::GetFileNameFor(const std::string& fileName, bool createDir) const {
  TDocument* document = OwnerDocument();
  // Without a document there is no current language; the null makes MakeFileName use the name
  // "all".
  return NameFor(fileName, document ? document->GetCurrentLanguage() : nullptr, createDir, Kind);
}

std::string TLocalizedFile::GetFileNameForLanguage(const std::string& fileName, const TGsProjectLanguage* language,
                                                   bool createDir) const {
  return NameFor(fileName, language, createDir, Kind);
}

std::string TLocalizedFile::GetFileNameForKind(const std::string& fileName, const TGsProjectLanguage* language,
                                               bool createDir, TLocalizedFileKind kind) const {
  return NameFor(fileName, language, createDir, kind);
}

// The public name functions all end here. For an exchanged document the name is first built
// without creating anything and checked, and it is built a second time only if the folder is
// wanted. Other documents go straight to the last call.
std::string TLocalizedFile::NameFor(const std::string& fileName, const TGsProjectLanguage* language, bool createDir,
                                    TLocalizedFileKind kind) const {
  TDocument* document = OwnerDocument();
  // The check comes first so that a refused name creates no folder either.
  if (document && document->IsExchanged()) {
    std::string name = MakeFileName(fileName, language, "all", false, OutputDir, GetBaseDirectory(),
                                    CountrySeparator, LocaleSeparator, Coding, kind);
    CheckOutputInsideProject(document, name);
    if (!createDir) return name;
  }
  return MakeFileName(fileName, language, "all", createDir, OutputDir, GetBaseDirectory(), CountrySeparator,
                      LocaleSeparator, Coding, kind);
}

AnsiString TLocalizedFile::LocaleCode(const TGsProjectLanguage& language, TLocalizedFileCoding coding,
                                      const AnsiString& countrySeparator) {
  const AnsiString l = language.GetLanguageCode();
  const AnsiString c = language.GetCountryCode();
  const AnsiString v = language.GetVariant();
  const TGsScriptIndex s = language.GetScript();
  // An empty separator means the coding's default, so a code never runs language and country
  // together by accident of an unset field; lfcWindows does not use it.
  const AnsiString sep = countrySeparator.empty() ? DefaultCountrySeparator(coding) : countrySeparator;
  AnsiString code;
  switch (coding) {
    case lfcIso:
      // Language and country only: "de" and "AT" with "_" give "de_AT". Variant and script are
      // dropped.
      code = l;
      if (!c.empty()) code += sep + c;
      break;
    case lfcNet: {
      // Stays true while the code still lacks its country, which is then added after the branches.
      // A branch that writes the whole code clears it, or the country would appear twice.
      bool countryRule = true;
      // Chinese without a country is told apart by script, as "zh-CHT" or "zh-CHS" with the
      // separator "-". With a country it takes the plain path, for example "zh-TW".
      if (l == "zh" && c.empty()) {
        code = "zh" + sep + (s == kScriptChineseTraditional ? "CHT" : "CHS");
        countryRule = false;
      } else if (l == "no") {
        // With "-", the variant NYNORSK gives "nn-NO" whatever the country. Otherwise country NO
        // gives "nb" here and "nb-NO" after the country rule, and no country gives just "no".
        if (v == "NYNORSK") {
          code = "nn" + sep + "NO";
          countryRule = false;
        } else {
          code = c == "NO" ? "nb" : "no";
        }
      } else if (l == "az" || l == "uz") {
        const AnsiString country = l == "az" ? "AZ" : "UZ";
        // Cyrillic always names the home country, so "az" becomes "az-AZ-Cyrl" even when no
        // country is set. Other scripts get "az-AZ-Latn" only with country AZ, and plain "az"
        // without a country.
        if (s == kScriptCyrillic) {
          code = l + sep + country + "-Cyrl";
          countryRule = false;
        } else if (c == country) {
          code = l + sep + country + "-Latn";
          countryRule = false;
        } else {
          code = l;
        }
      } else if (l == "sh") {
        // Written under "sr" for Cyrillic script or country YU, giving "sr-SP-Cyrl" or
        // "sr-SP-Latn" with "-". Anything else goes under "hr", so country HR ends as "hr-HR".
        if (s == kScriptCyrillic) {
          code = "sr" + sep + "SP-Cyrl";
          countryRule = false;
        } else if (c == "YU") {
          code = "sr" + sep + "SP-Latn";
          countryRule = false;
        } else {
          code = "hr";
        }
      } else {
        code = l;
      }
      if (countryRule && !c.empty()) code += sep + c;
      break;
    }
    case lfcWindows: {
      WideString abbreviation;
      if (GetPlatformLocaleInfo(language.GetLocaleId(), liAbbreviatedLanguageName, abbreviation))
        code = WideToUtf8(abbreviation);
      // The last letter stands for the region, so without a country "DEU" is cut to "DE". Chinese
      // keeps it, because there it separates CHS from CHT. The test for empty matters when the
      // lookup above has failed, as pop_back needs a character.
      if (c.empty() && l != "zh" && !code.empty()) code.pop_back();
      break;
    }
    default: {
      code = l;
      if (!c.empty()) code += sep + c;
      // The program's own code keeps the variant, so that two variants of
      // one locale do not share their outputs.
      if (!v.empty()) code += sep + v;
      // The script is added only when it differs from the one the code already implies, so
      // ordinary locales keep short names.
      if (s != kScriptDefault && s != DefaultScriptOfCode(JoinLocaleCode(l, c, v, "_")))
        code += "." + GetScriptData(s).Code;
      break;
    }
  }
  // Checked once complete, because the separator and the variant are part of the code and could
  // bring in a slash too.
  CheckLocalePart(code);
  return code;
}

// For "/app/res/main.txt" with base "/app", output folder "/out" and code "de", the directory kind
// gives "/out/res/de/main.txt", the bundle kind with "_" gives "/out/res/main_de.txt" and the
// extension kind gives "/out/res/main.de".
std::string TLocalizedFile::MakeFileName(const std::string& fileName, const TGsProjectLanguage* language,
                                         const AnsiString& allName, bool createDir, const std::string& outputDir,
                                         const std::string& baseDir, const AnsiString& countrySeparator,
                                         const AnsiString& localeSeparator, TLocalizedFileCoding coding,
                                         TLocalizedFileKind kind) {
  const AnsiString localeSep = localeSeparator.empty() ? DefaultLocaleSeparator(coding) : localeSeparator;
  const AnsiString countrySep = countrySeparator.empty() ? DefaultCountrySeparator(coding) : countrySeparator;
  const AnsiString locale = language ? LocaleCode(*language, coding, countrySep) : allName;
  // LocaleCode has checked its own result already; this call also covers allName.
  CheckLocalePart(locale);

  const std::string path = NormalizePathSeparators(fileName);
  const std::size_t slash = path.rfind('/');
  const std::string fileFolder = slash == std::string::npos ? std::string() : RemoveBackslash(path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string out = RemoveBackslash(NormalizePathSeparators(outputDir));
  const std::string base = RemoveBackslash(NormalizePathSeparators(baseDir));

  std::string folder;
  if (base.empty()) {
    // With no base folder there is no part below it to keep, so the output folder replaces the
    // file's folder entirely.
    folder = out.empty() ? fileFolder : out;
  } else if (SameAsciiText(fileFolder, base)) {
    folder = out.empty() ? base : out;
  } else if (fileFolder.size() > base.size() && SameAsciiText(std::string_view(fileFolder).substr(0, base.size()), base) &&
             (fileFolder[base.size()] == '/' || base.back() == '/')) {
    // Below the base folder only at a folder boundary: "/app/res" is not
    // the base folder of "/app/resources".
    std::string below = fileFolder.substr(base.size());
    while (!below.empty() && below.front() == '/') below.erase(0, 1);
    // The part below the base is kept under the output folder, so files of the same name from
    // different subfolders do not collide.
    folder = AddBackslash(out.empty() ? base : out) + below;
  } else {
    // A file outside the base folder is localized beside itself, and outputDir has no effect on
    // it.
    folder = fileFolder;
  }
  // An empty folder stays empty, since a slash alone would turn a relative name into one at the
  // root.
  if (!folder.empty()) folder = AddBackslash(folder);

  const std::size_t dot = name.rfind('.');
  // Only the last dot counts: "a.b.txt" splits into "a.b" and ".txt".
  const std::string baseName = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  switch (kind) {
    case lfkBundle: return folder + baseName + localeSep + locale + extension;
    // The code replaces the file's own extension, always after a dot; localeSep serves the bundle
    // kind only.
    case lfkExtension: return folder + baseName + "." + locale;
    default: {
      std::string localeFolder = folder + locale;
      // Only this kind adds a folder for the locale, so createDir does nothing for the other two.
      if (createDir) ForceDirectoryPath(localeFolder);
      return localeFolder + "/" + name;
    }
  }
}

void CheckOutputInsideProject(const TDocument* document, const std::string& path) {
  if (!document || !document->IsExchanged()) return;
  const std::string folder = document->GetProjectFolder();
  if (folder.empty()) return;
  // Both sides are resolved the same way, as the comparison that follows works on path text only.
  const std::filesystem::path root = ResolvedPath(folder);
  const std::filesystem::path target = ResolvedPath(path);
  const std::filesystem::path relative = target.lexically_relative(root);
  // The first part of the relative path decides. From "/p", the target "/p/de/a.txt" gives
  // "de/a.txt" and passes, while "/q/a.txt" gives "../q/a.txt" and is refused. An empty result
  // means the two paths cannot be related, and "." is the project folder itself, which is no
  // output file.
  bool inside = !relative.empty() && relative.native() != "." && *relative.begin() != "..";
  if (!inside) throw ELocalizedFileError(Format(SOutputOutsideProject, {Utf8ToWide(path), Utf8ToWide(folder)}));
}

}  // namespace gs
