// The settings of the grid's Find, Replace and Locate commands: the texts
// and their histories, how to search, the row statuses Locate looks for and
// which command ran last (Search Again repeats it). The grid owns one set,
// the grid's view settings another that is stored in the options file.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/statuses.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

enum TSearchOption : std::uint8_t { soCaseSensitive, soWholeStringOnly, soPromptOnReplace, soReplaceAll };
using TSearchOptions = TGsSet<TSearchOption>;
enum TSearchDirection : std::uint8_t { sdUp, sdDown };
enum TSearchScope : std::uint8_t { ssSelectedColumn, ssAllColumns };
enum TSearchOrigin : std::uint8_t { soFromCursor, soEntireScope };

extern const TGsTypeInfo SearchOptionType;
extern const TGsTypeInfo SearchDirectionType;
extern const TGsTypeInfo SearchScopeType;
extern const TGsTypeInfo SearchOriginType;

inline constexpr TSearchOptions kDefaultSearchOptions = TSearchOptions::FromBits(1u << soPromptOnReplace);
inline constexpr TRowStatuses kDefaultLocateStatuses = TRowStatuses::FromBits(1u << rsNew);

// The answers of the replace question.
enum TReplaceAnswer : std::uint8_t { raYes, raNo, raCancel, raAll };

enum TLastSearch : std::uint8_t { lsNone, lsFind, lsReplace, lsLocate };

class TGridSearchParams;

// Runs one of the three search dialogs on the settings; true on OK (the
// dialog has stored its values then). The editor installs the Qt dialogs;
// tests install scripted ones.
struct TGridSearchDialogs {
  std::function<bool(TGridSearchParams&)> Find;
  std::function<bool(TGridSearchParams&)> Replace;
  std::function<bool(TGridSearchParams&)> Locate;
  std::function<TReplaceAnswer(const WideString& findText)> AskReplace;
};
TGridSearchDialogs& GridSearchDialogs();

class TGridSearchParams : public TGsXmlObject {
  GS_OBJECT(TGridSearchParams)
 public:
  TGridSearchParams();

  WideString FindText;
  std::vector<WideString> FindHistory;
  WideString ReplaceText;
  std::vector<WideString> ReplaceHistory;
  TSearchOptions Options = kDefaultSearchOptions;
  TSearchDirection Direction = sdDown;
  TSearchScope Scope = ssSelectedColumn;
  TSearchOrigin Origin = soFromCursor;
  TRowStatuses LocateStatuses = kDefaultLocateStatuses;
  // Neither is copied, compared nor stored.
  TLastSearch LastSearch = lsNone;
  bool StartAtFirstRow = false;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;

  void SetFindText(const WideString& text);
  void SetReplaceText(const WideString& text);
  bool Has(TSearchOption option) const { return Options.Has(option); }
  // The position (from 1) of the first occurrence of the find text; 0 for none.
  int FindIn(const WideString& text) const;
  bool Matches(const WideString& text) const;
  // Every occurrence of the find text replaced, left to right, without overlap.
  WideString ReplaceAll(const WideString& text) const;

  bool ExecuteFind();
  bool ExecuteReplace(const WideString& text);
  bool ExecuteLocate();
  TReplaceAnswer AskReplace() const;

  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  WideString GetTagName() const override { return u"searchparams"; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

}  // namespace gs
