/*
 * Runs the OnGUI calls from a render hook and turns ImGui's output into triangles for the
 * rasteriser. RunPass readies fonts and input, opens a full-screen root window, runs the
 * behaviours and copies the draw lists into vertexLists_ and batches_. A source registered with
 * the frame renderer later draws those copies through DrawOverlay. ImGui counts y from the top
 * while touches and raster vertices count from the bottom, so y is flipped once on the way in and
 * once on the way out.
 */
#include "platform/imgui/gui_pass.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/app/input.h"
#include "platform/app/screen.h"
#include "platform/console.h"
#include "platform/engine/engine_state.h"
#include "platform/engine/time.h"
#include "platform/imgui/gui_behaviour.h"
#include "platform/imgui/gui_fonts.h"
#include "platform/imgui/gui_frame.h"
#include "platform/render/texture.h"

namespace kova::platform {
namespace {

Ref<GuiPass>& current() {
  static Ref<GuiPass> pass;
  return pass;
}

// Red sits in the lowest byte and alpha in the highest: 0x80FF0000 gives red 0, green 0, blue 1
// and alpha 128/255, about 0.5.
Color FromImColor(ImU32 c) {
  return {static_cast<float>(c & 0xff) / 255.0f, static_cast<float>((c >> 8) & 0xff) / 255.0f,
          static_cast<float>((c >> 16) & 0xff) / 255.0f, static_cast<float>((c >> 24) & 0xff) / 255.0f};
}

void SetStyle(ImGuiStyle& style) {
  ImGui::StyleColorsDark(&style);
  style.WindowPadding = ImVec2(4, 4);
  // The padding counts on both sides, so a framed item in the 16 pixel font is 16 + 2 * 3 = 22
  // pixels high.
  style.FramePadding = ImVec2(4, 3);
  style.ItemSpacing = ImVec2(4, 4);
  style.WindowRounding = 0;
  style.WindowBorderSize = 1;
  style.ChildBorderSize = 1;
  style.Colors[ImGuiCol_Button] = ImVec4(0.42f, 0.42f, 0.42f, 0.9f);
  style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.52f, 0.52f, 0.52f, 0.9f);
  style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.62f, 0.62f, 0.62f, 1.0f);
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0.1f, 0.1f, 0.1f, 0.85f);
}

}  // namespace

GuiPass::GuiPass() : Object("GUI Pass"), frame_(std::make_unique<detail::GuiFrame>()) {}

GuiPass& GuiPass::Get() {
  if (GuiPass* pass = current().Get()) return *pass;
  FrameRenderer& renderer = FrameRenderer::Get();  // its render hook runs before ours
  auto* pass = Object::Create<GuiPass>();
  current() = pass;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  pass->context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  SetStyle(ImGui::GetStyle());
  ImGui::SetCurrentContext(previous);
  const Ref<GuiPass> ref = pass;
  // The hook and the source below hold a Ref and look the pass up at each call, so they do nothing
  // once it is gone.
  pass->hook_ = Engine::Current().AddFrameHook(FrameStep::Render, [ref] {
    if (GuiPass* live = ref.Get()) live->RunPass();
  });
  renderer.AddSource([ref](const Camera* camera, std::vector<DrawItem>& items) {
    GuiPass* live = ref.Get();
    if (camera != nullptr || live == nullptr || live->batches_.empty()) return;
    items.push_back({INT_MAX, INT_MAX, false, [ref](DrawContext& context) {
                       if (GuiPass* p = ref.Get()) p->DrawOverlay(context);
                     }});
  });
  return *pass;
}

GuiPass* GuiPass::Find() { return current().Get(); }

// Appends, so "ab" and then "c" queued before the same pass arrive as "abc".
void GuiPass::QueueText(std::string utf8) { queuedText_ += utf8; }

detail::GuiFrame& GuiPass::CurrentFrame() {
  GuiPass* pass = Find();
  // inPass_ is true only while RunPass goes through the behaviours, so the frame's stacks can't be
  // touched before they are set up.
  if (pass == nullptr || !pass->inPass_) throw InvalidOperationException("GUI calls belong inside OnGUI");
  return *pass->frame_;
}

void GuiPass::OnDestroying() {
  if (Engine::HasCurrent()) Engine::Current().RemoveFrameHook(hook_);
  if (context_ != nullptr) {
    ImGui::DestroyContext(context_);  // leaves no current context when it was the current one
    context_ = nullptr;
  }
}

