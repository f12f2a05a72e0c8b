// The desktop of a project: the state of its views worth finding again when
// the project is opened the next time (current language, selected node of
// the tree, the grid's current cell, its columns and filter), kept in a
// small XML file beside the project with the extension ".gds".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/grid/grid_filter.h"
#include "foundation/statuses.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

class TDesktopCol : public TGsXmlObject {
  GS_OBJECT(TDesktopCol)
 public:
  int Width = 0;
  TGsXmlTagKind GetTagKind() const override { return xkInline; }
  WideString GetTagName() const override { return u"item"; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

// A non-language grid column: its class name.
class TDesktopField : public TDesktopCol {
  GS_OBJECT(TDesktopField)
 public:
  AnsiString Class;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

// A language column: its locale code.
class TDesktopLanguage : public TDesktopCol {
  GS_OBJECT(TDesktopLanguage)
 public:
  AnsiString Lang;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
};

// The class names of the grid columns a fresh desktop shows (those whose
// class is visible by default, in registration order); the grid's column
// registry installs it. Without one a fresh desktop lists no field.
using TDesktopDefaultFields = std::function<std::vector<AnsiString>()>;
void SetDesktopDefaultFields(TDesktopDefaultFields fields);

class TDesktop : public TGsXmlObject {
  GS_OBJECT(TDesktop)
 public:
  static constexpr int kDefaultFieldWidth = 100;

  TDesktop();

  std::string FileName;
  AnsiString Language;
  std::vector<WideString> Path;
  int Col = 0;
  WideString Row;
  // The grid's filter, whole.
  TGridFilter Filter;

  void AddField(const AnsiString& className, int width);
  void ClearFields() { fields_.clear(); }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  const TDesktopField& GetField(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
  void AddLanguage(const AnsiString& code, int width);
  void ClearLanguages() { languages_.clear(); }
  int LanguageCount() const { return static_cast<int>(languages_.size()); }
  const TDesktopLanguage& GetLanguage(int index) const { return *languages_.at(static_cast<std::size_t>(index)); }
  void SetFilter(const TGridFilter& filter) { Filter.Assign(filter); }
  // A view without the grid keeps the statuses of the document's row filter.
  void SetFilter(const TFilter& filter);
  TFilter RowFilter() const;

  // Nothing without a file, or for a file that is missing or not XML; a
  // file of another root is ignored. Errors of the parser pass on.
  void Load();
  // Nothing without a file name. A failure to put the written file in place
  // is shown ("Saving the file ... failed!") and goes no further.
  void Save();

  WideString GetTagName() const override { return u"desktop"; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

 private:
  std::vector<std::unique_ptr<TDesktopField>> fields_;
  std::vector<std::unique_ptr<TDesktopLanguage>> languages_;
};

}  // namespace gs
