/*
 * Moves tag lists, source language, SDK, language codes and output files between target nodes and
 * the pages of their property dialogs. Each class adds its pages to a base dialog, and its
 * LoadFromNode, SaveToNode and Retranslate run the base version first and then handle their own
 * part. The node is cast without a check, so a dialog must be given a target of its own kind. Tag
 * lists pass through two shared helpers, while the sample lines get their wording from the source
 * language, a fallback statement or an OnSample handler, depending on the dialog.
 */
#include "editor/target_dialogs/tag_target_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/target_dialogs/symbian_frames.h"
#include "editor/target_dialogs/tag_frames.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "editor/wizard/language_codes_frame.h"
#include "editor/wizard/source_code_frames.h"
#include "editor/wizard/streamserve_page.h"
#include "editor/wizard/target_option_frames.h"
#include "project/targets/project_targets.h"
#include "project/targets/source_target.h"
#include "targets/other/symbian/symbian_target.h"
#include "targets/other/text/streamserve_target.h"
#include "platform/ui_services.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Takes the common base TFileTarget, so project, single file and source code targets share it. The
// lists are copied as whole texts; splitting them into tags is left to the frame's list editor.
void LoadTargetTags(TAllTagsFrame& frame, const TFileTarget& target) {
  frame.CommentTagsFrame->SetTags(target.GetCommentTags());
  frame.ExcludeTagsFrame->SetTags(target.GetExcludeTags());
}

// The counterpart of LoadTargetTags; a further tag setting has to be added to both, or it is lost
// between loading and saving.
void SaveTargetTags(const TAllTagsFrame& frame, TFileTarget& target) {
  target.SetCommentTags(frame.CommentTagsFrame->GetTags());
  target.SetExcludeTags(frame.ExcludeTagsFrame->GetTags());
}

}  // namespace

// --- tag projects --------------------------------------------------------------------------

TTagProjectTargetDialog::TTagProjectTargetDialog(QWidget* parent) : TProjectTargetDialog(parent) {
  TagsSheet = AddPage("TagsSheet");
  TagsFrame = new TAllTagsFrame(TagsSheet);
  (new QVBoxLayout(TagsSheet))->addWidget(TagsFrame);
  // The class name is spelled out because the parts of derived dialogs do not exist yet; each
  // derived constructor runs its own Retranslate at its end.
  TTagProjectTargetDialog::Retranslate();
}

void TTagProjectTargetDialog::Retranslate() {
  TProjectTargetDialog::Retranslate();
  SetPageCaption(TagsSheet, ToQString(STagsSheet));
}

void TTagProjectTargetDialog::SaveToNode(TNode& node) {
  TProjectTargetDialog::SaveToNode(node);
  // The cast is not checked at run time: the caller must pass a node that is a TFileTarget.
  SaveTargetTags(*TagsFrame, static_cast<TFileTarget&>(node));
}

void TTagProjectTargetDialog::LoadFromNode(const TNode& node) {
  TProjectTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TProjectTarget&>(node);
  // The language comes from the target, since this dialog has no control to choose it; it affects
  // the samples and is not written back by SaveToNode.
  TagsFrame->SetSourceLanguage(target.GetSourceLanguage());
  LoadTargetTags(*TagsFrame, target);
}

// --- Symbian -------------------------------------------------------------------------------

TSymbianTargetDialog::TSymbianTargetDialog(QWidget* parent) : TTagProjectTargetDialog(parent) {
  setObjectName(QStringLiteral("SymbianTargetDialog"));
  SdkSheet = AddPage("SdkSheet");
  auto* layout = new QVBoxLayout(SdkSheet);
  SdkFrame = new TSymbianSdkNameFrame(SdkSheet);
  TasksFrame = new TSymbianTasksFrame(SdkSheet);
  DefineFrame = new TSymbianNativeLanguageDefineFrame(SdkSheet);
  layout->addWidget(SdkFrame);
  layout->addWidget(TasksFrame);
  layout->addWidget(DefineFrame);
  layout->addStretch(1);
  // Nothing else in this dialog depends on the chosen SDK, so a change needs no reaction;
  // SaveToNode reads the name when it is needed.
  SdkFrame->OnChange = [](TGsFrame&) {};
  // The two frames are of different classes, so the casts give the list one element type.
  // TagsFrame itself was made by the base constructor.
  for (TTagsFrame* frame : {static_cast<TTagsFrame*>(TagsFrame->CommentTagsFrame),
                            static_cast<TTagsFrame*>(TagsFrame->ExcludeTagsFrame)}) {
    // sclCustom leads BuildSample to its default branch, which shows the FallbackStatement set in
    // Retranslate. Loading a node later replaces this value with the target's language.
    frame->SourceLanguage = sclCustom;
    frame->FallbackCommentStart = u"//";
  }
  TSymbianTargetDialog::Retranslate();
}

