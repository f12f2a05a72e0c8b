/*
 * Lets the user pick a folder, a wildcard filter and files, and then the kind of target those
 * files are to become. TSelectFileFrame::Fill builds the filter entries, and a change of filter or
 * folder goes through Relist, which reads the folder, refills the shared model and lets Preselect
 * choose a row. TSelectFileTypeFrame reads the file frame's entries and selected file to offer
 * fitting kinds; its Fill comes first, then BuildList. It keeps plain pointers to entries the file
 * frame owns, so refilling the filters means building the type list again. TSelectFileTypeDialog
 * offers the kinds by platform, and the two small frames at the end edit a single file name.
 */
#include "editor/wizard/select_file_frames.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileIconProvider>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "editor/wizard/frames_strings.h"
#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/options/options.h"
#include "project/targets/file_targets.h"
#include "project/targets/localized_file.h"
#include "targets/other/java/java_targets.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/resources/platform_binary_targets.h"
#include "targets/windows/vb/mobilevb_target.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"
#include "uikit/screen_scale.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// The path and folder roles sit on the first column of the file list, where RowPath and
// RowIsFolder read them. The depth role belongs to the folder box's items and is read by the
// delegate alone.
constexpr int kPathRole = Qt::UserRole + 31;
constexpr int kFolderRole = Qt::UserRole + 32;
constexpr int kDepthRole = Qt::UserRole + 33;

// The folder list opens as a tree: each folder stands in by its depth
// below the root. The closed box shows the current folder where its text
// starts, without that gap.
class TFolderDepthDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    // Works on a copy because the option comes in const. Moving only the left edge shifts icon and
    // text together and keeps the right edge where it was.
    indented.rect.setLeft(indented.rect.left() + Indent(option, index));
    QStyledItemDelegate::paint(painter, indented, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Widens the hint by the same indent that paint uses; without it the deeper folders would have
    // less room than their text needs.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += Indent(option, index);
    return size;
  }

 private:
  static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Two spaces' width for each level: at depth 3 with a space 4 pixels wide the indent is 3 * 4
    // * 2 = 24. An item without the depth role reads as 0 and isn't shifted.
    return index.data(kDepthRole).toInt() * option.fontMetrics.horizontalAdvance(QLatin1Char(' ')) * 2;
  }
};

// Restores the cursor however the block ends.
struct TBusyCursor {
  TBusyCursor() { UserInterface().SetBusyCursor(true); }
  ~TBusyCursor() { UserInterface().SetBusyCursor(false); }
};

// Cuts a list such as "*.exe; *.dll;" into trimmed patterns, here "*.exe" and "*.dll". Empty parts
// are dropped, so a trailing semicolon adds nothing and an empty text gives an empty list.
std::vector<WideString> SplitPatterns(const WideString& patterns) {
  std::vector<WideString> list;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    // find gives npos when no semicolon is left; the smaller of that and the size makes the last
    // part run to the end. start then becomes size + 1, which ends the loop.
    const std::size_t end = std::min(patterns.find(u';', start), patterns.size());
    WideString part = WideTrimCopy(std::u16string_view(patterns).substr(start, end - start));
    if (!part.empty()) list.push_back(std::move(part));
    start = end + 1;
  }
  return list;
}

bool SameWideText(const WideString& a, const WideString& b) {
  return SameAsciiText(WideToUtf8(a), WideToUtf8(b));
}

// The dot stays in the result, so "Form.RESX" gives ".resx" and callers compare with the dot
// included.
std::string LowerExtension(const std::string& fileName) {
  return AsciiLowerCase(fs::path(fileName).extension().string());
}

