/*
 * Loads brand logos and keypad pictures from files beside the program into image lists, and looks
 * brand labels up in a fixed seven-row skin table. File names are a prefix plus the label or key
 * in lower case plus ".png", and each picture is keyed by its label or key. A row's logo number is
 * its 1-based position, which matches the order the logo lists are filled in kBrandLabels order.
 * s_ApplyBrandSkin fills its three lists once, while the logo list is still empty, then paints the
 * matching row's colour and pictures.
 */
#include "ostrel/windows/brand_pictures.h"

#include <cctype>

#include "platform/runtime/runtime.h"

namespace ostrel {
namespace {

// Casts to unsigned char before std::tolower, which is undefined for negative values other than
// EOF; "GRANSTEAD" becomes "granstead".
std::string lowerCase(const char* text) {
  std::string lower;
  for (const char* c = text; *c; ++c)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
  return lower;
}

// Adds one picture per brand label, file `prefix` + label in lower case + ".png",
// keyed by the label.
void addBrandPictures(ui::ImageList& list, const std::string& prefix) {
  // With prefix "logo_", "KESTRA" loads "logo_kestra.png" keyed "KESTRA", and the k-th label
  // becomes picture k.
  for (const char* brand : kBrandLabels)
    list.add(f_Pic_ProgramPicture(prefix + lowerCase(brand) + ".png"), brand);
}

}  // namespace

int f_Int_BrandLogoIndex(const std::string& brand) {
  const BrandSkin* skin = f_BrandSkin(brand);
  // 0 means no match, since logos are numbered from 1.
  return skin ? skin->logo : 0;
}

ui::Picture f_Pic_ProgramPicture(const std::string& fileName) {
  return ui::Picture::load(rt::joinPath(rt::programFolder(), fileName));
}

void s_LoadBrandLogos(ui::ImageList& list) {
  addBrandPictures(list, "logo_");
}

ui::Picture f_Pic_BrandLogo(const ui::ImageList& list, const std::string& brand) {
  const int index = f_Int_BrandLogoIndex(brand);
  // Index 0 gives an empty picture without asking the list for picture 0.
  return index ? list.picture(index) : ui::Picture();
}

const std::array<BrandSkin, 7>& brandSkins() {
  constexpr ui::Colour yellow = ui::rgb(255, 255, 0);
  constexpr ui::Colour blue = ui::rgb(71, 104, 173);
  constexpr ui::Colour grey = ui::rgb(192, 192, 192);
  constexpr KeypadList big = KeypadList::Yellow74x53;
  // Built once on the first call; every row uses the yellow keypad list except MARDELL's.
  static const std::array<BrandSkin, 7> skins = {{
      {kBrandLabels[0], yellow, 1, big},
      {kBrandLabels[1], blue, 2, KeypadList::Grey68x48},
      {kBrandLabels[2], yellow, 3, big},
      {kBrandLabels[3], yellow, 4, big},
      {kBrandLabels[4], yellow, 5, big},
      {kBrandLabels[5], grey, 6, big},
      {kBrandLabels[6], blue, 7, big},
  }};
  return skins;
}

const BrandSkin* f_BrandSkin(const std::string& brand) {
  // Compares the whole text with case, so "kestra" and "KESTRA " return nullptr.
  for (const BrandSkin& skin : brandSkins())
    if (brand == skin.label) return &skin;
  return nullptr;
}

void s_LoadWindowLogos(ui::ImageList& list) {
  addBrandPictures(list, "logo_small_");
}

void s_LoadKeypadPictures(ui::ImageList& list, KeypadList which) {
  static constexpr const char* kKeys[] = {"UP", "RIGHT", "ENTER", "DOWN", "LEFT", "ESC"};
  // Any value other than Yellow74x53 picks the grey files.
  const std::string prefix = which == KeypadList::Yellow74x53 ? "keypad_yellow_" : "keypad_grey_";
  for (const char* key : kKeys)
    list.add(f_Pic_ProgramPicture(prefix + lowerCase(key) + ".png"), key);
}

void s_ApplyBrandSkin(const BrandSkinControls& c, const std::string& brand) {
  // Captions are cleared even when the brand is unknown.
  for (ui::CommandButton* b : c.keypad) b->setCaption("");
  // An empty logo list stands for all three lists being unfilled, so later calls add no
  // duplicates.
  if (c.logos.count() == 0) {
    s_LoadWindowLogos(c.logos);
    s_LoadKeypadPictures(c.yellowKeypad, KeypadList::Yellow74x53);
    s_LoadKeypadPictures(c.greyKeypad, KeypadList::Grey68x48);
  }
  const BrandSkin* skin = f_BrandSkin(brand);
  if (!skin) return;
  c.window.setBackColor(skin->colour);
  c.path.setBackColor(skin->colour);
  c.numRecord.setBackColor(skin->colour);
  for (ui::CommandButton* b : c.keypad) b->setBackColor(skin->colour);
  c.logo.setPicture(c.logos.picture(skin->logo));
  const ui::ImageList& pictures =
      skin->keypad == KeypadList::Yellow74x53 ? c.yellowKeypad : c.greyKeypad;
  // Keypad slot i takes picture i + 1 because lists count from 1 and both follow the order Up,
  // Right, Enter, Down, Left, Esc.
  for (int i = 0; i < 6; ++i) c.keypad[i]->setPicture(pictures.picture(i + 1));
}

}  // namespace ostrel
