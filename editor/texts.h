#pragma once

// The editor's wording of what the core reports as data.

#include "handling/handlingdata.h"
#include "handling/save.h"

#include <QString>

namespace editor {

// "Das Fahrzeug <id> kann nicht gespeichert werden: Das Feld „<caption>“ im Rahmen „<frame>“
// <reason>. Es wurde nichts gespeichert.", the field named as the window labels it.
QString refusaltext(const handling::handlingdata& data, const handling::refusal& refused);

} // namespace editor
