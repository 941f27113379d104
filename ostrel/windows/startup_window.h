// Ostrel's start-up window Form1: the program's first window. It shows the
// brand logo and the program version, loads the English texts and the link
// settings, and waits with an hourglass until a converter answers: first on
// the saved port at the saved speed, then by full searches over the ports and
// speeds (the port and speed found are written back to the settings). It
// identifies the converter, sets the link parameters that follow from its
// firmware and model, closes its port, hides itself and hands the program
// over to the converter window of the model's display kind. That window
// reopens the port and unloads this one; unloading it while hidden does not
// end the program, closing it while visible does.
//
// A converter of a model that no window shows keeps the window open: it says
// so in the window and waits for the user to close it. A port that is there
// but closed to the user (no permission to open it) is named in the window,
// once, with what to do about it, while the search goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ostrel/state/model_rules.h"
#include "platform/serial/serial_control.h"
#include "platform/ui/ui.h"

namespace ostrel {

struct SearchFindings;

// The converter windows that the start-up window hands over to, one for each
// display kind; a kind without one counts as a model without a window.
struct ConverterWindows {
  ui::Form* graphic = nullptr;
  ui::Form* alphanumeric = nullptr;
};

class Form1 : public ui::Form {
 public:
  explicit Form1(ConverterWindows windows);
  ~Form1() override;

  // The start-up window that exists (the program has one), for the converter
  // windows that unload it after the hand-over; nullptr when there is none.
  static Form1* current();

  ui::PictureBox PictureLogo;
  ui::ImageList ImageList1;  // the brand logos
  ui::Label lblOstrelSoftVersion;
  ui::Label lblMsg;
  // The ports the search could not open for lack of permission, and what to do.
  ui::Label lblPortsRefused;
  ui::Animation AnimationHourGlass;
  ui::CommandButton cmdExit;
  ui::Animation AnimationExit;  // lies on cmdExit, which frames it
  serial::SerialControl MSComm1;
  // The last result of opening or closing the window's port.
  bool connected = false;

  // The rest between two full searches: enough to keep a PC without any
  // serial port from spinning, short against a search over real ports.
  static constexpr double kSearchRest = 0.2;

 private:
  void Form_Load();
  void Form_Unload();
  void s_StartSequence();
  void s_SearchUntilConnected();
  void s_ShowNoWindowForModel();
  void s_TellRefusedPorts(const SearchFindings& findings);

  ConverterWindows windows_;
  std::vector<std::string> refusedPortsTold_;  // "COM3 (/dev/ttyUSB0)", in the order met
};

}  // namespace ostrel
