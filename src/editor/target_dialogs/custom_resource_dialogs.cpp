/*
 * Builds two property dialogs around a TDataFormatsFrame, the second with a check box under it.
 * Each constructor creates its widgets and then calls its own Retranslate(), which needs them to
 * exist. FormShow() installs the frame's change handler and then has the frame lay itself out, so
 * the handler is in place for that first change. Loading and saving are passed on to TNodeDialog.
 */
#include "editor/target_dialogs/custom_resource_dialogs.h"

#include <QCheckBox>
#include <QLayout>
#include <QVBoxLayout>

#include "editor/target_dialogs/data_format_frames.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "uikit/qt_text.h"

namespace gs {

TWinCustomFolderDialog::TWinCustomFolderDialog(QWidget* parent) : TNodeDialog(parent) {
  setObjectName(QStringLiteral("WinCustomFolderDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  Frame = new TDataFormatsFrame(ClientArea());
  Frame->setObjectName(QStringLiteral("Frame"));
  layout->addWidget(Frame);
  layout->addStretch(1);
  SetDesignSize(320, 60);
  TWinCustomFolderDialog::Retranslate();
}

void TWinCustomFolderDialog::Retranslate() {
  TNodeDialog::Retranslate();
  setWindowTitle(ToQString(SWinCustomFolderCaption));
}

// Goes back to the kind last given to the frame's SetKind(), not to the row the user picked; the
// frame starts with dfkPlain.
void TWinCustomFolderDialog::SetDefaults() { Frame->SetDefaults(); }

void TWinCustomFolderDialog::FormShow() {
  TNodeDialog::FormShow();
  // The buttons stay one spacing below the frame as it grows and shrinks.
  Frame->OnChange = [this](TGsFrame&) {
    // Brings the layout up to date at once instead of at a later layout request, so sizeHint()
    // already reflects the frame's new height. The width is kept.
    layout()->activate();
    resize(width(), sizeHint().height());
  };
  Frame->Relayout();
}

// The custom resources are read as binary data whatever is chosen: the
// choice is shown, and nothing is transferred to the node.
void TWinCustomFolderDialog::SaveToNode(TNode& node) {
  TNodeDialog::SaveToNode(node);
}

void TWinCustomFolderDialog::LoadFromNode(const TNode& node) {
  TNodeDialog::LoadFromNode(node);
}

TWinCustomNodeDialog::TWinCustomNodeDialog(QWidget* parent) : TNodeDialog(parent) {
  setObjectName(QStringLiteral("WinCustomNodeDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  Frame = new TDataFormatsFrame(ClientArea());
  Frame->setObjectName(QStringLiteral("Frame"));
  ParentCheck = new QCheckBox(ClientArea());
  ParentCheck->setObjectName(QStringLiteral("ParentCheck"));
  layout->addWidget(Frame);
  layout->addWidget(ParentCheck);
  layout->addStretch(1);
  SetDesignSize(320, 80);
  TWinCustomNodeDialog::Retranslate();
}

void TWinCustomNodeDialog::Retranslate() {
  TNodeDialog::Retranslate();
  setWindowTitle(ToQString(SWinCustomNodeCaption));
  SetCaption(ParentCheck, ToQString(SCustomUseParent));
}

void TWinCustomNodeDialog::SetDefaults() { Frame->SetDefaults(); }

void TWinCustomNodeDialog::FormShow() {
  TNodeDialog::FormShow();
  // The window isn't resized for this frame; the stretch under the check box takes up spare
  // height.
  Frame->OnChange = [](TGsFrame&) {};
  Frame->Relayout();
}

void TWinCustomNodeDialog::SaveToNode(TNode& node) {
  TNodeDialog::SaveToNode(node);
}

void TWinCustomNodeDialog::LoadFromNode(const TNode& node) {
  TNodeDialog::LoadFromNode(node);
}

}  // namespace gs
