// Small builders of Palm OS resource databases and of the resources the
// Palm target reads (strings, alerts, forms, menu bars, bitmaps), for the
// cases a test wants to make exactly: malformed ones are made by patching a
// built database at a named offset. The Perl fixture (palm_fixture.pl
// beside this file) makes databases of real layout apart from this code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/unicode.h"
#include "targets/other/palm/palm_prc.h"

namespace gs::testing {

using PalmBytes = std::vector<std::uint8_t>;

// Only the low byte is kept; the wider writers below rely on that and pass their values shifted
// but not masked.
inline void PalmPut8(PalmBytes& b, unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
// Numbers are stored high byte first, as Palm databases have them: 0x1234 becomes 12 34.
inline void PalmPut16(PalmBytes& b, unsigned v) {
  PalmPut8(b, v >> 8);
  PalmPut8(b, v);
}
inline void PalmPut32(PalmBytes& b, std::uint32_t v) {
  PalmPut16(b, v >> 16);
  PalmPut16(b, v & 0xFFFF);
}
// Texts end with a zero byte, so an empty text still takes one byte.
inline void PalmPutZ(PalmBytes& b, const std::string& text) {
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
}
// Overwrites bytes that are already there and never grows the data. The checked access throws if
// the offset lies past the end, so a wrong offset in a test does not go unnoticed.
inline void PalmPatch16(PalmBytes& b, std::size_t at, unsigned v) {
  b.at(at) = static_cast<std::uint8_t>(v >> 8);
  b.at(at + 1) = static_cast<std::uint8_t>(v);
}
inline void PalmPatch32(PalmBytes& b, std::size_t at, std::uint32_t v) {
  PalmPatch16(b, at, v >> 16);
  PalmPatch16(b, at + 2, v & 0xFFFF);
}
// The reading counterpart of PalmPut16, high byte first and checked against the end: 12 34 gives
// 0x1234.
inline unsigned PalmGet16(const PalmBytes& b, std::size_t at) { return b.at(at) << 8 | b.at(at + 1); }
inline std::uint32_t PalmGet32(const PalmBytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(PalmGet16(b, at)) << 16 | PalmGet16(b, at + 2);
}

// A resource database: header fields, the gap after the directory and the
// resources in the order added.
struct PalmDatabaseBuilder {
  struct Resource {
    TPalmType Type;
    std::uint16_t Id;
    PalmBytes Data;
  };
  std::string Name = "Sample";
  std::uint16_t Attributes = 1;
  TPalmType Type = PalmType("appl");
  TPalmType Creator = PalmType("GsTs");
  // Zero bytes between the directory and the first resource; Build counts them into every offset.
  std::size_t Gap = 2;
  std::vector<Resource> Resources;

  // Resources are neither sorted nor checked for duplicates, so a test can make a directory in any
  // order. The builder comes back to allow chained calls.
  PalmDatabaseBuilder& Add(TPalmType type, std::uint16_t id, PalmBytes data) {
    Resources.push_back({type, id, std::move(data)});
    return *this;
  }
  PalmBytes Build() const {
    PalmBytes b(32, 0);
    // At most 31 characters are copied into the 32 zero bytes, so the name keeps an end byte even
    // when it is cut.
    std::copy(Name.begin(), Name.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(Name.size(), 31)), b.begin());
    PalmPut16(b, Attributes);
    PalmPut16(b, 1);          // version
    PalmPut32(b, 0x7C34F2C0);  // creation date
    PalmPut32(b, 0x7C34F2C0);  // modification date
    PalmPut32(b, 0);
    PalmPut32(b, 7);           // modification number
    PalmPut32(b, 0);
    PalmPut32(b, 0);
    PalmPut32(b, Type);
    PalmPut32(b, Creator);
    PalmPut32(b, 0x00F12000);  // unique id seed
    PalmPut32(b, 0);
    PalmPut16(b, static_cast<unsigned>(Resources.size()));
    // The header takes 78 bytes and each directory entry 10. For the sample's 13 resources the
    // first data starts at 78 + 130 + 2 = 210.
    std::uint32_t offset = static_cast<std::uint32_t>(78 + 10 * Resources.size() + Gap);
    for (const Resource& r : Resources) {
      PalmPut32(b, r.Type);
      PalmPut16(b, r.Id);
      // An entry holds just the start of its data, no length. The offset runs on by each data
      // size, so the loop that appends the data must keep the same order as this one.
      PalmPut32(b, offset);
      offset += static_cast<std::uint32_t>(r.Data.size());
    }
    b.insert(b.end(), Gap, 0);
    for (const Resource& r : Resources) b.insert(b.end(), r.Data.begin(), r.Data.end());
    return b;
  }
};

inline PalmBytes PalmStringResource(const std::string& text) {
  PalmBytes b;
  PalmPutZ(b, text);
  return b;
}

inline PalmBytes PalmAlertResource(unsigned type, const std::string& title, const std::string& message,
                                   const std::vector<std::string>& buttons) {
  PalmBytes b;
  PalmPut16(b, type);
  PalmPut16(b, 0);
  // The number of buttons goes into the 8-byte head because the texts behind it, title, message
  // and buttons, are told apart only by their end bytes and order.
  PalmPut16(b, static_cast<unsigned>(buttons.size()));
  PalmPut16(b, 0);
  PalmPutZ(b, title);
  PalmPutZ(b, message);
  for (const std::string& button : buttons) PalmPutZ(b, button);
  return b;
}

// A form: the 68-byte header, the object list and the objects, each padded
// to an even length.
struct PalmFormBuilder {
  unsigned WindowFlags = 0;
  unsigned HelpId = 0;
  int Left = 0, Top = 0, Width = 160, Height = 160;
  // Each object is its kind and its data, in the order added. The title is an object like the
  // others, so it counts when an object is addressed by its position in ObjectOffset.
  std::vector<std::pair<unsigned, PalmBytes>> Objects;

