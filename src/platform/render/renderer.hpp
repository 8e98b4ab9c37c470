#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/font.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Window;

namespace kelvorin::platform::render {

class DirtyRegion;

enum class RenderMode : uint8_t {
  /// Nothing is drawn (--no-render, or before a renderer is opened): draw calls do nothing, sizes and
  /// sprites still answer.
  None,
  /// The software compositor onto an offscreen surface of the design resolution.
  Headless,
  /// A desktop window.
  Window,
};

struct WindowOptions {
  std::string Title = "Kelvorin";
  /// Starting size in window coordinates; 0 fits the design resolution into the desktop's usable area.
  int Width = 0;
  int Height = 0;
  bool Fullscreen = false;
  bool Vsync = true;
  /// Use the software renderer even when a GPU renderer is available.
  bool ForceSoftware = false;
};

/// Which sides of an image are swapped.
enum class Flip : uint8_t { None = 0, X = 1, Y = 2, Both = 3 };

/// How an interface image is partly filled (progress bars, timers).
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

struct FillDesc {
  FillMethod Method = FillMethod::Horizontal;
  /// 0–1.
  float Amount = 1.f;
  /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
  /// Radial360: where the fill starts, 0 bottom, 1 right, 2 top, 3 left.
  int Origin = 0;
  /// Radial360 only.
  bool Clockwise = true;
};

/// Counters of the last rendered frame.
struct RenderStats {
  int DrawCalls = 0;
  int CacheHits = 0;
  int CacheMisses = 0;
  int CacheEntries = 0;
  /// Pixels the software compositor drew in the frame (all of them when drawn whole, none when nothing
  /// changed), and in how many rectangles.
  int64_t RedrawnPixels = 0;
  int RedrawnRects = 0;
};

/// The window (or offscreen surface) and everything drawn into it.
///
/// Coordinates. The game sees a screen of the design resolution, 720×1280 design pixels, in every mode:
/// the window shows it scaled to fit with the aspect kept (letterbox bars around it), headless runs draw
/// it 1:1. The draw API below takes design pixels with the origin at the top-left corner, y down, and
/// angles in degrees counter-clockwise as seen on screen (the same sense as a node's z rotation).
/// Window coordinates are SDL's window coordinates (what its mouse events report).
///
/// A frame: RenderFrame() clears to ClearColor, runs the passes in their order (the world first, then the
/// interface canvas, then overlays), and presents. Draw calls are only meaningful inside a pass.
class Renderer {
 public:
  static Renderer& Instance();

  static constexpr int DesignWidth = 720;
  static constexpr int DesignHeight = 1280;

  /// Pass orders: the world, the interface canvas, overlays such as ads, debug drawing.
  static constexpr int WorldPass = 0;
  static constexpr int CanvasPass = 100;
  static constexpr int OverlayPass = 200;
  static constexpr int DebugPass = 300;

  /// Opens a window (initialising SDL video) drawn by SDL's GPU renderer. Without one, the software
  /// compositor draws into the window's surface, with framebuffer acceleration off (set before the window
  /// is made). Returns false (and logs) when no window can be made, leaving the mode None.
  bool OpenWindow(const WindowOptions& options);
  /// Opens the offscreen software compositor at the design resolution. Needs no display.
  bool OpenHeadless();
  /// Destroys the window or surface; textures are made again on the next open. Mode becomes None.
  void Close();
  RenderMode Mode() const { return _mode; }
  bool IsOpen() const { return _mode != RenderMode::None; }
  /// The software compositor draws (headless, or a window without a GPU): scaled sprites are drawn from
  /// copies filtered to their drawn size; turned and mirrored ones are resampled straight into the frame.
  bool IsSoftware() const { return _software; }
  bool VsyncEnabled() const { return _vsync; }
  /// Grows on every open, so textures know when to make their renderer copies again.
  uint32_t Generation() const { return _generation; }
  /// SDL's renderer of a GPU window; nullptr when the software compositor draws.
  SDL_Renderer* NativeRenderer() const { return _renderer; }
  SDL_Window* NativeWindow() const { return _window; }

  // Screen and window.
  /// The game's screen in pixels: always the design resolution, 720×1280.
  int ScreenWidth() const { return DesignWidth; }
  int ScreenHeight() const { return DesignHeight; }
  /// The window's size in window coordinates (the design size when headless or not rendering).
  core::Vec2 WindowSize() const { return _windowSize; }
  /// Where the design screen sits in the window, in window coordinates (letterboxed, centred).
  core::Rect Viewport() const { return _viewport; }
  /// Window coordinates to design pixels (origin top-left); points in the bars map outside 0–720/0–1280.
  core::Vec2 WindowToDesign(core::Vec2 window) const;
  core::Vec2 DesignToWindow(core::Vec2 design) const;
  /// Handles window resizes. Returns true when it used the event.
  bool HandleEvent(const SDL_Event& event);
  void SetFullscreen(bool fullscreen);
  /// Fullscreen as last asked for.
  bool IsFullscreen() const { return _fullscreen; }
  /// Fullscreen as the window system reports it now (false when headless).
  bool WindowIsFullscreen() const;
  /// The window's icon (the window system may scale it). Does nothing headless.
  void SetWindowIcon(const Image& icon);
  /// Asks the window system for a window of this size (window coordinates); the letterbox follows when the
  /// window reports its new size. Does nothing headless or in fullscreen.
  void SetWindowSize(int width, int height);

