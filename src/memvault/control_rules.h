// When each command of the manager's main form is enabled and shown: one
// function of the connection, the trees, the selection and the undo state,
// so the rules read as one table and are tested as one.
#pragma once

#include <cstdint>

#include "memvault/tm_edit_node.h"

namespace gs {

struct TMemvaultState {
  bool HasMemory = false;  // a memory is set
  bool Connected = false;
  std::uint8_t MemoryOptions = 0;  // tmoMultiUser, tmoFuzzy
  bool NativeNodes = false;        // the native tree has top-level nodes
  bool TranslationNodes = false;   // the translation tree has top-level nodes
  bool FindDialog = false;         // the find dialog exists
  int TranslationSelected = 0;     // selected translation-tree nodes
  // The first selected translation-tree node (kind and status) and
  // whether the first selected native node is a native segment.
  TTmNodeKind FirstTranslationKind = nkLanguage;
  TTmEditStatus FirstTranslationStatus = esNone;
  bool NativeSegmentSelected = false;
  int UndoCount = 0;
  int PendingCount = 0;
};

struct TMemvaultControls {
  bool OpenDatabase = false, OpenOffline = false;
  bool Connect = false, ConnectVisible = false;
  bool Disconnect = false, DisconnectVisible = false;
  bool SelectDocuments = false, Languages = false;
  bool BlockLists = false, Users = false;
  bool SaveOffline = false;
  bool Filter = false, SelectAll = false;
  bool Find = false, NextBookmark = false, ToggleBookmark = false, ClearAll = false, ClearAllBookmarks = false,
       ShowHotkeys = false;
  bool FindNext = false;
  bool Refresh = false;
  bool ClearSelection = false;
  bool Undo = false, Update = false;
  bool AddTranslation = false;
  bool DeleteTranslation = false, Invalidate = false, Translated = false, QA = false, Ready = false;
  bool operator==(const TMemvaultControls&) const = default;
};

TMemvaultControls ComputeControls(const TMemvaultState& state);

}  // namespace gs
