/*
 * Each test schedules a timer before the blocking dialog call. The timer finds the modal box once
 * it is up, records what the box shows and answers it as a user would. The tests check
 * Windows-1252 conversion both ways, CR LF handling, the title fallback, icon and button mapping,
 * cancelling, the save dialog's default suffix and file title, and filter conversion.
 */
#include "platform/dialog/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/runtime/runtime.h"

namespace dlg {
namespace {

// Acts on the next modal box as soon as it is up; it stops looking when
// `scope` goes (at the end of the test, should no box come).
template <class Box>
void whenShown(const QObject& scope, std::function<void(Box*)> act) {
  // The timer is tied to scope, so it never fires once scope is destroyed. act is copied because
  // the lambda outlives this call.
  QTimer::singleShot(10, &scope, [&scope, act] {
    if (auto* box = qobject_cast<Box*>(QApplication::activeModalWidget())) {
      act(box);
    } else {
      // No box is up yet, so the timer tries again 10 ms later; it fires inside the event loop
      // that the dialog's exec() runs.
      whenShown<Box>(scope, act);
    }
  });
}

TEST(QtDialogs, MessageShowsUnicodeTextAndMapsTheButton) {
  rt::setProgramTitle("Ostrel");
  QtDialogs dialogs;
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QObject scope;
  whenShown<QMessageBox>(scope, [&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    box->button(QMessageBox::No)->click();
  });
  // The empty title falls back to the program title set above, CR LF becomes LF, and the markup
  // stays as literal text.
  EXPECT_EQ(dialogs.message({"Velocit\xE0\r\n<b>1</b>", Buttons::YesNo, Icon::Exclamation, ""}),
            Answer::No);
  EXPECT_EQ(text, QString::fromUtf8("Velocità\n<b>1</b>"));
  EXPECT_EQ(title, QStringLiteral("Ostrel"));
  EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(QtDialogs, InputConvertsBothWaysAndCancels) {
  QtDialogs dialogs;
  QString shownDefault;
  QObject scope;
  whenShown<QInputDialog>(scope, [&](QInputDialog* box) {
    shownDefault = box->textValue();
    box->setTextValue(QString::fromUtf8("Café.txt"));
    box->accept();
  });
  EXPECT_EQ(dialogs.input({"prompt", "OSTREL", "Caf\xE8.txt"}), "Caf\xE9.txt");
  EXPECT_EQ(shownDefault, QString::fromUtf8("Cafè.txt"));

  // The first callback has already run without rescheduling, so only this one is pending on the
  // reused scope.
  whenShown<QInputDialog>(scope, [](QInputDialog* box) { box->reject(); });
  EXPECT_EQ(dialogs.input({"prompt", "OSTREL", "x"}), std::nullopt);
}

TEST(QtDialogs, SaveDialogReturnsPathAndTitle) {
  QTemporaryDir dir;
  QtDialogs dialogs;
  QStringList filters;
  QString title;
  QObject scope;
  whenShown<QFileDialog>(scope, [&](QFileDialog* box) {
    filters = box->nameFilters();
    title = box->windowTitle();
    // Typed into the name box as a user would: selectFile() leaves the box
    // alone once it has the focus, which the dialog takes at its own time.
    auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
      ADD_FAILURE() << "the file dialog has no name box";
      box->reject();
      return;
    }
    name->setText(dir.filePath("report"));
    // With "report" typed and defaultExt ".txt", the dialog returns report.txt in the temporary
    // folder.
    static_cast<QDialog*>(box)->accept();  // QFileDialog hides accept()
  });
  FileRequest request;
  request.mode = FileMode::Save;
  request.title = "Ostrel Set Path File Data_Logger.txt";
  request.fileName = "Data_Logger.txt";
  request.initialDir = dir.path().toStdString();
  request.defaultExt = ".txt";
  request.filter = "Data Logger File|*.txt";
  request.flags = 0x20180C;
  auto chosen = dialogs.file(request);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->path, dir.filePath("report.txt").toStdString());
  EXPECT_EQ(chosen->title, "report.txt");
  EXPECT_EQ(title, QStringLiteral("Ostrel Set Path File Data_Logger.txt"));
  EXPECT_EQ(filters, QStringList{QStringLiteral("Data Logger File (*.txt)")});
}

TEST(QtDialogs, FilterConversion) {
  EXPECT_EQ(qtNameFilters("File Notepad|*.exe"), QStringList{"File Notepad (*.exe)"});
  EXPECT_EQ(qtNameFilters("Text (*.txt)|*.txt|Tables|*.csv;*.txt"),
            (QStringList{"Text (*.txt)", "Tables (*.csv *.txt)"}));
  // No name filters, so file() leaves the dialog's own filter alone.
  EXPECT_TRUE(qtNameFilters("").isEmpty());
}

}  // namespace
}  // namespace dlg
