// The converter windows' end-to-end tests: a program folder with the
// shipped resources, the simulated converter on a pseudo-terminal found as
// the start-up window leaves it, the program run by its driver with a time
// limit, and what the converter's request log tells.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ostrel/display/renderers.h"
#include "ostrel/link/link_test_support.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/model_rules.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/window_test_support.h"
#include "platform/testing/files.h"
#include "simulator/sim_fixture.h"

namespace ostrel {

class ConverterWindowFixture : public LinkFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    rt::setProgramTitle("Ostrel");
    copyResourcesTo(folder());
    g_strBrand = "KESTRA";
    s_LoadLanguage(0);
  }
  void TearDown() override {
    g_strBrand = "KESTRA";
    s_LoadLanguage(0);
    SimFixture::TearDown();
  }

  // The converter as the start-up window leaves it: found on COM7 at
  // 38400 bit/s, identified, its port closed.
  sim::Simulator& start(const sim::Scenario& s) {
    sim::Simulator& sim = startConverter(s);
    g_lngCommPort = kCom;
    g_lngBaudRate = 38400;
    s_SetLinkDefaults();
    g_strModel = s.model;
    g_sngVersion = s.fwMajor + s.fwMinor / 100.0f;
    s_StoreHardwareSets(static_cast<int16_t>(s.hardwareSets));
    g_intSendRetries = g_sngVersion < 3.0f ? 10 : 3;
    s_SetFrameAddrByModel(g_intFrameAddr2);
    return sim;
  }

  // Runs the program from the window; a window still open after the time
  // limit is closed.
  static int run(ui::Form& form, int limitMs = 20000) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      ADD_FAILURE() << "time limit";
      form.widget()->close();
    });
    guard.start(limitMs);
    return ui::run(form);
  }

  // The keypad codes the display requests carried, in order.
  std::vector<int> keysSent() {
    std::vector<int> keys;
    for (const auto& r : converter().requests())
      if (rt::byteAt(r.frame, 3) == 4 && rt::byteAt(r.frame, 5) != 0)
        keys.push_back(static_cast<int>(rt::byteAt(r.frame, 5)));
    return keys;
  }
  int polls() { return converter().count(4); }

  // F1 shows the help window: the port is released while it is open and the
  // display not polled; its Esc closes it and the loop goes on, the port
  // open again. The script goes on after the first polls.
  void helpPausesTheLink(Script& script, ui::Form& form, const SerialControl& port) {
    script.then([&form] { typeKey(form, Qt::Key_F1); })
        .when([] { return ui::activeForm() && ui::activeForm()->name() == "Form4"; },
              [this, &port] {
                EXPECT_FALSE(port.portOpen());
                converter().clearLog();
              })
        .pause(0.3)
        .then([this] {
          EXPECT_EQ(polls(), 0);
          typeKey(*ui::activeForm(), Qt::Key_Escape, "\x1b");
        })
        .when([this] { return polls() >= 2; }, [&port] { EXPECT_TRUE(port.portOpen()); });
  }

  // Counts the window's display blits from now on, in blits_.
  void countBlits(DisplayTarget& window) {
    const auto blit = window.blit;
    window.blit = [this, blit](const auto& picture, int w, int h) {
      ++blits_;
      blit(picture, w, h);
    };
  }
  int blits_ = 0;

  // Every caption the window shows is drawn whole, measured with the font
  // it is drawn in.
  static void expectCaptionsFit(const ui::Form& form, const std::string& look) {
    for (const std::string& cut : ui::cutCaptions(form)) ADD_FAILURE() << look << ": " << cut;
  }
  // The same in each state of the status bar, which ends "Connected" as the
  // window's load leaves it.
  template <class Window>
  static void expectCaptionsFitInEachState(Window& form, const std::string& look) {
    for (const char* state : {"Wait", "Try connection", "Connected"}) {
      form.s_Statusbar(state, std::to_string(g_lngBaudRate), g_strModel, g_strVersion);
      expectCaptionsFit(form, look + ", " + state);
    }
  }

  // What a window looks like, in both modes, for two brands and the
  // converter in each of the four languages: a picture of each once the
  // window mirrors (`mirroring`), once `downloading` has shown the window as
  // a download shows it (calling `check` after each of its looks), and once
  // the menu's switch to the display alone has been drawn (`screenOnly`
  // checks that layout). Every caption fits its control in each of them.
  // The mode is stored and the size saved at the close; the settings are
  // put back.
  template <class Window>
  void screenshotsOfBothModes(
      const std::string& name, ui::Form* other, std::function<bool(Window&)> mirroring,
      std::function<void(Window&, const std::function<void(const std::string&)>& check)>
          downloading,
      std::function<void(Window&)> screenOnly, const char* modeKey, const char* heightKey,
      const char* widthKey) {
    const std::string settings = f_Str_SettingsFilePath();
    const char* const languages[] = {"", "_it", "_fr", "_es"};
    for (const char* brand : {"KESTRA", "MARDELL"})
      for (int16_t language = 0; language < 4; ++language) {
        SCOPED_TRACE(std::string(brand) + languages[language]);
        converter().update([language](sim::Scenario& sc) { sc.setLanguage(language); });
        g_strBrand = brand;
        blits_ = 0;
        Window form(other);
        countBlits(form);
        const std::string file =
            name + (brand[0] == 'K' ? "_kestra" : "_mardell") + languages[language];
        int blitsAtSwitch = 0;
        Script script;
        script
            .when([&] { return mirroring(form); },
                  [&] {
                    EXPECT_EQ(form.v_Int_ConvLanguage, language);
                    expectCaptionsFitInEachState(form, "normal size");
                    screenshot(form, file + ".png");
                    downloading(form, [&form](const std::string& look) {
                      expectCaptionsFit(form, "normal size, " + look);
                    });
                    screenshot(form, file + "_download.png");
                    blitsAtSwitch = blits_;
                    form.mnuShowOnlyScreen.click();
                  })
            .when([&] { return blits_ > blitsAtSwitch; },
                  [&] {
                    EXPECT_TRUE(form.v_Bol_ScreenOnly);
                    EXPECT_DOUBLE_EQ(form.width(), Window::kScreenOnlyWidth);
                    EXPECT_DOUBLE_EQ(form.height(), Window::kScreenOnlyHeight);
                    EXPECT_FALSE(form.cmdUp.visible());
                    EXPECT_FALSE(form.mnuSettings.visible());
                    EXPECT_TRUE(form.mnuOstrel.visible());
                    screenOnly(form);
                    expectCaptionsFitInEachState(form, "display alone");
                    screenshot(form, file + "_screen_only.png");
                    typeKey(form, Qt::Key_End);
                  });
        EXPECT_EQ(run(form), 0);
        EXPECT_TRUE(script.finished());
        const std::string stored = qxtest::readFile(settings);
        auto value = [](const char* key, const std::string& text) {
          return std::string(key) + "\r\n" + text + "\r\n";
        };
        EXPECT_NE(stored.find(value(modeKey, "True")), std::string::npos);
        EXPECT_NE(stored.find(value(heightKey, std::to_string(int(Window::kScreenOnlyHeight))) +
                              value(widthKey, std::to_string(int(Window::kScreenOnlyWidth)))),
                  std::string::npos);
        s_ModifyDataOnFile("Update", settings, modeKey, "False");
        s_ModifyDataOnFile("Update", settings, heightKey, "6600");
        s_ModifyDataOnFile("Update", settings, widthKey, "9900");
      }
  }

  // The converter goes silent once `connected` holds (after `atConnected`);
  // while the window tries to reconnect `whileTrying` runs, then the
  // converter comes back, changed.
  template <class Window>
  void silentThenBack(Script& script, Window& form, std::function<bool()> connected,
                      std::function<void()> atConnected, std::function<void()> whileTrying,
                      std::function<void(sim::Scenario&)> change) {
    script
        .when(std::move(connected),
              [this, atConnected] {
                atConnected();
                converter().addFault({sim::FaultKind::NoReply, -1, 1000000});
              })
        .when([&form] { return form.StatusBar1.panel(1).text() == g_strLabels[32]; },
              std::move(whileTrying))
        .pause(0.5)
        .then([this, change] {
          converter().update(change);
          converter().clearFaults();
        });
  }

  // While the converter is away the user works in another window and the
  // focus leaves the display picture: once the window mirrors again, its
  // display picture has the focus and the other window is still in front.
  template <class Window>
  void reconnectionLeavesTheFrontAlone(Window& form, std::function<bool()> connected) {
    QWidget elsewhere;
    int pollsAtReturn = 0;
    Script script;
    silentThenBack(
        script, form, connected, [] {},
        [&] {
          elsewhere.show();
          elsewhere.activateWindow();
          form.cmdExit.setFocus();
        },
        [](sim::Scenario&) {});
    script.then([&] { pollsAtReturn = polls(); })
        .when([&] { return connected() && polls() > pollsAtReturn; },
              [&] {
                EXPECT_EQ(QApplication::activeWindow(), &elsewhere);
                EXPECT_EQ(form.widget()->focusWidget(), form.PictureScreen.widget());
                typeKey(form, Qt::Key_End);
              });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
  }
};

// The windows' logger downloads: the PC's clock stopped at `now` (the
// reports' download time), the decimal comma and ";" between CSV fields;
// the clock, the separator and the CSV separator back as they were after.
class LoggerWindowFixture : public ConverterWindowFixture {
 protected:
  explicit LoggerWindowFixture(PcDateTime now = {2004, 3, 5, 10, 22, 33}) : now_(now) {}
  void SetUp() override {
    ConverterWindowFixture::SetUp();
    setPcClock([now = now_] { return now; });
    setDecimalSeparator(",");
    g_strCsvSeparator = ";";
  }
  void TearDown() override {
    setPcClock(nullptr);
    setDecimalSeparator(std::nullopt);
    g_strCsvSeparator = ";";
    ConverterWindowFixture::TearDown();
  }

 private:
  PcDateTime now_;
};

}  // namespace ostrel
