// Ostrel's help window Form4: the brand logo, a heading and the program's
// help text in the language the text tables hold, closed with OK or Esc. The
// converter windows show it modal from their polling loops, so the converter
// is not polled while it is open.
#pragma once

#include "platform/ui/ui.h"

namespace ostrel {

class Form4 : public ui::Form {
 public:
  Form4();

  ui::Image Image1;
  ui::ImageList ImageList1;  // the brand logos
  ui::Label Label1;          // the heading
  ui::Line Line1;
  ui::Label Label2;  // the help text
  ui::CommandButton Command1;

 private:
  void Form_Load();
};

}  // namespace ostrel
