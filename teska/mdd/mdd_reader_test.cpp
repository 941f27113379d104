/*
 * Tests of the MDD reader, built on a fixture that stores a file made of decoded sections in an
 * MDD folder and reads it into a model and an image. They cover the scrambling key, the section
 * boundaries, finding the file under any case of its name and through the path dialog, the two
 * widths of menu flags, the scalar sections, a missing end marker, the 32767-byte limit, an
 * unsupported keyword, broken files and files naming bytes outside the image. Each failing case
 * checks that exactly one report was shown and that the image kept its earlier contents.
 */
#include "teska/mdd/mdd_reader.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/runtime/files.h"
#include "teska/mdd/constant_tables.h"
#include "teska/mdd/test_support.h"
#include "tools/mdd/bad_files.h"

namespace teska {
namespace {

using testing::errorOf;
using testing::writeFile;

using mdd::assemble;
using mdd::cfgEntry;
using mdd::le16;
using mdd::leFloat;
using mdd::menuRecord;
using mdd::zText;
using testing::readFile;

// As a 2-byte flag word this is 0xFFF8, which sign-extends back to -8.
constexpr int32_t kAll = -8;  // every hardware-option bit, access level 0

class MddReader : public testing::ModelTest {
 protected:
  // Key levels and one variable (an image of 2 bytes), with the given
  // sections added or put in their place, in table order.
  static rt::Bytes withSections(const mdd::Sections& extra) {
    // Twelve key-level bytes of 0x01 and one variable "disp_mode" of type 0x09 at 0: kind 1, one
    // element, which the tests show as a 2-byte image.
    std::map<int, rt::Bytes> s = {{kSecKeyLevels, rt::Bytes(12, '\1')},
                                  {kSecCfgStruct, cfgEntry("disp_mode", 0x09, 0)}};
    // Keyed by slot, the map lets an extra section replace a default one and yields them sorted by
    // slot, which is table order.
    for (const auto& [slot, data] : extra) s[slot] = data;
    return assemble(mdd::Sections(s.begin(), s.end()));
  }
};

TEST(MddScrambling, KeyIsTheNamesCharactersFromTheSecond) {
  // Byte 0 goes with the name's second character, byte 6 with its eighth,
  // byte 7 with its first, and the pattern repeats every 8 bytes.
  EXPECT_EQ(f_Str_Descramble(rt::Bytes(10, '\0'), "QX741350.MDD"), "X741350QX7");
  const rt::Bytes plain = "<VERSION>\x01\x00<>";
  const rt::Bytes stored = f_Str_Descramble(plain, "QX741350.MDD");
  EXPECT_EQ(rt::hex(stored.substr(0, 3)), rt::hex(rt::bytes({'<' ^ 'X', 'V' ^ '7', 'E' ^ '4'})));
  EXPECT_EQ(f_Str_Descramble(stored, "QX741350.MDD"), plain);
  // A key of 7 characters is refused with 5.
  EXPECT_EQ(testing::errorOf([] { f_Str_Descramble("abc", "QX1.MDD"); }), kErrInvalidCall);
}

TEST(MddScan, SectionEndIsTheFirstTagInTableOrderAfterIt) {
  // MMSG's end is VERSION's tag, the first in table order after it, not the
  // nearer STMMSG; a file without "<>" ends its last section one byte early;
  // a tag's second occurrence counts for nothing.
  const rt::Bytes text = "<MMSG>ab<STMMSG>cd<VERSION>ef<MMSG>gh";
  // The tags lie at 0 (MMSG), 8 (STMMSG), 18 (VERSION) and 29 (MMSG again).
  const std::vector<SectionSpan> spans = f_ScanSections(text);
  ASSERT_EQ(spans.size(), 3u);
  // Spans come out in table order, VERSION first, not in file order.
  EXPECT_EQ(spans[0].slot, kSecVersion);
  EXPECT_EQ(spans[0].data, 27);
  EXPECT_EQ(spans[0].end, 29);  // the second <MMSG>
  EXPECT_EQ(spans[1].slot, kSecStmMsg);
  // STMMSG ends at VERSION's 18, the first slot in table order with a tag after 8.
  EXPECT_EQ(spans[1].end, 18);
  EXPECT_EQ(spans[2].slot, kSecMMsg);
  EXPECT_EQ(spans[2].tag, 0);
  EXPECT_EQ(spans[2].data, 6);
  EXPECT_EQ(spans[2].end, 18);
  const std::vector<SectionSpan> last = f_ScanSections("<MMSG>ab");
  ASSERT_EQ(last.size(), 1u);
  // The text is 8 bytes long, so the end is 7.
  EXPECT_EQ(last[0].end, 7);
}

TEST_F(MddReader, ReadsTheFileWhateverTheCaseOfItsNameOnDisk) {
  // The descrambling key stays the upper-case name the converter gives.
  const rt::Bytes text = withSections({{kSecMMsg, le16(42)}});
  // Lower- and mixed-case names on disk are found without any dialog.
  for (const char* onDisk : {"qx741305.mdd", "Qx741305.Mdd"}) {
    SCOPED_TRACE(onDisk);
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    writeFile(path("TeskaSettings.txt"), "[Key] PathDirMDD\r\n\r\n");
    store(text, onDisk);
    read();
    EXPECT_EQ(model->msgBaseMenu, 42);
    EXPECT_EQ(image, rt::Bytes(2, '\0'));
    EXPECT_EQ(pathDirMDD, mddFolder());
    EXPECT_TRUE(dialogs.shown().empty());
  }
  // Where the exact name is there too, it is the one read.
  store(withSections({{kSecMMsg, le16(7)}}), "QX741305.MDD");
  read();
  EXPECT_EQ(model->msgBaseMenu, 7);
  EXPECT_EQ(f_Str_FindFileAnyCase(mddFolder(), "QX741305.MDD"), "QX741305.MDD");
  EXPECT_EQ(f_Str_FindFileAnyCase(mddFolder(), "QX741306.MDD"), "");
  // A missing folder and a blank one give ""; a name with a path part raises the bad-file-name
  // error.
  EXPECT_EQ(f_Str_FindFileAnyCase(mddFolder() + "none/", "QX741305.MDD"), "");
  EXPECT_EQ(f_Str_FindFileAnyCase("", "QX741305.MDD"), "");
  EXPECT_EQ(errorOf([&] { f_Str_FindFileAnyCase(mddFolder(), "../QX741305.MDD"); }),
            rt::kErrBadFileName);
}

TEST_F(MddReader, AMissingFileIsAskedForAndItsFolderStored) {
  std::filesystem::create_directories(path("elsewhere"));
  // The file lies outside the MDD folder under a lower-case name, written already scrambled with
  // the upper-case key.
  writeFile(path("elsewhere/qx741305.mdd"),
            mdd::scramble(withSections({{kSecMMsg, le16(3)}}), "QX741305.MDD"));
  dialogs.chooseFile(dlg::FileResult{path("elsewhere/qx741305.mdd"), "qx741305.mdd"});
  read();
  EXPECT_EQ(pathDirMDD, path("elsewhere/"));
  EXPECT_EQ(model->msgBaseMenu, 3);
  // The chosen folder is written on the line after the key, with CRLF endings.
  EXPECT_EQ(readFile(path("TeskaSettings.txt")),
            "[Key] PathDirMDD\r\n" + path("elsewhere/") + "\r\n");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].file.title, "TESKA Set Path File:  QX741305.MDD");

