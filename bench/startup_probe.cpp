// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and response times of the program beside the floor program, on
// the X server of DISPLAY: real input through XTest, pixels seen through
// X DAMAGE on the root window, medians over rounds in alternating order.
// With --wine-run, the Windows builds of both under Wine: start-up only.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/recorded_layout.h"

// POSIX leaves it to the program to declare environ. Process reads it to pass on the inherited
// variables.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The result is fractional: a gap of 1500 microseconds gives 1.5.
double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Positions are in root-window pixels, or relative to a window until Inside shifts them.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  // Takes a rectangle given relative to this one and returns it in this one's own coordinates. For
  // a window at (100, 50), Inside(20, 30, 80, 40) is {120, 80, 80, 40}, whose centre is (160,
  // 100).
  Rect Inside(int left, int top, int w, int h) const { return {x + left, y + top, w, h}; }
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

// A window as it was when it mapped; nothing here follows later moves or resizes.
struct Mapped {
  Window window = 0;
  Rect rect;
  Clock::time_point at;
};

// The windows' sizes, and positions inside them, from the program's layout.
constexpr int kWelcomeWidth = gui::kWelcomeWindow.geometry.width;
constexpr int kWelcomeHeight = gui::kWelcomeWindow.geometry.height;
constexpr int kCalculatorWidth = gui::kCalculatorWindow.geometry.width;
constexpr int kCalculatorHeight = gui::kCalculatorWindow.geometry.height;
constexpr Rect FromLayout(gui::Rectangle r) { return {r.left, r.top, r.width, r.height}; }
constexpr Rect kEnterButton = FromLayout(gui::kEnterButton.geometry);
constexpr Rect kHomeButton = FromLayout(gui::kHomeButton.geometry);
constexpr Rect kDeponButton = FromLayout(gui::kDeponButton.geometry);
// The dose label, less the right end that the "c c" label covers.
constexpr Rect kDoseLabel{gui::kDoseLabel.geometry.left, gui::kDoseLabel.geometry.top,
                          gui::kDoseUnit.geometry.left - gui::kDoseLabel.geometry.left,
                          gui::kDoseLabel.geometry.height};
constexpr auto kSettle = std::chrono::milliseconds(700);  // a person's pause between clicks
constexpr auto kPressed = std::chrono::milliseconds(40);  // between press and release
constexpr auto kDeadline = std::chrono::seconds(60);      // longer than any D-Bus timeout
// A program held up by a bus that never answers may wait out several of them.
constexpr auto kStalledDeadline = std::chrono::seconds(90);
constexpr auto kRetryAfter = std::chrono::seconds(3);  // a click the window ignored

