/*
 * Tests LabelFileStore against a real temporary folder: labels saved as base64 become one file per
 * order id plus an index.json of entries, and load, list, remove and cleanup read that index, drop
 * expired or missing labels and rewrite it. The fixture's clock is the member now_, so a test
 * moves time by changing it between calls. Corrupt, unreadable or poisoned indexes, refused order
 * ids and a half-written index check that failures leave the disk as it was.
 */
#include "label_file_store.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "base64.h"
#include "temporary_paths.h"
#include "test_files.h"

namespace quarlon::devices {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t SAVED_AT = 1'700'000'000'000;
// The expected index in the first test pins EXPIRES_AT at 1700259200000, so LABEL_TIME_TO_LIVE_MS
// comes to 259,200,000 there.
constexpr std::uint64_t EXPIRES_AT = SAVED_AT + LABEL_TIME_TO_LIVE_MS;

// Every store() is a new object on the same folder, as after a restart of the program.
class LabelFileStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    auto directory = createTemporaryDirectory("quarlon-labels-test-XXXXXX");
    ASSERT_TRUE(directory) << directory.error();
    scratch_.emplace(std::move(*directory));
    // folder_ sits two levels below the scratch directory and is not created here; the store is
    // expected to create it with its parents.
    folder_ = fs::path(scratch_->path()) / "data" / "labels";
  }

  LabelFileStore store() const {
    // The clock captures this, so every change to now_ is seen by the stores created after it.
    return LabelFileStore(folder_, [this] { return now_; });
  }

  void save(const std::string& orderId, const std::string& bytes, const std::string& mime = "application/pdf",
            const std::string& format = "pdf", std::optional<std::string> tracking = std::nullopt) {
    // Each save goes through a fresh store and encodes the raw bytes first, so tests pass plain
    // text or binary and never base64.
    const auto saved = store().save(orderId, encodeBase64(bytes), mime, format, tracking);
    ASSERT_TRUE(saved) << saved.error();
  }

  std::string index() const { return readBytes(folder_ / "index.json"); }
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    return names;
  }

  std::optional<ScopedRemoval> scratch_;
  fs::path folder_;
  std::uint64_t now_ = SAVED_AT;
};

// Keys appear sorted and without spaces, a missing tracking number is stored as null, and the
// files come out as A1.zpl and B7.pdf.
TEST_F(LabelFileStoreTest, SavingWritesTheLabelFileAndACompactSortedIndex) {
  save("A1", "^XA^XZ", "application/x-zpl", "zpl2", "00340434161094042557");
  // The embedded NUL and 0xff byte check that the label is written as binary, whole.
  save("B7", std::string("%PDF\0\xff", 6));

  EXPECT_EQ(readBytes(folder_ / "A1.zpl"), "^XA^XZ");
  EXPECT_EQ(readBytes(folder_ / "B7.pdf"), std::string("%PDF\0\xff", 6));
  EXPECT_EQ(index(),
            R"({"A1":{"expires_at":1700259200000,"file_name":"A1.zpl","format":"zpl2","mime":"application/x-zpl",)"
            R"("size_bytes":6,"tracking_number":"00340434161094042557"},)"
            R"("B7":{"expires_at":1700259200000,"file_name":"B7.pdf","format":"pdf","mime":"application/pdf",)"
            R"("size_bytes":6,"tracking_number":null}})");
  EXPECT_EQ(files(), (std::set<std::string>{"A1.zpl", "B7.pdf", "index.json"}));
}

TEST_F(LabelFileStoreTest, ALabelIsLoadedWithItsDataAfterARestart) {
  // Format "pdf" with mime image/jpeg gives the file name A1.jpg, so the name does not follow the
  // format alone; size_bytes is 11, the length of "label bytes".
  save("A1", "label bytes", "image/jpeg", "pdf", "TN-1");
  const auto loaded = store().load("A1");
  ASSERT_TRUE(loaded) << loaded.error();
  ASSERT_TRUE(*loaded);
  EXPECT_EQ(**loaded, (Json{{"order_id", "A1"},
                            {"tracking_number", "TN-1"},
                            {"mime", "image/jpeg"},
                            {"format", "pdf"},
                            {"file_name", "A1.jpg"},
                            {"expires_at", EXPIRES_AT},
                            {"size_bytes", 11},
                            {"data_base64", encodeBase64("label bytes")}}));
}

TEST_F(LabelFileStoreTest, LoadingCorrectsTheSizeFromTheFile) {
  save("A1", "12345");
  // Overwriting the file behind the store's back changes its length from 5 to 10 bytes.
  writeBytes(folder_ / "A1.pdf", "1234567890");
  EXPECT_EQ(store().load("A1").value()->at("size_bytes"), 10);
  EXPECT_NE(index().find(R"("size_bytes":10)"), std::string::npos) << index();
}

