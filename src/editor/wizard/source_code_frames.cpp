/*
 * Edits a source language definition and keeps a sample label in step with it. The language combo
 * is the single record of the choice: GetLanguage reads it, and the visibility of the custom
 * marker edits and the sample text both follow from it. The marker edits are used only while the
 * custom language is chosen. User edits in them travel through OnEdit to the sample and then to
 * Changed, while values set from code refresh the sample only through SetLanguage. The definition
 * object is filled when GetSourceCode is called, not while the user types.
 */
#include "editor/wizard/source_code_frames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "editor/wizard/frames_strings.h"
#include "platform/format.h"
#include "uikit/qt_text.h"

namespace gs {

// The markup goes in as rich text without escaping, so anything typed by the user has to pass
// through EscapeSampleText first. Blanks are replaced in pairs from the left: three blanks become
// two non-breaking ones and one plain blank, which the pre style then keeps. Only "\r\n" becomes a
// break tag.
QString SampleMarkupToHtml(const WideString& markup) {
  QString text = ToQString(markup);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  text.replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"));
  return QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(text);
}

// Works character by character in one pass, so the ampersand of an entity just written is not
// escaped again: "<&" gives "&lt;&amp;". Blanks, quotes and line breaks pass unchanged.
WideString EscapeSampleText(const WideString& text) {
  WideString escaped;
  for (char16_t c : text) {
    if (c == u'<')
      escaped += u"&lt;";
    else if (c == u'>')
      escaped += u"&gt;";
    else if (c == u'&')
      escaped += u"&amp;";
    else
      escaped += c;
  }
  return escaped;
}

namespace {

QFont SampleFont() {
  QFont font(QStringLiteral("Courier New"));
  // The hint lets Qt pick another fixed-pitch font where the named family is not installed.
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(8);
  return font;
}

// A zero character must become an empty string, as a string of length one holding a zero would
// leave an invisible character in the edit.
WideString CharText(WideChar c) { return c ? WideString(1, c) : WideString(); }

}  // namespace

// ---- TCustomSourceCodeFrame -------------------------------------------------------------

TCustomSourceCodeFrame::TCustomSourceCodeFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName("CustomSourceCodeFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto makeGroup = [this, layout](const char* name) {
    auto* group = new QGroupBox(this);
    group->setObjectName(name);
    // The group gets its grid here because the row helper below casts the group's layout to
    // QGridLayout without a check.
    new QGridLayout(group);
    layout->addWidget(group);
    return group;
  };
  delimiterGroup_ = makeGroup("DelimiterGroup");
  commentsGroup_ = makeGroup("CommentsGroup");
  // The label and the edit come in as references to the member pointers, so each call both builds
  // a row and fills in the two members that the rest of the class uses.
  auto row = [this](QGroupBox* group, int r, const char* labelName, const char* editName, QLabel*& label,
                    QLineEdit*& edit) {
    label = new QLabel(group);
    label->setObjectName(labelName);
    edit = new QLineEdit(group);
    edit->setObjectName(editName);
    label->setBuddy(edit);
    auto* grid = static_cast<QGridLayout*>(group->layout());
    grid->addWidget(label, r, 0);
    grid->addWidget(edit, r, 1);
    grid->setColumnStretch(1, 1);
    // textEdited is emitted for user typing but not for setText, so LoadFrom and SetDefaults can
    // fill the edits without reporting a change.
    connect(edit, &QLineEdit::textEdited, this, [this] { Change(); });
  };
  row(delimiterGroup_, 0, "StringLabel", "StringEdit", stringLabel_, stringEdit_);
  row(delimiterGroup_, 1, "CharLabel", "CharEdit", charLabel_, charEdit_);
  row(delimiterGroup_, 2, "EscapeLabel", "EscapeEdit", escapeLabel_, escapeEdit_);
  row(commentsGroup_, 0, "LineLabel", "LineCommentEdit", lineLabel_, lineEdit_);
  row(commentsGroup_, 1, "StartLabel", "StartCommentEdit", startLabel_, startEdit_);
  row(commentsGroup_, 2, "EndLabel", "EndCommentEdit", endLabel_, endEdit_);
  // Both calls need every label and edit to exist, so they come after the rows. They are qualified
  // because a virtual call in a constructor does not reach a descendant's override anyway.
  TCustomSourceCodeFrame::Retranslate();
  TCustomSourceCodeFrame::SetDefaults();
}

void TCustomSourceCodeFrame::Retranslate() {
  TGsFrame::Retranslate();
  SetCaption(delimiterGroup_, ToQString(SSourceDelimiterGroup));
  SetCaption(commentsGroup_, ToQString(SSourceCommentsGroup));
  SetCaption(stringLabel_, ToQString(SSourceStringLabel));
  SetCaption(charLabel_, ToQString(SSourceCharLabel));
  SetCaption(escapeLabel_, ToQString(SSourceEscapeLabel));
  SetCaption(lineLabel_, ToQString(SSourceLineLabel));
  SetCaption(startLabel_, ToQString(SSourceStartLabel));
  SetCaption(endLabel_, ToQString(SSourceEndLabel));
}

