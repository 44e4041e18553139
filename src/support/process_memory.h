#pragma once
// The process's memory as the system reports it, for benchmark figures.
namespace tetsuro {

// A "VmRSS:"-style line of the process status file in MB; -1 where the
// system has no such file or line.
double processStatusMB(const char* key);
// Peak resident memory in MB (-1 where unknown).
inline double peakRssMB() { return processStatusMB("VmHWM:"); }

}  // namespace tetsuro