// One connection to the X server, with damage reported on the root window
// (and so on every window drawn on it) from before any program starts.
class Observer {
 public:
  Observer() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the X display");
    int error_base = 0, major = 0, minor = 0;
    // The server assigns extension event numbers when it runs, so the first DAMAGE number is kept
    // for AwaitPainted to recognise its events.
    if (!XDamageQueryExtension(display_, &damage_event_, &error_base))
      throw std::runtime_error("the X server has no DAMAGE extension");
    int event_base = 0;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor))
      throw std::runtime_error("the X server has no XTEST extension");
    root_ = XDefaultRootWindow(display_);
    // Substructure events on the root report the mapping of its direct children, which is what
    // AwaitMap waits for.
    XSelectInput(display_, root_, SubstructureNotifyMask);
    // Raw rectangles arrive for each drawing operation, so the damage never has to be subtracted
    // to get further reports.
    XDamageCreate(display_, root_, XDamageReportRawRectangles);
    // Waits until the server has handled both requests, so nothing a program draws afterwards can
    // go unreported.
    XSync(display_, False);
  }
  ~Observer() { XCloseDisplay(display_); }
  // A copy would close the same connection twice.
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  // Processes and forgets every event until `until`.
  void Idle(Clock::time_point until) {
    // Sends the buffered requests and waits for the server to handle them, so that the events they
    // have already caused are in the queue and are dropped below.
    XSync(display_, False);
    while (Next(until)) {
    }
  }
  // A length of zero still empties the queue, because Next hands out waiting events before it
  // looks at the deadline.
  void Idle(Clock::duration length) { Idle(Clock::now() + length); }

  // The next top-level window that maps.
  std::optional<Mapped> AwaitMap(Clock::time_point deadline) {
    // Whatever comes before the map is dropped here, damage included. Damage that follows it stays
    // queued for AwaitPainted, so call that next, with no Idle between.
    while (auto event = Next(deadline)) {
      // Override-redirect windows, such as menus and tooltips, are not the windows being timed.
      if (event->first.type != MapNotify || event->first.xmap.override_redirect) continue;
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display_, event->first.xmap.window, &attributes)) continue;
      return Mapped{event->first.xmap.window,
                    {attributes.x, attributes.y, attributes.width, attributes.height},
                    event->second};
    }
    return std::nullopt;
  }

  // The moment the damage since the call covers the whole of `area`.
  std::optional<Clock::time_point> AwaitPainted(Rect area, Clock::time_point deadline) {
    // Gathers the damage as a union, since a window may be painted in pieces. For an area 300
    // pixels high, a strip over rows 0 to 149 gives RectanglePart; only when another covers rows
    // 150 to 299 does the test give RectangleIn.
    Region painted = XCreateRegion();
    std::optional<Clock::time_point> done;
    while (auto event = Next(deadline)) {
      if (event->first.type != damage_event_ + XDamageNotify) continue;
      auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event->first);
      XUnionRectWithRegion(&damage.area, painted, painted);
      if (XRectInRegion(painted, area.x, area.y, static_cast<unsigned>(area.width),
                        static_cast<unsigned>(area.height)) == RectangleIn) {
        done = event->second;
        break;
      }
    }
    // Xlib allocated the region, so it is freed here whether the area was covered or the deadline
    // passed.
    XDestroyRegion(painted);
    return done;
  }

  // A left click at (x, y); returns the moment of the release.
  Clock::time_point Click(int x, int y) {
    // Screen -1 means the screen the pointer is already on.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    // Holds the button down and drops the events of that time, so a repaint for the pressed look
    // does not count as a response to the click.
    Idle(kPressed);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    // The release is sent without waiting for a reply and the clock is read at once. Events it
    // causes stay queued for the next Await call.
    XFlush(display_);
    return Clock::now();
  }

  // Types into whichever window has the keyboard focus. No modifier is pressed, so the text must
  // consist of characters that the keyboard layout gives without Shift.
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) {
      // Latin-1 characters and their keysyms share the same numbers, so '1' (0x31) can be cast
      // directly.
      const KeyCode code = XKeysymToKeycode(display_, static_cast<KeySym>(*c));
      XTestFakeKeyEvent(display_, code, True, CurrentTime);
      XTestFakeKeyEvent(display_, code, False, CurrentTime);
    }
    XSync(display_, False);
  }

  // Reads the root window, so the result is what the screen shows there, including anything lying
  // over the area. The area must be wholly on the screen. The bytes serve for comparing two
  // readings of the same area.
  std::vector<char> Pixels(Rect area) {
    XImage* image = XGetImage(display_, root_, area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("cannot read the screen's pixels");
    // Copies whole lines, any padding included, because XDestroyImage frees the data along with
    // the image.
    std::vector<char> pixels(
        image->data, image->data + static_cast<std::ptrdiff_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return pixels;
  }

 private:
  // The next event with the moment it arrived, or nothing at the deadline.
  std::optional<std::pair<XEvent, Clock::time_point>> Next(Clock::time_point deadline) {
    for (;;) {
      // Xlib's own queue comes first: an event it has already read from the socket would not wake
      // poll below. XPending also sends any buffered requests.
      if (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        return std::make_pair(event, Clock::now());
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // The remaining time is cut to whole milliseconds, so less than 1 ms left counts as the
      // deadline.
      if (left <= 0) return std::nullopt;
      pollfd connection{XConnectionNumber(display_), POLLIN, 0};
      // The result of poll is not needed: after an event, a timeout or a signal, the loop looks at
      // the queue and the clock again. Long waits are split into steps of at most a second.
      poll(&connection, 1, static_cast<int>(std::min<long long>(left, 1000)));
    }
  }

  Display* display_ = nullptr;
  Window root_ = 0;
  int damage_event_ = 0;
};

// A program started with extra environment variables, ended by SIGTERM.
class Process {
 public:
  Process(const std::string& path, const std::vector<std::string>& arguments,
          const std::vector<std::string>& extra_environment) {
    // The extra variables go in first, and an inherited one is added only if its name is not there
    // yet, so the extras win.
    std::vector<std::string> variables(extra_environment);
    for (char** variable = environ; *variable; ++variable) {
      const std::string entry(*variable);
      // Keeps the '=' in the name, so that "DISPLAY=" cannot match a longer name such as
      // "DISPLAY_NUMBER=".
      const auto name = entry.substr(0, entry.find('=') + 1);
      const bool overridden = std::any_of(variables.begin(), variables.end(), [&](const std::string& extra) {
        return extra.rfind(name, 0) == 0;
      });
      if (!overridden) variables.push_back(entry);
    }
    // These pointers lead into the strings of `variables`, so they are taken once that vector is
    // complete; a later push_back could move the strings. The same goes for `words` and argv.
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Read before the spawn, so the cost of creating the process counts as start-up time.
    started_ = Clock::now();
    // No search of PATH takes place: the path is used as given. On failure the exception leaves
    // the constructor, so the destructor does not run and cannot send its signal to pid 0, which
    // would mean this program's own process group.
    if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
      throw std::runtime_error("cannot start " + path);
  }
  // Waits without a time limit until the process is gone, so one run has ended before the next
  // begins.
  ~Process() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  Clock::time_point started() const { return started_; }

  // Peak resident memory so far, in KiB.
  double PeakKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      // The line reads like "VmHWM:   51200 kB". Skipping the 6 characters of the label, strtod
      // passes over the blanks and stops at the unit, giving 51200.
      if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr);
    }
    throw std::runtime_error("no VmHWM for the process");
  }

 private:
  pid_t pid_ = 0;
  Clock::time_point started_;
};

