// What the development project of a VCL program tells without a compiler or
// IDE: the project file's output file and forms with their ancestors, the
// class declarations of the units on a search path, and the links from
// inherited forms to their ancestor forms. Also the INI files (".dof" and
// the IDE options of ".bpr") these projects keep their settings in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/text_types.h"

namespace gs {

class TGsXmlTag;

// An INI text: sections of name=value lines; names compare ignoring case.
class TVclIniFile {
 public:
  void LoadFromText(std::string_view text);
  // False (nothing loaded) when the file does not exist or cannot be read.
  bool LoadFromFile(const std::string& fileName);
  std::string ReadString(std::string_view section, std::string_view name, const std::string& def = {}) const;
  // The values of a section in their order.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;

 private:
  struct TEntry {
    std::string Section, Name, Value;
  };
  std::vector<TEntry> entries_;
};

// The lines of a text file (CR LF, LF or CR); raises the file error when
// it cannot be read.
std::vector<std::string> ReadTextLines(const std::string& fileName);
// Path helpers of the project readers: "\" and "/" both separate.
std::string ChangeFileExtension(const std::string& fileName, const std::string& extension);
std::string AbsolutePathAgainst(const std::string& folder, const std::string& path);
// The first element of that name in the tree (the tag itself included).
TGsXmlTag* FindElement(TGsXmlTag* tag, std::u16string_view name);

struct TVclProjectItem {
  std::string FormFile;
  AnsiString ClassName;
  AnsiString AncestorClassName;
};

class TVclProjectFile {
 public:
  virtual ~TVclProjectFile();
  void Load(const std::string& fileName);
  const TVclProjectItem* FindItem(const AnsiString& className) const;

  const std::string& GetFileName() const { return fileName_; }
  // The project's name: the project file's name without folder and extension.
  std::string GetProjectName() const;
  const std::string& GetOutputFileName() const { return outputFileName_; }
  const std::vector<TVclProjectItem>& Items() const { return items_; }

 protected:
  virtual void Parse() = 0;
  std::string fileName_;
  std::string outputFileName_;
  std::vector<TVclProjectItem> items_;
};

class TDelphiProjectFile : public TVclProjectFile {
 public:
  // "SearchPath" of section "Directories" of the ".dof" file beside it.
  std::string GetSearchPath() const;
  // The ancestor of a class declared in a unit; empty when not found.
  static AnsiString FindAncestor(const std::string& unitFile, const AnsiString& className);

 protected:
  void Parse() override;
};

class TCBuilderProjectFile : public TVclProjectFile {
 protected:
  void Parse() override;
};

struct TVclPathItem {
  std::string UnitFile;
  AnsiString ClassName;
  AnsiString ParentClassName;
};

class TVclSearchPath {
 public:
  // The base file's folder is the base of relative folders.
  explicit TVclSearchPath(std::string baseFileName = {}) : baseFileName_(std::move(baseFileName)) {}
  void Load(const std::string& searchPath);
  const TVclPathItem* FindItem(const AnsiString& className) const;
  const std::vector<std::string>& FormFiles() const { return formFiles_; }
  const std::vector<TVclPathItem>& Items() const { return items_; }
  // The class declarations ("Name = class(Parent)") of a unit's text.
  static void ScanUnitText(const std::string& unitFile, const std::string& text, std::vector<TVclPathItem>& items);

 private:
  std::string baseFileName_;
  std::vector<std::string> formFiles_;
  std::vector<TVclPathItem> items_;
};

enum TVclProjectKind : std::uint8_t { vpkNone, vpkCBuilder5, vpkCBuilder6, vpkDelphi6, vpkDelphi7, vpkBds };

struct TVclProjectForm {
  WideString Name;
  bool Inherited = false;
  TVclProjectForm* Ancestor = nullptr;
  std::vector<TVclProjectForm*> Derived;
};

class TVclProject {
 public:
  TVclProject();
  ~TVclProject();
  // Only when the name changes: the kind from the extension (and the ".dof"
  // or ".bpr" version).
  void Load(const std::string& fileName);
  TVclProjectForm* AddForm(const WideString& name, bool inherited);
  // Any form, linked or not, by name ignoring case.
  TVclProjectForm* FindForm(const WideString& name) const;
  int TopLevelCount() const { return static_cast<int>(topLevel_.size()); }
  TVclProjectForm* TopLevel(int index) const { return topLevel_.at(static_cast<std::size_t>(index)); }
  void ResolveAncestors();
  // The registry key of the IDE's library path for the kind; empty for none.
  static std::string LibraryKey(TVclProjectKind kind);

  TVclProjectKind GetKind() const { return kind_; }
  const std::string& GetFileName() const { return fileName_; }
  std::string MainFileName() const;

 private:
  template <class Find>
  void LinkForms(const Find& find);

  std::string fileName_;
  TVclProjectKind kind_ = vpkNone;
  std::vector<std::unique_ptr<TVclProjectForm>> forms_;  // owns every form
  std::vector<TVclProjectForm*> topLevel_;
};

}  // namespace gs