// A kind's LocateFile; an error counts as nothing found.
std::string TryLocate(TTarget& target, const std::string& folder, const std::string& name, int pass) {
  // The clause for cancelling stands before the general one because handlers are tried in order.
  // It lets a cancel travel on to the caller, while another standard exception from one kind only
  // makes that kind find nothing.
  try {
    return target.LocateFile(folder, name, pass);
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// ---- TFilterItem ----------------------------------------------------------------------

TFilterItem::TFilterItem(std::unique_ptr<TTarget> target, TTargetClass targetClass, TImportTargetClass importClass,
                         WideString patterns, WideString description)
    : target_(std::move(target)),
      targetClass_(targetClass),
      importClass_(importClass),
      patterns_(std::move(patterns)),
      description_(std::move(description)) {}

// Entries made from neither class, such as the two general ones at the head of the list, give an
// empty name. FilterComboChange uses the name to find the entry for the type chosen in the dialog.
std::string TFilterItem::GetClassName() const {
  if (targetClass_) return targetClass_->Name;
  if (importClass_) return importClass_->Name;
  return {};
}

WideString TFilterItem::GetDescription() const {
  // A description given to the constructor wins over the target's own kind name. The import
  // entries for resource DLLs depend on this to show a text other than their target's.
  if (!description_.empty() || !target_) return description_;
  return target_->GetKindName();
}

WideString TFilterItem::GetPatterns() const {
  // Given patterns win in the same way. If an entry was made with an empty pattern text but has a
  // target, the target's own masks are used instead.
  if (!patterns_.empty() || !target_) return patterns_;
  return Utf8ToWide(target_->GetFileFilterMasks());
}

// Compares extensions only, and expects patterns of the form "*." plus an extension. For "app.deu"
// the extension is "deu", and the pattern "*.de*" is cut to "de*" before the two are matched.
bool TFilterItem::Matches(const std::string& fileName) const {
  std::string extension = fs::path(fileName).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (const WideString& pattern : SplitPatterns(GetPatterns())) {
    const std::string rest = pattern.size() > 2 ? WideToUtf8(pattern.substr(2)) : std::string();
    if (WildcardMatch(rest, extension, true)) return true;
  }
  return false;
}

// ---- TSelectFileFrame -------------------------------------------------------------------

TSelectFileFrame::TSelectFileFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName("SelectFileFrame");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  dirCombo_ = new QComboBox(this);
  dirCombo_->setObjectName("DirCombo");
  dirCombo_->setMaxVisibleItems(20);
  dirCombo_->setItemDelegate(new TFolderDepthDelegate(dirCombo_));
  upButton_ = new QToolButton(this);
  upButton_->setObjectName("UpButton");
  upButton_->setAutoRaise(true);
  upButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  // Both views show this one model and share one selection model, so changing the view style keeps
  // the files chosen, and SelectedRows needn't know which view is in front.
  model_ = new QStandardItemModel(this);
  selection_ = new QItemSelectionModel(model_, this);
  views_ = new QStackedWidget(this);
  reportView_ = new QTreeView(views_);
  reportView_->setObjectName("FileList");
  reportView_->setModel(model_);
  // Has to follow setModel, which gives a view a new selection model of its own and would undo the
  // sharing.
  reportView_->setSelectionModel(selection_);
  reportView_->setRootIsDecorated(false);
  reportView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  reportView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  reportView_->setDragEnabled(false);
  listView_ = new QListView(views_);
  listView_->setObjectName("FileIconList");
  listView_->setModel(model_);
  listView_->setSelectionModel(selection_);
  listView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView_->setResizeMode(QListView::Adjust);
  views_->addWidget(reportView_);
  views_->addWidget(listView_);
  filterLabel_ = new QLabel(this);
  filterLabel_->setObjectName("FilterLabel");
  filterCombo_ = new QComboBox(this);
  filterCombo_->setObjectName("FilterCombo");
  filterCombo_->setEditable(true);
  filterCombo_->setInsertPolicy(QComboBox::NoInsert);
  filterCombo_->setMaxVisibleItems(20);
  filterLabel_->setBuddy(filterCombo_);
  layout->addWidget(dirCombo_, 0, 0);
  layout->addWidget(upButton_, 0, 1);
  layout->addWidget(views_, 1, 0, 1, 2);
  layout->addWidget(filterLabel_, 2, 0, 1, 2);
  layout->addWidget(filterCombo_, 3, 0, 1, 2);
  layout->setColumnStretch(0, 1);
  layout->setRowStretch(1, 1);

  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName("PopupMenu");
  // Retranslate sets the menu captions by position, so this order and its captions array must stay
  // the same.
  const TFileViewStyle styles[] = {fvsIcon, fvsList, fvsReport, fvsSmallIcon};
  for (TFileViewStyle style : styles) {
    QAction* action = popupMenu_->addAction(QString());
    connect(action, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
  }
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(reportView_), static_cast<QAbstractItemView*>(listView_)}) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { popupMenu_->popup(view->viewport()->mapToGlobal(pos)); });
    // A click on a row that is already selected changes no selection, so the click reports on its
    // own besides the selectionChanged handler below.
    connect(view, &QAbstractItemView::clicked, this, [this] { Changed(); });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { OpenRow(index.row()); });
    view->installEventFilter(this);
  }
  connect(selection_, &QItemSelectionModel::selectionChanged, this, [this] {
    // While filling_ is set, the code is changing rows or selection itself and reports once when
    // it is done. Without the test, listeners would be called in the middle of a refill.
    if (!filling_) Changed();
  });
  connect(upButton_, &QToolButton::clicked, this, [this] { GoUp(); });
  connect(dirCombo_, &QComboBox::activated, this,
          [this](int index) { SetPath(QStringToUtf8(dirCombo_->itemData(index).toString())); });
  connect(filterCombo_, &QComboBox::activated, this, [this](int index) { FilterComboChange(index); });
  connect(filterCombo_->lineEdit(), &QLineEdit::textEdited, this, [this] {
    // Typed wildcards leave no entry chosen.
    const QSignalBlocker block(filterCombo_);
    // Setting the index to -1 empties the edit line, so the text is saved first and put back.
    // GetFilter then finds no entry chosen and takes this text as the pattern, so the list follows
    // the typing.
    const QString text = filterCombo_->currentText();
    filterCombo_->setCurrentIndex(-1);
    filterCombo_->setEditText(text);
    ApplyFilter();
  });
  TSelectFileFrame::Retranslate();
  std::error_code ec;
  // Only the starting folder is set here; nothing is listed until Fill or SetPath runs. If the
  // current folder can't be found the path stays empty, and Preselect then leaves at once.
  path_ = fs::current_path(ec).string();
}

TSelectFileFrame::~TSelectFileFrame() = default;

void TSelectFileFrame::Retranslate() {
  TGsFrame::Retranslate();
  upButton_->setToolTip(ToQString(SSelectFileUpHint));
  SetCaption(filterLabel_, ToQString(SSelectFileFilterLabel));
  const ResourceString* captions[] = {&SSelectFileIcons, &SSelectFileLists, &SSelectFileReport, &SSelectFileSmallIcons};
  for (int i = 0; i < 4; ++i) popupMenu_->actions().at(i)->setText(ToQString(*captions[i]));
  model_->setHorizontalHeaderLabels(
      {ToQString(SSelectFileName), ToQString(SSelectFileSize), ToQString(SSelectFileModified)});
}

// Installed on both views, so it sees a key before they do. Returning true keeps the key that goes
// up a folder from also starting the view's search by typed letters.
bool TSelectFileFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key->text().isEmpty() && key->text() == ToQString(SSelectFileUpKey)) {
      GoUp();
      return true;
    }
  }
  return TGsFrame::eventFilter(watched, event);
}

// -- the filter list --

