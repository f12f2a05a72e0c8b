// The delimited-text option frames and the key-file format frame: reading
// the delimiter box, guessing the layout from a first line, and the sample
// the key-file options give.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>

#include "editor/wizard/key_format_frame.h"
#include "editor/wizard/text_options_frames.h"
#include "platform/unicode.h"
#include "project/document_test_support.h"
#include "targets/other/text/key_target.h"
#include "tools/expect_throw.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

// Sets the editors and properties of the text option frames and reads the result back as options,
// guesses or sample text. TBaseTextOptionsFrame translates between the delimiter box and a
// character code, and TTextOptionsFrame adds the guess from a file. TKeyFormatFrame contains a
// TBaseTextOptionsFrame, builds its sample from those options and carries them from and to a
// TKeyTarget. Tests that need files on disk use fixtures derived from DocumentTest; the others
// need only a frame.
TEST(BaseTextOptionsFrameTest, DelimiterBoxReadsTypedCharactersAndEntries) {
  TBaseTextOptionsFrame frame;
  // Sorted by caption, Tab preselected.
  QComboBox* box = frame.DelimiterCombo();
  ASSERT_EQ(box->count(), 6);
  EXPECT_EQ(box->itemText(0).toStdString(), "Colon (:)");
  EXPECT_EQ(box->itemText(5).toStdString(), "Tilde (~)");
  EXPECT_EQ(frame.GetDelimiter(), 9);
  EXPECT_EQ(box->currentText().toStdString(), "Tab");

  box->setEditText(QString());
  EXPECT_EQ(frame.GetDelimiter(), 9) << "an empty box reads as Tab";
  box->setEditText(QStringLiteral("|"));
  EXPECT_EQ(frame.GetDelimiter(), 124);
  // A code no entry holds shows as its character and reads back.
  frame.SetDelimiter('#');
  EXPECT_EQ(box->currentText().toStdString(), "#");
  EXPECT_EQ(frame.GetDelimiter(), '#');
  frame.SetDelimiter(';');
  EXPECT_EQ(box->currentText().toStdString(), "Semicolon (;)");
  EXPECT_EQ(frame.GetDelimiter(), ';');
  // Typing a second character is refused; an entry's caption is not.
  QString two = QStringLiteral("ab");
  // validate() takes both the text and the cursor position by reference, so they have to be named
  // variables and not literals.
  int pos = 2;
  EXPECT_EQ(box->validator()->validate(two, pos), QValidator::Invalid);
  QString caption = QStringLiteral("Space");
  EXPECT_EQ(box->validator()->validate(caption, pos), QValidator::Acceptable);
}

TEST(BaseTextOptionsFrameTest, IgnoreCountOptionsAndWhichSettersReportAChange) {
  TBaseTextOptionsFrame frame;
  int changes = 0;
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  // Text that is no number reads as 0. Setting the edit from code also reports no change, since
  // the counter is still 0 a few lines down.
  frame.IgnoreCountEdit()->setText("abc");
  EXPECT_EQ(frame.GetIgnoreCount(), 0);
  frame.SetDelimiter(',');
  frame.SetQuote(qtDouble);
  EXPECT_EQ(changes, 0) << "the delimiter and quote setters are quiet";
  frame.SetComment(u"#");
  frame.SetIgnoreCount(2);
  EXPECT_EQ(changes, 2);

  // GetOptions hands out a reference to an object held by the frame, so a caller that needs a
  // snapshot has to copy it.
  const TBaseTextFileOptions& options = frame.GetOptions();
  EXPECT_EQ(options.Delimiter, ',');
  EXPECT_EQ(options.Quote, qtDouble);
  EXPECT_EQ(options.Comment, "#");
  EXPECT_EQ(options.IgnoreCount, 2);
  EXPECT_EQ(&frame.GetOptions(), &options) << "the frame keeps one options object";

  // Comment and IgnoreCount keep their defaults here, empty and 0, so SetOptions has to wipe out
  // the "#" and the 2 set above.
  TBaseTextFileOptions other;
  other.Delimiter = '~';
  other.Quote = qtSingle;
  frame.SetOptions(other);
  EXPECT_EQ(frame.GetDelimiter(), '~');
  EXPECT_EQ(frame.GetQuote(), qtSingle);
  EXPECT_TRUE(frame.GetComment().empty());
  EXPECT_EQ(frame.GetIgnoreCount(), 0);
}

TEST(TextOptionsFrameTest, GuessesQuoteAndDelimiterFromTheFirstLine) {
  // For an unquoted line the expected delimiter is the one that occurs most: "a;b;c:d" has two
  // semicolons against one colon. On a draw, as in "a;b,c", it is Tab. For a quoted line it is the
  // character after the closing quote, and the doubled quotes around hi do not end the field. With
  // nothing after the quote, or no closing quote, it is Tab again.
  const struct {
    const char16_t* line;
    TGsQuoteType quote;
    int delimiter;
  } cases[] = {
      {u"a;b;c:d", qtNone, ';'},
      {u"a,b,c", qtNone, ','},
      {u"a;b,c", qtNone, '\t'},
      {u"a:b:c;d", qtNone, ':'},
      {u"a\tb;c", qtNone, '\t'},
      {u"\"say \"\"hi\"\"\",x", qtDouble, ','},
      {u"'key';value", qtSingle, ';'},
      {u"\"whole line\"", qtDouble, '\t'},
      {u"\"never closed,", qtDouble, '\t'},
      {u"", qtNone, '\t'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.line));
    // Both start with values that the empty line must not give, so GuessFromLine has to write its
    // results even when there is nothing to guess from.
    TGsQuoteType quote = qtSingle;
    int delimiter = 0;
    TTextOptionsFrame::GuessFromLine(c.line, quote, delimiter);
    EXPECT_EQ(quote, c.quote);
    EXPECT_EQ(delimiter, c.delimiter);
  }
}

