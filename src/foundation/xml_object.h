// The XML-persistent object: an object that writes itself as one element
// through a TGsXmlFile and reads itself back from a parsed TGsXmlTag.
// Descendants add key attributes, property attributes and child elements in
// a fixed order; attributes equal to their defaults are left out while
// OmitDefaultAttributes is on, and read back as the default.
#pragma once

#include <vector>

#include "foundation/lists.h"
#include "foundation/objects.h"
#include "foundation/xml_document.h"

namespace gs {

// The declared persistent fields of an object (its GetFieldTable chain, base
// table first) as attributes: written in table order, each left out at its
// default unless the descriptor says otherwise; read back with the default for
// a missing attribute.
void GsWriteFields(const TGsObject& object, TGsXmlAttributes& attributes);
void GsReadFields(TGsObject& object, const TGsXmlAttributes& attributes);

enum TGsXmlTagKind {
  xkNone,    // the object writes nothing
  xkEmpty,   // one empty element carrying the attributes
  xkInline,  // start tag, children, end tag, no line breaks around the children
  xkBlock,   // start tag and line break, children, indented end tag and line break
};

class TGsXmlObject : public TGsObject {
  GS_OBJECT(TGsXmlObject)
 public:
  TGsXmlObject() = default;
  ~TGsXmlObject() override;

  // The element name used when the caller gives none.
  virtual WideString GetTagName() const { return u"object"; }
  // Asked at every step of one write, so it must answer the same throughout.
  virtual TGsXmlTagKind GetTagKind() const { return xkBlock; }
  virtual void WriteBaseAttributes(TGsXmlAttributes& attributes) const { (void)attributes; }
  // The declared fields here; descendants add their other attributes.
  virtual void WriteAttributes(TGsXmlAttributes& attributes) const { GsWriteFields(*this, attributes); }
  virtual void WriteChildren(TGsXmlFile& file) const { (void)file; }
  // Must leave a field at its default when its attribute or child is absent.
  // The declared fields here.
  virtual void ReadFromTag(TGsXmlTag& tag) { GsReadFields(*this, tag.Attributes); }

  void WriteToXml(TGsXmlFile& file, const WideString& tagName = WideString()) const;
  void LoadFromTag(TGsXmlTag* tag);
  // A missing child leaves the object as it is.
  void LoadFromChildTag(TGsXmlTag* tag, std::u16string_view name);

  // An 8-bit string list (system code page) as a group of "item" elements;
  // count -1 writes all, otherwise at most count strings. Nothing for none.
  static void WriteStringList(TGsXmlFile& file, const WideString& name, const std::vector<AnsiString>& list,
                              int count = -1);
  // Reads such a group back, keeping the entries that name existing folders;
  // a missing group leaves the list untouched.
  static void ReadDirectoryList(TGsXmlTag& tag, std::u16string_view name, std::vector<AnsiString>& list);
  static void WriteWideStringList(TGsXmlFile& file, const WideString& name, const TGsWideStringList& list);
  static void ReadWideStringList(TGsXmlTag& tag, std::u16string_view name, TGsWideStringList& list);
  static void WriteFontElement(TGsXmlFile& file, const AnsiString& fontName, int size,
                               const AnsiString& defaultName, int defaultSize, const WideString& tagName);
};

}  // namespace gs
