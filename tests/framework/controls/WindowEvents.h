#pragma once
// What the X server tells of the program's top-level windows being mapped
// and unmapped (shown and taken off the screen, or withdrawn), as a window
// manager hears it, and of a window manager marking them iconic. A
// connection of its own on a thread of its own listens from the moment it
// is made, so nothing is missed while the test's thread runs the program;
// every window made meanwhile is followed, inside a window manager's frame
// too. The X headers stay in the source.

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

class TWindowEvents {
public:
  // Iconic: the window manager set the window's WM_STATE to iconic.
  enum class TEvent { Mapped, Unmapped, Iconic };

  TWindowEvents();
  ~TWindowEvents();
  TWindowEvents(const TWindowEvents&) = delete;
  TWindowEvents& operator=(const TWindowEvents&) = delete;

  // False without an X server at $DISPLAY.
  bool Listening() const { return FWatch != nullptr; }
  // The maps and unmaps, in order, of every window that had this title when
  // it was mapped or unmapped, once everything the server did before the
  // call has been heard (an unmap the program asks for to withdraw its
  // window counts as well as the server's own).
  std::vector<TEvent> Of(const std::string& Title);
  // The events in words, each followed by a space: "mapped unmapped ".
  static std::string Story(const std::vector<TEvent>& Events);

private:
  void Listen();
  void Heard(void* Event);
  // Sent: the program's own notice (an unmap that withdraws its window).
  void Record(unsigned long Window, TEvent Kind, bool Sent);
  bool IconicNow(unsigned long Window);
  // The window's title, remembered from when it was last read.
  std::string TitleOf(unsigned long Window);

  void* FWatch = nullptr;  // the listening thread's connection
  void* FPoke = nullptr;   // the caller's, to mark how far the server got
  unsigned long FMarkAtom = 0;
  unsigned long FStateAtom = 0;
  long FMarksSent = 0;
  std::mutex FLock;
  std::condition_variable FMarkHeard;
  long FMarksHeard = 0;
  std::map<unsigned long, std::string> FTitles;
  // What was last heard of each window, to know a second notice of it.
  std::map<unsigned long, std::tuple<unsigned long, TEvent, bool>> FLast;
  std::vector<std::pair<std::string, TEvent>> FEvents;
  std::atomic<bool> FStop{false};
  std::thread FListener;
};
