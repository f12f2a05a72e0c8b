// Data grid and navigator, the colour and font lists, the combo edit, the two
// kinds of header (the panel-like header with a string list of sections and
// the header control with section blocks) and the web browser.
#pragma once

#include <memory>
#include <vector>

#include "formmodel/controls/button_image_controls.h"
#include "formmodel/controls/check_list_controls.h"
#include "formmodel/controls/control_model_support.h"
#include "formmodel/controls/label_edit_controls.h"

namespace gs {

// Adds a constructor and a display name to TRadGrid and nothing else, so reading, measuring and
// painting are the grid's own.
class TRadDataGrid : public TRadGrid {
  GS_OBJECT(TRadDataGrid)
 public:
  TRadDataGrid();
  WideString GetDisplayName() const override;
};

// TNavigateBtn: nbFirst ... nbRefresh.
extern const TGsTypeInfo NavigateButtonType;

class TRadDataNavigator : public TRadControl {
  GS_OBJECT(TRadDataNavigator)
 public:
  TRadDataNavigator();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  bool GetFlat() const { return flat_->GetValue(); }
  TBooleanProperty* FlatProperty() const { return flat_; }
  TSetProperty* VisibleButtonsProperty() const { return visibleButtons_; }
  // The resource names of the glyphs, nbFirst to nbRefresh.
  static const char* const kGlyphNames[10];

 private:
  // Neither pointer has an initialiser, so the constructor has to set both before an accessor or a
  // reader runs; GetFlat dereferences flat_ directly.
  TBooleanProperty* flat_;
  TSetProperty* visibleButtons_;
};

// Like the two combo boxes and the combo edit after it, this class overrides the display name
// alone; whatever else sets them apart from their bases has to come from the constructor.
class TRadColorListBox : public TRadCustomListBox {
  GS_OBJECT(TRadColorListBox)
 public:
  TRadColorListBox();
  WideString GetDisplayName() const override;
};

class TRadColorComboBox : public TRadCustomComboBox {
  GS_OBJECT(TRadColorComboBox)
 public:
  TRadColorComboBox();
  WideString GetDisplayName() const override;
};

class TRadFontComboBox : public TRadCustomComboBox {
  GS_OBJECT(TRadFontComboBox)
 public:
  TRadFontComboBox();
  WideString GetDisplayName() const override;
};

class TRadComboEdit : public TRadCustomEdit {
  GS_OBJECT(TRadComboEdit)
 public:
  TRadComboEdit();
  WideString GetDisplayName() const override;
};

// Sections here are text links with their widths held beside them, unlike TRadHeaderControl, whose
// sections are blocks with properties of their own.
class TRadHeader : public TRadCustomPanel {
  GS_OBJECT(TRadHeader)
 public:
  TRadHeader();
  WideString GetDisplayName() const override;
  // "Sections.Sections" lines: #0, the width in decimal, #0, the text.
  void ReadVclProperty(TRadProperty& property) override;
  void Measure() override;
  void CreateSample() override;
  // The section links in an element "sections", after the inherited ones.
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  int GetSectionCount() const { return sections_.Count(); }
  TTextLink* GetSectionLink(int index) const { return sections_.Get(index); }
  TTextLink* FindOrCreateSectionLink(const WideString& name) { return sections_.FindOrCreate(*this, name, true); }
  TTextLink* GetSectionLinkByIndex(int index);
  // The width a section line gave its link; 0 when none was read.
  int GetSectionWidth(const TTextLink* link) const;

 private:
  TRadItemTextLinks sections_{u"sections"};
  // Pairs a link's address with its width. The address is the key, so a link that is replaced or
  // freed leaves a stale pair unless this list is changed with it.
  std::vector<std::pair<const TTextLink*, int>> widths_;
};

// THeaderStyle: hsButtons, hsFlat.
extern const TGsTypeInfo HeaderStyleType;

class TRadHeaderSection : public TRadBlock {
  GS_OBJECT(TRadHeaderSection)
 public:
  TRadHeaderSection();
  WideString GetTagName() const override { return u"section"; }
  // No class name goes into the tag, so a reader has to know from the tag name "section" that this
  // class is meant.
  bool StoresClassName() const override { return false; }
  TEnumProperty* AlignmentProperty() const { return alignment_; }
  TBooleanProperty* AutoSizeProperty() const { return autoSize_; }
  TIntegerProperty* ImageIndexProperty() const { return imageIndex_; }
  TStringLink* GetTextLink() const { return text_; }
  TIntegerLink* GetWidthLink() const { return width_; }
  WideString GetText() const { return text_->GetDisplayText(); }
  int GetViewWidth() const;

 private:
  TEnumProperty* alignment_;
  TBooleanProperty* autoSize_;
  TIntegerProperty* imageIndex_;
  TStringLink* text_;
  TIntegerLink* width_;
};

// Owns its sections and hands them out as raw pointers. WriteChildren and ReadFromTag are a pair
// over the same tags, so a change in one needs the matching change in the other.
class TRadHeaderControl : public TRadBlockControl {
  GS_OBJECT(TRadHeaderControl)
 public:
  TRadHeaderControl();
  ~TRadHeaderControl() override;
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void CreateSample() override;
  void PaintControl() override;
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  int GetSectionCount() const { return static_cast<int>(sections_.size()); }
  // at() throws std::out_of_range for a bad index. A negative one throws too, since the cast turns
  // -1 into the largest std::size_t.
  TRadHeaderSection* GetSection(int index) const { return sections_.at(static_cast<std::size_t>(index)).get(); }
  TRadHeaderSection* FindSection(const WideString& name) const;
  TRadHeaderSection* FindOrCreateSection(const WideString& name);
  TRadHeaderSection* GetSectionByIndex(int index);
  int GetStyle() const { return style_->GetValue(); }
  TEnumProperty* StyleProperty() const { return style_; }

 private:
  void DrawSection(const TRadHeaderSection* section, int x, int width, bool isLast);

  TEnumProperty* style_;
  // unique_ptr keeps a section at one address while the vector grows, so pointers from GetSection
  // stay good until the section itself is removed.
  std::vector<std::unique_ptr<TRadHeaderSection>> sections_;
  // Owns nothing. If it points to an entry of sections_, it has to be reset before that entry is
  // removed.
  TRadHeaderSection* readSection_ = nullptr;
};

// Overrides painting but no property reader, so it takes from a form just what TRadControl reads.
class TRadWebBrowser : public TRadControl {
  GS_OBJECT(TRadWebBrowser)
 public:
  TRadWebBrowser();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

}  // namespace gs
