// The chip table read into prototypes: resources given, missing and out of range, which
// entries read the upgrade and glow pictures, duplicates, damaged tables; copies.
#include <fstream>

#include "board_fixture.h"
#include "platform/draw.h"
#include "platform/image.h"

namespace board_test {
namespace {

// Each test writes a small chip table as text, has the game's reader load it and checks the
// prototypes that result. Read returns what the reader printed, so a test can check the warnings
// along with the values. The loaded kinds sit in the shared chipPrototypes list, where
// FindChipPrototype gives the prototype itself and NewChipById a copy of it. SetUp must run first,
// since the picture paths in the tables refer to files it makes.
class ChipTable : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The tables name these pictures as gfx/chips/..., without the leading game folder.
    std::filesystem::create_directories("game/gfx/chips");
    auto pixmap = NewInstance<TPixmap>();
    pixmap->width = pixmap->height = 4;
    // Four bytes for each of the 4 x 4 pixels, 64 in all.
    pixmap->rgba.assign(4 * 4 * 4, '\x60');
    for (const char* name : {"a", "b", "c", "g"}) SavePngFile(pixmap, std::string("game/gfx/chips/") + name + ".png", 1);
  }
  // Reads the table text; gives back what the reader printed.
  std::string Read(const std::string& text) {
    {
      // The inner scope closes the stream, so the whole text is on disk before the reader opens
      // it. Binary mode keeps line ends and zero bytes as given.
      std::ofstream out("chips.txt", std::ios::binary);
      out << text;
    }
    testing::internal::CaptureStdout();
    LoadChipPrototypesFrom("chips.txt");
    return testing::internal::GetCapturedStdout();
  }
};

// n only names the block (chip1, chip2); the kind's id comes from the body and may differ or
// repeat.
std::string Entry(int n, const std::string& body) {
  return "\tchip" + std::to_string(n) + " {\n" + body + "\t}\n";
}

// Every row of the first test gets all four pictures, so whether img1, img2 and the glow are read
// depends on the id alone.
const char* kPictures =
    "\t\tgfx = \"gfx/chips/a.png\"\n\t\tgfx1 = \"gfx/chips/b.png\"\n\t\tgfx2 = \"gfx/chips/c.png\"\n"
    "\t\tglow = \"gfx/chips/g.png\"\n";

TEST_F(ChipTable, ResourcesAndPicturesByEntry) {
  struct Row {
    const char* body;
    int id, res, resQ;
    bool upgrades;  // img1, img2 and the glow read
    bool powerUp, special;
    const char* output;  // part of what the reader prints, "" for nothing
  };
  // A resource is held within -1 to 3: 7 becomes 3 and -9 becomes -1, each with a printed line.
  // The ids test the edges: 100 reads no upgrade pictures and 101 does; 101 and 199 are power-ups,
  // 200 is neither power-up nor special, and 201 is special.
  const std::vector<Row> rows = {
      {"\t\tid = 1\n\t\tresQuantity = 2\n", 1, 0, 2, false, false, false, ""},  // no res: wood
      {"\t\tid = 2\n\t\tres = -1\n", 2, -1, 0, false, false, false, ""},
      {"\t\tid = 3\n\t\tres = 3\n", 3, 3, 0, false, false, false, ""},
      {"\t\tid = 4\n\t\tres = 7\n", 4, 3, 0, false, false, false, "chip 4 has resource 7, taken as 3"},
      {"\t\tid = 5\n\t\tres = -9\n", 5, -1, 0, false, false, false, "chip 5 has resource -9, taken as -1"},
      {"\t\tid = 100\n", 100, 0, 0, false, false, false, ""},
      {"\t\tid = 101\n", 101, 0, 0, true, true, false, ""},
      {"\t\tid = 199\n", 199, 0, 0, true, true, false, ""},
      {"\t\tid = 200\n", 200, 0, 0, true, false, false, ""},
      {"\t\tid = 201\n\t\tres = -1\n", 201, -1, 0, true, false, true, ""},
  };
  for (const Row& row : rows) {
    const std::string out =
        Read("chips {\n\ti = 1\n" + Entry(1, std::string(row.body) + kPictures + "\t\trgb = 10, 20, 30\n") + "}\n");
    SCOPED_TRACE(row.body);
    // Stops here on a wrong count, before First is used on what could be an empty list.
    ASSERT_EQ(chipPrototypes->Count(), 1);
    Ref<TChip> chip = chipPrototypes->First();
    EXPECT_EQ(chip->id, row.id);
    EXPECT_EQ(chip->res, row.res);
    EXPECT_EQ(chip->resQ, row.resQ);
    EXPECT_TRUE(chip->img);
    // The pivot is the middle of the 4-pixel-wide picture.
    EXPECT_EQ(GetImagePivotX(chip->img), 2);
    EXPECT_EQ(static_cast<bool>(chip->img1), row.upgrades);
    EXPECT_EQ(static_cast<bool>(chip->img2), row.upgrades);
    EXPECT_EQ(static_cast<bool>(chip->glowImg), row.upgrades);
    EXPECT_EQ(chip->isPowerUp(), row.powerUp ? 1 : 0);
    EXPECT_EQ(chip->isSpecialChip(), row.special ? 1 : 0);
    EXPECT_EQ(chip->rgb->r, 10);
    EXPECT_EQ(chip->rgb->b, 30);
    if (*row.output) {
      EXPECT_NE(out.find(row.output), std::string::npos) << out;
    } else {
      // With no warning expected, other output may still appear, but none that mentions the chip
      // table.
      EXPECT_EQ(out.find("Chip table"), std::string::npos) << out;
    }
  }
}

