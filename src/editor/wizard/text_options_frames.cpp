/*
 * Lets the user describe the layout of a delimited text file and turns the controls into an
 * options object and back. The controls hold the state: SetOptions, SetDefaults and SetFromFile
 * write to them through the setters, and GetOptions reads them into one object that the frame
 * creates on first use. The derived frame adds two rows to the same grid and supplies a larger
 * options type through CreateOptions, which the base fills without knowing it. List entries must
 * exist before Retranslate gives them captions, and the chosen delimiter survives new captions
 * because it is carried over by its code.
 */
#include "editor/wizard/text_options_frames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <vector>

#include "editor/wizard/frames_strings.h"
#include "foundation/text_file.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

struct TDelimiterEntry {
  const ResourceString* Caption;
  int Code;
};

// The order has no effect on the list, since FillDelimiters sorts by caption. A delimiter missing
// here, such as | (124), can still be typed.
constexpr TDelimiterEntry kDelimiters[] = {
    {&STextDelimiterTab, 9},        {&STextDelimiterSpace, 32},     {&STextDelimiterComma, 44},
    {&STextDelimiterColon, 58},     {&STextDelimiterSemicolon, 59}, {&STextDelimiterTilde, 126},
};

// The box takes one typed character, or the caption of one of its entries.
class TDelimiterValidator : public QValidator {
 public:
  // The combo is also the parent and so deletes the validator. Its entries are read at each check,
  // so refilled captions count at once.
  TDelimiterValidator(QComboBox* combo) : QValidator(combo), combo_(combo) {}
  State validate(QString& input, int&) const override {
    // Empty text passes too, because GetDelimiter reads it as Tab.
    if (input.size() < 2) return Acceptable;
    for (int i = 0; i < combo_->count(); ++i) {
      const QString caption = combo_->itemText(i);
      if (caption == input) return Acceptable;
      // A caption can only be typed letter by letter if its beginnings pass as unfinished. With an
      // entry "Comma", "Com" is intermediate and "Comma" acceptable.
      if (caption.startsWith(input)) return Intermediate;
    }
    return Invalid;
  }

 private:
  QComboBox* combo_;
};

}  // namespace

// ---- TBaseTextOptionsFrame ----------------------------------------------------------

TBaseTextOptionsFrame::TBaseTextOptionsFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName("BaseTextOptionsFrame");
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  delimiterLabel_ = new QLabel(this);
  delimiterLabel_->setObjectName("DelimiterLabel");
  delimiterCombo_ = new QComboBox(this);
  delimiterCombo_->setObjectName("DelimiterCombo");
  delimiterCombo_->setEditable(true);
  // Keeps a typed character from becoming a list entry, which would have no code as its data.
  delimiterCombo_->setInsertPolicy(QComboBox::NoInsert);
  delimiterCombo_->setValidator(new TDelimiterValidator(delimiterCombo_));
  quoteLabel_ = new QLabel(this);
  quoteLabel_->setObjectName("QuoteLabel");
  quoteCombo_ = new QComboBox(this);
  quoteCombo_->setObjectName("QuoteCombo");
  commentLabel_ = new QLabel(this);
  commentLabel_->setObjectName("CommentLabel");
  commentEdit_ = new QLineEdit(this);
  commentEdit_->setObjectName("CommentEdit");
  ignoreLabel_ = new QLabel(this);
  ignoreLabel_->setObjectName("IgnoreLabel");
  ignoreCountEdit_ = new QLineEdit(QStringLiteral("0"), this);
  ignoreCountEdit_->setObjectName("IgnoreCountEdit");
  delimiterLabel_->setBuddy(delimiterCombo_);
  quoteLabel_->setBuddy(quoteCombo_);
  commentLabel_->setBuddy(commentEdit_);
  ignoreLabel_->setBuddy(ignoreCountEdit_);
  grid_->addWidget(delimiterLabel_, 0, 0);
  grid_->addWidget(delimiterCombo_, 0, 1);
  grid_->addWidget(quoteLabel_, 1, 0);
  grid_->addWidget(quoteCombo_, 1, 1);
  grid_->addWidget(commentLabel_, 2, 0);
  grid_->addWidget(commentEdit_, 2, 1);
  grid_->addWidget(ignoreLabel_, 3, 0);
  grid_->addWidget(ignoreCountEdit_, 3, 1);
  grid_->setColumnStretch(1, 1);
  // Spare height goes to row 10, below rows 0 to 3 here and 4 and 5 of the derived frame. Rows
  // added by a descendant should stay above it.
  grid_->setRowStretch(10, 1);
  // Retranslate sets these texts by index, so the blank entries have to be there first.
  for (int i = 0; i < 3; ++i) quoteCombo_->addItem(QString(), i);
  // Runs this class's version, as a derived frame's controls do not exist yet. It also fills the
  // delimiter list, which SetDelimiter searches below.
  TBaseTextOptionsFrame::Retranslate();
  quoteCombo_->setCurrentIndex(0);
  SetDelimiter('\t');
  // editTextChanged also fires when code changes the text, hence the signal blockers in
  // SetDelimiter and FillDelimiters. The other three signals come only from the user's own
  // actions.
  connect(delimiterCombo_, &QComboBox::editTextChanged, this, [this] { Changed(); });
  connect(quoteCombo_, &QComboBox::activated, this, [this] { Changed(); });
  connect(commentEdit_, &QLineEdit::textEdited, this, [this] { Changed(); });
  connect(ignoreCountEdit_, &QLineEdit::textEdited, this, [this] { Changed(); });
}

