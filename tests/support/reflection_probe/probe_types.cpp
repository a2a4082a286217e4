#include "probe_types.h"

#include <string>

#include "platform/engine.h"
#include "platform/reflection.h"

namespace kova::testprobe {
namespace {

struct OnlyInLibrary {
  std::string greeting = "kept by the linker";
};

// A component known to the rest of the program only by its registered name.
class Example : public platform::Behaviour {
 public:
  int speed = 3;

 protected:
  void Awake() override { SetName("woken"); }
};

}  // namespace

void RegisterTypes() {
  platform::Types::Register<Example, platform::Behaviour>("Assets.Script.Example").Field("speed", &Example::speed);
  platform::Types::Register<OnlyInLibrary>("Kova.Probe.OnlyInLibrary", "Probe").Field("greeting", &OnlyInLibrary::greeting);
}

}  // namespace kova::testprobe
