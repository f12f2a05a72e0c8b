/*
 * Builds dialogs from a chain of base classes that add OK, Cancel, Help and Default one level at a
 * time. A click on a button with a modal result and the window's close box both end in done, where
 * FormCloseQuery can still refuse; Escape gets there by clicking the cancel control. ShowModal
 * then returns the stored result. Help topics come from the object name by default, so renaming a
 * form changes the page it opens. A language change walks the open windows and refreshes their
 * frames and forms in place, without rebuilding them.
 */
#include "uikit/forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

#include "platform/ui_services.h"
#include "uikit/browse_dialogs.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"
#include "uikit/screen_scale.h"
#include "uikit/uikit_strings.h"

namespace gs {

// ---- text helpers -------------------------------------------------------------------

QString WithoutHotkey(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // A doubled ampersand stands for a literal one and a single one only marks the hotkey, so
    // "&Save && Close" becomes "Save & Close". A lone ampersand at the very end is dropped.
    if (caption[i] == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&') {
        shown += u'&';
        ++i;
      }
      continue;
    }
    shown += caption[i];
  }
  return shown;
}

void SetAccessibleName(QWidget* widget, const QString& caption) {
  widget->setAccessibleName(WithoutHotkey(caption).trimmed());
}

void SetCaption(QAbstractButton* button, const QString& caption) {
  button->setText(caption);
  SetAccessibleName(button, caption);
}

QLabel* WrappedLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setWordWrap(true);
  return label;
}

// Set the label's buddy before this call; without one, only the label itself gets the accessible
// name.
void SetCaption(QLabel* label, const QString& caption) {
  label->setText(caption);
  SetAccessibleName(label, caption);
  // The control a label names is announced by the label's text.
  if (QWidget* buddy = label->buddy()) SetAccessibleName(buddy, caption);
}

void SetCaption(QGroupBox* group, const QString& caption) {
  // Group captions are written with a blank each side (" Script "), for a
  // frame line that would otherwise touch the text.
  group->setTitle(caption.trimmed());
  SetAccessibleName(group, caption);
}

// ---- the modal runner --------------------------------------------------------------

namespace {
TModalRunner& ModalRunner() {
  static TModalRunner runner;
  return runner;
}
const char kModalResultProperty[] = "gsModalResult";
}  // namespace

int ExecModal(QDialog& dialog) {
  // Runs on a copy, so a runner that installs another one while the dialog is up does not destroy
  // the function it is executing in.
  TModalRunner runner = ModalRunner();
  return runner ? runner(dialog) : dialog.exec();
}

void SetModalRunner(TModalRunner runner) { ModalRunner() = std::move(runner); }
TModalRunner CurrentModalRunner() { return ModalRunner(); }

// A button that was never given a result has no such property; the invalid QVariant converts to 0,
// which equals mrNone.
int ButtonModalResult(const QAbstractButton* button) {
  return button ? button->property(kModalResultProperty).toInt() : mrNone;
}

// ---- TGsButton ---------------------------------------------------------------------

TGsButton::TGsButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

QSize TGsButton::sizeHint() const {
  QSize size = QPushButton::sizeHint();
  // The style's hint is only ever raised: at 96 dpi a hint of 60 pixels becomes 75, while one of
  // 120 stays 120.
  size.setWidth(std::max(size.width(), ScaleToScreen(75)));
  size.setHeight(std::max(size.height(), ScaleToScreen(25)));
  return size;
}

// A caption is never squeezed: the button is at least as wide as it needs.
QSize TGsButton::minimumSizeHint() const { return sizeHint(); }

// ---- TGsForm -----------------------------------------------------------------------

TGsForm::TGsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("GsForm");
  // A form is a window of its own; dialogs below set their frame.
  setWindowFlags(Qt::Window);
  SetDesignSize(435, 300);
}

TGsForm::~TGsForm() = default;

std::string TGsForm::GetHelpTopic() const { return objectName().toStdString(); }

// The flag, not an empty string, tells whether a keyword was set. Until then the topic is asked
// for on each call and follows a changed object name; UpdateHelpKeyword freezes it.
std::string TGsForm::HelpKeyword() const { return helpKeywordSet_ ? helpKeyword_ : GetHelpTopic(); }

void TGsForm::SetHelpKeyword(const std::string& keyword) {
  helpKeyword_ = keyword;
  helpKeywordSet_ = true;
}