void TSymbianTargetDialog::Retranslate() {
  TTagProjectTargetDialog::Retranslate();
  setWindowTitle(ToQString(SSymbianTargetCaption));
  SetPageCaption(SdkSheet, ToQString(SSymbianSdkSheet));
  // The statements are resource texts, so they are set here and not in the constructor, where a
  // switch of the interface language would miss them. They are plain fields, so both samples are
  // redrawn afterwards.
  TagsFrame->CommentTagsFrame->FallbackStatement = LoadResString(SSymbianCommentSample);
  TagsFrame->ExcludeTagsFrame->FallbackStatement = LoadResString(SSymbianExcludeSample);
  TagsFrame->CommentTagsFrame->UpdateControls();
  TagsFrame->ExcludeTagsFrame->UpdateControls();
}

void TSymbianTargetDialog::SaveToNode(TNode& node) {
  TTagProjectTargetDialog::SaveToNode(node);
  auto& target = static_cast<TSymbianTarget&>(node);
  target.SetSdk(SdkFrame->GetSdkName());
  target.SetDefine(DefineFrame->GetDefine());
  // The tasks travel as a bit set: the flags of TasksFrame must keep the bit values of
  // TSymbianBuildTasks, because LoadFromNode hands Bits() straight back to SetFlags.
  target.SetBuildTasks(TSymbianBuildTasks::FromBits(TasksFrame->GetFlags()));
}

void TSymbianTargetDialog::LoadFromNode(const TNode& node) {
  TTagProjectTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TSymbianTarget&>(node);
  // A stored name that the options no longer hold makes SelectSdk choose the first entry.
  SdkFrame->SelectSdk(target.GetSdkName());
  std::vector<WideString> defines;
  // Reading the resource files leaves the target's settings alone.
  const_cast<TSymbianTarget&>(target).GetLanguageDefines(defines);
  // The choices have to be in the combo box before the stored define can be selected among them,
  // so SetDefines comes first.
  DefineFrame->SetDefines(defines);
  DefineFrame->SetDefine(target.GetDefine());
  TasksFrame->SetFlags(target.GetBuildTasks().Bits());
}

// --- taggable files ------------------------------------------------------------------------

TTaggableFileTargetDialog::TTaggableFileTargetDialog(QWidget* parent) : TFileTargetDialog(parent) {
  TagsSheet = AddPage("TagsSheet");
  // Unlike the tag projects, this dialog never sets a source language. The frames stay at
  // sclCustom and show their fallback statement, unless a derived dialog sets OnSample as the
  // StreamServe one does.
  TagsFrame = new TAllTagsFrame(TagsSheet);
  (new QVBoxLayout(TagsSheet))->addWidget(TagsFrame);
  TTaggableFileTargetDialog::Retranslate();
}

void TTaggableFileTargetDialog::Retranslate() {
  TFileTargetDialog::Retranslate();
  SetPageCaption(TagsSheet, ToQString(STagsSheet));
}

void TTaggableFileTargetDialog::SetDefaults() {
  TFileTargetDialog::SetDefaults();
  TagsFrame->SetDefaults();
}

void TTaggableFileTargetDialog::SaveToNode(TNode& node) {
  TFileTargetDialog::SaveToNode(node);
  SaveTargetTags(*TagsFrame, static_cast<TFileTarget&>(node));
}

void TTaggableFileTargetDialog::LoadFromNode(const TNode& node) {
  TFileTargetDialog::LoadFromNode(node);
  LoadTargetTags(*TagsFrame, static_cast<const TFileTarget&>(node));
  // Run after the tags are in place, so that controls depending on them are set from the loaded
  // values. The call is virtual and reaches the override of a derived dialog, whose own part of
  // the node is not loaded yet at this point.
  UpdateControls();
}

// --- StreamServe ---------------------------------------------------------------------------

