/*
 * Tests Args, which reads named fields from a command's JSON arguments and checks their type.
 * required<T> gives the value or an error naming the field in „…“ quotes. optional<T> also accepts
 * a field that is absent or null. expectRequired runs each table row's value field through
 * required<T>.
 */
#include <gtest/gtest.h>

#include "command_args.h"

namespace quarlon::bridge {
namespace {

// One row of an expectRequired table.
struct Case {
  const char* json;  // the call's argument object
  bool decodes;      // whether `value` decodes as the type under test
};

// A failing row must also name the field in its error, so the message points the caller at the
// right argument.
template <class T>
void expectRequired(std::initializer_list<Case> cases) {
  for (const auto& [json, decodes] : cases) {
    const Json args = Json::parse(json);
    const auto result = Args("cmd", args).required<T>("value");
    EXPECT_EQ(result.has_value(), decodes) << json;
    if (!decodes) {
      EXPECT_NE(result.error().find("„value“"), std::string::npos) << result.error();
    }
  }
}

TEST(CommandArgs, TextArguments) {
  // Only a JSON string decodes, the empty one included; key lookup is case-sensitive, so "Value"
  // counts as missing.
  expectRequired<std::string>({
      {R"({"value":"ZPL"})", true},
      {R"({"value":""})", true},
      {R"({})", false},
      {R"({"value":null})", false},
      {R"({"value":5})", false},
      {R"({"value":["a"]})", false},
      {R"({"Value":"wrong case"})", false},
  });
}

TEST(CommandArgs, UnsignedArgumentsRespectTheirWidth) {
  // The number must fit the width exactly: each type takes its maximum but not one more, and
  // negatives, fractions, numeric strings and booleans fail.
  expectRequired<std::uint8_t>({
      {R"({"value":8})", true},
      {R"({"value":255})", true},
      {R"({"value":256})", false},
      {R"({"value":-1})", false},
      {R"({"value":7.5})", false},
      {R"({"value":"8"})", false},
      {R"({"value":true})", false},
  });
  expectRequired<std::uint32_t>({
      {R"({"value":9600})", true},
      {R"({"value":4294967295})", true},
      {R"({"value":4294967296})", false},
  });
  expectRequired<std::uint64_t>({
      {R"({"value":18446744073709551615})", true},
      {R"({"value":-5})", false},
  });
}

TEST(CommandArgs, ChannelsAndObjects) {
  // A channel is an object whose __channel member is a number; an empty object, a bare number or a
  // string id all fail.
  expectRequired<ChannelRef>({
      {R"({"value":{"__channel":3}})", true},
      {R"({"value":{}})", false},
      {R"({"value":3})", false},
      {R"({"value":{"__channel":"3"}})", false},
  });
  // A Json field must hold an object, so a string is rejected.
  expectRequired<Json>({
      {R"({"value":{"copies":2}})", true},
      {R"({"value":"x"})", false},
  });
  const Json args = Json::parse(R"({"value":{"__channel":7}})");
  EXPECT_EQ(Args("cmd", args).required<ChannelRef>("value")->id, 7u);
}

// Absent and null both give an empty optional; only a present value of the wrong type is an error.
TEST(CommandArgs, OptionalArgumentsMayBeAbsentOrNullButNotWrong) {
  const auto decode = [](const char* json) {
    const Json args = Json::parse(json);
    return Args("save_label_file", args).optional<std::string>("trackingNumber");
  };
  EXPECT_EQ(decode(R"({})").value(), std::nullopt);
  EXPECT_EQ(decode(R"({"trackingNumber":null})").value(), std::nullopt);
  EXPECT_EQ(decode(R"({"trackingNumber":"00340434"})").value(), "00340434");
  const auto wrong = decode(R"({"trackingNumber":12})");
  ASSERT_FALSE(wrong);
  // The full message names the argument, the command and the reason.
  EXPECT_EQ(wrong.error(), "Ungültiges Argument „trackingNumber“ für Befehl „save_label_file“: hat den falschen Typ");
}

TEST(CommandArgs, ArgumentsThatAreNoObjectCountAsEmpty) {
  // An argument value that is no object behaves like an empty one, so a required key is reported
  // missing, not wrongly typed.
  const Json args = Json::parse("[1,2]");
  EXPECT_EQ(Args("cmd", args).required<std::string>("key").error(),
            "Ungültiges Argument „key“ für Befehl „cmd“: fehlt");
}

}  // namespace
}  // namespace quarlon::bridge
