/*
 * Drives the start-up window against a simulated converter and checks what a run leaves behind:
 * the chosen converter window, the link globals, the settings file and any message boxes. The
 * fixture resets the link globals and counts every settings rename, so a test can tell whether the
 * file was written. Each test builds a Form1 over two recording windows and runs it through run().
 * `When` actions fire from inside the event loop once their condition holds, and they press keys
 * or click controls as a user would. A timer closes any window still open at the limit.
 */
#include "ostrel/windows/startup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "ostrel/link/frame_exchange.h"
#include "ostrel/link/link_test_support.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/test_folder.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/brand_pictures.h"
#include "ostrel/windows/help_window.h"
#include "ostrel/windows/window_test_support.h"
#include "platform/devices/device_list.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/sim_fixture.h"

namespace ostrel {
namespace {

using testing::readFile;
using testing::writeFile;

class Startup : public LinkFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    rt::setProgramTitle("Ostrel");
    copyResourcesTo(folder());
    // Settings writes go through this hook, so `renames` counts how often the settings file was
    // rewritten during a test.
    setSettingsRenameForTest([this](const std::string& from, const std::string& to) {
      ++renames;
      return std::rename(from.c_str(), to.c_str());
    });
    // These globals outlive a test, so each one starts from a known value; otherwise a flag left
    // set by an earlier case would pass the next one's checks.
    g_strModel.clear();
    g_bolSearchPorts1 = g_bolSearchPorts2 = false;
    g_intSendRetries = 0;
    g_intFrameAddr2 = 0;
    g_lngHardwareSets = 0;
    g_bolBatchFunction = false;
    g_strCsvSeparator = "";
  }
  void TearDown() override {
    setSettingsRenameForTest(nullptr);
    SimFixture::TearDown();
  }
  std::string settings() const { return (folder() / "Ostrel_Settings.txt").string(); }
  ConverterWindows windows() { return {&graphic, &alphanumeric}; }
  void savePort(long port, long speed) {
    s_ModifyDataOnFile("Update", settings(), kKeyCommPort, std::to_string(port));
    s_ModifyDataOnFile("Update", settings(), kKeyCommSpeed, std::to_string(speed));
    // Resetting the count here keeps this setup write out of the figure, so only writes made by
    // the window itself are counted.
    renames = 0;
  }
  // Runs the program from its start-up window; a window still open after
  // the time limit is closed.
  static int run(Form1& form, int limitMs = 20000) {
    QTimer guard;
    guard.setSingleShot(true);
    // Closing the widget unloads the form; while it is still visible, that ends the program, so
    // ui::run returns instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, [&] { form.widget()->close(); });
    guard.start(limitMs);
    return ui::run(form);
  }

  // The two converter windows Form1 may hand over to; each records its loads and what it found at
  // load time (previous window hidden, port closed, previous window unloaded).
  StandIn<Form1> graphic{"Form2"}, alphanumeric{"Form3"};
  int renames = 0;
};

