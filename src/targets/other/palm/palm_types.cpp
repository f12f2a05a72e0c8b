/*
 * Answers which typeface draws each Palm font and which colours the 8-bit system palette holds.
 * The first question about a face looks for a font file in the system's font folders and keeps the
 * answer in one shared state, decided under a mutex; the font setters read that state, and
 * InitPalmFonts decides it anew. The palette is computed once, from a formula plus a short list of
 * extra colours, and the colour searches walk its first entries from index 0 upwards.
 */
#include "targets/other/palm/palm_types.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "project/model/typed_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

struct TPalmFontRow {
  const char16_t* PalmFace;
  const char16_t* SubstituteFace;
  int Size;
  bool Bold;
};

// Indexed by the TPRCFonts value, so the row order must agree with the name list in
// PalmFontDisplayName. Size and Bold serve the substitute face and the measuring in
// PalmCanvasFont.
constexpr TPalmFontRow kPalmFontRows[kPalmFontCount] = {
    {u"PalmText9", u"Arial", 8, false},   {u"PalmText9B", u"Arial", 8, true},   {u"PalmText12", u"Arial", 11, false},
    {u"PalmSymbols9", u"", 8, false},     {u"PalmSymbols11", u"", 8, false},    {u"PalmSymbols7", u"", 8, false},
    {u"PalmLED", u"", 8, false},          {u"PalmText12B", u"", 11, true},
};

struct TPalmFontState {
  bool Decided = false;
  bool Installed = false;
  std::array<TPRCFontMap, kPalmFontCount> Maps;
};

TPalmFontState& PalmFontState() {
  static TPalmFontState state;
  return state;
}

std::mutex& PalmFontMutex() {
  static std::mutex mutex;
  return mutex;
}

bool PalmFontFileIn(const std::vector<std::string>& folders, const std::string& name) {
  for (const std::string& folder : folders) {
    // With an error_code a missing or unreadable folder counts as not holding the file instead of
    // throwing.
    std::error_code ec;
    if (fs::is_regular_file(fs::path(folder) / name, ec)) return true;
  }
  return false;
}

// The caller holds PalmFontMutex. Every map is rewritten, so a second decision leaves nothing of
// the first: with "NPalmText9.fon" row 0 becomes "NPalmText9", with neither file it is "PalmText9"
// and Installed is false.
void DecidePalmFonts(TPalmFontState& state, const std::vector<std::string>& folders) {
  const std::string file = "PalmText9.fon";
  state.Installed = false;
  WideString prefix;
  if (PalmFontFileIn(folders, file)) {
    state.Installed = true;
  } else if (PalmFontFileIn(folders, "N" + file)) {
    state.Installed = true;
    prefix = u"N";
  }
  for (int i = 0; i < kPalmFontCount; ++i) {
    state.Maps[static_cast<std::size_t>(i)].PalmFace = prefix + kPalmFontRows[i].PalmFace;
    state.Maps[static_cast<std::size_t>(i)].SubstituteFace = kPalmFontRows[i].SubstituteFace;
  }
  state.Decided = true;
}

// The font folders of the system, with their direct subfolders, where font
// packages put their files.
std::vector<std::string> SystemFontFolders() {
  std::vector<std::string> roots;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) roots.push_back(std::string(data) + "/fonts");
  if (const char* home = std::getenv("HOME"); home && *home) {
    roots.push_back(std::string(home) + "/.local/share/fonts");
    roots.push_back(std::string(home) + "/.fonts");
  }
  roots.push_back("/usr/local/share/fonts");
  roots.push_back("/usr/share/fonts");
  std::vector<std::string> folders;
  for (const std::string& root : roots) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    folders.push_back(root);
    // One level is listed, without recursion. A read error ends the loop for this root and keeps
    // the folders found so far.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code sec;
      // Links to folders are not followed: a font folder is no place to walk away from.
      if (fs::is_directory(it->symlink_status(sec))) folders.push_back(it->path().string());
    }
  }
  return folders;
}

const TPalmFontState& DecidedPalmFonts() {
  std::lock_guard<std::mutex> lock(PalmFontMutex());
  TPalmFontState& state = PalmFontState();
  // The lock spans the test and the decision, so two threads asking first do not both fill the
  // state.
  if (!state.Decided) DecidePalmFonts(state, SystemFontFolders());
  return state;
}

constexpr std::uint8_t kPalmSteps[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};

std::array<TPalmRgb, 256> MakePalmColorTable() {
  std::array<TPalmRgb, 256> table{};
  // The formula would make entry 215 black. The loop stops before it, the extra colours start
  // there, and the first black entry is 230.
  for (int i = 0; i <= 214; ++i) {
    // h chooses the brighter or darker half of the red steps, j is the place within that half.
    // Index 88 gives h 0 and j 88: red step 16 / 6 = 2, green step 88 % 6 = 4, blue step 88 / 18 =
    // 4, hence 0x99, 0x33, 0x33.
    const int h = i / 108;
    const int j = i % 108;
    table[static_cast<std::size_t>(i)] = {kPalmSteps[(j % 18) / 6 + 3 * h], kPalmSteps[i % 6], kPalmSteps[j / 18]};
  }
  constexpr TPalmRgb kGreys[15] = {{0x11, 0x11, 0x11}, {0x22, 0x22, 0x22}, {0x44, 0x44, 0x44}, {0x55, 0x55, 0x55},
                                   {0x77, 0x77, 0x77}, {0x88, 0x88, 0x88}, {0xAA, 0xAA, 0xAA}, {0xBB, 0xBB, 0xBB},
                                   {0xDD, 0xDD, 0xDD}, {0xEE, 0xEE, 0xEE}, {0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0x80},
                                   {0x80, 0x00, 0x80}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00}};
  for (int i = 0; i < 15; ++i) table[static_cast<std::size_t>(215 + i)] = kGreys[i];
  for (int i = 230; i < 256; ++i) table[static_cast<std::size_t>(i)] = {0, 0, 0};
  return table;
}

