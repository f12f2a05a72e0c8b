// The XML target: one XML file, localized by key rules that select its
// elements and attributes. A scan parses the file with the form-preserving
// reader and walks it into the tag tree; a build walks the input again,
// refreshing the rows while it writes the translations into the parsed
// document, and saves it as the localized copy of a language or as one
// multilingual file with an element copy per language.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/code_pages.h"
#include "formmodel/graph/node_editors.h"
#include "foundation/xml_document.h"
#include "project/targets/file_targets.h"
#include "targets/other/xml/sentence_segmentation.h"
#include "targets/other/xml/xml_key_rules.h"
#include "targets/other/xml/xml_target_tree.h"

namespace gs {

enum TXmlFormatOption : std::uint8_t { xfoKeepFormat = 0, xfoRemoveWhiteSpaces = 1 };
using TXmlFormatOptions = TGsSet<TXmlFormatOption, std::uint8_t>;
enum TXmlEntityOption : std::uint8_t { xeoPredefinedEntities = 0, xeoStringEntities = 1, xeoFileEntities = 2 };
using TXmlEntityOptions = TGsSet<TXmlEntityOption, std::uint8_t>;

const TGsTypeInfo& EncodingFamilyTypeInfo();

class TXmlTarget : public TFileTarget, public TEditorNode {
  GS_OBJECT(TXmlTarget)
 public:
  TXmlTarget();
  ~TXmlTarget() override;

  // --- target overrides ---------------------------------------------------------
  const TGsFieldTable* GetFieldTable() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return tagTree_.get(); }
  AnsiString GetXliffDataType() const override { return "xml"; }
  std::uint16_t GetFileCategories() const override { return 128; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  bool NativeEncodingEditable() const override { return false; }
  bool MultilingualInOnePass() const override { return true; }
  WideString GetKindName() const override;
  TOutputItems GetOutputItems() const override { return outputItems_; }
  void SetOutputItems(TOutputItems items) override;
  TGsEncodingFamily GetEncodingFamily() const override { return encodingFamily_; }
  TGsEncodingFamilies GetEncodingFamilies() const override;
  void BeginTask() override;
  bool Prepare(bool build, int& subSteps) override;
  void Process(bool build) override;
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  std::string GetOutputFileName() const override;
  std::string GetViewFileName() const override;

  // --- settings -----------------------------------------------------------------
  const TXmlTagKey& Key() const { return *key_; }
  TXmlTagKey& Key() { return *key_; }
  // A changed rule tree is copied; the tag tree is rebound to it.
  void SetKey(const TXmlTagKey& key);
  const TXmlSegmentation& Segmentation() const { return *segmentation_; }
  void SetSegmentation(const TXmlSegmentation& segmentation);
  TXmlFormatOptions GetFormatOptions() const { return formatOptions_; }
  void SetFormatOptions(TXmlFormatOptions options);
  TXmlEntityOptions GetEntities() const { return entities_; }
  void SetEntities(TXmlEntityOptions entities);
  void SetEncodingFamily(TGsEncodingFamily family) { encodingFamily_ = family; }
  bool IsMultilingual() const { return multilingual_; }
  void SetMultilingual(bool multilingual);

  // The XML view of the tag tree.
  std::unique_ptr<TNodeEditor> CreateEditor(INodeEditorHost& host) override;
  TXmlTag& TagTree() { return *tagTree_; }
  const TXmlTag& TagTree() const { return *tagTree_; }

  // Whether the last walk met elements in another language than the
  // native one, or language codes that matched only ignoring case.
  bool LanguageMismatch() const { return languageMismatch_; }
  bool CaseMismatch() const { return caseMismatch_; }

  // The text with each reference to an entity of the file being read that
  // the reader kept as a reference replaced by the entity's text (none
  // while the target does not process string entities).
  WideString ExpandReferences(const WideString& text) const;

 private:
  // occurrence: among the earlier same-named element siblings, or for a
  // text node among the earlier text nodes.
  TGsXmlEntities* readEntities_ = nullptr;  // of the file being read
  WideString ExpandReferences(const WideString& text, int depth) const;
  // matched: the item the element's position and text found, or nil.
  void ScanNode(TGsXmlTag& node, TGsXmlTag* previousSibling, int childIndex, TXmlTag* parent, int occurrence,
                TXmlTag* matched);
  // The items of the parent that the same-named elements (in file order)
  // are: by position and text, then by text, then by position.
  std::vector<TXmlTag*> MatchChildTags(TXmlTag& parent, const WideString& name,
                                       const std::vector<TGsXmlTag*>& elements);
  // Whether the walk takes the node (elements in another language than the
  // native one are passed over), without noting anything.
  bool IsScanned(const TGsXmlTag& element);
  // The language filter; false skips the element with its subtree.
  bool AcceptsLanguage(const WideString& language);
  void ReadEncodingFamily(const TGsXmlAttributes& attributes);
  // Applies the format and entity settings to a reader.
  void ConfigureReader(TGsXmlFile& file) const;

  std::unique_ptr<TXmlTagKey> key_;
  std::unique_ptr<TXmlSegmentation> segmentation_;
  std::unique_ptr<TXmlTag> tagTree_;
  TXmlFormatOptions formatOptions_{xfoKeepFormat};
  TXmlEntityOptions entities_{xeoPredefinedEntities, xeoStringEntities};
  TGsEncodingFamily encodingFamily_ = efUtf8;
  TOutputItems outputItems_{oiLocalizedFile};
  bool multilingual_ = false;

  // Walk state.
  bool languageMismatch_ = false;
  bool caseMismatch_ = false;
  std::vector<WideString> languages_;
};

// Enters the target class in the registries (idempotent); a program calls
// it at start-up.
void RegisterXmlTarget();

}  // namespace gs
