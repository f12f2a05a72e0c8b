// The node editor of source files: the file as text, the code in grey and
// the string literals in bold, each literal a hotspot whose click shows its
// row in the grid.
#pragma once

#include "project/targets/hotspot_editor.h"
#include "project/targets/language_definitions.h"
#include "platform/text_types.h"

namespace gs {

class TSourceItem;
class TStringLink;

// The clickable area of one string literal.
class TSourceHotspot : public THotspot {
 public:
  TSourceHotspot(int left, int top, int width, int height, TStringLink* link)
      : THotspot(left, top, width, height), Link(link) {}
  TStringLink* Link = nullptr;
};

class TSourceEditor : public THotspotEditor {
 public:
  // Left and top margin of the text, in pixels.
  static constexpr int kMargin = 8;

  explicit TSourceEditor(const TSourceCode& definition);
  // The shown items lose their editor.
  ~TSourceEditor() override;

  // Shows the segments of a root item (nil: nothing): every segment gets
  // the editor and its vertical position, the sum of the heights of the
  // segments before it.
  void Bind(TSourceItem* root);
  TSourceItem* GetRoot() const { return root_; }
  // The shown root item is being freed: the editor lets go of it and of
  // the hotspots that point into it.
  void RootFreed();
  const TSourceCode& SourceCode() const { return sourceCode_; }

  void Paint() override;
  void HotspotClicked(THotspot& hotspot) override;

 private:
  // Draws text from (x, y), a tab as two blanks, moving to the next line at
  // each line break; returns the width of the last piece's line so far.
  void DrawText(const WideString& text, int& x, int& y, int left, int& widest);

  TSourceCode sourceCode_;
  TSourceItem* root_ = nullptr;
};

}  // namespace gs