  static void Rect(PalmBytes& b, int l, int t, int w, int h) {
    // The mask lets negative positions through as 16-bit two's complement: -1 is written as FF FF.
    for (int v : {l, t, w, h}) PalmPut16(b, static_cast<unsigned>(v) & 0xFFFF);
  }
  PalmFormBuilder& Title(const std::string& text, int w = 160) {
    PalmBytes b;
    Rect(b, 0, 0, w, 15);
    PalmPut32(b, 0);
    PalmPutZ(b, text);
    Objects.emplace_back(9, b);
    return *this;
  }
  PalmFormBuilder& Label(unsigned id, int x, int y, unsigned font, const std::string& text) {
    PalmBytes b;
    PalmPut16(b, id);
    PalmPut16(b, x);
    PalmPut16(b, y);
    PalmPut16(b, 0);
    PalmPut8(b, font);
    PalmPut8(b, 0);
    PalmPut32(b, 0);
    // The text starts 14 bytes into a label, behind the id, the position, the font and the zero
    // fields.
    PalmPutZ(b, text);
    Objects.emplace_back(8, b);
    return *this;
  }
  PalmFormBuilder& Control(unsigned id, unsigned style, int l, int t, int w, int h, const std::string& text,
                           unsigned bitmap = 0, unsigned font = 0) {
    PalmBytes b;
    PalmPut16(b, id);
    Rect(b, l, t, w, h);
    PalmPut16(b, bitmap);
    PalmPut16(b, 0);
    PalmPut16(b, 0);  // attributes
    PalmPut8(b, style);
    PalmPut8(b, font);
    PalmPut16(b, 0);
    // The text is left out for a control with a bitmap and for styles from 3 up. Button 1006 of
    // the sample, with bitmap 2000, therefore ends after its 20 fixed bytes.
    if (bitmap == 0 && style < 3) PalmPutZ(b, text);
    Objects.emplace_back(1, b);
    return *this;
  }
  PalmFormBuilder& Field(unsigned id, int l, int t, int w, int h, unsigned font) {
    PalmBytes b;
    PalmPut16(b, id);
    Rect(b, l, t, w, h);
    // A field has a fixed 40 bytes and carries no text; everything after the rectangle is zero
    // except the font at 38.
    b.resize(40, 0);
    b[38] = static_cast<std::uint8_t>(font);
    Objects.emplace_back(0, b);
    return *this;
  }
  PalmFormBuilder& List(unsigned id, int l, int t, int w, int h, unsigned font, const std::vector<std::string>& items) {
    PalmBytes b;
    PalmPut16(b, id);
    Rect(b, l, t, w, h);
    b.resize(32, 0);
    // The item count lies at 16, high byte first, inside the 32-byte head.
    b[16] = static_cast<std::uint8_t>(items.size() >> 8);
    b[17] = static_cast<std::uint8_t>(items.size());
    b[22] = static_cast<std::uint8_t>(font);
    // Each item has four zero bytes reserved before the texts start. For the three items of the
    // sample the first text is at 32 + 12 = 44.
    b.insert(b.end(), 4 * items.size(), 0);
    for (const std::string& item : items) PalmPutZ(b, item);
    Objects.emplace_back(2, b);
    return *this;
  }
  PalmFormBuilder& Table(unsigned id, int l, int t, int w, int h, unsigned columns, unsigned rows) {
    PalmBytes b;
    PalmPut16(b, id);
    Rect(b, l, t, w, h);
    PalmPut16(b, 0);  // attributes
    PalmPut16(b, columns);
    PalmPut16(b, rows);
    // The size stays at 74 bytes whatever the columns and rows; the cells have no data of their
    // own here.
    b.resize(74, 0);
    Objects.emplace_back(3, b);
    return *this;
  }
  PalmFormBuilder& Bitmap(int x, int y, unsigned bitmap) {
    PalmBytes b;
    PalmPut16(b, 0);
    PalmPut16(b, x);
    PalmPut16(b, y);
    PalmPut16(b, bitmap);
    Objects.emplace_back(4, b);
    return *this;
  }
  PalmFormBuilder& Graffiti(int x, int y) {
    PalmBytes b;
    PalmPut16(b, x);
    PalmPut16(b, y);
    Objects.emplace_back(11, b);
    return *this;
  }
  PalmFormBuilder& ScrollBar(unsigned id, int l, int t, int w, int h) {
    PalmBytes b;
    // Unlike the other objects with an id, a scroll bar has its rectangle first and the id behind
    // it.
    Rect(b, l, t, w, h);
    PalmPut16(b, id);
    b.resize(24, 0);
    Objects.emplace_back(13, b);
    return *this;
  }
  // An object of any kind filled with zeros, for kinds without a method of their own. An odd size
  // is evened out by Build.
  PalmFormBuilder& Other(unsigned kind, std::size_t size) {
    Objects.emplace_back(kind, PalmBytes(size, 0));
    return *this;
  }
  PalmBytes Build() const {
    PalmBytes b(68, 0);
    PalmPatch16(b, 8, WindowFlags);
    PalmPatch16(b, 10, Left);
    PalmPatch16(b, 12, Top);
    PalmPatch16(b, 14, Width);
    PalmPatch16(b, 16, Height);
    PalmPatch16(b, 58, HelpId);
    PalmPatch16(b, 62, static_cast<unsigned>(Objects.size()));
    // Offsets count from the start of the form. The list takes 6 bytes per object, so in the
    // sample's main form with 11 objects the first one lies at 68 + 66 = 134.
    std::uint32_t offset = static_cast<std::uint32_t>(68 + 6 * Objects.size());
    // The data is gathered apart because all list entries have to stand before the first object.
    PalmBytes data;
    for (const auto& [kind, bytes] : Objects) {
      PalmPut8(b, kind);
      PalmPut8(b, 0);
      PalmPut32(b, offset);
      PalmBytes padded = bytes;
      // The padding is part of the running offset, so each object starts at an even place. It is
      // added to a copy, which leaves Objects unchanged for another Build.
      if (padded.size() % 2) padded.push_back(0);
      data.insert(data.end(), padded.begin(), padded.end());
      offset += static_cast<std::uint32_t>(padded.size());
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }
  // The offset of object i's data as the list holds it.
  static std::uint32_t ObjectOffset(const PalmBytes& form, std::size_t i) { return PalmGet32(form, 68 + 6 * i + 2); }
};

// A menu bar: headers, then the item tables, then the strings (title 0,
// items of menu 0, title 1, ...). Each menu is 80 wide at 40 x its index.
struct PalmMenuBuilder {
  struct Item {
    unsigned Id;
    char Command;
    std::string Text;
  };
  struct Menu {
    std::string Title;
    std::vector<Item> Items;
    int Left = -1;  // -1: 40 x index
    int Width = 80;
  };
  std::vector<Menu> Menus;

