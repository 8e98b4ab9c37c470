#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kelvorin::platform::app {

/// What a manual page says besides the command line, which comes from the same flag table as --help
/// (Options::SynopsisLines and Options::Flags), so the two never differ.
struct ManualPageText {
  std::string Name = "kelvorin";
  int Section = 6;
  /// The NAME line after the dash.
  std::string Summary;
  /// Paragraphs of DESCRIPTION.
  std::vector<std::string> Description;
  /// Sections after OPTIONS: a title ("FILES") and its paragraphs. A paragraph of the form "TERM\tTEXT" is
  /// an indented entry with TERM in bold.
  std::vector<std::pair<std::string, std::vector<std::string>>> Sections;
};

/// The manual page in roff (man macros), with the program's version in its header. Flags registered by the
/// game must be registered before.
std::string WriteManualPage(const ManualPageText& text);

}  // namespace kelvorin::platform::app
