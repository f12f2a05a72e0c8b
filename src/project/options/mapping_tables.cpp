/*
 * Turns compact text tables into component-mapping entries and holds the tables themselves for
 * VCL, .NET and Visual Basic. A page is one string of groups such as "Target: Source (Property),
 * Source"; ParseMappingPage splits it into rows, and AddMappingRows copies each row into a
 * TMapComponents list. AddMappingPages runs both steps for a set of pages, while AddKeywords
 * copies the separate keyword tables, which need no parsing. The table functions return references
 * to constant data built on the first call. The parser reports no errors: text it cannot read is
 * skipped or yields a row with fewer rules.
 */
#include "project/options/mapping_tables.h"
#include "foundation/string_utils.h"

#include <string_view>

namespace gs {

namespace {

// Spaces and newlines are the characters removed; a tab would stay in a name. The result is still
// a view into the same characters, so the views made below are valid only as long as the page text
// is. For the built-in tables that is the whole run, because their texts are string literals.
std::string_view Trim(std::string_view text) { return TrimChars(text, " \n"); }

// Splits at the separator outside brackets and parentheses.
std::vector<std::string_view> SplitTop(std::string_view text, char separator) {
  // The parts are views, not copies. There is at least one in every result: empty text gives one
  // empty part, and a separator at the very end gives an empty last part, so each caller has to
  // cope with empty parts.
  std::vector<std::string_view> parts;
  // One counter serves both kinds of bracket, so the kinds are not checked against each other and
  // "(a]" counts as closed. With ',' as the separator, "TTable (Filter, TableName), TQuery" gives
  // two parts, "TTable (Filter, TableName)" and "TQuery", because the first comma is met at depth
  // 1.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '[') ++depth;
    // A closer without an opener is ignored. If it took the depth below zero, the separators after
    // it would fail the test for zero and stop splitting. An opener that is not closed keeps the
    // depth above zero, so the rest of the text, separators included, ends up in one part.
    // Brackets in a page therefore have to be balanced.
    if ((c == ')' || c == ']') && depth > 0) --depth;
    // The separator is compared after the bracket tests, so the depth already counts the current
    // character. The calls in this file pass ';' and ',', which are not brackets themselves.
    if (c == separator && depth == 0) {
      parts.push_back(Trim(text.substr(start, i - start)));
      // Steps over the separator itself. When that was the last character, start equals
      // text.size(), which substr accepts and answers with an empty view, so the final push after
      // the loop needs no check.
      start = i + 1;
    }
  }
  // The last part has no separator behind it, so the loop cannot push it. Text without any
  // separator reaches this line with start at 0 and comes back whole, only trimmed.
  parts.push_back(Trim(text.substr(start)));
  return parts;
}

// "A, +B" inside a pair of brackets.
std::vector<TMappingRule> ParseRules(std::string_view text) {
  // The rules keep the order of the text, and a name that occurs twice gives two rules. Empty
  // brackets give an empty result, which the tables rely on: "TppDBArchiveReader ()" is written
  // that way and ends up with no rule.
  std::vector<TMappingRule> rules;
  for (std::string_view part : SplitTop(text, ',')) {
    // Has to come before front(), which is undefined on an empty view. It also lets "()" and a
    // trailing comma pass without creating a rule that has no name.
    if (part.empty()) continue;
    TMappingRule rule;
    // A plus selects pmIncluded; without one the rule keeps the Mode that a new TMappingRule
    // starts with. "+Mirrored" becomes a rule with the Name "Mirrored" and the Mode pmIncluded, so
    // the plus itself is not stored in the name.
    if (part.front() == '+') {
      rule.Mode = pmIncluded;
      // Trimmed a second time because a blank may stand between the plus and the name: "+
      // Mirrored" gives the same rule as "+Mirrored".
      part = Trim(part.substr(1));
    }
    // Copies the characters out of the view, so the rule no longer depends on the page text. The
    // name is not interpreted here: the star in "*SQL.Strings" or "*_UTF7" and the dots in
    // "XValues.Name" are stored as they stand, and giving them a meaning is left to whoever reads
    // the finished list.
    rule.Name = std::string(part);
    rules.push_back(std::move(rule));
  }
  return rules;
}

// The text between an opening bracket at the start of text and its match;
// rest receives what follows. False when text does not start with open.
bool Bracketed(std::string_view text, char open, char close, std::string_view& inner, std::string_view& rest) {
  // The empty test protects front(). On every false return inner and rest are left as they were,
  // so a caller must look at the result before it uses them, as both calls in ParseMappingPage do.
  if (text.empty() || text.front() != open) return false;
  // Takes the first closer and counts no depth, unlike SplitTop, so a property list must not hold
  // a further pair of the same brackets. The text "(a(b)c)" would give "a(b" as inner and "c)" as
  // rest.
  const size_t end = text.find(close);
  if (end == std::string_view::npos) return false;
  // The opener is at index 0 and the closer at end, so the content starts at 1 and is end - 1
  // characters long. For "(Mask)" end is 5 and inner is the four characters "Mask". For "()" end
  // is 1 and inner is empty, which still counts as success.
  inner = text.substr(1, end - 1);
  // ParseMappingPage does not read rest, so anything written between a closing bracket and the
  // next separator has no effect on the row.
  rest = Trim(text.substr(end + 1));
  return true;
}

}  // namespace