  PalmMenuBuilder& Add(const std::string& title, std::vector<Item> items) {
    // Only the title and items are given, so Left and Width keep their defaults; a test that wants
    // others sets them on the entry in Menus.
    Menus.push_back({title, std::move(items)});
    return *this;
  }
  PalmBytes Build() const {
    PalmBytes b(32, 0);
    PalmPatch16(b, 26, static_cast<unsigned>(Menus.size()));
    std::size_t items = 0;
    for (const Menu& m : Menus) items += m.Items.size();
    // The head takes 32 bytes, each menu 34 and each item 8. With the sample's two menus and three
    // items the item tables start at 100 and the texts at 124.
    std::uint32_t table = static_cast<std::uint32_t>(32 + 34 * Menus.size());
    std::uint32_t text = table + static_cast<std::uint32_t>(8 * items);
    PalmBytes tables, strings;
    for (std::size_t k = 0; k < Menus.size(); ++k) {
      const Menu& m = Menus[k];
      const int left = m.Left >= 0 ? m.Left : static_cast<int>(40 * k);
      // The place of the title is kept before text moves on. In the sample "Record" is at 124,
      // "New" at 131 and "Delete" at 135, each text taking its length plus the end byte. The
      // offsets stay right only while text moves by just what is added to strings.
      const std::uint32_t titleAt = text;
      PalmPutZ(strings, m.Title);
      text += static_cast<std::uint32_t>(m.Title.size() + 1);
      for (const Item& item : m.Items) {
        PalmPut16(tables, item.Id);
        PalmPut8(tables, static_cast<unsigned char>(item.Command));
        PalmPut8(tables, 0);
        PalmPut32(tables, text);
        PalmPutZ(strings, item.Text);
        text += static_cast<std::uint32_t>(item.Text.size() + 1);
      }
      PalmPut32(b, 0);
      // The pull-down grows by 12 for each item, so one without items has no height.
      PalmFormBuilder::Rect(b, left, 15, m.Width, static_cast<int>(12 * m.Items.size()));
      PalmPut32(b, 0);
      PalmFormBuilder::Rect(b, left, 0, 40, 12);
      PalmPut32(b, titleAt);
      PalmPut16(b, static_cast<unsigned>(m.Items.size()));
      // The start of this menu's own items; it then moves on by 8 for each of them. In the sample
      // "Record" points at 100 and "Options" at 116.
      PalmPut32(b, table);
      table += static_cast<std::uint32_t>(8 * m.Items.size());
    }
    b.insert(b.end(), tables.begin(), tables.end());
    b.insert(b.end(), strings.begin(), strings.end());
    return b;
  }
  // Offsets of pull-down k's fields.
  static std::size_t Header(std::size_t k) { return 32 + 34 * k; }
};

// One bitmap of a family: version 0 to 2 (16-byte header) or 3 (24 bytes),
// rows as given (already packed), optionally behind a compressed-size field.
struct PalmBitmapBuilder {
  // The numbers are written as given and not checked against Data, so a test can describe a bitmap
  // that does not fit its rows. For a proper one, Data holds RowBytes x Height bytes when
  // uncompressed.
  unsigned Width = 8, Height = 2, RowBytes = 2, PixelSize = 1, Version = 1;
  bool Compressed = false;
  unsigned Compression = 0;  // version 3
  std::uint32_t Next = 0;    // 4-byte units below version 3, bytes in 3
  PalmBytes Data;            // raw rows, or the compressed data without its size
  bool Pad = true;

