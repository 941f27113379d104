// The graphic-display window end to end: the real window, offscreen, against
// the simulated converter on a pseudo-terminal, driven by the program's
// driver as Ostrel runs it.
#include "ostrel/windows/graphic_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <filesystem>
#include <optional>

#include "ostrel/display/glyph_tables.h"
#include "ostrel/state/model_rules.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/test_folder.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/converter_window_fixture.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/module.h"

namespace ostrel {
namespace {

class GraphicWindow : public ConverterWindowFixture {
 protected:
  // The converter as the start-up window leaves it; a module handler
  // answers the presence check, fitted or not.
  sim::Simulator& start(const sim::Scenario& s, bool module = false, sim::ModuleData data = {}) {
    sim::Simulator& sim = ConverterWindowFixture::start(s);
    module_.emplace(sim::installModule(sim, data));
    sim.update([module](sim::Scenario& sc) { sc.moduleFitted = module; });
    return sim;
  }

  // Display requests to the converter (not to the module).
  int pollsOfConverter() {
    int n = 0;
    for (const auto& r : converter().requests())
      if (rt::byteAt(r.frame, 1) == 0 && rt::byteAt(r.frame, 3) == 4) ++n;
    return n;
  }
  static std::string panel(Form2& form, int n) { return form.StatusBar1.panel(n).text(); }
  static bool connected(Form2& form) {
    return form.visible() && form.StatusBar1.panelCount() == 5 &&
           panel(form, 1) == g_strLabels[31] && !form.v_Str_PrevPage.empty();
  }

  // How many pixels of the window's display picture differ from the page
  // drawn afresh: the picture stretched twice, a set bit black (the
  // picture's back colour), a clear one green.
  static int pixelsOff(Form2& form, const rt::Bytes& page) {
    const auto shown = g_bytDisplay;
    DisplayTarget fresh;
    showGraphPage(fresh, page);
    const auto golden = g_bytDisplay;
    g_bytDisplay = shown;
    const QImage picture = form.PictureScreen.snapshot();
    int off = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 128; ++x) {
        const bool ink = golden[y * 16 + x / 8] & (0x80 >> (x % 8));
        const QColor want = ink ? QColor(0, 0, 0) : QColor(0, 255, 0);
        if (picture.pixelColor(2 * x, 2 * y) != want) ++off;
      }
    return off;
  }
  rt::Bytes pageShown() { return sim::displayPage(converter().scenario()); }

  void silentThenBack(Script& script, Form2& form, std::function<void()> atConnected,
                      std::function<void()> whileTrying,
                      std::function<void(sim::Scenario&)> change) {
    ConverterWindowFixture::silentThenBack(
        script, form, [&form] { return connected(form); }, std::move(atConnected),
        std::move(whileTrying), std::move(change));
  }

