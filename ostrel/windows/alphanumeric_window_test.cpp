// The alphanumeric-display window end to end: the real window, offscreen,
// against the simulated converter on a pseudo-terminal, driven by the
// program's driver as Ostrel runs it; with the graphic-display window for
// the hand-overs in both directions.
#include "ostrel/windows/alphanumeric_window.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "ostrel/display/glyph_tables.h"
#include "ostrel/link/converter_queries.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/test_folder.h"
#include "ostrel/windows/converter_keys.h"
#include "ostrel/windows/converter_window_fixture.h"
#include "ostrel/windows/graphic_window.h"
#include "platform/dialog/dialog_service.h"
#include "platform/testing/cpu_time.h"
#include "simulator/vrt.h"

namespace ostrel {
namespace {

class AlphanumericWindow : public ConverterWindowFixture {
 protected:
  sim::Simulator& start(sim::Scenario s) {
    s.alphanumeric = true;
    sim::Simulator& sim = ConverterWindowFixture::start(s);
    vrt_.emplace(sim::installVrt(sim));
    return sim;
  }

  template <class Window>
  static std::string panel(Window& form, int n) {
    return form.StatusBar1.panel(n).text();
  }
  // On screen, "Connected", and a page drawn since the window's load.
  bool connected(Form3& form) {
    return form.visible() && form.StatusBar1.panelCount() == 5 &&
           panel(form, 1) == g_strLabels[31] && blits_ > 0;
  }

  // The display's two lines drawn afresh from the page, blinking cells in
  // their first (block) or second (character) half-period.
  static std::array<uint8_t, kDisplayBytes> golden(const rt::Bytes& page, bool blockPhase) {
    const auto shown = g_bytDisplay;
    double t = 100;
    rt::setClock([&t] { return t; });
    DisplayTarget fresh;
    g_bytDisplay.fill(0);
    showAlfaNumPage(fresh, page);  // starts the blink cycle
    t += blockPhase ? 0.2 : 0.6;
    showAlfaNumPage(fresh, page);
    rt::setClock(nullptr);
    const auto drawn = g_bytDisplay;
    g_bytDisplay = shown;
    return drawn;
  }
  // How many pixels of the window's two text lines differ from a golden
  // picture: stretched twice, a set bit black, a clear one green.
  static int pixelsOff(Form3& form, const std::array<uint8_t, kDisplayBytes>& picture) {
    const QImage shown = form.PictureScreen.snapshot();
    int off = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 128; ++x) {
        const bool ink = picture[y * 16 + x / 8] & (0x80 >> (x % 8));
        if (shown.pixelColor(2 * x, 2 * y) != (ink ? QColor(0, 0, 0) : QColor(0, 255, 0))) ++off;
      }
    return off;
  }
  rt::Bytes pageShown() { return sim::displayPage(converter().scenario()); }

  // The requests between two display polls, as "command:data" in hex.
  std::vector<std::string> requestsOfATurn() {
    std::vector<std::string> turn;
    int displays = 0;
    for (const auto& r : converter().requests()) {
      const int command = rt::byteAt(r.frame, 3);
      if (command == 4) {
        if (++displays == 3) return turn;  // the turn between the second and third poll
        turn.clear();
        continue;
      }
      std::string text = std::to_string(command);
      const int length = rt::byteAt(r.frame, 4);
      if (length) text += ":";
      for (int i = 0; i < length; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", rt::byteAt(r.frame, 5 + i));
        text += hex;
      }
      turn.push_back(text);
    }
    ADD_FAILURE() << "fewer than three polls";
    return {};
  }

