// The columns of the translation grid: one class per kind of information a
// row carries (position, data type, component, property, context, native,
// old native, the translation of each language, comments, statuses, limits).
// A column decides its caption, what a cell shows, how it is measured and
// painted, how it takes typed text and what its header menu offers; the grid
// only lays columns out and routes events to them. The fixed classes are
// kept in an ordered factory; translation columns belong to the languages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/statuses.h"
#include "platform/canvas.h"
#include "platform/text_types.h"

namespace gs {

class IGsPopupMenu;
class TField;
class TGrid;
class TGridRow;
class TLanguage;
class TRow;
class TTranslation;

// Column kinds; the grid orders its visible columns by kind, then caption.
enum TGridColKind : std::uint8_t {
  gkIndex,
  gkDataType,
  gkComponent,
  gkProperty,
  gkContext,
  gkNative,
  gkOldNative,
  gkTranslation,
  gkTranslationComment,
  gkTranslationStatus,
  gkMaxChars,
  gkMaxPixels,
  gkMessageString,
  gkRowComment,
  gkRowStatus
};

// Cell margins and the strip left of the first column.
constexpr int kGridRowHeaderWidth = 12;
constexpr int kGridCellMarginX = 4;
constexpr int kGridCellMarginY = 2;

// Drawing flags of value cells (TField::Paint options).
constexpr int kCellFocused = 1;
constexpr int kCellSelected = 2;
constexpr int kCellShowHidden = 4;
constexpr int kCellShowGraphicName = 8;

class TGridObject {
 public:
  virtual ~TGridObject() = default;
  TGrid* GetGrid() const { return grid_; }
  void SetGrid(TGrid* grid) { grid_ = grid; }
  virtual void Invalidate() = 0;
  virtual void BuildPopupMenu(IGsPopupMenu& menu) { (void)menu; }

 protected:
  TGrid* grid_ = nullptr;
};

class TFixedGridObject : public TGridObject {
 public:
  bool IsPressed() const { return pressed_; }
  void SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    Invalidate();
  }

 private:
  bool pressed_ = false;
};

enum TGridSorting : std::uint8_t { gsNone, gsAscending, gsDescending };

class TGridCol : public TFixedGridObject {
 public:
  TGridCol();
  ~TGridCol() override;

  virtual const char* ClassName() const = 0;

  // ---- what a column class answers ----
  virtual std::uint8_t GetAlignment() const { return alignment_; }
  virtual std::uint8_t GetKind() const = 0;
  virtual WideString GetCaption() const = 0;
  virtual bool IsAlwaysVisible() const { return false; }
  virtual bool IsReadOnly() const { return true; }
  virtual std::uint8_t GetCharset() const;
  virtual WideString GetFontName() const;
  virtual int GetFontSize() const;
  virtual TTranslation* GetTranslation(const TRow& row) const { (void)row; return nullptr; }
  virtual std::uint8_t GetCellCharset(const TGridRow& row) const { (void)row; return GetCharset(); }
  virtual WideString GetCellFontName(const TGridRow& row) const { (void)row; return GetFontName(); }
  virtual int GetCellFontSize(const TGridRow& row) const { (void)row; return GetFontSize(); }
  virtual TField* GetField(const TGridRow& row) const { (void)row; return nullptr; }
  virtual TField* GetEditModel(const TGridRow& row) const { (void)row; return nullptr; }
  virtual const TLanguage* GetLanguage(const TGridRow& row) const;
  virtual WideString GetText(const TGridRow& row) const = 0;
  virtual const TLanguage* GetFocusLanguage() const { return nullptr; }
  virtual bool DefaultVisible() const { return false; }
  virtual bool WordWrap() const { return false; }
  virtual void SetText(const TGridRow& row, const WideString& text) { (void)row, (void)text; }
  virtual void ClearCell(const TGridRow& row) { (void)row; }
  virtual void CellEntered(const TGridRow& row) { (void)row; }
  virtual void PaintBackground(const TGridRow& row, TCanvas& canvas) { (void)row, (void)canvas; }
  virtual void PaintOverlay(const TGridRow& row, TCanvas& canvas, bool selected) {
    (void)row, (void)canvas, (void)selected;
  }
  virtual void Measure(const TGridRow& row, TCanvas& canvas, int& height, int width) = 0;
  virtual void Paint(const TGridRow& row, TCanvas& canvas, bool printing, int height, int width, int top,
                     int left) = 0;
  // Key codes are Qt's; shift holds Qt's keyboard modifiers.
  virtual void KeyDown(const TGridRow& row, int key, int shift) { (void)row, (void)key, (void)shift; }
  virtual void Hidden() {}
  virtual void Entered();