void TGsForm::UpdateHelpKeyword() { SetHelpKeyword(GetHelpTopic()); }

int TGsForm::Spacing() { return ScaleToScreen(8); }

bool TGsForm::BrowseExecutable(QLineEdit* edit, const WideString& title, const std::string& initialFolder,
                               const WideString& filter) {
  std::string chosen;
  BrowseFile(title, filter, QStringToUtf8(edit->text()), chosen, false, this, 0, initialFolder, "exe");
  if (chosen.empty()) return false;
  edit->setText(Utf8ToQString(chosen));
  return true;
}

// The result comes from modalResult_, which done fills, and not from what ExecModal returns. A
// modal runner therefore has to close the form through done, SetModalResult or a button click;
// merely returning a number leaves mrNone here. The reset keeps the result of an earlier showing
// from surviving.
int TGsForm::ShowModal() {
  modalResult_ = mrNone;
  setModal(true);
  ExecModal(*this);
  return modalResult_;
}

void TGsForm::SetModalResult(int result) {
  if (result != mrNone) done(result);
}

// Links neighbours pairwise: A, B, C becomes A to B, then B to C. The order of the calls matters,
// because setTabOrder moves the second widget to directly behind the first.
void TGsForm::SetTabOrderChain(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* w : widgets) {
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
}

void TGsForm::SetButtonModalResult(QPushButton* button, int modalResult) {
  button->setProperty(kModalResultProperty, modalResult);
  // The property is read at click time, so changing it later changes what the click does. With
  // mrNone the click leaves the form open.
  connect(button, &QPushButton::clicked, this, [this, button] { SetModalResult(ButtonModalResult(button)); });
}

void TGsForm::done(int result) {
  // Stored before the query, so that FormCloseQuery can read ModalResult and, for example,
  // validate only for mrOk. A refusal clears it again.
  modalResult_ = result;
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    modalResult_ = mrNone;
    return;
  }
  // QDialog emits accepted() for 1, the value of mrOk, and rejected() for 0. Since mrCancel is 2,
  // a cancelled form announces itself through finished() alone.
  QDialog::done(result);
}

// Escape (through the Cancel button) and the window's close box close with
// mrCancel.
void TGsForm::reject() { done(mrCancel); }

void TGsForm::FormShow() { UpdateControls(); }

void TGsForm::SetDesignSize(int width, int height) { resize(ScaleToScreen(width), ScaleToScreen(height)); }

