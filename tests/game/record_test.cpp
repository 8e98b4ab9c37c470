/*
 * Checks how the player's record is written as XML, read back, repaired and kept in a store. Text
 * goes through DataGameXml into a DataGame, whose cannon list is widened and whose values are held
 * in range; Preference ties these steps to the stored key and to numbered backups of damaged text.
 * RecordTest covers that whole path with a real temporary folder and collects the error lines
 * logged on the way. The DataGameTest cases need no store and check ranges, upgrade limits, coin
 * drops and the daily reset on plain records.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <type_traits>
#include <variant>

#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/local_clock.hpp"
#include "record/data_game.hpp"
#include "record/data_game_xml.hpp"
#include "record/preference.hpp"

namespace kelvorin::record {
namespace {

namespace fs = std::filesystem;
using platform::prefs::Prefs;

// The start record's document, byte for byte.
std::string StartDocument() {
  // A new player owns the first two cannons, ids 0 and 1; the other eight are listed as closed
  // with no trial uses.
  std::string cannons;
  for (int id = 0; id < 10; ++id) {
    cannons += "    <CannonStatus>\n      <IsOpen>" + std::string(id < 2 ? "true" : "false") +
               "</IsOpen>\n      <NumTry>0</NumTry>\n      <Id>" + std::to_string(id) +
               "</Id>\n    </CannonStatus>\n";
  }
  // Compared as a whole string, so indentation, element order, the space in the empty
  // DailyRewardStatus tag and the lack of a final newline all count. Changing a field or a start
  // value means changing this text too.
  return R"(<?xml version="1.0" encoding="utf-8"?>
<DataGame xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <CurrenCanon>0</CurrenCanon>
  <IsMusic>true</IsMusic>
  <IsSound>true</IsSound>
  <IsVibrate>true</IsVibrate>
  <FirstDie>false</FirstDie>
  <FirstChangeMode>true</FirstChangeMode>
  <RateUs>false</RateUs>
  <IsLoginGG>false</IsLoginGG>
  <CannonStatuses>
)" + cannons +
         R"(  </CannonStatuses>
  <Coin>1000</Coin>
  <CoinUpgradeSpeed>20</CoinUpgradeSpeed>
  <CoinUpgradePower>20</CoinUpgradePower>
  <FirstOpen>true</FirstOpen>
  <DailyRewardStatus />
  <LastDay>0</LastDay>
  <LastOnlineTime>0</LastOnlineTime>
  <DailyRewardCycleCount>0</DailyRewardCycleCount>
  <DailyRewardLastTime>0</DailyRewardLastTime>
  <NumLose>0</NumLose>
  <NumBallShoot>0</NumBallShoot>
  <NumUpgradeSpeed>0</NumUpgradeSpeed>
  <NumBossKill>0</NumBossKill>
  <NumPlay>0</NumPlay>
  <DoneMi>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
  </DoneMi>
  <DoneMi2>false</DoneMi2>
  <DoneMi4>false</DoneMi4>
  <HighScore>0</HighScore>
  <HighPercent>0</HighPercent>
  <CurrentLevel>0</CurrentLevel>
  <FirePower>1</FirePower>
  <FireSpeed>5</FireSpeed>
</DataGame>)";
}

// Wraps element text in the same declaration and root as a stored record, so a case has to spell
// out just the elements it is about.
std::string Document(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DataGame "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n" +
         body + "\n</DataGame>";
}

// One list entry without any whitespace between its elements, unlike the written form, so the load
// cases also show that layout does not matter to the reader.
std::string Cannon(bool open, int tries, int id) {
  return "<CannonStatus><IsOpen>" + std::string(open ? "true" : "false") + "</IsOpen><NumTry>" +
         std::to_string(tries) + "</NumTry><Id>" + std::to_string(id) + "</Id></CannonStatus>";
}

// Gives a test its own store on disk and records error lines in Errors, so a test can tell a quiet
// load from one that complained.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kelvorin-record-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the folder, so it needs a writable
    // buffer, and afterwards the string holds the real path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _folder = pattern;
    Store.Open(_folder);
    // The sink captures this fixture, so TearDown has to put the previous sink back; a later log
    // line would otherwise write into a destroyed Errors list.
    _previousSink = platform::log::SetSink([this](platform::log::Level level, std::string_view text) {
      if (level == platform::log::Level::Error) Errors.emplace_back(text);
    });
  }
  void TearDown() override {
    // Detaches the singleton before Store goes away with the fixture. Tests that never used the
    // singleton pass through here without harm.
    Preference::ResetForTests(nullptr);
    platform::log::SetSink(std::move(_previousSink));
    std::error_code ec;
    // The error_code form reports a failed clean-up through ec instead of throwing, so leftover
    // files cannot fail a test that has passed.
    fs::remove_all(_folder, ec);
  }

  // Stores `text` as the record and loads it in a fresh Preference.
  DataGame LoadFrom(const std::string& text) {
    // Uses a local Preference over the store instead of the singleton, because a Preference loads
    // once and a second call needs a fresh one. The record is returned by value and the backup key
    // copied out, as the local object ends here.
    EXPECT_TRUE(Store.SetString("Kelvorin", text));
    Preference preference(Store);
    preference.LoadData();
    LastBackupKey = preference.BackupKey();
    return preference.DataGame;
  }

  Prefs Store;
  std::vector<std::string> Errors;
  std::string LastBackupKey;

 private:
  fs::path _folder;
  platform::log::Sink _previousSink;
};

// Runs with no stored record at all, which is a normal first start and so logs nothing, unlike the
// empty text among the bad cases below.
TEST_F(RecordTest, FirstStartStoresTheStartRecord) {
  Preference::ResetForTests(&Store);
  Preference& preference = Preference::Instance();
  EXPECT_EQ(&preference, &Preference::Instance());
  const DataGame& d = preference.DataGame;
  EXPECT_EQ(d.Coin, 1000);
  EXPECT_EQ(d.FireSpeed, 5);
  EXPECT_EQ(d.FirePower, 1.0f);
  EXPECT_EQ(d.CoinUpgradeSpeed, 20.f);
  EXPECT_EQ(d.CoinUpgradePower, 20.f);
  EXPECT_EQ(d.CurrentLevel, 0);
  EXPECT_TRUE(d.IsMusic && d.IsSound && d.IsVibrate);
  ASSERT_EQ(d.CannonStatuses.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(d.CannonStatuses[i], (CannonStatus{i < 2, 0, i}));
  EXPECT_EQ(d.DoneMi, std::vector<bool>(4, false));
  // A second Prefs opened on the same folder reads what reached the disk, not what Store still
  // holds in memory.
  EXPECT_TRUE(d.DailyRewardStatus.empty());
  // Stored at once, before any save, in the exact document form.
  EXPECT_EQ(Prefs(Store.Folder()).GetString("Kelvorin"), StartDocument());
  EXPECT_EQ(preference.DATA, "Kelvorin");
  EXPECT_TRUE(Errors.empty());
}

// Gives the fields values that differ from the start record, so one left out by the writer or the
// reader shows up as a difference. A new field needs a line here as well.
TEST_F(RecordTest, EveryFieldRoundTrips) {
  DataGame d;
  d.CurrenCanon = 4;  // on trial below
  d.IsMusic = false;
  d.IsSound = false;
  d.IsVibrate = false;
  d.FirstDie = true;
  d.FirstChangeMode = false;
  d.RateUs = true;
  d.IsLoginGG = true;
  d.CannonStatuses.push_back({true, 3, 10});
  d.CannonStatuses[4] = {false, 2, 4};
  d.Coin = -12;
  d.CoinUpgradeSpeed = 24.2f;
  d.CoinUpgradePower = 1.f / 3.f;
  d.FirstOpen = false;
  d.DailyRewardStatus = {true, false, true};
  d.LastDay = INT_MIN;
  d.LastOnlineTime = 639'012'345'678'901'234;
  d.DailyRewardCycleCount = 6;
  d.DailyRewardLastTime = INT64_MAX;
  d.NumLose = 3;
  d.NumBallShoot = 4;
  d.NumUpgradeSpeed = 5;
  d.NumBossKill = 6;
  d.NumPlay = 8;
  d.DoneMi = {true, false, true, true};
  d.DoneMi2 = true;
  d.DoneMi4 = true;
  d.HighScore = INT_MAX;
  d.HighPercent = 99;
  d.CurrentLevel = 41;
  d.FirePower = 1.1f;
  d.FireSpeed = 12;

  // The document carries any value of a field's type; the record's ranges are held beside it.
  std::string text = DataGameXml::Write(d);
  EXPECT_NE(text.find("<FirePower>1.1</FirePower>"), std::string::npos);
  // A third needs eight digits to come back as the same float, while 1.1 needs two. The writer has
  // to keep enough digits for the equality check below to hold.
  EXPECT_NE(text.find("<CoinUpgradePower>0.33333334</CoinUpgradePower>"), std::string::npos);
  EXPECT_NE(text.find("<Coin>-12</Coin>"), std::string::npos);
  // The reader returns a list of what it could not take; empty means the text was read without
  // complaint.
  DataGame read;
  EXPECT_TRUE(DataGameXml::Read(text, read).empty());
  EXPECT_EQ(read, d);

  // A record within its ranges loads exactly as stored.
  d.Coin = 12;
  d.CoinUpgradePower = 100.f / 3.f;
  d.LastDay = 3;
  d.DailyRewardLastTime = 639'012'345'678'901'235;
  d.CannonStatuses[10].Id = 10;
  text = DataGameXml::Write(d);
  EXPECT_EQ(LoadFrom(text), d);
  EXPECT_EQ(Store.GetString("Kelvorin"), text);  // a clean load does not rewrite the store
  EXPECT_TRUE(Errors.empty());

  Preference preference(Store);
  preference.LoadData();
  preference.DataGame.Coin = 5;
  preference.SaveData();
  // Reads the saved text back from disk, then stores and loads it once more, so the 5 coins have
  // passed through SaveData, the folder and a fresh load.
  EXPECT_EQ(LoadFrom(Prefs(Store.Folder()).GetString("Kelvorin")).Coin, 5);
}

// A body goes inside Document, and check sees the record after the full load. These are forms a
// load must accept quietly; damaged ones belong in BadCase.
struct LoadCase {
  const char* name;
  std::string body;
  std::function<void(const DataGame&)> check;
};

TEST_F(RecordTest, LoadCases) {
  const DataGame start;
  const std::vector<LoadCase> cases = {
      {"four cannons are widened to ten",
       "<CannonStatuses>" + Cannon(true, 0, 0) + Cannon(false, 2, 1) + Cannon(true, 1, 2) +
           Cannon(false, 0, 3) + "</CannonStatuses>",
       [](const DataGame& d) {
         ASSERT_EQ(d.CannonStatuses.size(), 10u);
         EXPECT_EQ(d.CannonStatuses[0], (CannonStatus{true, 0, 0}));
         EXPECT_EQ(d.CannonStatuses[1], (CannonStatus{false, 2, 1}));
         EXPECT_EQ(d.CannonStatuses[2], (CannonStatus{true, 1, 2}));  // stored entries are kept as they are
         EXPECT_EQ(d.CannonStatuses[3], (CannonStatus{false, 0, 3}));
         // Widening fills the missing places 4 to 9 with closed cannons whose id is their index.
         // It does not open the first two as the start record does, as the next case shows.
         for (int i = 4; i < 10; ++i) EXPECT_EQ(d.CannonStatuses[i], (CannonStatus{false, 0, i}));
       }},
      {"an empty cannon list gives ten unowned cannons", "<CannonStatuses />",
       [](const DataGame& d) {
         ASSERT_EQ(d.CannonStatuses.size(), 10u);
         for (int i = 0; i < 10; ++i) EXPECT_EQ(d.CannonStatuses[i], (CannonStatus{false, 0, i}));
       }},
      {"more than ten cannons are all kept",
       [] {
         // Twelve entries where the last alone is open: a list longer than ten must not be cut,
         // and its flags must stay with their own index.
         std::string list = "<CannonStatuses>";
         for (int i = 0; i < 12; ++i) list += Cannon(i == 11, i, i);
         return list + "</CannonStatuses>";
       }(),
       [](const DataGame& d) {
         ASSERT_EQ(d.CannonStatuses.size(), 12u);
         EXPECT_EQ(d.CannonStatuses[11], (CannonStatus{true, 11, 11}));
         EXPECT_FALSE(d.CannonStatuses[0].IsOpen);
       }},
      {"a cannon entry missing children keeps their defaults, unknown children are skipped",
       "<CannonStatuses><CannonStatus><Shiny>1</Shiny><NumTry>4</NumTry></CannonStatus><Other "
       "/></CannonStatuses>",
       [](const DataGame& d) {
         // The unknown Shiny is skipped and NumTry 4 is kept. The Other element does not count as
         // a list entry, so place 1 comes from widening.
         EXPECT_EQ(d.CannonStatuses[0], (CannonStatus{false, 4, 0}));
         EXPECT_EQ(d.CannonStatuses[1], (CannonStatus{false, 0, 1}));
       }},
      {"missing elements keep their start values", "<Coin>55</Coin>",
       [&](const DataGame& d) {
         DataGame expected;
         expected.Coin = 55;
         // Comparing the whole record shows that the one element present changed nothing else.
         EXPECT_EQ(d, expected);
       }},
      {"no DoneMi gives four false entries", "<DoneMi2>true</DoneMi2>",
       [](const DataGame& d) {
         EXPECT_EQ(d.DoneMi, std::vector<bool>(4, false));
         EXPECT_TRUE(d.DoneMi2);
       }},
      {"a short DoneMi is padded to the four missions", "<DoneMi><boolean>true</boolean></DoneMi>",
       [](const DataGame& d) {
         EXPECT_EQ(d.DoneMi, (std::vector<bool>{true, false, false, false}));
       }},
      {"a present list replaces the start value with exactly its entries",
       "<DailyRewardStatus><boolean>true</boolean><boolean>false</boolean></DailyRewardStatus>"
       "<DoneMi><boolean>true</boolean><boolean>true</boolean><boolean>false</boolean><boolean>true</boolean>"
       "<boolean>true</boolean></DoneMi>",
       [](const DataGame& d) {
         // Two lists with different rules: DailyRewardStatus stays at the two entries given,
         // without padding, and DoneMi keeps all five because four is its least length, not its
         // greatest.
         EXPECT_EQ(d.DailyRewardStatus, (std::vector<bool>{true, false}));
         EXPECT_EQ(d.DoneMi, (std::vector<bool>{true, true, false, true, true}));
       }},
      {"elements are matched by name in any order; unknown ones are skipped",
       "<FireSpeed>9</FireSpeed><FutureField><x>1</x></FutureField><CurrenCanon>1</CurrenCanon>"
       "<FirePower> 2.5 </FirePower><IsMusic>0</IsMusic><LastOnlineTime>5</LastOnlineTime>",
       [](const DataGame& d) {
         // Also covers two lenient forms: spaces around a number are ignored, and 0 is accepted as
         // false.
         EXPECT_EQ(d.FireSpeed, 9);
         EXPECT_EQ(d.CurrenCanon, 1);
         EXPECT_EQ(d.FirePower, 2.5f);
         EXPECT_FALSE(d.IsMusic);
         EXPECT_EQ(d.LastOnlineTime, 5);
       }},
      {"a value is the whole text of its element, comments skipped and CDATA included",
       "<Coin>1<!--x-->69</Coin><HighScore>16<![CDATA[9]]></HighScore><NumLose><![CDATA[ 4 ]]></NumLose>"
       "<IsMusic>fa<!-- -->lse</IsMusic><DoneMi><boolean>tr<![CDATA[ue]]></boolean></DoneMi>",
       [](const DataGame& d) {
         // The pieces are joined before the number is read: 1 and 69 around a comment give 169,
         // and 16 followed by a CDATA 9 gives 169 too. Reading just the first piece would give 1
         // and 16.
         EXPECT_EQ(d.Coin, 169);
         EXPECT_EQ(d.HighScore, 169);
         EXPECT_EQ(d.NumLose, 4);
         EXPECT_FALSE(d.IsMusic);
         EXPECT_EQ(d.DoneMi, (std::vector<bool>{true, false, false, false}));
       }},
      {"floats in exponent form", "<FirePower>1.5E+1</FirePower><CoinUpgradeSpeed>2E+3</CoinUpgradeSpeed>",
       [](const DataGame& d) {
         EXPECT_EQ(d.FirePower, 15.f);
         EXPECT_EQ(d.CoinUpgradeSpeed, 2000.f);
       }},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Errors.clear();
    c.check(LoadFrom(Document(c.body)));
    // None of these forms counts as damage, so there is neither an error line nor a backup; a
    // backup here would mean that a harmless record is treated as broken.
    EXPECT_TRUE(Errors.empty());
    EXPECT_TRUE(LastBackupKey.empty());
  }
}

// Takes the complete stored text, not just a body, since several cases have no usable document
// around them.
struct BadCase {
  const char* name;
  std::string text;
  std::function<void(const DataGame&)> check;  // beyond "no crash, backup kept, one error line"
};

TEST_F(RecordTest, BadInputKeepsBackupAndStartValues) {
  const DataGame start;
  auto allStart = [&](const DataGame& d) { EXPECT_EQ(d, start); };
  // The binary case gives its length of 4 explicitly, because it begins with a zero byte and would
  // otherwise end up as an empty string. The truncated case cuts the start document after 400
  // characters, in the middle of its elements.
  const std::vector<BadCase> cases = {
      {"garbage", "garbage", allStart},
      {"empty text", "", allStart},
      {"truncated document", StartDocument().substr(0, 400), allStart},
      {"another root", "<?xml version=\"1.0\"?><Other><Coin>5</Coin></Other>", allStart},
      {"binary", std::string("\0\xff\xfe<", 4), allStart},
      {"wrong-form values keep start values, the rest loads",
       Document("<Coin>lots</Coin><CurrentLevel>12</CurrentLevel><IsMusic>yes</IsMusic><FirePower>1.5.2</"
                "FirePower>"
                "<FireSpeed></FireSpeed><NumLose>7</NumLose>"),
       [](const DataGame& d) {
         // A value in the wrong form costs its own field and nothing more: four fields stay at
         // their start values while CurrentLevel and NumLose, which stand after bad ones, are
         // still read.
         EXPECT_EQ(d.Coin, 1000);
         EXPECT_TRUE(d.IsMusic);
         EXPECT_EQ(d.FirePower, 1.0f);
         EXPECT_EQ(d.FireSpeed, 5);
         EXPECT_EQ(d.CurrentLevel, 12);
         EXPECT_EQ(d.NumLose, 7);
       }},
      {"markup inside a value is not a value",
       Document("<Coin>1<b>2</b></Coin><CurrentLevel>3</CurrentLevel>"),
       [](const DataGame& d) {
         // Neither the 1 before the nested element nor the 2 inside it may be taken as the coin
         // balance.
         EXPECT_EQ(d.Coin, 1000);
         EXPECT_EQ(d.CurrentLevel, 3);
       }},
      {"numbers beyond their type keep start values",
       Document("<Coin>99999999999</Coin><HighScore>-2147483649</HighScore><FirePower>1e99</FirePower>"
                "<LastOnlineTime>9223372036854775808</LastOnlineTime><DailyRewardLastTime>-1</"
                "DailyRewardLastTime>"),
       [](const DataGame& d) {
         // Each limit is missed in its own way: the coins are far past 32 bits, the high score is
         // one below INT_MIN, the online time one above the 64-bit maximum, and 1e99 is beyond a
         // float.
         EXPECT_EQ(d.Coin, 1000);
         EXPECT_EQ(d.HighScore, 0);
         EXPECT_EQ(d.FirePower, 1.0f);
         EXPECT_EQ(d.LastOnlineTime, 0);
         EXPECT_EQ(d.DailyRewardLastTime, 0);  // read, then held in its range
       }},
      {"a wrong-form list entry takes the entry default",
       Document(
           "<CannonStatuses>" + Cannon(true, 0, 0) +
           "<CannonStatus><IsOpen>maybe</IsOpen><NumTry>x</NumTry><Id>1</Id></CannonStatus></CannonStatuses>"
           "<DoneMi><boolean>true</boolean><boolean>2</boolean></DoneMi>"),
       [](const DataGame& d) {
         // The damaged entry still takes up its place in the list, so the entries after it would
         // keep their index. In DoneMi the 2 is no boolean and becomes false, then padding adds
         // the last two.
         ASSERT_EQ(d.CannonStatuses.size(), 10u);
         EXPECT_EQ(d.CannonStatuses[0], (CannonStatus{true, 0, 0}));
         EXPECT_EQ(d.CannonStatuses[1], (CannonStatus{false, 0, 1}));
         EXPECT_EQ(d.DoneMi, (std::vector<bool>{true, false, false, false}));
       }},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Errors.clear();
    // Empties the store so that a case starts without backups; otherwise the second case would get
    // backup-2 and the fixed key below would not match.
    for (const std::string& key : Store.Keys()) Store.DeleteKey(key);
    DataGame loaded = LoadFrom(c.text);
    c.check(loaded);
    // One line for the whole record, even where four of its fields are bad.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("Kelvorin.backup-1"), std::string::npos) << Errors[0];
    EXPECT_EQ(LastBackupKey, "Kelvorin.backup-1");
    Prefs reopened(Store.Folder());
    // The backup must hold the input byte for byte, zero byte included, since the record key
    // itself has already been written over.
    EXPECT_EQ(reopened.GetString("Kelvorin.backup-1"), c.text);
    // The store already holds a well-formed record of what was loaded.
    DataGame stored;
    EXPECT_TRUE(DataGameXml::Read(reopened.GetString("Kelvorin"), stored).empty());
    // Follows the reading step just as in a load, so both sides of the comparison have a widened
    // list.
    stored.WidenCannonStatuses();
    EXPECT_EQ(stored, loaded);
  }
}

// The second load finds backup-1 taken and moves on to the next number, so text from an earlier
// failure survives a later one.
TEST_F(RecordTest, BackupsAreNeverOverwritten) {
  LoadFrom("first garbage");
  LoadFrom("second garbage");
  EXPECT_EQ(LastBackupKey, "Kelvorin.backup-2");
  Prefs reopened(Store.Folder());
  EXPECT_EQ(reopened.GetString("Kelvorin.backup-1"), "first garbage");
  EXPECT_EQ(reopened.GetString("Kelvorin.backup-2"), "second garbage");
  // Later saves touch only the record.
  Preference preference(Store);
  preference.LoadData();
  preference.SaveData();
  EXPECT_EQ(Prefs(Store.Folder()).GetString("Kelvorin.backup-1"), "first garbage");
}

// A run started on a cannon's last trial use: a save meanwhile (the phone paused) leaves that cannon in
// play and reports nothing, and the next start begins on the first cannon without a word either.
TEST_F(RecordTest, ASaveDuringALastTrialRunKeepsItsCannonAndStoresTheFirstOne) {
  platform::log::ResetOnce();
  Preference preference(Store);
  preference.LoadData();
  // In the start record cannon 3 is closed with no trial uses left, which is exactly the state
  // after the run has taken the last one.
  preference.DataGame.CurrenCanon = 3;  // on trial, its last use taken by the run
  preference.SaveData();
  EXPECT_EQ(preference.DataGame.CurrenCanon, 3);
  EXPECT_TRUE(Errors.empty()) << Errors.front();

  Preference next(Store);
  next.LoadData();
  // The new start sees 0 although the running game still holds 3. With no error line and no
  // backup, this does not pass for a damaged record.
  EXPECT_EQ(next.DataGame.CurrenCanon, 0);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_TRUE(next.BackupKey().empty());

  // A cannon id no record has is still held, and said so.
  preference.DataGame.CurrenCanon = 12;
  // The ten cannons have ids 0 to 9, so 12 cannot be a run in progress. Here the value in play
  // changes as well, and the error line names the field.
  preference.SaveData();
  EXPECT_EQ(preference.DataGame.CurrenCanon, 0);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("CurrenCanon"), std::string::npos) << Errors[0];
}

TEST_F(RecordTest, LoadsOnlyOnce) {
  ASSERT_TRUE(Store.SetString("Kelvorin", Document("<Coin>10</Coin>")));
  Preference preference(Store);
  preference.LoadData();
  preference.DataGame.Coin = 11;
  // Changes the store behind the loaded record. A second load that read it would give 20 and lose
  // the unsaved 11.
  ASSERT_TRUE(Store.SetString("Kelvorin", Document("<Coin>20</Coin>")));
  preference.LoadData();
  EXPECT_EQ(preference.DataGame.Coin, 11);
}

// The damage function starts from a fresh start record and spoils some fields; check looks at the
// values after HoldInRange, and changed lists the names it must report.
TEST(DataGameTest, HoldInRangeBringsUnreachableValuesToTheNearestSoundOnes) {
  struct Case {
    const char* name;
    std::function<void(DataGame&)> damage;
    std::function<void(const DataGame&)> check;
    // Compared in order, and the order is that of the record's fields, not of the damage: the
    // first case spoils CurrentLevel second, yet it is reported last.
    std::vector<std::string> changed;
  };
  const std::vector<Case> cases = {
      {"negative balance, level index and best scores",
       [](DataGame& d) {
         d.Coin = -500;
         d.CurrentLevel = -3;
         d.HighScore = -1;
         d.HighPercent = -7;
       },
       [](const DataGame& d) {
         EXPECT_EQ(d.Coin, 0);
         EXPECT_EQ(d.CurrentLevel, 0);
         EXPECT_EQ(d.HighScore, 0);
         EXPECT_EQ(d.HighPercent, 0);
       },
       {"Coin", "HighScore", "HighPercent", "CurrentLevel"}},
      {"a level index past the last playable one, a percent past 100",
       [](DataGame& d) {
         d.CurrentLevel = INT_MAX;
         d.HighPercent = 250;
       },
       [](const DataGame& d) {
         EXPECT_EQ(d.CurrentLevel, DataGame::MaxLevelIndex);
         EXPECT_EQ(d.HighPercent, 100);
       },
       {"HighPercent", "CurrentLevel"}},
      // A price of 0 or NaN would make every upgrade free for ever.
      {"free or undefined upgrades and fire",
       [](DataGame& d) {
         d.CoinUpgradeSpeed = NAN;
         d.CoinUpgradePower = 0.f;
         d.FirePower = NAN;
         d.FireSpeed = -4;
       },
       [](const DataGame& d) {
         // NaN has no nearest value, so it goes back to the start value, and a price of 0 also
         // ends at 20. A fire speed of -4 does have a near bound and rises to 1, not to the start
         // value 5.
         EXPECT_EQ(d.CoinUpgradeSpeed, 20.f);
         EXPECT_EQ(d.CoinUpgradePower, 20.f);
         EXPECT_EQ(d.FirePower, 1.0f);
         EXPECT_EQ(d.FireSpeed, 1);
       },
       {"CoinUpgradeSpeed", "CoinUpgradePower", "FirePower", "FireSpeed"}},
      // A cannon in use that the player neither owns nor has on trial would be a free cannon.
      {"a cannon in use neither owned nor on trial",
       [](DataGame& d) { d.CurrenCanon = 5; },
       [](const DataGame& d) { EXPECT_EQ(d.CurrenCanon, 0); },
       {"CurrenCanon"}},
      {"a cannon in use on trial or owned stays",
       [](DataGame& d) {
         d.CurrenCanon = 3;
         // One trial use is enough to keep a closed cannon in use. Without this line the case
         // would be the one above and end at cannon 0.
         d.CannonStatuses[3].NumTry = 1;
       },
       [](const DataGame& d) { EXPECT_EQ(d.CurrenCanon, 3); },
       {}},
      // Values a long game does reach stay exactly as they are.
      {"far but reachable values",
       [](DataGame& d) {
         d.Coin = INT_MAX;
         d.CurrentLevel = DataGame::MaxLevelIndex;
         d.HighPercent = 100;
         d.CoinUpgradeSpeed = DataGame::MaxPrice;
         d.FirePower = DataGame::MaxFirePower;
         d.FireSpeed = DataGame::MaxFireSpeed;
         d.NumPlay = INT_MAX;
       },
       [](const DataGame& d) {
         EXPECT_EQ(d.Coin, INT_MAX);
         EXPECT_EQ(d.CoinUpgradeSpeed, DataGame::MaxPrice);
         EXPECT_EQ(d.FirePower, DataGame::MaxFirePower);
         EXPECT_EQ(d.NumPlay, INT_MAX);
       },
       {}},
      // Beyond them the coin arithmetic of a run would overflow.
      {"fire beyond every upgrade, prices no balance pays",
       [](DataGame& d) {
         d.FirePower = INFINITY;
         d.FireSpeed = INT_MAX;
         d.CoinUpgradeSpeed = 1e38f;
         d.CoinUpgradePower = INFINITY;
       },
       [](const DataGame& d) {
         // Infinity, unlike NaN, is ordered against the limits, so it is brought down to the
         // maximum and not reset to the start value.
         EXPECT_EQ(d.FirePower, DataGame::MaxFirePower);
         EXPECT_EQ(d.FireSpeed, DataGame::MaxFireSpeed);
         EXPECT_EQ(d.CoinUpgradeSpeed, DataGame::MaxPrice);
         EXPECT_EQ(d.CoinUpgradePower, DataGame::MaxPrice);
       },
       {"CoinUpgradeSpeed", "CoinUpgradePower", "FirePower", "FireSpeed"}},
      {"ids and calendar days without a nearer meaning start over; cannon ids follow their index",
       [](DataGame& d) {
         d.CurrenCanon = 12;
         d.DailyRewardCycleCount = -1;
         d.CannonStatuses[3].Id = 9;
         d.CannonStatuses[4].NumTry = -2;
         d.LastDay = -5;
         d.LastOnlineTime = INT64_MAX;
       },
       [](const DataGame& d) {
         // An id of 12 goes to 0 and not to 9, the nearest valid one, which would hand the player
         // a cannon never chosen. A time too far ahead does have a bound and stops at MaxTicks.
         EXPECT_EQ(d.CurrenCanon, 0);
         EXPECT_EQ(d.DailyRewardCycleCount, 0);
         EXPECT_EQ(d.CannonStatuses[3].Id, 3);
         EXPECT_EQ(d.CannonStatuses[4].NumTry, 0);
         EXPECT_EQ(d.LastDay, 0);
         EXPECT_EQ(d.LastOnlineTime, platform::time::MaxTicks);
       },
       {"CurrenCanon", "CannonStatuses.NumTry", "CannonStatuses.Id", "LastDay", "LastOnlineTime",
        "DailyRewardCycleCount"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataGame d;
    c.damage(d);
    std::vector<const char*> changed = d.HoldInRange();
    c.check(d);
    // Turned into strings first, because comparing const char pointers would compare addresses
    // instead of names.
    EXPECT_EQ(std::vector<std::string>(changed.begin(), changed.end()), c.changed);
    // A second pass must find nothing left to change, so a held value may not itself fall outside
    // another rule.
    EXPECT_TRUE(d.HoldInRange().empty());
  }
}

// The upgrade ceiling comes from the menu's own arithmetic: 195 upgrades from a price of 20, each a tenth
// dearer, before a price no longer fits a coin balance.
TEST(DataGameTest, TheHighestFireIsWhatEveryPayableUpgradeGives) {
  EXPECT_EQ(DataGame::MaxUpgrades, 195);
  // The start speed of 5 and one more for each of the 195 upgrades.
  EXPECT_EQ(DataGame::MaxFireSpeed, 200);
  float price = 20.f, power = 1.f;
  // Repeats the additions one by one, 20, 22, 24.2 and so on, because float rounding depends on
  // the steps and the results are compared exactly below. A closed formula could differ in the
  // last digits.
  for (int i = 0; i < DataGame::MaxUpgrades; ++i) {
    EXPECT_TRUE(DataGame::IsPayablePrice(price)) << i;
    price += price * 0.1f;
    power += 0.1f;
  }
  EXPECT_FALSE(DataGame::IsPayablePrice(price));
  // The price after the last upgrade can no longer be paid, and that first unpayable price is the
  // upper limit itself. A player who has bought everything therefore keeps a valid record.
  EXPECT_EQ(price, DataGame::MaxPrice);
  EXPECT_EQ(power, DataGame::MaxFirePower);
  // 1 plus 195 tenths is 20.5, with a tolerance for the rounding that the repeated additions of
  // 0.1f build up.
  EXPECT_NEAR(DataGame::MaxFirePower, 20.5f, 1e-3f);
}

// Every numeric field of the table, stored at each extreme a damaged or hand-edited save may hold: it loads
// within its range, and the save after it stores the held value. (The store's own part is above; a whole
// game with such saves is played end to end.)
TEST(DataGameTest, EveryFieldIsHeldInItsRangeFromEveryExtreme) {
  // Kept as text because some do not fit the field they are tried on, such as a 64-bit number or
  // NaN in a 32-bit field. The list has both ends of the 32-bit and 64-bit integers, and floats
  // that are huge, undefined or almost zero.
  const std::vector<std::string> extremes = {"-1",
                                             "0",
                                             "2147483647",
                                             "-2147483648",
                                             "9223372036854775807",
                                             "-9223372036854775808",
                                             "NaN",
                                             "INF",
                                             "-INF",
                                             "1e38",
                                             "3.4e38",
                                             "-1e38",
                                             "1e-45"};
  const DataGame start;
  // Driven by the record's own range table, so a field added there is tested without a change to
  // this loop.
  for (const FieldRange& range : DataGame::Ranges()) {
    const std::string name = range.Name;
    const bool cannon = name.rfind("CannonStatuses.", 0) == 0;
    // The prefix with its dot is 15 characters long, so CannonStatuses.NumTry becomes the element
    // name NumTry.
    const std::string element = cannon ? name.substr(15) : name;
    std::vector<std::string> values = extremes;
    if (range.IsReal()) {
      values.push_back(std::to_string(range.MinReal));
      values.push_back(std::to_string(range.MaxReal));
    } else {
      // The two bounds are tried exactly, then one step past the upper one, where a wrong
      // comparison would show.
      values.push_back(std::to_string(range.Min));
      values.push_back(std::to_string(range.Max));
      values.push_back(std::to_string(range.Max + 1));
    }
    for (const std::string& value : values) {
      SCOPED_TRACE(name + " = " + value);
      std::string body = "<" + element + ">" + value + "</" + element + ">";
      // Two entries with the same value test the rule that ids follow their index: both cannot
      // keep the given id, as one must end at 0 and the other at 1.
      if (cannon)
        body = "<CannonStatuses><CannonStatus>" + body + "</CannonStatus><CannonStatus>" + body +
               "</CannonStatus></CannonStatuses>";
      // What a load does, then what a save stores.
      DataGame loaded;
      // The list of problems is left unread on purpose: many of these values do not fit the field,
      // which then keeps its start value, and that is a valid outcome here.
      DataGameXml::Read(Document(body), loaded);
      loaded.WidenCannonStatuses();
      loaded.HoldInRange();
      DataGame stored;
      // Whatever a load lets through must be written in a form the reader accepts without
      // complaint and must come back unchanged.
      ASSERT_TRUE(DataGameXml::Read(DataGameXml::Write(loaded), stored).empty());
      EXPECT_EQ(stored, loaded);
      EXPECT_TRUE(stored.HoldInRange().empty());
      // The table holds a pointer to the member itself, in one of several types. The visit picks
      // the branch for that type at compile time, so real fields are compared as float and whole
      // numbers as 64-bit integers.
      std::visit(
          [&](auto member) {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, int32_t CannonStatus::*>) {
              for (size_t i = 0; i < 2; ++i) {
                int64_t v = stored.CannonStatuses[i].*member;
                // An id is tied to its place in the list, a tighter rule than a range, so it is
                // checked against the index.
                if (member == &CannonStatus::Id) {
                  EXPECT_EQ(v, (int64_t)i);
                } else {
                  EXPECT_GE(v, range.Min);
                  EXPECT_LE(v, range.Max);
                }
              }
            } else if constexpr (std::is_same_v<Member, float DataGame::*>) {
              float v = stored.*member;
              // A NaN fails both comparisons, so these two lines also show that none is left in
              // the record.
              EXPECT_GE(v, range.MinReal);
              EXPECT_LE(v, range.MaxReal);
              if (value == "NaN") {
                EXPECT_EQ(v, start.*member);
              }
            } else {
              // Takes the remaining whole-number fields of the record; the 64-bit type is wide
              // enough for both the 32-bit counters and the times.
              int64_t v = stored.*member;
              EXPECT_GE(v, range.Min);
              EXPECT_LE(v, range.Max);
            }
          },
          range.Field);
    }
  }
}

TEST(DataGameTest, CoinDrop) {
  struct Case {
    float power;
    int32_t speed;
    int32_t coins;
  };
  // The rows fit the larger of two values, each cut to a whole number, and never less than 1. For
  // power 5 and speed 5 the formula gives (5 + 0.5 + 0.6) × 0.75 = 4.575, so the power wins with
  // 5; for 1.5 and 20 it gives 3.075 and wins with 3. For 0.3 and 0 both are below 1, which leaves
  // the minimum.
  const Case cases[] = {
      {1.0f, 5, 1},
      {2.0f, 10, 2},
      {3.5f, 5, 3},
      {5.0f, 5, 5},
      {1.5f, 20, 3},
      {0.3f, 0, 1},
      // The formula's value wins over the truncated power: (1 + 20 + 0.6) × 0.75 = 16.2.
      {1.0f, 200, 16},
      // Far outside the game's range: saturate, never undefined behaviour.
      {1e20f, 5, INT_MAX},
      {-1e20f, 5, 1},
      {NAN, 5, 1},
  };
  for (const Case& c : cases) {
    DataGame d;
    d.FirePower = c.power;
    d.FireSpeed = c.speed;
    EXPECT_EQ(d.CoinDrop(), c.coins) << "p " << c.power << " s " << c.speed;
  }
}

TEST(DataGameTest, ResetDailyRewardClearsOnlyTheMissions) {
  DataGame d;
  d.NumBallShoot = 30;
  d.NumUpgradeSpeed = 2;
  d.NumBossKill = 1;
  d.NumPlay = 9;
  d.DoneMi = {true, true, false, true};
  d.DoneMi2 = true;
  d.DoneMi4 = true;
  d.NumLose = 4;
  d.Coin = 777;
  d.CurrentLevel = 12;
  // Copied before the reset and then cleared by hand, so comparing whole records proves both
  // halves: the mission fields are back to zero and false, and the losses, coins and level are
  // untouched.
  DataGame expected = d;
  d.ResetDailyReward();
  expected.NumBallShoot = expected.NumUpgradeSpeed = expected.NumBossKill = expected.NumPlay = 0;
  // Four false entries, not an empty list: the missions keep their places after a reset.
  expected.DoneMi = std::vector<bool>(4, false);
  expected.DoneMi2 = expected.DoneMi4 = false;
  EXPECT_EQ(d, expected);
}

}  // namespace
}  // namespace kelvorin::record