TEST_F(LabelFileStoreTest, SavingAgainRenewsTheEntryAndLeavesAFileOfAnotherTypeBehind) {
  save("A1", "pdf");
  now_ += 1000;
  // A second save 1000 ms later replaces the entry, moving expires_at by the same 1000 ms, while
  // the earlier A1.pdf stays on disk.
  save("A1", "zpl", "text/plain", "zpl2");
  const auto loaded = store().load("A1").value();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->at("file_name"), "A1.zpl");
  EXPECT_EQ(loaded->at("expires_at"), EXPIRES_AT + 1000);
  EXPECT_EQ(files(), (std::set<std::string>{"A1.pdf", "A1.zpl", "index.json"}));
}

TEST_F(LabelFileStoreTest, ALabelExpiresAtExactlyItsExpiryTime) {
  save("A1", "label");
  now_ = EXPIRES_AT - 1;
  EXPECT_TRUE(store().load("A1").value());

  // At now_ == expires_at the label counts as expired: load returns nothing, deletes the file and
  // rewrites the index to {}.
  now_ = EXPIRES_AT;
  EXPECT_EQ(store().load("A1").value(), std::nullopt);
  EXPECT_EQ(files(), std::set<std::string>{"index.json"});
  EXPECT_EQ(index(), "{}");
}

TEST_F(LabelFileStoreTest, ALabelDeletedByHandIsDroppedFromTheIndex) {
  save("A1", "label");
  save("B2", "other");
  // Deleting only the file makes load drop the A1 entry while B2 stays loadable.
  fs::remove(folder_ / "A1.pdf");
  EXPECT_EQ(store().load("A1").value(), std::nullopt);
  EXPECT_EQ(index().find("A1"), std::string::npos) << index();
  EXPECT_TRUE(store().load("B2").value());
}

TEST_F(LabelFileStoreTest, LoadingAnUnknownOrderWritesNothing) {
  // Load creates the folder but no index when there is nothing to find.
  EXPECT_EQ(store().load("A1").value(), std::nullopt);
  EXPECT_FALSE(fs::exists(folder_ / "index.json"));
  EXPECT_TRUE(fs::is_directory(folder_)) << "the folder is created with its parents when a command needs it";
}

TEST_F(LabelFileStoreTest, ListingIsSortedByOrderIdWithoutDataAndDropsExpiredLabels) {
  // Each label's bytes are its own id, which the size check below relies on.
  for (const char* id : {"b", "A", "a", "9", "10"}) save(id, id);
  now_ += 1;
  save("late", "late");
  // The five labels expire at EXPIRES_AT; "late", saved 1 ms later, expires at EXPIRES_AT + 1 and
  // survives, and list deletes the other files.
  now_ = EXPIRES_AT;  // everything but "late" has expired

  const auto listed = store().list();
  ASSERT_TRUE(listed) << listed.error();
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->at(0).at("order_id"), "late");
  EXPECT_EQ(files(), (std::set<std::string>{"index.json", "late.pdf"}));

  now_ = SAVED_AT;
  for (const char* id : {"b", "A", "a", "9", "10"}) save(id, id);
  std::vector<std::string> order;
  const auto labels = store().list();
  ASSERT_TRUE(labels) << labels.error();
  for (const auto& label : *labels) {
    order.push_back(label.at("order_id"));
    EXPECT_EQ(label.at("data_base64"), "");
    EXPECT_EQ(label.at("size_bytes"), label.at("order_id").get<std::string>().size());
  }
  // Order is by byte value: digits before capitals before lower case, and "10" before "9" since
  // "1" sorts first.
  EXPECT_EQ(order, (std::vector<std::string>{"10", "9", "A", "a", "b", "late"}));
}

TEST_F(LabelFileStoreTest, ListingRewritesTheIndexOnlyWhenSomethingExpired) {
  save("A1", "label");
  // The same index, laid out differently: a rewrite would make it compact again.
  const std::string spaced = "{ \"A1\": " + Json::parse(index()).at("A1").dump() + " }";
  writeBytes(folder_ / "index.json", spaced);
  ASSERT_TRUE(store().list());
  // Byte-equal output shows list did not rewrite the index.
  EXPECT_EQ(index(), spaced);

  // An entry with expires_at -5 is treated as expired here, so this list has to delete old.pdf and
  // write the index compact.
  writeBytes(folder_ / "index.json", R"({ "A1": )" + Json::parse(spaced).at("A1").dump() +
                                         R"(, "old": {"expires_at": -5, "file_name": "old.pdf"} })");
  writeBytes(folder_ / "old.pdf", "old");
  ASSERT_TRUE(store().list());
  EXPECT_EQ(index(), Json::parse(spaced).dump());
  EXPECT_FALSE(fs::exists(folder_ / "old.pdf"));
}

