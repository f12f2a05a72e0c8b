// The open project: the root node of the project tree, owner of the project
// languages and of every project-wide setting, and the controller behind the
// commands of the editor and of the console builder. The project file, the
// scan and build driver and the undo stack are its parts in units of their
// own (project_file, scan_build, undo).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "foundation/statuses.h"
#include "project/model/fields.h"
#include "project/model/nodes.h"
#include "project/document/renamed_classes.h"
#include "project/model/rows.h"
#include "platform/file_lock.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TDocumentBookmark;
class IMemoryRowRun;
class TRow;
class TTarget;
class TTranslation;
class TUndoStack;
class TValidator;
class TGsFont;
class TPurposeFonts;
class TExcludedValidationList;
class TImportOptions;
class TImportLanguages;

// The numbers are the document's state values.
enum TDocumentState : std::uint8_t { dsIdle = 0, dsScan = 1, dsLoad = 2, dsSave = 3, dsClosing = 4 };

// Which kind of run the scan and build driver does.
enum TProcessMode : std::uint8_t { pmScan = 0, pmBuild = 1 };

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

// What the document asks of the view that shows it (tree, node editor and
// grid). Without a view every such call is skipped.
class IDocumentView {
 public:
  virtual ~IDocumentView() = default;
  virtual TNode* GetSelectedNode() const = 0;
  virtual void SelectNode(TNode* node) = 0;
  virtual void Refresh() {}
  virtual void RepaintTree() {}
  virtual void RepaintRow(TRow&) {}
  virtual void SetEnabled(bool) {}
  virtual void ShowNode(TNode*) {}
  virtual void RefreshNodeEditor() {}
  virtual void RefreshStatusView() {}
  virtual void UpdateStatusView() {}
  virtual void ShowValidationSheet() {}
  // The grid.
  virtual void PostEdit() {}
  virtual void RefreshGrid() {}
  virtual void ReloadGrid() {}
  virtual void UpdateGridColumns() {}
  virtual void SwitchLanguage(int /*oldIndex*/, int /*newIndex*/) {}
  virtual int GetVisibleColumnCount() const { return 0; }
  virtual int GetCurrentColumn() const { return 0; }
  virtual void SetCurrentColumn(int) {}
  virtual int GetRowCount() const { return 0; }
  virtual int GetCurrentRowIndex() const { return 0; }
  // The context of the current row relative to the grid's node; empty
  // without rows.
  virtual WideString GetCurrentRowContext() const { return {}; }
  virtual void SetCurrentRow(int) {}
  // Makes the row of that context current; its index or -1.
  virtual int FindRowByContext(const WideString&) { return -1; }
  virtual int FindRow(TRow&) { return -1; }
  virtual void SelectColumnOfKind(int) {}
};

class TDocument : public TNode {
  GS_OBJECT(TDocument)
 public:
  using TDocumentEvent = std::function<void(TDocument&)>;
  using TTargetEvent = std::function<void(TTarget&)>;

  TDocument();
  ~TDocument() override;

  // --- node overrides -------------------------------------------------
  TDocument* GetDocument() const override { return const_cast<TDocument*>(this); }
  TNode* GetNode() const override { return const_cast<TDocument*>(this); }
  AnsiString GetXliffDataType() const override { return "document"; }
  WideString GetTagName() const override { return u"document"; }
  WideString GetCaption() const override;
  void Assign(const TGsObject& source) override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;
  // Keeps the modified flag; ignored while loading.
  void Modified() override;

  // --- state ----------------------------------------------------------
  TDocumentState GetState() const { return state_; }
  void SetState(TDocumentState state);
  TProcessMode GetMode() const { return mode_; }
  bool IsBuilding() const { return state_ == dsScan && mode_ == pmBuild; }
  void SetBuilding(bool building) { mode_ = building ? pmBuild : pmScan; }
  bool IsScanning() const { return state_ == dsScan; }
  bool IsLoading() const { return state_ == dsLoad; }
  bool IsClosing() const { return state_ == dsClosing; }
  bool IsBusy() const { return state_ == dsScan || state_ == dsLoad; }
  // One flag, not a counter.
  bool IsUpdating() const { return updating_; }
  virtual void BeginUpdate(bool busyCursor = true);
  virtual void EndUpdate();
  bool IsModified() const { return modified_; }
  void SetModified(bool modified);
  void NotifyChange(bool force = false);
  // The output item a build produces at the moment.
  std::uint8_t GetOutputItem() const { return outputItem_; }
  void SetOutputItem(std::uint8_t item) { outputItem_ = item; }

