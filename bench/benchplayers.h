/*
 * Fills the Spieler table by running one prepared INSERT `count` times inside
 * kb::Database::transaction(). Names, birth date, activity and sex are drawn from one seeded
 * generator, while the pass number, the name suffix and the street follow from the row index. The
 * first insert that fails ends the loop with its error, of which the caller sees only false.
 */
#pragma once
// A register of invented players for the benchmarks, the same on every run (fixed seed).
#include "core/database.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

namespace kbbench {

// Inserts `count` players in one transaction; with `withAddress` each gets a street, postcode and
// town as well, as the printouts read them.
inline bool fillPlayers(int count, bool withAddress) {
    const QStringList surnames = {"Müller",  "Schmidt",    "Schneider", "Fischer",  "Weber",    "Meyer",
                                  "Wagner",  "Becker",     "Schulz",    "Hoffmann", "Schäfer",  "Koch",
                                  "Bauer",   "Richter",    "Klein",     "Wolf",     "Schröder", "Neumann",
                                  "Schwarz", "Zimmermann", "Özdemir"};
    const QStringList firstNames = {"Jonas", "Leon",  "Finn", "Lukas", "Anna",
                                    "Lea",   "Marie", "Emma", "Paul",  "Ben"};
    QRandomGenerator random(4711);
    return kb::Database::transaction([&] {
               QSqlQuery q(kb::Database::connection());
               q.prepare(
                   withAddress
                       ? QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, "
                                        "Geschlecht, Status, Strasse, PLZ, Ort) VALUES (?, ?, ?, ?, ?, ?, "
                                        "'Amateur', ?, '70173', 'Stuttgart')")
                       : QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, "
                                        "Geschlecht, Status) VALUES (?, ?, ?, ?, ?, ?, 'Amateur')"));
               for (int i = 0; i < count; ++i) {
                   // The running number keeps pass numbers distinct within one call: i = 42 gives
                   // P000042. A second call starts again at P000000.
                   q.addBindValue(QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
                   q.addBindValue(
                       QString(surnames[random.bounded(surnames.size())] + QString::number(i % 97)));
                   q.addBindValue(firstNames[random.bounded(firstNames.size())]);
                   // Adds 0 to 25999 days, so birth dates run from 1950-01-01 to 2021-03-08.
                   q.addBindValue(QDate(1950, 1, 1).addDays(random.bounded(26000)).toString(Qt::ISODate));
                   // Only a drawn 0 means inactive, so about three players in four are active.
                   q.addBindValue(random.bounded(4) ? 1 : 0);
                   q.addBindValue(int(random.bounded(2)));
                   // The address draws nothing from the generator, so the players are the same
                   // with and without it.
                   if (withAddress)
                       q.addBindValue(QStringLiteral("Hauptstraße %1").arg(1 + i % 60));
                   if (!q.exec())
                       return kb::Database::errorOf(q);
               }
               return kb::Status::success();
           })
        .ok();
}

} // namespace kbbench