  void Invalidate() override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;

  // ---- geometry and state ----
  int GetIndex() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  int GetLeft() const { return left_; }
  void SetLeft(int left) { left_ = left; }
  int GetWidth() const { return width_; }
  virtual void SetWidth(int width) { width_ = width < 1 ? 1 : width; }
  int GetRight() const { return left_ + width_; }
  int GetScreenLeft() const { return left_; }
  int GetScreenRight() const { return GetScreenLeft() + width_; }
  int GetContentLeft() const { return GetScreenLeft() + kGridCellMarginX; }
  int GetContentWidth() const { return width_ - 2 * kGridCellMarginX; }
  std::uint8_t GetSorting() const { return sorting_; }
  // Only the grid: the sorting without reordering the rows.
  void SetSortingDirect(std::uint8_t sorting) { sorting_ = sorting; }
  bool IsVisible() const { return visible_; }
  // Only the grid and its dialogs at creation: the flag without layout.
  virtual void SetVisibleDirect(bool visible) { visible_ = visible; }
  unsigned GetDrawFlags() const { return drawFlags_; }

  void SetVisible(bool visible);
  void SetSorting(std::uint8_t sorting);
  void CycleSorting() { SetSorting(static_cast<std::uint8_t>((sorting_ + 1) % 3)); }
  void SortNone() { SetSorting(gsNone); }
  void SortAscending() { SetSorting(gsAscending); }
  void SortDescending() { SetSorting(gsDescending); }
  // Whether x (client coordinates) lies on a border this column can be
  // dragged at.
  bool IsResizeBorderAt(int x) const;

 protected:
  void ComputeDrawFlags();
  std::uint8_t alignment_ = 0;
  unsigned drawFlags_ = 0;

 private:
  int index_ = 0;
  int left_ = 0;
  int width_ = 100;
  std::uint8_t sorting_ = gsNone;
  bool visible_ = false;
};

// Cells whose content is a text.
class TTextCol : public TGridCol {
 public:
  virtual void DrawText(TCanvas& canvas, const WideString& text, unsigned flags, TRect& rect);
  void Measure(const TGridRow& row, TCanvas& canvas, int& height, int width) override;
  void Paint(const TGridRow& row, TCanvas& canvas, bool printing, int height, int width, int top, int left) override;
};

// Dotted paths, wrapped only after their dots.
class TPathCol : public TTextCol {
 public:
  bool WordWrap() const override { return true; }
  void DrawText(TCanvas& canvas, const WideString& text, unsigned flags, TRect& rect) override;
};

// Cells that show a typed value.
class TFieldCol : public TGridCol {
 public:
  bool WordWrap() const override { return true; }
  void Measure(const TGridRow& row, TCanvas& canvas, int& height, int width) override;
  void Paint(const TGridRow& row, TCanvas& canvas, bool printing, int height, int width, int top, int left) override;
};