void GuiPass::Add(GuiBehaviour* behaviour) {
  const Ref<GuiBehaviour> ref = behaviour;
  if (std::find(behaviours_.begin(), behaviours_.end(), ref) != behaviours_.end()) return;
  // The list stays sorted by instance ID: with 3 and 9 present, 5 goes in between. This order is
  // the order in which OnGUI runs.
  const auto at = std::upper_bound(behaviours_.begin(), behaviours_.end(), behaviour->GetInstanceID(),
                                   [](int id, const Ref<GuiBehaviour>& b) { return b && id < b->GetInstanceID(); });
  behaviours_.insert(at, ref);
}

void GuiPass::RunPass() {
  // Dead refs must go first, since the check below dereferences every entry.
  std::erase_if(behaviours_, [](const Ref<GuiBehaviour>& b) { return !b; });
  const bool anyToDraw = std::any_of(behaviours_.begin(), behaviours_.end(),
                                     [](const Ref<GuiBehaviour>& b) { return b->isActiveAndEnabled(); });
  // Dropping the kept lists takes the last picture off the screen. Queued text stays for the next
  // pass that runs, and passCount_ does not grow.
  if (!anyToDraw) {
    widgets_.clear();
    batches_.clear();
    vertexLists_.clear();
    return;
  }
  // The steps up to NewFrame have a fixed order: fonts and input act on the current context, and
  // NewFrame needs a built atlas and reads the input set before it.
  ImGui::SetCurrentContext(context_);
  EnsureFonts();
  FeedInput();
  ImGui::NewFrame();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
  ImGui::SetNextWindowSize(display, ImGuiCond_Always);
  // Items placed outside any GUI window land in this invisible root. It must not come to the front
  // when clicked, or it would cover the real windows.
  ImGui::Begin("##gui-root", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove);
  widgets_.clear();
  frame_->widgets = &widgets_;
  frame_->fonts = fonts_;
  inPass_ = true;
  // Behaviours woken by an OnGUI join from the next pass.
  const std::vector<Ref<GuiBehaviour>> behaviours = behaviours_;
  // Looping over the copy keeps the iteration valid when Add inserts into behaviours_. Each ref is
  // checked again because an earlier OnGUI may have destroyed or disabled a later behaviour.
  for (const Ref<GuiBehaviour>& ref : behaviours) {
    GuiBehaviour* behaviour = ref.Get();
    if (behaviour != nullptr && behaviour->isActiveAndEnabled()) RunBehaviour(*behaviour);
  }
  inPass_ = false;
  ImGui::End();
  // Render finishes the draw data that KeepDrawLists reads, so the copy has to follow it.
  ImGui::Render();
  KeepDrawLists();
  ++passCount_;
}

void GuiPass::RunBehaviour(GuiBehaviour& behaviour) {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  // The depth to return to. It is 2 here, ImGui's own fallback window and the root, so one window
  // left open makes it 3 and the loop below runs once.
  const int windows = g.CurrentWindowStack.Size;
  frame_->BeginBehaviour();
  frame_->nextId = 0;
  // The instance ID seeds ImGui's id stack, so equal labels in two behaviours don't share an id
  // and react to each other's clicks.
  ImGui::PushID(behaviour.GetInstanceID());
  // Without this, layout would start at the root's 4 pixel padding or below what the previous
  // behaviour drew.
  ImGui::SetCursorScreenPos(ImVec2(0, 0));
  try {
    behaviour.OnGUI();
  } catch (...) {
    Console::ReportCurrentException();
  }
  // An OnGUI that threw (or forgot an End) leaves windows, groups and pushes open: close them
  // so the next behaviour and the frame's end find the stacks as they were.
  while (g.CurrentWindowStack.Size > windows) {
    // Groups and pushes belong to the innermost window, so they are unwound before it closes. A
    // child window must be closed with EndChild, any other with End.
    ImGui::ErrorCheckEndWindowRecover(nullptr, nullptr);
    if (g.CurrentWindow->Flags & ImGuiWindowFlags_ChildWindow) {
      ImGui::EndChild();
    } else {
      ImGui::End();
    }
  }
  // The root window's stacks back as they were, the behaviour's id popped with them.
  ImGui::ErrorCheckEndWindowRecover(nullptr, nullptr);
}