  // Frames.
  /// Colour of the design screen before the passes draw (the world's camera sets it each frame).
  core::Color ClearColor = core::Color::Black();
  /// Renders one frame and presents it. Does nothing when not open.
  void RenderFrame();
  /// Whether the software compositor draws only the part of a frame that differs from the last one, and
  /// shows only that part in the window: the same pixels as a whole redraw. On by default in a window, off
  /// headless; KELVORIN_REDRAW=partial or full sets it when a renderer opens.
  void SetPartialRedraw(bool partial);
  bool PartialRedraw() const;
  /// Frames whose partial redraw differed from a whole one, counted while KELVORIN_REDRAW=check has each
  /// partial frame drawn again whole and compared (a check for the compositor's developers; slow).
  int64_t RedrawMismatches() const;
  /// Adds a draw pass; passes run by order, equal orders in the order they were added. Returns its id.
  uint32_t AddPass(int order, std::function<void()> draw);
  void RemovePass(uint32_t id);
  /// Copies the last rendered frame at the design resolution into `out`. False when not rendering.
  bool ReadPixels(Image& out);
  /// Writes the last rendered frame as a PNG of the design resolution. False (and a log line naming the file)
  /// on failure, a full disk or a failed close included.
  bool SaveScreenshot(const std::string& path);
  /// As above, but a failure is described in `error` (one phrase) instead of a log line.
  bool SaveScreenshot(const std::string& path, std::string& error);
  const RenderStats& Stats() const { return _stats; }

  // Drawing, in design pixels (see the class comment). Colours multiply the sprite's pixels.
  /// Draws `sprite` stretched over `dest` (before rotation), rotated by `angle` about the point `pivot`
  /// of `dest` (normalised, origin top-left of dest). A null sprite draws nothing.
  void DrawSprite(const Sprite* sprite, core::Rect dest, float angle = 0.f, core::Vec2 pivot = {0.5f, 0.5f},
                  core::Color color = core::Color::White(), Flip flip = Flip::None);
  /// Draws the part of `sprite` that `fill` leaves visible, unrotated.
  void DrawSpriteFilled(const Sprite* sprite, core::Rect dest, const FillDesc& fill,
                        core::Color color = core::Color::White());
  /// Draws `sprite` nine-sliced: corners keep their size (times `borderScale`), edges and centre stretch.
  void DrawSpriteSliced(const Sprite* sprite, core::Rect dest, core::Color color = core::Color::White(),
                        float borderScale = 1.f);
  void DrawRect(core::Rect dest, core::Color color);
  /// A segment `width` design pixels wide with square ends.
  void DrawLine(core::Vec2 a, core::Vec2 b, float width, core::Color color);
  /// Lays out `utf8` in `box`: horizontally by the style's Align (left edge, centre, right edge), vertically
  /// by VAlign (top, middle, bottom). A box of zero size aligns around its corner point. `scale`
  /// multiplies the style's sizes (world text scaled by its node).
  void DrawText(std::string_view utf8, core::Rect box, const TextStyle& style, float scale = 1.f);
  /// Restricts drawing to `rect` intersected with the current clip, until the matching PopClipRect.
  void PushClipRect(core::Rect rect);
  void PopClipRect();

  /// Internal state, defined in renderer_impl.hpp.
  struct Impl;

 private:
  Renderer();
  ~Renderer();
  void UpdateViewport();
  void PresentSoftware(const DirtyRegion& drawn);
  void CheckRedraw();
  /// Clears the frame if nothing covered it yet; every draw call runs it first.
  void FlushClear();
  /// `dest` in output pixels.
  void DrawPart(Texture& texture, PixelRect src, float x, float y, float w, float h, float angle,
                core::Vec2 pivot, core::Color color, Flip flip);

  RenderMode _mode = RenderMode::None;
  bool _software = false;
  bool _vsync = false;
  bool _fullscreen = false;
  uint32_t _generation = 0;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  core::Vec2 _windowSize{(float)DesignWidth, (float)DesignHeight};
  core::Rect _viewport{0.f, 0.f, (float)DesignWidth, (float)DesignHeight};
  RenderStats _stats;
  std::unique_ptr<Impl> _impl;
};

}  // namespace kelvorin::platform::render
