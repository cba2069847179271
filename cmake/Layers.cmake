# The layers of the code, lowest first, and what each may use. The library quillon_<layer> builds
# src/<layer>/; it may link and include only the layers listed for it (and Qt, SQLite and the
# system's libraries). Only gui uses QtWidgets. CheckLayers.cmake holds the code to this table.
set(QUILLON_LAYERS base platform texts link tariff profiles data billing cashdesk accounts server station console gui)

set(QUILLON_USES_base "")
set(QUILLON_USES_platform base)
set(QUILLON_USES_texts base)
set(QUILLON_USES_link base)
set(QUILLON_USES_tariff base)
set(QUILLON_USES_profiles base tariff)
set(QUILLON_USES_data base platform texts link tariff profiles)
set(QUILLON_USES_billing ${QUILLON_USES_data} data)
set(QUILLON_USES_cashdesk ${QUILLON_USES_billing} billing)
set(QUILLON_USES_accounts ${QUILLON_USES_data} data)
set(QUILLON_USES_server ${QUILLON_USES_cashdesk} cashdesk)
set(QUILLON_USES_station base platform link)
set(QUILLON_USES_console ${QUILLON_USES_server} server accounts)
set(QUILLON_USES_gui ${QUILLON_USES_console} console)
