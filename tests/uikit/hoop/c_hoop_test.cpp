// The ring carousel on a real canvas: places, scales and alphas; the flat ring; a moving window
// over more data than places; the turn to the front frame by frame; flicks, clicks and one-place
// turns; and what bad input gets.
#include "uikit/hoop/c_hoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {
namespace {

using platform::PointerEventData;
using platform::Value;

// Each test builds a carousel on a fresh canvas, feeds it integers equal to their own index, then
// drives it with hand-made pointer events or direct calls. Angles are in degrees with the front at
// 270, so places stand 360 / n apart from there and a drag to the left lowers them. Drags turn the
// ring at once, while snaps, clicks and one-place turns run on afterwards at 2 degrees a frame,
// which is why tests count frames. The order of calls matters: settings go in before the carousel
// wakes, data comes next, and the place and depth lists are read after that.
class CHoopTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
  }

  // A carousel with a 100 x 100 item template; `configure` runs before it wakes.
  template <class F>
  CHoop* MakeHoop(F configure, float itemWidth = 100) {
    // The object is switched off before the component is added and on again only after
    // `configure`, so the carousel wakes with its content, template and settings in place. Added
    // to an active object, it would wake before any of them were set.
    platform::RectTransform* rect = MakeRect("Hoop", canvas->transform(), {600, 300});
    rect->gameObject()->SetActive(false);
    auto* hoop = rect->gameObject()->AddComponent<CHoop>();
    hoop->content = MakeRect("Content", rect, {600, 300});
    platform::GameObject* prefab = testing::ToolkitHost::MakePrefab("Item");
    prefab->AddComponent<platform::RectTransform>()->SetSizeDelta({itemWidth, 100});
    hoop->itemRenderPrefab = prefab->AddComponent<CBaseRender>();
    configure(*hoop);
    rect->gameObject()->SetActive(true);
    return hoop;
  }
  CHoop* MakeHoop() {
    return MakeHoop([](CHoop&) {});
  }
  // Item i holds the number i, so the value a render carries is also its index in the data.
  // PlaceData and the event recorders depend on that.
  static Value::List Data(int n) {
    Value::List list;
    for (int i = 0; i < n; ++i) list.emplace_back(i);
    return list;
  }
  // The data item each place shows, in place order.
  static std::vector<int> PlaceData(const CHoop& hoop) {
    std::vector<int> items;
    for (BaseRender* r : hoop.PlaceRenders()) items.push_back(static_cast<int>(r->data().ToInt64()));
    return items;
  }
  static std::vector<float> PlaceAngles(const CHoop& hoop) {
    std::vector<float> angles;
    for (BaseRender* r : hoop.PlaceRenders()) angles.push_back(hoop.RingAngle(r));
    return angles;
  }
  // Depth order runs from the farthest render to the nearest, so the last is the one in front. The
  // ring must have at least one place, since back() on an empty list is undefined.
  static BaseRender* Front(const CHoop& hoop) { return hoop.DepthOrder().back(); }
  // Position and delta are set independently, which lets a test turn the ring by one amount while
  // the pointer seems to have travelled another.
  PointerEventData Pointer(float x, float dx = 0) {
    PointerEventData e(platform::EventSystem::current());
    e.SetPosition({x, 300});
    e.SetDelta({dx, 0});
    return e;
  }
  // Drags by `steps` moves of `dx` each, then lets go where the pointer got to.
  void Drag(CHoop& hoop, int steps, float dx, bool release = true) {
    // The pointer ends at 600 + steps * dx. With `release` false the drag stays open, so the ring
    // can be checked before any snap starts and the test must end the drag itself.
    float x = 600;
    PointerEventData begin = Pointer(x);
    hoop.OnBeginDrag(begin);
    for (int i = 0; i < steps; ++i) {
      x += dx;
      PointerEventData move = Pointer(x, dx);
      hoop.OnDrag(move);
    }
    if (!release) return;
    PointerEventData end = Pointer(x);
    hoop.OnEndDrag(end);
  }
  // Frames until the turn to the front ends (at most `limit`).
  int FramesUntilStill(CHoop& hoop, int limit = 1000) {
    // The limit keeps a turn that never ends from hanging the test: the count then comes back as
    // `limit`. Frames stepped before the call are not counted, hence the + 1 where callers have
    // already stepped one.
    int frames = 0;
    while (hoop.IsTurning() && frames < limit) {
      StepFrames(1);
      ++frames;
    }
    return frames;
  }

  platform::Canvas* canvas = nullptr;
};

