// Import: the settings of the `import` section (how imported entries are
// matched to rows and when they replace translations), the import languages
// that tie project languages to the columns of a source, and the entries read
// from a source.
//
// Translation and row statuses are held as their ordinals (tsNotReady 0 ..
// tsReady 5; rsNew 0 .. rsChanged 3).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/objects.h"
#include "project/options/options_platform.h"

namespace gs {

// The translation-status type as files name its values ("tsReady").
const TGsTypeInfo& TranslationStatusTypeInfo();

class TImportTranslation {
 public:
  WideString Text;
  WideString Comment;
  int Status = 0;  // tsNotReady
};

class TImportData {
 public:
  // An entry with count empty translations, one per import language.
  explicit TImportData(int count = 0);
  int Count() const { return static_cast<int>(translations_.size()); }
  TImportTranslation& GetTranslation(int index) { return *translations_.at(static_cast<size_t>(index)); }

  WideString Native;
  WideString Context;
  WideString Comment;
  bool DoNotTranslate = false;
  int RowStatus = 0;  // rsNew
  std::uint8_t MessageString = 0;
  int MaxCharacters = 0;
  int MaxPixels = 0;

 private:
  std::vector<std::unique_ptr<TImportTranslation>> translations_;
};

class TImportDatas {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TImportData& GetItem(int index) { return *items_.at(static_cast<size_t>(index)); }
  TImportData* Add(std::unique_ptr<TImportData> entry);
  // The first entry whose native text (context) is exactly the text. The
  // natives are hashed as they are first asked for: an entry's native is
  // fixed once a search has seen it.
  TImportData* FindByNative(const WideString& text) const;
  // The first entry of the context, hashed in the same way.
  TImportData* FindByContext(const WideString& text) const;

 private:
  std::vector<std::unique_ptr<TImportData>> items_;
  // Native text -> the first entry of it, for the entries up to nativesIndexed_.
  mutable std::unordered_map<WideString, TImportData*> byNative_;
  mutable std::size_t nativesIndexed_ = 0;
  mutable std::unordered_map<WideString, TImportData*> byContext_;
  mutable std::size_t contextsIndexed_ = 0;
};

// A project language and the column of the source that holds it.
class TImportLanguage {
 public:
  // The project language (not owned) and its full locale code.
  TGsObject* Language = nullptr;
  WideString Code;
  int Column = -1;
  bool HasColumn = false;
};

class TImportLanguages {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TImportLanguage& GetItem(int index) { return *items_.at(static_cast<size_t>(index)); }
  void Clear() { items_.clear(); }
  TImportLanguage& Add(TGsObject* language, const WideString& code);
  TImportLanguage& AddColumn(TGsObject* language, const WideString& code, int column);
  // Exact comparison of the full locale code: de_DE is not de_AT.
  int IndexOfLanguage(const WideString& code) const;
  WideString GetNativeLanguage(const WideString& def) const { return NativeLanguage.empty() ? def : NativeLanguage; }

  WideString NativeLanguage;

 private:
  std::vector<std::unique_ptr<TImportLanguage>> items_;
};

enum TImportMethod { imContext, imValue, imContextFirstThenValue };
enum TImportOverwrite { ioNever, ioAtLeastEqualStatus, ioGreaterStatus, ioAlways };
enum TImportStatus { isNo, isYes, isSet };
enum TImportComment { icNo, icEmpty, icAll };
enum TImportFlag { ifNotEmpty, ifDiffers, ifPromptOverwrite };
enum TImportRowFlag { irDoNotTranslate, irMaxLength };
using TImportFlags = TGsSet<TImportFlag>;
using TImportRowFlags = TGsSet<TImportRowFlag>;

// The display names of the methods and overwrite modes, in enumeration order.
WideString ImportMethodName(TImportMethod method);
WideString ImportOverwriteName(TImportOverwrite mode);

class TImportOptions : public TOptionsObject {
  GS_OBJECT(TImportOptions)
 public:
  WideString GetTagName() const override { return u"import"; }
  TOptionsTagKind GetTagKind() const override { return okEmpty; }
  const TGsFieldTable* GetFieldTable() const override;
  void SetDefaults() override;

  // The settings the upgrade of old projects imports with.
  static TImportOptions ForUpgrade();

  TImportMethod Method = imContext;
  bool ContextAndNativeMatch = true;
  TImportOverwrite Overwrite = ioAtLeastEqualStatus;
  TImportFlags Flags{ifNotEmpty, ifDiffers};
  TImportStatus Status = isYes;
  int TranslationStatus = 5;  // tsReady
  TImportRowFlags RowFlags;
  TImportComment Comment = icEmpty;
  bool Upgrade = false;
  bool OnlyStrings = false;
};

}  // namespace gs