// Turns a wait that ended at its deadline into an exception that names what was awaited.
template <typename T>
T Must(std::optional<T> value, const char* what) {
  if (!value) throw std::runtime_error(std::string("timed out waiting for ") + what);
  return *value;
}

// The button positions come from the layout and hold only at the layout's size. At another size
// the clicks would land in the wrong place, so the run stops here.
void ExpectSize(const Mapped& window, int width, int height, const char* what) {
  if (window.rect.width != width || window.rect.height != height) {
    throw std::runtime_error(std::string(what) + " mapped at " + std::to_string(window.rect.width) + "x" +
                             std::to_string(window.rect.height) + ", expected " + std::to_string(width) +
                             "x" + std::to_string(height));
  }
}

// Measurements of one run, by row name.
using Figures = std::map<std::string, double>;

// Start to the first complete paint of the first window, then a pause.
Mapped StartUp(Observer& screen, Process& process, Figures& figures, Clock::duration deadline) {
  // The map and the paint each get the full deadline, so together they may take twice as long.
  const Mapped window = Must(screen.AwaitMap(Clock::now() + deadline), "the first window to map");
  figures["mapped"] = Milliseconds(process.started(), window.at);
  const auto painted = Must(screen.AwaitPainted(window.rect, Clock::now() + deadline), "the first paint");
  figures["painted"] = Milliseconds(process.started(), painted);
  // The pause is counted from the paint, and the memory peak is read after it, so work done just
  // after the first paint is included.
  screen.Idle(painted + kSettle);
  figures["peak"] = process.PeakKilobytes();
  return window;
}

