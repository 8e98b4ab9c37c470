#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/core/templates.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::core {
namespace {

std::vector<std::string> g_log;

struct Recorder : Component {
  std::string name;
  explicit Recorder(std::string n) : name(std::move(n)) {}
  void OnCreate() override { g_log.push_back(name + ".create"); }
  void OnEnable() override { g_log.push_back(name + ".enable"); }
  void OnStart() override { g_log.push_back(name + ".start"); }
  void OnUpdate() override { g_log.push_back(name + ".update"); }
  void OnLateUpdate() override { g_log.push_back(name + ".late"); }
  void OnFixedUpdate() override { g_log.push_back(name + ".fixed"); }
  void OnDisable() override { g_log.push_back(name + ".disable"); }
  void OnDestroy() override { g_log.push_back(name + ".destroy"); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Instance().Clear();
    time::Time::Reset();
    g_log.clear();
  }
  void TearDown() override { Scene::Instance().Clear(); }
  static void Frame() { FrameRunner::RunFrame(1.f / 60.f); }
};

TEST_F(CoreTest, LifecycleOrderOfANewComponent) {
  Node* n = CreateNode("a");
  n->AddComponent<Recorder>("a");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.create", "a.enable"}));
  g_log.clear();
  Frame();  // 1/60 s: no fixed step is due yet
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "a.update", "a.late"}));
  g_log.clear();
  Frame();  // 2/60 s passes 0.02: one fixed step
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.fixed", "a.update", "a.late"}));
}

TEST_F(CoreTest, InactiveNodeDefersCreationUntilActivated) {
  Node* parent = CreateNode("p");
  parent->SetActive(false);
  Node* child = CreateNode("c", parent);
  child->AddComponent<Recorder>("c");
  EXPECT_TRUE(g_log.empty());
  Frame();
  EXPECT_TRUE(g_log.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.create", "c.enable"}));
  parent->SetActive(false);
  EXPECT_EQ(g_log.back(), "c.disable");
}

TEST_F(CoreTest, BuildScopeDefersCreationUntilTheTreeIsSetUp) {
  Templates::Register("Test/Thing", [](Node* parent) {
    Node* root = CreateNode("Thing", parent);
    auto* r = root->AddComponent<Recorder>("unset");
    r->name = "thing";  // a builder sets fields before the creation step
    return root;
  });
  Node* made = Templates::Instantiate("Test/Thing");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"thing.create", "thing.enable"}));
  EXPECT_EQ(Templates::Instantiate("Test/Missing"), nullptr);
}

TEST_F(CoreTest, DestroyIsDeferredAndHandlesEmptyAfterwards) {
  Node* n = CreateNode("a");
  auto* r = n->AddComponent<Recorder>("a");
  Handle<Node> hn(n);
  Handle<Recorder> hr(r);
  Frame();
  g_log.clear();
  Destroy(n);
  EXPECT_TRUE(hn);  // still works until the destroy pass
  EXPECT_TRUE(hr);
  Frame();
  EXPECT_FALSE(hn);
  EXPECT_FALSE(hr);
  // A node marked for destroy still runs this frame; disable and destroy come in the destroy pass.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.fixed", "a.update", "a.late", "a.disable", "a.destroy"}));
  // A new object in the same slot does not revive the old handle.
  Node* other = CreateNode("b");
  EXPECT_FALSE(hn);
  EXPECT_EQ(Handle<Node>(other).Get(), other);
}

/// Runs `step` from its update (nothing in the other steps, which it leaves to the defaults).
struct Stepper : Component {
  std::function<void()> step;
  void OnUpdate() override {
    if (step) step();
  }
};

TEST_F(CoreTest, UpdatesReachEveryComponentInOrderAsComponentsComeAndGo) {
  g_log.clear();
  Node* a = CreateNode("a");
  a->AddComponent<Recorder>("a");
  auto* stepper = CreateNode("s")->AddComponent<Stepper>();
  Node* b = nullptr;
  Node* c = CreateNode("c");
  c->AddComponent<Recorder>("c");
  // Made and switched off before its first frame, as a pool's copy waits: it starts once switched on.
  Node* waiting = CreateNode("w");
  waiting->AddComponent<Recorder>("w");
  waiting->SetActive(false);
  stepper->step = [&] {
    if (b) return;
    b = CreateNode("b");  // made by another's update: from the next frame on
    b->AddComponent<Recorder>("b");
  };
  Frame();
  // The one made during the updates starts before the late updates, and has its late update in that frame.
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"a.create", "a.enable", "c.create", "c.enable", "w.create", "w.enable",
                                      "w.disable", "a.start", "c.start", "a.update", "b.create", "b.enable",
                                      "c.update", "b.start", "a.late", "c.late", "b.late"}));
  g_log.clear();
  for (int i = 0; i < 30; ++i) Frame();  // the stepper's empty steps are dropped on the way
  g_log.clear();
  Destroy(a);
  waiting->SetActive(true);
  Frame();
  Frame();
  // In the order they were made; the destroyed one runs out its frame and is gone from the next.
  EXPECT_EQ(g_log, (std::vector<std::string>{"w.enable",  "w.start",  "a.fixed",  "c.fixed",  "w.fixed",
                                             "b.fixed",   "a.update", "c.update", "w.update", "b.update",
                                             "a.late",    "c.late",   "w.late",   "b.late",   "a.disable",
                                             "a.destroy", "c.fixed",  "w.fixed",  "b.fixed",  "c.update",
                                             "w.update",  "b.update", "c.late",   "w.late",   "b.late"}));
}