TEST_F(CHoopTest, FivePlacesStandOnTheRingWithScaleAndAlphaByDepth) {
  CHoop* hoop = MakeHoop();
  hoop->SetDataProvider(Data(5));
  const float angles[] = {270, 342, 54, 126, 198};
  // The values fit 0.75 - 0.25 * sin(angle): at 270 the sine is -1 and gives 1, at 342 it is
  // -0.309 and gives 0.8273, at 54 it is 0.809 and gives 0.5477.
  const float scales[] = {1, 0.8273f, 0.5477f, 0.5477f, 0.8273f};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    BaseRender* render = hoop->PlaceRenders()[k];
    EXPECT_NEAR(hoop->RingAngle(render), angles[k], 1e-3);
    platform::GameObject* view = render->Render()->gameObject();
    EXPECT_NEAR(view->transform()->localScale().x, scales[k], 1e-3);
    EXPECT_EQ(view->name(), "Item" + std::to_string(k));
    // Degrees to radians. The ring has a radius of 100, and its height is halved to give the tilt:
    // place 1 at 342 lands near (95.1, -15.5).
    const float a = angles[k] * 0.017453292f;
    const auto position = render->Render()->rectTransform()->anchoredPosition();
    EXPECT_NEAR(position.x, 100 * std::cos(a), 1e-3);
    EXPECT_NEAR(position.y, 100 * std::sin(a) * 0.5f, 1e-3);
    if (k == 0) {
      EXPECT_EQ(view->GetComponent<platform::CanvasGroup>(), nullptr);  // no alpha written at the front
    } else {
      EXPECT_NEAR(KovaUIUtil::GetGroupAlpha(view), scales[k], 1e-3);
    }
  }
  EXPECT_EQ(PlaceData(*hoop), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Front(*hoop), hoop->PlaceRenders()[0]);
  // Nearer items are drawn over farther ones: sibling order follows depth.
  const auto& order = hoop->DepthOrder();
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->Render()->transform()->GetSiblingIndex(), static_cast<int>(i));
}

TEST_F(CHoopTest, AFlatRingHidesTheBackBandAndLiesOnOneLine) {
  struct Case {
    float offset;
    std::vector<bool> shown;  // per place, display angles 270, 342, 54, 126, 198 + offset
  };
  // The hidden band lies between 5 and 175, with both ends still shown. The sum with the offset is
  // not brought back below 360: at offset 49, place 1 stands at 342 + 49 = 391 and is shown,
  // though 31 would lie inside the band.
  const Case cases[] = {
      {0, {true, true, false, false, true}},
      {-49, {true, true, true, false, false}},  // 54 - 49 = 5: shown
      {49, {true, true, false, true, true}},    // 126 + 49 = 175: shown
      {-48, {true, true, false, false, false}},  // 6, 78 and 150: hidden
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    CHoop* hoop = MakeHoop([&](CHoop& h) {
      h.is3D = false;
      h.offsetAngle = c.offset;
    });
    // The tilt is already 0 after waking, before any data arrives; this is what keeps every y at 0
    // below.
    EXPECT_EQ(hoop->rotationX, 0);
    hoop->SetDataProvider(Data(5));
    for (int k = 0; k < 5; ++k) {
      BaseRender* render = hoop->PlaceRenders()[k];
      EXPECT_EQ(render->Render()->gameObject()->activeSelf(), c.shown[k]) << k;
      EXPECT_NEAR(render->Render()->rectTransform()->anchoredPosition().y, 0, 1e-4);
    }
  }
}

