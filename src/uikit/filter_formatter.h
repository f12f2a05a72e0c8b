// The filter text of the file dialogs: pairs of a description and its masks,
// each followed by a bar ("Text files (*.txt)|*.txt|"). Targets and import
// kinds declare their file types as a name and extensions; the formatter
// collects them and gives the whole text: optionally a first entry matching
// every collected extension, one entry per type, optionally the all-files
// entry at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/text_types.h"

namespace gs {

struct TGsFilterItem {
  WideString name;
  // Without dots, separated by ';': txt;csv.
  WideString extensions;
  // The caller's own, to map a chosen filter back to a type.
  int tag = 0;
};

// txt;csv gives *.txt;*.csv.
WideString ExtensionsToMasks(const WideString& extensions);

class TGsFilterFormater {
 public:
  explicit TGsFilterFormater(WideString caption = WideString());
  ~TGsFilterFormater();

  // The caption of the combined first entry.
  WideString Caption;
  bool AllSupportedEntry = true;  // the combined first entry
  bool AllFilesEntry = true;      // "All files (*.*)|*.*" at the end

  // A name already there (case-sensitive) only gets the tag, and only when
  // its tag is 0; a new name records its extensions not seen yet (ignoring
  // case) and is appended.
  void Add(const WideString& name, const WideString& extensions, int tag = 0);
  TGsFilterItem* FindItem(const WideString& name) const;
  TGsFilterItem* GetItem(int index) const;
  int Count() const { return static_cast<int>(items_.size()); }
  // By name, ignoring case.
  void Sort();
  void Clear();
  // The masks of every recorded extension, in order, joined by ';'.
  WideString GetAllMasks() const;
  const std::vector<WideString>& Extensions() const { return extensions_; }

  // "%0:s (%1:s)|%1:s|" of the name and masks ("*." put before masks that do
  // not begin with '*'), then the all-files entry when asked; '' for empty
  // masks.
  static WideString FormatFilter(const WideString& name, const WideString& masks, bool allFiles);
  WideString GetFilter() const;

 private:
  std::vector<std::unique_ptr<TGsFilterItem>> items_;
  std::vector<WideString> extensions_;
};

}  // namespace gs