#define GS_GRID_COL(Class)                                        \
 public:                                                          \
  static const char* StaticClassName() { return #Class; }         \
  const char* ClassName() const override { return #Class; }

class TIndexCol : public TTextCol {
  GS_GRID_COL(TIndexCol)
  TIndexCol() { alignment_ = 1; }
  std::uint8_t GetKind() const override { return gkIndex; }
  WideString GetCaption() const override;
  WideString GetText(const TGridRow& row) const override;
};

class TDataTypeCol : public TTextCol {
  GS_GRID_COL(TDataTypeCol)
  std::uint8_t GetKind() const override { return gkDataType; }
  WideString GetCaption() const override;
  WideString GetText(const TGridRow& row) const override;
};

class TComponentCol : public TTextCol {
  GS_GRID_COL(TComponentCol)
  std::uint8_t GetKind() const override { return gkComponent; }
  WideString GetCaption() const override;
  WideString GetText(const TGridRow& row) const override;
};

class TPropertyCol : public TPathCol {
  GS_GRID_COL(TPropertyCol)
  std::uint8_t GetKind() const override { return gkProperty; }
  WideString GetCaption() const override;
  WideString GetText(const TGridRow& row) const override;
};

class TContextCol : public TPathCol {
  GS_GRID_COL(TContextCol)
  std::uint8_t GetKind() const override { return gkContext; }
  WideString GetCaption() const override;
  WideString GetText(const TGridRow& row) const override;
  bool DefaultVisible() const override { return true; }
};

class TNativeCol : public TFieldCol {
  GS_GRID_COL(TNativeCol)
  std::uint8_t GetKind() const override { return gkNative; }
  WideString GetCaption() const override;
  bool IsAlwaysVisible() const override { return true; }
  bool DefaultVisible() const override { return true; }
  TField* GetField(const TGridRow& row) const override;
  TField* GetEditModel(const TGridRow& row) const override { return GetField(row); }
  const TLanguage* GetLanguage(const TGridRow& row) const override;
  WideString GetText(const TGridRow& row) const override;
  void PaintOverlay(const TGridRow& row, TCanvas& canvas, bool selected) override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;
};

class TOldNativeCol : public TFieldCol {
  GS_GRID_COL(TOldNativeCol)
  std::uint8_t GetKind() const override { return gkOldNative; }
  WideString GetCaption() const override;
  TField* GetField(const TGridRow& row) const override;
  TField* GetEditModel(const TGridRow& row) const override { return GetField(row); }
  const TLanguage* GetLanguage(const TGridRow& row) const override;
  WideString GetText(const TGridRow& row) const override;
};

// One project language's translations. The language's visibility and
// width live in the language, so they survive a rebuild of the columns.
class TTranslationCol : public TFieldCol {
  GS_GRID_COL(TTranslationCol)
  explicit TTranslationCol(TLanguage* language = nullptr);
  TLanguage* GetLanguageObject() const { return language_; }
  void SetLanguageObject(TLanguage* language) { language_ = language; }
  // The language's index among the document's languages; -1 when none.
  int LanguageIndex() const;

  std::uint8_t GetAlignment() const override;
  std::uint8_t GetKind() const override { return gkTranslation; }
  WideString GetCaption() const override;
  bool IsReadOnly() const override;
  std::uint8_t GetCharset() const override;
  WideString GetFontName() const override;
  int GetFontSize() const override;
  TTranslation* GetTranslation(const TRow& row) const override;
  TField* GetField(const TGridRow& row) const override;
  TField* GetEditModel(const TGridRow& row) const override;
  const TLanguage* GetLanguage(const TGridRow& row) const override { (void)row; return language_; }
  WideString GetText(const TGridRow& row) const override;
  const TLanguage* GetFocusLanguage() const override;
  void SetText(const TGridRow& row, const WideString& text) override;
  void ClearCell(const TGridRow& row) override;
  void CellEntered(const TGridRow& row) override;
  void PaintBackground(const TGridRow& row, TCanvas& canvas) override;
  void PaintOverlay(const TGridRow& row, TCanvas& canvas, bool selected) override;
  void Hidden() override;
  void Entered() override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;
  void SetWidth(int width) override;
  void SetVisibleDirect(bool visible) override;

  // The long-text shade of a cell whose native is a pixels and translation
  // b pixels wide, with the threshold in percent: the colour, or clNone
  // when the translation is not long.
  static TColor LongTextShade(int a, int b, int threshold);
  // The status letter of a translation ("" for tsNotReady).
  static WideString StatusMark(TTranslationStatus status, int percent);

 private:
  TLanguage* language_;
};

class TTranslationCommentCol : public TTextCol {
  GS_GRID_COL(TTranslationCommentCol)
  std::uint8_t GetKind() const override { return gkTranslationComment; }
  WideString GetCaption() const override;
  bool IsReadOnly() const override { return false; }
  bool WordWrap() const override { return true; }
  WideString GetText(const TGridRow& row) const override;
  void SetText(const TGridRow& row, const WideString& text) override;
  void ClearCell(const TGridRow& row) override { SetText(row, WideString()); }
};

class TTranslationStatusCol : public TTextCol {
  GS_GRID_COL(TTranslationStatusCol)
  std::uint8_t GetKind() const override { return gkTranslationStatus; }
  WideString GetCaption() const override;
  WideString GetText(const TGridRow& row) const override;
  void CellEntered(const TGridRow& row) override;
  void KeyDown(const TGridRow& row, int key, int shift) override;
};

// The row settings a translator's package may not change.
class TRowSettingCol : public TTextCol {
 public:
  bool IsReadOnly() const override;
};

// A limit of the row typed as a number (text that is not one sets 0, no
// limit); an empty cell for 0.
class TRowLimitCol : public TRowSettingCol {
 public:
  WideString GetText(const TGridRow& row) const override;
  void SetText(const TGridRow& row, const WideString& text) override;
  void ClearCell(const TGridRow& row) override;

 protected:
  virtual int GetLimit(const TRow& row) const = 0;
  virtual void SetLimit(TRow& row, int value) const = 0;
};

class TMaxCharsCol : public TRowLimitCol {
  GS_GRID_COL(TMaxCharsCol)
  std::uint8_t GetKind() const override { return gkMaxChars; }
  WideString GetCaption() const override;

 protected:
  int GetLimit(const TRow& row) const override;
  void SetLimit(TRow& row, int value) const override;
};

class TMaxPixelsCol : public TRowLimitCol {
  GS_GRID_COL(TMaxPixelsCol)
  std::uint8_t GetKind() const override { return gkMaxPixels; }
  WideString GetCaption() const override;

 protected:
  int GetLimit(const TRow& row) const override;
  void SetLimit(TRow& row, int value) const override;
};

class TMessageStringCol : public TRowSettingCol {
  GS_GRID_COL(TMessageStringCol)
  std::uint8_t GetKind() const override { return gkMessageString; }
  WideString GetCaption() const override;
  WideString GetText(const TGridRow& row) const override;
  void SetText(const TGridRow& row, const WideString& text) override;
  void ClearCell(const TGridRow& row) override;
};

class TRowCommentCol : public TRowSettingCol {
  GS_GRID_COL(TRowCommentCol)
  std::uint8_t GetKind() const override { return gkRowComment; }
  WideString GetCaption() const override;
  bool WordWrap() const override { return true; }
  WideString GetText(const TGridRow& row) const override;
  void SetText(const TGridRow& row, const WideString& text) override;
  void ClearCell(const TGridRow& row) override { SetText(row, WideString()); }
};

class TRowStatusCol : public TRowSettingCol {
  GS_GRID_COL(TRowStatusCol)
  std::uint8_t GetKind() const override { return gkRowStatus; }
  WideString GetCaption() const override;
  WideString GetText(const TGridRow& row) const override;
  void KeyDown(const TGridRow& row, int key, int shift) override;
};

// The ordered list of fixed column classes.
struct TGridColClassInfo {
  const char* Name;
  std::unique_ptr<TGridCol> (*Create)();
};
using TGridColClass = const TGridColClassInfo*;

template <class T>
TGridColClass GridColClassOf() {
  static const TGridColClassInfo info{T::StaticClassName(),
                                      []() -> std::unique_ptr<TGridCol> { return std::make_unique<T>(); }};
  return &info;
}

class TGridColFactory {
 public:
  // "Grid column %s has allready been registered" for a class in the list.
  void Register(TGridColClass columnClass);
  int Count() const { return static_cast<int>(classes_.size()); }
  TGridColClass GetClass(int index) const { return classes_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<TGridColClass> classes_;
};

// The program's factory, holding the fourteen fixed classes in their order.
TGridColFactory& GridColFactory();

// The document's language object at an index, or nullptr: a document may
// answer for languages it holds no object for (a test double of one), and
// those get no translation column.
TLanguage* GridLanguageAt(const class TDocument* document, int index);
// Its index among the document's languages; -1 when none.
int GridLanguageIndex(const class TDocument* document, const TLanguage* language);

// The context path of a row relative to a node: the names of the nodes
// between them that contribute to paths, a dot, the row's local context.
// Nothing before the local context when the node is transient.
WideString GridContextPath(const TRow& row, const class TNode* node);

}  // namespace gs
