// The layout of a form kept in the settings file: the form's window state,
// position and size, and for every control that carries layout bits its
// size, visibility, check mark and font. The bits are the control's
// "layoutTag" property.
#pragma once

#include <QWidget>

#include <cstdint>

namespace gs {

class TGsXmlFile;

enum : std::uint32_t {
  kLayoutPosition = 0x10000,
  kLayoutSize = 0x20000,
  kLayoutVisible = 0x40000,
  kLayoutFont = 0x80000,
  kLayoutChecked = 0x100000,
  kLayoutBreak = 0x200000,
  kLayoutBands = 0x10000000,
};

void SetLayoutTag(QWidget* widget, std::uint32_t tag);
std::uint32_t LayoutTag(const QWidget* widget);

// Writes the element named after the form's object name.
void SaveFormLayout(QWidget* form, TGsXmlFile& xml);
// Reads that element from a parsed settings file; nothing changes when it
// is missing.
void LoadFormLayout(QWidget* form, TGsXmlFile& xml);

}  // namespace gs
