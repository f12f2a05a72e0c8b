/*
 * Maps class names from older project files to current ones and describes the fields of the
 * summary and encoding items. TDocumentClassList fills the table once, in its constructor, through
 * Add; MapClassName then looks names up through Find. Find is a binary search, so it depends on
 * the list being sorted in the order that TClassItem::Compare defines. The GetFieldTable methods
 * each extend their base class's table with the fields of their own class.
 */
#include "project/document/renamed_classes.h"

#include <initializer_list>

namespace gs {

const TGsFieldTable* TClassItem::GetFieldTable() const {
  // Both objects are static because the table points at the array and callers keep a plain pointer
  // to the table; they are built on the first call and shared by all instances.
  static const TGsPersistentField fields[] = {GsUtf8Field(u"old", &TClassItem::OldName),
                                              GsUtf8Field(u"new", &TClassItem::NewName)};
  static const TGsFieldTable table{TGsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

int TClassItem::Compare(const TGsObject& other) const {
  // Find compares OldName in the same way; changing the order here alone would make its search
  // miss entries. The other object must be a TClassItem too.
  int c = OldName.compare(GsCast<TClassItem>(other).OldName);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Sorting is switched on before anything is added, and a derived constructor runs after this one,
// so its entries go into a sorted list.
TClassList::TClassList() { items_.SetSorted(true); }
TClassList::~TClassList() = default;

void TClassList::Add(const AnsiString& oldName, const AnsiString& newName) {
  // The list takes over ownership of the new item.
  items_.Add(std::make_unique<TClassItem>(oldName, newName));
}

TClassItem* TClassList::Find(const AnsiString& name) const {
  // An empty list gives hi = -1, so the loop is skipped and the result is null. With A, C, E and a
  // search for D, mid 1 (C) moves lo to 2, mid 2 (E) moves hi to 1, and the search ends without a
  // match.
  int lo = 0, hi = items_.Count() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    TClassItem* item = GetItem(mid);
    int c = item->OldName.compare(name);
    // The list still owns the item. Changing its OldName through this pointer could break the sort
    // order.
    if (c == 0) return item;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}

AnsiString TClassList::MapClassName(const AnsiString& name) const {
  const TClassItem* item = Find(name);
  return item ? item->NewName : name;
}

TDocumentClassList::TDocumentClassList() {
  // "Font" adds TFontData with the new name TFontLink. The first operand must be an AnsiString,
  // since two plain C strings can't be joined with +.
  for (const char* type : {"Binary", "Color", "Font", "Ime", "Integer", "Picture", "ReadingOrder", "ShortCut",
                           "String"})
    Add(AnsiString("T") + type + "Data", AnsiString("T") + type + "Link");
  // Each kind adds two entries: "Icon" maps TWinIconNode to TWinBinaryIconNode and TWinIconFolder
  // to TWinBinaryIconFolder.
  for (const char* kind : {"Accelerator", "Bitmap", "Cursor", "Custom", "Icon", "String", "Version"}) {
    Add(AnsiString("TWin") + kind + "Node", AnsiString("TWinBinary") + kind + "Node");
    Add(AnsiString("TWin") + kind + "Folder", AnsiString("TWinBinary") + kind + "Folder");
  }
  // Old name first, new name second. Several old names may share a new one, so the mapping can't
  // be reversed. As MapClassName doesn't follow chains, each pair must give the final name:
  // TWinVclFormNode and TWinBinaryVclNode both lead straight to TVclFormNode.
  static const char* const kPairs[][2] = {
      {"TWinCppFormNode", "TWinBinaryDialogNode"},
      {"TWinCppFormFolder", "TWinBinaryDialogFolder"},
      {"TWinCppMenuNode", "TWinBinaryMenuNode"},
      {"TWinCppMenuFolder", "TWinBinaryMenuFolder"},
      {"TWinVclFormNode", "TVclFormNode"},
      {"TWinBinaryVclNode", "TVclFormNode"},
      {"TWinVclFormFolder", "TVclFormFolder"},
      {"TWinBinaryVclFolder", "TVclFormFolder"},
      {"TWinVclMenuNode", "TVclMenuNode"},
      {"TRadPage", "TRadNotebookPage"},
      {"TRadBorderImage", "TRadImage"},
      {"TRadDBImage", "TRadImage"},
      {"TRadAreaPicture", "TRadFramePicture"},
      {"TRadDBGrid", "TRadDataGrid"},
      {"TRadDBNavigator", "TRadDataNavigator"},
      {"TRadWwDBGrid", "TRadGrid"},
      {"TRadWwRecordViewPanel", "TRadPanel"},
      {"TRadFcTreeView", "TRadTreeView"},
      {"TRadFcColorCombo", "TRadColorComboBox"},
      {"TRadFcColorList", "TRadColorListBox"},
  };
  for (const auto& pair : kPairs) Add(pair[0], pair[1]);
  // Non-visual and unmapped components.
  static const char* const kVisible[] = {
      "TRadDefaultComponent", "TRadApplicationEvents", "TRadActionManager", "TRadCustomizeDlg",
      "TRadDdeClientConv", "TRadDdeClientItem", "TRadDdeServerConv", "TRadDdeServerItem",
      "TRadDataSource", "TRadClientDataSet", "TRadDataSetProvider", "TRadXmlTransform",
      "TRadXmlTransformProvider", "TRadXmlTransformClient", "TRadSQLClientDataSet", "TRadSQLConnection",
      "TRadSQLDataSet", "TRadSQLMonitor", "TRadSQLQuery", "TRadSQLStoredProc",
      "TRadSQLTable", "TRadTable", "TRadQuery", "TRadStoredProc",
      "TRadDatabase", "TRadSession", "TRadBatchMove", "TRadUpdateSQL",
      "TRadNestedTable", "TRadBDEClientDataSet", "TRadADOConnection", "TRadADOCommand",
      "TRadADODataSet", "TRadADOTable", "TRadADOQuery", "TRadADOStoredProc",
      "TRadRDSConnection", "TRadOpenDialog", "TRadSaveDialog", "TRadOpenPictureDialog",
      "TRadSavePictureDialog", "TRadFontDialog", "TRadColorDialog", "TRadPrintDialog",
      "TRadPrinterSetupDialog", "TRadPageSetupDialog", "TRadFindDialog", "TRadReplaceDialog",
      "TRadQRCompositeReport", "TRadQRTextFilter", "TRadQRCSVFilter", "TRadQRHTMLFilter",
      "TRadWwLookupDialog", "TRadWwDBLookupComboDlg",
  };
  // All of these collapse into one class, so the mapped name no longer tells which component it
  // was.
  for (const char* name : kVisible) Add(name, "TRadVisibleComponent");
}

// ---------------------------------------------------------------------------

const TGsFieldTable* TDocumentSummary::GetFieldTable() const {
  // The first name starts in lower case and the other two with a capital; the strings are set here
  // and don't follow from the member names.
  static const TGsPersistentField fields[] = {GsField(u"author", &TDocumentSummary::Author),
                                              GsField(u"Organization", &TDocumentSummary::Organization),
                                              GsField(u"Description", &TDocumentSummary::Description)};
  // Chains to the table of TGsXmlObject, not TGsObject, because that is the direct base here.
  static const TGsFieldTable table{TGsXmlObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// ---------------------------------------------------------------------------

const TGsFieldTable* TEncodingItem::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsUtf8Field(u"language", &TEncodingItem::LanguageCode),
                                              GsUtf8Field(u"encoding", &TEncodingItem::EncodingName)};
  static const TGsFieldTable table{TGsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

TGsEncodingFamily TEncodingItem::GetEncodingFamily() const {
  // Looked up on each call, so a changed EncodingName takes effect at once. The result is null for
  // an unknown name and must be tested before Family is read.
  const TGsCodePageData* data = FindCodePageByName(EncodingName);
  return data ? data->Family : efAnsi;
}

}  // namespace gs
