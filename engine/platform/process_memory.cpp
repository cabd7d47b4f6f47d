/*
 * Takes the peak from the VmHWM line of /proc/self/status, or from getrusage when that line cannot
 * be had.
 */
#include "engine/platform/process_memory.h"

#include <sys/resource.h>

#include <cstdio>

namespace eng {

double peakResidentMegabytes() {
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[128];
        long kilobytes = -1;
        // The -1 means no match yet, so reading stops at the first VmHWM line or at the end of the
        // file.
        while (kilobytes < 0 && std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) != 1) kilobytes = -1;
        std::fclose(status);
        if (kilobytes >= 0) return static_cast<double>(kilobytes) / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void resetPeakResidentMemory() {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

}  // namespace eng
