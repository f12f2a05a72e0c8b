/*
 * Builds the tag editing widgets and keeps their sample lines in step with the tags, the source
 * language and the interface language. A tag list travels as one text: TTagsFrame holds it in its
 * edit, EditTags splits it into rows in a modal TStringListDialog, and OK joins the rows and
 * stores them through SetTags. A sample goes from UpdateControls through ShowOwnSample, which gets
 * a statement and a comment start from OnSample or BuildSample, to ShowSample, which adds the
 * first tag. TAllTagsFrame stacks both lists and passes their changes on to its host.
 */
#include "editor/target_dialogs/tag_frames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/target_dialogs/target_dialogs_strings.h"
#include "foundation/parser.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_text.h"

namespace gs {

// --- TListFrame ------------------------------------------------------------------------

TListFrame::TListFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("ListFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  List = new QListWidget(this);
  List->setObjectName(QStringLiteral("List"));
  layout->addWidget(List, 1);
  auto* buttons = new QVBoxLayout;
  // The buttons stay reachable only through the members set from the return value; the frame is
  // their parent and deletes them.
  auto make = [&](const char* name, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(style()->standardIcon(icon));
    buttons->addWidget(button);
    return button;
  };
  UpButton = make("UpButton", QStyle::SP_ArrowUp);
  DownButton = make("DownButton", QStyle::SP_ArrowDown);
  RemoveButton = make("RemoveButton", QStyle::SP_DialogDiscardButton);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(List, &QListWidget::itemClicked, this, [this] { UpdateControls(); });
  // Both signals are needed: a click on the row that is already current changes no row, while the
  // arrow keys and setCurrentRow give no click.
  connect(List, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  connect(UpButton, &QToolButton::clicked, this, [this] { UpButtonClick(); });
  connect(DownButton, &QToolButton::clicked, this, [this] { DownButtonClick(); });
  connect(RemoveButton, &QToolButton::clicked, this, [this] { RemoveButtonClick(); });
  // Needs the three buttons, so it comes after they are made. The class name is spelled out
  // because a constructor does not reach overrides of derived classes.
  TListFrame::Retranslate();
  UpdateControls();
}

void TListFrame::Retranslate() {
  // Picture buttons: the hint is what a reader and a screen reader get.
  UpButton->setToolTip(ToQString(SStringListUpHint));
  SetAccessibleName(UpButton, ToQString(SStringListUpHint));
  DownButton->setToolTip(ToQString(SStringListDownHint));
  SetAccessibleName(DownButton, ToQString(SStringListDownHint));
  RemoveButton->setToolTip(ToQString(SStringListRemoveHint));
  SetAccessibleName(RemoveButton, ToQString(SStringListRemoveHint));
}

int TListFrame::ItemIndex() const { return List->currentRow(); }

// An index of -1 clears the selection, which turns all three buttons off.
void TListFrame::SetItemIndex(int index) {
  if (List->currentRow() == index) return;
  List->setCurrentRow(index);
  UpdateControls();
}

// With three items, row 0 leaves Up off and Down on (0 < 2), and row 2 leaves Up on and Down off
// (2 < 2 fails). With no row selected the index is -1 and all three are off; the test for index >=
// 0 keeps Down off there, since -1 is also below count - 1.
void TListFrame::UpdateControls() {
  const int index = List->currentRow();
  UpButton->setEnabled(index > 0);
  DownButton->setEnabled(index >= 0 && index < List->count() - 1);
  RemoveButton->setEnabled(index >= 0);
}

// Reports the change after the row is gone, so that a host reading the list from OnChange sees the
// new state. TStringListDialog relies on this to set its own buttons again.
void TListFrame::RemoveButtonClick() {
  DeleteListBoxItem(List, true);
  Changed();
}

// The row is moved first and reported second, as in RemoveButtonClick, so the host sees the new
// order.
void TListFrame::UpButtonClick() {
  MoveListBoxItemUp(List);
  Changed();
}

void TListFrame::DownButtonClick() {
  MoveListBoxItemDown(List);
  Changed();
}

// --- TStringListDialog -----------------------------------------------------------------

TStringListDialog::TStringListDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("StringListDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  ListGroup = new QGroupBox(ClientArea());
  ListGroup->setObjectName(QStringLiteral("ListGroup"));
  layout->addWidget(ListGroup);
  auto* grid = new QGridLayout(ListGroup);
  Edit = new QLineEdit(ListGroup);
  Edit->setObjectName(QStringLiteral("Edit"));
  ReplaceButton = new TGsButton(ListGroup);
  ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
  AddButton = new TGsButton(ListGroup);
  AddButton->setObjectName(QStringLiteral("AddButton"));
  ListFrame = new TListFrame(ListGroup);
  grid->addWidget(Edit, 0, 0);
  grid->addWidget(ReplaceButton, 0, 1);
  grid->addWidget(AddButton, 0, 2);
  grid->addWidget(ListFrame, 1, 0, 1, 3);
  DefaultButton = new TGsButton(this);
  DefaultButton->setObjectName(QStringLiteral("DefaultButton"));
  // The member AddButton hides the base method of the same name, so the call has to name
  // TGsDialog. The Default button thus goes to the dialog's own buttons and not into the group.
  TGsDialog::AddButton(DefaultButton);
  // textChanged also fires when code sets the text, so Replace and Add follow the edit however it
  // is filled.
  connect(Edit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(ReplaceButton, &QPushButton::clicked, this, [this] { ReplaceButtonClick(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(DefaultButton, &QPushButton::clicked, this, [this] { DefaultButtonClick(); });
  // OnChange covers moves and removals, currentRowChanged a mere change of selection; Replace
  // depends on both.
  ListFrame->OnChange = [this](TGsFrame&) { UpdateControls(); };
  connect(ListFrame->List, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  SetDesignSize(360, 260);
  TStringListDialog::Retranslate();
  UpdateControls();
}

void TStringListDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  SetCaption(ReplaceButton, ToQString(SStringListReplace));
  SetCaption(AddButton, ToQString(SStringListAdd));
  SetCaption(DefaultButton, ToQString(SStringListDefault));
}

void TStringListDialog::SetGroupCaption(const WideString& caption) { SetCaption(ListGroup, ToQString(caption)); }

// Replaces all rows. With the separator ';' the text "gsz;loc" gives the rows "gsz" and "loc", and
// the first is selected. Separator must have its final value before this call, as GetText joins
// with the same character.
void TStringListDialog::SetText(const WideString& text) {
  QListWidget* list = ListFrame->List;
  list->clear();
  TGsWideParser parser(text, Separator);
  while (!parser.Eof()) list->addItem(ToQString(parser.NextToken()));
  if (list->count() > 0) list->setCurrentRow(0);
  // Called directly because an empty text selects no row, and the buttons must be set then too.
  UpdateControls();
}

WideString TStringListDialog::GetText() const {
  WideString text;
  const QListWidget* list = ListFrame->List;
  for (int i = 0; i < list->count(); ++i) {
    // The separator goes in front of an item once there is text before it, so the result neither
    // starts nor ends with one: "gsz" and "loc" give "gsz;loc", and an empty list gives an empty
    // text.
    if (!text.empty()) text += Separator;
    text += FromQString(list->item(i)->text());
  }
  return text;
}

// Add needs a text in the edit; Replace needs a selected row as well. This keeps empty items from
// being entered with the buttons.
void TStringListDialog::UpdateControls() {
  ListFrame->UpdateControls();
  const bool hasText = !Edit->text().isEmpty();
  ReplaceButton->setEnabled(ListFrame->ItemIndex() >= 0 && hasText);
  AddButton->setEnabled(hasText);
}

// True means the text may be used. The comparison is exact, so "GSZ" can stand beside "gsz". The
// selected row is compared too, so replacing an item with its own text brings up the message.
bool TStringListDialog::CheckDuplicate() {
  const QString text = Edit->text();
  const QListWidget* list = ListFrame->List;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text() == text) {
      UserInterface().ShowInformation(Format(SStringListDuplicate, {FromQString(text)}));
      return false;
    }
  }
  return true;
}

// A new item goes in front of the selected one and becomes the selection: with rows a, b and b
// selected, adding c gives a, c, b with c selected. With no selection it goes to the end and
// nothing gets selected.
void TStringListDialog::AddButtonClick() {
  if (!CheckDuplicate()) return;
  QListWidget* list = ListFrame->List;
  const int index = list->currentRow();
  if (index < 0) {
    list->addItem(Edit->text());
  } else {
    list->insertItem(index, Edit->text());
    // The insertion pushes the formerly selected item down to index + 1, so the new item has to be
    // selected explicitly.
    list->setCurrentRow(index);
  }
  UpdateControls();
}

void TStringListDialog::ReplaceButtonClick() {
  if (!CheckDuplicate()) return;
  if (QListWidgetItem* item = ListFrame->List->currentItem()) item->setText(Edit->text());
  UpdateControls();
}

// Drops all rows for the default ones, but within the dialog alone: the frame's tags change when
// the dialog is closed with OK.
void TStringListDialog::DefaultButtonClick() { SetText(DefaultText); }

// --- TTagsFrame -------------------------------------------------------------------------

TTagsFrame::TTagsFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("TagsFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Group = new QGroupBox(this);
  Group->setObjectName(QStringLiteral("Group"));
  layout->addWidget(Group);
  auto* grid = new QGridLayout(Group);
  SampleLabel = new QLabel(Group);
  SampleLabel->setObjectName(QStringLiteral("SampleLabel"));
  // Plain text, so that characters such as < and & in a typed tag show as they are and are not
  // taken for markup.
  SampleLabel->setTextFormat(Qt::PlainText);
  TagsEdit = new QLineEdit(Group);
  TagsEdit->setObjectName(QStringLiteral("TagsEdit"));
  Button = new QPushButton(Group);
  Button->setObjectName(QStringLiteral("Button"));
  Button->setFixedWidth(Button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  grid->addWidget(SampleLabel, 0, 0, 1, 2);
  grid->addWidget(TagsEdit, 1, 0);
  grid->addWidget(Button, 1, 1);
  // textEdited fires for the user's typing and not for setText, because SetTags reports its change
  // itself; textChanged would report it twice.
  connect(TagsEdit, &QLineEdit::textEdited, this, [this] { Changed(); });
  connect(Button, &QPushButton::clicked, this, [this] { ButtonClick(); });
  // No sample is drawn yet: SampleText and IsExclude are pure virtual here, so the constructors of
  // the derived frames do that.
  TTagsFrame::Retranslate();
}

void TTagsFrame::Retranslate() {
  SetCaption(Group, ToQString(STagsGroup));
  Button->setText(ToQString(STagsButton));
  // Overwrites a statement that a host has put here, so a host with a sample of its own has to set
  // it again afterwards.
  FallbackStatement = u"s = \"" + LoadResString(STagsFallbackText) + u"\";";
}

WideString TTagsFrame::GetTags() const { return FromQString(TagsEdit->text()); }

// Equal text is not reported, so loading the tags already shown does not count as a change.
void TTagsFrame::SetTags(const WideString& tags) {
  if (GetTags() == tags) return;
  TagsEdit->setText(ToQString(tags));
  Changed();
}

// The dialog works on a copy of the tags, and leaving it without OK drops the edits. Its default
// separator ';' is the one ShowSample cuts at, so the two must agree.
void TTagsFrame::EditTags(const WideString& caption, const WideString& groupCaption, const WideString& defaultText) {
  TStringListDialog dialog(this);
  dialog.setWindowTitle(ToQString(caption));
  dialog.SetGroupCaption(groupCaption);
  dialog.SetText(GetTags());
  dialog.DefaultText = defaultText;
  if (dialog.ShowModal() == mrOk) {
    SetTags(dialog.GetText());
    UpdateControls();
  }
}

// Shows the first tag of the list: the statement s = "Text"; with the comment start // and the
// tags "gsz;loc" becomes s = "Text"; //gsz. Without a ';' find returns npos and substr takes the
// whole list. With no tags the statement stands alone, and the limit text is left out as well.
void TTagsFrame::ShowSample(const WideString& statement, const WideString& commentStart, bool limit) {
  WideString text = statement;
  const WideString tags = GetTags();
  if (!tags.empty()) {
    text += u' ';
    text += commentStart;
    text += tags.substr(0, tags.find(u';'));
    if (limit) text += LoadResString(STagsLimit);
  }
  SampleLabel->setText(ToQString(text));
}

// The exclude frame shows a declaration where the comment frame shows an assignment: for the text
// Hello in C++ that is PChar s = "Hello"; against s = "Hello";. Basic shows the bare literal for
// comment tags, and Pascal uses one form for both.
void TTagsFrame::BuildSample(WideString& statement, WideString& commentStart) const {
  const WideString t = SampleText();
  const WideString quoted = u"\"" + t + u"\"";
  switch (SourceLanguage) {
    case sclBasic:
      statement = IsExclude() ? u"s = " + quoted : quoted;
      commentStart = u"'";
      return;
    case sclCpp:
    case sclCSharp:
      statement = (IsExclude() ? u"PChar s = " : u"s = ") + quoted + u";";
      commentStart = u"//";
      return;
    case sclJava:
    case sclJavaScript:
      statement = (IsExclude() ? u"String s = " : u"s = ") + quoted + u";";
      commentStart = u"//";
      return;
    case sclPascal:
      statement = u"s := '" + t + u"';";
      commentStart = u"//";
      return;
    // Also the case of sclCustom, the starting value of SourceLanguage, so a frame whose language
    // was never set shows the fallback pair.
    default:
      statement = FallbackStatement;
      commentStart = FallbackCommentStart;
      return;
  }
}

// A set OnSample takes the place of BuildSample altogether, so SourceLanguage has no effect on
// that frame. The tag is still added by ShowSample.
void TTagsFrame::ShowOwnSample(bool limit) {
  WideString statement, commentStart;
  if (OnSample) {
    OnSample(*this, statement, commentStart);
  } else {
    BuildSample(statement, commentStart);
  }
  ShowSample(statement, commentStart, limit);
}

// --- the two tag lists ---------------------------------------------------------------------

TCommentTagsFrame::TCommentTagsFrame(QWidget* parent) : TTagsFrame(parent) {
  setObjectName(QStringLiteral("CommentTagsFrame"));
  // The base constructor ran its own Retranslate, so the caption of this list is set here. From
  // here on the virtual calls behind UpdateControls reach this class and the first sample can be
  // drawn.
  TCommentTagsFrame::Retranslate();
  UpdateControls();
}

void TCommentTagsFrame::Retranslate() {
  TTagsFrame::Retranslate();
  SetCaption(Group, ToQString(SCommentTagsGroup));
}

WideString TCommentTagsFrame::SampleText() const { return LoadResString(STagsCommentText); }
void TCommentTagsFrame::SetDefaults() { SetTags(u"gsz"); }
// The default text repeats the tag of SetDefaults; change the two together, or the dialog's
// Default button and a new target will differ.
void TCommentTagsFrame::ButtonClick() {
  EditTags(LoadResString(SCommentTagsCaption), LoadResString(SCommentTagsListGroup), u"gsz");
}
// Comment tags show the limit text after the tag; exclude tags are drawn without it.
void TCommentTagsFrame::UpdateControls() { ShowOwnSample(true); }

TExcludeTagsFrame::TExcludeTagsFrame(QWidget* parent) : TTagsFrame(parent) {
  setObjectName(QStringLiteral("ExcludeTagsFrame"));
  TExcludeTagsFrame::Retranslate();
  UpdateControls();
}

void TExcludeTagsFrame::Retranslate() {
  TTagsFrame::Retranslate();
  SetCaption(Group, ToQString(SExcludeTagsGroup));
}

WideString TExcludeTagsFrame::SampleText() const { return LoadResString(STagsExcludeText); }
void TExcludeTagsFrame::SetDefaults() { SetTags(u"nogsz"); }
void TExcludeTagsFrame::ButtonClick() {
  // The same tag as in SetDefaults above, and the two have to stay equal.
  EditTags(LoadResString(SExcludeTagsCaption), LoadResString(SExcludeTagsListGroup), u"nogsz");
}
void TExcludeTagsFrame::UpdateControls() { ShowOwnSample(false); }

TAllTagsFrame::TAllTagsFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("TagsFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // These handlers take the OnChange of both lists, so a host listens to this frame; setting
  // OnChange on one of the lists would cut off its reports.
  CommentTagsFrame = new TCommentTagsFrame(this);
  ExcludeTagsFrame = new TExcludeTagsFrame(this);
  layout->addWidget(CommentTagsFrame);
  layout->addWidget(ExcludeTagsFrame);
  layout->addStretch(1);
  // A change of either list is a change of this frame to its host.
  CommentTagsFrame->OnChange = [this](TGsFrame&) { Changed(); };
  ExcludeTagsFrame->OnChange = [this](TGsFrame&) { Changed(); };
}

void TAllTagsFrame::SetDefaults() {
  CommentTagsFrame->SetDefaults();
  ExcludeTagsFrame->SetDefaults();
}

// SourceLanguage is a plain field and setting it redraws nothing, hence the explicit update of
// both samples.
void TAllTagsFrame::SetSourceLanguage(TSourceCodeLanguage language) {
  CommentTagsFrame->SourceLanguage = language;
  ExcludeTagsFrame->SourceLanguage = language;
  CommentTagsFrame->UpdateControls();
  ExcludeTagsFrame->UpdateControls();
}

}  // namespace gs