  std::optional<sim::Vrt> vrt_;
  StandIn<Form3> graphic{"Form2"};
};

// The page in the window, its value blinking as the converter's does; the
// keys from buttons and keyboard reach the converter, each once.
TEST_F(AlphanumericWindow, MirrorsThePageBlinksAndSendsKeys) {
  sim::Scenario s;
  s.model = "QX 784";
  start(s);
  Form3 form(&graphic);
  countBlits(form);
  dlg::ScopedScriptedDialogs boxes;
  int blockSeen = 0, characterSeen = 0, pollsAtPress = 0;
  Script script;
  script.when([&] { return connected(form); },
              [&] {
                EXPECT_EQ(pixelsOff(form, golden(pageShown(), true)), 0);
                EXPECT_EQ(form.caption(), "Ostrel Interface - Ver. 1.84");
                EXPECT_EQ(panel(form, 2), "COM 7");
                EXPECT_EQ(panel(form, 4), "QX 784");
                EXPECT_EQ(panel(form, 5), " Ver. 3.06");
                EXPECT_TRUE(form.PictureScreen.hasFocus());
                converter().clearLog();
                static_cast<QPushButton*>(form.cmdEnter.widget())->click();
              });
  // The sub page: its value blinks, block and digits in turn.
  script.when([&] { return converter().scenario().page >= 4 && polls() >= 3; }, [] {});
  for (int sample = 0; sample < 30; ++sample)
    script
        .then([&] {
          const rt::Bytes page = pageShown();
          blockSeen += pixelsOff(form, golden(page, true)) == 0;
          characterSeen += pixelsOff(form, golden(page, false)) == 0;
        })
        .pause(0.04);
  script.then([&] {
    EXPECT_GT(blockSeen, 0);
    EXPECT_GT(characterSeen, 0);
    EXPECT_EQ(keysSent(), std::vector<int>{kKeyEnter});
  });
  const struct {
    const char* what;
    std::function<void()> press;
    std::vector<int> sent;
  } presses[] = {
      {"Right arrow", [&] { typeKey(form, Qt::Key_Right); }, {kKeyRight}},
      {"cmdLeft", [&] { static_cast<QPushButton*>(form.cmdLeft.widget())->click(); }, {kKeyLeft}},
      {"Up, then Down before the poll",
       [&] {
         typeKey(form, Qt::Key_Up);
         typeKey(form, Qt::Key_Down);
       },
       {kKeyDown}},
      {"Delete", [&] { typeKey(form, Qt::Key_Delete); }, {kKeyEsc}},
      {"Enter", [&] { typeKey(form, Qt::Key_Return, "\r"); }, {kKeyEnter}},
      {"Esc", [&] { typeKey(form, Qt::Key_Escape, "\x1b"); }, {kKeyEsc}},
  };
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
  helpPausesTheLink(script, form, form.MSComm1);
  script.then([&] {
    EXPECT_FALSE(form.v_Bol_PauseRequest);
    EXPECT_EQ(pixelsOff(form, golden(pageShown(), true)), 0);  // the top page again
    typeKey(form, Qt::Key_End);
  });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(form.loaded());
  EXPECT_FALSE(form.MSComm1.portOpen());
  EXPECT_TRUE(boxes.messages().empty());
  EXPECT_EQ(graphic.loads, 0);
}

// What one turn of the loop asks the converter before its display poll, by
// model, firmware and fitted internal logger; above firmware 3.6 the start
// reads the converter's model and clock through VRT. With the display alone
// the buttons are hidden: the internal logger is still asked, the events not.
TEST_F(AlphanumericWindow, RequestsOfATurnByModelAndFirmware) {
  const struct {
    const char* model;
    int major, minor;
    uint16_t hardwareSets;
    std::vector<std::string> turn;
    bool screenOnly = false;
  } cases[] = {
      {"QX 513", 3, 6, 0x800, {"0", "2:00", "11:00"}},  // hardware sets, internal, events
      {"QX 513", 3, 6, 0x800, {"0", "2:00"}, true},
      {"QX 513", 3, 6, 0, {"0"}},
      {"QX 512", 3, 6, 0x800, {}},
      {"QX 518", 3, 19, 0, {"11:00", "2:0000", "22:0000", "11:00"}},  // events twice
      {"QX 785", 2, 50, 0, {"2:0000", "22:0000", "11:00"}},
      {"QX 784", 3, 20, 0, {"2:0000", "22:0000", "11:00"}},
      {"QX 784", 3, 19, 0, {"11:00"}},
      {"QX 784", 3, 10, 0, {}},
      {"QX 784", 3, 60, 0, {"2:0000", "22:0000", "11:00"}},
      {"QX 784", 3, 61, 0, {"2:0000", "22:0000", "11:00"}},
      {"QX 621", 3, 61, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + versionText(c.major, c.minor) +
                 (c.hardwareSets ? " with its internal data logger" : "") +
                 (c.screenOnly ? ", the display alone" : ""));
    s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), kKeyForm3ScreenOnly,
                       c.screenOnly ? "True" : "False");
    sim::Scenario s;
    s.model = c.model;
    s.fwMajor = c.major;
    s.fwMinor = c.minor;
    s.hardwareSets = c.hardwareSets;
    start(s);
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    Script script;
    script.when([&] { return connected(form) && polls() >= 3; },
                [&] {
                  EXPECT_EQ(requestsOfATurn(), c.turn);
                  typeKey(form, Qt::Key_End);
                });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
    for (const auto& m : boxes.messages()) ADD_FAILURE() << m.text;
    const bool vrt = c.major * 100 + c.minor > 360;
    const std::vector<std::string> reads = {"MODSV?", "DTIME?"};
    EXPECT_EQ(vrt_->snapshot().commands, vrt ? reads : std::vector<std::string>());
    EXPECT_EQ(form.mnuVRTsaveFileConfig.visible(), vrt);
    EXPECT_EQ(form.mnuTIDEMAPInteraceFormatFileCSV.visible(), vrt);
    EXPECT_EQ(form.v_Str_VRTDateTime, vrt ? "05_03_2004_14_07_09" : "");
    EXPECT_EQ(form.v_Bol_DataLoggerIntFitted, std::string(c.model) == "QX 513" && c.hardwareSets);
  }
}

