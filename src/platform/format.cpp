#include "platform/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/platform_strings.h"
#include "platform/unicode.h"

namespace gs {

FormatArg::FormatArg(const char* v) : kind_(Kind::kText), text_(Utf8ToWide(v ? v : "")) {}
FormatArg::FormatArg(const std::string& v) : kind_(Kind::kText), text_(Utf8ToWide(v)) {}

long long FormatArg::AsInt() const {
  return kind_ == Kind::kUInt || kind_ == Kind::kPointer ? static_cast<long long>(u_) : i_;
}
unsigned long long FormatArg::AsUInt() const {
  return kind_ == Kind::kInt ? static_cast<unsigned long long>(i_) : u_;
}
double FormatArg::AsFloat() const {
  switch (kind_) {
    case Kind::kInt: return static_cast<double>(i_);
    case Kind::kUInt: return static_cast<double>(u_);
    default: return f_;
  }
}

namespace {

std::string Ascii(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '\x7f');
  return out;
}

WideString Widen(std::string_view s) { return WideString(s.begin(), s.end()); }

[[noreturn]] void Invalid(std::u16string_view format) {
  throw EConvertError(SFormatInvalid, {WideString(format)});
}

// Scientific text with `digits` significant digits: "d.ddd" and a decimal exponent.
void Scientific(double v, int digits, std::string& mantissa, int& exponent) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
  std::string s(buf, r.ptr);
  auto e = s.find('e');
  mantissa = s.substr(0, e);
  exponent = std::stoi(s.substr(e + 1));
}

std::string FixedText(double v, int precision) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

// "1.5E+003" style: the exponent has a sign and at least three digits.
std::string ExpText(double v, int precision) {
  std::string mantissa;
  int exponent;
  Scientific(v, precision, mantissa, exponent);
  std::string e = std::to_string(std::abs(exponent));
  while (e.size() < 3) e.insert(e.begin(), '0');
  return mantissa + "E" + (exponent < 0 ? "-" : "+") + e;
}

