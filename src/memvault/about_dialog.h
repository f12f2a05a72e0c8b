// The manager's about box: the product, its version and the version and
// options of the open memory.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "memvault/memvault_forms.h"
#include "platform/text_types.h"

namespace gs {

class TTmEditorAboutDialog : public TTmForm {
  Q_OBJECT

 public:
  explicit TTmEditorAboutDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void SetTmVersion(const WideString& text);
  void SetTmOptions(const WideString& text);
  QLabel* TmVersionLabel() const { return tmVersion_; }
  QLabel* TmOptionsLabel() const { return tmOptions_; }
  QLabel* VersionLabel() const { return version_; }

 private:
  QLabel* company_;
  QLabel* trademark_;
  QLabel* product_;
  QLabel* version_;
  QLabel* tmVersion_;
  QLabel* tmOptions_;
  QPlainTextEdit* licence_;
  QPushButton* closeBtn_;
  WideString tmVersionText_, tmOptionsText_;
};

}  // namespace gs
