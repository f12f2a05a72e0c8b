/*
 * Wraps a recent files list as the start page and passes its events on to the page's own
 * callbacks, with the file path where there is one. Changes to the list and resizes end in
 * Arrange, which lays the list out again.
 */
#include "editor/main/start_page.h"

#include "uikit/recent_files.h"

namespace gs {

TStartPage::TStartPage(QWidget* parent) : QWidget(parent), list_(new TGsRecentFiles(this)) {
  setObjectName(QStringLiteral("StartPage"));
  list_->OnOpen = [this](TGsRecentFiles&, const std::string& path) {
    if (OnOpen) OnOpen(path);
  };
  list_->OnNew = [this](TGsRecentFiles&) {
    if (OnNew) OnNew();
  };
  list_->OnRemove = [this](TGsRecentFiles&, const std::string& path) {
    if (OnRemove) OnRemove(path);
  };
  UpdateHelpButton();
}

void TStartPage::Retranslate() { list_->Retranslate(); }

// Must be called again after OnHelp is set or cleared, since the list gets a help handler only if
// OnHelp is set at that moment.
void TStartPage::UpdateHelpButton() {
  if (OnHelp)
    list_->OnHelp = [this](TGsRecentFiles&) {
      if (OnHelp) OnHelp();
    };
  else
    list_->OnHelp = nullptr;
  list_->LayoutControls();
  Arrange();
}

void TStartPage::Clear() {
  list_->Clear();
  Arrange();
}

void TStartPage::Append(const std::string& path) {
  // Copied before every addition, so a changed limit takes effect with the next Append.
  list_->MaxCount = MaxCount;
  list_->AddFile(path);
  Arrange();
}

int TStartPage::Count() const { return list_->GetCount(); }

const std::string& TStartPage::GetPath(int index) const { return list_->GetFile(index).FileName; }

void TStartPage::Arrange() { list_->Arrange(*this, true, 0, 0); }

void TStartPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

}  // namespace gs
