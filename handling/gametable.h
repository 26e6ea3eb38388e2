#pragma once

// The game's own tables: its vehicle identifiers in the order of its slots, the bike, boat and
// aircraft lines and the names of their values. Facts of the game, for the check and tests.

#include <string_view>

namespace handling {

// The game's slots: 0 to 105 hold its vehicles, unknownslot is where an identifier not in the
// table lands, one past the end.
constexpr int gameslots = 106;
constexpr int unknownslot = gameslots;
constexpr int bikefirst = 81, bikelast = 85;          // BIKE to FREEWAY
constexpr int boatfirst = 86, boatlast = 96;          // PREDATOR to SEAPLANE
constexpr int aircraftfirst = 96, aircraftlast = 105; // SEAPLANE to RCCOPTER

// The identifier of slot (0 to gameslots - 1).
std::string_view gameidentifier(int slot);
// The slot of an identifier: compared exactly, case and all; unknownslot for one not there.
int gameslot(std::string_view identifier);

// The kinds of line the game reads: vehicle lines, and the lines marked '!', '%' and '$'.
enum class linekind { vehicle, bike, boat, aircraft };
// The number of values after a marked line's identifier (0 for vehicle lines, which have
// their own fields).
int markedvalues(linekind kind);
// The game's name of a marked line's value in token column (3 on), empty outside.
std::string_view markedfieldname(linekind kind, int column);

} // namespace handling
