/*
 * Opens and closes the drawing target, either an offscreen surface or a window with a GPU renderer
 * or a software canvas, and runs the ordered draw passes into it each frame. UpdateViewport fits
 * the design screen into the target and binds the canvas; the drawing, clearing and capture steps
 * all rely on the scale and rectangles it leaves in Impl. RunPasses is shared by the frame itself,
 * the redraw check and window captures, which swap the target around it and restore it afterwards.
 * Texture functions go through two globals instead of the singleton. An open must succeed before
 * frames, and each open closes what was there first.
 */
#include "platform/render/renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/native_texture.hpp"
#include "platform/render/renderer_impl.hpp"
#include "platform/render/world_drawable.hpp"

namespace kelvorin::platform::render {

namespace Mathf = core::Mathf;

namespace {

// Plain globals, so textures destroyed during static destruction can still tell whether their renderer
// is alive.
uint32_t g_liveGeneration = 0;
// Set only when OpenWindow got a GPU renderer. It stays null for headless and software drawing, so
// CreateTexture returns nullptr there.
SDL_Renderer* g_renderer = nullptr;

// An OpenGL driver that rasterises on the CPU (Mesa's llvmpipe, softpipe, swrast) is slower than the
// software compositor: treat it as no GPU.
bool RasterisesInSoftware(const SDL_RendererInfo& info) {
  // The six-letter prefix takes in both "opengl" and "opengles2"; other drivers are not asked for
  // a GL string.
  if (!info.name || (std::strncmp(info.name, "opengl", 6) != 0)) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up at run time through SDL, and meaningful only once a renderer has made its GL context
  // current. OpenWindow therefore calls this after SDL_CreateRenderer.
  auto getString = (GetString)SDL_GL_GetProcAddress("glGetString");
  const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
  // A driver that gives no name gets the benefit of the doubt and counts as a GPU.
  if (!name) return false;
  std::string renderer = (const char*)name;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}

// Whether this machine has a graphics device a GPU renderer could use (a DRM node, or NVIDIA's own). Without
// one OpenGL can only rasterise on the processor, and trying it costs a tenth of a second of start-up for a
// renderer that is put aside anyway. A renderer asked for by SDL_RENDER_DRIVER is tried as before.
bool MayHaveGpu() {
  // A variable that is set but empty counts as not set, so the device nodes decide.
  if (const char* driver = SDL_getenv("SDL_RENDER_DRIVER"); driver && *driver) return true;
  for (const char* node : {"/dev/dri", "/dev/nvidiactl", "/dev/nvidia0"})
    if (access(node, F_OK) == 0) return true;
  return false;
}

// Partial redraws as KELVORIN_REDRAW asks ("partial", "check": partial and checked, or "full"), else as the
// mode's default.
bool PartialRedrawWanted(bool byDefault) {
  // An unknown value falls through to the default. With byDefault true, "full" gives false, while
  // "check" and an unset variable both give true.
  const char* wanted = std::getenv("KELVORIN_REDRAW");
  if (wanted && (std::strcmp(wanted, "partial") == 0 || std::strcmp(wanted, "check") == 0)) return true;
  if (wanted && std::strcmp(wanted, "full") == 0) return false;
  return byDefault;
}

bool RedrawCheckWanted() {
  const char* wanted = std::getenv("KELVORIN_REDRAW");
  return wanted && std::strcmp(wanted, "check") == 0;
}

}  // namespace

namespace native {

// Returns nullptr without a GPU renderer or for an empty image. Otherwise the caller owns the
// texture and must keep the renderer's generation beside it for DestroyTexture.
SDL_Texture* CreateTexture(const Image& image) {
  if (!g_renderer || image.Empty()) return nullptr;
  bool opaque = image.IsOpaque();
  SDL_Texture* t = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     image.Width(), image.Height());
  if (!t) {
    log::Once(log::Level::Error, "texture-create", std::string("Cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  UpdateTexture(t, image);
  // An image with no transparent pixel is copied without blending, which gives the same picture
  // for less work.
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

void UpdateTexture(SDL_Texture* t, const Image& image) {
  uint32_t format = 0;
  int w = 0, h = 0;
  // A texture of another size is left untouched, since the upload below covers the whole texture
  // with w * h pixels.
  if (SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0 || w != image.Width() || h != image.Height()) return;
  std::vector<uint32_t> converted((size_t)w * (size_t)h);
  // Image bytes lie in r, g, b, a order, which is RGBA32 on any byte order; the texture's own
  // format is queried so that the conversion always matches it.
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), w * 4, format, converted.data(),
                    w * 4);
  SDL_UpdateTexture(t, nullptr, converted.data(), w * 4);
}

void DestroyTexture(SDL_Texture* t, uint32_t generation) {
  // Destroying a renderer frees its textures too, so a texture that outlived its renderer must not
  // be destroyed again. One made in generation 3 is ignored once generation 4 is live, and after
  // Close the null renderer stops every call.
  if (t && g_renderer && generation == g_liveGeneration) SDL_DestroyTexture(t);
}

}  // namespace native

// Built on first use and destroyed at program exit, when the destructor closes whatever is still
// open.
Renderer& Renderer::Instance() {
  static Renderer renderer;
  return renderer;
}

// The world pass is registered here, so it exists before any other pass can be added, and later
// passes of the same order draw after it.
Renderer::Renderer() : _impl(std::make_unique<Impl>()) {
  _impl->passes.reserve(8);
  _impl->clips.reserve(16);
  _impl->vertices.reserve(64);
  _impl->cache.reserve(Impl::CacheMaxEntries);
  AddPass(WorldPass, [] { DrawWorld(); });
}

Renderer::~Renderer() {
  Close();
}

// Failure leaves the renderer closed, with mode None. No SDL renderer is made, so everything is
// drawn by the software canvas.
bool Renderer::OpenHeadless() {
  Close();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, DesignWidth, DesignHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    log::Error(std::string("Cannot make the offscreen surface: ") + SDL_GetError());
    return false;
  }
  _impl->surface = s;
  _mode = RenderMode::Headless;
  _software = true;
  _impl->software = true;
  // Whole redraws are the default here, unlike in a software window; only the environment variable
  // turns partial ones on.
  _impl->partialRedraw = PartialRedrawWanted(false);
  _impl->checkRedraw = RedrawCheckWanted();
  _vsync = false;
  _generation += 1;
  // Must follow the surface and mode assignments, because it binds the canvas to the surface
  // according to the mode.
  UpdateViewport();
  return true;
}

// Tries a GPU renderer first, then falls back to the software canvas in a new window. On failure
// the mode is None again and false is returned.
bool Renderer::OpenWindow(const WindowOptions& options) {
  Close();
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(std::string("No display for a window: ") + SDL_GetError());
    return false;
  }
  int w = options.Width, h = options.Height;
  if (w <= 0 || h <= 0) {
    // The design size, scaled down with its aspect kept when the desktop is smaller (leaving room for
    // the window's frame).
    SDL_Rect usable{0, 0, DesignWidth, DesignHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, DesignWidth, DesignHeight};
    // The tighter side decides. A desktop half as high as the design and wide enough gives 0.5,
    // which the 0.94 margin turns into 0.47 for both sides.
    float fit = std::min((float)usable.w / (float)DesignWidth, (float)usable.h / (float)DesignHeight);
    if (fit >= 1.f)
      fit = 1.f;
    else
      fit *= 0.94f;
    w = std::max(90, Mathf::RoundToInt((float)DesignWidth * fit));
    h = std::max(160, Mathf::RoundToInt((float)DesignHeight * fit));
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A lambda because the window may be made twice: the GPU attempt's window is thrown away before
  // the software fallback makes its own.
  auto makeWindow = [&] {
    return SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            flags);
  };
  SDL_Window* window = nullptr;
  SDL_Renderer* r = nullptr;
  if (!options.ForceSoftware && MayHaveGpu()) {
    window = makeWindow();
    if (window) {
      r = SDL_CreateRenderer(window, -1,
                             SDL_RENDERER_ACCELERATED | (options.Vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
      SDL_RendererInfo info{};
      // A renderer that SDL created but that works on the processor is rejected too, whether SDL
      // reports it as software or the GL name gives it away.
      if (r && SDL_GetRendererInfo(r, &info) == 0 &&
          ((info.flags & SDL_RENDERER_SOFTWARE) || RasterisesInSoftware(info))) {
        SDL_DestroyRenderer(r);
        r = nullptr;
      }
      if (!r) {
        SDL_DestroyWindow(window);
        window = nullptr;
      }
    }
  }
  if (!r) {
    // Without a GPU the compositor draws into the window's own surface. That surface must not be a
    // texture of some renderer, or every present costs several milliseconds more; the hint only counts
    // before the window exists.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = makeWindow();
    if (!window) {
      log::Error(std::string("Cannot open a window: ") + SDL_GetError());
      return false;
    }
  }
  SDL_SetWindowMinimumSize(window, 90, 160);
  _window = window;
  _renderer = r;
  _mode = RenderMode::Window;
  _software = r == nullptr;
  _impl->software = _software;
  // Partial redraws belong to the canvas alone; with a GPU both flags stay off whatever the
  // environment asks.
  _impl->partialRedraw = _software && PartialRedrawWanted(true);
  _impl->checkRedraw = _software && RedrawCheckWanted();
  _fullscreen = options.Fullscreen;
  std::string name = "software compositor";
  if (r) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    // Read back from the renderer, because a driver may not grant the vsync that was asked for.
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    name = info.name ? info.name : "?";
    g_renderer = r;
  }
  _generation += 1;
  g_liveGeneration = _generation;
  UpdateViewport();
  // UpdateViewport has just tried to bind the window's surface. Without a target nothing could be
  // drawn, so the half-open state is undone through Close.
  if (_software && !_impl->canvas.HasTarget()) {
    log::Error(std::string("Cannot draw into the window: ") + SDL_GetError());
    Close();
    return false;
  }
  log::Info("Renderer: " + name + (_vsync ? ", vsync" : ""));
  return true;
}

// Does nothing when already closed, so the open functions and the destructor can call it freely.
// The capture texture goes before its renderer, and the renderer before its window.
void Renderer::Close() {
  if (_mode == RenderMode::None) return;
  Impl& m = *_impl;
  m.ClearCache();
  if (m.captureTarget) SDL_DestroyTexture(m.captureTarget);
  m.captureTarget = nullptr;
  if (_renderer) SDL_DestroyRenderer(_renderer);  // destroys every texture made with it
  if (_window) SDL_DestroyWindow(_window);        // and its surface
  for (SDL_Surface** s : {&m.surface, &m.staging, &m.captureSurface, &m.checkSurface}) {
    if (*s) SDL_FreeSurface(*s);
    *s = nullptr;
  }
  // The window's surface belongs to SDL and went with the window, so only the pointer is dropped;
  // the surfaces freed in the loop are owned here.
  m.windowSurface = nullptr;
  m.canvas.SetTarget(nullptr, 0, 0, 0);
  _renderer = nullptr;
  _window = nullptr;
  g_renderer = nullptr;
  g_liveGeneration = 0;
  _mode = RenderMode::None;
  _software = false;
  m.software = false;
  m.partialRedraw = false;
  m.checkRedraw = false;
  _vsync = false;
  _fullscreen = false;
  // With mode None this restores the design-sized viewport, so coordinate conversions keep working
  // while closed.
  UpdateViewport();
}

// SDL gives the pitch in bytes and the canvas takes it in pixels: a pitch of 4096 becomes 1024.
// Null unbinds the canvas.
void Renderer::Impl::BindTarget(SDL_Surface* target) {
  if (!target) {
    canvas.SetTarget(nullptr, 0, 0, 0);
    return;
  }
  canvas.SetTarget((uint32_t*)target->pixels, target->pitch / 4, target->w, target->h);
}

// Recomputes everything that depends on the target's size. Call it after any change of mode,
// surface or window size, since the canvas may otherwise keep pointing at a surface SDL has
// replaced.
void Renderer::UpdateViewport() {
  Impl& m = *_impl;
  m.barsDirty = true;
  m.canvas.Invalidate();  // a surface made again may come back at the same address, cleared
  if (_mode != RenderMode::Window) {
    _windowSize = {(float)DesignWidth, (float)DesignHeight};
    _viewport = {0.f, 0.f, (float)DesignWidth, (float)DesignHeight};
    m.scale = 1.f;
    m.offsetX = m.offsetY = 0.f;
    m.viewportPx = {0, 0, DesignWidth, DesignHeight};
    m.outputWidth = DesignWidth;
    m.outputHeight = DesignHeight;
    m.BindTarget(m.surface);
    return;
  }
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  if (_software) {
    // The window's surface is remade on resizes; draw directly into it when it is 32-bit xRGB.
    m.windowSurface = SDL_GetWindowSurface(_window);
    SDL_Surface* ws = m.windowSurface;
    // The masks ask for red, green and blue at bits 16, 8 and 0, the layout the canvas writes. Any
    // other layout is drawn into the staging surface, and PresentSoftware lets SDL convert it.
    bool direct = ws && ws->format->BytesPerPixel == 4 && ws->format->Rmask == 0x00FF0000u &&
                  ws->format->Gmask == 0x0000FF00u && ws->format->Bmask == 0x000000FFu;
    if (ws && !direct && (!m.staging || m.staging->w != ws->w || m.staging->h != ws->h)) {
      if (m.staging) SDL_FreeSurface(m.staging);
      m.staging = SDL_CreateRGBSurfaceWithFormat(0, ws->w, ws->h, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    if (direct && m.staging) {
      SDL_FreeSurface(m.staging);
      m.staging = nullptr;
    }
    // If neither surface exists this unbinds the canvas, and RenderFrame tries again on the next
    // frame.
    m.BindTarget(direct ? ws : m.staging);
    ow = ws ? ws->w : ww;
    oh = ws ? ws->h : wh;
  } else if (SDL_GetRendererOutputSize(_renderer, &ow, &oh) != 0) {
    ow = ww;
    oh = wh;
  }
  // At least 1 each, so the divisions below and in WindowToDesign never divide by zero.
  ww = std::max(ww, 1);
  wh = std::max(wh, 1);
  ow = std::max(ow, 1);
  oh = std::max(oh, 1);
  _windowSize = {(float)ww, (float)wh};
  // The largest scale at which the whole design screen fits, the rest becoming bars. A window of
  // the design's height and twice its width gives min(2, 1) = 1, with a bar of half the design
  // width on each side.
  float fit = std::min((float)ww / (float)DesignWidth, (float)wh / (float)DesignHeight);
  float vw = (float)DesignWidth * fit, vh = (float)DesignHeight * fit;
  _viewport = {((float)ww - vw) * 0.5f, ((float)wh - vh) * 0.5f, vw, vh};
  // Output pixels per window unit: a window 800 units wide with 1600 pixels of output gives 2.
  // Input uses window units, drawing uses pixels.
  float dpi = (float)ow / (float)ww;
  SDL_Rect px{Mathf::RoundToInt(_viewport.x * dpi), Mathf::RoundToInt(_viewport.y * dpi),
              std::max(1, Mathf::RoundToInt(vw * dpi)), std::max(1, Mathf::RoundToInt(vh * dpi))};
  m.viewportPx = px;
  m.outputWidth = ow;
  m.outputHeight = oh;
  // Taken from the rounded rectangle, and from its smaller ratio, so that scaled drawing does not
  // spill over the rounded edges.
  m.scale = std::min((float)px.w / (float)DesignWidth, (float)px.h / (float)DesignHeight);
  m.offsetX = (float)px.x;
  m.offsetY = (float)px.y;
}

// Inverse of DesignToWindow. In a window of half the design size, (10, 20) becomes (20, 40).
// Points on the bars come out outside the design range and are not clamped.
core::Vec2 Renderer::WindowToDesign(core::Vec2 p) const {
  return {(p.x - _viewport.x) * (float)DesignWidth / _viewport.width,
          (p.y - _viewport.y) * (float)DesignHeight / _viewport.height};
}

core::Vec2 Renderer::DesignToWindow(core::Vec2 d) const {
  return {_viewport.x + d.x * _viewport.width / (float)DesignWidth,
          _viewport.y + d.y * _viewport.height / (float)DesignHeight};
}

// Returns false in every case, so window events stay available to other handlers.
bool Renderer::HandleEvent(const SDL_Event& e) {
  if (_mode != RenderMode::Window) return false;
  if (e.type == SDL_WINDOWEVENT) {
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
        e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
      UpdateViewport();
    return false;
  }
  return false;
}

void Renderer::SetWindowIcon(const Image& icon) {
  if (_mode != RenderMode::Window || icon.Empty()) return;
  // The surface borrows the image's pixels, hence the cast. SDL keeps its own copy of the icon, so
  // the surface can go at once.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(icon.Pixels().data()), icon.Width(),
                                         icon.Height(), 32, icon.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(_window, surface);
  SDL_FreeSurface(surface);
}

// Ignored in fullscreen. The viewport is not touched here; it follows when SDL reports the new
// size to HandleEvent.
void Renderer::SetWindowSize(int width, int height) {
  if (_mode != RenderMode::Window || _fullscreen || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(_window, width, height);
}

bool Renderer::WindowIsFullscreen() const {
  // Asks SDL instead of the remembered flag. The desktop fullscreen flag contains this bit, so the
  // test covers both kinds.
  return _mode == RenderMode::Window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Renderer::SetFullscreen(bool fullscreen) {
  if (_mode != RenderMode::Window || fullscreen == _fullscreen) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::AlertOnce("fullscreen", std::string("Fullscreen is not available: ") + SDL_GetError());
    return;
  }
  // Remembered only after SDL agreed, so a refused change can be asked for again.
  _fullscreen = fullscreen;
  UpdateViewport();
}

uint32_t Renderer::AddPass(int order, std::function<void()> draw) {
  assert(draw && "a draw pass needs a function");
  Impl& m = *_impl;
  Pass p{m.nextPassId++, order, std::move(draw)};
  // upper_bound puts a new pass behind those of equal order: adding 10 to orders 0, 10, 20 inserts
  // it before the 20. Passes of one order thus draw in the order they were added.
  auto at = std::upper_bound(m.passes.begin(), m.passes.end(), order,
                             [](int o, const Pass& q) { return o < q.order; });
  m.passes.insert(at, std::move(p));
  return m.nextPassId - 1;
}

void Renderer::RemovePass(uint32_t id) {
  for (Pass& p : _impl->passes)
    if (p.id == id) {
      // Only emptied here and erased after the frame, so a pass removed by another pass does not
      // shift the indices RunPasses is walking.
      p.draw = nullptr;
      _impl->passesRemoved = true;
    }
}

// The top of the stack is the clip in force. It goes to the canvas or to the SDL renderer,
// whichever draws.
void Renderer::Impl::ApplyClip(SDL_Renderer* r) {
  if (clips.empty()) return;
  const SDL_Rect& c = clips.back();
  if (software)
    canvas.SetClip({c.x, c.y, c.w, c.h});
  else if (r)
    SDL_RenderSetClipRect(r, &c);
}

void Renderer::Impl::ClearCache() {
  cache.clear();
  cacheBytes = 0;
  missesNowCount = missesPrevCount = 0;
  streaksNowCount = streaksPrevCount = 0;
}

namespace {

// Runs every pass into whatever target is set, starting each frame with a lazy clear.
template <class Clear>
void RunPasses(Renderer::Impl& m, SDL_Renderer* r, RenderStats& stats, Clear&& clear) {
  // The clear is only marked as pending here and done by FlushClear, at the latest after the last
  // pass, so a frame without any drawing is still cleared. The viewport is the base clip and keeps
  // passes off the bars.
  stats = RenderStats{};
  m.pendingClear = true;
  m.clips.clear();
  m.clips.push_back(m.viewportPx);
  m.ApplyClip(r);
  for (size_t i = 0; i < m.passes.size(); ++i)
    if (m.passes[i].draw) m.passes[i].draw();
  if (m.pendingClear) clear();
  m.clips.clear();
  if (r) SDL_RenderSetClipRect(r, nullptr);
  stats.CacheEntries = (int)m.cache.size();
}

}  // namespace

// The order matters: the target is brought up to date, the passes run between BeginFrame and
// EndFrame, and the check runs before presenting. Removed passes and the miss and streak counts
// are dealt with last.
void Renderer::RenderFrame() {
  if (_mode == RenderMode::None) return;
  Impl& m = *_impl;
  m.frame += 1;
  if (_software && _mode == RenderMode::Window) {
    // A resize remakes the window's surface; catch it even when the event was not passed on.
    SDL_Surface* ws = SDL_GetWindowSurface(_window);
    if (ws != m.windowSurface || !m.canvas.HasTarget() ||
        (ws && (ws->w != m.outputWidth || ws->h != m.outputHeight)))
      UpdateViewport();
  }
  m.canvas.BeginFrame(_software && m.partialRedraw);
  RunPasses(m, _renderer, _stats, [this] { FlushClear(); });
  const DirtyRegion& drawn = m.canvas.EndFrame();
  if (_software) {
    _stats.RedrawnPixels = drawn.Area();
    _stats.RedrawnRects = (int)drawn.Size();
    if (m.checkRedraw && m.partialRedraw) CheckRedraw();
  }
  if (_renderer)
    SDL_RenderPresent(_renderer);
  else if (_window && m.windowSurface)
    PresentSoftware(drawn);
  if (m.passesRemoved) {
    std::erase_if(m.passes, [](const Pass& p) { return !p.draw; });
    m.passesRemoved = false;
  }
  // This frame's misses and streaks become the previous frame's, and counting starts again from
  // zero. ReadPixels does not come through here, so a capture does not advance them.
  m.missesPrev = m.missesNow;
  m.missesPrevCount = m.missesNowCount;
  m.missesNowCount = 0;
  m.streaksPrev = m.streaksNow;
  m.streaksPrevCount = m.streaksNowCount;
  m.streaksNowCount = 0;
}

// Shows what the frame drew: nothing when it drew nothing (the window shows that frame already), else only
// the rectangles drawn.
void Renderer::PresentSoftware(const DirtyRegion& drawn) {
  Impl& m = *_impl;
  if (drawn.Empty()) return;
  if (drawn.Whole()) {
    // The canvas drew into staging in this case, so the pixels must reach the window's surface
    // before SDL shows it.
    if (m.staging) SDL_BlitSurface(m.staging, nullptr, m.windowSurface, nullptr);
    SDL_UpdateWindowSurface(_window);
    return;
  }
  int count = 0;
  for (const IntRect& r : drawn) {
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    if (m.staging) {
      SDL_Rect to = rect;  // the blit clips its destination rectangle in place
      SDL_BlitSurface(m.staging, &rect, m.windowSurface, &to);
    }
    m.presentRects[(size_t)count++] = rect;
  }
  SDL_UpdateWindowSurfaceRects(_window, m.presentRects.data(), count);
}

// Draws the frame again, whole, into a surface of its own and compares the two within the design screen:
// a difference is logged (once) and counted.
void Renderer::CheckRedraw() {
  Impl& m = *_impl;
  // The surface the frame was really drawn into: staging when the window needs conversion, else
  // the window's own, or the offscreen one.
  SDL_Surface* shown = m.staging ? m.staging : _mode == RenderMode::Window ? m.windowSurface : m.surface;
  if (!shown) return;
  if (m.checkSurface && (m.checkSurface->w != shown->w || m.checkSurface->h != shown->h)) {
    SDL_FreeSurface(m.checkSurface);
    m.checkSurface = nullptr;
  }
  if (!m.checkSurface)
    m.checkSurface = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!m.checkSurface) return;
  m.BindTarget(m.checkSurface);
  RenderStats stats;
  // Uses its own stats, so the figures of the real frame survive the second run.
  RunPasses(m, nullptr, stats, [this] { FlushClear(); });
  m.BindTarget(shown);
  const SDL_Rect& vp = m.viewportPx;
  // Only the viewport is compared, because the frame before may have cleared barsDirty and the
  // check surface then gets no bars.
  for (int y = std::max(vp.y, 0); y < std::min(vp.y + vp.h, shown->h); ++y) {
    const auto* a = (const uint32_t*)((const uint8_t*)shown->pixels + (size_t)y * (size_t)shown->pitch);
    const auto* b =
        (const uint32_t*)((const uint8_t*)m.checkSurface->pixels + (size_t)y * (size_t)m.checkSurface->pitch);
    for (int x = std::max(vp.x, 0); x < std::min(vp.x + vp.w, shown->w); ++x) {
      // The top byte is ignored: 0xFF102030 and 0x00102030 count as equal, as only colour is
      // shown. The first difference ends the check, so a frame adds at most one mismatch.
      if (((a[x] ^ b[x]) & 0x00FFFFFFu) == 0) continue;
      m.redrawMismatches += 1;
      log::Once(log::Level::Warning, "redraw-check",
                "Partial redraw differs from a whole one in frame " + std::to_string(m.frame) + " at (" +
                    std::to_string(x) + ", " + std::to_string(y) + ")");
      return;
    }
  }
}

int64_t Renderer::RedrawMismatches() const {
  return _impl->redrawMismatches;
}

// Has no effect with a GPU. Opening and closing set the flag anew, so call this after the open.
void Renderer::SetPartialRedraw(bool partial) {
  _impl->partialRedraw = partial && _software;
}

bool Renderer::PartialRedraw() const {
  return _impl->partialRedraw;
}

// Does its work once per run of the passes and returns at once on later calls.
void Renderer::FlushClear() {
  Impl& m = *_impl;
  if (!m.pendingClear) return;
  m.pendingClear = false;
  bool full = m.viewportPx.x == 0 && m.viewportPx.y == 0 && m.viewportPx.w == m.outputWidth &&
              m.viewportPx.h == m.outputHeight;
  // A software window keeps its bars between frames; a GPU's back buffer does not.
  bool bars = !full && (m.barsDirty || !_software || m.captureActive);
  // A capture draws into another target, so the window's bars must stay marked until a real frame
  // paints them.
  if (!m.captureActive) m.barsDirty = false;
  if (_software) {
    if (full || bars) m.canvas.Clear(full ? ClearColor : core::Color::Black());
    if (!full) {
      m.canvas.SetClip({m.viewportPx.x, m.viewportPx.y, m.viewportPx.w, m.viewportPx.h});
      // Alpha is forced to 1 so the design screen starts opaque whatever alpha ClearColor holds.
      m.canvas.FillRect({m.viewportPx.x, m.viewportPx.y, m.viewportPx.w, m.viewportPx.h},
                        ClearColor.WithAlpha(1.f));
    }
    // Clearing changed or dropped the clip, so the one on top of the stack is put back before
    // drawing goes on.
    m.ApplyClip(nullptr);
    return;
  }
  SDL_Renderer* r = _renderer;
  SDL_RenderSetClipRect(r, nullptr);
  // Clamped before scaling, so the byte cannot wrap: 0.2 gives 51 and 1.2 gives 255.
  SDL_Color c{(Uint8)Mathf::RoundToInt(Mathf::Clamp01(ClearColor.r) * 255.f),
              (Uint8)Mathf::RoundToInt(Mathf::Clamp01(ClearColor.g) * 255.f),
              (Uint8)Mathf::RoundToInt(Mathf::Clamp01(ClearColor.b) * 255.f), 255};
  if (full) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    SDL_RenderClear(r);
  } else {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(r, &m.viewportPx);
  }
  m.ApplyClip(r);
}

// Gives the frame at design size with opaque pixels. Headless copies the surface as it stands; a
// window runs all passes again, so they must be able to draw twice without harm.
bool Renderer::ReadPixels(Image& out) {
  if (_mode == RenderMode::None) return false;
  Impl& m = *_impl;
  if (out.Width() != DesignWidth || out.Height() != DesignHeight) out = Image(DesignWidth, DesignHeight);
  if (_mode == RenderMode::Headless) {
    SDL_ConvertPixels(DesignWidth, DesignHeight, m.surface->format->format, m.surface->pixels,
                      m.surface->pitch, SDL_PIXELFORMAT_RGBA32, out.Pixels().data(), DesignWidth * 4);
    for (Rgba8& p : out.Pixels()) p.a = 255;
    return true;
  }
  // A window shows the frame scaled (and a GPU's back buffer is undefined after presenting): draw the frame
  // again at the design size, into a target of its own.
  if (_software) {
    if (!m.captureSurface)
      m.captureSurface =
          SDL_CreateRGBSurfaceWithFormat(0, DesignWidth, DesignHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m.captureSurface) return false;
    m.BindTarget(m.captureSurface);
  } else {
    if (!m.captureTarget)
      m.captureTarget = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          DesignWidth, DesignHeight);
    if (!m.captureTarget || SDL_SetRenderTarget(_renderer, m.captureTarget) != 0) {
      log::Once(log::Level::Error, "capture", std::string("Cannot capture the frame: ") + SDL_GetError());
      return false;
    }
  }
  // The viewport is swapped for an unscaled one without bars while the passes run, then put back.
  // Nothing may return between the two, or the window would go on drawing with the capture's
  // geometry.
  float scale = m.scale, ox = m.offsetX, oy = m.offsetY;
  SDL_Rect vp = m.viewportPx;
  int outW = m.outputWidth, outH = m.outputHeight;
  m.scale = 1.f;
  m.offsetX = m.offsetY = 0.f;
  m.viewportPx = {0, 0, DesignWidth, DesignHeight};
  m.outputWidth = DesignWidth;
  m.outputHeight = DesignHeight;
  m.captureActive = true;
  RenderStats stats;
  RunPasses(m, _renderer, stats, [this] { FlushClear(); });
  if (_software) {
    SDL_ConvertPixels(DesignWidth, DesignHeight, SDL_PIXELFORMAT_ARGB8888, m.captureSurface->pixels,
                      m.captureSurface->pitch, SDL_PIXELFORMAT_RGBA32, out.Pixels().data(), DesignWidth * 4);
  } else {
    // Must come before the target is reset, as SDL reads from the current one.
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.Pixels().data(), DesignWidth * 4);
    SDL_SetRenderTarget(_renderer, nullptr);
  }
  m.captureActive = false;
  m.scale = scale;
  m.offsetX = ox;
  m.offsetY = oy;
  m.viewportPx = vp;
  m.outputWidth = outW;
  m.outputHeight = outH;
  if (_software) UpdateViewport();  // back to the window's surface
  for (Rgba8& p : out.Pixels()) p.a = 255;
  return true;
}

