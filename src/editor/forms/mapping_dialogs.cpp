/*
 * Lets the user edit mapping entries: property rules, component mappings and keywords, with a
 * drawn sample of the chosen class. Data goes in by LoadFrom, lives in widgets or in cloned rows,
 * and comes out by SaveTo. In the dialogs that pick a class, SetOptions must come before LoadFrom,
 * since a class can be selected only once the combo box is filled. A list frame needs its
 * reference before LoadFrom, which compares the rows with it. Both frames treat rows_ as the data
 * and rebuild the tree from it in the same order, so a tree index is also a row index.
 */
#include "editor/forms/mapping_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/forms/forms_strings.h"
#include "editor/grid/painter_canvas.h"
#include "formmodel/components/components.h"
#include "formmodel/components/controls.h"
#include "formmodel/graph/graph_view.h"
#include "formmodel/graph/windows_look.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/rad_options.h"
#include "project/targets/rad_target.h"
#include "uikit/filter_formatter.h"
#include "uikit/qt_text.h"

namespace gs {

WideString MapItemsFilter() {
  return TGsFilterFormater::FormatFilter(LoadResString(SMapItemsFilter), Utf8ToWide(kMapItemsExtension), true);
}

namespace {

// Makes an independent copy owned by the caller; T needs a default constructor and an Assign that
// takes another T. The frames use it in both directions, so rows and lists do not share entries.
template <class T>
std::unique_ptr<T> Clone(const T& entry) {
  auto copy = std::make_unique<T>();
  copy->Assign(entry);
  return copy;
}

// A button of a list frame's column of buttons.
QPushButton* FrameButton(QWidget* parent, QVBoxLayout* column, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  column->addWidget(button);
  return button;
}

// Returns false both when the user cancels and when no file dialog is registered, so callers
// simply do nothing in either case. The proposed name is used only for saving.
bool RunFileDialog(bool save, const WideString& proposed, std::string& fileName) {
  std::unique_ptr<IFileDialog> dialog = Dialogs().TryCreate<IFileDialog>();
  if (!dialog) return false;
  TFileDialogOptions options;
  options.Filter = MapItemsFilter();
  options.DefaultExtension = kMapItemsExtension;
  if (save) {
    // The extension is appended here, so a proposed name "Rules" is offered as "Rules.gsi".
    options.FileName = WideToUtf8(proposed) + "." + kMapItemsExtension;
    options.Save = true;
    options.ConfirmOverwrite = true;
  }
  return dialog->Execute(options, fileName);
}

// Runs a command; its error is shown, a cancel passes silently.
template <class F>
void ShowingErrors(F&& command) {
  try {
    command();
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
}

}  // namespace

// ---- TMapSamplePreview -----------------------------------------------------------------

// The sample of the selected class on a read-only graph view, painted by
// the Windows look.
class TMapSamplePreview : public QWidget {
 public:
  // The canvas starts without a painter, because a QPainter on a widget exists only during a paint
  // event; paintEvent lends it one each time.
  explicit TMapSamplePreview(QWidget* parent) : QWidget(parent), host_(*this), canvas_(nullptr, palette()) {
    setObjectName(QStringLiteral("PreviewView"));
    setFocusPolicy(Qt::NoFocus);
    view_.SetHost(&host_);
    view_.SetLook(std::make_unique<TWindowsLook>());
    view_.SetReadOnly(true);
    view_.Color = clBtnFace;
  }
  // The view is taken off the sample before the sample is destroyed, and off the host last. Left
  // to member destruction, sample_ would go first, as it is declared last, while the view still
  // pointed to it.
  ~TMapSamplePreview() override {
    view_.ShowGraph(nullptr);
    sample_.reset();
    view_.SetHost(nullptr);
  }

  TRadComponent* Sample() const { return sample_.get(); }
  TGraphView& View() { return view_; }

  // The old sample goes; a new one of the class (none for an empty name),
  // fitted into the view and centred.
  void ShowClass(const std::string& className) {
    // The view lets go of the old sample before it is freed, as in the destructor; the other order
    // would leave the view with a dangling pointer.
    view_.ShowGraph(nullptr);
    sample_.reset();
    // An empty or unregistered name ends with no sample, and the view stays empty.
    if (!className.empty() && TRadComponentFactory::Instance().IsRegistered(className)) {
      sample_ = CreateRadComponent(className);
      sample_->SetSample(true);
      sample_->SetText(sample_->GetDisplayName());
      sample_->CreateSample();
      sample_->Refresh();
      // The sample is finished before the view gets it, and Fit comes last because it places the
      // sample within the current size of the widget.
      view_.ShowGraph(sample_.get());
      Fit();
    }
    update();
  }

