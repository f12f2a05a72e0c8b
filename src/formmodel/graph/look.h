// Looks: one drawing operation per control kind, so form components never
// paint with platform calls. TLook gives each operation a plain wire-frame
// default; TWindowsLook (windows_look.h) draws Windows controls. Looks are
// entered in one registry per process.
//
// Coordinates are view pixels. Every drawing operation takes X, Y, Width and
// Height first; most then take the border width, the colour and the style
// flags (kStyle... below). Booleans are bytes 0 or 1 on the platform; flag
// sets (button flags, sides, edge borders, border icons) are bits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formmodel/graph/render.h"
#include "foundation/objects.h"

namespace gs {

class TDocument;

// The style flags of a control, one byte.
constexpr int kStyleSingleBorder = 1;  // BorderStyle is single
constexpr int kStyleStaticEdge = 2;
constexpr int kStyleClientEdge = 4;
constexpr int kStyleModalFrame = 8;
constexpr int kStyleTransparent = 16;
constexpr int kStyleEnabled = 32;

// Button flags.
constexpr int kButtonDefault = 1;
constexpr int kButtonFlat = 2;
constexpr int kButtonPushed = 4;

// Scroll bars of a control.
constexpr int kScrollNone = 0;
constexpr int kScrollHorizontal = 1;
constexpr int kScrollVertical = 2;
constexpr int kScrollBoth = 3;

// Directions of an arrow button; any other value points up.
constexpr int kArrowDropDown = 0;
constexpr int kArrowDown = 1;
constexpr int kArrowLeft = 2;
constexpr int kArrowRight = 3;
constexpr int kArrowUp = 4;

// Border icons of a form.
constexpr int kIconSystemMenu = 1;
constexpr int kIconMinimize = 2;
constexpr int kIconMaximize = 4;
constexpr int kIconHelp = 8;

class TLook : public TRender {
 public:
  static const char* StaticClassName() { return "TLook"; }
  virtual const char* ClassName() const { return StaticClassName(); }

  // The project document whose current language is shown; may be nil.
  TDocument* Owner = nullptr;

  // The reading direction of the shown language, asked at every call so
  // that switching the language switches the mirroring at the next paint.
  bool IsRightToLeft() const;

  virtual WideString GetName() const = 0;
  virtual int GetBorderWidth(int flags) const;
  virtual void DrawComponent(int x, int y, int w, int h);
  virtual void DrawControl(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int scrollBars);
  virtual void DrawButtonFrame(int x, int y, int w, int h, int buttonFlags);
  virtual void DrawArrowButton(int x, int y, int w, int h, int buttonFlags, int direction);
  virtual void DrawLabel(int x, int y, int w, int h, int borderWidth, TColor color, int flags);
  virtual void DrawEdit(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int scrollBars);
  virtual void DrawButton(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int buttonFlags);
  virtual void DrawCheckBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int alignment,
                            int boxSize, bool checked, bool pushLike);
  virtual void DrawRadioButton(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int alignment,
                               int boxSize, bool checked, bool pushLike);
  virtual void DrawListBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, bool integralHeight,
                           int itemHeight);
  virtual void DrawComboBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags,
                            bool integralHeight, int itemHeight, int editHeight, int style);
  virtual void DrawScrollBar(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int kind,
                             bool showThumb, int buttonSize);
  virtual void DrawGroupBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int captionOffset);
  virtual void DrawBevel(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int sides, int inner,
                         int kind, int outer);
  virtual void DrawPanel(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int bevelInner,
                         int bevelOuter, int bevelWidth);
  virtual void DrawImage(int x, int y, int w, int h, int borderWidth, TColor color, int flags);
  virtual void DrawGrid(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int scrollBars);
  virtual void DrawSplitter(int x, int y, int w, int h, TColor color);
  virtual void DrawControlBar(int x, int y, int w, int h, TColor color, int edgeBorders);
  virtual void DrawTrackBar(int x, int y, int w, int h, TColor color, bool enableSelection, int orientation,
                            int tickMarks);
  virtual void DrawProgressBar(int x, int y, int w, int h, TColor color, int min, int max, int position, bool smooth);
  virtual void DrawUpDown(int x, int y, int w, int h, TColor color);
  virtual void DrawTreeView(int x, int y, int w, int h, int borderWidth, TColor color, int flags);
  virtual void DrawListView(int x, int y, int w, int h, int borderWidth, TColor color, int flags);
  virtual void DrawHeaderSection(int x, int y, int w, int h, int style, bool isFiller);
  virtual void DrawStatusBar(int x, int y, int w, int h, TColor color);
  virtual void DrawStatusPanel(int x, int y, int w, int h);
  virtual void DrawEdgeBar(int x, int y, int w, int h, TColor color, int edgeBorders);
  virtual void DrawToolButton(int x, int y, int w, int h, bool flat, int style);
  virtual void DrawTab(int x, int y, int w, int h, TColor color, bool active, int style, int position);
  virtual void DrawTabControl(int x, int y, int w, int h, TColor color);
  virtual void DrawForm(int x, int y, int w, int h, TColor color, int borderIcons, int borderStyle, int frameWidth,
                        int captionHeight, bool active, bool showCaption);
  virtual void DrawDataModule(int x, int y, int w, int h, int frameWidth, int captionHeight, bool active);
  virtual void DrawFrame(int x, int y, int w, int h);
  virtual void DrawReport(int x, int y, int w, int h);

 protected:
  // Pen black, solid, width 1, and the rectangle with the brush as it is.
  void Frame(int x, int y, int w, int h);
  // The same with the brush set to the colour, solid, first.
  void FilledFrame(int x, int y, int w, int h, TColor color);
};

// A class of look: its name and a way to make one (none for a class that
// only serves as a base).
struct TLookClass {
  std::string Name;
  std::unique_ptr<TLook> (*Create)() = nullptr;
};

template <class T>
TLookClass LookClassOf() {
  return {T::StaticClassName(), [] { return std::unique_ptr<TLook>(std::make_unique<T>()); }};
}

// The registered look classes, in the class registry of the foundation. One
// per process, made by the first registration.
class TLookFactory {
 public:
  static TLookFactory& Instance();
  // A class already registered raises "Look %s has allready been registered".
  void Register(const TLookClass& lookClass);
  bool IsRegistered(std::string_view name) const { return registry_.IsRegistered(name); }
  // A new look of a registered class; nil for an unknown name or a base class.
  std::unique_ptr<TLook> Create(std::string_view name) const { return registry_.Create(name); }
  // Names in registration order.
  const std::vector<std::string>& Names() const { return registry_.Names(); }

 private:
  TLookFactory();
  TGsClassRegistry<TLook> registry_;
};

// Enters TLook and TWindowsLook, in that order, once; the form model's
// start-up calls it (a static registration does too).
void RegisterLooks();

}  // namespace gs
