#pragma once

#include <QString>

#include <array>

// The rights an employee may hold, as the console consults them. The values are the entries'
// numbers: the stored text holds entries 1 to 23 at its positions 1 to 23 and entry 27 at its
// position 24; entries 24 to 26 have no position, so no stored text grants them.
enum class TAccessRight : quint8 {
    arCloseProgram = 1,
    arStations,
    arProfiles,
    arUserAccounts,
    arPrepaidCodes,
    arEmployees,
    arProducts,
    arSettings,
    arStationCommands,
    arMessages,
    arPostpaidSession,
    arPrepaidSession,
    arUserSession,
    arCodeSession,
    arGuestSession,
    arBillSessions,
    arSessionControl,
    arSales,
    arReceipts,
    arTransactions,
    arLoginStatistic,
    arTurnoverStatistic,
    arDeleteStatistic,
    arArchiveDatabase,
    arRestoreDatabase,
    arOptimizeDatabase,
    arLanguage,
};

// The rights record of the employee on duty: one flag per TAccessRight.
class TAccessRights final
{
public:
    // The stored texts of the two presets the employee editor offers.
    static inline const QString AdministratorPreset = QStringLiteral("111111111111111111111111");
    static inline const QString StaffPreset = QStringLiteral("110110001111111111000001");
    // Positions of the stored text.
    static constexpr int StoredPositions = 24;

    // Before anyone has logged in, only ending the program is allowed.
    static TAccessRights BeforeLogin();
    // The rights of a stored AccessRights text: a "1" at a position grants its right; any other
    // character, and a position the text does not reach, grants nothing.
    static TAccessRights FromText(QStringView accessRights);

    bool Granted(TAccessRight right) const { return m_granted[index(right)]; }
    bool operator[](TAccessRight right) const { return Granted(right); }
    bool operator==(const TAccessRights &) const = default;

private:
    static constexpr std::size_t index(TAccessRight right) { return std::size_t(right) - 1; }

    std::array<bool, std::size_t(TAccessRight::arLanguage)> m_granted{};
};
