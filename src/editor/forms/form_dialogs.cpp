/*
 * Asks how the selected components are to be aligned or sized, and gathers the registration of the
 * form editor's dialogs in one call. Execute builds a form for each run, fills it from the dialog
 * object with LoadFrom and writes back with SaveTo only after OK, so a cancel leaves the caller's
 * values untouched. The id of a radio button is both its line in the items text and the value
 * stored, so texts, buttons and option values must keep the same order.
 */
#include "editor/forms/form_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/forms/forms_strings.h"
#include "formmodel/graph/graph_view.h"
#include "platform/dialog_registry.h"
#include "uikit/qt_text.h"

namespace gs {

// Their headers bring the toolkit's scrolling model, whose names clash with
// the graph view's.
void RegisterFieldDialogs();
void RegisterAcceleratorDialogs();

namespace {

// One radio button per line of the items text, numbered from 0.
void SetItems(QButtonGroup& group, const ResourceString& items) {
  const QStringList captions = ToQString(items).split(QLatin1Char('\n'));
  const QList<QAbstractButton*> buttons = group.buttons();
  for (int i = 0; i < buttons.size() && i < captions.size(); ++i) SetCaption(buttons[i], captions[i]);
}

QButtonGroup* RadioGroup(QGroupBox& box, int count, const QStringList& names, QGridLayout* layout = nullptr) {
  auto* group = new QButtonGroup(&box);
  // A widget holds one layout, so a column is made only when the caller brings no grid. In a grid
  // the buttons fill column 0, and the other columns stay free for the caller.
  auto* column = layout ? nullptr : new QVBoxLayout(&box);
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(&box);
    if (i < names.size()) button->setObjectName(names[i]);
    group->addButton(button, i);
    if (column)
      column->addWidget(button);
    else
      layout->addWidget(button, i, 0);
  }
  // Gives the group a choice from the start. It needs a count of at least 1, as there is no button
  // 0 otherwise.
  group->button(0)->setChecked(true);
  return group;
}

class TQtAlignDialog : public IGraphAlignDialog {
 public:
  bool Execute() override {
    TGraphAlignDialogForm form;
    form.LoadFrom(*this);
    if (form.ShowModal() != QDialog::Accepted) return false;
    form.SaveTo(*this);
    return true;
  }
};

class TQtSizeDialog : public IGraphSizeDialog {
 public:
  bool Execute() override {
    TGraphSizeDialogForm form;
    form.LoadFrom(*this);
    if (form.ShowModal() != QDialog::Accepted) return false;
    form.SaveTo(*this);
    return true;
  }
};

}  // namespace

TGraphAlignDialogForm::TGraphAlignDialogForm(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("GraphAlignDialog"));
  auto* layout = new QHBoxLayout(ClientArea());
  horizontalGroup_ = new QGroupBox(ClientArea());
  horizontalGroup_->setObjectName(QStringLiteral("HorizontalRadioGroup"));
  verticalGroup_ = new QGroupBox(ClientArea());
  verticalGroup_->setObjectName(QStringLiteral("VerticalRadioGroup"));
  // Six buttons, ids 0 to 5, for the six lines of each items text; the counts must change
  // together.
  horizontal_ = RadioGroup(*horizontalGroup_, 6, {});
  vertical_ = RadioGroup(*verticalGroup_, 6, {});
  layout->addWidget(horizontalGroup_);
  layout->addWidget(verticalGroup_);
  Retranslate();
}

void TGraphAlignDialogForm::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SAlignCaption));
  SetCaption(horizontalGroup_, ToQString(SAlignHorizontal));
  SetCaption(verticalGroup_, ToQString(SAlignVertical));
  SetItems(*horizontal_, SAlignHorizontalItems);
  SetItems(*vertical_, SAlignVerticalItems);
}

void TGraphAlignDialogForm::LoadFrom(const IGraphAlignDialog& data) {
  // A value without a button, such as 9, finds null here and leaves the present choice, at first
  // button 0.
  if (QAbstractButton* b = horizontal_->button(data.Horizontal)) b->setChecked(true);
  if (QAbstractButton* b = vertical_->button(data.Vertical)) b->setChecked(true);
}

void TGraphAlignDialogForm::SaveTo(IGraphAlignDialog& data) const {
  // checkedId gives -1 when nothing is checked; that is stored as 0, the "No change" entry.
  data.Horizontal = std::max(0, horizontal_->checkedId());
  data.Vertical = std::max(0, vertical_->checkedId());
}

TGraphSizeDialogForm::TGraphSizeDialogForm(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("GraphSizeDialog"));
  auto* layout = new QHBoxLayout(ClientArea());
  // Fills the three members passed by reference. The prefix "Width" yields the object names
  // WidthNoChangeRadioButton, WidthRadioButton and WidthEdit, among others.
  auto group = [&](QGroupBox*& box, QButtonGroup*& options, QLineEdit*& edit, const char* prefix) {
    box = new QGroupBox(ClientArea());
    auto* grid = new QGridLayout(box);
    const QString p = QString::fromLatin1(prefix);
    options = RadioGroup(*box, 4,
                         {p + QStringLiteral("NoChangeRadioButton"), p + QStringLiteral("SmallestRadioButton"),
                          p + QStringLiteral("LargestRadioButton"), p + QStringLiteral("RadioButton")},
                         grid);
    edit = new QLineEdit(box);
    edit->setObjectName(p + QStringLiteral("Edit"));
    // Row 3 is the row of the fourth button, whose caption names the value typed beside it.
    grid->addWidget(edit, 3, 1);
    layout->addWidget(box);
  };
  group(widthGroup_, width_, widthEdit_, "Width");
  group(heightGroup_, height_, heightEdit_, "Height");
  Retranslate();
}

void TGraphSizeDialogForm::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SSizeCaption));
  SetCaption(widthGroup_, ToQString(SSizeWidthGroup));
  SetCaption(heightGroup_, ToQString(SSizeHeightGroup));
  SetItems(*width_, SSizeWidthItems);
  SetItems(*height_, SSizeHeightItems);
}

void TGraphSizeDialogForm::LoadFrom(const IGraphSizeDialog& data) {
  if (QAbstractButton* b = width_->button(data.WidthOption)) b->setChecked(true);
  if (QAbstractButton* b = height_->button(data.HeightOption)) b->setChecked(true);
  widthEdit_->setText(ToQString(data.WidthEdit));
  heightEdit_->setText(ToQString(data.HeightEdit));
}

void TGraphSizeDialogForm::SaveTo(IGraphSizeDialog& data) const {
  data.WidthOption = static_cast<IGraphSizeDialog::TOption>(std::max(0, width_->checkedId()));
  data.HeightOption = static_cast<IGraphSizeDialog::TOption>(std::max(0, height_->checkedId()));
  // The text is stored whichever option is chosen, and as typed, without turning it into a number.
  data.WidthEdit = FromQString(widthEdit_->text());
  data.HeightEdit = FromQString(heightEdit_->text());
}

void RegisterFormEditorDialogs() {
  Dialogs().Register<IGraphAlignDialog>([] { return std::make_unique<TQtAlignDialog>(); });
  Dialogs().Register<IGraphSizeDialog>([] { return std::make_unique<TQtSizeDialog>(); });
  // The dialogs of the values shown in the form editor's windows and of the
  // accelerator tables beside the dialogs.
  RegisterFieldDialogs();
  RegisterAcceleratorDialogs();
}

}  // namespace gs