  // Giving up leaves the folder empty and loads nothing, without an error.
  dialogs.clear();
  // A marker value showing that a cancelled read leaves the model alone.
  model->msgBaseMenu = 99;
  std::filesystem::remove(path("elsewhere/qx741305.mdd"));
  dialogs.answer(dlg::Answer::Cancel);
  // errorOf giving 0 means nothing was raised.
  EXPECT_EQ(errorOf([&] {
              image = "before";
              pathDirMDD = path("elsewhere/");
              s_ReadFileMDD("Form1", "QX741305.MDD", "TeskaSettings.txt", pathDirMDD, false, *model,
                            image);
            }),
            0);
  EXPECT_EQ(pathDirMDD, "");
  EXPECT_EQ(model->msgBaseMenu, 99);
  EXPECT_EQ(image, "before");
  // The only message is the instruction shown before the dialog.
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text,
            "Indicate the path of the file QX741305.MDD with the Open window ! ");
}

TEST_F(MddReader, MenuFlagsAreTwoBytesWithoutAFormatVersion) {
  // Each record is followed by a zero byte, so each closes a group; false selects 2-byte flags and
  // the numbers after it fill MsgNum, MsgFlags, Par1, Par2 and Par3 in order.
  const rt::Bytes records = menuRecord("input", 0xFFF8, false, 1, 2, -3, 4, 5) + '\0' +
                            menuRecord("set_mAout", 0x0012, false) + '\0';
  store(withSections({{kSecFList, records}}));
  read();
  ASSERT_EQ(model->menu.size(), 2u);
  const MenuRecord& r = model->menu[0];
  // FuncName keeps its blank padding to 32 characters: 5 plus 27.
  EXPECT_EQ(r.FuncName, "input" + std::string(27, ' '));
  EXPECT_EQ(r.Flags, -8);  // sign-extended: every option bit
  EXPECT_EQ(r.MsgNum, 1);
  EXPECT_EQ(r.MsgFlags, 2);
  EXPECT_EQ(r.Par1, -3);
  EXPECT_EQ(r.Par2, 4);
  EXPECT_EQ(r.Par3, 5);
  EXPECT_EQ(model->menu[1].Flags, 0x12);
  // The trailing zero byte opens a last group without records.
  EXPECT_EQ(model->numGroups, 3);
  EXPECT_EQ(model->groupLen[0], 1);
  EXPECT_EQ(model->groupLen[1], 1);
  EXPECT_EQ(model->groupLen[2], 0);

  // With VERSION 1 the flags take four bytes, so the full 0x00010002 survives, and Par1 -1 is kept
  // as given.
  store(withSections(
      {{kSecVersion, le16(1)}, {kSecFList, menuRecord("input", 0x00010002, true, 1, 0, -1)}}));
  read();
  EXPECT_EQ(model->versionMDD, 1);
  ASSERT_EQ(model->menu.size(), 1u);
  EXPECT_EQ(model->menu[0].Flags, 0x00010002);
  EXPECT_EQ(model->menu[0].Par1, -1);
}

