// Visual Basic form files (.frm, .ctl, .pag, .dsr): a header, one nested
// block per control from "Begin" to "End" with one property a line, the
// form's attribute lines and its code. The reader fills a form model and,
// while building, writes the localized copy in the same pass, line by line:
// every line keeps its bytes except the values of property lines, which
// take what the component model left in the property. Binary values live in
// a side file (.frx) that property lines refer to by name and offset; the
// side file is copied beside the localized copy, so its offsets stay valid.
// The code section goes to a "Source" node whose strings the source scanner
// finds and replaces.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formmodel/graph/form_model.h"
#include "platform/text_types.h"
#include "project/model/nodes.h"
#include "project/targets/language_definitions.h"
#include "project/targets/source_target.h"

namespace gs {

class TRadMenu;
class TVbForm;
class TVbProperty;

// The lines of one form file, consumed from the top, and the localized copy
// written while they are consumed. Lines are bytes in the file's code page;
// a line copied unchanged keeps its bytes and its line break.
class TVbStream {
 public:
  // The first line is copied at once and the second becomes current.
  // outputFile empty: scanning, nothing is written.
  TVbStream(const std::string& inputFile, const std::string& outputFile);
  // Over lines in memory (the form reader's fuzz entry and tests).
  TVbStream(const std::string& inputFile, const std::string& bytes, bool building);

  // Gives class and name of the block's Begin line; the name has the
  // control-array index run together with it ("Command1" index 2 gives
  // "Command12"), while the written line keeps the name as it stands.
  void ReadBeginLine(AnsiString& className, AnsiString& name);
  void ReadEndLine();
  // The group name of a BeginProperty line.
  AnsiString ReadBeginProperty();
  void ReadEndProperty();
  // Splits the current property line into the property (name, kind,
  // value) and the parts WritePropertyLine puts back; the line is consumed.
  void ReadPropertyLine(TVbProperty& property, std::uint32_t codePage);
  // Writes the property line just read with the property's value (text
  // values in outputCodePage, quotes doubled); a side file the line refers
  // to is copied from the input folder to the output folder.
  void WritePropertyLine(const TVbProperty& property, std::uint32_t outputCodePage);
  void CopyLine();

  bool IsBeginOrEnd() const;  // trimmed line begins with "Begin " or "End"
  bool IsEnd() const;         // trimmed line begins with "End"
  bool IsBeginProperty() const;
  bool IsEndProperty() const;
  bool IsAttribute() const;  // the line begins with "Attribute "
  // Only white space, or empty but not the last line.
  bool IsBlank() const;
  bool AtEnd() const;
  // The lines not yet consumed (the code section), joined with their breaks.
  std::string ReadRest();
  // Appends lines (with their breaks) to the output.
  void WriteLines(const std::string& bytes);

  bool Building() const { return building_; }
  bool HasSideFileReference() const { return !sideReference_.empty(); }
  const std::string& InputFile() const { return inputFile_; }
  const std::string& OutputFile() const { return outputFile_; }
  const std::string& InputFolder() const { return inputFolder_; }
  const std::string& OutputFolder() const { return outputFolder_; }
  // 1-based number of the current line.
  int LineNumber() const { return static_cast<int>(current_) + 1; }
  // What was written so far.
  const std::string& Output() const { return output_; }
  // Writes the output file through a temporary file; nothing when scanning.
  void Commit();

 private:
  void Split(const std::string& bytes);
  void Advance();
  void WriteStructured(const std::string& text);
  [[noreturn]] void Fail(const char* expected) const;
  const std::string& Line() const;
  std::string Trimmed() const;
  void CopySideFile(const std::string& name);

  std::string inputFile_;
  std::string outputFile_;
  std::string inputFolder_;
  std::string outputFolder_;
  std::vector<std::string> lines_;
  std::vector<std::string> breaks_;
  std::size_t current_ = 0;
  bool building_ = false;
  std::string output_;
  std::string lineBreak_ = "\r\n";
  std::set<std::string> copiedSideFiles_;

  // The parts of the property line just read.
  std::string indent_;
  std::string beforeEquals_;
  std::string afterEquals_;
  bool textValue_ = false;
  bool unterminated_ = false;
  std::string plainValue_;
  std::string sideReference_;
  std::string afterValue_;
  std::string tail_;
  bool hasComment_ = false;
  std::string comment_;
};

// The form model of one Visual Basic form file.
class TVbForm : public TRadForm {
  GS_OBJECT(TVbForm)
 public:
  TVbForm();
  ~TVbForm() override;

