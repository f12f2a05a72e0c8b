// Languages and locales as objects: TGsCulture is the identity of a language
// or locale (language code, country, variant, script) with what follows from
// it (locale code, Windows ids, code page, charset, names, conversion of
// text); TGsLanguage has no country, TGsLocale has one. The system languages
// and their locales (TGsSystemLanguage, TGsSystemLocale) are kept in the
// languages file (.gsl) and completed from the locales the platform knows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/language_tables.h"
#include "foundation/objects.h"
#include "foundation/parser.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

class TGsCulture : public TGsXmlObject {
 public:
  using TNotifyEvent = std::function<void(TGsCulture* sender)>;

  TGsCulture() = default;

  TNotifyEvent OnChange;

  // The codes. A setter stores a changed value and drops the cached table row.
  virtual AnsiString GetLanguageCode() const = 0;
  virtual void SetLanguageCode(const AnsiString& value) = 0;
  virtual AnsiString GetCountryCode() const = 0;
  virtual void SetCountryCode(const AnsiString& value) = 0;
  virtual AnsiString GetVariant() const = 0;
  virtual void SetVariant(const AnsiString& value) = 0;
  virtual TGsScriptIndex GetScript() const = 0;
  virtual void SetScript(TGsScriptIndex value) = 0;
  virtual TGsScriptIndex GetDefaultScript() const;

  virtual int GetPrimaryLanguageId() const;
  virtual void SetPrimaryLanguageId(int id);
  int GetTablePrimaryId() const;
  virtual int GetSubLanguageId() const;
  virtual void SetSubLanguageId(int id);
  int GetTableSubId() const;
  virtual AnsiString GetWinCode() const = 0;
  virtual void SetWinCode(const AnsiString& value) = 0;
  virtual AnsiString GetDefaultWinCode() const;
  // The Windows language id.
  virtual std::uint32_t GetLcid() const;
  // The Windows locale id (sort id 0).
  virtual std::uint32_t GetLocaleId() const;
  virtual std::uint32_t GetCodePage() const;
  virtual void SetCodePage(std::uint32_t codePage);
  std::uint8_t GetCharset() const;
  // Fills what is still empty from the tables and the platform.
  virtual void CompleteDefaults();
  virtual WideString GetDisplayName(bool native) const = 0;

  void SetCode(const AnsiString& code);
  WideString ToWide(const AnsiString& text) const;
  AnsiString ToAnsi(const WideString& text) const;

  // No country here, one in Other, same language code and script.
  bool IsNeutralOf(const TGsCulture& other) const;

  void BeginUpdate() { ++updating_; }
  void EndUpdate();
  bool Updating() const { return updating_ > 0; }

  // The table row of the culture's codes, kept until ResetCache.
  const TGsLocaleData* GetLocaleData() const;
  void ResetCache() const { cacheValid_ = false; }
  // Defaults of the platforms' language ids, from the table row.
  std::uint8_t GetDefaultSymbianLanguage() const;
  AnsiString GetDefaultSymbianInstall() const;
  std::uint8_t GetDefaultPalmLanguage() const;
  AnsiString GetDefaultOracleLanguage() const;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  int Compare(const TGsObject& other) const override;
  void SetDefaults() override;

 protected:
  TGsCulture(const TGsCulture&) = default;
  virtual void LanguageChanged();
  void DoChange();

 private:
  int updating_ = 0;
  mutable const TGsLocaleData* cachedRow_ = nullptr;
  mutable bool cacheValid_ = false;
};

AnsiString GetCultureCode(const TGsCulture& culture);
AnsiString GetCultureBaseCode(const TGsCulture& culture);
AnsiString GetCultureCodeWith(const TGsCulture& culture, const AnsiString& separator);

// "Name (Qualifier)" split; without "(" the whole text and ''.
void SplitNameAndQualifier(const AnsiString& text, AnsiString& name, AnsiString& qualifier);

// --- locales -------------------------------------------------------------------

class TGsLocale : public TGsCulture {
 public:
  explicit TGsLocale(const AnsiString& country = AnsiString()) : Country(country) {}

  AnsiString Country;
  int SubLanguage = 0;  // 0: not set
  AnsiString WinCode;
  WideString LocalizedName;
  WideString NativeName;

