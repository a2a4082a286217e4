// The client's first scene, as the package would ship it: one boot object carrying the
// component registered as "Launcher", the root canvas object "UIRoot" (canvas, canvas scaler,
// ray caster, UIRoot, and the child "Camera" with the UI camera) and the "EventSystem" object.
// The boot layer registers Launcher, which starts the whole boot sequence.
#pragma once

namespace kova::host {

inline constexpr const char* kFirstSceneName = "Launch";
inline constexpr const char* kBootObjectName = "Launcher";

// Registers the first scene (build index 0) with the engine's scene manager. Call after every
// layer's RegisterTypes().
void RegisterFirstScene();

}  // namespace kova::host
