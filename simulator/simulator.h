// The converter simulator: plays a QX converter (and, later, the external
// data-logger module) on the master side of a pseudo-terminal. It makes the
// link <ports folder>/COM<n> for the programs to find, echoes every byte it
// receives, assembles request frames (resynchronising after garbage) and
// answers them through a table of command handlers over a scenario. Outgoing
// bytes (echo and replies) are paced at the line speed, 10 bit times a byte,
// and replies only come when the program's line speed is the scenario's.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/frames/converter_frame.h"
#include "platform/runtime/runtime.h"
#include "platform/serial/pseudo_terminal.h"

namespace sim {

// The default access code of the working-memory commands.
inline constexpr uint16_t kWorkMemoryCode = 0x3C5A;

// What the simulated converter is.
struct Scenario {
  std::string model = "QX 784";  // six characters
  int fwMajor = 3;
  int fwMinor = 6;
  uint16_t hardwareSets = 0;   // in the identify reply
  uint32_t hardwareSets3 = 0;  // in the reply to command 10, the 32-bit hardware sets
  long baud = 38400;           // the one speed at which it answers
  bool modem = false;          // answers "AT" CR like a modem, with more than the echo
  bool moduleFitted = false;   // an external data-logger module answers at 0xFF, 0xFF
  bool alphanumeric = false;   // a 2 x 16 text display instead of the 128 x 64 graphic one
  bool silent = false;         // answers no request (its line cut), echo aside

  // Configuration memory, read with command 6 and the family's access code
  // (a request with another code gets no reply), or with the memory-command
  // byte and workMemoryCode below. The language is the low two bits of byte
  // 0x40, the serial number bytes 0-1, most significant first.
  rt::Bytes memory = defaultMemory();
  rt::Bytes accessCode;  // empty: the default code of the model's family
  // The access code of the working-memory commands, which carry the
  // memory-command byte in header byte 2: the key code of access level 5 in
  // the model's menu description (MDD) file. A write (command 5) stores its
  // bytes in `memory`, which grows to take them, and answers with them.
  uint16_t workMemoryCode = kWorkMemoryCode;

  // Records the loggers hold (every logger reply carries its count; the
  // records themselves are in loggers.h).
  int internalRecords = 0;
  int ramRecords = 0;
  int eepromRecords = 0;
  int eventRecords = 0;

  // The display's menu: which page shows and the value edited on it.
  int page = 0;
  int setting = 5;

