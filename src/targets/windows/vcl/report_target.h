// Report templates of the ReportBuilder tool: files holding one form stream
// ("TPF0" and a root component), localized one by one into a copy per
// language. The target's own file keeps its form on the target; every
// further file the masks find gets a node of its own.
#pragma once

#include <memory>
#include <string>

#include "foundation/fonts.h"
#include "formmodel/components/platform_properties.h"
#include "project/model/nodes.h"
#include "project/targets/file_targets.h"
#include "targets/windows/vcl/vcl_form.h"

namespace gs {

class TReportBuilderNode : public TCustomNode {
  GS_OBJECT(TReportBuilderNode)
 public:
  TReportBuilderNode();
  ~TReportBuilderNode() override;
  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  const TBitmap* GetBitmap() const override;
  AnsiString GetXliffDataType() const override { return "delphi"; }
  TVclForm& Form() const { return *form_; }

 private:
  std::unique_ptr<TVclForm> form_;
};

class TReportBuilderTarget : public TFilesTarget, public IRadFormSettings, public IVclFormTarget {
  GS_OBJECT(TReportBuilderTarget)
 public:
  TReportBuilderTarget();
  ~TReportBuilderTarget() override;

  int HasComponents() const override { return 1; }
  std::uint16_t GetFileCategories() const override { return 1u << 7; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  WideString GetKindName() const override;
  TGsEncodingFamilies GetEncodingFamilies() const override { return FamilySet({efAnsi}); }
  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  const TBitmap* GetBitmap() const override;
  AnsiString GetXliffDataType() const override { return "delphi"; }
  // An empty line in place of the target's caption line.
  void BeginTask() override;
  bool HasSameSettings(const TNode& other) const override;
  void Assign(const TGsObject& source) override;
  // "fonts", then the file target's children.
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void ProcessFile(const std::string& fileName, bool build) override;

  // IRadFormSettings.
  const TChangeFonts* GetFontReplacement() const override { return fontChanges_.get(); }
  unsigned GetRadFormOptions() const override { return (1u << foScanImages) | (1u << foSetBidi); }
  // IVclFormTarget.
  bool WritesColorNames() const override { return true; }

  // Reads the file's stream into the form and, building, writes the
  // localized file: the stream and one byte 0.
  void ProcessReport(const std::string& fileName, bool build, TVclForm& form);

  TChangeFonts& FontChanges() { return *fontChanges_; }
  TVclForm& Form() const { return *form_; }

 private:
  std::unique_ptr<TChangeFonts> fontChanges_;
  std::unique_ptr<TVclForm> form_;
};

}  // namespace gs