TStreamServeTargetDialog::TStreamServeTargetDialog(QWidget* parent) : TTaggableFileTargetDialog(parent) {
  setObjectName(QStringLiteral("StreamServeTargetDialog"));
  LanguageSheet = AddPage("LanguageSheet");
  LanguageCodesFrame = new TLanguageCodesFrame(LanguageSheet);
  (new QVBoxLayout(LanguageSheet))->addWidget(LanguageCodesFrame);
  LocalizationSheet = AddPage("LocalizationSheet");
  OutputFilesFrame = new TLocalizedMultilingualOutputFilesFrame(LocalizationSheet);
  OutputFilesFrame->setObjectName(QStringLiteral("OutputFilesFrame"));
  auto* localization = new QVBoxLayout(LocalizationSheet);
  localization->addWidget(OutputFilesFrame);
  localization->addStretch(1);
  // The choice of output files can affect other controls of the dialog, so a change sets them all
  // again.
  OutputFilesFrame->OnChange = [this](TGsFrame&) { UpdateControls(); };
  // A StreamServe line: the id, the language code and the text.
  TagsFrame->CommentTagsFrame->OnSample = [](TTagsFrame&, WideString& statement, WideString& commentStart) {
    statement = u"id en " + LoadResString(SStreamServeCommentSample);
    commentStart = u"//";
  };
  TagsFrame->ExcludeTagsFrame->OnSample = [](TTagsFrame&, WideString& statement, WideString& commentStart) {
    statement = u"id en " + LoadResString(SStreamServeExcludeSample);
    commentStart = u"//";
  };
  TStreamServeTargetDialog::Retranslate();
}

void TStreamServeTargetDialog::Retranslate() {
  TTaggableFileTargetDialog::Retranslate();
  setWindowTitle(ToQString(SStreamServeTargetCaption));
  SetPageCaption(LanguageSheet, ToQString(SStreamServeLanguageSheet));
  SetPageCaption(LocalizationSheet, ToQString(SStreamServeLocalizationSheet));
  // The handlers are not run by a change of language as such; redrawing is what fetches the new
  // texts.
  TagsFrame->CommentTagsFrame->UpdateControls();
  TagsFrame->ExcludeTagsFrame->UpdateControls();
}

void TStreamServeTargetDialog::SetDefaults() {
  TTaggableFileTargetDialog::SetDefaults();
  LanguageCodesFrame->SetDefaults();
}

// SaveToNode and LoadFromNode of this class leave the output files alone; they pass through this
// override and ShowOutputItems, both declared by a base dialog.
TOutputItems TStreamServeTargetDialog::GetOutputItems() const { return OutputFilesFrame->GetItems(); }

void TStreamServeTargetDialog::ShowOutputItems(TOutputItems items) { OutputFilesFrame->SetItems(items); }

void TStreamServeTargetDialog::SaveToNode(TNode& node) {
  TTaggableFileTargetDialog::SaveToNode(node);
  // Empty codes are not looked for here; FormCloseQuery has already kept the dialog open if OK was
  // pressed with one missing.
  SaveStreamServeCodes(*LanguageCodesFrame, static_cast<TStreamServeTarget&>(node));
}

void TStreamServeTargetDialog::LoadFromNode(const TNode& node) {
  TTaggableFileTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TStreamServeTarget&>(node);
  LoadStreamServeCodes(*LanguageCodesFrame, ProjectLanguageCodes(target), target);
}

// Refuses OK while a language has no code. The base goes first and its refusal stands, and closing
// with any other result skips the check, so Cancel works with codes missing.
void TStreamServeTargetDialog::FormCloseQuery(bool& canClose) {
  TTaggableFileTargetDialog::FormCloseQuery(canClose);
  if (!canClose || ModalResult() != mrOk) return;
  // The row counts from 0 and is negative when no code is missing. A result of 2 selects the third
  // top-level item of the list below.
  const int row = FirstEmptyCodeRow(*LanguageCodesFrame);
  if (row < 0) return;
  UserInterface().ShowInformation(LoadResString(SStreamServeEmptyCode));
  // The page is brought to the front before the list takes the focus, so the user lands on the row
  // to fill in even when OK was pressed on another page.
  PageControl()->setCurrentWidget(LanguageSheet);
  QTreeWidget* list = LanguageCodesFrame->List();
  list->setFocus();
  list->setCurrentItem(list->topLevelItem(row));
  canClose = false;
}

// --- source code ---------------------------------------------------------------------------

