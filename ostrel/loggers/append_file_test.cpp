// The logger files' appends as the system sees them: the pieces written,
// where they end, the syncs after them, and what a failing disk or folder
// makes of them.
#include "ostrel/loggers/append_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/runtime/files.h"
#include "platform/testing/file_writes.h"
#include "platform/testing/files.h"
#include "simulator/sim_fixture.h"

namespace ostrel {
namespace {

class AppendFiles : public sim::SimFixture {
 protected:
  std::string path() const { return (folder() / "Data_Logger.txt").string(); }
};

// Many records of many sizes, one longer than a piece: the file gets them in
// many writes, none longer than a piece but the one of the long record, each
// ending where a record ends; then the file and, as it is new, its folder
// are synced. The bytes are those written.
TEST_F(AppendFiles, WholeRecordsInBoundedPiecesThenTheSync) {
  std::string expected;
  std::set<size_t> recordEnds = {0};
  std::vector<std::string> records = {"header\r\n\r\n"};
  for (int i = 0; i < 3000; ++i)
    records.push_back("Record " + std::to_string(i) + " " + std::string(40 + i * 37 % 360, 'x') +
                      "\r\n\r\n");
  const std::string longRecord =
      "Record long " + std::string(kAppendPieceBytes + 5000, 'y') + "\r\n";
  records.insert(records.begin() + 1500, longRecord);
  records.push_back("end\r\n");
  for (const std::string& r : records) recordEnds.insert((expected += r).size());

  qxtest::FileWrites writes(folder());
  {
    AppendFile file(path());
    for (const std::string& r : records) file.write(r);
    file.close();
  }

  EXPECT_EQ(qxtest::readFile(path()), expected);
  const std::vector<qxtest::FileCall> calls = writes.calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 2].path, "Data_Logger.txt");
  EXPECT_EQ(calls[calls.size() - 2].kind, qxtest::FileCall::Kind::Sync);
  EXPECT_EQ(calls.back().path, ".");
  EXPECT_EQ(calls.back().kind, qxtest::FileCall::Kind::Sync);
  size_t at = 0, pieces = 0;
  for (size_t k = 0; k + 2 < calls.size(); ++k) {
    const qxtest::FileCall& c = calls[k];
    ASSERT_EQ(c.kind, qxtest::FileCall::Kind::Write);
    EXPECT_EQ(c.path, "Data_Logger.txt");
    if (c.bytes != longRecord.size()) {
      EXPECT_LE(c.bytes, kAppendPieceBytes);
    }
    at += c.bytes;
    EXPECT_EQ(recordEnds.count(at), 1u) << "a record split at byte " << at;
    ++pieces;
  }
  EXPECT_EQ(at, expected.size());
  EXPECT_GE(pieces, expected.size() / kAppendPieceBytes + 1);
}

// A full disk and a folder that may not be written: the runtime's number, its
// text, the file and the system's reason. After a failed write nothing more
// reaches the file, not even when it is given up.
TEST_F(AppendFiles, FailuresNameTheFileAndTheReason) {
  const struct {
    const char* what;
    int err;
    bool atOpen;
    int32_t number;
    const char* text;
  } cases[] = {{"full disk", ENOSPC, false, 57, "Device I/O error"},
               {"read-only folder", EACCES, true, 75, "Path/File access error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path());
    qxtest::FileWrites writes(folder());
    if (c.atOpen)
      writes.refuseOpens(c.err);
    else
      writes.failWrites(c.err);
    try {
      AppendFile file(path());
      for (int i = 0; i < 1000; ++i) file.write("Record " + std::string(200, 'x') + "\r\n");
      writes.failWrites(0);
      file.close();
      ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, c.number);
      EXPECT_EQ(e.description, std::string(c.text) + ": " + path() + ": " + std::strerror(c.err));
    }
    EXPECT_EQ(std::filesystem::exists(path()) ? std::filesystem::file_size(path()) : 0u, 0u);
    EXPECT_TRUE(writes.calls().empty());
  }
}

