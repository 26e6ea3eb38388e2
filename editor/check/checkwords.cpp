#include "editor/check/checkwords.h"

#include "editor/document/fields.h"

#include "handling/codepage.h"
#include "handling/load.h"

namespace editor {

namespace {

using handling::findingrule;

QString quoted(const std::string& bytes) {
    return QStringLiteral("„%1“").arg(handling::decodebytes(bytes));
}

QString rangetext(int column) {
    const handling::rangehint* hint = handling::rangeof(column);
    if (!hint)
        return QString();
    return QStringLiteral("außerhalb von %1 bis %2")
        .arg(QLatin1String(hint->leasttext), QLatin1String(hint->mosttext));
}

QString readstext(const handling::finding& found) {
    return found.reads.empty() ? QStringLiteral("keine Zahl") : handling::decodebytes(found.reads);
}

// What stands after the vehicle, or alone where the finding has none.
QString whattext(const handling::finding& found) {
    const QString vehicle = handling::decodebytes(found.vehicle);
    switch (found.rule) {
    case findingrule::readsother:
        return quoted(found.text) + QStringLiteral(" – das Spiel liest ") + readstext(found);
    case findingrule::outofrange:
        return quoted(found.text) + QStringLiteral(" – ") + rangetext(found.column);
    case findingrule::longline:
        return QStringLiteral("Zeile mit %1 Zeichen – das Spiel verträgt höchstens %2")
            .arg(found.count)
            .arg(handling::gamelinesize);
    case findingrule::noend:
        return QStringLiteral("die Zeile %1 fehlt – das Spiel liest über das Ende der Datei hinaus")
            .arg(quoted(std::string(handling::endline)));
    case findingrule::blankline:
        if (found.row == 0)
            return QStringLiteral("leere Zeile vor dem ersten Fahrzeug – das Spiel stürzt beim Start ab");
        return QStringLiteral("leere Zeile – das Spiel rechnet die Werte von %1 ein zweites Mal um")
            .arg(vehicle);
    case findingrule::repeated:
        return QStringLiteral("steht später noch einmal – das Spiel nimmt die Werte aus Zeile %1")
            .arg(found.other);
    case findingrule::behindend:
        return QStringLiteral("steht hinter %1 – das Spiel liest die Zeile nicht")
            .arg(quoted(std::string(handling::endline)));
    case findingrule::more:
        return QStringLiteral("und %1 weitere Befunde, die hier nicht aufgeführt sind").arg(found.count);
    }
    return QString();
}

// The blank line's vehicle is the one before it, which its sentence names.
bool namesvehicle(const handling::finding& found) {
    return found.row != 0 && found.rule != findingrule::blankline;
}

} // namespace

QString kindtext(handling::findingkind kind) {
    return kind == handling::findingkind::error ? QStringLiteral("Fehler") : QStringLiteral("Hinweis");
}

findingwords findingparts(const handling::finding& found) {
    findingwords words;
    words.vehicle = handling::decodebytes(found.vehicle);
    if (found.column != 0) {
        words.field = fieldname(found.column);
        words.text = handling::decodebytes(found.text);
        words.reads = found.rule == findingrule::outofrange ? readstext(found) + QStringLiteral(" (") +
                                                                  rangetext(found.column) + QLatin1Char(')')
                                                            : readstext(found);
    } else {
        words.text = whattext(found);
    }
    return words;
}

QString findingtext(const handling::finding& found) {
    QString text;
    if (namesvehicle(found)) {
        text = handling::decodebytes(found.vehicle);
        if (found.column != 0)
            text += QStringLiteral(", ") + fieldname(found.column);
        text += QStringLiteral(": ");
    }
    return text + whattext(found);
}

QString findingline(const QString& file, const handling::finding& found) {
    const bool placed = found.line > 0 && found.rule != findingrule::more;
    return file + QLatin1Char(':') + (placed ? QString::number(found.line) + QLatin1Char(':') : QString()) +
           QLatin1Char(' ') + findingtext(found);
}

question checksavequestion(const QString& filename, const handling::finding& first) {
    return {QStringLiteral("Das Spiel kann %1 so nicht lesen: Zeile %2, %3. Trotzdem speichern?")
                .arg(filename)
                .arg(first.line)
                .arg(findingtext(first)),
            {QStringLiteral("&Speichern"), QStringLiteral("Abbrechen")}};
}

QString checkusagemessage(const QStringList& unknown) {
    const QString what = !unknown.isEmpty()
                             ? QStringLiteral("Unbekannte Option: ") + unknown.join(QStringLiteral(", "))
                             : QStringLiteral("--check prüft genau eine Datei.");
    return what + QStringLiteral("\nAufruf: quorvel --check Datei\n");
}

} // namespace editor
