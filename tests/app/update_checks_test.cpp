// The update switches of "options.bin": read only from a complete file, written
// only at the day field, and the day numbers of the update check.
#include "app/app.h"
#include "compiler/main/main_test.h"

namespace {

// Builds images of the options file and checks how the switches are read from them and when the
// day is written back. The fields sit at 1-based positions: three two-byte switches from 1039 and
// a four-byte day at 1045, which ends at byte 1048, the smallest complete size. The other bytes
// are filled with "x", so comparing whole images also reveals a change outside the fields.
std::string options(size_t size, int16 check, int16 daily, int16 apply, int32 day) {
  std::string b(size, 'x');
  auto put = [&](size_t pos, uint32 v, int bytes) {
    // Low byte first: day 1234567 (hex 12D687) is stored as 87 D6 12 00. The size limit cuts a
    // field short, so with 1047 bytes the day loses its last byte, at index 1047.
    for (int i = 0; i < bytes && pos - 1 + i < size; i++) b[pos - 1 + i] = (char)(v >> (8 * i));
  };
  put(1039, (uint16)check, 2);
  put(1041, (uint16)daily, 2);
  put(1043, (uint16)apply, 2);
  put(1045, (uint32)day, 4);
  return b;
}

}  // namespace

class SettingsTest : public MainTest {};

TEST_F(SettingsTest, SwitchesFromCompleteFileOnly) {
  struct Case {
    size_t size;
    int16 check, daily, apply;
    int32 day;
    int32 want_check, want_daily, want_apply, want_day;
  } cases[] = {
      {1048, 5, 0, 1, 1234567, 1, 0, 1, 1234567},  // any non-zero value reads as 1
      {1054, 0, 0, 0, 77, 0, 0, 0, 77},
      {1047, 0, 0, 0, 77, 1, 1, 0, 0},  // short: the defaults, automatic apply off
      {0, 0, 0, 0, 0, 1, 1, 0, 0},
  };
  // In the row of 1047 bytes the stored check and daily values are 0, so the expected 1 and 1 can
  // come only from the defaults.
  for (const Case &c : cases) {
    std::string bytes = options(c.size, c.check, c.daily, c.apply, c.day);
    write_file("internal/temp/options.bin", bytes);
    readupdateswitches();
    SCOPED_TRACE(c.size);
    EXPECT_EQ(updateswitches.updatecheck, c.want_check);
    EXPECT_EQ(updateswitches.updateoncedaily, c.want_daily);
    EXPECT_EQ(updateswitches.updateautoapply, c.want_apply);
    EXPECT_EQ(updateswitches.updatelastday, c.want_day);
    EXPECT_EQ(read_file("internal/temp/options.bin"), bytes) << "reading writes nothing";
    EXPECT_FALSE(compilerfileisopen(SCRATCHFILENO));
  }
}

TEST_F(SettingsTest, MissingFileIsCreatedEmptyAndGivesDefaults) {
  readupdateswitches();
  EXPECT_EQ(updateswitches.updatecheck, 1);
  EXPECT_EQ(updateswitches.updatelastday, 0);
  EXPECT_EQ(read_file("internal/temp/options.bin"), "");
}

TEST_F(SettingsTest, SettingsFolderMissingIsAnInternalError) {
  ASSERT_EQ(system("rm -rf internal/temp"), 0);
  // With the folder gone the file cannot be created. The failure must still leave the scratch file
  // number closed and the runtime error cleared.
  EXPECT_THROW(readupdateswitches(), InternalCompilerError);
  EXPECT_FALSE(compilerfileisopen(SCRATCHFILENO));
  EXPECT_EQ(new_error, 0);
}

TEST_F(SettingsTest, DayNumbers) {
  // Month-day-year text becomes day + 32 * month + 416 * year. As 416 is 13 * 32, the last day of
  // a year, 31 + 12 * 32 = 415, stays below the next year's start.
  EXPECT_EQ(daynumber("03-07-2026"), 7 + 3 * 32 + 2026 * 416);
  // The numbers keep the order of dates but are not day counts: neighbouring days across a new
  // year differ by 449 - 415 = 34.
  EXPECT_EQ(daynumber("01-01-2027") - daynumber("12-31-2026"), 34);
  EXPECT_EQ(daynumber("05-31-2026") - daynumber("05-19-2026"), 12);
}

TEST_F(SettingsTest, UpdateCheckStoresTheDayOnlyWhenDue) {
  int32 today = daynumber(datetext());
  struct Case {
    std::string tag;
    size_t size;
    int16 daily;
    int32 stored;
    bool written;
  } cases[] = {
      {"WIN", 1048, 0, today, true},                                      // every start checks with once-daily off
      {"WIN", 1048, 1, today - 1, true}, {"WIN", 1048, 1, today, false},  // checked today already
      {"WIN", 1047, 0, 5, false},                                         // a short file is never written
      {"LNX", 1048, 0, 5, false},                                         // LNX without a publisher key: no check
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag + " " + std::to_string(c.size) + " " + std::to_string(c.daily));
    std::string bytes = options(c.size, 1, c.daily, 1, c.stored);
    write_file("internal/temp/options.bin", bytes);
    compiler.mainmodule.ostag = c.tag;
    // The check relies on the switches just read. The short file yields day 0 by default, not its
    // stored 5, and still must not be written.
    readupdateswitches();
    runupdatecheck();
    std::string after = read_file("internal/temp/options.bin");
    if (c.written) {
      // The expected image differs from the one written before only in the day, so a changed
      // switch or filler byte would fail here.
      EXPECT_EQ(after, options(c.size, 1, c.daily, 1, today));
      EXPECT_EQ(updateswitches.updatelastday, today);
    } else {
      EXPECT_EQ(after, bytes);
    }
  }
}
