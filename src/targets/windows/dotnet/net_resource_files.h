// .NET resource files under a .NET target: the classification of a .resx as
// a form or a string table, the resource and node names, the string and
// text handling, the localized .resx written while building (only the
// translated strings, every resheader), its compilation into a .resources
// file, the string node and the folders, and the file services the .NET
// targets share (neutral names, locale codes, designer companions).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/project_languages.h"
#include "project/model/data_nodes.h"
#include "project/model/nodes.h"
#include "platform/text_types.h"

namespace gs {

class TGsXmlTag;
class TNetForm;
class TTarget;

enum TNetResourceKind : std::uint8_t { nrkText, nrkString, nrkForm };

class TNetStringNode : public TDataNode {
  GS_OBJECT(TNetStringNode)
 public:
  // "resourcename", after the data node's attributes (the node's own name
  // is stored as "name").
  const TGsFieldTable* GetFieldTable() const override;
  WideString GetContextName() const override;
  AnsiString GetXliffDataType() const override { return "resx"; }

  const WideString& GetResourceName() const { return resourceName_; }
  // Renames the node when the name changes.
  void SetResourceName(const WideString& name);

 private:
  WideString resourceName_;
};

class TNetFolder : public TFolder {};

class TNetFormFolder : public TNetFolder {
  GS_OBJECT(TNetFormFolder)
 public:
  WideString GetFolderCaption() const override;
  // After the inherited end of scan, the forms of the folder learn their
  // ancestors and user controls.
  void EndScan() override;
};

class TNetStringFolder : public TNetFolder {
  GS_OBJECT(TNetStringFolder)
 public:
  WideString GetFolderCaption() const override;
};

class TNetTextFolder : public TNetFolder {
  GS_OBJECT(TNetTextFolder)
 public:
  WideString GetFolderCaption() const override;
};

struct TNetResourceFileOptions {
  bool StepLine = false;
  bool DeleteResx = false;   // the target's "deleteresx"
  bool CompileResx = false;  // the target's "compileresource"
  int SourceKind = 0;        // designer-source extension index; 0 finds it
  WideString RootNamespace;
};

// Scans one resource file into the target node or, while the document
// builds, writes its localized file for the current language. Returns the
// node name given to it.
WideString ProcessResourceFile(const std::string& file, const std::string& baseDir, TNode& targetNode,
                               const TNetResourceFileOptions& options);

TNetResourceKind ClassifyResx(TGsXmlTag& root);
// The value of ">>$this.Name", empty when absent.
WideString ReadFormName(TGsXmlTag& root);
// The manifest resource name: the neutral name relative to baseDir (the
// file's folder when empty), without extension, separators as dots.
WideString MakeResourceName(const std::string& file, const std::string& baseDir);
// The file name without its locale part ("Form1.de-DE.resx" gives
// "Form1.resx"), and the locale it carries ("de_DE"; empty when none).
std::string GetNeutralFileName(const std::string& file);
AnsiString GetFileLocaleCode(const std::string& file);
// The index (0-4) of the first existing file among the file with its
// extension replaced by "", ".cs", ".vb", ".jsl", ".pas"; 0 when none.
int FindDesignerSourceKind(const std::string& file);
const char* DesignerSourceExtension(int kind);
WideString ResolveResourceNamespace(const std::string& file, const WideString& def);
WideString NamespaceFromFileName(const std::string& file);

void ProcessStringResx(TGsXmlTag& root, const WideString& name, TNode& node);
void ProcessTextResource(TNode& node, const std::string& file, bool deleteAfterWrite);
void CompileResources(const std::string& resxFile, bool compactFramework);

// Every "<base>.<locale><ext>" beside the file adds its locale to the
// languages unless one with that code is there.
void DetectResourceLanguages(const std::string& file, TGsProjectLanguages& languages);

// The localized files of the matching resource files: for every file the
// mask matches (localized names not counted) and every project language,
// the file of that language's culture, else of its neutral language, else
// the first beside it whose name carries a locale of that language.
struct TLocalizedResourceFile {
  std::string File;
  int Language = 0;
};
void FindLocalizedResourceFiles(const TTarget& target, const std::string& fileMask, bool recursive,
                                std::vector<TLocalizedResourceFile>& list);

// Projects of older versions name a "TNetResourceFolder" with a "kind"
// (a resource kind by name or number, text by default): the class name the
// folder has now.
AnsiString RenamedNetResourceFolder(const AnsiString& className, const TGsXmlTag& tag);

// The node, folder and form classes of the .NET resource files, registered
// once.
void RegisterDotNetClasses();

}  // namespace gs
