// The event system over real canvases, graphics and graphic ray casters.
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/platform/ui/events/event_recorders.h"

namespace kova::platform::testing {
namespace {

using ::testing::ElementsAre;

// An overlay canvas over the 1334 x 750 screen with a graphic ray caster; images placed by
// their screen rectangle.
class GraphicInputTest : public EventSystemFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up before anything else, and the screen gets its size before the
    // canvas that covers it is created.
    EventSystemFixture::SetUp();
    Screen::Reset();
    Screen::SetSize(1334, 750);
    auto* rect = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    canvas_ = rect->gameObject()->AddComponent<Canvas>();
    rect->gameObject()->AddComponent<GraphicRaycaster>();
    // Recorders write through this global pointer, so it has to point at log_ before a test sends
    // any input.
    CurrentEventLog() = &log_;
  }
  void TearDown() override {
    // Cleared before the base tears down, so that nothing destroyed there can write to a log that
    // is about to go away.
    CurrentEventLog() = nullptr;
    EventSystemFixture::TearDown();
    Screen::Reset();
  }

  // An image under `parent` (the canvas when null) covering `screen`, anchored at the
  // parent's bottom-left corner, which lies at `origins_[parent]` on the screen.
  Image* MakeImage(const std::string& name, const Rect& screen, Transform* parent = nullptr) {
    auto* rect = GameObject::Create(name)->AddComponent<RectTransform>();
    Transform* under = parent != nullptr ? parent : canvas_->transform();
    rect->SetParent(under, false);
    // The canvas is never entered in the map and so counts as (0, 0). A label at (120, 110) under
    // a button at (100, 100) gets the anchored position (20, 10).
    const Vector2 origin = origins_.contains(under) ? origins_[under] : Vector2{};
    // With both anchors and the pivot at the bottom-left corner, the anchored position is simply
    // that corner's offset from the parent's, and the size delta is the full size.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition(Vector2{screen.x, screen.y} - origin);
    rect->SetSizeDelta({screen.width, screen.height});
    // Lets children of this image be given in screen coordinates too. The entry is not updated
    // when the image moves later.
    origins_[rect] = {screen.x, screen.y};
    return rect->gameObject()->AddComponent<Image>();
  }

  // Bottom-left screen corners of possible parents. A parent that is missing counts as lying at
  // (0, 0), so one not made by MakeImage must be entered by hand.
  std::map<const Transform*, Vector2> origins_;
  Canvas* canvas_ = nullptr;
  EventLog log_;
};

TEST_F(GraphicInputTest, ClickOnTheLabelReachesTheButtonWhichTheSamePressSelected) {
  Image* background = MakeImage("button", {100, 100, 200, 80});
  auto* button = background->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  Image* label = MakeImage("label", {120, 110, 160, 60}, background->transform());
  StepFrames();

  PointerDown(0, {200, 140});
  StepFrames();
  // The ray cast reports the label, the topmost graphic at the point, while selection and press
  // both go to the button, the nearest ancestor that handles them.
  EXPECT_EQ(eventSystem()->GetPointerData(0)->pointerCurrentRaycast().gameObject.Get(), label->gameObject());
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), button->gameObject());
  EXPECT_EQ(eventSystem()->GetPointerData(0)->pointerPress(), button->gameObject());
  PointerUp(0);
  StepFrames();
  EXPECT_EQ(clicks, 1);

  // The label now lets ray casts through, so the same point hits the button's own image and the
  // click arrives without passing through a child.
  label->SetRaycastTarget(false);
  Click(0, {200, 140});
  EXPECT_EQ(clicks, 2);
  Click(0, {50, 50});  // nothing there: the selection goes
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(clicks, 2);
}

