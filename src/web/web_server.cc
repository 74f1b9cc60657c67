/*
 * Serves the design page and its JSON API on the loopback address, turning HTTP requests into
 * calls on the run queue. bind must come first, because it finds the port and installs the routes,
 * whose checks depend on that port; listen then blocks until stop is called from another thread.
 * Each request passes one common check of host, origin and token before its route sees it. The
 * routes hand out the embedded page, the input schema and examples, accept new runs, and report a
 * run's state and files, reading those from the run's directory at each request.
 */
#include "web/web_server.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "web/embedded_files.h"
#include "web/input_schema_json.h"

namespace helixor::web {
namespace {

using json = nlohmann::ordered_json;

// The files of a run that can be asked for, and how they are served. No
// other name reaches the run's directory.
struct ServedFile {
  // Compared exactly, including case, with the name in the request.
  std::string_view name;
  // The Content-Type sent with the file.
  std::string_view type;
};
// The size is part of the type: an entry beyond 12 does not compile, and a removed one would leave
// an empty name at the end unless the size is lowered too. The order here is also the order of the
// files list in a run's status.
constexpr std::array<ServedFile, 12> kRunFiles = {{
    {"INPUT", "text/plain; charset=utf-8"},
    {"OUTPUT", "text/plain; charset=utf-8"},
    {"RESULT.JSON", "application/json"},
    {"CONSOLE.TXT", "text/plain; charset=utf-8"},
    {"PERFORMANCE.CSV", "text/csv"},
    {"PERFORMANCE.PDF", "application/pdf"},
    {"BLADE.PDF", "application/pdf"},
    {"BLADE_STATIONS.CSV", "text/csv"},
    {"BLADE_SECTIONS.CSV", "text/csv"},
    {"BLADE_LAYERS.CSV", "text/csv"},
    {"BLADE.STL", "model/stl"},
    {"INPUT.DEF", "text/plain; charset=utf-8"},
}};

// The pointer leads into the constant table, so it stays valid for the whole program; a name not
// in the table gives null.
const ServedFile* served_file(std::string_view name) {
  for (const ServedFile& f : kRunFiles) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

std::string_view page_type(std::string_view name) {
  auto ends = [&](std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a name shorter than
    // the suffix.
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  return "application/octet-stream";
}

// A file's contents, or nothing when it cannot be read or is larger than
// limit bytes.
std::optional<std::string> read_file(const std::filesystem::path& path, std::size_t limit) {
  std::error_code code;
  // A missing file, a directory or a failed query all end here, the error code keeping the call
  // from throwing.
  if (!std::filesystem::is_regular_file(path, code)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, code);
  if (code || size > limit) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that could not be opened is caught here. An empty file is no failure and gives an empty
  // string, which callers can tell from nothing.
  if (!in && !in.eof()) return std::nullopt;
  return text.str();
}

void send_json(httplib::Response& res, int status, const json& body) {
  res.status = status;
  // The text is written without indentation, and bytes that are not valid UTF-8 are replaced; with
  // the default handler dump would throw on them, and a run's console or OUTPUT may hold any
  // bytes.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void send_error(httplib::Response& res, int status, std::string_view message) {
  send_json(res, status, json{{"error", std::string(message)}});
}

// Compares without stopping at the first difference, so that the time
// taken says nothing of how much of a guess was right.
bool same_token(std::string_view given, std::string_view token) {
  // Equal lengths are required before the loop, which indexes both strings by the token's size.
  if (given.size() != token.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < token.size(); ++i) {
    // Equal characters give 0 under exclusive or, and a bit once set in diff stays set, so one
    // difference anywhere leaves it nonzero.
    diff |= static_cast<unsigned char>(given[i] ^ token[i]);
  }
  return diff == 0;
}

// The input errors of a run, from its OUTPUT: each line with an error
// marker, and the input it names when it names one.
json input_errors(const std::string& output, const std::vector<std::string>& names) {
  json errors = json::array();
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    // The marker is sought in an upper-case copy, so it is found in any case. The copy has the
    // same length, so the position found also holds in line.
    std::string upper = line;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::size_t marker = upper.find("***ERROR");
    if (marker == std::string::npos) continue;
    json input = nullptr;
    // The search starts behind the 8 characters of the marker. In "***ERROR*** DIAM IS TOO LARGE"
    // it skips the asterisks and the space, takes DIAM as the first word and, if that is an
    // input's name, stops there.
    std::size_t i = marker + 8;
    while (i < line.size() && input.is_null()) {
      auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
      while (i < line.size() && !word_char(line[i])) ++i;
      std::size_t end = i;
      while (end < line.size() && word_char(line[end])) ++end;
      const std::string word = line.substr(i, end - i);
      // Words are compared in the line's own case, and the first that is an input's name wins.
      // With no match, i reaches the end of the line and input stays null.
      if (std::find(names.begin(), names.end(), word) != names.end()) input = word;
      i = end;
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    // The line holds the marker, so a character other than a space is always found and start is a
    // valid position.
    const std::size_t start = line.find_first_not_of(' ');
    errors.push_back(json{{"input", input}, {"message", line.substr(start)}});
  }
  return errors;
}

}  // namespace

// The queue is held by reference, so it must outlive the server.
WebServer::WebServer(ServerSettings settings, RunQueue& runs)
    : settings_(std::move(settings)), runs_(runs), server_(std::make_unique<httplib::Server>()) {}

// Defined here, where httplib::Server is a complete type, as unique_ptr needs to delete it.
WebServer::~WebServer() = default;

bool WebServer::bind(std::string& error) {
  // The library's default also sets SO_REUSEPORT, which would let a second
  // server bind the same port and take a share of its connections; only
  // the quick re-use of a port after a restart is wanted.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Port 0 lets the system choose a free port, and port_ then holds the one it chose. Either way a
  // failure leaves port_ at -1.
  if (settings_.port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", settings_.port) ? settings_.port : -1;
  }
  if (port_ <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(settings_.port) +
            " (is another server using that port? choose another with --port)";
    return false;
  }
  // The routes wait until here because the accepted Host and Origin values contain the actual
  // port.
  install_routes();
  return true;
}

bool WebServer::listen() { return server_->listen_after_bind(); }

void WebServer::stop() { server_->stop(); }

void WebServer::install_routes() {
  httplib::Server& svr = *server_;
  // Enough connection threads for several browser tabs and scripted
  // clients, each keeping its connection open between requests.
  svr.new_task_queue = [] { return new httplib::ThreadPool(32); };
  // A larger request body is refused by the library before a route sees it.
  svr.set_payload_max_length(kMaxBody);
  svr.set_read_timeout(10);
  svr.set_write_timeout(10);
  const std::string port = std::to_string(port_);
  const std::array<std::string, 2> hosts = {"127.0.0.1:" + port, "localhost:" + port};
  const std::array<std::string, 2> origins = {"http://" + hosts[0], "http://" + hosts[1]};

  // Every request: its Host names this server (a page of another site that
  // reaches 127.0.0.1 through its own name is refused), a POST comes from
  // no page or from this one, and an API request carries the token.
  svr.set_pre_routing_handler(
      [this, hosts, origins](const httplib::Request& req, httplib::Response& res) {
        // These headers are set before the checks, so refusals carry them as well.
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Cache-Control", "no-store");
        res.set_header("Content-Security-Policy", "frame-ancestors 'none'");
        const std::string host = req.get_header_value("Host");
        // A request without a Host header yields an empty string here, matches neither entry and
        // is refused.
        if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
          send_error(res, 403, "this server answers only to " + hosts[0] + " and " + hosts[1]);
          return httplib::Server::HandlerResponse::Handled;
        }
        // A client that sends no Origin, such as a script, passes this check and still has to show
        // the token.
        if (req.method != "GET" && req.has_header("Origin") &&
            std::find(origins.begin(), origins.end(), req.get_header_value("Origin")) ==
                origins.end()) {
          send_error(res, 403, "requests from other web pages are refused");
          return httplib::Server::HandlerResponse::Handled;
        }
        // The page's own files need no token, since the browser must load them before the page can
        // send one.
        if (req.path.rfind("/api/", 0) == 0) {
          std::string given = req.get_header_value("X-Helixor-Token");
          // The query parameter serves requests that cannot set a header of their own, such as a
          // plain download link. When both are given the header counts.
          if (given.empty()) given = req.get_param_value("token");
          if (!same_token(given, settings_.token)) {
            send_error(res, 401,
                       "the session token is missing or wrong: open the address the server "
                       "printed");
            return httplib::Server::HandlerResponse::Handled;
          }
        }
        // Unhandled passes the request on to the routes below; Handled above ends it with the
        // response already set.
        return httplib::Server::HandlerResponse::Unhandled;
      });

  auto page = [](std::string_view name, httplib::Response& res) {
    for (const EmbeddedFile& f : page_files()) {
      if (f.name == name) {
        res.set_content(std::string(f.content), std::string(page_type(name)));
        return;
      }
    }
    send_error(res, 404, "no such page file");
  };
  svr.Get("/",
          [page](const httplib::Request&, httplib::Response& res) { page("index.html", res); });
  // The pattern must match the whole path and allows one dot and no slash: /page/app.js fits,
  // /page/lib/app.js and /page/app.min.js do not.
  svr.Get(R"(/page/([A-Za-z0-9_-]+\.[a-z]+))",
          [page](const httplib::Request& req, httplib::Response& res) {
            page(req.matches[1].str(), res);
          });

  // The schema is built once, when the routes are installed, and the handler keeps its own copy of
  // the text.
  const std::string schema = input_schema_json().dump();
  svr.Get("/api/schema", [schema](const httplib::Request&, httplib::Response& res) {
    res.set_content(schema, "application/json");
  });

  svr.Get("/api/examples", [this](const httplib::Request&, httplib::Response& res) {
    json examples = json::array();
    // INPUT is read anew for each request, so an edit shows up the next time the page asks. When
    // it is missing or larger than kMaxBody, the list holds just the bundled examples.
    if (auto own = read_file(settings_.start_directory / "INPUT", kMaxBody)) {
      examples.push_back(
          json{{"name", "INPUT of " + settings_.start_directory.string()}, {"input", *own}});
    }
    for (const EmbeddedFile& f : example_inputs()) {
      examples.push_back(json{{"name", std::string(f.name)}, {"input", std::string(f.content)}});
    }
    send_json(res, 200, examples);
  });

  svr.Post("/api/runs", [this](const httplib::Request& req, httplib::Response& res) {
    // With exceptions turned off, a malformed body gives a discarded value, which the test below
    // answers with 400.
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("input") ||
        !body["input"].is_string()) {
      send_error(res, 400, "the body must be a JSON object {\"input\": \"<the INPUT text>\"}");
      return;
    }
    std::string id;
    std::string error;
    switch (runs_.submit(body["input"].get<std::string>(), id, error)) {
      case RunQueue::Submitted::kAccepted:
        // 202 says that the run is only queued; the client follows it by asking for the id's
        // status.
        send_json(res, 202, json{{"id", id}});
        return;
      case RunQueue::Submitted::kBusy:
        res.set_header("Retry-After", "2");
        send_error(res, 503, "busy: too many runs are waiting; try again in a moment");
        return;
      case RunQueue::Submitted::kFailed:
        send_error(res, 500, error);
        return;
    }
  });

