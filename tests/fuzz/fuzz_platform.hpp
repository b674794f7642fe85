#pragma once
// A fake platform for the fuzzers: keys, passing time and failing file operations
// from a queue of events, and a look at the program before every poll.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/cp437.hpp"
#include "shell/program.hpp"
#include "tests/fuzz/invariants.hpp"
#include "tests/support/fake_platform.hpp"

namespace sapperon::testing {

struct Event {
    std::string key;         // what the poll returns ("" for no key)
    double seconds = 0;      // how far the clock moves on before it
    std::string failing_op;  // when set, the next file operation of this kind fails
    int failure = 0;
    bool other_rules = false;  // the other rule set from the next game on
};

[[noreturn]] inline void invariant_broken(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

class EventPlatform : public FakePlatform {
public:
    std::deque<Event> events;
    const Program* program = nullptr;  // checked before every poll when set
    double seconds_per_event = 0.01;

    // The game speaks to it, so that its phrases are made for every key too; each
    // must say something, in valid UTF-8.
    bool speaks() const override { return true; }
    void say(const std::string& phrase, Urgency) override {
        if (phrase.empty() || !decode_utf8(phrase)) invariant_broken("a phrase that says nothing or is not UTF-8");
    }

    std::string poll_key() override {
        ++polls;
        if (program != nullptr) {
            const std::string broken = broken_invariant(*program);
            if (!broken.empty()) invariant_broken(broken);
        }
        if (events.empty()) throw OutOfKeys();
        Event event = std::move(events.front());
        events.pop_front();
        advance(seconds_per_event + event.seconds);
        if (!event.failing_op.empty()) file_system.fail_next(event.failing_op, event.failure);
        if (event.other_rules) rules = rules == RuleSet::modern ? RuleSet::classic : RuleSet::modern;
        return event.key;
    }
};

}  // namespace sapperon::testing
