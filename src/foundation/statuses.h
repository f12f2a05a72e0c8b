// The small shared vocabulary of the project model: translation and row
// statuses, priorities and message-string modes with their display names and
// the status pictures; the row filter TFilter; the input-method modes of
// localized controls with the per-language-family preferences TImeModes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "foundation/xml_document.h"
#include "foundation/xml_object.h"
#include "platform/canvas.h"
#include "platform/text_types.h"

namespace gs {

// --- statuses, priorities, message strings -----------------------------------

enum TTranslationStatus : std::uint8_t {
  tsNotReady,
  tsBestGuess,
  tsAutoTranslated,
  tsTranslated,
  tsQAed,
  tsReady
};
enum TTranslationPriority : std::uint8_t { tpLow, tpNormal, tpHigh };
enum TRowStatus : std::uint8_t { rsNew, rsUnused, rsInUse, rsChanged };
enum TMessageString : std::uint8_t { msAutomatic, msYes, msNo };
enum TBooleanFilter : std::uint8_t { bfBoth, bfTrue, bfFalse };

// Sets of one byte, bit n for ordinal n.
using TTranslationStatuses = TGsSet<TTranslationStatus>;
using TTranslationPriorities = TGsSet<TTranslationPriority>;
using TRowStatuses = TGsSet<TRowStatus>;

constexpr TTranslationStatuses kAllTranslationStatuses{tsNotReady, tsBestGuess, tsAutoTranslated,
                                                      tsTranslated, tsQAed, tsReady};

// Identifiers in ordinal order, for values written or read by name.
extern const TGsTypeInfo TranslationStatusType;
extern const TGsTypeInfo TranslationPriorityType;
extern const TGsTypeInfo RowStatusType;
extern const TGsTypeInfo MessageStringType;
extern const TGsTypeInfo BooleanFilterType;

// The display names, in the user-interface language, by ordinal.
extern std::array<WideString, 6> TranslationStatusNames;
extern std::array<WideString, 3> TranslationPriorityNames;
extern std::array<WideString, 4> RowStatusNames;
extern std::array<WideString, 3> MessageStringNames;

// Re-reads all sixteen display names from the string table (after a switch
// of the user-interface language). The names are loaded on first use too.
void LoadDataTypeNames();
void SetTranslationStatusName(TTranslationStatus value, const WideString& text);
void SetTranslationPriorityName(TTranslationPriority value, const WideString& text);
void SetRowStatusName(TRowStatus value, const WideString& text);
void SetMessageStringName(TMessageString value, const WideString& text);

// A display name with the ordinal as its value, as pick lists keep them.
struct TGsNamedValue {
  WideString Name;
  int Value;
};
void FillTranslationStatusList(std::vector<TGsNamedValue>& strings);

// --- row-status pictures ----------------------------------------------------------

// Colours as 0x00BBGGRR, the Windows COLORREF layout the canvases use.
using TGsColor = std::uint32_t;
constexpr TGsColor RgbColor(int r, int g, int b) {
  return static_cast<TGsColor>(r | (g << 8) | (b << 16));
}

// A 4x4 bead; the corner pixels are transparent and are not drawn.
struct TGsRowStatusPicture {
  static constexpr int kSize = 4;
  std::array<std::array<std::optional<TGsColor>, kSize>, kSize> Pixels;  // [y][x]
};

// The picture of a status; none for rsInUse.
std::optional<TGsRowStatusPicture> RowStatusPicture(TRowStatus status);

// Draws the picture with its top-left pixel at (X, Y), leaving the
// transparent corners as they are; nothing for rsInUse.
void DrawRowStatusBitmap(TCanvas& canvas, int x, int y, TRowStatus status);

// --- the row filter ------------------------------------------------------------------

// Written as an empty element whose name its owner gives.
class TFilter : public TGsXmlObject {
  GS_OBJECT(TFilter)
 public:
  TFilter();

  // Native texts already seen during one filtered pass (never written).
  std::set<WideString> SeenNatives;
  TTranslationStatuses Statuses = kAllTranslationStatuses;
  TRowStatuses RowStatuses{rsNew, rsInUse, rsChanged};
  bool DoNotTranslate = false;
  // 0 all strings; 1 the first and later duplicates with customized
  // properties; 2 only the first.
  std::uint8_t Duplicates = 0;

