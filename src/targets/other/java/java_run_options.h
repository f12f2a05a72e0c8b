// The settings with which the Java targets run the original and the
// localized software for testing: a MIDP emulator for J2ME archives and a
// Java virtual machine for Java classes, the "java" section of the options
// file. The programs are started with an argument vector, never through a
// shell; values that reach them as class names or locale codes are checked
// first.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/objects.h"
#include "project/options/options_platform.h"
#include "platform/text_types.h"

namespace gs {

class TGsProjectLanguage;

// A Java class name: dot-separated identifiers. What a tool must never
// take for an option (a leading '-') or for several arguments fails.
bool IsJavaClassName(const std::string& name);

class TJavaEmulator : public TOptionsObject {
 public:
  TOptionsTagKind GetTagKind() const override { return okEmpty; }
  // "application" (left out when empty), "classpath" and "parameters"
  // (left out when equal to the application's defaults, which are also
  // what a missing attribute reads as).
  const TGsFieldTable* GetFieldTable() const override;
  void SetDefaults() override { GsSetFieldDefaults(GetFieldTable(), *this); }

  // Runs an archive; language nil: none.
  virtual void Run(const std::string& applicationName, const std::string& archive, const std::string& mainClass,
                   const std::string& parameters, const TGsProjectLanguage* language) = 0;
  // Runs a class.
  virtual void RunClass(const std::string& classPath, const std::string& mainClass,
                        const TGsProjectLanguage* language) = 0;

  const std::string& GetApplication() const { return application_; }
  // A changed path is stored; an empty class path then becomes the new
  // application's default.
  void SetApplication(const std::string& path);
  const std::string& GetClassPath() const { return classPath_; }
  void SetClassPath(const std::string& path) { classPath_ = path; }
  const std::string& GetParameters() const { return parameters_; }
  void SetParameters(const std::string& parameters) { parameters_ = parameters; }
  bool ApplicationExists() const;

  // The folder above the application's folder with "lib" appended when
  // that exists, else with "classes" when that exists, else empty.
  static std::string GetDefaultClassPath(const std::string& application);
  static std::string GetDefaultParameters(const std::string&) { return {}; }

 private:
  std::string application_;
  std::string classPath_;
  std::string parameters_;
};

enum TJ2MeEmulatorStart { esDirect, esJad };
enum TJ2MeEmulatorLanguage { elNone, elNokia };
extern const TGsTypeInfo J2MeEmulatorStartType;
extern const TGsTypeInfo J2MeEmulatorLanguageType;

class TJ2MeEmulator : public TJavaEmulator {
  GS_OBJECT(TJ2MeEmulator)
 public:
  WideString GetTagName() const override { return u"j2me"; }
  // "start" and "language", whose defaults are the known emulator's of the
  // application.
  const TGsFieldTable* GetFieldTable() const override;
  void Run(const std::string& applicationName, const std::string& archive, const std::string& mainClass,
           const std::string& parameters, const TGsProjectLanguage* language) override;
  void RunClass(const std::string&, const std::string&, const TGsProjectLanguage*) override {}

  // The arguments of a run (after the program); a descriptor named by the
  // application goes to descriptorFolder when the start mode asks for one.
  std::vector<std::string> RunArguments(const std::string& applicationName, const std::string& archive,
                                        const std::string& mainClass, const TGsProjectLanguage* language,
                                        const std::string& descriptorFolder) const;

  TJ2MeEmulatorStart Start = esDirect;
  TJ2MeEmulatorLanguage Language = elNone;

  // From the table of known emulators by the application's file name.
  static TJ2MeEmulatorStart GetDefaultStart(const std::string& application);
  static TJ2MeEmulatorLanguage GetDefaultLanguage(const std::string& application);
};

class TJ2SeEmulator : public TJavaEmulator {
  GS_OBJECT(TJ2SeEmulator)
 public:
  WideString GetTagName() const override { return u"j2se"; }
  // Starts the application without arguments and returns at once.
  void Run(const std::string& applicationName, const std::string& archive, const std::string& mainClass,
           const std::string& parameters, const TGsProjectLanguage* language) override;
  // Starts the virtual machine on the class and returns at once.
  void RunClass(const std::string& classPath, const std::string& mainClass,
                const TGsProjectLanguage* language) override;

  // "-classpath", the class path, the locale properties of the language
  // (only an empty "-Duser.language=" without one), the main class. Raises
  // for a main class or locale code that is no plain name.
  static std::vector<std::string> RunClassArguments(const std::string& classPath, const std::string& mainClass,
                                                    const TGsProjectLanguage* language);

  // The virtual machines installed below root ("<root>/*/bin/java" with a
  // "release" file), each with its version number ((major x 10 + minor) x
  // 10 + update).
  static void ListVirtualMachines(std::vector<std::pair<std::string, int>>& list,
                                  const std::string& root = "/usr/lib/jvm");
  // (first x 10 + second) x 10 + third of a dotted version; 0 for a missing
  // or non-numeric part.
  static int VersionNumber(const std::string& version);
};

// The "java" section: the J2ME settings ("j2me") and the J2SE settings
// ("j2se").
class TJavaOptions : public TPlatformOptions {
  GS_OBJECT(TJavaOptions)
 public:
  WideString GetTagName() const override { return u"java"; }
  TOptionsTagKind GetTagKind() const override { return okBlock; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  TJ2MeEmulator J2Me;
  TJ2SeEmulator J2Se;
};

// "J2ME Run Information": what a J2ME archive run lacks, asked before it
// starts. The Application page (the archive's classes, the main class and
// the emulator parameters) is shown when askClass is set, the Emulator page
// (the J2ME settings) when askEmulator is. On OK (true) the arguments hold
// the user's choice; Cancel leaves them as they were.
class IJ2MeRunDialog {
 public:
  static constexpr const char* kDialogName = "J2MeRun";
  virtual ~IJ2MeRunDialog() = default;
  virtual bool Execute(const std::string& archive, bool askClass, bool askEmulator, std::string& mainClass,
                       std::string& parameters, TJ2MeEmulator& emulator) = 0;
};

// "J2SE Run Information": the virtual machine a Java project runs with, the
// current setting selected; on OK (true) it is stored into vm.
class IJ2SeRunDialog {
 public:
  static constexpr const char* kDialogName = "J2SeRun";
  virtual ~IJ2SeRunDialog() = default;
  virtual bool Execute(TJ2SeEmulator& vm) = 0;
};

// Enters TJavaOptions as the class of the options' "java" section; once
// per process, before the program's options are created.
void RegisterJavaOptions();

// The run settings the Java targets use: the "java" section of the
// program's options (GlobalOptions), so what the options file holds and what
// the options pages change is what runs. Without program options (or with
// options created before the registration) a process-wide object stands in.
TJavaOptions& JavaRunOptions();

}  // namespace gs