TEST_F(CHoopTest, MoreDataThanPlacesShowsAMovingWindow) {
  CHoop* hoop = MakeHoop([](CHoop& h) { h.maxShowNum = 5; });
  std::vector<int> changed, centred;
  hoop->AddOnCenterChange([&](const Value& v) { changed.push_back(static_cast<int>(v.ToInt64())); });
  hoop->AddOnCenter([&](const Value& v) { centred.push_back(static_cast<int>(v.ToInt64())); });
  hoop->SetDataProvider(Data(10));
  // The window is centred on item 0 and wraps round the data: places 3 and 4 stand just before the
  // front, so they show items 8 and 9.
  EXPECT_EQ(PlaceData(*hoop), (std::vector<int>{0, 1, 2, 8, 9}));

  // Each step of -100 turns by -9 degrees: 8 steps bring the next place to the front.
  Drag(*hoop, 8, -100, false);
  EXPECT_EQ(Front(*hoop)->data().ToInt64(), 1);
  // The change handler gets the item that has left the front, not the one that arrived. The window
  // lags in the same way: with item 1 in front it is still centred on 0, and it moves one item on
  // when item 2 arrives.
  EXPECT_EQ(changed, (std::vector<int>{0}));
  EXPECT_EQ(PlaceData(*hoop), (std::vector<int>{0, 1, 2, 8, 9}));
  for (int i = 0; i < 8; ++i) {
    // The position stays at 0 through these moves, so the second turn of 8 * 9 = 72 degrees comes
    // from the deltas alone.
    PointerEventData move = Pointer(0, -100);
    hoop->OnDrag(move);
  }
  EXPECT_EQ(Front(*hoop)->data().ToInt64(), 2);
  EXPECT_EQ(changed, (std::vector<int>{0, 1}));
  EXPECT_EQ(PlaceData(*hoop), (std::vector<int>{0, 1, 2, 3, 9}));  // the place after the front took item 3
  // Sixteen moves of -100 from 600 put the pointer at -1000. Unlike the change handler, the centre
  // handler gets the item now in front, and here it runs inside OnEndDrag because there is nothing
  // left to turn.
  PointerEventData end = Pointer(600 - 1600);
  hoop->OnEndDrag(end);
  EXPECT_FALSE(hoop->IsTurning());  // already exactly at the front
  EXPECT_EQ(centred, (std::vector<int>{2}));
}

