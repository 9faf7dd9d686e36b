// The printing commands against a real, private cupsd (see private_cupsd.h) and
// real Ghostscript, called through the host's command table.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base64.h"
#include "commands/command_table.h"
#include "devices/private_cupsd.h"
#include "devices/test_files.h"

namespace quarlon::devices {
namespace {

namespace fs = std::filesystem;
using bridge::CommandResult;
using bridge::Dispatcher;
using bridge::Json;

// The queue names exactly as SetUp creates them; the expected JSON and error texts below spell
// them the same way, and one test sends case and space variants of them.
constexpr const char* RAW_QUEUE = "Label_Raw";
constexpr const char* PDF_QUEUE = "Office_PDF";
// SetUp pauses this queue with cupsdisable, so it lists as PAUSED. It makes the next queue refuse
// jobs with cupsreject, which leaves its state READY.
constexpr const char* PAUSED_QUEUE = "Paused_Queue";
constexpr const char* REJECTING_QUEUE = "Rejecting_Queue";

/** One cupsd for the whole program, and a temporary folder of its own for the print jobs' files. */
class PrintingEnvironment : public testing::Environment {
 public:
  // Runs once for the whole program. Queues are added before the administer step because lpadmin,
  // cupsdisable and cupsreject act on queues that must already exist.
  void SetUp() override {
    auto started = cupsd.start();
    ASSERT_TRUE(started) << started.error();
    for (const char* queue : {RAW_QUEUE, PDF_QUEUE, PAUSED_QUEUE, REJECTING_QUEUE}) {
      auto added = cupsd.addQueue(queue);
      ASSERT_TRUE(added) << added.error();
    }
    for (const auto& argv : std::vector<std::vector<std::string>>{
             {"lpadmin", "-d", PDF_QUEUE}, {"cupsdisable", PAUSED_QUEUE}, {"cupsreject", REJECTING_QUEUE}}) {
      auto done = cupsd.administer(argv);
      ASSERT_TRUE(done) << done.error();
    }
    // Set before GLib first asks for the temporary folder, which it then keeps.
    std::string pattern = (fs::temp_directory_path() / "quarlon-print-tmp-XXXXXX").string();
    // mkdtemp creates the folder and rewrites the XXXXXX in place, so pattern then holds the real
    // path; a null result means no folder was made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    temporaryFolder = pattern;
    g_setenv("TMPDIR", pattern.c_str(), TRUE);
  }
  void TearDown() override {
    // The error_code overload reports failure instead of throwing, so cleanup cannot abort the
    // run.
    std::error_code ignored;
    fs::remove_all(temporaryFolder, ignored);
  }

  PrivateCupsd cupsd;
  fs::path temporaryFolder;
};

// The registered object is a PrintingEnvironment, so the cast back is valid and gives the fixtures
// cupsd and temporaryFolder; googletest owns the object.
auto* const environment = static_cast<PrintingEnvironment*>(testing::AddGlobalTestEnvironment(new PrintingEnvironment));

class PrintingCommands : public testing::Test {
 protected:
  // Blocks until the callback has stored an answer. A command that answers inside dispatch skips
  // the loop; otherwise each blocking main-context iteration may deliver the answer. The callback
  // holds a reference to the local, so the function must not return before it fires.
  CommandResult call(std::string_view name, const Json& args) {
    std::optional<CommandResult> answer;
    dispatcher_.dispatch(name, args, [&](CommandResult result) { answer = std::move(result); });
    while (!answer) g_main_context_iteration(nullptr, TRUE);  // asynchronous answers come on the main context
    return *answer;
  }

  PrivateCupsd& cupsd() { return environment->cupsd; }

  /** The attributes of the one job submitted to `queue` since `jobsBefore`, once it is finished. */
  std::map<std::string, std::string> newJob(const std::string& queue, std::size_t jobsBefore) {
    // If the count is anything other than jobsBefore + 1, a non-fatal failure is recorded and an
    // empty map returned. The callers' at() on that map then throws, which googletest reports as a
    // test failure. The last id is taken as the new job.
    const auto ids = cupsd().jobIds(queue);
    EXPECT_EQ(ids.size(), jobsBefore + 1) << queue;
    if (ids.size() != jobsBefore + 1) return {};
    auto job = cupsd().finishedJob(ids.back());
    EXPECT_TRUE(job) << job.error();
    return job.value_or(std::map<std::string, std::string>{});
  }

