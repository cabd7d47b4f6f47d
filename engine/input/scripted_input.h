#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace eng {

class VirtualControls;

/// Input played from a file, one change a line: `SECONDS CONTROL VALUE`, with SECONDS counted in
/// unscaled time from the start of the run. Controls: the axes Horizontal and Vertical (-1..1),
/// the button Jump, Shift (the left Shift key) and any key name (0 lets go, 1 holds), and
/// `SECONDS Click /Canvas/Path`, which presses the UI button at that object path. Blank lines
/// and lines starting with '#' are skipped.
class ScriptedInput {
  public:
    enum class Kind { Axis, Button, Key, Click };
    struct Change {
        double time = 0;
        Kind kind = Kind::Axis;
        /// Axis or button name, or the object path of a click.
        std::string name;
        Key key = Key::None;
        float value = 0;
        /// Line in the file, from 1.
        int line = 0;
    };
    /// Presses the button at an object path; false when there is nothing to press there.
    using ClickHandler = std::function<bool(std::string_view path)>;

    /// Reads a script; on a bad line, nothing and a message naming label and line.
    static std::optional<ScriptedInput> parse(std::string_view text, std::string_view label,
                                              std::string& error);
    static std::optional<ScriptedInput> load(const std::filesystem::path& file, std::string& error);

    /// Applies, in time order, every change not yet applied whose time is at or before
    /// nowSeconds. Returns how many were applied.
    int apply(double nowSeconds, VirtualControls& controls, const ClickHandler& click);
    /// True once every change has been applied.
    bool finished() const { return next_ >= changes_.size(); }
    /// All changes, in time order (equal times keep their file order).
    const std::vector<Change>& changes() const { return changes_; }

  private:
    void applyOne(const Change& change, VirtualControls& controls, const ClickHandler& click);

    std::vector<Change> changes_;
    std::size_t next_ = 0;
};

}  // namespace eng
