/*
 * Tests a store of typed values that keeps one file per key: round trips, refused keys, damaged
 * files, folder locks, parallel writers, interrupted changes and the command line. The fixture
 * gives each test its own temporary root and collects the error lines that are logged, so a test
 * can check both what is on disk and what was reported. What persists is checked through a second
 * store opened on the same folder. Crashes are played out in child processes that end at a chosen
 * step, after which the parent reopens the folder and looks at what is left.
 */
#include "platform/prefs/prefs.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_text.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs_command.hpp"

namespace kelvorin::platform::prefs {
namespace {

namespace fs = std::filesystem;

using kelvorin::testing::ReadFile;

// Writes straight to disk, past the store, so a test can plant damaged or leftover files. Binary
// mode keeps the bytes exactly as given.
void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted to allow comparison with a
  // literal list. Dot files are included, which lets the tests notice leftover temporary files.
  std::sort(names.begin(), names.end());
  return names;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kelvorin-prefs-XXXXXX").string();
    // mkdtemp writes the unique name into the string it is given, which is why the path is read
    // back from `pattern` afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    // Only named here, not created; the store or the test has to create it.
    Folder = _root / "save";
    _previousSink = log::SetSink([this](log::Level level, std::string_view text) {
      if (level == log::Level::Error) Errors.emplace_back(text);
    });
  }
  void TearDown() override {
    // The installed sink captures this fixture, so the previous one must be back before the
    // fixture is destroyed.
    log::SetSink(std::move(_previousSink));
    std::error_code ec;
    // The error code form keeps a failed clean-up from throwing.
    fs::remove_all(_root, ec);
  }

  fs::path Folder;
  std::vector<std::string> Errors;
  fs::path _root;

 private:
  log::Sink _previousSink;
};

TEST_F(PrefsTest, ValuesPersistWithTheirTypes) {
  {
    Prefs prefs(Folder);  // creates the missing folder
    ASSERT_TRUE(prefs.IsOpen());
    // The explicit length of 20 keeps the part after the zero byte, which a plain literal would
    // lose.
    EXPECT_TRUE(prefs.SetString("Kelvorin", std::string("line 1\nline 2\0binary", 20)));
    EXPECT_TRUE(prefs.SetInt("GoNum", -7));
    EXPECT_TRUE(prefs.SetInt("lastDay", 2147483647));
    EXPECT_TRUE(prefs.SetString("a.b-c_d", ""));
    EXPECT_TRUE(prefs.SetString("a.b-c_d", "second"));
  }
  Prefs prefs(Folder);
  EXPECT_EQ(prefs.GetString("Kelvorin"), std::string("line 1\nline 2\0binary", 20));
  EXPECT_EQ(prefs.GetInt("GoNum"), -7);
  EXPECT_EQ(prefs.GetInt("lastDay"), 2147483647);
  EXPECT_EQ(prefs.GetString("a.b-c_d"), "second");
  // Keys come sorted by byte value, so capitals stand before small letters.
  EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"GoNum", "Kelvorin", "a.b-c_d", "lastDay"}));

  // A key read as the other type, or missing, gives the default.
  EXPECT_EQ(prefs.GetString("GoNum", "d"), "d");
  EXPECT_EQ(prefs.GetInt("Kelvorin", 3), 3);
  EXPECT_EQ(prefs.GetInt("missing", 9), 9);
  EXPECT_FALSE(prefs.HasKey("missing"));
  // GetText gives a value as text whatever its type, where GetString falls back to the default for
  // an integer.
  EXPECT_EQ(prefs.GetText("GoNum"), "-7");

  EXPECT_TRUE(prefs.DeleteKey("GoNum"));
  EXPECT_FALSE(prefs.DeleteKey("GoNum"));
  EXPECT_FALSE(Prefs(Folder).HasKey("GoNum"));
  // Missing keys, reads as the wrong type and a repeated delete are ordinary results and log no
  // error.
  EXPECT_TRUE(Errors.empty());
}

