/*
 * Supplies the prose of the manual page as plain data: name, section, summary, description and
 * titled sections. Nothing here is computed or read from the code it describes, so defaults, keys,
 * file names and exit codes quoted in the text must be edited by hand when the behaviour changes.
 */
#include "content/manual_text.hpp"

namespace kelvorin::content {

// Fills a fresh object on each call and returns it by value, so the caller may change its copy
// freely.
platform::app::ManualPageText GameManualText() {
  platform::app::ManualPageText text;
  text.Name = "kelvorin";
  // Section 6 is where Unix manuals keep games.
  text.Section = 6;
  text.Summary = "a portrait arcade game of numbered balls and a cannon";
  // Each list element is one paragraph, and neighbouring literals without a comma between them are
  // joined into one. A comma therefore starts a new paragraph, and a piece that continues on the
  // next line needs its own space at the join, or two words run together. The sections further
  // down follow the same rule: each has a title and a list of entries, and in an entry with a
  // term, such as a key, a flag or a file, a tab parts the term from its explanation. Entries
  // without a tab are plain prose.
  text.Description = {
      "Kelvorin is a portrait arcade game. A cannon slides along the bottom of the field and, while you hold "
      "it, fires volleys of bullets straight up. Numbered balls roll in from the side walls, fall and bounce "
      "across the field; every hit takes one bullet's damage off a ball's number, and a ball whose number "
      "reaches zero splits into two smaller ones. Clear the wave to clear the level; a ball touching the "
      "cannon ends the run. Every fifth level is a boss fight, and an endless survival mode scores the "
      "damage "
      "dealt. Coins buy faster and stronger fire and other cannons.",
      "Without flags the game opens its window. A normal run prints nothing; what matters to the player (a "
      "save that could not be written, no display, no fonts) is said on standard error.",
  };
  // Long lines of the manual are literals joined across lines.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  text.Sections = {
      {"Controls",
       {
           "Mouse or touch\tHold to fire, slide to steer. On the menu, a swipe on the play area starts a "
           "run.",
           "Left, Right, A, D\tSlide the cannon.",
           "Space\tHold to fire; in a dialog, its main button.",
           "Escape, P\tPause a run and resume it. In a dialog, Escape is its way back.",
           "Return\tA dialog's main button.",
           "F11, Alt+Enter\tFullscreen on and off.",
           "Game controller\tThe left stick or the d-pad steers, the south button (A) or a trigger fires, "
           "Start "
           "pauses; in a dialog the south button is its main button and the east button (B) or Back its way "
           "back. Controllers may be plugged in and out at any time.",
       }},
      {"Balance report",
       {
           "kelvorin balance lets the autoplayer climb the levels from a new record on several seeds, each "
           "path in headless runs of the game, and writes every run, a summary by level and plots of the win "
           "rate, the tries to clear, the coins against the upgrade prices and the hit points against the "
           "damage per second (drawn by gnuplot).",
           "--levels	A-B: the levels reported (default 1-40); every path climbs from level 1.",
           "--seeds	N: the paths, one per seed from 1 to N (default 8).",
           "--out	DIR: the folder of runs.csv, summary.csv, summary.md and the plots (default "
           "balance).",
           "--max-tries	N: the tries after which a path gives a level up and goes on past it (default 200).",
           "--jobs	N: the games played at once (default one per processor).",
       }},
      {"Files",
       {
           "~/.local/share/Kelvorin/kelvorin/\tThe save folder (under $XDG_DATA_HOME when set), or the one "
           "--save-dir names: one file per saved value, every write an atomic replace.",
           "kelvorin.log\tIn the save folder: every log line of the last runs. Past 1 MiB it is moved aside "
           "to kelvorin.log.1.",
       }},
      {"Environment",
       {
           "SDL_AUDIODRIVER\tThe audio driver; headless runs use the dummy driver unless it is set.",
           "SDL_VIDEODRIVER\tThe video driver of the window.",
       }},
      {"Exit status",
       {
           "0\tThe run ended normally.",
           "1\tA scenario's expectation failed, an output asked for could not be written (a screenshot, the "
           "events file, the recording, the autoplayer's pictures), another game plays on the save folder, "
           "or "
           "there is no display.",
           "2\tA bad command line or scenario, or a save folder that cannot be used.",
       }},
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  return text;
}

}  // namespace kelvorin::content