  // Centres the sample with a margin of 8 pixels on each side, shrinking it when it is too large
  // but not enlarging it. In a 300 x 120 widget the room is 284 x 104: a 75 x 25 sample goes to x
  // = (300 - 16 - 75) / 2 + 8 = 112 and y = (120 - 16 - 25) / 2 + 8 = 47, while a 400 wide one is
  // cut to 284 and starts at x = 8.
  void Fit() {
    if (!sample_) return;
    view_.SetClientSize(width(), height());
    // The lower bound of 1 keeps the sample's size positive when the widget is no larger than its
    // margins: a width of 10 would otherwise give a room of -6.
    const int roomWidth = std::max(width() - 16, 1), roomHeight = std::max(height() - 16, 1);
    int w = sample_->GetWidth(), h = sample_->GetHeight();
    if (w > roomWidth) w = roomWidth;
    if (h > roomHeight) h = roomHeight;
    sample_->SetBounds((width() - 16 - w) / 2 + 8, (height() - 16 - h) / 2 + 8, w, h);
    sample_->Arrange();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    canvas_.SetPainter(&painter);
    view_.PaintControl();
    // The painter is a local of this call, so the canvas must not keep it after the painting ends.
    canvas_.SetPainter(nullptr);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    Fit();
  }

 private:
  // Links the view to this widget: the view draws on the widget's canvas, and a request to
  // invalidate becomes update(), which schedules a paint event instead of painting at once.
  class THost : public INodeEditorHost {
   public:
    explicit THost(TMapSamplePreview& preview) : preview_(preview) {}
    TCanvas& EditorCanvas() override { return preview_.canvas_; }
    void InvalidateEditor(TNodeEditor&) override { preview_.update(); }

   private:
    TMapSamplePreview& preview_;
  };

  // The host and the canvas are declared before the view, so they are built earlier and destroyed
  // later than the view that uses them.
  THost host_;
  TPainterCanvas canvas_;
  TGraphView view_;
  std::unique_ptr<TRadComponent> sample_;
};

// ---- TMapPropertyDialog ----------------------------------------------------------------

TMapPropertyDialog::TMapPropertyDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("MapPropertyDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  nameGroup_ = new QGroupBox(ClientArea());
  nameGroup_->setObjectName(QStringLiteral("NameGroupBox"));
  auto* name = new QVBoxLayout(nameGroup_);
  nameEdit_ = new QLineEdit(nameGroup_);
  nameEdit_->setObjectName(QStringLiteral("NameEdit"));
  nameEdit_->setMinimumWidth(240);
  name->addWidget(nameEdit_);
  layout->addWidget(nameGroup_);
  modeGroup_ = new QGroupBox(ClientArea());
  modeGroup_->setObjectName(QStringLiteral("ModeRadioGroup"));
  auto* modes = new QVBoxLayout(modeGroup_);
  mode_ = new QButtonGroup(modeGroup_);
  // The button ids double as mode values: LoadFrom looks a button up by entry.Mode and SaveTo
  // compares the checked id with pmIncluded. The order of the two buttons therefore has to follow
  // the enum.
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(modeGroup_);
    button->setObjectName(i == 0 ? QStringLiteral("ExcludedRadioButton") : QStringLiteral("IncludedRadioButton"));
    mode_->addButton(button, i);
    modes->addWidget(button);
  }
  // One mode is checked from the start, so a newly added rule has a definite mode even if the user
  // does not touch the buttons.
  mode_->button(pmExcluded)->setChecked(true);
  layout->addWidget(modeGroup_);
  layout->addStretch(1);
  Retranslate();
  UpdateControls();
}

void TMapPropertyDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SMapPropertyCaption));
  SetCaption(nameGroup_, ToQString(SMapNameGroup));
  SetCaption(modeGroup_, ToQString(SMapModeGroup));
  SetCaption(mode_->button(0), ToQString(SMapModeExcluded));
  SetCaption(mode_->button(1), ToQString(SMapModeIncluded));
}

// Keeps the pointer, not a copy, so the reference entry must outlive its use by the dialog.
void TMapPropertyDialog::SetReference(const TMapProperty* reference) {
  reference_ = reference;
  UpdateControls();
}

void TMapPropertyDialog::LoadFrom(const TMapProperty& entry) {
  nameEdit_->setText(ToQString(Utf8ToWide(entry.Name)));
  // A mode without a button leaves the current choice as it is.
  if (QAbstractButton* button = mode_->button(entry.Mode)) button->setChecked(true);
}

void TMapPropertyDialog::SaveTo(TMapProperty& entry) const {
  entry.Name = WideToUtf8(FromQString(nameEdit_->text()));
  entry.Mode = mode_->checkedId() == pmIncluded ? pmIncluded : pmExcluded;
}

// Loads the reference's name and mode into the controls only; the caller's entry still changes by
// SaveTo alone.
void TMapPropertyDialog::SetDefaults() {
  if (reference_) LoadFrom(*reference_);
}

void TMapPropertyDialog::UpdateControls() { DefaultButton()->setEnabled(reference_ != nullptr); }

// ---- TMapPropertiesFrame ---------------------------------------------------------------