  void Assign(const TGsObject& source) override;  // SeenNatives is not copied
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;

  bool IsEmpty() const;
  void ClearSeen() { SeenNatives.clear(); }
  bool IsSeen(const WideString& text) const { return SeenNatives.count(text) != 0; }
  void AddSeen(const WideString& text) { SeenNatives.insert(text); }

  // The row side of the selection: what the filter decides of one row.
  struct TRowFacts {
    TRowStatus Status = rsInUse;
    bool Enabled = true;
    bool IsString = true;
    WideString Native;
    // The row has its own comment, character limit or pixel limit.
    bool HasCustomizedProperties = false;
  };
  // Row status and enabled flag, then the duplicate rule; with Record the
  // native text of a passing string row is added to SeenNatives.
  bool PassesRow(const TRowFacts& row, bool record);

  WideString GetTagName() const override;
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override { ReadFromAttributes(tag.Attributes); }
  void ReadFromAttributes(const TGsXmlAttributes& attributes);
};

// --- input-method modes ------------------------------------------------------------

enum TGsImeMode : std::uint8_t {
  imDefault,
  imInherit,
  imNone,
  imOn,
  imOff,
  imDisable,
  imAlphaFull,
  imAlphaHalf,
  imChinese,
  imHiragana,
  imKatakanaFull,
  imKatakanaHalf,
  imHangulFull,
  imHangulHalf
};
enum TReadingOrder : std::uint8_t { rorDefault, rorInherit, rorLeftToRight, rorRightToLeft };
enum TChineseIme : std::uint8_t { ciIgnore, ciInherit, ciNone, ciOn, ciOff, ciDisable, ciChinese };
enum TJapaneseIme : std::uint8_t {
  jiIgnore,
  jiInherit,
  jiNone,
  jiOn,
  jiOff,
  jiDisable,
  jiHiragana,
  jiKatakanaFull,
  jiKatakanaHalf,
  jiAlphaFull,
  jiAlphaHalf
};
enum TKoreanIme : std::uint8_t {
  kiIgnore,
  kiInherit,
  kiNone,
  kiOn,
  kiOff,
  kiDisable,
  kiHangulFull,
  kiHangulHalf,
  kiAlphaFull,
  kiAlphaHalf
};

extern const TGsTypeInfo ImeModeType;
extern const TGsTypeInfo ReadingOrderType;
extern const TGsTypeInfo ChineseImeType;
extern const TGsTypeInfo JapaneseImeType;
extern const TGsTypeInfo KoreanImeType;

// Display names by ordinal, in the user-interface language.
const std::array<WideString, 14>& ImeModeNames();
const std::array<WideString, 4>& ReadingOrderNames();
const std::array<WideString, 7>& ChineseImeNames();
const std::array<WideString, 11>& JapaneseImeNames();
const std::array<WideString, 10>& KoreanImeNames();
void LoadImeModeNames();

// The mode a family preference stands for; Localize is false exactly for the
// ignore value.
void ChineseImeToMode(TChineseIme preference, TGsImeMode& mode, bool& localize);
void JapaneseImeToMode(TJapaneseIme preference, TGsImeMode& mode, bool& localize);
void KoreanImeToMode(TKoreanIme preference, TGsImeMode& mode, bool& localize);

// The IME preferences of the .NET targets, one per language family.
// Written as the empty element "ime".
class TImeModes : public TGsXmlObject {
  GS_OBJECT(TImeModes)
 public:
  TChineseIme Simplified = ciIgnore;
  TChineseIme Traditional = ciIgnore;
  TJapaneseIme Japanese = jiIgnore;
  TKoreanIme Korean = kiIgnore;

  void SetDefaults() override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  // The preference of a language's family as a mode: zh in simplified
  // script uses Simplified, other zh Traditional, ja Japanese, ko Korean.
  // False when the language has no family or its preference is "ignore".
  bool ModeForLanguage(const AnsiString& languageCode, std::uint8_t script, TGsImeMode& mode) const;

  WideString GetTagName() const override;
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override { ReadFromAttributes(tag.Attributes); }
  void ReadFromAttributes(const TGsXmlAttributes& attributes);
};

}  // namespace gs
