#include "pdf_crop.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "temporary_paths.h"
#include "test_files.h"

namespace quarlon::devices {
namespace {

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
    ASSERT_EQ(box.has_value(), expected.has_value()) << output;
    if (box) {
      EXPECT_EQ((std::array{box->x0, box->y0, box->x1, box->y1}), *expected) << output;
    }
  }
}

TEST(CropBox, GrowsTheBoxBySixPointsButNotBelowZero) {
  EXPECT_EQ(cropBoxText({10, 20, 200, 150}), "4.000 14.000 206.000 156.000");
  EXPECT_EQ(cropBoxText({3, 4, 50, 60}), "0.000 0.000 56.000 66.000");
  EXPECT_EQ(cropBoxText({29.987999, 699.983979, 180.008995, 800.009976}), "23.988 693.984 186.009 806.010");
  EXPECT_EQ(cropBoxText({6, 6.0004, 590, 836}), "0.000 0.000 596.000 842.000");
}

// Real Ghostscript runs on committed fixture PDFs.
class GhostscriptCrop : public testing::Test {
 protected:
  void SetUp() override {
    auto directory = createTemporaryDirectory("quarlon-crop-test-XXXXXX");
    ASSERT_TRUE(directory) << directory.error();
    scratch_.emplace(std::move(*directory));
  }

  std::string input(const char* fixtureName) {
    const auto path = std::filesystem::path(scratch_->path()) / fixtureName;
    writeBytes(path, fixture(std::string("pdf/") + fixtureName));
    return path.string();
  }
  std::string output() const { return scratch_->path() + "/cropped.pdf"; }

  std::optional<ScopedRemoval> scratch_;
};

TEST_F(GhostscriptCrop, ALabelInTheCornerOfAnA4PageIsCroppedToItsBoxPlusSixPoints) {
  const auto cropped = cropPdfWhitespace(input("label-corner-a4.pdf"), output());
  ASSERT_TRUE(cropped) << cropped.error();

  // The label is the rectangle 30 700 180 800; Ghostscript measures it to a thousandth of a point.
  const auto pdf = readBytes(output());
  const auto cropBox = pdfBox(pdf, "CropBox");
  ASSERT_TRUE(cropBox) << pdf.substr(0, 2000);
  const std::array expected{24.0, 694.0, 186.0, 806.0};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR((*cropBox)[i], expected[i], 0.05) << i;
  EXPECT_EQ(pdfBox(pdf, "MediaBox"), (std::array{0.0, 0.0, 595.0, 842.0}));
}

TEST_F(GhostscriptCrop, ABlankPageHasNoPrintedArea) {
  const auto cropped = cropPdfWhitespace(input("blank-a4.pdf"), output());
  ASSERT_FALSE(cropped);
  EXPECT_EQ(cropped.error(), "Kein bedruckter PDF-Bereich erkannt.");
  EXPECT_FALSE(std::filesystem::exists(output()));
}

TEST_F(GhostscriptCrop, AnUnreadableDocumentFailsTheMeasurementWithGhostscriptsErrorOutput) {
  const auto path = std::filesystem::path(scratch_->path()) / "not-a.pdf";
  writeBytes(path, "hello\n");
  const auto cropped = cropPdfWhitespace(path.string(), output());
  ASSERT_FALSE(cropped);
  EXPECT_TRUE(cropped.error().starts_with("Rand-Erkennung fehlgeschlagen: GPL Ghostscript")) << cropped.error();
  EXPECT_NE(cropped.error().find("Unrecoverable error"), std::string::npos) << cropped.error();
}

TEST_F(GhostscriptCrop, AFailedRewriteReportsGhostscriptsErrorOutput) {
  const auto cropped = cropPdfWhitespace(input("label-corner-a4.pdf"), scratch_->path() + "/missing/cropped.pdf");
  ASSERT_FALSE(cropped);
  EXPECT_TRUE(cropped.error().starts_with("PDF-Zuschnitt fehlgeschlagen: ")) << cropped.error();
  EXPECT_NE(cropped.error().find("Could not open the file"), std::string::npos) << cropped.error();
}

TEST_F(GhostscriptCrop, MissingGhostscriptIsReported) {
  const std::string path = g_getenv("PATH");
  g_setenv("PATH", scratch_->path().c_str(), TRUE);  // a folder without gs
  const auto cropped = cropPdfWhitespace(input("label-corner-a4.pdf"), output());
  g_setenv("PATH", path.c_str(), TRUE);
  ASSERT_FALSE(cropped);
  EXPECT_TRUE(cropped.error().starts_with("Ghostscript für Rand-Erkennung nicht verfügbar: ")) << cropped.error();
  EXPECT_NE(cropped.error().find("gs"), std::string::npos) << cropped.error();
}

}  // namespace
}  // namespace quarlon::devices
