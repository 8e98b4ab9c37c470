/*
 * Shows or hides an add-on by switching its whole node.
 */
#include "combat/canon_plugin.hpp"

#include "platform/core/node.hpp"

namespace kelvorin::combat {

void CanonPlugin::SetVisible(bool visible) {
  GetNode()->SetActive(visible);
}

}  // namespace kelvorin::combat
