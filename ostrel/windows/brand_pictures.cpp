#include "ostrel/windows/brand_pictures.h"

#include <cctype>

#include "platform/runtime/runtime.h"

namespace ostrel {

int f_Int_BrandLogoIndex(const std::string& brand) {
  for (size_t i = 0; i < kBrandLabels.size(); ++i)
    if (brand == kBrandLabels[i]) return static_cast<int>(i) + 1;
  return 0;
}

ui::Picture f_Pic_ProgramPicture(const std::string& fileName) {
  return ui::Picture::load(rt::joinPath(rt::programFolder(), fileName));
}

void s_LoadBrandLogos(ui::ImageList& list) {
  for (const char* brand : kBrandLabels) {
    std::string file = "logo_";
    for (const char* c = brand; *c; ++c)
      file.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    list.add(f_Pic_ProgramPicture(file + ".png"), brand);
  }
}

ui::Picture f_Pic_BrandLogo(const ui::ImageList& list, const std::string& brand) {
  const int index = f_Int_BrandLogoIndex(brand);
  return index ? list.picture(index) : ui::Picture();
}

}  // namespace ostrel
