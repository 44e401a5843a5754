/*
 * Builds a registration list of players as rows of strings, the last column of each row holding
 * its mark. Season, year and age-class helpers turn the user's choice into a birth-date window,
 * and kandidaten reads the players of that window from the register. The caller owns the candidate
 * rows and the list rows and passes both to the take-over and removal functions, which keep them
 * in step: marks carry the state, and the pass number links a list row to its candidate. Before
 * saving, spielerFelder cuts off the mark column.
 */
#include "kaderliste.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/sqlrows.h"
#include "masterdata/ageclasses.h"
#include "meldung.h"
#include "spielerfelder.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace kb::Kaderliste {
namespace {

constexpr int kErstesJahr = 1900;

// The season text joins two consecutive years, so 2024 becomes "2024/2025".
QString seasonOf(int firstYear) {
    return QString::number(firstYear) + u'/' + QString::number(firstYear + 1);
}

// Only the first four characters count. Text that is no number yields 0, so no error reaches the
// caller.
int firstYearOf(const QString &spielzeit) {
    return spielzeit.left(4).toInt();
}

// A register date as the list shows it: only dates after the zero date.
QString listDate(const QVariant &value) {
    // An unset date can arrive as an invalid value or as the zero date; both become empty text, so
    // the grid shows a blank instead of a meaningless day.
    const QDate d = dateFromSql(value);
    return d.isValid() && d > zeroDate() ? formatGermanDate(d) : QString();
}

QString flag(const QVariant &value) {
    return value.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString startSpielzeit(const QDate &today) {
    // The season changes on 1 May: 30.04.2025 still gives "2024/2025", 01.05.2025 gives
    // "2025/2026".
    return seasonOf(today.month() <= 4 ? today.year() - 1 : today.year());
}

QString spielzeitZurueck(const QString &spielzeit) {
    // The second year is rebuilt from the first, not read: "2024/2025" becomes "2023/2024".
    return seasonOf(firstYearOf(spielzeit) - 1);
}

QString spielzeitVor(const QString &spielzeit) {
    return seasonOf(firstYearOf(spielzeit) + 1);
}

QStringList jahrgaenge(int currentYear) {
    QStringList years;
    // Both ends are included, which makes 67 years; for 2025 they run from 2021 down to 1955. The
    // falling order matters to jahrgangRegel, where a higher position means an older year.
    for (int y = currentYear - 4; y >= currentYear - 70; --y)
        years << QString::number(y);
    return years;
}

QStringList altersklassenStaffel() {
    QStringList names = ageClassSelectorNames();
    names[0] = QStringLiteral("beliebig");
    return names;
}

QStringList altersklassenAltersklasse() {
    // Dropping the first name shifts the positions: "Senioren" is 0 here but 1 in the selector.
    // fensterAltersklasse expects the selector index, so a position in this list needs 1 added
    // first.
    return ageClassSelectorNames().mid(1);
}

Geburtsfenster fensterBeliebig(int currentYear) {
    return {QStringLiteral("01.01.") + QString::number(kErstesJahr),
            QStringLiteral("31.12.") + QString::number(currentYear)};
}

Geburtsfenster fensterJahrgang(const QString &von, const QString &bis) {
    // The year texts are joined unchecked. kandidaten parses the result and returns a failure when
    // either end is not a valid date.
    return {QStringLiteral("01.01.") + von, QStringLiteral("31.12.") + bis};
}

Geburtsfenster fensterAltersklasse(int klassenIndex) {
    // A class without a birth-year range of its own falls back to the open window. kErstesJahr is
    // handed over as the earliest year for classes with no lower limit.
    const std::optional<YearRange> range = BirthYearRange(klassenIndex, kErstesJahr);
    if (!range)
        return fensterBeliebig(Clock::currentYear());
    return {QStringLiteral("01.01.") + QString::number(range->first),
            QStringLiteral("31.12.") + QString::number(range->last)};
}

JahrgangPositionen jahrgangRegel(JahrgangPositionen p) {
    // Positions grow with age, so the window runs from an older "von" to a younger "bis" and needs
    // von >= bis. {0,3} and {3,0} both become {3,3}, {5,2} stays, {2,5} becomes {2,2}, and {0,0}
    // stays empty for the caller to handle.
    if (p.von == 0 && p.bis > 0)
        p.von = p.bis;
    else if (p.von > 0 && p.bis == 0)
        p.bis = p.von;
    if (p.von < p.bis)
        p.bis = p.von;
    return p;
}

QString kennungAuffuellen(const QString &text) {
    // Taking the last four characters pads and cuts in one step: "12" becomes "000012" and then
    // "0012", while "12345" keeps only "2345".
    return QString(QStringLiteral("0000") + text).right(4);
}

QString titel(const TitelAngaben &a) {
    QString t = QStringLiteral("Spielermeldung für ");
    switch (a.art) {
    case 2:
        t += QStringLiteral("Jahrgang ") + a.jahrgangVon;
        if (!a.jahrgangBis.isEmpty())
            t += QStringLiteral(" bis Jahrgang ") + a.jahrgangBis;
        break;
    case 3:
        t += QStringLiteral("Staffel: ") + a.staffel;
        // "0000" is what kennungAuffuellen makes of an empty input, so it stands for no code and
        // is left out. The test expects the padded form.
        if (a.kennung != u"0000")
            t += QStringLiteral(", Kennung: ") + a.kennung;
        break;
    case 4:
        t += QStringLiteral("Altersklasse ") + a.altersklasse;
        break;
    // Kind 1 ends here, as does any kind number without a case of its own.
    default:
        t += QStringLiteral("beliebige Spieler des Vereins");
    }
    return t;
}

namespace {
// Ignoring case makes "weber" and "Weber" equal. The callers therefore use a stable sort, which
// leaves equal names in the order they already had.
QCollator germanCollator() {
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}
} // namespace

Result<Unvollstaendige> unvollstaendigeSpieler() {
    QSqlQuery q(Database::connection());
    // Null needs its own test, because in SQL a comparison with the TRIM of a null value is
    // unknown and would not select the row.
    if (!Database::run(
            q,
            QStringLiteral("SELECT Passnummer, Name, Vorname FROM Spieler WHERE Passnummer IS NULL "
                           "OR TRIM(Passnummer) = ? OR Name IS NULL OR TRIM(Name) = ?"),
            {QString(""), QString("")}))
        return Database::errorOf(q);
    struct Row {
        QString pass, name, vorname;
    };
    QList<Row> rows;
    const Database::Columns columns(q);
    // Column positions are looked up once before the loop instead of by name for every row.
    const int passnummer = columns["Passnummer"], name = columns["Name"], vorname = columns["Vorname"];
    while (q.next())
        rows.append({q.value(passnummer).toString().trimmed(), q.value(name).toString().trimmed(),
                     q.value(vorname).toString().trimmed()});
    const QCollator collator = germanCollator();
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        if (const int c = collator.compare(a.name, b.name); c != 0)
            return c < 0;
        return collator.compare(a.vorname, b.vorname) < 0;
    });
    Unvollstaendige u;
    for (const Row &r : rows) {
        // A player lacking both pass number and surname is reported once, under the missing pass
        // number. The text uses whichever name parts exist, or "(ohne Namen)" when there are none.
        if (r.pass.isEmpty()) {
            QStringList parts;
            for (const QString &p : {r.name, r.vorname})
                if (!p.isEmpty())
                    parts << p;
            u.ohnePassnummer << (parts.isEmpty() ? QStringLiteral("(ohne Namen)")
                                                 : parts.join(QStringLiteral(", ")));
        } else {
            u.ohneName << QStringLiteral("Passnummer ") + r.pass +
                              (r.vorname.isEmpty() ? QString() : QStringLiteral(" (") + r.vorname + u')');
        }
    }
    return u;
}