  static rt::Bytes defaultMemory();
  void setLanguage(int language);
  void setSerialNumber(int serial);
  bool earlyFamily() const;
  // The second address byte the model's family answers besides 0xAA: 0xFF
  // for QX 621, ZQ 621, QX 731, ZQ 731, QX 732 and QX 733, 0xAA (nothing
  // more) for the others.
  int familyAddr2() const;
};

// The default memory access codes, the same values as the shipped settings.
extern const rt::Bytes kAccessCodeEarlyQx621;  // 1C 37
extern const rt::Bytes kAccessCodeZq;          // 2B 59
extern const rt::Bytes kAccessCodeMain;        // 4D 61
extern const rt::Bytes kAccessCodeModule;      // 6E 92
rt::Bytes defaultAccessCode(const Scenario& s);

// The display page the converter shows now: 128 character codes. The menu has
// four top pages, which Up and Down cycle; Enter opens the page's sub page and
// Esc goes back; Left and Right change the value a sub page shows (0-99).
// On the graphic display the pages use its layout codes: inverse titles, tall
// characters (top page 1), big characters (top page 2), and as sub pages the
// model's bar-graph page, the big bar, the extended graph and large digits.
// On the alphanumeric display a sub page's value blinks and the bar at cell 26
// shows it (up to 31).
rt::Bytes displayPage(const Scenario& s);
// A keypad code (1 Up, 2 Right, 3 Enter, 4 Down, 5 Left, 6 Esc) acts on the menu.
void pressKey(Scenario& s, int key);

// A request frame as received: [H1][H2][CMD][N][data][CK].
struct Request {
  int h1 = 0, h2 = 0, command = 0;
  rt::Bytes data;
  rt::Bytes frame;  // the whole frame, checksum included
};

// What a handler answers: the reply's data bytes (the simulator frames them as
// [h1][h2][CMD+0x80][N][data][CK]), or a whole raw reply sent as it is.
struct Reply {
  rt::Bytes data;
  bool raw = false;
};
using Handler = std::function<std::optional<Reply>(const Request&, Scenario&)>;

enum class FaultKind {
  NoReply,      // carry the request out and say nothing: its reply lost on the line
  Unheard,      // neither carry the request out nor answer it: the request lost
  BadChecksum,  // reply with a wrong last byte
  ShortReply,   // cut the reply to `keep` bytes
  Delay,        // answer `seconds` late
  NoEcho,       // do not echo the request's bytes
  Surplus,      // send `keep` bytes more after the reply (0: three)
  // Say nothing to the second frame of a split working-memory write (a
  // write whose start address is not 0); `command` is not looked at.
  NoSecondWriteReply,
};
struct Fault {
  FaultKind kind;
  int command = -1;  // -1: any request
  int times = 1;     // how many requests it applies to
  double seconds = 0;
  size_t keep = 0;      // ShortReply: bytes kept (0: half the reply); Surplus: bytes added
  rt::Bytes data = {};  // not empty: only requests with exactly these data bytes
  // Runs with each request the fault takes, once the converter has carried
  // it out (or not, Unheard), under the simulator's lock: the converter logs
  // a record afterwards, say, or goes silent.
  std::function<void(Scenario&)> then = {};
};

struct LoggedRequest {
  double time;
  rt::Bytes frame;
};

// The frame checksum: rotate left by one within 8 bits, then add the byte.
using frames::checksum;
// A whole frame, [h1][h2][command][N][data][CK]: requests and replies alike.
rt::Bytes makeFrame(int h1, int h2, int command, const rt::Bytes& data);

class Simulator {
 public:
  // Opens the pseudo-terminal and links <portsFolder>/COM<com> to it.
  Simulator(Scenario scenario, const std::string& portsFolder, long com);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  void start();
  void stop();

  const std::string& slavePath() const { return line_.slavePath(); }
  const std::string& linkPath() const { return line_.linkPath(); }

  // Scenario and handlers; safe while running.
  void update(const std::function<void(Scenario&)>& change);
  Scenario scenario();
  // Handlers of the converter (addressed 0, 0xAA or its family byte) and of
  // the external data-logger module (addressed 0xFF, 0xFF).
  void setHandler(int command, Handler handler);
  // The converter's handler of a command (empty when none), to wrap.
  Handler handler(int command);
  void setModuleHandler(int command, Handler handler);
  void addFault(const Fault& fault);
  void clearFaults();
  // Refuses the port to programs as another program holding it would.
  void holdPort(bool held);

  // Every request frame seen, in order.
  std::vector<LoggedRequest> requests();
  int count(int command);
  void clearLog();
  // Bytes seen that never formed a frame (echo probes, garbage).
  rt::Bytes strayBytes();

 private:
  void run();
  void receive(const char* data, size_t n, double now);
  void process(double now);
  void answer(const Request& req, double now);
  bool lineSpeedMatches();
  double byteTime() const;

  std::mutex mutex_;
  Scenario scenario_;
  std::map<int, Handler> handlers_;
  std::map<int, Handler> moduleHandlers_;
  std::deque<Fault> faults_;
  std::vector<LoggedRequest> log_;
  rt::Bytes stray_;

  serial::PseudoTerminal line_;
  const int master_;  // the line's master side
  int holder_ = -1;
  std::thread thread_;
  std::atomic<bool> running_{false};

  // Thread-side state.
  rt::Bytes rx_;
  double lastRx_ = 0;
  bool echoOff_ = false;
  // Echo goes out first; a reply waits until its time. A new request drops
  // a reply that has not started yet, as the converter abandons it.
  rt::Bytes echoTx_;
  rt::Bytes replyTx_;
  double replyNotBefore_ = 0;
  bool replyStarted_ = false;
  double lastTx_ = 0;
  bool lineIdle_ = true;  // nothing was left to send at the last turn
};

}  // namespace sim