  PalmBytes Build() const {
    PalmBytes b;
    PalmPut16(b, Width);
    PalmPut16(b, Height);
    PalmPut16(b, RowBytes);
    PalmPut16(b, Compressed ? 0x8000 : 0);
    PalmPut8(b, PixelSize);
    PalmPut8(b, Version);
    if (Version < 3) {
      PalmPut16(b, Next);
      PalmPut8(b, 0);
      PalmPut8(b, 0);
      PalmPut16(b, 0);
    } else {
      PalmPut8(b, 24);
      PalmPut8(b, 0);
      PalmPut8(b, 0);
      PalmPut8(b, Compression);
      PalmPut16(b, 72);
      PalmPut32(b, 0);
      PalmPut32(b, Next);
    }
    PalmBytes data;
    if (Compressed) {
      if (Version < 3)
        PalmPut16(data, static_cast<unsigned>(Data.size() + 2));
      else
        PalmPut32(data, static_cast<std::uint32_t>(Data.size() + 4));
    }
    data.insert(data.end(), Data.begin(), Data.end());
    // Below version 3 the distance to the next bitmap is given in 4-byte units, so the data is
    // filled up to a multiple of four. Version 3 counts in bytes and needs no filling.
    if (Version < 3 && Pad)
      while (data.size() % 4) data.push_back(0);
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }
};

// Joins the bitmaps of a family into one resource. Nothing is adjusted on the way, so each Next
// must already match the sizes.
inline PalmBytes PalmConcat(std::initializer_list<PalmBytes> parts) {
  PalmBytes all;
  for (const PalmBytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A database with every localizable kind, its directory in key order and
// its bitmaps uncompressed, so that a build without translations gives the
// same bytes back.
inline PalmBytes PalmSampleDatabase() {
  PalmFormBuilder main;
  main.Title("Main")
      .Label(1001, 5, 20, 1, "Name:")
      .Field(1002, 50, 20, 100, 12, 0)
      .Control(1003, 0, 1, 147, 36, 12, "OK")
      .Control(1004, 2, 5, 40, 50, 12, "Sound")
      .List(1005, 5, 60, 60, 33, 0, {"Red", "Green", "Blue"})
      .Control(1006, 1, 80, 60, 20, 20, "", 2000)
      .Bitmap(120, 40, 2000)
      .Table(1007, 5, 100, 140, 30, 2, 3)
      .Graffiti(140, 150)
      .ScrollBar(1008, 150, 60, 7, 33);
  PalmFormBuilder about;
  about.WindowFlags = 0x2000;
  about.HelpId = 1200;
  about.Left = 2;
  about.Top = 80;
  about.Width = 156;
  about.Height = 78;
  about.Title("About", 156).Label(1101, 10, 20, 0, "Version 1.0").Control(1102, 0, 5, 60, 36, 12, "Done");
  PalmMenuBuilder menu;
  menu.Add("Record", {{1301, 'N', "New"}, {1302, 'D', "Delete"}}).Add("Options", {{1311, 'P', "Preferences"}});
  PalmBitmapBuilder mono;
  mono.Width = 16;
  mono.Height = 2;
  mono.RowBytes = 2;
  mono.Data = {0x80, 0x01, 0x7F, 0xFE};
  // The first bitmap takes 16 bytes of header and 4 of rows, 20 in all or five 4-byte units, so
  // the colour bitmap follows directly.
  mono.Next = 5;
  PalmBitmapBuilder color;
  color.Version = 2;
  color.PixelSize = 8;
  color.Width = 2;
  color.Height = 2;
  color.RowBytes = 2;
  color.Data = {95, 230, 0, 88};
  PalmBitmapBuilder icon = mono;
  // The icon stands alone in its resource, so the distance copied from the family is taken back to
  // 0.
  icon.Next = 0;
  PalmBytes list;
  PalmPutZ(list, "Item ");
  // The count stands between the prefix and the items and must equal the number of texts that
  // follow.
  PalmPut16(list, 2);
  PalmPutZ(list, "One");
  PalmPutZ(list, "Two");
  PalmBytes info;
  for (const char* text : {"Unfiled", "Business", "Personal"}) PalmPutZ(info, text);
  // Thirteen more empty names fill the three up to 16.
  info.insert(info.end(), 13, 0);
  PalmDatabaseBuilder db;
  // Add does not sort, so the order is kept by hand. Types compare by their bytes, capitals before
  // small letters, which puts tSTR before taic; the two forms then go by id. A new resource
  // belongs in its place in this order.
  db.Add(PalmType("MBAR"), 1300, menu.Build())
      .Add(PalmType("Talt"), 1200, PalmAlertResource(1, "Delete", "Delete the record?", {"Yes", "No"}))
      .Add(PalmType("Tbmp"), 2000, PalmConcat({mono.Build(), color.Build()}))
      .Add(PalmType("code"), 1, PalmBytes{0x4E, 0x56, 0x00, 0x00, 0x4E, 0x75})
      .Add(PalmType("tAIB"), 1000, icon.Build())
      .Add(PalmType("tAIN"), 1000, PalmStringResource("Sample"))
      .Add(PalmType("tAIS"), 1600, info)
      .Add(PalmType("tFRM"), 1000, main.Build())
      .Add(PalmType("tFRM"), 1100, about.Build())
      .Add(PalmType("tSTL"), 1500, list)
      .Add(PalmType("tSTR"), 1400, PalmStringResource("Ready to go"))
      .Add(PalmType("taic"), 1000, PalmStringResource("Unfiled"))
      .Add(PalmType("tver"), 1000, PalmStringResource("1.0"));
  return db.Build();
}

// Items an event handler saw, one line each: kind, item and text.
struct PalmItemLog {
  std::vector<std::string> Lines;
  // A typical line is: tSTR 1400 tSTR 0 "Ready to go". The group is not written, so a menu item's
  // line does not tell which pull-down it belongs to.
  void Add(const TPRCResource& r) {
    Lines.push_back(WideToUtf8(r.ResType) + " " + WideToUtf8(r.ResId) + " " + WideToUtf8(r.Kind) + " " +
                    WideToUtf8(r.Item) + " \"" + WideToUtf8(r.Text) + "\"");
  }
};

// Runs every reader over a database without writing; the items seen.
inline std::vector<std::string> PalmScanItems(const PalmBytes& database) {
  PalmItemLog log;
  TPRC prc(1252, 1252);
  // Every character counts as 5 wide, so the results do not depend on the fonts of the machine.
  prc.MeasureText = [](const TCanvasFont&, std::u16string_view text) { return static_cast<int>(text.size()) * 5; };
  prc.OnItem = [&log](TPRC&, TPRCResource& r, bool) {
    log.Add(r);
    return true;
  };
  // The blocks are opened before the first reader runs and freed without being written, as this is
  // a reading pass. PalmRewrite takes the same path but ends in WriteBlocks.
  prc.OpenBlocks();
  // One pass is made per known type, so the lines come in the order of PalmResNames and not in
  // that of the directory.
  for (const TPalmResName& name : PalmResNames) prc.ProcessResources(name.Type, ByteSpan(database), "test.prc", false);
  prc.FreeBlocks();
  return log.Lines;
}

// Runs every reader with writing on; the handler changes the items; the
// rebuilt database.
template <class Handler>
PalmBytes PalmRewrite(const PalmBytes& database, Handler handler, int measure = 5) {
  TPRC prc(1252, 1252);
  // The width per character is the caller's choice, so a test can make the same text need more or
  // less room.
  prc.MeasureText = [measure](const TCanvasFont&, std::u16string_view text) {
    return static_cast<int>(text.size()) * measure;
  };
  prc.OnItem = [&handler](TPRC&, TPRCResource& r, bool write) {
    // The handler changes the item in place, before the reader carries on with it. PalmRewrite
    // holds its own copy of the handler, so results a test wants to see afterwards must be kept
    // through references.
    handler(r);
    return write;
  };
  prc.OpenBlocks();
  for (const TPalmResName& name : PalmResNames) prc.ProcessResources(name.Type, ByteSpan(database), "test.prc", true);
  return prc.WriteBlocks();
}

// The data of the resource of a type and id in a database.
inline PalmBytes PalmResourceData(const PalmBytes& database, TPalmType type, std::uint16_t id) {
  const TPalmDatabase db = TPalmDatabase::Read(ByteSpan(database), "test.prc");
  // The first entry that matches wins, and its bytes are copied out. If there is none, a failure
  // is recorded and empty data returned, on which the checked PalmGet16 and PalmGet32 throw.
  for (const TPalmDirEntry& e : db.Entries)
    if (e.Type == type && e.Id == id)
      return PalmBytes(database.begin() + e.Offset, database.begin() + e.Offset + e.Length);
  ADD_FAILURE() << "no resource " << WideToUtf8(PalmTypeText(type)) << " " << id;
  return {};
}

}  // namespace gs::testing
