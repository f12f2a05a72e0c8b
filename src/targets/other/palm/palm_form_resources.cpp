// The readers and rewriters of the two structured resources that carry
// user-interface text and layout: forms ("tFRM") and menu bars ("MBAR").
// Offsets inside them count from the start of the resource. A replaced
// string changes the resource's size, so every offset that points behind
// the changed string is moved by the change, wherever it lies in the
// resource's tables.
#include <algorithm>
#include <set>

#include "foundation/byte_stream_strings.h"
#include "foundation/code_pages.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/palm/palm_prc.h"
#include "targets/other/palm/palm_types.h"

namespace gs {

namespace {

// The object count is at 62 in the header, and the object list follows directly behind it.
constexpr std::size_t kPalmFormHeaderSize = 68;
// An entry holds the kind in its first byte and the 32-bit offset of the object at 2.
constexpr std::size_t kPalmFormEntrySize = 6;
constexpr std::size_t kPalmMenuHeaderSize = 32;
// Offsets used in a pull-down: menu left 4, menu width 8, title left 16, title width 20, title
// string 24, item count 28, item table 30.
constexpr std::size_t kPalmPullDownSize = 34;
// A menu item holds its id at 0, the command character at 2 and the string offset at 4.
constexpr std::size_t kPalmMenuItemSize = 8;

// Indexed by the style byte of a control, so the order matters; a style beyond the table is
// reported as "Control".
const char16_t* const kPalmControlStyles[] = {u"Button",          u"PushButton",      u"Checkbox",
                                              u"PopupTrigger",    u"SelectorTrigger", u"RepeatingButton",
                                              u"Slider",          u"FeedbackSlider"};

WideString PalmFormNumber(unsigned long long value) { return Utf8ToWide(std::to_string(value)); }

// Coordinates are signed: 0xFFFF reads as -1, an object that starts left of or above the edge.
std::int16_t PalmI16(const ByteReader& reader, std::size_t offset, const char* what) {
  return static_cast<std::int16_t>(reader.U16BEAt(offset, what));
}

void PalmReadRect(const ByteReader& reader, std::size_t at, TPRCResource& record) {
  record.Left = PalmI16(reader, at, "left");
  record.Top = PalmI16(reader, at + 2, "top");
  record.Width = PalmI16(reader, at + 4, "width");
  record.Height = PalmI16(reader, at + 6, "height");
}

// Width and Height keep the values of an earlier item, so callers set BoundsKind to 1 to mark them
// as meaningless.
void PalmReadPosition(const ByteReader& reader, std::size_t at, TPRCResource& record) {
  record.Left = PalmI16(reader, at, "left");
  record.Top = PalmI16(reader, at + 2, "top");
}

// The casts keep the bit pattern, so a negative coordinate goes back exactly as PalmI16 read it.
void PalmWriteRect(std::vector<std::uint8_t>& data, std::size_t at, const TPRCResource& record) {
  PutPalmU16(data, at, static_cast<std::uint16_t>(record.Left));
  PutPalmU16(data, at + 2, static_cast<std::uint16_t>(record.Top));
  PutPalmU16(data, at + 4, static_cast<std::uint16_t>(record.Width));
  PutPalmU16(data, at + 6, static_cast<std::uint16_t>(record.Height));
}

void PalmWritePosition(std::vector<std::uint8_t>& data, std::size_t at, const TPRCResource& record) {
  PutPalmU16(data, at, static_cast<std::uint16_t>(record.Left));
  PutPalmU16(data, at + 2, static_cast<std::uint16_t>(record.Top));
}

// Moves a 32-bit offset of the resource that points behind the changed
// position.
void PalmShiftOffset(std::vector<std::uint8_t>& data, const ByteReader& reader, std::size_t at, std::size_t changed,
                     std::int32_t delta) {
  // The reader must view the same bytes as data, already at their new size.
  const std::uint32_t offset = reader.U32BEAt(at, "offset");
  // The comparison is strict, because the changed string itself stays where it is. With changed =
  // 100 and delta = 4, offset 100 remains and 120 becomes 124.
  if (offset > changed) PutPalmU32(data, at, static_cast<std::uint32_t>(static_cast<std::int64_t>(offset) + delta));
}

// A negative code page is passed on as 0.
std::uint32_t PalmPage(std::int32_t codePage) { return codePage < 0 ? 0u : static_cast<std::uint32_t>(codePage); }

}  // namespace

// Fails unless size bytes are available at the position. The position is tested first, so the
// subtraction cannot wrap, and at + size is never formed, so it cannot overflow. In 20 bytes,
// position 16 with size 8 fails because 4 are left.
void PalmNeed(const ByteReader& reader, std::size_t at, std::size_t size, const char* what) {
  if (at > reader.Size()) reader.Fail(at, what, Format(SFormatSeekPastEnd, {at, reader.Size()}));
  if (size > reader.Size() - at) reader.Fail(at, what, Format(SFormatPastEnd, {size, reader.Size() - at}));
}

// ---------------------------------------------------------------------------
// Forms

void TPRC::ReadForm(TRscBlock& block, TPRCResource& record, bool write) {
  {
    ByteReader reader = BlockReader(block);
    PalmNeed(reader, 0, kPalmFormHeaderSize, "form header");
    record.Kind = u"tFRM";
    record.BoundsKind = 0;
    PalmReadRect(reader, 10, record);
    // For the form itself Extra carries flags taken from the header; they are shown to the handler
    // but not written back.
    record.Extra = PrcHeaderFlags(ByteSpan(block.Data).first(kPalmFormHeaderSize));
  }
  if (FireItem(record, write)) PalmWriteRect(block.Data, 10, record);

  const std::size_t count = BlockReader(block).U16BEAt(62, "form object count");
  {
    ByteReader reader = BlockReader(block);
    reader.Seek(kPalmFormHeaderSize, "form object list");
    // Rejects a count whose entries would not fit in the rest of the resource, before the loop
    // relies on it.
    reader.CheckCount(count, kPalmFormEntrySize, "form object list");
  }
  // Names given to bitmaps so far in this form; they keep the names of repeated bitmaps apart.
  std::set<WideString> bitmapNames;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kPalmFormHeaderSize + kPalmFormEntrySize * i;
    // Reader and offset are fetched again for each object, since replacing a string in an earlier
    // one may have resized the data and moved this one.
    ByteReader reader = BlockReader(block);
    // The top bit is not part of the kind: 0x89 is treated as 9, a title.
    const unsigned kind = reader.U8At(entry, "form object kind") & 0x7F;
    const std::size_t at = reader.U32BEAt(entry + 2, "form object offset");
    auto need = [&reader, at](std::size_t size, const char* what) { PalmNeed(reader, at, size, what); };
    // The position of the first string the object replaced, when it
    // changed the resource's size.
    std::size_t changed = 0;
    // Only the first position that changed the size is kept. Offsets behind it are moved once, by
    // the sum of the changes, after the object is finished.
    bool resized = false;
    auto replace = [&](std::size_t pos, std::size_t oldLength, bool pad) {
      const std::size_t end = ReplaceString(block, pos, oldLength, record, pad);
      if (SizeDelta != 0 && !resized) {
        changed = pos;
        resized = true;
      }
      return end;
    };
    std::int32_t totalDelta = 0;
    switch (kind) {
      case 0: {  // field
        need(40, "form field");
        record.Kind = u"Field";
        record.Item = PalmFormNumber(reader.U16BEAt(at, "field id"));
        record.BoundsKind = 0;
        PalmReadRect(reader, at + 2, record);
        record.Extra = reader.U8At(at + 38, "field font");
        // The record is reused, so the text of the object before must be cleared for kinds that
        // have none.
        record.Text.clear();
        if (FireItem(record, write)) {
          PalmWriteRect(block.Data, at + 2, record);
          // The font is written back as one byte, so only the low 8 bits of Extra survive.
          block.Data[at + 38] = static_cast<std::uint8_t>(record.Extra);
        }
        break;
      }
      case 1: {  // control
        need(20, "form control");
        const unsigned style = reader.U8At(at + 16, "control style");
        record.Kind = style < std::size(kPalmControlStyles) ? kPalmControlStyles[style] : u"Control";
        record.Item = PalmFormNumber(reader.U16BEAt(at, "control id"));
        record.BoundsKind = 0;
        PalmReadRect(reader, at + 2, record);
        record.BitmapId = reader.U16BEAt(at + 10, "control bitmap id");
        record.Extra = reader.U8At(at + 17, "control font");
        const bool hasText = reader.U32BEAt(at + 10, "control graphic") == 0 && style < 3;
        std::size_t length = 0;
        record.Text.clear();
        if (hasText) {
          reader.Seek(at + 20, "control label");
          const std::string bytes = ReadPalmString(reader);
          length = bytes.size();
          record.Text = ToWide(bytes);
        }
        if (FireItem(record, write)) {
          // An empty text from the handler leaves the stored label as it was.
          if (hasText && !record.Text.empty()) {
            replace(at + 20, length, true);
            totalDelta = SizeDelta;
            // The box of a checkbox is widened to fit its new label. This has to happen before the
            // rectangle is written below.
            if (style == 2) {
              TCanvasFont font;
              font.Name = FontName;
              font.Size = FontSize;
              // Measures the text after conversion to the target code page, so characters that
              // change on the way count as they will appear.
              const int needed = TextWidth(font, AnsiToWideCP(ToWrite(record.Text), PalmPage(WriteCodePage)));
              // The width only grows, and the cap keeps it within a signed 16-bit field.
              if (record.Width < needed) record.Width = static_cast<std::int16_t>(std::min(needed, 0x7FFF));
            }
          }
          PalmWriteRect(block.Data, at + 2, record);
        }
        break;
      }
      case 2: {  // list
        need(32, "form list");
        record.Kind = u"List";
        // Kept apart from the record, which the handler may change, because the names of the items
        // are built from it.
        const WideString id = PalmFormNumber(reader.U16BEAt(at, "list id"));
        record.Item = id;
        record.BoundsKind = 0;
        PalmReadRect(reader, at + 2, record);
        const std::size_t items = reader.U16BEAt(at + 16, "list item count");
        record.Extra = reader.U8At(at + 22, "list font");
        record.Text.clear();
        // The list's own values, taken before the handler sees them, are the starting point for
        // each item.
        const TPRCResource list = record;
        // Reports the list as such with writing off and ignores the answer, so changes made to it
        // are not stored.
        FireItem(record, false);
        reader.Seek(at + 32, "list items");
        // A pointer slot and at least a zero byte per item.
        reader.CheckCount(items, 5, "list items");
        // The strings start behind the pointer slots of 4 bytes each: a list at 200 with 3 items
        // has its first string at 200 + 32 + 12 = 244.
        std::size_t pos = at + 32 + 4 * items;
        for (std::size_t n = 0; n < items; ++n) {
          // Undoes whatever the handler did to the record for the previous item.
          record.Left = list.Left;
          record.Top = list.Top;
          record.Width = list.Width;
          record.Height = list.Height;
          record.Extra = list.Extra;
          record.BoundsKind = 0;
          record.Kind = u"List";
          // Numbered from 0 within the list, as in "1200.0" and "1200.1".
          record.Item = id + u"." + PalmFormNumber(n);
          ByteReader strings = BlockReader(block);
          strings.Seek(pos, "list item");
          const std::string bytes = ReadPalmString(strings);
          record.Text = ToWide(bytes);
          // The strings of a list follow each other: one filler byte for
          // the whole list keeps the object after it even, never one
          // between its strings.
          if (FireItem(record, write)) {
            // The next string begins where the replaced one ends, so the position follows the new
            // length and not the old one.
            pos = replace(pos, bytes.size(), false);
            totalDelta += SizeDelta;
          } else {
            // The extra 1 is the zero byte that ends the string.
            pos += bytes.size() + 1;
          }
        }
        // An odd total gets one filler byte behind the last string: +3 becomes +4, and -3 becomes
        // -2. Later objects thus move by an even distance.
        if (totalDelta & 1) {
          block.Data.insert(block.Data.begin() + static_cast<std::ptrdiff_t>(pos), std::uint8_t{0});
          ++totalDelta;
        }
        break;
      }
      case 3: {  // table
        need(74, "form table");
        record.Kind = u"Table";
        record.Item = PalmFormNumber(reader.U16BEAt(at, "table id"));
        record.BoundsKind = 0;
        PalmReadRect(reader, at + 2, record);
        // Columns are in the high half and rows in the low half: 3 columns and 5 rows give
        // 0x00030005. The value is informative and is not written back.
        record.Extra = static_cast<std::uint32_t>(reader.U16BEAt(at + 12, "table columns")) << 16 |
                       reader.U16BEAt(at + 14, "table rows");
        record.Text.clear();
        if (FireItem(record, write)) PalmWriteRect(block.Data, at + 2, record);
        break;
      }
      case 4: {  // bitmap
        need(8, "form bitmap");
        const std::uint16_t bitmapId = reader.U16BEAt(at + 6, "form bitmap id");
        // An object that shows no bitmap is not reported and uses up no name.
        if (bitmapId == 0) break;
        record.Kind = u"Bitmap";
        // Named by the bitmap it shows, so the name stays when other
        // objects come and go; a bitmap shown twice is numbered on.
        WideString name = PalmFormNumber(bitmapId);
        // Showing bitmap 1000 three times gives the names 1000, 1000_2 and 1000_3; insert fails as
        // long as a name is taken.
        for (int n = 2; !bitmapNames.insert(name).second; ++n)
          name = PalmFormNumber(bitmapId) + u"_" + PalmFormNumber(static_cast<unsigned>(n));
        record.Item = name;
        record.BoundsKind = 1;
        PalmReadPosition(reader, at + 2, record);
        record.BitmapId = bitmapId;
        record.Text.clear();
        if (FireItem(record, write)) PalmWritePosition(block.Data, at + 2, record);
        break;
      }
      case 8: {  // label
        need(14, "form label");
        record.Kind = u"Label";
        record.Item = PalmFormNumber(reader.U16BEAt(at, "label id"));
        record.BoundsKind = 1;
        PalmReadPosition(reader, at + 2, record);
        record.Extra = reader.U8At(at + 8, "label font");
        reader.Seek(at + 14, "label text");
        const std::string bytes = ReadPalmString(reader);
        record.Text = ToWide(bytes);
        if (FireItem(record, write)) {
          // Position and font lie in front of the text, so writing them before the replacement
          // uses offsets that are still right.
          PalmWritePosition(block.Data, at + 2, record);
          block.Data[at + 8] = static_cast<std::uint8_t>(record.Extra);
          replace(at + 14, bytes.size(), true);
          totalDelta = SizeDelta;
        }
        break;
      }
      case 9: {  // title
        need(12, "form title");
        record.Kind = u"Title";
        // No id is read for a title, so it gets a fixed name.
        record.Item = u"0";
        record.BoundsKind = 0;
        // Unlike fields and controls, a title begins directly with its rectangle, without an id in
        // front.
        PalmReadRect(reader, at, record);
        reader.Seek(at + 12, "title text");
        const std::string bytes = ReadPalmString(reader);
        record.Text = ToWide(bytes);
        if (FireItem(record, write)) {
          PalmWriteRect(block.Data, at, record);
          replace(at + 12, bytes.size(), true);
          totalDelta = SizeDelta;
        }
        break;
      }
      case 11: {  // graffiti state indicator
        need(4, "form graffiti state");
        record.Kind = u"GraffitiState";
        record.Item = u"GraffitiState";
        record.BoundsKind = 1;
        PalmReadPosition(reader, at, record);
        record.Text.clear();
        if (FireItem(record, write)) PalmWritePosition(block.Data, at, record);
        break;
      }
      case 13: {  // scroll bar
        need(24, "form scroll bar");
        record.Kind = u"ScrollBar";
        // Here the id follows the rectangle, at 8.
        record.Item = PalmFormNumber(reader.U16BEAt(at + 8, "scroll bar id"));
        record.BoundsKind = 0;
        PalmReadRect(reader, at, record);
        record.Text.clear();
        if (FireItem(record, write)) PalmWriteRect(block.Data, at, record);
        break;
      }
      default: break;  // lines, frames, rectangles, pop-ups and gadgets carry nothing to translate
    }
    // Changes that cancel out, such as +2 and -2 in a list, leave later objects in place and need
    // no shift.
    if (resized && totalDelta != 0) {
      const ByteReader list = BlockReader(block);
      // Goes through the whole table and not just the later entries, since the order of the
      // entries need not be the order of the objects in the data.
      for (std::size_t j = 0; j < count; ++j)
        PalmShiftOffset(block.Data, list, kPalmFormHeaderSize + kPalmFormEntrySize * j + 2, changed, totalDelta);
    }
    // Cleared so that the next object does not start with this one's change.
    SizeDelta = 0;
  }
}

