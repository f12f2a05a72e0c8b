// The pseudo-translation settings of a project language and the
// transformation itself: texts become longer, take the target script's
// letters or are covered, so that a localized build can be checked before
// real translations exist. Placeholders of message strings stay untouched.
#pragma once

#include <cstdint>

#include "foundation/code_pages.h"
#include "foundation/format_items.h"
#include "foundation/xml_document.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

enum TGsTestType : std::uint8_t { ttNone, ttCover, ttMinimum, ttPseudo };
extern const TGsTypeInfo TestTypeType;

// Option flags, bits 0..4.
enum TGsTestOption : std::uint8_t { toExpand, toEnclose, toAlternateCase, toUpperCase, toDiacritic };
using TGsTestOptions = TGsSet<TGsTestOption>;
constexpr TGsTestOptions kDefaultTestOptions{toEnclose, toDiacritic};

// Written as the empty element "test" of its project language.
class TGsTest : public TGsXmlObject {
  GS_OBJECT(TGsTest)
 public:
  TGsTest();
  explicit TGsTest(TGsTestType type);  // CreateWithType

  TGsTestType Type = ttNone;
  WideChar ReplaceChar = u'.';
  WideString ReductionText;
  TGsTestOptions Options = kDefaultTestOptions;
  int Percent1To5 = 200;
  int Percent6To10 = 100;
  int Percent11To20 = 70;
  int Percent21To30 = 50;
  int Percent31To50 = 30;
  int PercentOver50 = 20;
  AnsiChar ExpandChar = '_';
  AnsiChar LastChar = 'X';
  bool DoubleByte = false;

  void SetDefaults() override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  // The pseudo translation of Text for a language written in Script. With a
  // placeholder list every character inside a placeholder is kept.
  void Apply(const WideString& text, TGsScriptIndex script, WideString& result,
             const TGsFormatItems* items = nullptr) const;
  WideString Apply(const WideString& text, TGsScriptIndex script) const {
    WideString result;
    Apply(text, script, result);
    return result;
  }

  // Takes a pseudo translation made by these settings off again. Only the
  // reversible forms can be undone: no test, or the pseudo form without the
  // case options, in the alphabetic scripts (Latin, Greek, Cyrillic, others)
  // and in the East Asian ones with double-byte letters. False when the
  // settings are not reversible or Text was not made by them.
  bool Remove(const WideString& text, TGsScriptIndex script, WideString& original) const;
  bool IsReversible(TGsScriptIndex script) const;

  // The percentage of the expansion for a text of Length characters.
  int ExpandPercent(int length) const;

  WideString GetTagName() const override { return u"test"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override { ReadFromAttributes(tag.Attributes); }
  void ReadFromAttributes(const TGsXmlAttributes& attributes);
};

// The "Pseudo Translation" settings dialog, as the model asks for it: shown
// with the language's script and settings preset; true on OK with the
// edited settings in Test. The user interface registers its dialog at
// start-up; without one the request is refused (false).
class ITestSettingsDialog {
 public:
  virtual ~ITestSettingsDialog() = default;
  virtual bool Execute(TGsTest& test, TGsScriptIndex script) = 0;
};
void RegisterTestSettingsDialog(ITestSettingsDialog* dialog);  // nullptr removes it
bool ExecuteTestSettingsDialog(TGsTest& test, TGsScriptIndex script);

// A dialog that answers from a script: the settings to give back on OK, or
// a cancel; it records what it was shown.
class TScriptedTestSettingsDialog : public ITestSettingsDialog {
 public:
  bool Accept = true;
  TGsTest Answer;
  int Shown = 0;
  TGsTest LastShown;
  TGsScriptIndex LastScript = 0;
  bool Execute(TGsTest& test, TGsScriptIndex script) override;
};

}  // namespace gs
