/*
 * Keeps a set of flag pictures looked up by name, picks the name for a language and country, and
 * draws list items with a flag. Names, pictures and framed copies are parallel vectors sorted by
 * upper-case name, so one index serves all three. Flags() fills the shared set from the program's
 * resources on first use.
 */
#include "editor/properties/language_flags.h"

#include <QPainter>
#include <QRect>

#include <algorithm>

#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "foundation/resources/embedded_resources.h"
#include "platform/ascii_text.h"

namespace gs {

// Replaces the picture of a known name or inserts at the sorted place: "fr" added to E and US
// lands at index 1 and moves US to 2. Indexes and picture pointers obtained earlier are therefore
// not valid after a call.
void TGsFlags::AddFlag(const std::string& name, const QImage& picture) {
  const std::string key = AsciiUpperCase(name);
  auto at = std::lower_bound(names_.begin(), names_.end(), key);
  const auto index = static_cast<std::size_t>(at - names_.begin());
  if (at != names_.end() && *at == key) {
    pictures_[index] = picture;
  } else {
    names_.insert(at, key);
    pictures_.insert(pictures_.begin() + static_cast<std::ptrdiff_t>(index), picture);
  }
  RebuildFramed();
}

// Names without a resource, or whose data Qt cannot decode, are skipped, so a later lookup finds
// no flag for them.
void TGsFlags::LoadFromModule(const TResourceModule& module, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::string* bytes = module.Find("FLAG", name, 0);
    if (!bytes) continue;
    QImage picture;
    if (picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size())))
      AddFlag(name, picture);
  }
}

// The first picture's size stands for all of them, so the pictures are expected to be equally
// large.
int TGsFlags::FlagWidth() const { return pictures_.empty() ? 0 : pictures_.front().width(); }
int TGsFlags::FlagHeight() const { return pictures_.empty() ? 0 : pictures_.front().height(); }

// A country decides the flag, except that French in Canada has its own, "q". Without a country,
// English uses "e" and other languages their default country.
std::string TGsFlags::FlagName(const AnsiString& language, const AnsiString& country, TGsScriptIndex script) {
  if (!country.empty()) return language == "fr" && country == "CA" ? std::string("q") : std::string(country);
  if (language == "en") return "e";
  return GetDefaultCountryCode(language, script);
}

int TGsFlags::IndexOfFlag(const std::string& name) const {
  if (name.empty()) return -1;
  const std::string key = AsciiUpperCase(name);
  auto at = std::lower_bound(names_.begin(), names_.end(), key);
  return at != names_.end() && *at == key ? static_cast<int>(at - names_.begin()) : -1;
}

const QImage* TGsFlags::GetFlag(const std::string& name) const {
  const int index = IndexOfFlag(name);
  return index < 0 ? nullptr : &pictures_[static_cast<std::size_t>(index)];
}

int TGsFlags::FlagIndex(const AnsiString& language, const AnsiString& country, TGsScriptIndex script) const {
  return IndexOfFlag(FlagName(language, country, script));
}

const QImage* TGsFlags::GetFlagPicture(const AnsiString& language, const AnsiString& country,
                                       TGsScriptIndex script) const {
  return GetFlag(FlagName(language, country, script));
}

// Makes each copy two pixels larger both ways for a one-pixel border: a 24 by 14 picture gives 26
// by 16. QPixmap needs a running GUI application, so flags cannot be added before it exists.
void TGsFlags::RebuildFramed() {
  framed_.clear();
  const int width = FlagWidth() + 2, height = FlagHeight() + 2;
  for (const QImage& picture : pictures_) {
    QPixmap bitmap(width, height);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setPen(Qt::black);
    // A one-pixel pen covers one pixel more than the given width and height, hence the minus one.
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.drawImage(1, 1, picture);
    framed_.push_back(bitmap);
  }
}

TGsFlags& Flags() {
  static TGsFlags flags = [] {
    TGsFlags made;
    // These two are not country codes, so the locales would not supply them; FlagName returns them
    // in lower case and the lookup raises the case.
    std::vector<std::string> names{"E", "Q"};
    const TGsSystemLanguages& languages = SystemLanguages();
    for (int i = 0; i < languages.Count(); ++i)
      for (int c = 0; c < languages.GetLanguage(i)->Locales.Count(); ++c)
        names.push_back(languages.GetLanguage(i)->Locales.GetLocale(c)->Country);
    // Countries recur across languages, and unique drops only neighbouring duplicates, so sorting
    // comes first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    made.LoadFromModule(ProgramModule(), names);
    return made;
  }();
  return flags;
}

void DrawFlagItem(QPainter& canvas, const QRect& rectangle, const QString& text, const QImage* picture, bool fill) {
  if (fill) canvas.fillRect(rectangle.adjusted(0, 0, 1, 1), canvas.brush());
  const int left = rectangle.left(), top = rectangle.top();
  if (picture) {
    canvas.drawImage(left + 2, top + 2, *picture);
    canvas.save();
    // With a brush set, drawRect would paint over the flag just drawn.
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(QRect(QPoint(left + 1, top + 1), QPoint(left + 27, top + 15)).adjusted(0, 0, -1, -1));
    canvas.restore();
  }
  // Text starts 31 pixels in even without a picture, so captions line up; the width stops at 0 in
  // a narrow rectangle.
  const QRect textRect(left + 31, top + 1, std::max(0, rectangle.right() - left - 31), rectangle.height());
  canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace gs