void GuiPass::FeedInput() {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  // ImGui requires a time step above zero, so a frame with no elapsed time counts as 0.0001
  // seconds.
  io.DeltaTime = static_cast<float>(std::max(Time::unscaledDeltaTime(), 1e-4));
  const auto& touches = Input::Touches();
  if (touches.empty()) {
    // MousePos is left alone, so the release happens where the finger last was and a tap still
    // counts on its button.
    io.MouseDown[0] = false;
  } else {
    const Touch& touch = touches.front();
    // On a screen 1080 high, a touch at y 1000 becomes mouse y 80.
    io.MousePos = ImVec2(touch.position.x, io.DisplaySize.y - touch.position.y);
    io.MouseDown[0] = touch.phase != TouchPhase::Ended;
  }
  if (!queuedText_.empty()) {
    io.AddInputCharactersUTF8(queuedText_.c_str());
    queuedText_.clear();
  }
}

void GuiPass::EnsureFonts() {
  // A rebuild happens on the first pass and whenever a new character or font file has raised the
  // generation since.
  if (fontsBuilt_ && fontGeneration_ == GuiFonts::glyphGeneration()) return;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  // Build clears the atlas, which frees the old ImFont objects, so fonts_ must be replaced along
  // with it.
  fonts_ = GuiFonts::Build(atlas);
  fontGeneration_ = GuiFonts::glyphGeneration();
  fontsBuilt_ = true;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  // ImGui's rows go top down, texture rows bottom up: row r at texture row r keeps v as it is.
  std::vector<Color32> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Each pixel takes four bytes: texel 2 comes from bytes 8 to 11.
  for (std::size_t i = 0; i < texels.size(); ++i) {
    texels[i] = {pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2], pixels[4 * i + 3]};
  }
  if (Texture2D* old = atlas_.Get()) Object::DestroyImmediate(old);
  auto* texture = Object::Create<Texture2D>(width, height, std::move(texels), false, "GUI Font Atlas");
  texture->SetFilterMode(FilterMode::Point);
  texture->SetWrapMode(TextureWrapMode::Clamp);
  atlas_ = texture;
  // The front font is the 16 pixel one, because Build returns them in kSizes order.
  ImGui::GetIO().FontDefault = fonts_.front();
}

void GuiPass::KeepDrawLists() {
  // Emptied before the null check, so a pass without draw data shows nothing instead of the last
  // picture. The buffers are copied because ImGui reuses its own in the next frame.
  vertexLists_.clear();
  batches_.clear();
  const ImDrawData* data = ImGui::GetDrawData();
  if (data == nullptr) return;
  const float height = data->DisplaySize.y;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList& list = *data->CmdLists[n];
    std::vector<RasterVertex> vertices;
    vertices.reserve(static_cast<std::size_t>(list.VtxBuffer.Size));
    for (const ImDrawVert& v : list.VtxBuffer) {
      RasterVertex rv;
      rv.x = v.pos.x;
      rv.y = height - v.pos.y;
      rv.u = v.uv.x;
      rv.v = v.uv.y;
      rv.color = FromImColor(v.col);
      vertices.push_back(rv);
    }
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) continue;
      Batch batch;
      // This list's vertices are pushed only after its commands, so the current size is the index
      // they will get.
      batch.list = vertexLists_.size();
      batch.indices.reserve(cmd.ElemCount);
      for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
        // Indices count from the command's own vertex offset: index 3 with VtxOffset 100 becomes
        // 103 in the copied list.
        batch.indices.push_back(static_cast<int>(list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset));
      }
      // Flipping swaps top and bottom, and rounding goes outwards so no partly covered pixel is
      // lost. With height 600, a clip from y 10.5 to 50.2 becomes 549 to 590.
      batch.clip = {static_cast<int>(std::floor(cmd.ClipRect.x)), static_cast<int>(std::floor(height - cmd.ClipRect.w)),
                    static_cast<int>(std::ceil(cmd.ClipRect.z)), static_cast<int>(std::ceil(height - cmd.ClipRect.y))};
      batches_.push_back(std::move(batch));
    }
    vertexLists_.push_back(std::move(vertices));
  }
}

void GuiPass::DrawOverlay(DrawContext& context) const {
  RasterState state;
  state.texture = atlas_.Get();
  // Batches keep ImGui's order, so later ones paint over earlier ones. All of them sample the font
  // atlas.
  for (const Batch& batch : batches_) {
    state.clip = batch.clip.Intersect(context.viewport);
    DrawTriangles(context.frame, vertexLists_[batch.list], batch.indices, state);
  }
}

}  // namespace kova::platform
