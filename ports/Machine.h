#pragma once
// Ports to the machine: the display, the clock, sounds, the mouse pointer and
// outside programs. Each has a Qt implementation in platform/qt and a scripted
// fake in tests/fakes.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

// The screen the program runs on.
class Display {
public:
    virtual ~Display() = default;
    // Bits per pixel times colour planes of the display (24 on a usual desktop);
    // 0 when the display cannot be asked.
    virtual int BitsPerPixel() const = 0;
    // Horizontal twips per pixel (15 at 96 dpi, 12 with large fonts).
    virtual double TwipsPerPixel() const = 0;
    // The whole screen, in pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
};

// How the reader's region writes a date in numbers: the order of day,
// month and year, and the character between them ("31.01.2001" is
// DayMonthYear with '.').
struct DateForm {
    enum Order { MonthDayYear, DayMonthYear, YearMonthDay };
    Order order = MonthDayYear;
    char separator = '/';
};

// The wall clock, and the region's way of writing its dates.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
    // The short numeric date form of the user's region.
    virtual DateForm LocalDateForm() const = 0;
};

// Sound playback. Playing is asynchronous; a later sound cuts an earlier one
// off; a missing file or a machine without sound plays nothing and reports
// nothing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::string& wavPath) = 0;
    virtual void Stop() = 0;
};

// The mouse pointer of the whole program.
class Cursor {
public:
    virtual ~Cursor() = default;
    // True: the hourglass for every window; False: each window's own pointer.
    // Calls do not nest: one False undoes any number of True.
    virtual void SetWaiting(bool waiting) = 0;
};

// Outside programs. A program is started from its path and an argument list,
// never through a shell; waiting always has a time limit.
class Processes {
public:
    virtual ~Processes() = default;
    enum class Outcome { NotStarted, Started, Finished, TimedOut };
    // Starts the program. With a positive timeout, waits at most that long for
    // it to end (Finished or TimedOut); otherwise returns Started at once.
    virtual Outcome Run(const std::string& program, const std::vector<std::string>& args,
                        std::chrono::milliseconds timeout) = 0;

    // How a program fed through RunWithInput ended.
    struct Completion {
        // NotStarted, Finished or TimedOut (a program that ran out of time
        // has been stopped).
        Outcome outcome = Outcome::NotStarted;
        // Finished: the program's exit status; -1 when a signal ended it.
        int exitStatus = -1;
        // The first line with text that the program wrote on its standard
        // error, without its line break ("" when it wrote none). Only the
        // start of that output is looked at: the rest is read and dropped.
        std::string firstErrorLine;
    };
    // Starts the program, writes `input` on its standard input and closes
    // it, then waits at most `timeout` for the program to end.
    virtual Completion RunWithInput(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& input, std::chrono::milliseconds timeout) = 0;
};

}  // namespace varnel
