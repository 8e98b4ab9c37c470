#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/prefs/prefs.hpp"

namespace kelvorin::platform::prefs {

/// Runs one store command, `args` being the words after "prefs":
///   list             every key, one a line, sorted
///   get KEY          the value exactly as stored, then a newline unless it already ends with one
///   set KEY VALUE    stores VALUE; a key that holds an integer keeps that type when VALUE is one
///   delete KEY       removes the key
/// Returns the exit status: 0 done, 1 missing key or failed write (message on `err`), 2 bad usage or a
/// store that is not open.
int RunPrefsCommand(Prefs& prefs, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// Runs the command on the store in `folder`. `set` and `delete` share the folder (FolderLock::Shared) and
/// are refused with exit status 1 while a game owns it; `list` and `get` only read it. A folder that cannot
/// be used is one line on `err` and exit status 2.
int RunPrefsCommand(const std::filesystem::path& folder, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);

}  // namespace kelvorin::platform::prefs