void TSelectFileFrame::Fill(TDocument* document, int languageIndex) {
  // Builds filters_ and the filter box in step: row 0 is all files, row 1 all supported files, and
  // the kinds follow from row 2. With a document one more row is added for choosing a type; it has
  // no entry in filters_, so its index equals GetFilterCount().
  TBusyCursor busy;
  document_ = document;
  languageIndex_ = languageIndex;
  // Destroys the old entries. The file-type frame's items_ points at them, so its BuildList must
  // run again before its items are used.
  filters_.clear();
  std::vector<std::unique_ptr<TFilterItem>> entries;
  if (document) {
    if (TTargetFactory* factory = TTargetFactory::Instance()) {
      for (int i = 0; i < factory->Count(); ++i) {
        // The sample made to test for a storage target isn't thrown away: the entry takes it over
        // and later uses it for masks, kind name and LocateFile.
        std::unique_ptr<TTarget> sample = factory->GetClass(i)->Create();
        if (dynamic_cast<TStorageTarget*>(sample.get()))
          entries.push_back(std::make_unique<TFilterItem>(std::move(sample), factory->GetClass(i), nullptr));
      }
    }
    if (ImportMode) {
      // The resource DLLs of the project languages: "*.deu", "*.de*".
      WideString patterns;
      for (int i = 0; i < document->GetLanguageCount(); ++i) {
        // A negative languageIndex takes the resource DLLs of all project languages; otherwise
        // only those of the one language count.
        if (languageIndex >= 0 && i != languageIndex) continue;
        AnsiString code;
        try {
          code = AsciiLowerCase(TLocalizedFile::LocaleCode(*document->GetLanguage(i), lfcWindows, ""));
        } catch (const Exception&) {
          // A language whose code can't be worked out is left out, and the other languages still
          // get their patterns.
          continue;
        }
        if (code.empty()) continue;
        // A two-letter code stands for the extensions that begin with it. Languages with the codes
        // "deu" and "fr" give "*.deu;*.fr*" together.
        if (code.size() == 2) code += "*";
        if (!patterns.empty()) patterns += u';';
        patterns += u"*." + Utf8ToWide(code);
      }
      // The language patterns are passed to both entries, so GetPatterns returns them and not the
      // targets' own masks. Only when no language gave a code is the text empty and the masks come
      // back.
      entries.push_back(std::make_unique<TFilterItem>(std::make_unique<TDelphiBinaryTarget>(),
                                                      TargetClassOf<TDelphiBinaryTarget>(), nullptr, patterns,
                                                      LoadResString(SSelectFileDelphiResource)));
      entries.push_back(std::make_unique<TFilterItem>(std::make_unique<TCBuilderBinaryTarget>(),
                                                      TargetClassOf<TCBuilderBinaryTarget>(), nullptr, patterns,
                                                      LoadResString(SSelectFileCBuilderResource)));
    }
  }
  // The import kinds don't depend on a document, so they are offered even when Fill gets nil.
  // Their entries carry an import class in place of a target class.
  if (ImportMode) {
    if (TImportTargetFactory* factory = TImportTargetFactory::Instance()) {
      for (int i = 0; i < factory->Count(); ++i)
        entries.push_back(std::make_unique<TFilterItem>(factory->GetClass(i)->Create(), nullptr, factory->GetClass(i)));
    }
  }
  // Ordinal order of the descriptions.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a->GetDescription() < b->GetDescription(); });
  // Gathers the patterns of the entries, each one once. If two kinds both handle "*.dll", the
  // first adds it and the second finds it there, so the combined filter stays short and keeps the
  // order of first appearance.
  std::vector<WideString> all;
  for (const auto& entry : entries)
    for (const WideString& pattern : SplitPatterns(entry->GetPatterns()))
      if (std::none_of(all.begin(), all.end(), [&](const WideString& p) { return SameWideText(p, pattern); }))
        all.push_back(pattern);
  WideString joined;
  for (const WideString& pattern : all) joined += (joined.empty() ? u"" : u";") + pattern;
  // The two general entries go in before the sorted kinds because fixed indexes rely on it: Fill
  // and FilterComboChange take 1 for all supported files, and the box is filled with separate
  // texts from index 2 on.
  filters_.push_back(std::make_unique<TFilterItem>(nullptr, nullptr, nullptr, u"*.*", LoadResString(SSelectFileAllFiles)));
  filters_.push_back(
      std::make_unique<TFilterItem>(nullptr, nullptr, nullptr, joined, LoadResString(SSelectFileAllSupported)));
  for (auto& entry : entries) filters_.push_back(std::move(entry));
  hasSelectEntry_ = document != nullptr;
  {
    const QSignalBlocker block(filterCombo_);
    filterCombo_->clear();
    filterCombo_->addItem(ToQString(filters_[0]->GetDescription()));
    filterCombo_->addItem(ToQString(filters_[1]->GetDescription()));
    for (std::size_t i = 2; i < filters_.size(); ++i)
      filterCombo_->addItem(
          ToQString(Format(SSelectFileEntry, {filters_[i]->GetDescription(), filters_[i]->GetPatterns()})));
    if (hasSelectEntry_) filterCombo_->addItem(ToQString(SSelectFileSelectTypes));
  }
  // Starts on all supported files. This also lists the folder and preselects a file, so the frame
  // is ready for use once Fill returns.
  SelectFilterIndex(1);
}

// Nil for an index outside the list. That covers -1, when wildcards were typed, and the last row
// of the box, which only opens the type dialog.
TFilterItem* TSelectFileFrame::GetFilterItem(int index) const {
  return index >= 0 && index < GetFilterCount() ? filters_[static_cast<std::size_t>(index)].get() : nullptr;
}

TFilterItem* TSelectFileFrame::GetSelectedFilter() const { return GetFilterItem(filterCombo_->currentIndex()); }

// With an entry chosen, the box shows a description and not wildcards, so the patterns come from
// the entry. The box's text counts only when no entry is chosen.
WideString TSelectFileFrame::GetFilter() const {
  if (const TFilterItem* item = GetSelectedFilter()) return item->GetPatterns();
  return FromQString(filterCombo_->currentText());
}

// Acts as if the user had picked the row, so the index of the type-choosing row opens the dialog
// from here too.
void TSelectFileFrame::SelectFilterIndex(int index) {
  {
    const QSignalBlocker block(filterCombo_);
    filterCombo_->setCurrentIndex(index);
  }
  FilterComboChange(index);
}

void TSelectFileFrame::SetFilterText(const WideString& text) {
  {
    const QSignalBlocker block(filterCombo_);
    filterCombo_->setCurrentIndex(-1);
    filterCombo_->setEditText(ToQString(text));
  }
  ApplyFilter();
}

