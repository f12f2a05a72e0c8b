// The About box: the product, its web address, the libraries it stands on
// and the database back ends this installation can reach; typing "credits"
// while it is shown names the team, one member at a time.
#pragma once

#include <QString>

#include <vector>

#include "uikit/forms.h"

class QLabel;
class QTimer;

namespace gs {

// "Database support: %s" of the back ends found, in their fixed order.
WideString DatabaseSupportText(bool interbase, bool mysql, bool oracle, bool db2, bool bde);

class TAboutDialog : public TGsOkDialog {
  Q_OBJECT

 public:
  explicit TAboutDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  bool CreditsShown() const { return creditsShown_; }
  int HighlightedMember() const { return highlighted_; }
  QLabel* DatabaseSupportLabel() const { return databaseLabel_; }
  QLabel* DescriptionLabel() const { return descriptionLabel_; }
  // One tick of the credits' timer.
  void TimerTimer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowCredits();
  QLabel* productLabel_;
  QLabel* linkLabel_;
  QLabel* thirdPartyLabel_;
  QLabel* databaseLabel_;
  QLabel* headingLabel_;
  QLabel* descriptionLabel_;
  std::vector<QLabel*> members_;
  QTimer* timer_;
  QString typed_;
  bool creditsShown_ = false;
  int highlighted_ = -1;
};

}  // namespace gs
