/*
 * Drives the bridge between game code and a platform SDK through a fake back end, in both
 * directions. Calls go from BridgeObject or BridgeClass through Bridge to EchoBackend, which
 * answers with a value or a failure status. A callback travels as a ProxyRef that the back end
 * keeps; PostInvoke queues an answer to it, possibly from another thread, and the next frame hands
 * it to Listener::Invoke on the main thread. The fixture installs a fresh back end and a log sink
 * for each test, as many checks read the warnings.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/bridge/bridge.hpp"
#include "platform/core/component.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::bridge {
namespace {

using K = ValueKind;

/// A small SDK as a back end of its own: "com.test.Echo" objects answer each result kind and keep the
/// last arguments; the class has a static counter, a static field holding an object, and a method that
/// keeps a callback. Each reference it hands out is released on its own; an object goes with its last one.
class EchoBackend final : public Backend {
 public:
  static constexpr std::string_view Class = "com.test.Echo";

  // Filled before the method name is looked at, so a call that then fails has left its arguments
  // here too.
  std::vector<Value> lastArgs;
  ProxyRef kept;
  int released = 0;

  size_t LiveReferences() const { return _refs.size(); }

  bool HasClass(std::string_view className) override { return className == Class; }
  CallResult NewObject(std::string_view className, std::span<const Value>) override {
    if (className != Class) return CallResult::Failure(CallStatus::NoSuchClass);
    return CallResult::Success(Track(_nextObject++));
  }
  void Release(InstanceRef object) override {
    auto it = _refs.find(object.id);
    if (it == _refs.end()) return;
    // Read before the erase, which makes the iterator invalid. The object counts as released once
    // no other entry leads to it: with references 1 and 2 on object 1, releasing 1 adds nothing
    // and releasing 2 adds one.
    const uint64_t target = it->second;
    _refs.erase(it);
    for (const auto& [ref, other] : _refs)
      if (other == target) return;
    ++released;
  }
  std::string ClassOf(InstanceRef object) override {
    return _refs.count(object.id) ? std::string(Class) : std::string();
  }
  std::string ToString(InstanceRef object) override {
    auto it = _refs.find(object.id);
    return it == _refs.end() ? std::string("null") : std::string(Class) + "@" + std::to_string(it->second);
  }
  // The wanted result kind is ignored, so "greet" answers with a string even when the caller asked
  // for an int; the calling side has to catch the mismatch. A dead reference fails before lastArgs
  // is touched.
  CallResult Call(InstanceRef target, std::string_view method, std::span<const Value> args,
                  ValueKind) override {
    auto it = _refs.find(target.id);
    if (it == _refs.end()) return CallResult::Failure(CallStatus::NoSuchObject);
    lastArgs.assign(args.begin(), args.end());
    if (method == "nothing") return CallResult::Success();
    // Wrong arguments give Refused here; the other methods that check theirs fall through to
    // NoSuchMember at the end.
    if (method == "twice")
      return ArgsMatch(args, {K::Int}) ? CallResult::Success(std::get<int32_t>(args[0]) * 2)
                                       : CallResult::Failure(CallStatus::Refused);
    if (method == "not" && ArgsMatch(args, {K::Bool})) return CallResult::Success(!std::get<bool>(args[0]));
    if (method == "greet" && ArgsMatch(args, {K::String}))
      return CallResult::Success("hello " + std::get<std::string>(args[0]));
    // The answer is a new reference to the argument's object, to be released on its own. A dead
    // argument gives a success without a value.
    if (method == "self" && ArgsMatch(args, {K::Object})) {
      auto self = _refs.find(std::get<InstanceRef>(args[0]).id);
      return self == _refs.end() ? CallResult::Success() : CallResult::Success(Track(self->second));
    }
    if (method == "keep" && ArgsMatch(args, {K::Proxy})) {
      kept = std::get<ProxyRef>(args[0]);
      return CallResult::Success();
    }
    return CallResult::Failure(CallStatus::NoSuchMember);
  }
  CallResult CallStatic(std::string_view className, std::string_view method, std::span<const Value> args,
                        ValueKind) override {
    if (className != Class) return CallResult::Failure(CallStatus::NoSuchClass);
    if (method == "sum" && ArgsMatch(args, {K::Int, K::Int}))
      return CallResult::Success(std::get<int32_t>(args[0]) + std::get<int32_t>(args[1]));
    return CallResult::Failure(CallStatus::NoSuchMember);
  }
  CallResult GetStatic(std::string_view className, std::string_view field, ValueKind) override {
    if (className != Class) return CallResult::Failure(CallStatus::NoSuchClass);
    // Each read makes a new object. The "absent" field below succeeds without a value, which the
    // caller sees as a null object and not as a failure.
    if (field == "current") return CallResult::Success(Track(_nextObject++));
    if (field == "absent") return CallResult::Success();
    return CallResult::Failure(CallStatus::NoSuchMember);
  }

 private:
  // Both counters start at 1, so id 0 is not handed out. After a new object and a "self" call on
  // it, references 1 and 2 both lead to object 1; the next new object is 2, under reference 3.
  InstanceRef Track(uint64_t object) {
    _refs[_nextRef] = object;
    return InstanceRef{_nextRef++};
  }

  /// Reference → object.
  std::map<uint64_t, uint64_t> _refs;
  uint64_t _nextRef = 1;
  uint64_t _nextObject = 1;
};

/// The game's side of a callback interface "com.test.Listener" with done(String).
class Listener final : public BridgeProxy {
 public:
  explicit Listener(Answers answers = Answers::Once) : BridgeProxy("com.test.Listener", answers) {}
  std::vector<std::string> heard;
  bool onMainThread = true;
  bool Invoke(std::string_view method, std::span<const Value> args) override {
    // False tells the bridge that the call does not fit the interface, which it logs; heard stays
    // as it was.
    if (method != "done" || !ArgsMatch(args, {K::String})) return false;
    onMainThread = onMainThread && Bridge::IsMainThread();
    heard.push_back(std::get<std::string>(args[0]));
    return true;
  }
};

struct Requester : core::Component {};

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    time::Time::Reset();
    Bridge::Reset();
    // Failures are logged once per member and that memory is global, so without this an earlier
    // test's failure could hide the warning a later one waits for.
    log::ResetOnce();
    auto backend = std::make_unique<EchoBackend>();
    echo = backend.get();
    Bridge::SetBackend(std::move(backend));
    previousSink = log::SetSink([this](log::Level level, std::string_view text) {
      if (level >= log::Level::Warning) logged.emplace_back(text);
    });
  }
  void TearDown() override {
    // The sink captures the fixture, so it is taken out while the fixture still exists. Anything
    // the resets log then goes to the previous sink.
    log::SetSink(previousSink);
    Bridge::Reset();
    core::Scene::Instance().Clear();
  }
  static void Frame() { core::FrameRunner::RunFrame(1.f / 60.f); }
  bool Logged(std::string_view part) const {
    for (auto& l : logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  /// Owned by the bridge.
  EchoBackend* echo = nullptr;
  std::vector<std::string> logged;
  log::Sink previousSink;
};

TEST_F(BridgeTest, CallsCarryEachArgumentKindAndReturnEachResultKind) {
  BridgeObject o = BridgeObject::New("com.test.Echo");
  ASSERT_FALSE(o.IsNull());
  EXPECT_EQ(o.ClassName(), "com.test.Echo");
  // C++ turns a char pointer into a bool by itself, so the check that "text" arrives as a string
  // matters. The object arrives as its reference.
  EXPECT_TRUE(o.Call("nothing", 7, "text", true, o));
  ASSERT_EQ(echo->lastArgs.size(), 4u);
  EXPECT_EQ(echo->lastArgs[0], Value(int32_t(7)));
  EXPECT_EQ(echo->lastArgs[1], Value(std::string("text")));
  EXPECT_EQ(echo->lastArgs[2], Value(true));
  EXPECT_EQ(echo->lastArgs[3], Value(o.Ref()));

  EXPECT_EQ(o.Call<int>("twice", 21), 42);
  EXPECT_EQ(o.Call<bool>("not", false), true);
  EXPECT_EQ(o.Call<std::string>("greet", std::string("you")), "hello you");
  BridgeObject same = o.Call<BridgeObject>("self", o);
  EXPECT_EQ(same.ClassName(), "com.test.Echo");
  EXPECT_NE(same.Ref(), o.Ref());  // a reference of its own to the same object

  BridgeClass c("com.test.Echo");
  EXPECT_TRUE(c.Exists());
  EXPECT_EQ(c.CallStatic<int>("sum", 2, 3), 5);
  EXPECT_EQ(o.CallStatic<int>("sum", 4, 5), 9);  // static call through an object's class
  EXPECT_FALSE(c.GetStatic<BridgeObject>("current").IsNull());
  EXPECT_TRUE(c.GetStatic<BridgeObject>("absent").IsNull());
  EXPECT_NE(o.ToString().find("com.test.Echo@"), std::string::npos);
}

TEST_F(BridgeTest, FailedCallsReturnDefaultsAndLogOncePerMember) {
  struct Case {
    const char* what;
    std::function<bool()> callGivesDefault;
  };
  BridgeObject o = BridgeObject::New("com.test.Echo");
  BridgeObject null;
  // The method "not" fails in two cases, on a live object and on a null one, and each logs its own
  // line. The null case makes two calls, yet one line in all is expected. The "greet" call
  // succeeds in the back end and fails on its string result.
  std::vector<Case> cases = {
      {"unknown class", [] { return BridgeObject::New("com.test.Missing").IsNull(); }},
      {"unknown method", [&] { return o.Call<int>("missing") == 0; }},
      {"refused arguments", [&] { return o.Call<int>("twice", "x") == 0; }},
      {"wrong result kind", [&] { return o.Call<int>("greet", "x") == 0; }},
      {"void call refused", [&] { return !o.Call("not"); }},
      {"null object", [&] { return null.Call<bool>("not", true) == false && null.ToString() == "null"; }},
      {"unknown static", [] { return BridgeClass("com.test.Echo").CallStatic<int>("nope") == 0; }},
      {"unknown field",
       [] { return BridgeClass("com.test.Echo").GetStatic<BridgeObject>("nofield").IsNull(); }},
  };
  // Each case runs twice: the first run must log one line and the repeat none.
  for (auto& c : cases) {
    logged.clear();
    EXPECT_TRUE(c.callGivesDefault()) << c.what;
    EXPECT_EQ(logged.size(), 1u) << c.what;
    logged.clear();
    c.callGivesDefault();
    EXPECT_TRUE(logged.empty()) << c.what << ": logged again";
  }
}

TEST_F(BridgeTest, ObjectsAreReleasedWithTheirLastCopyAndGoNullWithTheirBackEnd) {
  size_t before = echo->LiveReferences();
  {
    BridgeObject a = BridgeObject::New("com.test.Echo");
    BridgeObject b = a;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the test
    // The copy shares the reference instead of taking a new one, so the count is up by 1 and not
    // by 2.
    EXPECT_EQ(echo->LiveReferences(), before + 1);
  }
  EXPECT_EQ(echo->LiveReferences(), before);
  EXPECT_EQ(echo->released, 1);

  BridgeObject kept = BridgeObject::New("com.test.Echo");
  Bridge::SetBackend(std::make_unique<EchoBackend>());
  echo = nullptr;
  // The object belonged to the replaced back end, so it goes null although the new one knows the
  // same class and method. Its old id must not reach an object of the new back end.
  EXPECT_TRUE(kept.IsNull());
  EXPECT_FALSE(kept.Call("nothing"));
}

TEST_F(BridgeTest, AnAnswerSentFromAnotherThreadReachesTheGameOnTheMainThreadAtTheNextFrame) {
  BridgeObject o = BridgeObject::New("com.test.Echo");
  auto listener = std::make_shared<Listener>();
  ASSERT_TRUE(o.Call("keep", listener));
  ProxyRef ref = echo->kept;
  ASSERT_TRUE(ref);

  // Answer before any game code of the frame: an update step sees it already.
  struct Watcher : core::Component {
    Listener* l = nullptr;
    size_t seenAtUpdate = 0;
    void OnUpdate() override { seenAtUpdate = l->heard.size(); }
  };
  auto* w = core::CreateNode("w")->AddComponent<Watcher>();
  w->l = listener.get();

  // The thread takes its own copy of ref and lets the proxy go right after posting; the answer
  // already queued must still be delivered.
  std::thread sdk([ref] {
    Bridge::PostInvoke(ref, "done", {std::string("true")});
    Bridge::ReleaseProxy(ref);
  });
  sdk.join();
  EXPECT_TRUE(listener->heard.empty()) << "nothing runs before the frame";
  Frame();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"true"}));
  EXPECT_TRUE(listener->onMainThread);
  EXPECT_EQ(w->seenAtUpdate, 1u);
  EXPECT_EQ(Bridge::HeldProxyCount(), 0u);
}

TEST_F(BridgeTest, OneAnswerPerRequest) {
  BridgeObject o = BridgeObject::New("com.test.Echo");
  auto once = std::make_shared<Listener>();
  o.Call("keep", once);
  ProxyRef ref = echo->kept;
  Bridge::PostInvoke(ref, "done", {std::string("true")});
  // Both answers wait for the same frame; the first is heard and the second dropped, though the
  // reference is still held.
  Bridge::PostInvoke(ref, "done", {std::string("false")});
  Frame();
  EXPECT_EQ(once->heard, (std::vector<std::string>{"true"}));
  EXPECT_TRUE(Logged("second answer"));

  // After the SDK side let it go, a late answer is dropped too.
  logged.clear();
  Bridge::ReleaseProxy(ref);
  Bridge::PostInvoke(ref, "done", {std::string("late")});
  Frame();
  EXPECT_EQ(once->heard.size(), 1u);
  EXPECT_TRUE(Logged("no longer holds"));

  // A listener interface takes every call.
  auto many = std::make_shared<Listener>(BridgeProxy::Answers::Many);
  o.Call("keep", many);
  Bridge::PostInvoke(echo->kept, "done", {std::string("a")});
  Bridge::PostInvoke(echo->kept, "done", {std::string("b")});
  Frame();
  EXPECT_EQ(many->heard, (std::vector<std::string>{"a", "b"}));
}

TEST_F(BridgeTest, AnAnswerForADestroyedRequesterIsDroppedWithALogLine) {
  BridgeObject o = BridgeObject::New("com.test.Echo");
  core::Node* node = core::CreateNode("dialog");
  auto* requester = node->AddComponent<Requester>();
  auto listener = std::make_shared<Listener>();
  // The test's shared_ptr keeps the listener itself alive, so it is the end of this owner that
  // makes the bridge drop the answer.
  listener->SetOwner(*requester);
  o.Call("keep", listener);
  core::Destroy(node);
  Frame();  // the destroy takes effect at the end of the frame's updates

  Bridge::PostInvoke(echo->kept, "done", {std::string("true")});
  Frame();
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_TRUE(Logged("com.test.Listener.done(\"true\") arrived after its game object was destroyed"));
}

TEST_F(BridgeTest, AFailedCallGivesBackTheCallbackItPassed) {
  BridgeObject o = BridgeObject::New("com.test.Echo");
  auto listener = std::make_shared<Listener>();
  // Passing the listener makes the bridge hold it. The back end has no "missing" and keeps
  // nothing, so no release would come from that side and the bridge must let go itself; the test's
  // pointer is then the last one, hence a use count of 1.
  EXPECT_FALSE(o.Call("missing", listener));
  EXPECT_EQ(Bridge::HeldProxyCount(), 0u);
  EXPECT_EQ(listener.use_count(), 1);
}

TEST_F(BridgeTest, AnswersThatDoNotFitTheInterfaceAreIgnored) {
  BridgeObject o = BridgeObject::New("com.test.Echo");
  // With Answers::Many neither call can be dropped as a second answer: Invoke itself turns down
  // the unknown name, then the int where a String belongs.
  auto listener = std::make_shared<Listener>(BridgeProxy::Answers::Many);
  o.Call("keep", listener);
  Bridge::PostInvoke(echo->kept, "unknown", {});
  Bridge::PostInvoke(echo->kept, "done", {int32_t(3)});
  Frame();
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_TRUE(Logged("does not fit"));
}

}  // namespace
}  // namespace kelvorin::platform::bridge
