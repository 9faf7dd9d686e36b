/*
 * Tests for cropping the whitespace around a PDF with Ghostscript. The first tests parse the first
 * %%HiResBoundingBox line and turn a box into CropBox text with a six-point margin. The fixture
 * tests run cropPdfWhitespace end to end in a scratch folder per test and check the cropped file's
 * boxes and each error message the crop returns. They also check that input without a PDF header
 * is refused before Ghostscript runs, and that a timeout, a stop request or a killed parent leave
 * no gs process behind.
 */
#include "pdf_crop.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "temporary_paths.h"
#include "test_files.h"

namespace quarlon::devices {
namespace {

// Counts the processes named gs that processesNamed reports for this program's pid; the cutoff
// tests expect 0 once the crop has returned.
std::size_t ghostscriptChildren() { return processesNamed("gs", getpid()).size(); }

// Only a line that starts exactly with %%HiResBoundingBox: counts. It needs four finite numbers
// separated by spaces or tabs (CR LF allowed) with x1 > x0 and y1 > y0. The first such line
// decides even when it is unusable.
TEST(HiResBoundingBox, TakesTheFirstMatchingLineWhenItIsUsable) {
  const struct {
    const char* output;
    std::optional<std::array<double, 4>> box;
  } cases[] = {
      {"%%BoundingBox: 29 699 181 801\n%%HiResBoundingBox: 29.987999 699.983979 180.008995 800.009976\n",
       std::array{29.987999, 699.983979, 180.008995, 800.009976}},
      {"%%HiResBoundingBox: 10 20 200 150\r\n", std::array{10.0, 20.0, 200.0, 150.0}},
      {"noise\n%%HiResBoundingBox:\t1  2\t3 4  \n", std::array{1.0, 2.0, 3.0, 4.0}},
      // Only the first page counts, and an unusable first line is not rescued by a later one.
      {"%%HiResBoundingBox: 1 2 3 4\n%%HiResBoundingBox: 5 6 7 8\n", std::array{1.0, 2.0, 3.0, 4.0}},
      {"%%HiResBoundingBox: 0 0 0 0\n%%HiResBoundingBox: 5 6 7 8\n", std::nullopt},
      {"%%HiResBoundingBox: 0.000000 0.000000 0.000000 0.000000\n", std::nullopt},  // blank page
      {"%%HiResBoundingBox: 10 20 10 30\n", std::nullopt},
      {"%%HiResBoundingBox: 10 20 30 20\n", std::nullopt},
      {"%%HiResBoundingBox: 1 2 3\n", std::nullopt},
      {"%%HiResBoundingBox: 1 2 3 4 5\n", std::nullopt},
      {"%%HiResBoundingBox: 1 2 3 x\n", std::nullopt},
      {"%%HiResBoundingBox: 1 2 inf 4\n", std::nullopt},
      {"%%HiResBoundingBox: nan 2 3 4\n", std::nullopt},
      {"%%BoundingBox: 1 2 3 4\n", std::nullopt},
      {" %%HiResBoundingBox: 1 2 3 4\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [output, expected] : cases) {
    const auto box = firstHiResBoundingBox(output);
    // Presence is asserted first, so *expected is dereferenced only when both sides hold a box.
    ASSERT_EQ(box.has_value(), expected.has_value()) << output;
    if (box) {
      EXPECT_EQ((std::array{box->x0, box->y0, box->x1, box->y1}), *expected) << output;
    }
  }
}

// Each side moves six points outward, lower bounds stop at 0, and values print with three
// decimals. For example {3, 4, 50, 60} gives 3-6 → 0, 4-6 → 0, 50+6 = 56 and 60+6 = 66.
TEST(CropBox, GrowsTheBoxBySixPointsButNotBelowZero) {
  EXPECT_EQ(cropBoxText({10, 20, 200, 150}), "4.000 14.000 206.000 156.000");
  EXPECT_EQ(cropBoxText({3, 4, 50, 60}), "0.000 0.000 56.000 66.000");
  EXPECT_EQ(cropBoxText({29.987999, 699.983979, 180.008995, 800.009976}), "23.988 693.984 186.009 806.010");
  // 6.0004 - 6 = 0.0004, which prints as 0.000.
  EXPECT_EQ(cropBoxText({6, 6.0004, 590, 836}), "0.000 0.000 596.000 842.000");
}

// Real Ghostscript runs on committed fixture PDFs.
class GhostscriptCrop : public testing::Test {
 protected:
  // Each test gets its own temporary folder held by scratch_; the ASSERT stops the test if the
  // folder could not be made.
  void SetUp() override {
    auto directory = createTemporaryDirectory("quarlon-crop-test-XXXXXX");
    ASSERT_TRUE(directory) << directory.error();
    scratch_.emplace(std::move(*directory));
  }

  // Copies a fixture from the pdf/ fixtures into the scratch folder, so the crop reads its input
  // from there.
  std::string input(const char* fixtureName) {
    const auto path = std::filesystem::path(scratch_->path()) / fixtureName;
    writeBytes(path, fixture(std::string("pdf/") + fixtureName));
    return path.string();
  }
  // The crop target; the failure tests check that it is not left behind.
  std::string output() const { return scratch_->path() + "/cropped.pdf"; }
  std::string written(const char* name, const std::string& bytes) const {
    const auto path = std::filesystem::path(scratch_->path()) / name;
    writeBytes(path, bytes);
    return path.string();
  }
  /** The scratch folder's entries other than the test's own inputs. */
  std::vector<std::string> leftovers(std::initializer_list<std::string> inputs) const {
    std::vector<std::string> names;
    // Lists every other entry in the folder, so a failed crop shows any temporary or output file
    // it left.
    for (const auto& entry : std::filesystem::directory_iterator(scratch_->path())) {
      const auto name = entry.path().filename().string();
      if (std::ranges::find(inputs, name) == inputs.end()) names.push_back(name);
    }
    return names;
  }

  std::optional<ScopedRemoval> scratch_;
  // A generous time limit for real Ghostscript runs; the timeout test uses its own.
  PrintLimits limits_{.timeouts = {.ghostscript = std::chrono::seconds(20)}};
};

TEST_F(GhostscriptCrop, ALabelInTheCornerOfAnA4PageIsCroppedToItsBoxPlusSixPoints) {
  const auto cropped = cropPdfWhitespace(input("label-corner-a4.pdf"), output(), limits_);
  ASSERT_TRUE(cropped) << cropped.error();

  // The label is the rectangle 30 700 180 800; Ghostscript measures it to a thousandth of a point.
  const auto pdf = readBytes(output());
  // pdfBox reads a named box from the written PDF; on failure the first 2000 bytes are printed to
  // show what was written.
  const auto cropBox = pdfBox(pdf, "CropBox");
  ASSERT_TRUE(cropBox) << pdf.substr(0, 2000);
  const std::array expected{24.0, 694.0, 186.0, 806.0};
  // Traced: 30-6 = 24, 700-6 = 694, 180+6 = 186 and 800+6 = 806. The 0.05 tolerance absorbs
  // Ghostscript's thousandth-of-a-point measurement.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR((*cropBox)[i], expected[i], 0.05) << i;
  // The MediaBox stays the full page; only the CropBox changes.
  EXPECT_EQ(pdfBox(pdf, "MediaBox"), (std::array{0.0, 0.0, 595.0, 842.0}));
}

TEST_F(GhostscriptCrop, ABlankPageHasNoPrintedArea) {
  const auto cropped = cropPdfWhitespace(input("blank-a4.pdf"), output(), limits_);
  ASSERT_FALSE(cropped);
  EXPECT_EQ(cropped.error(), "Kein bedruckter PDF-Bereich erkannt.");
  // A blank page yields no usable box, and no output file may appear.
  EXPECT_FALSE(std::filesystem::exists(output()));
}

TEST_F(GhostscriptCrop, ABrokenPdfHasNoPrintedArea) {
  // This file passes the %PDF header check but still yields no box.
  const auto cropped = cropPdfWhitespace(written("broken.pdf", "%PDF-1.4\nhello\n"), output(), limits_);
  ASSERT_FALSE(cropped);
  EXPECT_EQ(cropped.error(), "Kein bedruckter PDF-Bereich erkannt.");
}

TEST_F(GhostscriptCrop, AFailedRewriteReportsGhostscriptsErrorOutput) {
  // A folder at the output path makes Ghostscript's rewrite fail, so the message must carry
  // Ghostscript's own error output.
  std::filesystem::create_directory(output());  // a folder where the output file should go
  const auto cropped = cropPdfWhitespace(input("label-corner-a4.pdf"), output(), limits_);
  ASSERT_FALSE(cropped);
  EXPECT_TRUE(cropped.error().starts_with("PDF-Zuschnitt fehlgeschlagen: ")) << cropped.error();
  EXPECT_NE(cropped.error().find("Could not open the file"), std::string::npos) << cropped.error();
}

TEST_F(GhostscriptCrop, MissingGhostscriptIsReported) {
  // PATH is restored before the asserts, so a failed assert cannot leave it pointing at the
  // scratch folder for later tests.
  const std::string path = g_getenv("PATH");
  g_setenv("PATH", scratch_->path().c_str(), TRUE);  // a folder without gs
  const auto cropped = cropPdfWhitespace(input("label-corner-a4.pdf"), output(), limits_);
  g_setenv("PATH", path.c_str(), TRUE);
  ASSERT_FALSE(cropped);
  EXPECT_TRUE(cropped.error().starts_with("Ghostscript für Rand-Erkennung nicht verfügbar: ")) << cropped.error();
  EXPECT_NE(cropped.error().find("gs"), std::string::npos) << cropped.error();
}

// Ghostscript runs PostScript programs as readily as PDFs: only a PDF may reach it.
TEST_F(GhostscriptCrop, ADocumentThatIsNoPdfNeverReachesGhostscript) {
  const std::string marker = scratch_->path() + "/written-by-postscript";
  // Each payload lacks a %PDF header at byte 0, one of them only because of a leading space. If
  // Ghostscript ran one, it would loop or write the marker file; the leftovers check at the end
  // proves it did not.
  const std::string payloads[] = {
      "{} loop\n",
      "%!PS\n{} loop\n",
      "%!PS\n(" + marker + ") (w) file (owned) writestring showpage\n",
      " %PDF-1.4\n{} loop\n",
  };
  for (const auto& payload : payloads) {
    const auto cropped = cropPdfWhitespace(written("payload.pdf", payload), output(), limits_);
    ASSERT_FALSE(cropped) << payload;
    EXPECT_EQ(cropped.error(), "PDF-Zuschnitt abgelehnt: die Daten sind kein PDF.") << payload;
  }
  // Only the payload file may remain: no marker and no output.
  EXPECT_EQ(leftovers({"payload.pdf"}), std::vector<std::string>{});
}

TEST_F(GhostscriptCrop, ADocumentThatKeepsGhostscriptBusyIsCutOffAtTheTimeLimit) {
  // A one-second limit, which the message reports in seconds.
  const PrintLimits quick{.timeouts = {.ghostscript = std::chrono::seconds(1)}};
  const auto cropped = cropPdfWhitespace(written("slow.pdf", slowPdf()), output(), quick);
  ASSERT_FALSE(cropped);
  EXPECT_EQ(cropped.error(), "Rand-Erkennung abgebrochen (Zeitüberschreitung nach 1 s).");
  // After the timeout, no gs child of this program remains and no partial output is left.
  EXPECT_EQ(ghostscriptChildren(), 0u);
  EXPECT_EQ(leftovers({"slow.pdf"}), std::vector<std::string>{});
}

TEST_F(GhostscriptCrop, TheProgramsEndStopsARunningCrop) {
  std::stop_source programEnd;
  // A 120 s limit, so only the stop token can end this crop in time.
  const PrintLimits limits{.timeouts = {.ghostscript = std::chrono::seconds(120)}, .stop = programEnd.get_token()};
  // The stop is requested only once a gs child is seen, so the crop is interrupted mid-run rather
  // than before it starts; the jthread joins at the end of the scope.
  std::jthread ending([&] {
    while (ghostscriptChildren() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    programEnd.request_stop();
  });
  const auto cropped = cropPdfWhitespace(written("slow.pdf", slowPdf()), output(), limits);
  ASSERT_FALSE(cropped);
  EXPECT_EQ(cropped.error(), "Abgebrochen: das Programm wird beendet.");
  EXPECT_EQ(ghostscriptChildren(), 0u);
}

// Found running at full load long after the station was gone: Ghostscript must die with it.
TEST_F(GhostscriptCrop, GhostscriptDiesWithAProgramThatIsKilledMidCrop) {
  const std::string slow = written("slow.pdf", slowPdf());
  const std::string cropped = output();
  // The crop runs in a separate helper program so that the helper, not this test, can be killed.
  gchar* argv[] = {const_cast<gchar*>(QUARLON_CROP_HELPER), const_cast<gchar*>(slow.c_str()),
                   const_cast<gchar*>(cropped.c_str()), nullptr};
  GPid station = 0;
  g_autoptr(GError) error = nullptr;
  ASSERT_TRUE(g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &station, &error))
      << error->message;
  std::vector<int> ghostscript;
  // Polls up to 500 × 20 ms = 10 s for the helper's gs child.
  for (int tries = 0; tries < 500 && ghostscript.empty(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ghostscript = processesNamed("gs", station);
  }
  ASSERT_EQ(ghostscript.size(), 1u) << "the crop should be running";
  // SIGKILL runs no handler in the helper, so gs must end without being told by it.
  kill(station, SIGKILL);
  // The helper is reaped and its pid closed before checking whether gs survived.
  waitpid(station, nullptr, 0);
  g_spawn_close_pid(station);

  bool gone = false;
  for (int tries = 0; tries < 500 && !gone; ++tries) {
    // All gs processes are searched now, since the killed helper can no longer be their parent.
    const auto running = processesNamed("gs");
    gone = std::ranges::find(running, ghostscript.front()) == running.end();
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(gone) << "Ghostscript " << ghostscript.front() << " outlived the program";
  // A surviving gs is killed so that a failed test does not leave it running.
  if (!gone) kill(ghostscript.front(), SIGKILL);
}

}  // namespace
}  // namespace quarlon::devices
