// Clones (what templates and the host's instances are made by) keep what a screen's template
// authors on the tree level, the drag source, the value controls, the combo box and the ring
// lists: values set off their defaults come back, and references to the object's own children
// point into the clone.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/uikit.h"

namespace kova {
namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

// Each test copies a whole GameObject and reads the fields from the copy, so a field that cloning
// drops shows up as its default. An authored value that equals the default would therefore prove
// nothing; keep that in mind when adding fields here.
class AuthoredFieldsCloneTest : public testing::ToolkitFixture {
 protected:
  // Instantiates the object that holds the component, which brings its children and sibling
  // components along, then looks up T on the copy's root. The object should carry a single T, or
  // the result need not be the counterpart of the argument.
  template <class T>
  T* Clone(T* component) {
    GameObject* copy = platform::Instantiate(*component->gameObject());
    return copy->GetComponent<T>();
  }
  // `inClone` lies under the clone's object (not the original's).
  static bool Inside(const platform::Component* part, const platform::Component* owner) {
    // The null test comes first because the parent check is made through `part`. A reference lost
    // in cloning then fails its expectation instead of crashing the test.
    return part != nullptr && part->transform()->IsChildOf(owner->transform());
  }
};

TEST_F(AuthoredFieldsCloneTest, TreeLevel) {
  RectTransform* rect = MakeRect("Tree");
  auto* tree = rect->gameObject()->AddComponent<CTree>();
  // The two components differ, so a copy that swaps them or keeps just one is noticed too.
  tree->pad = {1, 2};
  tree->childTreeOffset = {20, 5};
  tree->autoFold = true;
  tree->autoSelectChildFirstRender = true;
  tree->canDrag = false;
  tree->dragThreshold = 0.5f;
  tree->dragMode = CList::DragMode::Adhere;
  CTree* clone = Clone(tree);
  // Fatal, because the lines below dereference the clone.
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->pad, Vector2(1, 2));
  EXPECT_EQ(clone->childTreeOffset, Vector2(20, 5));
  EXPECT_TRUE(clone->autoFold);
  EXPECT_TRUE(clone->autoSelectChildFirstRender);
  EXPECT_FALSE(clone->canDrag);
  EXPECT_FLOAT_EQ(clone->dragThreshold, 0.5f);
  EXPECT_EQ(clone->dragMode, CList::DragMode::Adhere);
}

TEST_F(AuthoredFieldsCloneTest, DragSource) {
  RectTransform* rect = MakeRect("Source");
  // Made under the source's own rect, so the reference lies inside the copied hierarchy and has to
  // be redirected to the copy's child.
  RectTransform* bound = MakeRect("Bound", rect);
  auto* drag = rect->gameObject()->AddComponent<CDrag>();
  drag->mode = CDrag::DragMode::Clone;
  drag->dragAble = false;
  drag->dragOnCenter = true;
  drag->isSingleDrag = false;
  drag->boundTransform = bound;
  // Here the source refers to its own root rather than to a child, the second kind of internal
  // reference that has to be redirected.
  drag->target = rect;
  CDrag* clone = Clone(drag);
  EXPECT_EQ(clone->mode, CDrag::DragMode::Clone);
  EXPECT_FALSE(clone->dragAble);
  EXPECT_TRUE(clone->dragOnCenter);
  EXPECT_FALSE(clone->isSingleDrag);
  EXPECT_TRUE(Inside(clone->boundTransform.Get(), clone));
  // The target was the root itself, so the exact object is known and can be compared, which is
  // stricter than asking for some part inside the clone.
  EXPECT_EQ(clone->target.Get(), clone->gameObject()->GetComponent<RectTransform>());
}

