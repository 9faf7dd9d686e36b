// The printing commands against a print server that accepts connections and never
// answers: every command answers within its time limit with a German error, and none
// of them holds up the calling (main) thread.
#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "base64.h"
#include "commands/command_table.h"
#include "devices/test_files.h"

namespace quarlon::devices {
namespace {

using bridge::CommandResult;
using bridge::Json;

/** A listening socket nobody reads from: the kernel completes every connection, no answer ever comes. */
class SilentServer : public testing::Environment {
 public:
  void SetUp() override {
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(socket_, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(socket_, 64), 0);
    socklen_t length = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    // Read by libcups in every thread that talks to the print server.
    g_setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(ntohs(address.sin_port))).c_str(), TRUE);
  }
  void TearDown() override { close(socket_); }

 private:
  int socket_ = -1;
};

[[maybe_unused]] auto* const environment = testing::AddGlobalTestEnvironment(new SilentServer);

TEST(SilentPrintServer, EveryPrintCommandGivesUpAfterItsTimeLimitWithoutHoldingUpTheWindow) {
  WorkerJobs workers;
  bridge::Dispatcher dispatcher{
      commandTable(), bridge::CommandContext{.printTimeouts = {.printServer = std::chrono::seconds(1)}}, workers};
  const std::string pdf = encodeBase64(fixture("pdf/label-corner-a4.pdf"));
  const struct {
    const char* command;
    Json args;
  } calls[] = {
      {"list_printers", Json::object()},
      {"print_raw", {{"printer", "Label_Raw"}, {"dataBase64", encodeBase64("^XA^XZ")}}},
      {"print_pdf_silent", {{"printer", "Office_PDF"}, {"dataBase64", pdf}}},
  };
  for (const auto& [command, args] : calls) {
    std::optional<CommandResult> answer;
    dispatcher.dispatch(command, args, [&](CommandResult result) { answer = std::move(result); });
    EXPECT_FALSE(answer) << command << " answered on the calling thread, which waited for the print server";
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    ASSERT_FALSE(*answer) << command;
    EXPECT_EQ(answer->error(), "Druckserver antwortet nicht (Zeitüberschreitung nach 1 s).") << command;
  }
}

}  // namespace
}  // namespace quarlon::devices
