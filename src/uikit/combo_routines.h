// The value behind each choice of a combo box or list box: an integer, a
// character code or a string, kept in the item's data. These routines fill a
// box, read its current value (also when the user typed a text that is not
// in the list), select by value with fixed fall-backs, and move or delete
// list items. What a box shows for a value that is not in its list depends
// on its kind: an editable box shows the value as text, a drop-down list
// shows nothing selected.
#pragma once

#include <string>

#include "platform/text_types.h"

class QComboBox;
class QListWidget;
class QTreeWidget;

namespace gs {

// SetComboText and FindComboText flags; SetComboValue takes the first too.
constexpr int kComboAddMissing = 1;  // a missing text or value is added
constexpr int kComboMoveToTop = 2;   // a found item moves to the top

// A sorted box keeps its items in order of their captions (ignoring case);
// the Add routines insert in place.
void SetComboSorted(QComboBox* box, bool sorted);
bool IsComboSorted(const QComboBox* box);

// The index of the item the box shows, -1 when none: in an editable box an
// item counts only while the edit text is its caption.
int ComboItemIndex(const QComboBox* box);

// Combo boxes, general.
void ClearComboBox(QComboBox* box);
// Below the item count: selects it (-1 removes the selection), true; else false.
bool SelectComboIndex(QComboBox* box, int index);
int GetComboIndex(const QComboBox* box, int defaultIndex);
WideString GetComboText(const QComboBox* box);
bool FindComboText(QComboBox* box, const WideString& text, int flags);
void SetComboText(QComboBox* box, const WideString& text, int flags);

// Integers.
void AddComboInteger(QComboBox* box, const WideString& caption, int number);
void AddListBoxInteger(QListWidget* list, const WideString& caption, int number);
// The selected item's number, else the edit text as a number (0 when none).
int GetComboInteger(const QComboBox* box);
// Selects the item holding the number. Missing: with Nearest the first item
// holding a larger one, or the last item; without, no selection, and an
// editable box shows the number.
void SetComboInteger(QComboBox* box, int number, bool nearest);
int GetListBoxInteger(const QListWidget* list, int row);

// Character codes.
void AddComboByte(QComboBox* box, const WideString& caption, int code);
// The selected item's code, else the first character of the edit text (0 for
// an empty text).
int GetComboChar(const QComboBox* box);
void SetComboChar(QComboBox* box, int code);

// String values (exact, case-sensitive).
// Appends for index -1, else inserts at the index; the item's index.
int AddComboValue(QComboBox* box, const WideString& caption, const AnsiString& value, int index = -1);
// The selected item's value, else the edit text (UTF-8).
AnsiString GetComboValue(const QComboBox* box);
AnsiString GetComboValueAt(const QComboBox* box, int index);
int IndexOfComboValue(const QComboBox* box, const AnsiString& value);
// Selects the item holding the value. Missing: with kComboAddMissing it is
// appended (captioned Caption, or the value when that is empty) and selected;
// otherwise nothing is selected and an editable box shows the value.
void SetComboValue(QComboBox* box, const AnsiString& value, int flags, const WideString& caption = WideString());
// Removes every item with its value.
void ClearComboObjects(QComboBox* box);

// List boxes and list views.
// Deletes the selected item and selects the one now at its place, or the new
// last one; nothing when none is selected. Values are held by the items, so
// FreeObject has nothing more to free.
void DeleteListBoxItem(QListWidget* list, bool freeObject);
void MoveListBoxItemUp(QListWidget* list);
void MoveListBoxItemDown(QListWidget* list);
// The last column takes the client width the others leave, less a vertical
// scroll bar when there are more rows than the view shows.
void FitLastListViewColumn(QTreeWidget* view);
// Deletes the selected row and selects the one now at its index, or the last.
void DeleteListViewItem(QTreeWidget* view);
// The first item (top-level node) whose upper-cased text begins with the
// character; nothing when none does.
void SelectListBoxByLetter(QListWidget* list, char16_t letter);
void SelectTreeNodeByLetter(QTreeWidget* tree, char16_t letter);

}  // namespace gs
