#pragma once

/// `kelvorin balance`: the autoplayer's runs over a range of levels on several seeds, summed up in tables
/// and plots.
namespace kelvorin::bot {

/// Registers the command with the program's command line. Call before it is parsed.
void RegisterBalanceCommand();

}  // namespace kelvorin::bot
