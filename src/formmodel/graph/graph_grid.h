// The form editor's settings that the form model reads: the snap grid and
// the graph options of the environment (autobounds, clipchildren, ...).
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/geometry.h"

namespace gs {

class TGraphView;

// A value rounded to a spacing: kept when the spacing or the value is not
// above 0; otherwise a remainder up to half the spacing rounds down, a
// larger one up.
int SnapToSpacing(int value, int spacing);

// The grid of the form editor.
class TGraphGrid {
 public:
  bool Visible = false;  // attribute "visible"
  bool Snap = true;      // attribute "snap"
  int HorzSpacing = 8;   // attribute "cx"
  int VertSpacing = 8;   // attribute "cy"

  void Assign(const TGraphGrid& source) { *this = source; }
  bool operator==(const TGraphGrid&) const = default;

  // A pointer position (logical units) put on the grid, whose spacings are
  // pixels converted to logical units with the view's conversion (one to
  // one without a view). Nothing when snapping is off.
  void SnapPoint(int& x, int& y, const TGraphView* view = nullptr) const;
  // Bounds in logical units rounded to the spacings taken as logical units.
  void RoundBounds(int& left, int& top, int& height, int& width) const;
  // One black pixel at every multiple of the spacings inside both
  // rectangles, when visible and both spacings are above 2.
  void Paint(TCanvas& canvas, const TRect& rect, const TRect& clipRect) const;
};

// Bits of TEnvironmentGraph::Options, by their keys.
enum TEnvironmentGraphOption : std::uint8_t {
  goAutoBounds,                // "autobounds": controls grow to fit their translated texts
  goCanReduce,                 // "canreduce"
  goClipChildren,              // "clipchildren": the paint pass clips children to their parent
  goMarkBounds,                // "markbounds"
  goMarkInherited,             // "markinherited"
  goMarkStatus,                // "markstatus"
  goReadOnly,                  // "readonly": the form editor edits nothing
  goShowComponents,            // "showcomponents"
  goShowUnnamedComponentHint,  // "showunnamedcomponenthint"
};

// The form-editor settings of the environment.
class TEnvironmentGraph {
 public:
  static constexpr std::uint32_t kDefaultOptions = (1u << goAutoBounds) | (1u << goCanReduce) |
                                                   (1u << goClipChildren) | (1u << goMarkBounds) |
                                                   (1u << goMarkInherited) | (1u << goShowComponents);
  std::uint32_t Options = kDefaultOptions;
  TColor TranslatedBoundsLowColor = 0xFF0000;
  TColor TranslatedBoundsHighColor = 255;
  TColor UntranslatedFontColor = 255;
  TGraphGrid Grid;

  bool Has(TEnvironmentGraphOption option) const { return (Options >> option) & 1u; }
  void Set(TEnvironmentGraphOption option, bool on) {
    if (on)
      Options |= 1u << option;
    else
      Options &= ~(1u << option);
  }
};

// The settings the form model reads: those a program installed at start-up
// (the caller keeps ownership; nullptr returns to the defaults).
const TEnvironmentGraph& EnvironmentGraph();
void SetEnvironmentGraph(const TEnvironmentGraph* settings);

}  // namespace gs