  const std::vector<std::string> names = input_names();
  // The 16 digits match the ids submit makes from 8 random bytes, so a change of that length must
  // be made here too.
  svr.Get(R"(/api/runs/([0-9a-f]{16}))", [this, names](const httplib::Request& req,
                                                       httplib::Response& res) {
    const std::optional<RunView> run = runs_.find(req.matches[1].str());
    if (!run) {
      send_error(res, 404, "no such run (it may have been cleaned up)");
      return;
    }
    json status = {{"id", run->id},
                   {"state", std::string(run_state_name(run->state))},
                   {"exit_status", run->exit_status},
                   {"seconds", run->seconds},
                   {"error", run->error}};
    // The files are read only once the run has ended, since the process may still be writing them
    // before that. A timed-out or failed run gets the same treatment, with whatever it left
    // behind.
    if (run->state != RunState::kQueued && run->state != RunState::kRunning) {
      std::optional<std::string> result = read_file(run->directory / "RESULT.JSON", 64u << 20);
      json parsed = result ? json::parse(*result, nullptr, false) : json();
      // result is null both when RESULT.JSON cannot be read and when it is not valid JSON, as
      // after a run stopped halfway through writing it.
      status["result"] = parsed.is_discarded() ? json() : parsed;
      std::optional<std::string> output = read_file(run->directory / "OUTPUT", 64u << 20);
      // An unreadable OUTPUT, or one above 64 MiB, counts as empty and gives an empty list of
      // errors.
      status["input_errors"] = input_errors(output.value_or(""), names);
      status["console"] =
          read_file(run->directory / std::string(kConsoleFile), kMaxBody).value_or("");
      json files = json::array();
      for (const ServedFile& f : kRunFiles) {
        std::error_code code;
        if (std::filesystem::is_regular_file(run->directory / std::string(f.name), code)) {
          files.push_back(std::string(f.name));
        }
      }
      status["files"] = files;
    }
    send_json(res, 200, status);
  });

  svr.Get(R"(/api/runs/([0-9a-f]{16})/files/([^/]+))",
          [this](const httplib::Request& req, httplib::Response& res) {
            // The name is looked up before the run, and the path below is built from the table's
            // entry, not from the text of the request.
            const ServedFile* file = served_file(req.matches[2].str());
            if (file == nullptr) {
              send_error(res, 404, "a run has no file of that name");
              return;
            }
            // run is a copy, so the directory may be cleaned up before the read; read_file then
            // gives nothing and the answer is 404.
            const std::optional<RunView> run = runs_.find(req.matches[1].str());
            if (!run) {
              send_error(res, 404, "no such run (it may have been cleaned up)");
              return;
            }
            std::optional<std::string> text =
                read_file(run->directory / std::string(file->name), 256u << 20);
            if (!text) {
              send_error(res, 404, "the run did not write " + std::string(file->name));
              return;
            }
            res.set_content(std::move(*text), std::string(file->type));
          });
}

}  // namespace helixor::web