TEST_F(MddReader, ScalarSectionsAndTenLimitPairs) {
  rt::Bytes pairs;
  // Pair k is (100 * (k + 1), -k), so pair 9 is (1000, -9) and pairs 10 to 15 are absent.
  for (int k = 0; k < 10; ++k) pairs += leFloat(100.0f * (k + 1)) + leFloat(-1.0f * k);
  rt::Bytes levels;
  for (int code : {11, -2, 33, 44, 0x3C5A, 66}) levels += le16(code);
  rt::Bytes words;
  for (int w : {1, 2, 0x0300, 4, 5, 6}) words += le16(w);
  store(assemble({{kSecKeyLevels, levels},
                  {kSecCfgStruct, cfgEntry("disp_mode", 0x09, 64) + cfgEntry("", 0x22, 100)},
                  {kSecCfgConst, words},
                  {kSecMaxBufferLen, le16(255)},
                  {kSecDefMatrn, "\x01\x02"},
                  {kSecMinMax, pairs},
                  {kSecStmMsg, le16(100)},
                  {kSecMMsg, le16(-5)}}));
  read();
  EXPECT_EQ((std::vector<int16_t>(model->keyLevels.begin() + 1, model->keyLevels.end())),
            (std::vector<int16_t>{11, -2, 33, 44, 0x3C5A, 66}));
  EXPECT_EQ(model->memoryAccessCode(), 0x3C5A);
  // Only the third CFGCONST word is kept.
  EXPECT_EQ(model->cfgConst3, 0x0300);
  EXPECT_EQ(model->msgBaseGroup, 100);
  EXPECT_EQ(model->msgBaseMenu, -5);
  EXPECT_EQ(model->minMax[9][0], 1000.0f);
  EXPECT_EQ(model->minMax[9][1], -9.0f);
  for (int k = 10; k < 16; ++k) {
    EXPECT_EQ(model->minMax[static_cast<size_t>(k)][0], 0.0f);
    EXPECT_EQ(model->minMax[static_cast<size_t>(k)][1], 0.0f);
  }
  // The last variable (kind 2, 4 elements at 100) sets the image: 116 bytes.
  ASSERT_EQ(model->cfgVars.size(), 2u);
  EXPECT_EQ(model->cfgVars[0].name, "disp_mode");
  EXPECT_EQ(model->cfgVars[0].address, 64);
  // A variable with an empty name is kept like any other.
  EXPECT_EQ(model->cfgVars[1].name, "");
  EXPECT_EQ(model->lenWorkMem, 116);
  EXPECT_EQ(image, rt::Bytes(116, '\0'));
}

TEST_F(MddReader, AFileWithoutEndMarkerStillReadsItsLastSection) {
  // Without the end marker MMSG is the last section and ends one byte before the file's end, yet
  // its two-byte value is still read whole.
  store(assemble({{kSecKeyLevels, rt::Bytes(12, '\0')},
                  {kSecCfgStruct, cfgEntry("a", 0x08, 0)},
                  {kSecMMsg, le16(0x1234)}},
                 false));
  read();
  EXPECT_EQ(model->msgBaseMenu, 0x1234);
  // The VALUMSG span stops on USD's zero byte, yet both currencies are counted.
  store(assemble(
      {{kSecCfgStruct, cfgEntry("a", 0x08, 0)}, {kSecValuMsg, zText("EUR") + zText("USD")}},
      false));
  read();
  EXPECT_EQ(model->numValuMsg, 2);
  EXPECT_EQ(model->valuMsg[1], "USD");
}

