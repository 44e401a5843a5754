/*
 * Builds the address page and supplies the steps that RecordPageBase needs to show, store and
 * delete an address. Each line edit is paired with its AddressRecord member in m_fields, and
 * filling, collecting and the check for an empty record walk that list; the salutation box is not
 * in it and is handled separately each time. m_shown is the record as the user saw it, and updates
 * are made against it. After a conflict m_stored holds the version now in the database, until
 * takeStoredAsSeen makes it the seen one.
 */
#include "addresspage.h"

#include "masterdata/ui/adressendrucken.h"
#include "session/session.h"
#include "widgets/dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::ui {
AddressPage::AddressPage(Session &session, QWidget *parent)
    : RecordPageBase(addressListHeaders(), addressListSurnameColumn, addressListFirstNameColumn, parent),
      m_session(session) {
    setObjectName(QStringLiteral("PAdressen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 6, 10, 8);
    outer->setSpacing(6);

    const RecordToolBar tb = buildToolBar();
    outer->addWidget(tb.bar);
    QWidget *panel = buildFields();
    outer->addWidget(panel);
    const SearchRow search =
        createSearchRow(this, QStringLiteral("Adresse nach Namen suchen"), QStringLiteral("edAdresseSuchen"));
    m_suchen = search.field;
    // textEdited reports typing only, not changes made by code, so clearing the field in
    // eventFilter starts no search.
    connect(m_suchen, &QLineEdit::textEdited, this, &AddressPage::edAdresseSuchenKeyUp);
    outer->addLayout(search.row);
    outer->addWidget(addList(QStringLiteral("DBGridAdressen"), {58, 200, 160, 140}), 1);

    watchFields(panel);
    setStampArea(panel, ChangeLog::Art::adresse);
    // Slots of one signal run in the order they were connected. Whatever setButtons connects to
    // the new button thus runs before btnAdrNeuClick, which reads the resulting state.
    setButtons(tb.neu, tb.speichern, tb.loeschen);
    connect(tb.neu, &QToolButton::clicked, this, &AddressPage::btnAdrNeuClick);
    connect(tb.drucken, &QToolButton::clicked, this, &AddressPage::btnAdrDruckenClick);
    // Showing a blank record here gives m_shown and the salutation box a defined start. It is
    // enclosed in the loading state because setting texts and the box's index from code can emit
    // change signals.
    setLoading(true);
    showNewRecord();
    setLoading(false);
}

// Title and tool bar.
RecordToolBar AddressPage::buildToolBar() {
    const RecordToolBar tb = createRecordToolBar(
        this, QStringLiteral("AdvToolBar3"), QStringLiteral("Adressen"), QStringLiteral("lblTitelAdressen"),
        {{QStringLiteral("btnAdrNeu"), QStringLiteral("Neu"), QStringLiteral("neue Adresse  (F3)")},
         {QStringLiteral("btnAdrSpeichern"), QStringLiteral("Speichern"),
          QStringLiteral("Adresse speichern (F4)")},
         {QStringLiteral("btnAdrLoeschen"), QStringLiteral("Löschen"), QStringLiteral("Adresse löschen")},
         {QStringLiteral("btnAdrDrucken"), QStringLiteral("Drucken"), QStringLiteral("Adressen drucken")}});
    tb.row->addStretch(1);
    return tb;
}

// Fields in tab order, read left to right, row by row.
QWidget *AddressPage::buildFields() {
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlAdressdaten"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 8, 10, 10);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    // Creates one edit, limits its length to the width of its database column and enters it in
    // m_fields with the member it shows. The calls below fix the order of that list, and
    // firstField relies on verein being created first.
    const auto field = [&](const char *name, const char *column, QString AddressRecord::*member) {
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(addressFieldWidth(QLatin1String(column)));
        m_fields.append({edit, member});
        return edit;
    };
    QLineEdit *verein = field("EditAdrVerein", "AdrVerein", &AddressRecord::verein);
    QLineEdit *funktion = field("EditAdrFunktion", "AdrFunktion", &AddressRecord::funktion);
    m_anrede = new QComboBox(panel);
    m_anrede->setObjectName(QStringLiteral("DBComboBox1"));
    m_anrede->addItems(salutations());
    QLineEdit *name = field("EditAdrName", "AdrName", &AddressRecord::name);
    QLineEdit *vorname = field("EditAdrVorname", "AdrVorname", &AddressRecord::vorname);
    QLineEdit *strasse = field("EditAdrStrasse", "AdrStrasse", &AddressRecord::strasse);
    QLineEdit *plz = field("EditAdrPLZ", "AdrPLZ", &AddressRecord::plz);
    QLineEdit *ort = field("EditAdrOrt", "AdrOrt", &AddressRecord::ort);
    QLineEdit *telPriv = field("EditAdrTelPriv", "AdrTelPriv", &AddressRecord::telPriv);
    QLineEdit *telGesch = field("EditAdrTelGesch", "AdrTelGesch", &AddressRecord::telGesch);
    QLineEdit *telFax = field("EditAdrTelFax", "AdrTelFax", &AddressRecord::telFax);
    QLineEdit *telMobil = field("EditAdrTelMobil", "AdrTelMobil", &AddressRecord::telMobil);
    QLineEdit *email = field("EditAdrEMail", "AdrEMail", &AddressRecord::email);
    QLineEdit *bemerk = field("EditAdrBemerk", "AdrBemerk", &AddressRecord::bemerk);

    const QList<QList<std::pair<QString, QWidget *>>> rows = {
        {{QStringLiteral("Verein"), verein},
         {QStringLiteral("Funktion"), funktion},
         {QStringLiteral("Anrede"), m_anrede},
         {QStringLiteral("Name"), name}},
        {{QStringLiteral("Vorname"), vorname},
         {QStringLiteral("Straße"), strasse},
         {QStringLiteral("PLZ"), plz},
         {QStringLiteral("Ort"), ort}},
        {{QStringLiteral("Telefon privat"), telPriv},
         {QStringLiteral("Telefon geschäftlich"), telGesch},
         {QStringLiteral("Telefax"), telFax},
         {QStringLiteral("Mobiltelefon"), telMobil}}};
    // The place in the table is the grid cell: Verein lands in row 0, column 0, and Ort in row 1,
    // column 3.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->addWidget(captionedField(rows[r][c].first, rows[r][c].second, panel), r, c);
    // The last row holds two fields of double width: EMail over columns 0 and 1, Bemerkung over
    // columns 2 and 3.
    grid->addWidget(captionedField(QStringLiteral("EMail"), email, panel), 3, 0, 1, 2);
    grid->addWidget(captionedField(QStringLiteral("Bemerkung"), bemerk, panel), 3, 2, 1, 2);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    // The tab order does not follow from the grid, so a new field has to be entered here as well
    // as in the layout.
    const QList<QWidget *> order = {verein, funktion, m_anrede, name,   vorname,  strasse, plz,
                                    ort,    telPriv,  telGesch, telFax, telMobil, email,   bemerk};
    // setTabOrder links two neighbours at a time, so the pairs have to be set from the front to
    // the back to form one chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    return panel;
}

bool AddressPage::eventFilter(QObject *watched, QEvent *e) {
    // Entering the search field starts a new search with an empty text. The event still goes on to
    // the base class, so the focus change itself takes place as usual.
    if (watched == m_suchen && e->type() == QEvent::FocusIn)
        m_suchen->clear();
    return RecordPageBase::eventFilter(watched, e);
}

void AddressPage::showPage() {
    // The list is read again on each showing, and the current id is passed along so that the page
    // can return to the same record.
    reload(currentId());
    firstField()->setFocus(Qt::OtherFocusReason);
}

// Does not start the new record itself: it only moves the focus, and only if the page is in the
// insert state by then.
void AddressPage::btnAdrNeuClick() {
    if (state() == State::Insert)
        firstField()->setFocus(Qt::OtherFocusReason);
}

void AddressPage::btnAdrDruckenClick() {
    showAdressenDrucken(this, m_session.reportContext());
}

void AddressPage::edAdresseSuchenKeyUp() {
    const QString text = m_suchen->text();
    // An emptied field leaves the list where it is, instead of searching for an empty name.
    if (!text.isEmpty())
        searchNearest(text);
    // Keeps the focus here so that typing can go on after the list has moved. If the field still
    // has it, no new FocusIn is sent, and eventFilter does not clear the text typed so far.
    m_suchen->setFocus(Qt::OtherFocusReason);
}

void AddressPage::fieldsFrom(const AddressRecord &a) {
    // The whole record is kept, not just the texts, because storeFields passes it to the update as
    // the version the user saw.
    m_shown = a;
    for (const Field &f : m_fields)
        f.edit->setText(a.*f.member);
    // findText compares exactly and minds the case, so a stored "herr" is not found when only
    // "Herr" is listed. An entry added below stays in the box for records shown later, and is
    // found there the next time.
    int index = m_anrede->findText(a.anrede);
    if (index < 0) {
        // A salutation stored by an older version stays visible and is kept.
        m_anrede->addItem(a.anrede);
        index = m_anrede->count() - 1;
    }
    m_anrede->setCurrentIndex(index);
}

// Sets only what the page shows. Other members keep their defaults, among them the key, which
// storeFields fills in before an update.
AddressRecord AddressPage::recordFromFields() const {
    AddressRecord a;
    for (const Field &f : m_fields)
        a.*f.member = f.edit->text();
    a.anrede = m_anrede->currentText();
    return a;
}

Status AddressPage::showRecord(qint64 id) {
    const Result<AddressRecord> a = AddressRepository::load(id);
    // A failed load leaves the fields and m_shown as they were.
    if (!a.ok())
        return a.status();
    fieldsFrom(a.value());
    return Status::success();
}

void AddressPage::showNewRecord() {
    // m_shown becomes a blank record too, so nothing of the address shown before remains as the
    // seen version.
    fieldsFrom(AddressRecord());
}

// Id 0 stands for a record not stored yet: it is inserted and its new key returned. Any other id
// is an update over m_shown, which can end in a conflict; nothing was written then, and the result
// carries the stamp and whether the record is gone.
Result<RecordPageBase::Stored> AddressPage::storeFields(qint64 id) {
    AddressRecord a = recordFromFields();
    if (id == 0) {
        const Result<qint64> inserted = AddressRepository::insert(a);
        if (!inserted)
            return inserted.status();
        return Stored{*inserted, {}};
    }
    a.adrLfdNr = id;
    Result<SaveOutcome<AddressRecord>> saved = AddressRepository::update(a, m_shown);
    if (!saved)
        return saved.status();
    if (!saved->conflict)
        return Stored{id, {}};
    // Kept for takeStoredAsSeen. It is empty when the address was deleted meanwhile, which is why
    // !m_stored serves as the deleted flag in the next line.
    m_stored = saved.value().conflict->stored;
    return Stored{id, StoreConflict{saved->conflict->stamp, !m_stored}};
}

// Makes the version that caused the conflict the seen one, so the next save goes over it and
// succeeds unless the address was changed yet again. The fields are not touched and keep the
// user's input. After a deletion there is no stored version, and m_shown stays as it is.
void AddressPage::takeStoredAsSeen() {
    if (m_stored)
        m_shown = *m_stored;
}

QString AddressPage::recordSubject() const {
    return QStringLiteral("Diese Adresse");
}

Status AddressPage::deleteRecord(qint64 id) {
    return AddressRepository::remove(id);
}

Result<QList<ListRow>> AddressPage::readRows() {
    return AddressRepository::list();
}

// Blanks alone do not count as input in the text fields, but a chosen salutation is enough to make
// the record not empty.
bool AddressPage::newRecordIsEmpty() const {
    for (const Field &f : m_fields)
        if (!f.edit->text().trimmed().isEmpty())
            return false;
    return m_anrede->currentText().isEmpty();
}

QString AddressPage::caption() const {
    return QStringLiteral("Adressen");
}

QString AddressPage::pendingQuestion() const {
    return QStringLiteral("Die Änderungen an der Adresse wurden noch nicht gespeichert.\n"
                          "Sollen sie jetzt gespeichert werden?");
}

QWidget *AddressPage::firstField() const {
    // first() needs a filled list, so this may be called only after buildFields has run.
    return m_fields.first().edit;
}

} // namespace kb::ui
