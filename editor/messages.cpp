#include "editor/messages.h"

#include "editor/layout.h"
#include "toolkit/toolkit.h"

namespace editor {

namespace {

QString causetext(const handling::fileresult& result, bool writing) {
    using handling::filecause;
    switch (result.cause) {
    case filecause::none:
        return QString();
    case filecause::denied:
        return writing ? QStringLiteral("Die Datei ist anscheinend schreibgeschützt.")
                       : QStringLiteral("Die Datei ist anscheinend lesegeschützt.");
    case filecause::diskfull:
        return QStringLiteral("Der Datenträger ist voll.");
    case filecause::isfolder:
        return QStringLiteral("Der Pfad ist ein Ordner.");
    case filecause::nofolder:
        return QStringLiteral("Der Ordner existiert nicht.");
    case filecause::nofile:
        return QStringLiteral("Die Datei existiert nicht.");
    case filecause::noname:
        return QStringLiteral("Es ist kein Dateiname angegeben.");
    case filecause::notregular:
        return QStringLiteral("Der Pfad ist keine gewöhnliche Datei.");
    case filecause::toolarge:
        return QStringLiteral("Die Datei ist zu groß.");
    case filecause::outofmemory:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case filecause::system:
        break;
    }
    // The system's own sentence, in the user's language.
    QString text = result.errorstring;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString withcause(QString message, const handling::fileresult& result, bool writing) {
    const QString cause = causetext(result, writing);
    if (!cause.isEmpty())
        message += QLatin1Char(' ') + cause;
    return message;
}

// The caption beside a column's control and the frame it belongs to; a control without a
// label (the flags text box) is named by its frame alone.
QString fieldname(int column) {
    for (const layout::fieldrow& row : layout::fieldtable) {
        if (row.column != column)
            continue;
        const layout::framerow& frame = *layout::findframe(row.frame);
        const char* caption = row.control == layout::kind::check ? layout::abscaption
                              : row.label                        ? layout::findlabel(row.label)->caption
                                                                 : nullptr;
        if (!caption)
            return QStringLiteral("„%1“").arg(QString::fromUtf8(frame.caption));
        return QStringLiteral("„%1“ im Rahmen „%2“")
            .arg(QString::fromUtf8(caption), QString::fromUtf8(frame.caption));
    }
    return QString::number(column);
}

} // namespace

QString readmessage(const QString& path, const handling::fileresult& result) {
    return withcause(QStringLiteral("Fehler beim lesen von ") + path + QLatin1Char('.'), result, false);
}

QString writemessage(const QString& path, const handling::fileresult& result) {
    return withcause(QStringLiteral("Fehler beim schreiben von ") + path + QLatin1Char('.'), result, true);
}

QString refusalmessage(const handling::handlingdata& data, const handling::refusal& refused) {
    const QString problem = refused.reason == handling::refusal::blank
                                ? QStringLiteral("enthält ein Leerzeichen")
                                : QStringLiteral("ist leer, aber ein Feld dahinter nicht");
    return QStringLiteral("Das Fahrzeug %1 kann nicht gespeichert werden: Das Feld %2 %3. Es wurde "
                          "nichts gespeichert.")
        .arg(toolkit::totext(data.cell(refused.row, 1)), fieldname(refused.column), problem);
}

QString hexmessage() {
    return QStringLiteral("Hier darf nur Hexadezimal geschrieben werden");
}

question overwritequestion(const QString& filename) {
    return {QStringLiteral("Die Datei %1 wurde außerhalb von Quorvel geändert. Trotzdem überschreiben?")
                .arg(filename),
            {QStringLiteral("&Überschreiben"), QStringLiteral("Abbrechen")}};
}

question savequestion(const QString& filename) {
    return {QStringLiteral("Sollen die Änderungen an %1 gespeichert werden?").arg(filename),
            {QStringLiteral("&Speichern"), QStringLiteral("&Verwerfen"), QStringLiteral("Abbrechen")}};
}

QString commandlinemessage(const QStringList& unknown) {
    const QString what = !unknown.isEmpty()
                             ? QStringLiteral("Unbekannte Option: ") + unknown.join(QStringLiteral(", "))
                             : QStringLiteral("Es kann nur eine Datei geöffnet werden.");
    return what + QStringLiteral("\nAufruf: quorvel [Datei]; quorvel --help zeigt die Optionen.\n");
}

QString nodisplaymessage() {
    return QStringLiteral(
        "Quorvel kann kein Fenster öffnen: Es ist keine Anzeige erreichbar. Ist DISPLAY oder "
        "WAYLAND_DISPLAY gesetzt?\n");
}

} // namespace editor
