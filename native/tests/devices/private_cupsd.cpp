/*
 * Runs a private cupsd for tests. start() makes a temporary root with folders for configuration,
 * spool, cache, state, temp files, logs and output, and writes both configuration files for a free
 * loopback port. It then spawns cupsd in the foreground, points this process's CUPS client
 * settings at it, and polls until the daemon accepts connections. Queues are added through lpadmin
 * via administer(), each printing to a file under out/, while jobIds and finishedJob query the
 * daemon over IPP. The destructor terminates and reaps the daemon and deletes the root.
 */
#include "private_cupsd.h"

#include "test_files.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <glib.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <thread>

namespace quarlon::devices {

namespace {

using namespace std::chrono_literals;

// Failure is reported only through the stream state after flush; a path that cannot be opened also
// ends there, because the stream starts out failed.
std::expected<void, std::string> writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  if (!out.flush()) return std::unexpected("cannot write " + path.string());
  return {};
}

std::expected<int, std::string> freeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return std::unexpected(std::string("socket: ") + g_strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  if (!bound) return std::unexpected(std::string("bind: ") + g_strerror(errno));
  return ntohs(address.sin_port);
}

// The daemon must not outlive a test program that crashes.
void dieWithParent(gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }

/** The C view of `arguments`, valid while they live. */
std::vector<gchar*> argvOf(const std::vector<std::string>& arguments) {
  // The trailing nullptr ends the argument list as g_spawn expects.
  std::vector<gchar*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<gchar*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

bool answers(int port) {
  // One unencrypted connection attempt with a 500 ms timeout; a connection means the daemon is
  // listening.
  http_t* http = httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 500, nullptr);
  if (http == nullptr) return false;
  httpClose(http);
  return true;
}

}  // namespace

PrivateCupsd::~PrivateCupsd() {
  // SIGTERM followed by a blocking wait, so the daemon has exited before its folder is removed
  // below.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!root_.empty()) {
    std::error_code ignored;
    // Removal errors are ignored, so the destructor does not throw.
    std::filesystem::remove_all(root_, ignored);
  }
}

