/*
 * Shows a component's links as a three-column table and edits one translation at a time. One line
 * edit, one button and one drop-down list serve the whole table and are moved to the selected
 * line, so a selection change first closes the list and stores the pending text. Typing, a picked
 * choice and the value's own dialog work on the same field, the selected row's value for the
 * current language index, and Changed() reports the finished edit. The grid and its line edit both
 * send their keys to HandleKey. The form around the grid composes the titles and selects the first
 * line when it is shown.
 */
#include "editor/forms/property_grid.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/forms/forms_strings.h"
#include "platform/format.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "uikit/qt_text.h"

namespace gs {

// ---------------------------------------------------------------------------
// TPropertyButton

TPropertyButton::TPropertyButton(TPropertyGrid& grid) : TFieldButton(&grid) { setText(QString()); }

// The base class paints the button itself first, then the glyph goes on top; Kind 0 gets no glyph.
// While the button is down the glyph moves one pixel right and down. At a width of 15 the centre
// is 7, so the triangle's rows start at x = 4, 5 and 6 and are 6, 4 and 2 pixels wide.
void TPropertyButton::paintEvent(QPaintEvent* event) {
  TFieldButton::paintEvent(event);
  QPainter painter(this);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  int shift = isDown() ? 1 : 0;
  int cx = width() / 2 + shift;
  int cy = height() / 2 + shift;
  if (Kind == 1) {
    // A 6 x 3 triangle pointing down.
    for (int row = 0; row < 3; ++row) painter.drawRect(cx - 3 + row, cy - 1 + row, 6 - 2 * row, 1);
  } else if (Kind == 2) {
    // Three 2 x 2 squares, 3 pixels apart.
    for (int i = -1; i <= 1; ++i) painter.drawRect(cx - 1 + i * 5, cy - 1, 2, 2);
  }
}

// ---------------------------------------------------------------------------
// TPropertyEdit and TPropertyList

TPropertyEdit::TPropertyEdit(TPropertyGrid& grid) : QLineEdit(&grid), grid_(grid) {
  setFrame(false);
  setObjectName(QStringLiteral("PropertyEdit"));
}

// The grid sees the key first, because Up, Down and Escape act on lines or on the open list rather
// than on the text. Keys it does not take edit the text as usual.
void TPropertyEdit::keyPressEvent(QKeyEvent* event) {
  if (grid_.HandleKey(event->key())) return;
  QLineEdit::keyPressEvent(event);
}

TPropertyList::TPropertyList(TPropertyGrid& grid) : TFieldDropList(&grid), grid_(grid) {
  setObjectName(QStringLiteral("PropertyList"));
}

// The list has no say in what a choice means: the grid holds the dropped state and the value to
// change, so closing goes through it.
void TPropertyList::CloseList(bool apply) { grid_.CloseDropList(apply); }

// ---------------------------------------------------------------------------
// TPropertyGrid

TPropertyGrid::TPropertyGrid(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PropertyGrid"));
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette p = palette();
  // The background is filled with the Window colour, so it is given the Base colour to look like
  // an edit field.
  p.setColor(QPalette::Window, p.color(QPalette::Base));
  setPalette(p);
  // Three entries have to exist before LayoutColumns runs at the end of the constructor, since it
  // indexes them directly.
  columns_.resize(3);
  columns_[0].Caption = LoadResString(SPropertyColumn);
  columns_[1].Caption = LoadResString(SNativeColumn);
  columns_[2].Caption = LoadResString(STranslationColumn);
  // Header height, line height and the editor's height are derived from this one measurement,
  // which is taken once, here.
  textHeight_ = QFontMetrics(font()).height();
  editor_ = new TPropertyEdit(*this);
  editor_->hide();
  // textEdited is emitted for the user's typing and not for setText, so loading a line's text does
  // not write it back.
  QObject::connect(editor_, &QLineEdit::textEdited, editor_, [this](const QString& text) { EditorTextChanged(text); });
  button_ = new TPropertyButton(*this);
  button_->setObjectName(QStringLiteral("PropertyButton"));
  button_->hide();
  button_->OnAction = [this]() {
    ButtonClicked();
    // Focus set on the grid is handed on to the visible editor by focusInEvent, so typing can go
    // on after a click on the button.
    setFocus();
  };
  dropList_ = new TPropertyList(*this);
  dropList_->hide();
  LayoutColumns();
}

TPropertyGrid::~TPropertyGrid() = default;

// The grid keeps the bare pointer and does not delete it, so a link has to live as long as the
// grid shows it.
void TPropertyGrid::AddLink(TLink* link) {
  if (!link || !link->GetRow()) return;
  links_.push_back(link);
  update();
}

// Lookups of translations use the index alone; the language object supplies the caption. With a
// null language the third column keeps the caption it had.
void TPropertyGrid::SetLanguage(TLanguage* language, int index) {
  language_ = language;
  languageIndex_ = index;
  if (language) columns_[2].Caption = language->GetDisplayName(false);
  update();
}

TLink* TPropertyGrid::GetSelectedLink() const {
  return selected_ >= 0 && selected_ < LinkCount() ? links_[static_cast<std::size_t>(selected_)] : nullptr;
}

TField* TPropertyGrid::GetSelectedValue() const {
  TLink* link = GetSelectedLink();
  if (!link || !link->GetRow()) return nullptr;
  TTranslation* translation = link->GetRow()->GetTranslation(languageIndex_);
  return translation ? translation->GetValue() : nullptr;
}

// Uses FindTranslation rather than GetTranslation, so that merely painting a line does not make a
// translation for it. An existing translation with an empty value counts as untranslated.
bool TPropertyGrid::IsTranslated(TLink& link) const {
  TRow* row = link.GetRow();
  if (!row) return false;
  TTranslation* translation = row->FindTranslation(languageIndex_);
  return translation && !translation->IsValueEmpty();
}

WideString TPropertyGrid::TranslationText(TLink& link) const {
  if (!IsTranslated(link)) return {};
  // The pointers need no check here, as IsTranslated has just found both the row and its
  // translation.
  return link.GetRow()->FindTranslation(languageIndex_)->GetValue()->GetDisplayText();
}

int TPropertyGrid::LineAt(int y) const {
  if (links_.empty()) return -1;
  return std::max(0, (y - HeaderHeight()) / LineHeight());
}

void TPropertyGrid::SelectLine(int index) {
  if (links_.empty()) return;
  index = std::min(index, LinkCount() - 1);
  // Selecting the current line again leaves the open list and the text being typed as they are.
  if (index == selected_) return;
  // Both calls write to the value of the selected line, so they must come before selected_
  // changes; afterwards the old text would be stored in the new line's translation.
  CloseDropList(false);
  CommitEdit();
  selected_ = index;
  PlaceEditor();
  PlaceButton();
  update();
}

void TPropertyGrid::SelectPrevious() {
  if (selected_ > 0) SelectLine(selected_ - 1);
}

void TPropertyGrid::SelectNext() {
  if (selected_ + 1 < LinkCount()) SelectLine(selected_ + 1);
}

void TPropertyGrid::LayoutColumns() {
  int share = width() / 3;
  for (int i = 0; i < 3; ++i) {
    columns_[static_cast<std::size_t>(i)].Left = i * share;
    // The last column takes the remainder of the division: a width of 400 gives 133, 133 and 134.
    columns_[static_cast<std::size_t>(i)].Width = i < 2 ? share : width() - 2 * share;
  }
}

void TPropertyGrid::PlaceEditor() {
  TLink* link = GetSelectedLink();
  if (!link) {
    editor_->Link = nullptr;
    editor_->hide();
    return;
  }
  const TPropertyGridCol& col = columns_[2];
  // The width leaves one line height free at the right for the button. With a text height of 16
  // and a third column at 266 that is 134 wide, the editor covers x = 269 to 379 and the button
  // starts at 384.
  editor_->setGeometry(col.Left + kMargin, HeaderHeight() + LineHeight() * selected_ + kSpacing,
                       col.Width - LineHeight() - kMargin, textHeight_);
  editor_->Link = link;
  loading_ = true;
  editor_->setText(ToQString(TranslationText(*link)));
  editor_->setModified(false);
  loading_ = false;
  editor_->show();
  editor_->selectAll();
  // If the editor already has the focus, as when moving with the arrow keys, it simply keeps it;
  // this covers a selection made while the grid itself has it.
  if (hasFocus()) editor_->setFocus();
}

void TPropertyGrid::PlaceButton() {
  TField* value = GetSelectedValue();
  int flags = value ? value->GetEditCapabilities() : 0;
  // A choice list wins over a dialog when a value offers both. A value with neither, or no value
  // at all, hides the button.
  button_->Kind = (flags & efChoiceList) ? 1 : (flags & efEllipsis) ? 2 : 0;
  if (button_->Kind == 0) {
    button_->hide();
    return;
  }
  const TPropertyGridCol& col = columns_[2];
  button_->setGeometry(col.Left + col.Width - 1 - 15, HeaderHeight() + LineHeight() * selected_ + 1, 15,
                       LineHeight() - 2);
  button_->show();
  button_->update();
}

void TPropertyGrid::EditorTextChanged(const QString& text) {
  if (loading_) return;
  TLink* link = GetSelectedLink();
  TField* native = link ? link->GetNativeField() : nullptr;
  TField* value = GetSelectedValue();
  // A value that takes typed text follows the editor at once.
  if (native && value && (native->GetEditFlags() & efEditText)) {
    // Stores the text without calling Changed(). The editor stays modified, so CommitEdit later
    // stores it once more and reports the change.
    value->SetAsText(FromQString(text));
    update();
  }
}

void TPropertyGrid::CommitEdit() {
  // The modified flag keeps a line that was only visited from being stored and reported as
  // changed.
  if (!editor_->isModified()) return;
  TField* value = GetSelectedValue();
  if (value) {
    value->SetAsText(FromQString(editor_->text()));
    value->Changed();
  }
  editor_->setModified(false);
  update();
}

void TPropertyGrid::ReloadEdit() {
  TLink* link = GetSelectedLink();
  loading_ = true;
  editor_->setText(link ? ToQString(TranslationText(*link)) : QString());
  loading_ = false;
  editor_->setModified(false);
  editor_->selectAll();
}

bool TPropertyGrid::HandleKey(int key) {
  if (dropped_) {
    switch (key) {
      case Qt::Key_Up:
        dropList_->ListBox()->SetItemIndex(dropList_->ListBox()->GetItemIndex() - 1);
        return true;
      case Qt::Key_Down:
        dropList_->ListBox()->SetItemIndex(dropList_->ListBox()->GetItemIndex() + 1);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        CloseDropList(true);
        return true;
      case Qt::Key_Escape:
        CloseDropList(false);
        return true;
      default:
        return false;
    }
  }
  switch (key) {
    case Qt::Key_Up:
      SelectPrevious();
      return true;
    case Qt::Key_Down:
      SelectNext();
      return true;
    case Qt::Key_Escape:
      // What was typed is already the translation's text; it is reported
      // as a change, so the row's state follows its value.
      CommitEdit();
      // Shows the text as the value now gives it, which can differ from what was typed.
      ReloadEdit();
      return true;
    default:
      return false;
  }
}

void TPropertyGrid::ButtonClicked() {
  TField* value = GetSelectedValue();
  if (!value) return;
  if (button_->Kind == 2) {
    // Only a dialog that returns true counts as a change; otherwise the editor and the value's
    // state stay untouched.
    if (value->Edit()) {
      value->Changed();
      ReloadEdit();
      update();
    }
    return;
  }
  if (button_->Kind != 1) return;
  if (dropped_) {
    CloseDropList(false);
    return;
  }
  const TPropertyGridCol& col = columns_[2];
  int bottom = HeaderHeight() + LineHeight() * (selected_ + 1);
  TFieldList choices;
  value->FillChoiceList(choices);
  TFieldListBox* box = dropList_->ListBox();
  box->SetList(choices);
  // Twelve choices give 8 visible rows, five give 5. The row count is set before the box's height
  // is read for the list's size below.
  dropRows_ = std::min(box->count(), kMaxDropRows);
  box->SetVisibleRows(dropRows_);
  box->SelectValue(*value);
  // The list is placed in screen coordinates, directly under the selected line.
  dropList_->move(mapToGlobal(QPoint(col.Left, bottom)));
  dropList_->resize(col.Width, box->height());
  dropList_->show();
  dropped_ = true;
}

void TPropertyGrid::CloseDropList(bool accept) {
  if (!dropped_) return;
  // Cleared before anything else, so a nested call arriving through TPropertyList::CloseList
  // returns at once instead of applying the choice twice.
  dropped_ = false;
  if (accept) {
    TField* choice = dropList_->ListBox()->GetSelectedValue();
    TField* value = GetSelectedValue();
    if (choice && value) {
      // The choice is copied as text; the translation keeps its own field.
      value->SetAsText(choice->GetAsText());
      value->Changed();
      ReloadEdit();
    }
  }
  dropList_->hide();
  update();
}

void TPropertyGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int header = HeaderHeight();
  const int line = LineHeight();
  // The header cells, raised.
  for (const TPropertyGridCol& col : columns_) {
    QRect cell(col.Left, 0, col.Width, header);
    painter.setPen(Qt::white);
    painter.drawLine(cell.topLeft(), cell.topRight());
    painter.drawLine(cell.topLeft(), cell.bottomLeft());
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.setPen(Qt::black);
    painter.drawText(QRect(col.Left + kMargin, 1, std::max(0, col.Width - 2 * kMargin), textHeight_),
                     Qt::AlignLeft | Qt::AlignVCenter, ToQString(col.Caption));
  }
  const int bottom = header + line * LinkCount();
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  for (std::size_t i = 1; i < columns_.size(); ++i)
    painter.drawLine(columns_[i].Left - 1, 0, columns_[i].Left - 1, bottom);
  for (int i = 0; i < LinkCount(); ++i) {
    int y = header + line * (i + 1) - 1;
    painter.drawLine(0, y, width(), y);
  }
  QFont bold = font();
  bold.setBold(true);
  for (int i = 0; i < LinkCount(); ++i) {
    TLink& link = *links_[static_cast<std::size_t>(i)];
    int top = header + line * i + kSpacing;
    bool translated = IsTranslated(link);
    auto cell = [&](int column) {
      const TPropertyGridCol& col = columns_[static_cast<std::size_t>(column)];
      return QRect(col.Left + kMargin, top, std::max(0, col.Width - 2 * kMargin), textHeight_);
    };
    painter.setFont(translated ? bold : font());
    painter.setPen(Qt::black);
    painter.drawText(cell(0), Qt::AlignLeft | Qt::AlignVCenter, ToQString(link.GetName()));
    painter.setFont(font());
    TField* native = link.GetNativeField();
    if (native) painter.drawText(cell(1), Qt::AlignLeft | Qt::AlignVCenter, ToQString(native->GetDisplayText()));
    if (translated) {
      painter.setPen(QColor(0x00, 0x00, 0x80));
      painter.drawText(cell(2), Qt::AlignLeft | Qt::AlignVCenter, ToQString(TranslationText(link)));
    }
  }
  // Painted after the lines, so the white fill covers the translation text drawn under the editor
  // and the button.
  if (GetSelectedLink()) {
    int top = header + line * selected_;
    painter.fillRect(QRect(columns_[2].Left + 1, top, width() - columns_[2].Left - 1, line - 1), Qt::white);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(0, top, width(), top);
    painter.setPen(Qt::white);
    painter.drawLine(0, top + line - 1, width(), top + line - 1);
  }
}

void TPropertyGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The columns come first, because the editor and the button take their places from the third
  // one.
  LayoutColumns();
  if (GetSelectedLink()) {
    PlaceEditor();
    PlaceButton();
  }
}

void TPropertyGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  int line = LineAt(static_cast<int>(event->position().y()));
  if (line >= 0) SelectLine(line);
  setFocus();
}

void TPropertyGrid::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event->key())) QWidget::keyPressEvent(event);
}

void TPropertyGrid::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (editor_->isVisible()) editor_->setFocus();
}

// ---------------------------------------------------------------------------
// TPropertiesForm

TPropertiesForm::TPropertiesForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("PropertiesForm"));
  resize(404, 556);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  objectPanel_ = new QLabel(this);
  objectPanel_->setObjectName(QStringLiteral("ObjectPanel"));
  objectPanel_->setFixedHeight(17);
  objectPanel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(objectPanel_);
  grid_ = new TPropertyGrid(this);
  layout->addWidget(grid_, 1);
  Retranslate();
}

void TPropertiesForm::Retranslate() { setWindowTitle(ToQString(SPropertiesCaption)); }

void TPropertiesForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimized window is
  // restored; they must not move the selection back to the first line. The component's names have
  // to be set before the form is shown.
  if (!event->spontaneous()) {
    // Resets the title to the plain caption, which is then put into the longer one. Without this,
    // each new showing would wrap the previous title again.
    Retranslate();
    if (!ComponentTypeName.empty())
      setWindowTitle(ToQString(Format(SPropertiesTypedCaption, {FromQString(windowTitle()), ComponentClassName})));
    const WideString& kind = ComponentTypeName.empty() ? ComponentClassName : ComponentTypeName;
    objectPanel_->setText(ToQString(Format(SPropertiesObject, {ComponentName, kind})));
    grid_->SelectLine(0);
  }
}

}  // namespace gs