TEST_F(CHoopTest, EveryItemHasItsOwnPlaceWithTheDefaultLimit) {
  CHoop* hoop = MakeHoop();
  int changes = 0;
  hoop->AddOnCenterChange([&](const Value&) { ++changes; });
  hoop->SetDataProvider(Data(6));
  // 40 moves of -9 degrees make one whole turn of 360. All six items pass the front, yet none
  // needs a new place, so the change handler stays silent.
  Drag(*hoop, 40, -100);
  FramesUntilStill(*hoop);
  EXPECT_EQ(PlaceData(*hoop), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(changes, 0);
}

TEST_F(CHoopTest, ADragEndingOffTheFrontSnapsBackFrameByFrame) {
  CHoop* hoop = MakeHoop([](CHoop& h) {
    h.radius = 90;
    h.dragSpeed = 1;  // one degree per pixel
  });
  std::vector<int> centred;
  hoop->AddOnCenter([&](const Value& v) { centred.push_back(static_cast<int>(v.ToInt64())); });
  hoop->SetDataProvider(Data(5));
  Drag(*hoop, 1, -20);  // the front item now stands at 250, 20 degrees off
  ASSERT_TRUE(hoop->IsTurning());
  EXPECT_TRUE(centred.empty());
  StepFrames(1);
  EXPECT_NEAR(hoop->RingAngle(hoop->PlaceRenders()[0]), 252, 1e-3);
  // 20 degrees at 2 a frame take 10 frames, the first of which was stepped above. The centre
  // handler waits for the arrival and is not called again on later frames.
  EXPECT_EQ(FramesUntilStill(*hoop) + 1, 10);
  EXPECT_NEAR(hoop->RingAngle(hoop->PlaceRenders()[0]), 270, 1e-3);
  EXPECT_EQ(centred, (std::vector<int>{0}));
  StepFrames(3);
  EXPECT_EQ(centred.size(), 1u);
}

TEST_F(CHoopTest, AShortFlickMovesOnToTheNeighbour) {
  // Items 30 wide: the front item at 250 stands 30.8 off centre, more than a third of its width.
  CHoop* hoop = MakeHoop(
      [](CHoop& h) {
        h.radius = 90;
        h.dragSpeed = 1;
      },
      30);
  hoop->SetDataProvider(Data(5));
  PointerEventData begin = Pointer(600);
  hoop->OnBeginDrag(begin);
  // The delta of -20 turns the ring 20 degrees while the position moves only 5 pixels, so the
  // release counts as a flick. A third of the width is 10 here; at the default width of 100 it
  // would be 33.3, more than the 30.8 the item is off centre.
  PointerEventData move = Pointer(595, -20);
  hoop->OnDrag(move);
  PointerEventData end = Pointer(595);  // moved 5 pixels left: a flick
  hoop->OnEndDrag(end);
  FramesUntilStill(*hoop);
  EXPECT_EQ(Front(*hoop), hoop->PlaceRenders()[1]);
  EXPECT_NEAR(hoop->RingAngle(hoop->PlaceRenders()[1]), 270, 1e-3);
}

TEST_F(CHoopTest, AClickTurnsTheItemToTheFrontTheShorterWay) {
  struct Case {
    float turn;   // ring turned first so that place 2 or 1 stands at `angle`
    int place;
    float angle;
    float firstStep;  // its angle after one frame
    int frames;
  };
  const Case cases[] = {
      {-24, 2, 30, 28, 60},    // 30 turns by -120
      {0, 1, 342, 340, 36},    // 342 turns by -72
      {0, 4, 198, 200, 36},    // 198 turns by +72
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    CHoop* hoop = MakeHoop();
    std::vector<int> selected;
    hoop->AddSelect([&](const Value& v) { selected.push_back(static_cast<int>(v.ToInt64())); });
    hoop->SetDataProvider(Data(5));
    hoop->Rotate(c.turn);
    BaseRender* render = hoop->PlaceRenders()[c.place];
    ASSERT_NEAR(hoop->RingAngle(render), c.angle, 1e-3);
    // The carousel finds the clicked item through the pressed object. The select handler runs
    // within the call, before the first frame of the turn.
    PointerEventData click(platform::EventSystem::current());
    click.SetPointerPress(render->Render()->gameObject());
    hoop->OnRenderClick(click);
    EXPECT_EQ(selected, (std::vector<int>{c.place}));
    StepFrames(1);
    EXPECT_NEAR(hoop->RingAngle(render), c.firstStep, 1e-3);
    EXPECT_EQ(FramesUntilStill(*hoop) + 1, c.frames);
    EXPECT_NEAR(hoop->RingAngle(render), 270, 1e-3);
    platform::Object::DestroyImmediate(hoop->gameObject());
  }
}

TEST_F(CHoopTest, GotoNextAndLastTurnByOnePlace) {
  CHoop* hoop = MakeHoop();
  std::vector<int> centred;
  hoop->AddOnCenter([&](const Value& v) { centred.push_back(static_cast<int>(v.ToInt64())); });
  hoop->SetDataProvider(Data(4));
  hoop->GotoNext();
  StepFrames(1);
  hoop->GotoNext();  // ignored while the turn runs
  FramesUntilStill(*hoop);
  EXPECT_NEAR(hoop->RingAngle(hoop->PlaceRenders()[1]), 270, 1e-3);  // turned by -90
  EXPECT_EQ(centred, (std::vector<int>{1}));
  hoop->GotoLast();
  FramesUntilStill(*hoop);
  EXPECT_NEAR(hoop->RingAngle(hoop->PlaceRenders()[0]), 270, 1e-3);
  EXPECT_EQ(centred, (std::vector<int>{1, 0}));
  // GotoIndex jumps: the front and the centre event are checked with no frame stepped, unlike the
  // two turns above.
  hoop->GotoIndex(3);
  EXPECT_EQ(Front(*hoop), hoop->PlaceRenders()[3]);
  EXPECT_EQ(centred, (std::vector<int>{1, 0, 3}));
}

TEST_F(CHoopTest, RotateKeepsAnglesOnTheRingPastAFullTurn) {
  CHoop* hoop = MakeHoop();
  hoop->SetDataProvider(Data(5));
  // 725 is two full turns and 5 degrees, so each place ends 5 past its start. The -1085 below is
  // three full turns and 5 degrees back, which returns place 0 to 270.
  hoop->Rotate(725);
  const std::vector<float> after = PlaceAngles(*hoop);
  const float expected[] = {275, 347, 59, 131, 203};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(after[k], expected[k], 1e-2) << k;
  hoop->Rotate(-1085);
  for (float a : PlaceAngles(*hoop)) {
    EXPECT_GE(a, 0);
    EXPECT_LE(a, 360);
  }
  EXPECT_EQ(Front(*hoop), hoop->PlaceRenders()[0]);
}

TEST_F(CHoopTest, BadInputGetsWhatTheCarouselPromises) {
  CHoop* empty = MakeHoop();
  EXPECT_THROW(empty->GotoIndex(0), platform::IndexOutOfRangeException);
  empty->SetDataProvider(Data(3));
  EXPECT_THROW(empty->GotoIndex(3), platform::IndexOutOfRangeException);
  EXPECT_THROW(empty->GotoIndex(-1), platform::IndexOutOfRangeException);

  CHoop* none = MakeHoop([](CHoop& h) { h.maxShowNum = 0; });
  none->SetDataProvider(Data(4));
  EXPECT_TRUE(none->PlaceRenders().empty());
  none->GotoNext();
  none->GotoLast();
  EXPECT_FALSE(none->IsTurning());

  // A radius that cannot be divided by must not leak into angles or positions: the drag leaves
  // place 0 at 270, and every item keeps scale 1 wherever it stands.
  for (float r : {0.0f, std::nanf(""), INFINITY}) {
    SCOPED_TRACE(r);
    CHoop* flat = MakeHoop([&](CHoop& h) { h.radius = r; });
    flat->SetDataProvider(Data(3));
    Drag(*flat, 3, -50);
    FramesUntilStill(*flat);
    for (BaseRender* render : flat->PlaceRenders()) {
      EXPECT_FALSE(std::isnan(flat->RingAngle(render)));
      EXPECT_FLOAT_EQ(render->Render()->transform()->localScale().x, 1);
      const auto p = render->Render()->rectTransform()->anchoredPosition();
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    EXPECT_NEAR(flat->RingAngle(flat->PlaceRenders()[0]), 270, 1e-3);
  }
}

TEST_F(CHoopTest, NewDataReusesTheRenders) {
  CHoop* hoop = MakeHoop();
  hoop->SetDataProvider(Data(5));
  std::vector<BaseRender*> first = hoop->PlaceRenders();
  hoop->SetDataProvider(Data(3));
  EXPECT_EQ(PlaceData(*hoop), (std::vector<int>{0, 1, 2}));
  int inactive = 0;
  for (BaseRender* r : first) {
    if (!r->Render()->gameObject()->activeSelf()) ++inactive;
  }
  EXPECT_EQ(inactive, 2);  // two renders wait in the pool
  hoop->SetDataProvider({});
  EXPECT_EQ(PlaceData(*hoop), (std::vector<int>{0, 1, 2}));  // an empty list leaves the ring
}

}  // namespace
}  // namespace kova
