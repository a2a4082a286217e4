// The host's window on SDL's offscreen video driver (no display needed): the mouse, wheel and
// Escape mapped to the platform's input through the host's event loop, each frame presented,
// and --screenshot.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/client/client_host.h"
#include "platform/app.h"
#include "platform/bundles/image_decoder.h"
#include "platform/render.h"
#include "platform/testing.h"
#include "platform/ui.h"

namespace kova::host {
namespace {

using namespace kova::platform;

// SDL copies the event into its queue, so it takes effect only when the host next polls. A motion
// event carries the left button as held, which makes it a drag instead of a hover.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  SDL_PushEvent(&event);
}

// Only the key code is set and the scancode stays zero, so the Escape test relies on the host
// reading keysym.sym.
void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

// Keeps a count next to the last delta, so a wheel turn delivered twice shows up even when both
// deliveries carry the same delta.
class ScrollCounter : public Behaviour, public IScrollHandler {
 public:
  void OnScroll(PointerEventData& data) override {
    ++scrolls;
    delta = data.scrollDelta();
  }
  int scrolls = 0;
  Vector2 delta;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before a ClientHost is made, since SDL reads the driver name when its video
    // subsystem starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ResetAppServices();
    Console::Reset();
  }
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    ResetAppServices();
  }
  // The tests' coordinates all assume this 64x48 screen. "sample" is a relative path, so the tests
  // must run from the folder that holds it, while everything written goes to the temporary folder.
  ClientOptions Options(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--shipped", "sample", "--data", (temp / "data").string(), "--fast",
                                     "--screen", "64x48", "--window"};
    args.insert(args.end(), extra.begin(), extra.end());
    return ParseClientOptions(args);
  }
  testing::TempFolder temp;
};

TEST(WindowOptionsTest, WindowAndScreenshotOptions) {
  // Without --frames the screenshot's frame also bounds the run; below, an explicit --frames 9
  // wins over --at-frame 3.
  ClientOptions o = ParseClientOptions({"--shipped", "s", "--data", "d", "--window", "--screenshot", "a.png", "--at-frame", "7"});
  EXPECT_TRUE(o.window);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.atFrame, 7);
  EXPECT_EQ(o.frames, 7) << "the run ends with the screenshot's frame";
  o = ParseClientOptions({"--shipped", "s", "--data", "d", "--screenshot", "a.png", "--at-frame", "3", "--frames", "9"});
  EXPECT_EQ(o.frames, 9);
  EXPECT_FALSE(o.window);
  // Frame 0 is refused because the first frame is number 1.
  EXPECT_THROW(ParseClientOptions({"--shipped", "s", "--data", "d", "--screenshot", "a.png", "--at-frame", "0"}),
               ArgumentException);
}

TEST(WindowOptionsTest, TapsArePointsAtFrames) {
  const ClientOptions o = ParseClientOptions({"--shipped", "s", "--data", "d", "--tap", "580.5,16@90", "--tap", "1,2@3"});
  ASSERT_EQ(o.taps.size(), 2u);
  EXPECT_EQ(o.taps[0].x, 580.5f);
  EXPECT_EQ(o.taps[0].y, 16);
  EXPECT_EQ(o.taps[0].frame, 90);
  EXPECT_EQ(o.taps[1].frame, 3);
  // In order: no frame, no y, frame 0, an x that is no number, and text left over after the frame.
  for (const char* bad : {"1,2", "1@2", "1,2@0", "a,2@3", "1@2,3"}) {
    EXPECT_THROW(ParseClientOptions({"--shipped", "s", "--data", "d", "--tap", bad}), ArgumentException) << bad;
  }
}

// Events pushed during frame N's update are seen in frame N + 1. The fourth frame shows that
// neither the touch nor the key lingers after its release.
TEST_F(WindowTest, MouseIsOneFingerAndEscapeIsTheBackKey) {
  ClientHost client(Options({"--frames", "4"}));
  ASSERT_NE(client.window(), nullptr);
  std::vector<std::string> seen;
  client.engine().AddFrameHook(FrameStep::Update, [&] {
    const int frame = Time::frameCount();
    if (frame == 1) {
      PushMouse(SDL_MOUSEBUTTONDOWN, 10, 8);
      PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    }
    // The move and the release arrive together and must give one touch entry in frame 3, already
    // in its ended phase (3), with no separate moved entry.
    if (frame == 2) {
      PushMouse(SDL_MOUSEMOTION, 20, 8);
      PushMouse(SDL_MOUSEBUTTONUP, 20, 8);
      PushKey(SDL_KEYUP, SDLK_ESCAPE);
    }
    for (const Touch& touch : Input::Touches()) {
      seen.push_back(fmt::format("{} {} {} {}", frame, touch.fingerId, static_cast<int>(touch.phase), touch.position.y));
    }
    if (Input::KeyDown(KeyCode::Escape)) seen.push_back(fmt::format("{} escape down", frame));
    if (Input::KeyUp(KeyCode::Escape)) seen.push_back(fmt::format("{} escape up", frame));
  });
  EXPECT_EQ(client.Run(), 0);
  // Window row 8 from the top is screen y 48 - 1 - 8 + 0.5 from the bottom.
  const std::vector<std::string> expected = {"2 0 0 39.5", "2 escape down", "3 0 3 39.5", "3 escape up"};
  EXPECT_EQ(seen, expected);
}

