/*
 * Registers the flags and the balance command before RunProgram gets the arguments, then passes it
 * a callback that installs the game with its services first and the bot after it.
 */
#include "bot/balance_command.hpp"
#include "bot/bot_setup.hpp"
#include "content/game_setup.hpp"
#include "platform/app/program.hpp"
#include "standins/standin_setup.hpp"

int main(int argc, char** argv) {
  kelvorin::standins::RegisterServiceFlags();
  kelvorin::bot::RegisterBotFlags();
  kelvorin::bot::RegisterBalanceCommand();
  return kelvorin::platform::app::RunProgram(
      argc, argv, [](kelvorin::platform::app::Application& application) {
        kelvorin::content::InstallGame(application, kelvorin::standins::InstallServices);
        kelvorin::bot::InstallBot(application);
      });
}
