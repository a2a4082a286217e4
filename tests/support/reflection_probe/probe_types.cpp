#include "probe_types.h"

#include <string>

#include "platform/reflection.h"

namespace kova::testprobe {
namespace {

struct OnlyInLibrary {
  std::string greeting = "kept by the linker";
};

}  // namespace

void RegisterTypes() {
  platform::Types::Register<OnlyInLibrary>("Kova.Probe.OnlyInLibrary", "Probe").Field("greeting", &OnlyInLibrary::greeting);
}

}  // namespace kova::testprobe