TEST_F(GraphicInputTest, CanvasGroupsBlockRayCastsAndInteraction) {
  Image* below = MakeImage("below", {100, 100, 200, 200});
  below->gameObject()->AddComponent<ClickRecorder>();
  // Covers the same area as the image below and is created after it, so it lies on top and takes
  // the hit first.
  Image* panel = MakeImage("panel", {100, 100, 200, 200});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Image* buttonImage = MakeImage("button", {150, 150, 100, 100}, panel->transform());
  auto* button = buttonImage->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  StepFrames();

  Click(0, {200, 200});
  EXPECT_EQ(clicks, 1);

  group->SetInteractable(false);  // still hit, but the button does not act
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  Click(0, {200, 200});
  EXPECT_EQ(clicks, 1);
  // The press was stopped by the group, not passed on: the image below, which records clicks,
  // heard nothing.
  EXPECT_TRUE(log_.empty());

  group->SetBlocksRaycasts(false);  // the press falls through to what lies below
  // Interaction is switched back on so that only the ray cast setting can explain why the button
  // stays at 1 click.
  group->SetInteractable(true);
  Click(0, {200, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(log_, ElementsAre("below.Click"));
}

TEST_F(GraphicInputTest, ColorTintFadesTheRendererColourNotTheGraphicsOwn) {
  Image* image = MakeImage("button", {100, 100, 100, 100});
  image->SetColor({1, 0, 0, 1});
  auto* button = image->gameObject()->AddComponent<Button>();
  button->SetTargetGraphic(image);
  ColorBlock colors;
  colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->SetColors(colors);
  StepFrames();

  PointerDown(0, {150, 150});
  StepFrames(10);  // longer than the 0.1 s fade
  EXPECT_EQ(image->rendererColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));
  PointerUp(0);
  StepFrames(10);
  // The press also selected the button, so after the release it fades to the selected colour and
  // not to the normal one.
  EXPECT_EQ(image->rendererColor(), colors.selectedColor);
  // No frame runs between this and the check, so disabling has to drop the tint at once instead of
  // fading it out.
  button->SetEnabled(false);
  EXPECT_EQ(image->rendererColor(), colors.normalColor);
}

TEST_F(GraphicInputTest, SpriteSwapShowsEachStatesSprite) {
  auto* texture = Object::Create<Texture2D>(4, 4);
  auto* pressed = Object::Create<Sprite>(texture, Rect{0, 0, 4, 4});
  auto* selected = Object::Create<Sprite>(texture, Rect{0, 0, 2, 2});
  Image* image = MakeImage("button", {100, 100, 100, 100});
  auto* button = image->gameObject()->AddComponent<Button>();
  button->SetTargetGraphic(image);
  button->SetTransition(Selectable::Transition::SpriteSwap);
  SpriteState sprites;
  sprites.pressedSprite = pressed;
  sprites.selectedSprite = selected;
  button->SetSpriteState(sprites);
  StepFrames();

  PointerDown(0, {150, 150});
  StepFrames();
  EXPECT_EQ(image->overrideSprite(), pressed);
  PointerUp(0);
  StepFrames();
  EXPECT_EQ(image->overrideSprite(), selected);
  // Without a selection the button returns to its normal state, and the override goes away without
  // a frame being run. The image then shows its own sprite again.
  eventSystem()->SetSelectedGameObject(nullptr);
  EXPECT_EQ(image->overrideSprite(), nullptr);
}

TEST_F(GraphicInputTest, ToggleShowsItsCheckMarkWhileOn) {
  Image* box = MakeImage("toggle", {100, 100, 50, 50});
  auto* toggle = box->gameObject()->AddComponent<Toggle>();
  Image* check = MakeImage("check", {105, 105, 40, 40}, box->transform());
  // The check mark covers 105 to 145 both ways, so the click at (120, 120) falls on it. As it is
  // no ray cast target, the toggle's own image is hit.
  check->SetRaycastTarget(false);
  toggle->SetGraphic(check);
  // Assigning the graphic applies the toggle's off state immediately, before the first frame.
  EXPECT_EQ(check->rendererColor().a, 0);
  StepFrames();

  Click(0, {120, 120});
  StepFrames(10);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(check->rendererColor().a, 1);
  // With no transition the check mark must vanish inside SetIsOn itself; no frames are run before
  // the check.
  toggle->SetToggleTransition(Toggle::ToggleTransition::None);
  toggle->SetIsOn(false);
  EXPECT_EQ(check->rendererColor().a, 0);
}

TEST_F(GraphicInputTest, DraggingAScrollViewDoesNotClickTheRowUnderThePointer) {
  Image* viewImage = MakeImage("view", {0, 0, 300, 300});
  auto* scroll = viewImage->gameObject()->AddComponent<ScrollRect>();
  auto* content = GameObject::Create("content")->AddComponent<RectTransform>();
  content->SetParent(viewImage->transform(), false);
  // Anchors and pivot at the top-left corner make the content hang from the top of the view. It is
  // 1000 high in a view of 300, so its bottom edge lies at 300 - 1000 = -700.
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 1});
  content->SetSizeDelta({300, 1000});
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  // The content is not made by MakeImage, so its corner is entered here. The row at y = 200 then
  // gets the anchored position 200 - (-700) = 900, which with its height of 100 makes it the top
  // row.
  origins_[content] = {0, 300 - 1000};
  Image* row = MakeImage("row", {0, 200, 300, 100}, content);
  auto* rowButton = row->gameObject()->AddComponent<Button>();
  int clicks = 0;
  rowButton->onClick().AddListener([&] { ++clicks; });
  StepFrames();

  // 40 pixels upwards, beyond the drag threshold. The press belongs to the row and the drag to the
  // view, so the drag takes the press away and the row gets no click.
  Drag(0, {150, 250}, {150, 290}, 4);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(content->anchoredPosition().y, 0);
  // Ends any movement left over from the drag. Even if the content moved by the full 40, the row
  // now begins at 240, so the click at y = 250 still lands on it.
  scroll->StopMovement();

  Click(0, {150, 250});
  EXPECT_EQ(clicks, 1);
}