void TSelectFileFrame::FilterComboChange(int index) {
  // The row one past the filters asks for a type instead of filtering. The box can't stay on it,
  // so it ends on the entry of the chosen class, or on 1, all supported files, if the dialog was
  // cancelled or no entry has that class.
  if (hasSelectEntry_ && index == GetFilterCount()) {
    int chosen = 1;
    {
      TBusyCursor busy;
      TSelectFileTypeDialog dialog(this);
      // Must be set before ShowModal, because the platform buttons are made when the dialog is
      // first shown and depend on it.
      dialog.ImportMode = ImportMode;
      if (dialog.ShowModal() == mrOk) {
        const std::string name = dialog.GetFileTypeName();
        for (int i = 0; i < GetFilterCount(); ++i) {
          if (filters_[static_cast<std::size_t>(i)]->GetClassName() == name) {
            chosen = i;
            break;
          }
        }
      }
    }
    const QSignalBlocker block(filterCombo_);
    filterCombo_->setCurrentIndex(chosen);
  }
  ApplyFilter();
}

void TSelectFileFrame::ApplyFilter() {
  Relist();
  // Preselect leaves without reporting when the folder is empty or not a directory, so the change
  // of filter is reported here in any case.
  Changed();
}

// -- the file list --

std::string TSelectFileFrame::GetPath() const {
  // Drops trailing slashes but keeps a lone one: "/home/work/" becomes "/home/work" and "/" stays
  // "/". Callers can thus compare the result with a parent_path, as SelectFiles does.
  std::string path = path_;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

void TSelectFileFrame::SetPath(const std::string& path) {
  std::string folder = path;
  if (folder.empty() || folder.back() != '/') folder += '/';
  path_ = folder;
  Relist();
}

void TSelectFileFrame::GoUp() {
  const fs::path current(GetPath());
  // The root is its own parent, so going up from "/" does nothing and the folder isn't read again.
  if (current.has_parent_path() && current.parent_path() != current) SetPath(current.parent_path().string());
}

// A second sieve for files that already match the patterns. Folders, import mode and the plain
// "*.*" filter let everything through; otherwise archives need "*.zip" in the filter, and .resx,
// .properties and .java files whose names carry a locale are left out, so that the list offers the
// files without one.
bool TSelectFileFrame::MayAdd(const std::string& fileName, bool folder) const {
  if (folder || ImportMode) return true;
  const WideString filter = GetFilter();
  if (filter == u"*.*") return true;
  const std::string extension = LowerExtension(fileName);
  if (extension == ".zip") return AsciiLowerCase(WideToUtf8(filter)).find("*.zip") != std::string::npos;
  if (extension == ".resx") return GetFileLocaleCode(fileName).empty();
  if (extension == ".properties" || extension == ".java") return TJavaResourceTarget::GetFileLocale(fileName).empty();
  return true;
}

namespace {

// Matches the whole file name, unlike TFilterItem::Matches. "*.*" is taken as everything, so that
// a name without a dot, such as "Makefile", is listed too.
bool FilterMatches(const std::vector<WideString>& patterns, const std::string& name) {
  const WideString wide = Utf8ToWide(name);
  for (const WideString& pattern : patterns)
    if (pattern == u"*.*" || pattern == u"*" || WideWildcardMatch(pattern, wide, true)) return true;
  return false;
}

}  // namespace

void TSelectFileFrame::Relist() {
  // Removing rows also drops the selection; the flag keeps that from being reported while the list
  // is half built. It is cleared before Preselect, which reports the final choice itself.
  filling_ = true;
  model_->removeRows(0, model_->rowCount());
  const std::string folder = GetPath();
  struct TEntry {
    std::string Name;
    bool Folder;
    std::uintmax_t Size;
    QDateTime Modified;
  };
  std::vector<TEntry> entries;
  const std::vector<WideString> patterns = SplitPatterns(GetFilter());
  std::error_code ec;
  // Errors go into ec instead of being thrown: a folder that can't be opened gives an empty list,
  // and a failure on the way ends the loop with the entries read so far.
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Type and size use error codes of their own, because an error in ec would end the whole loop
    // over one bad entry. An entry whose type can't be read is treated as a file, and a size that
    // can't be read shows as 0.
    std::error_code typeEc;
    const bool isFolder = it->is_directory(typeEc);
    if (!isFolder && !FilterMatches(patterns, name)) continue;
    if (!MayAdd(name, isFolder)) continue;
    std::error_code sizeEc;
    const std::uintmax_t size = isFolder ? 0 : it->file_size(sizeEc);
    const QDateTime modified = QFileInfo(Utf8ToQString(it->path().string())).lastModified();
    entries.push_back({name, isFolder, sizeEc ? 0 : size, modified});
  }
  // Folders come first, then names without regard to case. Preselect and GetFileName build on this
  // order: the first row that isn't a folder is the first file by name.
  std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
    if (a.Folder != b.Folder) return a.Folder;
    return QString::compare(Utf8ToQString(a.Name), Utf8ToQString(b.Name), Qt::CaseInsensitive) < 0;
  });
  QFileIconProvider icons;
  for (const TEntry& entry : entries) {
    auto* name = new QStandardItem(icons.icon(entry.Folder ? QFileIconProvider::Folder : QFileIconProvider::File),
                                   Utf8ToQString(entry.Name));
    name->setData(Utf8ToQString((fs::path(folder) / entry.Name).string()), kPathRole);
    name->setData(entry.Folder, kFolderRole);
    auto* size = new QStandardItem(entry.Folder ? QString() : QString::number(entry.Size));
    size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* modified = new QStandardItem(QLocale().toString(entry.Modified, QLocale::ShortFormat));
    model_->appendRow({name, size, modified});
  }
  reportView_->resizeColumnToContents(0);
  FillDirCombo();
  filling_ = false;
  Preselect();
}

