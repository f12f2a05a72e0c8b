// The SDK tools of the Symbian target: the C preprocessor and the resource
// compiler, each started with an argument vector in the script's folder
// with EPOCROOT (and EPOCDEVICE) set for the run; the skeleton package and
// AIF sources; the emulator.
#include <filesystem>
#include <system_error>

#include "foundation/file_utils.h"
#include "foundation/language_tables.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "foundation/system_info.h"
#include "foundation/text_file.h"
#include "gs_version.h"
#include "project/document/document.h"
#include "project/options/options_symbian.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "targets/other/symbian/symbian_nodes.h"
#include "targets/other/symbian/symbian_scanner.h"
#include "targets/other/symbian/symbian_strings.h"
#include "targets/other/symbian/symbian_target.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// EPOCROOT (and, for a compile, EPOCDEVICE) as the SDK needs them while one
// tool runs; the values before are back afterwards, also after an error.
class TSymbianToolEnvironment {
 public:
  // Both old values are read in the initializer list, before the body overwrites either of them.
  // With device false, EPOCDEVICE is left alone here and in the destructor.
  TSymbianToolEnvironment(const TSymbianSdk& sdk, bool device)
      : root_(TSymbianEnvironment::GetVariable("EPOCROOT")),
        device_(TSymbianEnvironment::GetVariable("EPOCDEVICE")),
        setsDevice_(device) {
    SymbianEnvironment().SetEpocRoot(sdk.GetEpocRootValue());
    if (device) SymbianEnvironment().SetEpocDevice(WideToUtf8(sdk.Device));
  }
  ~TSymbianToolEnvironment() {
    SymbianEnvironment().SetEpocRoot(root_);
    if (setsDevice_) SymbianEnvironment().SetEpocDevice(device_);
  }
  // A copy would write the old values back a second time, possibly while a tool still depends on
  // the new ones.
  TSymbianToolEnvironment(const TSymbianToolEnvironment&) = delete;
  TSymbianToolEnvironment& operator=(const TSymbianToolEnvironment&) = delete;

 private:
  std::string root_;
  std::string device_;
  bool setsDevice_;
};

// A folder as a tool started in base names it.
std::string RelativeTo(const std::string& path, const std::string& base) {
  const std::string relative = MakeRelativePath(path, base);
  // An empty relative path means the folder itself, so "." stands in and the -I or -isystem before
  // it still has a value.
  return relative.empty() ? std::string(".") : relative;
}

// One argument as a command line would hold it, for the record of a
// failed run (never run by us).
std::string QuotedArgument(const std::string& argument) {
  // An argument without special characters is kept as it is. An empty one is quoted too, as it
  // would otherwise vanish from the line. For example, a b becomes "a b", and a$b becomes "a\$b".
  if (!argument.empty() && argument.find_first_of(" \t\"'\\$`&|;<>()*?!#~") == std::string::npos) return argument;
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

std::string CommandText(const std::string& program, const std::vector<std::string>& arguments) {
  std::string text = QuotedArgument(program);
  for (const std::string& argument : arguments) text += " " + QuotedArgument(argument);
  return text;
}

// The command of a failed tool run beside the script, so the user can run
// it again by hand; a failure to write it changes nothing.
void WriteCommandRecord(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  // The callers are about to report the failed tool, and an exception from here would replace that
  // report.
  try {
    WriteFileAtomic(fileName, bytes);
  } catch (const std::exception&) {
  }
}

// What a tool wrote (its error output first), trimmed; the reason when it
// did not start.
WideString ToolOutput(const TProcessResult& result) {
  std::string text = !result.started ? SystemErrorMessage(result.startError)
                     : !result.standardError.empty() ? result.standardError
                                                      : result.standardOutput;
  // Output of nothing but white space becomes empty here. Callers test for that and report the
  // exit code instead of a blank message.
  WideString wide = Utf8ToWide(text);
  WideTrimInPlace(wide);
  return wide;
}

TProcessResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder) {
  // rpWait is needed because callers read the exit code and use the written files directly after
  // the call.
  return ExecuteProcess(program, arguments, folder, rpWait | rpHidden | rpDetached, true);
}

