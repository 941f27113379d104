// The pictures the windows take from the program folder: the brand logos,
// the connection lights of the status bars and the start-up window's pointer.
#pragma once

#include <array>
#include <string>

#include "platform/ui/picture.h"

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

}  // namespace ostrel