TEST_F(GraphicInputTest, InputFieldShowsItsTextAndPlacesTheCaretWhereClicked) {
  Image* box = MakeImage("field", {100, 100, 300, 40});
  auto* field = box->gameObject()->AddComponent<InputField>();
  auto* labelRect = GameObject::Create("label")->AddComponent<RectTransform>();
  labelRect->SetParent(box->transform(), false);
  // Stretches the label over the whole field with no margin, so its text starts at the field's
  // left edge, x = 100. The caret positions below are measured from there.
  labelRect->SetAnchorMin({0, 0});
  labelRect->SetAnchorMax({1, 1});
  labelRect->SetSizeDelta({0, 0});
  labelRect->SetPivot({0, 1});
  auto* label = labelRect->gameObject()->AddComponent<Text>();
  field->SetTextComponent(label);
  field->SetText("hello");
  EXPECT_EQ(label->text(), "hello");
  StepFrames();  // lays the label out

  Click(0, {200, 120});  // focuses: caret at the end
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(field->caretPosition(), 5);
  // The built-in font gives ASCII half an em: 7 units at size 14, from the rect's left edge.
  struct Case {
    float x;
    int caret;
  };
  // The caret goes to the nearest gap between characters: 15 / 7 = 2.1 gives 2 and 18 / 7 = 2.6
  // gives 3. The text is only 35 units wide, so 250 ends up at 5.
  const Case cases[] = {{100 + 15, 2}, {100 + 18, 3}, {100 + 1, 0}, {100 + 250, 5}};
  for (const Case& c : cases) {
    Click(0, {c.x, 120});
    EXPECT_EQ(field->caretPosition(), c.caret) << c.x;
  }

  field->SetContentType(InputField::ContentType::Password);
  EXPECT_EQ(label->text(), "*****");
}

}  // namespace
}  // namespace kova::platform::testing
