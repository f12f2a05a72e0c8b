// The row filter of the translation grid: which rows of the selected node
// the grid shows, by data type, row status, translation status, node
// priority, the "Do not Translate" flag and the native and translation
// texts, optionally narrowed to duplicates translated differently. Kept by
// the grid and stored in the project's desktop file.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/statuses.h"
#include "foundation/xml_object.h"
#include "project/model/fields.h"
#include "platform/text_types.h"

namespace gs {

class TNode;
class TRow;

enum TTextOption : std::uint8_t { toCaseSensitive, toWholeStringOnly };
using TTextOptions = TGsSet<TTextOption>;
enum TCustomFilter : std::uint8_t { cfNone, cfDuplicate };

extern const TGsTypeInfo TextOptionType;
extern const TGsTypeInfo CustomFilterType;

constexpr TRowStatuses kAllRowStatuses{rsNew, rsUnused, rsInUse, rsChanged};
constexpr TTranslationPriorities kAllPriorities{tpLow, tpNormal, tpHigh};

// The text test of the filter and of the grid's search: with wholeStringOnly
// the texts are equal (letter case ignored unless caseSensitive), otherwise
// the pattern occurs in the text.
// Every character lower-cased on its own, as the text test compares.
WideString LowerCaseText(const WideString& text);
bool TextMatches(const WideString& pattern, const WideString& text, bool caseSensitive, bool wholeStringOnly);

class TGridFilter : public TGsXmlObject {
  GS_OBJECT(TGridFilter)
 public:
  TGridFilter();
  ~TGridFilter() override;

  TDataTypes DataTypes;
  TBooleanFilter RowEnabled = bfBoth;
  TRowStatuses RowStatuses = kAllRowStatuses;
  TTranslationStatuses TranslationStatuses = kAllTranslationStatuses;
  TTranslationPriorities Priorities = kAllPriorities;
  WideString NativeText;
  WideString TranslationText;
  TTextOptions TextOptions;
  TCustomFilter Custom = cfNone;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  bool IsDefault() const override;
  void SetDataTypes(const TDataTypes& types) { DataTypes.Assign(types); }

  WideString GetTagName() const override { return u"filter"; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // The row test. languageIndex is the document's current language (-1:
  // none, when the translation status reads as tsNotReady and the
  // translation text as empty); node is the node that lists the row.
  bool Passes(const TRow& row, const TNode& node, int languageIndex) const;
};

// The current-language translation's text of a row, without making a
// translation that does not exist yet; empty for none.
WideString GridTranslationText(const TRow& row, int languageIndex);

// Keeps of the rows only the groups of string rows with equal natives whose
// translations in the language differ, each group in native order.
void KeepDuplicateGroups(std::vector<TRow*>& rows, int languageIndex);

}  // namespace gs