// ---------------------------------------------------------------------------
// Menus

namespace {

std::size_t PalmItemCount(const ByteReader& reader, std::size_t header) {
  return reader.U16BEAt(header + 28, "menu item count") & ~std::size_t{0x0010};
}

// Moves every title and item string offset and item table offset of the
// menu bar that points behind the changed position.
void PalmShiftMenuOffsets(std::vector<std::uint8_t>& data, const std::string& source, std::uint64_t base,
                          std::size_t menus, std::size_t changed, std::int32_t delta) {
  // Expects data that already has its new size. All pull-downs are visited, because strings and
  // tables of any menu may lie behind the changed position.
  for (std::size_t k = 0; k < menus; ++k) {
    const std::size_t header = kPalmMenuHeaderSize + kPalmPullDownSize * k;
    {
      const ByteReader reader(ByteSpan(data), source, base);
      PalmShiftOffset(data, reader, header + 24, changed, delta);
      PalmShiftOffset(data, reader, header + 30, changed, delta);
    }
    const ByteReader reader(ByteSpan(data), source, base);
    // Read again after the shift above: when the table itself has moved, its item slots are found
    // only through the corrected offset.
    const std::size_t table = reader.U32BEAt(header + 30, "menu item table");
    const std::size_t items = PalmItemCount(reader, header);
    for (std::size_t j = 0; j < items; ++j) {
      const ByteReader current(ByteSpan(data), source, base);
      PalmShiftOffset(data, current, table + kPalmMenuItemSize * j + 4, changed, delta);
    }
  }
}

}  // namespace