TMapPropertiesFrame::TMapPropertiesFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PropertiesFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ListView"));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(2);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(list_, 1);
  auto* buttons = new QVBoxLayout();
  add_ = FrameButton(this, buttons, "AddButton");
  edit_ = FrameButton(this, buttons, "EditButton");
  remove_ = FrameButton(this, buttons, "RemoveButton");
  export_ = FrameButton(this, buttons, "ExportButton");
  import_ = FrameButton(this, buttons, "ImportButton");
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // Selection changes made by code, such as clearing or refilling the tree, arrive here as well as
  // the user's clicks, so the buttons follow both.
  QObject::connect(list_, &QTreeWidget::currentItemChanged, this, [this]() { UpdateControls(); });
  QObject::connect(list_, &QTreeWidget::itemDoubleClicked, this, [this]() { Edit(); });
  QObject::connect(add_, &QPushButton::clicked, this, [this]() { Add(); });
  QObject::connect(edit_, &QPushButton::clicked, this, [this]() { Edit(); });
  QObject::connect(remove_, &QPushButton::clicked, this, [this]() { Remove(); });
  QObject::connect(export_, &QPushButton::clicked, this, [this]() { ExportCommand(); });
  QObject::connect(import_, &QPushButton::clicked, this, [this]() { ImportCommand(); });
  Retranslate();
  UpdateControls();
}

TMapPropertiesFrame::~TMapPropertiesFrame() = default;

void TMapPropertiesFrame::Retranslate() {
  list_->setHeaderLabels({ToQString(SMapPropertyNameColumn), ToQString(SMapModeColumn)});
  SetCaption(add_, ToQString(SMapAddButton));
  SetCaption(edit_, ToQString(SMapEditButton));
  SetCaption(remove_, ToQString(SMapRemoveButton));
  SetCaption(export_, ToQString(SMapExportButton));
  SetCaption(import_, ToQString(SMapImportButton));
}

WideString TMapPropertiesFrame::GetItemsName() { return LoadResString(SMapPropertiesItemsName); }

// Gives -1 when no row is current; the commands test for that before they touch rows_.
int TMapPropertiesFrame::GetSelected() const {
  QTreeWidgetItem* item = list_->currentItem();
  return item ? list_->indexOfTopLevelItem(item) : -1;
}

// An index out of range clears the selection, so Select(-1) is the way to select nothing.
// UpdateControls is called directly because Qt sends no signal when the current item stays the
// same, although rows_ may have changed.
void TMapPropertiesFrame::Select(int index) {
  list_->setCurrentItem(index >= 0 && index < RowCount() ? list_->topLevelItem(index) : nullptr);
  UpdateControls();
}

// Replaces all rows, dropping edits not yet saved. The frame does not hold on to the list that was
// passed.
void TMapPropertiesFrame::LoadFrom(const TMapProperties& list) {
  rows_.clear();
  for (int i = 0; i < list.Count(); ++i) rows_.push_back(Clone(*list.Get(i)));
  UpdateStates();
  FillList();
  Select(rows_.empty() ? -1 : 0);
}

void TMapPropertiesFrame::SaveTo(TMapProperties& list) const {
  // The check runs on a list of its own, so the edited one stays whole.
  TMapProperties checked;
  for (const auto& row : rows_) checked.AddItem(Clone(*row));
  list.Clear();
  // Clones are handed over once more, because the checking list owns the first set and the frame
  // keeps its rows for further editing or another save.
  for (const auto& row : rows_) list.AddItem(Clone(*row));
}

// A matched row is overwritten in place and keeps its position; a new one goes to the end. Rows A,
// B merged with B, C become A, B, C, with B taken from the list. The search covers rows appended
// earlier in the same run, so a name repeated in the list ends as one row with the later values.
void TMapPropertiesFrame::Merge(const TMapProperties& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const TMapProperty& entry = *list.Get(i);
    auto same = std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row->Name == entry.Name; });
    if (same != rows_.end())
      (*same)->Assign(entry);
    else
      rows_.push_back(Clone(entry));
  }
  UpdateStates();
  FillList();
  Select(rows_.empty() ? -1 : 0);
}

void TMapPropertiesFrame::UpdateStates() {
  // Without a reference there is nothing to compare with, and the rows keep the states they have.
  if (!reference_) return;
  for (const auto& row : rows_) {
    const TMapProperty* reference = reference_->Find(row->Name);
    // State 2 means the reference has no entry of this name, 1 that it has one which differs, and
    // 0 that both are equal.
    row->State = !reference ? 2 : reference->IsEqual(*row) ? 0 : 1;
  }
}

// Rebuilds the tree from rows_. Clearing destroys the items and with them the selection, so the
// index is read first and set again afterwards, provided a row with that index still exists.
void TMapPropertiesFrame::FillList() {
  const int selected = GetSelected();
  list_->clear();
  for (const auto& row : rows_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, ToQString(Utf8ToWide(row->Name)));
    item->setText(1, ToQString(row->Mode == pmIncluded ? SMapModeIncludedText : SMapModeExcludedText));
    const char* bitmap = row->GetBitmap();
    // The row's bitmap name travels with the item as user data of the first column, as an empty
    // string when the row has none.
    item->setData(0, Qt::UserRole, bitmap ? QString::fromLatin1(bitmap) : QString());
  }
  if (selected >= 0 && selected < RowCount()) list_->setCurrentItem(list_->topLevelItem(selected));
}

