#pragma once
#include <vector>

#include "game/state/player_attributes.h"
#include "game/state/player_stats.h"

/// Brings the bike catalogue and the saved bike list together when bike selection starts: the
/// save learns of added bikes and forgets removed ones, the catalogue takes the saved locks.
class PlayerDataHandler {
  public:
    /// Reconciles `SaveData::Instance->Players` with the catalogue, saves the record, and copies
    /// the saved lock flags into the catalogue wherever the names agree at the same position.
    /// Returns the same catalogue.
    std::vector<PlayerAttributes>& CheckSaveDataPlayers(std::vector<PlayerAttributes>& Players);

  private:
    /// Copies of the entries of Big, in order, whose names are not in Small.
    static std::vector<PlayerStats> giveUnique(const std::vector<PlayerStats>& Small,
                                               const std::vector<PlayerStats>& Big);
    /// One saved entry per catalogue entry, with the catalogue's lock flags.
    static std::vector<PlayerStats> fromCatalogue(const std::vector<PlayerAttributes>& Players);
    /// Removes every saved entry whose name belongs to an entry of gone.
    static void removeNamed(std::vector<PlayerStats>& saved, const std::vector<PlayerStats>& gone);
};
