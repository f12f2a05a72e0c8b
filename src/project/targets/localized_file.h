// How a file target names its localized outputs: for one input file and one
// project language, the full path of the file a build writes (a language
// folder, a bundle suffix or a language extension, with the locale written
// in the program's own, ISO, .NET or Windows form), plus the fixed presets
// of those settings and their form in the project file.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/objects.h"
#include "foundation/project_languages.h"
#include "foundation/xml_object.h"
#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;

enum TLocalizedFileKind : std::uint8_t { lfkDirectory = 0, lfkBundle = 1, lfkExtension = 2 };
enum TLocalizedFileCoding : std::uint8_t { lfcGlossant = 0, lfcIso = 1, lfcNet = 2, lfcWindows = 3 };
constexpr int kLocalizedFileKindCount = 3;
constexpr int kLocalizedFileCodingCount = 4;
extern const TGsTypeInfo LocalizedFileKindType;
extern const TGsTypeInfo LocalizedFileCodingType;

// The user-visible names the target dialogs list.
WideString LocalizedFileKindName(TLocalizedFileKind kind);
WideString LocalizedFileCodingName(TLocalizedFileCoding coding);
// The separators that stand in for an empty separator setting.
AnsiString DefaultLocaleSeparator(TLocalizedFileCoding coding);
AnsiString DefaultCountrySeparator(TLocalizedFileCoding coding);

// One preset of the naming settings (never with an output folder).
struct TLocalizedFileData {
  TLocalizedFileKind Kind;
  TLocalizedFileCoding Coding;
  const char* LocaleSeparator;
  const char* CountrySeparator;
};
constexpr int kLocalizedFilePresetCount = 6;
// Raises for an index outside 0..5.
const TLocalizedFileData& LocalizedFilePreset(int index);

// The preset the writer compares the attributes of a `localizedfile`
// element with; 0 at start-up. The owner sets it to its own preset for the
// time it writes the element.
int LocalizedFileWriterPreset();
class TLocalizedFileWriterPresetScope {
 public:
  explicit TLocalizedFileWriterPresetScope(int index);
  ~TLocalizedFileWriterPresetScope();
  TLocalizedFileWriterPresetScope(const TLocalizedFileWriterPresetScope&) = delete;
  TLocalizedFileWriterPresetScope& operator=(const TLocalizedFileWriterPresetScope&) = delete;

 private:
  int previous_;
};

// A localized name that cannot be used: a language code that would step
// out of its folder, or (in a translate-only project) an output outside the
// project's folder.
class ELocalizedFileError : public Exception {
 public:
  using Exception::Exception;
};

// What the naming asks of the object whose settings it holds (a file
// target or a member project of a project group).
class ILocalizedFileOwner {
 public:
  virtual ~ILocalizedFileOwner() = default;
  // The folder of the owner's file: the base folder of the naming.
  virtual std::string GetLocalizedBaseDirectory() const = 0;
  // The owner's own input file.
  virtual std::string GetLocalizedSourceFile() const = 0;
  // The document whose current language names the outputs; nil for none.
  virtual TDocument* GetLocalizedDocument() const = 0;
};

class TLocalizedFile : public TGsXmlObject {
  GS_OBJECT(TLocalizedFile)
 public:
  TLocalizedFile() = default;

  // Absolute output folder; empty: the owner's folder.
  std::string OutputDir;
  TLocalizedFileKind Kind = lfkDirectory;
  TLocalizedFileCoding Coding = lfcGlossant;
  // Empty: the coding's default.
  AnsiString LocaleSeparator;
  AnsiString CountrySeparator;
  // Not owned; set by the owner right after it creates the object.
  ILocalizedFileOwner* Owner = nullptr;

  WideString GetTagName() const override { return u"localizedfile"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  // "outputdir" (relative to the owner's folder; compared as the folder
  // the outputs go to), "kind", "coding" (defaults: the writer's preset
  // when written, the values in hand when read) and the two separators
  // (read as the coding's default when absent). Copying takes the settings
  // only; the owner stays.
  const TGsFieldTable* GetFieldTable() const override;

  void ApplyPreset(int index);
  bool IsPreset(int index) const;
  std::string GetBaseDirectory() const;

  // The localized name of the owner's file, or of a given file, for the
  // document's current language.
  std::string GetOutputFileName() const;
  std::string GetFileNameFor(const std::string& fileName, bool createDir) const;
  // language nil: no language (the locale part is "all").
  std::string GetFileNameForLanguage(const std::string& fileName, const TGsProjectLanguage* language,
                                     bool createDir) const;
  std::string GetFileNameForKind(const std::string& fileName, const TGsProjectLanguage* language, bool createDir,
                                 TLocalizedFileKind kind) const;

  // The locale part of a name. Raises ELocalizedFileError when the code
  // would hold a path separator or "..".
  static AnsiString LocaleCode(const TGsProjectLanguage& language, TLocalizedFileCoding coding,
                               const AnsiString& countrySeparator);
  // The whole path. Folders are joined with '/'.
  static std::string MakeFileName(const std::string& fileName, const TGsProjectLanguage* language,
                                  const AnsiString& allName, bool createDir, const std::string& outputDir,
                                  const std::string& baseDir, const AnsiString& countrySeparator,
                                  const AnsiString& localeSeparator, TLocalizedFileCoding coding,
                                  TLocalizedFileKind kind);

 private:
  // The name with this object's settings; refused for a translate-only
  // document when it lies outside the project's folder.
  std::string NameFor(const std::string& fileName, const TGsProjectLanguage* language, bool createDir,
                      TLocalizedFileKind kind) const;
  TDocument* OwnerDocument() const { return Owner ? Owner->GetLocalizedDocument() : nullptr; }
  // The folder the outputs go to: OutputDir, or the owner's folder.
  std::string EffectiveOutputDir() const;
};

// Raises ELocalizedFileError when the document is translate-only and the
// path does not lie inside its project's folder.
void CheckOutputInsideProject(const TDocument* document, const std::string& path);

}  // namespace gs