TEST_F(Startup, FindsTheConverterSetsTheLinkUpAndHandsOverByModel) {
  const struct {
    const char* model;
    int major, minor;
    uint16_t hardware;
    bool savedPortRight;
    ConverterWindow window;
    int retries, frameAddr2, hardwareSets;
    bool batch;
  } cases[] = {
      {"QX 784", 3, 6, 0x0000, true, ConverterWindow::Alphanumeric, 3, 0xAA, 0, false},
      {"QX 731", 2, 99, 0xA000, false, ConverterWindow::Graphic, 10, 0xFF, -24576, true},
      {"QX 741", 3, 0, 0x0001, false, ConverterWindow::Graphic, 3, 0xAA, 1, false},
      {"ZQ 621", 2, 99, 0x2000, true, ConverterWindow::Alphanumeric, 10, 0xFF, 0x2000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    sim::Scenario s;
    s.model = c.model;
    s.fwMajor = c.major;
    s.fwMinor = c.minor;
    s.hardwareSets = c.hardware;
    startConverter(s);
    savePort(c.savedPortRight ? kCom : 3, 38400);
    StandIn<Form1>& expected = c.window == ConverterWindow::Graphic ? graphic : alphanumeric;
    // The sum must grow by one, so no case may load both windows, nor the wrong one.
    const int loadsBefore = graphic.loads + alphanumeric.loads;
    dlg::ScopedScriptedDialogs boxes;
    Form1 form(windows());
    EXPECT_EQ(run(form), kHandedOver);

    EXPECT_EQ(graphic.loads + alphanumeric.loads, loadsBefore + 1);
    EXPECT_EQ(expected.loads, 1);
    EXPECT_TRUE(expected.previousHidden);
    EXPECT_TRUE(expected.portClosed);
    EXPECT_TRUE(expected.previousUnloaded);
    // Zeroed so the next case's `expected.loads == 1` counts only its own hand-over.
    expected.loads = 0;

    EXPECT_EQ(g_strModel, c.model);
    EXPECT_FLOAT_EQ(g_sngVersion, c.major + c.minor / 100.0f);
    EXPECT_EQ(g_lngHardwareSets, c.hardwareSets);
    EXPECT_EQ(g_bolBatchFunction, c.batch);
    EXPECT_EQ(g_intSendRetries, c.retries);
    EXPECT_EQ(g_intFrameAddr1, 0);
    EXPECT_EQ(g_intFrameAddr2, c.frameAddr2);
    EXPECT_EQ(g_lngCommPort, kCom);
    EXPECT_EQ(g_lngBaudRate, 38400);
    EXPECT_EQ(g_strCsvSeparator, ";");
    EXPECT_EQ(g_strLabels[31], "Connected");  // English tables
    EXPECT_EQ(form.caption(), "Ostrel Interface - Ver. 1.84");
    EXPECT_EQ(form.lblOstrelSoftVersion.caption(), "Ver. 1.84");
    EXPECT_FALSE(form.PictureLogo.picture().empty());
    EXPECT_EQ(form.cmdExit.caption(), "");
    EXPECT_TRUE(boxes.messages().empty());

    // A saved port that answers leaves the file alone; after a full search
    // the port and the speed are each written once.
    EXPECT_EQ(g_bolSearchPorts1 && g_bolSearchPorts2, !c.savedPortRight);
    // One rename for the port and one for the speed, written only after a full search.
    EXPECT_EQ(renames, c.savedPortRight ? 0 : 2);
    const std::string file = readFile(settings());
    EXPECT_NE(file.find("[Key] Last Comunication Port\r\n" + std::to_string(kCom) +
                        "\r\n[Key] Last Comunication Speed\r\n38400\r\n"),
              std::string::npos);
    g_bolSearchPorts1 = g_bolSearchPorts2 = false;
  }
}

TEST_F(Startup, AModelWithoutAWindowIsNamedAndEscEndsTheProgram) {
  sim::Scenario s;
  s.model = "QX 999";
  startConverter(s);
  savePort(kCom, 38400);
  Form1 form(windows());
  bool portOpen = false, visible = false, hourglass = true;
  // Looks while the window waits, before Esc closes it; after run() returns, the port and
  // visibility show only the unload's result.
  When noWindow([&] { return form.lblMsg.caption().find("QX 999") != std::string::npos; },
                [&] {
                  portOpen = form.MSComm1.portOpen();
                  visible = form.visible();
                  hourglass = form.AnimationHourGlass.visible();
                  screenshot(form, "startup_window_unsupported.png");
                  typeKey(form, Qt::Key_Escape, "\x1b");
                });
  EXPECT_EQ(run(form), 0);
  ASSERT_TRUE(noWindow.done());
  EXPECT_EQ(form.lblMsg.caption(),
            "The converter QX 999 on COM7 is not a model this program can show. Close this "
            "window to exit.");
  EXPECT_TRUE(portOpen);
  EXPECT_TRUE(visible);
  EXPECT_FALSE(hourglass);
  // Form_Unload closed the port that had stayed open while the window waited.
  EXPECT_FALSE(form.MSComm1.portOpen());
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(graphic.loads + alphanumeric.loads, 0);
}

// No converter: the window searches on until the user closes it, which ends
// the program from inside the search.
TEST_F(Startup, EscAndTheExitControlsEndTheProgramWhileItSearches) {
  savePort(kCom, 38400);
  const struct {
    const char* control;
    std::function<void(Form1&)> use;
  } cases[] = {
      {"Esc", [](Form1& f) { typeKey(f, Qt::Key_Escape, "\x1b"); }},
      {"cmdExit", [](Form1& f) { static_cast<QPushButton*>(f.cmdExit.widget())->click(); }},
      {"AnimationExit click",
       [](Form1& f) {
         mouse(f.AnimationExit.widget(), QEvent::MouseButtonPress);
         mouse(f.AnimationExit.widget(), QEvent::MouseButtonRelease);
       }},
      {"AnimationExit double click",
       [](Form1& f) { mouse(f.AnimationExit.widget(), QEvent::MouseButtonDblClick); }},
      {"close box", [](Form1& f) { f.widget()->close(); }},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    Form1 form(windows());
    // The flag is set only on entering the full search, so the action fires inside the search
    // loop, after the saved port failed.
    When searching([&] { return g_bolSearchPorts1 && form.visible(); },
                   [&] {
                     EXPECT_EQ(form.lblMsg.caption(), "Wait for connection...");
                     EXPECT_TRUE(form.AnimationHourGlass.playing());
                     if (first) {
                       screenshot(form, "startup_window.png");
                       // The exit clip plays under the pointer, which takes
                       // the window's own picture; it stops over the window.
                       mouse(form.AnimationExit.widget(), QEvent::MouseMove, Qt::NoButton);
                       EXPECT_TRUE(form.AnimationExit.playing());
                       EXPECT_EQ(form.mousePointer(), ui::Pointer::Custom);
                       // The custom pointer keeps the hot spot passed with the mouse icon at
                       // start-up.
                       EXPECT_EQ(form.widget()->cursor().hotSpot(),
                                 QPoint(kPointerHotX, kPointerHotY));
                       // Moving over the form itself stops the clip and restores the SizeAll
                       // pointer.
                       mouse(form.area(), QEvent::MouseMove, Qt::NoButton);
                       EXPECT_FALSE(form.AnimationExit.playing());
                       EXPECT_EQ(form.mousePointer(), ui::Pointer::SizeAll);
                     }
                     c.use(form);
                   });
    const double start = rt::now();
    EXPECT_EQ(run(form, 10000), 0);
    // Well under the 10-second guard, so the control itself ended the program rather than the
    // timer.
    EXPECT_LT(rt::now() - start, 5.0);
    EXPECT_TRUE(searching.done());
    EXPECT_FALSE(form.loaded());
    EXPECT_FALSE(form.MSComm1.portOpen());
    first = false;
  }
  EXPECT_EQ(graphic.loads + alphanumeric.loads, 0);
  // No converter was ever found, so the settings are never rewritten.
  EXPECT_EQ(renames, 0);
}

// A port that is there but that the user may not open (on Linux, a user
// outside the dialout group) is named once in the window while the search
// goes on; a converter that turns up on another port is still found.
TEST_F(Startup, APortClosedToTheUserIsNamedWhileTheSearchGoesOn) {
  savePort(kCom, 38400);
  // A second simulated port, numbered 3, whose device path the next line makes fail to open with
  // EACCES.
  sim::Simulator closed(sim::Scenario{}, (folder() / "ports").string(), 3);
  closed.start();
  serial::ScopedOpenRefusal refused(closed.slavePath(), EACCES);
  dlg::ScopedScriptedDialogs boxes;
  Form1 form(windows());
  const std::string note =
      "COM3 (" + closed.slavePath() +
      ") could not be opened: permission denied.\nAdd your user to the dialout group (sudo "
      "adduser $USER dialout), then log out and log in again.";
  double namedAt = 0;
  When named([&] { return !form.lblPortsRefused.caption().empty(); },
             [&] {
               namedAt = rt::now();
               EXPECT_EQ(form.lblPortsRefused.caption(), note);
               EXPECT_EQ(form.lblMsg.caption(), "Wait for connection...");
             });
  // Several search turns later the note is unchanged and the window still
  // waits; then the converter comes.
  When later([&] { return named.done() && rt::now() - namedAt > 5 * Form1::kSearchRest; },
             [&] {
               EXPECT_EQ(form.lblPortsRefused.caption(), note);
               EXPECT_EQ(form.lblMsg.caption(), "Wait for connection...");
               EXPECT_TRUE(form.AnimationHourGlass.playing());
               EXPECT_TRUE(g_bolSearchPorts1 && g_bolSearchPorts2);
               screenshot(form, "startup_window_port_refused.png");
               // The converter appears on kCom only now, so the search must get past the refused
               // port to find it.
               startConverter();
             });
  EXPECT_EQ(run(form), kHandedOver);
  EXPECT_TRUE(later.done());
  EXPECT_EQ(alphanumeric.loads, 1);
  EXPECT_EQ(g_lngCommPort, kCom);
  // The refused port never received a frame, since opening it failed.
  EXPECT_EQ(closed.requests().size(), 0u);
  EXPECT_TRUE(boxes.messages().empty());  // the search itself stays silent
}

// A port or speed that is no number (a missing key reads as the empty text)
// ends the program with the load's error box, which names the key, the value
// and the settings file; the file stays as it was.
TEST_F(Startup, ASettingsValueThatIsNoNumberEndsTheProgramNamingIt) {
  const std::string shipped = readFile(settings());
  const auto replaced = [&](const std::string& key, const std::string& value) {
    std::string file = shipped;
    // The value sits on the line after the key: find the CRLF ending the key line, step past it,
    // then replace up to the next CRLF.
    const size_t at = file.find("\r\n", file.find(key)) + 2;
    return file.replace(at, file.find("\r\n", at) - at, value);
  };
  const struct {
    const char* what;
    std::string file;
    std::string description;
    size_t boxes;
  } cases[] = {
      {"port missing", shipped.substr(shipped.find(kKeyCommSpeed)),
       "Type mismatch: [Key] Last Comunication Port holds \"\"", 2},
      {"port named", replaced(kKeyCommPort, "COM1"),
       "Type mismatch: [Key] Last Comunication Port holds \"COM1\"", 1},
      {"speed words", replaced(kKeyCommSpeed, "fast"),
       "Type mismatch: [Key] Last Comunication Speed holds \"fast\"", 1},
      {"port too big", replaced(kKeyCommPort, "99999999999"),
       "Overflow: [Key] Last Comunication Port holds \"99999999999\"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(settings(), c.file);
    dlg::ScopedScriptedDialogs boxes;
    Form1 form(windows());
    EXPECT_EQ(run(form), 0);
    EXPECT_FALSE(form.loaded());
    const auto shown = boxes.messages();
    ASSERT_EQ(shown.size(), c.boxes);
    if (c.boxes == 2) {
      EXPECT_NE(shown[0].text.find("Key not found in the file"), std::string::npos);
    }
    // The description's first letter picks the error number: 6 for the Overflow case, 13 for the
    // Type mismatch ones.
    const std::string number = c.description[0] == 'O' ? "6" : "13";
    EXPECT_EQ(shown.back().text,
              "Form1\r\n\r\nSub Form_Load\r\n\r\nError Source: Ostrel\r\n"
              "Error Number: " +
                  number + "\r\nError Description: " + c.description + " in " + settings());
    EXPECT_EQ(shown.back().icon, dlg::Icon::Exclamation);
    // The load failed before any write, so the file matches what was written for the case and the
    // rename count stays zero.
    EXPECT_EQ(readFile(settings()), c.file);
    EXPECT_EQ(renames, 0);
  }
}

TEST_F(Startup, HelpWindowShowsTheLanguagesTextsAndClosesWithOkOrEsc) {
  const struct {
    int16_t language;
    const char* brand;
    const char* heading;
    bool esc;
  } cases[] = {{0, "KESTRA", "DESCRIPTION OF THE INTERFACE:", false},
               {3, "MORVANTE", "DESCRIPCI\xD3n DEL INTERFAZ:", true},
               {1, "kestra", "DESCRIZIONE DELL'INTERFACCIA:", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.brand);
    // Loading a language table replaces the texts the help window reads, so each case shows its
    // own heading.
    s_LoadLanguage(c.language);
    g_strBrand = c.brand;
    Form4 help;
    When shown([&] { return help.visible(); },
               [&] {
                 EXPECT_EQ(help.caption(), "Ostrel Interface - Ver. 1.84");
                 EXPECT_EQ(help.Label1.caption(), c.heading);
                 EXPECT_EQ(help.Label2.caption(), g_strLabels[81]);
                 const int logo = f_Int_BrandLogoIndex(c.brand);
                 // An index of zero leaves the help window's image empty; otherwise it must show
                 // that list entry.
                 if (logo)
                   EXPECT_EQ(help.Image1.picture().image(), help.ImageList1.picture(logo).image());
                 else
                   EXPECT_TRUE(help.Image1.picture().empty());
                 if (c.language == 0) screenshot(help, "help_window.png");
                 if (c.esc)
                   typeKey(help, Qt::Key_Escape, "\x1b");
                 else
                   static_cast<QPushButton*>(help.Command1.widget())->click();
               });
    // A modal show returns only after the window closes, by OK or Esc, so `shown` must have fired
    // by then.
    help.show(ui::ShowMode::Modal);
    EXPECT_TRUE(shown.done());
    EXPECT_FALSE(help.loaded());
  }
  // Restores the brand the start-up sequence sets, because the last case left a different one in
  // the global.
  g_strBrand = "KESTRA";
}

}  // namespace
}  // namespace ostrel
