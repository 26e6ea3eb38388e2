#include "handling/gametable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace handling {

namespace {

// The game's table of identifiers, slot 0 first, copied from its code (a public decompilation
// of the game, the edition with 33 fields per vehicle line). Bike lines name slots 81 to 85,
// boat lines 86 to 96, aircraft lines 96 to 105.
constexpr std::string_view identifiers[gameslots] = {
    "LANDSTAL", "IDAHO",    "STINGER",  "LINERUN",  "PEREN",    "SENTINEL", "PATRIOT",  "FIRETRUK",
    "TRASH",    "STRETCH",  "MANANA",   "INFERNUS", "PONY",     "MULE",     "CHEETAH",  "AMBULAN",
    "FBICAR",   "MOONBEAM", "ESPERANT", "TAXI",     "KURUMA",   "BOBCAT",   "MRWHOOP",  "BFINJECT",
    "POLICE",   "ENFORCER", "SECURICA", "BANSHEE",  "BUS",      "RHINO",    "BARRACKS", "TRAIN",
    "HELI",     "DODO",     "COACH",    "CABBIE",   "STALLION", "RUMPO",    "RCBANDIT", "MAFIA",
    "AIRTRAIN", "DEADDODO", "FLATBED",  "YANKEE",   "GOLFCART", "VOODOO",   "WASHING",  "CUBAN",
    "ROMERO",   "PACKER",   "ADMIRAL",  "GANGBUR",  "ZEBRA",    "TOPFUN",   "GLENDALE", "OCEANIC",
    "HERMES",   "SABRE1",   "SABRETUR", "PHEONIX",  "WALTON",   "REGINA",   "COMET",    "DELUXO",
    "BURRITO",  "SPAND",    "BAGGAGE",  "KAUFMAN",  "RANCHER",  "FBIRANCH", "VIRGO",    "GREENWOO",
    "HOTRING",  "SANDKING", "BLISTAC",  "BOXVILLE", "BENSON",   "DESPERAD", "LOVEFIST", "BLOODRA",
    "BLOODRB",  "BIKE",     "MOPED",    "DIRTBIKE", "ANGEL",    "FREEWAY",  "PREDATOR", "SPEEDER",
    "REEFER",   "RIO",      "SQUALO",   "TROPIC",   "COASTGRD", "DINGHY",   "MARQUIS",  "CUPBOAT",
    "SEAPLANE", "SPARROW",  "SEASPAR",  "MAVERICK", "COASTMAV", "POLMAV",   "HUNTER",   "RCBARON",
    "RCGOBLIN", "RCCOPTER",
};

// The names the game's own file gives the values in its comments.
constexpr std::string_view boatnames[] = {"ThrustY",       "ThrustZ",
                                          "ThrustAppZ",    "AqPlaneForce",
                                          "AqPlaneLimit",  "AqPlaneOffset",
                                          "WaveAudioMult", "MoveRes.x",
                                          "MoveRes.y",     "MoveRes.z",
                                          "TurnRes.x",     "TurnRes.y",
                                          "TurnRes.z",     "Look_L_R_BehindCamHeight"};
constexpr std::string_view bikenames[] = {
    "LeanFwdCOM",   "LeanFwdForce", "LeanBakCOM",   "LeanBackForce",   "MaxLean",
    "FullAnimLean", "DesLean",      "SpeedSteer",   "SlipSteer",       "NoPlayerCOMz",
    "WheelieAng",   "StoppieAng",   "WheelieSteer", "WheelieStabMult", "StoppieStabMult"};
constexpr std::string_view aircraftnames[] = {
    "Thrust",    "ThrustFallOff", "Yaw",       "YawStab",    "SideSlip",   "Roll",
    "RollStab",  "Pitch",         "PitchStab", "FormLift",   "AttackLift", "MoveRes",
    "TurnRes.x", "TurnRes.y",     "TurnRes.z", "SpeedRes.x", "SpeedRes.y", "SpeedRes.z"};

// The identifiers sorted, with their slots, for a look-up per line in a large file.
using sortedtable = std::array<std::pair<std::string_view, int>, gameslots>;
sortedtable sortedidentifiers() {
    sortedtable sorted;
    for (int slot = 0; slot < gameslots; ++slot)
        sorted[slot] = {identifiers[slot], slot};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

std::string_view gameidentifier(int slot) {
    return slot >= 0 && slot < gameslots ? identifiers[slot] : std::string_view();
}

int gameslot(std::string_view identifier) {
    // The sorted identifiers and where those of each first byte begin: most lines of a large
    // file are no identifier of the game's, and a look among a few ends sooner.
    struct table {
        sortedtable sorted = sortedidentifiers();
        std::array<std::uint8_t, 257> from{};
        table() {
            for (int c = 0, at = 0; c <= 256; ++c) {
                while (at < gameslots && static_cast<unsigned char>(sorted[at].first.front()) < c)
                    ++at;
                from[c] = static_cast<std::uint8_t>(at);
            }
        }
    };
    static const table look;
    if (identifier.empty())
        return unknownslot;
    const auto c = static_cast<unsigned char>(identifier.front());
    const auto first = look.sorted.begin() + look.from[c], last = look.sorted.begin() + look.from[c + 1];
    const auto at = std::lower_bound(first, last, identifier,
                                     [](const auto& entry, std::string_view id) { return entry.first < id; });
    return at != last && at->first == identifier ? at->second : unknownslot;
}

int markedvalues(linekind kind) {
    switch (kind) {
    case linekind::boat:
        return int(std::size(boatnames));
    case linekind::bike:
        return int(std::size(bikenames));
    case linekind::aircraft:
        return int(std::size(aircraftnames));
    case linekind::vehicle:
        break;
    }
    return 0;
}

std::string_view markedfieldname(linekind kind, int column) {
    const int k = column - 3;
    if (k < 0 || k >= markedvalues(kind))
        return {};
    switch (kind) {
    case linekind::boat:
        return boatnames[k];
    case linekind::bike:
        return bikenames[k];
    case linekind::aircraft:
        return aircraftnames[k];
    case linekind::vehicle:
        break;
    }
    return {};
}

} // namespace handling