// Edit and Remove need a selected row, while Export writes the whole list and needs just one row
// to exist.
void TMapPropertiesFrame::UpdateControls() {
  const bool has = GetSelected() >= 0;
  edit_->setEnabled(has);
  remove_->setEnabled(has);
  export_->setEnabled(!rows_.empty());
}

// To be called after the selected row was edited. Its state is computed anew, by name, since a
// rename can give it another counterpart in the reference or none; the other rows keep their
// states.
void TMapPropertiesFrame::ItemChanged() {
  const int selected = GetSelected();
  if (reference_ && selected >= 0) {
    TMapProperty& row = Row(selected);
    const TMapProperty* reference = reference_->Find(row.Name);
    row.State = !reference ? 2 : reference->IsEqual(row) ? 0 : 1;
  }
  FillList();
  UpdateControls();
}

// The dialog gets no reference here, so its Default button stays disabled.
void TMapPropertiesFrame::Add() {
  TMapPropertyDialog dialog(this);
  dialog.setWindowTitle(ToQString(SMapAddPropertyCaption));
  if (dialog.ShowModal() != QDialog::Accepted) return;
  auto entry = std::make_unique<TMapProperty>();
  dialog.SaveTo(*entry);
  rows_.push_back(std::move(entry));
  FillList();
  // The new row is selected before ItemChanged, which works on the selected row and gives it its
  // state.
  Select(RowCount() - 1);
  ItemChanged();
}

void TMapPropertiesFrame::Edit() {
  const int selected = GetSelected();
  if (selected < 0) return;
  TMapPropertyDialog dialog(this);
  dialog.setWindowTitle(ToQString(SMapEditPropertyCaption));
  // The counterpart is looked up by the name the row has before editing. If Find returns null,
  // Default is disabled in the dialog.
  if (reference_) dialog.SetReference(reference_->Find(Row(selected).Name));
  dialog.LoadFrom(Row(selected));
  if (dialog.ShowModal() != QDialog::Accepted) return;
  // The row is written only after the dialog was accepted; a cancel returns above and leaves it
  // alone.
  dialog.SaveTo(Row(selected));
  ItemChanged();
}

void TMapPropertiesFrame::Remove() {
  const int selected = GetSelected();
  if (selected < 0) return;
  if (!UserInterface().AskYesNo(Format(SMapRemoveQuestion, {Utf8ToWide(Row(selected).Name)}), {})) return;
  rows_.erase(rows_.begin() + selected);
  FillList();
  // Selects the row that moved into the gap, or the new last row if the last was removed. With
  // three rows, removing index 1 selects index 1 again and removing index 2 selects index 1;
  // removing a sole row passes -1 and clears the selection.
  Select(selected < RowCount() ? selected : RowCount() - 1);
}

// Asks first, because restoring replaces all rows; RestoreDefaults does the same without a
// question.
void TMapPropertiesFrame::SetDefaults() {
  if (UserInterface().AskYesNo(LoadResString(SMapDefaultsQuestion), {})) RestoreDefaults();
}

void TMapPropertiesFrame::RestoreDefaults() {
  if (reference_) LoadFrom(*reference_);
}

// Goes through SaveTo, so rows with a duplicate name raise their error before any file is written.
void TMapPropertiesFrame::ExportToFile(const std::string& fileName) const {
  TMapProperties list;
  SaveTo(list);
  list.SaveToFile(fileName);
}

// The file is read into a list of its own, so an error while loading leaves the rows untouched.
// The entries are merged, and rows missing from the file stay.
void TMapPropertiesFrame::ImportFromFile(const std::string& fileName) {
  TMapProperties list;
  list.LoadFromFile(fileName);
  Merge(list);
}

void TMapPropertiesFrame::ExportCommand() {
  std::string fileName;
  // The export runs inside ShowingErrors, so a duplicate name and a failed write are both reported
  // to the user instead of leaving the click handler as an exception.
  if (RunFileDialog(true, GetItemsName(), fileName)) ShowingErrors([&] { ExportToFile(fileName); });
}

void TMapPropertiesFrame::ImportCommand() {
  std::string fileName;
  if (!RunFileDialog(false, {}, fileName)) return;
  ShowingErrors([&] { ImportFromFile(fileName); });
  UpdateStates();
  FillList();
}

// ---- TMapSampleDialog ------------------------------------------------------------------

