// Makes the files the game installs besides its binary, from the game's own code: the manual page (from the
// same flag table as --help) and the icon (drawn by the game's art code).
//
//   kelvorin_assets manual FILE        the manual page, kelvorin.6
//   kelvorin_assets icon SIZE FILE     the icon as a SIZE×SIZE PNG
//   kelvorin_assets svg FILE           the icon as SVG

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bot/bot_setup.hpp"
#include "content/icon_art.hpp"
#include "content/manual_text.hpp"
#include "platform/app/manual_page.hpp"
#include "standins/standin_setup.hpp"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kelvorin_assets manual FILE | icon SIZE FILE | svg FILE\n");
  return 2;
}

bool WriteText(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "kelvorin_assets: cannot write %s\n", file.c_str());
  return (bool)out;
}

bool WritePng(const std::string& file, int size) {
  kelvorin::platform::render::Image icon = kelvorin::content::DrawIcon(size);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.Pixels().data(), size, size, 32, size * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  bool ok = surface && IMG_SavePNG(surface, file.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "kelvorin_assets: cannot write %s: %s\n", file.c_str(), SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string what = argv[1];
  if (what == "manual" && argc == 3) {
    // The game's flags, registered as the game's main registers them.
    kelvorin::standins::RegisterServiceFlags();
    kelvorin::bot::RegisterBotFlags();
    return WriteText(argv[2], kelvorin::platform::app::WriteManualPage(kelvorin::content::GameManualText()))
               ? 0
               : 1;
  }
  if (what == "svg" && argc == 3) return WriteText(argv[2], kelvorin::content::IconSvg()) ? 0 : 1;
  if (what == "icon" && argc == 4) {
    int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) return Usage();
    return WritePng(argv[3], size) ? 0 : 1;
  }
  return Usage();
}
