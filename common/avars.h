// Names the trainer shares between its windows: stores, modules, help, users.
#pragma once

inline constexpr const char lexrnsco_ini[] = "LXRNWSCO.INI"; // scores and options
inline constexpr const char lexrnlvl_ini[] = "LXRNWLVL.INI"; // range levels
inline constexpr const char lexrnmst_ini[] = "LXRNWMST.INI"; // missed words
inline constexpr const char lexrnat[] = "LXRNATW";           // module name prefix
inline constexpr const char lexrnhlp[] = "DUROZEVE.HLP";     // general help file
inline constexpr const char defaultUserName[] = "User1";
inline constexpr const char lastUserName[] = "Last User"; // reserved application and key