void TSelectFileFrame::FillDirCombo() {
  const QSignalBlocker block(dirCombo_);
  dirCombo_->clear();
  std::vector<fs::path> chain;
  // Climbs from the current folder to the root. The root's parent is the root itself, so the test
  // inside the loop is what stops it for an absolute path; a relative path ends when its parent is
  // empty.
  for (fs::path p(GetPath()); !p.empty(); p = p.parent_path()) {
    chain.push_back(p);
    if (p == p.parent_path()) break;
  }
  std::reverse(chain.begin(), chain.end());
  QFileIconProvider icons;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // The root has no file name part, so its whole path is shown. For "/home/work" the items are
    // "/", "home" and "work" with depths 0, 1 and 2, and the last one becomes current.
    const std::string name = chain[i].filename().empty() ? chain[i].string() : chain[i].filename().string();
    dirCombo_->addItem(icons.icon(QFileIconProvider::Folder), Utf8ToQString(name), Utf8ToQString(chain[i].string()));
    dirCombo_->setItemData(dirCombo_->count() - 1, static_cast<int>(i), kDepthRole);
  }
  dirCombo_->setCurrentIndex(dirCombo_->count() - 1);
}

// The row must exist, here and in RowPath: the item is used without a test. OpenRow checks the
// range before it calls either.
bool TSelectFileFrame::RowIsFolder(int row) const { return model_->item(row, 0)->data(kFolderRole).toBool(); }

std::string TSelectFileFrame::RowPath(int row) const {
  return QStringToUtf8(model_->item(row, 0)->data(kPathRole).toString());
}

std::vector<std::string> TSelectFileFrame::ListedPaths() const {
  std::vector<std::string> paths;
  for (int row = 0; row < model_->rowCount(); ++row) paths.push_back(RowPath(row));
  return paths;
}

void TSelectFileFrame::SelectRow(int row) {
  // Selects without reporting; the caller calls Changed. The flag is a plain on and off, not a
  // counter, so calling this while another filling section is open would end that section's
  // protection early.
  filling_ = true;
  selection_->setCurrentIndex(model_->index(row, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  filling_ = false;
}

void TSelectFileFrame::OpenRow(int row) {
  // Opens folders only. A double click on a file does nothing here beyond the selection the clicks
  // have made.
  if (row >= 0 && row < model_->rowCount() && RowIsFolder(row)) SetPath(RowPath(row));
}

// Chooses the row to start with. Under a general filter the kinds are asked for the file they
// would take in this folder; under a particular kind or typed wildcards, or when that finds
// nothing listed, the first file is taken. Folders are passed over by that last step.
void TSelectFileFrame::Preselect() {
  const std::string folder = GetPath();
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  const TFilterItem* selected = GetSelectedFilter();
  if (selected && selected->IsGeneric()) {
    // The pass is the outer loop, so each kind is asked at pass 0 before one is asked at pass 1. A
    // hit at pass 0 from the last kind therefore beats a hit at pass 1 from the first.
    for (int pass = 0; pass < 3; ++pass) {
      for (const auto& entry : filters_) {
        if (!entry->Target()) continue;
        const std::string located = TryLocate(*entry->Target(), folder, std::string(), pass);
        if (located.empty()) continue;
        for (int row = 0; row < model_->rowCount(); ++row) {
          // A located file counts only if it is in the list. One that the filter or MayAdd has
          // kept out is ignored and the search goes on.
          if (SameAsciiText(RowPath(row), located)) {
            SelectRow(row);
            Changed();
            return;
          }
        }
      }
    }
  }
  for (int row = 0; row < model_->rowCount(); ++row) {
    if (!RowIsFolder(row)) {
      SelectRow(row);
      break;
    }
  }
  Changed();
}

std::vector<int> TSelectFileFrame::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selection_->selectedRows(0)) rows.push_back(index.row());
  // The selection model promises no order, so the rows are sorted. Index 0 is then the topmost
  // selected row, whatever order the user clicked in.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Selected folders count too, and GetFile returns their paths like those of files.
int TSelectFileFrame::GetFileCount() const { return static_cast<int>(SelectedRows().size()); }

std::string TSelectFileFrame::GetFile(int index) const {
  const std::vector<int> rows = SelectedRows();
  return index >= 0 && index < static_cast<int>(rows.size()) ? RowPath(rows[static_cast<std::size_t>(index)])
                                                            : std::string();
}

std::string TSelectFileFrame::GetFileName() const {
  const std::vector<int> rows = SelectedRows();
  // Only the topmost selected row counts. Folders are sorted above files, so one selected folder
  // among files is enough to give an empty name.
  if (rows.empty() || RowIsFolder(rows.front())) return {};
  const std::string file = RowPath(rows.front());
  // Reading the name also stores its folder in the options as the last one picked, even though the
  // method is const.
  if (TOptions* options = GlobalOptions()) options->Settings.LastPicked = fs::path(file).parent_path().string();
  return file;
}

void TSelectFileFrame::SelectFiles(const std::vector<std::string>& files) {
  if (files.empty()) {
    selection_->clearSelection();
    return;
  }
  // The first file decides the folder. Files from other folders, or ones the current filter hides,
  // aren't found among the rows and are skipped.
  const std::string folder = fs::path(files.front()).parent_path().string();
  if (folder != GetPath()) SetPath(folder);
  filling_ = true;
  // Also clears what Preselect chose if SetPath has just listed the folder; otherwise that file
  // would stay selected next to the wanted ones.
  selection_->clearSelection();
  bool first = true;
  for (const std::string& file : files) {
    for (int row = 0; row < model_->rowCount(); ++row) {
      if (RowPath(row) != file) continue;
      const QModelIndex index = model_->index(row, 0);
      // Makes the first file found the current row without touching the selection, so keyboard
      // moves start there. The other files are only added to the selection, and one Changed at the
      // end reports them together.
      if (first) selection_->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
      selection_->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
      first = false;
    }
  }
  filling_ = false;
  Changed();
}

void TSelectFileFrame::SetViewStyle(TFileViewStyle style) {
  viewStyle_ = style;
  // The report style uses the tree view with its columns; the other three share the list view.
  // Icon and small icon fill rows from left to right, list fills columns from top to bottom, and
  // only icon uses the large size.
  if (style == fvsReport) {
    views_->setCurrentWidget(reportView_);
    return;
  }
  views_->setCurrentWidget(listView_);
  listView_->setViewMode(style == fvsIcon ? QListView::IconMode : QListView::ListMode);
  listView_->setFlow(style == fvsList ? QListView::TopToBottom : QListView::LeftToRight);
  listView_->setWrapping(true);
  const int size = style == fvsIcon ? ScaleToScreen(32) : ScaleToScreen(16);
  listView_->setIconSize(QSize(size, size));
}

// ---- TSelectFileTypeFrame ---------------------------------------------------------------

TSelectFileTypeFrame::TSelectFileTypeFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName("SelectFileTypeFrame");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fileLabel_ = new QLabel(this);
  fileLabel_->setObjectName("FileLabel");
  list_ = new QListWidget(this);
  list_->setObjectName("List");
  fileLabel_->setBuddy(list_);
  showAllCheck_ = new QCheckBox(this);
  showAllCheck_->setObjectName("ShowAllCheck");
  allFilesCheck_ = new QCheckBox(this);
  allFilesCheck_->setObjectName("AllFilesCheck");
  subDirsCheck_ = new QCheckBox(this);
  subDirsCheck_->setObjectName("SubDirsCheck");
  layout->addWidget(fileLabel_, 0, 0, 1, 3);
  layout->addWidget(list_, 1, 0, 1, 3);
  layout->addWidget(showAllCheck_, 2, 0);
  layout->addWidget(allFilesCheck_, 2, 1);
  layout->addWidget(subDirsCheck_, 2, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(1, 1);
  connect(showAllCheck_, &QCheckBox::clicked, this, [this] {
    // BuildList blocks the list's signals, so the new choice has to be reported here.
    BuildList();
    Changed();
  });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { Changed(); });
  connect(allFilesCheck_, &QCheckBox::clicked, this, [this] { Changed(); });
  connect(subDirsCheck_, &QCheckBox::clicked, this, [this] { Changed(); });
  TSelectFileTypeFrame::Retranslate();
  allFilesCheck_->setVisible(false);
  subDirsCheck_->setVisible(false);
}