TBaseTextOptionsFrame::~TBaseTextOptionsFrame() = default;

void TBaseTextOptionsFrame::Retranslate() {
  TGsFrame::Retranslate();
  SetCaption(delimiterLabel_, ToQString(STextDelimiterLabel));
  SetCaption(quoteLabel_, ToQString(STextQuoteLabel));
  SetCaption(commentLabel_, ToQString(STextCommentLabel));
  SetCaption(ignoreLabel_, ToQString(STextIgnoreLabel));
  quoteCombo_->setItemText(0, ToQString(STextQuoteNone));
  quoteCombo_->setItemText(1, ToQString(STextQuoteSingle));
  quoteCombo_->setItemText(2, ToQString(STextQuoteDouble));
  FillDelimiters();
}

// Rebuilds the list in the current language and keeps the choice. The code must be read before
// clear(), while the old captions still match the text; on the first call the list is empty and
// Tab is taken.
void TBaseTextOptionsFrame::FillDelimiters() {
  const bool filled = delimiterCombo_->count() > 0;
  const int code = filled ? GetDelimiter() : '\t';
  const QSignalBlocker block(delimiterCombo_);
  delimiterCombo_->clear();
  std::vector<std::pair<QString, int>> entries;
  for (const TDelimiterEntry& entry : kDelimiters) entries.emplace_back(ToQString(*entry.Caption), entry.Code);
  // The list shows its entries by caption.
  std::sort(entries.begin(), entries.end());
  for (const auto& [caption, value] : entries) delimiterCombo_->addItem(caption, value);
  SetDelimiter(code);
}

// The text is read before the index, because typing alone leaves the index on the earlier entry.
// One character gives its own code, so ";" returns 59; longer text is looked up as a caption. An
// unfinished caption falls back to the current entry, or to Tab if there is none.
int TBaseTextOptionsFrame::GetDelimiter() const {
  const QString text = delimiterCombo_->currentText();
  if (text.size() < 2) return text.isEmpty() ? '\t' : text.at(0).unicode();
  const int index = delimiterCombo_->findText(text, Qt::MatchExactly);
  if (index >= 0) return delimiterCombo_->itemData(index).toInt();
  return delimiterCombo_->currentIndex() >= 0 ? delimiterCombo_->currentData().toInt() : '\t';
}

void TBaseTextOptionsFrame::SetDelimiter(int code) {
  const QSignalBlocker block(delimiterCombo_);
  const int index = delimiterCombo_->findData(code);
  // An unlisted code gives index -1, which clears the selection before the character is shown. For
  // 124 the box shows "|" and GetDelimiter returns 124 again; code 0 leaves the box empty.
  delimiterCombo_->setCurrentIndex(index);
  if (index < 0) delimiterCombo_->setEditText(code > 0 ? QString(QChar(code)) : QString());
}

// The list index is cast straight to the enum, so the entries must stay in the order of its
// values. An index of -1, no selection, counts as 0.
TGsQuoteType TBaseTextOptionsFrame::GetQuote() const {
  return static_cast<TGsQuoteType>(std::max(0, quoteCombo_->currentIndex()));
}

void TBaseTextOptionsFrame::SetQuote(TGsQuoteType quote) {
  const QSignalBlocker block(quoteCombo_);
  quoteCombo_->setCurrentIndex(static_cast<int>(quote));
}

WideString TBaseTextOptionsFrame::GetComment() const { return FromQString(commentEdit_->text()); }

void TBaseTextOptionsFrame::SetComment(const WideString& comment) {
  commentEdit_->setText(ToQString(comment));
  Changed();
}

// Spaces around the number are allowed: " 3 " gives 3, while "3a", empty text and a number too
// large for int give 0.
int TBaseTextOptionsFrame::GetIgnoreCount() const {
  bool ok = false;
  const int count = ignoreCountEdit_->text().trimmed().toInt(&ok);
  return ok ? count : 0;
}

void TBaseTextOptionsFrame::SetIgnoreCount(int count) {
  ignoreCountEdit_->setText(QString::number(count));
  Changed();
}