// Reads a page on three levels: ';' separates groups, the first ':' of a group separates the
// target class from its sources, and ',' separates the sources. "TRadGrid: TStringGrid, TDrawGrid"
// gives two rows, both with the Class "TRadGrid", named "TStringGrid" and "TDrawGrid". Rows come
// out in text order. One class may head several groups, since groups are not merged. The entries
// pointer must not be null, because a string_view is made from it by measuring its length.
std::vector<TMappingRow> ParseMappingPage(const char* entries) {
  std::vector<TMappingRow> rows;
  for (std::string_view group : SplitTop(entries, ';')) {
    // The first colon counts, so neither the target class nor the bracketed list in front of the
    // sources can contain one.
    const size_t colon = group.find(':');
    // Handles the empty part that a semicolon at the end of a page leaves behind. A group that has
    // text but no colon is dropped the same way, without a message, so a forgotten colon shows up
    // only as rows that are not there.
    if (colon == std::string_view::npos) continue;
    std::string_view head = Trim(group.substr(0, colon));
    // Holds the rules for those sources of the group that bring no list of their own. It is
    // declared inside the loop, so it starts empty for each group and a default does not leak into
    // the next one. On the ReportBuilder page "[UserName]" applies to the TRadVisibleComponent
    // group, while "TppDetailBand", in the later TRadHiddenComponent group, gets no rule from it.
    std::vector<TMappingRule> usual;
    const size_t bracket = head.find('[');
    if (bracket != std::string_view::npos) {
      std::string_view inner, rest;
      // Needs head with its bracket still attached, so the list is read before the next statement
      // cuts it off. If the closing ']' is not found, usual stays empty but the class name is
      // still taken from the text before the bracket.
      if (Bracketed(head.substr(bracket), '[', ']', inner, rest)) usual = ParseRules(inner);
      // Leaves the bare class name. For "TRadAction [Category]" the bracket is at index 11, the
      // cut gives "TRadAction" with a blank behind it, and the trim removes that blank. Without
      // the trim the blank would become part of the Class of each row in the group.
      head = Trim(head.substr(0, bracket));
    }
    // The position colon + 1 is at most the length of the group, so substr is valid even when the
    // colon comes last; that case gives one empty item and no row. Commas inside parentheses do
    // not split, which keeps a source together with its property list.
    for (std::string_view item : SplitTop(group.substr(colon + 1), ',')) {
      if (item.empty()) continue;
      TMappingRow row;
      // Class, Name and Rules are copied into each row, so the returned rows own their text and
      // stay usable after the views and the page string are gone.
      row.Class = std::string(head);
      const size_t paren = item.find('(');
      // The opening parenthesis alone decides between the two branches, not what stands inside. In
      // "TRadAction [Category]: TEditCopy, TFileOpen (DefaultExt)" the first source has none and
      // takes the rule Category, while the second takes DefaultExt and nothing else.
      if (paren == std::string_view::npos) {
        row.Name = std::string(item);
        // Copied and not moved, because later sources in the same group may need the same rules
        // again.
        row.Rules = usual;
      } else {
        // The name ends where the parenthesis begins, and the trim drops the blank usually written
        // between them: "TFileOpen (DefaultExt)" is stored as "TFileOpen".
        row.Name = std::string(Trim(item.substr(0, paren)));
        std::string_view inner, rest;
        // A source's own list replaces the group's rules; the two are not joined. With
        // "[UserName]" on the ReportBuilder page, "TppDataDictionary" gets UserName,
        // "TppArchiveReader (Version)" gets Version alone and "TppDBArchiveReader ()" gets
        // nothing. This is why "TppReport" names UserName again in its own list: leaving it out
        // there would lose the rule.
        if (Bracketed(item.substr(paren), '(', ')', inner, rest)) row.Rules = ParseRules(inner);
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// Works through the rows in order and hands the list one new entry for each. It does not look for
// a Name the list already holds, so a second call with the same rows hands the same entries over
// again. Callers that want a fresh set have to empty the list themselves.
void AddMappingRows(const std::vector<TMappingRow>& rows, TMapComponents& list) {
  for (const TMappingRow& row : rows) {
    auto entry = std::make_unique<TMapComponent>();
    entry->Name = row.Name;
    entry->ComponentClass = row.Class;
    // The rules are added while entry still owns the object. The std::move below gives it away, so
    // nothing may use entry after that line. A row with empty Rules adds no properties here, yet
    // its entry still goes into the list with its name and class.
    for (const TMappingRule& rule : row.Rules) entry->Properties.AddNew(rule.Name, rule.Mode);
    list.AddItem(std::move(entry));
  }
}

void AddMappingPages(const std::vector<TMappingPage>& pages, TMapComponents& list) {
  // Each page is parsed into a temporary vector that lives until AddMappingRows has copied it.
  // Only Entries is used, so the page title, such as "Standard", does not reach the list. Nothing
  // is cached, and every call parses the texts again. Page order is kept, and rows from a later
  // page follow those of an earlier one.
  for (const TMappingPage& page : pages) AddMappingRows(ParseMappingPage(page.Entries), list);
}

void AddKeywords(const std::vector<TMappingKeyword>& keywords, TMapKeywords& list) {
  // Copies the pairs in table order, so the order of the keyword tables is also the order in which
  // the list receives them. The same holds as for rows: nothing is compared with what the list
  // already contains.
  for (const TMappingKeyword& keyword : keywords) list.AddNew(keyword.Tail, keyword.Class);
}

// --- VCL ---------------------------------------------------------------------------

const std::vector<TMappingKeyword>& VclMappingKeywords() {
  // "RadioButton" stands before "Button", and a name such as TMyRadioButton ends in both. A search
  // that takes the first fitting tail gets TRadRadioButton from this order, but would get
  // TRadButton if the two were swapped. Keep a longer tail ahead of a shorter one that it ends
  // with when adding entries.
  static const std::vector<TMappingKeyword> table = {
      {"RadioButton", "TRadRadioButton"},   {"ListBox", "TRadListBox"},         {"ComboBox", "TRadComboBox"},
      {"CheckBox", "TRadCheckBox"},         {"GroupBox", "TRadGroupBox"},       {"Label", "TRadLabel"},
      {"Edit", "TRadEdit"},                 {"Memo", "TRadMemo"},               {"Button", "TRadButton"},
      {"Panel", "TRadPanel"},               {"Grid", "TRadGrid"},               {"Action", "TRadAction"},
      {"Field", "TRadHiddenComponent"},     {"UpdateSQL", "TRadVisibleComponent"},
      {"DataSet", "TRadVisibleComponent"},  {"DataSource", "TRadVisibleComponent"},
      {"Query", "TRadVisibleComponent"},    {"Table", "TRadVisibleComponent"},
      {"Database", "TRadVisibleComponent"},
  };
  // The keywords and the pages can give different classes for one name. "TStringField" is listed
  // under TRadField on the Fields page, while the tail "Field" stands for TRadHiddenComponent;
  // "TDBGrid" is listed under TRadDataGrid, while "Grid" stands for TRadGrid. A change in one
  // table does not carry over to the other, so check both.
  return table;
}

// Each page pairs a title with one text in the form ParseMappingPage reads, the target class left
// of the colon and the sources right of it. To add a source, put it in the group of its target. It
// then takes the group's bracketed rules, if there are any, unless it has parentheses of its own.
// Such a list must be complete: "TTntDBEdit (DataField, *_UTF7)" names both rules because nothing
// is added to it from elsewhere.
const std::vector<TMappingPage>& VclMappingPages() {
  // Neighbouring string literals are joined with nothing between them, so the comma or semicolon
  // at the end of a source line is part of the data. If a comma between two sources were lost,
  // their names would run into one item; if a semicolon were lost, the next group would be read as
  // part of the last one. Blanks next to a separator do not matter, since they are trimmed. A
  // semicolon at the end of a page would only add an empty group, which is skipped.
  static const std::vector<TMappingPage> pages = {
    {"Standard",
     "TRadMainMenu: TMainMenu; TRadPopupMenu: TPopupMenu; TRadMenuItem: TMenuItem; TRadLabel: TLabel; "
     "TRadEdit: TEdit (PasswordChar); TRadMemo: TMemo; TRadButton: TButton; TRadCheckBox: TCheckBox; "
     "TRadRadioButton: TRadioButton; TRadListBox: TListBox; TRadComboBox: TComboBox; "
     "TRadScrollBar: TScrollBar; TRadGroupBox: TGroupBox; TRadRadioGroup: TRadioGroup; "
     "TRadPanel: TPanel; TRadActionList: TActionList; TRadAction: TAction (Category)",
    },
    {"Additional",
     "TRadPictureButton: TBitBtn; TRadSpeedButton: TSpeedButton; TRadEdit: TMaskEdit (EditMask); "
     "TRadGrid: TStringGrid, TDrawGrid; TRadImage: TImage; TRadShape: TShape; TRadBevel: TBevel; "
     "TRadScrollBox: TScrollBox; TRadCheckListBox: TCheckListBox; TRadSplitter: TSplitter; "
     "TRadStaticText: TStaticText; TRadControlBar: TControlBar; "
     "TRadVisibleComponent: TApplicationEvents, TActionManager (StyleName), TCustomizeDlg; "
     "TRadValueListEditor: TValueListEditor; TRadLabeledEdit: TLabeledEdit; TRadColorBox: TColorBox; "
     "TRadActionMainMenuBar: TActionMainMenuBar; TRadActionToolBar: TActionToolBar",
    },
    {"Actions",
     "TRadAction [Category]: TColorSelect, TCommonDialogAction, TEditAction, TEditCopy, TEditCut, "
     "TEditDelete, TEditPaste, TEditSelectAll, TEditUndo, TFileAction, TFileExit, "
     "TFileOpen (DefaultExt), TFileOpenWith, TFilePrintSetup, TFileSaveAs (DefaultExt), TFontEdit, "
     "THelpAction, THelpContents, THelpContextAction, THelpOnHelp, THelpTopicSearch, THintAction, "
     "TListControlClearSelection, TListControlCopySelection, TListControlDeleteSelection, "
     "TListControlMoveSelection, TListControlSelectAll, TPrintDlg, TSearchAction, TSearchFind, "
     "TSearchFindFirst, TSearchFindNext, TSearchReplace, TWindowAction, TWindowArrange, "
     "TWindowCascade, TWindowClose, TWindowMinimizeAll, TWindowTileHorizontal, TWindowTileVertical, "
     "TBrowseURL, TCustomFileRun, TDownLoadURL, TFileRun, TListControlAction, TNextTab, TOpenPicture, "
     "TPreviousTab, TRichEditAction, TRichEditAlignCenter, TRichEditAlignLeft, TRichEditAlignRight, "
     "TRichEditBold, TRichEditBullets, TRichEditItalic, TRichEditStrikeOut, TRichEditUnderline, "
     "TSavePicture, TSendMail, TTabAction, TURLAction, TCustomizeActionBars, TPopupAction, "
     "TSubMenuAction, TDataSetAction, TDataSetCancel, TDataSetDelete, TDataSetEdit, TDataSetFirst, "
     "TDataSetInsert, TDataSetLast, TDataSetNext, TDataSetPost, TDataSetPrior, TDataSetRefresh",
    },
    {"Chart",
     "TRadChart: TChart; TRadChartComponent: TChartShape (XValues.Name, YValues.Name), "
     "TAreaSeries (XLabelsSource, XValues.Name, XValues.ValueSource, YValues.Name, "
     "YValues.ValueSource), TArrowSeries (EndYValues.Name, EndXValues.Name, StartYValues.Name, "
     "StartXValues.Name, XValues.Name, YValues.Name), TBarSeries (XLabelsSource, XValues.Name, "
     "XValues.ValueSource, YValues.Name, YValues.ValueSource), TBubbleSeries (XValues.Name, "
     "YValues.Name, RadiusValues.Name), TCircledSeries, TCustomBarSeries, TCustomSeries, "
     "TFastLineSeries (XLabelsSource, XValues.Name, XValues.ValueSource, YValues.Name, "
     "YValues.ValueSource), TGanttSeries (EndValues.Name, StartValues.Name, StartValues.ValueSource, "
     "XLabelsSource, XValues.Name, XValues.ValueSource, YValues.Name, YValues.ValueSource), "
     "THorizBarSeries (XLabelsSource, XValues.Name, XValues.ValueSource, YValues.Name, "
     "YValues.ValueSource), THorizLineSeries, TLineSeries (DataSources, XLabelsSource, XValues.Name, "
     "XValues.ValueSource, YValues.Name, YValues.ValueSource), TPieSeries (DataSources, "
     "PieValues.Name, PieValues.ValueSource, ValueSource, XLabelsSource), TPointSeries (XValues.Name, "
     "YValues.Name), TAddTeeFunction, TAverageTeeFunction, TExpMovAveFunction, THighTeeFunction, "
     "TLowTeeFunction, TSeriesPointer, TSeriesTextSource, TAnnotationTool, TColorBandTool",
    },
    {"Win32",
     "TRadTabControl: TTabControl; TRadPageControl: TPageControl; TRadTabSheet: TTabSheet; "
     "TRadImageList: TImageList; TRadRichEdit: TRichEdit; TRadTrackBar: TTrackBar; "
     "TRadProgressBar: TProgressBar; TRadUpDown: TUpDown; TRadEdit: THotKey; TRadAnimate: TAnimate; "
     "TRadDateTimePicker: TDateTimePicker; TRadMonthCalendar: TMonthCalendar; TRadTreeView: TTreeView; "
     "TRadListView: TListView; TRadHeaderControl: THeaderControl; TRadStatusBar: TStatusBar; "
     "TRadToolButton: TToolButton; TRadToolBar: TToolBar; TRadCoolBar: TCoolBar; "
     "TRadPageScroller: TPageScroller; TRadComboBox: TComboBoxEx",
    },
    {"System",
     "TRadTimer: TTimer; TRadPaintBox: TPaintBox; TRadMediaPlayer: TMediaPlayer; "
     "TRadOleContainer: TOleContainer; TRadVisibleComponent: TDdeClientConv (ServiceApplication), "
     "TDdeClientItem, TDdeServerConv, TDdeServerItem",
    },
    {"Fields",
     "TRadField [CustomConstraint, FieldName, KeyFields, LookupKeyFields, LookupResultField, "
     "Origin]: TADTField, TAggregateField (Expression, FieldName, IndexName), TArrayField, "
     "TAutoIncField, TBCDField, TBinaryField, TBlobField, TBooleanField, TBytesField, TCurrencyField, "
     "TDataSetField, TDateField, TDateTimeField, TFloatField, TFMTBCDField, TGraphicField, TGuidField, "
     "TIDispatchField, TIntegerField, TInterfaceField, TLargeintField, TMemoField, TReferenceField, "
     "TSmallintField, TSQLTimeStampField, TStringField, TTimeField, TVarBytesField, TVariantField, "
     "TWideStringField, TWordField, TIBBCDField, TIBStringField",
    },
    {"Data Access",
     "TRadVisibleComponent: TDataSource, TClientDataSet (Aggregates.AggregateName, "
     "Aggregates.Expression, Aggregates.IndexName, FieldDefs.Name, Filter, IndexDefs.DescFields, "
     "IndexDefs.Fields, IndexDefs.Name, IndexFieldNames, IndexName, MasterFields, ProviderName), "
     "TDataSetProvider, TXmlTransform, TXmlTransformProvider, TXmlTransformClient",
    },
    {"Data Controls",
     "TRadDataGrid: TDBGrid (Columns.FieldName); TRadDataNavigator: TDBNavigator; "
     "TRadLabel: TDBText (DataField); TRadEdit: TDBEdit (DataField); TRadMemo: TDBMemo (DataField); "
     "TRadImage: TDBImage (DataField); TRadListBox: TDBListBox (DataField), "
     "TDBLookupListBox (DataField, KeyField, ListField), TDBCtrlGrid; "
     "TRadComboBox: TDBComboBox (DataField), TDBLookupComboBox (DataField, KeyField, ListField); "
     "TRadCheckBox: TDBCheckBox (DataField, ValueChecked, ValueUnchecked); "
     "TRadRadioGroup: TDBRadioGroup (DataField); TRadRichEdit: TDBRichEdit (DataField); "
     "TRadChart: TDBChart",
    },
    {"dbExpress",
     "TRadVisibleComponent: TSQLConnection, TSQLDataSet, TSQLQuery, TSQLStoredProc, TSQLTable, "
     "TSQLMonitor, TSQLClientDataSet",
    },
    {"DataSnap",
     "TRadVisibleComponent: TDCOMConnection, TSocketConnection, TSimpleObjectPrivider, TWebConnection, "
     "TConnectionBroker, TSharedConnection, TLocalConnection, TCorbaConnection",
    },
    {"BDE",
     "TRadVisibleComponent: TTable (DatabaseName, FieldDefs.Name, Filter, IndexDefs.Fields, "
     "IndexDefs.Name, IndexFieldNames, IndexName, MasterFields, ParamData.Name, SessionName, "
     "TableName), TQuery (DatabaseName, Filter, ParamData.Name, Params.Name, SessionName, "
     "SQL.Strings), TStoredProc (DatabaseName, Filter, ParamData.Name, SessionName, StoredProcName), "
     "TDatabase (AliasName, DatabaseName, DriverName, Params.Strings, SessionName), "
     "TSession (SessionName), TBatchMove, TUpdateSQL (*SQL.Strings), TNestedTable, TBDEClientDataSet",
    },
    {"ADO",
     "TRadVisibleComponent: TADOConnection (ConnectionString, Provider), TADOCommand, "
     "TADODataSet (CommandText, ConnectionString, Filter), TADOTable (Filter, IndexFieldNames, "
     "MasterFields, TableName), TADOQuery (Filter, SQL.Strings), TADOStoredProc (Parameters.Name, "
     "ProcedureName), TRDSConnection",
    },
    {"InterBase",
     "TRadVisibleComponent: TIBTable (FieldDefs.Name, Filter, IndexDefs.Fields, IndexDefs.Name, "
     "IndexFieldNames, MasterFields, TableName), TIBQuery (ParamData.Name, SQL.Strings), "
     "TIBStoredProc (StoredProcName), TIBDatabase (DatabaseName, Params.Strings), TIBTransaction, "
     "TIBUpdateSQL (*SQL.Strings), TIBDataSet, TIBSQL, TIBDatabaseInfo, TIBSQLMonitor, TIBEvents, "
     "TIBExtract, TIBClientDataSet",
    },
    {"Internet",
     "TRadVisibleComponent: TClientSocket, TServerSocket, TWebDispatcher, TPageProducer, "
     "TDataSetTableProducer, TDataSetPageProducer, TQueryTableProducer, TSQLQueryTableProducer, "
     "TTcpClient, TTcpServer, TUdpSocket, TXMLDocument (DOMVendorDesc); TRadWebBrowser: TWebBrowser",
    },
    {"FastNet",
     "TRadVisibleComponent: TNMDayTime, TNMMsg, TNMMSGServ, TNMEcho, TNMFTP, TNMHTTP, TNMNNTP, "
     "TNMStrm, TNMStrmServ, TNMPOP3, TNMSMTP, TNMTime, TNMUDP, TNMURL, TNMUUProcessor, TNMPowersock, "
     "TNMGeneralServer, TNMFinger",
    },
    {"Decision Cube",
     "TRadVisibleComponent: TDecisionCube, TDecisionQuery, TDecisionSource; TRadPanel: TDecisionPivot; "
     "TRadGrid: TDecisionGrid; TRadChart: TDecisionGraph",
    },
    {"QReport",
     "TRadQuickRep: TQuickRep (Description.Strings, Functions.DATA, Functions.Strings); "
     "TRadQRBand: TQRSubDetail, TQRStringsBand, TQRBand, TQRChildBand, TQRGroup (Expression); "
     "TRadQRLabel: TQRLabel, TQRDBText (DataField), TQRExpr (Expression), TQRSysData; "
     "TRadQRMemo: TQRMemo, TQRExprMemo (Lines.Strings); TRadQRRichText: TQRRichText, "
     "TQRDBRichText (DataField); TRadQRShape: TQRShape; TRadQRImage: TQRImage, TQRDBImage (DataField); "
     "TRadQRPreview: TQRPreview; TRadVisibleComponent: TQRCompositeReport, TQRTextFilter, "
     "TQRCSVFilter (Separator), TQRHTMLFilter; TRadChart: TQRChart; TRadHiddenComponent: TQRDBChart, "
     "TQRDBDivModText, TQRFormatNum",
    },
    {"Dialogs",
     "TRadVisibleComponent: TOpenDialog (DefaultExt, Filter), TSaveDialog (DefaultExt, Filter), "
     "TOpenPictureDialog, TSavePictureDialog, TFontDialog, TColorDialog, TPrintDialog, "
     "TPrinterSetupDialog, TFindDialog, TReplaceDialog, TPageSetupDialog",
    },
    {"Win 3.1",
     "TRadListBox: TDBLookupList; TRadComboBox: TDBLookupCombo; TRadTabSet: TTabSet; "
     "TRadOutline: TOutline; TRadPageControl: TTabbedNotebook; TRadTabSheet: TTabPage; "
     "TRadNotebook: TNotebook; TRadNotebookPage: TPage; TRadHeader: THeader; "
     "TRadFileListBox: TFileListBox (Mask); TRadDirectoryListBox: TDirectoryListBox; "
     "TRadDriveComboBox: TDriveComboBox; TRadFilterComboBox: TFilterComboBox (Filter)",
    },
    {"Samples",
     "TRadVisibleComponent: TIBEventAlerter; TRadGauge: TGauge; TRadColorGrid: TColorGrid; "
     "TRadUpDown: TSpinButton; TRadUpDownEdit: TSpinEdit; TRadOutline: TDirectoryOutline; "
     "TRadCalendar: TCalendar; TRadTreeView: TShellTreeView; TRadComboBox: TShellComboBox; "
     "TRadListView: TShellListView",
    },
    {"COM+",
     "TRadVisibleComponent: TCOMAdminCatalog",
    },
    {"Indy Clients",
     "TRadVisibleComponent: TIdTCPClient",
    },
    {"Indy Servers",
     "TRadVisibleComponent: TIdTCOServer",
    },
    {"Indy Misc",
     "TRadVisibleComponent: TIdAntiFreeze",
    },
    {"Servers",
     "TRadVisibleComponent: TExcelApplication, TExcelWorkbook, TExcelWorksheet, TOutlookApplication, "
     "TWordApplication, TWordDocument",
    },
    {"Jam",
     "TRadComboBox: TJamShellCombo; TRadListBox: TJamShellList; TRadBasicControl: TJamShellTree; "
     "TRadVisibleComponent: TJamShellLink",
    },
    {"LMD Std",
     "TRadLabel: TLMDSimpleLabel, TLMDLabel, TLMDDockLabel, TLMDGlyphLabel, TLMDInformationLabel, "
     "TLMDStaticText; TRadPictureButton: TLMDSpeedButton, TLMDDockSpeedButton, TLMDButton, "
     "TLMD3DShapeButton; TRadPanel: TLMDSimplePanel, TLMDBackPanel; TRadGroupBox: TLMDGroupBox, "
     "TLMDCheckGroup; TRadRadioButton: TLMDRadioButton; TRadCheckBox: TLMDCheckBox; "
     "TRadRadioGroup: TLMDRadioGroup; TRadImageList: TLMDBitmapListItem",
    },
    {"LMD Edit",
     "TRadEdit: TLMDEdit, TLMDMaskEdit (Mask), TLMDBrowseEdit, TLMDColorEdit, TLMDFileOpenEdit, "
     "TLMDFileSaveEdit; TRadMemo: TLMDMemo; TRadSpinEdit: TLMDSpinEdit",
    },
    {"LMD Ext",
     "TRadHiddenComponent: TLMDAssist, TLMDFill; TRadTrackBar: TLMDTrackBar; "
     "TRadStatusBar: TLMDStatusBar; TRadPanel: TLMDButtonPanel, TLMDScrollBox, TLMDFormDisplay, "
     "TLMDPanelFill, TLMDClock, TLMDLEDPanel; TRadTabControl: TLMDFormTabControl; "
     "TRadImage: TLMDLImage, TLMDNImage; TRadShape: TLMDShadowFill, TLMDTechnicalLine; "
     "TRadProgressBar: TLMDProgressFill",
    },
    {"LMD Form",
     "TRadHiddenComponent: TLMDForm, TLMDBack, TLMDFormFill, TLMDFormShadow, TLMDFormStyler",
    },
    {"LMD List",
     "TRadListBox: TLMDListBox, TLMDImageListBox; TRadComboBox: TLMDComboBox, TLMDImageComboBox, "
     "TLMDColorComboBox, TLMDFontComboBox, TLMDFontSizeComboBox, TLMDPrinterComboBox, "
     "TLMDDriveComboBox",
    },
    {"LMD MM",
     "TRadLabel: TLMDLabelFill, TLMDGraphicLabel; TRadPaintBox: TLMDScrollText, TLMDMMButton, "
     "TLMDAniCtrl; TRadButton: TLMDShapeButton, TLMD3DEffectButton; TRadTimer: TLMDHiTimer; "
     "TRadShape: TLMDShapeControl, TLMDRepeatedShape",
    },
    {"LMD Shell",
     "TRadHiddenComponent: TLMDStarter",
    },
    {"LMD Sys",
     "TRadHiddenComponent: TLMDApplicationCtrl, TLMDTimerPool, TLMDIniCtrl, TLMDMRUList, "
     "TLMDOneInstance, TLMDSysInfo, TLMDHint, TLMDShapeHint, TLMDMessageHint, TLMDFMDrop, "
     "TLMDTrayIcon, TLMDGlobalHotKey, TLMDHideNonVC, TLMDMousePositioner, TLMDMouseFencer, "
     "TLMDStopWatch",
    },
    {"RX Controls",
     "TRadComboEdit: TComboEdit, TFilenameEdit, TDirectoryEdit, TDateEdit, TRxCalcEdit, "
     "TRxDBDateEdit (DataField); TRadEdit: TCurrencyEdit; TRadListBox: TTextListBox, "
     "TRxDBLookupList (DataField); TRadCheckListBox: TRxCheckListBox; TRadFontComboBox: TFontComboBox; "
     "TRadColorComboBox: TColorComboBox; TRadSplitter: TRxSplitter; TRadTrackBar: TRxSlider; "
     "TRadLabel: TRxLabel, TRxDBStatusLabel; TRadRichEdit: TRxRichEdit, TRxDBRichEdit (DataField); "
     "TRadPanel: TRxClock; TRadAnimate: TAnimatedImage, TRxGIFAnimator; TRadGrid: TRxDrawGrid; "
     "TRadSpeedButton: TRxSpeedButton; TRadUpDown: TRxSpinButton; TRadUpDownEdit: TRxSpinEdit; "
     "TRadShape: TRxSwitch, TRxDice; TRadComboBox: TRxDBComboBox (DataField), "
     "TRxDBComboEdit (DataField), TRxDBLookupCombo (DataField, LookupDisplay, LookupField); "
     "TRadDataGrid: TRxDBGrid (RegistryPath)",
    },
    {"RX Tools",
     "TRadVisibleComponent: TPicClip, TFormStorage, TFormPlacement, TRxWindowHook, TAppEvents, "
     "TRxCalculator, TRxTimerList, TPageManager, TMergeManager, TMRUManager, TStrHolder, TRxTrayIcon, "
     "TRxMainMenu, TRxPopupMenu, TRxFolderMonitor, TRxGradientCaption, TRxDualListDialog, "
     "TRxMemoryData (FieldDefs.Name); TRadBevel: TSecretPanel; TRadBasicControl: TClipboardViever; "
     "TRadPanel: TSpeedBar; TRadHiddenComponent: TSpeedbarSection, TSpeedItem",
    },
    {"Tnt Standard",
     "TRadMainMenu: TTntMainMenu (*_UTF7); TRadPopupMenu: TTntPopupMenu (*_UTF7); "
     "TRadMenuItem: TTntMenuItem (*_UTF7); TRadLabel: TTntLabel (*_UTF7); TRadEdit: TTntEdit (*_UTF7); "
     "TRadMemo: TTntMemo (*_UTF7); TRadButton: TTntButton (*_UTF7); "
     "TRadCheckBox: TTntCheckBox (*_UTF7); TRadRadioButton: TTntRadioButton (*_UTF7); "
     "TRadListBox: TTntListBox (*_UTF7); TRadComboBox: TTntComboBox (*_UTF7); "
     "TRadScrollBar: TTntScrollBar (*_UTF7); TRadGroupBox: TTntGroupBox (*_UTF7); "
     "TRadRadioGroup: TTntRadioGroup (*_UTF7); TRadPanel: TTntPanel (*_UTF7); "
     "TRadActionList: TTntActionList (*_UTF7); TRadAction: TTntAction (*_UTF7)",
    },
    {"Tnt Additional",
     "TRadPictureButton: TTntBitBtn (*_UTF7); TRadSpeedButton: TTntSpeedButton (*_UTF7); "
     "TRadGrid: TTntStringGrid (*_UTF7), TTntDrawGrid (*_UTF7); TRadImage: TTntImage (*_UTF7); "
     "TRadShape: TTntShape (*_UTF7); TRadBevel: TTntBevel (*_UTF7); "
     "TRadScrollBox: TTntScrollBox (*_UTF7); TRadCheckListBox: TTntCheckListBox (*_UTF7); "
     "TRadSplitter: TTntSplitter (*_UTF7); TRadStaticText: TTntStaticText (*_UTF7); "
     "TRadControlBar: TTntControlBar (*_UTF7); TRadPaintBox: TTntPaintBox (*_UTF7)",
    },
    {"Tnt Win32",
     "TRadTabControl: TTntTabControl (*_UTF7); TRadPageControl: TTntPageControl (*_UTF7); "
     "TRadTabSheet: TTntTabSheet (*_UTF7); TRadRichEdit: TTntRichEdit (*_UTF7); "
     "TRadTrackBar: TTntTrackBar (*_UTF7); TRadProgressBar: TTntProgressBar (*_UTF7); "
     "TRadUpDown: TTntUpDown (*_UTF7); TRadDateTimePicker: TTntDateTimePicker (*_UTF7); "
     "TRadMonthCalendar: TTntMonthCalendar (*_UTF7); TRadTreeView: TTntTreeView (*_UTF7); "
     "TRadListView: TTntListView (*_UTF7); TRadStatusBar: TTntStatusBar (*_UTF7); "
     "TRadPageScroller: TTntPageScroller (*_UTF7)",
    },
    {"Tnt Data Controls",
     "TRadDataGrid: TTntDBGrid (Columns.FieldName, *_UTF7); TRadLabel: TTntDBText (DataField, *_UTF7); "
     "TRadEdit: TTntDBEdit (DataField, *_UTF7); TRadComboBox: TTntDBComboBox (DataField, *_UTF7); "
     "TRadCheckBox: TTntDBCheckBox (DataField, *_UTF7); TRadRichEdit: TTntDBRichEdit (DataField, "
     "*_UTF7)",
    },
    {"TntDialogs",
     "TRadVisibleComponent: TTntOpenDialog (DefaultExt, Filter, *_UTF7), TTntSaveDialog (DefaultExt, "
     "Filter, *_UTF7), TTntOpenPictureDialog (*_UTF7), TTntSavePictureDialog (*_UTF7)",
    },
    {"1stClass",
     "TRadBasicControl: TfcTreeView, TfcDBTreeView; TRadPanel: TfcButtonGroup (ButtonClassName), "
     "TfcOutlookBar (ButtonClassName), TfcOutlookPanel, TfcPanel, TfcTreeHeader, TfcImagePanel; "
     "TRadListBox: TfcOutlookList; TRadImage: TfcImageForm, TfcImager, TfcDBImager; "
     "TRadStatusBar: TfcStatusBar; TRadPictureButton: TfcShapeBtn, TfcImageBtn; "
     "TRadComboBox: TfcTreeCombo, TfcFontCombo; TRadColorComboBox: TfcColorCombo (DataField); "
     "TRadColorListBox: TfcColorList; TRadLabel: TfcLabel; TRadGroupBox: TfcGroupBox; "
     "TRadEdit: TfcCalcEdit",
    },
    {"IP Controls",
     "TRadCheckBox: TwwCheckBox (DataField, ValueChecked, ValueUnchecked); "
     "TRadButton: TwwExpandButton, TwwNavButton; TRadHiddenComponent: TwwIButton; "
     "TRadEdit: TwwIncrementalSearch (DataField, SearchField), TwwDBEdit (DataField), "
     "TwwDBSpinEdit (DataField); TRadComboBox: TwwKeyCombo, TwwDBComboBox (DataField), "
     "TwwDBLookupCombo (DataField, LookupField); TRadRadioGroup: TwwRadioGroup (DataField); "
     "TRadPanel: TwwRecordViewPanel; TRadVisibleComponent: TwwDBComboDlg (DataField), "
     "TwwDBLookupComboDlg (DataField, LookupField); "
     "TRadDateTimePicker: TwwDBDateTimePicker (DataField); TRadDataGrid: TwwDBGrid; "
     "TRadMonthCalendar: TwwDBMonthCalendar; TRadDataNavigator: TwwDBNavigator; "
     "TRadRichEdit: TwwDBRichEdit (DataField), TwwDBRichEditMSWord (DataField)",
    },
    {"IP Dialogs",
     "TRadPanel: TwwDataInspector (*Items.DataField); TRadVisibleComponent: TwwDataSource, "
     "TwwTable (DatabaseName, FieldDefs.Name, IndexFieldNames, IndexName, MasterFields, SessionName, "
     "TableName), TwwQuery (DatabaseName, LookupFields.Strings, ParamData.Name, SessionName, "
     "SQL.Strings), TwwStoredProc, TwwQBE, TwwClientDataSet (FieldDefs.Name, IndexDefs.Fields, "
     "IndexDefs.Name, IndexFieldNames, ProviderName), TwwMemoDialog (DataField), TwwSearchDialog, "
     "TwwLocateDialog, TwwLookupDialog, TwwFilterDialog (DefaultField), TwwRecordViewDialog, TwwIntl",
    },
    {"DAC for mySQL",
     "TRadVisibleComponent: TmySQLDatabase (DatabaseName, Host, UserName, UserPassword), "
     "TmySQLTable (FieldDefs.Name, TableName), TmySQLQuery (ParamData.Name, SQL.Strings), "
     "TmySQLUpdateSQL (*SQL.Strings), TmySQLMacroQuery, TBDE2MySQLDAC, TmySQLBatchExecute, "
     "TmySQLMonitor, TmySQLDump, TmySQLTools",
    },
    {"DBISAM",
     "TRadVisibleComponent: TDBISAMDatabase (DatabaseName, Directory, SessionName), "
     "TDBISAMQuery (DatabaseName, SQL.Strings), TDBISAMTable (DatabaseName)",
    },
    {"Raize",
     "TRadPanel: TRzPanel, TRzSizePanel; TRadGroupBox: TRzGroupBar, TRzGroupBox, TRzCheckGroup; "
     "TRadPageControl: TRzPageControl; TRadTabSheet: TRzTabControl, TRzTabSheet; "
     "TRadSplitter: TRzSplitter; TRadToolBar: TRzToolbar; TRadStatusBar: TRzStatusBar; "
     "TRadRadioGroup: TRzRadioGroup, TRzDBRadioGroup; TRadEdit: TRzEdit, TRzMaskEdit, TRzButtonEdit, "
     "TRzDateTimeEdit, TRzNumericEdit, TRzSpinEdit, TRzColorEdit, TRzExpandEdit, TRzHotKeyEdit, "
     "TRzSpinner, TRzDBEdit (DataField), TRzDBButtonEdit, TRzDBDateTimeEdit, TRzDBNumericEdit, "
     "TRzDBSpinEdit, TRzDBExpandEdit, TRzDBSpinner; TRadMemo: TRzMemo, TRzDBMemo; "
     "TRadRichEdit: TRzRichEdit, TRzDBRichEdit; TRadTrackBar: TRzTrackBar, TRzDBTrackBar; "
     "TRadListBox: TRzDBListBox (DataField), TRzListBox, TRzRankListBox, TRzTabbedListBox, "
     "TRzCheckList, TRzEditListBox, TRzFontListBox, TRzShellList; "
     "TRadComboBox: TRzDBComboBox (DataField), TRzDBLookupComboBox (KeyField), TRzComboBox, "
     "TRzImageComboBox, TRzFontComboBox, TRzMRUComboBox, TRzColorComboBox, TRzShellCombo; "
     "TRadBasicControl: TRzTreeView, TRzCheckTree, TRzListView, TRzShellTree; TRadButton: TRzButton, "
     "TRzBitBtn, TRzMenuButton, TRzDialogButtons, TRzSpinButtons, TRzRapidFireButton, TRzToolButton, "
     "TRzSpacer, TRzShapeButton, TRzBmpButton, TRzDBNavigator; TRadCheckBox: TRzCheckBox, "
     "TRzDBCheckBox; TRadRadioButton: TRzRadioButton; TRadLabel: TRzFrameController, TRzLabel, "
     "TRzURLLabel, TRzLine, TRzDBLabel, TRzDBStatusPane, TRzDBStateStatus; TRadShape: TRzBorder, "
     "TRzSeparator, TRzStatusPane, TRzGlyphStatus, TRzMarqueeStatus, TRzClockStatus, TRzKeyStatus, "
     "TRzVersionInfoStatus, TRzResourceStatus, TRzMeter, TRzLEDDisplay, TRzBackground, TRzAnimator; "
     "TRadProgressBar: TRzProgressBar, TRzDBProgressBar; TRadVisibleComponent: TRzOpenDialog, "
     "TRzSaveDialog, TRzSelectFolderDialog",
    },
    {"DeveloperExpress",
     "TRadButton: TcxButton; TRadEdit: TcxTextEdit, TdxEdit, TdxButtonEdit, TdxCheckEdit, "
     "TdxCurrencyEdit, TdxDateEdit, TdxImageEdit, TdxMRUEdit, TdxTimeEdit, TdxDBEdit (DataField), "
     "TdxDBButtonEdit (DataField), TdxDBCheckEdit (DataField), TdxDBImageEdit (DataField), "
     "TdxDBLookupEdit (DataField, ListFieldName), TdxDBSpinEdit (DataField), TdxLookupEdit, "
     "TdxPickEdit, TdxSpinEdit; TRadComboBox: TcxComboBox, TcxSSColorComboBox; "
     "TRadRadioButton: TcxRadioButton; TRadBasicControl: TcxDBImage (DataBinding.DataField), "
     "TcxSpreadSheetBook, TcxGrid, TdxDBTreeList (ImageIndexFieldName, KeyField, ParentField), "
     "TdxInspector, TdxTreeList; TRadPanel: TcxSSColorPanel, TcxPaintPanel, TdxLayoutControl, "
     "TdxLayoutDockSite, TdxDockSite, TdxTabContainerDockSite, TdxHorizContainerDockSite, "
     "TdxVertContainerDockSite, TdxDockPanel, TdxNavBar, TdxNavBarGroupControl, "
     "TdxSideBar (RegistryPath); TRadListBox: TcxSSStyleListBox, TcxMCListBox, TdxImageListBox; "
     "TRadBevel: TcxLabelBevel, TdxStatusBar (Panels.PanelStyleClassName); "
     "TRadHiddenComponent: TcxGridDBColumn, TcxGridDBTableView, TcxGridLevel, TcxStyle, "
     "TcxCategoryRow, TcxEditorRow, TdxSpreadSheetBookReportLink, TdxBarButton, TdxBarColorCombo, "
     "TdxBarCombo, TdxBarContainerItem, TdxBarControlContainerItem, TdxBarDateCombo, "
     "TdxBarDockControl, TdxBarEdit, TdxBarFontNameCombo, TdxBarFontNameComboExt, TdxBarGroup, "
     "TdxBarImageCombo, TdxBarInPlaceSubItem, TdxBarLargeButton, TdxBarListItem, TdxBarMRUListItem, "
     "TdxBarPopupMenu, TdxBarProgressItem, TdxBarSpinEdit, TdxBarStatic, TdxBarSubItem, "
     "TdxBarTreeViewCombo, TdxLayoutGroup, TdxLayoutItem, TdxLayoutStandardLookAndFeel, "
     "TdxNavBarGroup, TdxNavBarItem, TdxStoredSideItem, TdxDBGridButtonColumn (FieldName), "
     "TdxDBGridCheckColumn (FieldName, ValueChecked, ValueGrayed, ValueUnchecked), "
     "TdxDBGridCurrencyColumn (FieldName), TdxDBGridColumn (FieldName), "
     "TdxDBGridDateColumn (FieldName), TdxDBGridGraphicColumn (FieldName), "
     "TdxDBGridImageColumn (FieldName), TdxDBGridLookupColumn (FieldName, ListFieldName), "
     "TdxDBGridMaskColumn (FieldName), TdxDBGridMemoColumn (FieldName), "
     "TdxDBGridPickColumn (FieldName), TdxDBGridSpinColumn (FieldName), "
     "TdxDBGridTimeColumn (FieldName), TdxDBGridReportLink, TdxDBTreeListCheckColumn (FieldName), "
     "TdxDBTreeListColumn (FieldName), TdxDBTreeListCurrencyColumn (FieldName), "
     "TdxDBTreeListDateColumn (FieldName), TdxDBTreeListImageColumn (FieldName), "
     "TdxDBTreeListMaskColumn (FieldName), TdxDBTreeListSpinColumn (FieldName), "
     "TdxDBTreeListWrapperColumn (FieldName), TdxDBTreeMemoColumn (FieldName), "
     "TdxDBTreeTimeColumn (FieldName), TdxInspectorTextRow, TdxTreeListColumn, TdxTreeListDateColumn, "
     "TdxTreeListImageColumn, TdxTreeListCheckColumn (ValueChecked, ValueUnchecked); "
     "TRadVisibleComponent: TcxStyleRepository, TdxComponentPrinter, TdxBarManager (RegistryPath), "
     "TdxCheckEditStyleController, TdxEditStyleController, TdxLayoutLookAndFeelList, "
     "TdxSideBarPopupMenu, TdxSideBarStore; TRadDataGrid: TdxDBGrid (KeyField, RegistryPath); "
     "TRadMemo: TdxMemo; TRadPageControl: TdxPageControl; TRadTabSheet: TdxTabSheet; "
     "TRadProgressBar: TdxfProgressBar",
    },
    {"AceReporter",
     "TRadGauge: TAceMeter; TRadBasicControl: TAcePreview; TRadQRBand: TSctBand, TSctDataFootBand, "
     "TSctDataHeadBand, TSctGrouppage, TSctSubBand, TSctSubDataBand; TRadQRLabel: TSctBarCodeLabel, "
     "TSctCheckLabel, TSctCustomLabel, TSctImageLabel, TSctTotalVarLabel, TSctVarLabel; "
     "TRadHiddenComponent: TSctDataSourceGuide, TSctDateTimeVar, TSctDBVar (DataField), TSctExprVar, "
     "TSctLevel, TSctPageVar; TRadQRLine: TSctLine; TRadQuickRep: TSctReport; "
     "TRadButton: TSctReportButton; TRadQRShape: TSctShape; TRadQRVerticalDivider: TSctVerticalDivider",
    },
    {"ReportBuilder",
     "TRadVisibleComponent [UserName]: TppDBPipeline, TppBDEPipeline, TppTextPipeline, TppJITPipeline, "
     "TppReport (DataPipelineName, DeviceType, UserName, Version), TppArchiveReader (Version), "
     "TppDBArchiveReader (), TppDesigner (DataSettings.DatabaseName), TppReportExplorer (), "
     "TppDataDictionary, TppGroup (BreakName, DataPipelineName, UserName), "
     "TppChildReport (DataPipelineName, UserName, Version); TRadPanel: TppViewer; "
     "TRadHiddenComponent: TppParameterList, TraCodeModule, TppSubReport (DataPipelineName, UserName), "
     "TppDetailBand, TppHeaderBand, TppFooterBand, TppColumnHeaderBand, TppColumnFooterBand, "
     "TppGroupHeaderBand, TppGroupFooterBand, TppSummaryBand, TppTitleBand, TppField (FieldAlias, "
     "FieldName), TppRegion (UserName), TppCalc, TppLabel (UserName), TppMemo (UserName), "
     "TppRichText (UserName), TppSystemVariable (UserName), TppVariable (UserName), "
     "TppImage (UserName), TppShape (UserName), TppLine (UserName), TppTeeChart (UserName), "
     "TppBarCode (UserName), TppCheckBox (UserName), TppTeeChartControl, TppDPTeeChart, "
     "TppDPTeeChartControl, TppDBTeeChartControl, TppDBBarCode (DataField, UserName), "
     "TppDBCalc (DataField, DataPipelineName, UserName), TppDBEdit (DataField, UserName), "
     "TppDBImage (DataField, UserName), TppDBMemo (DataField, DataPipelineName, UserName), "
     "TppDBRichText (DataField, DataPipelineName, UserName), TppDBTeeChart (DataField, "
     "DataPipelineName, UserName), TppDBText (DataField, DataPipelineName, UserName), "
     "TmyCheckBox (UserName), TmyDBCheckBox (DataField, DataPipelineName, UserName)",
    },
    {"XP",
     "TRadCheckBox: TXPCheckBox; TRadGroupBox: TXPGroupBox; TRadPanel: TXPPanel; "
     "TRadRadioButton: TXPRadioButton",
    },
    {"Others",
     "TRadVisibleComponent: TBarcode, TDBAppendTableData (*SQL.Strings), TOEDataSet (SQL), "
     "TOEQuery (DatabaseName, hStmt.Target.Target, ParamData.Name, Params.Name, SQL.Strings), "
     "TOEUpdateSQL (*SQL.Strings); TRadButton: TButtonColor, TButtonPen, TOutlookButton; "
     "TRadEdit: TFileBackup, TDBDateEdit (DataField)",
    },
    {"Glossant5",
     "TRadHiddenComponent: TZtTranslator, TZtBinaryDictionary, TZtTextDictionary, TZtServerDictionary, "
     "TZtDatabaseDictionary, TZtODBCDictionary, TZtADODictionary, TZtDBDictionary, TZtUserDictionary, "
     "TZtTestDictionary, TZtGSDDictionary, TZtControlModule, TZtDialogModule, TZtInfoPowerModule, "
     "TZtExpressTreeModule, TZtRaizeModule, TZtQuickReportModule, TZtTopGridModule",
    },
    {"Glossant",
     "TRadHiddenComponent: TGsWizard; TRadBasicControl: TGsTreeView, TMyImage, TMyDebugView, "
     "TMyListView, TMyTreeView; TRadLabel: TMyLabel; TRadEdit: TMyEdit (PasswordChar); "
     "TRadVisibleComponent: TZtResDllDictionary (ResourceDLLPath, ExecutableName)",
    },
  };
  // The vector is a function-local static: the first call builds it, and C++ makes other threads
  // wait until that is done. The reference stays valid until static objects are destroyed at exit.
  // Since it is const, a caller that needs a different set has to copy the vector and change the
  // copy.
  return pages;
}

// --- .NET ---------------------------------------------------------------------------

const std::vector<TMappingKeyword>& NetMappingKeywords() {
  // As in the VCL table, "RadioButton" has to stay ahead of "Button", because it ends in it. No
  // other pair here overlaps in this way. The tails are bare class names, but they also fit names
  // with a namespace: "System.Windows.Forms.Label" ends in "Label".
  static const std::vector<TMappingKeyword> table = {
      {"Label", "TRadLabel"},       {"TextBox", "TRadEdit"},        {"RadioButton", "TRadRadioButton"},
      {"Button", "TRadButton"},     {"ListBox", "TRadListBox"},     {"ComboBox", "TRadComboBox"},
      {"CheckBox", "TRadCheckBox"}, {"GroupBox", "TRadGroupBox"},   {"Panel", "TRadPanel"},
      {"DataGrid", "TRadDataGrid"},
  };
  // Here too an exact row can differ from the tail. "System.Windows.Forms.Button" is listed under
  // TRadPictureButton, while "Button" stands for TRadButton, and
  // "System.Windows.Forms.CheckedListBox" is listed under TRadCheckListBox, although it ends in
  // "ListBox", which stands for TRadListBox.
  return table;
}

// Sources are written with their full .NET names. Dots mean nothing to the parser, so
// "System.Data.DataView" becomes the row Name as a whole, and a name given without its namespace
// would be a different entry. The RTL Controls group uses the plus form: "TNetForm:
// RTLControls.RTLForm (+Mirrored)" gives a row with the Class "TNetForm" and one rule, Mirrored,
// with the Mode pmIncluded.
const std::vector<TMappingPage>& NetMappingGroups() {
  // No group head in this table has a bracketed default, so a source gets rules only from its own
  // parentheses. In the Data group the commands name CommandText and the connections
  // ConnectionString, while the adapters, DataSet and DataView have no list and come out with
  // empty Rules. A new connection class therefore needs its own "(ConnectionString)", as nothing
  // is inherited from its neighbours.
  static const std::vector<TMappingPage> groups = {
    {"Data",
     "TRadHiddenComponent: System.Data.DataSet, System.Data.OleDb.OleDbCommand (CommandText), "
     "System.Data.OleDb.OleDbDataAdapter, System.Data.OleDb.OleDbConnection (ConnectionString), "
     "System.Data.SqlClient.SqlCommand (CommandText), System.Data.SqlClient.SqlDataAdapter, "
     "System.Data.SqlClient.SqlConnection (ConnectionString), "
     "System.Data.Odbc.OdbcCommand (CommandText), System.Data.Odbc.OdbcDataAdapter, "
     "System.Data.Odbc.OdbcConnection (ConnectionString), "
     "System.Data.OracleClient.OracleCommand (CommandText), "
     "System.Data.OracleClient.OracleDataAdapter, "
     "System.Data.OracleClient.OracleConnection (ConnectionString), System.Data.DataView",
    },
    {"Components",
     "TRadHiddenComponent: System.IO.FileSystemWatcher, System.Diagnostics.EventLog, "
     "System.DirectoryServices.DirectoryEntry, System.DirectoryServices.DirectorySearcher, "
     "System.Messaging.MessageQueue, System.Diagnostics.PerformanceCounter, "
     "System.Diagnostics.Process, System.ServiceProcess.ServiceController, System.Timers.Timer, "
     "System.ComponentModel.Container, System.ComponentModel.IContainer, "
     "CrystalDecisions.CrystalReports.Engine.ReportDocument",
    },
    {"Windows Forms",
     "TRadLabel: System.Windows.Forms.Label, System.Windows.Forms.LinkLabel; "
     "TRadPictureButton: System.Windows.Forms.Button; "
     "TRadEdit: System.Windows.Forms.TextBox (PasswordChar), System.Windows.Forms.DomainUpDown, "
     "System.Windows.Forms.NumericUpDown; TRadMainMenu: System.Windows.Forms.MainMenu, "
     "System.Windows.Forms.MenuStrip (Text); TRadMenuItem: System.Windows.Forms.MenuItem, "
     "System.Windows.Forms.ToolStripMenuItem; TRadCheckBox: System.Windows.Forms.CheckBox; "
     "TRadRadioButton: System.Windows.Forms.RadioButton; TRadGroupBox: System.Windows.Forms.GroupBox; "
     "TRadImage: System.Windows.Forms.PictureBox; TRadPanel: System.Windows.Forms.Panel; "
     "TRadDataGrid: System.Windows.Forms.DataGrid; TRadListBox: System.Windows.Forms.ListBox; "
     "TRadCheckListBox: System.Windows.Forms.CheckedListBox; "
     "TRadComboBox: System.Windows.Forms.ComboBox; TRadTreeView: System.Windows.Forms.TreeView; "
     "TRadListView: System.Windows.Forms.ListView; TRadPageControl: System.Windows.Forms.TabControl; "
     "TRadTabSheet: System.Windows.Forms.TabPage; "
     "TRadDateTimePicker: System.Windows.Forms.DateTimePicker; "
     "TRadMonthCalendar: System.Windows.Forms.MonthCalendar; "
     "TRadScrollBar: System.Windows.Forms.HScrollBar; "
     "TRadVerticalScrollBar: System.Windows.Forms.VScrollBar; "
     "TRadHiddenComponent: System.Windows.Forms.Timer, System.Windows.Forms.HelpProvider, "
     "System.Windows.Forms.ToolTip, System.Windows.Forms.NotifyIcon, "
     "System.Windows.Forms.OpenFileDialog, System.Windows.Forms.SaveFileDialog, "
     "System.Windows.Forms.FolderBrowserDialog, System.Windows.Forms.FontDialog, "
     "System.Windows.Forms.ColorDialog, System.Windows.Forms.PrintDialog, "
     "System.Windows.Forms.PrintPreviewDialog, System.Windows.Forms.ErrorProvider, "
     "System.Windows.Forms.PageSetupDialog, System.Windows.Forms.MdiClient, "
     "System.Windows.Forms.PropertyGrid, System.Drawing.Printing.PrintDocument; "
     "TRadSplitter: System.Windows.Forms.Splitter; TRadTrackBar: System.Windows.Forms.TrackBar; "
     "TRadProgressBar: System.Windows.Forms.ProgressBar; TRadMemo: System.Windows.Forms.RichTextBox; "
     "TRadImageList: System.Windows.Forms.ImageList; TRadPopupMenu: System.Windows.Forms.ContextMenu, "
     "System.Windows.Forms.ContextMenuStrip (Text); TRadToolBar: System.Windows.Forms.ToolBar; "
     "TRadStatusBar: System.Windows.Forms.StatusBar; "
     "TRadDefaultControl: System.Windows.Forms.PrintPreviewControl, "
     "CrystalDecisions.Windows.Forms.CrystalReportViewer; "
     "TNetListViewColumn: System.Windows.Forms.ColumnHeader",
    },
    {"RTL Controls",
     "TNetForm: RTLControls.RTLForm (+Mirrored); TRadGroupBox: RTLControls.RTLGroupBox (+Mirrored); "
     "TRadListView: RTLControls.RTLListView (+Mirrored); "
     "TRadTreeView: RTLControls.RTLTreeView (+Mirrored); "
     "TRadTabSheet: RTLControls.RTLTabPage (+Mirrored); TRadPanel: RTLControls.RTLPanel (+Mirrored); "
     "TRadSplitter: RTLControls.RTLSplitter (+Mirrored); "
     "TRadStatusBar: RTLControls.RTLStatusBar (+Mirrored); "
     "TRadPageControl: RTLControls.RTLTabControl (+Mirrored); "
     "TRadToolBar: RTLControls.RTLToolBar (+Mirrored)",
    },
    {"XtraTreeList",
     "TRadButton: DevExpress.XtraEditors.SimpleButton; TRadEdit: DevExpress.XtraEditors.TextEdit, "
     "DevExpress.XtraEditors.HyperLinkEdit, DevExpress.XtraEditors.MRUEdit; "
     "TRadButtonEdit: DevExpress.XtraEditors.ButtonEdit; "
     "TRadComboBox: DevExpress.XtraEditors.ComboBoxEdit, DevExpress.XtraEditors.CalcEdit, "
     "DevExpress.XtraEditors.LookUpEdit, DevExpress.XtraEditors.ImageComboBoxEdit, "
     "DevExpress.XtraEditors.PopupContainerEdit; TRadCheckBox: DevExpress.XtraEditors.CheckEdit; "
     "TRadSpinEdit: DevExpress.XtraEditors.SpinEdit; TRadColorBox: DevExpress.XtraEditors.ColorEdit; "
     "TRadDateTimePicker: DevExpress.XtraEditors.DateEdit, DevExpress.XtraEditors.TimeEdit; "
     "TRadMemo: DevExpress.XtraEditors.MemoEdit; TRadListBox: DevExpress.XtraEditors.MemoExEdit, "
     "DevExpress.XtraEditors.ImageEdit, DevExpress.XtraEditors.ListBoxControl, "
     "DevExpress.XtraEditors.ImageListBoxControl; TRadImage: DevExpress.XtraEditors.PictureEdit; "
     "TRadHiddenComponent: DevExpress.XtraEditors.StyleController, "
     "DevExpress.XtraEditors.Repository.PersistentRepository, DevExpress.Utils.ToolTipController, "
     "DevExpress.LookAndFeel.DefaultLookAndFeel, DevExpress.XtraTreeList.Columns.TreeListColumn, "
     "DevExpress.XtraTreeList.Blending.XtraTreeListBlending, "
     "DevExpress.XtraEditors.Repository.RepositoryItemSpinEdit, "
     "DevExpress.XtraPrinting.PrintableComponentLink, DevExpress.XtraPrinting.PrintingSystem; "
     "TRadVerticalScrollBar: DevExpress.XtraEditors.VScrollBar; "
     "TRadScrollBar: DevExpress.XtraEditors.HScrollBar; "
     "TRadDataNavigator: DevExpress.XtraEditors.ControlNavigator, "
     "DevExpress.XtraEditors.DataNavigator; TRadRadioGroup: DevExpress.XtraEditors.RadioGroup; "
     "TRadProgressBar: DevExpress.XtraEditors.ProgressBarControl; "
     "TRadPanel: DevExpress.XtraEditors.PopupContainerControl; "
     "TRadCheckListBox: DevExpress.XtraEditors.CheckedListBoxControl; "
     "TRadListView: DevExpress.XtraTreeList.TreeList",
    },
    {"XtraGrid",
     "TRadHiddenComponent: DevExpress.XtraGrid.Views.Grid.GridView, "
     "DevExpress.XtraGrid.Columns.GridColumn; TRadDataGrid: DevExpress.XtraGrid.GridControl",
    },
    {"XtraBars",
     "TRadHiddenComponent: DevExpress.XtraBars.BarManager, DevExpress.XtraBars.BarDockControl, "
     "DevExpress.XtraBars.BarAndDockingController, DevExpress.XtraBars.Bar, "
     "DevExpress.XtraBars.BarSubItem, DevExpress.XtraBars.BarStaticItem, "
     "DevExpress.XtraBars.BarLargeButtonItem, DevExpress.XtraBars.BarButtonItem, "
     "DevExpress.XtraBars.BarLinkContainerItem, DevExpress.XtraBars.BarListItem, "
     "DevExpress.XtraBars.BarMdiChildrenListItem, DevExpress.XtraBars.BarEditItem, "
     "DevExpress.XtraBars.BarToolbarsListItem, DevExpress.XtraBars.PopupMenu, "
     "DevExpress.XtraBars.PopupControlContainer; TRadPanel: DevExpress.XtraBars.BarDockWindow, "
     "AxSHDocVw.AxWebBrowser",
    },
    {"XtraEditors",
     "TRadHiddenComponent: DevExpress.XtraEditors.Repository.RepositoryItemCheckEdit, "
     "DevExpress.XtraEditors.Repository.RepositoryItemColorEdit, "
     "DevExpress.XtraEditors.Repository.RepositoryItemDateEdit, "
     "DevExpress.XtraEditors.Repository.RepositoryItemImageComboBox, "
     "DevExpress.XtraEditors.Repository.RepositoryItemProgressBar",
    },
  };
  // These groups and NetMappingKeywords are separate sets. Passing this one to AddMappingPages
  // fills a TMapComponents list, and the keywords need their own call to AddKeywords with a
  // TMapKeywords list.
  return groups;
}

// --- Visual Basic --------------------------------------------------------------------

const std::vector<TMappingPage>& VbMappingGroups() {
  // No source here has a property list and no head has a default, so ParseMappingPage leaves Rules
  // empty in every row and AddMappingRows adds entries without properties. The "VB" page has
  // eighteen groups but gives nineteen rows, because TRadImage takes both "VB.Image" and
  // "VB.PictureBox". The part before the dot belongs to the name: "VB.Label" and "VBCE.Label" are
  // two rows that lead to the same TRadLabel.
  static const std::vector<TMappingPage> groups = {
    {"VB",
     "TRadCheckBox: VB.CheckBox; TRadComboBox: VB.ComboBox; TRadButton: VB.CommandButton; "
     "TRadDirectoryListBox: VB.DirListBox; TRadDriveComboBox: VB.DriveListBox; "
     "TRadFileListBox: VB.FileListBox; TRadGroupBox: VB.Frame; TRadHorizontalScrollBar: VB.HScrollBar; "
     "TRadImage: VB.Image, VB.PictureBox; TRadLabel: VB.Label; TRadLine: VB.Line; "
     "TRadListBox: VB.ListBox; TRadMenuItem: VB.Menu; TRadRadioButton: VB.OptionButton; "
     "TRadShape: VB.Shape; TRadEdit: VB.TextBox; TRadVisibleComponent: VB.Timer; "
     "TRadVerticalScrollBar: VB.VScrollBar",
    },
    {"Microsoft Windows Common Controls",
     "TRadListView: MSComctlLib.ListView; TRadTreeView: MSComctlLib.TreeView; "
     "TRadStatusBar: MSComctlLib.StatusBar; TRadPageControl: MSComctlLib.TabStrip; "
     "TRadToolBar: MSComctlLib.Toolbar; TRadTrackBar: MSComctlLib.Slider; "
     "TRadProgressBar: MSComctlLib.ProgressBar; TRadScrollBar: MSComCtl2.FlatScrollBar; "
     "TRadUpDown: MSComCtl2.UpDown",
    },
    {"EVB",
     "TRadLabel: VBCE.Label; TRadGroupBox: VBCE.Frame; TRadButton: VBCE.CommandButton; "
     "TRadRadioButton: VBCE.OptionButton; TRadListBox: VBCE.ListBox; TRadComboBox: VBCE.ComboBox; "
     "TRadEdit: VBCE.TextBox; TRadCheckBox: VBCE.CheckBox; TRadHorizontalScrollBar: VBCE.HScrollBar; "
     "TRadVerticalScrollBar: VBCE.VScrollBar; TRadHiddenComponent: MenuBarLib.MenuBar",
    },
  };
  // Target classes are not uniform across the platforms. "VB.HScrollBar" and "VBCE.HScrollBar" go
  // to TRadHorizontalScrollBar, while "System.Windows.Forms.HScrollBar" goes to TRadScrollBar; the
  // VScrollBar classes go to TRadVerticalScrollBar in both sets. Do not copy a target from one
  // platform's table to another without checking it there.
  return groups;
}

}  // namespace gs