void TSelectFileTypeFrame::Retranslate() {
  TGsFrame::Retranslate();
  SetCaption(showAllCheck_, ToQString(SFileTypeShowAll));
  SetCaption(subDirsCheck_, ToQString(SFileTypeSubDirs));
  // The file name goes into the caption only for a single file; for several files, or before Fill,
  // the plain caption is used.
  if (fileFrame_ && singleFile_)
    SetCaption(fileLabel_, ToQString(Format(SFileTypeOfLabel, {Utf8ToWide(fileFrame_->GetFileName())})));
  else
    SetCaption(fileLabel_, ToQString(SFileTypeLabel));
  UpdateControls();
}

void TSelectFileTypeFrame::Fill(TSelectFileFrame* fileFrame) {
  fileFrame_ = fileFrame;
  // Taken once, when Fill runs. A later change of selection in the file frame isn't noticed until
  // Fill is called again, and Fill doesn't build the list; BuildList does that.
  singleFile_ = fileFrame && fileFrame->GetFileCount() == 1;
  Retranslate();
}

int TSelectFileTypeFrame::BuildList() {
  TBusyCursor busy;
  {
    const QSignalBlocker block(list_);
    list_->clear();
    items_.clear();
    if (fileFrame_) {
      std::vector<TFilterItem*> kinds;
      // Only entries with a target are kinds. This leaves out the two general entries, which have
      // none.
      for (int i = 0; i < fileFrame_->GetFilterCount(); ++i)
        if (fileFrame_->GetFilterItem(i)->Target()) kinds.push_back(fileFrame_->GetFilterItem(i));
      TFilterItem* selected = fileFrame_->GetSelectedFilter();
      const std::string fileName = fileFrame_->GetFileName();
      // Show all offers the kinds unfiltered. Under a general filter or typed wildcards only the
      // kinds matching the file name are offered, and if none match, all of them rather than an
      // empty list. A particular filter has already settled the kind, so it stands alone.
      if (showAllCheck_->isChecked()) {
        items_ = kinds;
      } else if (!selected || selected->IsGeneric()) {
        for (TFilterItem* kind : kinds)
          if (kind->Matches(fileName)) items_.push_back(kind);
        if (items_.empty()) items_ = kinds;
      } else {
        items_.push_back(selected);
      }
      for (TFilterItem* item : items_) list_->addItem(ToQString(item->GetDescription()));
      // The first kind is the fallback; -1 means the list is empty. A single kind needs no search.
      int chosen = items_.empty() ? -1 : 0;
      if (items_.size() > 1) {
        const fs::path path(fileName);
        bool found = false;
        // As in Preselect, a kind that answers at an earlier pass wins over those before it in the
        // list. Here the file's own name is passed along: "/src/app.exe" is asked for as folder
        // "/src" and name "app.exe".
        for (int pass = 0; pass < 3 && !found; ++pass) {
          for (std::size_t i = 0; i < items_.size() && !found; ++i) {
            if (!TryLocate(*items_[i]->Target(), path.parent_path().string(), path.filename().string(), pass).empty()) {
              chosen = static_cast<int>(i);
              found = true;
            }
          }
        }
      }
      list_->setCurrentRow(chosen);
    }
  }
  UpdateControls();
  return Count();
}

int TSelectFileTypeFrame::Count() const { return static_cast<int>(items_.size()); }

