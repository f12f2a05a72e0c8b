// System information: facts about this machine gathered once (the operating
// system's name and kernel release, the locales, the ANSI code page and the
// versions of the libraries the program stands on), the report lines they
// make, and the dialog that shows them and puts the report on the clipboard.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_types.h"
#include "uikit/forms.h"

class QGroupBox;
class QLabel;

namespace gs {

// A library the program stands on and its version.
struct TGsComponentData {
  WideString Name;
  WideString Version;
};

class TGsSystemInformation {
 public:
  // Gathers the facts of this machine.
  TGsSystemInformation();

  WideString OsName;      // PRETTY_NAME of /etc/os-release, else the kernel's name
  WideString OsBuild;     // the kernel release
  std::uint32_t UiLanguage = 0;
  std::uint32_t SystemLocale = 0;
  std::uint32_t UserLocale = 0;
  int CodePage = 0;
  std::vector<TGsComponentData> Components;

  WideString GetCodePageName() const;
  // "Caption: id, name" of a locale.
  static WideString LocaleLine(const WideString& caption, std::uint32_t lcid);
  // One line per component, joined by CR LF, none after the last.
  WideString GetComponentsText() const;
  // The report lines in order: OS, the three locales, the code page, the
  // components numbered from 1.
  void AddTo(std::vector<WideString>& lines) const;
};

// The instance gathered at the first question.
const TGsSystemInformation& SystemInformation();

class TSystemInformationDialog : public TGsOkDialog {
  Q_OBJECT

 public:
  explicit TSystemInformationDialog(const TGsSystemInformation& info = SystemInformation(), QWidget* parent = nullptr);
  // "Glossant version: ..." and the report lines, every line ending in CR LF.
  WideString ReportText() const;
  void CopyToClipboard();
  void Retranslate() override;

  QLabel* OsLabel() const { return osLabel_; }
  QLabel* ComponentsLabel() const { return componentsLabel_; }

 private:
  const TGsSystemInformation& info_;
  QGroupBox* osGroup_;
  QGroupBox* localesGroup_;
  QGroupBox* componentsGroup_;
  QLabel* osLabel_;
  QLabel* localeLabels_[4] = {};
  QLabel* componentsLabel_;
  QPushButton* copyButton_;
  QPushButton* helpButton_;
};

}  // namespace gs
