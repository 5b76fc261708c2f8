// screen-reader-walk: a screen reader's reading of one application, through
// libatspi on the desktop's accessibility bus, for end-to-end tests.
//
//   screen-reader-walk PID
//
// It listens to the accessibility events a screen reader listens to for as
// long as it runs, and asks each event's source what a reader asks of it
// (name, role, states). It takes one command a line on standard input:
//
//   walk LABEL    reads the whole tree of the application whose process is
//                 PID: every object's name, description, role, attributes,
//                 interfaces, relations, index in its parent, states and
//                 children, and of every showing object its extents on
//                 screen and in its window (asked of every showing object,
//                 whatever interfaces it advertises: what is shown has a
//                 place), its text and its actions. It answers with one line
//                 per name read ("name\tROLE\tNAME\tWITHIN", WITHIN the name
//                 of its nearest named ancestor), one line per showing object
//                 that does not advertise the component interface
//                 ("placeless\tROLE\tNAME\tWITHIN"), and then
//                 "walked LABEL OBJECTS EVENTS", EVENTS the events heard
//                 since the walk before.
//   await ROLE\tNAME
//                 waits until the application shows an object of that role
//                 (libatspi's role name, "push button") named NAME, and
//                 answers, for the last such object in the tree's order
//                 (the one over the others), "found ROLE\tNAME\tX\tY\tWIDTH\tHEIGHT", its
//                 extents on screen. It looks again after every batch of
//                 events it hears, so it answers once the object is there.
//   gone ROLE\tNAME
//                 waits until the application shows no such object, and
//                 answers "gone ROLE\tNAME".
//
// It waits for the application to come onto the bus before it answers a
// command, and ends at the end of its input.
//
// Each walk starts with libatspi's caches of the application cleared, so
// its questions go to the application's bridge over the bus, as for a
// reader that meets the objects for the first time.

#include <atspi/atspi.h>
#include <glib-unix.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Walker {
  int pid = 0;
  AtspiAccessible* application = nullptr;
  GMainLoop* loop = nullptr;
  std::string pending;  // input read but not yet a whole line
  // Commands read and not yet answered, in order: an "await" holds the
  // ones after it until its object is shown.
  std::deque<std::string> commands;
  long objects = 0;
  // Sources of events heard, asked about from an idle: libatspi cannot make
  // a call from inside its own dispatch of an event.
  std::vector<AtspiAccessible*> heard;
  guint glancing = 0;
  long events = 0;
  long eventsAtLastWalk = 0;
};

void forget(GError** error) {
  g_clear_error(error);
}

std::string oneLine(const char* text) {
  std::string line = text != nullptr ? text : "";
  for (char& c : line) {
    if (c == '\n' || c == '\t' || c == '\r') {
      c = ' ';
    }
  }
  return line;
}

std::string nameOf(AtspiAccessible* object) {
  GError* error = nullptr;
  char* name = atspi_accessible_get_name(object, &error);
  forget(&error);
  std::string text = oneLine(name);
  g_free(name);
  return text;
}

std::string roleOf(AtspiAccessible* object) {
  GError* error = nullptr;
  char* role = atspi_accessible_get_role_name(object, &error);
  forget(&error);
  std::string text = oneLine(role);
  g_free(role);
  return text;
}

bool isShowing(AtspiAccessible* object) {
  AtspiStateSet* states = atspi_accessible_get_state_set(object);
  const bool showing = states != nullptr && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
  if (states != nullptr) {
    g_object_unref(states);
  }
  return showing;
}

AtspiAccessible* findApplication(int pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  GError* error = nullptr;
  const int count = atspi_accessible_get_child_count(desktop, &error);
  forget(&error);
  AtspiAccessible* found = nullptr;
  for (int i = 0; i < count && found == nullptr; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(desktop, i, &error);
    forget(&error);
    if (child == nullptr) {
      continue;
    }
    if (static_cast<int>(atspi_accessible_get_process_id(child, &error)) == pid) {
      found = child;
    } else {
      g_object_unref(child);
    }
    forget(&error);
  }
  g_object_unref(desktop);
  return found;
}