void TCustomSourceCodeFrame::Change() {
  Changed();
  // Calling an empty std::function throws, hence the test; the frame may be used without a
  // handler.
  if (OnEdit) OnEdit();
}

void TCustomSourceCodeFrame::SetDefaults() {
  charEdit_->setText(QStringLiteral("'"));
  stringEdit_->setText(QStringLiteral("\""));
  escapeEdit_->clear();
  lineEdit_->setText(QStringLiteral("//"));
  startEdit_->setText(QStringLiteral("/*"));
  endEdit_->setText(QStringLiteral("*/"));
}

// Fills the edits without calling OnEdit, so the caller has to refresh whatever depends on them,
// as SetSourceCode does by calling SetLanguage afterwards.
void TCustomSourceCodeFrame::LoadFrom(const TSourceCode& code) {
  charEdit_->setText(ToQString(CharText(code.GetCharQuote())));
  stringEdit_->setText(ToQString(CharText(code.GetStringQuote())));
  // The escape edit is filled only from a custom definition; for a built-in language it is left
  // empty, whatever EscapeChar holds.
  escapeEdit_->setText(ToQString(CharText(code.Language == sclCustom ? code.EscapeChar : WideChar(0))));
  lineEdit_->setText(ToQString(code.GetLineComment()));
  startEdit_->setText(ToQString(code.GetStartComment()));
  endEdit_->setText(ToQString(code.GetEndComment()));
}

// Leaves the Language field alone; GetSourceCode sets it before calling. Only the character edits
// are cut to one character: typing "ab" as the string quote stores 'a', while a comment marker is
// stored whole.
void TCustomSourceCodeFrame::SaveTo(TSourceCode& code) const {
  auto first = [](const QLineEdit* edit, WideChar empty) {
    const QString text = edit->text();
    return text.isEmpty() ? empty : static_cast<WideChar>(text.at(0).unicode());
  };
  code.CharChar = first(charEdit_, 0);
  code.StringChar = first(stringEdit_, u'"');
  code.EscapeChar = first(escapeEdit_, 0);
  code.LineComment = FromQString(lineEdit_->text());
  code.StartComment = FromQString(startEdit_->text());
  code.EndComment = FromQString(endEdit_->text());
}

// These four give the whole typed text, with neither the cut to one character nor the fallback
// quote that SaveTo applies.
WideString TCustomSourceCodeFrame::StringQuote() const { return FromQString(stringEdit_->text()); }
WideString TCustomSourceCodeFrame::LineComment() const { return FromQString(lineEdit_->text()); }
WideString TCustomSourceCodeFrame::StartComment() const { return FromQString(startEdit_->text()); }
WideString TCustomSourceCodeFrame::EndComment() const { return FromQString(endEdit_->text()); }

// ---- TSourceCodeFrame ---------------------------------------------------------------

TSourceCodeFrame::TSourceCodeFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName("SourceCodeFrame");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  languageLabel_ = new QLabel(this);
  languageLabel_->setObjectName("LanguageLabel");
  languageCombo_ = new QComboBox(this);
  languageCombo_->setObjectName("LanguageCombo");
  languageLabel_->setBuddy(languageCombo_);
  customFrame_ = new TCustomSourceCodeFrame(this);
  sampleGroup_ = new QGroupBox(this);
  sampleGroup_->setObjectName("SampleGroup");
  auto* sampleLayout = new QVBoxLayout(sampleGroup_);
  samplePanel_ = new QLabel(sampleGroup_);
  samplePanel_->setObjectName("SamplePanel");
  samplePanel_->setTextFormat(Qt::RichText);
  samplePanel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  samplePanel_->setFont(SampleFont());
  samplePanel_->setAutoFillBackground(true);
  sampleLayout->addWidget(samplePanel_, 1);
  layout->addWidget(languageLabel_, 0, 0);
  layout->addWidget(languageCombo_, 0, 1);
  layout->addWidget(customFrame_, 1, 0, 1, 2);
  layout->addWidget(sampleGroup_, 2, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(2, 1);
  code_ = std::make_unique<TSourceCode>();
  // Retranslate also fills the combo, so it has to run before SetLanguage, which looks the
  // language up among the combo's entries. It reaches into the custom frame too, which therefore
  // has to exist by now.
  TSourceCodeFrame::Retranslate();
  SetLanguage(sclCpp);
  // The sample is redrawn before the change is reported, so a listener finds the label up to date.
  customFrame_->OnEdit = [this] {
    UpdateSample();
    Changed();
  };
  // activated is emitted only when the user picks an entry, so the setCurrentIndex call in
  // SetLanguage does not lead back here.
  connect(languageCombo_, &QComboBox::activated, this, [this] { LanguageComboChange(); });
}