  AnsiString GetCountryCode() const override { return Country; }
  void SetCountryCode(const AnsiString& value) override;
  int GetSubLanguageId() const override { return SubLanguage; }
  void SetSubLanguageId(int id) override;
  AnsiString GetWinCode() const override { return WinCode; }
  void SetWinCode(const AnsiString& value) override { WinCode = value; }
  WideString GetDisplayName(bool native) const override;

  virtual bool WritesLanguage() const { return true; }
  virtual WideString GetLanguageLocalizedName() const = 0;
  virtual WideString GetLanguageNativeName() const = 0;
  virtual WideString GetLanguageVariantName() const = 0;
  WideString GetDefaultLocalizedName() const;
  WideString GetDefaultNativeName() const;
  bool SameCountry(const TGsLocale& other) const { return Country == other.Country; }
  bool HasCountry(const AnsiString& text) const { return Country == text; }

  WideString GetTagName() const override { return u"locale"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;

 protected:
  TGsLocale(const TGsLocale&) = default;
  virtual void ReadPlatformAttributes(const TGsXmlAttributes& attributes) { (void)attributes; }
};

class TGsSystemLanguage;

class TGsSystemLocale : public TGsLocale {
  GS_OBJECT(TGsSystemLocale)
 public:
  TGsSystemLocale() = default;
  explicit TGsSystemLocale(TGsSystemLanguage* owner, const AnsiString& country = AnsiString())
      : TGsLocale(country), Owner(owner) {}

  TGsSystemLanguage* Owner = nullptr;  // not owned
  std::uint8_t SymbianLanguage = 0;
  AnsiString SymbianInstall;
  std::uint8_t PalmLanguage = 0;
  AnsiString OracleLanguage;
  // Whether the user left the locale on; stored only when off.
  bool Enabled = true;

  // Language code, variant, script and primary id are the owner's.
  AnsiString GetLanguageCode() const override;
  void SetLanguageCode(const AnsiString& value) override;
  AnsiString GetVariant() const override;
  void SetVariant(const AnsiString& value) override;
  TGsScriptIndex GetScript() const override;
  void SetScript(TGsScriptIndex value) override;
  int GetPrimaryLanguageId() const override;
  void SetPrimaryLanguageId(int id) override;
  void CompleteDefaults() override;

  bool WritesLanguage() const override { return false; }
  WideString GetLanguageLocalizedName() const override;
  WideString GetLanguageNativeName() const override;
  WideString GetLanguageVariantName() const override;


  bool LoadFromWindows(std::uint32_t lcid);
  // Primary id, sub-language, a skipped number and four fields, the fourth
  // being the native name in the locale's code page.
  void ReadFromLine(TGsAnsiParser& tokenizer);

  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

 protected:
  void ReadPlatformAttributes(const TGsXmlAttributes& attributes) override;
};

std::unique_ptr<TGsSystemLocale> CloneSystemLocale(const TGsSystemLocale& locale);

class TGsSystemLocales : public TGsItems {
  GS_OBJECT(TGsSystemLocales)
 public:
  TGsSystemLocale* GetLocale(int index) const { return ItemAs<TGsSystemLocale>(index); }
  // The index of the locale with that country code; -1 when none.
  int IndexOf(const TGsSystemLocale& locale) const;
  // Appends (the list then owns it) unless a locale of that country is present.
  TGsSystemLocale* Add(std::unique_ptr<TGsSystemLocale> locale);
};

// --- languages ------------------------------------------------------------------

class TGsLanguage : public TGsCulture {
 public:
  explicit TGsLanguage(const AnsiString& code = AnsiString());

  AnsiString Language;
  TGsScriptIndex Script = 0;
  AnsiString Variant;
  AnsiString WinCode;

  AnsiString GetLanguageCode() const override { return Language; }
  void SetLanguageCode(const AnsiString& value) override;
  AnsiString GetCountryCode() const override { return ""; }
  void SetCountryCode(const AnsiString&) override {}
  AnsiString GetVariant() const override { return Variant; }
  void SetVariant(const AnsiString& value) override;
  TGsScriptIndex GetScript() const override { return Script; }
  void SetScript(TGsScriptIndex value) override;
  AnsiString GetWinCode() const override { return WinCode; }
  void SetWinCode(const AnsiString& value) override { WinCode = value; }
  AnsiString GetDefaultWinCode() const override;
  WideString GetDisplayName(bool native) const override;

