// The in-place editor of the translation grid: a Unicode edit laid over the
// current cell while a cell is edited. It filters typed characters by the
// row's data type and hands the keys that leave the cell back to the grid.
#pragma once

#include "uikit/wide_edit.h"

namespace gs {

class TGrid;

enum TCellNumericMode : std::uint8_t { nmDecimal, nmInteger, nmText };

class TCellEdit : public TWideEdit {
 public:
  explicit TCellEdit(TGrid& grid, QWidget* parent);
  TGrid& Grid() const { return grid_; }
  TCellNumericMode NumericMode = nmText;
  // Whether a typed character passes the numeric filter.
  static bool AcceptsChar(TCellNumericMode mode, char16_t c, char16_t decimalSeparator);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Ends the edit and gives the key to the grid.
  void Exit(QKeyEvent* event);
  TGrid& grid_;
};

}  // namespace gs