TSourceCodeFrame::~TSourceCodeFrame() = default;

void TSourceCodeFrame::Retranslate() {
  TGsFrame::Retranslate();
  SetCaption(languageLabel_, ToQString(SSourceLanguageLabel));
  SetCaption(sampleGroup_, ToQString(SSourceSampleGroup));
  customFrame_->Retranslate();
  FillLanguages();
}

// Runs at construction and again on each retranslation, since the names and with them the sort
// order may differ. The chosen language is read before the combo is cleared and restored
// afterwards; on the first run the combo is empty and sclCpp is taken.
void TSourceCodeFrame::FillLanguages() {
  const int current = languageCombo_->count() > 0 ? GetLanguage() : sclCpp;
  // Clearing and refilling move the current index, and those passing moves should not be signalled
  // as choices.
  const QSignalBlocker block(languageCombo_);
  languageCombo_->clear();
  std::vector<std::pair<QString, int>> entries;
  for (int i = 0; i < kSourceCodeLanguageCount; ++i)
    entries.emplace_back(ToQString(TSourceCode::GetLanguageName(static_cast<TSourceCodeLanguage>(i))), i);
  // Sorted by name, then by value, so a row number says nothing about the language; the enum value
  // is carried as item data and looked up with findData.
  std::sort(entries.begin(), entries.end());
  for (const auto& [name, value] : entries) languageCombo_->addItem(name, value);
  languageCombo_->setCurrentIndex(languageCombo_->findData(current));
}

TSourceCodeLanguage TSourceCodeFrame::GetLanguage() const {
  return languageCombo_->currentIndex() < 0 ? sclCpp
                                            : static_cast<TSourceCodeLanguage>(languageCombo_->currentData().toInt());
}

// The combo is set first because UpdateSample asks GetLanguage, which reads the combo. A language
// without an entry gives index -1, and GetLanguage then answers sclCpp. Nothing is reported
// through Changed, so code may call this freely while loading.
void TSourceCodeFrame::SetLanguage(TSourceCodeLanguage language) {
  languageCombo_->setCurrentIndex(languageCombo_->findData(static_cast<int>(language)));
  customFrame_->setVisible(language == sclCustom);
  UpdateSample();
}

void TSourceCodeFrame::LanguageComboChange() {
  // The combo already shows the new choice; passing it back through SetLanguage updates the custom
  // frame's visibility and the sample. Only this path, taken by the user, reports the change.
  SetLanguage(GetLanguage());
  Changed();
}

// Returns a reference to the frame's own object, which the next call overwrites and which dies
// with the frame; copy it to keep it. For a built-in language only Language is updated, and the
// marker fields keep what an earlier call stored.
const TSourceCode& TSourceCodeFrame::GetSourceCode() {
  code_->Language = GetLanguage();
  if (code_->Language == sclCustom) customFrame_->SaveTo(*code_);
  return *code_;
}

void TSourceCodeFrame::SetSourceCode(const TSourceCode& code) {
  // The markers go in before SetLanguage, as that call draws the sample from them. A built-in
  // language leaves the edits as they are, so custom markers entered earlier come back when the
  // user returns to the custom language.
  if (code.Language == sclCustom) customFrame_->LoadFrom(code);
  SetLanguage(code.Language);
}

void TSourceCodeFrame::SetLanguageFromFileName(const std::string& fileName) {
  SetLanguage(LanguageOfFileName(fileName));
}

void TSourceCodeFrame::SetDefaults() {
  // The markers are reset first so that the redraw in SetLanguage already uses them.
  customFrame_->SetDefaults();
  SetLanguage(sclCpp);
}

WideString TSourceCodeFrame::SampleText() const {
  switch (GetLanguage()) {
    case sclBasic: return LoadResString(SSourceSampleBasic);
    case sclPascal: return LoadResString(SSourceSamplePascal);
    case sclPerl: return LoadResString(SSourceSamplePerl);
    case sclCustom: {
      // Typed markers may contain markup characters: a start marker "<!--" is shown literally only
      // because it becomes "&lt;!--" here.
      const WideString quote = EscapeSampleText(customFrame_->StringQuote());
      const WideString start = EscapeSampleText(customFrame_->StartComment());
      const WideString end = EscapeSampleText(customFrame_->EndComment());
      WideString text;
      // The block comment part appears only when both markers are given; with one of them empty,
      // the sample consists of the second part alone.
      if (!start.empty() && !end.empty()) text = Format(SSourceSampleCustomBlock, {start, end});
      return text + Format(SSourceSampleCustom, {quote, EscapeSampleText(customFrame_->LineComment())});
    }
    // Serves sclCpp and every other language without a case of its own.
    default: return LoadResString(SSourceSampleC);
  }
}

void TSourceCodeFrame::UpdateSample() { samplePanel_->setText(SampleMarkupToHtml(SampleText())); }

}  // namespace gs
