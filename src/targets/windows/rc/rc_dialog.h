// DIALOG and DIALOGEX statements of a resource script, read into the same
// dialog model as a binary's dialog templates: position, size, caption,
// font, styles and one control per control statement. A build writes the
// built language's coordinates, caption, font and control texts into the
// statement's tokens. Style expressions are evaluated with a table of the
// Windows style names so that every control is modelled as its kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "targets/windows/rc/rc_target.h"
#include "targets/windows/resources/win_form.h"

namespace gs {

// The value of a style name as the Windows headers define it; false for a
// name the table does not hold (exact, case-sensitive).
bool FindRcStyle(std::string_view name, std::uint32_t& value);
// The number of style names in the table.
int RcStyleCount();

// One control statement of the table: its name, whether it has a text
// operand and the default style of its controls.
struct TRcStatementData {
  const char* Name;
  bool HasText;
  std::uint32_t DefaultStyle;
};
// The entry of a control statement; nil for any other word.
const TRcStatementData* FindRcStatement(std::string_view name);

// What is read of one control statement.
struct TRcControlData {
  AnsiString Statement;
  TRcTag* Text = nullptr;
  AnsiString Identifier;
  AnsiString ClassName;
  TRcTag* X = nullptr;
  TRcTag* Y = nullptr;
  TRcTag* Width = nullptr;
  TRcTag* Height = nullptr;
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
};

class TWinRcDialogNode : public TWinRcNode {
  GS_OBJECT(TWinRcDialogNode)
 public:
  TWinRcDialogNode();
  ~TWinRcDialogNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  bool CanRevertBounds() const override { return true; }
  void ReadStatement(TRcStream& stream) override;
  TWinForm& Form() const { return *form_; }

 private:
  void ReadFont(TRcStream& stream);
  void ReadControl(TRcStream& stream, int index, const TRcStatementData& entry);
  std::unique_ptr<TWinForm> form_;
};

// A style expression from the stream's current place: terms joined by
// "|", "NOT term" clearing bits; the token after the last term is not
// consumed.
std::uint32_t ReadRcStyle(TRcStream& stream, std::uint32_t start);
// One term: "0x" hexadecimal (a trailing L dropped), a number, or a style
// name (an unknown name warns and counts 0).
std::uint32_t RcStyleValue(const AnsiString& term);

}  // namespace gs
