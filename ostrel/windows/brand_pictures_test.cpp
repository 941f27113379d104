/*
 * Tests that the brand logos and keypad pictures load with the expected count, order, keys, sizes
 * and distinct contents. They also check the connection lights pixel by pixel and their PNG
 * headers, and the brand table's rows and exact-label lookup. The BrandPictures fixture copies the
 * resource files into its test folder so that loading from the program folder finds them. The
 * BrandSkins test reads no files and so needs no fixture.
 */
#include "ostrel/windows/brand_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "ostrel/state/test_folder.h"
#include "platform/testing/files.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// A program folder holding the checked-in resources.
class BrandPictures : public ::testing::Test {
 protected:
  BrandPictures() {
    // Only regular files are copied, so subfolders of the resources are skipped.
    for (const auto& entry : fs::directory_iterator(QX_RESOURCES_DIR))
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), fs::path(folder_.path()) / entry.path().filename());
  }

 private:
  // The folder lasts as long as the fixture, for one test.
  testing::TestFolder folder_;
};

TEST_F(BrandPictures, SevenLogosInTheOrderOfTheLabels) {
  ui::ImageList logos;
  s_LoadBrandLogos(logos);
  ASSERT_EQ(logos.count(), 7);
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(f_Int_BrandLogoIndex(kBrandLabels[i - 1]), i);
    EXPECT_FALSE(logos.picture(i).empty());
    // Comparing each logo with every earlier one catches two labels that load the same picture.
    for (int j = 1; j < i; ++j) EXPECT_NE(logos.picture(i).image(), logos.picture(j).image());
  }
  // A case mismatch or an empty label gives 0, not a logo.
  EXPECT_EQ(f_Int_BrandLogoIndex("Kestra"), 0);
  EXPECT_EQ(f_Int_BrandLogoIndex(""), 0);
  for (const char* file : {kPictureRedLight, kPictureGreenLight, kPicturePointer})
    EXPECT_FALSE(f_Pic_ProgramPicture(file).empty()) << file;
}

// The status bars' lights, pixel by pixel: a red or green disc in a black
// outline one pixel wide, light grey outside it, in 24-bit colour.
TEST_F(BrandPictures, ConnectionLightsAreDiscsOnGrey) {
  // Per row, the first and the last black column (from 1); in the first and
  // the last row every pixel between them is black too.
  constexpr std::pair<int, int> outline[13] = {{5, 9},  {4, 10}, {3, 11}, {2, 12}, {1, 13},
                                               {1, 13}, {1, 13}, {1, 13}, {1, 13}, {2, 12},
                                               {3, 11}, {4, 10}, {5, 9}};
  const struct {
    const char* file;
    QColor fill;
  } lights[] = {{kPictureRedLight, QColor(255, 0, 0)}, {kPictureGreenLight, QColor(0, 255, 0)}};
  for (const auto& light : lights) {
    SCOPED_TRACE(light.file);
    const QImage image = f_Pic_ProgramPicture(light.file).image();
    ASSERT_EQ(image.size(), QSize(13, 13));
    EXPECT_FALSE(image.hasAlphaChannel());
    for (int row = 1; row <= 13; ++row)
      for (int column = 1; column <= 13; ++column) {
        // Row 1 has outline {5, 9}, so columns 5 to 9 are black and the rest grey. Row 2 has {4,
        // 10}, so columns 4 and 10 are black, 5 to 9 are the fill, and 1 to 3 and 11 to 13 are
        // grey.
        const auto [left, right] = outline[row - 1];
        const bool edge = column == left || column == right ||
                          ((row == 1 || row == 13) && column > left && column < right);
        const QColor want = edge                              ? QColor(0, 0, 0)
                            : column > left && column < right ? light.fill
                                                              : QColor(192, 192, 192);
        // pixelColor counts from 0, while rows and columns here count from 1.
        EXPECT_EQ(image.pixelColor(column - 1, row - 1), want)
            << "row " << row << " column " << column;
      }
    // The file's header: 8 bits per channel, colour without alpha.
    const std::string png = qxtest::readFile(std::string(QX_RESOURCES_DIR) + "/" + light.file);
    // At least 27 bytes, so bytes 24 and 25 exist.
    ASSERT_GT(png.size(), 26u);
    // A PNG starts with an 8-byte signature and a 4-byte chunk length, so the first chunk type
    // sits at offset 12. IHDR's width and height fill bytes 16 to 23, putting bit depth at 24 and
    // colour type at 25, where type 2 is truecolour without alpha.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(static_cast<int>(png[24]), 8);
    EXPECT_EQ(static_cast<int>(png[25]), 2);
  }
}

