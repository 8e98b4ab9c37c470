#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::physics::testing {

/// Every report a Recorder saw, as "Self.kind(Other)".
inline std::vector<std::string> g_reports;

/// Writes down the physics reports its node receives.
struct Recorder : core::Component {
  std::string Self() const { return GetNode()->Name; }
  static std::string Name(core::Component& other) { return other.GetNode()->Name; }
  void OnTriggerEnter(core::Component& other) override {
    g_reports.push_back(Self() + ".enter(" + Name(other) + ")");
  }
  void OnTriggerStay(core::Component& other) override {
    g_reports.push_back(Self() + ".stay(" + Name(other) + ")");
  }
  void OnTriggerExit(core::Component& other) override {
    g_reports.push_back(Self() + ".exit(" + Name(other) + ")");
  }
  void OnCollisionEnter(const core::Collision& c) override {
    g_reports.push_back(Self() + ".collision(" + c.Other->Name + ")");
  }
};

/// What a fixture body is made of.
struct BodyDesc {
  enum Kind { None, Dynamic, Kinematic, Static } kind = Dynamic;
  bool trigger = false;
  bool box = false;
  float size = 0.5f;  // circle radius or box side
};

class PhysicsTest : public ::testing::Test {
 protected:
  /// A little over one fixed step, so that every frame runs exactly one (the clock's float drift would
  /// otherwise skip a step now and then).
  static constexpr float kStepFrame = 0.02f + 1e-6f;

  void SetUp() override {
    core::Scene::Instance().Clear();
    time::Time::Reset();
    Physics2D::ResetSettings();
    InstallFrameHook();
    g_reports.clear();
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    Physics2D::ResetSettings();
  }

  static void Steps(int n) {
    for (int i = 0; i < n; ++i) core::FrameRunner::RunFrame(kStepFrame);
  }

  /// A node at `position` with an optional body, one collider and a Recorder.
  static core::Node* Make(const std::string& name, core::Vec2 position, BodyDesc desc = {}) {
    core::Node* node = core::CreateNode(name);
    node->SetPosition(position);
    core::Scene::BuildScope scope;
    if (desc.kind != BodyDesc::None) {
      auto* rb = node->AddComponent<Rigidbody2D>();
      rb->SetBodyType(desc.kind == BodyDesc::Dynamic     ? RigidbodyType2D::Dynamic
                      : desc.kind == BodyDesc::Kinematic ? RigidbodyType2D::Kinematic
                                                         : RigidbodyType2D::Static);
    }
    if (desc.box) {
      node->AddComponent<BoxCollider2D>()->SetSize({desc.size, desc.size});
    } else {
      node->AddComponent<CircleCollider2D>()->SetRadius(desc.size);
    }
    node->GetComponent<Collider2D>()->SetIsTrigger(desc.trigger);
    node->AddComponent<Recorder>();
    return node;
  }

  static std::vector<std::string> TakeReports() {
    std::vector<std::string> out;
    out.swap(g_reports);
    return out;
  }
};

}  // namespace kelvorin::platform::physics::testing