TEST_F(LabelFileStoreTest, CleanupCountsTheExpiredLabelsAndAlwaysWritesTheIndex) {
  // Cleanup on an empty store still writes the index, as {}.
  EXPECT_EQ(store().cleanup().value(), 0u);
  EXPECT_EQ(index(), "{}");

  save("A1", "a");
  save("B2", "b");
  now_ += 10;
  save("C3", "c");
  Json withBadExpiry = Json::parse(index());
  // D4's expires_at is a string, not a number; the count of 3 below shows such an entry is removed
  // with its file like the expired A1 and B2, while C3, saved 10 ms later, survives.
  withBadExpiry["D4"] = {{"expires_at", "123"}, {"file_name", "D4.pdf"}};
  writeBytes(folder_ / "index.json", withBadExpiry.dump());
  writeBytes(folder_ / "D4.pdf", "d");
  now_ = EXPIRES_AT;
  EXPECT_EQ(store().cleanup().value(), 3u);
  EXPECT_EQ(files(), (std::set<std::string>{"C3.pdf", "index.json"}));
  EXPECT_EQ(Json::parse(index()).size(), 1u);
}

TEST_F(LabelFileStoreTest, DeletingRemovesFileAndEntryAndIgnoresUnknownOrders) {
  save("A1", "a");
  save("B2", "b");
  ASSERT_TRUE(store().remove("A1"));
  EXPECT_EQ(files(), (std::set<std::string>{"B2.pdf", "index.json"}));
  EXPECT_EQ(Json::parse(index()).size(), 1u);

  const auto before = index();
  fs::remove(folder_ / "B2.pdf");
  // Removing an unknown id succeeds and leaves the index byte-for-byte as it was.
  EXPECT_TRUE(store().remove("unknown"));
  EXPECT_EQ(index(), before);
  EXPECT_TRUE(store().remove("B2")) << "a label file that is already gone is no error";
  EXPECT_EQ(index(), "{}");
}

TEST_F(LabelFileStoreTest, AnOrderIdThatIsNoPlainFileNameIsRefusedBeforeAnythingIsWritten) {
  using namespace std::string_literals;
  // The std::string literals keep "a\0b" at three characters with its NUL, which a plain C string
  // would cut to "a".
  for (const std::string& id : {""s, "."s, ".."s, "../escape"s, "a/b"s, "/tmp/x"s, "x.."s, "a\0b"s}) {
    const auto saved = store().save(id, encodeBase64("label"), "application/pdf", "pdf", std::nullopt);
    ASSERT_FALSE(saved) << id;
    EXPECT_EQ(saved.error(), "Ungültige Auftrags-ID für die Label-Datei.");
  }
  // Nothing is written for a refused id, not even the folder, and "../escape" did not land one
  // level up.
  EXPECT_FALSE(fs::exists(folder_));
  EXPECT_FALSE(fs::exists(fs::path(scratch_->path()) / "data" / "escape.pdf"));
}

// The index is a file on disk: a file name in it that leads elsewhere is never followed.
TEST_F(LabelFileStoreTest, AFileNameFromAPoisonedIndexNeverReachesOutsideTheStore) {
  save("A1", "label");
  const fs::path outside = fs::path(scratch_->path()) / "outside.txt";
  writeBytes(outside, "keep me");
  const std::string escaping = fs::relative(outside, folder_).string();  // "../../outside.txt"
  ASSERT_TRUE(escaping.starts_with("../")) << escaping;
  Json poisoned = Json::parse(index());
  const auto entry = [&](const std::string& fileName, std::uint64_t expiresAt) {
    return Json{{"expires_at", expiresAt}, {"file_name", fileName}, {"mime", "application/pdf"}, {"format", "pdf"}};
  };
  // "expired", with expires_at 1, is what cleanup counts as 1 below; the other poisoned entries
  // point at the outside file, a system file or the index itself, and load and remove must reach
  // none of them.
  poisoned["expired"] = entry(escaping, 1);
  poisoned["absolute"] = entry(outside.string(), EXPIRES_AT);
  poisoned["system"] = entry("/etc/hostname", EXPIRES_AT);
  poisoned["removed"] = entry(escaping, EXPIRES_AT);
  poisoned["index"] = entry("index.json", EXPIRES_AT);
  writeBytes(folder_ / "index.json", poisoned.dump());

  for (const char* orderId : {"absolute", "system", "index"}) {
    EXPECT_EQ(store().load(orderId).value(), std::nullopt) << orderId;
  }
  EXPECT_TRUE(store().remove("removed"));
  EXPECT_EQ(store().cleanup().value(), 1u);
  // The outside file keeps its text and index.json survives even though the "index" entry named
  // it.
  EXPECT_EQ(readBytes(outside), "keep me");
  EXPECT_EQ(files(), (std::set<std::string>{"A1.pdf", "index.json"}));
  EXPECT_EQ(Json::parse(index()).size(), 1u) << "only the sound entry is left";
  EXPECT_TRUE(store().load("A1").value());
}