  // --- languages ------------------------------------------------------
  virtual int LanguageCount() const { return languages_.Count(); }
  int GetLanguageCount() const { return LanguageCount(); }
  TLanguage* GetLanguage(int index) const { return languages_.ItemAs<TLanguage>(index); }
  // The full locale code of a language.
  virtual WideString GetLanguageCode(int index) const;
  virtual bool IsLanguageSelected(int index) const;
  virtual int IndexOfLanguage(const WideString& code) const;
  int IndexOfLanguage(const AnsiString& code) const;
  int IndexOfLanguageText(const AnsiString& code) const;
  TLanguage* FindLanguageByCode(const AnsiString& code) const;
  TLanguage* FindLanguage(const AnsiString& code) const;
  virtual int GetCurrentLanguageIndex() const { return currentLanguage_; }
  virtual int GetFallbackLanguageIndex() const { return fallbackLanguage_; }
  TLanguage* GetCurrentLanguage() const;
  AnsiString GetCurrentLanguageCode() const;
  void SetCurrentLanguageIndex(int index);
  void SetCurrentLanguage(int index);
  void SelectLanguage(int index);
  void SetCurrentLanguageCode(const AnsiString& code);
  TLanguage* AddLanguage(const TGsProjectLanguage& language);
  TLanguage* AddLanguageCode(const AnsiString& code);
  void DeleteLanguage(int index);
  void MoveLanguage(int from, int to);
  void CopyLanguages(const TDocument& other);
  bool EditLanguages();
  TLanguage& DocumentLanguage() { return *documentLanguage_; }
  bool GetViewNatives() const { return viewNatives_; }
  void SetViewNatives(bool view);
  bool IsRightToLeft() const;
  // The pseudo translation of a native in a language: the language's
  // pseudo-translation settings applied in its script
  // (translation_commands.cpp).
  virtual WideString PseudoTranslate(int index, const WideString& native) const;
  // The language's pseudo-translation settings and its script.
  virtual const TGsTest* GetLanguageTest(int index) const;
  virtual int GetLanguageScript(int index) const;

  // Called after a language was added at the end, deleted or moved: every
  // row of the tree follows.
  void LanguageAdded();
  void LanguageDeleted(int index);
  void LanguageMoved(int from, int to);

  // --- targets --------------------------------------------------------
  int GetTargetCount() const { return GetNodeCount(); }
  TTarget* GetTarget(int index) const;
  TTarget* GetFirstTarget() const;
  TTarget* GetLastTarget() const;
  TTarget* FindTargetByName(const WideString& name) const;
  TTarget* FindTargetByKey(int key) const;
  TTarget* GetCurrentTarget() const;
  TTarget* InsertTarget(std::unique_ptr<TTarget> target, bool scan);
  void DeleteTarget(int index);
  bool RemoveTargetAsk(TTarget& target);
  // RemoveTargetAsk of the selected node when it is a target.
  bool RemoveSelectedTarget();
  // A target for a file: of the given class, or of the class the target
  // registry finds for the file; nil when there is none.
  TTarget* AddTargetFile(const std::string& fileName, std::unique_ptr<TTarget> target = nullptr);
  void TargetAdded(TTarget& target);
  void TargetRemoved(TTarget& target);

  // --- files and folders ---------------------------------------------
  const std::string& GetFileNameValue() const { return fileName_; }
  WideString GetFileName() const;
  void SetFileName(const std::string& path);
  std::string GetProjectFolder() const;
  std::string MakeRelativePath(const std::string& path) const;
  std::string MakeAbsolutePath(const std::string& path) const;
  const std::string& GetDesktopFileName() const { return desktopFileName_; }
  const WideString& GetFileVersion() const { return fileVersion_; }
  bool IsReadOnly() const { return readOnly_; }
  const std::vector<std::string>& GetExchangeFiles() const { return exchangeFiles_; }
  void SetExchangeFiles(const std::vector<std::string>& files);

  // --- exclusions -----------------------------------------------------
  virtual bool IsContextExcluded(const WideString& context) const;
  virtual void AddExcludedContext(const WideString& context);
  virtual bool IsExcludedText(const WideString& text) const;
  TFieldList& ExcludedNatives() { return excludedNatives_; }
  const TFieldList& ExcludedNatives() const { return excludedNatives_; }
  const std::vector<WideString>& ExcludedContexts() const { return excludedContexts_; }
  void SetExcludedContexts(const std::vector<WideString>& contexts);
  // The 44 characters that alone do not make a text translatable.
  static const WideString& DefaultExcludeChars();
  bool UseExcludeChars = true;
  WideString ExcludeChars;
  bool ExcludeControlChars = true;
  bool ExcludeWhiteSpaces = true;
  WideString SymbolChars;

