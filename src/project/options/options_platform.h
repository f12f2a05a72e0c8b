// The shared frame of the program option sections: the XML-persistence
// protocol they follow, sections kept as the file had them (read and written
// back unchanged, with no behaviour here), the platform and GUI bases, and the
// database section; the form platforms build on it in rad_options.h.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/fonts.h"
#include "foundation/objects.h"
#include "foundation/xml_document.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

// How an option object is written: nothing, one empty element with its
// attributes, or an element with children (inline or as a block).
enum TOptionsTagKind { okNone, okEmpty, okInline, okBlock };

// An object that writes itself as one element and reads itself back from a
// parsed element. Attributes equal to their defaults are left out (the
// typed writes of TGsXmlAttributes with the skip flag).
class TOptionsObject : public TGsObject {
 public:
  virtual WideString GetTagName() const { return u"object"; }
  virtual TOptionsTagKind GetTagKind() const { return okBlock; }
  virtual void WriteBaseAttributes(TGsXmlAttributes&) const {}
  // The declared fields (GetFieldTable); descendants add the rest.
  virtual void WriteAttributes(TGsXmlAttributes& attributes) const { GsWriteFields(*this, attributes); }
  virtual void WriteChildren(TGsXmlFile&) const {}
  virtual void ReadFromTag(TGsXmlTag& tag) { GsReadFields(*this, tag.Attributes); }

  void WriteToXml(TGsXmlFile& xml, const WideString& tagName = WideString()) const;
  void LoadFromTag(TGsXmlTag* tag) {
    if (tag) ReadFromTag(*tag);
  }
  // A missing child leaves the object as it is.
  void LoadFromChildTag(TGsXmlTag* tag, std::u16string_view name);
};

// The first child element of a tag with the name (exact), or nullptr.
TGsXmlTag* ChildElement(TGsXmlTag& tag, std::u16string_view name);
// Every child element of a tag with the name, in document order.
std::vector<TGsXmlTag*> ChildElements(TGsXmlTag& tag, std::u16string_view name);
// Element children only (no text, white space or comments).
std::vector<TGsXmlTag*> ElementChildren(TGsXmlTag& tag);
bool IsElement(const TGsXmlTag& tag);

// A copy of an element as it was read, written back unchanged.
class TKeptElement {
 public:
  TKeptElement() = default;
  TKeptElement(const TKeptElement& other) { *this = other; }
  TKeptElement& operator=(const TKeptElement& other);
  bool Empty() const { return !tag_; }
  void Clear() { tag_.reset(); }
  void Keep(const TGsXmlTag& tag) { tag_ = tag.CloneTag(); }
  void Write(TGsXmlFile& xml) const;
  const TGsXmlTag* Get() const { return tag_.get(); }
  // Same content: name, attributes and children (in order).
  bool operator==(const TKeptElement& other) const;

 private:
  std::unique_ptr<TGsXmlTag> tag_;
};

// A section this program only carries: its attributes and child elements are
// kept as read and written back unchanged, so the file round-trips. A fresh
// section has neither.
class TKeptSection : public TOptionsObject {
 public:
  TKeptSection() = default;
  explicit TKeptSection(WideString tagName) : tagName_(std::move(tagName)) {}
  TKeptSection(const TKeptSection& other) : TOptionsObject(other) { *this = other; }
  TKeptSection& operator=(const TKeptSection& other);

  const char* ClassName() const override { return "TKeptSection"; }
  std::unique_ptr<TGsObject> CreateSameClass() const override {
    return std::make_unique<TKeptSection>(tagName_);
  }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;

  WideString GetTagName() const override { return tagName_; }
  TOptionsTagKind GetTagKind() const override { return children_.empty() ? okEmpty : okBlock; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // Nothing read: the section's own defaults.
  bool HasContent() const { return !attributes_.empty() || !children_.empty(); }

 private:
  WideString tagName_;
  std::vector<std::pair<WideString, WideString>> attributes_;
  std::vector<TKeptElement> children_;
};

// The base of every platform section.
class TPlatformOptions : public TOptionsObject {
 public:
  // Locates outside tools or kits after the options were created.
  virtual void SetPlatformDefaults() {}
  // True when the path is empty or names no existing file: a stored tool
  // path that still exists wins over a located one.
  static bool IsFileMissing(const std::string& path);
};

// Platforms whose forms have default fonts per script. The purpose-font
// list is kept as the file had it until fonts are modelled here; a fresh
// list has no changed font and writes nothing.

class TGuiOptions : public TPlatformOptions {
 public:
  virtual TFontPurpose GetFontPurpose() const = 0;
  // The fonts and the declared fields of the kind.
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  // The declared fields, then the fonts.
  void ReadFromTag(TGsXmlTag& tag) override;
  bool HasChangedFonts() const { return !fonts_.Empty(); }
  // Loads the platform's font list, as the file had it, into a font set of
  // a target; a section without fonts leaves the set as it is.
  void LoadFontsInto(TPurposeFonts& fonts) const;

 protected:
  TKeptElement fonts_;
};

enum TOptionsDatabaseType {
  odtDbisam, odtInterbase, odtMySql322, odtMySql323, odtOracle, odtDb2, odtAccess, odtAdo, odtParadox, odtDbase, odtBde,
  odtMySQL, odtZeosDriver, odtTradOS, odtGsTMServer
};
const TGsTypeInfo& DatabaseTypeInfo();

// The `database` section: the database type preselected in database
// selections.
class TDatabaseOptions : public TOptionsObject {
  GS_OBJECT(TDatabaseOptions)
 public:
  WideString GetTagName() const override { return u"database"; }
  TOptionsTagKind GetTagKind() const override { return okEmpty; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  TOptionsDatabaseType DatabaseType = odtDbisam;
};

}  // namespace gs
