#pragma once

#include <QStringList>

// "quillon-station swarm ...": many stations from one process against a server, for load tests.
// Returns the program's exit code.
int RunSwarm(const QStringList &arguments);