TMapSampleDialog::TMapSampleDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("MapSampleDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  nameGroup_ = new QGroupBox(ClientArea());
  nameGroup_->setObjectName(QStringLiteral("NameGroupBox"));
  auto* name = new QVBoxLayout(nameGroup_);
  nameEdit_ = new QLineEdit(nameGroup_);
  nameEdit_->setObjectName(QStringLiteral("NameEdit"));
  name->addWidget(nameEdit_);
  layout->addWidget(nameGroup_);
  componentGroup_ = new QGroupBox(ClientArea());
  componentGroup_->setObjectName(QStringLiteral("ComponentGroupBox"));
  auto* component = new QVBoxLayout(componentGroup_);
  componentCombo_ = new QComboBox(componentGroup_);
  componentCombo_->setObjectName(QStringLiteral("ComponentComboBox"));
  componentCombo_->setMaxVisibleItems(16);
  component->addWidget(componentCombo_);
  preview_ = new TMapSamplePreview(componentGroup_);
  preview_->setMinimumSize(300, 120);
  component->addWidget(preview_, 1);
  hintText_ = new QLabel(componentGroup_);
  hintText_->setObjectName(QStringLiteral("HintText"));
  hintText_->setWordWrap(true);
  component->addWidget(hintText_);
  layout->addWidget(componentGroup_, 1);
  QObject::connect(componentCombo_, &QComboBox::currentIndexChanged, this, [this]() { SampleChanged(); });
  // The qualified call names what happens anyway: during this constructor the overrides of derived
  // dialogs are not reachable. Each derived constructor calls Retranslate again once its own
  // widgets exist.
  TMapSampleDialog::Retranslate();
}

TMapSampleDialog::~TMapSampleDialog() = default;

TRadComponent* TMapSampleDialog::GetSample() const { return preview_->Sample(); }

QWidget* TMapSampleDialog::PreviewWidget() const { return preview_; }

void TMapSampleDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  SetCaption(nameGroup_, ToQString(SMapNameGroup));
  SetCaption(componentGroup_, ToQString(SMapComponentGroup));
}

// Once the combo box has entries, other options replace the pointer but do not rebuild the list.
void TMapSampleDialog::SetOptions(TRadOptions* options) {
  if (options == options_) return;
  options_ = options;
  if (!options_ || componentCombo_->count() > 0) return;
  // Adding the first item to an empty combo box makes it current, which would send a signal and
  // build a sample. Signals stay blocked until the index is back at -1.
  const QSignalBlocker quiet(componentCombo_);
  const TRadComponentFactory& factory = TRadComponentFactory::Instance();
  std::vector<std::pair<QString, QString>> entries;
  for (int i = 0; i < factory.GetCount(); ++i) {
    const std::string className = factory.GetClass(i)->Name;
    const TRadClassInfo info = InspectRadClass(className);
    if (!info.Known || !options_->AcceptsComponent(info)) continue;
    entries.emplace_back(ToQString(info.DisplayName), QString::fromStdString(className));
  }
  // Sorted by name, ignoring letter case, as a sorted list box keeps them.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
  });
  // The display name is shown and the class name is kept as item data; GetSelectedClass and
  // SelectClass work on that data, so they do not depend on the shown text.
  for (const auto& [name, className] : entries) componentCombo_->addItem(name, className);
  // Nothing is preselected, so a class has to be chosen by LoadFrom or the user before OK is
  // accepted.
  componentCombo_->setCurrentIndex(-1);
}

std::string TMapSampleDialog::GetSelectedClass() const {
  return componentCombo_->currentIndex() < 0 ? std::string() : componentCombo_->currentData().toString().toStdString();
}

void TMapSampleDialog::SelectClass(const std::string& className) {
  const int index = componentCombo_->findData(QString::fromStdString(className));
  if (index < 0) return;
  componentCombo_->setCurrentIndex(index);
  // Setting a new index already runs SampleChanged through the signal; this call covers an
  // unchanged index, which sends none. When the sample is already up to date, it returns early.
  SampleChanged();
}

void TMapSampleDialog::SampleChanged() {
  const std::string className = GetSelectedClass();
  // Keeps the existing sample when it is of the selected class already, so repeated calls do not
  // rebuild it.
  if (preview_->Sample() && preview_->Sample()->ClassName() == className) return;
  preview_->ShowClass(className);
  hintText_->setText(preview_->Sample() ? ToQString(preview_->Sample()->GetDescription()) : QString());
  // This is a virtual call, so the version of the derived dialog runs.
  UpdateControls();
}

// Checks only a close by OK, so cancelling is possible with empty fields. The name is tested
// first, and one message is shown at a time, with the focus moved to the field it concerns.
void TMapSampleDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  if (nameEdit_->text().isEmpty()) {
    UserInterface().ShowInformation(LoadResString(SMapGiveName));
    nameEdit_->setFocus();
    canClose = false;
  } else if (GetSelectedClass().empty()) {
    UserInterface().ShowInformation(LoadResString(SMapSelectComponent));
    componentCombo_->setFocus();
    canClose = false;
  }
}

// ---- TMapComponentDialog ---------------------------------------------------------------

