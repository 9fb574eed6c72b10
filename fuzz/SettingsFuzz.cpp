// Fuzzes the settings reader: any bytes give a prize table within its limits, without a fault.
#include "assets/Settings.h"
#include "engine/DrawState.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Settings settings = ParseSettings(std::string(reinterpret_cast<const char*>(data), size));
    if (settings.prizes.size() > MaxPrizes)
        std::abort();
    for (const SettingsPrize& prize : settings.prizes)
        if (prize.count < 1 || prize.count > MaxPrizeSlots)
            std::abort();
    return 0;
}
