// The enabling rules of the main form's commands over the states a user
// meets: nothing open, a memory set but offline, connected to a single-user
// memory, connected to a multi-user fuzzy memory with trees, offline with
// trees from a file, and a selection of translations.
#include "memvault/control_rules.h"

#include <gtest/gtest.h>

#include "tm/engine/tm_interface.h"

namespace gs {
namespace {

// One row of the table: a state together with the complete set of controls it must give. The name
// reaches the output only through SCOPED_TRACE, so it should tell the rows apart.
struct Case {
  const char* name;
  TMemvaultState state;
  TMemvaultControls expected;
};

// Starts from a default TMemvaultControls and sets each listed flag through its pointer to member.
// A flag left out of the list keeps its default, so a row also fails when ComputeControls turns on
// something the row does not name.
TMemvaultControls Expect(std::initializer_list<bool TMemvaultControls::*> enabled) {
  TMemvaultControls c;
  for (auto member : enabled) c.*member = true;
  return c;
}

using C = TMemvaultControls;

TEST(ControlRules, FollowTheConnectionTheTreesAndTheSelection) {
  TMemvaultState nothing;
  TMemvaultState offlineMemory;
  offlineMemory.HasMemory = true;
  TMemvaultState single;
  single.HasMemory = single.Connected = true;
  // A copy of the single-user state, so HasMemory and Connected are already true here. The lines
  // below add only what differs.
  TMemvaultState shared = single;
  shared.MemoryOptions = tmoMultiUser | tmoFuzzy;
  shared.NativeNodes = shared.TranslationNodes = true;
  shared.FindDialog = true;
  TMemvaultState offlineTrees;
  offlineTrees.NativeNodes = offlineTrees.TranslationNodes = true;
  // Edits that can be undone make both Undo and Update expected in this row. The selection row
  // below has PendingCount 1 and no undo count, and expects Update without Undo.
  offlineTrees.UndoCount = 2;
  // Copied after shared is complete. Moving this line up would lose the trees and the find dialog,
  // and with them most of the flags the last row expects.
  TMemvaultState selection = shared;
  selection.TranslationSelected = 1;
  selection.FirstTranslationKind = nkTranslation;
  selection.FirstTranslationStatus = esReady;
  selection.PendingCount = 1;

  const Case cases[] = {
      {"nothing open", nothing, Expect({&C::OpenDatabase, &C::OpenOffline, &C::ConnectVisible})},
      {"a memory, offline", offlineMemory,
       Expect({&C::OpenDatabase, &C::OpenOffline, &C::Connect, &C::ConnectVisible})},
      {"single-user memory", single,
       Expect({&C::Disconnect, &C::DisconnectVisible, &C::SelectDocuments, &C::Languages})},
      {"multi-user fuzzy memory with trees", shared,
       Expect({&C::Disconnect, &C::DisconnectVisible, &C::SelectDocuments, &C::Languages, &C::BlockLists, &C::Users,
               &C::SaveOffline, &C::Filter, &C::SelectAll, &C::Find, &C::NextBookmark, &C::ToggleBookmark,
               &C::ClearAll, &C::ClearAllBookmarks, &C::ShowHotkeys, &C::FindNext, &C::Refresh})},
      {"offline trees with edits", offlineTrees,
       Expect({&C::OpenDatabase, &C::OpenOffline, &C::ConnectVisible, &C::SaveOffline, &C::Filter, &C::SelectAll,
               &C::Find, &C::NextBookmark, &C::ToggleBookmark, &C::ClearAll, &C::ClearAllBookmarks, &C::ShowHotkeys,
               &C::Undo, &C::Update})},
      {"one ready translation selected", selection,
       Expect({&C::Disconnect, &C::DisconnectVisible, &C::SelectDocuments, &C::Languages, &C::BlockLists, &C::Users,
               &C::SaveOffline, &C::Filter, &C::SelectAll, &C::Find, &C::NextBookmark, &C::ToggleBookmark,
               &C::ClearAll, &C::ClearAllBookmarks, &C::ShowHotkeys, &C::FindNext, &C::Refresh, &C::ClearSelection,
               &C::Update, &C::DeleteTranslation, &C::Invalidate, &C::Translated, &C::QA})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the whole struct in one step. A failure names the row but not the flag that
    // differs.
    EXPECT_TRUE(ComputeControls(c.state) == c.expected);
  }
}

TEST(ControlRules, StatusCommandsAndAddTranslationLookAtTheSelection) {
  TMemvaultState s;
  s.TranslationSelected = 2;
  s.FirstTranslationKind = nkTranslation;
  s.FirstTranslationStatus = esDeleted;
  EXPECT_TRUE(ComputeControls(s).DeleteTranslation) << "a multiple selection of deleted translations";
  // Same kind and same status, only the count drops from 2 to 1: a single translation that is
  // already deleted cannot be deleted again, but it can be made ready.
  s.TranslationSelected = 1;
  EXPECT_FALSE(ComputeControls(s).DeleteTranslation);
  EXPECT_TRUE(ComputeControls(s).Ready);
  // The status stays esDeleted, which gave Ready a moment ago, so it is the node's kind alone that
  // turns the command off.
  s.FirstTranslationKind = nkLanguage;
  EXPECT_FALSE(ComputeControls(s).Ready) << "a language node has no status";
  EXPECT_FALSE(ComputeControls(s).AddTranslation) << "no native segment selected";
  s.NativeSegmentSelected = true;
  EXPECT_TRUE(ComputeControls(s).AddTranslation);
  // The native segment is still selected, so the count decides: AddTranslation holds for one
  // selected node and not for two.
  s.TranslationSelected = 2;
  EXPECT_FALSE(ComputeControls(s).AddTranslation);
}

}  // namespace
}  // namespace gs
