#pragma once

#include <string>

namespace kelvorin::base {

/// The store page of this game, which the application root builds (app::GameController::LinkGame) from
/// the configuration and the package id. Provided by the root's file.
class StorePage {
 public:
  virtual std::string LinkGame() const = 0;

 protected:
  ~StorePage() = default;
};

}  // namespace kelvorin::base