TEST_F(PrefsTest, RefusesKeysOutsideTheSafeSet) {
  Prefs prefs(Folder);
  ASSERT_TRUE(prefs.SetString("keep", "x"));
  // Covers the empty key, a leading dot, path separators, spaces, bytes outside ASCII, an embedded
  // zero byte, a line break and a key one character over the limit of 64.
  const std::vector<std::string> badKeys = {
      "",
      ".hidden",
      "..",
      "../escape",
      "a/b",
      "/etc/passwd",
      "a b",
      "a\\b",
      "caf\xc3\xa9",
      std::string("a\0b", 3),
      "x\n",
      std::string(65, 'k'),
  };
  for (const std::string& key : badKeys) {
    Errors.clear();
    EXPECT_FALSE(prefs.SetString(key, "v")) << key;
    EXPECT_FALSE(prefs.SetInt(key, 1)) << key;
    EXPECT_FALSE(prefs.DeleteKey(key)) << key;
    // Three refused changes log exactly one error each.
    EXPECT_EQ(Errors.size(), 3u) << key;
    // An empty list yields npos, so the check fails instead of reading an element that is not
    // there.
    EXPECT_NE(Errors.empty() ? std::string::npos : Errors[0].find("refused"), std::string::npos);
    EXPECT_FALSE(prefs.HasKey(key));
    EXPECT_EQ(prefs.GetString(key, "default"), "default");
  }
  EXPECT_TRUE(prefs.SetString(std::string(64, 'k'), "longest"));
  // Nothing was written beside or above the folder.
  EXPECT_EQ(FileNames(_root), std::vector<std::string>{"save"});
  // A store opened through the constructor leaves no lock file, so only the two values are listed.
  EXPECT_EQ(FileNames(Folder), (std::vector<std::string>{"keep.pref", std::string(64, 'k') + ".pref"}));
}

TEST_F(PrefsTest, UnreadableFilesAreKeptAsBackups) {
  fs::create_directories(Folder);
  // A value file starts with its type, `i:` or `s:`. This one has no such marker, and the next has
  // a valid marker but a letter after its digits.
  WriteFile(Folder / "Broken.pref", "no marker here");
  WriteFile(Folder / "BadInt.pref", "i:12x");
  WriteFile(Folder / "Good.pref", "i:42");
  WriteFile(Folder / ".Good.pref.tmp", "s:half writ");             // left by an interrupted write
  WriteFile(Folder / ".Good.pref.tmp.4242-1-0badf00d", "s:half");  // and by one of today's
  {
    // Only a store that holds the folder alone tidies it; another one reads around what it finds.
    Prefs reader(Folder);
    EXPECT_FALSE(reader.HasKey("Broken"));
    EXPECT_EQ(reader.GetInt("Good"), 42);
    EXPECT_TRUE(fs::exists(Folder / "Broken.pref"));
    EXPECT_TRUE(fs::exists(Folder / ".Good.pref.tmp"));
    // Drops what the plain reader logged, so the count below belongs to the owner alone.
    Errors.clear();
  }
  {
    Prefs prefs;
    std::string error;
    ASSERT_EQ(prefs.Open(Folder, FolderLock::Owner, error), OpenResult::Opened) << error;
    EXPECT_FALSE(prefs.HasKey("Broken"));
    EXPECT_FALSE(prefs.HasKey("BadInt"));
    EXPECT_EQ(prefs.GetInt("Good"), 42);
    // One error for each damaged file; the leftover temporary files add none.
    EXPECT_EQ(Errors.size(), 2u);
    EXPECT_EQ(ReadFile(Folder / "Broken.pref.backup-1"), "no marker here");
    EXPECT_EQ(ReadFile(Folder / "BadInt.pref.backup-1"), "i:12x");
    // With the bad file moved aside, the key can be written again.
    EXPECT_TRUE(prefs.SetString("Broken", "fresh"));
  }
  // A second bad file for the same key never replaces the first backup.
  WriteFile(Folder / "Broken.pref", "\xff\xfe again");
  // The earlier owner went out of scope above and released its lock, so the folder can be owned
  // again.
  Prefs prefs;
  std::string error;
  ASSERT_EQ(prefs.Open(Folder, FolderLock::Owner, error), OpenResult::Opened) << error;
  EXPECT_EQ(ReadFile(Folder / "Broken.pref.backup-1"), "no marker here");
  EXPECT_EQ(ReadFile(Folder / "Broken.pref.backup-2"), "\xff\xfe again");
  // The damaged file replaced the value "fresh", so `Broken` holds nothing until it is set anew.
  EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"Good"}));
  EXPECT_FALSE(fs::exists(Folder / ".Good.pref.tmp"));
  EXPECT_FALSE(fs::exists(Folder / ".Good.pref.tmp.4242-1-0badf00d"));
}

