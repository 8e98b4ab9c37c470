/*
 * Forwards ad queries to one process-wide provider, answers "not ready" and "not showing" while
 * none is set, and sends each show result back through the bridge's task queue.
 */
#include "platform/bridge/ad_service.hpp"

#include "platform/bridge/bridge.hpp"

namespace kelvorin::platform::bridge {
namespace {

std::shared_ptr<AdServiceProvider>& P() {
  static std::shared_ptr<AdServiceProvider> provider;
  return provider;
}

}  // namespace

void AdService::SetProvider(std::shared_ptr<AdServiceProvider> provider) {
  P() = std::move(provider);
}

bool AdService::IsReady(std::string_view placement) {
  return P() && P()->IsReady(placement);
}

bool AdService::IsShowing() {
  return P() && P()->IsShowing();
}

void AdService::Show(std::string_view placement, std::function<void(ShowResult)> done) {
  // Posting the result means `done` never runs inside Show, even when a missing provider fails it
  // at once.
  auto answer = [done = std::move(done)](ShowResult result) {
    Bridge::PostTask([done, result] {
      if (done) done(result);
    });
  };
  if (P())
    P()->Show(placement, std::move(answer));
  else
    answer(ShowResult::Failed);
}

}  // namespace kelvorin::platform::bridge
