/*
 * Builds Form4's fixed layout in the constructor and wires its events, then fills the logo,
 * caption and both labels from program state when the form loads. OK, or Esc seen through key
 * preview, unloads it.
 */
#include "ostrel/windows/help_window.h"

#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/brand_pictures.h"

namespace ostrel {

Form4::Form4()
    : ui::Form("Form4"),
      Image1(*this, "Image1"),
      Label1(*this, "Label1"),
      Line1(*this, "Line1"),
      Label2(*this, "Label2"),
      Command1(*this, "Command1", "OK") {
  setBorderStyle(ui::BorderStyle::FixedSingle);
  setWidth(ui::twips(600));
  setHeight(ui::twips(500));
  setBackColor(ui::kWhite);
  Image1.move(ui::twips(16), ui::twips(14), ui::twips(200), ui::twips(60));
  Label1.move(ui::twips(16), ui::twips(88), ui::twips(560), ui::twips(20));
  Label1.setFont("DejaVu Sans", 10, true);
  Label1.setTransparent(true);
  Label1.setForeColor(ui::rgb(22, 84, 160));
  Line1.setPoints(ui::twips(16), ui::twips(112), ui::twips(576), ui::twips(112));
  Line1.setBorderColor(ui::rgb(160, 160, 160));
  Label2.move(ui::twips(16), ui::twips(122), ui::twips(560), ui::twips(300));
  Label2.setWordWrap(true);
  Label2.setTransparent(true);
  Command1.move(ui::twips(496), ui::twips(434), ui::twips(80), ui::twips(26));

  onLoad = [this] { Form_Load(); };
  Command1.onClick = [this] { unload(); };
  onKeyPress = [this](int keyAscii) {
    // 27 is the ASCII Escape code; the key preview set in Form_Load lets the form get it even
    // while the button has focus.
    if (keyAscii == 27) unload();
  };
}

void Form4::Form_Load() {
  // The logos are loaded only while the image list is still empty, so a later load of the form
  // reuses them.
  if (ImageList1.count() == 0) s_LoadBrandLogos(ImageList1);
  Image1.setPicture(f_Pic_BrandLogo(ImageList1, g_strBrand));
  setCaption("Ostrel Interface - " + g_strProgramVersion);
  setKeyPreview(true);
  Label1.setCaption(g_strLabels[60]);
  Label2.setCaption(g_strLabels[81]);
}

}  // namespace ostrel
