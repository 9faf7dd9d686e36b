#include "cups_printing.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace quarlon::devices {

namespace {

struct HttpDeleter {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpDeleter>;

class Destinations {
 public:
  explicit Destinations(http_t* http) : count_(cupsGetDests2(http, &dests_)) {}
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;
  ~Destinations() { cupsFreeDests(count_, dests_); }

  std::span<const cups_dest_t> all() const { return {dests_, static_cast<std::size_t>(count_)}; }

 private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

class Options {
 public:
  explicit Options(std::span<const JobOption> options) {
    for (const auto& [name, value] : options) {
      count_ = cupsAddOption(std::string(name).c_str(), std::string(value).c_str(), count_, &options_);
    }
  }
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;
  ~Options() { cupsFreeOptions(count_, options_); }

  int count() const { return count_; }
  cups_option_t* get() const { return options_; }

 private:
  cups_option_t* options_ = nullptr;
  int count_ = 0;
};

/**
 * Bounds every wait of one call to the print server: libcups asks between waits
 * whether to go on, and the answer is no once the time limit is over or the program ends.
 */
class ServerWait {
 public:
  explicit ServerWait(const PrintLimits& limits)
      : limits_(limits), deadline_(Clock::now() + limits.timeouts.printServer) {}

  Connection connect() {
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 static_cast<int>(std::max<std::int64_t>(remaining.count(), 1)), nullptr));
    if (!http && Clock::now() >= deadline_) expired_ = true;
    // Asked again after every quarter second without an answer.
    if (http) httpSetTimeout(http.get(), 0.25, &ServerWait::keepWaiting, this);
    return http;
  }

  /** The error of a call that was cut short; none when it was not. */
  std::optional<std::string> cutShort() const {
    if (stopped_) return STOPPED_BY_PROGRAM_END;
    if (expired_) return "Druckserver antwortet nicht (" + timeoutText(limits_.timeouts.printServer) + ").";
    return std::nullopt;
  }

 private:
  using Clock = std::chrono::steady_clock;

  static int keepWaiting(http_t*, void* self) {
    auto* wait = static_cast<ServerWait*>(self);
    wait->stopped_ = wait->stopped_ || wait->limits_.stop.stop_requested();
    wait->expired_ = wait->expired_ || Clock::now() >= wait->deadline_;
    return wait->stopped_ || wait->expired_ ? 0 : 1;
  }

  const PrintLimits& limits_;
  Clock::time_point deadline_;
  bool expired_ = false;
  bool stopped_ = false;
};

const char* optionValue(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value ? value : "";
}

// Instances ("printer/instance") are per-user option sets on the same queue; the
// station addresses queues.
bool isQueue(const cups_dest_t& dest) { return dest.instance == nullptr; }

/** A connection to CUPS if `printer` names one of its queues exactly; none otherwise. */
std::expected<Connection, std::string> connectToDestination(const std::string& printer, ServerWait& wait) {
  auto http = wait.connect();
  if (http) {
    const Destinations destinations(http.get());
    for (const auto& dest : destinations.all()) {
      if (isQueue(dest) && printer == dest.name) return http;
    }
  }
  if (auto error = wait.cutShort()) return std::unexpected(*error);
  return std::unexpected("Drucker nicht gefunden: " + printer);
}

/** Why the last call failed: the cut-short reason when there is one, else libcups' own text. */
std::string lastCupsError(const ServerWait& wait) { return wait.cutShort().value_or(cupsLastErrorString()); }

bool isSuccess(ipp_status_t status) { return status <= IPP_STATUS_OK_CONFLICTING; }

}  // namespace

std::string_view printerStateWord(std::string_view state, std::string_view reasons) {
  // A device that reports itself offline is offline whatever the queue's state.
  for (std::size_t start = 0; start <= reasons.size();) {
    const auto end = std::min(reasons.find(',', start), reasons.size());
    const auto reason = reasons.substr(start, end - start);
    if (reason == "offline" || reason.starts_with("offline-")) return "OFFLINE";
    start = end + 1;
  }
  if (state == "3") return "READY";
  if (state == "4") return "PRINTING";
  if (state == "5") return "PAUSED";
  return "UNKNOWN";
}

std::expected<std::vector<PrinterInfo>, std::string> listPrinters(const PrintLimits& limits) {
  std::vector<PrinterInfo> printers;
  ServerWait wait(limits);
  const auto http = wait.connect();
  if (auto error = wait.cutShort()) return std::unexpected(*error);
  if (!http) return printers;
  const Destinations destinations(http.get());
  // A server that stops answering looks like one without printers to libcups.
  if (auto error = wait.cutShort()) return std::unexpected(*error);
  for (const auto& dest : destinations.all()) {
    if (!isQueue(dest)) continue;
    printers.push_back(
        {dest.name, dest.is_default != 0,
         printerStateWord(optionValue(dest, "printer-state"), optionValue(dest, "printer-state-reasons"))});
  }
  return printers;
}

std::expected<void, std::string> submitRawJob(const std::string& printer, std::string_view title,
                                              std::string_view bytes, const PrintLimits& limits) {
  ServerWait wait(limits);
  auto http = connectToDestination(printer, wait);
  if (!http) return std::unexpected(http.error());
  const JobOption rawFormat{"document-format", CUPS_FORMAT_RAW};
  const Options options(std::span(&rawFormat, 1));
  const std::string jobTitle(title);

  const int jobId = cupsCreateJob(http->get(), printer.c_str(), jobTitle.c_str(), options.count(), options.get());
  if (jobId == 0) return std::unexpected(lastCupsError(wait));
  const auto refused = [&]() -> std::expected<void, std::string> {
    const std::string error = lastCupsError(wait);  // before cancelling overwrites it
    cupsCancelJob2(http->get(), printer.c_str(), jobId, 0);
    return std::unexpected(error);
  };
  if (cupsStartDocument(http->get(), printer.c_str(), jobId, jobTitle.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    return refused();
  }
  const bool written =
      bytes.empty() || cupsWriteRequestData(http->get(), bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
  // The document request is finished either way, so that the server's answer is read.
  if (!isSuccess(cupsFinishDocument(http->get(), printer.c_str())) || !written) return refused();
  return {};
}

std::expected<void, std::string> submitFileJob(const std::string& printer, std::string_view title,
                                               const std::string& path, std::span<const JobOption> options,
                                               const PrintLimits& limits) {
  ServerWait wait(limits);
  auto http = connectToDestination(printer, wait);
  if (!http) return std::unexpected(http.error());
  const Options jobOptions(options);
  const int jobId = cupsPrintFile2(http->get(), printer.c_str(), path.c_str(), std::string(title).c_str(),
                                   jobOptions.count(), jobOptions.get());
  if (jobId == 0) return std::unexpected(lastCupsError(wait));
  return {};
}

}  // namespace quarlon::devices