void TGsForm::showEvent(QShowEvent* event) {
  // A window coming back from the task bar is not shown anew.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TGsForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    // The focused control's own keyword, else the form's.
    std::string keyword;
    // Walks outwards from the focused control to the first non-empty keyword, so a group box can
    // supply one for the edits inside it. The form itself is left out because HelpKeyword answers
    // for it.
    for (QWidget* w = focusWidget(); w && w != this && keyword.empty(); w = w->parentWidget())
      keyword = w->property("helpKeyword").toString().toStdString();
    if (keyword.empty()) keyword = HelpKeyword();
    bool callHelp = true;
    HtmlHelp().ApplicationHelp(kHelpKey, HelpTopicContext(keyword), callHelp);
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // click() takes the same path as the mouse, so the button's modal result and FormCloseQuery
    // apply as usual.
    if (cancelControl_ && cancelControl_->isEnabled() && cancelControl_->isVisible()) cancelControl_->click();
    // Accepted even when no cancel control could be clicked; otherwise QDialog's own Escape
    // handling would call reject and close the form.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- the dialog bases ---------------------------------------------------------------

TGsDialog::TGsDialog(QWidget* parent, TButtonPlacement placement)
    : TGsForm(parent), placement_(placement), clientArea_(new QWidget(this)) {
  setObjectName("GsDialog");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  clientArea_->setObjectName("ClientArea");
  const bool column = placement == TButtonPlacement::RightColumn;
  auto* top = new QBoxLayout(column ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
  top->setContentsMargins(Spacing(), Spacing(), Spacing(), Spacing());
  top->setSpacing(Spacing());
  top->addWidget(clientArea_, 1);
  buttonLayout_ = new QBoxLayout(column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  buttonLayout_->setSpacing(Spacing());
  // The stretch behind the buttons gathers them at the start.
  buttonLayout_->addStretch(1);
  top->addLayout(buttonLayout_);
}

// buttonItems_ counts the buttons, gaps and stretches put in here, but not the outer stretch that
// makes the alignment. Under End that stretch holds layout position 0, so item index 2 goes to
// position 3. Under Start it follows the items, and appending at buttonItems_ lands just before
// it. An index out of range appends.
void TGsDialog::InsertButtonItem(int index, const std::function<void(int at)>& insert) {
  if (index < 0 || index > buttonItems_) index = buttonItems_;
  const int first = alignment_ == TButtonAlignment::End ? 1 : 0;
  insert(first + index);
  ++buttonItems_;
}

void TGsDialog::AddButton(QPushButton* button, int index) {
  button->setAutoDefault(false);
  InsertButtonItem(index, [&](int at) { buttonLayout_->insertWidget(at, button); });
}

// The gap goes to the layout as given; scaling it to the screen is up to the caller.
void TGsDialog::AddButtonGap(int pixels) {
  InsertButtonItem(-1, [&](int at) { buttonLayout_->insertSpacing(at, pixels); });
}

void TGsDialog::AddButtonStretch() {
  InsertButtonItem(-1, [&](int at) { buttonLayout_->insertStretch(at, 1); });
}

void TGsDialog::AlignButtons(TButtonAlignment alignment) {
  if (alignment == alignment_) return;
  // Take the outer stretch out, then put it where the alignment wants it.
  const int outer = alignment_ == TButtonAlignment::End ? 0
                    : alignment_ == TButtonAlignment::Start ? buttonItems_
                                                            : -1;
  if (outer >= 0) delete buttonLayout_->takeAt(outer);
  alignment_ = alignment;
  if (alignment == TButtonAlignment::End) buttonLayout_->insertStretch(0, 1);
  if (alignment == TButtonAlignment::Start) buttonLayout_->addStretch(1);
}

TGsOkDialog::TGsOkDialog(QWidget* parent, TButtonPlacement placement)
    : TGsDialog(parent, placement), okButton_(new TGsButton(this)) {
  setObjectName("GsOkDialog");
  okButton_->setObjectName("OkButton");
  AddButton(okButton_);
  // With autoDefault off on the buttons added here, this one is pressed by an Enter that the
  // focused control does not take.
  okButton_->setDefault(true);
  SetButtonModalResult(okButton_, mrOk);
  TGsOkDialog::Retranslate();
}

void TGsOkDialog::Retranslate() {
  TGsDialog::Retranslate();
  SetCaption(okButton_, ToQString(SOkButton));
}

TGsOkCancelDialog::TGsOkCancelDialog(QWidget* parent, TButtonPlacement placement)
    : TGsOkDialog(parent, placement), cancelButton_(new TGsButton(this)) {
  setObjectName("GsOkCancelDialog");
  cancelButton_->setObjectName("CancelButton");
  AddButton(cancelButton_);
  SetButtonModalResult(cancelButton_, mrCancel);
  SetCancelControl(cancelButton_);
  TGsOkCancelDialog::Retranslate();
}

void TGsOkCancelDialog::Retranslate() {
  TGsOkDialog::Retranslate();
  SetCaption(cancelButton_, ToQString(SCancelButton));
}

TGsStandardDialog::TGsStandardDialog(QWidget* parent, TButtonPlacement placement)
    : TGsOkCancelDialog(parent, placement), helpButton_(new TGsButton(this)) {
  setObjectName("GsStandardDialog");
  helpButton_->setObjectName("HelpButton");
  AddButton(helpButton_);
  connect(helpButton_, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
  TGsStandardDialog::Retranslate();
}

void TGsStandardDialog::Retranslate() {
  TGsOkCancelDialog::Retranslate();
  SetCaption(helpButton_, ToQString(SHelpButton));
  helpButton_->setToolTip(ToQString(SHelpButtonHint));
}

// Goes by the topic directly, whereas F1 goes through HelpKeyword: a keyword from SetHelpKeyword
// affects F1 but not this button.
void TGsStandardDialog::HelpButtonClick() { ShowHelpTopic(GetHelpTopic()); }

TGsDefaultDialog::TGsDefaultDialog(QWidget* parent)
    : TGsStandardDialog(parent, TButtonPlacement::BottomRow), defaultButton_(new TGsButton(this)) {
  setObjectName("GsDefaultDialog");
  defaultButton_->setObjectName("DefaultButton");
  // OK, Cancel, Default, Help.
  AddButton(defaultButton_, 2);
  // This button is created after Help and would come later in Qt's creation order; the chain makes
  // Tab follow the row instead.
  SetTabOrderChain({CancelButton(), defaultButton_, HelpButton()});
  connect(defaultButton_, &QPushButton::clicked, this, [this] { DefaultButtonClick(); });
  SetDesignSize(330, 265);
  TGsDefaultDialog::Retranslate();
}

void TGsDefaultDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  SetCaption(defaultButton_, ToQString(SDefaultButton));
}

void TGsDefaultDialog::DefaultButtonClick() {
  if (!ConfirmationText.empty() && !UserInterface().AskYesNo(ConfirmationText, std::string())) return;
  SetDefaults();
  // Brings the controls' state in line with the defaults just set.
  UpdateControls();
}

// ---- TGsFrame ------------------------------------------------------------------------

TGsFrame::TGsFrame(QWidget* parent) : QWidget(parent) {
  setObjectName("GsFrame");
  SetDesignSize(318, 238);
}

// OnChange goes first, so UpdateControls sees whatever the handler altered. The handler must not
// delete the frame, which is still used afterwards.
void TGsFrame::Changed() {
  if (OnChange) OnChange(*this);
  UpdateControls();
}

int TGsFrame::Spacing() { return TGsForm::Spacing(); }

// x() and y() are relative to the frame's parent, so the control should be that parent. At 96 dpi
// a client width of 400 with the frame at x 20 gives 400 - 20 - 8 = 372.
void TGsFrame::FitToControl(const QWidget* control) {
  const QRect client = control->contentsRect();
  resize(client.width() - x() - Spacing(), client.height() - y() - Spacing());
}

void TGsFrame::FitWidthToControl(const QWidget* control) {
  resize(control->contentsRect().width() - x() - Spacing(), height());
}

void TGsFrame::SetDesignSize(int width, int height) { resize(ScaleToScreen(width), ScaleToScreen(height)); }

// ---- retranslating open forms --------------------------------------------------------

namespace {
void CollectFramesBelow(QWidget* widget, std::vector<TGsFrame*>& list) {
  for (QObject* child : widget->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow()) continue;  // a child form is a form of its own
    if (auto* frame = qobject_cast<TGsFrame*>(w)) list.push_back(frame);
    CollectFramesBelow(w, list);
  }
}

// Unlike the walk over frames, this one goes on into child windows, so a dialog owned by a form is
// found through its parent.
void CollectForms(QWidget* widget, std::vector<TGsForm*>& forms) {
  if (auto* form = qobject_cast<TGsForm*>(widget)) forms.push_back(form);
  for (QObject* child : widget->children())
    if (auto* w = qobject_cast<QWidget*>(child)) CollectForms(w, forms);
}
}  // namespace

void CollectFrames(QWidget* component, std::vector<TGsFrame*>& list) {
  if (auto* frame = qobject_cast<TGsFrame*>(component)) list.push_back(frame);
  CollectFramesBelow(component, list);
}

void ReloadFrames(const std::vector<TGsFrame*>& list) {
  for (TGsFrame* frame : list) {
    // Retranslating sets texts only; name and place are kept all the same,
    // for frames a descendant re-arranges when its texts change.
    const QString name = frame->objectName();
    const QPoint place = frame->pos();
    frame->Retranslate();
    frame->setObjectName(name);
    // A layout places its widgets itself, so only a frame positioned by hand is moved back.
    if (!frame->parentWidget() || !frame->parentWidget()->layout()) frame->move(place);
    frame->UpdateControls();
  }
}

void ReinitializeForms() {
  if (!qApp) return;
  std::vector<TGsForm*> forms;
  // topLevelWidgets also lists windows that have a parent. CollectForms reaches those from the
  // parent, so skipping them here keeps a form from entering the list twice.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (!top->parentWidget()) CollectForms(top, forms);
  for (TGsForm* form : forms) {
    std::vector<TGsFrame*> frames;
    CollectFramesBelow(form, frames);
    ReloadFrames(frames);
    form->Retranslate();
    form->UpdateControls();
  }
}

}  // namespace gs
