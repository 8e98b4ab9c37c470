#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/json.hpp"
#include "platform/core/node.hpp"

/// Finding and describing the scene's nodes by name, for scenarios and tools.
namespace kelvorin::platform::app {

/// Which nodes a name search looks at.
enum class NodeScope : uint8_t {
  /// Active nodes under an interface canvas (what a player can tap).
  ActiveInterface,
  /// Every node, active or not.
  All,
};

/// Collects the nodes named by `path`: "B" is any node named B, "A/B" a node B anywhere inside a node A
/// (any depth), "A/B/C" a C inside a B inside an A. In hierarchy order (roots, then depth first).
void FindNodes(std::string_view path, NodeScope scope, std::vector<core::Node*>& out);

/// The one node `path` names in `scope`; otherwise nothing, with `error` saying whether none or several
/// matched.
core::Node* FindOneNode(std::string_view path, NodeScope scope, std::string& error);

/// The text a node shows: its interface text, else its world text. Nothing for a node without text.
std::optional<std::string> NodeText(const core::Node& node);
/// Replaces the text a node shows; false for a node without text.
bool SetNodeText(core::Node& node, std::string_view text);

/// Every root and every node whose parent is active in the hierarchy, depth first, as an array of
/// {"path", "active" (its own flag), "text" (when it has one), "screen": [x, y] (interface nodes: centre
/// in design pixels, origin top-left) or "position": [x, y] (world units)}.
Json DumpNodes();

/// Registers the engine's own state providers: "ui.NAME" (the text of the one active interface node NAME,
/// settable) and "active.NAME" (whether a node NAME is active; setting activates or deactivates the one
/// node NAME).
void RegisterNodeStateProviders();

}  // namespace kelvorin::platform::app