// The target is built in frame 1, where the wheel event is also queued; the scroll then arrives in
// a later frame of the three.
TEST_F(WindowTest, TheWheelScrollsWhatIsUnderThePointer) {
  ClientHost client(Options({"--frames", "3"}));
  ASSERT_NE(client.window(), nullptr);
  ScrollCounter* counter = nullptr;
  client.engine().AddFrameHook(FrameStep::Update, [&] {
    if (Time::frameCount() != 1) return;
    auto* canvasObject = GameObject::Create("Overlay");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(100);
    canvasObject->AddComponent<GraphicRaycaster>();
    auto* target = GameObject::Create("Target")->AddComponent<RectTransform>();
    target->SetParent(canvasObject->transform(), false);
    // As large as the whole screen, so the pointer at (30, 20) lies over it.
    target->SetSizeDelta({64, 48});
    target->gameObject()->AddComponent<Image>();
    counter = target->gameObject()->AddComponent<ScrollCounter>();
    // The wheel event below is given no position, so the pointer has to be moved first. A null
    // window means the one that has the mouse focus.
    SDL_WarpMouseInWindow(nullptr, 30, 20);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    SDL_PushEvent(&wheel);
  });
  int scrolls = 0;
  Vector2 delta;
  // Copies the values out while the frames run, so the checks after Run need not touch a component
  // of the scene.
  client.engine().AddFrameHook(FrameStep::LateUpdate, [&] {
    if (counter != nullptr) {
      scrolls = counter->scrolls;
      delta = counter->delta;
    }
  });
  EXPECT_EQ(client.Run(), 0);
  EXPECT_EQ(scrolls, 1);
  // The wheel's 2 arrives as it is, neither scaled nor with its sign turned.
  EXPECT_EQ(delta, (Vector2{0, 2}));
}

TEST_F(WindowTest, EachFrameIsPresentedAndTheScreenshotWritten) {
  const std::string shot = (temp / "shot.png").string();
  ClientHost client(Options({"--screenshot", shot, "--at-frame", "2"}));
  ASSERT_NE(client.window(), nullptr);
  client.engine().AddFrameHook(FrameStep::Update, [&] {
    if (Time::frameCount() != 1) return;
    auto* canvasObject = GameObject::Create("Overlay");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(100);
    auto* bar = GameObject::Create("Bar")->AddComponent<RectTransform>();
    bar->SetParent(canvasObject->transform(), false);
    bar->SetSizeDelta({64, 24});
    // With y upward and the screen's centre at 24, the bar's centre is at 24 + 12 = 36 and it
    // covers 24 to 48. Counted from the top, those are rows 0 to 23, so row 5 is red and row 40 is
    // not.
    bar->SetAnchoredPosition({0, 12});  // the top half
    bar->gameObject()->AddComponent<Image>()->SetColor({1, 0, 0, 1});
  });
  EXPECT_EQ(client.Run(), 0);
  EXPECT_EQ(Time::frameCount(), 2) << "--screenshot without a bound ends with its frame";
  EXPECT_EQ(client.window()->PresentedPixel(5, 5), (Color32{255, 0, 0, 255})) << "the window's top row is the screen's";
  EXPECT_EQ(client.window()->PresentedPixel(5, 40).r, 0);

  // Decoding the written file checks its size and row order apart from the window's own pixels.
  std::ifstream in(shot, std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DecodedImage image = DecodeImage(png, shot);
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 48);
  EXPECT_EQ(image.rgba[0], 255) << "the picture's top row is red";
  // The red byte of the first pixel in the last row: 47 rows of 64 pixels, 4 bytes each.
  EXPECT_EQ(image.rgba[static_cast<std::size_t>(47) * 64 * 4], 0);
}

TEST_F(WindowTest, WithoutADisplayTheHostStaysHeadless) {
  // Takes back the driver SetUp chose, leaving SDL to look for a real display.
  unsetenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  if ((display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0')) {
    GTEST_SKIP() << "a display is there";
  }
  // Cleared before the client is made, so an error found below comes from this client's start.
  Console::ClearRecent();
  ClientHost client(Options({"--frames", "2"}));
  EXPECT_EQ(client.window(), nullptr);
  bool saidSo = false;
  for (const auto& entry : Console::Recent()) saidSo |= entry.type == LogType::Error && entry.text.find("headless") != std::string::npos;
  EXPECT_TRUE(saidSo);
  // A missing window is logged as an error but does not fail the run.
  EXPECT_EQ(client.Run(), 0);
}

}  // namespace
}  // namespace kova::host
