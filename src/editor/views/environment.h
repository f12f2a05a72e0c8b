// The view settings of the editor: window placement, tool and status bar,
// and for every pane of the document view its font, option flags and size,
// with the grid's search settings and the form editor's settings. They are
// the `environment` element of the options file; the panes copy their state
// in before the file is written and take it back at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/grid/grid_search_params.h"
#include "formmodel/graph/graph_grid.h"
#include "foundation/xml_object.h"
#include "platform/canvas.h"
#include "platform/resource_string.h"
#include "platform/text_types.h"
#include "project/options/options_platform.h"

namespace gs {

class TOptions;

enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
// Which sheet of the info page is active.
enum TPageMode : std::uint8_t { pmTask, pmValidate, pmStatus, pmNode };

// One bit of a set of view options: its key in the file and its label.
struct TViewOptionBit {
  const char16_t* Key;
  const ResourceString* Label;
};
struct TViewOptionTable {
  const TViewOptionBit* Bits;
  int Count;
};
extern const TViewOptionTable TreeOptionTable;
extern const TViewOptionTable GridOptionTable;
extern const TViewOptionTable TaskViewOptionTable;
extern const TViewOptionTable ValidateViewOptionTable;
extern const TViewOptionTable StatusViewOptionTable;
extern const TViewOptionTable NodeViewOptionTable;
extern const TViewOptionTable GraphOptionTable;

// The bits of the tree and grid options the panes read.
enum TEnvironmentTreeOption : std::uint8_t { etoAutoExpand, etoAutoSize, etoHideSelection };
enum TEnvironmentGridOption : std::uint8_t {
  egoAutoIme,
  egoAutoKeyboard,
  egoHideSelection,
  egoShowGraphicName,
  egoShowHidden,
  egoShowHint,
  egoShowRowStatus,
  egoMarkLong
};

// The labels of the option check lists in the user-interface language in
// use: reloaded after a change of the language.
void ReloadViewOptionLabels();
const WideString& ViewOptionLabel(const TViewOptionTable& table, int bit);

class TEnvironmentControl : public TGsXmlObject {
  GS_OBJECT(TEnvironmentControl)
 public:
  // Nothing in the editor changes it; it is read and written back.
  bool Focused = false;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

class TEnvironmentFontControl : public TEnvironmentControl {
 public:
  TEnvironmentFontControl() = default;
  // Only the name and the size of the font are kept.
  TCanvasFont Font;
  std::uint32_t Options = 0;

  virtual WideString GetCaption() const = 0;
  virtual WideString GetDefaultFontName() const { return u"MS Sans Serif"; }
  virtual int GetDefaultFontSize() const { return 8; }
  virtual const TViewOptionTable& GetOptionTable() const = 0;
  virtual std::uint32_t GetDefaultOptions() const { return 0; }

  bool Has(int bit) const { return (Options >> bit) & 1u; }
  void Set(int bit, bool on);
  void StoreFont(const TCanvasFont& font);

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  // The font and the options back to the class's defaults.
  void SetDefaults() override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

