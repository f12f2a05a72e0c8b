// The text dump of a database, and the fuzz entry point: every reader runs
// over the database with writing on and an item handler that changes every
// text, bound, font and command character, the rebuilt database is read
// again, and the bytes also serve as the base of an overlay and a stripped
// base.
#include "targets/other/palm/palm_prc.h"

#include <map>
#include <string>
#include <vector>

#include "foundation/picture.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// Measures without a canvas: the fuzz run touches no fonts.
int PalmFuzzWidth(const TCanvasFont&, std::u16string_view text) { return static_cast<int>(text.size()) * 6; }

// One full round over a database: every type in PalmResNames is processed with a handler that
// alters each item. With rebuilt set the blocks are written out into it; with null they are
// released and the changes are lost.
void PalmFuzzPass(ByteSpan database, bool write, std::vector<std::uint8_t>* rebuilt) {
  TPRC prc(1252, 1252);
  prc.MeasureText = PalmFuzzWidth;
  prc.OnResource = [](TPRC&, TPRCResource&) { return true; };
  prc.OnItem = [](TPRC&, TPRCResource& item, bool) {
    if (!item.Text.empty()) item.Text = item.Text + u"\u00FC" + item.Text;
    item.Left = static_cast<std::int16_t>(item.Left + 1);
    item.Width = static_cast<std::int16_t>(item.Width + 7);
    // Flipping the lowest bit yields a different value whatever was there before.
    item.Extra ^= 1;
    // Items without a command character keep the 0.
    if (item.Shortcut) item.Shortcut = 'Z';
    return true;
  };
  // The blocks are opened once before all types and closed once after them, by WriteBlocks or
  // FreeBlocks.
  prc.OpenBlocks();
  for (const TPalmResName& name : PalmResNames) prc.ProcessResources(name.Type, database, "fuzz", write);
  if (rebuilt)
    *rebuilt = prc.WriteBlocks();
  else
    prc.FreeBlocks();
}

}  // namespace

// Works in two steps: the handler gathers lines per resource while the types are processed in the
// order of PalmResNames, then they are printed in the order of the directory.
std::string DumpPalmDatabase(ByteSpan file, const std::string& fileName) {
  const TPalmDatabase db = TPalmDatabase::Read(file, fileName);
  std::string out = "database \"" + db.Header.Name() + "\" type=" + WideToUtf8(PalmTypeText(db.Header.DatabaseType())) +
                    " creator=" + WideToUtf8(PalmTypeText(db.Header.Creator())) +
                    " attributes=" + std::to_string(db.Header.Attributes()) +
                    " resources=" + std::to_string(db.Entries.size()) + " gap=" + std::to_string(db.Gap.size()) + "\n";
  std::map<std::string, std::vector<std::string>> items;
  TPRC prc(1252, 1252);
  prc.MeasureText = PalmFuzzWidth;
  // The line is built inside the handler, because the record is reused from item to item and its
  // picture exists only during the call.
  prc.OnItem = [&items](TPRC&, TPRCResource& r, bool) {
    std::string line = "  " + WideToUtf8(r.Kind) + " " + WideToUtf8(r.Item) + " \"" + WideToUtf8(r.Text) + "\"";
    if (r.Picture) {
      line += " picture=" + std::to_string(r.Picture->Width()) + "x" + std::to_string(r.Picture->Height());
    } else if (r.ResType == u"tFRM") {
      if (r.BoundsKind == 0)
        line += " rect=" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Width) + "," +
                std::to_string(r.Height);
      else if (r.BoundsKind == 1)
        line += " at=" + std::to_string(r.Left) + "," + std::to_string(r.Top);
      line += " extra=" + std::to_string(r.Extra);
      // The record carries a bitmap id from object to object; only these show one.
      if (r.Kind == u"Bitmap" || r.Kind.find(u"Button") != WideString::npos)
        line += " bitmap=" + std::to_string(r.BitmapId);
    } else if (r.ResType == u"Talt") {
      line += " type=" + std::to_string(r.Extra);
    } else if (r.ResType == u"MBAR") {
      line += " group=" + WideToUtf8(r.Group);
      if (r.Shortcut) line += std::string(" command=") + static_cast<char>(r.Shortcut);
    }
    // The key, such as "tFRM 1000", must match the one built from the directory entries below, or
    // the lines would not be printed.
    items[WideToUtf8(r.ResType) + " " + WideToUtf8(r.ResId)].push_back(line);
    return true;
  };
  prc.OpenBlocks();
  for (const TPalmResName& name : PalmResNames) prc.ProcessResources(name.Type, file, fileName, false);
  prc.FreeBlocks();
  for (const TPalmDirEntry& entry : db.Entries) {
    const std::string key = WideToUtf8(PalmTypeText(entry.Type)) + " " + std::to_string(entry.Id);
    out += key + " offset=" + std::to_string(entry.Offset) + " length=" + std::to_string(entry.Length) + "\n";
    // A resource without items gets an empty list here and shows just its directory line.
    for (const std::string& line : items[key]) out += line + "\n";
  }
  return out;
}

// Format and write errors are expected results for arbitrary bytes and are swallowed; the return
// value is 0 in each case.
int FuzzPalmDatabase(const std::uint8_t* data, std::size_t size) {
  const ByteSpan database(data, size);
  try {
    std::vector<std::uint8_t> rebuilt;
    PalmFuzzPass(database, true, &rebuilt);
    // Reading the rebuilt database shows whether moved offsets and changed sizes still fit
    // together. Nothing is written this time.
    PalmFuzzPass(ByteSpan(rebuilt), false, nullptr);
  } catch (const EFormatError&) {
  } catch (const EPalmWriteError&) {
  }
  // A separate block, so the overlay and the stripped base are tried even when the first pass
  // ended in an error.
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