std::unique_ptr<TBaseTextFileOptions> TBaseTextOptionsFrame::CreateOptions() const {
  return std::make_unique<TBaseTextFileOptions>();
}

// Created on demand rather than in the constructor, where the virtual call would not yet reach a
// derived CreateOptions.
TBaseTextFileOptions& TBaseTextOptionsFrame::Options() {
  if (!options_) options_ = CreateOptions();
  return *options_;
}

// Each call overwrites the same object, so a reference kept from an earlier call shows the new
// values.
TBaseTextFileOptions& TBaseTextOptionsFrame::GetOptions() {
  TBaseTextFileOptions& options = Options();
  options.Delimiter = static_cast<char>(GetDelimiter());
  options.Quote = GetQuote();
  options.Comment = WideToUtf8(GetComment());
  options.IgnoreCount = GetIgnoreCount();
  return options;
}

void TBaseTextOptionsFrame::SetOptions(const TBaseTextFileOptions& options) {
  // The cast keeps bytes above 127 positive where char is signed. Byte 0xA7 arrives as 167; as -89
  // it would match no entry and leave the box empty, which reads as Tab.
  SetDelimiter(static_cast<unsigned char>(options.Delimiter));
  SetQuote(options.Quote);
  SetComment(Utf8ToWide(options.Comment));
  SetIgnoreCount(static_cast<int>(options.IgnoreCount));
}

void TBaseTextOptionsFrame::SetFromFile(const std::string& fileName) {
  char delimiter = TBaseTextFileOptions::kDefaultDelimiter;
  AnsiString comment;
  // Detect receives the current quote as its starting value, so the choice stays unless Detect
  // changes it.
  TGsQuoteType quote = GetQuote();
  TBaseTextFileOptions::Detect(fileName, delimiter, comment, quote);
  SetDelimiter(static_cast<unsigned char>(delimiter));
  SetQuote(quote);
  SetComment(Utf8ToWide(comment));
}

void TBaseTextOptionsFrame::SetDefaults() {
  SetDelimiter('\t');
  SetQuote(qtNone);
  SetComment(WideString());
  SetIgnoreCount(0);
}

// ---- TTextOptionsFrame ----------------------------------------------------------------

namespace {

// Both arrays run in parallel: the caption at an index names the family at that index. efOther is
// left out, as SetEncodingFamily refuses it.
constexpr TGsEncodingFamily kFamilies[] = {efAnsi, efIso, efMac, efOem, efEbcdic};
const ResourceString* const kFamilyCaptions[] = {&STextFamilyWindows, &STextFamilyIso, &STextFamilyMac,
                                                 &STextFamilyDos, &STextFamilyEbcdic};

}  // namespace

TTextOptionsFrame::TTextOptionsFrame(QWidget* parent) : TBaseTextOptionsFrame(parent) {
  setObjectName("TextOptionsFrame");
  formatLabel_ = new QLabel(this);
  formatLabel_->setObjectName("FormatLabel");
  formatCombo_ = new QComboBox(this);
  formatCombo_->setObjectName("FormatCombo");
  encodingLabel_ = new QLabel(this);
  encodingLabel_->setObjectName("EncodingLabel");
  encodingCombo_ = new QComboBox(this);
  encodingCombo_->setObjectName("EncodingCombo");
  formatLabel_->setBuddy(formatCombo_);
  encodingLabel_->setBuddy(encodingCombo_);
  Grid()->addWidget(formatLabel_, 4, 0);
  Grid()->addWidget(formatCombo_, 4, 1);
  Grid()->addWidget(encodingLabel_, 5, 0);
  Grid()->addWidget(encodingCombo_, 5, 1);
  // The index doubles as the format's enum value in GetFormat and SetFormat, unlike the encoding
  // list, which is read by its item data.
  for (int i = 0; i < 4; ++i) formatCombo_->addItem(QString(), i);
  for (TGsEncodingFamily family : kFamilies) encodingCombo_->addItem(QString(), static_cast<int>(family));
  TTextOptionsFrame::Retranslate();
  formatCombo_->setCurrentIndex(0);
  encodingCombo_->setCurrentIndex(0);
  connect(formatCombo_, &QComboBox::activated, this, [this] { Changed(); });
  connect(encodingCombo_, &QComboBox::activated, this, [this] { Changed(); });
}

void TTextOptionsFrame::Retranslate() {
  TBaseTextOptionsFrame::Retranslate();
  SetCaption(formatLabel_, ToQString(STextFormatLabel));
  SetCaption(encodingLabel_, ToQString(STextEncodingLabel));
  for (int i = 0; i < 4; ++i)
    formatCombo_->setItemText(i, ToQString(TextFileFormatName(static_cast<TGsTextFileFormat>(i))));
  for (int i = 0; i < 5; ++i) encodingCombo_->setItemText(i, ToQString(*kFamilyCaptions[i]));
}