TEST_F(ChipTable, LookupsFindTheFirstOfTwinsAndNothingForUnknownIds) {
  Read("chips {\n\ti = 3\n" + Entry(1, "\t\tid = 7\n\t\tresQuantity = 1\n") +
       Entry(2, "\t\tid = 7\n\t\tresQuantity = 2\n") + Entry(3, "\t\tid = 8\n") + "}\n");
  // Both twins stay in the list; the lookup picks the earlier one, with quantity 1.
  ASSERT_EQ(chipPrototypes->Count(), 3);
  EXPECT_EQ(FindChipPrototype(7)->resQ, 1);
  EXPECT_EQ(FindChipPrototype(9), nullptr);
  EXPECT_EQ(NewChipById(9), nullptr);
  Ref<TChip> copy = NewChipById(7);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, FindChipPrototype(7));
  EXPECT_EQ(copy->resQ, 1);
}

TEST_F(ChipTable, DamagedTablesReadWhatIsThereWithALine) {
  struct Row {
    const char* what;
    std::string text;
    int kinds;
    const char* output;
  };
  // The count i decides how many entries are looked for: with none or a negative one, a sound
  // chip1 is left unread. A count of 5 with one entry gives one kind and reports 4 missing. The
  // binary text passes its length, 22, because a plain C string would end at its first zero byte,
  // after 8.
  const std::vector<Row> rows = {
      {"missing count", "chips {\n" + Entry(1, "\t\tid = 1\n") + "}\n", 0, ""},
      {"absurd count", "chips {\n\ti = 1e30\n" + Entry(1, "\t\tid = 1\n") + "}\n", 1, "only the first 1000"},
      {"count past the entries", "chips {\n\ti = 5\n" + Entry(1, "\t\tid = 1\n") + "}\n", 1, "4 of its 5 kinds are missing"},
      {"truncated", "chips {\n\ti = 2\n\tchip1 {\n\t\tid = 1\n\t\tres", 0, ""},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR{{}}\xff\xfe", 22), 0, ""},
      {"negative count", "chips {\n\ti = -4\n" + Entry(1, "\t\tid = 1\n") + "}\n", 0, ""},
  };
  for (const Row& row : rows) {
    const std::string out = Read(row.text);
    EXPECT_EQ(chipPrototypes->Count(), row.kinds) << row.what;
    if (*row.output) {
      EXPECT_NE(out.find(row.output), std::string::npos) << row.what << ": " << out;
    }
  }
}

TEST_F(ChipTable, MissingTableGivesNoKinds) {
  Kind(1);
  // The output is captured and dropped; only the empty list matters here.
  testing::internal::CaptureStdout();
  LoadChipPrototypes();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(chipPrototypes->Count(), 0);
  EXPECT_EQ(NewChipById(1), nullptr);
}

TEST_F(ChipTable, CopiesAndChangesShareThePicturesButOwnTheirColour) {
  Read("chips {\n\ti = 2\n" + Entry(1, "\t\tid = 1\n\t\tgfx = \"gfx/chips/a.png\"\n\t\trgb = 1, 2, 3\n") +
       Entry(2, "\t\tid = 102\n\t\tres = -1\n\t\tresQuantity = 4\n" + std::string(kPictures) + "\t\trgb = 200, 90, 40\n") +
       "}\n");
  Ref<TChip> bomb = FindChipPrototype(102);
  Ref<TChip> copy = bomb->Copy();
  EXPECT_EQ(copy->img, bomb->img);
  EXPECT_EQ(copy->img2, bomb->img2);
  EXPECT_EQ(copy->glowImg, bomb->glowImg);
  // Compares the colour objects, not their values: the copy has its own with the same numbers.
  EXPECT_NE(copy->rgb, bomb->rgb);
  EXPECT_EQ(copy->rgb->g, 90);
  EXPECT_EQ(copy->state, CHIP_IDLE);
  EXPECT_EQ(copy->scale, 1);
  EXPECT_EQ(copy->iAmFlyingToPowerUp, -1);

  Ref<TChip> changed = NewChipById(1);
  // Set to a half-way value so that the reset to 0 by ChangeMe shows.
  changed->changeA = 0.5f;
  changed->ChangeMe(bomb);
  EXPECT_EQ(changed->id, 102);
  EXPECT_EQ(changed->res, -1);
  EXPECT_EQ(changed->resQ, 4);
  EXPECT_EQ(changed->img1, bomb->img1);
  EXPECT_EQ(changed->glowImg, bomb->glowImg);
  EXPECT_NE(changed->rgb, bomb->rgb);
  EXPECT_EQ(changed->changeA, 0);
  // Writing through the changed chip's colour must leave the prototype's red at 200; a shared
  // colour would repaint every later copy.
  changed->rgb->r = 0;
  EXPECT_EQ(bomb->rgb->r, 200);
}

}  // namespace
}  // namespace board_test
