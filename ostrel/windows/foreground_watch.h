// The converter windows' foreground watch: a window minimizes itself when
// another program comes to the front, and its polling loop then releases the
// serial port until the user restores it. The watch compares the desktop's
// foreground at each tick of the window's timer with the one it saw when it
// last minimized the window, so a window restored while that program stays
// in front is not minimized again until the foreground changes. While any window of the program is
// in front, or one of its boxes, file dialogs or the help window is open, it does nothing: the
// program must not minimize itself under its own message.
#pragma once

#include "platform/ui/ui.h"

namespace ostrel {

class ForegroundWatch {
 public:
  // One tick: true when the window is to be minimized now. Another program
  // counts as in front once two ticks in a row found it there: while the
  // focus passes from one window of the program to another (a box closes,
  // the help window goes) the program may for a moment have none active.
  bool anotherProgramCameToFront() {
    const ui::Foreground now = ui::foreground();
    const bool settled = !now.own && !ownAtLastTick_;
    ownAtLastTick_ = now.own;
    if (!settled || now == last_) return false;
    last_ = now;
    return true;
  }

 private:
  ui::Foreground last_;  // nothing seen before the first tick
  bool ownAtLastTick_ = true;
};

}  // namespace ostrel
