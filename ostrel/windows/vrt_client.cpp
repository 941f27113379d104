// The alphanumeric-display window's VRT client: the text commands that
// converters above firmware 3.6 answer, one request at a time.
//
// A request waits until no other is pending, names itself in
// v_Str_VRTPending, goes out through the transport (which arms the receive
// event) and waits, serving events, until the receive event has handled its
// reply. Every wait is bounded: a converter that sends nothing for
// kVrtSilenceBound seconds has its request closed as if the reply had been
// empty, the receive event disarmed; an empty event count is no count of 0,
// and ends the event download with the communication box. The event download
// asks its records one after the other from its own procedure, so the nesting
// does not grow with the number of events; the erase goes out only when every
// record reached the EV file, the file is on the disk and, asked again right
// before it (after the box that tells of the file), the first event is the
// one written, byte for byte, and the count the one read. The EV
// and CF files take one line per reply, opened for appending and closed again
// for each line; the EV file is synced once, before the erase.
#include <QEventLoop>
#include <charconv>
#include <cmath>

#include "ostrel/link/vrt_transport.h"
#include "ostrel/loggers/append_file.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/logger_files.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

// The requests whose replies the receive event handles.
constexpr const char* kVrtGetConvModel = "GetConvModel";
constexpr const char* kVrtGetDateTime = "GetDateTime";
constexpr const char* kVrtReadNumEvents = "ReadNumEvents";
constexpr const char* kVrtReadRecordEvent = "ReadRecordEvent";
constexpr const char* kVrtCheckRecordEvent = "CheckRecordEvent";
constexpr const char* kVrtDeleteEvents = "DeleteEvents";
constexpr const char* kVrtSaveConfigFile = "SaveConfigFile";

constexpr const char* kAccessError = "5:ACCESS ERR";
constexpr const char* kListingEnd = "0:OK";

