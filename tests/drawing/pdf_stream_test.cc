#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "drawing/pdf_draw.h"

namespace helixor::pdf {
namespace {

PdfFile three_pages() {
  PdfFile file;
  file.width_in = 8.5;
  file.height_in = 11.0;
  file.title = "STREAM";
  file.pages = 3;
  return file;
}

void draw_some(cairo_t* cr, int page) {
  text_at(cr, 1.0, 1.0, "PAGE " + std::to_string(page + 1), kTextSize);
  line(cr, 1.0, 2.0, 7.0, 9.0, kOutlineWidth, kBlack);
}

// Bytes accepted up to a budget, then every write refused, as a disk that
// fills part-way through the file does.
TEST(PdfStream, AWriteRefusedAnywhereMakesTheFileIncomplete) {
  std::size_t whole = 0;
  const PdfOutcome full =
      draw_pdf(three_pages(), draw_some, [&](const unsigned char*, std::size_t n) {
        whole += n;
        return true;
      });
  ASSERT_TRUE(full.failure.empty()) << full.failure;
  ASSERT_GT(whole, 1000u);

  // The first write, one in the middle, and the very last bytes.
  for (std::size_t budget : {std::size_t{0}, whole / 2, whole - 1}) {
    std::size_t taken = 0;
    const PdfOutcome outcome =
        draw_pdf(three_pages(), draw_some, [&](const unsigned char*, std::size_t n) {
          if (taken + n > budget) return false;
          taken += n;
          return true;
        });
    EXPECT_FALSE(outcome.failure.empty()) << "budget " << budget;
    EXPECT_EQ(outcome.failure.rfind("CANNOT WRITE THE FILE", 0), 0u) << outcome.failure;
  }
}

// A full disk: the system's reason is given.
TEST(PdfStream, FullDiskIsReportedWithTheSystemsReason) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "/dev/full is not available";
  const PdfOutcome outcome = draw_pdf_to_descriptor(fd, three_pages(), draw_some);
  ::close(fd);
  EXPECT_EQ(outcome.failure, "CANNOT WRITE THE FILE (No space left on device)");
}

}  // namespace
}  // namespace helixor::pdf
