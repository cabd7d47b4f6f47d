// Save file text for the save loader, read and checked against its digest the way a load does:
// the record is read or refused with the reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/state/kvx_save_load.h"
#include "game/state/save_data.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SaveData record;
    std::string problem;
    if (!KVX_SaveLoad::ReadRecord(text, record, problem)) {
        tj::fuzz::require(!problem.empty(), "a refused save says why");
        return 0;
    }
    // The digest covers the record written out again, names that are not UTF-8 included.
    SaveData::Instance = std::make_unique<SaveData>(record);
    std::string digest = KVX_SaveLoad::HashGenerator(KVX_SaveLoad::SaveObjectJSON());
    SaveData::Instance.reset();
    tj::fuzz::require(digest.size() == 64, "every record has a digest");
    return 0;
}
