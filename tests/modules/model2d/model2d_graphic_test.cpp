// The character-model view over the sample model's real bundles: wake-up, the load chain and
// its stale replies, load errors, motions and their reservations, textures following the
// enable state, hit areas, the per-frame parameters and a drag that turns the head.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/time.h"

#include "tests/modules/model2d/model_view_fixture.h"
#include "tests/platform/layered_model/model_fixture.h"
#include "runtime/assets/asset_loader.h"
#include "uikit/drag/drag_manager.h"

namespace kova::testing {
namespace {

// Drives the view from outside and judges it by what it leaves behind: the model it holds, the
// reference counts of its texture bundles, the error lines and its callbacks. A test usually takes
// a view from MakeView, registers callbacks, sets a path and then steps frames, since loads finish
// only as frames pass. LoadSample is the short way to a fully loaded model and returns once both
// textures are referenced. MakeView also repoints the fixture's camera and widget at the newest
// view's, so a test with several views has to check the older one's first.
class Model2DGraphicTest : public ModelViewFixture {};

// Everything checked here is in place as soon as MakeView returns, with no frame stepped, because
// activating the object wakes the view at once.
TEST_F(Model2DGraphicTest, WakeUpMakesTheRenderTextureAndSetsUpCameraAndWidget) {
  Model2DGraphic* view = MakeView(40);
  ASSERT_NE(view->renderTexture(), nullptr);
  EXPECT_EQ(view->renderTexture()->width(), 40);
  EXPECT_EQ(camera->targetTexture(), view->renderTexture());
  EXPECT_TRUE(camera->orthographic());
  EXPECT_FLOAT_EQ(view->OrthographicSize(), 1.83f);
  EXPECT_FLOAT_EQ(camera->nearClipPlane(), -10);
  EXPECT_FLOAT_EQ(camera->farClipPlane(), 100);
  EXPECT_EQ(widget->texture(), view->renderTexture());
  EXPECT_FLOAT_EQ(widget->Width(), 40);
  EXPECT_TRUE(widget->raycastTarget());
  // The setter writes through to the camera. This must be checked before the second MakeView
  // below, which replaces the fixture's camera.
  view->SetOrthographicSize(2);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 2);