// A converter that leaves a VRT read of the start unanswered: after the
// silence bound the read counts as empty (its box), the next read and the
// start go on.
TEST_F(AlphanumericWindow, AnUnansweredVrtReadOfTheStartIsBounded) {
  sim::Scenario s;
  s.model = "QX 621";
  s.fwMinor = 61;
  start(s);
  converter().addFault({sim::FaultKind::Delay, 0x5A, 1, 60.0});
  Form3 form(&graphic);
  countBlits(form);
  dlg::ScopedScriptedDialogs boxes;
  // Timed from the model request that goes unanswered, so that the time the
  // start-up takes before it on a loaded machine does not count.
  double t0 = 0;
  double connectedAfter = 0;
  Script script;
  script.when([&] { return !vrt_->snapshot().commands.empty(); }, [&] { t0 = rt::now(); })
      .when([&] { return connected(form); },
            [&] {
              connectedAfter = rt::now() - t0;
              typeKey(form, Qt::Key_End);
            });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
  EXPECT_GE(connectedAfter, Form3::kVrtSilenceBound);
  EXPECT_LT(connectedAfter, Form3::kVrtSilenceBound + 3);
  ASSERT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].text, "Protocol not supported or comunication error");
  EXPECT_EQ(boxes.messages()[0].icon, dlg::Icon::Information);
  EXPECT_EQ(vrt_->snapshot().commands, (std::vector<std::string>{"MODSV?", "DTIME?"}));
  EXPECT_EQ(form.v_Str_VRTDateTime, "05_03_2004_14_07_09");
  EXPECT_EQ(form.v_Str_VRTPending, "");
}

// Minimized by the foreground watch when another program comes to the
// front: the turn under way ends with its page request, then the port is
// closed and nothing is sent, asleep, until the window is restored.
TEST_F(AlphanumericWindow, MinimizedWindowReleasesThePortAfterThePageRequest) {
  sim::Scenario s;
  s.model = "QX 784";
  s.fwMinor = 20;
  start(s);
  Form3 form(&graphic);
  countBlits(form);
  QMessageBox box(QMessageBox::Information, "Ostrel", "own box");
  QWindow otherProgram;
  size_t requestsAtMinimize = 0;
  double cpu0 = 0, t0 = 0;
  Script script;
  script
      .when([&] { return connected(form); },
            [&] {
              box.show();  // the program's own box in front: the window stays
              box.activateWindow();
            })
      .pause(0.4)
      .then([&] {
        EXPECT_EQ(form.windowState(), ui::WindowState::Normal);
        box.hide();
        requestsAtMinimize = converter().requests().size();
        otherProgram.show();
        otherProgram.requestActivate();
      })
      .when([&] { return !form.MSComm1.portOpen(); },
            [&] {
              EXPECT_EQ(form.windowState(), ui::WindowState::Minimized);
              const auto requests = converter().requests();
              ASSERT_GT(requests.size(), requestsAtMinimize);
              EXPECT_EQ(rt::byteAt(requests.back().frame, 3), 4);
              converter().clearLog();
              cpu0 = qxtest::threadCpuSeconds();
              t0 = rt::now();
            })
      .pause(0.5)
      .then([&] {
        EXPECT_LT(qxtest::threadCpuSeconds() - cpu0, 0.2 * (rt::now() - t0));
        EXPECT_TRUE(converter().requests().empty());
        EXPECT_EQ(form.windowState(), ui::WindowState::Minimized);
        form.setWindowState(ui::WindowState::Normal);
      })
      .when([&] { return polls() >= 2; },
            [&] {
              EXPECT_TRUE(form.MSComm1.portOpen());
              EXPECT_FALSE(form.v_Bol_PauseRequest);
              typeKey(form, Qt::Key_End);
            });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
}

