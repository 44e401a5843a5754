#pragma once
// The address printout: listing the address book by club and function, marks, and the printout.
#include "core/result.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace kb {

struct PreparedReport;
struct ReportContext;

struct AdressZeile {
    QString verein, name, vorname, strasse, plz, ort, telPriv, funktion, telGesch, telFax, telMobil, email,
        bemerk, anrede;
    bool markiert = false;
};

namespace Adressendruck {

// "alle Vereine" / "alle Funktionen" and the distinct non-empty values of the address book.
Result<QStringList> vereine();
Result<QStringList> funktionen();
inline const QString alleVereine = QStringLiteral("alle Vereine");
inline const QString alleFunktionen = QStringLiteral("alle Funktionen");

// Entries with a surname; an empty club or function means any. Ordered by surname, first name.
Result<QList<AdressZeile>> liste(const QString &verein, const QString &funktion);

struct Ausgabe {
    bool verein = true;    // "Verein, Funktion"
    bool telefon = true;   // "Telefonnummern, Mail-Adresse"
    bool bemerkung = true; // "Bemerkung"
};

QString scratchColumns();
// Re-creates the scratch table with the marked entries in list order.
Status aufbauen(const QList<AdressZeile> &zeilen);
// Scratch table, flags and template; refuses when nothing is marked.
Result<PreparedReport> vorbereiten(const ReportContext &context, const QList<AdressZeile> &zeilen,
                                   const Ausgabe &ausgabe);

inline const QString titel = QStringLiteral("Adressen drucken");
inline const QString keineDaten = QStringLiteral("Keine Daten vorhanden !");
inline const QString nichtsMarkiert = QStringLiteral("Es sind keine Adressen markiert !");

} // namespace Adressendruck

// The address list: 15 columns, the last seven hidden (phone numbers, e-mail, remark, form of
// address and the mark "1"/"0"); marked rows light yellow.
class AdressListeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Verein,
        Name,
        Vorname,
        Strasse,
        PLZ,
        Ort,
        TelPriv,
        Funktion,
        TelGesch,
        TelFax,
        TelMobil,
        EMail,
        Bemerk,
        Anrede,
        Mark,
        ColumnCount
    };
    static constexpr int firstHiddenColumn = TelGesch;

    using QAbstractTableModel::QAbstractTableModel;
    void setRows(const QList<AdressZeile> &rows);
    const QList<AdressZeile> &rows() const { return m_rows; }
    void toggleMark(int row);
    void markAll(bool marked);
    QList<AdressZeile> markedRows() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<AdressZeile> m_rows;
};

} // namespace kb
