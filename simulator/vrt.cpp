/*
 * Plays the VRT command side of the converter through the simulator's handlers for frame types
 * 0x5B and 0x5A. Each 0x5B frame adds its scrambled data to a pending buffer and gets only the
 * echo. The 0x5A frame completes the text, which is XOR-unscrambled with keyChar, stripped of CR
 * and LF, logged in commands and answered as a raw run of frames. The handlers and the returned
 * handle share one VrtState, so a test's changes reach the handlers.
 */
#include "simulator/vrt.h"

#include <algorithm>
#include <charconv>

namespace sim {

namespace {

struct VrtState {
  VrtConverter c;
  rt::Bytes pending;  // scrambled bytes of the frames so far
};

std::string answer(VrtConverter& c, const std::string& cmd, int h1, int h2) {
  auto one = [&](const std::string& text) { return vrtReply(h1, h2, text, c.replyPayload); };
  if (cmd == "MODSV?") return one(c.model);
  if (cmd == "DTIME?") return one(c.dateTime);
  if (cmd == "DLERD?") return one(c.countReply.value_or(std::to_string(c.events.size())));
  if (cmd.rfind("DLERD=", 0) == 0) {
    int n = 0;
    // from_chars must take the whole rest of the command, so "DLERD=", "DLERD=0" and "DLERD=2x"
    // are refused, like numbers past the event count.
    auto [end, ec] = std::from_chars(cmd.data() + 6, cmd.data() + cmd.size(), n);
    bool valid = ec == std::errc() && end == cmd.data() + cmd.size() && n >= 1 &&
                 n <= static_cast<int>(c.events.size());
    if (!valid || c.refuseAll || c.refusedEvents.count(n)) return one("5:ACCESS ERR");
    // Copied before push_back, which may reallocate events and leave a reference dangling.
    const std::string event = c.events[n - 1];
    // Erasing the entry makes the extra event appear once, and since it goes after the others it
    // raises the count.
    if (auto logged = c.logsAfterEvent.find(n); logged != c.logsAfterEvent.end()) {
      c.events.push_back(logged->second);
      c.logsAfterEvent.erase(logged);
    }
    // A lone 0xDB frame without CR LF, so no 0xDA frame ever ends this reply.
    if (c.unfinishedEvents.count(n)) return makeFrame(h1, h2, 0xDB, event);
    return one(event);
  }
  if (cmd == "DLERE=1") {
    c.events.clear();
    return one("0:OK");
  }
  if (cmd == "CFLST?") {
    if (c.refuseAll) return one("5:ACCESS ERR");
    std::string out;
    for (const auto& line : c.configLines) out += one(line);
    return out + one("0:OK");
  }
  return one("1:CMD ERR");
}

}  // namespace

// For example, "0:OK" with payload 4 becomes 6 bytes with CR LF, sent as "0:OK" in a 0xDB frame
// and CR LF in a 0xDA frame. An empty text still gives one 0xDA frame holding CR LF.
rt::Bytes vrtReply(int h1, int h2, const std::string& text, size_t payload) {
  const std::string t = text + "\r\n";
  payload = std::clamp<size_t>(payload, 1, 250);
  rt::Bytes out;
  for (size_t p = 0; p < t.size(); p += payload) {
    const size_t n = std::min(payload, t.size() - p);
    const bool last = p + n >= t.size();
    out += makeFrame(h1, h2, last ? 0xDA : 0xDB, t.substr(p, n));
  }
  return out;
}

Vrt installVrt(Simulator& sim, VrtConverter data) {
  auto state = std::make_shared<VrtState>();
  state->c = std::move(data);
  // Share the converter data with the handle: an aliasing pointer into the state.
  std::shared_ptr<VrtConverter> handle(state, &state->c);

  sim.setHandler(0x5B, [state](const Request& r, Scenario&) -> std::optional<Reply> {
    state->pending += r.data;
    return std::nullopt;  // the echo is all a middle frame gets
  });
  sim.setHandler(0x5A, [state](const Request& r, Scenario&) -> std::optional<Reply> {
    rt::Bytes text = state->pending + r.data;
    state->pending.clear();
    std::string cmd;
    for (size_t i = 0; i < text.size(); ++i) {
      char ch = static_cast<char>(text[i] ^ state->c.keyChar);
      if (ch != '\r' && ch != '\n') cmd.push_back(ch);
    }
    state->c.commands.push_back(cmd);
    // Marked raw because answer() has already framed the reply.
    return Reply{answer(state->c, cmd, r.h1, r.h2), true};
  });
  return Vrt(sim, handle);
}

}  // namespace sim
