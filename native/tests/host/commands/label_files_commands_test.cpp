// The label file commands as the station application calls them: through the
// host's command table, in the application's data folder.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base64.h"
#include "build_config.h"
#include "commands/command_table.h"
#include "devices/test_files.h"
#include "temporary_paths.h"

namespace quarlon::devices {
namespace {

using bridge::CommandResult;
using bridge::Dispatcher;
using bridge::Json;

// Runs the label commands through the real command table, against a data folder made for this
// suite.
class LabelFileCommands : public testing::Test {
 protected:
  // GLib reads XDG_DATA_HOME once per process, before the first command needs it.
  static void SetUpTestSuite() {
    // ScopedRemoval deletes this folder when the suite tears down.
    auto directory = createTemporaryDirectory("quarlon-data-home-XXXXXX");
    ASSERT_TRUE(directory) << directory.error();
    dataHome_.emplace(std::move(*directory));
    g_setenv("XDG_DATA_HOME", dataHome_->path().c_str(), TRUE);
  }
  static void TearDownTestSuite() { dataHome_.reset(); }

  // Each test starts with no label folder while the data home itself stays.
  void TearDown() override { std::filesystem::remove_all(folder()); }

  // The label folder lies under the data home, in a folder named after the application id.
  static std::filesystem::path folder() { return std::filesystem::path(dataHome_->path()) / build::APP_ID / "labels"; }

  // All label commands are synchronous: the answer is there when dispatch returns.
  CommandResult call(std::string_view name, const Json& args) {
    std::optional<CommandResult> answer;
    // answer is set only if the callback runs before dispatch returns; otherwise the test fails
    // and gets an error result.
    dispatcher_.dispatch(name, args, [&](CommandResult result) { answer = std::move(result); });
    EXPECT_TRUE(answer.has_value()) << name << " did not answer at once";
    return answer.value_or(std::unexpected("no answer"));
  }

  // Static so the suite setup can fill it before any fixture exists.
  static inline std::optional<ScopedRemoval> dataHome_;
  WorkerJobs workers_;
  Dispatcher dispatcher_{commandTable(), bridge::CommandContext{}, workers_};
};

TEST_F(LabelFileCommands, SaveLoadListDeleteAndCleanupInTheApplicationsLabelFolder) {
  const Json saveArgs = {{"orderId", "A1"},
                         {"dataBase64", encodeBase64("%PDF-1.4 label")},
                         {"mime", "application/pdf"},
                         {"format", "pdf"},
                         {"trackingNumber", "00340434161094042557"}};
  // Save answers null and stores the decoded bytes as the order id with the format as extension.
  EXPECT_EQ(call("save_label_file", saveArgs).value(), Json(nullptr));
  EXPECT_EQ(readBytes(folder() / "A1.pdf"), "%PDF-1.4 label");

  // Load answers in snake_case, with the data encoded again and its byte count: "%PDF-1.4 label"
  // is 14 bytes.
  const Json loaded = call("load_label_file", {{"orderId", "A1"}}).value();
  EXPECT_EQ(loaded.at("order_id"), "A1");
  EXPECT_EQ(loaded.at("tracking_number"), "00340434161094042557");
  EXPECT_EQ(loaded.at("data_base64"), encodeBase64("%PDF-1.4 label"));
  EXPECT_EQ(loaded.at("size_bytes"), 14);

  const Json listed = call("list_label_files", Json::object()).value();
  ASSERT_EQ(listed.size(), 1u);
  // The list leaves each label's data empty.
  EXPECT_EQ(listed[0].at("data_base64"), "");

  // Cleanup answers with a count, 0 here for a label just saved.
  EXPECT_EQ(call("cleanup_label_files", Json::object()).value(), Json(0));
  EXPECT_EQ(call("delete_label_file", {{"orderId", "A1"}}).value(), Json(nullptr));
  // Loading a deleted label answers null, not an error.
  EXPECT_EQ(call("load_label_file", {{"orderId", "A1"}}).value(), Json(nullptr));
  // Deleting the last label leaves an index holding an empty object.
  EXPECT_EQ(readBytes(folder() / "index.json"), "{}");
}

TEST_F(LabelFileCommands, TrackingNumberIsOptional) {
  // Empty data is accepted, and a missing or null tracking number both load back as null.
  const Json withoutTracking = {{"orderId", "B2"}, {"dataBase64", ""}, {"mime", "image/png"}, {"format", "png"}};
  Json withNullTracking = withoutTracking;
  withNullTracking["trackingNumber"] = nullptr;
  for (const Json& args : {withoutTracking, withNullTracking}) {
    ASSERT_TRUE(call("save_label_file", args)) << args.dump();
    EXPECT_EQ(call("load_label_file", {{"orderId", "B2"}}).value().at("tracking_number"), Json(nullptr));
  }
}

// Each case fails argument decoding: a missing orderId, a numeric trackingNumber, snake_case keys,
// a numeric orderId, and delete without orderId.
TEST_F(LabelFileCommands, ArgumentsAreDecodedBeforeAnythingRuns) {
  const struct {
    const char* command;
    const char* args;
  } cases[] = {
      {"save_label_file", R"({"dataBase64":"","mime":"application/pdf","format":"pdf"})"},
      {"save_label_file",
       R"({"orderId":"A1","dataBase64":"","mime":"application/pdf","format":"pdf","trackingNumber":7})"},
      {"save_label_file", R"({"order_id":"A1","data_base64":"","mime":"application/pdf","format":"pdf"})"},
      {"load_label_file", R"({"orderId":1})"},
      {"delete_label_file", R"({})"},
  };
  for (const auto& [command, args] : cases) {
    const auto result = call(command, Json::parse(args));
    ASSERT_FALSE(result) << command << " " << args;
    EXPECT_TRUE(result.error().starts_with("Ungültiges Argument")) << result.error();
  }
  // No command ran, so the label folder was never created.
  EXPECT_FALSE(std::filesystem::exists(folder()));
}

}  // namespace
}  // namespace quarlon::devices
