// The frames that edit one group of a target's settings, shared by the
// pages of the new-project wizard and the target dialogs: output files,
// VCL form options, the .NET project file, Windows resource types, Symbian
// build tasks and XML options. A host loads a frame from the target when
// its page or dialog opens and saves it back when the user goes on; the
// frames never change a target themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/wizard/select_file_frames.h"
#include "project/targets/targets.h"
#include "uikit/forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace gs {

class TWinResourceItem;
class TWinResourceItems;
class TWindowsTarget;

// A group of check boxes read and set as one flag set (bit n for box n).
class TCheckSetFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TCheckSetFrame(QWidget* parent = nullptr);
  unsigned GetFlags() const;
  void SetFlags(unsigned flags);
  QCheckBox* Check(int index) const { return checks_.at(static_cast<std::size_t>(index)); }
  QGroupBox* Group() const { return group_; }

 protected:
  // A box for the bit at the index; every click reports a change.
  QCheckBox* AddCheck(const char* name, unsigned bit);

 private:
  QGroupBox* group_;
  std::vector<QCheckBox*> checks_;
  std::vector<unsigned> bits_;
};

// The target's set of outputs: bit 1 localized files, bit 2 resource files,
// bit 4 the multilingual file.
class TOutputFilesFrame : public TCheckSetFrame {
  Q_OBJECT

 public:
  explicit TOutputFilesFrame(QWidget* parent = nullptr);
  virtual TOutputItems GetItems() const;
  virtual void SetItems(TOutputItems items);
  void Retranslate() override;
  // The number of outputs chosen.
  int ItemCount() const;
};

class TWindowsBinaryOutputFilesFrame : public TOutputFilesFrame {
  Q_OBJECT

 public:
  explicit TWindowsBinaryOutputFilesFrame(QWidget* parent = nullptr);
  QCheckBox* LocalizedCheck() const { return Check(0); }
  QCheckBox* ResourceCheck() const { return Check(1); }
  QCheckBox* MultilingualCheck() const { return Check(2); }
  void Retranslate() override;
};

class TLocalizedMultilingualOutputFilesFrame : public TOutputFilesFrame {
  Q_OBJECT

 public:
  explicit TLocalizedMultilingualOutputFilesFrame(QWidget* parent = nullptr);
  QCheckBox* LocalizedCheck() const { return Check(0); }
  QCheckBox* MultilingualCheck() const { return Check(1); }
  void Retranslate() override;
};

// Scan images (1), set BiDiMode (2), mirror forms (4) and the form scaling.
class TVclOptionsFrame : public TCheckSetFrame {
  Q_OBJECT

 public:
  explicit TVclOptionsFrame(QWidget* parent = nullptr);
  unsigned GetOptions() const { return GetFlags(); }
  void SetOptions(unsigned options) { SetFlags(options); }
  // 0 disable scaling, 1 scale forms, 2 ignore.
  int GetScaling() const;
  void SetScaling(int scaling);
  void SetDefaults() override;
  void Retranslate() override;
  QGroupBox* ScalingRadioGroup() const { return scalingGroup_; }
  QRadioButton* ScalingRadio(int index) const { return scalingRadios_[index]; }

 private:
  QGroupBox* scalingGroup_;
  QRadioButton* scalingRadios_[3] = {};
};

class TNetProjectFileFrame : public TFileFrame {
  Q_OBJECT

 public:
  explicit TNetProjectFileFrame(QWidget* parent = nullptr);
  void Retranslate() override;
  WideString GetDialogTitle() const override;
  WideString GetDialogFilter() const override { return DialogFilter(); }
  // The filter of the browse dialog.
  static WideString DialogFilter();
};

// The resource types of a Windows file, each checked unless the target
// leaves it out.
class TWindowsResourcesFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TWindowsResourcesFrame(QWidget* parent = nullptr);
  ~TWindowsResourcesFrame() override;
  void LoadTypes(TWindowsTarget& target);
  void GetExcluded(TWinResourceItems& list) const;
  void SetExcluded(const TWinResourceItems& list);
  bool SameAsExcluded(const TWinResourceItems& list) const;
  void SetDefaults() override;
  QListWidget* ListBox() const { return list_; }

 private:
  const TWinResourceItem& ItemOf(int row) const;
  QListWidget* list_;
  std::vector<std::unique_ptr<TWinResourceItem>> items_;
};

// Compile (1), copy the compiled resource (2), skeleton AIF (4) and skeleton
// installation package (8); copying needs compiling.
class TSymbianTasksFrame : public TCheckSetFrame {
  Q_OBJECT

 public:
  explicit TSymbianTasksFrame(QWidget* parent = nullptr);
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;
  QCheckBox* CompileCheck() const { return Check(0); }
  QCheckBox* CopyRscCheck() const { return Check(1); }
};

// Keep format (1) and remove white spaces (2); the entities to process:
// predefined (1), string (2), file (4).
class TXmlOptionsFrame : public TCheckSetFrame {
  Q_OBJECT

 public:
  explicit TXmlOptionsFrame(QWidget* parent = nullptr);
  unsigned GetOptions() const { return GetFlags(); }
  void SetOptions(unsigned options) { SetFlags(options); }
  unsigned GetEntities() const;
  void SetEntities(unsigned entities);
  void SetDefaults() override;
  void Retranslate() override;
  QCheckBox* EntityCheck(int index) const { return entityChecks_[index]; }

 private:
  QGroupBox* entityGroup_;
  QCheckBox* entityChecks_[3] = {};
};

}  // namespace gs
