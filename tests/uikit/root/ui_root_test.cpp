/*
 * Checks the component that registers the scene's single UI root in static fields and fits its
 * scaler and edge offset to the screen shape. Registration happens while the component is being
 * added, so the canvas, scaler and camera must already be on the object. Destroying the registered
 * root empties most of the statics, while the camera and the offset stay. That is why the fixture
 * resets these two around each test.
 */
#include "uikit/root/ui_root.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/app.h"
#include "platform/console.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/uikit/support/toolkit_fixture.h"

namespace kova {
namespace {

using platform::Camera;
using platform::Canvas;
using platform::CanvasScaler;
using platform::Console;
using platform::GameObject;
using platform::LogType;
using platform::RectTransform;
using platform::Screen;

// The root statics outlive every engine; each test starts from the process-start values.
class UIRootTest : public testing::ToolkitFixture {
 protected:
  // The other statics are emptied when a root is destroyed, so just these two could carry a value
  // over from an earlier test.
  void SetUp() override {
    ToolkitFixture::SetUp();
    UIRoot::offset = {};
    UIRoot::rootCamera = nullptr;
  }
  void TearDown() override {
    UIRoot::offset = {};
    UIRoot::rootCamera = nullptr;
    ToolkitFixture::TearDown();
  }

  // The root canvas object as a scene carries it: canvas, scaler for 1334 x 750, the child
  // "Camera" with its camera, and UIRoot last.
  static UIRoot* MakeRoot(const std::string& name = "UIRoot", bool withCamera = true, bool withScaler = true) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    if (withScaler) {
      auto* scaler = object->AddComponent<CanvasScaler>();
      scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
      scaler->SetReferenceResolution({1334, 750});
    }
    // The child exists even when no camera is wanted, so that case tests a missing component and
    // not a missing object.
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetParent(object->transform(), false);
    if (withCamera) canvas->SetWorldCamera(cameraObject->AddComponent<Camera>());
    // Adding UIRoot registers it at once, so callers can check the statics without stepping a
    // frame.
    return object->AddComponent<UIRoot>();
  }
  static Camera* ChildCamera(UIRoot* uiRoot) { return uiRoot->transform()->Find("Camera")->GetComponent<Camera>(); }