Result<QList<KaderZeile>> kandidaten(const Geburtsfenster &fenster, int geschlecht, int aktiv) {
    // Both ends are checked before any SQL is built, so an invalid date is reported with the texts
    // the user chose and is never bound to the query.
    const QDate von = parseGermanDate(fenster.von);
    const QDate bis = parseGermanDate(fenster.bis);
    if (!von.isValid() || !bis.isValid())
        return Status::failure(QStringLiteral("Die Geburtsdaten der Auswahl (%1 bis %2) sind ungültig.")
                                   .arg(fenster.von, fenster.bis));
    // The register columns of the list fields, and those the contract fields are made from.
    QStringList selected;
    for (const SpielerFeld &f : listenFelder)
        if (f.stammSpalte)
            selected << QLatin1String(f.stammSpalte);
    selected << QStringLiteral("Status") << QStringLiteral("VStatus");
    QString sql =
        QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM Spieler WHERE TRIM(Passnummer) > ? AND TRIM(Name) > ? AND GebDat >= ? "
                       "AND GebDat <= ?");
    // Fixed condition texts only; every value is bound. A missing birth date never qualifies.
    QVariantList values{QString(""), QString(""), sqlDate(von), sqlDate(bis)};
    // Only 0 and 1 add a condition; 2, like any other number, leaves the filter out. Each added
    // "?" must have its value appended in the same order, because binding goes by position.
    if (geschlecht == 0 || geschlecht == 1) {
        sql += QStringLiteral(" AND Geschlecht = ?");
        values << geschlecht;
    }
    if (aktiv == 0 || aktiv == 1) {
        sql += QStringLiteral(" AND Aktiv = ?");
        // The parameter and the column count in opposite directions: choice 0 (active) looks for
        // Aktiv = 1, choice 1 (inactive) for Aktiv = 0.
        values << (aktiv == 0 ? 1 : 0);
    }
    // Namesakes in the order they were entered (a server gives rows back in no fixed order).
    sql += QStringLiteral(" ORDER BY LfdNr");
    QSqlQuery q(Database::connection());
    if (!Database::run(q, sql, values))
        return Database::errorOf(q);
    QList<KaderZeile> rows;
    const Database::Columns columns(q);
    // The fields taken from a register column: texts as they stand, dates as list dates, switches
    // as "1"/"0".
    struct Copied {
        // Pairs the target field in the row with the source column in the query result, so the
        // read loop needs no name lookups.
        int feld, column;
        FeldArt art;
    };
    std::vector<Copied> copied;
    for (const SpielerFeld &f : listenFelder)
        if (f.stammSpalte)
            copied.push_back({f.feld, columns[f.stammSpalte], f.art});
    const int status = columns["Status"], vStatus = columns["VStatus"];
    while (q.next()) {
        // The row gets its full width at once, so the indexed assignments below are valid. Fields
        // without a register column stay empty unless they are set explicitly.
        KaderZeile r(kKaderSpalten);
        for (const Copied &f : copied) {
            const QVariant v = q.value(f.column);
            r[f.feld] = f.art == FeldArt::Datum      ? listDate(v)
                        : f.art == FeldArt::Schalter ? flag(v)
                                                     : v.toString();
        }
        // uebernehmen later sorts the list by this joined key; the sort of the candidates below
        // compares the two names separately.
        r[Feld::Sortierung] = r[Feld::Name] + r[Feld::Vorname];
        // Only the exact text "Amateur" gives "0"; any other status, an empty one included, counts
        // as a contract player.
        r[Feld::Vertragsspieler] =
            q.value(status).toString() == u"Amateur" ? QStringLiteral("0") : QStringLiteral("1");
        const QString kategorie = q.value(vStatus).toString();
        r[Feld::Kategorie] = kategorie == u"Junioren"   ? QStringLiteral("1")
                             : kategorie == u"Senioren" ? QStringLiteral("2")
                                                        : QString();
        r[kMarkSpalte] = Mark::frei;
        rows << r;
    }
    // Surname, then first name, in the order people expect (umlauts, letter case).
    const QCollator collator = germanCollator();
    // The sort must be stable: players with equal names keep the LfdNr order of the query.
    std::stable_sort(rows.begin(), rows.end(), [&](const KaderZeile &a, const KaderZeile &b) {
        if (const int c = collator.compare(a[Feld::Name], b[Feld::Name]); c != 0)
            return c < 0;
        return collator.compare(a[Feld::Vorname], b[Feld::Vorname]) < 0;
    });
    // Numbering has to follow the sort, since the number is simply the row's position.
    nummerieren(rows);
    return rows;
}

