#pragma once
// The machine ports on Qt: display, clock, sound, mouse pointer, outside
// programs.
#include <memory>

#include "ports/Machine.h"

class QSoundEffect;

namespace varnel {

// The primary screen. Qt lays windows out in logical pixels and scales them
// for the screen itself, so the program always sees 15 twips per pixel.
class QtDisplay : public Display {
public:
    int BitsPerPixel() const override;
    double TwipsPerPixel() const override { return 15.0; }
    int ScreenWidth() const override;
    int ScreenHeight() const override;
};

// The system clock; the date form of the locale Qt reads from the
// environment (LC_ALL, LC_TIME, LANG), from its own locale data, whether or
// not the C library has that locale.
class QtClock : public Clock {
public:
    std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
    DateForm LocalDateForm() const override;
};

// One shared sound effect: a new sound cuts off the one playing. A machine
// without an audio output plays nothing.
class QtSound : public SoundPlayer {
public:
    QtSound();
    ~QtSound() override;
    void Play(const std::string& wavPath) override;
    void Stop() override;

private:
    std::unique_ptr<QSoundEffect> effect_;
};

// The wait cursor over every window. Qt's override cursors stack; the
// program's pointer does not: one wait cursor at most, and restoring clears
// every override.
class QtCursor : public Cursor {
public:
    void SetWaiting(bool waiting) override;
};

// Outside programs through QProcess: program and argument list, no shell.
// A timed wait that runs out stops the program (terminate, then kill).
class QtProcesses : public Processes {
public:
    Outcome Run(const std::string& program, const std::vector<std::string>& args,
                std::chrono::milliseconds timeout) override;
    // Standard output goes nowhere. Standard error is read while the program
    // runs, on a thread of its own: its first 64 KiB are kept for the first
    // line, the rest is read and dropped, so neither a flood of output nor a
    // program that never ends holds the caller past the time limit or fills
    // its memory. A program still running at the time limit is killed with
    // the children it started (its process group, which it leads).
    Completion RunWithInput(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input, std::chrono::milliseconds timeout) override;
};

}  // namespace varnel