// The name of a language for the lines of a file.
WideString NameOf(const TGsProjectLanguage& language) {
  WideString name = language.GetDisplayName(false);
  if (name.empty()) name = language.GetLanguageName();
  if (name.empty()) name = Utf8ToWide(language.GetFullLocaleCode());
  return name;
}

void RemoveQuietly(const std::string& file) {
  // The error_code overload reports a failure without throwing, which matters because this runs
  // inside scope exits, where an exception could end the program. A missing file is no error.
  std::error_code ec;
  fs::remove(file, ec);
}

}  // namespace

// The paths are made relative to folder because the tool is started there; the same list would
// point elsewhere from another current folder. Kind 1 folders become -isystem, the others -I, in
// the order of includeFolders_.
std::vector<std::string> TSymbianTarget::IncludeArguments(const std::string& folder) const {
  std::vector<std::string> arguments{"-I", ".", "-I", ".."};
  for (const auto& [include, kind] : includeFolders_) {
    arguments.push_back(kind == 1 ? "-isystem" : "-I");
    arguments.push_back(RelativeTo(include, folder));
  }
  return arguments;
}

// On success the caller gets the name of a temporary file that this method no longer removes. A
// missing SDK, a missing script folder or a failed run throws.
std::string TSymbianTarget::Preprocess(const std::string& script) {
  TSymbianSdk* sdk = GetSdk();
  if (!sdk) throw Exception(SNoSymbianSdkToScan);
  const std::string folder = fs::path(script).parent_path().string();
  if (!IsDirectoryPath(folder)) throw Exception(SCouldNotSetWorkingDirectory, {folder});
  const std::string output = CreateTempFileName("sym");
  // From here on, each way out deletes the temporary file unless Dismiss is called, which happens
  // only after a run with exit code 0.
  TGsScopeExit dropOutput([&output] { RemoveQuietly(output); });
  // No host header may reach a resource script: only the SDK's and the
  // project's folders are searched.
  std::vector<std::string> arguments{"-undef", "-nostdinc"};
  for (std::string& argument : IncludeArguments(folder)) arguments.push_back(std::move(argument));
  // For the GNU preprocessor, -I folders before -I- serve only #include "x", while those after it
  // also serve #include <x>. It also stops the including file's own folder from being searched
  // first, so the order of these arguments decides which header is found.
  arguments.insert(arguments.end(), {"-I-", "-I", RelativeTo(sdk->IncludeDir, folder), "-D_UNICODE"});
  // Just one language symbol is defined: LANGUAGE_SC by default, or the user's define in its
  // place. A define of LANGUAGE_03 gives -DLANGUAGE_03.
  arguments.push_back(define_.empty() ? std::string("-DLANGUAGE_SC") : "-D" + WideToUtf8(define_));
  // With -C the preprocessor keeps comments in its output, so the text that gets scanned still
  // holds them.
  if (sdk->Version >= 1) arguments.push_back("-C");
  arguments.push_back(fs::path(script).filename().string());
  arguments.push_back(output);
  TProcessResult result;
  {
    // The inner block restores the environment as soon as the tool ends, before any failure is
    // handled. The result is declared outside so that it outlives the block.
    const TSymbianToolEnvironment environment(*sdk, false);
    result = RunTool(sdk->Preprocessor, arguments, folder);
  }
  if (result.started && result.exitCode == 0) {
    dropOutput.Dismiss();
    return output;
  }
  // The record goes into the script's folder because the relative paths in the command only hold
  // there.
  WriteCommandRecord(folder + "/gspre.bat",
                     {FormatUtf8("rem GS version %d.%d.%d", {kProgramVersionMajor, kProgramVersionMinor,
                                                             kProgramVersionBuild}),
                      CommandText(sdk->Preprocessor, arguments)});
  const WideString text = ToolOutput(result);
  if (text.empty()) throw Exception(SCouldNotPreprocessCode, {script, result.exitCode});
  throw Exception(SCouldNotPreprocessOutput, {script, text});
}