void markeUmschalten(KaderZeile &row) {
    // value() returns an empty text when the row is too short to hold a mark, so such a row is
    // left unchanged.
    if (row.value(kMarkSpalte) == Mark::frei)
        row[kMarkSpalte] = Mark::markiert;
    else if (row.value(kMarkSpalte) == Mark::markiert)
        row[kMarkSpalte] = Mark::frei;
}

void alleMarkieren(QList<KaderZeile> &rows, bool markieren) {
    for (KaderZeile &r : rows)
        if (r[kMarkSpalte] != Mark::uebernommen)
            r[kMarkSpalte] = markieren ? Mark::markiert : Mark::frei;
}

int markierte(const QList<KaderZeile> &rows) {
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const KaderZeile &r) { return r[kMarkSpalte] == Mark::markiert; }));
}

void nummerieren(QList<KaderZeile> &rows) {
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i][Feld::Nr] = QString::number(i + 1);
}

int uebernehmen(QList<KaderZeile> &kandidaten, QList<KaderZeile> &liste) {
    int taken = 0;
    for (KaderZeile &k : kandidaten) {
        if (k[kMarkSpalte] != Mark::markiert)
            continue;
        // The row is copied while its mark is still "1"; only then does the candidate change to
        // "2". From here on the two rows are independent, with their own number and mark.
        liste << k;
        k[kMarkSpalte] = Mark::uebernommen;
        ++taken;
    }
    // This runs over the whole list, so rows without a pass number that were there before the
    // take-over go as well.
    liste.removeIf([](const KaderZeile &r) { return r.value(Feld::Passnummer).isEmpty(); });
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(liste.begin(), liste.end(), [&](const KaderZeile &a, const KaderZeile &b) {
        return collator.compare(a[Feld::Sortierung], b[Feld::Sortierung]) < 0;
    });
    // Renumbering comes after filtering and sorting, otherwise the numbers would show gaps or the
    // old order.
    nummerieren(liste);
    // Clears the "1" of the copied rows and also any marks the user had set on older list rows.
    for (KaderZeile &r : liste)
        r[kMarkSpalte] = Mark::frei;
    return taken;
}

