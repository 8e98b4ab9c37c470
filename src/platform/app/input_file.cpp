/*
 * Opens a named file without blocking, refuses anything but a regular file within the size limit,
 * and reads it whole; a separate helper splits text into lines. Check and Read share OpenChecked,
 * so both refuse a file in the same words, and Read then counts the bytes again as they arrive.
 * Failures come back as phrases meant to follow the file's name.
 */
#include "platform/app/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace kelvorin::platform::app {
namespace {

// Owns one file descriptor and closes it on every return path; a negative number means none is
// held. Copying is deleted because two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return _fd; }

 private:
  int _fd;
};

std::string ErrnoPhrase(int error) {
  return "cannot be read (" + std::error_code(error, std::generic_category()).message() + ")";
}

std::string SizePhrase(size_t maxBytes) {
  // Whole megabytes print as MB: 16777216 >> 20 is 16. Other limits print in bytes, so nothing is
  // rounded.
  if (maxBytes % (1024u * 1024u) == 0) return "is larger than " + std::to_string(maxBytes >> 20) + " MB";
  return "is larger than " + std::to_string(maxBytes) + " bytes";
}

std::string KindPhrase(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

// Opens `file` for reading without blocking (a pipe with no writer would block a plain open) and checks
// what it is. Returns the descriptor, or -1 with `error` set.
int OpenChecked(const std::filesystem::path& file, size_t maxBytes, std::string& error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // A folder opens read-only on Linux; other systems refuse it here.
    error = errno == EISDIR ? KindPhrase(S_IFDIR) : ErrnoPhrase(errno);
    return -1;
  }
  // Type and size come from the open descriptor, not the path, so they describe the very file Read
  // goes on to read even if the name is replaced meanwhile.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = ErrnoPhrase(errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = KindPhrase(info.st_mode);
  } else if ((uintmax_t)info.st_size > maxBytes) {
    error = SizePhrase(maxBytes);
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

std::string InputFile::Check(const std::filesystem::path& file, size_t maxBytes) {
  std::string error;
  Descriptor d(OpenChecked(file, maxBytes, error));
  return error;
}

std::optional<std::string> InputFile::Read(const std::filesystem::path& file, std::string& error,
                                           size_t maxBytes) {
  error.clear();
  Descriptor d(OpenChecked(file, maxBytes, error));
  if (d.Get() < 0) return std::nullopt;
  std::string text;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(d.Get(), buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the read before any byte arrived, so it is tried again.
      if (errno == EINTR) continue;
      error = ErrnoPhrase(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may have grown since it was checked.
    if (text.size() + (size_t)n > maxBytes) {
      error = SizePhrase(maxBytes);
      return std::nullopt;
    }
    text.append(buffer, (size_t)n);
  }
  return text;
}

std::vector<std::string_view> InputFile::Lines(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\n' && c != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the second half of "\r\n"; otherwise "a\r\nb" would give an empty line between a
    // and b.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace kelvorin::platform::app
