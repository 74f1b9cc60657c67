// helixor-serve: the design page's server, started by `helixor serve`.
//   helixor serve [DIR] [--port N]
// Prints the address to open, with the session's token in it, and serves
// until Ctrl-C (exit status 130) or SIGTERM (143).
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "web/run_queue.h"
#include "web/web_server.h"

namespace {

namespace fs = std::filesystem;
using helixor::web::kDefaultPort;

// The directory of this executable: helixor lies beside it.
fs::path own_directory() {
  std::error_code code;
  fs::path self = fs::read_symlink("/proc/self/exe", code);
  return code ? fs::path(".") : self.parent_path();
}

// A fresh directory for the session's runs, under the system's temporary
// directory; empty when none can be made.
fs::path make_scratch_root() {
  std::string pattern = (fs::temp_directory_path() / "helixor-serve-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

int serve(int argc, char** argv) {
  std::string directory = ".";
  int port = kDefaultPort;
  CLI::App app(
      "Serves the HELIXOR design page on this machine (127.0.0.1 only): a form over\n"
      "every input, the bundled examples, runs with their report, plots and blade\n"
      "drawing, comparisons and sweeps. Open the address it prints (it holds the\n"
      "session's token). Ctrl-C stops it.",
      "helixor serve");
  app.add_option("DIR", directory, "The page starts from DIR's INPUT, when it has one")
      ->check(CLI::ExistingDirectory)
      ->type_name("");
  app.add_option(
         "--port", port,
         "The port to listen on (default " + std::to_string(kDefaultPort) + "; 0 picks a free one)")
      ->check(CLI::Range(0, 65535))
      ->type_name("N");
  app.footer(
      "Exit status:\n"
      "  130  stopped by Ctrl-C (SIGINT); 143 by SIGTERM\n"
      "  1    the server could not start (the port is taken, no scratch directory)\n"
      "  2    a bad command line");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, std::cout, std::cerr);
    return status == 0 ? 0 : 2;
  }

  // The interrupts are waited for by one thread; every other thread (the
  // connections, the runs) is made with them blocked.
  sigset_t interrupts;
  sigemptyset(&interrupts);
  sigaddset(&interrupts, SIGINT);
  sigaddset(&interrupts, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const fs::path scratch = make_scratch_root();
  if (scratch.empty()) {
    std::cerr << "helixor serve: cannot make a scratch directory for the runs\n";
    return 1;
  }
  int status = 1;
  {
    helixor::web::RunQueueSettings settings;
    settings.workers =
        static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u));
    helixor::web::RunQueue runs(scratch,
                                std::make_unique<helixor::web::ChildProcessExecutor>(
                                    (own_directory() / "helixor").string()),
                                settings);
    helixor::web::ServerSettings server_settings;
    server_settings.port = port;
    server_settings.token = helixor::web::random_hex(16);
    server_settings.start_directory = fs::absolute(directory).lexically_normal();
    helixor::web::WebServer server(server_settings, runs);
    std::string error;
    if (!server.bind(error)) {
      std::cerr << "helixor serve: " << error << '\n';
    } else {
      std::cout << "HELIXOR design page: http://127.0.0.1:" << server.port()
                << "/#token=" << server_settings.token << '\n'
                << "Open it in a browser on this machine. Ctrl-C stops the server." << std::endl;
      std::atomic<int> signal_received{0};
      std::thread waiter([&] {
        int sig = 0;
        sigwait(&interrupts, &sig);
        signal_received = sig;
        server.stop();
      });
      server.listen();
      const bool ended_itself = signal_received.load() == 0;
      // When listening failed, the waiter is released with a signal of our
      // own.
      if (ended_itself) kill(getpid(), SIGTERM);
      waiter.join();
      runs.shutdown();
      status = ended_itself ? 1 : 128 + signal_received.load();
      std::cout << "\nHELIXOR design page stopped." << std::endl;
    }
  }
  std::error_code code;
  fs::remove_all(scratch, code);
  return status;
}

}  // namespace

int main(int argc, char** argv) { return serve(argc, argv); }
