/*
 * Tests the runtime's process-wide services: byte strings, error numbers and box text, end hooks,
 * the replaceable clock, timed waits, parking of handler exceptions and path joining. The tests
 * share global state (program title, end hooks, clock, parked exception) and run in one process,
 * so each restores or consumes what it changes where a later test would see it.
 */
#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

TEST(Runtime, ByteStringsKeepEveryValue) {
  rt::Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(all.size(), 256u);
  // byteAt counts from 1, so bytes 1 and 256 are the first and last of the 256 values.
  EXPECT_EQ(rt::byteAt(all, 1), 0u);
  EXPECT_EQ(rt::byteAt(all, 256), 255u);
  EXPECT_EQ(rt::hex(rt::bytes({0x00, 0xAA, 0x0F})), "00 AA 0F");
}

TEST(Runtime, ErrorBoxText) {
  rt::setProgramTitle("Ostrel");
  try {
    rt::raise(rt::kCommError, "f_Str_Send function, comunication error ! ");
  } catch (const rt::Error& e) {
    // kCommError is the base plus 1000, and 1000 is 0x3E8, so the bit pattern is 0x800403E8.
    EXPECT_EQ(e.number, static_cast<int32_t>(0x800403E8u));
    // The number is printed as a signed decimal: 0x800403E8 is -2147483648 plus 263144, which
    // gives -2147220504.
    EXPECT_EQ(rt::errorBoxText("Function f_Str_Model ", e),
              "Function f_Str_Model \r\n\r\nError Source: Ostrel\r\nError Number: -2147220504\r\n"
              "Error Description: f_Str_Send function, comunication error ! ");
    // The prefix and its empty line take 9 characters ("Form2" plus two CR LF), so the first 20
    // end 11 characters into the place line.
    EXPECT_EQ(rt::errorBoxText("Sub Form_Load", e, "Form2").substr(0, 20),
              "Form2\r\n\r\nSub Form_Lo");
  }
}

TEST(Runtime, EndProgramRunsHooksOnceThenThrows) {
  int closed = 0;
  rt::addEndHook([&] { ++closed; });
  int removed = rt::addEndHook([&] { closed += 100; });
  rt::removeEndHook(removed);
  EXPECT_THROW(rt::endProgram(), rt::ProgramEnded);
  // The second call still throws, but the hooks have already run, so closed stays 1 and the
  // removed hook adds nothing.
  EXPECT_THROW(rt::endProgram(), rt::ProgramEnded);
  EXPECT_EQ(closed, 1);
}

TEST(Runtime, ClockIsReplaceableAndMonotonic) {
  double a = rt::now();
  double b = rt::now();
  EXPECT_LE(a, b);
  // A day has 86400 seconds, so the replaced clock reads just before midnight.
  rt::setClock([] { return 86399.9; });
  EXPECT_DOUBLE_EQ(rt::now(), 86399.9);
  rt::setClock(nullptr);
  EXPECT_GE(rt::now(), b);
}

TEST(Runtime, WaitForEventsReturnsAfterItsTime) {
  double start = rt::now();
  rt::waitForEvents(0.05);
  double took = rt::now() - start;
  // The lower bound allows for the timer's millisecond granularity.
  EXPECT_GE(took, 0.04);
  EXPECT_LT(took, 1.0);
}

TEST(Runtime, HandlerExceptionsParkAsTheEndOrAsAFailure) {
  rt::parkHandlerException(std::make_exception_ptr(rt::ProgramEnded{4}));
  // Only the first parked exception is kept, so this one is dropped.
  rt::parkHandlerException(std::make_exception_ptr(std::runtime_error("second")));  // kept out
  EXPECT_THROW(rt::doEvents(), rt::ProgramEnded);
  EXPECT_FALSE(rt::hasParkedException());

  rt::parkHandlerException(std::make_exception_ptr(rt::Error(380, "Ostrel", "Invalid")));
  try {
    // The parked failure ends the wait, and the wait throws it rather than serving events for the
    // full time.
    rt::waitForEvents(5);
    ADD_FAILURE() << "nothing thrown";
  } catch (const rt::HandlerFailure& f) {
    ASSERT_NE(f.error(), nullptr);
    EXPECT_EQ(f.error()->number, 380);
    EXPECT_EQ(f.description(), "Invalid");
    // Parked again on its way out of another handler, it is not wrapped twice.
    rt::parkHandlerException(std::current_exception());
  }
  // Re-parking a HandlerFailure keeps it as it is, so it is thrown again unwrapped.
  EXPECT_THROW(rt::rethrowParked(), rt::HandlerFailure);

  // A thrown int is neither an Error nor a std::exception, so the failure carries no error and the
  // fallback text.
  rt::parkHandlerException(std::make_exception_ptr(42));
  try {
    rt::rethrowParked();
    ADD_FAILURE() << "nothing thrown";
  } catch (const rt::HandlerFailure& f) {
    EXPECT_EQ(f.error(), nullptr);
    EXPECT_EQ(f.description(), "Unknown exception");
  }
}

TEST(Runtime, JoinPath) {
  EXPECT_EQ(rt::joinPath("/opt/qx", "Ostrel_Settings.txt"), "/opt/qx/Ostrel_Settings.txt");
  // A trailing separator on the folder is not doubled.
  EXPECT_EQ(rt::joinPath("/opt/qx/", "a"), "/opt/qx/a");
  rt::setProgramFolder("/tmp/x/");
  EXPECT_EQ(rt::programFolder(), "/tmp/x");
}
