#include "content/game_setup.hpp"
#include "platform/app/program.hpp"

int main(int argc, char** argv) {
  kelvorin::content::RegisterGameFlags();
  return kelvorin::platform::app::RunProgram(argc, argv, kelvorin::content::InstallGame);
}
