// kova-update-responder: a stand-in for the update service on 127.0.0.1 for running the sample:
// every update check is answered "nothing to update" ({"code":"0"}) and the event-log posts
// ("/log", "/nlog") with 200. Usage: kova-update-responder [--port N] (default 18080). It runs
// until it is killed.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  int port = 18080;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: kova-update-responder [--port N]\n");
      return 2;
    }
  }
  httplib::Server server;
  server.Get("/client_api/GetAgentConfig.php", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"code":"0","upf":"","srcIp":"127.0.0.1","resStatic":"","appResourceUrl":""})",
                         "application/json");
  });
  server.Post(R"(/n?log)", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  if (!server.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "kova-update-responder: port %d is taken\n", port);
    return 1;
  }
  std::printf("kova-update-responder: http://127.0.0.1:%d\n", port);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
