#pragma once
// The machine's ports over Qt that need no window of their own, as one set: what the program
// (and a test or bench that runs the real window) holds for its App. The composition hands
// them to the App; the adapters themselves know no App.
#include "adapters/qt/QtDialogs.h"
#include "adapters/qt/QtMachine.h"
#include "adapters/qt/QtTimers.h"
#include "app/App.h"

namespace varnel {

struct QtPorts {
    // The App's ports over this set; the single-instance lock and the jobs when given.
    Ports ports(SingleInstance* instance = nullptr, Jobs* jobs = nullptr) {
        return Ports{&dialogs, &display, &clock, &sound, &cursor, &processes, instance, &timers, jobs};
    }

    QtDialogs dialogs;
    QtDisplay display;
    QtClock clock;
    QtSound sound;
    QtCursor cursor;
    QtProcesses processes;
    QtTimers timers;
};

}  // namespace varnel
