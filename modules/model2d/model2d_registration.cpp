/*
 * Registers the model view's type with nine of its members, and fills two GameSeams hooks through
 * which the layered-model runtime is started and released.
 */
#include "modules/model2d/model2d_registration.h"

#include "modules/model2d/model2d_graphic.h"
#include "platform/model2d.h"
#include "platform/reflection.h"
#include "runtime/entry/game_seams.h"

namespace kova::modules {

void RegisterModel2DTypes() {
  using G = Model2DGraphic;
  platform::Types::Register<G, platform::UIBehaviour>("Model2DGraphic")
      .Field("ShowTexture", &G::ShowTexture)
      .Field("ShowCamera", &G::ShowCamera)
      .Field("LongIdleTime", &G::LongIdleTime)
      .Field("CameraOffset", &G::CameraOffset)
      .Field("RenderWidth", &G::RenderWidth)
      .Field("RenderHeight", &G::RenderHeight)
      .Field("BodyDragX", &G::BodyDragX)
      .Field("AngleDragX", &G::AngleDragX)
      .Field("AngleDragY", &G::AngleDragY);
  // The hooks are merely stored here: Init and Dispose run when a hook is called, not during
  // registration.
  GameSeams::initModelRuntime = [] { platform::LayeredModelRuntime::Init(); };
  GameSeams::releaseModelRuntime = [] { platform::LayeredModelRuntime::Dispose(); };
}

}  // namespace kova::modules
