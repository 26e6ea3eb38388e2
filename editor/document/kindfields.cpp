#include "editor/document/kindfields.h"

namespace editor {

namespace {

// How the game takes a value after reading it.
enum class taken { asread, sine, radians };

struct valuerow {
    const char* caption;
    const char* game;
    taken how;
};

// In the game's order of each kind's values, as its own file names them.
constexpr valuerow boatvalues[] = {
    {"Schub Y", "ThrustY", taken::asread},
    {"Schub Z", "ThrustZ", taken::asread},
    {"Schubpunkt Z", "ThrustAppZ", taken::asread},
    {"Gleitkraft", "AqPlaneForce", taken::asread},
    {"Gleitgrenze", "AqPlaneLimit", taken::asread},
    {"Gleitversatz", "AqPlaneOffset", taken::asread},
    {"Wellenklang", "WaveAudioMult", taken::asread},
    {"Fahrwiderstand X", "MoveRes.x", taken::asread},
    {"Fahrwiderstand Y", "MoveRes.y", taken::asread},
    {"Fahrwiderstand Z", "MoveRes.z", taken::asread},
    {"Drehwiderstand X", "TurnRes.x", taken::asread},
    {"Drehwiderstand Y", "TurnRes.y", taken::asread},
    {"Drehwiderstand Z", "TurnRes.z", taken::asread},
    {"Kamerahöhe hinten", "Look_L_R_BehindCamHeight", taken::asread},
};
constexpr valuerow bikevalues[] = {
    {"Schwerpunkt vorgebeugt", "LeanFwdCOM", taken::asread},
    {"Kraft vorgebeugt", "LeanFwdForce", taken::asread},
    {"Schwerpunkt zurückgelehnt", "LeanBakCOM", taken::asread},
    {"Kraft zurückgelehnt", "LeanBackForce", taken::asread},
    {"Größte Neigung", "MaxLean", taken::sine},
    {"Neigung der Animation", "FullAnimLean", taken::radians},
    {"Sollneigung", "DesLean", taken::asread},
    {"Lenkung nach Tempo", "SpeedSteer", taken::asread},
    {"Lenkung beim Rutschen", "SlipSteer", taken::asread},
    {"Schwerpunkt Z ohne Fahrer", "NoPlayerCOMz", taken::asread},
    {"Wheelie-Winkel", "WheelieAng", taken::sine},
    {"Stoppie-Winkel", "StoppieAng", taken::sine},
    {"Wheelie-Lenkung", "WheelieSteer", taken::asread},
    {"Wheelie-Stabilität", "WheelieStabMult", taken::asread},
    {"Stoppie-Stabilität", "StoppieStabMult", taken::asread},
};
constexpr valuerow aircraftvalues[] = {
    {"Schub", "Thrust", taken::asread},
    {"Schubabfall", "ThrustFallOff", taken::asread},
    {"Gieren", "Yaw", taken::asread},
    {"Gierstabilität", "YawStab", taken::asread},
    {"Seitenrutschen", "SideSlip", taken::asread},
    {"Rollen", "Roll", taken::asread},
    {"Rollstabilität", "RollStab", taken::asread},
    {"Nicken", "Pitch", taken::asread},
    {"Nickstabilität", "PitchStab", taken::asread},
    {"Formauftrieb", "FormLift", taken::asread},
    {"Anstellauftrieb", "AttackLift", taken::asread},
    {"Bewegungswiderstand", "MoveRes", taken::asread},
    {"Drehwiderstand X", "TurnRes.x", taken::asread},
    {"Drehwiderstand Y", "TurnRes.y", taken::asread},
    {"Drehwiderstand Z", "TurnRes.z", taken::asread},
    {"Tempowiderstand X", "SpeedRes.x", taken::asread},
    {"Tempowiderstand Y", "SpeedRes.y", taken::asread},
    {"Tempowiderstand Z", "SpeedRes.z", taken::asread},
};

struct kindrow {
    const char* name;
    const char* plural;
    const valuerow* values;
    int count;
};
constexpr kindrow kindtable[handling::linekindcount] = {
    {"Boot", "Boote", boatvalues, std::size(boatvalues)},
    {"Motorrad", "Motorräder", bikevalues, std::size(bikevalues)},
    {"Flugzeug", "Flugzeuge", aircraftvalues, std::size(aircraftvalues)},
};

const valuerow* findvalue(int column) {
    const auto kind = kindofcolumn(column);
    if (!kind)
        return nullptr;
    const kindrow& row = kindtable[static_cast<int>(*kind)];
    const int k = kindvalue(column);
    return k >= 1 && k <= row.count ? &row.values[k - 1] : nullptr;
}

} // namespace

std::optional<handling::linekind> kindofcolumn(int column) {
    if (column < kindcolumnbase || column >= kindcolumn(handling::linekind::aircraft, kindcolumnstride))
        return std::nullopt;
    return static_cast<handling::linekind>((column - kindcolumnbase) / kindcolumnstride);
}

QString kindname(handling::linekind kind) {
    return QString::fromUtf8(kindtable[static_cast<int>(kind)].name);
}

QString kindplural(handling::linekind kind) {
    return QString::fromUtf8(kindtable[static_cast<int>(kind)].plural);
}

QString valuecaption(int column) {
    const valuerow* row = findvalue(column);
    return row ? QString::fromUtf8(row->caption) : QString();
}

QString valuegamename(int column) {
    const valuerow* row = findvalue(column);
    if (!row)
        return {};
    const QString game = QString::fromLatin1(row->game);
    switch (row->how) {
    case taken::sine:
        return game + QStringLiteral(", Grad: das Spiel rechnet mit dem Sinus");
    case taken::radians:
        return game + QStringLiteral(", Grad: das Spiel rechnet im Bogenmaß");
    case taken::asread:
        break;
    }
    return game;
}

const handling::rangehint* valuerange(int column) {
    static constexpr handling::rangehint degrees[] = {
        {kindcolumn(handling::linekind::bike, 5), -90, 90, "-90", "90", true},
        {kindcolumn(handling::linekind::bike, 6), -90, 90, "-90", "90", true},
        {kindcolumn(handling::linekind::bike, 11), -90, 90, "-90", "90", true},
        {kindcolumn(handling::linekind::bike, 12), -90, 90, "-90", "90", true},
    };
    for (const handling::rangehint& range : degrees)
        if (range.column == column)
            return &range;
    return nullptr;
}

} // namespace editor