  StandIn<Form2> alphanumeric{"Form3"};
  std::optional<sim::Module> module_;
};

// The page, the six keys from buttons and keyboard, F1 and End.
TEST_F(GraphicWindow, MirrorsThePageAndSendsEachKeyOnce) {
  sim::Scenario s;
  s.model = "QX 741";
  start(s);
  Form2 form(&alphanumeric);
  dlg::ScopedScriptedDialogs boxes;
  auto button = [&](ui::CommandButton& b) {
    return [&b] { static_cast<QPushButton*>(b.widget())->click(); };
  };
  auto key = [&](int k, const char* text = "", Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [&form, k, text, modifiers] { typeKey(form, k, text, modifiers); };
  };
  const struct {
    const char* what;
    std::function<void()> press;
    std::vector<int> sent;
  } presses[] = {
      {"cmdUp", button(form.cmdUp), {1}},
      {"cmdRight", button(form.cmdRight), {2}},
      {"cmdEnter", button(form.cmdEnter), {3}},
      {"cmdDown", button(form.cmdDown), {4}},
      {"cmdLeft", button(form.cmdLeft), {5}},
      {"cmdEsc", button(form.cmdEsc), {6}},
      {"Down arrow", key(Qt::Key_Down), {4}},
      {"Enter", key(Qt::Key_Return, "\r"), {3}},
      {"Right arrow", key(Qt::Key_Right), {2}},
      {"Shift+Left arrow", key(Qt::Key_Left, "", Qt::ShiftModifier), {5}},
      {"Esc", key(Qt::Key_Escape, "\x1b"), {6}},
      {"Up arrow", key(Qt::Key_Up), {1}},
      {"Enter then Delete",
       [&] {
         typeKey(form, Qt::Key_Return, "\r");
         typeKey(form, Qt::Key_Delete);
       },
       {6}},
      {"Home, Page Up, F9",
       [&] {
         typeKey(form, Qt::Key_Home);
         typeKey(form, Qt::Key_PageUp);
         typeKey(form, Qt::Key_F9);
       },
       {}},
  };
  Script script;
  script.when([&] { return connected(form); },
              [&] {
                EXPECT_EQ(pixelsOff(form, pageShown()), 0);
                EXPECT_EQ(form.caption(), "Ostrel Interface - Ver. 1.84");
                EXPECT_EQ(panel(form, 2), "COM 7");
                EXPECT_EQ(panel(form, 4), "QX 741");
                EXPECT_EQ(panel(form, 5), " Ver. 3.06");
                EXPECT_TRUE(form.PictureScreen.hasFocus());
              });
  int pollsAtPress = 0;
  for (const auto& p : presses) {
    script
        .then([&] {
          converter().clearLog();
          pollsAtPress = polls();
          p.press();
        })
        .when([&] { return polls() >= pollsAtPress + 2; },
              [&] {
                EXPECT_EQ(keysSent(), p.sent) << p.what;
                EXPECT_EQ(form.v_Int_KeyCode, 0) << p.what;
              });
  }
  // The menu moved: the picture follows.
  script.then([&] { EXPECT_EQ(pixelsOff(form, pageShown()), 0); });
  helpPausesTheLink(script, form, form.MSComm1);
  script.then([&] {
    EXPECT_FALSE(form.v_Bol_PauseRequest);
    typeKey(form, Qt::Key_End);
  });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(form.loaded());
  EXPECT_FALSE(form.MSComm1.portOpen());
  EXPECT_TRUE(boxes.messages().empty());
  EXPECT_EQ(alphanumeric.loads, 0);
}

// Minimized, by the user or by the foreground watch when another program
// comes to the front: no request until restored, then the page drawn whole.
// The watch leaves the window alone under the program's own boxes.
TEST_F(GraphicWindow, MinimizedWindowReleasesThePortAndRedrawsWholeAfterRestore) {
  sim::Scenario s;
  s.model = "QX 731";
  start(s);
  Form2 form(&alphanumeric);
  int blits = 0;
  const auto blit = form.blit;
  form.blit = [&](const auto& picture, int w, int h) {
    ++blits;
    blit(picture, w, h);
  };
  QWindow otherProgram;
  QMessageBox box(QMessageBox::Information, "Ostrel", "own box");
  QDialog dialog;
  int blitsBefore = 0;
  auto minimized = [&] {
    return form.windowState() == ui::WindowState::Minimized && !form.MSComm1.portOpen();
  };
  auto restore = [&] {
    converter().clearLog();
    blitsBefore = blits;
    form.setWindowState(ui::WindowState::Normal);
  };
  auto redrawn = [&] { return polls() >= 1 && blits > blitsBefore; };
  Script script;
  script
      .when([&] { return connected(form); },
            [&] { form.setWindowState(ui::WindowState::Minimized); })
      .when(minimized, [&] { converter().clearLog(); })
      .pause(0.5)
      .then([&] {
        EXPECT_TRUE(converter().requests().empty());
        restore();
      })
      .when(redrawn,
            [&] {
              EXPECT_EQ(pixelsOff(form, pageShown()), 0);
              otherProgram.show();
              otherProgram.requestActivate();
            })
      .when(minimized, restore)
      .when(redrawn, [] {})
      .pause(0.5)  // the same program still in front: the window stays
      .then([&] {
        EXPECT_EQ(form.windowState(), ui::WindowState::Normal);
        form.activate();
      })
      .when([&] { return ui::activeForm() == &form; },
            [&] {
              box.show();
              box.activateWindow();
            })
      .pause(0.5)
      .then([&] {
        EXPECT_TRUE(box.isActiveWindow());
        EXPECT_EQ(form.windowState(), ui::WindowState::Normal);
        box.hide();
        // A modal dialog of the program's whose window is no widget of its
        // own (a native file dialog): the focus is outside, the box open.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        otherProgram.requestActivate();
      })
      .pause(0.5)
      .then([&] {
        EXPECT_FALSE(ui::ownWindowIsActive());
        EXPECT_EQ(form.windowState(), ui::WindowState::Normal);
        dialog.hide();
        typeKey(form, Qt::Key_End);
      });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
}

// The converter goes silent and comes back in French with a new firmware:
// only the saved port is tried meanwhile, and the window comes back with the
// new identification and texts, its status bar as it was.
TEST_F(GraphicWindow, ReconnectsOnTheSavedPortAndIdentifiesAnew) {
  sim::Scenario s;
  s.model = "QX 741";
  start(s);
  sim::Simulator other(sim::Scenario{}, (folder() / "ports").string(), 8);
  other.start();
  Form2 form(&alphanumeric);
  Script script;
  silentThenBack(
      script, form,
      [&] {
        EXPECT_EQ(form.cmdExit.caption(), "Exit");
        form.v_Bol_DownloadEventLogger = true;  // pending: the reconnection drops it
      },
      [&] {
        EXPECT_EQ(panel(form, 2), "");
        EXPECT_FALSE(form.mnuSettings.visible());
        EXPECT_FALSE(form.cmdDownLoadDataLogger.visible());
        EXPECT_FALSE(form.cmdDownLoadEventLogger.visible());
        EXPECT_FALSE(form.v_Bol_DownloadEventLogger);
        EXPECT_EQ(form.PictureScreen.snapshot().pixelColor(10, 10), QColor(0, 0, 0));
      },
      [](sim::Scenario& sc) {
        sc.setLanguage(2);
        sc.fwMinor = 10;
      });
  script.when([&] { return form.StatusBar1.panel(5).text() == " Ver. 3.10" && connected(form); },
              [&] {
                EXPECT_EQ(form.v_Int_ConvLanguage, 2);
                EXPECT_EQ(panel(form, 1), g_strLabels[31]);
                EXPECT_EQ(form.cmdExit.caption(), g_strLabels[14]);
                EXPECT_NE(form.cmdExit.caption(), "Exit");
                EXPECT_EQ(form.StatusBar1.panelCount(), 5);
                EXPECT_TRUE(form.mnuSettings.visible());
                EXPECT_TRUE(form.cmdDownLoadEventLogger.visible());
                EXPECT_EQ(g_intFrameAddr2, 0xAA);
                EXPECT_TRUE(other.requests().empty());
                EXPECT_TRUE(other.strayBytes().empty());
                typeKey(form, Qt::Key_End);
              });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
}

// A reconnection gives the display picture the focus and leaves the front
// to the window the user works in.
TEST_F(GraphicWindow, AReconnectionDoesNotTakeTheFront) {
  sim::Scenario s;
  s.model = "QX 741";
  start(s);
  Form2 form(&alphanumeric);
  reconnectionLeavesTheFrontAlone(form, [&form] { return connected(form); });
}

TEST_F(GraphicWindow, AConverterThatComesBackAlphanumericIsHandedOver) {
  sim::Scenario s;
  s.model = "ZQ 731";
  start(s);
  Form2 form(&alphanumeric);
  Script script;
  silentThenBack(
      script, form, [] {}, [] {},
      [](sim::Scenario& sc) {
        sc.model = "QX 784";
        sc.alphanumeric = true;
      });
  EXPECT_EQ(run(form), kHandedOver);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(alphanumeric.loads, 1);
  EXPECT_TRUE(alphanumeric.previousHidden);
  EXPECT_TRUE(alphanumeric.portClosed);
  EXPECT_TRUE(alphanumeric.previousUnloaded);
  EXPECT_EQ(g_strModel, "QX 784");
}

// A module found at the start: the switch button moves the link to it and
// back; a module that stops answering sends the loop back to the converter
// at its model's address, without a reconnection.
TEST_F(GraphicWindow, SwitchesToTheModuleAndFallsBackToTheConverter) {
  sim::Scenario s;
  s.model = "QX 741";
  sim::ModuleData module;
  module.generation = 3;
  module.name = "DLX300";
  module.major = 3;
  module.minor = 2;
  start(s, true, module);
  Form2 form(&alphanumeric);
  bool triedConnection = false;
  Script script;
  script
      .when([&] { return connected(form) && form.cmdCancelDLExt.visible(); },
            [&] {
              EXPECT_EQ(form.cmdCancelDLExt.caption(), "View Data Log Ext");
              EXPECT_EQ(form.v_Str_DataLoggerExtModel, "DLX300");
              EXPECT_EQ(form.v_Str_DataLoggerExtVersion, "Ver. 3.02");
              EXPECT_FLOAT_EQ(form.v_Sng_DataLoggerExtVersion, 3.02f);
              EXPECT_EQ(g_intFrameAddr1, 0);
              static_cast<QPushButton*>(form.cmdCancelDLExt.widget())->click();
            })
      // The module's download is enabled by the first turn that begins with
      // the module addressed: the one after the switch when the click came
      // during a display poll.
      .when([&] { return panel(form, 4) == "DLX300" && form.cmdDownLoadDataLogger.enabled(); },
            [&] {
              EXPECT_EQ(form.cmdCancelDLExt.caption(), "View Converter");
              EXPECT_EQ(panel(form, 5), "Ver. 3.02");
              EXPECT_FALSE(form.cmdDownLoadEventLogger.visible());
              form.cmdDownLoadDataLogger.click();
            })
      // The loop serves the module's download (its folder question declined),
      // then the module goes silent.
      .when([&] { return !form.v_Bol_DownloadDataLogger; },
            [&] {
              converter().clearLog();
              converter().update([](sim::Scenario& sc) { sc.moduleFitted = false; });
            })
      .when(
          [&] {
            triedConnection = triedConnection || panel(form, 1) == "Trying connection...";
            return pollsOfConverter() >= 3;
          },
          [&] {
            EXPECT_EQ(g_intFrameAddr2, 0xAA);
            EXPECT_EQ(converter().count(0), 0);  // no identification: no reconnection
            EXPECT_FALSE(form.cmdDownLoadDataLogger.enabled());
            EXPECT_EQ(form.cmdCancelDLExt.caption(), "View Data Log Ext");
            EXPECT_EQ(panel(form, 4), "QX 741");
            typeKey(form, Qt::Key_End);
          });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(triedConnection);
}

// The module detection by model, firmware, the converter's presence answer
// and the module's identify answer; the address bytes end as they were.
TEST_F(GraphicWindow, ModuleDetectionMatrix) {
  enum Presence { Absent, Gen2, Gen3, Silent };
  const struct {
    const char* model;
    int major, minor;
    Presence presence;  // what the converter says of the module (command 9)
    bool identifies;    // the module answers the identify request
    bool screenOnly;
    int presenceChecks, identifyRequests;
    bool found;
  } cases[] = {
      {"QX 732", 3, 0, Gen3, true, false, 0, 0, false},  // no module looked for
      {"QX 857", 3, 0, Gen3, true, false, 0, 0, false},
      {"QX 731", 2, 9, Gen3, true, false, 0, 2, true},  // no check below 2.10
      {"QX 731", 2, 9, Absent, false, false, 0, 1, false},
      {"ZQ 731", 2, 10, Gen2, true, false, 1, 2, true},
      {"QX 741", 2, 10, Gen3, true, false, 1, 0, false},  // a generation-2 check
      {"QX 741", 2, 10, Absent, true, false, 1, 0, false},
      {"QX 742", 3, 0, Gen3, true, false, 1, 2, true},
      {"QX 743", 3, 0, Gen2, true, true, 1, 2, true},  // generation 3 takes 220 too
      {"QX 743", 3, 0, Gen3, false, false, 1, 1, false},
      {"QX 731", 3, 0, Silent, true, false, 1, 0, false},  // no answer: no module
  };
  sim::Scenario s;
  start(s, true);
  g_intSendRetries = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.major) + "." +
                 std::to_string(c.minor) + " presence " + std::to_string(c.presence));
    sim::ModuleData data;
    data.generation = c.presence == Gen2 ? 2 : 3;
    data.name = c.presence == Gen2 ? "DLX200" : "DLX300";
    data.major = data.generation;
    data.minor = 5;
    module_->change([&](sim::ModuleData& d) { d = data; });
    converter().update([&](sim::Scenario& sc) {
      sc.model = c.model;
      sc.moduleFitted = c.presence != Absent;
    });
    converter().setModuleHandler(0, [&c, &data](const sim::Request&, sim::Scenario&) {
      rt::Bytes reply = data.name + rt::bytes({data.major, data.minor, 0, 0});
      return c.identifies ? std::optional<sim::Reply>(sim::Reply{reply}) : std::nullopt;
    });
    converter().clearFaults();
    if (c.presence == Silent) converter().addFault({sim::FaultKind::NoReply, 9, 10});
    g_strModel = c.model;
    g_sngVersion = c.major + c.minor / 100.0f;
    g_intFrameAddr1 = 0;
    s_SetFrameAddrByModel(g_intFrameAddr2);
    const int16_t addr2 = g_intFrameAddr2;

    dlg::ScopedScriptedDialogs boxes;
    Form2 form(&alphanumeric);
    form.v_Bol_ScreenOnly = c.screenOnly;
    form.cmdCancelDLExt.setVisible(false);
    ASSERT_TRUE(f_Bol_ReopenPort(form.MSComm1));
    converter().clearLog();
    form.sCheckDataLogger();

    EXPECT_EQ(converter().count(9), c.presenceChecks * (c.presence == Silent ? 2 : 1));
    int identifies = 0;
    for (const auto& r : converter().requests())
      if (rt::byteAt(r.frame, 1) == 0xFF && rt::byteAt(r.frame, 3) == 0) ++identifies;
    EXPECT_EQ(identifies, c.identifyRequests * (c.identifies ? 1 : 2));
    EXPECT_EQ(form.v_Bol_DataLoggerExtFitted, c.found);
    EXPECT_EQ(form.cmdCancelDLExt.visible(), c.found && !c.screenOnly);
    if (c.found) {
      EXPECT_EQ(form.v_Str_DataLoggerExtModel, data.name);
      EXPECT_EQ(form.v_Str_DataLoggerExtVersion, "Ver. " + std::to_string(data.major) + ".05");
      EXPECT_FLOAT_EQ(form.v_Sng_DataLoggerExtVersion, data.major + 0.05f);
      EXPECT_EQ(form.cmdCancelDLExt.caption(), "View Data Log Ext");
    } else {
      EXPECT_EQ(form.v_Str_DataLoggerExtModel, "");
      EXPECT_EQ(form.cmdCancelDLExt.caption(), "cmdCancelDLExt");
    }
    EXPECT_EQ(g_intFrameAddr1, 0);
    EXPECT_EQ(g_intFrameAddr2, addr2);
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_TRUE(form.MSComm1.portOpen());  // nothing ended
    f_Bol_ClosePort(form.MSComm1);
  }
}

