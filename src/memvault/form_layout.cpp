/*
 * Saves a form's window state and the state of its tagged controls as XML, and applies them again
 * later. The 32-bit tag on a widget selects what is written and what is read back. The form
 * becomes one element and its controls lie flat beneath it, however deeply they are nested in the
 * window. Elements are matched by object name, so renaming a widget cuts it off from what was
 * saved before.
 */
#include "memvault/form_layout.h"

#include <QAbstractButton>
#include <QAction>
#include <QFont>
#include <QToolBar>
#include <QVariant>

#include "foundation/xml_document.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Kept as a dynamic property, so a widget needs no special class to take part; one without the
// property reads as tag 0.
constexpr const char* kTagProperty = "layoutTag";

// Packs the style into four bits, so bold and underlined gives 1 + 4 = 5. LoadFormLayout unpacks
// the same bits, and the two must agree.
int FontStyle(const QFont& f) {
  return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
}

// A check mark of the control: a check box or a checkable tool bar.
bool IsChecked(const QWidget* w) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isChecked();
  return false;
}
void SetChecked(QWidget* w, bool checked) {
  // A widget that is not a button is passed over. On a button whose state changes, setChecked
  // emits toggled, so slots connected to that signal run during loading.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(checked);
}

// The controls that take part, in the order they were made.
QList<QWidget*> TaggedControls(QWidget* form) {
  QList<QWidget*> list;
  // The lowest layout bit is 0x10000, so a tag up to 0xFFFF holds none and its widget is left out.
  // The search goes through all levels below the form.
  for (QWidget* w : form->findChildren<QWidget*>())
    if (LayoutTag(w) > 0xFFFF) list.push_back(w);
  return list;
}

}  // namespace

void SetLayoutTag(QWidget* widget, std::uint32_t tag) { widget->setProperty(kTagProperty, static_cast<qulonglong>(tag)); }

std::uint32_t LayoutTag(const QWidget* widget) {
  return static_cast<std::uint32_t>(widget->property(kTagProperty).toULongLong());
}

void SaveFormLayout(QWidget* form, TGsXmlFile& xml) {
  const std::uint32_t formTag = LayoutTag(form);
  TGsXmlAttributes a;
  if (formTag >= 0x10000) {
    // 2 is maximized, 1 minimized and 0 normal; maximized is tested first and wins when both hold.
    const int state = form->isMaximized() ? 2 : form->isMinimized() ? 1 : 0;
    a.WriteInteger(u"state", state, 0, true);
    // A maximized or minimized form stores its state alone, as its current rectangle is not the
    // one to restore.
    if (state == 0) {
      const QRect g = form->geometry();
      if (formTag & kLayoutPosition) {
        a.WriteInteger(u"top", g.top(), 0, true);
        a.WriteInteger(u"left", g.left(), 0, true);
      }
      if (formTag & kLayoutSize) {
        a.WriteInteger(u"height", g.height(), 0, true);
        a.WriteInteger(u"width", g.width(), 0, true);
      }
      if (formTag & kLayoutVisible) a.WriteBoolean(u"visible", form->isVisible(), true, true);
    }
  }
  xml.WriteStartTag(FromQString(form->objectName()), a.Count() ? &a : nullptr);
  for (QWidget* w : TaggedControls(form)) {
    const std::uint32_t tag = LayoutTag(w);
    TGsXmlAttributes c;
    if (tag & kLayoutSize) {
      c.WriteInteger(u"height", w->height(), 0, true);
      c.WriteInteger(u"width", w->width(), 0, true);
    }
    // isHidden tells whether the control itself was hidden. isVisible would also be false for a
    // control whose parent is not showing, and that would be saved as hidden.
    if (tag & kLayoutVisible) c.WriteBoolean(u"visible", !w->isHidden(), true, true);
    if (tag & kLayoutChecked) c.WriteBoolean(u"checked", IsChecked(w), false, true);
    const bool bands = (tag & kLayoutBands) != 0;
    const bool font = (tag & kLayoutFont) != 0;
    QList<QToolBar*> bars;
    // Direct children only, in child order; the loader pairs the bars by this same order.
    if (bands) bars = w->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    // With nothing to record no element is written, and the loader then leaves the control as it
    // is.
    if (!c.Count() && !font && bars.isEmpty()) continue;
    const WideString name = FromQString(w->objectName());
    if (!font && bars.isEmpty()) {
      xml.WriteEmptyTag(name, &c);
      continue;
    }
    xml.WriteStartTag(name, c.Count() ? &c : nullptr);
    for (QToolBar* bar : bars) {
      TGsXmlAttributes b;
      b.WriteString(u"control", FromQString(bar->objectName()), u"", false);
      // The size bit of the containing control also decides about the widths of its bars.
      if (tag & kLayoutSize) b.WriteInteger(u"width", bar->width(), 0, true);
      if (tag & kLayoutBreak) b.WriteBoolean(u"break", bar->property("bandBreak").toBool(), false, true);
      xml.WriteEmptyTag(u"item", &b);
    }
    if (font) {
      const QFont f = w->font();
      TGsXmlAttributes fa;
      fa.WriteString(u"name", FromQString(f.family()), u"", false);
      fa.WriteInteger(u"charset", 0, 0, true);
      fa.WriteInteger(u"color", 0, 0, true);
      // pointSize() is -1 for a font set in pixels; the loader ignores a size that is not above 0.
      fa.WriteInteger(u"size", f.pointSize(), 0, true);
      fa.WriteInteger(u"style", FontStyle(f), 0, true);
      xml.WriteEmptyTag(u"font", &fa);
    }
    xml.WriteEndTag();
  }
  xml.WriteEndTag();
}

