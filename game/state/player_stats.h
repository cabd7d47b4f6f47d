#pragma once
#include <string>

/// The saved state of one bike in the progress record.
struct PlayerStats {
    /// The bike's identity; equals `Name` of its catalogue entry (exact, case-sensitive).
    std::string Name;
    /// The bike is still locked.
    bool Lock = true;
};
