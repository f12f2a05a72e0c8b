#include "memvault/language_editor.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>

#include <algorithm>
#include <functional>

#include "foundation/language_tables.h"
#include "memvault/memvault_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"
#include "uikit/qt_text.h"

namespace gs {

TTmLangNode* TTmLangNode::Add(std::unique_ptr<TTmLangNode> child) {
  child->Parent = this;
  Children.push_back(std::move(child));
  return Children.back().get();
}

AnsiString LangNodeText(const TTmLangNode& node) {
  if (!node.Parent) return node.LanguageName;
  AnsiString text = node.CountryName;
  if (node.Script != node.Parent->Script) text += " (" + GetScriptData(node.Script).DisplayName + ")";
  if (node.Variant != node.Parent->Variant) text += " (" + node.Variant + ")";
  return text;
}

namespace {

bool SameLangText(const AnsiString& a, const AnsiString& b) {
  return CompareTextNoCase(Utf8ToWide(a), Utf8ToWide(b)) == 0;
}

void SortLangTree(TTmLangTree& tree) {
  std::stable_sort(tree.begin(), tree.end(), [](const auto& a, const auto& b) {
    return CompareTextNoCase(Utf8ToWide(LangNodeText(*a)), Utf8ToWide(LangNodeText(*b))) < 0;
  });
  for (auto& node : tree) SortLangTree(node->Children);
}

void ForEachLangNode(const TTmLangTree& tree, const std::function<void(const TTmLangNode&)>& visit) {
  for (const auto& node : tree) {
    visit(*node);
    ForEachLangNode(node->Children, visit);
  }
}

// The ids a Drop or an Info acts on: a group's locales, else the node's own.
std::vector<int> LangIdsOf(const TTmLangNode& node) {
  std::vector<int> ids;
  if (node.IsGroup())
    for (const auto& c : node.Children) ids.push_back(c->Id);
  else
    ids.push_back(node.Id);
  return ids;
}

}  // namespace

TTmEditorLangDialog::TTmEditorLangDialog(IGsTranslationMemory* tm, QWidget* parent)
    : TTmBaseDialog(parent),
      tm_(tm),
      systemView_(new QTreeWidget),
      databaseView_(new QTreeWidget),
      addBtn_(new QPushButton),
      dropBtn_(new QPushButton),
      infoBox_(new QGroupBox),
      documentsLabel_(new QLabel),
      segmentsLabel_(new QLabel),
      documentValue_(new QLabel),
      segmentValue_(new QLabel) {
  setObjectName("TmEditorLangDialog");
  RemoveOkButton();
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  addBtn_->setObjectName("LangEditorAddLanguageButton");
  dropBtn_->setObjectName("LangEditorDropLanguageButton");
  bar->addWidget(addBtn_);
  bar->addWidget(dropBtn_);
  bar->addStretch(1);
  layout->addLayout(bar);
  auto* top = new QHBoxLayout;
  systemView_->setObjectName("SystemFrame");
  databaseView_->setObjectName("DatabaseFrame");
  systemView_->setMinimumWidth(260);
  top->addWidget(systemView_);
  auto* right = new QVBoxLayout;
  right->addWidget(databaseView_, 1);
  infoBox_->setObjectName("DatabaseGroupBox");
  infoBox_->setMinimumHeight(52);
  auto* grid = new QGridLayout(infoBox_);
  documentValue_->setObjectName("DocumentValueLabel");
  segmentValue_->setObjectName("SegmentValueLabel");
  grid->addWidget(documentsLabel_, 0, 0);
  grid->addWidget(documentValue_, 0, 1);
  grid->addWidget(segmentsLabel_, 1, 0);
  grid->addWidget(segmentValue_, 1, 1);
  right->addWidget(infoBox_);
  top->addLayout(right, 1);
  layout->addLayout(top, 1);
  for (QTreeWidget* v : {systemView_, databaseView_}) {
    v->setColumnCount(1);
    v->setParent(ClientArea());
  }
  for (QWidget* w : std::initializer_list<QWidget*>{addBtn_, dropBtn_, infoBox_}) w->setParent(ClientArea());
  auto* add = new QAction(this);
  add->setObjectName("LangEditorAddLanguageAction");
  add->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
  addAction(add);
  auto* drop = new QAction(this);
  drop->setObjectName("LangEditorDropLanguageAction");
  drop->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
  addAction(drop);
  auto runAdd = [this] {
    try {
      AddLanguage(SelectedNode(systemView_));
    } catch (const ECancelException&) {
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
    }
  };
  auto runDrop = [this] {
    try {
      DropLanguage(SelectedNode(databaseView_));
    } catch (const ECancelException&) {
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
    }
  };
  connect(add, &QAction::triggered, this, runAdd);
  connect(addBtn_, &QPushButton::clicked, this, runAdd);
  connect(drop, &QAction::triggered, this, runDrop);
  connect(dropBtn_, &QPushButton::clicked, this, runDrop);
  connect(systemView_, &QTreeWidget::currentItemChanged, this,
          [this] { addBtn_->setEnabled(CanAddLanguage(SelectedNode(systemView_))); });
  connect(databaseView_, &QTreeWidget::currentItemChanged, this, [this] {
    try {
      ShowInfo(SelectedNode(databaseView_));
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
    }
  });
  SetDesignSize(531, 456);
  TTmEditorLangDialog::Retranslate();
  LoadSystemLanguages();
  LoadDatabaseLanguages();
}

TTmEditorLangDialog::~TTmEditorLangDialog() = default;

void TTmEditorLangDialog::Retranslate() {
  TTmBaseDialog::Retranslate();
  setWindowTitle(ToQString(SLangEditorCaption));
  SetCaption(CancelBtn(), ToQString(SCloseButton));
  systemView_->setHeaderLabels({ToQString(SLangSystemColumn)});
  databaseView_->setHeaderLabels({ToQString(SLangDatabaseColumn)});
  SetCaption(addBtn_, ToQString(SLangAdd));
  SetCaption(dropBtn_, ToQString(SLangDrop));
  SetCaption(infoBox_, ToQString(SLangInfoGroup));
  SetCaption(documentsLabel_, ToQString(SLangDocuments));
  SetCaption(segmentsLabel_, ToQString(SLangSegments));
}

const TTmLangNode* TTmEditorLangDialog::FindTopNode(const TTmLangTree& tree, const AnsiString& text) const {
  for (const auto& node : tree)
    if (LangNodeText(*node) == text) return node.get();
  return nullptr;
}

void TTmEditorLangDialog::LoadSystemLanguages() {
  system_.clear();
  for (const TGsLocaleData& r : LocaleTable()) {
    if (r.Language.empty()) break;
    auto node = std::make_unique<TTmLangNode>();
    node->Script = static_cast<std::uint8_t>(r.Script);
    node->Variant = r.VariantName;
    if (auto* top = const_cast<TTmLangNode*>(FindTopNode(system_, r.LanguageName))) {
      node->CountryName = r.CountryName;
      node->Code = JoinLocaleCode(r.Language, r.Country, r.Variant, "_");
      top->Add(std::move(node));
    } else {
      node->LanguageName = r.LanguageName;
      node->Code = r.Language;
      system_.push_back(std::move(node));
    }
  }
  // A language with locales also offers its bare code, twice.
  for (auto& top : system_) {
    if (top->Children.empty()) continue;
    const TGsLocaleData* first = FindLocaleData(top->Code, "", "", 0);
    for (const AnsiString& country : {first ? first->CountryName : AnsiString(), AnsiString(" (Neutral)")}) {
      auto extra = std::make_unique<TTmLangNode>();
      extra->CountryName = country;
      extra->Script = top->Script;
      extra->Variant = top->Variant;
      extra->Code = top->Code;
      top->Add(std::move(extra));
    }
  }
  SortLangTree(system_);
  ShowTree(systemView_, system_);
}

void TTmEditorLangDialog::LoadDatabaseLanguages() {
  languages_.clear();
  database_.clear();
  if (tm_) tm_->GetLanguages(languages_, true);
  for (const auto& l : languages_) AddDatabaseLanguage(*l);
  SortLangTree(database_);
  ShowTree(databaseView_, database_);
}

void TTmEditorLangDialog::AddDatabaseLanguage(const TTmLanguageObject& l) {
  const TGsScriptIndex script = ScriptFromName(l.Script, 1);
  const TGsLocaleData* r = FindLocaleData(l.Lang, l.Country, l.Variant, script);
  const AnsiString fullCode = JoinLocaleCode(l.Lang, l.Country, l.Variant, "_");
  const AnsiString name =
      r ? r->LanguageName : WideToUtf8(Format(u"%s (%s)", {Utf8ToWide(fullCode), LoadResString(SLangUserDefined)}));
  auto node = std::make_unique<TTmLangNode>();
  node->Id = l.Id;
  node->Variant = l.Variant;
  node->Script = static_cast<std::uint8_t>(script);
  TTmLangNode* parent = nullptr;
  for (auto& top : database_)
    if (LangNodeText(*top) == name) parent = top.get();
  if (!parent) {
    const TTmLangNode* systemTop = FindTopNode(system_, name);
    if (systemTop && !systemTop->Children.empty()) {
      auto group = std::make_unique<TTmLangNode>();
      group->LanguageName = name;
      group->Script = static_cast<std::uint8_t>(script);
      group->Variant = l.Variant;
      group->Code = l.Lang;
      database_.push_back(std::move(group));
      parent = database_.back().get();
    }
  }
  if (parent) {
    if (!l.Country.empty()) {
      node->CountryName = r ? r->CountryName : l.Country;
      node->Code = fullCode;
    } else {
      node->CountryName = " Neutral";
      node->Code = l.Lang;
    }
    parent->Add(std::move(node));
  } else {
    node->LanguageName = name;
    node->CountryName = r ? r->CountryName : l.Country;
    node->Code = fullCode;
    database_.push_back(std::move(node));
  }
}

bool TTmEditorLangDialog::CanAddLanguage(const TTmLangNode* node) const {
  if (!node || node->IsGroup()) return false;
  bool present = false;
  ForEachLangNode(database_, [&](const TTmLangNode& n) {
    if (!n.IsGroup() && SameLangText(n.Code, node->Code)) present = true;
  });
  return !present;
}

void TTmEditorLangDialog::AddLanguage(const TTmLangNode* systemNode) {
  if (!tm_ || !CanAddLanguage(systemNode)) return;
  std::unique_ptr<TTmBaseObject> object = tm_->CreateObject("TTmLanguageObject");
  auto* language = dynamic_cast<TTmLanguageObject*>(object.get());
  if (!language) return;
  language->Id = -1;
  language->SetLocaleCode(systemNode->Code);
  AddDatabaseLanguage(*language);
  SortLangTree(database_);
  Commit();
  ShowTree(databaseView_, database_);
  addBtn_->setEnabled(CanAddLanguage(systemNode));
}

void TTmEditorLangDialog::Commit() {
  if (!tm_) return;
  std::vector<TTmLangNode*> unstored;
  std::function<void(TTmLangTree&)> collect = [&](TTmLangTree& tree) {
    for (auto& n : tree) {
      if (!n->IsGroup() && n->Id == -1) unstored.push_back(n.get());
      collect(n->Children);
    }
  };
  collect(database_);
  for (TTmLangNode* node : unstored) {
    std::unique_ptr<TTmBaseObject> object = tm_->CreateObject("TTmLanguageObject");
    auto* language = dynamic_cast<TTmLanguageObject*>(object.get());
    if (!language) continue;
    language->Id = -1;
    language->SetLocaleCode(node->Code);
    const int id = tm_->AddObject(*language);
    // A refusal (no right to insert) leaves the node unstored for the next try.
    if (id == -1) continue;
    node->Id = id;
    changed_ = true;
  }
}

void TTmEditorLangDialog::DropLanguage(const TTmLangNode* node) {
  if (!tm_ || !node) return;
  if (!UserInterface().AskYesNo(LoadResString(SLangDropWarning), "LangEditorDropLanguageAction")) return;
  std::unique_ptr<TTmBaseObject> object = tm_->CreateObject("TTmLanguageObject");
  auto* language = dynamic_cast<TTmLanguageObject*>(object.get());
  if (!language) return;
  bool dropped = false;
  for (int id : LangIdsOf(*node)) {
    if (id == -1) continue;
    language->Id = id;
    dropped = tm_->DeleteObject(*language, nullptr, nullptr) || dropped;
  }
  LoadDatabaseLanguages();
  if (dropped) changed_ = true;
}

void TTmEditorLangDialog::ShowInfo(const TTmLangNode* node) {
  if (!tm_ || !node) return;
  int documents = 0, segments = 0;
  for (int id : LangIdsOf(*node)) {
    if (id == -1) continue;
    documents += std::max(0, tm_->Count(tiDocument, "LANGID", "", {TGsValue::Integer(id)}));
    segments += std::max(0, tm_->Count(tiSegment, "LANGID", "", {TGsValue::Integer(id)}));
  }
  documentValue_->setText(QString::number(documents));
  segmentValue_->setText(QString::number(segments));
}

void TTmEditorLangDialog::ShowTree(QTreeWidget* view, const TTmLangTree& tree) {
  view->clear();
  std::function<void(QTreeWidgetItem*, const TTmLangTree&)> add = [&](QTreeWidgetItem* parent, const TTmLangTree& nodes) {
    for (const auto& n : nodes) {
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
      item->setText(0, Utf8ToQString(LangNodeText(*n)));
      item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(n.get())));
      if (n->IsGroup()) item->setForeground(0, QColor(Qt::blue));
      add(item, n->Children);
    }
  };
  add(nullptr, tree);
}

const TTmLangNode* TTmEditorLangDialog::SelectedNode(QTreeWidget* view) const {
  QTreeWidgetItem* item = view->currentItem();
  return item ? static_cast<const TTmLangNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace gs