  // --- settings and parts ----------------------------------------------
  virtual const TTranslationSettings& GetTranslationSettings() const;
  TTranslationSettings& TranslationSettings() { return settings_; }
  // A translation the user gave: every empty string row with the same
  // native takes it (translation_commands.cpp).
  virtual void TranslateSameNative(TTranslation& translation);
  virtual TFilter* GetPackageFilter() const { return packageFilter_; }
  void SetPackageFilter(TFilter* filter) { packageFilter_ = filter; }
  virtual bool IsExchanged() const { return exchanged_; }
  void SetExchanged(bool exchanged);
  TDataTypes& DataTypes() { return dataTypes_; }
  const TDataTypes& DataTypes() const { return dataTypes_; }
  TDocumentClassList& ClassNames() { return classNames_; }
  const TDocumentClassList& ClassNames() const { return classNames_; }
  AnsiString MapClassName(const AnsiString& name) const { return classNames_.MapClassName(name); }
  TDocumentSummary& Summary() { return summary_; }
  const TDocumentSummary& Summary() const { return summary_; }
  TUndoStack& UndoStack() { return *undo_; }
  TValidator& Validator() { return *validator_; }
  const TValidator& Validator() const { return *validator_; }
  TDocumentBookmark& Bookmark() { return *bookmark_; }
  TExcludedValidationList& ExcludedValidations() { return *excludedValidations_; }
  const TExcludedValidationList& ExcludedValidations() const { return *excludedValidations_; }

  // --- view -----------------------------------------------------------
  void SetView(IDocumentView* view);
  IDocumentView* GetView() const { return view_; }
  virtual bool HasView() const { return view_ != nullptr; }
  TNode* GetSelectedNode() const;
  void SelectNode(TNode* node);
  void ShowSelectedNode();
  virtual bool ShowRow(TRow& row, bool selectNode, int column, bool selectColumn);
  void PostEdit();
  void InvalidateView();
  virtual void RepaintTree();
  virtual void RepaintRow(TRow& row);
  void RefreshView();
  void RefreshNodeEditor();
  void RefreshGrid();
  void ReloadGrid();
  void UpdateGridColumns();
  void LanguagesChanged(int oldIndex, int newIndex);
  virtual void RefreshStatusView();
  void UpdateStatusView();
  void SaveBookmark();
  void RestoreBookmark();

  // --- commands -------------------------------------------------------
  // "Project Options": OK clears the undo stack and stores the dialog's
  // values.
  bool EditOptions();
  void AskRescan();
  void ClearStatuses(bool ask, TRowStatuses statuses);
  void RemoveUnused(bool ask);
  void RemoveUnused() override { TNode::RemoveUnused(); }
  // New projects: the options' languages, then the targets of the
  // templates, scanned.
  void InitNew();
  void Validate();
  // The same run over one node and the nodes below it (a selection).
  void Validate(TNode& start);
  // Target, language, exclusion, report and print commands
  // (document_commands.cpp).
  bool EditTargets();
  void NewTargetWizard(bool scan);
  bool AddTargetDialog(bool scan);
  bool EditExcludedContexts();
  bool EditExcludedNatives();
  bool EditExcludedValidations();
  // The font (nil: none) is the one the dialog shows texts in.
  bool EditLanguageProperties(const TGsFont* font);
  void RunOriginal();
  void RunLocalized();
  bool Report();
  // Import for the current language, for every language, the export and
  // the translator-package exchange, through the workers the program
  // installed (SetDocumentWorkerCommands); false without one.
  bool Import();
  bool ImportAll();
  bool Export();
  bool Exchange();
  // Ends a running cell edit, then validates at once when the validator
  // has a report file, else asks for the validation options first.
  void ValidateCommand();
  bool ValidateDialog();
  // The grid copied a cell to the clipboard; the clipboard's content
  // changed (the editor's paste commands follow it).
  void NotifyCopy();
  void ClipboardChanged();
  // The editor's names of the memory save and of choosing a language from
  // its menu: the save runs as its own task; the choice is undoable, and
  // an unknown code chooses nothing.
  void SaveToTranslationMemory() { SaveToMemoryTask(); }
  void SelectLanguageByCode(const AnsiString& code);
  void InvalidateTree();
  // The row filter of the grid.
  const TFilter& GetFilter() const { return filter_; }
  void SetFilter(const TFilter& filter) { filter_.Assign(filter); }
  bool Print();
  // Marks the set's fonts of the project languages' scripts that differ
  // from the defaults of the set's purpose.
  void MarkChangedFonts(TPurposeFonts& fonts) const;
  // Sets the closing state and frees the document.
  static void Release(std::unique_ptr<TDocument> document);

  // --- project file (project_file.cpp) ---------------------------------
  // False when the project could not be written (the error was shown and
  // the project stays modified).
  bool SaveToFile(const std::string& path);
  bool Save() { return SaveToFile(fileName_); }
  void LoadFromFile(const std::string& path);
  void CheckFileVersion();
  int CountStatus(TTranslationStatus status) const;
  void ReplaceStatus(TTranslationStatus oldStatus, TTranslationStatus newStatus);

