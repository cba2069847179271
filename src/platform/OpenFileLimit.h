#pragma once

// Raises this process's limit of open files (RLIMIT_NOFILE) to its hard limit: a server or a load
// test holds a socket per station, thousands of them, beyond the usual soft limit of 1024. Returns
// the soft limit now in force, or -1 when it cannot be read.
long RaiseOpenFileLimit();