// Runs up to three steps: preprocess, compile, copy to the language extension. Quiet silences the
// compile and copy steps even when they fail, but a missing folder or a failed preprocessor run
// throws in either mode.
void TSymbianTarget::CompileResource(const std::string& file, const TGsProjectLanguage* language, bool quiet) {
  TTask* task = GlobalTask();
  TSymbianSdk* sdk = GetSdk();
  if (!sdk) {
    if (!quiet) task->WriteLine(LoadResString(SNoSymbianSdkToCompile));
    return;
  }
  // The comparison ignores case, so App.RPP also counts as already preprocessed and goes straight
  // to the resource compiler.
  const bool preprocess = AsciiLowerCase(fs::path(file).extension().string()) != ".rpp";
  const std::string folder = fs::path(file).parent_path().string();
  if (!IsDirectoryPath(folder)) throw Exception(SCouldNotSetDirectory);
  const std::string base = fs::path(file).stem().string();
  // These names carry no folder because both tools run with the script's folder as the current
  // one. File operations in this process must put folder in front, as the clean-up and the copy
  // below do.
  const std::string rsc = base + ".rsc";
  const std::string rss = base + ".rss";
  const std::string rpp = base + ".rpp";
  // Stays empty without a language, for the native language and for one without a Symbian number;
  // the copy step is then skipped. Otherwise base app and number 3 give app.r03, as %.2d pads to
  // two digits.
  std::string extensionName;
  if (language && !language->IsNative()) {
    const int number = SymbianNumberOf(*language);
    if (number != slOther) extensionName = base + WideToUtf8(Format(u".r%.2d", {number}));
  }
  // Lives until the method returns, so one setting covers both the preprocessor and the resource
  // compiler.
  const TSymbianToolEnvironment environment(*sdk, true);
  // The .rpp file is removed only when this call produced it; one that was passed in belongs to
  // the caller and stays. glossant.tmp is the header file requested by -h below, and it goes in
  // both cases.
  TGsScopeExit cleanUp([&] {
    RemoveQuietly(folder + "/glossant.tmp");
    if (preprocess) RemoveQuietly(folder + "/" + rpp);
  });
  if (preprocess) {
    std::vector<std::string> arguments{"-undef", "-nostdinc"};
    for (std::string& argument : IncludeArguments(folder)) arguments.push_back(std::move(argument));
    arguments.insert(arguments.end(),
                     {"-I-", "-I", RelativeTo(sdk->IncludeDir, folder), "-DLANGUAGE_SC", "-D_UNICODE"});
    if (!define_.empty()) arguments.push_back("-D" + WideToUtf8(define_));
    if (sdk->Version >= 1) arguments.push_back("-C");
    arguments.insert(arguments.end(), {rss, rpp});
    const TProcessResult result = RunTool(sdk->Preprocessor, arguments, folder);
    // A tool that never started has no exit code, so the start error takes its place in the
    // message.
    if (!result.started || result.exitCode != 0)
      throw Exception(SCompilePreprocessFailed,
                      {result.started ? result.exitCode : result.startError, ToolOutput(result)});
  }
  if (!quiet) task->Write(u"-> " + Format(SCompilingResource, {rpp, rsc}));
  // Each value is joined to its option letter within one argument: base app gives -oapp.rsc and
  // -sapp.rpp.
  const std::vector<std::string> arguments{"-u", "-o" + rsc, "-hglossant.tmp", "-i" + rss, "-s" + rpp};
  const TProcessResult result = RunTool(sdk->ResourceCompiler, arguments, folder);
  if (!result.started || result.exitCode != 0) {
    // Written before the quiet test, so a silent failure still leaves its command on disk.
    WriteCommandRecord(folder + "/gsbuild.bat", {CommandText(sdk->ResourceCompiler, arguments)});
    if (quiet) return;
    const WideString text = ToolOutput(result);
    if (text.empty())
      task->ErrorFmt(LoadResString(SCouldNotCompileCode), {result.exitCode});
    else
      task->ErrorFmt(LoadResString(SCouldNotCompileOutput), {text});
    return;
  }
  if (!quiet) task->Ok();
  // The compiled .rsc is already in place, so leaving here only omits the language copy.
  if (extensionName.empty() || !tasks_.Has(sbtCopyRsc)) return;
  // The language can be dereferenced because extensionName is filled only when it is not null.
  if (!quiet)
    task->Write(u"-> " + Format(SCopyingLanguageExtension, {extensionName, NameOf(*language)}));
  const bool copied = CopyFileOverwrite(folder + "/" + rsc, folder + "/" + extensionName);
  if (quiet) return;
  if (copied)
    task->Ok();
  else
    task->Failed();
}