TMapComponentDialog::TMapComponentDialog(QWidget* parent) : TMapSampleDialog(parent) {
  setObjectName(QStringLiteral("MapComponentDialog"));
  excluded_ = new QCheckBox(ComponentGroupBox());
  excluded_->setObjectName(QStringLiteral("ExcludedCheckBox"));
  // The group's layout holds the combo box, the preview and the hint in that order, so index 1
  // puts the check box between the combo box and the preview. The cast relies on the base
  // constructor having created a QVBoxLayout.
  static_cast<QVBoxLayout*>(ComponentGroupBox()->layout())->insertWidget(1, excluded_);
  propertiesGroup_ = new QGroupBox(ClientArea());
  propertiesGroup_->setObjectName(QStringLiteral("PropertiesGroupBox"));
  auto* properties = new QVBoxLayout(propertiesGroup_);
  properties_ = new TMapPropertiesFrame(propertiesGroup_);
  properties->addWidget(properties_);
  ClientArea()->layout()->addWidget(propertiesGroup_);
  resize(520, 640);
  Retranslate();
  UpdateControls();
}

void TMapComponentDialog::Retranslate() {
  TMapSampleDialog::Retranslate();
  setWindowTitle(ToQString(SMapComponentCaption));
  SetCaption(excluded_, ToQString(SMapExcludedCheck));
  SetCaption(propertiesGroup_, ToQString(SMapPropertiesGroup));
  properties_->Retranslate();
}

void TMapComponentDialog::SetReference(const TMapComponent* reference) {
  reference_ = reference;
  // The frame gets a pointer into the reference entry, so that entry must stay alive as long as
  // the dialog uses it. Row states are not recomputed here but in the next LoadFrom.
  properties_->SetReference(reference ? &reference->Properties : nullptr);
  UpdateControls();
}

void TMapComponentDialog::SetName(const std::string& name) {
  NameEdit()->setText(ToQString(Utf8ToWide(name)));
  NameEdit()->setReadOnly(true);
}

void TMapComponentDialog::LoadFrom(const TMapComponent& entry) {
  NameEdit()->setText(ToQString(Utf8ToWide(entry.Name)));
  // A class missing from the list is ignored. In a fresh dialog nothing is then selected, and
  // FormCloseQuery asks for a class on OK.
  SelectClass(entry.ComponentClass);
  excluded_->setChecked(entry.Excluded);
  properties_->LoadFrom(entry.Properties);
  UpdateControls();
}

void TMapComponentDialog::SaveTo(TMapComponent& entry) const {
  TMapProperties rules;
  // This is the step that can fail on a duplicate name, so it fills a local list before the first
  // field of the entry is written.
  properties_->SaveTo(rules);
  entry.Name = WideToUtf8(FromQString(NameEdit()->text()));
  entry.ComponentClass = GetSelectedClass();
  entry.Excluded = excluded_->isChecked();
  entry.Properties.Assign(rules);
}

void TMapComponentDialog::SetDefaults() {
  if (reference_) LoadFrom(*reference_);
}

void TMapComponentDialog::UpdateControls() {
  // The frame's buttons depend on its own rows and selection, so they are refreshed along with the
  // Default button.
  properties_->UpdateControls();
  DefaultButton()->setEnabled(reference_ != nullptr);
}

// ---- TMapKeywordDialog -----------------------------------------------------------------

TMapKeywordDialog::TMapKeywordDialog(QWidget* parent) : TMapSampleDialog(parent) {
  setObjectName(QStringLiteral("MapKeywordDialog"));
  resize(420, 360);
  Retranslate();
  UpdateControls();
}

void TMapKeywordDialog::Retranslate() {
  TMapSampleDialog::Retranslate();
  setWindowTitle(ToQString(SMapKeywordCaption));
}

void TMapKeywordDialog::SetReference(const TMapKeyword* reference) {
  reference_ = reference;
  UpdateControls();
}

void TMapKeywordDialog::LoadFrom(const TMapKeyword& entry) {
  NameEdit()->setText(ToQString(Utf8ToWide(entry.Name)));
  SelectClass(entry.ComponentClass);
  // A keyword of the reference list keeps its name and class.
  NameEdit()->setEnabled(entry.IsCustom());
  ComponentComboBox()->setEnabled(entry.IsCustom());
}

// Writes the name and class but not State, which is up to the keywords frame.
void TMapKeywordDialog::SaveTo(TMapKeyword& entry) const {
  entry.Name = WideToUtf8(FromQString(NameEdit()->text()));
  entry.ComponentClass = GetSelectedClass();
}

void TMapKeywordDialog::SetDefaults() {
  if (reference_) LoadFrom(*reference_);
}

void TMapKeywordDialog::UpdateControls() { DefaultButton()->setEnabled(reference_ != nullptr); }

// ---- TMapKeywordsFrame -----------------------------------------------------------------

