#pragma once

#include <string>
#include <typeinfo>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace kelvorin::base::Common {

/// The readable full name of a type ("kelvorin::presentation::VemoPool").
std::string FullTypeName(const std::type_info& type);

/// A component of which one instance serves the whole game. T derives from MonoSingleton<T>. Idle: the
/// game's singletons keep their own instance slots; it stays for components that want one.
template <class T>
class MonoSingleton : public platform::core::Component {
 public:
  /// The instance: the one that registered itself, else the first active T in the scene, else a new one
  /// on a node of its own named "Singleton of <full type name>".
  static T* Instance() {
    if (!_instance) _instance = platform::core::Scene::Instance().FindObjectOfType<T>();
    if (!_instance) {
      platform::core::Node* node = platform::core::CreateNode("Singleton of " + FullTypeName(typeid(T)));
      T* made = node->AddComponent<T>();
      // Inside a build scope the creation step waits for the scope's end.
      if (!_instance) _instance = made;
    }
    return _instance.Get();
  }

  void OnCreate() override { _instance = static_cast<T*>(this); }

 protected:
  static inline platform::core::Handle<T> _instance;
};

}  // namespace kelvorin::base::Common
