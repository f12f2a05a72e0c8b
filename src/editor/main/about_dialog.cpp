/*
 * Builds the About box and its hidden credits. The constructor creates the labels and a stopped
 * timer, then calls Retranslate, which fills in the language-dependent texts and can run again
 * later. Typed characters gather in typed_ until the credits word turns up; that reveals the
 * member labels and starts the timer, whose ticks move the bold face and the role text from one
 * member to the next.
 */
#include "editor/main/about_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/main/main_strings.h"
#include "db/client_libraries.h"
#include "db/db_types.h"
#include "foundation/shell_utils.h"
#include "gs_version.h"
#include "platform/format.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

constexpr const char* kProductAddress = "https://www.glossant.org";

}  // namespace

// ADO is added without a condition; the other names follow their flags in the order of the calls
// here. Interbase and BDE alone give "Interbase, ADO, BDE".
WideString DatabaseSupportText(bool interbase, bool mysql, bool oracle, bool db2, bool bde) {
  WideString list;
  auto add = [&](const char16_t* name) {
    if (!list.empty()) list += u", ";
    list += name;
  };
  if (interbase) add(u"Interbase");
  if (mysql) add(u"MySQL");
  if (oracle) add(u"Oracle");
  if (db2) add(u"DB2");
  add(u"ADO");
  if (bde) add(u"BDE");
  return Format(SAboutDatabaseSupport, {list.empty() ? LoadResString(SAboutNoDatabase) : list});
}

TAboutDialog::TAboutDialog(QWidget* parent) : TGsOkDialog(parent, TButtonPlacement::BottomRow) {
  setObjectName(QStringLiteral("AboutDialog"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(401, 267);
  auto* layout = new QVBoxLayout(ClientArea());
  productLabel_ = new QLabel(ClientArea());
  productLabel_->setObjectName(QStringLiteral("ProductLabel"));
  QFont large = productLabel_->font();
  large.setPixelSize(24);
  large.setBold(true);
  productLabel_->setFont(large);
  linkLabel_ = new QLabel(ClientArea());
  linkLabel_->setObjectName(QStringLiteral("LinkLabel"));
  linkLabel_->setTextFormat(Qt::RichText);
  linkLabel_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromUtf8(kProductAddress)));
  // With external links off the label emits linkActivated instead of opening the address itself,
  // which is what brings a click to OpenDocument.
  linkLabel_->setOpenExternalLinks(false);
  connect(linkLabel_, &QLabel::linkActivated, this, [] { OpenDocument(kProductAddress, WideString()); });
  thirdPartyLabel_ = new QLabel(ClientArea());
  thirdPartyLabel_->setObjectName(QStringLiteral("ThirdPartyLabel"));
  thirdPartyLabel_->setWordWrap(true);
  databaseLabel_ = new QLabel(ClientArea());
  databaseLabel_->setObjectName(QStringLiteral("lblDatabaseSupport"));
  databaseLabel_->setWordWrap(true);
  headingLabel_ = new QLabel(ClientArea());
  headingLabel_->setObjectName(QStringLiteral("HeadingLabel"));
  headingLabel_->hide();
  layout->addWidget(productLabel_);
  layout->addWidget(linkLabel_);
  layout->addWidget(thirdPartyLabel_);
  layout->addWidget(databaseLabel_);
  layout->addWidget(headingLabel_);
  // These labels stay hidden until ShowCredits. Their number must match the names in Retranslate
  // and the roles in TimerTimer, which are indexed by the same position.
  for (int i = 0; i < 5; ++i) {
    auto* member = new QLabel(ClientArea());
    member->setObjectName(QStringLiteral("MemberLabel%1").arg(i + 1));
    member->hide();
    layout->addWidget(member);
    members_.push_back(member);
  }
  descriptionLabel_ = new QLabel(ClientArea());
  descriptionLabel_->setObjectName(QStringLiteral("DescriptionLabel"));
  descriptionLabel_->hide();
  layout->addWidget(descriptionLabel_);
  layout->addStretch();
  timer_ = new QTimer(this);
  timer_->setInterval(3000);
  connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
  // Comes last because Retranslate writes to the labels made above. Virtual dispatch inside a
  // constructor stops at this class, as the qualified name shows.
  TAboutDialog::Retranslate();
}

void TAboutDialog::Retranslate() {
  TGsOkDialog::Retranslate();
  // The menu caption doubles as the title, so its mnemonic mark is taken out.
  setWindowTitle(ToQString(SMenuHelpAbout).remove(QLatin1Char('&')));
  productLabel_->setText(ToQString(Format(SMainCaption, {kProgramVersionMajor, kProgramVersionMinor})));
  thirdPartyLabel_->setText(ToQString(SAboutThirdParty));
  // The same check the database frames make: the back end's client
  // library opens by the names the back end tries.
  const bool interbase = IsClientLibraryAvailable(dtInterbase);
  const bool mysql = IsClientLibraryAvailable(dtMySQL);
  databaseLabel_->setText(ToQString(DatabaseSupportText(interbase, mysql, false, false, IsBdeAvailable())));
  headingLabel_->setText(ToQString(SAboutCreditsHeading));
  const ResourceString* names[] = {&SAboutMember1, &SAboutMember2, &SAboutMember3, &SAboutMember4, &SAboutMember5};
  for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->setText(ToQString(*names[i]));
}

void TAboutDialog::keyPressEvent(QKeyEvent* event) {
  // Keys that yield text are gathered and not passed on to the base class. The match is a
  // case-sensitive substring test: "xcredits" works, "Credits" does not, and Backspace adds a
  // character instead of removing one.
  if (!event->text().isEmpty() && event->key() != Qt::Key_Escape && event->key() != Qt::Key_Return &&
      event->key() != Qt::Key_Enter) {
    typed_ += event->text();
    if (!creditsShown_ && typed_.contains(QStringLiteral("credits"))) ShowCredits();
    return;
  }
  // Enter sets mrOk here, without the OK button, which ShowCredits hides.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SetModalResult(mrOk);
    return;
  }
  TGsOkDialog::keyPressEvent(event);
}

void TAboutDialog::ShowCredits() {
  creditsShown_ = true;
  thirdPartyLabel_->hide();
  OkButton()->hide();
  headingLabel_->show();
  for (QLabel* member : members_) member->show();
  descriptionLabel_->show();
  // The first tick comes one interval later; until then highlighted_ stays -1 and no member is
  // bold.
  timer_->start();
}

void TAboutDialog::TimerTimer() {
  if (highlighted_ >= 0) {
    QFont plain = members_[static_cast<std::size_t>(highlighted_)]->font();
    plain.setBold(false);
    members_[static_cast<std::size_t>(highlighted_)]->setFont(plain);
  }
  // Wraps from the last member to the first: -1 gives 0 on the first tick, and 4 gives 5 % 5 = 0.
  // members_ must not be empty.
  highlighted_ = (highlighted_ + 1) % static_cast<int>(members_.size());
  QLabel* member = members_[static_cast<std::size_t>(highlighted_)];
  QFont bold = member->font();
  bold.setBold(true);
  member->setFont(bold);
  const ResourceString* roles[] = {&SAboutRoleMemory, &SAboutRoleDocumentation, &SAboutRoleDocumentation,
                                   &SAboutRoleProgramming, &SAboutRoleProgramming};
  descriptionLabel_->setText(ToQString(*roles[highlighted_]));
}

}  // namespace gs
