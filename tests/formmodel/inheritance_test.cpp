/*
 * Checks how forms take over the controls of their ancestors and of inline frames, and how they
 * give them up again. The fixture builds three forms with five controls of their own, then a test
 * merges from the most distant ancestor down, so that the middle form already holds its copies
 * when the last one inherits from it. Copies carry the prefix cpCopied, and the live count of the
 * control class, taken relative to a baseline, shows that merging creates just the missing
 * controls and unmerging frees them. Texts travel by sharing rows, while tab orders travel as
 * property values.
 */
#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel/components/controls.h"

namespace gs {
namespace {

using formmodel_testing::FormFixture;
using formmodel_testing::TCountedControl;
using formmodel_testing::TFormNode;
using formmodel_testing::TTestForm;

// Three generations of forms, each in its node: the grandparent declares
// Button1 and Label1, the parent inherits Button1 and adds Edit1, the form
// inherits Button1 only.
class InheritanceTest : public FormFixture {
 protected:
  // Root owns the form and Form is the typed pointer to the same object, so Form is valid as long
  // as Root lives. Moving a TForm leaves the object where it is and Form stays right.
  struct TForm {
    std::unique_ptr<TRadComponent> Root;
    TTestForm* Form = nullptr;
  };
  // The form is entered in its node under its own name, and both raw pointers are taken before the
  // move empties the unique_ptr.
  TForm MakeForm(const WideString& name) {
    TForm f;
    auto* formNode = target->FindOrCreateNodeOf<TFormNode>(name);
    auto form = std::make_unique<TTestForm>();
    form->SetNode(formNode);
    form->SetName(name);
    formNode->Form = form.get();
    f.Form = form.get();
    f.Root = std::move(form);
    return f;
  }
  // The control gets the node of its form and is then handed over to it. The returned pointer does
  // not own the control, so tests may keep it but must not delete it.
  TCountedControl* Add(TForm& f, const WideString& name, TRadComponentPrefix prefix) {
    auto control = std::make_unique<TCountedControl>();
    control->SetNode(f.Form->GetNode());
    control->SetName(name);
    control->SetPrefix(prefix);
    return f.Form->Adopt(std::move(control));
  }
  void SetUp() override {
    FormFixture::SetUp();
    // Taken before the first control is made, so that the tests count relative to whatever is
    // alive already.
    baseline = TCountedControl::Live;
    grand = MakeForm(u"GrandForm");
    parent = MakeForm(u"ParentForm");
    child = MakeForm(u"ChildForm");
    grandButton = Add(grand, u"Button1", cpObject);
    grandLabel = Add(grand, u"Label1", cpObject);
    parentButton = Add(parent, u"Button1", cpInherited);
    parentEdit = Add(parent, u"Edit1", cpObject);
    childButton = Add(child, u"Button1", cpInherited);
    // The links get their native texts after the scan, and the tab orders are set once the idle
    // work is done. Tests that add controls with texts later repeat this order.
    Scan();
    grandButton->GetCaptionLink()->SetNative(u"Grand");
    grandLabel->GetCaptionLink()->SetNative(u"Name:");
    parentEdit->GetTextLink()->SetNative(u"Edit");
    Idle();
    grandButton->TabOrderProperty()->SetValue(3);
    grandLabel->TabOrderProperty()->SetValue(5);
    parentButton->TabOrderProperty()->SetValue(0);  // touched but equal: stays unchanged
    ASSERT_EQ(TCountedControl::Live, baseline + 5);
  }
  // Merging as the form model does: the most distant ancestor first.
  void Merge() {
    // The parent must have its copy of Label1 before the child inherits, because the child is
    // given nothing but the parent. Swapping the two calls would leave the child without Label1.
    parent.Form->InheritFrom(*grand.Form);
    child.Form->InheritFrom(*parent.Form);
  }
  // The grandparent has inherited nothing and is called all the same, which must leave its own two
  // controls alone.
  void Unmerge() {
    grand.Form->RemoveInherited();
    parent.Form->RemoveInherited();
    child.Form->RemoveInherited();
  }
  // Lists the names in component order and marks copies with a star, so a copied Label1 reads
  // "Label1*" and an inherited Button1 stays plain.
  static std::vector<std::string> Children(const TRadComponent& form) {
    std::vector<std::string> out;
    for (int i = 0; i < form.GetCount(); ++i) {
      const TRadComponent* c = form.GetComponent(i);
      out.push_back(WideToUtf8(c->GetName()) + (c->GetPrefix() == cpCopied ? "*" : ""));
    }
    return out;
  }

