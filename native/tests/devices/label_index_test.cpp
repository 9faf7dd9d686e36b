/*
 * Unit tests for the label index helpers. They cover choosing a file extension from a MIME type
 * and a format, accepting only plain file names, and deciding expiry from an entry's expires_at.
 * They also cover filling label info with defaults and pruning expired entries from a JSON index.
 * Each test runs a table or list of inputs through one helper and checks the result case by case.
 */
#include "label_index.h"

#include <gtest/gtest.h>

namespace quarlon::devices {
namespace {

// The table shows the order of the checks. A format of exactly "zpl2" gives zpl whatever the MIME
// type. Otherwise only the lowercase image subtypes png, jpeg or jpg, and gif get their own
// extension. Any other image/ type gives dat, and everything else gives pdf.
TEST(LabelFileExtension, FollowsFormatThenImageSubtype) {
  const struct {
    const char* mime;
    const char* format;
    const char* extension;
  } cases[] = {
      {"application/x-zpl", "zpl2", "zpl"}, {"image/png", "zpl2", "zpl"},  // the format wins
      {"image/png", "pdf", "png"},          {"image/jpeg", "pdf", "jpg"},
      {"image/jpg", "pdf", "jpg"},          {"image/gif", "pdf", "gif"},
      {"image/webp", "pdf", "dat"},         {"image/", "pdf", "dat"},
      {"image/PNG", "pdf", "dat"},          {"text/plain", "pdf", "pdf"},
      {"application/pdf", "ZPL2", "pdf"},   {"", "", "pdf"},
  };
  for (const auto& [mime, format, extension] : cases) {
    EXPECT_EQ(labelFileExtension(mime, format), extension) << mime << " " << format;
  }
}

// Names starting with a dot and names with inner dots pass. Empty names, dot-only names, any
// slash, any ".." sequence and an embedded NUL fail.
TEST(PlainFileName, OnlyNamesInsideTheFolderPass) {
  for (std::string_view name : {"A1", "1001", "#1001-2", "order.1", ".hidden", "a.b.c"}) {
    EXPECT_TRUE(isPlainFileName(name)) << name;
  }
  using namespace std::string_view_literals;
  // The sv literals keep the embedded NUL in "a\0b"; a plain const char* would end the string at
  // that NUL.
  for (std::string_view name :
       {""sv, "."sv, ".."sv, "a/b"sv, "/etc"sv, "../x"sv, "x/.."sv, "a..b"sv, "..a"sv, "a\0b"sv}) {
    EXPECT_FALSE(isPlainFileName(name)) << name;
  }
}

// An entry is valid only when expires_at is an unsigned integer strictly greater than now.
// Negative numbers, strings, fractional doubles, null, a missing key and JSON that is not an
// object all count as expired.
TEST(LabelExpiry, ValidOnlyWhileNowIsStrictlyEarlier) {
  constexpr std::uint64_t now = 1'700'000'000'000;
  const struct {
    Json entry;
    bool expired;
  } cases[] = {
      {{{"expires_at", now + 1}}, false},
      {{{"expires_at", now}}, true},
      {{{"expires_at", now - 1}}, true},
      {{{"expires_at", std::numeric_limits<std::uint64_t>::max()}}, false},
      {{{"expires_at", -5}}, true},
      {{{"expires_at", "123"}}, true},
      {{{"expires_at", static_cast<double>(now) + 1000.5}}, true},
      {{{"expires_at", nullptr}}, true},
      {{{"file_name", "A1.pdf"}}, true},
      {Json::array({now + 1}), true},
      {Json(now + 1), true},
  };
  for (const auto& [entry, expired] : cases) {
    EXPECT_EQ(isExpired(entry, now), expired) << entry.dump();
  }
  // With now at 0 even an expires_at of 0 is expired, because validity needs now to be strictly
  // earlier.
  EXPECT_TRUE(isExpired({{"expires_at", 0}}, 0)) << "a clock before the epoch reads 0";
}

TEST(LabelFileInfo, FillsMissingMembersWithTheirDefaults) {
  // Members of the wrong type (mime and tracking_number given as numbers) fall back to their
  // defaults while the integer expires_at is kept; the third argument becomes size_bytes.
  const Json info = labelFileInfo("A1", {{"expires_at", 99}, {"mime", 5}, {"tracking_number", 7}}, 12, "");
  EXPECT_EQ(info, (Json{{"order_id", "A1"},
                        {"tracking_number", nullptr},
                        {"mime", "application/pdf"},
                        {"format", "pdf"},
                        {"file_name", ""},
                        {"expires_at", 99},
                        {"size_bytes", 12},
                        {"data_base64", ""}}));
  // Negative or fractional sizes read as 0.
  EXPECT_EQ(entrySizeBytes({{"size_bytes", -1}}), 0u);
  EXPECT_EQ(entrySizeBytes({{"size_bytes", 1.5}}), 0u);
  EXPECT_EQ(entrySizeBytes({{"size_bytes", 42}}), 42u);
}

TEST(LabelIndex, RemovingExpiredEntriesKeepsTheValidOnes) {
  Json index = {{"A", {{"expires_at", 10}, {"file_name", "A.pdf"}}},
                {"B", {{"expires_at", 11}, {"file_name", "B.zpl"}}},
                {"C", {{"expires_at", "soon"}}}};
  // At now = 10, A is not strictly later and C has a non-numeric expiry, so both are removed and
  // returned in index order while B stays.
  const auto removed = removeExpiredEntries(index, 10);
  EXPECT_EQ(index.dump(), R"({"B":{"expires_at":11,"file_name":"B.zpl"}})");
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(entryFileName(removed[0]), "A.pdf");
  // C has no file_name, so it gives no name to delete.
  EXPECT_EQ(entryFileName(removed[1]), std::nullopt);
}

TEST(LabelIndex, AFileNameCountsOnlyWhenItIsAPlainNameOtherThanTheIndex) {
  for (const char* name : {"A1.pdf", ".hidden.zpl"}) EXPECT_EQ(entryFileName({{"file_name", name}}), name);
  // A name is refused when it is empty, has a path part, is "..", or equals the index file's own
  // name.
  for (const char* name : {"", "../../../x", "/etc/hostname", "sub/A1.pdf", "..", "index.json"}) {
    EXPECT_EQ(entryFileName({{"file_name", name}}), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace quarlon::devices
