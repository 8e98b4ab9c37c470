#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_text.hpp"

/// Running the built game binary from a test: its exit code, standard output and standard error.
namespace kelvorin::testing {

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

/// `s` as one shell word.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

/// Seconds one run of the game may take before RunGame stops it (far beyond any run of the tests, even
/// under the sanitizers).
constexpr int RunSeconds = 90;

/// Runs the binary with `args` (already quoted where needed) through the shell on the dummy audio driver,
/// after `env` (extra assignments or an `env` command); standard error goes through `errFile`. A run
/// still going after RunSeconds is killed (not stopped with SIGTERM, which the game answers as a normal
/// end) and fails the test.
inline Result RunGame(const std::string& args, const std::filesystem::path& errFile,
                      const std::string& env = "") {
  std::string command = "SDL_AUDIODRIVER=dummy " + env + " timeout -s KILL " + std::to_string(RunSeconds) +
                        " " + Quote(KELVORIN_BINARY) + " " + args + " 2>" + Quote(errFile.string());
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadFile(errFile);
  // timeout's status for a command it killed with SIGKILL.
  if (r.code == 128 + SIGKILL)
    ADD_FAILURE() << "the game did not end within " << RunSeconds << " s: " << args;
  return r;
}

/// A test with its own empty temporary folder, named after the test, removed afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  explicit TempFolderTest(std::string prefix) : _prefix(std::move(prefix)) {}
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          (_prefix + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;

 private:
  std::string _prefix;
};

}  // namespace kelvorin::testing
