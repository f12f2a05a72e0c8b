// The languages of a project: a culture with its own country, localized and
// native names, Windows id overrides, a code page, an input-method mode, a
// display font and the pseudo-translation settings; the owned list of them
// with the matching rules of the project and its dialogs; and the filling of
// a language chooser from the system languages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/locales.h"
#include "foundation/pseudo_translation.h"
#include "platform/text_types.h"

namespace gs {

// The input-method mode of a language's editors, in the order of the VCL's
// TImeMode (scoped: the localized-control modes of statuses.h use some of
// the same names).
enum class TImeMode : std::uint8_t {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};

// The display font of a project language: what the language needs of the
// purpose fonts (name, size, and the script the font is for), as a value.
struct TGsLanguageFont {
  AnsiString Name;
  double Size = 0;
  TGsScriptIndex Script = 0;

  bool IsDefault() const { return Name.empty() && Size == 0; }
  bool operator==(const TGsLanguageFont&) const = default;
};

class TGsProjectLanguage : public TGsLanguage {
  GS_OBJECT(TGsProjectLanguage)
 public:
  TGsProjectLanguage();
  static std::unique_ptr<TGsProjectLanguage> CreateFromCode(const AnsiString& code);
  static std::unique_ptr<TGsProjectLanguage> CreateFromParts(const AnsiString& language, TGsScriptIndex script,
                                                             const AnsiString& country);

  bool Included = true;  // not copied by Assign
  AnsiString Country;
  WideString LocalizedName;
  WideString NativeName;
  TImeMode ImeMode = TImeMode::imDisable;
  TGsLanguageFont Font;
  TGsTest Test;
  int PrimaryOverride = 0;
  int SubOverride = 0;
  std::uint32_t CodePage = 0;
  AnsiString LocalizedVariantName;
  WideString NativeVariantName;

  void SetLanguageCode(const AnsiString& value) override;
  AnsiString GetCountryCode() const override { return Country; }
  void SetCountryCode(const AnsiString& value) override;
  void SetScript(TGsScriptIndex value) override;
  int GetPrimaryLanguageId() const override;
  void SetPrimaryLanguageId(int id) override;
  int GetSubLanguageId() const override;
  void SetSubLanguageId(int id) override;
  std::uint32_t GetCodePage() const override { return CodePage; }
  void SetCodePage(std::uint32_t codePage) override { CodePage = codePage; }
  std::uint32_t GetLcid() const override;
  std::uint32_t GetLocaleId() const override;
  void CompleteDefaults() override;
  WideString GetDisplayName(bool native) const override { (void)native; return LocalizedName; }

  void AssignFromSystemLanguage(const TGsSystemLanguage& language);
  std::unique_ptr<TGsProjectLanguage> CloneLanguage() const;
  void Clear();
  void SetTest(const TGsTest& test) { Test.Assign(test); }

  bool IsNative() const { return Language.empty(); }
  WideString GetLanguageName() const;
  // The code with the default country of zh, az and uz filled in.
  AnsiString GetFullLocaleCode() const;
  void SetLcid(std::uint32_t lcid);
  bool HasDefaultFont() const { return Font.IsDefault(); }
  std::uint8_t GetRightToLeftFlag() const;
  bool IsRightToLeft() const { return GetRightToLeftFlag() == 1; }
  bool UsesRightToLeftReading() const { return GetRightToLeftFlag() == 1; }
  void UpdateNames(bool onlyEmpty);
  TImeMode DefaultImeMode() const;
  void SyncFontScript() { Font.Script = Script; }

  WideString GetDefaultLocalizedName() const;
  WideString GetDefaultNativeName() const;
  AnsiString GetDefaultLocalizedVariantName() const;
  WideString GetDefaultNativeVariantName() const;
  std::uint32_t GetDefaultCodePage() const;

  TGsXmlTagKind GetTagKind() const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  int Compare(const TGsObject& other) const override;
  void SetDefaults() override;
};

bool IsNeutralLanguage(const TGsProjectLanguage& language);

class TGsProjectLanguages : public TGsItems {
  GS_OBJECT(TGsProjectLanguages)
 public:
  TGsProjectLanguage* GetLanguage(int index) const { return ItemAs<TGsProjectLanguage>(index); }
  TGsProjectLanguage* AddCode(const AnsiString& code);
  TGsProjectLanguage* AddCopy(const TGsProjectLanguage& language, bool reuse);
  // Appends Language unless one with the same full code is listed; then
  // Language is freed and the listed one returned.
  TGsProjectLanguage* AddOwned(std::unique_ptr<TGsProjectLanguage> language);
  int IndexOfCulture(const TGsCulture& culture, bool exactOnly) const;
  int IndexOfCode(const AnsiString& code, bool exactOnly) const;
  bool AcceptsLanguage(const TGsCulture& language) const;
};

// What a language chooser needs of its list control: items with a caption
// and a text value.
class IGsValueList {
 public:
  virtual ~IGsValueList() = default;
  virtual void Clear() = 0;
  virtual int Count() const = 0;
  virtual void Insert(int index, const AnsiString& caption, const AnsiString& value) = 0;  // -1 appends
  virtual int IndexOfValue(const AnsiString& value) const = 0;
  virtual bool Sorted() const = 0;
  virtual void SetSorted(bool sorted) = 0;
};

// A plain list that keeps its items sorted by caption while Sorted is set.
class TGsValueList : public IGsValueList {
 public:
  struct Item {
    AnsiString Caption;
    AnsiString Value;
  };
  std::vector<Item> Items;
  bool IsSorted = false;

  void Clear() override { Items.clear(); }
  int Count() const override { return static_cast<int>(Items.size()); }
  void Insert(int index, const AnsiString& caption, const AnsiString& value) override;
  int IndexOfValue(const AnsiString& value) const override;
  bool Sorted() const override { return IsSorted; }
  void SetSorted(bool sorted) override;
};

// Fills a chooser with the system languages and their locales, leaving out
// the codes of Languages (may be nullptr).
void FillLanguageComboBox(IGsValueList& box, const AnsiString& firstItemText, const TGsProjectLanguages* languages,
                          const TGsSystemLanguages& systemLanguages = SystemLanguages());

}  // namespace gs
