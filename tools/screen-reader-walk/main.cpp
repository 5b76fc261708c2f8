// screen-reader-walk: a screen reader's reading of one application, through
// libatspi on the desktop's accessibility bus, for end-to-end tests.
//
//   screen-reader-walk PID
//
// It listens to the accessibility events a screen reader listens to for as
// long as it runs, and asks each event's source what a reader asks of it
// (name, role, states). Each line "walk LABEL" on standard input makes it
// read the whole tree of the application whose process is PID: every
// object's name, description, role, attributes, interfaces, index in its
// parent, states and children, and of every showing element its extents on
// screen, its text and its actions. It answers with one line per name read
// ("name\tROLE\tNAME\tWITHIN", WITHIN the name of its nearest named
// ancestor) and then "walked LABEL OBJECTS EVENTS", EVENTS the events heard
// since the walk before. It ends at the end of its input, or at once with
// status 2 when the application is not on the bus.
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
#include <string>
#include <vector>

namespace {

struct Walker {
  int pid = 0;
  AtspiAccessible* application = nullptr;
  GMainLoop* loop = nullptr;
  std::string pending;  // input read but not yet a whole line
  long objects = 0;
  int status = 0;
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

void readShowing(AtspiAccessible* object) {
  GError* error = nullptr;
  if (AtspiComponent* component = atspi_accessible_get_component_iface(object)) {
    g_free(atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error));
    forget(&error);
    g_free(atspi_component_get_extents(component, ATSPI_COORD_TYPE_WINDOW, &error));
    forget(&error);
    (void)atspi_component_get_layer(component, &error);
    forget(&error);
    g_object_unref(component);
  }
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
  char* name = atspi_accessible_get_name(object, &error);
  forget(&error);
  char* role = atspi_accessible_get_role_name(object, &error);
  forget(&error);
  std::printf("name\t%s\t%s\t%s\n", oneLine(role).c_str(), oneLine(name).c_str(),
              within.c_str());
  const std::string inner = name != nullptr && *name != '\0' ? oneLine(name) : within;
  g_free(name);
  g_free(role);
  g_free(atspi_accessible_get_description(object, &error));
  forget(&error);
  (void)atspi_accessible_get_index_in_parent(object, &error);
  forget(&error);
  if (GHashTable* attributes = atspi_accessible_get_attributes(object, &error)) {
    g_hash_table_unref(attributes);
  }
  forget(&error);
  if (GArray* interfaces = atspi_accessible_get_interfaces(object)) {
    g_array_free(interfaces, TRUE);
  }
  if (GArray* relations = atspi_accessible_get_relation_set(object, &error)) {
    for (guint i = 0; i < relations->len; ++i) {
      g_object_unref(g_array_index(relations, AtspiRelation*, i));
    }
    g_array_free(relations, TRUE);
  }
  forget(&error);
  AtspiStateSet* states = atspi_accessible_get_state_set(object);
  const bool showing = states != nullptr && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
  if (states != nullptr) {
    g_object_unref(states);
  }
  if (showing) {
    readShowing(object);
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
  if (walker.application == nullptr) {
    walker.application = findApplication(walker.pid);
    if (walker.application == nullptr) {
      std::fprintf(stderr, "screen-reader-walk: no application of process %d on the bus\n",
                   walker.pid);
      walker.status = 2;
      g_main_loop_quit(walker.loop);
      return;
    }
  }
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
  return G_SOURCE_REMOVE;
}

void hear(Walker& walker, AtspiAccessible* object) {
  walker.heard.push_back(static_cast<AtspiAccessible*>(g_object_ref(object)));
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
  if (event->source != nullptr) {
    hear(walker, event->source);
  }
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
    const std::string line = walker.pending.substr(0, end);
    walker.pending.erase(0, end + 1);
    if (line.rfind("walk ", 0) == 0) {
      walkAll(walker, line.substr(5));
    }
  }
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
  // caret ones, which it asks for when it needs them).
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
  g_unix_fd_add(STDIN_FILENO, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                readInput, &walker);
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
  return walker.status;
}