TFilterItem* TSelectFileTypeFrame::GetItem(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

TFilterItem* TSelectFileTypeFrame::GetSelectedItem() const { return GetItem(list_->currentRow()); }

void TSelectFileTypeFrame::SelectItem(int index) { list_->setCurrentRow(index); }

TTargetClass TSelectFileTypeFrame::GetFileType() const {
  const TFilterItem* item = GetSelectedItem();
  return item ? item->GetTargetClass() : nullptr;
}

bool TSelectFileTypeFrame::IsMultiFileKind() const {
  const TTargetClass cls = GetFileType();
  if (!cls) return false;
  // The kind is known only by its class, so a sample is made to test its type and is freed on
  // return.
  std::unique_ptr<TTarget> sample = cls->Create();
  return dynamic_cast<TFilesTarget*>(sample.get()) != nullptr;
}

bool TSelectFileTypeFrame::ShowAll() const { return showAllCheck_->isChecked(); }
// isHidden looks at the box's own flag, not at whether it is on the screen. The answer therefore
// holds while the wizard shows another page, where isVisible would give false.
bool TSelectFileTypeFrame::AllFiles() const { return !allFilesCheck_->isHidden() && allFilesCheck_->isChecked(); }
// Counts only together with all files, so a tick left in the box from before has no effect once
// that option is off or hidden.
bool TSelectFileTypeFrame::SubDirectories() const { return AllFiles() && subDirsCheck_->isChecked(); }

void TSelectFileTypeFrame::UpdateControls() {
  // Both boxes make sense only for one file of a kind that takes many: the file then stands for
  // its folder, and its extension is named in the caption.
  const bool multi = IsMultiFileKind() && singleFile_;
  allFilesCheck_->setVisible(multi);
  subDirsCheck_->setVisible(multi);
  subDirsCheck_->setEnabled(allFilesCheck_->isChecked());
  const std::string extension = fileFrame_ ? fs::path(fileFrame_->GetFileName()).extension().string() : std::string();
  SetCaption(allFilesCheck_, ToQString(Format(SFileTypeAllFiles, {Utf8ToWide(extension)})));
}

// ---- TSelectFileTypeDialog ----------------------------------------------------------------

namespace {

struct TPlatformInfo {
  const ResourceString* Caption;
  const ResourceString* Hint;
};

// The position is the platform number, and also the bit tested in GetFileCategories: row 3 goes
// with 1u << 3 = 8. Row 0 is the exception, being filled from the import factory. Moving a row
// would put kinds under the wrong platform.
const TPlatformInfo kPlatforms[8] = {
    {&SPlatformImport, &SPlatformImportHint},   {&SPlatformNet, &SPlatformNetHint},
    {&SPlatformWindows, &SPlatformWindowsHint}, {&SPlatformWindowsCe, &SPlatformWindowsCeHint},
    {&SPlatformSymbian, &SPlatformSymbianHint}, {&SPlatformPalm, &SPlatformPalmHint},
    {&SPlatformJava, &SPlatformJavaHint},       {&SPlatformData, &SPlatformDataHint},
};

}  // namespace

TSelectFileTypeDialog::TSelectFileTypeDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName("SelectFileTypeDialog");
  auto* layout = new QHBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  platformGroup_ = new QGroupBox(ClientArea());
  platformGroup_->setObjectName("PlatformGroup");
  new QVBoxLayout(platformGroup_);
  typeGroup_ = new QGroupBox(ClientArea());
  typeGroup_->setObjectName("FileTypeGroup");
  new QVBoxLayout(typeGroup_);
  layout->addWidget(platformGroup_);
  layout->addWidget(typeGroup_, 1);
  if (TTargetFactory* factory = TTargetFactory::Instance()) {
    for (int i = 0; i < factory->Count(); ++i) {
      const TTargetClass cls = factory->GetClass(i);
      const std::string name = cls->Name;
      if (name == TMobileVbTarget::StaticClassName()) {
        // This class gets one sample for each variant, since the variants may differ in name and
        // categories. The class is stored again each time, to keep sampleClasses_ in step with
        // samples_. The dialog's result names only the class, not the variant.
        for (int v = 0; v < 3; ++v) {
          samples_.push_back(std::make_unique<TMobileVbTarget>(static_cast<TMobileVbFamily>(v)));
          sampleClasses_.push_back(cls);
        }
      } else if (name == TWindowsResourceBinaryTarget::StaticClassName()) {
        for (int v = 0; v < 2; ++v) {
          samples_.push_back(std::make_unique<TWindowsResourceBinaryTarget>(static_cast<TBinaryPlatform>(v)));
          sampleClasses_.push_back(cls);
        }
      } else {
        samples_.push_back(cls->Create());
        sampleClasses_.push_back(cls);
      }
    }
  }
  TSelectFileTypeDialog::Retranslate();
}

TSelectFileTypeDialog::~TSelectFileTypeDialog() = default;

void TSelectFileTypeDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SFileTypeDialogCaption));
  SetCaption(platformGroup_, ToQString(SFileTypePlatformGroup));
  SetCaption(typeGroup_, ToQString(SFileTypeTypeGroup));
  for (QRadioButton* radio : platformRadios_) {
    // The number is read from the button because its place in the vector differs: without import
    // mode the first button is platform 1.
    const int platform = radio->property("platform").toInt();
    SetCaption(radio, ToQString(*kPlatforms[platform].Caption));
    radio->setToolTip(ToQString(*kPlatforms[platform].Hint));
  }
}

void TSelectFileTypeDialog::FormShow() {
  // Built here and not in the constructor because ImportMode is set only after the dialog has been
  // made.
  if (platformRadios_.empty()) BuildPlatforms();
  TGsStandardDialog::FormShow();
}

void TSelectFileTypeDialog::BuildPlatforms() {
  for (int platform = ImportMode ? 0 : 1; platform < 8; ++platform) {
    auto* radio = new QRadioButton(platformGroup_);
    radio->setObjectName(QStringLiteral("PlatformRadio%1").arg(platform));
    radio->setProperty("platform", platform);
    bool declared = platform == 0;
    // A platform can be chosen only if at least one sample declares its bit; import is always
    // enabled.
    for (const auto& sample : samples_) declared = declared || (sample->GetFileCategories() & (1u << platform)) != 0;
    radio->setEnabled(declared);
    platformGroup_->layout()->addWidget(radio);
    platformRadios_.push_back(radio);
    connect(radio, &QRadioButton::clicked, this, [this, platform] { ClickPlatform(platform); });
  }
  static_cast<QVBoxLayout*>(platformGroup_->layout())->addStretch(1);
  // The constructor's call ran before these buttons existed, so they get their captions and hints
  // here.
  Retranslate();
}