namespace {

// Collects what SDL_image writes, so the file itself is written (and its errors seen) here: SDL's own
// file writer does not report a write that fails when the file is closed, as on a full disk.
struct PngBuffer {
  std::string bytes;
};

// SDL expects the number of items written, not bytes; a smaller number would mean an error.
size_t SDLCALL BufferWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
  auto* buffer = static_cast<PngBuffer*>(context->hidden.unknown.data1);
  buffer->bytes.append(static_cast<const char*>(data), size * count);
  return count;
}
Sint64 SDLCALL BufferSize(SDL_RWops* context) {
  return (Sint64) static_cast<PngBuffer*>(context->hidden.unknown.data1)->bytes.size();
}
Sint64 SDLCALL BufferSeek(SDL_RWops* context, Sint64 offset, int whence) {
  // Only the end is known; the PNG writer asks for nothing else.
  return whence == RW_SEEK_CUR && offset == 0 ? BufferSize(context) : -1;
}
size_t SDLCALL BufferRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
// Frees only the stream. The buffer lives on SaveScreenshot's stack and is still needed after the
// close.
int SDLCALL BufferClose(SDL_RWops* context) {
  SDL_FreeRW(context);
  return 0;
}

// An existing file is emptied on opening. Returns false with the system's message in error if
// opening, writing or closing fails.
bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const char* at = bytes.data();
  size_t left = bytes.size();
  // One write may take only part: of 10000 bytes, 4096 taken leaves 5904 for the next round. An
  // interrupted call is repeated, and a write of zero bytes counts as failure so the loop cannot
  // spin forever.
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The message is taken before closing, because close may change errno.
      error = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      return false;
    }
    at += n;
    left -= (size_t)n;
  }
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

