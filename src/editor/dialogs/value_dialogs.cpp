/*
 * Implements a one-line value editor, its whole-number variant and a multi-line comment editor. In
 * each case the caller sets the value, runs Execute and reads the value back when it returns true;
 * the text stays in the edit control in between. The number dialog converts at its setter and
 * getter, and the comment dialog translates between the memo's bare line feeds and CR LF there.
 */
#include "editor/dialogs/value_dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "editor/dialogs/dialogs_strings.h"
#include "uikit/qt_text.h"

namespace gs {

// ---------------------------------------------------------------------------
// TValueDialog

TValueDialog::TValueDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("ValueDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  valueGroup_ = new QGroupBox(ClientArea());
  valueGroup_->setObjectName(QStringLiteral("ValueGroupBox"));
  auto* inner = new QVBoxLayout(valueGroup_);
  valueEdit_ = new QLineEdit(valueGroup_);
  valueEdit_->setObjectName(QStringLiteral("ValueEdit"));
  valueEdit_->setMinimumWidth(297);
  inner->addWidget(valueEdit_);
  layout->addWidget(valueGroup_);
  layout->addStretch();
  // Only a value kind with a default turns it on.
  DefaultButton()->setEnabled(false);
  TValueDialog::Retranslate();
}

void TValueDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SValueDialogCaption));
  SetCaption(valueGroup_, ToQString(SValueGroup));
  SetAccessibleName(valueEdit_, ToQString(SValueGroup).trimmed());
}

// ---------------------------------------------------------------------------
// TIntegerValueDialog

TIntegerValueDialog::TIntegerValueDialog(QWidget* parent) : TValueDialog(parent) {
  // Replaces the object name that the base constructor has just set.
  setObjectName(QStringLiteral("IntegerValueDialog"));
}

// Retranslate puts the general caption back, so this one has to be set again after it.
void TIntegerValueDialog::SetCaption(const WideString& caption) { setWindowTitle(ToQString(caption)); }

// Also turns on the Default button, which the base constructor left off; SetDefaults then writes
// this value into the edit.
void TIntegerValueDialog::SetDefaultValue(int value) {
  defaultValue_ = value;
  DefaultButton()->setEnabled(true);
}

void TIntegerValueDialog::SetValue(int value) { ValueEdit()->setText(QString::number(value)); }

// " 42 " gives 42, while "4.5", an empty field and 99999999999 give 0, so a caller can't tell
// these from a typed 0.
int TIntegerValueDialog::GetValue() const {
  bool ok = false;
  const int value = ValueEdit()->text().trimmed().toInt(&ok);
  return ok ? value : 0;
}

void TIntegerValueDialog::SetDefaults() { SetValue(defaultValue_); }

bool TIntegerValueDialog::Execute() { return ShowModal() == mrOk; }

// ---------------------------------------------------------------------------
// TCommentDialog

TCommentDialog::TCommentDialog(QWidget* parent) : TGsStandardDialog(parent, TButtonPlacement::BottomRow) {
  setObjectName(QStringLiteral("CommentDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  memo_ = new QPlainTextEdit(ClientArea());
  memo_->setObjectName(QStringLiteral("Memo"));
  memo_->setMinimumSize(409, 225);
  // Tab moves on to the buttons instead of entering a tab character.
  memo_->setTabChangesFocus(true);
  layout->addWidget(memo_);
  clearButton_ = new TGsButton(this);
  clearButton_->setObjectName(QStringLiteral("ClearButton"));
  // OK, Cancel, Clear, Help: Clear stands before Help.
  AddButton(clearButton_, 2);
  connect(clearButton_, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
  // The signal also follows changes made by code, so SetText needs no UpdateControls call of its
  // own.
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] { UpdateControls(); });
  SetTabOrderChain({memo_, OkButton(), CancelButton(), clearButton_, HelpButton()});
  TCommentDialog::Retranslate();
  UpdateControls();
}

void TCommentDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SCommentDialogCaption));
  // The member SetCaption hides the free function, so the namespace has to be named.
  gs::SetCaption(clearButton_, ToQString(SCommentClear));
  SetAccessibleName(memo_, ToQString(SCommentDialogCaption));
}

void TCommentDialog::SetCaption(const WideString& caption) { setWindowTitle(ToQString(caption)); }

void TCommentDialog::UpdateControls() { clearButton_->setEnabled(!memo_->document()->isEmpty()); }

// CR LF is replaced before a lone CR; the other way round it would become two breaks. "a\r\nb\r"
// turns into "a\nb\n" and is shown as "a\nb". Just one final break is dropped, so "a\n\n" keeps
// its empty second line.
void TCommentDialog::SetText(const WideString& text) {
  QString lines = ToQString(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // A final line break ends the last line; it opens no empty one.
  if (lines.endsWith(QLatin1Char('\n'))) lines.chop(1);
  memo_->setPlainText(lines);
}

// "a\nb" gives "a\r\nb\r\n", and SetText drops the last break again, so repeated editing adds no
// lines. The early return is needed because splitting an empty string yields one empty line, which
// would come out as CR LF.
WideString TCommentDialog::GetText() const {
  const QString text = memo_->toPlainText();
  if (text.isEmpty()) return WideString();
  WideString result;
  for (const QString& line : text.split(QLatin1Char('\n'))) result += FromQString(line) + u"\r\n";
  return result;
}

void TCommentDialog::ClearButtonClick() {
  memo_->clear();
  UpdateControls();
}

// The whole comment is selected, so typing replaces it at once.
void TCommentDialog::FormShow() {
  TGsStandardDialog::FormShow();
  memo_->selectAll();
  memo_->setFocus();
}

bool TCommentDialog::Execute() { return ShowModal() == mrOk; }

}  // namespace gs