  // The components, and the menu the form's menu items are read into
  // (a menu is an element of its own kind).
  void ReadFromTag(TGsXmlTag& tag) override;
  // Form units are twips.
  double GetScaleX() const override { return 14.3; }
  double GetScaleY() const override { return 14.3; }

  // Reads the root block (and everything nested) into the model.
  void ReadForm(TVbStream& stream);

 private:
  // The component the block stands for.
  TRadComponent* ReadBlock(TVbStream& stream, TRadComponent* parent, int depth);
  void ReadPropertyOrGroup(TVbStream& stream, TRadComponent& component, int depth);
  void ReadProperty(TVbStream& stream, TRadComponent& component);
  TRadComponent* ChildFor(TRadComponent& parent, const AnsiString& className, const AnsiString& name);
  TRadMenu* FormMenu();

  std::vector<AnsiString> groups_;
};

// --- nodes ------------------------------------------------------------------------

// A node that stands for one file of a Visual Basic project.
class TVbNode : public TCustomNode {
 public:
  AnsiString GetXliffDataType() const override { return "vb"; }
  const std::string& GetFile() const { return file_; }
  void SetFile(const std::string& file) { file_ = file; }

 private:
  std::string file_;
};

// A node of Visual Basic code: the strings the source scanner found in it.
class TVbSegmentNode : public TVbNode {
 public:
  TVbSegmentNode();
  ~TVbSegmentNode() override;
  TGsXmlObject* GetDataObject() const override { return rootItem_.get(); }
  const TBitmap* GetBitmap() const override;

  TSourceItem& RootItem() { return *rootItem_; }
  const TSourceCode& SourceCode() const { return *sourceCode_; }
  // Scans the code, read in the target's native encoding; with an output,
  // writes it with the translations in the encoding being built. Lines
  // beginning with "Attribute " are code.
  void ScanCode(const std::string& code, std::string* output);

 private:
  std::unique_ptr<TSourceCode> sourceCode_;
  std::unique_ptr<TSourceItem> rootItem_;
};

// The code section of a form file.
class TVbSourceNode : public TVbSegmentNode {
  GS_OBJECT(TVbSourceNode)
 public:
  TVbSourceNode();
};

// A module (.bas) or class (.cls) file of a project.
class TVbModuleNode : public TVbSegmentNode {
  GS_OBJECT(TVbModuleNode)
 public:
  // Scans the module, or writes its localized copy while building.
  void ProcessModule(bool build);
};

// A menu of a form, shown as a node of its own; not stored.
class TVbMenuNode : public TVbNode {
  GS_OBJECT(TVbMenuNode)
 public:
  bool IsTransient() const override { return true; }
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override;
  TRadMenu* GetMenu() const { return menu_; }
  void SetMenu(TRadMenu* menu) { menu_ = menu; }
  // The rows of every item's caption and short cut, depth first.
  std::vector<TRow*> MenuRows() const;

 private:
  TRadMenu* menu_ = nullptr;
};

// One form, user control, property page or designer file.
class TVbFormNode : public TVbNode {
  GS_OBJECT(TVbFormNode)
 public:
  TVbFormNode();
  ~TVbFormNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  void Loaded() override;

  TVbForm& Form() const { return *form_; }
  // Scans or builds one file into the form, with node as the owner of the
  // form's rows and of its "Source" node.
  static void ProcessFormFile(const std::string& file, bool build, TVbForm& form, TNode& node);
  void ProcessFile(bool build) { ProcessFormFile(GetFile(), build, *form_, *this); }
  // A node without children, or with one that is not a menu node, gets a
  // menu node for each menu of the form.
  static void AddMenuNodes(TNode& node, TVbForm& form);

 private:
  std::unique_ptr<TVbForm> form_;
};

// Helpers the Visual Basic and MobileVB units share.
// The lines of a text as bytes, each with its line break ("\r\n", "\n",
// or "" for a last line without one).
void SplitVbLines(const std::string& bytes, std::vector<std::string>& lines, std::vector<std::string>& breaks);
// The display name of the document's current language ("" without one).
WideString VbCurrentLanguageName(const TNode& node);
// A regular file (not a folder) exists at the path.
bool IsVbFile(const std::string& path);

// The code page the target of a node reads its files in (the native
// language's), and the one a build writes; 0 (the system's) without one.
std::uint32_t VbInputCodePage(const TNode* node);
std::uint32_t VbOutputCodePage(const TNode* node);

// The dump of a form model read from a form file (a Visual Basic or a
// MobileVB form): one line per component, indented by its depth, with its
// model class, name and class in the file, then one line per string link
// with a native text and the native bounds of a control.
std::string DumpFormModel(const TRadComponent& form);

// The node, folder and component classes of the form files (idempotent).
void RegisterVbFormClasses();

}  // namespace gs