// Clicks the button until a window maps (a window may ignore a click that
// comes too soon after it opened), then waits for that window's paint.
Mapped ClickAndAwaitWindow(Observer& screen, const Rect& button, const char* what, double& milliseconds) {
  // Each attempt waits up to 3 seconds. The time runs from the release that opened the window, so
  // earlier clicks that were ignored add nothing to it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto released = screen.Click(button.CentreX(), button.CentreY());
    if (auto window = screen.AwaitMap(released + kRetryAfter)) {
      const auto painted = Must(screen.AwaitPainted(window->rect, Clock::now() + kDeadline), what);
      milliseconds = Milliseconds(released, painted);
      screen.Idle(painted + kSettle);
      return *window;
    }
  }
  throw std::runtime_error(std::string("no window opened for ") + what);
}

// One way of starting a program, measured once per round. The name is the key under which main
// stores and looks up its figures.
struct Run {
  const char* name;
  std::string path;
  std::vector<std::string> environment;
  bool whole_session;  // the program: enter the calculator and ask for a dose
  // Also changes how main treats a failure: it records the deadline as the figure instead of
  // stopping.
  bool first_round_only = false;
  Clock::duration deadline = kDeadline;
  std::vector<std::string> arguments = {};
};

Figures Measure(Observer& screen, const Run& run) {
  Figures figures;
  // Drops events left by the previous run's closing windows before the new process starts.
  screen.Idle(std::chrono::milliseconds(0));
  Process process(run.path, run.arguments, run.environment);
  const Mapped welcome = StartUp(screen, process, figures, run.deadline);
  // Returning destroys `process`, which ends the program.
  if (!run.whole_session) return figures;

  ExpectSize(welcome, kWelcomeWidth, kWelcomeHeight, "the welcome window");
  const Mapped calculator = ClickAndAwaitWindow(
      screen, welcome.rect.Inside(kEnterButton.x, kEnterButton.y, kEnterButton.width, kEnterButton.height),
      "the calculator's first paint", figures["first_enter"]);
  ExpectSize(calculator, kCalculatorWidth, kCalculatorHeight, "the calculator");
  const auto at = [](const Mapped& window, const Rect& r) {
    return window.rect.Inside(r.x, r.y, r.width, r.height);
  };
  // The helper needs somewhere to put this time, but the way back is not reported.
  double home = 0;
  ClickAndAwaitWindow(screen, at(calculator, kHomeButton), "the welcome window again", home);
  // The rectangles from the first mapping are used again here and below, so both windows must
  // reopen where they first stood.
  ClickAndAwaitWindow(screen, at(welcome, kEnterButton), "the calculator's later paint",
                      figures["later_enter"]);

  // No field is clicked first: the calculator must open with the keyboard focus where the weight
  // is typed.
  screen.Type("10");
  // Lets the repaints caused by typing finish, so they are neither in the first reading nor taken
  // for the dose.
  screen.Idle(kSettle);
  const Rect dose = at(calculator, kDoseLabel);
  const std::vector<char> before = screen.Pixels(dose);
  const auto released =
      screen.Click(at(calculator, kDeponButton).CentreX(), at(calculator, kDeponButton).CentreY());
  const auto painted = Must(screen.AwaitPainted(dose, released + kDeadline), "the dose to paint");
  figures["dose"] = Milliseconds(released, painted);
  // Damage shows that something was drawn, not that it looks different, so the pixels are compared
  // too. Main expects a 1 from each round.
  figures["dose_changed"] = screen.Pixels(dose) != before ? 1 : 0;
  screen.Idle(kSettle);
  figures["session_peak"] = process.PeakKilobytes();
  return figures;
}

// Takes a copy because it sorts, and needs at least one value. {5, 1, 3} gives 3, and {1, 2, 4, 8}
// gives (2 + 4) / 2 = 3.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Options {
  std::string floor, program, delay_library, quiet_bus, silent_bus;
  std::string wine_run;  // runs --floor and --program, both .exe, through it
  int rounds = 20;
  int delay_ms = 100;
};

