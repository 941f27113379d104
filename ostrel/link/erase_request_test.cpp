#include "ostrel/link/erase_request.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "ostrel/link/link_test_support.h"
#include "simulator/sim_fixture.h"

using namespace ostrel;

namespace {

// The erase and the looks as a test plays them: each erase's reply comes or
// is lost, each look finds the same, other contents or no reply; the calls
// are written down in order.
struct Played {
  std::deque<bool> replies;       // per erase: its reply came
  std::deque<const char*> looks;  // per look: "same", "other" or "silent"
  std::string calls;
};

class EraseRequest : public LinkFixture {};

}  // namespace

// A lost reply is followed by a look, never by the erase sent blind; the
// erase goes out again only after a look that finds the same, as often as
// the retry limit lets a request be sent again, and the last lost reply ends
// with the communication error once the look still finds the same.
TEST(EraseAfterTheLook, ALostReplyIsFollowedByTheLook) {
  ScopedLinkSettings keep;
  const struct {
    const char* what;
    int retries;
    std::deque<bool> replies;
    std::deque<const char*> looks;
    std::string calls;
    std::optional<EraseOutcome> outcome;  // none: the communication error
  } cases[] = {
      {"answered", 3, {true}, {}, "E", EraseOutcome::Confirmed},
      {"lost, the logger changed", 3, {false}, {"other"}, "E L", EraseOutcome::LostThenChanged},
      {"lost, the look unanswered", 3, {false}, {"silent"}, "E L", EraseOutcome::LostThenSilent},
      {"lost, the same, answered", 3, {false, true}, {"same"}, "E L E", EraseOutcome::Confirmed},
      {"lost, the same, lost, changed",
       3,
       {false, false},
       {"same", "other"},
       "E L E L",
       EraseOutcome::LostThenChanged},
      {"always lost and the same, limit 1",
       1,
       {false, false},
       {"same", "same"},
       "E L E L",
       std::nullopt},
      {"lost and the same, limit 0", 0, {false}, {"same"}, "E L", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_intSendRetries = static_cast<int16_t>(c.retries);
    Played p{c.replies, c.looks, ""};
    const auto erase = [&p] {
      p.calls += p.calls.empty() ? "E" : " E";
      const bool reply = p.replies.at(0);
      p.replies.pop_front();
      if (!reply) rt::raise(rt::kCommError, "lost");
    };
    const auto looksSame = [&p] {
      p.calls += " L";
      const std::string look = p.looks.at(0);
      p.looks.pop_front();
      if (look == "silent") rt::raise(rt::kCommError, "no reply");
      return look == "same";
    };
    std::optional<EraseOutcome> outcome;
    try {
      outcome = eraseAfterTheLook(erase, looksSame);
    } catch (const rt::Error& e) {
      EXPECT_TRUE(rt::isCommError(e));
    }
    EXPECT_EQ(p.calls, c.calls);
    EXPECT_EQ(outcome, c.outcome);
  }
}

// Any other error of the erase goes to the caller, with no look after it.
TEST(EraseAfterTheLook, AnotherErrorEndsItAsItIs) {
  int looks = 0;
  try {
    eraseAfterTheLook([] { rt::raise(rt::kArgError, "not valid"); }, [&] { return ++looks > 0; });
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number, rt::kArgError);
  }
  EXPECT_EQ(looks, 0);
}

// The erase request goes out once whatever the retry limit: a missing reply,
// a wrong checksum or a reply shorter than the erase's shortest is the
// communication error after that one request.
TEST_F(EraseRequest, GoesOutOnce) {
  startConverter();
  g_lngCommPort = kCom;
  g_lngBaudRate = 38400;
  g_intSendRetries = 3;
  SerialControl port;
  ASSERT_TRUE(f_Bol_ReopenPort(port));
  const rt::Bytes clear = requestHeader(11, 1) + rt::bytes({0xAA});
  EXPECT_EQ(f_Str_SendErase(port, clear, 5).size(), 6u);
  for (const sim::FaultKind kind : {sim::FaultKind::NoReply, sim::FaultKind::BadChecksum}) {
    converter().clearLog();
    converter().addFault({kind, 11, 10});
    EXPECT_NE(commFailureOf([&] { f_Str_SendErase(port, clear, 5); }), "no error");
    EXPECT_EQ(converter().count(11), 1);
    converter().clearFaults();
  }
  converter().clearLog();
  EXPECT_NE(commFailureOf([&] { f_Str_SendErase(port, clear, 7); }), "no error");
  EXPECT_EQ(converter().count(11), 1);
}
