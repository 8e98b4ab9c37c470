/*
 * Runs one preferences command and turns its outcome into an exit status. The overload taking a
 * folder opens a store first, with a lock only for commands that change something, then hands over
 * to the overload taking a store, which does the work. Both check the words first, because the
 * code after that indexes `args` without further bounds checks.
 */
#include "platform/prefs/prefs_command.hpp"

#include <charconv>

namespace kelvorin::platform::prefs {
namespace {

constexpr const char* kUsage =
    "usage: kelvorin [--save-dir DIR] prefs list | get KEY | set KEY VALUE | delete KEY\n";

bool CheckKey(const std::string& key, std::ostream& err) {
  if (Prefs::IsValidKey(key)) return true;
  err << "invalid key \"" << key
      << "\": keys are 1-64 characters of A-Z a-z 0-9 _ . - and do not start with '.'\n";
  return false;
}

// True when the words form a complete command. No words or an unknown command leave `expected` at
// 0, which is refused outright; "set volume" is refused too, having 2 words where 3 are needed.
bool IsUsage(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? std::string() : args[0];
  size_t expected = command == "list"                         ? 1
                    : command == "get" || command == "delete" ? 2
                    : command == "set"                        ? 3
                                                              : 0;
  return expected != 0 && args.size() == expected;
}

}  // namespace

int RunPrefsCommand(const std::filesystem::path& folder, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
  if (!IsUsage(args)) {
    err << kUsage;
    return 2;
  }
  // A change while the game runs would be overwritten by its next save: changes wait for it to end.
  const bool changes = args[0] == "set" || args[0] == "delete";
  // Lives until the command below has finished, so a shared lock still covers the write itself.
  Prefs prefs;
  std::string error;
  switch (prefs.Open(folder, changes ? FolderLock::Shared : FolderLock::None, error)) {
    case OpenResult::Opened:
      break;
    case OpenResult::InUse:
      err << "kelvorin: the save folder " << folder.string() << " " << error << "; prefs " << args[0]
          << " changes nothing while it runs (prefs get and list still read)\n";
      return 1;
    case OpenResult::Unusable:
      err << "kelvorin: the save folder " << folder.string() << " " << error << "\n";
      return 2;
  }
  return RunPrefsCommand(prefs, args, out, err);
}

int RunPrefsCommand(Prefs& prefs, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
  if (!IsUsage(args)) {
    err << kUsage;
    return 2;
  }
  const std::string& command = args[0];
  if (!prefs.IsOpen()) {
    err << "kelvorin: cannot open the save folder " << prefs.Folder().string() << "\n";
    return 2;
  }
  if (command == "list") {
    for (const std::string& key : prefs.Keys()) out << key << '\n';
    return 0;
  }
  const std::string& key = args[1];
  if (!CheckKey(key, err)) return 2;

  if (command == "get") {
    std::optional<std::string> value = prefs.GetText(key);
    if (!value) {
      err << "no value stored under \"" << key << "\"\n";
      return 1;
    }
    out << *value;
    // The empty test must come first, since back() on an empty string is undefined; an empty value
    // prints as a bare newline.
    if (value->empty() || value->back() != '\n') out << '\n';
    return 0;
  }
  if (command == "delete") {
    // DeleteKey returns false both for a missing key and for a failed removal, so asking first
    // lets each have its own message.
    if (!prefs.HasKey(key)) {
      err << "no value stored under \"" << key << "\"\n";
      return 1;
    }
    if (!prefs.DeleteKey(key)) {
      err << "could not delete \"" << key << "\"\n";
      return 1;
    }
    return 0;
  }

  const std::string& value = args[2];
  bool stored;
  int32_t number = 0;
  // The number counts only if parsing consumes the whole text. For a key holding an integer, "42"
  // stays an integer, while "42x" (parsing stops at the x), "+5" (no plus sign accepted) and
  // "3000000000" (beyond 32 bits) turn the key into a string.
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (prefs.TypeOf(key) == ValueType::Int && ec == std::errc() && end == value.data() + value.size() &&
      !value.empty()) {
    stored = prefs.SetInt(key, number);
  } else {
    stored = prefs.SetString(key, value);
  }
  if (!stored) {
    err << "could not store \"" << key << "\"\n";
    return 1;
  }
  return 0;
}

}  // namespace kelvorin::platform::prefs
