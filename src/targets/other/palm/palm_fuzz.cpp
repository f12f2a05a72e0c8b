// The fuzz entry point of Palm databases: every reader runs over the
// database with writing on and an item handler that changes every text,
// bound, font and command character, the rebuilt database is read again,
// and the bytes also serve as the base of an overlay and a stripped base.
#include "targets/other/palm/palm_prc.h"

#include "foundation/picture.h"

namespace gs {

namespace {

// Measures without a canvas: the fuzz run touches no fonts.
int PalmFuzzWidth(const TCanvasFont&, std::u16string_view text) { return static_cast<int>(text.size()) * 6; }

void PalmFuzzPass(ByteSpan database, bool write, std::vector<std::uint8_t>* rebuilt) {
  TPRC prc(1252, 1252);
  prc.MeasureText = PalmFuzzWidth;
  prc.OnResource = [](TPRC&, TPRCResource&) { return true; };
  prc.OnItem = [](TPRC&, TPRCResource& item, bool) {
    if (!item.Text.empty()) item.Text = item.Text + u"\u00FC" + item.Text;
    item.Left = static_cast<std::int16_t>(item.Left + 1);
    item.Width = static_cast<std::int16_t>(item.Width + 7);
    item.Extra ^= 1;
    if (item.Shortcut) item.Shortcut = 'Z';
    return true;
  };
  prc.OpenBlocks();
  for (const TPalmResName& name : PalmResNames) prc.ProcessResources(name.Type, database, "fuzz", write);
  if (rebuilt)
    *rebuilt = prc.WriteBlocks();
  else
    prc.FreeBlocks();
}

}  // namespace

int FuzzPalmDatabase(const std::uint8_t* data, std::size_t size) {
  const ByteSpan database(data, size);
  try {
    std::vector<std::uint8_t> rebuilt;
    PalmFuzzPass(database, true, &rebuilt);
    PalmFuzzPass(ByteSpan(rebuilt), false, nullptr);
  } catch (const EFormatError&) {
  } catch (const EPalmWriteError&) {
  }
  try {
    TPalmDescription description{};
    const std::vector<std::uint8_t> overlay = BuildPalmOverlay(database, "fuzz", 0x00050002, "deDE", description, "o");
    PalmFuzzPass(ByteSpan(overlay), false, nullptr);
    const std::vector<std::uint8_t> stripped = BuildPalmStrippedBase(database, "fuzz", "s");
    (void)TPalmDatabase::Read(ByteSpan(stripped), "stripped");
  } catch (const EFormatError&) {
  } catch (const EPalmWriteError&) {
  }
  return 0;
}

}  // namespace gs
