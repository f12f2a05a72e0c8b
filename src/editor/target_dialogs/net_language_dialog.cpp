/*
 * Shows a modal dialog for editing one format text and hands the result back through the
 * INetLanguageParameterDialog interface. Execute builds a TNetLanguageParameterDialog, fills its
 * parameter frame, and reads the frame back only after OK. The text lives in the frame's edit
 * alone, so GetFormat, SetFormat and the defaults all go through that frame.
 */
#include "editor/target_dialogs/net_language_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

#include "editor/target_dialogs/net_frames.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "platform/dialog_registry.h"
#include "targets/windows/dotnet/net_satellite.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Offered when the caller has no format of its own yet.
constexpr const char16_t* kDefaultLanguageFormat = u"-lang:%";

}  // namespace

TNetLanguageParameterDialog::TNetLanguageParameterDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("NetLanguageParameterDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  NeededLabel = WrappedLabel(ClientArea(), "NeededLabel");
  HowToLabel = WrappedLabel(ClientArea(), "HowToLabel");
  ParameterFrame = new TNetLanguageParameterFrame(ClientArea());
  layout->addWidget(NeededLabel);
  layout->addWidget(HowToLabel);
  layout->addWidget(ParameterFrame);
  layout->addStretch(1);
  SetDesignSize(420, 200);
  // Named with its class because a virtual call made here would not reach an override in a derived
  // class anyway.
  TNetLanguageParameterDialog::Retranslate();
  ParameterFrame->ValueEdit->setFocus();
}

void TNetLanguageParameterDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SNetLanguageParameterCaption));
  NeededLabel->setText(ToQString(SNetLanguageParameterNeeded));
  HowToLabel->setText(ToQString(SNetLanguageParameterHowTo));
}

void TNetLanguageParameterDialog::SetDefaults() { ParameterFrame->SetDefaults(); }

void TNetLanguageParameterDialog::SetDefaultFormat() { SetFormat(kDefaultLanguageFormat); }

WideString TNetLanguageParameterDialog::GetFormat() const { return ParameterFrame->GetValue(); }

void TNetLanguageParameterDialog::SetFormat(const WideString& format) { ParameterFrame->SetValue(format); }

namespace {

class TQtNetLanguageParameterDialog : public INetLanguageParameterDialog {
 public:
  // The format is both input and result. On cancel it stays as the caller passed it.
  bool Execute(WideString& format) override {
    TNetLanguageParameterDialog dialog(QApplication::activeWindow());
    // A format emptied and confirmed with OK comes back empty, so passing it in again brings up
    // the default text.
    if (format.empty()) {
      dialog.SetDefaultFormat();
    } else {
      dialog.SetFormat(format);
    }
    if (dialog.ShowModal() != mrOk) return false;
    format = dialog.GetFormat();
    return true;
  }
};

}  // namespace

void RegisterNetLanguageParameterDialog() {
  // The factory makes a new adapter per call, and the adapter holds no state between runs.
  Dialogs().Register<INetLanguageParameterDialog>([] { return std::make_unique<TQtNetLanguageParameterDialog>(); });
}

}  // namespace gs
