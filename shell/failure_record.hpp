#pragma once
// What the failure handler remembers: the failure that abandoned a screen, and
// whether one was reported already (a run reports one failure).
#include <optional>

namespace sapperon {

struct FailureRecord {
    std::optional<int> recorded;
    bool reported = false;
};

}  // namespace sapperon