  /** The print commands' own temporary files and folders still present. */
  std::vector<std::string> leftovers() const {
    // Lists the folder's direct entries by name; every print test expects none after its command
    // has answered, whether it succeeded or failed.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(environment->temporaryFolder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  WorkerJobs workers_;
  Dispatcher dispatcher_{commandTable(), bridge::CommandContext{}, workers_};
};

// Array equality is order-sensitive, so the queues must come in this order; Office_PDF is the
// default through lpadmin -d.
TEST_F(PrintingCommands, ListPrintersReportsEveryQueueWithTheDefaultAndItsState) {
  EXPECT_EQ(call("list_printers", Json::object()).value(), Json::parse(R"([
              {"name":"Label_Raw","is_default":false,"state":"READY"},
              {"name":"Office_PDF","is_default":true,"state":"READY"},
              {"name":"Paused_Queue","is_default":false,"state":"PAUSED"},
              {"name":"Rejecting_Queue","is_default":false,"state":"READY"}])"));
}

TEST_F(PrintingCommands, PrintRawDeliversTheBytesUnchanged) {
  // A label text followed by all 256 byte values, NUL, CR and LF included, so any conversion or
  // cut at a NUL changes the output.
  std::string bytes = "^XA^CF0,40^FO40,40^FDQuarlon Test^FS^XZ\r\n";
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  const auto jobsBefore = cupsd().jobIds(RAW_QUEUE).size();

  // Whitespace around the base64 must be accepted; success answers JSON null.
  EXPECT_EQ(call("print_raw", {{"printer", RAW_QUEUE}, {"dataBase64", " " + encodeBase64(bytes) + "\n"}}).value(),
            Json(nullptr));

  const auto job = newJob(RAW_QUEUE, jobsBefore);
  EXPECT_EQ(job.at("job-state"), "9") << "completed";
  EXPECT_EQ(job.at("job-name"), "WMS Versandlabel (ZPL)");
  EXPECT_EQ(job.at("document-format"), "application/vnd.cups-raw");
  for (const char* option : {"media", "print-scaling", "orientation-requested"}) {
    EXPECT_FALSE(job.contains(option)) << option << " must not be set on a raw job";
  }
  EXPECT_EQ(readBytes(cupsd().outputFile(RAW_QUEUE)), bytes);
}

// Omitted settings and an empty object both give Custom.4x6in, fit and 3. Orientations 90, 270 and
// 180 give 4, 5 and 6. Lowercase a4 selects A4, while uppercase A4 falls back to the default
// media.
TEST_F(PrintingCommands, PdfJobsCarryTheTitleAndTheFiveOptions) {
  const std::string pdf = fixture("pdf/label-corner-a4.pdf");
  const struct {
    Json settings;
    const char* media;
    const char* scaling;
    const char* orientation;
  } cases[] = {
      {nullptr, "Custom.4x6in", "fit", "3"},
      {Json::object(), "Custom.4x6in", "fit", "3"},
      {{{"size", "a4"}, {"scaling", "fill"}, {"orientation", "90"}}, "A4", "fill", "4"},
      {{{"size", "100x70"}, {"orientation", "270"}, {"cropWhitespace", false}}, "Custom.100x70mm", "fit", "5"},
      {{{"size", "A4"}, {"orientation", "180"}}, "Custom.4x6in", "fit", "6"},
  };
  for (const auto& [settings, media, scaling, orientation] : cases) {
    SCOPED_TRACE(settings.dump());
    const auto jobsBefore = cupsd().jobIds(PDF_QUEUE).size();
    Json args = {{"printer", PDF_QUEUE}, {"dataBase64", encodeBase64(pdf)}};
    // A null case omits the key entirely, which is a different request from the empty object.
    if (!settings.is_null()) args["settings"] = settings;
    EXPECT_EQ(call("print_pdf_silent", args).value(), Json(nullptr));

    const auto job = newJob(PDF_QUEUE, jobsBefore);
    EXPECT_EQ(job.at("job-state"), "9") << "completed";
    EXPECT_EQ(job.at("job-name"), "WMS Versandlabel");
    EXPECT_EQ(job.at("media"), media);
    EXPECT_EQ(job.at("print-scaling"), scaling);
    EXPECT_EQ(job.at("orientation-requested"), orientation);
    EXPECT_EQ(job.at("x-image-position"), "center");
    EXPECT_EQ(job.at("y-image-position"), "center");
    // No case crops, so the output is the submitted PDF byte for byte; checking leftovers inside
    // the loop catches a file left by any single case.
    EXPECT_EQ(readBytes(cupsd().outputFile(PDF_QUEUE)), pdf);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
}

TEST_F(PrintingCommands, ACroppedLabelIsPrintedWithItsCropBox) {
  const auto jobsBefore = cupsd().jobIds(PDF_QUEUE).size();
  const Json args = {{"printer", PDF_QUEUE},
                     {"dataBase64", encodeBase64(fixture("pdf/label-corner-a4.pdf"))},
                     {"settings", {{"cropWhitespace", true}}}};
  EXPECT_EQ(call("print_pdf_silent", args).value(), Json(nullptr));

  EXPECT_EQ(newJob(PDF_QUEUE, jobsBefore).at("job-name"), "WMS Versandlabel");
  // Cropped output differs from the input, so it is checked by its CropBox in PDF order
  // (lower-left x, y, then upper-right x, y), each value within 0.05.
  const auto cropBox = pdfBox(readBytes(cupsd().outputFile(PDF_QUEUE)), "CropBox");
  ASSERT_TRUE(cropBox);
  const std::array expected{24.0, 694.0, 186.0, 806.0};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR((*cropBox)[i], expected[i], 0.05) << i;
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(PrintingCommands, ABlankPageIsNotPrintedWhenItShouldBeCropped) {
  const auto jobsBefore = cupsd().jobIds(PDF_QUEUE).size();
  const Json args = {{"printer", PDF_QUEUE},
                     {"dataBase64", encodeBase64(fixture("pdf/blank-a4.pdf"))},
                     {"settings", {{"cropWhitespace", true}}}};
  EXPECT_EQ(call("print_pdf_silent", args).error(), "Kein bedruckter PDF-Bereich erkannt.");
  // An unchanged count shows nothing reached the queue.
  EXPECT_EQ(cupsd().jobIds(PDF_QUEUE).size(), jobsBefore);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(PrintingCommands, APrinterNameMustMatchExactlyIncludingLetterCase) {
  const auto rawJobs = cupsd().jobIds(RAW_QUEUE).size();
  const auto pdfJobs = cupsd().jobIds(PDF_QUEUE).size();
  // The data is valid, so each error below can only come from the name; the second call shows a
  // trailing space is kept, not trimmed.
  const std::string data = encodeBase64(fixture("pdf/label-corner-a4.pdf"));
  EXPECT_EQ(call("print_raw", {{"printer", "label_raw"}, {"dataBase64", data}}).error(),
            "Drucker nicht gefunden: label_raw");
  EXPECT_EQ(call("print_raw", {{"printer", "Label_Raw "}, {"dataBase64", data}}).error(),
            "Drucker nicht gefunden: Label_Raw ");
  EXPECT_EQ(call("print_pdf_silent", {{"printer", "OFFICE_PDF"}, {"dataBase64", data}}).error(),
            "Drucker nicht gefunden: OFFICE_PDF");
  EXPECT_EQ(cupsd().jobIds(RAW_QUEUE).size(), rawJobs);
  EXPECT_EQ(cupsd().jobIds(PDF_QUEUE).size(), pdfJobs);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(PrintingCommands, InvalidBase64FailsBeforeAnythingIsSubmitted) {
  const auto rawJobs = cupsd().jobIds(RAW_QUEUE).size();
  const auto pdfJobs = cupsd().jobIds(PDF_QUEUE).size();
  for (const char* command : {"print_raw", "print_pdf_silent"}) {
    // Each command gets an existing queue, so the errors come from decoding: QUJ has length 3, and
    // QU=D has its padding sign at index 2 with data after it.
    const auto printer = std::string(command) == "print_raw" ? RAW_QUEUE : PDF_QUEUE;
    EXPECT_EQ(call(command, {{"printer", printer}, {"dataBase64", "QUJ"}}).error(),
              "Label-Daten (base64) ungültig: Länge 3 ist kein Vielfaches von 4");
    EXPECT_EQ(call(command, {{"printer", printer}, {"dataBase64", "QU=D"}}).error(),
              "Label-Daten (base64) ungültig: ungültiges Zeichen an Position 2");
  }
  EXPECT_EQ(cupsd().jobIds(RAW_QUEUE).size(), rawJobs);
  EXPECT_EQ(cupsd().jobIds(PDF_QUEUE).size(), pdfJobs);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(PrintingCommands, ARefusedJobReportsThePrintingSystemsOwnText) {
  const std::string data = encodeBase64(fixture("pdf/label-corner-a4.pdf"));
  for (const char* command : {"print_raw", "print_pdf_silent"}) {
    const auto result = call(command, {{"printer", REJECTING_QUEUE}, {"dataBase64", data}});
    ASSERT_FALSE(result) << command;
    // Only substrings are checked, so the wording around the queue name may change.
    EXPECT_NE(result.error().find(REJECTING_QUEUE), std::string::npos) << result.error();
    EXPECT_NE(result.error().find("not accepting jobs"), std::string::npos) << result.error();
  }
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace quarlon::devices
