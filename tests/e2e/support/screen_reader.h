#pragma once
// A screen reader reading the running program through the desktop's
// accessibility stack: a private session bus on which at-spi2-core's bus
// launcher and registry start as the desktop starts them, the program's
// toolkit bridge registering on it, and a client process
// (screen-reader-walk, through libatspi) that listens to the program's
// accessibility events all along and reads its whole tree when asked.

#include <gio/gio.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pdv::test {

// One reader for the program of process `pid`, in the desktop session whose
// variables are `session` (the reader finds the accessibility bus through
// that session's bus).
class ScreenReader {
 public:
  // Starts the reader; it starts listening at once.
  ScreenReader(int pid, const std::map<std::string, std::string>& session);
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  struct Reading {
    long objects = 0;  // objects read, the application included
    long events = 0;   // events heard since the read before
    // "role: name" of every object read that has a name.
    std::vector<std::string> names;
    // "role: name in within" of every showing object that does not
    // advertise the component interface (it has no place on screen to
    // tell).
    std::vector<std::string> placeless;
  };

  // Has the reader read the program's whole tree; a failure in the caller
  // when it does not answer. `label` names the step in failure messages.
  Reading read(const std::string& label);

  struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
  };
  // Waits until the program shows an object of `role` (libatspi's role
  // name, "push button") named `name`, and tells its place on screen;
  // nullopt (and a failure in the caller) when it does not come before the
  // hang guard.
  std::optional<Place> await(const std::string& role, const std::string& name);
  // Waits until the program shows no object of `role` named `name`; false
  // (and a failure in the caller) when one is still shown at the hang
  // guard.
  bool awaitGone(const std::string& role, const std::string& name);

  // Every name read so far that toolkits make up from icon names in
  // English ("Close", "Go Back"…), with the step it was read at.
  const std::vector<std::string>& englishNames() const { return englishNames_; }

 private:
  static void lineRead(GObject* source, GAsyncResult* result, gpointer self);
  void readNextLine();
  bool send(const std::string& command);
  // Waits for the answer line that starts with `start`; the lines before it
  // stay in lines_ with it.
  std::optional<std::size_t> awaitLine(const std::string& start);

  GSubprocess* process_ = nullptr;
  GOutputStream* commands_ = nullptr;
  GDataInputStream* answers_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  std::vector<std::string> lines_;
  bool ended_ = false;
  std::vector<std::string> englishNames_;
};

// Whether `name` is one of the English names toolkits derive from the icon
// names of buttons that have no name of their own.
bool isIconDerivedEnglishName(const std::string& name);

}  // namespace pdv::test
