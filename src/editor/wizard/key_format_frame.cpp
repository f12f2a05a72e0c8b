/*
 * Combines an embedded text options frame with a read-only sample that shows what the current
 * options produce. The embedded frame holds the options; this frame passes them on and keeps no
 * copy. Each path that alters them, whether a user's edit, SetOptions, SetFromFile or SetDefaults,
 * ends in UpdateSample, which reads them back and rebuilds the text.
 */
#include "editor/wizard/key_format_frame.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "editor/wizard/frames_strings.h"
#include "editor/wizard/text_options_frames.h"
#include "targets/other/text/key_target.h"
#include "uikit/qt_text.h"

namespace gs {

TKeyFormatFrame::TKeyFormatFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName("KeyFormatFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  textOptions_ = new TBaseTextOptionsFrame(this);
  textOptions_->setObjectName("TextOptionsFrame");
  sampleGroup_ = new QGroupBox(this);
  sampleGroup_->setObjectName("SampleGroup");
  auto* sampleLayout = new QVBoxLayout(sampleGroup_);
  sampleMemo_ = new QPlainTextEdit(sampleGroup_);
  sampleMemo_->setObjectName("SampleMemo");
  sampleMemo_->setReadOnly(true);
  sampleMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  sampleLayout->addWidget(sampleMemo_);
  layout->addWidget(textOptions_);
  layout->addWidget(sampleGroup_, 1);
  // The sample is rebuilt first, so whoever reacts to Changed already finds it matching the
  // options.
  textOptions_->OnChange = [this](TGsFrame&) {
    UpdateSample();
    Changed();
  };
  TKeyFormatFrame::Retranslate();
}

void TKeyFormatFrame::Retranslate() {
  TGsFrame::Retranslate();
  textOptions_->Retranslate();
  SetCaption(sampleGroup_, ToQString(SKeyFormatSampleGroup));
  // The sample is itself made of resource strings, so a language switch has to rebuild it as well.
  UpdateSample();
}

// Depends only on its arguments. One ignored line, comment string "#", delimiter "=" and single
// quotes give three lines: the ignore text, "# " with the comment text, and 'key'='value'. Any
// quote value other than qtSingle and qtDouble means no quotes.
WideString TKeyFormatFrame::BuildSample(int delimiter, int quote, const WideString& comment, int ignoreCount) {
  WideString text;
  // Puts the line break before a line, not after it, so the sample has no trailing break.
  auto addLine = [&text](const WideString& line) {
    if (!text.empty()) text += u"\r\n";
    text += line;
  };
  for (int i = 0; i < ignoreCount; ++i) addLine(LoadResString(SKeyFormatIgnoreLine));
  if (!comment.empty()) addLine(comment + u" " + LoadResString(SKeyFormatCommentLine));
  const WideString q = quote == qtSingle ? u"'" : quote == qtDouble ? u"\"" : u"";
  addLine(q + LoadResString(SKeyFormatKey) + q + WideString(1, static_cast<char16_t>(delimiter)) + q +
          LoadResString(SKeyFormatValue) + q);
  return text;
}

void TKeyFormatFrame::UpdateSample() {
  QString sample = ToQString(BuildSample(textOptions_->GetDelimiter(), textOptions_->GetQuote(),
                                         textOptions_->GetComment(), textOptions_->GetIgnoreCount()));
  sampleMemo_->setPlainText(sample.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TBaseTextFileOptions& TKeyFormatFrame::GetOptions() { return textOptions_->GetOptions(); }

void TKeyFormatFrame::SetOptions(const TBaseTextFileOptions& options) {
  textOptions_->SetOptions(options);
  UpdateSample();
}

void TKeyFormatFrame::SetFromFile(const std::string& fileName) {
  textOptions_->SetFromFile(fileName);
  UpdateSample();
}

void TKeyFormatFrame::LoadFromTarget(const TKeyTarget& target) { SetOptions(target.Options()); }

void TKeyFormatFrame::SaveToTarget(TKeyTarget& target) { target.SetOptions(GetOptions()); }

void TKeyFormatFrame::SetDefaults() {
  textOptions_->SetDefaults();
  UpdateSample();
}

}  // namespace gs