QRadioButton* TSelectFileTypeDialog::PlatformRadio(int platform) const {
  for (QRadioButton* radio : platformRadios_)
    if (radio->property("platform").toInt() == platform) return radio;
  return nullptr;
}

void TSelectFileTypeDialog::ClickPlatform(int platform) {
  // Lets code choose a platform before the dialog has been shown. The button is then checked by
  // hand, since only a real click does that by itself.
  if (platformRadios_.empty()) BuildPlatforms();
  if (QRadioButton* radio = PlatformRadio(platform)) radio->setChecked(true);
  // Deleting a button also takes it out of the group and its layout. The three vectors are emptied
  // together because they share one index, which the result methods use.
  for (QRadioButton* radio : typeRadios_) delete radio;
  typeRadios_.clear();
  typeClasses_.clear();
  importClasses_.clear();
  // Adds one button and its two classes at the same index. Of the classes exactly one is set, so
  // GetFileTypeName can tell a normal kind from an import kind by trying both.
  auto addType = [this](const WideString& caption, TTargetClass cls, TImportTargetClass importCls) {
    auto* radio = new QRadioButton(ToQString(caption), typeGroup_);
    radio->setObjectName(QStringLiteral("FileTypeRadio%1").arg(typeRadios_.size()));
    typeGroup_->layout()->addWidget(radio);
    typeRadios_.push_back(radio);
    typeClasses_.push_back(cls);
    importClasses_.push_back(importCls);
  };
  if (platform == 0) {
    if (TImportTargetFactory* factory = TImportTargetFactory::Instance()) {
      for (int i = 0; i < factory->Count(); ++i) {
        std::unique_ptr<TImportTarget> sample = factory->GetClass(i)->Create();
        addType(sample->GetKindName(), nullptr, factory->GetClass(i));
      }
    }
  } else {
    for (std::size_t i = 0; i < samples_.size(); ++i)
      if (samples_[i]->GetFileCategories() & (1u << platform))
        addType(samples_[i]->GetKindName(), sampleClasses_[i], nullptr);
  }
  // Checks the first type so that OK has a result without a further click. A platform without
  // types leaves nothing checked, and the result methods then give nil or an empty name.
  for (QRadioButton* radio : typeRadios_) {
    if (radio->isEnabled()) {
      radio->setChecked(true);
      break;
    }
  }
}

int TSelectFileTypeDialog::GetPlatform() const {
  for (QRadioButton* radio : platformRadios_)
    if (radio->isChecked()) return radio->property("platform").toInt();
  // With no platform checked the answer is 2, the Windows row of kPlatforms.
  return 2;
}

TTargetClass TSelectFileTypeDialog::GetFileType() const {
  for (std::size_t i = 0; i < typeRadios_.size(); ++i)
    if (typeRadios_[i]->isChecked()) return typeClasses_[i];
  return nullptr;
}

TImportTargetClass TSelectFileTypeDialog::GetImportType() const {
  for (std::size_t i = 0; i < typeRadios_.size(); ++i)
    if (typeRadios_[i]->isChecked()) return importClasses_[i];
  return nullptr;
}

std::string TSelectFileTypeDialog::GetFileTypeName() const {
  if (TTargetClass cls = GetFileType()) return cls->Name;
  if (TImportTargetClass cls = GetImportType()) return cls->Name;
  return {};
}

// ---- TFileFrame and TDrcFileFrame -----------------------------------------------------------

TFileFrame::TFileFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName("FileFrame");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fileLabel_ = new QLabel(this);
  fileLabel_->setObjectName("FileLabel");
  fileEdit_ = new QLineEdit(this);
  fileEdit_->setObjectName("FileEdit");
  fileButton_ = new TGsButton(this);
  fileButton_->setObjectName("FileButton");
  fileLabel_->setBuddy(fileEdit_);
  layout->addWidget(fileLabel_, 0, 0, 1, 2);
  layout->addWidget(fileEdit_, 1, 0);
  layout->addWidget(fileButton_, 1, 1);
  layout->setColumnStretch(0, 1);
  // textEdited comes only from typing, so SetFileName has to report its own changes.
  connect(fileEdit_, &QLineEdit::textEdited, this, [this] { Changed(); });
  connect(fileButton_, &QPushButton::clicked, this, [this] { FileButtonClick(); });
  TFileFrame::Retranslate();
}

void TFileFrame::Retranslate() {
  TGsFrame::Retranslate();
  SetCaption(fileLabel_, ToQString(SFileFrameLabel));
  fileButton_->setText(ToQString(SBrowseButton));
}

std::string TFileFrame::GetFileName() const { return QStringToUtf8(fileEdit_->text()); }

void TFileFrame::SetFileName(const std::string& name) {
  // An unchanged name isn't reported again, which also keeps a listener that sets the same name
  // from looping.
  if (name == GetFileName()) return;
  fileEdit_->setText(Utf8ToQString(name));
  Changed();
}

void TFileFrame::FileButtonClick() {
  std::string chosen;
  // Title and filter come from virtual methods, so a derived frame changes the dialog without
  // replacing this code. If nothing was chosen the old name stays.
  BrowseFile(GetDialogTitle(), GetDialogFilter(), GetFileName(), chosen, false, this);
  if (!chosen.empty()) SetFileName(chosen);
}

TDrcFileFrame::TDrcFileFrame(QWidget* parent) : TFileFrame(parent) {
  setObjectName("DrcFileFrame");
  // The base constructor has run only its own Retranslate and left the general label, so this
  // class's version must run once here.
  TDrcFileFrame::Retranslate();
}

void TDrcFileFrame::Retranslate() {
  // The base version goes first because it sets the same label, which is then overwritten.
  TFileFrame::Retranslate();
  SetCaption(FileLabel(), ToQString(SDrcFileLabel));
}

WideString TDrcFileFrame::GetDialogTitle() const { return LoadResString(SDrcFileTitle); }
WideString TDrcFileFrame::GetDialogFilter() const { return LoadResString(SDrcFileFilter); }

}  // namespace gs
