#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"

namespace {

// Two windows that hand the program over to each other, as the converter
// windows do after a reconnection, each running its polling loop in its load.
struct Windows {
  ui::Form a{"Form2"}, b{"Form3"};
  int depth = 0, deepest = 0, handOvers = 0, hiddenUnloads = 0;
  int limit = 0;

  void wire(ui::Form& self, ui::Form& other) {
    self.onLoad = [this, &self, &other] {
      deepest = std::max(deepest, ++depth);
      self.show();
      other.unload();  // hidden or not loaded: does not end the program
      for (int turn = 0; turn < 3; ++turn) rt::doEvents();
      --depth;
      if (++handOvers < limit) {
        self.hide();
        ui::showNext(other);
        return;
      }
      self.unload();  // the user closes the visible window
    };
    self.onUnload = [this, &self] {
      if (self.visible()) rt::endProgram(7);
      ++hiddenUnloads;
    };
  }
  Windows(int handOverLimit) : limit(handOverLimit) {
    wire(a, b);
    wire(b, a);
  }
};

}  // namespace

TEST(UiDriver, HandOversReplaceTheRunningLoop) {
  Windows w(200);
  int portClosed = 0;
  rt::addEndHook([&] { ++portClosed; });
  EXPECT_EQ(ui::run(w.a), 7);
  EXPECT_EQ(w.handOvers, 200);
  EXPECT_EQ(w.deepest, 1);  // no window's loop ever ran inside another's
  EXPECT_EQ(w.hiddenUnloads, 199);
  EXPECT_EQ(portClosed, 1);
  EXPECT_FALSE(w.a.loaded());
  EXPECT_FALSE(w.b.loaded());
  EXPECT_FALSE(w.a.widget()->isVisible());
}

// The program ends from an event handler while the polling loop waits: the
// wait returns at once and the end unwinds the loop to the driver.
TEST(UiDriver, EndFromAHandlerLeavesThroughTheEventLoop) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "exit button");
    ui::Form form("Form2");
    ui::CommandButton exit(form, "cmdExit", "Exit");
    exit.onClick = [&] { form.unload(); };
    bool fileFlushed = false;
    rt::addEndHook([&] { fileFlushed = true; });
    form.onUnload = [&] {
      if (form.visible()) rt::endProgram(3);
    };
    int turns = 0;
    form.onLoad = [&] {
      form.show();
      QTimer::singleShot(20, form.widget(), [&] {
        if (closeBox)
          form.widget()->close();
        else
          static_cast<QPushButton*>(exit.widget())->click();
      });
      for (;;) {
        ++turns;
        rt::waitForEvents(30);
      }
    };
    const double start = rt::now();
    EXPECT_EQ(ui::run(form), 3);
    EXPECT_LT(rt::now() - start, 5.0);
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(fileFlushed);
    EXPECT_FALSE(rt::hasParkedException());
  }
}

TEST(UiDriver, ModalFormReturnsWhenClosedAndTheLastUnloadEndsTheRun) {
  ui::Form main("Form1"), help("Form4");
  ui::CommandButton ok(help, "Command1", "OK");
  ok.onClick = [&] { help.unload(); };
  std::vector<std::string> steps;
  help.onLoad = [&] { steps.push_back("help load"); };
  main.onLoad = [&] {
    main.show();
    QTimer::singleShot(20, help.widget(), [&] {
      steps.push_back(help.visible() ? "help shown" : "help hidden");
      static_cast<QPushButton*>(ok.widget())->click();
    });
    help.show(ui::ShowMode::Modal);
    steps.push_back("modal returned");
    EXPECT_THROW(main.show(ui::ShowMode::Modal), rt::Error);  // already visible
    // The load returns; the program lives on until its last form goes.
    QTimer::singleShot(20, main.widget(), [&] { main.widget()->close(); });
  };
  EXPECT_EQ(ui::run(main), 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"help load", "help shown", "modal returned"}));
  EXPECT_FALSE(main.loaded());
}

// A window handed over to while it is still loaded (hidden) runs its load
// again, as a window shown afresh does.
TEST(UiDriver, HandOverToALoadedWindowRunsItsLoad) {
  ui::Form a("Form1"), b("Form2");
  int bLoads = 0, bUnloads = 0;
  a.onLoad = [&] {
    a.show();
    b.load();  // loaded before its turn, never shown
    a.hide();
    ui::showNext(b);
  };
  b.onLoad = [&] {
    if (++bLoads < 2) return;
    b.show();
    rt::endProgram(5);
  };
  b.onUnload = [&] {
    ++bUnloads;
    if (b.visible()) rt::endProgram(6);
  };
  QTimer::singleShot(2000, b.widget(), [&] { b.widget()->close(); });  // a driver that hangs
  EXPECT_EQ(ui::run(a), 5);
  EXPECT_EQ(bLoads, 2);
  EXPECT_EQ(bUnloads, 1);  // the quiet unload before its turn
}

// What a handler throws is not taken by the error traps of the code that
// happens to yield (a link waiting for a reply): it reaches the driver, which
// shows the error box and ends the program.
TEST(UiDriver, AHandlersErrorPassesTheYieldingCodesTraps) {
  struct Case {
    std::function<void()> fail;
    std::string box;
  } cases[] = {
      {[] { rt::raise(rt::kArgError, "Value out of range"); },
       rt::errorBoxText("Event procedure",
                        rt::Error(rt::kArgError, rt::programTitle(), "Value out of range"))},
      {[] { throw std::runtime_error("stoi"); }, "Event procedure\r\n\r\nstoi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    dlg::ScopedScriptedDialogs dialogs;
    ui::Form form("Form2");
    ui::CommandButton button(form, "cmdDownLoad", "Download");
    button.onClick = c.fail;
    bool portClosed = false;
    rt::addEndHook([&] { portClosed = true; });
    int waits = 0, trapped = 0;
    form.onLoad = [&] {
      form.show();
      QTimer::singleShot(20, button.widget(),
                         [&] { static_cast<QPushButton*>(button.widget())->click(); });
      while (++waits < 100) {
        try {  // as the link's waits trap their failures
          rt::waitForEvents(0.05);
        } catch (const rt::Error&) {
          ++trapped;
        } catch (const std::exception&) {
          ++trapped;
        }
      }
      form.unload();  // not reached when the failure unwinds the load
    };
    EXPECT_EQ(ui::run(form), 1);
    EXPECT_EQ(trapped, 0);
    EXPECT_LT(waits, 100);
    EXPECT_TRUE(portClosed);
    EXPECT_FALSE(form.loaded());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, c.box);
    EXPECT_EQ(dialogs.messages()[0].icon, dlg::Icon::Exclamation);
  }
}

// An exception parked by another layer (a serial receive event) ends a modal
// form's loop as one parked by a form's own handler does.
TEST(UiDriver, AParkFromAnotherLayerEndsAModalLoop) {
  ui::Form help("Form4");
  QTimer::singleShot(20, help.widget(), [] {
    rt::parkHandlerException(std::make_exception_ptr(rt::Error(8005, "MSComm", "Port closed")));
  });
  QTimer::singleShot(3000, help.widget(), [&] { help.hide(); });  // should the loop hang
  const double start = rt::now();
  try {
    help.show(ui::ShowMode::Modal);
    ADD_FAILURE() << "the modal show returned";
  } catch (const rt::HandlerFailure& f) {
    ASSERT_NE(f.error(), nullptr);
    EXPECT_EQ(f.error()->number, 8005);
  }
  EXPECT_LT(rt::now() - start, 2.0);
  EXPECT_FALSE(rt::hasParkedException());
}