std::expected<void, std::string> PrivateCupsd::start() {
  // mkdtemp rather than GLib, which would fix its temporary folder for the whole program.
  std::string pattern = (std::filesystem::temp_directory_path() / "quarlon-cupsd-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return std::unexpected(std::string("mkdtemp: ") + g_strerror(errno));
  root_ = pattern;
  // Filters run as the unprivileged user "lp" and read the spool below this folder.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                          std::filesystem::perms::others_exec);
  for (const char* folder : {"conf", "spool", "cache", "state", "tmp", "log", "out"}) {
    std::filesystem::create_directory(root_ / folder);
  }
  // tmp and out are writable by everyone with the sticky bit set, so filters running as lp can
  // create files there.
  std::filesystem::permissions(root_ / "tmp", std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  std::filesystem::permissions(root_ / "out", std::filesystem::perms::all | std::filesystem::perms::sticky_bit);

  const auto port = freeLoopbackPort();
  if (!port) return std::unexpected(port.error());
  port_ = *port;

  const auto in = [&](const char* name) { return (root_ / name).string(); };
  // The shared configuration (also used by the end-to-end tests) behind this daemon's own port.
  auto written = writeFile(root_ / "conf/cupsd.conf",
                           "Listen 127.0.0.1:" + std::to_string(port_) + "\n" + fixture("cups/cupsd.conf"));
  if (!written) return written;
  // cups-files.conf places every server folder and log inside root_ and allows file: device URIs,
  // which addQueue relies on.
  written = writeFile(root_ / "conf/cups-files.conf",
                      "FileDevice Yes\nServerRoot " + in("conf") + "\nRequestRoot " + in("spool") + "\nCacheDir " +
                          in("cache") + "\nStateDir " + in("state") + "\nTempDir " + in("tmp") + "\nErrorLog " +
                          in("log") + "/error_log\nAccessLog " + in("log") + "/access_log\nPageLog " + in("log") +
                          "/page_log\nPrintcap " + in("state") + "/printcap\n");
  if (!written) return written;

  g_autoptr(GError) error = nullptr;
  const std::vector<std::string> arguments{
      "cupsd", "-f", "-c", in("conf") + "/cupsd.conf", "-s", in("conf") + "/cups-files.conf"};
  auto argv = argvOf(arguments);
  GPid pid = 0;
  // DO_NOT_REAP_CHILD keeps the pid valid for waitpid; dieWithParent runs in the child before
  // exec.
  if (!g_spawn_async(nullptr, argv.data(), nullptr,
                     static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), dieWithParent, nullptr,
                     &pid, &error)) {
    return std::unexpected(std::string("cupsd: ") + error->message);
  }
  pid_ = pid;

  // Clients of this process (libcups reads these on first use) and the tools it runs.
  const std::string server = "127.0.0.1:" + std::to_string(port_);
  // These are set only after the spawn succeeds; later libcups calls in this process and the tools
  // it spawns then reach the private daemon.
  g_setenv("CUPS_SERVER", server.c_str(), TRUE);
  g_setenv("CUPS_SERVERROOT", in("conf").c_str(), TRUE);  // no system lpoptions or client.conf
  // Removing PRINTER and LPDEST keeps default-destination settings from the surrounding
  // environment out of the tests.
  g_unsetenv("PRINTER");
  g_unsetenv("LPDEST");

  // Polls every 100 ms and gives up after more than 15 s, or as soon as waitpid reports that the
  // daemon exited; the error then points to its error log.
  for (auto waited = 0ms; !answers(port_); waited += 100ms) {
    if (waited > 15s || waitpid(pid_, nullptr, WNOHANG) == pid_) {
      return std::unexpected("cupsd did not start; see " + in("log") + "/error_log");
    }
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

std::expected<void, std::string> PrivateCupsd::administer(const std::vector<std::string>& arguments) {
  auto argv = argvOf(arguments);
  g_autofree gchar* standardError = nullptr;
  gint status = 0;
  g_autoptr(GError) error = nullptr;
  // Runs the tool synchronously with stdout discarded and stderr captured. A spawn failure and a
  // nonzero exit both return the tool's name, GLib's message and the captured stderr.
  if (!g_spawn_sync(nullptr, argv.data(), nullptr,
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr, nullptr,
                    nullptr, &standardError, &status, &error) ||
      !g_spawn_check_wait_status(status, &error)) {
    return std::unexpected(arguments.front() + ": " + (error ? error->message : "") + " " +
                           (standardError ? standardError : ""));
  }
  return {};
}

std::expected<void, std::string> PrivateCupsd::addQueue(const std::string& name) {
  // The pass-through PPD declares both document types the station sends as understood by the
  // device and copies them with gziptoany: the output file holds exactly what CUPS accepted. (A
  // queue without any filter never writes its file device.)
  return administer({"lpadmin", "-p", name, "-E", "-v", "file://" + outputFile(name).string(), "-P",
                     std::string(QUARLON_TEST_FIXTURES) + "/cups/passthrough.ppd"});
}

std::filesystem::path PrivateCupsd::outputFile(const std::string& queue) const { return root_ / "out" / queue; }

std::vector<int> PrivateCupsd::jobIds(const std::string& queue) const {
  cups_job_t* jobs = nullptr;
  // CUPS_WHICHJOBS_ALL includes finished jobs; the ids are then sorted ascending so that lower,
  // older ids come first.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(jobs[i].id);
  cupsFreeJobs(count, jobs);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::expected<std::map<std::string, std::string>, std::string> PrivateCupsd::finishedJob(int jobId) const {
  const std::string jobUri = "ipp://localhost/jobs/" + std::to_string(jobId);
  // At most 150 polls, 100 ms apart, which makes 15 s.
  for (auto waited = 0ms; waited < 15s; waited += 100ms) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri.c_str());
    // cupsDoRequest consumes the request; the unique_ptr frees each response with ippDelete,
    // including on the early return.
    std::unique_ptr<ipp_t, decltype(&ippDelete)> response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), ippDelete);
    if (!response) return std::unexpected(std::string(cupsLastErrorString()));

    std::map<std::string, std::string> attributes;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response.get()); attribute;
         attribute = ippNextAttribute(response.get())) {
      // Attributes without a name, such as group separators, are skipped.
      if (ippGetName(attribute) == nullptr) continue;
      char text[1024];
      // Enums are written as plain numbers so job-state can be compared numerically below; other
      // values use ippAttributeString's text, which fits at most 1023 bytes.
      if (ippGetValueTag(attribute) == IPP_TAG_ENUM) {
        snprintf(text, sizeof text, "%d", ippGetInteger(attribute, 0));
      } else {
        ippAttributeString(attribute, text, sizeof text);
      }
      attributes[ippGetName(attribute)] = text;
    }
    const auto state = attributes.find("job-state");
    // IPP_JSTATE_CANCELED and the states above it (aborted, completed) are the terminal states.
    if (state != attributes.end() && std::stoi(state->second) >= IPP_JSTATE_CANCELED) return attributes;
    std::this_thread::sleep_for(100ms);
  }
  return std::unexpected("job " + std::to_string(jobId) + " did not finish");
}

}  // namespace quarlon::devices