  int baseline = 0;
  TForm grand, parent, child;
  TCountedControl* grandButton = nullptr;
  TCountedControl* grandLabel = nullptr;
  TCountedControl* parentButton = nullptr;
  TCountedControl* parentEdit = nullptr;
  TCountedControl* childButton = nullptr;
};

TEST_F(InheritanceTest, GrandparentIsMergedIntoTheParentBeforeTheParentIntoTheForm) {
  Merge();
  EXPECT_EQ(Children(*parent.Form), (std::vector<std::string>{"Button1", "Edit1", "Label1*"}));
  EXPECT_EQ(Children(*child.Form), (std::vector<std::string>{"Button1", "Edit1*", "Label1*"}));
  // The three copies are Label1 in the parent and Edit1 and Label1 in the child. Button1 exists in
  // all three forms already, so it is filled in and not copied.
  EXPECT_EQ(TCountedControl::Live, baseline + 5 + 3);

  // Values and rows reach the form through the parent.
  EXPECT_EQ(parentButton->TabOrderProperty()->GetValue(), 3);
  EXPECT_EQ(childButton->TabOrderProperty()->GetValue(), 3);
  EXPECT_EQ(childButton->GetCaptionLink()->GetDisplayText(), u"Grand");
  // The same row object is expected, not just an equal text. This sharing is what lets a later
  // translation show up in the child.
  EXPECT_EQ(childButton->GetCaptionLink()->GetRow(), grandButton->GetCaptionLink()->GetRow());
  auto* childLabel = dynamic_cast<TCountedControl*>(child.Form->FindComponent(u"Label1"));
  ASSERT_NE(childLabel, nullptr);
  EXPECT_EQ(childLabel->TabOrderProperty()->GetValue(), 5);
  EXPECT_EQ(childLabel->GetCaptionLink()->GetDisplayText(), u"Name:");
  // A copy belongs to the node of the form that received it, not to the node it came from.
  EXPECT_EQ(childLabel->GetNode(), child.Form->GetNode());
  auto* childEdit = child.Form->FindComponent(u"Edit1");
  ASSERT_NE(childEdit, nullptr);
  EXPECT_EQ(childEdit->GetTextLink()->GetDisplayText(), u"Edit");
  EXPECT_FALSE(childEdit->IsStored());

  // A translation of the grandparent's row shows in every generation.
  doc->SetCurrentLanguageIndex(1);
  grandButton->GetCaptionLink()->GetRow()->GetTranslation(1)->GetValue()->SetAsText(u"Groß");
  EXPECT_EQ(childButton->GetCaptionLink()->GetDisplayText(), u"Groß");
}

TEST_F(InheritanceTest, UnmergingFreesExactlyTheCopiesAndRestoresDefaults) {
  Merge();
  Unmerge();
  // Three copies were added and three must go: 8 - 3 = 5. A copy left behind or an own control
  // freed by mistake would both change the count.
  EXPECT_EQ(TCountedControl::Live, baseline + 5);
  EXPECT_EQ(Children(*parent.Form), (std::vector<std::string>{"Button1", "Edit1"}));
  EXPECT_EQ(Children(*child.Form), (std::vector<std::string>{"Button1"}));
  // While merged this value was 3. Going back to 0 and to unchanged means that a later merge can
  // fill it in again, as the second Merge below relies on.
  EXPECT_EQ(parentButton->TabOrderProperty()->GetValue(), 0);
  EXPECT_TRUE(parentButton->TabOrderProperty()->IsUnchanged());
  EXPECT_EQ(childButton->TabOrderProperty()->GetValue(), 0);
  EXPECT_FALSE(childButton->GetCaptionLink()->IsShared());
  EXPECT_TRUE(childButton->GetCaptionLink()->IsEmpty());
  // The own values stay.
  EXPECT_EQ(grandButton->TabOrderProperty()->GetValue(), 3);
  EXPECT_EQ(parentEdit->GetTextLink()->GetDisplayText(), u"Edit");

  // Merging again gives the same result.
  Merge();
  EXPECT_EQ(TCountedControl::Live, baseline + 8);
  Unmerge();
  EXPECT_EQ(TCountedControl::Live, baseline + 5);
}

TEST_F(InheritanceTest, AChangedPropertyKeepsItsOwnValue) {
  // Set before the merge and different from the default, so the property counts as changed.
  // Without this line the merge would bring in the 3 of the grandparent.
  childButton->TabOrderProperty()->SetValue(9);
  Merge();
  EXPECT_EQ(childButton->TabOrderProperty()->GetValue(), 9);
  Unmerge();
  EXPECT_EQ(childButton->TabOrderProperty()->GetValue(), 9);
}

TEST_F(InheritanceTest, InlineFramesCopyTheirFrameFormAndMissingOnesStayEmpty) {
  TForm frame = MakeForm(u"TAddressFrame");
  TCountedControl* street = Add(frame, u"Street", cpObject);
  Scan();
  street->GetCaptionLink()->SetNative(u"Street:");
  Idle();
  TCountedControl* inline1 = Add(child, u"Address1", cpInline);
  // The type name, not the control's own name, picks the frame form to copy from. Here it equals
  // the name given to MakeForm above.
  inline1->SetTypeName("TAddressFrame");
  TCountedControl* missing = Add(child, u"Other1", cpInline);
  missing->SetTypeName("TNoSuchFrame");
  // Counted after both inline controls exist, so the rise by one below is the copy of Street
  // alone.
  const int before = TCountedControl::Live;
  child.Form->MergeInlineFrames();
  ASSERT_EQ(inline1->GetCount(), 1);
  EXPECT_EQ(inline1->GetComponent(0)->GetPrefix(), cpCopied);
  EXPECT_EQ(inline1->GetComponent(0)->GetCaptionLink()->GetDisplayText(), u"Street:");
  EXPECT_EQ(missing->GetCount(), 0);
  EXPECT_EQ(child.Form->FindFrameForm(u"TAddressFrame"), frame.Form);
  EXPECT_EQ(child.Form->FindFrameForm(u"TNoSuchFrame"), nullptr);
  EXPECT_EQ(TCountedControl::Live, before + 1);
  // The copies inside an inline frame are removed through the form that holds the frame, by the
  // same call that drops inherited controls.
  child.Form->RemoveInherited();
  EXPECT_EQ(inline1->GetCount(), 0);
  EXPECT_EQ(TCountedControl::Live, before);
}

TEST_F(InheritanceTest, DefaultControlOfAnotherFormBecomesAFrameAtTheEndOfAScan) {
  TForm frame = MakeForm(u"TAddressFrame");
  auto control = std::make_unique<TRadDefaultControl>();
  control->SetNode(child.Form->GetNode());
  control->SetName(u"Address1");
  control->SetTypeName("TAddressFrame");
  control->SetPrefix(cpInherited);
  auto* unmapped = child.Form->Adopt(std::move(control));
  Scan();
  // The control's own scan is run by hand after the fixture's scan, and the kind is checked once
  // the idle work is done.
  unmapped->BeginScan();
  unmapped->EndScan();
  Idle();
  EXPECT_EQ(unmapped->GetKind(), rdkFrame);
  // Becoming a frame does not count as being mapped: the control keeps reporting that its class is
  // unknown.
  EXPECT_TRUE(unmapped->IsUnmapped());
}

}  // namespace
}  // namespace gs
