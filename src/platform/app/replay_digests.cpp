/*
 * Keeps a process-wide ordered list of named state writers and turns the text of each into a
 * 64-bit digest, so that two runs can be compared part by part.
 */
#include "platform/app/replay_digests.hpp"

#include <utility>

namespace kelvorin::platform::app {
namespace {

struct Part {
  std::string Name;
  ReplayDigests::Writer Write;
};

std::vector<Part>& Parts() {
  static std::vector<Part> parts;
  return parts;
}

}  // namespace

void ReplayDigests::Register(std::string name, Writer writer) {
  for (Part& p : Parts())
    if (p.Name == name) {
      // Replacing in place keeps the part's position, by which replay lines pair digests with
      // names.
      p.Write = std::move(writer);
      return;
    }
  Parts().push_back({std::move(name), std::move(writer)});
}

void ReplayDigests::Clear() {
  Parts().clear();
}

std::vector<std::string> ReplayDigests::Names() {
  std::vector<std::string> names;
  for (const Part& p : Parts()) names.push_back(p.Name);
  return names;
}

void ReplayDigests::Compute(std::vector<uint64_t>& out) {
  out.clear();
  std::string text;
  for (const Part& p : Parts()) {
    text.clear();
    // An unset writer still yields a digest, that of empty text, so the output stays aligned with
    // Names.
    if (p.Write) p.Write(text);
    out.push_back(Hash(text));
  }
}

uint64_t ReplayDigests::Hash(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace kelvorin::platform::app
