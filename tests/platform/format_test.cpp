#include "platform/format.h"

#include <gtest/gtest.h>

#include <clocale>

#include "platform/exception.h"

namespace gs {
namespace {

TEST(FormatTest, FormsTheMessagesUse) {
  struct Case {
    const char16_t* format;
    std::initializer_list<FormatArg> args;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"Target %s has allready been registered", {u"TFoo"}, u"Target TFoo has allready been registered"},
      {u"XML error in line %d\r%s", {12, u"bad"}, u"XML error in line 12\rbad"},
      {u"Locale (%0:d) based sorting of \"%1:s\" and \"%2:s\" failed", {1033, u"a", u"b"},
       u"Locale (1033) based sorting of \"a\" and \"b\" failed"},
      {u"%1:s-%0:s-%s", {u"a", u"b"}, u"b-a-b"},
      {u"#%.4x", {0x1a}, u"#001A"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"100%%", {}, u"100%"},
      {u"[%5d][%-5d][%.3d]", {42, 42, 7}, u"[   42][42   ][007]"},
      {u"%d", {-2147483647LL - 1}, u"-2147483648"},
      {u"%u", {4000000000u}, u"4000000000"},
      {u"%.2s|%3s", {u"abcdef", u"x"}, u"ab|  x"},
      {u"%*d", {4, 7}, u"   7"},
      {u"%.2f %f", {3.14159, 2.5}, u"3.14 2.50"},
      {u"%g %g %g", {1234.5, 0.1, 1e20}, u"1234.5 0.1 1E20"},
      {u"%e", {1234.5}, u"1.23450000000000E+003"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%s", {"utf-8 \xC3\xA9"}, u"utf-8 \u00E9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format, c.format + std::char_traits<char16_t>::length(c.format)).c_str());
    EXPECT_EQ(Format(c.format, c.args), c.expected);
  }
}

TEST(FormatTest, BadFormatsRaise) {
  EXPECT_THROW(Format(u"%d", {u"text"}), EConvertError);
  EXPECT_THROW(Format(u"%s", {3}), EConvertError);
  EXPECT_THROW(Format(u"%s %s", {u"one"}), EConvertError);
  EXPECT_THROW(Format(u"%", {}), EConvertError);
  EXPECT_THROW(Format(u"%q", {1}), EConvertError);
  try {
    Format(u"%d", {u"x"});
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Format '%d' invalid or incompatible with argument");
    EXPECT_STREQ(e.what(), "Format '%d' invalid or incompatible with argument");
  }
}

TEST(FormatTest, NumbersIgnoreTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  EXPECT_EQ(Format(u"%.1f", {0.5}), u"0.5");
  EXPECT_EQ(FloatToStr(0.25), u"0.25");
  double v = 0;
  EXPECT_TRUE(TryStrToFloat(u"1.5", v));
  EXPECT_EQ(v, 1.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatTest, FloatTextForms) {
  struct Case {
    double value;
    const char16_t* text;
  };
  const Case cases[] = {{0, u"0"}, {1, u"1"}, {-2.5, u"-2.5"}, {0.1, u"0.1"}, {1e20, u"1E20"},
                        {1.5e-7, u"1.5E-7"}, {0.0001, u"0.0001"}, {123456789012345.0, u"123456789012345"},
                        {1.0 / 3, u"0.333333333333333"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStr(c.value), c.text);
    double back = 0;
    EXPECT_TRUE(TryStrToFloat(c.text, back));
  }
  double v;
  EXPECT_FALSE(TryStrToFloat(u"1,5", v));
  EXPECT_FALSE(TryStrToFloat(u"", v));
  EXPECT_FALSE(TryStrToFloat(u"1.5x", v));
  long long n;
  EXPECT_TRUE(TryStrToInt(u"$FF", n));
  EXPECT_EQ(n, 255);
  EXPECT_TRUE(TryStrToInt(u"-12", n));
  EXPECT_EQ(n, -12);
  EXPECT_TRUE(TryStrToInt(u"0x10", n));
  EXPECT_EQ(n, 16);
  EXPECT_FALSE(TryStrToInt(u"12a", n));
  EXPECT_FALSE(TryStrToInt(u"99999999999999999999", n));
}

}  // namespace
}  // namespace gs