// The version for callers who only need success or failure: the reason goes to the log as an
// alert.
bool Renderer::SaveScreenshot(const std::string& path) {
  std::string error;
  if (SaveScreenshot(path, error)) return true;
  log::Alert("Screenshot " + path + " not written: " + error);
  return false;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string& error) {
  Image img;
  if (!ReadPixels(img)) {
    error = "nothing is rendered (--no-render)";
    return false;
  }
  // Shares the pixels of img, which must therefore outlive the surface.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.Pixels().data(), img.Width(), img.Height(), 32,
                                                      img.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  PngBuffer png;
  SDL_RWops* out = SDL_AllocRW();
  if (!out) {
    SDL_FreeSurface(s);
    error = SDL_GetError();
    return false;
  }
  out->type = SDL_RWOPS_UNKNOWN;
  out->size = BufferSize;
  out->seek = BufferSeek;
  out->read = BufferRead;
  out->write = BufferWrite;
  out->close = BufferClose;
  out->hidden.unknown.data1 = &png;
  // The 1 makes SDL_image close the stream, which frees it through BufferClose, so it must not be
  // used afterwards.
  int rc = IMG_SavePNG_RW(s, out, 1);
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = IMG_GetError();
    return false;
  }
  // The file is touched only now, so a failed encoding leaves an existing file as it was.
  return WriteFile(path, png.bytes, error);
}

}  // namespace kelvorin::platform::render
