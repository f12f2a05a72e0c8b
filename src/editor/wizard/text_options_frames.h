// How a delimited text file is read: its delimiter, quoting, comment prefix
// and leading lines to skip (TBaseTextOptionsFrame), and for text imports
// also its character set and encoding family (TTextOptionsFrame). Both can
// guess the layout from a file.
#pragma once

#include <memory>
#include <string>

#include "targets/other/text/delimited_options.h"
#include "uikit/forms.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace gs {

class TBaseTextOptionsFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TBaseTextOptionsFrame(QWidget* parent = nullptr);
  ~TBaseTextOptionsFrame() override;

  // A typed character (Tab when the box is empty) or the chosen entry's code.
  int GetDelimiter() const;
  // Selects the entry of the code, else shows the character itself.
  void SetDelimiter(int code);
  TGsQuoteType GetQuote() const;
  void SetQuote(TGsQuoteType quote);
  WideString GetComment() const;
  void SetComment(const WideString& comment);
  // 0 when the text is no number.
  int GetIgnoreCount() const;
  void SetIgnoreCount(int count);

  // The frame's own options object, filled from the controls; the frame
  // keeps it, so a host copies the values.
  virtual TBaseTextFileOptions& GetOptions();
  virtual void SetOptions(const TBaseTextFileOptions& options);
  // Delimiter, quote and comment string as found in the file; the lines to
  // ignore stay.
  virtual void SetFromFile(const std::string& fileName);

  void SetDefaults() override;
  void Retranslate() override;

  QComboBox* DelimiterCombo() const { return delimiterCombo_; }
  QComboBox* QuoteCombo() const { return quoteCombo_; }
  QLineEdit* CommentEdit() const { return commentEdit_; }
  QLineEdit* IgnoreCountEdit() const { return ignoreCountEdit_; }

 protected:
  virtual std::unique_ptr<TBaseTextFileOptions> CreateOptions() const;
  TBaseTextFileOptions& Options();
  // The grid the descendants add their rows to (two columns: label, box).
  QGridLayout* Grid() const { return grid_; }
  void FillDelimiters();

 private:
  std::unique_ptr<TBaseTextFileOptions> options_;
  QGridLayout* grid_;
  QLabel* delimiterLabel_;
  QComboBox* delimiterCombo_;
  QLabel* quoteLabel_;
  QComboBox* quoteCombo_;
  QLabel* commentLabel_;
  QLineEdit* commentEdit_;
  QLabel* ignoreLabel_;
  QLineEdit* ignoreCountEdit_;
};

class TTextOptionsFrame : public TBaseTextOptionsFrame {
  Q_OBJECT

 public:
  explicit TTextOptionsFrame(QWidget* parent = nullptr);

  TGsTextFileFormat GetFormat() const;
  void SetFormat(TGsTextFileFormat format);
  TGsEncodingFamily GetEncodingFamily() const;
  // Windows, ISO, Mac, DOS or EBCDIC; efOther raises.
  void SetEncodingFamily(TGsEncodingFamily family);

  TTextFileOptions& GetOptions() override;
  void SetOptions(const TBaseTextFileOptions& options) override;
  // Character set from the byte-order mark, family Windows, quote and
  // delimiter from the first non-empty line.
  void SetFromFile(const std::string& fileName) override;

  void SetDefaults() override;
  void Retranslate() override;

  QComboBox* FormatCombo() const { return formatCombo_; }
  QComboBox* EncodingCombo() const { return encodingCombo_; }

  // The quote and delimiter a first line shows (the frame's guess).
  static void GuessFromLine(const WideString& line, TGsQuoteType& quote, int& delimiter);

 protected:
  std::unique_ptr<TBaseTextFileOptions> CreateOptions() const override;

 private:
  QLabel* formatLabel_;
  QComboBox* formatCombo_;
  QLabel* encodingLabel_;
  QComboBox* encodingCombo_;
};

}  // namespace gs
