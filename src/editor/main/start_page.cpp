#include "editor/main/start_page.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/main/main_strings.h"
#include "uikit/qt_text.h"

namespace gs {

TStartPage::TStartPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StartPage"));
  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("RecentLabel"));
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  outer->addWidget(title_, 0, Qt::AlignHCenter);
  list_ = new QVBoxLayout();
  outer->addLayout(list_);
  newButton_ = new QPushButton(this);
  newButton_->setObjectName(QStringLiteral("NewButton"));
  openButton_ = new QPushButton(this);
  openButton_->setObjectName(QStringLiteral("OpenButton"));
  helpButton_ = new QPushButton(this);
  helpButton_->setObjectName(QStringLiteral("ManualButton"));
  for (QPushButton* b : {newButton_, openButton_, helpButton_}) outer->addWidget(b, 0, Qt::AlignHCenter);
  outer->addStretch(2);
  connect(newButton_, &QPushButton::clicked, this, [this] {
    if (OnNew) OnNew();
  });
  connect(openButton_, &QPushButton::clicked, this, [this] {
    if (OnOpen) OnOpen(std::string());
  });
  connect(helpButton_, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp();
  });
  Retranslate();
  UpdateHelpButton();
}

void TStartPage::Retranslate() {
  title_->setText(ToQString(SStartRecent));
  newButton_->setText(ToQString(SStartNew));
  openButton_->setText(ToQString(SStartOpen));
  helpButton_->setText(ToQString(SStartManual));
}

void TStartPage::UpdateHelpButton() { helpButton_->setVisible(static_cast<bool>(OnHelp)); }

void TStartPage::Clear() {
  for (QPushButton* b : buttons_) b->deleteLater();
  buttons_.clear();
  paths_.clear();
}

void TStartPage::Append(const std::string& path) {
  if (Count() >= MaxCount || std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return;
  auto* button = new QPushButton(Utf8ToQString(path), this);
  button->setObjectName(QStringLiteral("RecentButton%1").arg(Count()));
  button->setFlat(true);
  button->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* remove = new QAction(ToQString(SStartRemove), button);
  button->addAction(remove);
  connect(button, &QPushButton::clicked, this, [this, path] {
    if (OnOpen) OnOpen(path);
  });
  connect(remove, &QAction::triggered, this, [this, path] {
    if (OnRemove) OnRemove(path);
  });
  list_->addWidget(button, 0, Qt::AlignHCenter);
  paths_.push_back(path);
  buttons_.push_back(button);
}

}  // namespace gs