// A store built on an ordinary file does not throw. It stays closed, refuses changes, answers
// reads with the default and logs the reason, unlike Open below, which hands the reason to its
// caller.
TEST_F(PrefsTest, UnusableFolderFailsSafely) {
  WriteFile(_root / "file", "x");
  Prefs prefs(_root / "file");
  EXPECT_FALSE(prefs.IsOpen());
  EXPECT_FALSE(prefs.SetString("Kelvorin", "v"));
  EXPECT_EQ(prefs.GetString("Kelvorin", "d"), "d");
  EXPECT_FALSE(Errors.empty());
}

TEST_F(PrefsTest, UnusableFoldersSayWhy) {
  WriteFile(_root / "file", "x");
  struct Case {
    fs::path folder;
    const char* phrase;
  };
  const Case cases[] = {
      {_root / "file", "is not a folder"},
      {"/dev/null", "is not a folder"},
      {_root / "file" / "below", "cannot be created"},
  };
  for (const Case& c : cases) {
    // The reason must be the same for each kind of lock, so the folder is judged before the
    // question of who holds it.
    for (FolderLock lock : {FolderLock::None, FolderLock::Shared, FolderLock::Owner}) {
      Prefs prefs;
      std::string error;
      EXPECT_EQ(prefs.Open(c.folder, lock, error), OpenResult::Unusable) << c.folder;
      EXPECT_NE(error.find(c.phrase), std::string::npos) << c.folder << ": " << error;
      EXPECT_FALSE(prefs.IsOpen());
    }
  }
  EXPECT_TRUE(Errors.empty()) << "a failure described to the caller is not logged as well";
}

// A link planted in the save folder never makes a write land elsewhere, nor a read show another file.
TEST_F(PrefsTest, PlantedLinksAreNeverFollowed) {
  fs::create_directories(Folder);
  const fs::path elsewhere = _root / "elsewhere.txt";
  WriteFile(elsewhere, "someone else's file");
  fs::create_symlink(elsewhere, Folder / ".Kelvorin.pref.tmp");  // the temporary name of older versions
  fs::create_symlink(elsewhere, Folder / "GoNum.pref");
  {
    Prefs prefs;
    std::string error;
    ASSERT_EQ(prefs.Open(Folder, FolderLock::Owner, error), OpenResult::Opened) << error;
    EXPECT_FALSE(prefs.HasKey("GoNum")) << "a link is not a value";
    EXPECT_TRUE(std::any_of(Errors.begin(), Errors.end(), [](const std::string& e) {
      return e.find("symbolic link") != std::string::npos;
    }));
    EXPECT_TRUE(prefs.SetString("Kelvorin", "the record"));
    EXPECT_TRUE(prefs.SetInt("GoNum", 3));
  }
  // Neither change went through its link: the linked file is untouched, and the value file has
  // become a plain file.
  EXPECT_EQ(ReadFile(elsewhere), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(Folder / "GoNum.pref"));
  Prefs reopened(Folder);
  EXPECT_EQ(reopened.GetInt("GoNum"), 3);
  EXPECT_EQ(reopened.GetString("Kelvorin"), "the record");
}

