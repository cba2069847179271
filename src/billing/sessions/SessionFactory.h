#pragma once

#include <memory>

class Clock;
class TkxDataSet;
class TSession;
class TSessionItem;

namespace SessionFactory {

// The session object of a stored Sessions row, as a restarted console rebuilds it: the kind its
// SessionType names, and for a user or a code the flat-rate kind while the account has a flat
// rate booked. Nothing for a row of no kind. The object still has to be started.
std::unique_ptr<TSession> CreateFromItem(const Clock &clock, TkxDataSet *dataSet, const TSessionItem &stored);

} // namespace SessionFactory