Options Parse(int argc, char** argv) {
  Options options;
  // Every option takes a value: a lone last word would otherwise be dropped unread.
  if (argc % 2 == 0) throw std::runtime_error(std::string("no value after ") + argv[argc - 1]);
  // Words are read in pairs: with argc 5, i is 1 and then 3.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--floor")
      options.floor = value;
    else if (flag == "--program")
      options.program = value;
    else if (flag == "--delay-library")
      options.delay_library = value;
    else if (flag == "--quiet-bus")
      options.quiet_bus = value;
    else if (flag == "--silent-bus")
      options.silent_bus = value;
    else if (flag == "--wine-run")
      options.wine_run = value;
    else if (flag == "--rounds")
      options.rounds = std::stoi(value);
    else if (flag == "--delay-ms")
      options.delay_ms = std::stoi(value);
    else
      throw std::runtime_error("unknown option " + flag);
  }
  // The delay library and the two buses are needed only for the runs without Wine.
  const bool linux_options =
      !options.delay_library.empty() && !options.quiet_bus.empty() && !options.silent_bus.empty();
  if (options.floor.empty() || options.program.empty() || (options.wine_run.empty() && !linux_options))
    throw std::runtime_error(
        "usage: startup_probe --floor PATH --program PATH --delay-library PATH --quiet-bus ADDRESS "
        "--silent-bus ADDRESS [--rounds N] [--delay-ms MS]\n"
        "       startup_probe --wine-run PATH --floor FLOOR.exe --program PROGRAM.exe [--rounds N]");
  // The medians need at least one value.
  if (options.rounds < 1) throw std::runtime_error("--rounds must be at least 1");
  if (options.rounds < 15) std::fprintf(stderr, "fewer than 15 rounds: a quick look, not figures to quote\n");
  return options;
}

}  // namespace

