#pragma once
// A screen reader reading the running program through the desktop's
// accessibility stack: a private session bus on which at-spi2-core's bus
// launcher and registry start as the desktop starts them, the program's
// toolkit bridge registering on it, and a client process
// (screen-reader-walk, through libatspi) that listens to the program's
// accessibility events all along and reads its whole tree when asked.

#include <gio/gio.h>

#include <map>
#include <string>
#include <vector>

namespace pdv::test {

class RunningApp;

// The parent's side: a session bus of its own for one scenario child. The
// accessibility bus and its registry are started on it when the child's
// bridge first asks for them, and end with it.
class PrivateSessionBus {
 public:
  // Starts the bus and waits for its address; throws when it does not come
  // up.
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // What the scenario child needs in its environment to load the toolkit's
  // accessibility bridge onto this bus, as a desktop session does.
  std::map<std::string, std::string> childEnvironment() const;

 private:
  GSubprocess* daemon_ = nullptr;
  std::string address_;
};

// The scenario child's side: one reader for the program in this process.
class ScreenReader {
 public:
  // Starts the reader; it starts listening at once.
  ScreenReader();
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  struct Reading {
    long objects = 0;  // objects read, the application included
    long events = 0;   // events heard since the read before
    // "role: name" of every object read that has a name.
    std::vector<std::string> names;
  };

  // Has the reader read the whole window while the main loop runs (the
  // bridge answers from it); a fatal failure in the caller when it does not
  // answer. `label` names the step in failure messages.
  Reading read(RunningApp& app, const std::string& label);

  // Every name read so far that toolkits make up from icon names in
  // English ("Close", "Go Back"…), with the step it was read at.
  const std::vector<std::string>& englishNames() const { return englishNames_; }

 private:
  static void lineRead(GObject* source, GAsyncResult* result, gpointer self);
  void readNextLine();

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
