/*
 * Reads a dialog statement of a Windows resource script into a form model and, in the same pass,
 * puts the model's output texts and numbers back into the script's tokens. ReadStatement takes the
 * header, the options and then the controls; ReadControl has ReadControlData split each control
 * statement into tokens and values before adding it to the form. The methods share one token
 * stream and depend on its position, so each must leave it exactly where the next one expects it.
 * Style expressions are worked out by ReadRcStyle and CombineTerm from the name table.
 */
#include "targets/windows/rc/rc_dialog.h"

#include <iterator>

#include "foundation/fonts.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/task.h"
#include "project/model/data_nodes.h"
#include "project/model/typed_fields.h"
#include "project/model/typed_links.h"
#include "targets/windows/rc/rc_strings.h"

namespace gs {

namespace rc_dialog {

// One style name and its bits. Several names may share a value, and a value may be 0, so a lookup
// goes from name to value and not back.
struct TStyleData {
  const char* Name;
  std::uint32_t Value;
};

// The window, dialog and control style names with the values the Windows
// headers give them.
const TStyleData kStyles[] = {
    {"DS_CONTROL", 0x00000400},
    {"DS_CONTEXTHELP", 0x00002000},
    {"WS_BORDER", 0x00800000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_CHILD", 0x40000000},
    {"WS_CHILDWINDOW", 0x40000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_GROUP", 0x00020000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_ICONIC", 0x20000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_OVERLAPPED", 0},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
    {"WS_POPUP", 0x80000000},
    {"WS_POPUPWINDOW", 0x80880000},
    {"WS_SIZEBOX", 0x00040000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_TILED", 0},
    {"WS_TILEDWINDOW", 0x00CF0000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_EX_ACCEPTFILES", 0x00000010},
    {"WS_EX_CONTEXTHELP", 0x00000400},
    {"WS_EX_CONTROLPARENT", 0x00010000},
    {"WS_EX_RIGHT", 0x00001000},
    {"WS_EX_STATICEDGE", 0x00020000},
    {"WS_EX_TRANSPARENT", 0x00000020},
    {"DS_ABSALIGN", 0x00000001},
    {"DS_MODALFRAME", 0x00000080},
    {"DS_SYSMODAL", 0x00000002},
    {"CBS_AUTOHSCROLL", 0x00000040},
    {"CBS_DISABLENOSCROLL", 0x00000800},
    {"CBS_DROPDOWN", 0x00000002},
    {"CBS_DROPDOWNLIST", 0x00000003},
    {"CBS_HASSTRINGS", 0x00000200},
    {"CBS_LOWERCASE", 0x00004000},
    {"CBS_NOINTEGRALHEIGHT", 0x00000400},
    {"CBS_OEMCONVERT", 0x00000080},
    {"CBS_OWNERDRAWFIXED", 0x00000010},
    {"CBS_OWNERDRAWVARIABLE", 0x00000020},
    {"CBS_SIMPLE", 0x00000001},
    {"CBS_SORT", 0x00000100},
    {"CBS_UPPERCASE", 0x00002000},
    {"BS_3STATE", 0x00000005},
    {"BS_AUTO3STATE", 0x00000006},
    {"BS_AUTOCHECKBOX", 0x00000003},
    {"BS_AUTORADIOBUTTON", 0x00000009},
    {"BS_BITMAP", 0x00000080},
    {"BS_BOTTOM", 0x00000800},
    {"BS_CENTER", 0x00000300},
    {"BS_CHECKBOX", 0x00000002},
    {"BS_DEFPUSHBUTTON", 0x00000001},
    {"BS_GROUPBOX", 0x00000007},
    {"BS_ICON", 0x00000040},
    {"BS_LEFT", 0x00000100},
    {"BS_LEFTTEXT", 0x00000020},
    {"BS_MULTILINE", 0x00002000},
    {"BS_NOTIFY", 0x00004000},
    {"BS_OWNERDRAW", 0x0000000B},
    {"BS_PUSHBUTTON", 0},
    {"BS_PUSHLIKE", 0x00001000},
    {"BS_RADIOBUTTON", 0x00000004},
    {"BS_RIGHT", 0x00000200},
    {"BS_RIGHTBUTTON", 0x00000020},
    {"BS_TEXT", 0},
    {"BS_TOP", 0x00000400},
    {"BS_VCENTER", 0x00000C00},
    {"ES_AUTOHSCROLL", 0x00000080},
    {"ES_AUTOVSCROLL", 0x00000040},
    {"ES_CENTER", 0x00000001},
    {"ES_LEFT", 0},
    {"ES_MULTILINE", 0x00000004},
    {"ES_NOHIDESEL", 0x00000100},
    {"ES_NUMBER", 0x00002000},
    {"ES_OEMCONVERT", 0x00000400},
    {"ES_PASSWORD", 0x00000020},
    {"ES_READONLY", 0x00000800},
    {"ES_RIGHT", 0x00000002},
    {"ES_UPPERCASE", 0x00000008},
    {"ES_WANTRETURN", 0x00001000},
    {"LBS_DISABLENOSCROLL", 0x00001000},
    {"LBS_EXTENDEDSEL", 0x00000800},
    {"LBS_HASSTRINGS", 0x00000040},
    {"LBS_MULTICOLUMN", 0x00000200},
    {"LBS_MULTIPLESEL", 0x00000008},
    {"LBS_NOINTEGRALHEIGHT", 0x00000100},
    {"LBS_NOTIFY", 0x00000001},
    {"LBS_OWNERDRAWFIXED", 0x00000010},
    {"LBS_SORT", 0x00000002},
    {"LBS_STANDARD", 0x00A00003},
    {"LBS_USETABSTOPS", 0x00000080},
    {"LBS_WANTKEYBOARDINPUT", 0x00000400},
    {"SBS_HORZ", 0},
    {"SBS_RIGHTALIGN", 0x00000004},
    {"SBS_VERT", 0x00000001},
    {"UDS_AUTOBUDDY", 0x00000010},
    {"UDS_ALIGNRIGHT", 0x00000004},
    {"UDS_ALIGNLEFT", 0x00000008},
    {"UDS_WRAP", 0x00000001},
    {"UDS_SETBUDDYINT", 0x00000002},
    {"UDS_ARROWKEYS", 0x00000020},
    {"UDS_HORZ", 0x00000040},
    {"UDS_NOTHOUSANDS", 0x00000080},
    {"UDS_HOTTRACK", 0x00000100},
    {"TCS_FIXEDWIDTH", 0x00000400},
    {"TCS_HOTTRACK", 0x00000040},
    {"TCS_TOOLTIPS", 0x00004000},
    {"LVS_AUTOARRANGE", 0x00000100},
    {"LVS_NOCOLUMNHEADER", 0x00004000},
    {"LVS_NOSORTHEADER", 0x00008000},
    {"LVS_OWNERDRAWFIXED", 0x00000400},
    {"LVS_REPORT", 0x00000001},
    {"LVS_SHOWSELALWAYS", 0x00000008},
    {"LVS_SINGLESEL", 0x00000004},
    {"LVS_SORTASCENDING", 0x00000010},
    {"LVS_SORTDESCENDING", 0x00000020},
    {"SS_BITMAP", 0x0000000E},
    {"SS_BLACKFRAME", 0x00000007},
    {"SS_BLACKRECT", 0x00000004},
    {"SS_CENTER", 0x00000001},
    {"SS_CENTERIMAGE", 0x00000200},
    {"SS_ETCHEDHORZ", 0x00000010},
    {"SS_ETCHEDVERT", 0x00000011},
    {"SS_ETCHEDFRAME", 0x00000012},
    {"SS_GRAYFRAME", 0x00000008},
    {"SS_GRAYRECT", 0x00000005},
    {"SS_ICON", 0x00000003},
    {"SS_LEFT", 0},
    {"SS_LEFTNOWORDWRAP", 0x0000000C},
    {"SS_NOPREFIX", 0x00000080},
    {"SS_REALSIZEIMAGE", 0x00000800},
    {"SS_RIGHT", 0x00000002},
    {"SS_SUNKEN", 0x00001000},
    {"SS_WHITEFRAME", 0x00000009},
    {"SS_WHITERECT", 0x00000006},
};

// Keyword, whether a text comes before the identifier, and the style the control starts with.
// EDITTEXT, for example, has no text and starts with 0x00810000, which is WS_BORDER (0x00800000)
// plus WS_TABSTOP (0x00010000). CONTROL spells out its own class and style, so ReadControlData
// does not use its last two values.
const TRcStatementData kStatements[] = {
    {"CHECKBOX", true, 0x00010002},    {"COMBOBOX", false, 0x00010001}, {"CONTROL", false, 0},
    {"CTEXT", true, 0x00020001},       {"DEFPUSHBUTTON", true, 0x00010001}, {"EDITTEXT", false, 0x00810000},
    {"GROUPBOX", true, 0x00000007},    {"ICON", true, 0x00000003},     {"LISTBOX", false, 0x00800001},
    {"LTEXT", true, 0x00020000},       {"PUSHBOX", true, 0x00010000},  {"PUSHBUTTON", true, 0x00010000},
    {"RADIOBUTTON", true, 0x00010004}, {"RTEXT", true, 0x00020002},    {"SCROLLBAR", false, 0},
    {"STATE3", true, 0},
};

// WS_POPUP, WS_BORDER and WS_SYSMENU: what a STYLE option adds its terms to.
constexpr std::uint32_t kDialogStyleBase = 0x80880000;

std::int32_t ReadInteger(TRcStream& stream) { return stream.NextToken()->AsInteger(); }

}  // namespace rc_dialog

using namespace rc_dialog;

// The match is exact and case-sensitive. The result tells an unknown name from a known one with
// value 0, such as WS_OVERLAPPED; value is left untouched when the name is not found.
bool FindRcStyle(std::string_view name, std::uint32_t& value) {
  for (const TStyleData& style : kStyles)
    if (name == style.Name) {
      value = style.Value;
      return true;
    }
  return false;
}

int RcStyleCount() { return static_cast<int>(std::size(kStyles)); }

// The pointer leads into the static table, so nobody frees it. Null means an unknown keyword,
// which ReadStatement reports and passes over.
const TRcStatementData* FindRcStatement(std::string_view name) {
  for (const TRcStatementData& statement : kStatements)
    if (name == statement.Name) return &statement;
  return nullptr;
}

// Takes a term as a hexadecimal number, a decimal number or a style name, chosen by its first
// characters. A malformed number raises EConvertError, while an unknown name only gives a warning.
std::uint32_t RcStyleValue(const AnsiString& term) {
  if (term.size() >= 2 && term[0] == '0' && term[1] == 'x') {
    AnsiString digits = term.substr(2);
    // Drops the C-style long suffix, so 0x00C80000L is parsed as 0x00C80000.
    if (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l')) digits.pop_back();
    std::int32_t value = 0;
    // A bare 0x or 0xL has no digits left by now, and a sign after the prefix is refused before
    // the parser sees it.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+' || !TryRcInteger("0x" + digits, value))
      throw EConvertError(Utf8ToWide("'" + term + "' is not a valid integer value"));
    // The parser works with signed numbers; the cast restores the bit pattern, so -2147483648
    // becomes 0x80000000, the value of WS_POPUP.
    return static_cast<std::uint32_t>(value);
  }
  if (!term.empty() && term[0] >= '0' && term[0] <= '9') {
    std::int32_t value = 0;
    if (!TryRcInteger(term, value)) throw EConvertError(Utf8ToWide("'" + term + "' is not a valid integer value"));
    return static_cast<std::uint32_t>(value);
  }
  std::uint32_t value = 0;
  if (FindRcStyle(term, value)) return value;
  if (TTask* task = GlobalTask()) task->WarningFmt(LoadResString(SRcUnknownStyle), {Utf8ToWide(term)});
  // Zero makes an unknown name harmless in CombineTerm: OR with 0 adds nothing, and NOT turns it
  // into a mask of all ones that clears nothing.
  return 0;
}

namespace rc_dialog {

// One term, or NOT and a term, combined into the value.
void CombineTerm(TRcStream& stream, TRcTag& term, std::uint32_t& value) {
  // Terms apply from left to right, so NOT clears only bits that are already set. With the dialog
  // base 0x80880000, NOT WS_SYSMENU clears 0x00080000 and leaves 0x80800000, whereas a later
  // WS_SYSMENU would set the bit again.
  if (term.Value == "NOT")
    value &= ~RcStyleValue(stream.NextToken()->Value);
  else
    value |= RcStyleValue(term.Value);
}

}  // namespace rc_dialog

// Combines terms for as long as a "|" follows. From 0x80880000, DS_MODALFRAME | WS_CAPTION gives
// first 0x80880080 and then 0x80C80080.
std::uint32_t ReadRcStyle(TRcStream& stream, std::uint32_t start) {
  std::uint32_t value = start;
  for (;;) {
    if (stream.Eof()) return value;
    CombineTerm(stream, *stream.NextToken(), value);
    if (stream.NextToken()->Value != "|") {
      // The token after the expression belongs to the caller. Giving it back also makes the last
      // term current again, which ReadControlData needs when it asks for a comma after the style.
      stream.Back(1);
      return value;
    }
  }
}

// ---------------------------------------------------------------------------

TWinRcDialogNode::TWinRcDialogNode() : form_(std::make_unique<TWinForm>()) { form_->SetNode(this); }

TWinRcDialogNode::~TWinRcDialogNode() {
  // The form's rows are listed by this node: free them while it is whole.
  form_.reset();
  FreeLinks();
}

const TBitmap* TWinRcDialogNode::GetBitmap() const { return DataFormatBitmap("Form"); }

// Starts at the dialog keyword, which becomes the form's type name, and reads up to the end of the
// control block. The form stays in its loading state from BeginLoading to EndLoading.
void TWinRcDialogNode::ReadStatement(TRcStream& stream) {
  TWinForm& form = *form_;
  form.BeginLoading(false);
  if (form.GetName() != GetName()) form.SetName(GetName());
  form.MarkUsed();
  form.SetTypeName(stream.NextToken()->Value);
  // Memory options up to the coordinates.
  while (!stream.Eof()) {
    if (stream.NextToken()->IsNumber()) {
      // The first number is already the left coordinate, so it goes back to be read as part of the
      // bounds.
      stream.Back(1);
      break;
    }
  }
  // A braced list is evaluated from left to right, which keeps the order left, top, width, height;
  // function arguments would not guarantee that.
  TRcTag* bounds[4] = {stream.NextToken(), stream.NextToken(), stream.NextToken(), stream.NextToken()};
  std::int32_t read[4];
  for (int i = 0; i < 4; ++i) read[i] = bounds[i]->AsInteger();
  form.SetNativeLeft(read[0]);
  form.SetNativeTop(read[1]);
  form.SetNativeClientWidth(read[2]);
  form.SetNativeClientHeight(read[3]);
  const TIntegerLink* shown[4] = {form.LeftLink(), form.TopLink(), form.ClientWidthLink(), form.ClientHeightLink()};
  // Runs after all four native values are set, so the output values are taken from a form with
  // complete bounds.
  for (int i = 0; i < 4; ++i) PutRcInteger(*bounds[i], read[i], RcOutputInteger(*shown[i]));

  // Without a STYLE option the style stays 0; the dialog base comes in only when STYLE is present.
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  // Options may come in any order. A token that matches none of the keywords is passed over, and
  // so are its arguments, one by one, until the block begins.
  while (!stream.Eof()) {
    TRcTag* t = stream.NextToken();
    if (t->IsBegin()) break;
    if (t->Value == "CAPTION") {
      TRcTag* caption = stream.NextToken();
      const WideString native = caption->GetWideValue();
      form.GetCaptionLink()->SetNative(native);
      PutRcText(*caption, native, form.GetCaptionLink()->GetOutputText(), false);
    } else if (t->Value == "EXSTYLE") {
      exStyle = ReadRcStyle(stream, 0);
    } else if (t->Value == "FONT") {
      ReadFont(stream);
    } else if (t->Value == "STYLE") {
      // The terms start from the base and not from 0, so a NOT in the script can take away one of
      // the base styles.
      style = ReadRcStyle(stream, kDialogStyleBase);
    }
  }
  // Set once after the loop, since STYLE and EXSTYLE may come in either order or be missing.
  form.SetStyles(style, exStyle);

  // Counts recognised statements only, so an unknown one leaves no gap. A known statement uses up
  // its index even if the form adds no control for it.
  int index = 0;
  while (!stream.Eof()) {
    TRcTag* t = stream.NextStatement();
    if (!t || t->IsEnd()) break;
    if (const TRcStatementData* entry = FindRcStatement(t->Value)) {
      ReadControl(stream, index++, *entry);
    } else if (TTask* task = GlobalTask()) {
      task->WarningFmt(LoadResString(SRcUnknownControl), {t->GetWideValue()});
    }
  }
  form.EndLoading();
}

// Expects the size and then the face name as the next two tokens. Both tags are kept, because
// translated values may have to go back into them.
void TWinRcDialogNode::ReadFont(TRcStream& stream) {
  TFontLink* link = form_->FontLink();
  link->UpdateExclusion({});
  TRcTag* sizeTag = stream.NextToken();
  const std::int32_t size = sizeTag->AsInteger();
  TRcTag* faceTag = stream.NextToken();
  const WideString face = faceTag->GetWideValue();
  TValueFont font;
  // Starts from the native font so that attributes the script does not give here are kept; only
  // size and name are replaced.
  if (const TValueFont* native = link->GetNative()) font = *native;
  font.Size = size;
  font.Name = face;
  link->SetNative(font);
  // Without a translation the script keeps its own size and face. With one, each is replaced
  // separately, and a size of 0 or less or an empty name leaves that token as it was.
  if (link->HasAnyTranslation()) {
    const auto* field = dynamic_cast<const TFontField*>(link->GetOutputField());
    if (const TValueFont* shown = field ? field->GetAsFont() : nullptr) {
      if (shown->Size > 0) PutRcInteger(*sizeTag, size, shown->GetRoundedSize());
      if (!shown->Name.empty()) PutRcText(*faceTag, face, shown->Name, false);
    }
  }
  // The weight of an extended dialog's font; italic and character set are
  // passed over as options.
  if (faceTag->HasComma) stream.NextToken();
}

namespace rc_dialog {

// Handles two layouts. CONTROL has text, identifier, class, style, bounds and an optional extended
// style; the other statements have an optional text, identifier, bounds, and then an optional
// style and extended style.
void ReadControlData(TRcStream& stream, const TRcStatementData& entry, TRcControlData& data) {
  // The caller has already consumed the keyword to look it up, so it is stepped back to and read
  // again as the statement name.
  stream.Back(1);
  // Clears what an earlier statement may have left, since fields such as Text and ExStyle are
  // assigned on some paths only.
  data = TRcControlData();
  data.Statement = stream.NextToken()->Value;
  // Keeps the tags and not their numbers, because ReadControl both reads the numbers and writes
  // output values into the same tags.
  const auto readBounds = [&stream, &data] {
    data.X = stream.NextToken();
    data.Y = stream.NextToken();
    data.Width = stream.NextToken();
    data.Height = stream.NextToken();
  };
  if (data.Statement == "CONTROL") {
    data.Text = stream.NextToken();
    data.Identifier = stream.NextToken()->Value;
    data.ClassName = stream.NextToken()->Value;
    data.Style = 0;
    while (!stream.Eof()) {
      CombineTerm(stream, *stream.NextToken(), data.Style);
      // The comma after a term ends the style; otherwise the next token is the "|" between two
      // terms. After NOT the current token is the negated term, so the test still looks at the
      // right one.
      if (stream.CurrentHasComma()) break;
      stream.NextToken();  // the "|"
    }
    readBounds();
    if (data.Height->HasComma) data.ExStyle = ReadRcStyle(stream, 0);
    return;
  }
  if (entry.HasText) data.Text = stream.NextToken();
  data.Identifier = stream.NextToken()->Value;
  // These statements name no window class, so the keyword itself, such as PUSHBUTTON, stands in
  // for it.
  data.ClassName = data.Statement;
  readBounds();
  // The default comes before the script's terms so that they can add to it or remove from it:
  // EDITTEXT with ES_AUTOHSCROLL | NOT WS_BORDER goes from 0x00810000 to 0x00810080 and then to
  // 0x00010080.
  data.Style = entry.DefaultStyle;
  // A comma after the height announces a style, and a comma after the style's last term an
  // extended style; neither can be told from the next statement otherwise.
  if (data.Height->HasComma) {
    data.Style = ReadRcStyle(stream, data.Style);
    if (stream.CurrentHasComma()) data.ExStyle = ReadRcStyle(stream, 0);
  }
}

}  // namespace rc_dialog

// Adds the control with its native values first and only then asks its links for output, since
// those links belong to the new control.
void TWinRcDialogNode::ReadControl(TRcStream& stream, int index, const TRcStatementData& entry) {
  TRcControlData data;
  ReadControlData(stream, entry, data);
  // Class name and identifier were kept as plain strings without their tags, so the code page for
  // converting them comes from a tag of the same statement.
  const std::uint32_t codePage = data.X->GetCodePage();
  const WideString text = data.Text ? UnescapeRcText(data.Text->GetWideValue()) : WideString();
  // The text position may hold a number, as in ICON 101, which is passed on separately; a quoted
  // or missing text gives 0.
  const int number = data.Text && data.Text->IsNumber() ? data.Text->AsInteger() : 0;
  TRcTag* bounds[4] = {data.X, data.Y, data.Width, data.Height};
  std::int32_t read[4];
  for (int i = 0; i < 4; ++i) read[i] = bounds[i]->AsInteger();
  TRadControl* control =
      form_->AddControl(index, AnsiToWideCP(data.ClassName, codePage), AnsiToWideCP(data.Identifier, codePage), 0,
                        text, number, data.Style, data.ExStyle, read[0], read[1], read[2], read[3]);
  // Without a control there are no links to take output from, so the statement stays as the script
  // has it.
  if (!control) return;
  if (data.Text && !text.empty()) PutRcText(*data.Text, text, control->GetCaptionLink()->GetOutputText(), true);
  PutRcInteger(*data.X, read[0], RcOutputInteger(*control->LeftLink()));
  PutRcInteger(*data.Y, read[1], RcOutputInteger(*control->TopLink()));
  // A size the model measures itself stays as the script has it.
  if (!control->IsWidthForced()) PutRcInteger(*data.Width, read[2], RcOutputInteger(*control->WidthLink()));
  if (!control->IsHeightForced()) PutRcInteger(*data.Height, read[3], RcOutputInteger(*control->HeightLink()));
}

}  // namespace gs
