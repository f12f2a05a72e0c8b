/*
 * Implements a tabbed dialog whose help topic is built from the current page, and a node dialog
 * whose load and save steps are virtual and do nothing at the base. A run goes from LoadFromNode
 * through a modal Execute to Apply, which calls back into the descendant's SaveToNode. The custom
 * node dialog joins that path by casting the node to its own type, so the node stays unchanged
 * until SaveToNode runs.
 */
#include "editor/properties/node_dialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/properties/properties_strings.h"
#include "project/model/nodes.h"
#include "uikit/qt_text.h"

namespace gs {

// ---- TGsPageControlDialog -------------------------------------------------------------

TGsPageControlDialog::TGsPageControlDialog(QWidget* parent)
    : TGsDefaultDialog(parent), pageControl_(new QTabWidget(ClientArea())) {
  setObjectName("GsPageControlDialog");
  pageControl_->setObjectName("PageControl");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pageControl_);
  connect(pageControl_, &QTabWidget::currentChanged, this, [this] { UpdateHelpKeyword(); });
}

QWidget* TGsPageControlDialog::AddPage(const char* objectName) {
  auto* page = new QWidget(pageControl_);
  // The name must be set before addTab: adding the first page makes it current and fires
  // currentChanged, and GetHelpTopic reads the current page's name.
  page->setObjectName(objectName);
  // The title stays empty here; a descendant sets it in its Retranslate, as TDocumentDialog does.
  pageControl_->addTab(page, QString());
  return page;
}

std::string TGsPageControlDialog::GetHelpTopic() const {
  const QWidget* page = pageControl_->currentWidget();
  // Without pages there is no suffix to append.
  if (!page) return TGsDefaultDialog::GetHelpTopic();
  return TGsDefaultDialog::GetHelpTopic() + page->objectName().toStdString();
}

void TGsPageControlDialog::ActivateFirstVisiblePage() {
  for (int i = 0; i < pageControl_->count(); ++i)
    if (pageControl_->isTabVisible(i)) {
      pageControl_->setCurrentIndex(i);
      break;
    }
  // Needed even after setCurrentIndex, which emits no signal when that page is already current. If
  // no tab is visible, the current page stays as it was.
  UpdateHelpKeyword();
}

void TGsPageControlDialog::FormShow() {
  UpdateHelpKeyword();
  // This overrides a page that was made current before the dialog was shown.
  ActivateFirstVisiblePage();
  TGsDefaultDialog::FormShow();
}

// ---- TNodeDialog ------------------------------------------------------------------------

TNodeDialog::TNodeDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName("NodeDialog");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TNodeDialog::SaveToNode(TNode& node) { (void)node; }
void TNodeDialog::LoadFromNode(const TNode& node) { (void)node; }

WideString TNodeDialog::GetCaption() const { return FromQString(windowTitle()); }

bool TNodeDialog::Execute() { return ShowModal() == mrOk; }

void TNodeDialog::Apply(TNode& node) {
  // Set before the save so that an override of SaveToNode can tell this final write from one into
  // a working copy.
  Existing = true;
  SaveToNode(node);
}

// ---- TCustomNodeDialog ------------------------------------------------------------------

TCustomNodeDialog::TCustomNodeDialog(QWidget* parent)
    : TNodeDialog(parent),
      captionGroup_(new QGroupBox(ClientArea())),
      captionEdit_(new QLineEdit(captionGroup_)),
      descriptionGroup_(new QGroupBox(ClientArea())),
      descriptionMemo_(new QPlainTextEdit(descriptionGroup_)) {
  setObjectName("CustomNodeDialog");
  captionGroup_->setObjectName("CaptionGroup");
  captionEdit_->setObjectName("CaptionEdit");
  descriptionGroup_->setObjectName("DescriptionGroup");
  descriptionMemo_->setObjectName("DescriptionMemo");
  auto* captionLayout = new QVBoxLayout(captionGroup_);
  captionLayout->addWidget(captionEdit_);
  auto* descriptionLayout = new QVBoxLayout(descriptionGroup_);
  descriptionLayout->addWidget(descriptionMemo_);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(captionGroup_);
  layout->addWidget(descriptionGroup_, 1);
  SetDesignSize(360, 260);
  // Virtual dispatch in a constructor does not reach descendants, so each class with captions of
  // its own calls its own version.
  TCustomNodeDialog::Retranslate();
}

void TCustomNodeDialog::Retranslate() {
  TNodeDialog::Retranslate();
  setWindowTitle(ToQString(SCustomNodeCaption));
  SetCaption(captionGroup_, ToQString(SCustomNodeCaptionGroup));
  SetCaption(descriptionGroup_, ToQString(SCustomNodeDescriptionGroup));
}

void TCustomNodeDialog::LoadFromNode(const TNode& node) {
  TNodeDialog::LoadFromNode(node);
  setWindowTitle(ToQString(node.GetCaption()));
  // A node of another class changes the title but leaves both edits as they were.
  if (const auto* custom = dynamic_cast<const TCustomNode*>(&node)) {
    captionEdit_->setText(ToQString(custom->GetCaptionText()));
    descriptionMemo_->setPlainText(ToQString(custom->GetDescription()));
  }
}

void TCustomNodeDialog::SaveToNode(TNode& node) {
  TNodeDialog::SaveToNode(node);
  if (auto* custom = dynamic_cast<TCustomNode*>(&node)) {
    custom->SetCaption(FromQString(captionEdit_->text()));
    custom->SetDescription(FromQString(descriptionMemo_->toPlainText()));
  }
}

}  // namespace gs
