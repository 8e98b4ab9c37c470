#include "platform/render/art_cache.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace kelvorin::platform::render::art_cache {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'K', 'V', 'A', 'C'};
// 2: the pixels' checksum runs over 64-bit words (1 ran byte by byte).
constexpr uint32_t kFormat = 2;

struct Header {
  char magic[4];
  uint32_t format;
  uint64_t build;
  uint32_t width;
  uint32_t height;
  uint64_t checksum;
};

uint64_t Fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The pixels' checksum: four interleaved lanes over 64-bit words, each step turned so that every bit of a
// word reaches the others. A picture of some megabytes is checked in a fraction of a millisecond (byte by
// byte, the checksum of the menu's backdrop alone took some 8 ms of every start).
uint64_t Checksum(const void* data, size_t size) {
  constexpr uint64_t kPrime = 1099511628211ull;
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t lanes[4] = {1469598103934665603ull, 0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                       0x165667B19E3779F9ull};
  size_t i = 0;
  for (; i + sizeof lanes <= size; i += sizeof lanes)
    for (size_t l = 0; l < 4; ++l) {
      uint64_t word = 0;
      std::memcpy(&word, p + i + l * sizeof word, sizeof word);
      lanes[l] = std::rotl((lanes[l] ^ word) * kPrime, 29);
    }
  uint64_t h = Fnv(p + i, size - i, lanes[0]);
  for (size_t l = 1; l < 4; ++l) h = std::rotl((h ^ lanes[l]) * kPrime, 29);
  return h ^ (uint64_t)size;
}

// The running program's build: its file's size and modification time. 0 when unknown (no cache).
uint64_t BuildStamp() {
  static const uint64_t stamp = [] {
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return (uint64_t)0;
    uint64_t parts[3] = {(uint64_t)st.st_size, (uint64_t)st.st_mtim.tv_sec, (uint64_t)st.st_mtim.tv_nsec};
    return Fnv(parts, sizeof parts) | 1u;
  }();
  return stamp;
}

const fs::path& Folder() {
  static const fs::path folder = []() -> fs::path {
    fs::path dir;
    if (const char* own = std::getenv("KELVORIN_ART_CACHE"); own && *own) {
      if (std::strcmp(own, "off") == 0) return {};
      dir = own;
    } else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
      dir = fs::path(xdg) / "kelvorin" / "art";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      dir = fs::path(home) / ".cache" / "kelvorin" / "art";
    } else {
      return {};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return ec ? fs::path() : dir;
  }();
  return folder;
}

fs::path FileFor(std::string_view path) {
  std::string name;
  for (char c : path) name += (std::isalnum((unsigned char)c) || c == '-' || c == '.') ? c : '_';
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", (unsigned long long)Fnv(path.data(), path.size()));
  return Folder() / (std::string(hash) + "-" + name.substr(0, 80) + ".art");
}

// The cache's own files only: a link planted in the folder is not followed, and a pipe or a device there is
// neither read nor waited on.
int OpenOwnFile(const fs::path& file, int flags) {
  int fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadAll(int fd, void* data, size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= (size_t)n;
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= (size_t)n;
  }
  return true;
}

bool Read(const fs::path& file, Image& out) {
  int fd = OpenOwnFile(file, O_RDONLY);
  if (fd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  Header h{};
  if (!ReadAll(fd, &h, sizeof h)) return false;
  if (std::memcmp(h.magic, kMagic, 4) != 0 || h.format != kFormat || h.build != BuildStamp()) return false;
  if (h.width == 0 || h.height == 0 || h.width > 16384 || h.height > 16384) return false;
  struct stat info {};
  const size_t bytes = (size_t)h.width * h.height * sizeof(Rgba8);
  if (::fstat(fd, &info) != 0 || (uintmax_t)info.st_size != sizeof h + bytes) return false;
  Image img((int)h.width, (int)h.height);
  std::span<Rgba8> px = img.Pixels();
  if (!ReadAll(fd, px.data(), bytes)) return false;
  if (Checksum(px.data(), bytes) != h.checksum) return false;
  out = std::move(img);
  return true;
}

void Write(const fs::path& file, const Image& img) {
  Header h{};
  std::memcpy(h.magic, kMagic, 4);
  h.format = kFormat;
  h.build = BuildStamp();
  h.width = (uint32_t)img.Width();
  h.height = (uint32_t)img.Height();
  std::span<const Rgba8> px = img.Pixels();
  h.checksum = Checksum(px.data(), px.size() * sizeof(Rgba8));
  // A name of its own, created exclusively: never an existing file, nor one a planted link points at.
  static uint32_t counter = 0;
  uint32_t salt = 0;
  if (::getrandom(&salt, sizeof salt, GRND_NONBLOCK) != (ssize_t)sizeof salt) salt = 0;
  fs::path temp = file;
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + std::to_string(salt);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;
  bool written = WriteAll(fd, &h, sizeof h) && WriteAll(fd, px.data(), px.size() * sizeof(Rgba8));
  if (::close(fd) != 0) written = false;
  std::error_code ec;
  if (written) fs::rename(temp, file, ec);
  if (!written || ec) fs::remove(temp, ec);
}

bool g_enabled = false;

}  // namespace

void Enable(bool enabled) {
  g_enabled = enabled;
}

Image Get(std::string_view path, const std::function<Image()>& draw) {
  if (!draw) return {};
  if (!g_enabled || BuildStamp() == 0 || Folder().empty()) return draw();
  fs::path file = FileFor(path);
  Image img;
  if (Read(file, img)) return img;
  img = draw();
  if (!img.Empty()) Write(file, img);
  return img;
}

}  // namespace kelvorin::platform::render::art_cache
