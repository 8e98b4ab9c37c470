#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kelvorin::testing {

/// The whole content of a file, byte for byte (empty when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace kelvorin::testing
