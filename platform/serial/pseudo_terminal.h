// A pseudo-terminal that stands in for a serial line: whoever plays the far
// end (the converter simulator, a test) reads and writes its master side; its
// slave side is linked as <ports folder>/COM<n>, where the programs find their
// ports. A slave descriptor stays open, raw at 9600 bit/s, so that the line
// lives on while programs open and close it and no line discipline touches
// the bytes before a program sets the line up itself.
#pragma once

#include <string>

namespace serial {

class PseudoTerminal {
 public:
  // Opens the pseudo-terminal and makes the link (replacing one of that
  // name); throws std::runtime_error or std::filesystem::filesystem_error.
  PseudoTerminal(const std::string& portsFolder, long com);
  // Closes both sides and removes the link if it still leads to this line.
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The master side, non-blocking.
  int master() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }
  const std::string& linkPath() const { return linkPath_; }

  // The far end goes away: the master closes, and the slave side reads as
  // hung up from now on.
  void hangUp();

 private:
  void close();

  int master_ = -1;
  int keepSlave_ = -1;
  std::string slavePath_;
  std::string linkPath_;
};

}  // namespace serial