  // A missing camera alone is enough for the error line, although ShowTexture is set. The view
  // then has no render texture, and its size reads 0 rather than failing on the absent camera.
  Model2DGraphic* blind = MakeView(40, false);
  EXPECT_EQ(blind->renderTexture(), nullptr);
  EXPECT_FLOAT_EQ(blind->OrthographicSize(), 0);
  EXPECT_TRUE(Logged("[Error]", "ShowCamera == null or ShowTexture == null"));
}

TEST_F(Model2DGraphicTest, APathLoadsSettingsModelTexturesAndPhysicsOnce) {
  RecordLoads();
  Model2DGraphic* view = MakeView();
  int mocLoads = 0;
  view->AddMocLoad([&] { ++mocLoads; });
  ASSERT_TRUE(LoadSample(view));
  EXPECT_EQ(mocLoads, 1);
  // Exactly one load each: a bundle asked for twice would count 2, one left out of the chain 0.
  for (const char* bundle : {"model2d/servant/hero01/hero01.model.ab", "model2d/servant/hero01/hero01.moc.ab", kTexture0, kTexture1,
                             "model2d/servant/hero01/hero01.physics.ab"}) {
    EXPECT_EQ(Loads(bundle), 1) << bundle;
  }
  ASSERT_NE(view->ModelSetting(), nullptr);
  EXPECT_EQ(view->ModelSetting()->GetModelName(), "hero01");
  // An 800 x 1200 canvas: its height spans 2 units.
  ASSERT_NE(view->modelMatrix(), nullptr);
  // The scale is 2 / 1200 per canvas pixel. Canvas y 0 is the top edge and lands at 1, while x 400
  // is half of the 800 width and lands at 0.
  EXPECT_FLOAT_EQ(view->modelMatrix()->TransformY(0), 1);
  EXPECT_FLOAT_EQ(view->modelMatrix()->TransformX(400), 0);
  EXPECT_FALSE(ResPool::HasAsset("model2d/servant/hero01/hero01.model.ab")) << "the settings handle is destroyed";

  view->SetPath("hero01");
  // Gives a wrongly repeated request the frames it would need to show up in the count.
  StepFrames(3);
  EXPECT_EQ(Loads("model2d/servant/hero01/hero01.model.ab"), 1) << "the same path again loads nothing";

  // Kept so that released() can still be read after the view lets go: an empty path has to release
  // the model, not merely forget it.
  const auto model = view->Model2DModel();
  view->SetPath("");
  EXPECT_EQ(view->Model2DModel(), nullptr);
  EXPECT_TRUE(model->released());
  EXPECT_EQ(view->ModelSetting(), nullptr);
  EXPECT_EQ(References(kTexture0), 0);
  EXPECT_FALSE(widget->raycastTarget()) << "Clear switches the widget's ray casts off";
  StepFrames(3);
  EXPECT_EQ(Loads("model2d/servant/hero01/hero01.model.ab"), 1);
}

TEST_F(Model2DGraphicTest, RepliesOfAnOlderGenerationOrADestroyedViewAreLeftAlone) {
  Model2DGraphic* view = MakeView();
  int mocLoads = 0;
  view->AddMocLoad([&] { ++mocLoads; });
  // No frame runs between the two paths, so the request for hero01 is still open when hero02
  // replaces it.
  view->SetPath("hero01");
  view->SetPath("hero02");  // not shipped: its request fails
  StepFrames(30);
  EXPECT_EQ(view->Model2DModel(), nullptr) << "the late settings of hero01 do not load into hero02";
  EXPECT_EQ(mocLoads, 0);

  view->SetPath("hero01");
  // Stops between two links of the chain: the settings have arrived and the model data has not.
  // Clear must make the reply still to come count as stale.
  ASSERT_TRUE(StepUntilDone([&] { return view->ModelSetting() != nullptr; }));
  view->Clear();  // while the model data is on its way
  StepFrames(30);
  EXPECT_EQ(view->Model2DModel(), nullptr);
  EXPECT_EQ(mocLoads, 0);

  Model2DGraphic* gone = MakeView();
  gone->SetPath("hero01");
  platform::Object::Destroy(gone->gameObject());
  StepFrames(30);
  // The view itself must not be touched after its object is destroyed, so the texture's reference
  // count stands in as evidence.
  EXPECT_EQ(References(kTexture0), 0) << "nothing reached the destroyed view";
}

// Each bundle ends the chain at another point: broken in the model's content, junk at reading the
// model data, climb at the address built from its settings. The one counter over them all shows
// that no failure reports a loaded model.
TEST_F(Model2DGraphicTest, BadModelsAndUnsafeNamesEndTheChainWithTheirErrorLines) {
  PackBundle("Model2D/Servant/broken/broken.model",
             {{"broken.model.json", R"({"name": "broken", "model": "broken.moc", "textures": ["t.png"]})"}}, Shipped());
  // The part has three vertices (six coordinates), so valid triangle indices are 0 to 2. Index 7
  // makes this a model that can be read but carries a load error.
  PackBundle("Model2D/Servant/broken/broken.moc",
             {{"broken.moc.json", R"({"canvas": {"width": 10, "height": 10}, "parameters": [], "parts": [
                {"id": "P", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 7]}]})"}},
             Shipped());
  PackBundle("Model2D/Servant/junk/junk.model", {{"junk.model.json", R"({"name": "junk", "model": "junk.moc"})"}}, Shipped());
  PackBundle("Model2D/Servant/junk/junk.moc", {{"junk.moc.txt", "not a model"}}, Shipped());
  // The settings' name becomes the folder of the next address: "../../UI" and "x.moc" join to
  // "../../UI/x.moc", which would leave the model's own folder.
  PackBundle("Model2D/Servant/climb/climb.model", {{"climb.model.json", R"({"name": "../../UI", "model": "x.moc"})"}}, Shipped());

  Model2DGraphic* view = MakeView();
  int mocLoads = 0;
  view->AddMocLoad([&] { ++mocLoads; });
  view->SetPath("broken");
  ASSERT_TRUE(StepUntilDone([&] { return Logged("[Error]", "Error : Failed to loadModelData()."); }));
  EXPECT_EQ(view->Model2DModel(), nullptr) << "a model with a load error is released, not kept";
  EXPECT_EQ(mocLoads, 0);

  view->SetPath("junk");
  ASSERT_TRUE(StepUntilDone([&] { return Logged("[Error]", "Model2D model load失败了:junk.moc"); }));
  EXPECT_EQ(view->Model2DModel(), nullptr);

  view->SetPath("climb");
  ASSERT_TRUE(StepUntilDone([&] { return Logged("[Error]", "Model2D: refused resource address: ../../UI/x.moc"); }));
  // Here the path itself climbs. The error line is expected without a frame stepped, so the check
  // happens inside SetPath.
  view->SetPath("../hero01");
  EXPECT_TRUE(Logged("[Error]", "Model2D: refused resource address: ../hero01"));
  EXPECT_EQ(mocLoads, 0);
}