// --- the skeleton sources ----------------------------------------------------------

std::string TSymbianTarget::CreatePkg() {
  TTask* task = GlobalTask();
  // Must come before the UIDs, target name, target path and scripts are used below, since it fills
  // them from the project file.
  ReadMmp();
  // The extension is replaced, not extended: app.mmp gives app.pkg.gs.
  const std::string name = RemoveFileExt(GetFileName()) + ".pkg.gs";
  task->WriteLine({});
  task->Write(Format(SCreatingSkeletonPkg, {name}));
  TDocument* document = GetDocument();
  std::vector<const TLanguage*> languages;
  if (document) {
    // Entry 0 is listed unless a later language has the native language's culture code, in which
    // case the list starts at 1. Without a document the list stays empty and the file is still
    // written.
    int first = 0;
    const AnsiString native = GetCultureCode(NativeLanguage());
    for (int i = 1; i < document->GetLanguageCount(); ++i)
      if (document->GetLanguage(i) && GetCultureCode(*document->GetLanguage(i)) == native) first = 1;
    for (int i = first; i < document->GetLanguageCount(); ++i)
      if (const TLanguage* language = document->GetLanguage(i)) languages.push_back(language);
  }
  // The second UID is preferred; the first is used only when the second is empty.
  WideString uid = Utf8ToWide(uid2_.empty() ? uid1_ : uid2_);
  TGsTextFile out;
  out.Rewrite(name);
  out.WriteLine(u"; " + LoadResString(SPkgCreatedBy));
  out.WriteLine(u"");
  out.WriteLine(u"; " + LoadResString(SPkgLanguages));
  WideString codes;
  for (const TLanguage* language : languages) {
    AnsiString code = language->GetDefaultSymbianInstall();
    if (code.empty()) {
      out.WriteLine(u"; " + Format(SPkgNoInstallationCode, {NameOf(*language)}));
      code = "??";
    }
    if (!codes.empty()) codes += u",";
    codes += Utf8ToWide(code);
  }
  out.WriteLine(u"&" + codes);
  out.WriteLine(u"");
  out.WriteLine(u"; Installation header");
  if (uid.empty()) {
    uid = u"0x????????";
    out.WriteLine(u"; " + Format(SPkgNoUid, {uid}));
  }
  WideString names;
  const WideString installation = TargetRowText(u"GsInstallationName");
  // A package header needs one name per language, so the same name is repeated. Two languages give
  // #{"App", "App"} followed by the UID and version.
  for (std::size_t i = 0; i < languages.size(); ++i) names += (i > 0 ? u", \"" : u"\"") + installation + u"\"";
  out.WriteLine(u"#{" + names + Format(u"},(%s),1,0,0,TYPE=SISAPP", {uid}));
  out.WriteLine(u"");
  out.WriteLine(u"; " + LoadResString(SPkgFilesToInstall));
  // Argument 0 is used twice. Target app.app with path app gives
  // "app.app"-"!:\system\apps\app\app.app", where the installer replaces ! with the chosen drive.
  out.WriteLine(Format(u"\"%0:s\"-\"!:\\system\\apps\\%1:s\\%0:s\"", {targetName_, targetPath_}));
  out.WriteLine(u"");
  out.WriteLine(u"; " + LoadResString(SPkgOneOfFiles));
  out.WriteLine(u"{");
  // The languages run in the same order as on the & line, because the installer picks a file from
  // the braces by language position. Keep both loops on the same list.
  for (const TLanguage* language : languages)
    for (const std::string& script : resourceFiles_) {
      if (IsExcluded(script)) continue;
      const std::string localized = LocalizedFile().GetFileNameForLanguage(script, language, false);
      // The localized name is that of a script, so its extension is swapped for that of the
      // compiled file.
      out.WriteLine(u"\"" + Utf8ToWide(MakeRelativePath(fs::path(localized).replace_extension(".rsc").string())) +
                    u"\"");
    }
  out.WriteLine(Format(u"}-\"!:\\system\\apps\\%0:s\\%1:s.rsc\"", {targetPath_, ExtractFileBaseName(targetName_)}));
  out.Close();
  task->Ok();
  return name;
}

