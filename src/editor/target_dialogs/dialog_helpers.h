// Small layout helpers the target dialogs and frames share.
#pragma once

#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace gs::target_dialogs {

// The "..." button beside an edit.
inline QPushButton* EllipsisButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  return button;
}

// Appends a widget below what a page holds, whatever layout it has.
inline void AddToPage(QWidget* page, QWidget* widget) {
  if (auto* box = qobject_cast<QBoxLayout*>(page->layout())) {
    box->addWidget(widget);
  } else if (auto* grid = qobject_cast<QGridLayout*>(page->layout())) {
    grid->addWidget(widget, grid->rowCount(), 0, 1, -1);
  } else {
    (new QVBoxLayout(page))->addWidget(widget);
  }
}

// A new page of the dialog that holds one frame filling it.
template <class Dialog>
QWidget* FramePage(Dialog& dialog, const char* name, QWidget* frame, bool stretch = false) {
  QWidget* page = dialog.AddPage(name);
  frame->setParent(page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(frame);
  if (stretch) layout->addStretch(1);
  return page;
}

}  // namespace gs::target_dialogs
