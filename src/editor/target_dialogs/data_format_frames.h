// Custom resources of Windows binaries are read as data of one of four
// formats: binary, image, text in an encoding, or source code in a language.
// TDataFormatsFrame lets the user choose the format and shows the settings
// frame of that format below the choice.
#pragma once

#include <functional>
#include <memory>

#include "project/model/data_nodes.h"
#include "uikit/forms.h"

class QComboBox;
class QLabel;

namespace gs {

class TDataFormatFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TDataFormatFrame(QWidget* parent = nullptr) : TGsFrame(parent) {}

  using TFactory = std::function<TDataFormatFrame*(QWidget* parent)>;
  // The settings frame of a kind; empty for the kinds that have none.
  static TFactory FrameClassOf(TDataFormatKind kind);

  virtual WideString FrameName() const { return WideString(); }
  virtual void LoadFrom(const TDataFormat& format) { (void)format; }
  virtual void SaveTo(TDataFormat& format) const { (void)format; }
};

class TTextDataFormatFrame : public TDataFormatFrame {
  Q_OBJECT

 public:
  explicit TTextDataFormatFrame(QWidget* parent = nullptr);

  WideString FrameName() const override { return u"TextDataFormatFrame"; }
  void LoadFrom(const TDataFormat& format) override;
  void SaveTo(TDataFormat& format) const override;
  void Retranslate() override;

  QLabel* FormatLabel = nullptr;
  QComboBox* FormatCombo = nullptr;
};

class TSourceCodeFrame;

class TSourceDataFormatFrame : public TDataFormatFrame {
  Q_OBJECT

 public:
  explicit TSourceDataFormatFrame(QWidget* parent = nullptr);

  WideString FrameName() const override { return u"SourceDataFormatFrame"; }
  void SetDefaults() override;
  void LoadFrom(const TDataFormat& format) override;
  void SaveTo(TDataFormat& format) const override;

  TSourceCodeFrame* Frame = nullptr;
};

class TDataFormatsFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TDataFormatsFrame(QWidget* parent = nullptr);

  TDataFormatKind GetKind() const;
  void SetKind(TDataFormatKind kind);
  // The remembered kind again.
  void SetDefaults() override;
  void Retranslate() override;
  // Replaces the settings frame by one of the chosen kind.
  void DataTypeComboChange();
  // The frame's height follows the combo and the settings frame.
  void Relayout();

  TDataFormatFrame* SettingsFrame() const { return settingsFrame_; }

  QLabel* DataTypeLabel = nullptr;
  QComboBox* DataTypeCombo = nullptr;

 private:
  TDataFormatKind kind_ = dfkPlain;
  TDataFormatFrame* settingsFrame_ = nullptr;
};

}  // namespace gs
