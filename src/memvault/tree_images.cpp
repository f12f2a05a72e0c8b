/*
 * Chooses and draws the small pictures of the trees. StatusImageIndex and FlagCountry turn a node
 * into a glyph number or a country code, and the shared TTmEditData turns that into a pixmap,
 * drawn on first use and then kept. Being pixmaps, they need a running QGuiApplication.
 */
#include "memvault/tree_images.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <algorithm>

#include "foundation/language_tables.h"
#include "memvault/tm_browser.h"
#include "tm/engine/tm_objects.h"

namespace gs {

int StatusImageIndex(const TTmEditNode& node, const std::vector<int>& myLocks) {
  if (node.Kind != nkTranslation) return -1;
  // A lock held by someone else is tested before the status and hides it: an edited translation
  // gives 6, not 1.
  if (node.LockId != -1 && std::find(myLocks.begin(), myLocks.end(), node.LockId) == myLocks.end()) return 6;
  switch (node.Status) {
    case esEdited: return 1;
    case esDeleted: return 3;
    case esInvalid: return 5;
    case esTranslated: return 0;
    case esQAed: return 2;
    case esReady: return 4;
    default: return -1;
  }
}

// Gives an empty code for a node that is no group, which Flag draws as a question mark.
std::string FlagCountry(const TTmBrowser& browser, const TTmEditNode& node) {
  if (!node.IsGroup()) return std::string();
  for (const auto& entry : browser.Languages()) {
    const TTmLanguageObject& l = *entry.Language;
    if (l.Id != node.LanguageId) continue;
    if (!l.Country.empty()) return l.Country;
    return GetDefaultCountryCode(l.Lang, 0);
  }
  return std::string();
}

TTmEditData& TTmEditData::Instance() {
  static TTmEditData data;
  return data;
}

// The returned reference stays valid as more pictures are added, since a map does not move its
// values. A number outside 0 to 7 yields an empty transparent picture, which is kept as well.
const QPixmap& TTmEditData::StatusImage(int index) {
  auto it = statuses_.find(index);
  if (it != statuses_.end()) return it->second;
  // A disc in the status's colour with its letter.
  struct Glyph {
    QColor colour;
    char letter;
  };
  // The order must match the numbers from StatusImageIndex; the last entry, 7, is the one the user
  // list asks for.
  static const Glyph glyphs[] = {{QColor(0x2e, 0x7d, 0x32), 'T'}, {QColor(0xc6, 0x28, 0x28), 'E'},
                                 {QColor(0x15, 0x65, 0xc0), 'Q'}, {QColor(0x61, 0x61, 0x61), 'D'},
                                 {QColor(0x00, 0x83, 0x8f), 'R'}, {QColor(0xef, 0x6c, 0x00), 'I'},
                                 {QColor(0x6a, 0x1b, 0x9a), 'L'}, {QColor(0x45, 0x5a, 0x64), 'U'}};
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  if (index >= 0 && index < 8) {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(glyphs[index].colour);
    p.drawEllipse(1, 1, 14, 14);
    QFont f;
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(glyphs[index].letter)));
  }
  return statuses_.emplace(index, pixmap).first->second;
}

const QPixmap& TTmEditData::Flag(const std::string& rawCode) {
  std::string code = rawCode;
  while (!code.empty() && code.back() == ' ') code.pop_back();
  // After trailing blanks are cut, "DE " counts as "DE", while "DEU" becomes the empty code and
  // shares its picture.
  if (code.size() != 2) code.clear();
  auto it = flags_.find(code);
  if (it != flags_.end()) return it->second;
  // A framed label of the country's code stands for its flag.
  QPixmap pixmap(24, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(0x55, 0x55, 0x55));
  p.setBrush(code.empty() ? QColor(0xdd, 0xdd, 0xdd) : QColor(0xff, 0xf8, 0xe1));
  p.drawRect(0, 1, 23, 13);
  QFont f;
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 1, 24, 14), Qt::AlignCenter, code.empty() ? QStringLiteral("?") : QString::fromLatin1(code.c_str()));
  // Painting has to end before the pixmap is copied into the map.
  p.end();
  return flags_.emplace(code, pixmap).first->second;
}

}  // namespace gs