// What a reader asks of an object it was told about.
void glance(AtspiAccessible* object) {
  GError* error = nullptr;
  g_free(atspi_accessible_get_name(object, &error));
  forget(&error);
  g_free(atspi_accessible_get_role_name(object, &error));
  forget(&error);
  if (AtspiStateSet* states = atspi_accessible_get_state_set(object)) {
    g_object_unref(states);
  }
}

// The extents of every showing object are asked over the bus, whatever it
// advertises, as readers that review the screen do.
void readShowing(AtspiAccessible* object, const std::string& role, const std::string& name,
                 const std::string& within) {
  GError* error = nullptr;
  if (AtspiComponent* advertised = atspi_accessible_get_component_iface(object)) {
    g_object_unref(advertised);
  } else {
    std::printf("placeless\t%s\t%s\t%s\n", role.c_str(), name.c_str(), within.c_str());
  }
  AtspiComponent* component = ATSPI_COMPONENT(object);
  g_free(atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error));
  forget(&error);
  g_free(atspi_component_get_extents(component, ATSPI_COORD_TYPE_WINDOW, &error));
  forget(&error);
  (void)atspi_component_get_layer(component, &error);
  forget(&error);
  if (AtspiText* text = atspi_accessible_get_text_iface(object)) {
    const int characters = atspi_text_get_character_count(text, &error);
    forget(&error);
    g_free(atspi_text_get_text(text, 0, characters, &error));
    forget(&error);
    (void)atspi_text_get_caret_offset(text, &error);
    forget(&error);
    g_object_unref(text);
  }
  if (AtspiAction* action = atspi_accessible_get_action_iface(object)) {
    const int actions = atspi_action_get_n_actions(action, &error);
    forget(&error);
    for (int i = 0; i < actions; ++i) {
      g_free(atspi_action_get_action_name(action, i, &error));
      forget(&error);
      g_free(atspi_action_get_key_binding(action, i, &error));
      forget(&error);
    }
    g_object_unref(action);
  }
  if (AtspiValue* value = atspi_accessible_get_value_iface(object)) {
    (void)atspi_value_get_current_value(value, &error);
    forget(&error);
    g_object_unref(value);
  }
}

void walk(Walker& walker, AtspiAccessible* object, int depth, const std::string& within) {
  ++walker.objects;
  GError* error = nullptr;
  const std::string name = nameOf(object);
  const std::string role = roleOf(object);
  std::printf("name\t%s\t%s\t%s\n", role.c_str(), name.c_str(), within.c_str());
  const std::string inner = !name.empty() ? name : within;
  g_free(atspi_accessible_get_description(object, &error));
  forget(&error);
  (void)atspi_accessible_get_index_in_parent(object, &error);
  forget(&error);
  if (GHashTable* attributes = atspi_accessible_get_attributes(object, &error)) {
    g_hash_table_unref(attributes);
  }
  forget(&error);
  if (GArray* interfaces = atspi_accessible_get_interfaces(object)) {
    for (guint i = 0; i < interfaces->len; ++i) {
      g_free(g_array_index(interfaces, char*, i));
    }
    g_array_free(interfaces, TRUE);
  }
  if (GArray* relations = atspi_accessible_get_relation_set(object, &error)) {
    for (guint i = 0; i < relations->len; ++i) {
      g_object_unref(g_array_index(relations, AtspiRelation*, i));
    }
    g_array_free(relations, TRUE);
  }
  forget(&error);
  if (isShowing(object)) {
    readShowing(object, role, name, within);
  }
  // A tree deeper than any window's is a loop.
  if (depth > 200) {
    return;
  }
  const int children = atspi_accessible_get_child_count(object, &error);
  forget(&error);
  for (int i = 0; i < children; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, &error);
    forget(&error);
    if (child != nullptr) {
      walk(walker, child, depth + 1, inner);
      g_object_unref(child);
    }
  }
}

void walkAll(Walker& walker, const std::string& label) {
  atspi_accessible_clear_cache(walker.application);
  walker.objects = 0;
  const gint64 started = g_get_monotonic_time();
  walk(walker, walker.application, 0, "");
  std::fprintf(stderr, "screen-reader-walk: %s: %ld objects in %lld ms, %ld events heard\n",
               label.c_str(), walker.objects,
               static_cast<long long>((g_get_monotonic_time() - started) / 1000), walker.events);
  std::printf("walked %s %ld %ld\n", label.c_str(), walker.objects,
              walker.events - walker.eventsAtLastWalk);
  walker.eventsAtLastWalk = walker.events;
  std::fflush(stdout);
}