TEST_F(AuthoredFieldsCloneTest, ValueControls) {
  RectTransform* rect = MakeRect("Controls");
  auto* label = MakeWidget<CLabel>("Label", rect);
  auto* bar = rect->gameObject()->AddComponent<CProgressBar>();
  bar->label = label;
  auto* input = MakeWidget<CTextInput>("Input", rect);
  auto* up = MakeWidget<CButton>("Up", rect);
  auto* stepper = rect->gameObject()->AddComponent<CNumStepper>();
  stepper->inputNum = input;
  stepper->btnUp = up;
  stepper->step = 5;
  // The range goes in through a setter and is read back through Min() and Max(), 3 and 40. The
  // third argument is not checked on the clone.
  stepper->SetMinMaxValue(3, 40, 3);
  auto* roll = MakeWidget<KovaUI::Script::Core::CRoll>("Roll", rect);
  roll->speed = 30;
  roll->stayTime = 2;
  roll->isPingPong = false;
  // The label is a sibling of the roll, not its child, so this reference crosses branches of the
  // hierarchy.
  roll->target = label->rectTransform();
  // The root is copied once for all three controls. Cloning the roll's object alone would leave
  // the label it points at outside the copied hierarchy.
  GameObject* copy = platform::Instantiate(*rect->gameObject());
  auto* barClone = copy->GetComponent<CProgressBar>();
  auto* stepperClone = copy->GetComponent<CNumStepper>();
  auto* rollClone = copy->transform()->Find("Roll")->gameObject()->GetComponent<KovaUI::Script::Core::CRoll>();
  EXPECT_TRUE(Inside(barClone->label.Get(), barClone));
  EXPECT_NE(barClone->label.Get(), label);
  EXPECT_TRUE(Inside(stepperClone->inputNum.Get(), stepperClone));
  EXPECT_TRUE(Inside(stepperClone->btnUp.Get(), stepperClone));
  EXPECT_EQ(stepperClone->step, 5);
  EXPECT_EQ(stepperClone->Min(), 3);
  EXPECT_EQ(stepperClone->Max(), 40);
  EXPECT_FLOAT_EQ(rollClone->speed, 30);
  EXPECT_FLOAT_EQ(rollClone->stayTime, 2);
  EXPECT_FALSE(rollClone->isPingPong);
  // Checked against the bar's clone, which sits on the copied root, because the target label lies
  // beside the roll and not under it.
  EXPECT_TRUE(Inside(rollClone->target.Get(), barClone));
}

TEST_F(AuthoredFieldsCloneTest, ComboBoxAndFocus) {
  RectTransform* rect = MakeRect("Combo");
  // Deactivated before the combo box is added, so the box receives its parts and is copied while
  // its object is inactive.
  rect->gameObject()->SetActive(false);
  auto* combo = rect->gameObject()->AddComponent<CComboBox>();
  combo->button = MakeWidget<CButton>("Head", rect);
  combo->list = MakeWidget<CList>("List", rect);
  combo->arrowSprite = MakeWidget<CSprite>("Arrow", rect);
  combo->arrowAngle = 90;
  combo->isFixListHeigth = true;
  combo->style = CComboBox::ComboStyle::Menu;
  combo->duration = 0.3f;
  combo->maxHeight = 250;
  // Sits on the same object as the combo box, so the single Clone call below copies it as well;
  // the last check reaches it through the clone's object.
  auto* select = rect->gameObject()->AddComponent<CSelect>();
  select->ignoreChildSelect = false;
  CComboBox* clone = Clone(combo);
  EXPECT_TRUE(Inside(clone->button.Get(), clone));
  EXPECT_TRUE(Inside(clone->list.Get(), clone));
  EXPECT_TRUE(Inside(clone->arrowSprite.Get(), clone));
  EXPECT_FLOAT_EQ(clone->arrowAngle, 90);
  EXPECT_TRUE(clone->isFixListHeigth);
  EXPECT_EQ(clone->style, CComboBox::ComboStyle::Menu);
  EXPECT_FLOAT_EQ(clone->duration, 0.3f);
  EXPECT_FLOAT_EQ(clone->maxHeight, 250);
  EXPECT_FALSE(clone->gameObject()->GetComponent<CSelect>()->ignoreChildSelect);
}

TEST_F(AuthoredFieldsCloneTest, RingAndVariableLists) {
  RectTransform* rect = MakeRect("Loop");
  auto* loop = rect->gameObject()->AddComponent<CLoopList>();
  loop->mode = CLoopList::Mode::Vertical;
  loop->lerpScale = 0.7f;
  // Created on a rect of its own, without the loop list as parent, so it needs a separate Clone
  // call.
  auto* dymatic = MakeRect("Dymatic")->gameObject()->AddComponent<CListDymatic>();
  dymatic->needUpdate = true;
  dymatic->isVertical = false;
  CLoopList* clone = Clone(loop);
  EXPECT_EQ(clone->mode, CLoopList::Mode::Vertical);
  EXPECT_FLOAT_EQ(clone->lerpScale, 0.7f);
  CListDymatic* dymaticClone = Clone(dymatic);
  EXPECT_TRUE(dymaticClone->needUpdate);
  EXPECT_FALSE(dymaticClone->isVertical);
}

}  // namespace
}  // namespace kova
