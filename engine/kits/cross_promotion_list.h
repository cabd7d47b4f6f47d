#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Reads the list of promoted games, an XML text resource: the document's last top-level node
/// is the root; each child element of the root is one game, in display order, with the child
/// elements "name", "bundleid" and "appid" (others are ignored, and so are the root's and the
/// games' own element names):
///
///     <games>
///       <game><name>Tidejump</name><bundleid>com.brindlecove.tidejump</bundleid>
///             <appid>tidejump</appid></game>
///     </games>
class CrossPromotionList {
  public:
    struct Entry {
        std::string name;
        std::string bundleId;
        std::string appId;
    };

    /// The games of the XML text, or nullopt with the reason when it is not XML or lists none.
    static std::optional<std::vector<Entry>> parse(std::string_view xml, std::string& reason);
    /// The games of a content file; a missing file, text that is not XML or a list without
    /// games gives one log line and an empty list.
    static std::vector<Entry> read(std::string_view contentPath);
};

}  // namespace eng
