#pragma once
// A cupsd of the test program's own: configuration, spool, logs and the queues'
// output files in one temporary folder, listening on a free loopback port. Started
// once per test program; CUPS clients of this process (and the lpadmin it runs)
// reach it through CUPS_SERVER.
#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quarlon::devices {

class PrivateCupsd {
 public:
  PrivateCupsd() = default;
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;
  /** Stops the daemon and removes the folder. */
  ~PrivateCupsd();

  /** Writes the configuration, starts cupsd, waits until it answers and sets CUPS_SERVER. */
  std::expected<void, std::string> start();

  /** A queue whose device is the file outputFile(name); documents reach it unconverted. */
  std::expected<void, std::string> addQueue(const std::string& name);
  /** Runs a CUPS administration tool (lpadmin, cupsdisable, cupsreject) against this daemon. */
  std::expected<void, std::string> administer(const std::vector<std::string>& argv);

  std::filesystem::path outputFile(const std::string& queue) const;

  /** The ids of every job ever submitted to `queue`, oldest first. */
  std::vector<int> jobIds(const std::string& queue) const;
  /** Waits until the job is finished and returns its attributes as text (enums as numbers). */
  std::expected<std::map<std::string, std::string>, std::string> finishedJob(int jobId) const;

 private:
  std::filesystem::path root_;
  int port_ = 0;
  pid_t pid_ = 0;
};

}  // namespace quarlon::devices