void LoadFormLayout(QWidget* form, TGsXmlFile& xml) {
  const WideString formName = FromQString(form->objectName());
  TGsXmlTag* element = nullptr;
  // The form's element may be a top-level node itself or be found through FindTag on a top-level
  // element. The first match ends the search.
  for (int i = 0; i < xml.NodeCount() && !element; ++i) {
    TGsXmlTag* node = xml.GetNode(i);
    if (node->Name == formName)
      element = node;
    else if (node->Kind == xnElement)
      element = node->FindTag(formName);
  }
  if (!element) return;
  const std::uint32_t formTag = LayoutTag(form);
  const TGsXmlAttributes& a = element->Attributes;
  if (formTag != 0) {
    const int state = a.ReadInteger(u"state", 0);
    if (state == 2) {
      form->setWindowState(Qt::WindowMaximized);
    } else if (state == 1) {
      form->setWindowState(Qt::WindowMinimized);
    } else {
      // Starts from the present rectangle, so an absent attribute keeps its part: a form at left
      // 10, top 10 with only left="50" stored moves to 50, 10.
      QRect g = form->geometry();
      if (formTag & kLayoutPosition) g.moveTo(a.ReadInteger(u"left", g.left()), a.ReadInteger(u"top", g.top()));
      if (formTag & kLayoutSize) g.setSize(QSize(a.ReadInteger(u"width", g.width()), a.ReadInteger(u"height", g.height())));
      form->setGeometry(g);
      if (formTag & kLayoutVisible) form->setVisible(a.ReadBoolean(u"visible", form->isVisible()));
    }
  }
  for (QWidget* w : form->findChildren<QWidget*>()) {
    const std::uint32_t tag = LayoutTag(w);
    if (!tag) continue;
    TGsXmlTag* child = element->FindTag(FromQString(w->objectName()));
    if (!child) continue;
    const TGsXmlAttributes& c = child->Attributes;
    if (tag & kLayoutSize) {
      const int width = c.ReadInteger(u"width", w->width()), height = c.ReadInteger(u"height", w->height());
      // Panels inside splitters take these sizes from the form.
      w->setProperty("layoutWidth", width);
      w->setProperty("layoutHeight", height);
      w->resize(width, height);
    }
    // Unlike the sizes, these two do not fall back to the current state: a missing "visible" shows
    // the control and a missing "checked" clears it.
    if (tag & kLayoutVisible) w->setVisible(c.ReadBoolean(u"visible", true));
    if (tag & kLayoutChecked) SetChecked(w, c.ReadBoolean(u"checked", false));
    if (tag & kLayoutBands) {
      int band = 0;
      const QList<QToolBar*> bars = w->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
      // Items and tool bars are paired by position, not by the stored "control" name, and the
      // shorter list ends the loop. Children with other names, such as the font, use up no bar.
      for (int i = 0; i < child->ChildCount() && band < bars.size(); ++i) {
        TGsXmlTag* item = child->GetChild(i);
        if (item->Name != u"item") continue;
        QToolBar* bar = bars[band++];
        if (tag & kLayoutSize) bar->resize(item->Attributes.ReadInteger(u"width", bar->width()), bar->height());
        if (tag & kLayoutBreak) bar->setProperty("bandBreak", item->Attributes.ReadBoolean(u"break", false));
      }
    }
    if (tag & kLayoutFont) {
      if (TGsXmlTag* f = child->FindTag(u"font")) {
        // Changes a copy of the present font, so a missing or empty name and a missing size keep
        // what is there. A missing style reads as 0 and clears all four style flags.
        QFont font = w->font();
        const WideString name = f->Attributes.ReadString(u"name");
        if (!name.empty()) font.setFamily(ToQString(name));
        const int size = f->Attributes.ReadInteger(u"size", 0);
        if (size > 0) font.setPointSize(size);
        const int style = f->Attributes.ReadInteger(u"style", 0);
        font.setBold(style & 1);
        font.setItalic(style & 2);
        font.setUnderline(style & 4);
        font.setStrikeOut(style & 8);
        w->setFont(font);
      }
    }
  }
}

}  // namespace gs
