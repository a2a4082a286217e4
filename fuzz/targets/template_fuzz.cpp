// A template as a bundle ships it: parsed and checked, then built into objects and destroyed,
// in the engine kept for the run.
#include <string_view>

#include "fuzz/fuzz_engine.h"
#include "fuzz/fuzz_target.h"
#include "platform/engine.h"

KOVA_FUZZ_TARGET(template) {
  const kova::fuzz::EndFrame endFrame;
  using kova::platform::Object;
  kova::platform::Template* parsed =
      kova::platform::Template::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.template.json");
  struct Drop {
    Object* object;
    ~Drop() { Object::DestroyImmediate(object); }
  } dropTemplate{parsed};
  Object* built = kova::platform::Instantiate(*parsed);
  Object::DestroyImmediate(built);
}