TGsTextFileFormat TTextOptionsFrame::GetFormat() const {
  return static_cast<TGsTextFileFormat>(std::max(0, formatCombo_->currentIndex()));
}

void TTextOptionsFrame::SetFormat(TGsTextFileFormat format) {
  formatCombo_->setCurrentIndex(static_cast<int>(format));
  Changed();
}

TGsEncodingFamily TTextOptionsFrame::GetEncodingFamily() const {
  return encodingCombo_->currentIndex() < 0 ? efAnsi
                                            : static_cast<TGsEncodingFamily>(encodingCombo_->currentData().toInt());
}

void TTextOptionsFrame::SetEncodingFamily(TGsEncodingFamily family) {
  // Raised before the box is touched, so the previous family stays selected.
  if (family == efOther) throw Exception(LoadResString(STextFamilyOtherNotAllowed));
  encodingCombo_->setCurrentIndex(encodingCombo_->findData(static_cast<int>(family)));
  Changed();
}

std::unique_ptr<TBaseTextFileOptions> TTextOptionsFrame::CreateOptions() const {
  return std::make_unique<TTextFileOptions>();
}

TTextFileOptions& TTextOptionsFrame::GetOptions() {
  // The cast holds because CreateOptions makes a TTextFileOptions here; a descendant that
  // overrides it must return that type or one derived from it.
  auto& options = static_cast<TTextFileOptions&>(TBaseTextOptionsFrame::GetOptions());
  options.Format = GetFormat();
  options.EncodingFamily = GetEncodingFamily();
  return options;
}

void TTextOptionsFrame::SetOptions(const TBaseTextFileOptions& options) {
  TBaseTextOptionsFrame::SetOptions(options);
  // Plain base options carry no format or family, so those two boxes then keep their values.
  if (const auto* text = dynamic_cast<const TTextFileOptions*>(&options)) {
    SetFormat(text->Format);
    SetEncodingFamily(text->EncodingFamily);
  }
}

// A line that opens with a quote is judged by the character after the closing quote, any other
// line by counting separators. For "a""b";c the doubled quote is skipped, the quote after b closes
// the field, and the semicolon becomes the delimiter.
void TTextOptionsFrame::GuessFromLine(const WideString& line, TGsQuoteType& quote, int& delimiter) {
  delimiter = '\t';
  quote = qtNone;
  if (!line.empty() && (line[0] == u'"' || line[0] == u'\'')) {
    quote = line[0] == u'"' ? qtDouble : qtSingle;
    const char16_t q = line[0];
    // A doubled quote belongs to the field; a field never closed runs to
    // the end of the line and leaves Tab.
    std::size_t i = 1;
    while (i < line.size()) {
      if (line[i] == q) {
        if (i + 1 < line.size() && line[i + 1] == q) {
          i += 2;
          continue;
        }
        // With nothing after the closing quote the delimiter stays Tab, though the quote type is
        // still reported.
        if (i + 1 < line.size()) delimiter = line[i + 1];
        return;
      }
      ++i;
    }
    return;
  }
  int tabs = 0, semicolons = 0, colons = 0, commas = 0;
  for (char16_t c : line) {
    if (c == u'\t') ++tabs;
    if (c == u';') ++semicolons;
    if (c == u':') ++colons;
    if (c == u',') ++commas;
  }
  // A separator wins only with strictly more hits than each of the others; a tie leaves Tab.
  // "a;b;c,d" has two semicolons against one comma and gives ";", while "a;b,c" gives Tab.
  if (semicolons > tabs && semicolons > colons && semicolons > commas)
    delimiter = ';';
  else if (colons > tabs && colons > semicolons && colons > commas)
    delimiter = ':';
  else if (commas > tabs && commas > semicolons && commas > colons)
    delimiter = ',';
}

// Does not call the base version, so the comment prefix stays as it was, as do the lines to
// ignore.
void TTextOptionsFrame::SetFromFile(const std::string& fileName) {
  const int bom = TGsTextFile::DetectFileBom(fileName);
  // Only 0 to 3 match an entry of the format list; any other result selects entry 0.
  SetFormat(static_cast<TGsTextFileFormat>(bom >= 0 && bom <= 3 ? bom : 0));
  SetEncodingFamily(efAnsi);
  TGsQuoteType quote = qtNone;
  int delimiter = '\t';
  GuessFromLine(TGsTextFile::ReadFirstLine(fileName), quote, delimiter);
  SetQuote(quote);
  SetDelimiter(delimiter);
}

void TTextOptionsFrame::SetDefaults() {
  TBaseTextOptionsFrame::SetDefaults();
  SetFormat(tffAnsi);
  SetEncodingFamily(efAnsi);
}

}  // namespace gs
