/*
 * Searches the scene's node tree by name path, and reads, changes or dumps what it finds. A search
 * splits the path into names, walks down from the scene's roots and tests a candidate's own name
 * before its ancestors. FindOneNode builds on that and turns zero or several matches into an error
 * text. The state providers at the end put these functions behind the "ui." and "active."
 * prefixes. The pointers handed out belong to the scene, so they are for use at once, not for
 * keeping.
 */
#include "platform/app/node_query.hpp"

#include "platform/app/state_providers.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_text.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::platform::app {
namespace {

// Splits "A/B/C" into its names.
void SplitPath(std::string_view path, std::vector<std::string_view>& names) {
  names.clear();
  size_t start = 0;
  // The bound is inclusive so that the piece after the last slash is added even when it is empty:
  // "A/" gives "A" and "", and "" gives one empty name. The list therefore has at least one entry,
  // which Collect needs for names.back().
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    names.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

// Whether the ancestors of `node` contain the names before the last, innermost nearest to it. Taking the
// nearest ancestor that fits at each step finds a chain whenever one exists.
bool AncestorsMatch(const core::Node& node, const std::vector<std::string_view>& names) {
  const core::Node* at = node.Parent();
  // The decrement in the test skips the last name, which Collect has compared already. For "A/B/C"
  // the index starts at 2 and the body sees 1 (B), then 0 (A).
  for (size_t i = names.size() - 1; i-- > 0;) {
    while (at && at->Name != names[i]) at = at->Parent();
    if (!at) return false;
    // Moving up before the next name keeps one ancestor from serving twice: "A/A/B" needs two
    // nodes named A above B.
    at = at->Parent();
  }
  return true;
}

bool UnderCanvas(const core::Node& node) {
  return node.GetComponentInParent<ui::Canvas>() != nullptr;
}

void Collect(core::Node* node, const std::vector<std::string_view>& names, NodeScope scope,
             std::vector<core::Node*>& out) {
  // Stopping here drops the whole subtree, since nothing below an inactive node can be active in
  // the hierarchy.
  if (scope == NodeScope::ActiveInterface && !node->ActiveInHierarchy()) return;
  if (!node->IsDestroying() && node->Name == names.back() && AncestorsMatch(*node, names) &&
      (scope == NodeScope::All || UnderCanvas(*node)))
    out.push_back(node);
  for (size_t i = 0; i < node->ChildCount(); ++i) Collect(node->Child(i), names, scope, out);
}

// Makes a two-element array [x, y], the form that screen, position and scale share in the dump.
Json Pair(float x, float y) {
  Json a = Json::MakeArray();
  a.Push(x);
  a.Push(y);
  return a;
}

// The colour a node draws with, if it draws: a sprite's, a world text's, a line's or an interface
// graphic's own colour (before groups' alpha and a button's tint).
std::optional<core::Color> DrawnColor(const core::Node& node) {
  // The first component found decides, so a node with both a sprite and a line reports the
  // sprite's colour.
  if (const auto* sprite = node.GetComponent<render::SpriteRenderer>()) return sprite->Color;
  if (const auto* text = node.GetComponent<render::WorldText>()) return text->Color;
  if (const auto* line = node.GetComponent<render::LineRenderer>()) return line->Color;
  if (const auto* graphic = node.GetComponent<ui::Graphic>()) return graphic->Color;
  return std::nullopt;
}

// Adds the node's entry before those of its children, handing its own path down as their prefix. A
// node being destroyed is left out together with everything below it.
void DumpNode(core::Node* node, const std::string& parentPath, Json& out) {
  if (node->IsDestroying()) return;
  std::string path = parentPath.empty() ? node->Name : parentPath + "/" + node->Name;
  Json entry = Json::MakeObject();
  entry.Set("path", path);
  entry.Set("active", node->ActiveSelf());
  if (std::optional<std::string> text = NodeText(*node)) entry.Set("text", std::move(*text));
  std::optional<core::Vec2> screen;
  // Without a screen centre, be it for an inactive node, one outside a canvas or one ScreenCenter
  // gives nothing for, the entry carries a world position instead. An entry has one of the two
  // keys, not both.
  if (node->ActiveInHierarchy() && UnderCanvas(*node)) screen = ui::ScreenCenter(*node);
  if (screen) {
    entry.Set("screen", Pair(screen->x, screen->y));
  } else {
    core::Vec3 p = node->Position();
    entry.Set("position", Pair(p.x, p.y));
  }
  if (std::optional<core::Color> color = DrawnColor(*node)) {
    Json rgba = Json::MakeArray();
    for (float c : {color->r, color->g, color->b, color->a}) rgba.Push(c);
    entry.Set("color", std::move(rgba));
    core::Vec3 scale = node->LossyScale();
    entry.Set("scale", Pair(scale.x, scale.y));
  }
  out.Push(std::move(entry));
  // The inactive node itself is already listed by now; only its children are left out.
  if (!node->ActiveInHierarchy()) return;
  for (size_t i = 0; i < node->ChildCount(); ++i) DumpNode(node->Child(i), path, out);
}

}  // namespace

void FindNodes(std::string_view path, NodeScope scope, std::vector<core::Node*>& out) {
  std::vector<std::string_view> names;
  SplitPath(path, names);
  core::Scene& scene = core::Scene::Instance();
  for (size_t i = 0; i < scene.RootCount(); ++i) Collect(scene.Root(i), names, scope, out);
}

// Writes the error only when it returns null, so on success the caller's string keeps what it
// held.
core::Node* FindOneNode(std::string_view path, NodeScope scope, std::string& error) {
  std::vector<core::Node*> found;
  FindNodes(path, scope, found);
  const char* what = scope == NodeScope::ActiveInterface ? "active interface node" : "node";
  if (found.size() == 1) return found.front();
  if (found.empty()) {
    error = std::string("no ") + what + " named \"" + std::string(path) + "\"";
  } else {
    // At least two matches exist in this branch, so reading found[0] and found[1] is in range. Two
    // paths are named and further ones shortened to "...".
    error = std::to_string(found.size()) + " " + what + "s are named \"" + std::string(path) + "\" (" +
            found[0]->Path() + ", " + found[1]->Path() + (found.size() > 2 ? ", ..." : "") +
            "); name one inside its parent, as A/B";
  }
  return nullptr;
}

std::optional<std::string> NodeText(const core::Node& node) {
  if (const ui::Text* text = node.GetComponent<ui::Text>()) return text->GetText();
  if (const render::WorldText* text = node.GetComponent<render::WorldText>()) return text->Text;
  return std::nullopt;
}

// Looks for the components in the same order as NodeText, so on a node with both kinds the text
// changed here is the one read back.
bool SetNodeText(core::Node& node, std::string_view value) {
  if (ui::Text* text = node.GetComponent<ui::Text>()) {
    text->SetText(value);
    return true;
  }
  if (render::WorldText* text = node.GetComponent<render::WorldText>()) {
    text->Text.assign(value);
    return true;
  }
  return false;
}

Json DumpNodes() {
  Json out = Json::MakeArray();
  core::Scene& scene = core::Scene::Instance();
  for (size_t i = 0; i < scene.RootCount(); ++i) DumpNode(scene.Root(i), "", out);
  return out;
}

// Each prefix gets a reader and a writer. A reader reports failure through its error argument and
// an empty result; a writer returns the problem as text, with "" for success.
void RegisterNodeStateProviders() {
  StateProviders::RegisterPrefix(
      "ui.",
      [](std::string_view name, std::string& error) -> std::optional<Json> {
        core::Node* node = FindOneNode(name, NodeScope::ActiveInterface, error);
        if (!node) return std::nullopt;
        std::optional<std::string> text = NodeText(*node);
        if (!text) {
          error = "the node " + node->Path() + " shows no text";
          return std::nullopt;
        }
        return Json(std::move(*text));
      },
      [](std::string_view name, const Json& value) -> std::string {
        if (!value.IsString()) return "a text must be a string";
        std::string error;
        core::Node* node = FindOneNode(name, NodeScope::ActiveInterface, error);
        if (!node) return error;
        if (!SetNodeText(*node, value.AsString())) return "the node shows no text";
        return "";
      });
  StateProviders::RegisterPrefix(
      "active.",
      [](std::string_view name, std::string& error) -> std::optional<Json> {
        std::vector<core::Node*> found;
        FindNodes(name, NodeScope::All, found);
        if (found.empty()) {
          error = "no node named \"" + std::string(name) + "\"";
          return std::nullopt;
        }
        // Reading accepts several nodes of the same name and is true as soon as one of them is
        // active. Setting, below, insists on a single match, so a name can be readable and still
        // be refused when set.
        for (core::Node* n : found)
          if (n->ActiveInHierarchy()) return Json(true);
        return Json(false);
      },
      [](std::string_view name, const Json& value) -> std::string {
        if (!value.IsBool()) return "must be true or false";
        std::string error;
        // The search covers inactive nodes too, as otherwise a node that was switched off could
        // not be found to switch it on again.
        core::Node* node = FindOneNode(name, NodeScope::All, error);
        if (!node) return error;
        node->SetActive(value.AsBool());
        return "";
      });
}

}  // namespace kelvorin::platform::app