TEST_F(Model2DGraphicTest, TheLongerCanvasSideSpansTwoUnitsASquareOneByItsHeight) {
  struct Case {
    const char* path;
    int width, height;
    float left, top;  // where canvas (0, 0) lands
  };
  // The longer side gives the scale and the other follows. Wide: 2 / 1200 per pixel, so 800 pixels
  // span 4/3 units and the top lies at 2/3. Tall: 800 pixels of width span 4/3, so the left edge
  // is at -2/3. Square: 2 / 500 puts both edges at distance 1.
  for (const Case& c : {Case{"wide", 1200, 800, -1, 2.0f / 3}, Case{"square", 500, 500, -1, 1}, Case{"tall", 800, 1200, -2.0f / 3, 1}}) {
    const std::string name = c.path;
    PackBundle("Model2D/Servant/" + name + "/" + name + ".model",
               {{name + ".model.json", R"({"name": ")" + name + R"(", "model": ")" + name + R"(.moc"})"}}, Shipped());
    PackBundle("Model2D/Servant/" + name + "/" + name + ".moc",
               {{name + ".moc.json", R"({"canvas": {"width": )" + std::to_string(c.width) + R"(, "height": )" +
                                         std::to_string(c.height) + R"(}, "parameters": [], "parts": []})"}},
               Shipped());
    Model2DGraphic* view = MakeView();
    view->SetPath(name);
    // These settings name no textures, so LoadSample's wait for texture references would not fit.
    // The matrix appearing marks the model as loaded.
    ASSERT_TRUE(StepUntilDone([&] { return view->modelMatrix() != nullptr; })) << name;
    EXPECT_FLOAT_EQ(view->modelMatrix()->TransformX(0), c.left) << name;
    EXPECT_FLOAT_EQ(view->modelMatrix()->TransformY(0), c.top) << name;
    // Half the width lands at 0 in all three cases: the model is centred horizontally whichever
    // side sets the scale.
    EXPECT_FLOAT_EQ(view->modelMatrix()->TransformX(c.width / 2.0f), 0) << name;
  }
}

TEST_F(Model2DGraphicTest, MotionsReserveTheirPriorityLoadOnceAndStartAtThree) {
  Model2DGraphic* view = MakeView();
  ASSERT_TRUE(LoadSample(view));
  platform::MotionQueueManager& manager = view->motionManager();
  // The motion is not cached yet, so the call can only reserve its priority and ask for the asset.
  view->PlayMotion("idle", 0, 2);
  EXPECT_EQ(manager.reservePriority(), 2);
  EXPECT_TRUE(manager.IsFinished()) << "still loading: nothing plays";
  // A second request at 2 does not outrank the reservation of 2, so it is turned down and logged
  // instead of loading the motion again.
  view->PlayMotion("idle", 0, 2);
  EXPECT_TRUE(Logged("[Error]", "Do not play because book already playing, or playing a motion already.motions/idle_00.mtn"));
  ASSERT_TRUE(StepUntilDone([&] { return !manager.IsFinished(); }));
  EXPECT_EQ(manager.currentPriority(), 3) << "the first completion starts it at priority 3";
  EXPECT_EQ(manager.reservePriority(), 0);

  // Cached: a forced play starts at once at the requested priority.
  view->PlayMotion("idle", 0, Model2DGraphic::PRIORITY_FORCE);
  EXPECT_EQ(manager.currentPriority(), 3);
  // The check above cannot tell a new start from the old one, since both run at 3. Stopping first
  // and asking for 1 shows that a cached motion takes the requested priority, not the fixed 3 of a
  // first load.
  manager.StopAllMotions();
  view->PlayMotion("idle", 0, 1);
  EXPECT_EQ(manager.currentPriority(), 1);

  view->PlayGroupRandMotion("wave", 2);  // no such group
  // Neither call may leave a reservation behind: nothing would ever finish loading to give it
  // back, and later requests of the same priority would be refused.
  view->PlayMotion("wave", 0, 2);
  EXPECT_EQ(manager.reservePriority(), 0);
}

