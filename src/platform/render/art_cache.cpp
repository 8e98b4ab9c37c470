#include "platform/render/art_cache.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace kelvorin::platform::render::art_cache {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'K', 'V', 'A', 'C'};
constexpr uint32_t kFormat = 1;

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

bool Read(const fs::path& file, Image& out) {
  std::ifstream in(file, std::ios::binary);
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  if (std::memcmp(h.magic, kMagic, 4) != 0 || h.format != kFormat || h.build != BuildStamp()) return false;
  if (h.width == 0 || h.height == 0 || h.width > 16384 || h.height > 16384) return false;
  Image img((int)h.width, (int)h.height);
  std::span<Rgba8> px = img.Pixels();
  if (!in.read(reinterpret_cast<char*>(px.data()), (std::streamsize)(px.size() * sizeof(Rgba8))))
    return false;
  if (in.peek() != std::ifstream::traits_type::eof()) return false;
  if (Fnv(px.data(), px.size() * sizeof(Rgba8)) != h.checksum) return false;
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
  h.checksum = Fnv(px.data(), px.size() * sizeof(Rgba8));
  fs::path temp = file;
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(px.data()), (std::streamsize)(px.size() * sizeof(Rgba8)));
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(temp, ec);
      return;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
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