// A converter whose port has gone (a pulled USB adapter): the reconnection
// tries the port again and again, resting between the tries, not spinning.
TEST_F(AlphanumericWindow, ReconnectionRestsWhileThePortIsGone) {
  sim::Scenario s;
  s.model = "QX 621";
  start(s);
  g_intSendRetries = 0;
  Form3 form(&graphic);
  countBlits(form);
  double cpu0 = 0, t0 = 0;
  Script script;
  script
      .when([&] { return connected(form); },
            [&] {
              std::filesystem::remove(folder() / "ports" / "COM7");
              converter().addFault({sim::FaultKind::NoReply, -1, 1000000});
            })
      .when([&] { return panel(form, 1) == g_strLabels[32]; },
            [&] {
              cpu0 = qxtest::threadCpuSeconds();
              t0 = rt::now();
            })
      .pause(1.0)
      .then([&] {
        EXPECT_LT(qxtest::threadCpuSeconds() - cpu0, 0.2 * (rt::now() - t0));
        typeKey(form, Qt::Key_End);
      });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
}

// The converter goes silent twice: a QX 621 in French comes back in its
// place and keeps the window, with its own identity, captions and controls
// but the VRT items of the first start; then a QX 731, which is handed over
// to the graphic-display window, and the program goes on there.
TEST_F(AlphanumericWindow, ReconnectionKeepsTheWindowOrHandsOver) {
  sim::Scenario s;
  s.model = "QX 784";
  s.fwMinor = 20;
  s.hardwareSets = 0x2000;  // the batch function
  start(s);
  g_intSendRetries = 0;  // the silence found at the first unanswered poll
  Form3 form(&graphic);
  countBlits(form);
  Script script;
  const auto isConnected = [&] { return connected(form); };
  silentThenBack(
      script, form, isConnected,
      [&] {
        EXPECT_TRUE(g_bolBatchFunction);
        EXPECT_TRUE(form.mnuSettings.visible());
        EXPECT_TRUE(form.cmdDownloadDataLoggerEEPROM.visible());
        EXPECT_EQ(form.cmdExit.caption(), "Exit");
        form.v_Bol_DownloadQX784Ram = true;  // pending: the reconnection drops it
      },
      [&] {
        EXPECT_EQ(panel(form, 2), "");
        EXPECT_FALSE(form.mnuSettings.visible());
        EXPECT_FALSE(form.cmdDownLoadDataLoggerRAM.visible());
        EXPECT_FALSE(form.v_Bol_DownloadQX784Ram);
        blits_ = 0;
      },
      [](sim::Scenario& sc) {
        sc.model = "QX 621";
        sc.fwMinor = 61;
        sc.setLanguage(2);
        sc.setSerialNumber(4321);
        sc.hardwareSets = 0x0800;
      });
  silentThenBack(
      script, form, [&] { return isConnected() && panel(form, 4) == "QX 621"; },
      [&] {
        EXPECT_EQ(g_strSerialNumber, "4321");
        EXPECT_EQ(g_lngHardwareSets, 0x0800);  // the identity's, refreshed
        EXPECT_FALSE(g_bolBatchFunction);
        EXPECT_EQ(form.v_Int_ConvLanguage, 2);
        EXPECT_EQ(form.cmdExit.caption(), g_strLabels[14]);
        EXPECT_NE(form.cmdExit.caption(), "Exit");
        EXPECT_EQ(panel(form, 5), " Ver. 3.61");
        EXPECT_FALSE(form.mnuSettings.visible());
        EXPECT_FALSE(form.cmdDownLoadDataLoggerRAM.visible());
        EXPECT_FALSE(form.cmdDownLoadEvent.visible());
        EXPECT_FALSE(form.mnuVRTsaveFileConfig.visible());  // as at the first start
        EXPECT_TRUE(vrt_->snapshot().commands.empty());
        EXPECT_EQ(g_intFrameAddr2, 0xFF);  // the QX 621's address
        EXPECT_EQ(graphic.loads, 0);
      },
      [] {},
      [](sim::Scenario& sc) {
        sc.model = "QX 731";
        sc.alphanumeric = false;
      });
  EXPECT_EQ(run(form), kHandedOver);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(graphic.loads, 1);
  EXPECT_TRUE(graphic.previousHidden);
  EXPECT_TRUE(graphic.portClosed);
  EXPECT_TRUE(graphic.previousUnloaded);
  EXPECT_EQ(g_strModel, "QX 731");
  EXPECT_EQ(g_intFrameAddr2, 0xAA);  // set by the window that takes over
}