// Keeps the searches inside the 256-entry table; a negative count behaves like an empty palette.
int ClampPaletteCount(int count) { return count < 0 ? 0 : count > 256 ? 256 : count; }

}  // namespace

WideString PalmFontDisplayName(TPRCFonts font) {
  static const ResourceString* const kNames[kPalmFontCount] = {
      &SPalmFontStandard, &SPalmFontBold, &SPalmFontLarge, &SPalmFontSymbol,
      &SPalmFontSymbol11, &SPalmFontSymbol7, &SPalmFontLed, &SPalmFontBold12};
  // A value past the last font yields an empty name here, while the face and size lookups fall
  // back to entry 0.
  return font < kPalmFontCount ? LoadResString(*kNames[font]) : WideString();
}

const TPRCFontMap& PalmFontMap(TPRCFonts font) {
  const TPalmFontState& state = DecidedPalmFonts();
  return state.Maps[font < kPalmFontCount ? font : 0];
}

bool PalmFontsInstalled() { return DecidedPalmFonts().Installed; }

void InitPalmFonts(const std::vector<std::string>& fontFolders) {
  std::lock_guard<std::mutex> lock(PalmFontMutex());
  // Calls DecidePalmFonts directly because the mutex is already held and is not recursive; going
  // through DecidedPalmFonts would lock it twice.
  DecidePalmFonts(PalmFontState(), fontFolders);
}

void SetPalmFont(TPRCFonts font, TValueFont& target) {
  const int index = font < kPalmFontCount ? font : 0;
  const TPRCFontMap& map = PalmFontMap(static_cast<TPRCFonts>(index));
  if (PalmFontsInstalled()) {
    // Size and style of the target stay as they were, which is why PalmCanvasFont sets both
    // beforehand.
    target.SetName(map.PalmFace);
    return;
  }
  target.SetName(map.SubstituteFace);
  target.SetStyle(kPalmFontRows[index].Bold ? TFontStyles{fsBold} : TFontStyles());
  target.SetSize(kPalmFontRows[index].Size);
}

std::unique_ptr<TValueFont> NewPalmFont() {
  auto font = std::make_unique<TValueFont>();
  SetPalmFont(pfBold, *font);
  return font;
}

TCanvasFont PalmCanvasFont(TPRCFonts font) {
  TValueFont value;
  // The size a Palm face carries is its own; measuring takes the table's.
  const int index = font < kPalmFontCount ? font : 0;
  value.SetSize(kPalmFontRows[index].Size);
  value.SetStyle(kPalmFontRows[index].Bold ? TFontStyles{fsBold} : TFontStyles());
  SetPalmFont(font, value);
  TCanvasFont canvasFont;
  value.AssignToFont(canvasFont);
  return canvasFont;
}

int PalmScreenScale() { return kPalmScreenHeight / 160; }

const std::array<TPalmRgb, 256>& PalmColorTable() {
  static const std::array<TPalmRgb, 256> table = MakePalmColorTable();
  return table;
}

TColor PalmPaletteColor(int index) {
  // The mask wraps any index into the table: 256 reads entry 0 and -1 reads entry 255.
  const TPalmRgb& rgb = PalmColorTable()[static_cast<std::size_t>(index & 0xFF)];
  return RGBColor(rgb[0], rgb[1], rgb[2]);
}

int FindPaletteIndex(int count, TColor color) {
  count = ClampPaletteCount(count);
  const auto& table = PalmColorTable();
  for (int i = 0; i < count; ++i) {
    const TPalmRgb& rgb = table[static_cast<std::size_t>(i)];
    if (rgb[0] == RedOf(color) && rgb[1] == GreenOf(color) && rgb[2] == BlueOf(color)) return i;
  }
  return NearestPaletteIndex(count, color);
}

int NearestPaletteIndex(int count, TColor color) {
  count = ClampPaletteCount(count);
  const auto& table = PalmColorTable();
  int best = -1;
  // The largest real distance, black to white, is about 441.7, so the first entry compared always
  // replaces the start value and -1 remains just for an empty range.
  double bestDistance = 443.40500673763256;  // the square root of 3 x 256^2, above any real distance
  for (int i = 0; i < count; ++i) {
    const TPalmRgb& rgb = table[static_cast<std::size_t>(i)];
    const double dr = rgb[0] - RedOf(color);
    const double dg = rgb[1] - GreenOf(color);
    const double db = rgb[2] - BlueOf(color);
    const double distance = std::sqrt(dr * dr + dg * dg + db * db);
    // The strict comparison keeps the lower index when two entries are equally near.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

TColor FormFrameColor(int colorDepth) {
  if (colorDepth < 8) return clBlack;
  return PalmPaletteColor(88);
}

std::uint32_t PrcHeaderFlags(std::span<const std::uint8_t> header) {
  if (header.size() < 68) return 0;
  // Both fields are stored high byte first: bytes 0x20, 0x00 at offset 8 read as 0x2000, the modal
  // bit.
  const unsigned windowFlags = static_cast<unsigned>(header[8] << 8 | header[9]);
  const unsigned helpId = static_cast<unsigned>(header[58] << 8 | header[59]);
  // A help id in a form that is not modal is ignored, so the result is 0, 0x20 or 0x1020.
  if (!(windowFlags & 0x2000)) return 0;
  return helpId != 0 ? 0x1020u : 0x20u;
}

}  // namespace gs
