#include "cups_printing.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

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

Connection connectToServer() {
  constexpr int TIMEOUT_MS = 30000;
  return Connection(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, TIMEOUT_MS, nullptr));
}

const char* optionValue(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value ? value : "";
}

// Instances ("printer/instance") are per-user option sets on the same queue; the
// station addresses queues.
bool isQueue(const cups_dest_t& dest) { return dest.instance == nullptr; }

/** A connection to CUPS if `printer` names one of its queues exactly; none otherwise. */
std::expected<Connection, std::string> connectToDestination(const std::string& printer) {
  auto http = connectToServer();
  if (http) {
    const Destinations destinations(http.get());
    for (const auto& dest : destinations.all()) {
      if (isQueue(dest) && printer == dest.name) return http;
    }
  }
  return std::unexpected("Drucker nicht gefunden: " + printer);
}

std::string lastCupsError() { return cupsLastErrorString(); }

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

std::vector<PrinterInfo> listPrinters() {
  std::vector<PrinterInfo> printers;
  const auto http = connectToServer();
  if (!http) return printers;
  const Destinations destinations(http.get());
  for (const auto& dest : destinations.all()) {
    if (!isQueue(dest)) continue;
    printers.push_back(
        {dest.name, dest.is_default != 0,
         printerStateWord(optionValue(dest, "printer-state"), optionValue(dest, "printer-state-reasons"))});
  }
  return printers;
}

std::expected<void, std::string> submitRawJob(const std::string& printer, std::string_view title,
                                              std::string_view bytes) {
  auto http = connectToDestination(printer);
  if (!http) return std::unexpected(http.error());
  const JobOption rawFormat{"document-format", CUPS_FORMAT_RAW};
  const Options options(std::span(&rawFormat, 1));
  const std::string jobTitle(title);

  const int jobId = cupsCreateJob(http->get(), printer.c_str(), jobTitle.c_str(), options.count(), options.get());
  if (jobId == 0) return std::unexpected(lastCupsError());
  const auto refused = [&]() -> std::expected<void, std::string> {
    const std::string error = lastCupsError();  // before cancelling overwrites it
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
                                               const std::string& path, std::span<const JobOption> options) {
  auto http = connectToDestination(printer);
  if (!http) return std::unexpected(http.error());
  const Options jobOptions(options);
  const int jobId = cupsPrintFile2(http->get(), printer.c_str(), path.c_str(), std::string(title).c_str(),
                                   jobOptions.count(), jobOptions.get());
  if (jobId == 0) return std::unexpected(lastCupsError());
  return {};
}

}  // namespace quarlon::devices
