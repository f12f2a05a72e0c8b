/*
 * Derives the enabled and visible flags of the commands from one snapshot of the state, without
 * side effects, so equal states give equal flags.
 */
#include "memvault/control_rules.h"

#include "tm/engine/tm_interface.h"

namespace gs {

namespace {

// A status command applies to a multiple selection, or to one translation
// that does not have its status yet.
bool StatusCommand(const TMemvaultState& s, TTmEditStatus target) {
  // With several nodes selected neither kind nor status is looked at, so the command stays on even
  // when the nodes already have the target status.
  if (s.TranslationSelected > 1) return true;
  return s.TranslationSelected == 1 && s.FirstTranslationKind == nkTranslation && s.FirstTranslationStatus != target;
}

}  // namespace

TMemvaultControls ComputeControls(const TMemvaultState& s) {
  TMemvaultControls c;
  const bool anyTree = s.NativeNodes || s.TranslationNodes;
  c.OpenDatabase = c.OpenOffline = !s.Connected;
  c.Connect = s.HasMemory && !s.Connected;
  c.ConnectVisible = !s.Connected;
  c.Disconnect = c.DisconnectVisible = s.Connected;
  c.SelectDocuments = c.Languages = s.Connected;
  c.BlockLists = s.Connected && (s.MemoryOptions & tmoFuzzy);
  c.Users = s.Connected && (s.MemoryOptions & tmoMultiUser);
  c.SaveOffline = s.NativeNodes;
  c.Filter = c.SelectAll = s.TranslationNodes;
  c.Find = c.NextBookmark = c.ToggleBookmark = c.ClearAll = c.ClearAllBookmarks = c.ShowHotkeys = anyTree;
  c.FindNext = s.FindDialog;
  c.Refresh = s.Connected && anyTree;
  c.ClearSelection = s.TranslationSelected > 0;
  c.Undo = s.UndoCount > 0;
  // Undo entries alone are enough: UndoCount 1 with PendingCount 0 still enables Update.
  c.Update = s.PendingCount > 0 || s.UndoCount > 0;
  // Needs both ends of the new pair: a single selected language node and a native segment to
  // translate.
  c.AddTranslation = s.TranslationSelected == 1 && s.FirstTranslationKind == nkLanguage && s.NativeSegmentSelected;
  c.DeleteTranslation = StatusCommand(s, esDeleted);
  c.Invalidate = StatusCommand(s, esInvalid);
  c.Translated = StatusCommand(s, esTranslated);
  c.QA = StatusCommand(s, esQAed);
  c.Ready = StatusCommand(s, esReady);
  return c;
}

}  // namespace gs