TSourceTargetDialog::TSourceTargetDialog(QWidget* parent) : TFilesTargetDialog(parent) {
  setObjectName(QStringLiteral("SourceTargetDialog"));
  LanguageSheet = AddPage("LanguageSheet");
  auto* language = new QVBoxLayout(LanguageSheet);
  SourceCodeFrame = new TSourceCodeFrame(LanguageSheet);
  SourceCodeFrame->setObjectName(QStringLiteral("SourceCodeFrame"));
  ShowWysiwygCheck = new QCheckBox(LanguageSheet);
  ShowWysiwygCheck->setObjectName(QStringLiteral("ShowWysiwygCheck"));
  ShowWysiwygCheck->setChecked(true);
  language->addWidget(SourceCodeFrame);
  language->addWidget(ShowWysiwygCheck);
  language->addStretch(1);
  TagsSheet = AddPage("TagsSheet");
  TagsFrame = new TAllTagsFrame(TagsSheet);
  (new QVBoxLayout(TagsSheet))->addWidget(TagsFrame);
  TSourceTargetDialog::Retranslate();
}

void TSourceTargetDialog::Retranslate() {
  TFilesTargetDialog::Retranslate();
  setWindowTitle(ToQString(SSourceTargetCaption));
  SetPageCaption(LanguageSheet, ToQString(SSourceLanguageSheet));
  SetPageCaption(TagsSheet, ToQString(STagsSheet));
  SetCaption(ShowWysiwygCheck, ToQString(SSourceShowWysiwyg));
}

void TSourceTargetDialog::SetDefaults() {
  TFilesTargetDialog::SetDefaults();
  SourceCodeFrame->SetDefaults();
  // The language implied by the file name replaces the one the frame's defaults gave, so this has
  // to follow SourceCodeFrame->SetDefaults.
  SourceCodeFrame->SetLanguage(LanguageOfFileName(GetFileName()));
  ShowWysiwygCheck->setChecked(true);
  TagsFrame->SetDefaults();
  // Asks the frame for its language after it was set above; earlier, the samples would show the
  // previous one.
  TagsFrame->SetSourceLanguage(SourceCodeFrame->GetLanguage());
}

void TSourceTargetDialog::FileNameChanged() {
  TFilesTargetDialog::FileNameChanged();
  if (!SourceCodeFrame) return;  // the file edit reacts while the dialog is built
  SourceCodeFrame->SetLanguage(LanguageOfFileName(GetFileName()));
  // Until the dialog has been shown once, SetDefaults and LoadFromNode set the language of the
  // samples themselves. Afterwards they follow each change of the file name.
  if (following_) TagsFrame->SetSourceLanguage(SourceCodeFrame->GetLanguage());
}

void TSourceTargetDialog::SaveToNode(TNode& node) {
  TFilesTargetDialog::SaveToNode(node);
  auto& target = static_cast<TSourceTarget&>(node);
  // Stores the whole language definition and not just the language, so adjustments made in the
  // frame are kept along with it.
  target.SetSourceCode(SourceCodeFrame->GetSourceCode());
  target.SetShowWysiwyg(ShowWysiwygCheck->isChecked());
  SaveTargetTags(*TagsFrame, target);
}

void TSourceTargetDialog::LoadFromNode(const TNode& node) {
  TFilesTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TSourceTarget&>(node);
  // The stored definition wins over what the file name implies.
  SourceCodeFrame->SetSourceCode(target.SourceCode());
  ShowWysiwygCheck->setChecked(target.GetShowWysiwyg());
  // Uses the language of the stored definition, in line with SetSourceCode above, and not the one
  // the file name gave while the base part was loaded.
  TagsFrame->SetSourceLanguage(target.SourceCode().Language);
  LoadTargetTags(*TagsFrame, target);
}

// From the first show on, a language chosen in SourceCodeFrame changes the tag samples too. The
// handler is set this late so that filling the dialog beforehand does not run it, and following_
// keeps a second show from setting it again.
void TSourceTargetDialog::FormShow() {
  TFilesTargetDialog::FormShow();
  TagsFrame->FitWidthToControl(TagsSheet);
  if (!following_) {
    following_ = true;
    SourceCodeFrame->OnChange = [this](TGsFrame&) { TagsFrame->SetSourceLanguage(SourceCodeFrame->GetLanguage()); };
  }
}

}  // namespace gs
