#pragma once

namespace kelvorin::base {

/// The one implementation of a narrow interface that a lower folder declares and a higher folder
/// provides, for the few calls the game's design makes upward (a panel finding the play controller, the
/// play controller opening a dialog). The higher folder defines a stateless implementation in the file of
/// the class the calls reach and provides it there at program start:
///
///     [[maybe_unused]] const bool provided = base::Provided<base::OneShotAudio>::Provide(implementation);
///
/// That file is linked in whenever an object the calls could reach exists, so the interface is there
/// whenever it can be needed; without it Get() is nullptr and the caller does what it does without such
/// an object.
template <class Interface>
class Provided {
 public:
  static const Interface* Get() { return _instance; }
  static bool Provide(const Interface& implementation) {
    _instance = &implementation;
    return true;
  }

 private:
  static inline const Interface* _instance = nullptr;
};

}  // namespace kelvorin::base