TMapKeywordsFrame::TMapKeywordsFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("KeywordsFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ListView"));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(2);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(list_, 1);
  auto* buttons = new QVBoxLayout();
  add_ = FrameButton(this, buttons, "AddButton");
  edit_ = FrameButton(this, buttons, "EditButton");
  remove_ = FrameButton(this, buttons, "RemoveButton");
  export_ = FrameButton(this, buttons, "ExportButton");
  import_ = FrameButton(this, buttons, "ImportButton");
  buttons->addStretch(1);
  layout->addLayout(buttons);
  QObject::connect(list_, &QTreeWidget::currentItemChanged, this, [this]() { UpdateControls(); });
  QObject::connect(list_, &QTreeWidget::itemDoubleClicked, this, [this]() { Edit(); });
  QObject::connect(add_, &QPushButton::clicked, this, [this]() { Add(); });
  QObject::connect(edit_, &QPushButton::clicked, this, [this]() { Edit(); });
  QObject::connect(remove_, &QPushButton::clicked, this, [this]() { Remove(); });
  QObject::connect(export_, &QPushButton::clicked, this, [this]() { ExportCommand(); });
  QObject::connect(import_, &QPushButton::clicked, this, [this]() { ImportCommand(); });
  Retranslate();
  UpdateControls();
}

TMapKeywordsFrame::~TMapKeywordsFrame() = default;

void TMapKeywordsFrame::Retranslate() {
  list_->setHeaderLabels({ToQString(SMapClassNameTailColumn), ToQString(SMapComponentColumn)});
  SetCaption(add_, ToQString(SMapAddButton));
  SetCaption(edit_, ToQString(SMapEditButton));
  SetCaption(remove_, ToQString(SMapRemoveButton));
  SetCaption(export_, ToQString(SMapExportButton));
  SetCaption(import_, ToQString(SMapImportButton));
}

bool TMapKeywordsFrame::IsTargetMode() const {
  // Compares addresses, not contents: an equal list stored elsewhere does not count as the
  // options' own.
  return options_ && reference_ && reference_ == &options_->Mappings().Keywords;
}

WideString TMapKeywordsFrame::GetItemsName() { return LoadResString(SMapKeywordsItemsName); }

int TMapKeywordsFrame::GetSelected() const {
  QTreeWidgetItem* item = list_->currentItem();
  return item ? list_->indexOfTopLevelItem(item) : -1;
}

void TMapKeywordsFrame::Select(int index) {
  list_->setCurrentItem(index >= 0 && index < RowCount() ? list_->topLevelItem(index) : nullptr);
  UpdateControls();
}

void TMapKeywordsFrame::LoadFrom(const TMapKeywords& list) {
  rows_.clear();
  for (int i = 0; i < list.Count(); ++i) rows_.push_back(Clone(*list.Get(i)));
  UpdateStates();
  FillList();
  Select(rows_.empty() ? -1 : 0);
}

// The first pass adds clones to a scratch list, so an error raised by AddItem comes before the
// caller's list is cleared. Rows are written in their current order.
void TMapKeywordsFrame::SaveTo(TMapKeywords& list) const {
  TMapKeywords checked;
  for (const auto& row : rows_) checked.AddItem(Clone(*row));
  list.Clear();
  for (const auto& row : rows_) list.AddItem(Clone(*row));
}

// Overwriting in place matters here because the order of keywords is their matching order: a known
// keyword keeps its rank, and new ones are placed after the existing ones.
void TMapKeywordsFrame::Merge(const TMapKeywords& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const TMapKeyword& entry = *list.Get(i);
    auto same = std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row->Name == entry.Name; });
    if (same != rows_.end())
      (*same)->Assign(entry);
    else
      rows_.push_back(Clone(entry));
  }
  UpdateStates();
  FillList();
  Select(rows_.empty() ? -1 : 0);
}

void TMapKeywordsFrame::UpdateStates() {
  if (!reference_) return;
  for (const auto& row : rows_) {
    const TMapKeyword* reference = reference_->Find(row->Name);
    // The states have the same meaning as in the properties frame: 2 for no counterpart, 1 for a
    // differing one, 0 for an equal one.
    row->State = !reference ? 2 : reference->IsEqual(*row) ? 0 : 1;
  }
}

void TMapKeywordsFrame::FillList() {
  const int selected = GetSelected();
  list_->clear();
  for (const auto& row : rows_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, ToQString(Utf8ToWide(row->Name)));
    item->setText(1, ToQString(row->GetComponentName()));
    const char* bitmap = row->GetBitmap();
    item->setData(0, Qt::UserRole, bitmap ? QString::fromLatin1(bitmap) : QString());
  }
  if (selected >= 0 && selected < RowCount()) list_->setCurrentItem(list_->topLevelItem(selected));
}

void TMapKeywordsFrame::UpdateControls() {
  const bool has = GetSelected() >= 0;
  edit_->setEnabled(has);
  remove_->setEnabled(has);
  export_->setEnabled(!rows_.empty());
}

void TMapKeywordsFrame::ItemChanged() {
  const int selected = GetSelected();
  if (reference_ && selected >= 0) {
    TMapKeyword& row = Row(selected);
    const TMapKeyword* reference = reference_->Find(row.Name);
    row.State = !reference ? 2 : reference->IsEqual(row) ? 0 : 1;
  }
  FillList();
  UpdateControls();
}

