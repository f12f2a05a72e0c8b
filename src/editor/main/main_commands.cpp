/*
 * Turns a snapshot of the program's state into the looks of the menu commands: visible, enabled
 * and checked. ComputeCommands first reduces the snapshot to a few combined conditions, then goes
 * through the menus and stores one look per command name through a small writer that also applies
 * the set of unavailable commands. The result depends on the snapshot alone, so a change of state
 * needs a new call. A separate helper gathers a row's exclude captions.
 */
#include "editor/main/main_commands.h"

#include "project/model/rows.h"

namespace gs {

namespace {

class TLookWriter {
 public:
  TLookWriter(const TCommandState& state, TCommandLooks& looks) : state_(state), looks_(looks) {}
  TCommandLook& Set(const std::string& name, bool enabled, bool visible = true, bool checked = false) {
    TCommandLook& look = looks_[name];
    look.Visible = visible;
    // A name in Unavailable is disabled whatever its condition says; its visibility and check mark
    // stay as passed.
    look.Enabled = enabled && !state_.Unavailable.count(name);
    look.Checked = checked;
    return look;
  }

 private:
  const TCommandState& state_;
  TCommandLooks& looks_;
};

}  // namespace

TCommandLooks ComputeCommands(const TCommandState& s) {
  TCommandLooks looks;
  TLookWriter w(s, looks);
  const bool open = s.Open;
  const bool idle = s.Open && s.Idle;
  // Differs from idle only without a project: then idle is false and free is true, so New and Open
  // are enabled while Save As is not. With a busy project both are false.
  const bool free = !s.Open || s.Idle;
  const bool row = s.HasCurrentRow;
  // The current column counts only beside a current row.
  const TGridColumnKind column = row ? s.Column : gckNone;
  const bool translationColumn = column == gckTranslation;
  // Shared by many row commands below; an exchanged project fails it even when idle with a current
  // row.
  const bool rowRule = idle && !s.Exchanged && row;
  // The enumerator's value is the index, so GridCan must keep the order of TGridCommand.
  auto grid = [&](TGridCommand command) { return s.GridCan[static_cast<std::size_t>(command)]; };

  // A busy project disables the menu bar as a whole.
  for (const char* menu : {"FileMenu", "ToolsMenu", "HelpMenu"}) w.Set(menu, free);
  // Without a project these are enabled yet hidden, since free is true and open is false.
  for (const char* menu : {"EditMenu", "ViewMenu", "ProjectMenu", "ColMenu", "RowMenu"}) w.Set(menu, free, open);

  // File
  w.Set("FileNewMenu", free);
  w.Set("FileOpenMenu", free);
  w.Set("FileReopenMenu", free && s.RecentProjects);
  // Save needs unsaved changes and a project that is not read-only; Save As checks neither.
  w.Set("FileSaveMenu", idle && s.Modified && !s.ReadOnly, open);
  w.Set("FileSaveAsMenu", idle, open);
  w.Set("FileSaveToTranslationMemoryMenu", idle && s.HasPath && s.MemoryOpen, open);
  w.Set("FileCloseMenu", idle, open);
  w.Set("FileImportMenu", idle, open);
  w.Set("FileExportMenu", idle, open);
  w.Set("FileExchangeMenu", idle, open);
  w.Set("FileLogMenu", idle && s.LogHasLines, open);
  for (const char* item : {"FileLogSaveMenu", "FileLogPrintMenu", "FileLogCopyToClipboardMenu", "FileLogClearMenu"})
    w.Set(item, idle && s.LogHasLines, open);
  w.Set("FileProjectReportMenu", idle, open);
  w.Set("FilePrintPreviewMenu", idle, open);
  w.Set("FilePrintMenu", idle, open);
  w.Set("FileExitMenu", true);

  // Edit
  w.Set("EditUndoMenu", idle && s.CanUndo);
  w.Set("EditRedoMenu", idle && s.CanRedo);
  w.Set("EditCutMenu", idle && s.CanCut);
  w.Set("EditCopyMenu", idle && s.CanCopy);
  w.Set("EditPasteMenu", idle && s.CanPaste);
  w.Set("EditPasteNativeMenu", idle && row);
  w.Set("EditClearMenu", idle && s.CanCut);
  w.Set("EditFindMenu", idle && column != gckNone && grid(gcFind));
  // Replace writes to cells, hence the read-only check that Find and Locate do without.
  w.Set("EditReplaceMenu", idle && column != gckNone && !s.ColumnReadOnly && grid(gcReplace));
  w.Set("EditLocateMenu", idle && column != gckNone && grid(gcLocate));
  w.Set("EditSearchAgainMenu", idle && grid(gcSearchAgain));
  w.Set("EditNextUntranslatedItemMenu", idle && translationColumn && grid(gcNextUntranslated));

  // View
  w.Set("ViewToolbarMenu", true, true, s.ToolBarShown);
  w.Set("ViewStatusbarMenu", true, true, s.StatusBarShown);
  w.Set("ViewInfopageMenu", true, true, s.InfoPageShown);
  const bool gridShown = idle && s.GridShown;
  w.Set("ViewColumnsMenu", gridShown && grid(gcColumnsDialog));
  w.Set("ViewLanguagesMenu", gridShown && grid(gcLanguagesDialog));
  w.Set("ViewFilterMenu", gridShown && grid(gcFilterDialog));
  w.Set("ViewDefaultFilterMenu", gridShown && grid(gcDefaultFilter));
  w.Set("ViewRefreshMenu", gridShown);
  // Tests open rather than idle, so a busy project leaves this entry itself enabled; ViewMenu is
  // what is disabled then.
  w.Set("ViewEditLanguageMenu", open);

  // Project
  w.Set("ProjectScanMenu", idle && !s.ReadOnly);
  w.Set("ProjectBuildLocalizedItemMenu", idle && !s.ReadOnly);
  w.Set("ProjectBuildLocalizedItemsMenu", idle && s.LanguageCount > 1 && !s.ReadOnly);
  w.Set("ProjectClearNewStatusMenu", idle);
  w.Set("ProjectClearChangedStatusMenu", idle);
  w.Set("ProjectRemoveUnusedItemsMenu", idle);
  w.Set("ProjectExcludedContextsMenu", idle);
  w.Set("ProjectExcludedNativesMenu", idle);
  w.Set("ProjectTranslateMenu", idle);
  w.Set("ProjectTranslateUsingTranslationMemoryMenu", idle && s.MemoryOpen);
  w.Set("ProjectTranslateUsingMachineTranslationMenu", false, false);
  w.Set("ProjectTranslateDuplicatesMenu", idle);
  w.Set("ProjectValidateMenu", idle);
  w.Set("ProjectValidationOptionsMenu", idle);
  w.Set("ProjectValidationReportMenu", idle && s.HasReportFile);
  w.Set("ProjectFixAllMenu", idle && s.HasFindings);
  w.Set("ProjectClearValidationsMenu", idle && s.HasFindings);
  w.Set("ProjectExcludedValidationsMenu", idle);
  w.Set("ProjectRunNativeMenu", idle && s.CanRunOriginal);
  w.Set("ProjectRunTranslatedMenu", idle && s.CanRunLocalized);
  w.Set("ProjectTargetsMenu", idle && !s.Exchanged);
  w.Set("ProjectLanguagesMenu", idle && !s.Exchanged);
  w.Set("ProjectComponentsMenu", idle && s.HasComponents);
  w.Set("ProjectOptionsMenu", idle);

  // Column
  w.Set("ColTranslateMenu", idle, translationColumn);
  w.Set("ColTranslateUsingTranslationMemoryMenu", idle && translationColumn && s.MemoryOpen);
  w.Set("ColTranslateUsingMachineTranslationMenu", false, false);
  w.Set("ColTranslateDuplicatesMenu", idle && translationColumn);
  w.Set("ColFillPseudoTranslationMenu", idle && translationColumn, translationColumn);
  w.Set("ColRemovePseudoTranslationMenu", idle && translationColumn, translationColumn);
  w.Set("ColSpellCheckMenu", false, false);
  w.Set("ColPropertiesMenu", idle && translationColumn);
  const bool anyColumn = idle && column != gckNone;
  // The check marks do not look at idle, so the sort order still shows while the project is busy.
  // Without a current row, column is gckNone and none of the three is checked.
  w.Set("ColSortNoneMenu", anyColumn && grid(gcSortNone), true, column != gckNone && s.Sort == gsoNone);
  w.Set("ColSortAscMenu", anyColumn && grid(gcSortAscending), true, column != gckNone && s.Sort == gsoAscending);
  w.Set("ColSortDescMenu", anyColumn && grid(gcSortDescending), true, column != gckNone && s.Sort == gsoDescending);
  w.Set("ColSelectAllMenu", anyColumn && s.GridRowCount > 0 && grid(gcSelectColumn));

  // Row
  w.Set("RowEditMenu", rowRule);
  w.Set("RowCommentMenu", rowRule && (column == gckNative || column == gckTranslation));
  // The mark is the reverse of RowEnabled: a row that is not enabled shows as checked.
  w.Set("RowDoNotTranslateMenu", rowRule, true, row && !s.RowEnabled);
  w.Set("RowMaxCharactersMenu", rowRule);
  w.Set("RowMaxPixelsMenu", rowRule);
  w.Set("RowMessageStringMenu", rowRule);
  // The number in the name is the value compared: a RowMessageString of 1 checks
  // "RowMessageString1", and a value outside 0 to 2 checks none. These entries do not test rowRule
  // themselves; RowMessageStringMenu does.
  for (int i = 0; i < 3; ++i)
    w.Set("RowMessageString" + std::to_string(i), true, true, row && s.RowMessageString == i);
  w.Set("RowClearNewStatusMenu", rowRule && s.RowStatus == rsNew);
  w.Set("RowClearChangedStatusMenu", rowRule && s.RowStatus == rsChanged);
  w.Set("RowStatusMenu", rowRule);
  // The number in the name is the status value, so the two must keep matching. rsUnused can be
  // shown as the row's status but not chosen.
  for (int i = 0; i < 4; ++i) w.Set("RowStatus" + std::to_string(i), i != rsUnused, true, row && s.RowStatus == i);
  w.Set("RowToggleTranslationStatusMenu", idle && row && s.RowTranslated);
  w.Set("RowClearMenu", idle && !s.Exchanged && row && s.RowHasData);
  w.Set("RowExcludeComponentMenu", rowRule);
  w.Set("RowExcludePropertyMenu", rowRule);
  w.Set("RowExcludeContextMenu", rowRule);
  w.Set("RowExcludeNativeMenu", idle && !s.Exchanged && row && s.RowIsString);
  w.Set("RowSelectAllMenu", idle && row && s.GridRowCount > 0 && grid(gcSelectRow));

  // Tools and Help: dialogs of their own, where this program has them.
  for (const char* item : {"ToolsLanguagesAndLocalesMenu", "ToolsTranslationMemoriesMenu", "ToolsOptionsMenu",
                           "HelpContentsMenu", "HelpLocalizationGuideMenu", "HelpSupportPagesMenu",
                           "HelpSystemInformationMenu", "HelpAboutMenu"})
    w.Set(item, true);
  return looks;
}

// The component and property captions come from the row alone; the context and native ones also
// take the number of selected rows.
TRowExcludeCaptions RowExcludeCaptions(const TRow& row, int selectedRows) {
  return TRowExcludeCaptions{row.ExcludeComponentCaption(), row.ExcludePropertyCaption(),
                             row.ExcludeContextCaption(selectedRows), row.ExcludeNativeCaption(selectedRows)};
}

}  // namespace gs
