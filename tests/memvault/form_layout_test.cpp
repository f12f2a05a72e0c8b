// The layout element of a form in the settings file: what each layout bit
// writes, what a zero leaves out, and reading it back.
#include "memvault/form_layout.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QVBoxLayout>

#include <sstream>

#include "foundation/xml_document.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Writes only the form's layout element to a string, so a test can search the text without a file.
std::string Written(QWidget& form) {
  TGsXmlFile xml;
  std::ostringstream out;
  xml.BeginWriteStream(out);
  SaveFormLayout(&form, xml);
  xml.EndWrite();
  return out.str();
}

// A form whose widgets carry different layout bits, so each bit can be told by the element it
// writes. The element names come from the object names. The form is the first member because the
// two child widgets take it as their parent during construction.
struct TForm {
  QWidget form;
  QWidget* panel;
  QCheckBox* check;
  TForm() : panel(new QWidget(&form)), check(new QCheckBox(&form)) {
    form.setObjectName("TestForm");
    panel->setObjectName("Panel");
    check->setObjectName("Check");
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(panel);
    layout->addWidget(check);
    SetLayoutTag(&form, kLayoutPosition | kLayoutSize);
    SetLayoutTag(panel, kLayoutSize | kLayoutVisible);
    SetLayoutTag(check, kLayoutChecked | kLayoutVisible);
  }
};

TEST(FormLayout, WritesEachBitsAttributesAndLeavesZerosOut) {
  TForm t;
  t.form.setGeometry(0, 40, 500, 300);
  gui_testing::ShowForTest(t.form);
  // Set again after showing, so that the values written are these even if showing the window moved
  // or resized it.
  t.form.setGeometry(0, 40, 500, 300);
  t.check->setChecked(true);
  t.panel->hide();
  const std::string text = Written(t.form);
  EXPECT_NE(text.find("<TestForm top=\"40\" height=\"300\" width=\"500\">"), std::string::npos) << text;
  EXPECT_EQ(text.find("left="), std::string::npos) << "a left of 0 is not written";
  // The zero is written here, unlike a left of 0, because being hidden is the state worth keeping.
  // The check box has the visible bit too, but as it is shown its element below carries no such
  // attribute.
  EXPECT_NE(text.find("visible=\"0\""), std::string::npos) << text;
  EXPECT_NE(text.find("<Check checked=\"1\"/>"), std::string::npos) << text;

  TForm back;
  // Values unlike the saved ones, so each result has a clear source: top goes from 9 to 40 and
  // width from 200 to 500 by the file, while left stays 7.
  back.form.setGeometry(7, 9, 200, 100);
  TGsXmlFile xml;
  xml.LoadFromString(text);
  LoadFormLayout(&back.form, xml);
  EXPECT_EQ(back.form.geometry().top(), 40);
  EXPECT_EQ(back.form.geometry().left(), 7) << "a missing attribute leaves the current value";
  EXPECT_EQ(back.form.geometry().width(), 500);
  EXPECT_TRUE(back.check->isChecked());
  EXPECT_TRUE(back.panel->isHidden());
}

TEST(FormLayout, AMaximizedFormWritesItsStateAndNoPosition) {
  TForm t;
  t.form.setGeometry(30, 40, 500, 300);
  t.form.showMaximized();
  // Lets the change to the maximized state take effect before the layout is written.
  QApplication::processEvents();
  const std::string text = Written(t.form);
  // The tag ends right after the state, so the size is left out along with the position, although
  // both bits are set on the form.
  EXPECT_NE(text.find("<TestForm state=\"2\">"), std::string::npos) << text;
  EXPECT_EQ(text.find("top="), std::string::npos) << text;

  TForm back;
  TGsXmlFile xml;
  xml.LoadFromString(text);
  LoadFormLayout(&back.form, xml);
  EXPECT_TRUE(back.form.windowState() & Qt::WindowMaximized);
}

}  // namespace
}  // namespace gs
