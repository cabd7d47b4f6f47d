#include "game/state/player_data_handler.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "game/state/kvx_save_load.h"
#include "game/state/save_data.h"

std::vector<PlayerAttributes>& PlayerDataHandler::CheckSaveDataPlayers(
    std::vector<PlayerAttributes>& Players) {
    if (!SaveData::Instance) {
        // Saving a made-up record here would overwrite the player's file with the defaults.
        eng::Log::error("Bike roster not reconciled: the progress record is not loaded");
        return Players;
    }
    std::vector<PlayerStats> saved = SaveData::Instance->Players;
    if (saved.empty()) {
        saved = fromCatalogue(Players);
    } else if (saved.size() != Players.size()) {
        std::vector<PlayerStats> catalogue = fromCatalogue(Players);
        if (Players.size() > saved.size()) {
            for (PlayerStats& added : giveUnique(saved, catalogue)) saved.push_back(added);
        }
        // A saved list still longer than the catalogue holds bikes the catalogue no longer has
        // (a bike renamed while others were added). They go now, as they would on the next
        // start, so that the saved entries line up with the catalogue again; left in place they
        // would take the unlocks that bike selection writes by catalogue position.
        if (saved.size() > Players.size()) removeNamed(saved, giveUnique(catalogue, saved));
    }
    SaveData::Instance->Players = saved;
    KVX_SaveLoad::SaveProgress();

    std::size_t common = std::min(saved.size(), Players.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (Players[i].Name == saved[i].Name) Players[i].Locked = saved[i].Lock;
    }
    return Players;
}

std::vector<PlayerStats> PlayerDataHandler::giveUnique(const std::vector<PlayerStats>& Small,
                                                       const std::vector<PlayerStats>& Big) {
    std::vector<PlayerStats> unique;
    for (const PlayerStats& entry : Big) {
        bool known = std::any_of(Small.begin(), Small.end(),
                                 [&](const PlayerStats& s) { return s.Name == entry.Name; });
        if (!known) unique.push_back(entry);
    }
    return unique;
}

std::vector<PlayerStats> PlayerDataHandler::fromCatalogue(
    const std::vector<PlayerAttributes>& Players) {
    std::vector<PlayerStats> list;
    list.reserve(Players.size());
    for (const PlayerAttributes& bike : Players) list.push_back({bike.Name, bike.Locked});
    return list;
}

void PlayerDataHandler::removeNamed(std::vector<PlayerStats>& saved,
                                    const std::vector<PlayerStats>& gone) {
    for (const PlayerStats& g : gone) {
        // One pass per entry of gone; the entry that moves into a freed place is not looked at
        // in the same pass (a repeated name in gone removes the next copy).
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i].Name == g.Name) saved.erase(saved.begin() + static_cast<long>(i));
        }
    }
}