// A reply as its special meanings are compared: trimmed, upper case.
std::string replyKey(const std::string& reply) {
  std::string key = rt::trim(reply);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

void vrtBox(const std::string& text, dlg::Icon icon) {
  dlg::msgBox(text, dlg::Buttons::OK, icon, vrtBoxTitle());
}

// The number a reply starts with, as a text-to-number conversion reads it:
// blanks skipped, an optional sign, digits and a fraction; 0 when the reply
// starts with no number.
double leadingNumber(const std::string& reply) {
  std::string number;
  for (char c : reply) {
    if (c == ' ' || c == '\t') continue;
    const bool sign = (c == '-' || c == '+') && number.empty();
    const bool digit = c >= '0' && c <= '9';
    const bool point = c == '.' && number.find('.') == std::string::npos;
    if (!sign && !digit && !point) break;
    number.push_back(c);
  }
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

// The window's own pointer while a request of the user's runs.
class BusyPointer {
 public:
  explicit BusyPointer(ui::Form& window) : window_(window) {
    window_.setMousePointer(ui::Pointer::Custom);
  }
  ~BusyPointer() { window_.setMousePointer(ui::Pointer::Default); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  ui::Form& window_;
};

}  // namespace

// ---- requests ------------------------------------------------------------------------

void Form3::sVRTreadModel() {
  trapped(*this, "Sub sVRTreadModel", [&] { s_VrtRequest("MODSV?", kVrtGetConvModel); });
}

void Form3::sVRTreadDateTime() {
  trapped(*this, "Sub sVRTreadDateTime", [&] { s_VrtRequest("DTIME?", kVrtGetDateTime); });
}

// The event memory into the EV file: the count, each record in turn, then
// the erase - only when every record was written.
void Form3::sVRTreadNumEvents() {
  trapped(*this, "Sub sVRTreadNumEvents", [&] {
    const int failureBoxes = vrtFailureBoxes_;
    if (!f_Bol_VrtFile("EV", v_Str_VRTEventsFileName)) return;
    BusyPointer busy(*this);
    s_VrtRequest("DLERD?", kVrtReadNumEvents);
    // A count that did not come is no count of 0: the download ends with
    // the communication box, once (a silent converter has had it already
    // for its clock).
    if (vrtCountMissing_) {
      if (vrtFailureBoxes_ == failureBoxes) s_VrtFailureBox();
      return;
    }
    if (v_Int_VRTNumEvents <= 0) {
      if (!vrtCountRefused_) vrtBox("Events memory empty.", dlg::Icon::Information);
      v_Int_VRTNumEvents = 0;
      return;
    }
    const int16_t events = v_Int_VRTNumEvents;
    bool complete = true;
    for (int record = 1; record <= events; ++record) {
      v_Int_VRTCurEvent = static_cast<int16_t>(record);
      sVRTSaveFileEvents(v_Int_VRTCurEvent);
      complete = complete && vrtLineWritten_;
    }
    const std::string file = v_Str_PathFileEventLogger + v_Str_VRTEventsFileName;
    v_Int_VRTNumEvents = v_Int_VRTCurEvent = 0;
    if (!complete) {
      vrtBox("File:  " + file + "  generated without every event: the events memory is kept.",
             dlg::Icon::Exclamation);
      return;
    }
    s_SyncFile(fileSystemPath(v_Str_PathFileEventLogger, v_Str_VRTEventsFileName));
    const std::string firstWritten = vrtFirstEventWritten_;
    vrtBox("File:  " + file + "  generated with success !", dlg::Icon::Information);
    // The erase erases every event the memory holds when it goes out, and the
    // box stands for as long as the user leaves it: right before the erase,
    // with nothing between, the first event is read again and then the count
    // asked again, last, so that an event logged while the first was read
    // shows in it. A memory that holds other events than the file (logged
    // meanwhile, the oldest dropped by a full memory, while the events were
    // read or since) is kept.
    vrtEventAgain_.clear();
    s_VrtRequest("DLERD=1", kVrtCheckRecordEvent);
    s_VrtRequest("DLERD?", kVrtReadNumEvents);
    const bool counted = !vrtCountMissing_ && !vrtCountRefused_;
    const int16_t now = v_Int_VRTNumEvents;
    v_Int_VRTNumEvents = 0;
    if (!counted || now != events) {
      vrtBox("File:  " + file + "  generated, but the events memory " +
                 (counted ? "holds " + std::to_string(now) + " events now, not " +
                                std::to_string(events)
                          : std::string("could not be counted again")) +
                 ": it is kept.",
             dlg::Icon::Exclamation);
      return;
    }
    if (vrtEventAgain_ != firstWritten) {
      const bool refused = replyKey(vrtEventAgain_) == kAccessError;
      vrtBox("File:  " + file + "  generated, but event 1 of the events memory " +
                 (vrtEventAgain_.empty() ? std::string("could not be read again")
                  : refused ? "could not be read again (" + rt::trim(vrtEventAgain_) + ")"
                            : std::string("is not the one written")) +
                 ": it is kept.",
             dlg::Icon::Exclamation);
      return;
    }
    sDeleteEvents();
  });
}

void Form3::sVRTSaveFileEvents(int16_t record) {
  trapped(*this, "Sub sVRTSaveFileEvents", [&] {
    BusyPointer busy(*this);
    vrtLineWritten_ = false;
    s_VrtRequest("DLERD=" + std::to_string(record), kVrtReadRecordEvent);
  });
}

void Form3::sDeleteEvents() {
  trapped(*this, "Sub sDeleteEvents", [&] {
    BusyPointer busy(*this);
    s_VrtRequest("DLERE=1", kVrtDeleteEvents);
  });
}

// The configuration listing into the CF file, one line per reply until
// "0:OK" or a refusal.
void Form3::sVRTSaveFileConfig() {
  trapped(*this, "Sub sVRTSaveFileConfig", [&] {
    if (!f_Bol_VrtFile("CF", v_Str_VRTConfigFileName)) return;
    BusyPointer busy(*this);
    s_VrtRequest("CFLST?", kVrtSaveConfigFile);
  });
}

// The menu only asks: the loop carries the listing out between its display
// polls, so that one exchange at a time is on the line.
void Form3::mnuVRTsaveFileConfig_Click() {
  v_Bol_VRTSaveConfigRequest = true;
}

// An EV or CF file: named after the serial number and the converter's clock,
// read afresh, in the event logger's folder, which is asked when none is
// stored. False when the user gave up.
bool Form3::f_Bol_VrtFile(const char* prefix, std::string& fileName) {
  sVRTreadDateTime();
  fileName = prefix + g_strSerialNumber + "_" + v_Str_VRTDateTime + ".CSV";
  const std::string settings = f_Str_SettingsFilePath();
  std::string folder = f_Str_ReadDataFromFile(settings, kEventLoggerKeys.folder);
  if (folder == kNullPath) {
    folder = f_Str_SetPath("Save", f_Str_FolderQuestion(fileName, nullptr), fileName,
                           "Set Path File " + fileName, ".txt", "Event Logger File QX 784|*.txt",
                           settings, kEventLoggerKeys.folder);
    if (rt::trim(folder).empty()) return false;
  }
  v_Str_PathFileEventLogger = folder;
  return true;
}

// One request: when the client is idle, the command goes out and the wait
// lasts until the receive event has handled the reply. A converter that
// sends nothing within the silence bound gets its request closed as if the
// reply had been empty; a listing that stops before its end is closed with
// a box.
void Form3::s_VrtRequest(const std::string& command, const char* pending) {
  v_Str_VRTCommand = command + "\r";
  // A request pending before this one ends first (its own wait is bounded).
  while (!s_WaitVrtIdle(kVrtSilenceBound)) {
  }
  v_Str_VRTPending = pending;
  sSendVRTCommand(name(), MSComm1, g_intFrameAddr1, g_intFrameAddr2, v_Str_VRTCommand);
  if (s_WaitVrtIdle(kVrtSilenceBound)) return;
  MSComm1.setRThreshold(0);
  if (v_Str_VRTPending == kVrtSaveConfigFile) {
    v_Str_VRTPending.clear();
    vrtBox("File:  " + v_Str_PathFileEventLogger + v_Str_VRTConfigFileName +
               "  not complete: the converter stopped sending the listing.",
           dlg::Icon::Exclamation);
    return;
  }
  v_Str_VRTReply.clear();
  s_HandleVrtReply();
}

// Serves events, asleep in the event queue, until no request is pending;
// false when no reply was handled for `silenceBound` seconds meanwhile.
bool Form3::s_WaitVrtIdle(double silenceBound) {
  rt::doEvents();
  int replies = vrtReplies_;
  double deadline = rt::now() + silenceBound;
  while (!rt::trim(v_Str_VRTPending).empty()) {
    if (vrtReplies_ != replies) {  // a reply came: the converter talks
      replies = vrtReplies_;
      deadline = rt::now() + silenceBound;
    }
    const double left = deadline - rt::now();
    if (left <= 0) return false;
    rt::waitForEvents(left, [this](QEventLoop& loop) { vrtWait_ = &loop; });
    vrtWait_ = nullptr;
  }
  return true;
}

// ---- replies -------------------------------------------------------------------------

void Form3::MSComm1_OnComm(int event) {
  if (event != serial::kComEvReceive) return;
  trapped(*this, "Sub MSComm1_OnComm", [&] {
    v_Str_VRTReply = fStrInputFromSerialVRT(name(), MSComm1, kVrtReplyTimeout);
    s_HandleVrtReply();
  });
}

// The reply to the request pending. Each request is over once its reply is
// handled and the receive event disarmed, except the listing, which stays
// pending and armed for its next line until its end.
void Form3::s_HandleVrtReply() {
  const std::string pending = v_Str_VRTPending;
  if (pending == kVrtGetConvModel || pending == kVrtGetDateTime) {
    v_Str_VRTPending.clear();
    if (v_Str_VRTReply.size() >= 6) {
      sClearControlChar(name(), v_Str_VRTReply);
      if (pending == kVrtGetDateTime) {
        v_Str_VRTDateTime = v_Str_VRTReply;
        sFormatDateTime(v_Str_VRTDateTime);
      }
    } else {
      s_VrtFailureBox();
    }
    MSComm1.setRThreshold(0);
  } else if (pending == kVrtSaveConfigFile) {
    sReturnSaveConfigFile();
  } else if (pending == kVrtReadNumEvents) {
    s_HandleVrtCount();
  } else if (pending == kVrtReadRecordEvent) {
    sReturnSaveFileEvents();
  } else if (pending == kVrtCheckRecordEvent) {
    v_Str_VRTPending.clear();
    sClearControlChar(name(), v_Str_VRTReply);
    vrtEventAgain_ = v_Str_VRTReply;
    MSComm1.setRThreshold(0);
  } else if (pending == kVrtDeleteEvents) {
    v_Str_VRTPending.clear();
    sClearControlChar(name(), v_Str_VRTReply);
    MSComm1.setRThreshold(0);
  } else {
    return;
  }
  ++vrtReplies_;
  if (vrtWait_) vrtWait_->quit();
}

void Form3::s_VrtFailureBox() {
  ++vrtFailureBoxes_;
  dlg::msgBox("Protocol not supported or comunication error", dlg::Buttons::OK,
              dlg::Icon::Information);
}

// The event count: the number the reply starts with. No reply (an empty
// one), a refusal, or a count beyond what the records' numbers can reach,
// reads no record.
void Form3::s_HandleVrtCount() {
  v_Str_VRTPending.clear();
  sClearControlChar(name(), v_Str_VRTReply);
  MSComm1.setRThreshold(0);
  vrtCountRefused_ = false;
  v_Int_VRTNumEvents = 0;
  vrtCountMissing_ = rt::trim(v_Str_VRTReply).empty();
  if (vrtCountMissing_) return;
  if (replyKey(v_Str_VRTReply) == kAccessError) {
    vrtCountRefused_ = true;
    vrtBox(v_Str_VRTReply, dlg::Icon::Critical);
    return;
  }
  const double count = std::nearbyint(leadingNumber(v_Str_VRTReply));
  if (count > 32767) {
    vrtCountRefused_ = true;
    vrtBox(
        "Events memory of " + rt::trim(v_Str_VRTReply) + " events: more than 32767 cannot be read.",
        dlg::Icon::Exclamation);
    return;
  }
  v_Int_VRTNumEvents = static_cast<int16_t>(std::max(count, 0.0));
}

void Form3::sReturnSaveFileEvents() {
  trapped(*this, "Sub sReturnSaveFileEvents", [&] {
    sClearControlChar(name(), v_Str_VRTReply);
    if (replyKey(v_Str_VRTReply) == kAccessError) {
      vrtBox(v_Str_VRTReply, dlg::Icon::Critical);
    } else {
      s_AppendLine(fileSystemPath(v_Str_PathFileEventLogger, v_Str_VRTEventsFileName),
                   v_Str_VRTReply, SyncOnClose::No);
      vrtLineWritten_ = !v_Str_VRTReply.empty();
      if (v_Int_VRTCurEvent == 1) vrtFirstEventWritten_ = v_Str_VRTReply;
    }
    v_Str_VRTPending.clear();
    MSComm1.setRThreshold(0);
  });
}

void Form3::sReturnSaveConfigFile() {
  trapped(*this, "Sub sReturnSaveConfigFile", [&] {
    sClearControlChar(name(), v_Str_VRTReply);
    const std::string key = replyKey(v_Str_VRTReply);
    if (key == kAccessError) {
      vrtBox(v_Str_VRTReply, dlg::Icon::Critical);
    } else if (key != kListingEnd) {
      s_AppendLine(fileSystemPath(v_Str_PathFileEventLogger, v_Str_VRTConfigFileName),
                   v_Str_VRTReply, SyncOnClose::No);
      return;  // the next line comes with the next receive event
    } else {
      vrtBox("File:  " + v_Str_PathFileEventLogger + v_Str_VRTConfigFileName +
                 "  generated with success !",
             dlg::Icon::Information);
    }
    v_Str_VRTPending.clear();
    MSComm1.setRThreshold(0);
  });
}

// A date-time text made fit for a file name, in place and at its length: its
// separators (" ", ":" and "/") become "_", and so does what no file name can
// hold (NUL, a control character); every other character stays.
void Form3::sFormatDateTime(std::string& text) {
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '/' || c == ' ' || c == ':' || code < 0x20 || code == 0x7F) c = '_';
  }
}

}  // namespace ostrel
