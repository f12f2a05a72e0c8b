// What the project tree asks of its document and of its targets: the
// document's state (idle, scan or build, load, save, closing), the batch
// update flag, the modified flag, the languages by index, the exclusions,
// the translation settings of the options and the views it repaints. The
// full document and the target classes build on these two bases.
#pragma once

#include <memory>
#include <vector>

#include "foundation/pseudo_translation.h"
#include "foundation/statuses.h"
#include "project/fields.h"
#include "project/nodes.h"
#include "project/renamed_classes.h"
#include "platform/text_types.h"

namespace gs {

class TRow;
class TTranslation;

// The numbers are the document's state values.
enum TDocumentState : std::uint8_t { dsIdle = 0, dsScan = 1, dsLoad = 2, dsSave = 3, dsClosing = 4 };

// The settings of the program options that the row and translation rules
// read.
struct TTranslationSettings {
  bool AutoClearComment = false;
  bool AutoModifyStatus = false;
  TTranslationStatus ModifyStatus = tsTranslated;
  bool AutoTranslateDuplicates = false;
  bool AutoSelectStatus = false;
  TTranslationStatus SelectStatus = tsTranslated;
};

class TTarget : public TNode {
 public:
  TTarget* AsTarget() override { return this; }
  TDocument* GetDocument() const override;

  // Whether the target leaves values of a data type out of translation.
  virtual bool ExcludesDataType(TFieldClass) const { return false; }
  virtual bool ScanImages() const { return true; }
  // For msAutomatic rows: whether the native text is a format string.
  virtual bool IsMessageString(const WideString&) const { return false; }
  // The index of the target's default language among the document's
  // languages; -1 for none.
  virtual int GetDefaultLanguageIndex() const { return -1; }
  // The pseudo-translation options the target's output can carry.
  virtual TGsTestOptions GetPseudoCapabilities() const { return {}; }
};

class TDocument : public TNode {
 public:
  TDocument();
  ~TDocument() override;

  TDocument* GetDocument() const override { return const_cast<TDocument*>(this); }
  TNode* GetNode() const override { return const_cast<TDocument*>(this); }
  AnsiString GetXliffDataType() const override { return "document"; }
  // Keeps the modified flag; ignored while loading.
  void Modified() override;

  // State. "Busy" is scan, build or load.
  TDocumentState GetState() const { return state_; }
  void SetState(TDocumentState state) { state_ = state; }
  bool IsBuilding() const { return state_ == dsScan && building_; }
  void SetBuilding(bool building) { building_ = building; }
  bool IsScanning() const { return state_ == dsScan; }
  bool IsLoading() const { return state_ == dsLoad; }
  bool IsClosing() const { return state_ == dsClosing; }
  bool IsBusy() const { return state_ == dsScan || state_ == dsLoad; }
  // One flag, not a counter.
  bool IsUpdating() const { return updating_; }
  virtual void BeginUpdate(bool busyCursor = true);
  virtual void EndUpdate();
  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Languages by index, in the document's order.
  virtual int LanguageCount() const = 0;
  virtual WideString GetLanguageCode(int index) const = 0;
  virtual bool IsLanguageSelected(int) const { return true; }
  virtual int IndexOfLanguage(const WideString& code) const;
  virtual int GetCurrentLanguageIndex() const { return currentLanguage_; }
  virtual int GetFallbackLanguageIndex() const { return -1; }
  void SetCurrentLanguageIndex(int index) { currentLanguage_ = index; }
  bool GetViewNatives() const { return viewNatives_; }
  void SetViewNatives(bool view) { viewNatives_ = view; }
  // The pseudo translation of a native in a language, the language's
  // pseudo-translation settings (nil: none) and its script.
  virtual WideString PseudoTranslate(int, const WideString& native) const { return native; }
  virtual const TGsTest* GetLanguageTest(int) const { return nullptr; }
  virtual int GetLanguageScript(int) const { return 0; }

  // Exclusions.
  virtual bool IsContextExcluded(const WideString& context) const;
  virtual void AddExcludedContext(const WideString& context);
  // The test of the exclude characters on a native text.
  virtual bool IsExcludedText(const WideString&) const { return false; }
  TFieldList& ExcludedNatives() { return excludedNatives_; }
  const TFieldList& ExcludedNatives() const { return excludedNatives_; }
  const std::vector<WideString>& ExcludedContexts() const { return excludedContexts_; }

  // Options and views.
  virtual const TTranslationSettings& GetTranslationSettings() const { return settings_; }
  TTranslationSettings& TranslationSettings() { return settings_; }
  virtual void TranslateSameNative(TTranslation&) {}
  virtual void RefreshStatusView() {}
  virtual void RepaintRow(TRow&) {}
  virtual void RepaintTree() {}
  virtual bool HasView() const { return false; }
  virtual bool ShowRow(TRow&, bool /*selectNode*/, int /*column*/, bool /*selectColumn*/) { return false; }
  // Set while a translator's package is written or an exchanged project is
  // open: rows it rejects are written hidden.
  virtual TFilter* GetPackageFilter() const { return nullptr; }
  virtual bool IsExchanged() const { return false; }

  // The data types the project translates (the default ones at first).
  TDataTypes& DataTypes() { return dataTypes_; }
  const TDataTypes& DataTypes() const { return dataTypes_; }

  TDocumentClassList& ClassNames() { return classNames_; }
  const TDocumentClassList& ClassNames() const { return classNames_; }
  AnsiString MapClassName(const AnsiString& name) const { return classNames_.MapClassName(name); }

  // Called after a language was added at the end, deleted or moved: every
  // row of the tree follows.
  void LanguageAdded();
  void LanguageDeleted(int index);
  void LanguageMoved(int from, int to);

 private:
  TDocumentState state_ = dsIdle;
  bool building_ = false;
  bool updating_ = false;
  bool busyCursor_ = false;
  bool modified_ = false;
  bool viewNatives_ = false;
  int currentLanguage_ = -1;
  std::vector<WideString> excludedContexts_;
  TFieldList excludedNatives_;
  TTranslationSettings settings_;
  TDocumentClassList classNames_;
  TDataTypes dataTypes_;
};

// Runs fn on a node and every descendant, parents first.
void ForEachNode(TNode& node, const std::function<void(TNode&)>& fn);
// Runs fn on every row of a subtree, rows of the node before its children.
void ForEachRow(const TNode& node, const std::function<void(TRow&)>& fn);

}  // namespace gs