// A reconnection gives the display picture the focus and leaves the front
// to the window the user works in.
TEST_F(AlphanumericWindow, AReconnectionDoesNotTakeTheFront) {
  sim::Scenario s;
  s.model = "QX 784";
  start(s);
  g_intSendRetries = 0;
  Form3 form(&graphic);
  countBlits(form);
  reconnectionLeavesTheFrontAlone(form, [&] { return connected(form); });
}

// The converter turns from alphanumeric to graphic and back twenty times:
// each window hands over to the other through the driver, and every load
// starts at the same depth of the stack.
TEST_F(AlphanumericWindow, TwentyHandOversLeaveTheStackAsItWas) {
  constexpr int kHandOvers = 20;
  sim::Scenario s;
  s.model = "QX 621";
  s.baud = 115200;  // the hand-overs' requests quicker on the line
  start(s);
  g_lngBaudRate = 115200;
  g_intSendRetries = 0;  // a bad reply is a lost link at once
  struct Windows {
    Form2 graphic{&alphanumeric};
    Form3 alphanumeric{&graphic};
  } w;
  std::vector<std::uintptr_t> depths;
  int pollsAtLoad = 0;
  for (ui::Form* f : std::initializer_list<ui::Form*>{&w.graphic, &w.alphanumeric}) {
    f->onLoad = [this, f, load = f->onLoad, &depths, &pollsAtLoad] {
      volatile char probe = 0;
      depths.push_back(reinterpret_cast<std::uintptr_t>(&probe));
      pollsAtLoad = polls();
      load();
    };
  }
  // A converter of the other display kind answers once the shown window
  // mirrors: the next display polls get bad replies, and the reconnection
  // finds it.
  auto turnOver = [&](bool toGraphic) {
    converter().update([toGraphic](sim::Scenario& sc) {
      sc.model = toGraphic ? "QX 731" : "QX 621";
      sc.alphanumeric = !toGraphic;
    });
    converter().addFault({sim::FaultKind::BadChecksum, 4, 1});
  };
  const auto mirroring = [&](auto& form) {
    return form.visible() && panel(form, 1) == g_strLabels[31] && polls() >= pollsAtLoad + 2;
  };
  Script script;
  for (int i = 0; i < kHandOvers; ++i) {
    const bool fromAlphanumeric = i % 2 == 0;
    script.when(
        [&, fromAlphanumeric] {
          return fromAlphanumeric ? mirroring(w.alphanumeric) : mirroring(w.graphic);
        },
        [&, fromAlphanumeric] { turnOver(fromAlphanumeric); });
  }
  script.when([&] { return mirroring(w.alphanumeric); },
              [&] { typeKey(w.alphanumeric, Qt::Key_End); });
  const double t0 = rt::now();
  EXPECT_EQ(run(w.alphanumeric, 60000), 0);
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(depths.size(), kHandOvers + 1u);
  const auto [low, high] = std::minmax_element(depths.begin(), depths.end());
  std::printf("%d hand-overs in %.1f s; the loads' stack depth varied by %zu bytes\n", kHandOvers,
              rt::now() - t0, static_cast<size_t>(*high - *low));
  EXPECT_EQ(*high, *low);
  EXPECT_FALSE(w.graphic.loaded());
  EXPECT_FALSE(w.alphanumeric.loaded());
}

