// The design page's server: the page and the program's schema and examples,
// and the runs, over HTTP on 127.0.0.1 only. Every request must name the
// server as 127.0.0.1:PORT or localhost:PORT, a POST from a web page must
// come from the page itself, and every API request must carry the session
// token (X-Helixor-Token header or token= parameter).
#ifndef HELIXOR_WEB_WEB_SERVER_H_
#define HELIXOR_WEB_WEB_SERVER_H_

#include <filesystem>
#include <memory>
#include <string>

#include "web/run_queue.h"

namespace httplib {
class Server;
}

namespace helixor::web {

inline constexpr int kDefaultPort = 8642;
inline constexpr std::size_t kMaxBody = 1 << 20;  // bytes of a request body

struct ServerSettings {
  int port = kDefaultPort;  // 0: any free port
  std::string token;
  std::filesystem::path start_directory;  // its INPUT, if any, is offered on the page
};

class WebServer {
 public:
  WebServer(ServerSettings settings, RunQueue& runs);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds 127.0.0.1:port; false, with error set, when it cannot.
  bool bind(std::string& error);
  int port() const { return port_; }
  // Serves until stop() is called (from another thread).
  bool listen();
  void stop();

 private:
  void install_routes();

  ServerSettings settings_;
  RunQueue& runs_;
  int port_ = 0;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace helixor::web

#endif  // HELIXOR_WEB_WEB_SERVER_H_
