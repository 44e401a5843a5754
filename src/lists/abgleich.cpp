/*
 * Compares the players of a reported list with the player register and saves a reconciled player
 * back to it. List rows become grid rows, the register records are looked up by pass number, and
 * each row is graded as equal, new or differing. For a single field, both sides are first brought
 * into the same text form and then compared. Saving builds the complete record first and writes it
 * inside one transaction. The order of abgleichFelder() is the field numbering that the helpers,
 * the page texts and the comparison share, so the FeldNr constants must match it.
 */
#include "abgleich.h"

#include "core/calendar.h"
#include "core/database.h"
#include "listfiles.h"
#include "masterdata/ageclasses.h"
#include "masterdata/players.h"
#include "meldung.h"

#include <algorithm>
#include <iterator>

namespace kb {
namespace {

using Art = AbgleichFeld::Art;

// The grid takes the blank date mask for an empty date where the panel compares dates.
bool istDatumSpalte(int spalte) {
    // Goes from the grid column to the field and asks for two things: a date type and a place on
    // the panel. A date column that the panel does not have keeps its empty text.
    const int feld = gridFelder[std::size_t(spalte)];
    return spielerFeld(feld).art == FeldArt::Datum && stelle(panelFelder, feld) >= 0;
}

// A template so that one switch serves reading and writing: a const record yields a const pointer,
// a mutable one a pointer to assign through. Null means that the number is no date field, and
// callers then try textFeld.
template <class P> auto datumFeld(P &p, int nr) -> decltype(&p.gebDat) {
    switch (nr) {
    case FeldNr::GebDat:
        return &p.gebDat;
    case FeldNr::SpBerPflicht:
        return &p.spielBerPflicht;
    case FeldNr::SpBerFreund:
        return &p.spielBerFreund;
    case FeldNr::SpBerSen:
        return &p.spielBerSenioren;
    case FeldNr::SpBerEnde:
        return &p.spBerEnde;
    default:
        return nullptr;
    }
}

// Counterpart of datumFeld for the text fields. Geschlecht and Aktiv are in neither switch, so
// both helpers return null for them and they need their own handling.
template <class P> auto textFeld(P &p, int nr) -> decltype(&p.name) {
    switch (nr) {
    case FeldNr::Passnummer:
        return &p.passnummer;
    case FeldNr::Name:
        return &p.name;
    case FeldNr::Vorname:
        return &p.vorname;
    case FeldNr::Strasse:
        return &p.strasse;
    case FeldNr::PLZ:
        return &p.plz;
    case FeldNr::Ort:
        return &p.ort;
    case FeldNr::TelPriv:
        return &p.telefon1;
    case FeldNr::TelGesch:
        return &p.telefon2;
    case FeldNr::TelMobil:
        return &p.telMobil;
    case FeldNr::Fax:
        return &p.telefax;
    case FeldNr::EMail:
        return &p.email;
    default:
        return nullptr;
    }
}

// Finds the position by grid column, not by address, so a copied AbgleichFeld works too. The
// result is the number that datumFeld and textFeld switch on; -1 matches none of their cases.
int feldNr(const AbgleichFeld &feld) {
    const QList<AbgleichFeld> &alle = abgleichFelder();
    for (int i = 0; i < alle.size(); ++i)
        if (alle[i].spalte == feld.spalte)
            return i;
    return -1;
}

QString geleertesFeld(const QString &bezeichnung, const QString &text) {
    return QStringLiteral("\u201E") + bezeichnung + QStringLiteral("\u201C (\u201E") + text.trimmed() +
           QStringLiteral("\u201C)");
}

} // namespace

// One empty text per grid column. This row doubles as the placeholder for an empty list, and
// abgleichStaende recognises it by comparing whole rows.
QStringList leereAbgleichZeile() {
    QStringList z;
    for (int i = 0; i < G3Spalte::Anzahl; ++i)
        z << QString();
    return z;
}

QStringList abgleichTitel() {
    QStringList t = leereAbgleichZeile();
    t[G3Spalte::Name] = QStringLiteral("Name");
    t[G3Spalte::Vorname] = QStringLiteral("Vorname");
    t[G3Spalte::Passnummer] = QStringLiteral("Passnr.");
    t[G3Spalte::GebDat] = QStringLiteral("Geb.-Dat.");
    t[G3Spalte::SpBerPflicht] = QStringLiteral("Spielber. (P)");
    t[G3Spalte::SpBerFreund] = QStringLiteral("Spielber. (F)");
    return t;
}

QList<QStringList> abgleichZeilen(const MeldungTabelle &liste) {
    QList<QStringList> zeilen;
    for (const QStringList &spieler : liste.spielerZeilen()) {
        QStringList z;
        for (int c = 0; c < G3Spalte::Anzahl; ++c) {
            // value() gives an empty text for a position that the row lacks, so a short row is
            // filled up instead of failing.
            QString wert = spieler.value(gridFelder[std::size_t(c)]);
            if (istDatumSpalte(c) && wert.isEmpty())
                wert = leeresDatum;
            z << wert;
        }
        zeilen << z;
    }
    // The grid keeps at least one row. The placeholder has plain empty texts in its date columns
    // too, unlike a row made from a player, which has the date mask there.
    if (zeilen.isEmpty())
        zeilen << leereAbgleichZeile();
    return zeilen;
}

const QList<AbgleichFeld> &abgleichFelder() {
    // The panel's controls, by field.
    struct Controls {
        int feld;
        const char *meld, *stamm, *knopf;
    };
    // Only ties fields to control names; the order of its entries does not matter, because the
    // list below follows panelFelder.
    static constexpr Controls controls[] = {
        {Feld::Passnummer, "lblMeldPassnummer", "edPassnummer", "btnPassNrSpeichern"},
        {Feld::Name, "lblMeldName", "edName", "btnNameSpeichern"},
        {Feld::Vorname, "lblMeldVorname", "edVorname", "btnVornameSpeichern"},
        {Feld::GebDat, "lblMeldGebDat", "edGebDatum", "btnGebDatSpeichern"},
        {Feld::SpielBerPflicht, "lblMeldSBPflicht", "edSpBer", "btnSpBerSpeichern"},
        {Feld::SpielBerFreund, "lblMeldSBFreund", "edSpBerF", "btnSpBerFreundSpeichern"},
        {Feld::SpielBerSenioren, "lblMeldSBSen", "edSpBerSen", "btnSpBerSenSpeichern"},
        {Feld::SpBerEnde, "lblMeldSBEnde", "edSpBerEnde", "btnSpBerEndeSpeichern"},
        {Feld::Strasse, "lblMeldStrasse", "edStrasse", "btnStrasseSpeichern"},
        {Feld::PLZ, "lblMeldPLZ", "edPLZ", "btnPLZSpeichern"},
        {Feld::Ort, "lblMeldOrt", "edOrt", "btnOrtSpeichern"},
        {Feld::Telefon1, "lblMeldTelPriv", "edTelPriv", "btnTelPrivSpeichern"},
        {Feld::Telefon2, "lblMeldTelGesch", "edTelGesch", "btnTelGeschSpeichern"},
        {Feld::TelMobil, "lblMeldTelMobil", "edTelMobil", "btnTelMobilSpeichern"},
        {Feld::Telefax, "lblMeldFax", "edFax", "btnFaxSpeichern"},
        {Feld::EMail, "lblMeldEMail", "edEMail", "btnEMailSpeichern"},
        {Feld::Geschlecht, "chkGeschl", "edGeschlecht", "btnGeschlechtSpeichern"},
        {Feld::Aktiv, "chkaktivS", "edAktivS", "btnAktivSpeichern"},
    };
    // Built once on the first call and then shared, so references to the list stay valid between
    // calls.
    static const QList<AbgleichFeld> felder = [] {
        QList<AbgleichFeld> list;
        for (const int feld : panelFelder) {
            const SpielerFeld &f = spielerFeld(feld);
            const Controls *c = std::find_if(std::begin(controls), std::end(controls),
                                             [feld](const Controls &x) { return x.feld == feld; });
            // Every field in panelFelder needs an entry in controls, as the found entry is read
            // right after this. The assertion reports a forgotten one in debug builds.
            Q_ASSERT(c != std::end(controls));
            list.append({stelle(gridFelder, feld), QLatin1String(f.stammSpalte), QLatin1String(c->meld),
                         QLatin1String(c->stamm), QLatin1String(c->knopf), QString::fromUtf8(f.bezeichnung),
                         f.art});
        }
        return list;
    }();
    return felder;
}

// The values are field numbers, not grid columns. The two switches, Geschlecht and Aktiv, come
// before the eligibility dates here, although the controls table has them last.
QList<int> uebernahmeReihenfolge() {
    using namespace FeldNr;
    return {Name,      Vorname, Passnummer, GebDat, Geschlecht, Aktiv,    SpBerPflicht, SpBerFreund, SpBerSen,
            SpBerEnde, Strasse, PLZ,        Ort,    TelPriv,    TelGesch, TelMobil,     Fax,         EMail};
}

// The range check comes first because feldNr() can give -1; a number outside the panel counts as
// not private.
bool privatesFeld(int feldNr) {
    return feldNr >= 0 && feldNr < int(panelFelder.size()) &&
           spielerFeld(panelFelder[std::size_t(feldNr)]).privat;
}

// The mask is trimmed as well, since meldWert passes text that is already trimmed and an untrimmed
// mask with blanks at its ends would no longer match.
bool datumLeer(const QString &text) {
    const QString t = text.trimmed();
    return t.isEmpty() || t == leeresDatum.trimmed();
}

// Gives a missing, empty or masked date the one form that stammWert also uses for no date, so that
// two blank dates compare as equal.
QString meldWert(const QStringList &zeile, const AbgleichFeld &feld) {
    const QString wert = zeile.value(feld.spalte).trimmed();
    if (feld.art == Art::Datum && datumLeer(wert))
        return leeresDatum;
    return wert;
}

// Only the exact text "0" means off. An empty or missing cell, as in the placeholder row, reads as
// on.
bool meldSchalter(const QStringList &zeile, const AbgleichFeld &feld) {
    return zeile.value(feld.spalte) != u"0";
}

QString stammWert(const PlayerRecord &spieler, const AbgleichFeld &feld) {
    const int nr = feldNr(feld);
    // Dates up to and including 31.12.1899 count as no date: 30.12.1899 gives the blank mask,
    // 01.01.1900 is the first one shown as a date.
    if (const QDate *d = datumFeld(spieler, nr))
        return d->isValid() && *d > QDate(1899, 12, 31) ? formatGermanDate(*d) : leeresDatum;
    if (const QString *t = textFeld(spieler, nr))
        return *t;
    return QString();
}

// Meant for the two switch fields only: any column other than Geschlecht answers with the active
// flag.
bool stammSchalter(const PlayerRecord &spieler, const AbgleichFeld &feld) {
    return feld.spalte == G3Spalte::Geschlecht ? spieler.geschlecht : spieler.aktiv;
}

// Marks at most one side. If the list is blank and the register has a value, the list side is
// coloured; in the other differing cases it is the register side. So "" against "Ulm" marks the
// list, "Ulm" against "Bonn" the register. Texts must match exactly, while dates are trimmed and
// any two blank forms are equal.
FeldVergleich vergleiche(const QString &meld, const QString &stamm, bool datum) {
    FeldVergleich v;
    const bool meldLeer = datum ? datumLeer(meld) : meld.isEmpty();
    const bool gleich =
        datum ? (meldLeer && datumLeer(stamm)) || meld.trimmed() == stamm.trimmed() : meld == stamm;
    if (gleich)
        return v;
    if (meldLeer)
        v.meldFarbig = true;
    else
        v.stammFarbig = true;
    return v;
}

// A player without a register record counts as differing. Otherwise the first differing field
// decides. Only the first textFelder entries are looked at, so the two switches do not influence
// the result.
bool weichtAb(const QStringList &zeile, const std::optional<PlayerRecord> &stamm, bool privateDaten) {
    if (!stamm)
        return true;
    const QList<AbgleichFeld> &felder = abgleichFelder();
    for (int i = 0; i < textFelder; ++i) {
        if (!vergleichbar(i, privateDaten))
            continue;
        const AbgleichFeld &f = felder[i];
        if (vergleiche(meldWert(zeile, f), stammWert(*stamm, f), f.art == Art::Datum).abweichend())
            return true;
    }
    return false;
}

Result<QList<AbgleichStand>> abgleichStaende(const QList<QStringList> &zeilen, bool privateDaten) {
    const Result<QList<std::optional<PlayerRecord>>> stamm = stammSpieler(zeilen);
    if (!stamm)
        return stamm.status();
    QList<AbgleichStand> staende;
    // The order of the tests matters: the placeholder row has no register record and would
    // otherwise be graded as new, and weichtAb would report a missing record as a mere difference.
    // The result has one entry per row, in row order.
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        staende << (zeilen[i] == leereAbgleichZeile()                 ? AbgleichStand::Gleich
                    : !stamm->at(i)                                   ? AbgleichStand::Neu
                    : weichtAb(zeilen[i], stamm->at(i), privateDaten) ? AbgleichStand::Abweichend
                                                                      : AbgleichStand::Gleich);
    return staende;
}

Result<QList<std::optional<PlayerRecord>>> stammSpieler(const QList<QStringList> &zeilen) {
    // Empty pass numbers are passed on too, because abgleichStaende reads the answer by row index
    // and skipping one would shift the rows after it.
    QStringList passnummern;
    for (const QStringList &zeile : zeilen)
        passnummern << zeile.value(G3Spalte::Passnummer);
    return PlayerRepository::findByPassnummern(passnummern);
}

// Builds the record without writing anything, so a failure here leaves the register as it was.
// Along with the record it returns the names of dates that had to be blanked.
Result<StammSatz> stammSatz(const StammSeite &seite, const QStringList &zeile,
                            const std::optional<PlayerRecord> &vorhanden, const QString &vereinsnummer) {
    const QList<AbgleichFeld> &felder = abgleichFelder();
    const auto text = [&](int nr) { return seite.texte.value(nr); };
    if (text(FeldNr::Passnummer).trimmed().isEmpty())
        return Status::failure(ReconciliationTexts::passnummerFehlt);
    // As on the player page: a register row without a surname cannot be found by name.
    if (text(FeldNr::Name).trimmed().isEmpty())
        return Status::failure(QStringLiteral(
            "Für diesen Spieler wurde kein Name angegeben!\n\nDer Spieler kann nicht gespeichert werden."));

    // Starting from the existing record keeps the values that neither the page nor the list sets;
    // a new player starts from an empty record.
    StammSatz satz{vorhanden.value_or(PlayerRecord{}), {}};
    PlayerRecord &p = satz.spieler;
    // A text that is no date is stored as the empty date and named: refusing the save would leave
    // the player stuck, as the list's value cannot be changed here.
    const auto datumAus = [&](const QString &wert, const QString &bezeichnung) {
        if (datumLeer(wert))
            return QDate();
        const QDate datum = parseGermanDate(wert.trimmed());
        if (!datum.isValid())
            satz.geleert << geleertesFeld(bezeichnung, wert);
        return datum;
    };
    for (int nr = 0; nr < textFelder; ++nr) {
        const AbgleichFeld &f = felder[nr];
        if (QDate *d = datumFeld(p, nr)) {
            *d = datumAus(text(nr), f.bezeichnung);
        } else if (QString *t = textFeld(p, nr)) {
            // A text of exactly the column's width is still accepted. A longer one refuses the
            // whole save instead of being cut, unlike an unreadable date, which is blanked and
            // reported.
            const int breite = playerFieldWidth(f.stammSpalte);
            if (text(nr).size() > breite)
                return Status::failure(QStringLiteral("Der Wert im Feld \u201E") + f.bezeichnung +
                                       QStringLiteral("\u201C ist länger als ") + QString::number(breite) +
                                       QStringLiteral(" Zeichen.\n\nDer Spieler wurde nicht gespeichert."));
            *t = text(nr);
        }
    }
    p.geschlecht = seite.geschlecht;
    p.aktiv = seite.aktiv;
    p.verein = vereinsnummer;

    // Contract data always come from the list.
    p.status = zeile.value(G3Spalte::Vertragsspieler) == u"1" ? QStringLiteral("Vertragsspieler")
                                                              : QStringLiteral("Amateur");
    // Any other value, an empty one included, leaves the existing vStatus as it is.
    const QString kategorie = zeile.value(G3Spalte::Kategorie);
    if (kategorie == u"0")
        p.vStatus.clear();
    else if (kategorie == u"1")
        p.vStatus = QStringLiteral("Junioren");
    else if (kategorie == u"2")
        p.vStatus = QStringLiteral("Senioren");
    const std::pair<int, const char *> vertrag[] = {{G3Spalte::VertragVon, "Vertragsbeginn"},
                                                    {G3Spalte::VertragBis, "Vertragsende"}};
    // Contract dates pass through the same conversion as the page's dates, so an unreadable one is
    // blanked and named in the same list.
    for (const auto &[spalte, name] : vertrag)
        (spalte == G3Spalte::VertragVon ? p.vertragVon : p.vertragBis) =
            datumAus(zeile.value(spalte), QString::fromUtf8(name));
    // Must follow the field loop, which sets the birth date that the age class is derived from.
    p.altersklasse = AgeClassOf(p.gebDat);
    return satz;
}

// Looks up, builds and writes the player in one transaction. On success it returns the blanked
// date fields; an empty list means that each date was either stored or blank from the start.
Result<QStringList> StammSpeichern(const StammSeite &seite, const QStringList &zeile,
                                   const QString &vereinsnummer) {
    QStringList geleert;
    const Status s = Database::transaction([&]() -> Status {
        const Result<std::optional<PlayerRecord>> vorhanden =
            PlayerRepository::findByPassnummer(seite.texte.value(FeldNr::Passnummer));
        if (!vorhanden)
            return vorhanden.status();
        const Result<StammSatz> satz = stammSatz(seite, zeile, *vorhanden, vereinsnummer);
        if (!satz)
            return satz.status();
        // Key of the row for the club update below. For a new player it is replaced by the key
        // that the insert returns.
        qint64 lfdNr = satz->spieler.lfdNr;
        if (vorhanden->has_value()) {
            // Read in this transaction: only another official saving in between (on a server)
            // makes it differ, and then the list is taken in again over his record.
            const Result<SaveOutcome<PlayerRecord>> u = PlayerRepository::update(satz->spieler, **vorhanden);
            if (!u)
                return u.status();
            // A conflict arrives inside a successful result, so the check on u alone would miss it
            // and the save would look complete.
            if (u->conflict)
                return ConflictTexts::changedFailure(QStringLiteral("Der Spieler"), u->conflict->stamp);
        } else {
            const Result<qint64> neu = PlayerRepository::insert(satz->spieler);
            if (!neu)
                return neu.status();
            lfdNr = *neu;
        }
        // The page's columns do not include the club; the list's player belongs to the own club.
        if (Status u = Database::exec(QStringLiteral("UPDATE Spieler SET Verein = ? WHERE LfdNr = ?"),
                                      {sqlText(vereinsnummer), lfdNr});
            !u.ok())
            return u;
        // Copied out only after the last write has succeeded, as satz ends with the transaction
        // body.
        geleert = satz->geleert;
        return Status::success();
    });
    if (!s.ok())
        return s;
    return geleert;
}

namespace ReconciliationTexts {
// Expects the entries collected by stammSatz, each already holding the field's label and the
// rejected text, and puts them on separate lines.
QString datumGeleert(const QString &spieler, const QStringList &felder) {
    return QStringLiteral("Der Spieler ") + spieler +
           QStringLiteral(" wurde gespeichert.\n\nDiese Felder enthielten kein gültiges Datum und wurden "
                          "leer gespeichert:\n\n") +
           felder.join(u'\n') +
           QStringLiteral("\n\nTragen Sie die Daten auf der Seite \u201ESpieler\u201C nach.");
}
} // namespace ReconciliationTexts

QString archivName(const QString &archiveDir, const QString &name) {
    // Cuts five characters, the length of ".SKBc", without checking what they are. "Liste.SKBc"
    // gives "Liste1.SKBc", or "Liste2.SKBc" if the first is taken. A name of five characters or
    // fewer leaves an empty base and gives "1.SKBc".
    const QString basis = name.left(qMax<qsizetype>(0, name.size() - 5));
    for (int n = 1;; ++n) {
        const QString kandidat = basis + QString::number(n) + QStringLiteral(".SKBc");
        if (!fileExistsNoCase(archiveDir, kandidat))
            return kandidat;
    }
}

// The archived file always gets a numbered name, even when its own name is still free in the
// archive.
Result<QString> inArchivVerschieben(const QString &exportDir, const QString &archiveDir,
                                    const QString &name) {
    return moveListFileAs(exportDir, archiveDir, name, archivName(archiveDir, name));
}

} // namespace kb
