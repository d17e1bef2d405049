/*
 * Starts an engine run, listens to the gesture events and hands tests what a single frame raised.
 * The constructor connects the listeners, Frame collects their entries, and the static Names and
 * Of reduce such a list to its order or to the data of one event.
 */
#pragma once

#include "engine/gestures/GestureRecogniser.h"
#include "engine/platform/Input.h"
#include "tests/support/Harness.h"

#include <string>
#include <utility>
#include <vector>

// A run with a listener on every gesture event, keeping what came in order.
struct GestureRecorder {
    struct Entry {
        std::string name;
        engine::gestures::Gesture gesture;
    };

    // Members are built before the constructor body runs, so the run has begun by the time the
    // body asks for the current recogniser.
    test::Harness harness;
    std::vector<Entry> entries;

    GestureRecorder() {
        auto& g = engine::gestures::GestureRecogniser::Current();
        for (auto& [event, name] :
             std::vector<std::pair<engine::Event<const engine::gestures::Gesture&>*, const char*>>{
                 {&g.touchStart, "touch start"},
                 {&g.touchDown, "touch down"},
                 {&g.touchUp, "touch up"},
                 {&g.swipeStart, "swipe start"},
                 {&g.swipe, "swipe"},
                 {&g.swipeEnd, "swipe end"},
                 {&g.twoFingerTouchStart, "two-finger touch start"},
                 {&g.twoFingerTouchUp, "two-finger touch up"},
                 {&g.twoFingerSwipeStart, "two-finger swipe start"},
                 {&g.twoFingerSwipe, "two-finger swipe"},
                 {&g.twist, "twist"},
                 {&g.pinch, "pinch"}})
            event->Add([this, name = std::string(name)](const engine::gestures::Gesture& gesture) {
                // The gesture is copied, so an entry outlasts the event. The listener holds this
                // recorder's address, so the recorder must stay where it was built.
                entries.push_back({name, gesture});
            });
    }

    // Runs one frame and gives what it raised.
    std::vector<Entry> Frame() {
        entries.clear();
        harness.Frame();
        // Moving hands the list over without copying. The member's contents are then unspecified,
        // which is why the next call clears it first.
        return std::move(entries);
    }

    static std::vector<std::string> Names(const std::vector<Entry>& entries) {
        std::vector<std::string> names;
        for (const Entry& entry : entries)
            names.push_back(entry.name);
        return names;
    }

    // The entries of one event.
    static std::vector<engine::gestures::Gesture> Of(const std::vector<Entry>& entries,
                                                     const std::string& name) {
        std::vector<engine::gestures::Gesture> found;
        for (const Entry& entry : entries)
            if (entry.name == name) found.push_back(entry.gesture);
        return found;
    }
};
