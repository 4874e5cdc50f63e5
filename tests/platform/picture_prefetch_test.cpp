// Pictures decoded ahead on worker threads: whatever was named ahead, in whatever order the
// loading then asks, each file gives what decoding it in turn gives, damaged, missing and
// rewritten files included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/picture_codec.h"
#include "platform/picture_prefetch.h"
#include "platform/render_internal.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

std::string Png(int w, int h, unsigned char shade) {
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(shade + i % 7);
  std::string out;
  EXPECT_TRUE(EncodePngBytes(w, h, rgba.data(), 6, out));
  return out;
}

std::string Jpeg(int w, int h) {
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 180);
  std::string out;
  EXPECT_TRUE(EncodeJpegBytes(w, h, rgba.data(), 90, out));
  return out;
}

struct Decoded {
  bool read = false, ok = false;
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  bool operator==(const Decoded&) const = default;
};

// What the picture loading does: the file read, then its bytes decoded.
Decoded Load(const std::string& path) {
  Decoded d;
  std::string bytes, why;
  platform_internal::Pixels pixels;
  d.read = ReadBinaryFile(path, bytes);
  if (!d.read) return d;
  d.ok = platform_internal::DecodePicture(bytes, pixels, why);
  d.width = pixels.width;
  d.height = pixels.height;
  d.rgba = pixels.rgba;
  return d;
}

TEST(PicturePrefetch, EachLoadGivesWhatDecodingInTurnGives) {
  test_support::TempFolder folder;
  struct File {
    std::string name, bytes;
    bool named = true;        // named ahead
    std::string rewritten{};  // written anew once named, before it is loaded
  };
  std::vector<File> files = {
      {"wide.png", Png(900, 300, 10)},
      {"tall.png", Png(40, 700, 90)},
      {"tile.jpg", Jpeg(256, 256)},
      {"cut.png", Png(64, 64, 3).substr(0, 200)},
      {"text.png", "not a picture"},
      {"changed.png", Png(30, 30, 50), true, Png(20, 10, 200)},
      {"not-named.png", Png(500, 500, 120), false},
      {"missing.png", "", true},
  };
  for (const File& f : files)
    if (f.name != "missing.png") test_support::WriteBytes(folder.Path(f.name), f.bytes);

  // What each gives decoded in turn, with nothing named ahead.
  std::vector<Decoded> expected;
  for (File& f : files) {
    if (!f.rewritten.empty()) test_support::WriteBytes(folder.Path(f.name), f.rewritten);
    expected.push_back(Load(folder.Path(f.name)));
    if (!f.rewritten.empty()) test_support::WriteBytes(folder.Path(f.name), f.bytes);
  }
  ASSERT_TRUE(expected[0].ok && expected[2].ok && expected[5].ok);
  ASSERT_FALSE(expected[3].ok || expected[4].ok || expected[7].read);

  // Named ahead in one order (one twice), loaded in another.
  std::vector<std::string> ahead;
  for (const File& f : files)
    if (f.named) ahead.push_back(folder.Path(f.name));
  ahead.push_back(folder.Path("wide.png"));
  PrefetchPictures(ahead);
  for (const File& f : files)
    if (!f.rewritten.empty()) test_support::WriteBytes(folder.Path(f.name), f.rewritten);
  for (size_t i : {6, 2, 0, 5, 3, 1, 7, 4, 0})
    EXPECT_TRUE(Load(folder.Path(files[i].name)) == expected[i]) << files[i].name;
  ForgetPrefetchedPictures();
  // Nothing named is kept: a file written anew after that is read as it now stands.
  test_support::WriteBytes(folder.Path("wide.png"), files[1].bytes);
  EXPECT_TRUE(Load(folder.Path("wide.png")) == expected[1]);
}

// A second list named while the first is still being decoded joins it; pictures named and
// never loaded are let go without a fault.
TEST(PicturePrefetch, ListsNamedOneAfterAnotherAllArrive) {
  test_support::TempFolder folder;
  std::vector<std::string> first, second;
  std::vector<Decoded> expected;
  for (int i = 0; i < 12; ++i) {
    const std::string path = folder.Path("p" + std::to_string(i) + ".png");
    test_support::WriteBytes(path, Png(300 + i, 200, static_cast<unsigned char>(i * 20)));
    expected.push_back(Load(path));
    (i < 6 ? first : second).push_back(path);
  }
  PrefetchPictures(first);
  PrefetchPictures(second);
  for (int i = 11; i >= 2; --i)
    EXPECT_TRUE(Load(folder.Path("p" + std::to_string(i) + ".png")) == expected[i]) << i;
  ForgetPrefetchedPictures();
}

}  // namespace