TEST_F(LabelFileStoreTest, InvalidBase64IsRefusedBeforeTheLabelFileIsWritten) {
  // The decoder's own message is appended, here the length check on 11 characters.
  const auto saved = store().save("A1", "not base64!", "application/pdf", "pdf", std::nullopt);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Label-Base64 ungültig: Länge 11 ist kein Vielfaches von 4");
  // files() succeeds here, so the folder exists, but no label file was written.
  EXPECT_TRUE(files().empty());
  // Surrounding white space is not part of the data.
  ASSERT_TRUE(store().save("A1", "\n " + encodeBase64("abc") + " \n", "application/pdf", "pdf", std::nullopt));
  EXPECT_EQ(readBytes(folder_ / "A1.pdf"), "abc");
}

TEST_F(LabelFileStoreTest, ACorruptIndexFailsEveryCommandAndIsLeftAsItIs) {
  fs::create_directories(folder_);
  // An empty file and a truncated object both fail parsing with a parser message after the prefix;
  // a valid array fails with the fixed text "kein JSON-Objekt".
  const struct {
    const char* index;
    const char* error;
  } cases[] = {
      {"{\"A1\": {\"expires_at\": 1", "Index parsen: "},
      {"[]", "Index parsen: kein JSON-Objekt"},
      {"", "Index parsen: "},
  };
  for (const auto& [text, error] : cases) {
    writeBytes(folder_ / "index.json", text);
    // All five commands run against the same broken index; each must fail with the parse prefix
    // and leave it unchanged.
    const std::string errors[] = {
        store().save("A1", encodeBase64("label"), "application/pdf", "pdf", std::nullopt).error(),
        store().load("A1").error(),
        store().list().error(),
        store().remove("A1").error(),
        store().cleanup().error(),
    };
    for (const auto& message : errors) EXPECT_TRUE(message.starts_with(error)) << text << ": " << message;
    EXPECT_EQ(index(), text);
  }
  EXPECT_TRUE(fs::exists(folder_ / "A1.pdf")) << "a save whose index step fails keeps its label file";
}

TEST_F(LabelFileStoreTest, AnUnreadableIndexIsReported) {
  // A directory named index.json makes reading fail, not parsing.
  fs::create_directories(folder_ / "index.json");  // a folder where the file should be
  const auto listed = store().list();
  ASSERT_FALSE(listed);
  EXPECT_TRUE(listed.error().starts_with("Index lesen: ")) << listed.error();
}

TEST_F(LabelFileStoreTest, AFolderThatCannotBeCreatedIsReported) {
  fs::create_directories(folder_.parent_path().parent_path());
  // A regular file at the data folder's path blocks creating the labels folder below it.
  writeBytes(folder_.parent_path(), "a file where the folder's parent should be");
  const auto listed = store().list();
  ASSERT_FALSE(listed);
  EXPECT_TRUE(listed.error().starts_with("Label-Verzeichnis nicht erstellbar: ")) << listed.error();
}

// A write that stops half way (here: the file size limit, as on a full disk) must
// leave the previous index as it was and no partial file beside it.
TEST_F(LabelFileStoreTest, AnIndexWriteThatFailsHalfWayLeavesTheOldIndexIntact) {
  save("A1", "first label", "application/pdf", "pdf", "TN-1");
  const std::string before = index();

  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
  // SIGXFSZ is ignored so that exceeding the size limit makes the write fail with an error instead
  // of ending the test process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = original;
  // The 6-byte B2.pdf fits, but 400 tracking digits grow the index past the limit.
  limited.rlim_cur = before.size() + 40;  // room for a small label file, not for the grown index
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const auto saved = store().save("B2", encodeBase64("second"), "application/pdf", "pdf", std::string(400, '7'));
  // Limit and handler are restored before any assertion, so a failed ASSERT cannot leave them in
  // place for later tests.
  setrlimit(RLIMIT_FSIZE, &original);
  std::signal(SIGXFSZ, previousHandler);

  ASSERT_FALSE(saved);
  EXPECT_TRUE(saved.error().starts_with("Index schreiben: ")) << saved.error();
  EXPECT_EQ(index(), before);
  // Exactly three files: no leftover temporary index beside the old one, and B2.pdf kept although
  // its entry was never written.
  EXPECT_EQ(files(), (std::set<std::string>{"A1.pdf", "B2.pdf", "index.json"}));

  const auto loaded = store().load("A1");
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ((*loaded)->at("tracking_number"), "TN-1");
  EXPECT_EQ(store().load("B2").value(), std::nullopt);
}

}  // namespace
}  // namespace quarlon::devices