TEST_F(Model2DGraphicTest, MotionAssetsThatCannotPlayGiveTheReservationBack) {
  // Valid JSON and a proper text asset, but "curves" is a number, so the failure comes from
  // reading the motion and not from the load.
  PackBundle("Model2D/Servant/hero01/motions/bad.mtn", {{"bad.mtn.json", R"({"curves": 3})"}}, Shipped());
  // The path is relative to the working directory, as in the fixture's copy of the sample, so the
  // tests have to run from the folder that holds sample/.
  std::ifstream picture("sample/bundles/Model2D/Servant/hero01/hero01.1024/texture_00/texture_00.png", std::ios::binary);
  // A motion bundle whose only asset is a picture: the load succeeds, yet there is no text to read
  // a motion from.
  PackBundle("Model2D/Servant/hero01/motions/pic.mtn",
             {{"pic.mtn.png", std::string(std::istreambuf_iterator<char>(picture), {})}}, Shipped());
  Model2DGraphic* view = MakeView();
  ASSERT_TRUE(LoadSample(view));
  // The settings' tree is the scripts' to extend: a group of two broken motions.
  view->ModelSetting()->json["motions"]["broken"] =
      platform::ParseJson(R"([{"file": "motions/bad.mtn"}, {"file": "motions/pic.mtn"}])");
  view->PlayMotion("broken", 0, 2);
  ASSERT_TRUE(StepUntilDone([&] { return Logged("[Error]", "Failed to read the motion.model2d/servant/hero01/motions/bad.mtn.ab"); }));
  EXPECT_EQ(view->motionManager().reservePriority(), 0);
  // The same motion again, now with a cache entry that holds nothing: the request reserves 2 and
  // starts no load and no motion.
  view->PlayMotion("broken", 0, 2);
  EXPECT_EQ(view->motionManager().reservePriority(), 2) << "the empty cache entry is never retried";
  EXPECT_TRUE(view->motionManager().IsFinished());

  // The request above still holds 2 and would turn down the next one at 2 before its asset was
  // even asked for, so the reservation is cleared by hand.
  view->motionManager().SetReservePriority(0);
  view->PlayMotion("broken", 1, 2);
  ASSERT_TRUE(StepUntilDone([&] { return Logged("[Error]", "motion txt not found:model2d/servant/hero01/motions/pic.mtn.ab"); }));
  EXPECT_EQ(view->motionManager().reservePriority(), 0) << "released, as for an unreadable motion";
}

TEST_F(Model2DGraphicTest, EveryFrameSetsParametersCallsBackAndBlinksWithoutAMotion) {
  Model2DGraphic* view = MakeView();
  int idleFrames = 0, paramFrames = 0;
  view->AddMotionFinish([&] { ++idleFrames; });
  float breathSeen = -1;
  double worst = 0;  // the largest miss of the idle sway and breath against their formulas
  // The callback runs after the view has set the frame's parameters and before the clock moves on,
  // so the same clock value can be put into the formulas. With t as seconds times 2 pi, sin(t /
  // 3.2345) has a period of 3.2345 seconds. The breath stays between 0 and 1, the sideways sway
  // within 7.5 and the vertical one within 4.
  view->AddUpdateParam([&] {
    ++paramFrames;
    const platform::LayeredModel& model = *view->Model2DModel();
    const double t = platform::LayeredModelRuntime::ClockMs() / 1000 * 2 * 3.14159265358979;
    worst = std::max(worst, std::abs(model.GetParamFloat("PARAM_BREATH") - (0.5 + 0.5 * std::sin(t / 3.2345))));
    worst = std::max(worst, std::abs(model.GetParamFloat("PARAM_ANGLE_X") - 0.5 * 15 * std::sin(t / 6.5345)));
    worst = std::max(worst, std::abs(model.GetParamFloat("PARAM_ANGLE_Y") - 0.5 * 8 * std::sin(t / 3.5345)));
    breathSeen = model.GetParamFloat("PARAM_BREATH");
    view->Model2DModel()->AddParamFloat("PARAM_UNKNOWN", 5);  // an id the model lacks: nothing
  });
  ASSERT_TRUE(LoadSample(view));
  // Loading takes a varying number of frames that may already have called back, so only the
  // difference over the five stepped frames is exact.
  const int before = idleFrames;
  StepFrames(5);
  EXPECT_EQ(idleFrames - before, 5) << "every frame without a motion";
  EXPECT_GE(paramFrames, 5);
  EXPECT_GE(breathSeen, 0);
  EXPECT_LE(breathSeen, 1);
  EXPECT_LT(worst, 1e-4) << "at rest, no drag: the sway and the breath alone";

  bool shut = false;
  // The moment of the blink is not fixed, so each frame is looked at and the loop ends at the
  // first nearly closed eye. 600 frames are ten seconds at 60 frames a second.
  for (int i = 0; i < 600 && !shut; ++i) {
    StepFrames(1);
    shut = view->Model2DModel()->GetParamFloat("PARAM_EYE_L_OPEN") < 0.1f;
  }
  EXPECT_TRUE(shut) << "the eye blink closes the eyes within ten seconds";

  view->SetStop(true);
  const int stopped = idleFrames;
  StepFrames(3);
  EXPECT_EQ(idleFrames, stopped) << "stopped: no updates";
}

