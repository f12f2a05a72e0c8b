/*
 * Holds the settings for starting a Java program on a chosen emulator or virtual machine and turns
 * them into command lines. Field tables with hooks store the settings as XML attributes, with
 * defaults worked out from the path of the chosen application. At run time the class name,
 * application name and locale codes are checked first; then the argument list is built and handed
 * to the process launcher. TJavaOptions keeps one emulator of each kind and is registered as the
 * "java" options section, from which JavaRunOptions fetches it.
 */
#include "targets/other/java/java_run_options.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/file_utils.h"
#include "foundation/language_tables.h"
#include "foundation/project_languages.h"
#include "platform/ascii_text.h"
#include "project/options/options.h"
#include "targets/other/java/java_strings.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/unicode.h"

namespace gs {

namespace fs = std::filesystem;

// The hooks of TJ2MeEmulator write and read the start and language attributes through these two
// value lists, so a renamed value would no longer match settings saved earlier.
const TGsTypeInfo J2MeEmulatorStartType{u"TJ2MeEmulatorStart", TGsTypeInfo::kEnumeration, {u"esDirect", u"esJad"}};
const TGsTypeInfo J2MeEmulatorLanguageType{u"TJ2MeEmulatorLanguage", TGsTypeInfo::kEnumeration,
                                           {u"elNone", u"elNokia"}};

namespace {

// Names are UTF-8, so each byte of a non-ASCII letter is 0x80 or above and passes here. The
// parameter has to be unsigned char: as a signed char such a byte would be negative and fail the
// test.
bool IsIdentifierStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}
bool IsIdentifierPart(unsigned char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// A locale code as it goes into a -D property: letters and digits only.
bool IsPlainCode(const std::string& code) {
  return std::all_of(code.begin(), code.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

// Returns the code unchanged or throws. An empty code passes, because a language may have no
// country or variant; "a_b" or "a b" is refused.
std::string CheckedCode(const std::string& code) {
  if (!IsPlainCode(code)) throw Exception(SJavaInvalidRunValue, {Utf8ToWide(code)});
  return code;
}

// A plain file name: no folder, no control character.
bool IsSafeFileName(const std::string& name) {
  // The two folder steps contain no separator, so the character test below would let them through.
  // An empty name passes as well; RunArguments tests for that itself.
  if (name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(),
                      [](unsigned char c) { return c < 0x20 || c == '/' || c == '\\'; });
}

// The name ends up as a program argument or inside a descriptor line. The check keeps out a
// leading "-", which would read as an option, and the blanks, commas and line breaks that would
// change the descriptor.
void CheckClassName(const std::string& name) {
  if (!IsJavaClassName(name)) throw Exception(SJavaInvalidClassName, {Utf8ToWide(name)});
}

struct TKnownEmulator {
  const char* Executable;
  TJ2MeEmulatorStart Start;
  TJ2MeEmulatorLanguage Language;
};
// The products "Midp SDK", "J2ME Wireless Toolkit" and "7210 MIDP SDK".
constexpr TKnownEmulator kKnownEmulators[] = {
    {"midp.exe", esDirect, elNone}, {"emulator.exe", esDirect, elNone}, {"7210.exe", esJad, elNokia}};

// Compares just the file name, so the folder of the installation does not matter; null means not
// known. The callers fall back to esDirect and elNone, the same values the first two rows carry,
// so at present only "7210.exe" changes a default.
const TKnownEmulator* FindKnownEmulator(const std::string& application) {
  const std::string name = fs::path(NormalizePathSeparators(application)).filename().string();
  for (const TKnownEmulator& known : kKnownEmulators)
    if (SameAsciiText(name, known.Executable)) return &known;
  return nullptr;
}

}  // namespace

// Walks the name with one flag, start, which is true where a new part must begin. "a.B1" passes: a
// clears the flag, the dot sets it again, B clears it and 1 is allowed inside a part. ".a" and
// "a..b" fail at a dot met while the flag is set, "a." fails at the end, and "a.1" fails because a
// digit cannot begin a part. Java keywords are not singled out.
bool IsJavaClassName(const std::string& name) {
  if (name.empty()) return false;
  bool start = true;
  for (unsigned char c : name) {
    if (c == '.') {
      if (start) return false;
      start = true;
      continue;
    }
    if (start ? !IsIdentifierStart(c) : !IsIdentifierPart(c)) return false;
    start = false;
  }
  return !start;
}

// ---------------------------------------------------------------------------
// TJavaEmulator

const TGsFieldTable* TJavaEmulator::GetFieldTable() const {
  using T = TJavaEmulator;
  // The default is computed from application_ on both writing and reading, so it follows the
  // chosen program and also depends on which folders exist on this machine at that moment. The
  // last two hooks empty the field and give it a fixed non-empty value.
  static const TGsFieldHooks classPath{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& e = static_cast<const T&>(o);
        a.WriteString(u"classpath", Utf8ToWide(e.classPath_), Utf8ToWide(GetDefaultClassPath(e.application_)));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& e = static_cast<T&>(o);
        e.classPath_ = WideToUtf8(a.ReadString(u"classpath", Utf8ToWide(GetDefaultClassPath(e.application_))));
      },
      GsCopyMember<&T::classPath_>,
      GsEqualMember<&T::classPath_>,
      [](TGsObject& o) { static_cast<T&>(o).classPath_.clear(); },
      [](TGsObject& o) { static_cast<T&>(o).classPath_ = "lib/midp.jar"; },
  };
  static const TGsFieldHooks parameters{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& e = static_cast<const T&>(o);
        a.WriteString(u"parameters", Utf8ToWide(e.parameters_), Utf8ToWide(GetDefaultParameters(e.application_)));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& e = static_cast<T&>(o);
        e.parameters_ = WideToUtf8(a.ReadString(u"parameters", Utf8ToWide(GetDefaultParameters(e.application_))));
      },
      GsCopyMember<&T::parameters_>,
      GsEqualMember<&T::parameters_>,
      [](TGsObject& o) { static_cast<T&>(o).parameters_.clear(); },
      [](TGsObject& o) { static_cast<T&>(o).parameters_ = "-Xverify"; },
  };
  // The read hooks of classpath and parameters take their defaults from application_, so
  // application has to be loaded before them. Keep it first.
  static const TGsPersistentField fields[] = {
      GsUtf8Field(u"application", &T::application_),
      GsHookField(u"classpath", &classPath),
      GsHookField(u"parameters", &parameters),
  };
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

// The class path is filled in only while it is empty, so a path the user entered survives a change
// of application. Parameters are not touched here.
void TJavaEmulator::SetApplication(const std::string& path) {
  if (path == application_) return;
  application_ = path;
  if (classPath_.empty()) classPath_ = GetDefaultClassPath(path);
}

// The error_code overload makes an unreadable or missing path count as false instead of throwing.
bool TJavaEmulator::ApplicationExists() const {
  std::error_code ec;
  return !application_.empty() && fs::is_regular_file(application_, ec);
}

// Goes two levels up from the program and takes the first existing folder of "lib" and "classes".
// For "/opt/kit/bin/emulator" that is "/opt/kit/lib", or else "/opt/kit/classes". A path with too
// few levels, such as "bin/emulator", leaves nothing above and gives an empty result.
std::string TJavaEmulator::GetDefaultClassPath(const std::string& application) {
  if (application.empty()) return {};
  const fs::path above = fs::path(NormalizePathSeparators(application)).parent_path().parent_path();
  if (above.empty()) return {};
  std::error_code ec;
  for (const char* name : {"lib", "classes"}) {
    const fs::path candidate = above / name;
    if (fs::is_directory(candidate, ec)) return candidate.string();
  }
  return {};
}

// ---------------------------------------------------------------------------
// TJ2MeEmulator

const TGsFieldTable* TJ2MeEmulator::GetFieldTable() const {
  using T = TJ2MeEmulator;
  // As with the class path, the default comes from the application: "7210.exe" gives esJad, an
  // unknown program esDirect. A change to kKnownEmulators therefore also changes the default that
  // saved settings are read with.
  static const TGsFieldHooks start{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& e = static_cast<const T&>(o);
        a.WriteEnum(u"start", e.Start, &J2MeEmulatorStartType, GetDefaultStart(e.GetApplication()));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& e = static_cast<T&>(o);
        e.Start = static_cast<TJ2MeEmulatorStart>(
            a.ReadEnum(u"start", GetDefaultStart(e.GetApplication()), &J2MeEmulatorStartType));
      },
      GsCopyMember<&T::Start>,
      GsEqualMember<&T::Start>,
      [](TGsObject& o) { static_cast<T&>(o).Start = esDirect; },
      [](TGsObject& o) { static_cast<T&>(o).Start = esJad; },
  };
  static const TGsFieldHooks language{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& e = static_cast<const T&>(o);
        a.WriteEnum(u"language", e.Language, &J2MeEmulatorLanguageType, GetDefaultLanguage(e.GetApplication()));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& e = static_cast<T&>(o);
        e.Language = static_cast<TJ2MeEmulatorLanguage>(
            a.ReadEnum(u"language", GetDefaultLanguage(e.GetApplication()), &J2MeEmulatorLanguageType));
      },
      GsCopyMember<&T::Language>,
      GsEqualMember<&T::Language>,
      [](TGsObject& o) { static_cast<T&>(o).Language = elNone; },
      [](TGsObject& o) { static_cast<T&>(o).Language = elNokia; },
  };
  static const TGsPersistentField fields[] = {GsHookField(u"start", &start), GsHookField(u"language", &language)};
  // The table of the base class is the parent, which brings in application, classpath and
  // parameters. The start and language hooks need the application from there before they read.
  static const TGsFieldTable table{TJavaEmulator::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

TJ2MeEmulatorStart TJ2MeEmulator::GetDefaultStart(const std::string& application) {
  const TKnownEmulator* known = FindKnownEmulator(application);
  return known ? known->Start : esDirect;
}

TJ2MeEmulatorLanguage TJ2MeEmulator::GetDefaultLanguage(const std::string& application) {
  const TKnownEmulator* known = FindKnownEmulator(application);
  return known ? known->Language : elNone;
}

// Builds the arguments in the order class path, language, then descriptor or main class. With
// esJad it also writes the descriptor, so descriptorFolder must exist and be writable; both names
// are checked before that write.
std::vector<std::string> TJ2MeEmulator::RunArguments(const std::string& applicationName, const std::string& archive,
                                                     const std::string& mainClass, const TGsProjectLanguage* language,
                                                     const std::string& descriptorFolder) const {
  CheckClassName(mainClass);
  // The descriptor is named by the application: a name, never a path.
  if (applicationName.empty() || !IsSafeFileName(applicationName))
    throw Exception(SJavaInvalidRunValue, {Utf8ToWide(applicationName)});
  // The platform's class-path separator.
  std::string classPath = archive;
  // The archive goes first, so its classes are found ahead of those with the same name in the
  // emulator's own path: "app.jar" and "/opt/kit/lib" give "app.jar:/opt/kit/lib".
  if (!GetClassPath().empty()) classPath += ":" + GetClassPath();
  std::vector<std::string> args{"-classpath", classPath};
  if (language && Language == elNokia) {
    args.push_back("-language");
    // The name of the locale table; a language it does not name goes by
    // its display name.
    WideString name = language->GetLanguageName();
    if (name.empty()) name = language->GetDisplayName(false);
    args.push_back(WideToUtf8(name));
  }
  if (Start == esJad) {
    const std::string descriptor = descriptorFolder + "/" + applicationName + ".jad";
    // For the application Demo and the class a.Main the line reads "MIDlet-1: Demo, , a.Main"; the
    // middle field, the icon, stays empty. The emulator then gets the descriptor's path, and the
    // class is named only inside the file.
    WriteFileAtomic(descriptor, "MIDlet-1: " + applicationName + ", , " + mainClass + "\r\n");
    args.push_back(descriptor);
  } else {
    args.push_back(mainClass);
  }
  return args;
}

void TJ2MeEmulator::Run(const std::string& applicationName, const std::string& archive, const std::string& mainClass,
                        const std::string& parameters, const TGsProjectLanguage* language) {
  (void)parameters;
  // The descriptor goes to the user's own runtime folder, not to the
  // shared temporary folder where anyone could put a link in its place.
  const std::string folder = ProgramRuntimeFolder();
  // Has to come before RunArguments, which may write the descriptor into this folder.
  CreatePrivateFolder(folder);
  const std::vector<std::string> args = RunArguments(applicationName, archive, mainClass, language, folder);
  std::string output;
  // The call waits for the emulator to finish; the collected output is not used afterwards.
  RunProcess(output, true, GetApplication(), args, {}, rpWait | rpHidden);
}

// ---------------------------------------------------------------------------
// TJ2SeEmulator

void TJ2SeEmulator::Run(const std::string&, const std::string&, const std::string&, const std::string&,
                        const TGsProjectLanguage*) {
  // Starts the application with no arguments at all; the parameters are ignored. A particular
  // class is started through RunClass.
  RunProgram(GetApplication(), {}, {}, rpHidden);
}

// With a language all three locale properties are set, even to an empty value, so that the
// machine's own country or variant does not mix in. Without one only user.language is set, to
// nothing.
std::vector<std::string> TJ2SeEmulator::RunClassArguments(const std::string& classPath, const std::string& mainClass,
                                                          const TGsProjectLanguage* language) {
  CheckClassName(mainClass);
  std::vector<std::string> args{"-classpath", classPath};
  if (language) {
    args.push_back("-Duser.language=" + CheckedCode(language->GetLanguageCode()));
    args.push_back("-Duser.country=" + CheckedCode(language->GetCountryCode()));
    args.push_back("-Duser.variant=" + CheckedCode(language->GetVariant()));
  } else {
    args.push_back("-Duser.language=");
  }
  // The class name must come last: java takes whatever follows it as arguments of the program, so
  // a -D after it would have no effect on the locale.
  args.push_back(mainClass);
  return args;
}

void TJ2SeEmulator::RunClass(const std::string& classPath, const std::string& mainClass,
                             const TGsProjectLanguage* language) {
  RunProgram(GetApplication(), RunClassArguments(classPath, mainClass, language), {}, rpHidden);
}

// Makes one comparable number from the first three dotted parts: "17.0.2" gives (17 * 10 + 0) * 10
// + 2 = 1702. A part that is missing, empty, longer than eight characters or not all digits counts
// as 0, so "1.8.0_292" gives 180.
int TJ2SeEmulator::VersionNumber(const std::string& version) {
  int parts[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int& part : parts) {
    if (start > version.size()) break;
    const std::size_t dot = version.find('.', start);
    const std::string text = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    int value = 0;
    bool numeric = !text.empty() && text.size() < 9;
    for (char c : text) {
      if (c < '0' || c > '9') numeric = false;
      value = value * 10 + (c - '0');
    }
    part = numeric ? value : 0;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return (parts[0] * 10 + parts[1]) * 10 + parts[2];
}

// Appends to the list without clearing it. A missing or unreadable root adds nothing and does not
// throw, since the iterator reports through ec.
void TJ2SeEmulator::ListVirtualMachines(std::vector<std::pair<std::string, int>>& list, const std::string& root) {
  std::error_code ec;
  std::vector<fs::path> homes;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) homes.push_back(it->path());
  // Directory order is unspecified; sorting gives the same list on every run.
  std::sort(homes.begin(), homes.end());
  for (const fs::path& home : homes) {
    const fs::path java = home / "bin" / "java";
    std::ifstream release(home / "release");
    // A folder counts as an installation only with both a readable release file and bin/java;
    // others are passed over.
    if (!release || !fs::is_regular_file(java, ec)) continue;
    // JAVA_VERSION="17.0.2" in the release file of the installation.
    std::string line;
    std::string version;
    while (std::getline(release, line)) {
      if (line.rfind("JAVA_VERSION=", 0) != 0) continue;
      // 13 is the length of "JAVA_VERSION=". The quotes and a trailing carriage return or blank go
      // next, leaving 17.0.2.
      version = line.substr(13);
      version.erase(std::remove(version.begin(), version.end(), '"'), version.end());
      while (!version.empty() && (version.back() == '\r' || version.back() == ' ')) version.pop_back();
      break;
    }
    // An installation whose release file names no version is still listed, with number 0.
    list.emplace_back(java.string(), VersionNumber(version));
  }
}

// ---------------------------------------------------------------------------
// TJavaOptions

void TJavaOptions::Assign(const TGsObject& source) {
  // A source of another type is ignored, leaving the settings as they are.
  if (const auto* o = dynamic_cast<const TJavaOptions*>(&source)) {
    J2Me.Assign(o->J2Me);
    J2Se.Assign(o->J2Se);
  }
}

bool TJavaOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TJavaOptions*>(&other);
  return o && J2Me.IsEqual(o->J2Me) && J2Se.IsEqual(o->J2Se);
}

void TJavaOptions::SetDefaults() {
  J2Me.SetDefaults();
  J2Se.SetDefaults();
}

void TJavaOptions::WriteChildren(TGsXmlFile& xml) const {
  J2Me.WriteToXml(xml);
  J2Se.WriteToXml(xml);
}

void TJavaOptions::ReadFromTag(TGsXmlTag& tag) {
  // WriteChildren passes no tag names, so the names the two emulators write themselves under must
  // match these.
  J2Me.LoadFromChildTag(&tag, u"j2me");
  J2Se.LoadFromChildTag(&tag, u"j2se");
}

void RegisterJavaOptions() {
  // The static initializer runs once, so repeated calls do not register the section again.
  static const bool once = [] {
    RegisterOptionsSection("java", [] { return std::unique_ptr<TOptionsObject>(std::make_unique<TJavaOptions>()); });
    return true;
  }();
  (void)once;
}

TJavaOptions& JavaRunOptions() {
  if (TOptions* options = GlobalOptions())
    if (auto* java = dynamic_cast<TJavaOptions*>(options->Java.get())) return *java;
  // Used when there are no global options or no Java section in them. Callers always get a valid
  // reference, but changes made to this object reach no TOptions.
  static TJavaOptions standIn;
  return standIn;
}

}  // namespace gs