TEST_F(MddReader, FilesUpTo32767BytesLoad) {
  rt::Bytes file = withSections({});
  // Padding the default file with spaces to exactly 32767 bytes still loads, the image staying 2
  // bytes.
  file.resize(kMaxFileBytes, ' ');
  store(file);
  read();
  EXPECT_EQ(model->lenWorkMem, 2);
  EXPECT_TRUE(dialogs.shown().empty());

  // One byte more raises 6 while reading, reported in the detail layout that names the file.
  file.push_back(' ');
  store(file);
  EXPECT_EQ(readError(), rt::kAlreadyReported);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text,
            "TESKA\r\nForm1\r\nSub s_ReadFileMDD\r\n\r\nv_Str_NameFileMDD: QX741305.MDD\r\n\r\n"
            "Error Source: Teska\r\nError Number: 6\r\nError Description: Overflow");
  EXPECT_EQ(dialogs.messages()[0].icon, dlg::Icon::Critical);
  // The failed read leaves the image with its earlier contents.
  EXPECT_EQ(image, "before");
}

TEST_F(MddReader, AnUnsupportedKeywordStopsTheLoadKeepingTheRecordsBefore) {
  // The keyword table is compared exactly: "set_maout" is not "set_mAout".
  store(withSections(
      {{kSecFList, menuRecord("set_mAout", kAll, false, 1, 0, 0) +
                       menuRecord("input", kAll, false) + menuRecord("set_maout", kAll, false) +
                       menuRecord("input", kAll, false)}}));
  EXPECT_EQ(readError(), rt::kAlreadyReported);
  const std::string report =
      "Function not supported for this MDD file !\r\n\r\nForm1\r\nSub s_ReadFileMDD\r\n"
      "Error Source: Teska\r\nError Number: -2147220990\r\n"
      "Error Description: Function not supported: set_maout";
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, report);
  // The same report text goes into v_Str_LastError and into the log.
  EXPECT_EQ(v_Str_LastError, report);
  EXPECT_EQ(log(), testing::logEntry(report));
  // The third record is the one refused; the two before it stay in the menu.
  ASSERT_EQ(model->menu.size(), 2u);
  EXPECT_EQ(model->menu[1].keyword(), "input");
  EXPECT_EQ(image, "before");
}

TEST_F(MddReader, BadFilesFailCleanly) {
  // Each file of the shared table must fail with one report naming the procedure where it failed
  // and its error number, logged, with the image unchanged.
  for (const mdd::BadFile& bad : mdd::badFiles()) {
    SCOPED_TRACE(bad.id + ": " + bad.what);
    dialogs.clear();
    // The log is removed so that each file's report is its only entry.
    std::filesystem::remove(logPath());
    store(bad.decoded, bad.fileName, bad.fileName);
    EXPECT_EQ(readError(bad.fileName), rt::kAlreadyReported);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const std::string report = dialogs.messages()[0].text;
    EXPECT_NE(report.find("\r\n" + bad.procedure + "\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Error Number: " + std::to_string(bad.error) + "\r\n"), std::string::npos)
        << report;
    EXPECT_EQ(log(), testing::logEntry(report));
    EXPECT_EQ(image, "before");
    // Each file is removed so the next one starts without it.
    std::filesystem::remove(path(bad.fileName));
  }
}

TEST_F(MddReader, FilesWithBytesOutsideTheImageLoad) {
  // The image is as long as the last variable gives, whatever an earlier
  // variable or a menu item names beyond it (or before address 0); the items
  // are left to the editors' dispatcher.
  for (const mdd::OutsideFile& f : mdd::outsideFiles()) {
    SCOPED_TRACE(f.id + ": " + f.what);
    store(f.decoded);
    read();
    // Each such file loads, its image as long and all zero as the table gives.
    EXPECT_EQ(model->lenWorkMem, f.imageLength);
    EXPECT_EQ(image, rt::Bytes(static_cast<size_t>(f.imageLength), '\0'));
    EXPECT_TRUE(dialogs.shown().empty());
  }
  // So do records whose editor does not take Par1 as an address.
  store(withSections({{kSecCfgStruct, cfgEntry("a", 0x10, 0)},
                      {kSecFList, menuRecord("set_tot_unit", kAll, false, 1, 0, 500) +
                                      menuRecord("disp_logs", kAll, false, 1, 0, 500) +
                                      menuRecord("setflag", kAll, false, 1, 0, 1, 0x0706, 0xFF03) +
                                      menuRecord("input", kAll, false, 1, 0, 0, 0x0100)}}));
  read();
  // All four records are kept and no report is shown.
  EXPECT_EQ(model->menu.size(), 4u);
  EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace teska
