// Small pieces the list, tree, bar, header, data, report and tab-set
// controls share: typed stored properties, the build state of a document,
// the index of a property inside its collection or list, and the drawing
// of a block's text in the untranslated colour.
#pragma once

#include <memory>
#include <vector>

#include "formmodel/components/controls.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/control_properties.h"

namespace gs {

class TGraphic;

// True while the item's document builds.
bool IsDocumentBuilding(const TItem& item);
// The index of a VCL collection element or list line the property belongs
// to: its own index inside a list, else its parent's; 0 for other platforms.
int CollectionIndex(const TRadProperty& property);
// The property's boolean value on any platform.
bool PropertyBoolean(const TRadProperty& property);
// An integer link takes the property and marks it handled.
void LocalizeIntegerProperty(TIntegerLink& link, TRadProperty& property);

// The link's shown text in (x, y, w, h) with a clear brush after the canvas
// is prepared, in the environment's untranslated colour while the link's
// row is untranslated in the shown language.
void DrawBlockText(TRadControl& control, const TStringLink& link, int x, int y, int w, int h, unsigned format);

// A link that a platform name replaces: the one of the new name when the
// item has it, else the old one renamed.
template <class T>
T* RenamedLink(TItem& item, T* link, const WideString& name) {
  if (link->GetName() == name) return link;
  if (T* existing = item.FindLinkOf<T>(name)) return existing;
  link->SetName(name);
  return link;
}

// The block of that name in the list (exact, case-sensitive); nullptr when
// none.
template <class T>
T* FindBlock(const std::vector<std::unique_ptr<T>>& list, const WideString& name) {
  for (const std::unique_ptr<T>& block : list)
    if (block->GetName() == name) return block.get();
  return nullptr;
}

// The block of that name (marked used), or a new one attached to the control
// and appended.
template <class T>
T* FindOrCreateBlock(std::vector<std::unique_ptr<T>>& list, TRadBlockControl* control, const WideString& name) {
  if (T* block = FindBlock(list, name)) {
    block->MarkUsed();
    return block;
  }
  auto block = std::make_unique<T>();
  block->SetControl(control);
  block->SetName(name);
  list.push_back(std::move(block));
  return list.back().get();
}


// The graphic's pixels as a bitmap; transparent pixels take the fill. An
// empty bitmap for a graphic whose pixels cannot be decoded.
TBitmap GraphicToBitmap(const TGraphic& graphic, TColor fill);

}  // namespace gs