  // --- scan and build (scan_build.cpp) -----------------------------------
  void Process(TProcessMode mode, TTarget* target, int languageIndex);
  void ScanTarget(TTarget* target);
  void BuildTarget(TTarget* target, int languageIndex);
  void Scan() { ScanTarget(nullptr); }
  void Build();
  void BuildAll() { BuildTarget(nullptr, -1); }
  // The targets built for the project language with the culture's code.
  void BuildLanguage(const TGsCulture& culture);
  void ProcessTarget(TTarget& target, bool build);
  // Gives every enabled string row without a translation in the language
  // (-1: every language) its native text, status tsAutoTranslated.
  void TranslateWithNative(int languageIndex);

  // --- translation commands (translation_commands.cpp) -----------------
  // Language index -1: every language.
  void TranslateWithMemory(int languageIndex);
  // A memory run over rows the caller picks (the editor's selection), in
  // one language: the begin opens the active memory and starts the task's
  // progress over total steps and a batch update; each row is looked up
  // and translated as the whole-project run does it (a step first when
  // asked); the end closes the batch and the progress, logs the count of
  // translations and returns it. A begin during a run ends that run first.
  void BeginMemoryTranslation(int total, int languageIndex);
  void TranslateRowWithMemory(TRow& row, bool step);
  int EndMemoryTranslation();
  bool InMemoryTranslation() const { return memoryRowRun_ != nullptr; }
  // True when the translations go to the memory on this save (the mode of
  // the memory settings; the console never asks).
  bool AskSaveToMemory() const;
  void SaveToMemory();
  void SaveToMemoryTask();
  void MachineTranslate(int languageIndex);
  // Statuses empty: every row. Returns the number of translations copied.
  int TranslateDuplicates(int languageIndex, TRowStatuses statuses);
  int TranslateSameNative(const WideString& native, const WideString& translation);
  void FillPseudoTranslation();
  void RemovePseudoTranslation();
  void ApplyPseudoTranslation();
  void ClearPseudoTranslation();
  void ImportFromDocument(TDocument& other, const TImportOptions& options, const TImportLanguages& languages);

  // --- events ---------------------------------------------------------
  TDocumentEvent OnChange;
  TDocumentEvent OnCopy;
  TDocumentEvent OnClipboardChange;
  TDocumentEvent OnLanguageChange;
  TDocumentEvent OnLanguagesChange;
  TTargetEvent OnTargetAdded;
  TTargetEvent OnTargetRemoved;

 private:
  void ProcessLanguage(TProcessMode mode, TTarget* target, int requestedLanguage);
  void ProcessTargetPass(TProcessMode mode, TTarget& target, int requestedLanguage);
  void ReadLanguagesAndTargets(TGsXmlTag& tag);
  void RunTargetLoaded();

  std::unique_ptr<TDocumentBookmark> bookmark_;
  // The memory run between BeginMemoryTranslation and its end.
  std::unique_ptr<IMemoryRowRun> memoryRowRun_;
  WideString fileVersion_;
  std::unique_ptr<TUndoStack> undo_;
  IDocumentView* view_ = nullptr;
  TProcessMode mode_ = pmScan;
  TDocumentSummary summary_;
  TDocumentState state_ = dsIdle;
  std::string fileName_;
  std::string desktopFileName_;
  std::unique_ptr<TLanguage> documentLanguage_;
  std::uint8_t outputItem_ = 0;
  int currentLanguage_ = -1;
  int fallbackLanguage_ = -1;
  TMyList languages_{true};
  std::vector<WideString> excludedContexts_;
  TFieldList excludedNatives_;
  std::unique_ptr<TExcludedValidationList> excludedValidations_;
  bool busyCursor_ = false;
  bool updating_ = false;
  bool modified_ = false;
  bool exchanged_ = false;
  bool readOnly_ = false;
  // Held from load (or the first save) while the document has its file.
  TFileLock projectLock_;
  TDataTypes dataTypes_;
  std::unique_ptr<TValidator> validator_;
  bool viewNatives_ = false;
  std::vector<std::string> exchangeFiles_;
  TFilter* packageFilter_ = nullptr;
  TFilter filter_;
  TTranslationSettings settings_;
  TDocumentClassList classNames_;
};

// Runs fn on a node and every descendant, parents first.
void ForEachNode(TNode& node, const std::function<void(TNode&)>& fn);
// Runs fn on every row of a subtree, rows of the node before its children.
void ForEachRow(const TNode& node, const std::function<void(TRow&)>& fn);

}  // namespace gs
