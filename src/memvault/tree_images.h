// The pictures of the manager's trees: a glyph for each status of a
// translation (and one for a translation another user locked), and a flag
// for the country of each document's and language's locale, drawn here.
#pragma once

#include <QPixmap>

#include <map>
#include <string>
#include <vector>

#include "memvault/tm_edit_node.h"

namespace gs {

class TTmBrowser;

// The status glyph of a translation: Translated 0, Edited 1, QAed 2,
// Deleted 3, Ready 4, Invalid 5, locked by another user 6; -1 for none
// (a new translation, or a node that is no translation).
int StatusImageIndex(const TTmEditNode& node, const std::vector<int>& myLocks);

// The country code whose flag a document or language node shows: the
// language's country, else the default country of its language; empty
// when the language is not listed.
std::string FlagCountry(const TTmBrowser& browser, const TTmEditNode& node);

class TTmEditData {
 public:
  static TTmEditData& Instance();
  // The status glyphs (0 to 6) and the user glyph (7).
  const QPixmap& StatusImage(int index);
  // The flag of a two-letter country code; the "no flag" picture for an
  // unknown or empty code.
  const QPixmap& Flag(const std::string& code);

 private:
  std::map<int, QPixmap> statuses_;
  std::map<std::string, QPixmap> flags_;
};

}  // namespace gs