// The last showing object of `role` named `name` below `object`, in the
// tree's order (what a dialog or a panel shows over a page comes after the
// page); what is not showing has nothing showing below it.
AtspiAccessible* findShown(AtspiAccessible* object, const std::string& role,
                           const std::string& name, int depth) {
  if (depth > 200 || !isShowing(object)) {
    return nullptr;
  }
  AtspiAccessible* found = nullptr;
  if (roleOf(object) == role && nameOf(object) == name) {
    found = static_cast<AtspiAccessible*>(g_object_ref(object));
  }
  GError* error = nullptr;
  const int children = atspi_accessible_get_child_count(object, &error);
  forget(&error);
  for (int i = 0; i < children; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, &error);
    forget(&error);
    if (child != nullptr) {
      if (AtspiAccessible* below = findShown(child, role, name, depth + 1)) {
        g_clear_object(&found);
        found = below;
      }
      g_object_unref(child);
    }
  }
  return found;
}

// The last showing object of `role` named `name` in the application's
// windows (its children: the application itself has no showing state).
AtspiAccessible* findShownInApplication(Walker& walker, const std::string& role,
                                        const std::string& name) {
  GError* error = nullptr;
  const int windows = atspi_accessible_get_child_count(walker.application, &error);
  forget(&error);
  AtspiAccessible* found = nullptr;
  for (int i = 0; i < windows; ++i) {
    AtspiAccessible* window = atspi_accessible_get_child_at_index(walker.application, i, &error);
    forget(&error);
    if (window != nullptr) {
      if (AtspiAccessible* inWindow = findShown(window, role, name, 0)) {
        g_clear_object(&found);
        found = inWindow;
      }
      g_object_unref(window);
    }
  }
  return found;
}

// "ROLE\tNAME" split in two; the name empty when there is no tab.
std::pair<std::string, std::string> roleAndName(const std::string& what) {
  const std::size_t tab = what.find('\t');
  if (tab == std::string::npos) {
    return {what, ""};
  }
  return {what.substr(0, tab), what.substr(tab + 1)};
}

// Answers an "await" when its object is shown; false while it is not.
bool answerAwait(Walker& walker, const std::string& what) {
  const auto [role, name] = roleAndName(what);
  AtspiAccessible* found = findShownInApplication(walker, role, name);
  if (found == nullptr) {
    return false;
  }
  GError* error = nullptr;
  AtspiRect* place =
      atspi_component_get_extents(ATSPI_COMPONENT(found), ATSPI_COORD_TYPE_SCREEN, &error);
  forget(&error);
  std::printf("found %s\t%s\t%d\t%d\t%d\t%d\n", role.c_str(), name.c_str(),
              place != nullptr ? place->x : 0, place != nullptr ? place->y : 0,
              place != nullptr ? place->width : 0, place != nullptr ? place->height : 0);
  g_free(place);
  g_object_unref(found);
  return true;
}

// Answers a "gone" when no such object is shown; false while one is.
bool answerGone(Walker& walker, const std::string& what) {
  const auto [role, name] = roleAndName(what);
  if (AtspiAccessible* found = findShownInApplication(walker, role, name)) {
    g_object_unref(found);
    return false;
  }
  std::printf("gone %s\t%s\n", role.c_str(), name.c_str());
  return true;
}

// Answers the commands in order, as far as it can now: none before the
// application is on the bus, none after an "await" or a "gone" that does
// not hold yet.
void answerCommands(Walker& walker) {
  if (walker.application == nullptr) {
    walker.application = findApplication(walker.pid);
    if (walker.application == nullptr) {
      return;
    }
  }
  while (!walker.commands.empty()) {
    const std::string command = walker.commands.front();
    if (command.rfind("walk ", 0) == 0) {
      walkAll(walker, command.substr(5));
    } else if (command.rfind("await ", 0) == 0) {
      if (!answerAwait(walker, command.substr(6))) {
        return;
      }
    } else if (command.rfind("gone ", 0) == 0) {
      if (!answerGone(walker, command.substr(5))) {
        return;
      }
    }
    walker.commands.pop_front();
    std::fflush(stdout);
  }
}

