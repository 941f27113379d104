// The pictures the windows take from the program folder: the brand logos and
// the converter windows' brand skins, the connection lights of the status bars
// and the start-up window's pointer.
#pragma once

#include <array>
#include <string>

#include "platform/ui/ui.h"

namespace ostrel {

// The brand labels the windows know, in the order of their logos (1 to 7).
inline constexpr std::array<const char*, 7> kBrandLabels = {
    "KESTRA", "MARDELL", "RW", "TOLVAR", "GRANSTEAD", "MORVANTE", "NEXILUS"};

// Picture files beside the program.
inline constexpr const char* kPictureRedLight = "light_red.png";
inline constexpr const char* kPictureGreenLight = "light_green.png";
inline constexpr const char* kPicturePointer = "pointer_exit.png";
// The point of the pointer picture that points (its fingertip).
inline constexpr int kPointerHotX = 10;
inline constexpr int kPointerHotY = 1;

// 1 to 7 for a label of kBrandLabels (exact text), 0 for any other.
int f_Int_BrandLogoIndex(const std::string& brand);

// A picture file of the program folder. Raises 53 "File not found" or 481
// "Invalid picture".
ui::Picture f_Pic_ProgramPicture(const std::string& fileName);

// Adds the seven logos to the list, in the order of kBrandLabels.
void s_LoadBrandLogos(ui::ImageList& list);

// The brand's logo out of a list that s_LoadBrandLogos filled; an empty
// picture for any other label.
ui::Picture f_Pic_BrandLogo(const ui::ImageList& list, const std::string& brand);

// ---- The converter windows' brand skins --------------------------------------

// The two keypad picture lists of the converter windows.
enum class KeypadList { Yellow74x53, Grey68x48 };  // ImageList2, ImageList3

// One row of the converter windows' brand table.
struct BrandSkin {
  const char* label;  // exact text
  ui::Colour colour;  // 0x00BBGGRR
  int logo;           // 1-7: picture of the small-logo list
  KeypadList keypad;
};

// The rows in their order of trial (KESTRA, MARDELL, RW, TOLVAR, GRANSTEAD,
// MORVANTE, NEXILUS).
const std::array<BrandSkin, 7>& brandSkins();

// The row whose label equals `brand` exactly; nullptr for none.
const BrandSkin* f_BrandSkin(const std::string& brand);

// Adds the seven small logos to the list, picture k for row k.
void s_LoadWindowLogos(ui::ImageList& list);

// Adds the six keypad pictures of a list, in the order Up, Right, Enter, Down,
// Left, Esc.
void s_LoadKeypadPictures(ui::ImageList& list, KeypadList which);

// What a converter window's brand skin paints, and the picture lists of its
// design (filled by s_ApplyBrandSkin when empty).
struct BrandSkinControls {
  ui::Form& window;
  ui::Label& path;
  ui::Label& numRecord;
  std::array<ui::CommandButton*, 6> keypad;  // Up, Right, Enter, Down, Left, Esc
  ui::Image& logo;
  ui::ImageList& logos;         // the small logos, picture k for row k
  ui::ImageList& yellowKeypad;  // 74 x 53
  ui::ImageList& greyKeypad;    // 68 x 48
};

// The keypad buttons lose their captions; then the row of the brand (exact
// text) colours the window, the two labels and the keypad, and puts its logo
// and keypad pictures in place. Any other label leaves the design as it is.
void s_ApplyBrandSkin(const BrandSkinControls& controls, const std::string& brand);

}  // namespace ostrel
