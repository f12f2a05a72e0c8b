// The XML view: the node editor of an XML target. It draws the tag tree as
// indented markup in the current language with the localized values in
// bold; a click on a value shows its row in the grid, a click on the sign
// before an element collapses or expands it. Only the lines from the first
// visible one down to the bottom of the window are drawn.
#pragma once

#include <vector>

#include "project/targets/hotspot_editor.h"
#include "project/targets/hotspots.h"

namespace gs {

class TLink;
class TXmlItem;
class TXmlTag;

// One line record of the shown tree: an element's start (or its end) and
// where it lies in the document, in pixels.
struct TXmlDrawData {
  TXmlTag* Tag = nullptr;
  bool IsEnd = false;
  int Top = 0;
};

class TXmlValueHotspot : public THotspot {
 public:
  TXmlValueHotspot(int left, int top, int width, int height, TLink* link)
      : THotspot(left, top, width, height), Link(link) {}
  TLink* Link = nullptr;
};

class TXmlTagHotspot : public THotspot {
 public:
  TXmlTagHotspot(int left, int top, int width, int height, TXmlTag* tag)
      : THotspot(left, top, width, height), Tag(tag) {}
  TXmlTag* Tag = nullptr;
};

class TXmlEditor : public THotspotEditor {
 public:
  // The left and top margin and the indentation of one level, in pixels.
  static constexpr int kMargin = 8;
  static constexpr int kIndent = 12;

  TXmlEditor();
  // The tree loses its view.
  ~TXmlEditor() override;

  // Shows the tree (nil: nothing): becomes its view, lays it out and makes
  // the line records.
  void SetTree(TXmlTag* tree);
  TXmlTag* GetTree() const { return tree_; }
  // The shown tree is being freed: the view lets go of it and of the
  // hotspots and lines that point into it.
  void TreeFreed();
  // Expanding or collapsing an element lays the tree out again.
  void RefreshContent() override;
  // Items came or went (a scan): the old lines and hotspots are dropped at
  // once, the tree is laid out again when the view paints next.
  void TreeChanged();

  // The item's height in the view: attributes one line; elements by what
  // their value is, plus their child elements while expanded.
  int GetHeight(const TXmlItem& item) const;
  // Positions of the tag, its source segments, its attributes and its
  // child tags.
  void Layout(TXmlTag& tag, int position);
  void BuildLines();
  const std::vector<TXmlDrawData>& Lines() const { return lines_; }
  // The index of the first record to draw at the current scroll offset.
  int FirstVisibleLine() const;

  void Paint() override;
  void HotspotClicked(THotspot& hotspot) override;

 private:
  struct TDrawState;
  void DrawRecord(TDrawState& state, const TXmlDrawData& record);
  void DrawValue(TDrawState& state, TXmlItem& item, bool attribute);
  void DrawLinkValue(TDrawState& state, TLink* link, bool trim);
  void DrawSource(TDrawState& state, TXmlItem& item, bool attribute);
  void BuildLines(TXmlTag& tag, int& position);
  void Rebuild();

  TXmlTag* tree_ = nullptr;
  bool changed_ = false;
  std::vector<TXmlDrawData> lines_;
};

}  // namespace gs
