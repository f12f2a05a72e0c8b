// The fixture of the XLIFF dialog tests: a file of one dialog group with
// units of many control kinds, scanned into a form node, and helpers that
// find its controls and the text of a unit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formmodel/components/components.h"
#include "targets/other/xliff_target_test_support.h"
#include "targets/other/xml/xliff_options.h"

namespace gs::testing::xliff_dialog {

// Builds one document that holds both ordinary and awkward input, so several tests can share it: a
// height of -8, a "coord" of "1;x;3" with a non-numeric and a missing part, a unit named by
// resname alone, and a nested group. The tests count six components, since the caption unit
// becomes the form's text. dataType is pasted in unescaped, so it must be valid inside an XML
// attribute.
inline std::string DialogFile(const std::string& dataType) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<xliff version=\"1.1\">\n"
         " <file original=\"app.rc\" datatype=\"" + dataType + "\" source-language=\"en-US\">\n"
         "  <body>\n"
         "   <group id=\"IDD_ABOUT\" restype=\"dialog\" coord=\"0;0;200;100\" font=\"MS Shell Dlg;8\">\n"
         "    <trans-unit id=\"IDD_ABOUT\" restype=\"caption\"><source>About</source></trans-unit>\n"
         "    <trans-unit id=\"IDC_VERSION\" restype=\"ltext\" coord=\"10;10;100;8\"><source>Version 1.0</source>"
         "</trans-unit>\n"
         "    <trans-unit id=\"IDC_CENTER\" restype=\"ctext\" coord=\"10;20;100;8\"><source>Centered</source>"
         "</trans-unit>\n"
         "    <trans-unit id=\"IDC_RIGHT\" restype=\"rtext\" coord=\"10;30;100;-8\"><source>Right</source>"
         "</trans-unit>\n"
         "    <trans-unit id=\"IDOK\" restype=\"defpushbutton\" coord=\"140;80;50;14\" font=\"Tahoma;9\">"
         "<source>OK</source><target>old</target></trans-unit>\n"
         "    <trans-unit resname=\"IDI_APP\" restype=\"icon\" coord=\"5;5;20;20\"><source>IDI_APP</source>"
         "</trans-unit>\n"
         "    <trans-unit id=\"IDC_BAR\" restype=\"scrollbar\" coord=\"1;x;3\"><source>s</source></trans-unit>\n"
         "    <group id=\"inner\"><trans-unit id=\"nested\"><source>Nested</source></trans-unit></group>\n"
         "   </group>\n"
         "  </body>\n"
         " </file>\n"
         "</xliff>\n";
}

class XliffDialog : public XliffTargetTest {
 protected:
  TXliffFormNode* ScanDialog(const std::string& dataType = "winres") {
    target = AddTarget("app.xlf", DialogFile(dataType));
    // The scan has to run before the lookup, which returns the node that it creates.
    Scan();
    // A logged error does not stop the helper, so callers still check the returned node for null.
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
    return NodeAt<TXliffFormNode>(*target, {u"app.rc", u"IDD_ABOUT"});
  }
  // Matches come in form order, excluded components included: after a class remapping the old
  // component is at index 0 and its replacement at 1.
  static std::vector<TRadComponent*> Named(const TXliffForm& form, std::u16string_view name) {
    std::vector<TRadComponent*> found;
    for (int i = 0; i < form.GetCount(); ++i)
      if (auto* c = dynamic_cast<TRadComponent*>(form.GetGraph(i)); c && c->GetName() == name) found.push_back(c);
    return found;
  }
  // Expects exactly one match, so a name that a remapping has doubled needs Named instead. The
  // result is null when nothing matches or the component is no TRadControl.
  static TRadControl* Control(const TXliffForm& form, std::u16string_view name) {
    std::vector<TRadComponent*> found = Named(form, name);
    EXPECT_EQ(found.size(), 1u) << WideToUtf8(WideString(name));
    return found.empty() ? nullptr : dynamic_cast<TRadControl*>(found[0]);
  }
  // Same part order as the "coord" attribute, so results compare directly with it; "10;30;100;-8"
  // reads back as "10;30;100;0".
  static std::string Coord(const TRadControl& c) {
    return std::to_string(c.GetNativeLeft()) + ";" + std::to_string(c.GetNativeTop()) + ";" +
           std::to_string(c.GetNativeClientWidth()) + ";" + std::to_string(c.GetNativeClientHeight());
  }
  // The start tag of the unit or group with the id, through its end.
  static std::string UnitText(const std::string& file, const std::string& id) {
    const std::size_t start = file.find("id=\"" + id + "\"");
    if (start == std::string::npos) return {};
    // The id need not be the first attribute, so step back to the bracket that opens the tag.
    const std::size_t open = file.rfind('<', start);
    const std::size_t end = file.find("</trans-unit>", start);
    // The closing tag itself is left out, so expected texts end at the source or target element.
    return file.substr(open, end == std::string::npos ? std::string::npos : end - open);
  }

  // Tests that replace doc set this again through ScanDialog or go through doc->GetTarget(0).
  TXliffTarget* target = nullptr;
};

}  // namespace gs::testing::xliff_dialog
