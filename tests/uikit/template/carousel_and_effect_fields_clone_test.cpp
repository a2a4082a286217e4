// Clones keep what a template authors on the carousel, the sprite-glyph label, the text mesh
// effects and the custom graphics: values set off their defaults come back, and references to
// the object's own children point into the clone.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/uikit.h"

namespace kova {
namespace {

using platform::GameObject;
using platform::RectTransform;

// The same approach serves two kinds of reference: a child must be replaced by the copy's child,
// while a font or texture outside the object must stay the very same object.
class CarouselAndEffectFieldsCloneTest : public testing::ToolkitFixture {
 protected:
  // Copies the component's whole object and returns the T on the copy's root, so effects or
  // systems on the same object are copied with it.
  template <class T>
  T* Clone(T* component) {
    GameObject* copy = platform::Instantiate(*component->gameObject());
    // `copy` has a type that does not depend on T, so the `template` keyword is allowed here but
    // not required.
    return copy->template GetComponent<T>();
  }
};

TEST_F(CarouselAndEffectFieldsCloneTest, Carousel) {
  RectTransform* rect = MakeRect("Hoop");
  // The carousel is added, filled in and copied while its object is inactive; the content is
  // assigned before the object could ever be active with it missing.
  rect->gameObject()->SetActive(false);
  auto* hoop = rect->gameObject()->AddComponent<CHoop>();
  hoop->content = MakeRect("Content", rect);
  hoop->is3D = false;
  hoop->rotationX = 45;
  hoop->radius = 240;
  hoop->offsetAngle = 10;
  hoop->dragSpeed = 0.3f;
  hoop->minScale = 0.6f;
  hoop->minAlpha = 0.2f;
  hoop->maxShowNum = 7;
  hoop->hoopMode = CHoop::HoopMode::FreeDrag;
  hoop->backSpeed = 4;
  CHoop* clone = Clone(hoop);
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(clone->is3D);
  EXPECT_EQ(clone->rotationX, 45);
  EXPECT_FLOAT_EQ(clone->radius, 240);
  EXPECT_FLOAT_EQ(clone->offsetAngle, 10);
  EXPECT_FLOAT_EQ(clone->dragSpeed, 0.3f);
  EXPECT_FLOAT_EQ(clone->minScale, 0.6f);
  EXPECT_FLOAT_EQ(clone->minAlpha, 0.2f);
  EXPECT_EQ(clone->maxShowNum, 7);
  EXPECT_EQ(clone->hoopMode, CHoop::HoopMode::FreeDrag);
  EXPECT_FLOAT_EQ(clone->backSpeed, 4);
  // Fatal, because the next line calls through the reference.
  ASSERT_NE(clone->content.Get(), nullptr);
  EXPECT_TRUE(clone->content->IsChildOf(clone->transform()));
}

TEST_F(CarouselAndEffectFieldsCloneTest, SpriteGlyphLabel) {
  RectTransform* rect = MakeRect("Score");
  // The font lives on a separate object outside the label's hierarchy, so the clone is expected to
  // share it; the check compares pointers.
  auto* font = GameObject::Create("Font")->AddComponent<CFont>();
  auto* label = rect->gameObject()->AddComponent<CImageLabel>();
  label->SetFont(font);
  label->SetSpace(3);
  label->SetAlign(CImageLabel::AlignType::Right);
  CImageLabel* clone = Clone(label);
  EXPECT_EQ(clone->Font(), font);
  EXPECT_FLOAT_EQ(clone->Space(), 3);
  EXPECT_EQ(clone->Align(), CImageLabel::AlignType::Right);
}

TEST_F(CarouselAndEffectFieldsCloneTest, TextMeshEffects) {
  RectTransform* rect = MakeRect("Title");
  rect->gameObject()->AddComponent<CLabel>();
  rect->gameObject()->AddComponent<TextSpacing>()->textSpacing = 4;
  rect->gameObject()->AddComponent<COutline>()->pxNum = 3;
  auto* gradient = rect->gameObject()->AddComponent<Gradient>();
  gradient->SetTopColor({1, 0, 0, 1});
  gradient->SetBottomColor({0, 0, 1, 1});
  // The label and its three effects share one object, so one copy covers them all.
  GameObject* copy = platform::Instantiate(*rect->gameObject());
  EXPECT_FLOAT_EQ(copy->GetComponent<TextSpacing>()->textSpacing, 4);
  EXPECT_EQ(copy->GetComponent<COutline>()->pxNum, 3);
  // Exact comparison works because the channels are 0 or 1. A channel such as 0.5 would not come
  // back exactly: the gradient returns it as 128/255.
  EXPECT_EQ(copy->GetComponent<Gradient>()->TopColor(), (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(copy->GetComponent<Gradient>()->BottomColor(), (platform::Color{0, 0, 1, 1}));
}

TEST_F(CarouselAndEffectFieldsCloneTest, CustomGraphics) {
  RectTransform* rect = MakeRect("Shape");
  auto* polygon = rect->gameObject()->AddComponent<CPolygonGraphic>();
  auto* texture = platform::Object::Create<platform::Texture2D>(4, 4);
  polygon->SetTexture(texture);
  // One call sets three of the fields checked below: 5 sides, one distance for each side, and a
  // rotation of 30.
  polygon->DrawPolygon(5, {1, 0.5f, 1, 0.5f, 1}, 30);
  polygon->fill = false;
  polygon->thickness = 8;
  polygon->radius = 70;
  CPolygonGraphic* clone = Clone(polygon);
  // The texture is no child of the shape, so original and clone must hold the same pointer.
  EXPECT_EQ(clone->texture(), texture);
  EXPECT_EQ(clone->sides, 5);
  EXPECT_FLOAT_EQ(clone->rotation, 30);
  EXPECT_FALSE(clone->fill);
  EXPECT_FLOAT_EQ(clone->thickness, 8);
  EXPECT_FLOAT_EQ(clone->radius, 70);
  EXPECT_EQ(clone->VerticesDistances, (std::vector<float>{1, 0.5f, 1, 0.5f, 1}));

  RectTransform* fx = MakeRect("Fx");
  // The graphic is added beside a particle system and copied while the object is inactive. It
  // borrows the polygon's texture, which must again be shared and not duplicated.
  fx->gameObject()->SetActive(false);
  fx->gameObject()->AddComponent<platform::ParticleSystem>();
  auto* particles = fx->gameObject()->AddComponent<CParticleGraphic>();
  particles->particleTexture = texture;
  EXPECT_EQ(Clone(particles)->particleTexture.Get(), texture);
}

}  // namespace
}  // namespace kova
