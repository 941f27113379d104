#include "ostrel/windows/brand_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ostrel/state/test_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// A program folder holding the checked-in resources.
class BrandPictures : public ::testing::Test {
 protected:
  BrandPictures() {
    for (const auto& entry : fs::directory_iterator(QX_RESOURCES_DIR))
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), fs::path(folder_.path()) / entry.path().filename());
  }

 private:
  testing::TestFolder folder_;
};

TEST_F(BrandPictures, SevenLogosInTheOrderOfTheLabels) {
  ui::ImageList logos;
  s_LoadBrandLogos(logos);
  ASSERT_EQ(logos.count(), 7);
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(f_Int_BrandLogoIndex(kBrandLabels[i - 1]), i);
    EXPECT_FALSE(logos.picture(i).empty());
    for (int j = 1; j < i; ++j) EXPECT_NE(logos.picture(i).image(), logos.picture(j).image());
  }
  EXPECT_EQ(f_Int_BrandLogoIndex("Kestra"), 0);
  EXPECT_EQ(f_Int_BrandLogoIndex(""), 0);
  for (const char* file : {kPictureRedLight, kPictureGreenLight, kPicturePointer})
    EXPECT_FALSE(f_Pic_ProgramPicture(file).empty()) << file;
}

TEST(BrandSkins, RowsInTheirOrderOfTrialMatchedByExactLabel) {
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
    EXPECT_EQ(f_BrandSkin(rows[k].label), &skins[k]);
  }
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
      EXPECT_EQ(&keypad.picture(keys[i - 1]), &keypad.picture(i));
      for (int j = 1; j < i; ++j) EXPECT_NE(image, keypad.picture(j).image());
    }
  }
}

}  // namespace
}  // namespace ostrel
