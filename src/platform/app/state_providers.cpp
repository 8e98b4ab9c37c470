/*
 * Keeps one process-wide registry of named values and routes reads and writes to the callbacks
 * behind them. Get and Set try an exact name first and fall back to the longest matching prefix,
 * passing on the part after it as the field. Snapshot instead walks the registry itself and
 * collects what the providers are willing to list. There is no locking, so registration and access
 * belong on one thread.
 */
#include "platform/app/state_providers.hpp"

#include <algorithm>

namespace kelvorin::platform::app {
namespace {

struct Exact {
  std::string Name;
  StateProviders::Getter Get;
  StateProviders::Setter Set;
};

struct Prefix {
  std::string Name;
  StateProviders::PrefixGetter Get;
  StateProviders::PrefixSetter Set;
  StateProviders::PrefixLister List;
};

struct Registry {
  std::vector<Exact> exact;
  std::vector<Prefix> prefixes;
};

// Created on first use, so a provider can be registered during static initialization of another
// source file.
Registry& Providers() {
  static Registry registry;
  return registry;
}

// The pointer leads into the vector and holds only until providers are added or removed.
const Exact* FindExact(std::string_view name) {
  for (const Exact& e : Providers().exact)
    if (e.Name == name) return &e;
  return nullptr;
}

const Prefix* FindPrefix(std::string_view name) {
  const Prefix* best = nullptr;
  // The name must be longer than the prefix, so a field is never empty. With "record." and
  // "record.Coin." registered, "record.Coin.Count" goes to the latter with field "Count".
  for (const Prefix& p : Providers().prefixes)
    if (name.size() > p.Name.size() && name.substr(0, p.Name.size()) == p.Name &&
        (!best || p.Name.size() > best->Name.size()))
      best = &p;
  return best;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

void StateProviders::Register(std::string name, Getter get, Setter set) {
  auto& list = Providers().exact;
  // Replacing in place keeps the entry's position, and with it the order in Snapshot.
  for (Exact& e : list)
    if (e.Name == name) {
      e.Get = std::move(get);
      e.Set = std::move(set);
      return;
    }
  list.push_back({std::move(name), std::move(get), std::move(set)});
}

void StateProviders::RegisterPrefix(std::string prefix, PrefixGetter get, PrefixSetter set,
                                    PrefixLister list) {
  auto& prefixes = Providers().prefixes;
  for (Prefix& p : prefixes)
    if (p.Name == prefix) {
      p = {std::move(prefix), std::move(get), std::move(set), std::move(list)};
      return;
    }
  prefixes.push_back({std::move(prefix), std::move(get), std::move(set), std::move(list)});
}

void StateProviders::Unregister(std::string_view nameOrPrefix) {
  auto& r = Providers();
  // Matches whole names only: unregistering "record." leaves an exact "record.Coin" in place.
  std::erase_if(r.exact, [&](const Exact& e) { return e.Name == nameOrPrefix; });
  std::erase_if(r.prefixes, [&](const Prefix& p) { return p.Name == nameOrPrefix; });
}

void StateProviders::Clear() {
  Providers().exact.clear();
  Providers().prefixes.clear();
}

std::optional<Json> StateProviders::Get(std::string_view name, std::string* error) {
  // An exact entry without a getter yields a default Json instead of an error, and its name is not
  // tried as a prefix.
  if (const Exact* e = FindExact(name)) return e->Get ? e->Get() : Json();
  if (const Prefix* p = FindPrefix(name)) {
    std::string_view field = name.substr(p->Name.size());
    std::string why;
    if (p->Get)
      if (std::optional<Json> v = p->Get(field, why)) return v;
    // Reached when the provider has no getter or found nothing; its own reason wins over the
    // general message. Shorter prefixes are not tried.
    SetError(error,
             "\"" + std::string(name) + "\": " +
                 (why.empty() ? "\"" + p->Name + "\" has no field \"" + std::string(field) + "\"" : why));
    return std::nullopt;
  }
  SetError(error, "no state named \"" + std::string(name) + "\"");
  return std::nullopt;
}

bool StateProviders::Set(std::string_view name, const Json& value, std::string* error) {
  std::string problem;
  if (const Exact* e = FindExact(name)) {
    // An exact read-only entry ends the search, even if a prefix provider could set that name.
    if (!e->Set) {
      SetError(error, "\"" + std::string(name) + "\" cannot be set");
      return false;
    }
    problem = e->Set(value);
  } else if (const Prefix* p = FindPrefix(name)) {
    std::string_view field = name.substr(p->Name.size());
    if (!p->Set) {
      SetError(error, "\"" + std::string(name) + "\" cannot be set");
      return false;
    }
    problem = p->Set(field, value);
  } else {
    SetError(error, "no state named \"" + std::string(name) + "\"");
    return false;
  }
  // Setters report success as an empty string, so any text is the reason for a refusal.
  if (problem.empty()) return true;
  SetError(error, "\"" + std::string(name) + "\" refused " + value.Dump() + ": " + problem);
  return false;
}

Json StateProviders::Snapshot() {
  Json out = Json::MakeObject();
  for (const Exact& e : Providers().exact) out.Set(e.Name, e.Get ? e.Get() : Json());
  for (const Prefix& p : Providers().prefixes) {
    // Without a lister the fields cannot be enumerated, so the provider is left out, though Get
    // still serves it.
    if (!p.List || !p.Get) continue;
    std::string ignored;
    // A listed field that yields no value is dropped along with its reason.
    for (const std::string& field : p.List())
      if (std::optional<Json> v = p.Get(field, ignored)) out.Set(p.Name + field, std::move(*v));
  }
  return out;
}

}  // namespace kelvorin::platform::app