class TextOptionsFileTest : public DocumentTest {};

TEST_F(TextOptionsFileTest, SetFromFileReadsTheMarkAndTheFirstNonEmptyLine) {
  // EF BB BF is the UTF-8 byte order mark. Two empty lines follow it, so the guess has to come
  // from the third line.
  WriteFile(Path("a.txt"), std::string("\xEF\xBB\xBF\n\n\"x\",\"y\"\n"));
  TTextOptionsFrame frame;
  frame.SetIgnoreCount(3);
  // SetFromFile must put the encoding family back to efAnsi but leave the ignore count of 3 alone,
  // so both start away from their defaults.
  frame.SetEncodingFamily(efIso);
  frame.SetFromFile(Path("a.txt"));
  EXPECT_EQ(frame.GetFormat(), tffUtf8);
  EXPECT_EQ(frame.GetEncodingFamily(), efAnsi);
  EXPECT_EQ(frame.GetQuote(), qtDouble);
  EXPECT_EQ(frame.GetDelimiter(), ',');
  EXPECT_EQ(frame.GetIgnoreCount(), 3);
  const TTextFileOptions& options = frame.GetOptions();
  EXPECT_EQ(options.Format, tffUtf8);
  EXPECT_EQ(options.Delimiter, ',');

  // A missing file: no mark, no line.
  frame.SetFromFile(Path("none.txt"));
  // The values of the file read before must not linger: format, quote and delimiter all fall back.
  EXPECT_EQ(frame.GetFormat(), tffAnsi);
  EXPECT_EQ(frame.GetQuote(), qtNone);
  EXPECT_EQ(frame.GetDelimiter(), 9);

  auto error = testing_tools::ExpectThrows<Exception>([&] { frame.SetEncodingFamily(efOther); });
  ASSERT_TRUE(error);
  EXPECT_EQ(WideToUtf8(error->Message()), "efOther is not allowed in Text Options frame");
}

// ---- key-file format -----------------------------------------------------------------------

TEST(KeyFormatFrameTest, SampleFollowsTheOptions) {
  TKeyFormatFrame frame;
  int changes = 0;
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  EXPECT_EQ(frame.SampleMemo()->toPlainText().toStdString(), "key\tvalue");
  TBaseTextOptionsFrame& options = frame.TextOptionsFrame();
  options.DelimiterCombo()->setEditText("=");
  // The quote type is used as the index of the combo box, so the entries have to stay in the order
  // of TGsQuoteType.
  options.QuoteCombo()->setCurrentIndex(qtDouble);
  options.CommentEdit()->setText(";");
  options.IgnoreCountEdit()->setText("1");
  // Qt sends textEdited only for typing by the user and not for setText, so the signal is emitted
  // by hand to play the user's edit.
  emit options.CommentEdit()->textEdited(";");
  EXPECT_GT(changes, 0) << "an edit inside reports a change of the key frame";
  EXPECT_EQ(frame.SampleMemo()->toPlainText().toStdString(),
            "Ignore this line\n; This is a comment. Ignore this line\n\"key\"=\"value\"");
  // The sample is made of the lines to ignore, the comment line and the pair, in that order. A
  // count of 0 and an empty comment drop the first two parts and leave the pair.
  EXPECT_EQ(WideToUtf8(TKeyFormatFrame::BuildSample(',', qtSingle, u"", 0)), "'key','value'");
  gui_testing::GrabToGallery(frame, "editor", "key_format_frame");
}

class KeyFormatTargetTest : public DocumentTest {};

TEST_F(KeyFormatTargetTest, LoadsFromAndSavesIntoTheKeyTarget) {
  RegisterKeyTarget();
  TKeyTarget target;
  // Delimiter, quote and comment all differ from what k.txt gives below, so their change in the
  // target proves the guess. IgnoreCount is the value that has to survive it.
  TBaseTextFileOptions stored;
  stored.Delimiter = ';';
  stored.Quote = qtSingle;
  stored.Comment = "//";
  stored.IgnoreCount = 2;
  target.SetOptions(stored);
  TKeyFormatFrame frame;
  frame.LoadFromTarget(target);
  EXPECT_EQ(frame.SampleMemo()->toPlainText().toStdString(),
            "Ignore this line\nIgnore this line\n// This is a comment. Ignore this line\n'key';'value'");
  // The wizard's key page guesses from the file and keeps the lines to ignore.
  WriteFile(Path("k.txt"), "; header\n\"a\",\"b\"\n");
  // The comment sign comes from the first line, which starts with ";". Quote and delimiter come
  // from the second, as the header line shows neither a quote nor a comma.
  frame.SetFromFile(Path("k.txt"));
  frame.SaveToTarget(target);
  EXPECT_EQ(target.Options().Delimiter, ',');
  EXPECT_EQ(target.Options().Quote, qtDouble);
  EXPECT_EQ(target.Options().Comment, ";");
  EXPECT_EQ(target.Options().IgnoreCount, 2);
}

}  // namespace
}  // namespace gs::testing