TEST(BrandSkins, RowsInTheirOrderOfTrialMatchedByExactLabel) {
  // Written as 0x00BBGGRR, so the table's rgb(71, 104, 173) is 0xAD6847.
  constexpr ui::Colour yellow = 0x00FFFF, blue = 0xAD6847, grey = 0xC0C0C0;
  const struct {
    const char* label;
    ui::Colour colour;
    KeypadList keypad;
  } rows[] = {
      {"KESTRA", yellow, KeypadList::Yellow74x53},    {"MARDELL", blue, KeypadList::Grey68x48},
      {"RW", yellow, KeypadList::Yellow74x53},        {"TOLVAR", yellow, KeypadList::Yellow74x53},
      {"GRANSTEAD", yellow, KeypadList::Yellow74x53}, {"MORVANTE", grey, KeypadList::Yellow74x53},
      {"NEXILUS", blue, KeypadList::Yellow74x53}};
  const auto& skins = brandSkins();
  for (size_t k = 0; k < skins.size(); ++k) {
    SCOPED_TRACE(rows[k].label);
    EXPECT_STREQ(skins[k].label, rows[k].label);
    EXPECT_EQ(skins[k].colour, rows[k].colour);
    EXPECT_EQ(skins[k].logo, static_cast<int>(k) + 1);
    EXPECT_EQ(skins[k].keypad, rows[k].keypad);
    // Pointer equality shows the lookup returns the table's own row.
    EXPECT_EQ(f_BrandSkin(rows[k].label), &skins[k]);
  }
  // Lower case, empty, a trailing space and a longer label all miss.
  for (const char* other : {"kestra", "", "KESTRA ", "RWX"}) EXPECT_EQ(f_BrandSkin(other), nullptr);
}

TEST_F(BrandPictures, WindowLogosAndKeypadListsHaveTheirSizes) {
  ui::ImageList logos;
  s_LoadWindowLogos(logos);
  const QSize logoSizes[] = {{71, 21},  {80, 24}, {71, 21}, {45, 39},
                             {154, 21}, {84, 41}, {184, 20}};
  ASSERT_EQ(logos.count(), 7);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(logos.picture(k).image().size(), logoSizes[k - 1]) << k;
    // The picture found by the row's label is the same object as picture k, so keys follow the
    // table's order.
    EXPECT_EQ(&logos.picture(brandSkins()[k - 1].label), &logos.picture(k));
  }
  // The only two of the same size.
  EXPECT_NE(logos.picture(1).image(), logos.picture(3).image());

  const struct {
    KeypadList which;
    QSize size;
  } lists[] = {{KeypadList::Yellow74x53, {74, 53}}, {KeypadList::Grey68x48, {68, 48}}};
  const char* keys[] = {"UP", "RIGHT", "ENTER", "DOWN", "LEFT", "ESC"};
  for (const auto& l : lists) {
    ui::ImageList keypad;
    s_LoadKeypadPictures(keypad, l.which);
    ASSERT_EQ(keypad.count(), 6);
    for (int i = 1; i <= 6; ++i) {
      SCOPED_TRACE(keys[i - 1]);
      const QImage& image = keypad.picture(i).image();
      EXPECT_EQ(image.size(), l.size);
      EXPECT_FALSE(image.hasAlphaChannel());
      // Each key finds the same picture as its position in the Up, Right, Enter, Down, Left, Esc
      // order.
      EXPECT_EQ(&keypad.picture(keys[i - 1]), &keypad.picture(i));
      for (int j = 1; j < i; ++j) EXPECT_NE(image, keypad.picture(j).image());
    }
  }
}

}  // namespace
}  // namespace ostrel