// A disk that fills up in the middle of a piece: the part it took is cut
// off again, so that the file ends where a record ends - the bytes it held
// before and the pieces written whole - and the error names the file. Given
// up, the file holds what it held before.
TEST_F(AppendFiles, ADiskThatFillsLeavesWholeRecords) {
  const std::string before = "an earlier download\r\n";
  const std::string record = "Record " + std::string(200, 'x') + "\r\n";
  const size_t perPiece = kAppendPieceBytes / record.size();
  for (const size_t room : {size_t{100}, perPiece * record.size() + 1000}) {
    SCOPED_TRACE(room);
    qxtest::writeFile(path(), before);
    qxtest::FileWrites writes(folder());
    writes.fillAfter(room);
    {
      AppendFile file(path());
      try {
        for (size_t i = 0; i < 2 * perPiece; ++i) file.write(record);
        file.close();
        ADD_FAILURE() << "no error";
      } catch (const rt::Error& e) {
        EXPECT_EQ(e.number, 57);
        EXPECT_EQ(e.description, "Device I/O error: " + path() + ": " + std::strerror(ENOSPC));
      }
      const std::string left = qxtest::readFile(path());
      ASSERT_EQ(left.rfind(before, 0), 0u);
      EXPECT_EQ((left.size() - before.size()) % record.size(), 0u)
          << "a record cut at " << left.size();
      EXPECT_EQ(left.size() - before.size(), room < record.size() ? 0 : perPiece * record.size());
    }
    EXPECT_EQ(qxtest::readFile(path()), before);
  }
}

// A download that fails takes back what it appended: a file that was there
// is cut back to its bytes at open - whether it was closed, is still open or
// is given up without a close - and one the open made is removed. A cut
// that fails gives the system's error, the file keeping what was appended.
TEST_F(AppendFiles, RestoreTakesBackWhatWasAppended) {
  enum class End { Closed, Open, GivenUp };
  const std::string before = "an earlier download\r\n";
  const struct {
    const char* what;
    bool there;  // the file held `before`
    End end;
    int cutError;
  } cases[] = {{"closed", true, End::Closed, 0},
               {"open", true, End::Open, 0},
               {"given up", true, End::GivenUp, 0},
               {"made by the open", false, End::Closed, 0},
               {"the cut fails", true, End::Closed, EIO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path());
    if (c.there) qxtest::writeFile(path(), before);
    qxtest::FileWrites writes(folder());
    writes.failCuts(c.cutError);
    {
      AppendFile file(path());
      for (int i = 0; i < 1000; ++i) file.write("Record " + std::string(200, 'x') + "\r\n");
      if (c.end == End::Closed) file.close();
      if (c.end != End::GivenUp) {
        EXPECT_EQ(file.restore(), c.cutError);
      }
    }
    if (!c.there) {
      EXPECT_FALSE(std::filesystem::exists(path()));
    } else if (c.cutError == 0) {
      EXPECT_EQ(qxtest::readFile(path()), before);
    } else {
      EXPECT_EQ(std::filesystem::file_size(path()), before.size() + 1000 * 209);
    }
  }
}

// One download appending twice to the same file (its TXT and CSV files
// given one name), the second append failing as the disk fills: taking the
// download back leaves the file as it was - the bytes it held, or no file -
// and says so for both; it neither pads the file with bytes of its own nor
// calls a file gone "not cut back".
TEST_F(AppendFiles, AFileAppendedTwiceIsTakenBackToItsBytesBeforeTheDownload) {
  const std::string before = "an earlier download\r\n";
  for (const bool there : {true, false}) {
    SCOPED_TRACE(there ? "the file was there" : "the download made it");
    std::filesystem::remove(path());
    if (there) qxtest::writeFile(path(), before);
    std::vector<DownloadFiles::TakenBack> takenBack;
    {
      DownloadFiles files;
      AppendFile& report = files.open(path(), "report");
      report.write("the report\r\n");
      report.close();
      qxtest::FileWrites writes(folder());
      writes.fillAfter(5);
      try {
        AppendFile& table = files.open(path(), "table");
        table.write("the table\r\n");
        table.close();
        ADD_FAILURE() << "no error";
      } catch (const rt::Error& e) {
        EXPECT_EQ(e.number, 57);
      }
      takenBack = files.takeBack();
    }
    ASSERT_EQ(takenBack.size(), 2u);
    for (const DownloadFiles::TakenBack& t : takenBack) {
      EXPECT_EQ(t.err, 0) << t.name << ": " << std::strerror(t.err);
    }
    if (there) {
      EXPECT_EQ(qxtest::readFile(path()), before);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path()));
    }
  }
}

// A file that another program shortened (or replaced by a shorter one)
// after the download opened it: taking the download back cuts nothing off
// and never lengthens it with bytes the file did not hold.
TEST_F(AppendFiles, RestoreNeverLengthensAFileShortenedMeanwhile) {
  qxtest::writeFile(path(), "an earlier download\r\n");
  AppendFile file(path());
  file.write("Record 1\r\n");
  file.close();
  qxtest::writeFile(path(), "new\r\n");
  EXPECT_EQ(file.restore(), 0);
  EXPECT_EQ(qxtest::readFile(path()), "new\r\n");
}

}  // namespace
}  // namespace ostrel
