/*
 * Builds the whole page as one string of man macros, in a fixed order: header, NAME, SYNOPSIS,
 * DESCRIPTION, OPTIONS, then the caller's sections. The synopsis and flags are read from Options
 * at the time of the call, while the prose comes from the caller's ManualPageText. Plain text is
 * escaped on its way in, so that the macros written here stay the page's own markup.
 */
#include "platform/app/manual_page.hpp"

#include "platform/app/options.hpp"
#include "platform/app/version.hpp"

namespace kelvorin::platform::app {
namespace {

// Text as roff reads it literally: backslashes and dashes escaped, no line starting with a control character.
std::string Roff(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  bool lineStart = true;
  for (char c : text) {
    // The zero-width \& keeps a leading dot or quote from being read as a macro: ".x" becomes
    // "\&.x".
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    lineStart = c == '\n';
  }
  return out;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return s;
}

// A tab splits the entry at its first occurrence; later tabs stay in the text. The first plain
// paragraph gets no .PP because the section heading already starts one.
void Paragraph(std::string& page, const std::string& paragraph, bool first) {
  size_t tab = paragraph.find('\t');
  if (tab != std::string::npos) {
    page += ".TP\n.B " + Roff(paragraph.substr(0, tab)) + "\n" + Roff(paragraph.substr(tab + 1)) + "\n";
    return;
  }
  if (!first) page += ".PP\n";
  page += Roff(paragraph) + "\n";
}

}  // namespace

std::string WriteManualPage(const ManualPageText& text) {
  std::string page;
  page += ".TH " + Upper(text.Name) + " " + std::to_string(text.Section) + " \"\" \"" + Roff(text.Name) +
          " " + Roff(std::string(ProgramVersion())) + "\" \"Games\"\n";
  page += ".SH NAME\n" + Roff(text.Name) + " \\- " + Roff(text.Summary) + "\n";
  page += ".SH SYNOPSIS\n";
  for (size_t i = 0; i < Options::SynopsisLines().size(); ++i) {
    if (i > 0) page += ".br\n";
    page += Roff(Options::SynopsisLines()[i]) + "\n";
  }
  page += ".SH DESCRIPTION\n";
  for (size_t i = 0; i < text.Description.size(); ++i) Paragraph(page, text.Description[i], i == 0);
  page += ".SH OPTIONS\n";
  bool gameHeader = false;
  for (const FlagDoc& flag : Options::Flags()) {
    // One heading is enough because Options::Flags lists the engine's flags before the game's.
    if (flag.Game && !gameHeader) {
      page += ".SS Game options\n";
      gameHeader = true;
    }
    page += ".TP\n\\fB" + Roff(flag.Name) + "\\fR";
    if (!flag.ValueName.empty()) page += " \\fI" + Roff(flag.ValueName) + "\\fR";
    page += "\n" + Roff(flag.Help) + "\n";
  }
  for (const auto& [title, paragraphs] : text.Sections) {
    page += ".SH " + Upper(Roff(title)) + "\n";
    for (size_t i = 0; i < paragraphs.size(); ++i) Paragraph(page, paragraphs[i], i == 0);
  }
  return page;
}

}  // namespace kelvorin::platform::app
