#pragma once

namespace eng {

/// The process's largest resident memory so far, in megabytes: the kernel's high-water mark,
/// which resetPeakResidentMemory starts again from the memory in use.
double peakResidentMegabytes();

/// Starts the high-water mark again from the memory in use now (where the kernel allows it;
/// otherwise the peak stays that of the whole process).
void resetPeakResidentMemory();

}  // namespace eng