// A Boolean key missing from the settings: its box, then the load's error
// box (a type mismatch that names the key, its empty value and the file),
// and the program ends - for a logger key read before the port is opened and
// for the mode read after the identification.
TEST_F(AlphanumericWindow, AMissingBooleanKeyEndsTheStart) {
  for (const char* key :
       {"[Key] Request File Data Logger QX 784 Eeprom Version CSV", kKeyForm3ScreenOnly}) {
    SCOPED_TRACE(key);
    sim::Scenario s;
    start(s);
    const std::string settings = f_Str_SettingsFilePath();
    const std::string shipped = testing::readFile(settings);
    std::string file = shipped;
    const size_t at = file.find(std::string(key) + "\r\n");
    ASSERT_NE(at, std::string::npos);
    file.erase(at, file.find("\r\n", file.find("\r\n", at) + 2) + 2 - at);
    testing::writeFile(settings, file);
    Form3 form(&graphic);
    dlg::ScopedScriptedDialogs boxes;
    EXPECT_EQ(run(form), 0);
    const auto messages = boxes.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].text.find("Key not found in the file: "), std::string::npos);
    EXPECT_NE(messages[0].text.find(key), std::string::npos);
    EXPECT_EQ(messages[1].text.rfind("Form3\r\n\r\nSub Form_Load\r\n\r\n", 0), 0u);
    EXPECT_NE(messages[1].text.find("Error Number: 13\r\nError Description: Type mismatch: " +
                                    std::string(key) + " holds \"\" in " + settings),
              std::string::npos);
    EXPECT_EQ(messages[1].icon, dlg::Icon::Exclamation);
    EXPECT_FALSE(form.loaded());
    EXPECT_FALSE(form.MSComm1.portOpen());
    testing::writeFile(settings, shipped);
  }
}

// From the start, each NAME item of the QX 784 loggers shows the name the
// settings hold, the one the downloads write and the name prompt offers:
// the CSV items as the TXT items.
TEST_F(AlphanumericWindow, NameItemsShowTheFilesInUseFromTheStart) {
  sim::Scenario s;
  s.model = "QX 784";
  start(s);
  const std::string settings = f_Str_SettingsFilePath();
  Form3 form(&graphic);
  countBlits(form);
  dlg::ScopedScriptedDialogs boxes;
  const struct {
    ui::Menu& item;
    const char* key;
    const char* caption;
  } items[] = {
      {form.mnuChangeNAMEFileDataLoggerQX784RamTXT, kRamLoggerKeys.nameTxt,
       "Change NAME file Data Logger Ram:  "},
      {form.mnuChangeNAMEFileDataLoggerQX784RamCSV, kRamLoggerKeys.nameCsv,
       "Change NAME file Data Logger Ram:  "},
      {form.mnuChangeNAMEFileDataLoggerQX784EepromTXT, kEepromLoggerKeys.nameTxt,
       "Change NAME file Data Logger Eeprom:  "},
      {form.mnuChangeNAMEFileDataLoggerQX784EepromCSV, kEepromLoggerKeys.nameCsv,
       "Change NAME file Data Logger Eeprom:  "},
  };
  Script script;
  script.when([&] { return connected(form); },
              [&] {
                for (const auto& i : items) {
                  SCOPED_TRACE(i.key);
                  const std::string name = f_Str_ReadDataFromFile(settings, i.key);
                  EXPECT_TRUE(i.item.visible());
                  EXPECT_EQ(i.item.caption(), i.caption + name);
                  boxes.clear();
                  boxes.typeText(std::nullopt);
                  i.item.click();
                  ASSERT_EQ(boxes.shown().size(), 1u);
                  EXPECT_EQ(boxes.shown()[0].input.defaultText, name);
                  EXPECT_EQ(i.item.caption(), i.caption + name);
                }
                EXPECT_EQ(form.mnuChangeNAMEFileDataLoggerQX784RamCSV.caption(),
                          "Change NAME file Data Logger Ram:  Data_Logger_Ram.csv");
                typeKey(form, Qt::Key_End);
              });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
}

// What the window looks like, in both modes for two brands and the four
// languages, every caption whole: the eight logger buttons of a QX 784 from
// firmware 3.20 on, and a download's counter at the EEPROM logger's largest
// count. The mode is stored and the size saved at the close.
TEST_F(AlphanumericWindow, ScreenshotsOfBothModesForTwoBrands) {
  sim::Scenario s;
  s.model = "QX 784";
  s.fwMinor = 20;
  s.page = 4;  // a sub page: its value blinks, the bar shows it
  start(s);
  screenshotsOfBothModes<Form3>(
      "alphanumeric_window", &graphic, [this](Form3& form) { return connected(form); },
      [](Form3& form, const std::function<void(const std::string&)>& check) {
        form.s_ShowDownloadControls();
        form.lblNumRecord.setCaption("Samples downloaded:\r\n65534 / 65534");
        check("the largest count");
      },
      [](Form3& form) { EXPECT_FALSE(form.cmdDownLoadDataLoggerRAM.visible()); },
      kKeyForm3ScreenOnly, kKeyForm3Height, kKeyForm3Width);
}

}  // namespace
}  // namespace ostrel