TEST_F(CoreTest, AnUpdateSeesOthersSwitchedOnAndOffBeforeTheirTurn) {
  // Enough components before them that the next ones sit past the first 64 in the registry.
  std::vector<Node*> fillers;
  for (int i = 0; i < 70; ++i) {
    fillers.push_back(CreateNode("f"));
    fillers.back()->AddComponent<Stepper>();
  }
  auto* first = CreateNode("s")->AddComponent<Stepper>();
  auto* x = CreateNode("x")->AddComponent<Recorder>("x");
  Node* y = CreateNode("y");
  y->AddComponent<Recorder>("y");
  auto* z = CreateNode("z")->AddComponent<Recorder>("z");
  Frame();
  z->SetEnabled(false);
  first->step = [&] {
    x->SetEnabled(false);
    y->SetActive(false);
    z->SetEnabled(true);
  };
  g_log.clear();
  Frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"x.fixed", "y.fixed", "x.disable", "y.disable", "z.enable",
                                             "z.update", "z.late"}));
  // Most of the registry destroyed (it is compacted): the rest keep their state and order.
  first->step = nullptr;
  for (Node* f : fillers) Destroy(f);
  Frame();
  g_log.clear();
  x->SetEnabled(true);
  y->SetActive(true);
  Frame();
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"x.enable", "y.enable", "x.fixed", "y.fixed", "z.fixed", "x.update",
                                      "y.update", "z.update", "x.late", "y.late", "z.late"}));
}

TEST_F(CoreTest, DelayedDestroyUsesGameTime) {
  Node* n = CreateNode("a");
  Handle<Node> h(n);
  Destroy(n, 0.1f);
  for (int i = 0; i < 5; ++i) Frame();  // 5/60 s < 0.1 s
  EXPECT_TRUE(h);
  Frame();
  EXPECT_FALSE(h);
}

TEST_F(CoreTest, StageLoadReplacesEverythingNotPersistent) {
  Stages::Register("One", [] { CreateNode("one")->AddComponent<Recorder>("one"); });
  Stages::Register("Two", [] { CreateNode("two")->AddComponent<Recorder>("two"); });
  Node* keeper = CreateNode("keeper");
  Scene::Instance().MarkPersistent(keeper);
  Stages::LoadNow("One");
  ASSERT_NE(Scene::Instance().FindNode("one"), nullptr);
  auto load = Stages::LoadAsync("Two");
  Frame();
  EXPECT_FALSE(load->IsDone());
  EXPECT_NE(Scene::Instance().FindNode("one"), nullptr);
  Frame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(Scene::Instance().FindNode("one"), nullptr);
  EXPECT_NE(Scene::Instance().FindNode("two"), nullptr);
  EXPECT_NE(Scene::Instance().FindNode("keeper"), nullptr);
  EXPECT_EQ(Stages::ActiveName(), "Two");
}

TEST_F(CoreTest, TransformComposesThroughParents) {
  Node* p = CreateNode("p");
  p->SetLocalPosition({1, 2});
  p->SetLocalEulerAngles({0, 0, 90});
  p->SetLocalScale({2, 2, 1});
  Node* c = CreateNode("c", p);
  c->SetLocalPosition({1, 0});
  Vec3 w = c->Position();
  EXPECT_NEAR(w.x, 1.f, 1e-5);
  EXPECT_NEAR(w.y, 4.f, 1e-5);
  c->SetPosition({0, 0});
  EXPECT_NEAR(c->Position().x, 0.f, 1e-5);
  EXPECT_NEAR(c->Position().y, 0.f, 1e-5);
  uint64_t v = c->TransformVersion();
  p->SetLocalPosition({0, 0});
  EXPECT_GT(c->TransformVersion(), v);
  Node* q = CreateNode("q");
  c->SetParent(q, true);
  EXPECT_NEAR(c->Position().x, -1.f, 1e-4);  // world position kept through the reparent
  EXPECT_NEAR(c->Position().y, -2.f, 1e-4);
}

}  // namespace
}  // namespace kelvorin::platform::core
