#include "content/content.hpp"

#include "content/shell_content.hpp"

namespace kelvorin::content {

void RegisterAll() {
  RegisterShellContent();
}

}  // namespace kelvorin::content