TEST_F(Model2DGraphicTest, DisablingUnloadsTexturesAndEnablingLoadsThemAgain) {
  Model2DGraphic* view = MakeView();
  ASSERT_TRUE(LoadSample(view));
  // The references are gone without a frame stepped: unloading is immediate, while the way back
  // below is a load and has to be waited for.
  view->SetEnabled(false);
  EXPECT_TRUE(view->isStop());
  EXPECT_EQ(References(kTexture0), 0);
  EXPECT_EQ(References(kTexture1), 0);
  view->SetEnabled(true);
  EXPECT_FALSE(view->isStop());
  EXPECT_TRUE(StepUntilDone([&] { return References(kTexture0) == 1 && References(kTexture1) == 1; }));
}

TEST_F(Model2DGraphicTest, HitAreasAnswerInSettingsOrderInModelSpace) {
  Model2DGraphic* view = MakeView();
  EXPECT_EQ(view->GetHitAreaName(0, 0), "") << "no model yet";
  ASSERT_TRUE(LoadSample(view));
  view->SetStop(true);  // the points stay where the load left them
  // With 1200 canvas pixels over 2 units and y pointing up, (0, 0.33) is canvas point (400, 402)
  // and (0, -0.5) is (400, 900).
  EXPECT_EQ(view->GetHitAreaName(0, 0.33f), "head");
  EXPECT_EQ(view->GetHitAreaID(0, 0.33f), "D_HEAD");
  EXPECT_EQ(view->GetHitAreaName(0, -0.5f), "body");
  EXPECT_EQ(view->GetHitAreaID(0.9f, 0.9f), "");
  EXPECT_EQ(view->GetHitAreaID(-0.2f, 0.05f), "D_HEAD") << "the head is tested before the body where they overlap";
}

TEST_F(Model2DGraphicTest, ReleaseDropsPoolEntriesOlderThanTenSeconds) {
  auto& pool = Model2DGraphic::releasePool();
  // The pool belongs to the class and not to a view, so entries of earlier tests would upset the
  // counts. It is emptied again at the end for the same reason.
  pool.clear();
  const auto model = [] {
    return std::shared_ptr<platform::LayeredModel>(platform::LayeredModel::LoadModel(platform::testing::Bytes(
        R"({"canvas": {"width": 10, "height": 10}, "parameters": [], "parts": []})")));
  };
  // Far enough from zero that even the stamp of 25 seconds ago stays positive.
  SetClock(30);
  StepFrames(1);  // the game time is read in a frame's clock step
  const auto now = static_cast<std::int32_t>(platform::Time::time());
  ASSERT_GE(now, 30);
  // The entry that has to go stands first, so its removal must keep the order of the two behind
  // it: ages 25, 0 and 9 become 0 and 9.
  pool.push_back({now - 25, model()});
  pool.push_back({now, model()});
  pool.push_back({now - 9, model()});
  // Holds the model beyond its pool entry, so that its release can be checked.
  const auto old = pool[0].model;
  Model2DGraphic::Release();
  ASSERT_EQ(pool.size(), 2u) << "nine seconds before the game time stays";
  EXPECT_EQ(pool[0].time, now);
  EXPECT_EQ(pool[1].time, now - 9);
  EXPECT_TRUE(old->released());
  pool.clear();
}

