// The property dialog of a compiled .NET assembly: the development project
// that builds it, the .NET settings, and the VCL form options of a VCL.NET
// application.
#pragma once

#include "editor/properties/target_dialog.h"

namespace gs {

class TAlParametersFrame;
class TBaseNetOptionsFrame;
class TFontsChangeFrame;
class TImeModesFrame;
class TNetExcludePropertiesFrame;
class TNetLanguageParameterFrame;
class TNetProjectFileFrame;
class TVclOptionsFrame;

class TNetBinaryTargetDialog : public TFileTargetDialog {
  Q_OBJECT

 public:
  explicit TNetBinaryTargetDialog(QWidget* parent = nullptr);

  void UpdateControls() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* ProjectSheet = nullptr;
  TBaseNetOptionsFrame* OptionsFrame = nullptr;
  TNetLanguageParameterFrame* LanguageParameterFrame = nullptr;
  TNetProjectFileFrame* ProjectFileFrame = nullptr;
  TAlParametersFrame* AlParametersFrame = nullptr;
  QWidget* FontsSheet = nullptr;
  TFontsChangeFrame* FontsFrame = nullptr;
  QWidget* ImeSheet = nullptr;
  TImeModesFrame* ImeFrame = nullptr;
  QWidget* PropertiesSheet = nullptr;
  TNetExcludePropertiesFrame* ExcludePropertiesFrame = nullptr;
  QWidget* VclSheet = nullptr;
  TVclOptionsFrame* VclOptionsFrame = nullptr;

 protected:
  void FormShow() override;
};

}  // namespace gs