  void Clear();
  // 2: the same full locale code; 1: the same language code and script.
  int MatchLevel(const TGsCulture& other) const;

  WideString GetTagName() const override { return u"language"; }
  TGsXmlTagKind GetTagKind() const override { return xkBlock; }

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;

 protected:
  TGsLanguage(const TGsLanguage&) = default;
};

class TGsSystemLanguage : public TGsLanguage {
  GS_OBJECT(TGsSystemLanguage)
 public:
  TGsSystemLanguage();
  TGsSystemLanguage(const TGsSystemLanguage&) = delete;
  TGsSystemLanguage& operator=(const TGsSystemLanguage&) = delete;

  int PrimaryLanguage = 0;
  std::uint32_t CodePage = 0;
  std::uint8_t SymbianLanguage = slOther;  // slOther: not set
  AnsiString SymbianInstall;
  std::uint8_t PalmLanguage = 0;
  AnsiString OracleLanguage;
  AnsiString LocalizedName;
  AnsiString LocalizedVariantName;
  WideString NativeName;
  WideString NativeVariantName;
  // Whether the user left the language on; stored only when off.
  bool Enabled = true;
  TGsSystemLocales Locales;

  TGsScriptIndex GetDefaultScript() const override;
  int GetPrimaryLanguageId() const override { return PrimaryLanguage; }
  void SetPrimaryLanguageId(int id) override { PrimaryLanguage = id; }
  std::uint32_t GetLcid() const override;
  std::uint32_t GetCodePage() const override { return CodePage; }
  void SetCodePage(std::uint32_t codePage) override { CodePage = codePage; }
  void CompleteDefaults() override;
  WideString GetDisplayName(bool native) const override;

  std::uint32_t GetDefaultCodePage() const;
  AnsiString GetDefaultLocalizedName() const;
  AnsiString GetDefaultLocalizedVariantName() const;
  WideString GetDefaultNativeName() const;
  WideString GetDefaultNativeVariantName() const;

  bool LoadFromWindows(std::uint32_t lcid);
  // A copy owned by this language, or nullptr when it has that country.
  TGsSystemLocale* AddLocale(const TGsSystemLocale& locale);
  // Language code, script and variant equal.
  bool MatchesCulture(const TGsCulture& culture) const;
  std::unique_ptr<TGsSystemLanguage> CloneLanguage() const;
  // The fields without the locales.
  std::unique_ptr<TGsSystemLanguage> CopyOf() const;
  void AssignFields(const TGsSystemLanguage& source);

  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
};

class TGsSystemLanguages : public TGsItems {
  GS_OBJECT(TGsSystemLanguages)
 public:
  TGsSystemLanguages();

  bool MergeOnLoad = false;
  AnsiString Version;
  std::string FileName;  // the languages file, read and written
  // A copy shipped with the program, read when FileName does not exist yet.
  std::string FallbackFileName;

  // The files of a program: <config folder>/<name>.gsl, falling back to the
  // one in the program folder.
  void UseProgramFiles(const std::string& programName);

  TGsSystemLanguage* GetLanguage(int index) const { return ItemAs<TGsSystemLanguage>(index); }
  int IndexOf(const TGsSystemLanguage& language) const;
  int IndexOf(const AnsiString& languageCode, TGsScriptIndex script, const AnsiString& variant) const;
  TGsSystemLanguage* Find(const AnsiString& languageCode, TGsScriptIndex script,
                          const AnsiString& variant) const;
  // Appends a copy unless an equal entry (code, script, variant) exists; the
  // caller keeps its object. The entry in the list is returned either way.
  TGsSystemLanguage* Add(const TGsSystemLanguage& language);
  void Sort() override;
  void MergeSystemLocales(int& added, int& updated, bool replaceExisting);
  void Load();
  void Save() const;
  // The file's bytes as Save writes them.
  std::string SaveToString() const;
};

// The languages the system knows; filled by Load at start-up.
TGsSystemLanguages& SystemLanguages();

}  // namespace gs
