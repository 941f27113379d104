// The serial control in a process without a Qt application object (a tool, a
// library's caller): there is no event queue to block in, so waits block the
// thread on the line itself.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/serial/serial_control.h"
#include "platform/serial/serial_test_support.h"

using serialtest::SerialTest;

TEST_F(SerialTest, WithoutAnApplicationWaitsSleepAndWakeOnBytes) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  serial::SerialControl c;
  open(c);
  expectWaitSleeps(c, 0.3);
  expectWaitWakesOnAByte(c);
}

// A line whose far end went away stays readable with nothing to read.
TEST_F(SerialTest, WithoutAnApplicationAHungUpLineIsWaitedOutAsleep) {
  serial::SerialControl c;
  open(c);
  line->hangUp();
  expectWaitSleeps(c, 0.3);
}