TEST_F(PrefsTest, OneOwnerOrManySharersHoldTheFolder) {
  // Returns only the result; the cases that care about the message call Open themselves.
  auto open = [this](Prefs& prefs, FolderLock lock) {
    std::string error;
    return prefs.Open(Folder, lock, error);
  };
  {
    // All four stores live in one process and still exclude each other, so the lock belongs to
    // each opened store, not to the process.
    Prefs owner, second, sharer, reader;
    ASSERT_EQ(open(owner, FolderLock::Owner), OpenResult::Opened);
    EXPECT_EQ(open(second, FolderLock::Owner), OpenResult::InUse);
    EXPECT_EQ(open(sharer, FolderLock::Shared), OpenResult::InUse);
    EXPECT_EQ(open(reader, FolderLock::None), OpenResult::Opened) << "reading goes on";
    std::string error;
    second.Open(Folder, FolderLock::Owner, error);
    EXPECT_EQ(error, "is in use by another kelvorin");
  }
  {
    Prefs first, second, owner;
    ASSERT_EQ(open(first, FolderLock::Shared), OpenResult::Opened);
    EXPECT_EQ(open(second, FolderLock::Shared), OpenResult::Opened);
    EXPECT_EQ(open(owner, FolderLock::Owner), OpenResult::InUse);
    // Opening elsewhere lets the folder go.
    first.Open(_root / "other");
    second.Open(_root / "other");
    EXPECT_EQ(open(owner, FolderLock::Owner), OpenResult::Opened);
  }
  // A holder that dies lets it go too: the lock is the kernel's.
  EXPECT_EXIT(
      {
        Prefs owner;
        std::string error;
        owner.Open(Folder, FolderLock::Owner, error);
        ::_exit(owner.Lock() == FolderLock::Owner ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  Prefs after;
  EXPECT_EQ(open(after, FolderLock::Owner), OpenResult::Opened);
}

// Writers in several processes at once, as a game's saves and command-line changes were: every write
// succeeds, each key ends with one of the values written, and nothing is left behind.
TEST_F(PrefsTest, ConcurrentWritersNeverCollide) {
  constexpr int kWriters = 4;
  constexpr int kWrites = 100;
  // The folder exists before the first fork, so creating it is not part of the race.
  fs::create_directories(Folder);
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through `_exit`. If it returned, it would carry on as a second test run
    // and its TearDown would delete the folder under the others.
    if (child == 0) {
      Prefs prefs;
      std::string error;
      // Opened after the fork and as a sharer, so each child has a lock of its own and the
      // children do not shut each other out. Status 3 means the open failed, 4 that a write did.
      if (prefs.Open(Folder, FolderLock::Shared, error) != OpenResult::Opened) ::_exit(3);
      int failed = 0;
      for (int i = 0; i < kWrites; ++i) {
        if (!prefs.SetString("Kelvorin", "writer " + std::to_string(w) + " value " + std::to_string(i)))
          ++failed;
        if (!prefs.SetInt("Own" + std::to_string(w), i)) ++failed;
      }
      ::_exit(failed == 0 ? 0 : 4);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  Prefs after(Folder);
  // Searching back from position 0 tests for a prefix: the shared key must hold a value one of the
  // writers wrote.
  EXPECT_EQ(after.GetString("Kelvorin").rfind("writer ", 0), 0u);
  // Nobody else writes these keys, so each must hold its writer's last value, 99.
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(after.GetInt("Own" + std::to_string(w)), kWrites - 1);
  for (const std::string& name : FileNames(Folder)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// ---- Crash safety: every step of a change is interrupted, by a failure and by a real process exit.

struct StepCase {
  WriteStep step;
  bool newValueInPlace;  // whether the rename has happened before this step
};

// Runs each of its tests once for every step listed in the instantiation below.
class PrefsStepTest : public PrefsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PrefsStepTest, FailedStepKeepsTheOldValue) {
  const StepCase c = GetParam();
  Prefs prefs(Folder);
  ASSERT_TRUE(prefs.SetString("Kelvorin", "old value"));
  // A hook that returns false makes the step fail. Here it does so at the chosen step only, and
  // the earlier ones run normally.
  prefs.SetWriteHook([&](WriteStep step, const fs::path&) { return step != c.step; });
  bool stored = prefs.SetString("Kelvorin", "new value");
  // A failed folder flush comes after the rename: the new value is in place, only its flush is uncertain.
  EXPECT_EQ(stored, c.newValueInPlace);
  const char* expected = c.newValueInPlace ? "new value" : "old value";
  // The open store and a freshly opened one must agree, so memory never claims a value the disk
  // does not hold.
  EXPECT_EQ(prefs.GetString("Kelvorin"), expected);
  EXPECT_EQ(Prefs(Folder).GetString("Kelvorin"), expected);
  EXPECT_FALSE(Errors.empty());
  // A failed write removes its own temporary file at once, without waiting for the next owner to
  // tidy up.
  EXPECT_EQ(FileNames(Folder), std::vector<std::string>{"Kelvorin.pref"});
}

TEST_P(PrefsStepTest, CrashAtAnyStepLeavesOldOrNew) {
  const StepCase c = GetParam();
  // Replacing a value and creating one differ in what a crash leaves behind: the old value in the
  // first case, no key at all in the second.
  for (bool firstWrite : {false, true}) {
    fs::remove_all(Folder);
    {
      Prefs prefs(Folder);
      if (!firstWrite) {
        ASSERT_TRUE(prefs.SetString("Kelvorin", "old value"));
      }
    }
    // The child process dies at the step without unwinding or closing anything, as a crash would.
    EXPECT_EXIT(
        {
          Prefs prefs(Folder);
          prefs.SetWriteHook([&](WriteStep step, const fs::path&) {
            // Status 7 shows the step was really reached. If it never came, the child would run on
            // to exit with 0 and the test would fail.
            if (step == c.step) ::_exit(7);
            return true;
          });
          prefs.SetString("Kelvorin", std::string(100000, 'n'));
          ::_exit(0);
        },
        ::testing::ExitedWithCode(7), "");
    Prefs after;
    std::string error;
    // Opening as owner is what clears away the temporary file of the dead process.
    ASSERT_EQ(after.Open(Folder, FolderLock::Owner, error), OpenResult::Opened) << error;
    std::string value = after.GetString("Kelvorin", "missing");
    // The full 100000 characters are compared, so a shortened file cannot pass for the new value.
    const std::string expected = c.newValueInPlace ? std::string(100000, 'n')
                                 : firstWrite      ? "missing"
                                                   : "old value";
    EXPECT_EQ(value, expected) << "first write: " << firstWrite;
    // No key exists only when the very first write was cut off before its rename.
    EXPECT_EQ(after.Keys().size(), firstWrite && !c.newValueInPlace ? 0u : 1u);
    // The reopened store is fully usable, and the interrupted write's temporary file is gone.
    EXPECT_TRUE(after.SetString("Kelvorin", "later"));
    // The lock file is listed here because this store was opened as owner.
    EXPECT_EQ(FileNames(Folder), (std::vector<std::string>{"Kelvorin.pref", Prefs::LockFileName}));
  }
}

// SyncFolder is the only step after the rename, hence the only one that finds the new value in
// place.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, PrefsStepTest,
    ::testing::Values(StepCase{WriteStep::CreateTemp, false}, StepCase{WriteStep::WriteTemp, false},
                      StepCase{WriteStep::WriteRest, false}, StepCase{WriteStep::SyncTemp, false},
                      StepCase{WriteStep::Rename, false}, StepCase{WriteStep::SyncFolder, true}));

TEST_F(PrefsTest, InterruptedDeleteLeavesTheValueOrNothing) {
  {
    Prefs prefs(Folder);
    ASSERT_TRUE(prefs.SetInt("GoNum", 3));
    // A refused removal reports failure and keeps the value, which the child process below then
    // needs for its own delete.
    prefs.SetWriteHook([](WriteStep step, const fs::path&) { return step != WriteStep::Remove; });
    EXPECT_FALSE(prefs.DeleteKey("GoNum"));
    EXPECT_EQ(prefs.GetInt("GoNum"), 3);
  }
  EXPECT_EXIT(
      {
        Prefs prefs(Folder);
        prefs.SetWriteHook([](WriteStep step, const fs::path&) {
          // The folder flush follows the removal, so a process that ends here has already deleted
          // the key.
          if (step == WriteStep::SyncFolder) ::_exit(7);
          return true;
        });
        prefs.DeleteKey("GoNum");
        ::_exit(0);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_FALSE(Prefs(Folder).HasKey("GoNum"));
}

TEST_F(PrefsTest, DefaultStoreFollowsTheConfiguredFolder) {
  // The default store is process-wide: this test leaves it on a folder of its own.
  Prefs::SetDefaultFolder(Folder);
  EXPECT_EQ(Prefs::Default().Folder(), Folder);
  ASSERT_TRUE(Prefs::Default().SetInt("GoNum", 4));
  EXPECT_EQ(Prefs(Folder).GetInt("GoNum"), 4);
  // Changing the folder after the store has been used moves it at once, and no values are carried
  // over.
  Prefs::SetDefaultFolder(_root / "other");
  EXPECT_EQ(Prefs::Default().Folder(), _root / "other");
  EXPECT_FALSE(Prefs::Default().HasKey("GoNum"));
  Prefs::SetDefaultFolder(_root / "unused");
}

// ---- The command line

struct CommandCase {
  std::vector<std::string> args;
  int status;
  const char* out;
  bool errorText;
};

TEST_F(PrefsTest, Command) {
  Prefs prefs(Folder);
  ASSERT_TRUE(prefs.SetString("Kelvorin", "<?xml?>\n<DataGame />"));
  ASSERT_TRUE(prefs.SetString("Ends", "text\n"));
  ASSERT_TRUE(prefs.SetInt("GoNum", 2));
  // The rows share one store and depend on their order: the second delete of `Ends` fails because
  // the first succeeded, and the last list shows the effect of all changes. `get` ends its output
  // with a line break but adds none when the value already has one, as with `Ends`.
  const CommandCase cases[] = {
      {{"list"}, 0, "Ends\nGoNum\nKelvorin\n", false},
      {{"get", "Kelvorin"}, 0, "<?xml?>\n<DataGame />\n", false},
      {{"get", "Ends"}, 0, "text\n", false},
      {{"get", "GoNum"}, 0, "2\n", false},
      {{"get", "Nothing"}, 1, "", true},
      {{"get", "../x"}, 2, "", true},
      {{"set", "GoNum", "5"}, 0, "", false},
      {{"set", "New", "a value"}, 0, "", false},
      {{"delete", "Ends"}, 0, "", false},
      {{"delete", "Ends"}, 1, "", true},
      {{}, 2, "", true},
      {{"list", "extra"}, 2, "", true},
      {{"get"}, 2, "", true},
      {{"set", "k"}, 2, "", true},
      {{"remove", "k"}, 2, "", true},
      {{"list"}, 0, "GoNum\nKelvorin\nNew\n", false},
  };
  for (const CommandCase& c : cases) {
    std::ostringstream out, err;
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(RunPrefsCommand(prefs, c.args, out, err), c.status) << line;
    EXPECT_EQ(out.str(), c.out) << line;
    EXPECT_EQ(!err.str().empty(), c.errorText) << line;
  }
  // `set` keeps the type a key already has, so "5" is stored as a number here, while the new key
  // `New` becomes a string.
  EXPECT_EQ(prefs.TypeOf("GoNum"), ValueType::Int);  // an integer key stays an integer
  EXPECT_EQ(prefs.GetInt("GoNum"), 5);
  EXPECT_EQ(Prefs(Folder).GetString("New"), "a value");
}

}  // namespace
}  // namespace kelvorin::platform::prefs
