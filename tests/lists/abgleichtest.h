#pragma once
// A received list with three players and a register that knows two of them: one identical, one
// with differences (Mueller against Müller, another street, a new senior eligibility date), one
// not in the register.
#include "lists/meldung.h"
#include "lists/scrambler.h"
#include "masterdata/players.h"
#include "testutil.h"

namespace kbtest {

// A player line in file order (24 fields).
inline QStringList spielerZeile(const QString &pass, const QString &name, const QString &vorname,
                                const QString &gebDat, const QString &strasse, const QString &spBerSen = {}) {
    QStringList z(kb::Feld::Anzahl);
    z[kb::Feld::Passnummer] = pass;
    z[kb::Feld::Name] = name;
    z[kb::Feld::Vorname] = vorname;
    z[kb::Feld::GebDat] = gebDat;
    z[kb::Feld::SpielBerPflicht] = QStringLiteral("15.08.2016");
    z[kb::Feld::SpielBerFreund] = QStringLiteral("15.08.2016");
    z[kb::Feld::Strasse] = strasse;
    z[kb::Feld::PLZ] = QStringLiteral("35578");
    z[kb::Feld::Ort] = QStringLiteral("Wetzlar");
    z[kb::Feld::EMail] = pass.toLower() + QStringLiteral("@example.org");
    z[kb::Feld::SpielBerSenioren] = spBerSen;
    z[kb::Feld::Sortierung] = name + vorname;
    z[kb::Feld::Geschlecht] = QStringLiteral("1");
    z[kb::Feld::Aktiv] = QStringLiteral("1");
    z[kb::Feld::Vertragsspieler] = QStringLiteral("0");
    return z;
}

inline QList<QStringList> dreiSpieler() {
    return {spielerZeile("P100", "Schmidt", "Jonas", "12.03.2000", "Lahnstr. 3"),
            spielerZeile("P200", "Mueller", "Lena", "01.02.2001", "Neue Str. 2", "01.08.2017"),
            spielerZeile("P300", "Neumann", "Tim", "24.12.2002", "Am Berg 7")};
}

inline kb::MeldungKopf kopf(const QString &vereinsnummer = QStringLiteral("4711")) {
    kb::MeldungKopf k;
    k.verein = QStringLiteral("SV Grün-Weiß Wetzlar");
    k.vereinsnummer = vereinsnummer;
    k.spielzeit = QStringLiteral("2017/2018");
    k.name = QStringLiteral("Anna Becker");
    k.strasse = QStringLiteral("Hauptstr. 1");
    k.ort = QStringLiteral("35578 Wetzlar");
    k.telefonP = QStringLiteral("06441 12345");
    k.email = QStringLiteral("anna@example.org");
    k.bemerkung = QStringLiteral("Rückmeldung des Verbands");
    return k;
}

inline void schreibeListe(const QString &path, const kb::MeldungKopf &k, QList<QStringList> rows) {
    const kb::Status s = kb::MeldungErstellen(path, k, rows, false, kb::listFileKey());
    QVERIFY2(s.ok(), qPrintable(s.error()));
}

// The register: Schmidt exactly as in the list, Müller with the old street and no senior date.
inline void registerAnlegen() {
    const auto insert = [](const QString &pass, const QString &name, const QString &vorname, QDate geb,
                           const QString &strasse) {
        kb::PlayerRecord p;
        p.passnummer = pass;
        p.verein = QStringLiteral("4711");
        p.name = name;
        p.vorname = vorname;
        p.gebDat = geb;
        p.spielBerPflicht = p.spielBerFreund = QDate(2016, 8, 15);
        p.strasse = strasse;
        p.plz = QStringLiteral("35578");
        p.ort = QStringLiteral("Wetzlar");
        p.email = pass.toLower() + QStringLiteral("@example.org");
        p.status = QStringLiteral("Amateur");
        p.bemerkung = QStringLiteral("Torwart");
        const kb::Result<qint64> r = kb::PlayerRepository::insert(p);
        QVERIFY2(r.ok(), qPrintable(r.error()));
    };
    insert("P100", "Schmidt", "Jonas", QDate(2000, 3, 12), "Lahnstr. 3");
    insert("P200", QStringLiteral("Müller"), "Lena", QDate(2001, 2, 1), "Alte Str. 1");
    exec(QStringLiteral("UPDATE Spieler SET AusstellDatum = '2015-07-01', VorlageDatum = '2015-07-02'"));
}

// True when the parts occur in this order, each searched after the end of the one before (a
// printout repeats words such as "gleich" in its headings, so first occurrences do not tell).
inline bool folgen(const QString &text, const QStringList &parts) {
    qsizetype at = 0;
    for (const QString &p : parts) {
        const qsizetype found = text.indexOf(p, at);
        if (found < 0) {
            qWarning().noquote() << "not found after position" << at << ":" << p;
            return false;
        }
        at = found + p.size();
    }
    return true;
}

} // namespace kbtest