TEST_F(Model2DGraphicTest, ADragTurnsTheHeadAndItReturnsAfterwards) {
  Model2DGraphic* view = MakeView();
  view->AngleDragX = 5;  // small enough that the turn never reaches the parameter's limit
  ASSERT_TRUE(LoadSample(view));
  int drags = 0, ends = 0;
  view->AddDrag([&](platform::PointerEventData&) { ++drags; });
  view->AddDragEnd([&](platform::PointerEventData&) { ++ends; });
  // The drag's share of the head turn: the parameter less the idle sway at this frame's clock.
  float dragTurn = 0;
  view->AddUpdateParam([&] {
    const double t = platform::LayeredModelRuntime::ClockMs() / 1000 * 2 * 3.14159265358979;
    dragTurn = view->Model2DModel()->GetParamFloat("PARAM_ANGLE_X") - static_cast<float>(0.5 * 15 * std::sin(t / 6.5345));
  });
  StepFrames(1);
  EXPECT_NEAR(dragTurn, 0, 1e-3) << "no drag yet";

  // The widget sits at the screen's centre; drag from it to the right and hold (the scripts
  // switch dragging on once their first screen is up).
  DragManager::DragAble = true;
  widget->SetRaycastTarget(true);  // setting the path cleared the view, which switched it off
  const platform::Vector2 centre{platform::Screen::Width() / 2.0f, platform::Screen::Height() / 2.0f};
  platform::testing::PointerDown(0, centre);
  StepFrames(1);
  // One move per frame, 160 pixels in all, so that the drag is delivered as a series of steps and
  // not as one jump.
  for (int i = 1; i <= 4; ++i) {
    platform::testing::PointerMove(0, {centre.x + 40.0f * i, centre.y});
    StepFrames(1);
  }
  const float early = dragTurn;
  // The pointer stands still during these frames. Any further turn comes from the per-frame easing
  // and not from new moves.
  StepFrames(30);
  EXPECT_GT(drags, 0);
  EXPECT_GT(early, 0) << "the head starts turning toward the drag";
  EXPECT_GT(dragTurn, early + 3) << "and eases further while the drag holds";
  platform::testing::PointerUp(0);
  StepFrames(1);
  EXPECT_EQ(ends, 1);
  // The return is eased as well, so it needs many frames before the remainder falls below a
  // thousandth.
  StepFrames(90);
  EXPECT_NEAR(dragTurn, 0, 1e-3) << "back at rest after the drag ended";
  // The switch is shared by all widgets and outlives this test, so it goes back to off.
  DragManager::DragAble = false;
}

}  // namespace
}  // namespace kova::testing

namespace kova::testing {
namespace {

TEST_F(Model2DGraphicTest, TheSampleScreenTemplateShowsTheModelInItsRenderTexture) {
  auto* canvas = platform::GameObject::Create("Canvas")->AddComponent<platform::RectTransform>();
  canvas->gameObject()->AddComponent<platform::Canvas>();
  platform::GameObject* screen = nullptr;
  // The instance is made in the load's callback, under the canvas; until then the screen pointer
  // stays null and serves as the sign to wait for.
  AssetLoader::LoadUIPrefab("UI/ModelDemo", [&](const AssetVOPtr& vo) { screen = vo->GetInstance(canvas); }, Priority::UI);
  ASSERT_TRUE(StepUntilDone([&] { return screen != nullptr; }));
  screen->SetActive(true);
  auto* view = screen->transform()->Find("ModelView")->gameObject()->GetComponent<Model2DGraphic>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->renderTexture(), nullptr) << "camera and widget came from the template";
  // 256 comes from the template; MakeView, with its default of 48, is not used here, and the
  // fixture's camera and widget stay null.
  EXPECT_EQ(view->renderTexture()->width(), 256);
  ASSERT_TRUE(LoadSample(view));
  // The model needs one more frame after loading to be drawn into the texture that is read below.
  StepFrames(1);
  // The coat (blue) below the centre, the face (skin) above it, nothing drawn in the corner.
  const platform::Color32 coat = view->renderTexture()->frame().Pixel(128, 90);
  EXPECT_GT(coat.b, 140);
  EXPECT_LT(coat.r, 70);
  const platform::Color32 face = view->renderTexture()->frame().Pixel(128, 156);  // between hair and eyes
  EXPECT_GT(face.r, 230);
  EXPECT_NE(view->renderTexture()->frame().Pixel(2, 2), coat);
}

}  // namespace
}  // namespace kova::testing