 protected:
  // For the constructors of the descendants (virtual calls reach them only there).
  void InitDefaults();
};

class TEnvironmentTree : public TEnvironmentFontControl {
  GS_OBJECT(TEnvironmentTree)
 public:
  TEnvironmentTree() { InitDefaults(); }
  int Width = 25;
  WideString GetCaption() const override;
  const TViewOptionTable& GetOptionTable() const override { return TreeOptionTable; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

class TEnvironmentEdit : public TEnvironmentControl {
  GS_OBJECT(TEnvironmentEdit)
 public:
  int Height = 75;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

class TEnvironmentGrid : public TEnvironmentFontControl {
  GS_OBJECT(TEnvironmentGrid)
 public:
  static constexpr std::uint32_t kDefaultOptions = 0xFFu & ~(1u << egoHideSelection);
  TEnvironmentGrid() { InitDefaults(); }
  int LongThreshold = 30;
  // The grid's find, replace and locate settings; the grid and these are
  // copied into each other when the settings are stored and applied.
  TGridSearchParams SearchParams;

  WideString GetCaption() const override;
  WideString GetDefaultFontName() const override { return u"Arial"; }
  int GetDefaultFontSize() const override { return 10; }
  const TViewOptionTable& GetOptionTable() const override { return GridOptionTable; }
  std::uint32_t GetDefaultOptions() const override { return kDefaultOptions; }
  void SetSearchParams(const TGridSearchParams& params) { SearchParams.Assign(params); }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

class TEnvironmentTaskView : public TEnvironmentFontControl {
  GS_OBJECT(TEnvironmentTaskView)
 public:
  TEnvironmentTaskView() { InitDefaults(); }
  WideString GetCaption() const override;
  const TViewOptionTable& GetOptionTable() const override { return TaskViewOptionTable; }
};

class TEnvironmentValidateView : public TEnvironmentFontControl {
  GS_OBJECT(TEnvironmentValidateView)
 public:
  TEnvironmentValidateView() { InitDefaults(); }
  WideString GetCaption() const override;
  const TViewOptionTable& GetOptionTable() const override { return ValidateViewOptionTable; }
};

class TEnvironmentStatusView : public TEnvironmentFontControl {
  GS_OBJECT(TEnvironmentStatusView)
 public:
  TEnvironmentStatusView() { InitDefaults(); }
  WideString GetCaption() const override;
  const TViewOptionTable& GetOptionTable() const override { return StatusViewOptionTable; }
  std::uint32_t GetDefaultOptions() const override { return 1u; }
};

class TEnvironmentNodeView : public TEnvironmentFontControl {
  GS_OBJECT(TEnvironmentNodeView)
 public:
  TEnvironmentNodeView() { InitDefaults(); }
  WideString GetCaption() const override;
  const TViewOptionTable& GetOptionTable() const override { return NodeViewOptionTable; }
  std::uint32_t GetDefaultOptions() const override { return 7u; }
};

class TEnvironmentPage : public TEnvironmentControl {
  GS_OBJECT(TEnvironmentPage)
 public:
  int Height = 20;
  TPageMode Mode = pmTask;
  bool Visible = true;
  TEnvironmentTaskView TaskView;
  TEnvironmentValidateView ValidateView;
  TEnvironmentStatusView StatusView;
  TEnvironmentNodeView NodeView;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

// The form editor's settings as the file keeps them; the form model reads
// their values (TEnvironmentGraph of the form model) once installed.
class TEnvironmentGraphSettings : public TGsXmlObject {
  GS_OBJECT(TEnvironmentGraphSettings)
 public:
  TEnvironmentGraph Values;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

class TEnvironment : public TGsXmlObject {
  GS_OBJECT(TEnvironment)
 public:
  TEnvironment();

  bool Restore = true;
  TWindowState WindowState = wsNormal;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool ToolBar = true;
  bool StatusBar = true;
  TEnvironmentTree Tree;
  TEnvironmentEdit Edit;
  TEnvironmentGrid Grid;
  TEnvironmentPage Page;
  TEnvironmentGraphSettings Graph;

  // The five font-bearing settings: tree, grid, log, validation, statistics.
  const std::vector<TEnvironmentFontControl*>& FontControls() { return fontControls_; }

  int GetRight() const { return Left + Width; }
  int GetBottom() const { return Top + Height; }
  // The stored rectangle is not wholly on a screen of that size.
  bool IsOffScreen(int screenWidth, int screenHeight) const;

  WideString GetTagName() const override { return u"environment"; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // The element as the options file holds it (the XML of the element alone).
  std::string SaveToString() const;
  void LoadFromString(const std::string& xml);

 private:
  std::vector<TEnvironmentFontControl*> fontControls_;
};

// The form editor's snap grid and a graph view: the view takes a copy of the
// stored grid when the view settings are applied and gives its values back
// when they are stored.
// (A template over the view: the form model's views and the toolkit's
// controls cannot share a unit, their scroll styles are two enumerations of
// one name.)
template <class View>
void ApplyGraphGrid(const TEnvironment& environment, View& view) {
  view.SetGrid(environment.Graph.Values.Grid);
}
template <class View>
void StoreGraphGrid(TEnvironment& environment, const View& view) {
  environment.Graph.Values.Grid.Assign(view.GetGrid());
}
// A coordinate rounded to a multiple of a step (the grid's arithmetic):
// unchanged for a step or value not above 0; a remainder of half a step or
// less rounds down.
inline int RoundToStep(int value, int step) { return SnapToSpacing(value, step); }

// Between the settings and the options' `environment` section.
void LoadEnvironmentFromOptions(TEnvironment& environment, const TOptions& options);
void StoreEnvironmentInOptions(const TEnvironment& environment, TOptions& options);

}  // namespace gs
