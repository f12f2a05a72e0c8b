// The XLIFF target: one XLIFF 1.x file. A scan reads it with the
// form-preserving reader and turns each "file" element into a node, each
// "group" into a child node and each "trans-unit" with a source into a row
// named by its id; groups of the resource type "dialog" become forms whose
// components the XLIFF component mapping chooses, placed by the units'
// "coord" and "font". A build reads the input again, writes the current
// language's texts into the "target" elements (and, for dialogs, the
// positions and fonts into "coord" and "font") and saves the localized copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "formmodel/graph/form_model.h"
#include "foundation/xml_document.h"
#include "project/model/links.h"
#include "project/model/nodes.h"
#include "project/targets/file_targets.h"

namespace gs {

class TLanguage;
class TXliffTarget;

// The datatype list of XLIFF 1.1 in its order; 0 for any other text.
enum TXliffDataType : std::uint8_t {
  xdtUnknown, xdtAsp, xdtC, xdtCdf, xdtCfm, xdtCpp, xdtCSharp, xdtCString, xdtCsv, xdtDatabase,
  xdtDocumentFooter, xdtDocumentHeader, xdtFileDialog, xdtForm, xdtHtml, xdtHtmlBody, xdtIni, xdtInterleaf,
  xdtJavaClass, xdtJavaPropertyResourceBundle, xdtJavaListResourceBundle, xdtJavaScript, xdtJScript, xdtLayout,
  xdtLisp, xdtMargin, xdtMenuFile, xdtMessageFile, xdtMif, xdtMimeType, xdtMo, xdtMsgLib, xdtPageFooter,
  xdtPageHeader, xdtParameters, xdtPascal, xdtPhp, xdtPlainText, xdtPo, xdtReport, xdtResources, xdtResx,
  xdtRtf, xdtSgml, xdtSgmlDtd, xdtSvg, xdtVbScript, xdtWarning, xdtWinRes, xdtXhtml, xdtXml, xdtXmlDtd, xdtXsl,
  xdtXul
};
const TGsTypeInfo& XliffDataTypeInfo();

// What one walk over the file needs: the build flag and, when building,
// the language being built.
struct TXliffWalk {
  bool Build = false;
  const TLanguage* Language = nullptr;
  // The project language the file's targets are in: its "target-language",
  // or the project's only language when the file names none; -1 for none.
  int TargetLanguage = -1;
  // The build writes the language the targets are in (or the file names
  // none): a unit without a translation keeps its target as it is.
  bool KeepsTargets = true;
};

// The row link of one unit.
class TXliffLink : public TStringLink {
  GS_OBJECT(TXliffLink)
 public:
  // "restype", left out when empty.
  const TGsFieldTable* GetFieldTable() const override;
  TLinkClass GetLinkClassInfo() const override { return LinkClassOf<TXliffLink>(); }

  WideString ResType;
};

// The common base of the XLIFF nodes.
class TXliffNode : public TCustomNode {
  GS_OBJECT(TXliffNode)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  TLinkClass GetLinkClass() const override { return LinkClassOf<TXliffLink>(); }
  AnsiString GetXliffDataType() const override { return "xliff"; }
  // Unit ids and group names are XML values: compared exactly.
  bool CaseSensitiveNames() const override { return true; }

  // Reads a "file" or "group" element into the node.
  virtual void ProcessGroup(TGsXmlTag& element, const TXliffWalk& walk);

  TXliffDataType GetOwnDataType() const { return dataType_; }
  const WideString& GetDataTypeText() const { return dataTypeText_; }
  void SetDataTypeText(const WideString& text);
  // The own data type, else that of the nearest XLIFF ancestor, else 0.
  TXliffDataType GetDataType() const;

  TXliffLink* FindUnitLink(const WideString& id) const;
  TXliffLink* SetUnit(const WideString& id, const WideString& resType, const WideString& source);

 protected:
  // The units and groups of a "body" or "group" element, in order.
  void ProcessUnits(TGsXmlTag& element, const TXliffWalk& walk);

 private:
  TXliffDataType dataType_ = xdtUnknown;
  WideString dataTypeText_;
};

class TXliffGroupNode : public TXliffNode {
  GS_OBJECT(TXliffGroupNode)
 public:
  const TBitmap* GetBitmap() const override;
  void ProcessGroup(TGsXmlTag& element, const TXliffWalk& walk) override;
};

class TXliffFormNode;

// A dialog group as a form, drawn by the Windows look. Coordinates of
// Windows resources are dialog units, two thirds of a pixel each.
class TXliffForm : public TRadForm {
  GS_OBJECT(TXliffForm)
 public:
  WideString GetDisplayName() const override;
  double GetScaleX() const override;
  double GetScaleY() const override;
};

class TXliffFormNode : public TXliffGroupNode {
  GS_OBJECT(TXliffFormNode)
 public:
  TXliffFormNode();
  ~TXliffFormNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  void ProcessGroup(TGsXmlTag& element, const TXliffWalk& walk) override;

  TXliffForm& Form() const { return *form_; }

 private:
  // The component of a unit, found or made; nil when the mapping gives a
  // class that cannot be made.
  TRadComponent* UnitComponent(const WideString& name, const WideString& resType);
  std::unique_ptr<TXliffForm> form_;
};

// A menu group; its units are rows like those of any group. Its menu is
// the data object the menu editor shows; the scan does not fill it.
class TXliffMenuNode : public TXliffGroupNode {
  GS_OBJECT(TXliffMenuNode)
 public:
  TXliffMenuNode();
  ~TXliffMenuNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override;
  // The units as rows; the menu takes the node's name.
  void ProcessGroup(TGsXmlTag& element, const TXliffWalk& walk) override;

  TRadMainMenu& Menu() const { return *menu_; }

 private:
  std::unique_ptr<TRadMainMenu> menu_;
};

// Kept for projects that hold it; a scan does not make it.
class TXliffStringNode : public TXliffGroupNode {
  GS_OBJECT(TXliffStringNode)
 public:
  const TBitmap* GetBitmap() const override;
};

class TXliffFileNode : public TXliffNode {
  GS_OBJECT(TXliffFileNode)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  const TBitmap* GetBitmap() const override;
  void ProcessGroup(TGsXmlTag& element, const TXliffWalk& walk) override;

  WideString SourceLanguage;
};

class TXliffTarget : public TFileTarget {
  GS_OBJECT(TXliffTarget)
 public:
  TXliffTarget();
  ~TXliffTarget() override;

  const TBitmap* GetBitmap() const override;
  AnsiString GetXliffDataType() const override { return "xliff"; }
  int HasComponents() const override { return 5; }
  std::uint16_t GetFileCategories() const override { return 128; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  bool IsKeyBased() const override { return true; }
  WideString GetKindName() const override;
  void BeginTask() override;
  bool Prepare(bool build, int& subSteps) override;
  void Process(bool build) override;
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  // The XLIFF section's mappings (the defaults while no options are loaded).
  const TRadMappings* GetGlobalMappings() const override;
};

// Enters the target, node and link classes in their registries
// (idempotent); a program calls it at start-up.
void RegisterXliffTarget();

}  // namespace gs
