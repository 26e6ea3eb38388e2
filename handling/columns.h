#pragma once

// The columns of a vehicle row by name. Included by the core, the editor and tests.

namespace handling::col {

enum : int {
    wholeline = 0, // the line the row was read from
    identifier,
    mass,
    dimensionx,
    dimensiony,
    dimensionz,
    centrex,
    centrey,
    centrez,
    submerged,
    tractionmultiplier,
    tractionloss,
    tractionbias,
    gears,
    maxvelocity,
    acceleration,
    drive,
    engine,
    brakedeceleration,
    brakebias,
    abs,
    steeringlock,
    suspensionforce,
    suspensiondamping,
    seatoffset,
    damagemultiplier,
    value,
    suspensionupper,
    suspensionlower,
    suspensionbias,
    antidive,
    flags,
    frontlights,
    rearlights,
    vehicleclass, // derived from the identifier, no field of the line
};

static_assert(flags == 31 && vehicleclass == 34);

} // namespace handling::col
