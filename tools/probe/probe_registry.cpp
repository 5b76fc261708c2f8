/*
 * Keeps three name-keyed maps, for record codecs, calls and enum lookups, and answers searches and
 * name listings from them. Registering a record or call under a name already taken replaces the
 * earlier entry. A search that finds nothing gives a null pointer, which callers must check.
 */
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

template <typename Map>
std::vector<std::string> namesOf(const Map& map) {
  std::vector<std::string> out;
  out.reserve(map.size());
  for (const auto& [name, _] : map) {
    out.push_back(name);
  }
  return out;
}

// Returns a pointer into the map itself, not a copy, so it is valid only while that entry and the
// map exist.
template <typename Map>
auto findIn(const Map& map, std::string_view name) -> decltype(&map.begin()->second) {
  const auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

RecordCodec& ProbeRegistry::addRecordCodec(const std::string& name, RecordCodec codec) {
  // The returned reference is to the stored codec, so a caller can go on filling it in after
  // registration.
  auto [it, inserted] = records_.insert_or_assign(name, std::move(codec));
  (void)inserted;
  return it->second;
}

void ProbeRegistry::addCall(const std::string& name, CallEntry entry) {
  calls_.insert_or_assign(name, std::move(entry));
}

void ProbeRegistry::setRequiredArity(const std::string& name, std::size_t required) {
  // at() throws std::out_of_range for a name not yet added, where operator[] would quietly create
  // an empty call.
  calls_.at(name).requiredArity = required;
}

const RecordCodec* ProbeRegistry::findRecord(std::string_view name) const {
  return findIn(records_, name);
}

const CallEntry* ProbeRegistry::findCall(std::string_view name) const {
  return findIn(calls_, name);
}

const EnumLookup* ProbeRegistry::findEnum(std::string_view name) const {
  return findIn(enums_, name);
}

std::vector<std::string> ProbeRegistry::recordNames() const {
  return namesOf(records_);
}
std::vector<std::string> ProbeRegistry::callNames() const {
  return namesOf(calls_);
}
std::vector<std::string> ProbeRegistry::enumNames() const {
  return namesOf(enums_);
}

}  // namespace pdv::probe
