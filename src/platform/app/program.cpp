#include "platform/app/program.hpp"

#include <iostream>

#include "platform/prefs/prefs.hpp"
#include "platform/prefs/prefs_command.hpp"

namespace kelvorin::platform::app {

int RunProgram(int argc, char** argv, const std::function<void(Application&)>& installGame) {
  std::string error;
  std::optional<Options> options = Options::Parse(argc, argv, error);
  if (!options) {
    std::cerr << "kelvorin: " << error << std::endl;
    return 2;
  }
  switch (options->Mode) {
    case ProgramMode::Help:
      std::cout << Options::Usage();
      return 0;
    case ProgramMode::Prefs:
      prefs::Prefs::SetDefaultFolder(options->ResolveSaveDir());
      return prefs::RunPrefsCommand(prefs::Prefs::Default(), options->PrefsArgs, std::cout, std::cerr);
    case ProgramMode::Run:
      break;
  }
  Application application(std::move(*options));
  if (installGame) installGame(application);
  return application.Run();
}

}  // namespace kelvorin::platform::app
