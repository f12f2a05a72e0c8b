// One formatter for every message of the system, in the "%s %d" forms the
// string tables use:  % [index ":"] ["-"] [width] ["." precision] type
// with the types d u x (X) e f g n m p s and "%%". Width and precision may be
// "*" (taken from the arguments). Numbers always use '.' as the decimal
// separator, whatever the locale.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/resource_string.h"
#include "platform/text_types.h"

namespace gs {

class FormatArg {
 public:
  enum class Kind { kInt, kUInt, kFloat, kText, kPointer };

  FormatArg(int v) : kind_(Kind::kInt), i_(v) {}
  FormatArg(long v) : kind_(Kind::kInt), i_(v) {}
  FormatArg(long long v) : kind_(Kind::kInt), i_(v) {}
  FormatArg(unsigned v) : kind_(Kind::kUInt), u_(v) {}
  FormatArg(unsigned long v) : kind_(Kind::kUInt), u_(v) {}
  FormatArg(unsigned long long v) : kind_(Kind::kUInt), u_(v) {}
  FormatArg(double v) : kind_(Kind::kFloat), f_(v) {}
  FormatArg(const char16_t* v) : kind_(Kind::kText), text_(v ? v : u"") {}
  FormatArg(const WideString& v) : kind_(Kind::kText), text_(v) {}
  FormatArg(std::u16string_view v) : kind_(Kind::kText), text_(v) {}
  // 8-bit arguments are taken as UTF-8 (file names, debug texts).
  FormatArg(const char* v);
  FormatArg(const std::string& v);
  FormatArg(const void* v) : kind_(Kind::kPointer), u_(reinterpret_cast<std::uintptr_t>(v)) {}

  Kind kind() const { return kind_; }
  long long AsInt() const;
  unsigned long long AsUInt() const;
  double AsFloat() const;
  const WideString& AsText() const { return text_; }

 private:
  Kind kind_;
  long long i_ = 0;
  unsigned long long u_ = 0;
  double f_ = 0;
  WideString text_;
};

// Raises gs::Exception ("Format '%s' invalid or incompatible with argument")
// when the format and the arguments do not fit.
WideString Format(std::u16string_view format, std::initializer_list<FormatArg> args);
WideString Format(const ResourceString& format, std::initializer_list<FormatArg> args);
// The same, for UTF-8 formats and results (debug-log texts).
std::string FormatUtf8(std::string_view format, std::initializer_list<FormatArg> args);

// Locale-independent number texts: '.' is always the decimal separator.
// FloatToStr gives the shortest text that reads back to the same value.
WideString FloatToStr(double value);
// Parses a number with '.' as decimal separator; false when the whole text
// is not a number.
bool TryStrToFloat(std::u16string_view text, double& value);
bool TryStrToInt(std::u16string_view text, long long& value);  // decimal or $hex / 0x hex

}  // namespace gs