void entfernen(QList<KaderZeile> &kandidaten, QList<KaderZeile> &liste) {
    for (KaderZeile &r : liste) {
        if (r[kMarkSpalte] != Mark::markiert)
            continue;
        // There is no early exit: every candidate with the same pass number is freed. The list row
        // gets "-1" only on a match, and the rows are deleted in a separate pass so that the list
        // does not change while it is being walked.
        for (KaderZeile &k : kandidaten)
            if (k[Feld::Passnummer] == r[Feld::Passnummer]) {
                k[kMarkSpalte] = Mark::frei;
                r[kMarkSpalte] = Mark::entfernen;
            }
    }
    liste.removeIf([](const KaderZeile &r) { return r[kMarkSpalte] == Mark::entfernen; });
    nummerieren(liste);
}

void markiereGeladene(QList<KaderZeile> &kandidaten, const MeldungTabelle &geladen) {
    // Collecting the pass numbers first allows one lookup per candidate instead of a search
    // through the loaded list each time.
    QSet<QString> passnummern;
    for (const QStringList &zeile : geladen.spielerZeilen())
        passnummern.insert(zeile.value(Feld::Passnummer));
    for (KaderZeile &k : kandidaten)
        if (passnummern.contains(k[Feld::Passnummer]))
            k[kMarkSpalte] = Mark::markiert;
}

QList<QStringList> spielerFelder(const QList<KaderZeile> &liste) {
    QList<QStringList> rows;
    rows.reserve(liste.size());
    // The mark is the last column, behind the player fields, so cutting the row at Feld::Anzahl
    // removes just that.
    for (const KaderZeile &r : liste)
        rows << r.mid(0, Feld::Anzahl);
    return rows;
}

namespace SquadListTexts {

QString gespeichert(const QString &exportDir, const QString &dateiname) {
    return QStringLiteral("Die Kaderblatt wurde im Export-Verzeichnis\n\n") +
           QDir::toNativeSeparators(exportDir) + QStringLiteral("\n\nunter dem Namen\n\n") + dateiname +
           QStringLiteral("\n\ngespeichert.\n");
}

QString nichtAngeboten(const Unvollstaendige &u) {
    // A long register must not fill the page; the names beyond these are counted.
    constexpr qsizetype shown = 20;
    // With 23 names the text holds the first 20, followed by " und 3 weitere"; with exactly 20
    // nothing is added.
    const auto names = [](const QStringList &all) {
        QString text = all.mid(0, shown).join(QStringLiteral("; "));
        if (all.size() > shown)
            text += QStringLiteral(" und %1 weitere").arg(all.size() - shown);
        return text;
    };
    QStringList parts;
    if (!u.ohnePassnummer.isEmpty())
        parts << QStringLiteral("ohne Passnummer: ") + names(u.ohnePassnummer);
    if (!u.ohneName.isEmpty())
        parts << QStringLiteral("ohne Namen: ") + names(u.ohneName);
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Nicht angeboten werden Spieler ") + parts.join(QStringLiteral(" – und ")) +
           QStringLiteral(". Auf der Seite „Spieler“ können sie ergänzt werden.");
}

} // namespace SquadListTexts

} // namespace kb::Kaderliste