// What the window looks like, in both size modes for two brands and the
// four languages, every caption whole: the six logger buttons of a QX 742,
// the switch of a module found at the start in each of its captions, and a
// module download's counter at a generation-3 module's largest count (32
// channels of 65535 records) and while the report is copied. The mode is
// stored and the size saved at the close.
TEST_F(GraphicWindow, ScreenshotsOfBothSizeModesForTwoBrands) {
  sim::Scenario s;
  s.model = "QX 742";
  sim::ModuleData module;
  module.generation = 3;
  start(s, true, module);
  screenshotsOfBothModes<Form2>(
      "graphic_window", &alphanumeric,
      [](Form2& form) { return connected(form) && form.cmdCancelDLExt.visible(); },
      [](Form2& form, const std::function<void(const std::string&)>& check) {
        form.cmdCancelDLExt.setCaption(g_strLabels[111]);
        check("the module addressed");
        form.cmdCancelDLExt.setCaption(g_strLabels[112]);
        form.AnimationExit.setVisible(false);
        form.ProgressBarNumRec.setVisible(true);
        form.lblNumRecord.setVisible(true);
        for (const char* counter :
             {"wait for formatting data on file...", "Samples downloaded:\r\n2097120 / 2097120"}) {
          form.lblNumRecord.setCaption(counter);
          check(counter);
        }
      },
      [this](Form2& form) { EXPECT_EQ(pixelsOff(form, pageShown()), 0); }, kKeyForm2ScreenOnly,
      kKeyForm2Height, kKeyForm2Width);
}

}  // namespace
}  // namespace ostrel