std::string TSymbianTarget::CreateAif() {
  TTask* task = GlobalTask();
  ReadMmp();
  // The suffix is added to the base name: app.mmp gives appaif.rss.gs in the project folder.
  const std::string name = GetDirectory() + "/" + ExtractFileBaseName(GetFileName()) + "aif.rss.gs";
  task->WriteLine({});
  task->Write(Format(SCreatingSkeletonAif, {name}));
  WideString uid = Utf8ToWide(uid2_.empty() ? uid1_ : uid2_);
  if (uid.empty()) uid = u"0x????????";
  TGsTextFile out;
  out.Rewrite(name);
  out.WriteLine(u"#include <aiftool.rh>");
  out.WriteLine(u"");
  out.WriteLine(u"RESOURCE AIF_DATA");
  out.WriteLine(u"{");
  out.WriteLine(Format(u"  app_uid=%s;", {uid}));
  out.WriteLine(u"  caption_list=");
  out.WriteLine(u"  {");
  TDocument* document = GetDocument();
  const int count = document ? document->GetLanguageCount() : 0;
  // The caption is a literal of the resource language.
  const WideString caption = SymbianEscape(TargetRowText(u"GsApplicationName"));
  // Captions start at entry 1; entry 0 gets none. Without a document count is 0 and the caption
  // list is written empty.
  for (int i = 1; i < count; ++i) {
    const TLanguage* language = document->GetLanguage(i);
    if (!language) continue;
    const int number = SymbianNumberOf(*language);
    const WideString code = number == slOther
                                ? WideString(u"??")
                                : Utf8ToWide(SymbianLanguageName(static_cast<TGsSymbianLanguage>(number)));
    out.WriteLine(Format(u"    CAPTION { code=%s; caption=\"%s\"; }%s", {code, caption, i + 1 < count ? u"," : u""}));
  }
  out.WriteLine(u"  };");
  out.WriteLine(u"  num_icons=2;");
  out.WriteLine(u"  embeddability=KAppNotEmbeddable;");
  out.WriteLine(u"  newfile=KAppDoesNotSupportNewFile;");
  out.WriteLine(u"}");
  out.Close();
  task->Ok();
  return name;
}

// --- the emulator -------------------------------------------------------------------

void TSymbianTarget::RunInEmulator(const TGsProjectLanguage* language) {
  TSymbianSdk* sdk = GetSdk();
  if (!sdk || !sdk->CanEmulate()) throw Exception(SNoEmulatorSpecified, {LoadResString(SSymbianPlatformName)});
  ReadMmp();
  for (int i = 0; i < GetNodeCount(); ++i) {
    // Children of other node classes give a null pointer and are passed over.
    const auto* node = dynamic_cast<const TSymbianResourceFileNode*>(GetChild(i));
    if (!node) continue;
    const std::string script = node->GetFileName();
    std::string file = script;
    // For a language only the file name is worked out, so its .rsc must have been compiled
    // beforehand. The original script is compiled here, without task lines.
    if (language)
      file = LocalizedFile().GetFileNameFor(script, false);
    else
      CompileResource(script, nullptr, true);
    const std::string compiled = fs::path(file).replace_extension(".rsc").string();
    // Each script gets an application folder named after itself: app.rss ends up as app/app.rsc
    // below ApplicationDir.
    const std::string folder = RemoveBackslash(sdk->ApplicationDir) + "/" + fs::path(script).stem().string();
    // The first failed copy ends the whole run, so the emulator is not started with only part of
    // the resources in place.
    if (!CopyFileOverwrite(compiled, folder + "/" + fs::path(compiled).filename().string())) {
      UserInterface().ShowError(Format(SCouldNotCopyToEmulator, {compiled, folder}));
      return;
    }
  }
  // Without rpWait the call does not wait for the emulator to be closed.
  RunProgram(sdk->Emulator, {}, std::string(), rpDetached);
}

}  // namespace gs
