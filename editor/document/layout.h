#pragma once

// The editor window's layout, row for row as it is drawn up: positions and sizes in twips
// (15 to a pixel at 96 dots per inch), controls inside a frame relative to the frame.

#include "handling/fieldcodes.h"

#include <string_view>

namespace editor::layout {

constexpr int clientwidth = 8430;
constexpr int clientheight = 7695;

struct menurow {
    const char* name;
    const char* caption;
    const char* menu; // the menu that holds the item; nullptr for a menu of the bar
};
constexpr menurow menutable[] = {
    {"menufile", "&Datei", nullptr},
    {"menuopen", "&Öffnen", "menufile"},
    {"menusave", "&Speichern", "menufile"},
    {"menusaveas", "Speichern &unter", "menufile"},
    {"menupreview", "Änderungen &anzeigen…", "menufile"},
    {"menucheck", "&Prüfen…", "menufile"},
    {"menucompare", "&Vergleichen mit…", "menufile"},
    {"menuquit", "&Beenden", "menufile"},
    {"menuview", "&Ansicht", nullptr},
    {"menutable", "&Alle Fahrzeuge", "menuview"},
    {"menutablekinds", "&Zusatzwerte dieses Fahrzeugs", "menuview"},
    {"menuzoomin", "&Vergrößern", "menuview"},
    {"menuzoomout", "Ver&kleinern", "menuview"},
    {"menuzoomreset", "&Originalgröße", "menuview"},
    {"menuinfo", "&Info", nullptr},
    {"menuabout", "&Über…", "menuinfo"},
};
// The last item of the Datei menu; the recent files and a separator stand before it.
constexpr const char* quititem = "menuquit";

// The top strip and the other single controls.
struct box {
    int left, top, width, height;
};
constexpr box cardropdown = {120, 120, 1935, 315};
constexpr const char* cardropdowntext = "Fahrzeug auswählen";
constexpr box titlelabel = {2040, 120, 4095, 495};
constexpr const char* titlelabeltext = "Keine Datei geöffnet";
constexpr box line1 = {120, 600, 8280 - 120, 0}; // from 120, 600 to 8280, 600
constexpr box shape1 = {0, 0, 615, 615};
constexpr box showboatinfo = {6360, 5040, 1935, 375};
constexpr const char* showboatinfotext = "Wasserfahrzeug-Info";

enum class labelfont { standard, arial9 };

struct framerow {
    const char* name;
    const char* caption;
    int left, top, width, height;
    labelfont labels; // the font of the frame's labels
};
constexpr framerow frametable[] = {
    {"Frame5", "Übertragung", 120, 720, 3135, 2055, labelfont::arial9},
    {"Frame6", "Bremsen", 3480, 720, 2655, 975, labelfont::arial9},
    {"Frame4", "Traktion", 6360, 720, 1935, 1335, labelfont::standard},
    {"Frame7", "Aufhängung", 3480, 1800, 2655, 2415, labelfont::arial9},
    {"Frame2", "Maße", 6360, 2160, 1935, 1335, labelfont::standard},
    {"Frame1", "Verschiedenes", 120, 2880, 3135, 2535, labelfont::arial9},
    {"Frame3", "Schwerpunkt", 6360, 3600, 1935, 1335, labelfont::standard},
    {"Frame8", "Scheinwerfer", 3480, 4320, 2655, 1095, labelfont::standard},
    {"Frame9", "Eigenschaften", 120, 5520, 8175, 2055, labelfont::standard},
};

enum class kind { text, combo, check };

// The choices of combo(13), which shows its column unconverted.
// Both inline: one object for the whole program, so no translation unit refers to another's copy.
inline constexpr handling::codepair gearpairs[] = {
    {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}};
inline constexpr handling::codetable gearchoices = {gearpairs, 5};

enum class place { window, frame }; // a child of the window, or of its frame and placed relative to it
enum class align { left, right };
enum class shows { column, codetexts }; // a combo box shows its column as it stands, or its codes' texts

struct fieldrow {
    int column; // also the control's index: Text(2), combo(16), Check(20)
    kind control;
    const char* frame; // the frame the control belongs to
    bool inframe;      // a child of the frame, placed relative to it; else a child of the window
    int left, top, width, height;
    const char* label;   // the label beside it; nullptr when it has none
    const char* tooltip; // nullptr when it has none
    bool rightaligned;
    const handling::codetable* choices; // a combo box's list
    bool coded;                         // a combo box shows the display texts of its column's codes
};

// The rows are made by kind, so each states only what its kind has: a text box is a child of
// the window and may be right-aligned; only a combo box has choices.
constexpr fieldrow text(int column, const char* frame, box at, const char* label, const char* tooltip,
                        align a = align::left) {
    return {column,  kind::text,        frame,   false, at.left, at.top, at.width, at.height, label,
            tooltip, a == align::right, nullptr, false};
}
constexpr fieldrow combo(int column, const char* frame, place p, box at, const char* label,
                         const handling::codetable& choices, shows s) {
    return {column,  kind::combo, frame,    p == place::frame,    at.left, at.top, at.width, at.height, label,
            nullptr, false,       &choices, s == shows::codetexts};
}
constexpr fieldrow check(int column, const char* frame, place p, box at) {
    return {column,  kind::check, frame, p == place::frame, at.left, at.top, at.width, at.height,
            nullptr, nullptr,     false, nullptr,           false};
}

// Columns 2 to 33 in ascending order.
// clang-format off
constexpr fieldrow fieldtable[] = {
    text(2, "Frame1", {2040, 3120, 1095, 285}, "Label6", "[1.0 - 50000.0]"),
    text(3, "Frame2", {7320, 2400, 855, 285}, "Label24", "[0.0 - 20.0]"),
    text(4, "Frame2", {7320, 2760, 855, 285}, "Label25", "[0.0 - 20.0]"),
    text(5, "Frame2", {7320, 3120, 855, 285}, "Label26", "[0.0 - 20.0]"),
    text(6, "Frame3", {7440, 3840, 735, 285}, "Label27", "[-10.0 - 10.0]"),
    text(7, "Frame3", {7440, 4200, 735, 285}, "Label28", "[-10.0 - 10.0]"),
    text(8, "Frame3", {7440, 4560, 735, 285}, "Label29", "[-10.0 - 10.0]"),
    text(9, "Frame1", {2040, 3510, 1095, 285}, "Label7", "[10 - 120]"),
    text(10, "Frame4", {7560, 960, 615, 285}, "Label21", "[0.5 - 2.0]"),
    text(11, "Frame4", {7560, 1320, 615, 285}, "Label22", "[0.0 - 1.0]"),
    text(12, "Frame4", {7560, 1680, 615, 285}, "Label23", "[0.0 - 1.0]"),
    combo(13, "Frame5", place::window, {2280, 960, 855, 315}, "Label1", gearchoices, shows::column),
    text(14, "Frame5", {2280, 1320, 855, 285}, "Label2", "[5.0 - 250.0]", align::right),
    text(15, "Frame5", {2280, 1680, 855, 285}, "Label3", "[0.1 - 10.0]", align::right),
    combo(16, "Frame5", place::frame, {2160, 1320, 855, 315}, "Label4", handling::drivecodes, shows::codetexts),
    combo(17, "Frame5", place::frame, {2160, 1680, 855, 315}, "Label5", handling::enginecodes, shows::codetexts),
    text(18, "Frame6", {5280, 960, 735, 285}, "Label12", "[0.1 - 15.0]"),
    text(19, "Frame6", {5280, 1320, 735, 285}, "Label13", "[0.0 - 1.0]"),
    check(20, "Frame6", place::frame, {120, 600, 735, 255}),
    text(21, "Frame1", {2040, 3870, 1095, 285}, "Label8", "[10.0 - 40.0]"),
    text(22, "Frame7", {5040, 2040, 975, 285}, "Label15", "[0.0 - 3.0]"),
    text(23, "Frame7", {5040, 2400, 975, 285}, "Label16", "[0.0 - 0.2]"),
    text(24, "Frame1", {2040, 4260, 1095, 285}, "Label9", "[0.0 - 1.0]"),
    text(25, "Frame1", {2040, 4650, 1095, 285}, "Label10", "[0.2 - 5.0]"),
    text(26, "Frame1", {2040, 5040, 1095, 285}, "Label11", "[1 - 100000]"),
    text(27, "Frame7", {5040, 2760, 975, 285}, "Label17", "[0.0 - 0.5]"),
    text(28, "Frame7", {5040, 3120, 975, 285}, "Label18", "[-0.5 - 0.0]"),
    text(29, "Frame7", {5040, 3480, 975, 285}, "Label19", "[0.0 - 1.0]"),
    text(30, "Frame7", {5040, 3840, 975, 285}, "Label20", "[0.0 - 1.0]"),
    text(31, "Frame9", {1440, 5460, 780, 255}, nullptr, "[HEX]", align::right),
    combo(32, "Frame8", place::frame, {1080, 240, 1455, 315}, "Label30", handling::lightcodes, shows::codetexts),
    combo(33, "Frame8", place::window, {4560, 5040, 1455, 315}, "Label31", handling::lightcodes, shows::codetexts),
};
// clang-format on
constexpr const char* abscaption = "ABS:";
constexpr int flagstypinglimit = 7;

// Every label is 255 high and right-aligned; positions relative to its frame. There is no Label14.
constexpr int labelheight = 255;
struct labelrow {
    const char* name;
    const char* frame;
    const char* caption;
    int left, top, width;
};
constexpr labelrow labeltable[] = {
    {"Label1", "Frame5", "Anzahl der Gänge:", 360, 240, 1695},
    {"Label2", "Frame5", "Höchstgeschwindigkeit:", 120, 600, 1935},
    {"Label3", "Frame5", "Beschleunigung:", 600, 960, 1455},
    {"Label4", "Frame5", "Antriebsräder:", 840, 1320, 1215},
    {"Label5", "Frame5", "Motorart:", 1320, 1680, 735},
    {"Label6", "Frame1", "Gewicht:", 1080, 240, 735},
    {"Label7", "Frame1", "Untertauchen in %:", 240, 630, 1575},
    {"Label8", "Frame1", "Radeinschlagwinkel:", 60, 1020, 1755},
    {"Label9", "Frame1", "Mitte-Sitz Distanz:", 360, 1380, 1455},
    {"Label10", "Frame1", "Schadenszunahme:", 120, 1770, 1695},
    {"Label11", "Frame1", "Geldwert:", 960, 2160, 855},
    {"Label12", "Frame6", "Tempo-Verlust:", 360, 240, 1335},
    {"Label13", "Frame6", "Neigung:", 960, 600, 735},
    {"Label15", "Frame7", "Kraft-Ebene:", 120, 240, 1335},
    {"Label16", "Frame7", "Dämpfung:", 240, 600, 1215},
    {"Label17", "Frame7", "oberes Limit:", 240, 960, 1215},
    {"Label18", "Frame7", "unteres Limit:", 240, 1320, 1215},
    {"Label19", "Frame7", "Neigung:", 240, 1680, 1215},
    {"Label20", "Frame7", "Anti-Dive:", 240, 2040, 1215},
    {"Label21", "Frame4", "Multiplikator:", 120, 240, 975},
    {"Label22", "Frame4", "Verlust:", 480, 600, 615},
    {"Label23", "Frame4", "Neigung:", 360, 960, 735},
    {"Label24", "Frame2", "X:", 600, 240, 255},
    {"Label25", "Frame2", "Y:", 600, 600, 255},
    {"Label26", "Frame2", "Z:", 600, 960, 255},
    {"Label27", "Frame3", "X:", 600, 240, 255},
    {"Label28", "Frame3", "Y:", 600, 600, 255},
    {"Label29", "Frame3", "Z:", 600, 960, 255},
    {"Label30", "Frame8", "Vorne:", 480, 240, 495},
    {"Label31", "Frame8", "Hinten:", 360, 720, 615},
};

// flag(k) lies over Frame9 in column (k - 1) div 7 and row (k - 1) mod 7; its caption and
// tooltip are those of the flag table. Every box is 255 high.
constexpr int flagheight = 255;
struct flagrow {
    int index;
    int left, top, width;
};
constexpr flagrow flaglayout[] = {
    {1, 240, 5760, 1575},   {2, 240, 6000, 1575},   {3, 240, 6240, 1575},   {4, 240, 6480, 1695},
    {5, 240, 6720, 1575},   {6, 240, 6960, 1575},   {7, 240, 7200, 1575},   {8, 1920, 5760, 1575},
    {9, 1920, 6000, 1575},  {10, 1920, 6240, 1815}, {11, 1920, 6480, 1815}, {12, 1920, 6720, 1575},
    {13, 1920, 6960, 1935}, {14, 1920, 7200, 1575}, {15, 3960, 5760, 1575}, {16, 3960, 6000, 1815},
    {17, 3960, 6240, 1575}, {18, 3960, 6480, 1575}, {19, 3960, 6720, 1575}, {20, 3960, 6960, 1575},
    {21, 3960, 7200, 1575}, {22, 5880, 5760, 1815}, {23, 5880, 6000, 1935}, {24, 5880, 6240, 1575},
    {25, 5880, 6480, 1575}, {26, 5880, 6720, 1935}, {27, 5880, 6960, 1575}, {28, 5880, 7200, 1755},
};

// The frame and the label of a name; nullptr for a name no row has.
constexpr const framerow* findframe(std::string_view name) {
    for (const framerow& frame : frametable)
        if (name == frame.name)
            return &frame;
    return nullptr;
}
constexpr const labelrow* findlabel(const char* name) {
    if (name)
        for (const labelrow& label : labeltable)
            if (std::string_view(name) == label.name)
                return &label;
    return nullptr;
}
// The row of a field's column; nullptr for a column no row has.
constexpr const fieldrow* findfield(int column) {
    for (const fieldrow& row : fieldtable)
        if (row.column == column)
            return &row;
    return nullptr;
}
constexpr int frameindex(std::string_view name) {
    return static_cast<int>(findframe(name) - frametable);
}

// Every frame a row names exists, and so does every label it names: a typo fails the build.
constexpr bool namesresolve() {
    for (const fieldrow& row : fieldtable)
        if (!findframe(row.frame) || (row.label && !findlabel(row.label)))
            return false;
    for (const labelrow& label : labeltable)
        if (!findframe(label.frame))
            return false;
    return true;
}
static_assert(namesresolve(), "a layout row names a frame or a label that no row has");

} // namespace editor::layout
