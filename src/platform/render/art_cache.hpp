#pragma once

#include <functional>
#include <string_view>

#include "platform/render/image.hpp"

/// A cache on disk of pictures drawn by code, so a start does not draw them again: one file per resource
/// path, each stamped with the build of the program that drew it (any other build draws afresh) and a
/// checksum of its pixels (a damaged file is drawn again and replaced). It is never required: without a
/// usable folder every picture is drawn as before. Files are replaced atomically, so runs may share it.
///
/// The folder is $KELVORIN_ART_CACHE ("off" turns the cache off), else $XDG_CACHE_HOME/kelvorin/art, else
/// ~/.cache/kelvorin/art.
namespace kelvorin::platform::render::art_cache {

/// Off until turned on (the program turns it on; tests that register pictures under reused paths do not).
void Enable(bool enabled);
/// The picture for `path`: read from the cache, or drawn by `draw` and stored. Off: drawn.
Image Get(std::string_view path, const std::function<Image()>& draw);

}  // namespace kelvorin::platform::render::art_cache