// Reports each title, then the items below it. After a replaced string the offsets are moved first
// and the stored widths adjusted second, so that every later read finds a consistent resource.
void TPRC::ReadMenu(TRscBlock& block, TPRCResource& record, bool write) {
  const TCanvasFont menuFont = PalmCanvasFont(pfBold);
  const std::uint32_t writePage = PalmPage(WriteCodePage);
  // Width of a title or item in the bold menu font. Text about to be written is measured after
  // conversion to the target code page; a command character adds a blank, itself and 9 more.
  auto width = [&](const WideString& text, std::uint8_t shortcut, bool written) {
    WideString shown = written ? AnsiToWideCP(ToWrite(text), writePage) : text;
    if (shortcut) {
      shown += u' ';
      shown += static_cast<char16_t>(shortcut);
    }
    return TextWidth(menuFont, shown) + (shortcut ? 9 : 0);
  };
  std::size_t menus = 0;
  {
    ByteReader reader = BlockReader(block);
    menus = reader.U16BEAt(26, "menu count");
    reader.Seek(kPalmMenuHeaderSize, "pull-down menus");
    // Makes sure that all pull-down headers fit before the loop computes positions from the count.
    reader.CheckCount(menus, kPalmPullDownSize, "pull-down menus");
  }
  auto patch16 = [&block](std::size_t at, int value) {
    PutPalmU16(block.Data, at, static_cast<std::uint16_t>(value));
  };
  for (std::size_t k = 0; k < menus; ++k) {
    const std::size_t header = kPalmMenuHeaderSize + kPalmPullDownSize * k;
    ByteReader reader = BlockReader(block);
    const std::size_t titleAt = reader.U32BEAt(header + 24, "menu title offset");
    record.Kind = u"MenuTitle";
    record.Group = PalmFormNumber(k);
    record.Item = record.Group;
    record.ParentText.clear();
    record.Shortcut = 0;
    reader.Seek(titleAt, "menu title");
    const std::string titleBytes = ReadPalmString(reader);
    record.Text = ToWide(titleBytes);
    // The title as read, copied before the handler can change it, so items refer to their parent
    // by its original text.
    const WideString titleText = record.Text;
    if (FireItem(record, write)) {
      ReplaceString(block, titleAt, titleBytes.size(), record, false);
      // The entry offset is passed as the base, so errors report positions within the file instead
      // of the resource.
      if (SizeDelta != 0) PalmShiftMenuOffsets(block.Data, fileName_, block.Entry.Offset, menus, titleAt, SizeDelta);
      const int oldWidth = width(Current.Text, 0, false);
      const int newWidth = width(record.Text, 0, true);
      if (newWidth != oldWidth) {
        const ByteReader bounds = BlockReader(block);
        const int titleWidth = static_cast<std::int16_t>(bounds.U16BEAt(header + 20, "menu title width"));
        // Keeps the margin around the title: a stored width of 40 for a text of 30 becomes 60 when
        // the new text takes 50.
        patch16(header + 20, newWidth + (titleWidth - oldWidth));
        // Titles stand side by side, so the later ones and their menu boxes slide by the same
        // difference, to the left when the title became shorter.
        for (std::size_t later = k + 1; later < menus; ++later) {
          const std::size_t h = kPalmMenuHeaderSize + kPalmPullDownSize * later;
          const ByteReader current = BlockReader(block);
          patch16(h + 4, static_cast<std::int16_t>(current.U16BEAt(h + 4, "menu left")) + newWidth - oldWidth);
          patch16(h + 16, static_cast<std::int16_t>(current.U16BEAt(h + 16, "menu title left")) + newWidth - oldWidth);
        }
      }
      SizeDelta = 0;
    }

    const ByteReader items = BlockReader(block);
    // Read only after the title is done, as replacing it may have moved the table.
    const std::size_t table = items.U32BEAt(header + 30, "menu item table");
    const std::size_t count = PalmItemCount(items, header);
    {
      ByteReader check = items;
      check.Seek(table, "menu items");
      check.CheckCount(count, kPalmMenuItemSize, "menu items");
    }
    for (std::size_t j = 0; j < count; ++j) {
      const std::size_t item = table + kPalmMenuItemSize * j;
      ByteReader current = BlockReader(block);
      // Fetched for each item, because an earlier replacement may have moved this string.
      const std::size_t textAt = current.U32BEAt(item + 4, "menu item string offset");
      record.Kind = u"MenuItem";
      record.ParentText = titleText;
      record.Item = PalmFormNumber(current.U16BEAt(item, "menu item id"));
      record.Shortcut = current.U8At(item + 2, "menu item command");
      current.Seek(textAt, "menu item");
      const std::string bytes = ReadPalmString(current);
      record.Text = ToWide(bytes);
      // A refused item is left alone, including its command character and the menu width.
      if (!FireItem(record, write)) continue;
      if (record.Shortcut != Current.Shortcut) block.Data[item + 2] = record.Shortcut;
      ReplaceString(block, textAt, bytes.size(), record, false);
      if (SizeDelta != 0) PalmShiftMenuOffsets(block.Data, fileName_, block.Entry.Offset, menus, textAt, SizeDelta);
      // Cleared once the offsets are moved; the width changes below overwrite fields in place and
      // do not alter the size.
      SizeDelta = 0;
      const int oldWidth = width(Current.Text, Current.Shortcut, false);
      const int newWidth = width(record.Text, record.Shortcut, true);
      if (newWidth > oldWidth) {
        // The box needs 12 beyond the text and is limited to 152: a text of 100 asks for 112.
        const int needed = std::min(newWidth + 12, 152);
        const ByteReader bounds = BlockReader(block);
        const int boundsWidth = static_cast<std::int16_t>(bounds.U16BEAt(header + 8, "menu width"));
        // The box only grows, so after all items it fits the widest of the changed ones.
        if (boundsWidth < needed) {
          patch16(header + 8, needed);
          const int left = static_cast<std::int16_t>(bounds.U16BEAt(header + 4, "menu left"));
          // Moves a box that would reach too far right. With left 60 and a needed width of 112 the
          // edge would be at 172, so left becomes 158 - 112 = 46; at the full 152 it becomes 6.
          if (left + needed > 152) patch16(header + 4, 158 - needed);
        }
      }
    }
  }
}

}  // namespace gs