  // Counts warnings whose text matches exactly, so a reworded message counts as zero.
  static int WarningsSaying(const std::string& text) {
    int count = 0;
    for (const auto& entry : Console::Recent()) count += entry.type == LogType::Warning && entry.text == text;
    return count;
  }
};

TEST_F(UIRootTest, RegistersAndFitsTheScalerAndOffsetToTheScreen) {
  struct Case {
    int width, height;
    float match;
    platform::Vector2 offset;  // from (7, 9): the component a rule does not touch keeps 7 or 9
    float rootWidth, rootHeight;
  };
  // Screens wider than 1334:750 match the height, and their side offset is half the width beyond
  // 1500: 2340 x 1080 gives 2340 * 750 / 1080 = 1625, and 125 / 2 = 62.5. The others match the
  // width and halve the height beyond 750: 2048 x 1536 gives 1000.5, and 250.5 / 2 = 125.25.
  const Case cases[] = {
      {1334, 750, 0, {7, 0}, 1334, 750},
      {2340, 1080, 1, {62.49994f, 9}, 1625, 750},
      {2400, 1080, 1, {83.33331f, 9}, 1666.667f, 750},
      {2000, 1000, 1, {7, 9}, 1500, 750},  // extra width exactly 0: no offset
      {1920, 1080, 0, {7, 0.1875f}, 1334, 750.375f},
      {2048, 1536, 0, {7, 125.25f}, 1334, 1000.5f},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    Screen::SetSize(c.width, c.height);
    // Must be set before the root is made, since registration writes the offset. The odd values
    // reveal which component was left alone.
    UIRoot::offset = {7, 9};
    UIRoot* uiRoot = MakeRoot();
    // Applies the scaler now; the root's width and height read below depend on it.
    Canvas::ForceUpdateCanvases();

    EXPECT_EQ(UIRoot::_instance.Get(), uiRoot) << name;
    EXPECT_EQ(UIRoot::root.Get(), uiRoot->gameObject()) << name;
    EXPECT_EQ(UIRoot::rootTransform.Get(), uiRoot->GetComponent<RectTransform>()) << name;
    EXPECT_EQ(UIRoot::rootCamera.Get(), ChildCamera(uiRoot)) << name;
    // An ASSERT, because the next line goes through this reference.
    ASSERT_EQ(UIRoot::rootScaler.Get(), uiRoot->GetComponent<CanvasScaler>()) << name;
    EXPECT_EQ(UIRoot::rootScaler->matchWidthOrHeight(), c.match) << name;
    EXPECT_FLOAT_EQ(UIRoot::offset.x, c.offset.x) << name;
    EXPECT_FLOAT_EQ(UIRoot::offset.y, c.offset.y) << name;
    EXPECT_NEAR(UIRoot::Width(), c.rootWidth, 0.01) << name;
    EXPECT_NEAR(UIRoot::Height(), c.rootHeight, 0.01) << name;
    EXPECT_FLOAT_EQ(UIRoot::CurrentRate(), static_cast<float>(c.width) / static_cast<float>(c.height)) << name;

    // The root has to be gone before the next case, or the next one would be removed as a
    // duplicate.
    platform::Object::DestroyImmediate(uiRoot->gameObject());
    EXPECT_FALSE(UIRoot::_instance) << name;
  }
}

TEST_F(UIRootTest, ASecondRootIsRemovedWithOneWarningAndTheFirstStays) {
  UIRoot* first = MakeRoot("UIRoot");
  UIRoot* second = MakeRoot("UIRoot2");
  // Taken before the frame runs, because the second component is destroyed during it and must not
  // be used afterwards.
  GameObject* secondObject = second->gameObject();
  StepFrames(1);

  EXPECT_EQ(WarningsSaying("Only one UIRoot in the scene"), 1);
  EXPECT_EQ(secondObject->GetComponent<UIRoot>(), nullptr);
  EXPECT_TRUE(secondObject->IsAlive());  // only the component goes
  EXPECT_NE(secondObject->GetComponent<CanvasScaler>(), nullptr);
  EXPECT_EQ(UIRoot::_instance.Get(), first);
  EXPECT_EQ(UIRoot::root.Get(), first->gameObject());
  EXPECT_EQ(UIRoot::rootCamera.Get(), ChildCamera(first));
  EXPECT_EQ(UIRoot::rootScaler.Get(), first->GetComponent<CanvasScaler>());
}

TEST_F(UIRootTest, ReleaseEmptiesTheRootButKeepsCameraAndOffset) {
  Screen::SetSize(2340, 1080);
  UIRoot* uiRoot = MakeRoot();
  Camera* camera = ChildCamera(uiRoot);
  const platform::Vector2 offset = UIRoot::offset;
  // Guards the check below: with a zero offset, "kept" and "cleared" would look the same.
  ASSERT_GT(offset.x, 0);

  // Destroys the component alone. Its object and the camera below it live on, so the camera
  // reference can still be compared.
  platform::Object::DestroyImmediate(uiRoot);
  EXPECT_FALSE(UIRoot::_instance);
  EXPECT_FALSE(UIRoot::root);
  EXPECT_FALSE(UIRoot::rootTransform);
  EXPECT_FALSE(UIRoot::rootScaler);
  EXPECT_EQ(UIRoot::rootCamera.Get(), camera);
  EXPECT_EQ(UIRoot::offset, offset);
  EXPECT_THROW(UIRoot::Width(), platform::InvalidOperationException);
  EXPECT_THROW(UIRoot::Scale(), platform::InvalidOperationException);

  // A new root registers in its place.
  UIRoot* next = MakeRoot("Next");
  EXPECT_EQ(UIRoot::_instance.Get(), next);
}

// The duplicate runs the same release code as a real root when it is destroyed. That code may
// clear the statics only if they belong to the component being destroyed, otherwise the first root
// would be lost.
TEST_F(UIRootTest, ADestroyedDuplicateChangesNothing) {
  UIRoot* first = MakeRoot("UIRoot");
  MakeRoot("UIRoot2");
  StepFrames(1);  // the duplicate's deferred destruction has run its release
  EXPECT_EQ(UIRoot::_instance.Get(), first);
  EXPECT_EQ(UIRoot::rootTransform.Get(), first->GetComponent<RectTransform>());
  EXPECT_EQ(UIRoot::rootScaler.Get(), first->GetComponent<CanvasScaler>());
}

TEST_F(UIRootTest, WithoutARootOnlyTheScreenPropertiesAnswer) {
  Screen::SetSize(2000, 1000);
  EXPECT_FALSE(UIRoot::_instance);
  const platform::Vector2 zero{0, 0};
  EXPECT_EQ(UIRoot::offset, zero);
  EXPECT_THROW(UIRoot::Height(), platform::InvalidOperationException);
  EXPECT_FLOAT_EQ(UIRoot::CurrentRate(), 2.0f);
  EXPECT_FLOAT_EQ(UIRoot::StandardScale(), 0.0026666667f);
  // This is 1334 / 750, the shape of the reference resolution.
  EXPECT_FLOAT_EQ(UIRoot::STANDARD_RATE, 1.7786666f);
}

TEST_F(UIRootTest, ARootWithoutCameraOrScalerRegistersTheRestAndSaysWhatIsMissing) {
  Screen::SetSize(2340, 1080);
  UIRoot* uiRoot = MakeRoot("UIRoot", false, false);
  EXPECT_EQ(UIRoot::_instance.Get(), uiRoot);
  EXPECT_FALSE(UIRoot::rootCamera);
  EXPECT_FALSE(UIRoot::rootScaler);
  // The offset comes from the screen size alone, so it is set even without a scaler: (1625 - 1500)
  // / 2.
  EXPECT_FLOAT_EQ(UIRoot::offset.x, 62.49994f);
  int errors = 0;
  for (const auto& entry : Console::Recent()) errors += entry.type == LogType::Error;
  // One error for the missing camera and one for the missing scaler. Neither stops the
  // registration.
  EXPECT_EQ(errors, 2);
}

}  // namespace
}  // namespace kova