// Returns 0 when the checks pass or the Wine table is done, 1 when a check fails and 2 on an
// exception. A missed target is printed but does not change the exit code.
int main(int argc, char** argv) try {
  const Options options = Parse(argc, argv);
  Observer screen;
  const std::string quiet_bus = "DBUS_SESSION_BUS_ADDRESS=" + options.quiet_bus;
  const std::string silent_bus = "DBUS_SESSION_BUS_ADDRESS=" + options.silent_bus;
  const std::string delay = "DOSOLOGIA_BENCH_DELAY_MS=" + std::to_string(options.delay_ms);
  const bool wine = !options.wine_run.empty();
  // Under Wine, both start through the same runner, so Wine's own start of
  // a process is in both figures, as it is for a user.
  const std::vector<Run> wine_runs = {
      {"floor", options.wine_run, {}, false, false, kStalledDeadline, {options.floor}},
      {"program", options.wine_run, {}, false, false, kStalledDeadline, {options.program}},
  };
  const std::vector<Run> linux_runs = {
      {"floor", options.floor, {}, false},
      {"program", options.program, {}, true},
      {"delayed", options.program, {"LD_PRELOAD=" + options.delay_library, delay}, true},
      {"floor_quiet_bus", options.floor, {quiet_bus}, false},
      {"program_quiet_bus", options.program, {quiet_bus}, false},
      // The floor waits out the bus's timeouts: once is enough to show it.
      {"floor_silent_bus", options.floor, {silent_bus}, false, true, kStalledDeadline},
      {"program_silent_bus", options.program, {silent_bus}, false},
  };
  const std::vector<Run>& runs = wine ? wine_runs : linux_runs;

  // results[run][row] holds one value per round.
  std::map<std::string, std::map<std::string, std::vector<double>>> results;
  for (int round = 0; round < options.rounds; ++round) {
    std::fprintf(stderr, "round %d of %d\n", round + 1, options.rounds);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // Odd rounds go backwards, so no run always has the same predecessor. With 7 runs, round 1
      // starts at index 6 and ends at 0.
      const Run& run = runs[round % 2 ? runs.size() - 1 - i : i];  // alternate the order
      if (run.first_round_only && round > 0) continue;
      Figures figures;
      try {
        figures = Measure(screen, run);
      } catch (const std::exception& error) {
        if (run.first_round_only) {  // the floor's stall outlasted the deadline: that long at least
          // Measure threw before its result was assigned, so `figures` is still empty. The
          // deadline, 90000 ms for this run, stands as a lower bound, and the extra row marks it
          // as such.
          figures["painted"] = std::chrono::duration<double, std::milli>(run.deadline).count();
          figures["outlasted"] = 1;
        } else {
          // A failure in any other run ends the whole benchmark, so the figures of its rounds stay
          // complete.
          throw std::runtime_error(std::string(run.name) + ", round " + std::to_string(round + 1) + ": " +
                                   error.what());
        }
      }
      for (const auto& [row, value] : figures) results[run.name][row].push_back(value);
    }
  }

  const auto median = [&](const char* run, const char* row) { return Median(results[run][row]); };
  // Divides figures of the same round, so a slow spell of the machine weighs on both sides.
  // Program times of 110 and 240 ms against floor times of 100 and 200 ms give 1.10 and 1.20, so
  // 1.15.
  const auto round_by_round = [&](const char* run, const char* row, const char* floor_run,
                                  const char* floor_row) {
    std::vector<double> ratios;
    const std::size_t rounds = std::min(results[run][row].size(), results[floor_run][floor_row].size());
    for (std::size_t i = 0; i < rounds; ++i)
      ratios.push_back(results[run][row][i] / results[floor_run][floor_row][i]);
    return Median(ratios);
  };

  std::printf("%d rounds, medians; ratios are of medians, and the median of the per-round ratios\n\n",
              options.rounds);
  std::printf("| from → to | floor | this program | ratio | round by round | target | met |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  bool all_met = true;
  // Prints one row and records whether it met its target. A limit of 0 means no target: the last
  // two columns stay empty and the row counts as met. The scale changes the unit shown, not the
  // ratio.
  const auto against_floor = [&](const char* label, const char* run, const char* row, const char* floor_run,
                                 const char* floor_row, const char* unit, double scale, double limit) {
    const double floor = median(floor_run, floor_row) * scale, mine = median(run, row) * scale;
    const double ratio = mine / floor;
    const bool met = limit <= 0 || ratio <= limit;
    all_met = all_met && met;
    // to_string(1.10) is "1.100000", cut here to "1.10". The temporary strings live until printf
    // returns.
    std::printf("| %s | %.1f %s | %.1f %s | %.2f× | %.2f× | %s | %s |\n", label, floor, unit, mine, unit,
                ratio, round_by_round(run, row, floor_run, floor_row),
                limit > 0 ? ("≤ " + std::to_string(limit).substr(0, 4) + "×").c_str() : "",
                limit > 0 ? (met ? "yes" : "NO") : "");
  };
  // Compares the program's median with a fixed time in milliseconds, which must be above zero
  // because it is also a divisor.
  const auto absolute = [&](const char* label, const char* row, double target) {
    const double mine = median("program", row);
    const bool met = mine <= target;
    all_met = all_met && met;
    std::printf("| %s | | %.1f ms | %.2f× target | | ≤ %.1f ms | %s |\n", label, mine, mine / target, target,
                met ? "yes" : "NO");
  };
  against_floor("start → welcome window mapped", "program", "mapped", "floor", "mapped", "ms", 1, 0);
  // Under Wine a first figure, with no target yet, and nothing more.
  against_floor("start → first paint (the whole window)", "program", "painted", "floor", "painted", "ms", 1,
                wine ? 0 : 1.10);
  // The Wine runs record start-up rows alone, so the medians below would have no values to work
  // on.
  if (wine) return 0;
  // The floor column of these two is the floor's start → first paint: entering
  // should cost a small part of what opening the simplest window costs.
  against_floor("first \"Είσοδος\" release → calculator fully painted", "program", "first_enter", "floor",
                "painted", "ms", 1, 0.10);
  against_floor("later \"Είσοδος\" release → calculator painted", "program", "later_enter", "floor",
                "painted", "ms", 1, 0.10);
  absolute("DEPON release (10 typed) → dose painted", "dose", 5);
  // The figures are in KiB, so dividing by 1024 shows MiB: 51200 becomes 50.0.
  against_floor("peak resident memory (VmHWM), welcome window shown", "program", "peak", "floor", "peak",
                "MiB", 1.0 / 1024, 1.15);
  // The floor has no session to go through, so its peak after start-up serves again.
  against_floor("peak resident memory (VmHWM), after the calculator", "program", "session_peak", "floor",
                "peak", "MiB", 1.0 / 1024, 1.15);
  against_floor("start → first paint, session bus with no services", "program_quiet_bus", "painted",
                "floor_quiet_bus", "painted", "ms", 1, 1.10);
  {
    // The floor stalls on a bus that never answers; the program must not, in any round.
    const auto& rounds = results["program_silent_bus"]["painted"];
    const double slowest = *std::max_element(rounds.begin(), rounds.end());
    const double floor = median("floor_silent_bus", "painted"),
                 mine = median("program_silent_bus", "painted");
    // Judged by the slowest round, so a single round of 1200 ms misses the target whatever the
    // median is.
    const bool met = slowest < 1000;
    all_met = all_met && met;
    // The row exists only if the deadline passed; otherwise the lookup creates an empty one.
    const bool outlasted = !results["floor_silent_bus"]["outlasted"].empty();
    // When the floor's time is only a lower bound, the ratio is an upper bound: 450 ms against
    // more than 90000 ms prints as "< 0.0050×".
    std::printf(
        "| start → first paint, session bus that never answers (floor: 1 round) | %s%.1f ms | %.1f ms "
        "(slowest %.1f ms) | %s%.4f× | | every round < 1 s | %s |\n",
        outlasted ? "> " : "", floor, mine, slowest, outlasted ? "< " : "", mine / floor, met ? "yes" : "NO");
  }

  // The benchmark's own checks: it sees what it claims to measure.
  bool checks = true;
  const auto& changed = results["program"]["dose_changed"];
  const auto changed_count = std::count(changed.begin(), changed.end(), 1.0);
  std::printf("\nchecks:\n- the dose label's pixels changed in %ld of %zu rounds\n", changed_count,
              changed.size());
  checks = checks && changed_count == static_cast<long>(changed.size());
  for (const char* row : {"painted", "dose"}) {
    // The preloaded library sleeps once at start and once when the dose is set, so each of the two
    // rows should grow by one delay.
    const double added = median("delayed", row) - median("program", row);
    // A 100 ms delay may show as anything from 75 to 150 ms, which leaves room for noise and for a
    // sleep that runs over.
    const bool about = added >= 0.75 * options.delay_ms && added <= 1.5 * options.delay_ms;
    checks = checks && about;
    std::printf("- a %d ms delay (LD_PRELOAD) in %s shows as +%.1f ms: %s\n", options.delay_ms,
                std::strcmp(row, "dose") == 0 ? "setting the dose" : "starting", added,
                about ? "ok" : "FAILED");
  }
  const double stalled = median("floor_silent_bus", "painted");
  // Without a real stall in the floor, the row for the silent bus would prove nothing. A floor
  // that outlasted its deadline counts as 90000 ms and passes.
  const bool stall_seen = stalled > 5000;
  checks = checks && stall_seen;
  std::printf("- the floor, on a session bus that never answers, stalls for %.1f s: %s\n", stalled / 1000,
              stall_seen ? "the stall is real" : "NO STALL SEEN");
  std::printf("\ntargets %s; checks %s\n", all_met ? "all met" : "NOT all met", checks ? "passed" : "FAILED");
  return checks ? 0 : 1;
} catch (const std::exception& error) {
  // By the time this handler runs, the objects of the try block are destroyed, so a program still
  // being measured has been ended and the display closed.
  std::fprintf(stderr, "startup_probe: %s\n", error.what());
  return 2;
}
