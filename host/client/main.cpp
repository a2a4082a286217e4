// kova-client: runs the client on this machine, headless, on the platform layer.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "host/client/client_host.h"

int main(int argc, char** argv) {
  using namespace kova;
  host::ClientOptions options;
  try {
    options = host::ParseClientOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const platform::Exception& e) {
    std::fprintf(stderr, "kova-client: %s\n%s", e.Message().c_str(), host::kClientUsage);
    return 2;
  }
  // Both signals only raise a stop flag that Run checks between frames, so an interrupted run
  // still reaches the engine's Quit and the host's destructor.
  std::signal(SIGINT, [](int) { host::ClientHost::RequestStop(); });
  std::signal(SIGTERM, [](int) { host::ClientHost::RequestStop(); });
  try {
    host::ClientHost client(std::move(options));
    return client.Run();
  } catch (const host::DeviceFileException& e) {
    // Exit status 2 marks input the user must correct, here the device file and above the
    // arguments; other exceptions end with 1.
    std::fprintf(stderr, "kova-client: %s\n", e.Message().c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kova-client: %s\n", platform::DescribeException(e).c_str());
    return 1;
  }
}