// General form: the shorter of fixed and scientific, no trailing zeros,
// exponent without padding ("1E20", "1.5E-7").
std::string GeneralText(double v, int precision) {
  if (v == 0) return "0";
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  std::string mantissa;
  int exponent;
  Scientific(v, precision, mantissa, exponent);
  bool negative = mantissa[0] == '-';
  std::string digits;
  for (char c : mantissa)
    if (c >= '0' && c <= '9') digits.push_back(c);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  if (exponent >= precision || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    out += "0." + std::string(-exponent - 1, '0') + digits;
  } else {
    if (static_cast<int>(digits.size()) <= exponent + 1) {
      out += digits + std::string(exponent + 1 - digits.size(), '0');
    } else {
      out += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
  }
  return out;
}

std::string Thousands(const std::string& fixed) {
  size_t start = fixed[0] == '-' ? 1 : 0;
  size_t dot = fixed.find('.');
  if (dot == std::string::npos) dot = fixed.size();
  std::string intPart = fixed.substr(start, dot - start);
  std::string grouped;
  for (size_t i = 0; i < intPart.size(); ++i) {
    if (i > 0 && (intPart.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(intPart[i]);
  }
  return fixed.substr(0, start) + grouped + fixed.substr(dot);
}

std::string HexText(unsigned long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::string s(buf, r.ptr);
  return AsciiUpperCase(s);
}

}  // namespace

WideString Format(std::u16string_view format, std::initializer_list<FormatArg> args) {
  std::vector<const FormatArg*> list;
  for (const auto& a : args) list.push_back(&a);
  WideString out;
  out.reserve(format.size() + 16);
  size_t next = 0;
  size_t i = 0;
  auto argAt = [&](size_t index) -> const FormatArg& {
    if (index >= list.size()) Invalid(format);
    return *list[index];
  };
  auto readNumber = [&](int& value) -> bool {
    if (i < format.size() && format[i] == u'*') {
      const FormatArg& a = argAt(next++);
      if (a.kind() != FormatArg::Kind::kInt && a.kind() != FormatArg::Kind::kUInt) Invalid(format);
      value = static_cast<int>(a.AsInt());
      ++i;
      return true;
    }
    bool any = false;
    value = 0;
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
      value = value * 10 + (format[i] - u'0');
      if (value > 100000) Invalid(format);
      any = true;
      ++i;
    }
    return any;
  };
  while (i < format.size()) {
    char16_t c = format[i++];
    if (c != u'%') {
      out.push_back(c);
      continue;
    }
    if (i >= format.size()) Invalid(format);
    if (format[i] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    // Optional index "n:".
    size_t save = i;
    int number = 0;
    if (i < format.size() && format[i] != u'*' && readNumber(number) && i < format.size() &&
        format[i] == u':') {
      next = static_cast<size_t>(number);
      ++i;
    } else {
      i = save;
    }
    bool left = false;
    if (i < format.size() && format[i] == u'-') {
      left = true;
      ++i;
    }
    int width = 0;
    readNumber(width);
    if (width < 0) {
      left = true;
      width = -width;
    }
    int precision = -1;
    if (i < format.size() && format[i] == u'.') {
      ++i;
      if (!readNumber(precision)) precision = 0;
    }
    if (i >= format.size()) Invalid(format);
    char16_t type = format[i++];
    const FormatArg& a = argAt(next++);
    using K = FormatArg::Kind;
    bool integral = a.kind() == K::kInt || a.kind() == K::kUInt;
    WideString piece;
    switch (type) {
      case u'd': case u'D': case u'u': case u'U': {
        if (!integral) Invalid(format);
        bool negative = false;
        unsigned long long mag;
        if ((type == u'd' || type == u'D') && a.kind() == K::kInt && a.AsInt() < 0) {
          negative = true;
          mag = 0ull - static_cast<unsigned long long>(a.AsInt());
        } else if (type == u'u' || type == u'U') {
          mag = a.kind() == K::kInt ? static_cast<unsigned long long>(static_cast<unsigned>(a.AsInt()))
                                    : a.AsUInt();
          if (a.kind() == K::kInt && a.AsInt() >= 0) mag = static_cast<unsigned long long>(a.AsInt());
        } else {
          mag = a.AsUInt();
        }
        std::string digits = std::to_string(mag);
        if (precision > 0 && static_cast<int>(digits.size()) < precision)
          digits.insert(0, precision - digits.size(), '0');
        piece = Widen((negative ? "-" : "") + digits);
        break;
      }
      case u'x': case u'X': {
        if (!integral) Invalid(format);
        unsigned long long v = a.AsUInt();
        if (a.kind() == K::kInt && a.AsInt() < 0 && a.AsInt() >= INT32_MIN)
          v = static_cast<unsigned>(static_cast<int>(a.AsInt()));
        std::string digits = HexText(v);
        if (precision > 0 && static_cast<int>(digits.size()) < precision)
          digits.insert(0, precision - digits.size(), '0');
        piece = Widen(digits);
        break;
      }
      case u'p': case u'P': {
        if (a.kind() != K::kPointer && !integral) Invalid(format);
        std::string digits = HexText(a.AsUInt());
        if (digits.size() < sizeof(void*) * 2) digits.insert(0, sizeof(void*) * 2 - digits.size(), '0');
        piece = Widen(digits);
        break;
      }
      case u'e': case u'E': case u'f': case u'F': case u'g': case u'G':
      case u'n': case u'N': case u'm': case u'M': {
        if (!integral && a.kind() != K::kFloat) Invalid(format);
        double v = a.AsFloat();
        char t = static_cast<char>(type | 0x20);
        std::string s;
        if (t == 'e') s = ExpText(v, precision < 0 ? 15 : std::clamp(precision, 1, 18));
        else if (t == 'f') s = FixedText(v, precision < 0 ? 2 : std::min(precision, 18));
        else if (t == 'g') s = GeneralText(v, precision < 0 ? 15 : std::clamp(precision, 1, 18));
        else s = Thousands(FixedText(v, precision < 0 ? 2 : std::min(precision, 18)));
        piece = Widen(s);
        break;
      }
      case u's': case u'S': {
        if (a.kind() != K::kText) Invalid(format);
        piece = a.AsText();
        if (precision >= 0 && static_cast<size_t>(precision) < piece.size()) piece.resize(precision);
        break;
      }
      default:
        Invalid(format);
    }
    if (static_cast<int>(piece.size()) < width) {
      WideString pad(width - piece.size(), u' ');
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
  }
  return out;
}

WideString Format(const ResourceString& format, std::initializer_list<FormatArg> args) {
  return Format(LoadResString(format), args);
}

std::string FormatUtf8(std::string_view format, std::initializer_list<FormatArg> args) {
  return WideToUtf8(Format(Utf8ToWide(format), args));
}

WideString FloatToStr(double value) { return Widen(GeneralText(value, 15)); }

bool TryStrToFloat(std::u16string_view text, double& value) {
  std::string s = Ascii(text);
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  if (b < e && s[b] == '+') ++b;
  if (b >= e) return false;
  auto r = std::from_chars(s.data() + b, s.data() + e, value);
  return r.ec == std::errc() && r.ptr == s.data() + e;
}

bool TryStrToInt(std::u16string_view text, long long& value) {
  std::string s = Ascii(text);
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  bool negative = false;
  if (b < e && (s[b] == '-' || s[b] == '+')) negative = s[b++] == '-';
  int base = 10;
  if (b < e && s[b] == '$') {
    base = 16;
    ++b;
  } else if (e - b > 2 && s[b] == '0' && (s[b + 1] == 'x' || s[b + 1] == 'X')) {
    base = 16;
    b += 2;
  }
  if (b >= e) return false;
  unsigned long long mag = 0;
  auto r = std::from_chars(s.data() + b, s.data() + e, mag, base);
  if (r.ec != std::errc() || r.ptr != s.data() + e) return false;
  if (base == 10) {
    if (negative ? mag > 9223372036854775808ull : mag > 9223372036854775807ull) return false;
    value = negative ? static_cast<long long>(0ull - mag) : static_cast<long long>(mag);
  } else {
    value = static_cast<long long>(mag);  // hex texts may carry the sign bit
    if (negative) value = -value;
  }
  return true;
}

}  // namespace gs