void TMapKeywordsFrame::Add() {
  TMapKeywordDialog dialog(this);
  dialog.setWindowTitle(ToQString(SMapAddKeywordCaption));
  // Fills the class list of the dialog; without options it would stay empty and OK could not pass
  // the check for a class.
  dialog.SetOptions(options_);
  if (dialog.ShowModal() != QDialog::Accepted) return;
  auto entry = std::make_unique<TMapKeyword>();
  dialog.SaveTo(*entry);
  // Set by hand because ItemChanged computes a state only when there is a reference; without one,
  // the new keyword would keep its initial state. With a reference, ItemChanged replaces this
  // value.
  entry->State = 2;
  rows_.push_back(std::move(entry));
  FillList();
  Select(RowCount() - 1);
  ItemChanged();
}

void TMapKeywordsFrame::Edit() {
  const int selected = GetSelected();
  if (selected < 0) return;
  TMapKeywordDialog dialog(this);
  dialog.setWindowTitle(ToQString(SMapEditKeywordCaption));
  dialog.SetOptions(options_);
  if (reference_) dialog.SetReference(reference_->Find(Row(selected).Name));
  // Comes after SetOptions, since the row's class can be selected only in a filled list.
  dialog.LoadFrom(Row(selected));
  if (dialog.ShowModal() != QDialog::Accepted) return;
  dialog.SaveTo(Row(selected));
  ItemChanged();
}

void TMapKeywordsFrame::Remove() {
  const int selected = GetSelected();
  if (selected < 0) return;
  if (!UserInterface().AskYesNo(Format(SMapRemoveQuestion, {Utf8ToWide(Row(selected).Name)}), {})) return;
  rows_.erase(rows_.begin() + selected);
  FillList();
  // The index stays where it was, or steps back to the new last row; with no rows left it is -1
  // and nothing is selected.
  Select(selected < RowCount() ? selected : RowCount() - 1);
}

void TMapKeywordsFrame::SetDefaults() {
  if (UserInterface().AskYesNo(LoadResString(SMapDefaultsQuestion), {})) RestoreDefaults();
}

void TMapKeywordsFrame::RestoreDefaults() {
  if (reference_) LoadFrom(*reference_);
}

void TMapKeywordsFrame::ExportToFile(const std::string& fileName) const {
  TMapKeywords list;
  SaveTo(list);
  list.SaveToFile(fileName);
}

void TMapKeywordsFrame::ImportFromFile(const std::string& fileName) {
  TMapKeywords list;
  list.LoadFromFile(fileName);
  // Reached only if loading succeeded, so a file that cannot be read changes no row.
  Merge(list);
}

void TMapKeywordsFrame::ExportCommand() {
  std::string fileName;
  if (RunFileDialog(true, GetItemsName(), fileName)) ShowingErrors([&] { ExportToFile(fileName); });
}

void TMapKeywordsFrame::ImportCommand() {
  std::string fileName;
  if (!RunFileDialog(false, {}, fileName)) return;
  ShowingErrors([&] { ImportFromFile(fileName); });
  UpdateStates();
  FillList();
}

// ---- the registry's side ---------------------------------------------------------------

namespace {

class TQtMapComponentDialog : public IMapComponentDialog {
 public:
  bool Execute(const TMapComponentDialogSetup& setup, TMapComponent& entry) override {
    TMapComponentDialog dialog;
    // Replaces the title set by the constructor; an empty caption keeps that one.
    if (!setup.Caption.empty()) dialog.setWindowTitle(ToQString(setup.Caption));
    dialog.SetOptions(setup.Options);
    dialog.SetReference(setup.Reference);
    dialog.LoadFrom(entry);
    // The caller decides whether the name and the class may be changed; the fields are filled
    // either way.
    dialog.NameEdit()->setEnabled(setup.NameEnabled);
    dialog.ComponentComboBox()->setEnabled(setup.ClassEnabled);
    // A failed save shows its error and opens the same dialog again with the user's input still in
    // it. The loop ends by a successful save, by a cancel, which returns false with the entry
    // unchanged, or by an exception passed on.
    for (;;) {
      if (dialog.ShowModal() != QDialog::Accepted) return false;
      try {
        dialog.SaveTo(entry);
        return true;
      } catch (const ECancelException&) {
        // A cancel raised while saving is passed to the caller instead of being shown as an error
        // and opening the dialog again.
        throw;
      } catch (const Exception& e) {
        UserInterface().ShowError(e.Message());
      }
    }
  }
};

}  // namespace

void RegisterMappingEntryDialogs() {
  // The registered function builds a new wrapper on each call, and the wrapper creates its Qt
  // dialog only inside Execute, so no input is carried from one use to the next.
  Dialogs().Register<IMapComponentDialog>([] { return std::make_unique<TQtMapComponentDialog>(); });
}

}  // namespace gs
