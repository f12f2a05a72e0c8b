// The flag pictures of countries that the language lists draw beside each
// language, and the painting of such a list item. The pictures are the
// program's resources of type "FLAG", named by their ISO 3166 code, plus "E"
// for English without a country and "Q" for French of Canada.
#pragma once

#include <QImage>
#include <QPixmap>

#include <string>
#include <vector>

#include "foundation/code_pages.h"
#include "platform/text_types.h"

class QPainter;
class QRect;

namespace gs {

class TResourceModule;

class TGsFlags {
 public:
  TGsFlags() = default;
  // Adds (or replaces) a flag; the list stays sorted by name.
  void AddFlag(const std::string& name, const QImage& picture);
  // Reads the "FLAG" resources of the names that the module holds.
  void LoadFromModule(const TResourceModule& module, const std::vector<std::string>& names);

  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Name(int index) const { return names_.at(static_cast<std::size_t>(index)); }
  // Of the first flag; 0 without flags.
  int FlagWidth() const;
  int FlagHeight() const;
  int ItemHeight() const { return FlagHeight() + 4; }

  // "q" for French of Canada, the country, "e" for English without a
  // country, else the default country of the language and script.
  static std::string FlagName(const AnsiString& language, const AnsiString& country, TGsScriptIndex script);
  // Ignoring letter case; -1 for an empty or unknown name.
  int IndexOfFlag(const std::string& name) const;
  // nullptr for none.
  const QImage* GetFlag(const std::string& name) const;
  int FlagIndex(const AnsiString& language, const AnsiString& country, TGsScriptIndex script) const;
  const QImage* GetFlagPicture(const AnsiString& language, const AnsiString& country, TGsScriptIndex script) const;
  // The framed picture of a flag (the image list's entry), in list order.
  const QPixmap& FramedFlag(int index) const { return framed_.at(static_cast<std::size_t>(index)); }

 private:
  void RebuildFramed();

  std::vector<std::string> names_;
  std::vector<QImage> pictures_;
  std::vector<QPixmap> framed_;
};

// The program's flags, read on first use.
TGsFlags& Flags();

// Paints a language item: the rectangle filled in the brush (one pixel
// larger to the right and bottom) when fill is set; the picture at (2, 2)
// inside a frame from (1, 1) to (27, 15); the text at (31, 1) with or
// without a picture.
void DrawFlagItem(QPainter& canvas, const QRect& rectangle, const QString& text, const QImage* picture, bool fill);

}  // namespace gs