gboolean glanceAtHeard(gpointer data) {
  auto& walker = *static_cast<Walker*>(data);
  walker.glancing = 0;
  std::vector<AtspiAccessible*> heard;
  heard.swap(walker.heard);
  // An object that signalled several times is asked about once.
  std::sort(heard.begin(), heard.end());
  for (std::size_t i = 0; i < heard.size(); ++i) {
    if (i == 0 || heard[i] != heard[i - 1]) {
      glance(heard[i]);
    }
    g_object_unref(heard[i]);
  }
  answerCommands(walker);
  return G_SOURCE_REMOVE;
}

void hear(Walker& walker, AtspiAccessible* object) {
  if (object != nullptr) {
    walker.heard.push_back(static_cast<AtspiAccessible*>(g_object_ref(object)));
  }
  if (walker.glancing == 0) {
    walker.glancing = g_idle_add(glanceAtHeard, &walker);
  }
}

void heard(AtspiEvent* event, void* data) {
  auto& walker = *static_cast<Walker*>(data);
  ++walker.events;
  // An object gone from the application: libatspi itself reports it as it
  // lets go of its proxy, so there is nothing to ask, and holding the proxy
  // again would only have it report the same once more when let go.
  if (std::strcmp(event->type, "object:state-changed:defunct") == 0) {
    g_boxed_free(ATSPI_TYPE_EVENT, event);
    return;
  }
  hear(walker, event->source);
  if (G_VALUE_HOLDS_OBJECT(&event->any_data)) {
    if (auto* other = static_cast<AtspiAccessible*>(g_value_get_object(&event->any_data));
        other != nullptr && ATSPI_IS_ACCESSIBLE(other)) {
      hear(walker, other);
    }
  }
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

gboolean readInput(gint fd, GIOCondition, gpointer data) {
  auto& walker = *static_cast<Walker*>(data);
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got <= 0) {
    g_main_loop_quit(walker.loop);
    return G_SOURCE_REMOVE;
  }
  walker.pending.append(buffer, static_cast<std::size_t>(got));
  std::size_t end;
  while ((end = walker.pending.find('\n')) != std::string::npos) {
    walker.commands.push_back(walker.pending.substr(0, end));
    walker.pending.erase(0, end + 1);
  }
  answerCommands(walker);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: screen-reader-walk PID\n");
    return 64;
  }
  if (atspi_init() < 0) {
    std::fprintf(stderr, "screen-reader-walk: no accessibility bus\n");
    return 2;
  }
  Walker walker;
  walker.pid = std::atoi(argv[1]);
  walker.loop = g_main_loop_new(nullptr, FALSE);
  AtspiEventListener* listener = atspi_event_listener_new(heard, &walker, nullptr);
  // The events a screen reader follows (it leaves out the geometry and
  // caret ones, which it asks for when it needs them). The registry's own
  // children-changed tells of an application coming onto the bus.
  constexpr const char* kEvents[] = {"object:state-changed",
                                     "object:children-changed",
                                     "object:property-change:accessible-name",
                                     "object:property-change:accessible-description",
                                     "object:property-change:accessible-role",
                                     "object:property-change:accessible-parent",
                                     "object:active-descendant-changed",
                                     "object:selection-changed",
                                     "object:text-changed",
                                     "object:value-changed",
                                     "window:",
                                     "focus:",
                                     "document:"};
  for (const char* event : kEvents) {
    GError* error = nullptr;
    atspi_event_listener_register(listener, event, &error);
    forget(&error);
  }
  g_unix_fd_add(STDIN_FILENO, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), readInput,
                &walker);
  g_main_loop_run(walker.loop);
  for (const char* event : kEvents) {
    GError* error = nullptr;
    atspi_event_listener_deregister(listener, event, &error);
    forget(&error);
  }
  g_object_unref(listener);
  if (walker.glancing != 0) {
    g_source_remove(walker.glancing);
  }
  for (AtspiAccessible* object : walker.heard) {
    g_object_unref(object);
  }
  g_clear_object(&walker.application);
  g_main_loop_unref(walker.loop);
  atspi_exit();
  return 0;
}
