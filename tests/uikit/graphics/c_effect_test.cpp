// Effect hosting on a real canvas and scroll container: renderers one above their canvas in
// the transparent queue, following a canvas change the next frame; clipping shaders fed with
// the container's world rectangle as the effect moves in, scrolls and moves out; and what the
// effect puts back when it leaves (or is enabled outside) a container.
#include "uikit/graphics/c_effect.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render.h"
#include "tests/uikit/scroll/scroll_fixture.h"
#include "uikit/scroll/c_container.h"

namespace kova {
namespace {

using platform::Material;
using platform::MeshRenderer;
using platform::Shader;

class CEffectTest : public testing::ScrollFixture {
 protected:
  void SetUp() override {
    ScrollFixture::SetUp();
    canvas->SetSortingOrder(40);
    effect = MakeWidget<CEffect>("Effect", canvas->transform(), {50, 50});
  }
  // A renderer below `parent` drawing with a material of `shader`.
  static MeshRenderer* AddRenderer(platform::Transform* parent, const std::string& shader, const std::string& name = "Fx") {
    auto* object = platform::GameObject::Create(name);
    object->transform()->SetParent(parent, false);
    object->AddComponent<platform::MeshFilter>();
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(platform::Object::Create<Material>(Shader::Find(shader)));
    return renderer;
  }
  static std::string ShaderOf(MeshRenderer* renderer) { return renderer->sharedMaterial()->shader()->name(); }

  CEffect* effect = nullptr;
};

TEST_F(CEffectTest, RenderersDrawJustAboveTheirCanvasAndFollowItsOrder) {
  MeshRenderer* renderer = AddRenderer(effect->transform(), "Particles/Additive");
  MeshRenderer* hidden = AddRenderer(effect->transform(), "Particles/Additive", "Hidden");
  hidden->gameObject()->SetActive(false);
  StepFrames(1);
  EXPECT_EQ(renderer->sortingOrder(), 41);
  EXPECT_EQ(renderer->sharedMaterial()->renderQueue(), Shader::kTransparentQueue);
  EXPECT_EQ(effect->sortingOrder(), 40);
  EXPECT_EQ(hidden->sortingOrder(), 0);  // inactive children are left alone
  canvas->SetSortingOrder(60);
  StepFrames(1);
  EXPECT_EQ(renderer->sortingOrder(), 61);

  MeshRenderer* late = AddRenderer(effect->transform(), "Particles/Additive", "Late");
  StepFrames(1);
  EXPECT_EQ(late->sortingOrder(), 0);  // added after the sorting: waits for SetDirty
  effect->SetDirty();
  StepFrames(1);
  EXPECT_EQ(late->sortingOrder(), 61);
}

TEST_F(CEffectTest, InsideAContainerTheRenderersAreClippedToItsRectangle) {
  auto* list = MakeScrollView<CContainer>({300, 500});
  MeshRenderer* additive = AddRenderer(effect->transform(), "Particles/Additive");
  MeshRenderer* other = AddRenderer(effect->transform(), "Unlit/Texture", "Other");
  StepFrames(1);
  EXPECT_EQ(ShaderOf(additive), "Particles/Additive");

  effect->transform()->SetParent(list->content(), false);
  StepFrames(1);
  EXPECT_EQ(ShaderOf(additive), "UI/Particles/Additive");
  EXPECT_EQ(ShaderOf(other), "Unlit/Texture");
  const auto corners = list->SelfTransform()->GetWorldCorners();
  Material* material = additive->sharedMaterial();
  EXPECT_FLOAT_EQ(material->GetFloat("_MinX"), corners[0].x);
  EXPECT_FLOAT_EQ(material->GetFloat("_MinY"), corners[0].y);
  EXPECT_FLOAT_EQ(material->GetFloat("_MaxX"), corners[2].x);
  EXPECT_FLOAT_EQ(material->GetFloat("_MaxY"), corners[2].y);
  EXPECT_EQ(other->sharedMaterial()->GetFloat("_MinX"), 0);

  list->transform()->SetPosition(list->transform()->position() + platform::Vector3{0, 40, 0});
  StepFrames(1);
  EXPECT_FLOAT_EQ(material->GetFloat("_MinY"), corners[0].y + 40);

  effect->transform()->SetParent(canvas->transform(), false);
  StepFrames(1);
  EXPECT_EQ(ShaderOf(additive), "Particles/Additive");
  EXPECT_EQ(additive->sharedMaterial(), material);
}

TEST_F(CEffectTest, CancellingRestoresOnlyWhatTheEffectSwitched) {
  auto* list = MakeScrollView<CContainer>({300, 500});
  MeshRenderer* additive = AddRenderer(effect->transform(), "Particles/Alpha Blended");
  MeshRenderer* clipping = AddRenderer(effect->transform(), "UI/Unlit/Transparent", "Clip");
  effect->transform()->SetParent(list->content(), false);
  StepFrames(1);
  ASSERT_EQ(ShaderOf(additive), "UI/Particles/Alpha Blended");
  EXPECT_NE(clipping->sharedMaterial()->GetFloat("_MaxX"), platform::kUnboundedClip);

  // Disabled inside the container, moved out while disabled, enabled again (a pooled effect).
  effect->gameObject()->SetActive(false);
  effect->transform()->SetParent(canvas->transform(), false);
  effect->gameObject()->SetActive(true);
  EXPECT_EQ(ShaderOf(additive), "Particles/Alpha Blended");
  EXPECT_EQ(ShaderOf(clipping), "UI/Unlit/Transparent");  // its own shader from the start stays
  EXPECT_EQ(clipping->sharedMaterial()->GetFloat("_MinX"), -platform::kUnboundedClip);
  EXPECT_EQ(clipping->sharedMaterial()->GetFloat("_MaxY"), platform::kUnboundedClip);
}

TEST_F(CEffectTest, AShaderTheHostCannotSupplyLeavesTheMaterial) {
  host().missingShaders.push_back("UI/Particles/Additive");
  auto* list = MakeScrollView<CContainer>({300, 500});
  MeshRenderer* additive = AddRenderer(effect->transform(), "Particles/Additive");
  effect->transform()->SetParent(list->content(), false);
  StepFrames(1);
  EXPECT_EQ(ShaderOf(additive), "Particles/Additive");
  EXPECT_EQ(additive->sharedMaterial()->GetFloat("_MinX"), 0);
  EXPECT_FALSE(effect->asParticleGraphic());
  EXPECT_TRUE(effect->mesh().vertices.empty());
}

}  // namespace
}  // namespace kova
