/*
 * Edits one player at a time above a list of players, as the player-specific part of
 * RecordPageBase. fieldsFrom() puts a record into the editors and keeps it in m_shown;
 * recordFromFields() lays the editors' contents over m_shown, and storeFields() inserts the result
 * or updates it against m_shown, so that a save by someone else shows up as a conflict. The
 * selection panel and the session's presets together decide which players are listed, and the same
 * selection gives the summary text. Pass number and dates are checked as their fields are left and
 * once more before saving.
 */
#include "playerpage.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "masterdata/ageclasses.h"
#include "masterdata/clubdata.h"
#include "masterdata/playerselection.h"
#include "masterdata/spielerliste.h"
#include "masterdata/ui/playerselectionpanels.h"
#include "masterdata/ui/spielerdruck.h"
#include "session/session.h"
#include "widgets/calendarpopup.h"
#include "widgets/dateedit.h"
#include "widgets/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::ui {
namespace {

// Both sheets fix the text colour along with the background, so the pass number stays readable
// whichever appearance style is active.
const QString passEmptyStyle =
    QStringLiteral("QLineEdit { background-color: rgb(255, 202, 202); color: black; }");
const QString passFilledStyle = QStringLiteral("QLineEdit { background-color: white; color: black; }");

// The column name serves only to look up the length limit, so that no more can be typed than
// playerFieldWidth() allows for that column.
QLineEdit *textField(const QString &name, const QString &column, QWidget *parent) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(playerFieldWidth(column));
    return edit;
}

DateEdit *dateField(const QString &name, QWidget *parent) {
    auto *field = new DateEdit(parent);
    field->setObjectName(name);
    return field;
}

// The items are suggestions, not the only values: the user may type another text, and a stored
// text outside the list is shown as it is. NoInsert keeps typed texts from being added to the
// list. The length limit goes on the inner line edit, because the combo box has none of its own.
QComboBox *choiceField(const QString &name, const QString &column, const QStringList &items,
                       QWidget *parent) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->lineEdit()->setMaxLength(playerFieldWidth(column));
    return combo;
}

// Gives an empty text when there is no age to show: for an invalid date, for zeroDate() or
// anything before it, and for a negative age. An age of 0 is still shown, as "0 Jahre", while -1
// gives an empty text.
QString ageText(const QDate &birth) {
    if (!birth.isValid() || birth <= zeroDate())
        return {};
    // A birth date in the future has no age to show.
    const int years = AgeInYears(Clock::today(), birth);
    return years < 0 ? QString() : QString::number(years) + QStringLiteral(" Jahre");
}

} // namespace

// The fields are built before the list bar and the panels, and the first record is shown last,
// because showNewRecord() writes to all the editors.
PlayerPage::PlayerPage(Session &session, QWidget *parent)
    : RecordPageBase(playerListHeaders(), playerListSurnameColumn, playerListFirstNameColumn, parent),
      m_session(session) {
    setObjectName(QStringLiteral("PSpieler"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->setSpacing(6);
    outer->addWidget(buildToolBar());
    QWidget *fields = buildFields();
    outer->addWidget(fields);
    setStampArea(fields, ChangeLog::Art::spieler);

    outer->addLayout(buildListBar());
    outer->addWidget(addList(QStringLiteral("DBGrid1"), {120, 220, 180}), 1);

    // The dialog panels live hidden on the page between their uses.
    m_auswahl = new SpielerAuswahlPanel(this);
    m_auswahl->hide();
    m_druck = new SpielerDruckPanel(this);
    m_druck->hide();

    m_alter->clear();
    // Called by hand because textChanged does not come for a field that is empty and stays empty.
    // Without this call a fresh page would show neither the light red background nor the hint.
    EditPassnummerChange();
    // Filling in the defaults is bracketed as loading, to keep it apart from typing by the user;
    // EditPassnummerExit() tests the same flag.
    setLoading(true);
    showNewRecord();
    setLoading(false);
    updateButtons();
}

// Moves through the list and reloads it.
QWidget *PlayerPage::buildNavigator() {
    auto *navigator = new QFrame(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto *navRow = new QHBoxLayout(navigator);
    navRow->setContentsMargins(0, 0, 0, 0);
    navRow->setSpacing(0);
    // The order of the entries is fixed: the connections below pick the buttons by their index, 0
    // for the first record up to 4 for reloading.
    const struct {
        const char *name;
        const char *hint;
        QStyle::StandardPixmap icon;
    } navButtons[] = {{"btnErster", "Erster Datensatz", QStyle::SP_MediaSkipBackward},
                      {"btnVoriger", "Vorheriger Datensatz", QStyle::SP_MediaSeekBackward},
                      {"btnNaechster", "Nächster Datensatz", QStyle::SP_MediaSeekForward},
                      {"btnLetzter", "Letzter Datensatz", QStyle::SP_MediaSkipForward},
                      {"btnAktualisieren", "Daten aktualisieren", QStyle::SP_BrowserReload}};
    QList<QToolButton *> nav;
    for (const auto &n : navButtons) {
        auto *b = new QToolButton(navigator);
        b->setObjectName(QLatin1String(n.name));
        // The hints contain umlauts and are therefore decoded as UTF-8, while the object names are
        // plain ASCII and can be read as Latin-1.
        b->setToolTip(QString::fromUtf8(n.hint));
        b->setAccessibleName(QString::fromUtf8(n.hint));
        b->setIcon(style()->standardIcon(n.icon));
        b->setAutoRaise(true);
        // A click leaves the keyboard focus where it is, so moving through the list does not pull
        // the user out of the field he is in.
        b->setFocusPolicy(Qt::NoFocus);
        navRow->addWidget(b);
        nav << b;
    }
    // Evaluated at the click, not when the buttons are built. Without a current row it gives -1:
    // "previous" then computes max(0, -2) and "next" computes -1 + 1, so both go to row 0. From
    // row 0 "previous" stays at row 0.
    const auto currentRow = [this] { return list()->currentIndex().row(); };
    connect(nav[0], &QToolButton::clicked, this, [this] { moveTo(0); });
    connect(nav[1], &QToolButton::clicked, this,
            [this, currentRow] { moveTo(std::max(0, currentRow() - 1)); });
    connect(nav[2], &QToolButton::clicked, this, [this, currentRow] { moveTo(currentRow() + 1); });
    connect(nav[3], &QToolButton::clicked, this, [this] { moveTo(model()->rowCount() - 1); });
    // Reloading would replace what stands in the fields, so a pending edit is settled first; if
    // that does not succeed, nothing is reloaded. Passing the current id asks for the same player
    // again.
    connect(nav[4], &QToolButton::clicked, this, [this] {
        if (settlePendingEdit())
            reload(currentId());
    });
    return navigator;
}

// Search and navigator above the list.
QHBoxLayout *PlayerPage::buildListBar() {
    const SearchRow search =
        createSearchRow(this, QStringLiteral("Spieler nach Namen suchen"), QStringLiteral("edSpielerSuchen"));
    m_suchen = search.field;
    // textEdited reports typing only, so emptying the field in eventFilter() does not start a
    // search.
    connect(m_suchen, &QLineEdit::textEdited, this, &PlayerPage::edSpielerSuchenKeyUp);
    search.row->addWidget(buildNavigator());
    return search.row;
}

QWidget *PlayerPage::buildToolBar() {
    const RecordToolBar tb = createRecordToolBar(
        this, QStringLiteral("AdvToolBar2"), QStringLiteral("Spieler"), QStringLiteral("lblTitelSpieler"),
        {{QStringLiteral("btnNeu"), QStringLiteral("Neu"), QStringLiteral("neuer Spieler (F3)")},
         {QStringLiteral("btnSpeichern"), QStringLiteral("Speichern"),
          QStringLiteral("Spieler speichern (F4)")},
         {QStringLiteral("btnLoeschen"), QStringLiteral("Löschen"), QStringLiteral("Spieler löschen")},
         {QStringLiteral("btnDrucken"), QStringLiteral("Drucken"), QStringLiteral("Spielerliste drucken")}},
        {{QStringLiteral("btnSpielerAuswahl"), QStringLiteral("Auswahl"), QStringLiteral("Spielerauswahl")}});
    QFrame *bar = tb.bar;
    QHBoxLayout *row = tb.row;
    row->addSpacing(16);
    m_summary = new QLabel(bar);
    m_summary->setObjectName(QStringLiteral("lblSpielerAuswahl"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long selection takes a second line instead of being cut; the tooltip holds it too.
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With the width ignored, a long summary cannot widen the page; it takes what the row has
    // left, but at least 160 pixels.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_summary->setMinimumWidth(160);
    row->addWidget(m_summary, 1);
    // Hands the three standard buttons to the base class; selection and printing belong to this
    // page and are connected here.
    setButtons(tb.neu, tb.speichern, tb.loeschen);
    connect(tb.own.first(), &QToolButton::clicked, this, &PlayerPage::btnSpielerAuswahlClick);
    connect(tb.drucken, &QToolButton::clicked, this, &PlayerPage::btnDruckenClick);
    return bar;
}

// The order of the steps matters: the editors must exist before they are laid out, chained and
// connected, and connectFields() passes the whole panel to watchFields(), so the panel has to be
// complete by then.
QWidget *PlayerPage::buildFields() {
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlSpielerdaten"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    createFieldEditors(panel);
    layOutFields(panel, grid);
    setFieldTabOrder();
    connectFields(panel);
    return panel;
}

// One editor per column of the player, in tab order.
void PlayerPage::createFieldEditors(QWidget *panel) {
    m_pass = textField(QStringLiteral("EditPassnummer"), QStringLiteral("Passnummer"), panel);
    m_name = textField(QStringLiteral("EditName"), QStringLiteral("Name"), panel);
    m_vorname = textField(QStringLiteral("EditVorname"), QStringLiteral("Vorname"), panel);
    m_gebDat = dateField(QStringLiteral("edGebDat"), panel);
    m_gebDat->setMinimumDate(QDate(1901, 1, 1));
    m_alter = new QLabel(panel);
    m_alter->setObjectName(QStringLiteral("lblAlter"));
    // Room for the longest age, so the grid does not move when the label fills or empties.
    m_alter->setFixedWidth(m_alter->fontMetrics().horizontalAdvance(QStringLiteral("999 Jahre")));
    m_pflicht = dateField(QStringLiteral("edSpielBerPflicht"), panel);
    m_freund = dateField(QStringLiteral("edSpielBerFreund"), panel);
    m_strasse = textField(QStringLiteral("EditStrasse"), QStringLiteral("Strasse"), panel);
    m_plz = textField(QStringLiteral("EditPLZ"), QStringLiteral("PLZ"), panel);
    m_ort = textField(QStringLiteral("EditOrt"), QStringLiteral("Ort"), panel);
    m_tel1 = textField(QStringLiteral("EditTelefon"), QStringLiteral("Telefon1"), panel);
    m_tel2 = textField(QStringLiteral("EditTelefon2"), QStringLiteral("Telefon2"), panel);
    m_mobil = textField(QStringLiteral("EditTelMobil"), QStringLiteral("TelMobil"), panel);
    m_fax = textField(QStringLiteral("EditTelefax"), QStringLiteral("Telefax"), panel);
    m_email = textField(QStringLiteral("EditEMail"), QStringLiteral("EMail"), panel);
    m_ende = dateField(QStringLiteral("edSpielBerEnde"), panel);
    m_senioren = dateField(QStringLiteral("edSpielBerSen"), panel);
    m_geschlecht = new QCheckBox(QStringLiteral("männlich"), panel);
    m_geschlecht->setObjectName(QStringLiteral("chkGeschlecht"));
    m_aktiv = new QCheckBox(QStringLiteral("aktiv"), panel);
    m_aktiv->setObjectName(QStringLiteral("chkAktiv"));
    m_status = choiceField(QStringLiteral("edStatus"), QStringLiteral("Status"),
                           {QStringLiteral("Amateur"), QStringLiteral("Vertragsspieler")}, panel);
    m_vertragVon = dateField(QStringLiteral("edVertragVon"), panel);
    m_vertragBis = dateField(QStringLiteral("edVertragBis"), panel);
    m_vStatus = choiceField(QStringLiteral("edVStatus"), QStringLiteral("VStatus"),
                            {QString(), QStringLiteral("Senioren"), QStringLiteral("Junioren")}, panel);
    m_bemerk = textField(QStringLiteral("edBemerk"), QStringLiteral("Bemerkung"), panel);
}

// Four captioned cells a row, with the hint on the pass number below them.
void PlayerPage::layOutFields(QWidget *panel, QGridLayout *grid) {
    // Read left to right, row by row, the cells follow the tab order.
    auto *place = new QWidget(panel);
    auto *placeRow = new QHBoxLayout(place);
    placeRow->setContentsMargins(0, 0, 0, 0);
    placeRow->setSpacing(6);
    auto *plzCell = captionedField(QStringLiteral("PLZ"), m_plz, place);
    m_plz->setMaximumWidth(70);
    placeRow->addWidget(plzCell);
    placeRow->addWidget(captionedField(QStringLiteral("Ort"), m_ort, place), 1);

    auto *flags = new QWidget(panel);
    auto *flagRow = new QHBoxLayout(flags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    flagRow->addWidget(m_geschlecht);
    flagRow->addWidget(m_aktiv);
    flagRow->addStretch(1);

    auto *contract = new QWidget(panel);
    auto *contractRow = new QHBoxLayout(contract);
    contractRow->setContentsMargins(0, 0, 0, 0);
    contractRow->setSpacing(4);
    contractRow->addWidget(m_vertragVon);
    contractRow->addWidget(new QLabel(QStringLiteral("–"), contract));
    contractRow->addWidget(m_vertragBis);
    contractRow->addStretch(1);

    const QList<QList<QWidget *>> rows = {
        {captionedField(QStringLiteral("Passnummer"), m_pass, panel),
         captionedField(QStringLiteral("Name"), m_name, panel),
         captionedField(QStringLiteral("Vorname"), m_vorname, panel),
         captionedField(QStringLiteral("Geburtsdatum"), m_gebDat, panel, m_alter)},
        {captionedField(QStringLiteral("Spielberechtigung Pflichtspiele"), m_pflicht, panel),
         captionedField(QStringLiteral("Spielberechtigung Freundschaftsspiele"), m_freund, panel),
         captionedField(QStringLiteral("Strasse"), m_strasse, panel), place},
        {captionedField(QStringLiteral("Telefon privat"), m_tel1, panel),
         captionedField(QStringLiteral("Telefon geschäftlich"), m_tel2, panel),
         captionedField(QStringLiteral("Mobiltelefon"), m_mobil, panel),
         captionedField(QStringLiteral("Telefax"), m_fax, panel)},
        {captionedField(QStringLiteral("EMail"), m_email, panel),
         captionedField(QStringLiteral("Ende der Spielberechtigung"), m_ende, panel),
         captionedField(QStringLiteral("Spielberechtigung Senioren"), m_senioren, panel), flags},
        {captionedField(QStringLiteral("Status"), m_status, panel),
         captionedField(QStringLiteral("Vertrag von .. bis"), contract, panel),
         captionedField(QStringLiteral("Vertragsstatus"), m_vStatus, panel),
         captionedField(QStringLiteral("Bemerkung"), m_bemerk, panel)}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->addWidget(rows[r][c], r, c, Qt::AlignBottom);
    // Said once, in the page, while the pass number is empty: the light red field alone does not
    // tell what follows from it.
    m_passHinweis = new QLabel(panel);
    m_passHinweis->setObjectName(QStringLiteral("lblPassnummerHinweis"));
    m_passHinweis->setWordWrap(true);
    // Keeps one line of height even while the hint is empty, so the list below does not jump each
    // time the pass number is filled or cleared. A hint that wraps may still need more.
    m_passHinweis->setMinimumHeight(m_passHinweis->fontMetrics().height());
    // The hint goes into the grid row after the last row of fields, index 5 for the five rows, and
    // spans all four columns.
    grid->addWidget(m_passHinweis, int(rows.size()), 0, 1, 4);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    // The caption of this cell stands above a container with two date fields, so its buddy is set
    // to the first of them by hand.
    if (auto *contractLabel = contract->parentWidget()->findChild<QLabel *>())
        contractLabel->setBuddy(m_vertragVon);
    // The check boxes have no caption above them. Bottom alignment together with the height of a
    // text field puts them level with the editors of the same row.
    flags->setMinimumHeight(m_pass->sizeHint().height());
}

// Links each editor to the one before it. nextAfter() repeats this order for the date fields, so a
// change here has to be made there too.
void PlayerPage::setFieldTabOrder() {
    const QList<QWidget *> order = {m_pass,    m_name,       m_vorname,    m_gebDat,   m_pflicht,    m_freund,
                                    m_strasse, m_plz,        m_ort,        m_tel1,     m_tel2,       m_mobil,
                                    m_fax,     m_email,      m_ende,       m_senioren, m_geschlecht, m_aktiv,
                                    m_status,  m_vertragVon, m_vertragBis, m_vStatus,  m_bemerk};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Changes mark the record as edited; the pass number and the dates are checked as they are left.
void PlayerPage::connectFields(QWidget *panel) {
    watchFields(panel);
    connect(m_pass, &QLineEdit::textChanged, this, &PlayerPage::EditPassnummerChange);
    connect(m_pass, &QLineEdit::editingFinished, this, &PlayerPage::EditPassnummerExit);
    connect(m_gebDat, &DateEdit::dateChanged, this, &PlayerPage::edGebDatChange);
    connect(m_gebDat, &DateEdit::editingFinished, this, &PlayerPage::edGebDatExit);
    for (DateEdit *field : {m_pflicht, m_freund, m_ende, m_senioren, m_vertragVon, m_vertragBis})
        connect(field, &DateEdit::editingFinished, this, [this, field] { dateFieldLeft(field); });
    for (DateEdit *field : dateFields()) {
        // The calendar comes into being when it first opens, by its button or by Alt+Down.
        connect(field->findChild<QToolButton *>(QStringLiteral("btnKalender")), &QToolButton::clicked, this,
                [this, field] { hookCalendar(field); });
        // Key presses arrive at the inner line edit and not at the date field around it, so the
        // filter is installed there; eventFilter() gets back to the date field through the parent.
        field->lineEdit()->installEventFilter(this);
    }
}

// The order is not the tab order. It decides which one checkFields() reports when several dates
// are wrong.
QList<DateEdit *> PlayerPage::dateFields() const {
    return {m_gebDat, m_pflicht, m_senioren, m_vertragBis, m_vertragVon, m_ende, m_freund};
}

// Two separate jobs: the search field is emptied when it gets the focus, ready for a new name, and
// Alt+Down in a date field opens its calendar. The cast gives null for a widget whose parent is no
// date field, so such keys go on to the base class.
bool PlayerPage::eventFilter(QObject *watched, QEvent *e) {
    if (watched == m_suchen && e->type() == QEvent::FocusIn) {
        m_suchen->clear();
    } else if (e->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(e);
        auto *field = qobject_cast<DateEdit *>(watched->parent());
        if (field && key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) {
            // Opened first, because the popup may not exist before that and hookCalendar() does
            // nothing without one. Returning true afterwards keeps the key from the line edit.
            field->showCalendar();
            hookCalendar(field);
            return true;
        }
    }
    return RecordPageBase::eventFilter(watched, e);
}

// May be called at each opening. The set remembers the popups already connected; a second
// connection would run datePicked() twice for one pick.
void PlayerPage::hookCalendar(DateEdit *field) {
    CalendarPopup *popup = field->calendar();
    if (!popup || m_hookedCalendars.contains(popup))
        return;
    m_hookedCalendars.insert(popup);
    connect(popup, &CalendarPopup::picked, this, [this, field] { datePicked(field); });
}

void PlayerPage::prepareSelectors() {
    m_auswahl->prepareSelectors();
    m_druck->prepareSelectors();
}

// The presets must be in the panel before Spielerauswahl() runs, because that reads the selection
// from the panel.
void PlayerPage::showPage() {
    m_auswahl->restore(m_session.club().presets);
    Spielerauswahl();
    m_pass->setFocus(Qt::OtherFocusReason);
}

// Summary and readRows() ask the panel for the selection with the same presets, so the text above
// the fields describes what the list holds. The current id is passed on to keep the same player
// selected where he is still listed.
void PlayerPage::Spielerauswahl() {
    const SelectionPresets &p = m_session.club().presets;
    m_summary->setText(selectionSummary(m_auswahl->selection(p.aktiv, p.geschlecht)));
    m_summary->setToolTip(m_summary->text());
    reload(currentId());
}

Result<QList<ListRow>> PlayerPage::readRows() {
    const SelectionPresets &p = m_session.club().presets;
    return PlayerRepository::list(selectionFilter(m_auswahl->selection(p.aktiv, p.geschlecht)));
}

// A pending edit is settled before the dialog opens, since the list is read again afterwards. The
// panel starts from the session's presets each time, so a selection that was tried but not saved
// does not carry over into the next use of the dialog.
void PlayerPage::btnSpielerAuswahlClick() {
    if (!settlePendingEdit())
        return;
    m_auswahl->restore(m_session.club().presets);
    TaskDialog dialog(QStringLiteral("TDia1"), QStringLiteral("Spielerauswahl"), m_auswahl, this);
    dialog.addButton(QStringLiteral("btnAuswahlSpeichern"), QStringLiteral("speichern"), Speichern);
    markCloseButton(
        dialog.addButton(QStringLiteral("btnAuswahlSchliessen"), QStringLiteral("schließen"), Schliessen));
    const int result = dialog.exec();
    // Whatever exec() returns other than Speichern counts as closing without saving.
    TDia1DialogButtonClick(result == Speichern ? Speichern : Schliessen);
}

// On saving, the session takes the presets before they are stored, so they apply for this session
// even if storing fails and the error is shown. The list is read again for either button: after
// closing without saving, the presets are unchanged but the list follows what the panel holds.
void PlayerPage::TDia1DialogButtonClick(int button) {
    if (button == Speichern) {
        const SelectionPresets presets = m_auswahl->presets();
        m_session.club().presets = presets;
        if (const Status s = ClubRepository::storeSelectionPresets(presets); !s.ok())
            reportError(s);
    }
    Spielerauswahl();
}

void PlayerPage::btnDruckenClick() {
    m_druck->restore(m_session.club().presets);
    TaskDialog dialog(QStringLiteral("TDia2"), QStringLiteral("Spielerdaten drucken"), m_druck, this);
    dialog.addButton(QStringLiteral("btnDruckDrucken"), QStringLiteral("drucken"), 100, false);
    markCloseButton(dialog.addButton(QStringLiteral("btnDruckSchliessen"), QStringLiteral("schließen"), 101));
    // Printing starts from the signal while exec() is still running, with the dialog as parent.
    // Capturing the dialog by reference is possible because it lives until exec() has returned,
    // and the connection ends with it.
    connect(&dialog, &TaskDialog::buttonClicked, this, [this, &dialog](int button) {
        if (button == 100)
            druckeSpielerliste(&dialog, m_session.reportContext(), m_druck->auswahl());
    });
    dialog.exec();
}

// Blanks alone count as empty. Colour and hint are set together here, so they cannot contradict
// each other.
void PlayerPage::EditPassnummerChange() {
    const bool empty = m_pass->text().trimmed().isEmpty();
    m_pass->setStyleSheet(empty ? passEmptyStyle : passFilledStyle);
    m_passHinweis->setText(empty ? PlayerTexts::ohnePassnummer : QString());
}

// Only a new record is tested while typing. An existing player would be found under his own pass
// number and rejected as his own duplicate.
void PlayerPage::EditPassnummerExit() {
    if (state() == State::Insert && !loading())
        rejectDuplicatePassnummer();
}

// Looks for a player who already has the typed pass number. If there is one, the user is told, the
// new record is dropped and that player is shown instead; the result is then true and the caller
// must not store anything. A failed search is reported but does not count as a duplicate, so
// saving may go on.
bool PlayerPage::rejectDuplicatePassnummer() {
    // The message box takes the focus from the pass field, which can raise editingFinished again
    // and lead back here. The mark stops that second run, so the message appears once.
    if (m_checkingPass)
        return false;
    m_checkingPass = true;
    const QString typed = m_pass->text();
    const Result<std::optional<PlayerRecord>> found = PlayerRepository::findByPassnummer(typed);
    bool rejected = false;
    if (!found.ok()) {
        reportError(found.status());
    } else if (found.value()) {
        const PlayerRecord &p = *found.value();
        error(window(), QStringLiteral("Passnummer vorhanden"),
              QStringLiteral("Ein Spieler mit der Passnummer ") + typed +
                  QStringLiteral(" wurde bereits erfasst !\n\n") + p.name + QLatin1Char(' ') + p.vorname +
                  QLatin1Char('\n'));
        dropNewRecordAndShow(p.lfdNr, p.name);
        rejected = true;
    }
    m_checkingPass = false;
    return rejected;
}

void PlayerPage::edGebDatChange() {
    // While a record is shown this is its stored birth date; while typing, the date typed so far.
    m_alter->setText(ageText(m_gebDat->date()));
}

// A date that does not pass the check has no age, so the label is emptied instead of keeping the
// age from before.
void PlayerPage::edGebDatExit() {
    if (!CheckDateField(m_gebDat)) {
        m_alter->clear();
        return;
    }
    const QDate birth = m_gebDat->date();
    m_alter->setText(ageText(birth));
}

void PlayerPage::dateFieldLeft(DateEdit *field) {
    CheckDateField(field);
}

// Gives the field that follows a date field in the tab order, or null for a field not named here,
// in which case the focus stays where it is.
QWidget *PlayerPage::nextAfter(DateEdit *field) const {
    if (field == m_gebDat)
        return m_pflicht;
    if (field == m_pflicht)
        return m_freund;
    if (field == m_freund)
        return m_strasse;
    if (field == m_ende)
        return m_senioren;
    if (field == m_senioren)
        return m_geschlecht;
    if (field == m_vertragVon)
        return m_vertragBis;
    if (field == m_vertragBis)
        return m_vStatus;
    return nullptr;
}

// A picked birth date goes through the same step as a typed one that is left, so check and age
// label work alike for both. Then the focus moves on as if Tab had been pressed.
void PlayerPage::datePicked(DateEdit *field) {
    if (field == m_gebDat)
        edGebDatExit();
    if (QWidget *next = nextAfter(field))
        next->setFocus(Qt::TabFocusReason);
}

void PlayerPage::edSpielerSuchenKeyUp() {
    const QString text = m_suchen->text();
    // An emptied search field starts no search, so the list keeps its current player.
    if (!text.isEmpty())
        searchNearest(text);
    m_suchen->setFocus(Qt::OtherFocusReason);
}

// m_shown is more than a copy for display: recordFromFields() takes the columns without an editor
// from it, and storeFields() uses it as the version the user has seen. It therefore changes
// together with the editors.
void PlayerPage::fieldsFrom(const PlayerRecord &p) {
    m_shown = p;
    m_pass->setText(p.passnummer);
    m_name->setText(p.name);
    m_vorname->setText(p.vorname);
    m_gebDat->setDate(p.gebDat);
    m_pflicht->setDate(p.spielBerPflicht);
    m_freund->setDate(p.spielBerFreund);
    m_strasse->setText(p.strasse);
    m_plz->setText(p.plz);
    m_ort->setText(p.ort);
    m_tel1->setText(p.telefon1);
    m_tel2->setText(p.telefon2);
    m_mobil->setText(p.telMobil);
    m_fax->setText(p.telefax);
    m_email->setText(p.email);
    m_ende->setDate(p.spBerEnde);
    m_senioren->setDate(p.spielBerSenioren);
    m_geschlecht->setChecked(p.geschlecht);
    m_aktiv->setChecked(p.aktiv);
    m_status->setCurrentText(p.status);
    m_vertragVon->setDate(p.vertragVon);
    m_vertragBis->setDate(p.vertragBis);
    m_vStatus->setCurrentText(p.vStatus);
    m_bemerk->setText(p.bemerkung);
    // Set directly as well, so the age is right even if the new record has the same birth date and
    // no dateChanged arrives.
    m_alter->setText(ageText(p.gebDat));
}

// Starts from m_shown, so values without an editor, such as the number and the club, are carried
// along. Texts are taken as typed, without trimming.
PlayerRecord PlayerPage::recordFromFields() const {
    PlayerRecord p = m_shown;
    p.passnummer = m_pass->text();
    p.name = m_name->text();
    p.vorname = m_vorname->text();
    p.gebDat = m_gebDat->date();
    p.spielBerPflicht = m_pflicht->date();
    p.spielBerFreund = m_freund->date();
    p.strasse = m_strasse->text();
    p.plz = m_plz->text();
    p.ort = m_ort->text();
    p.telefon1 = m_tel1->text();
    p.telefon2 = m_tel2->text();
    p.telMobil = m_mobil->text();
    p.telefax = m_fax->text();
    p.email = m_email->text();
    p.spBerEnde = m_ende->date();
    p.spielBerSenioren = m_senioren->date();
    p.geschlecht = m_geschlecht->isChecked();
    p.aktiv = m_aktiv->isChecked();
    p.status = m_status->currentText();
    p.vertragVon = m_vertragVon->date();
    p.vertragBis = m_vertragBis->date();
    p.vStatus = m_vStatus->currentText();
    p.bemerkung = m_bemerk->text();
    // The class follows the birth date; without one the stored class stays.
    if (p.gebDat.isValid())
        p.altersklasse = AgeClassOf(p.gebDat);
    return p;
}

// When loading fails, the fields and m_shown keep the player shown before, so the two still belong
// together.
Status PlayerPage::showRecord(qint64 id) {
    const Result<PlayerRecord> p = PlayerRepository::load(id);
    if (!p.ok())
        return p.status();
    fieldsFrom(p.value());
    return Status::success();
}

// The remaining fields start with the defaults of an empty record. If the club number is still
// empty at this moment, storeFields() fills it in when the player is inserted.
void PlayerPage::showNewRecord() {
    PlayerRecord p;
    p.geschlecht = true;
    p.aktiv = true;
    p.status = QStringLiteral("Amateur");
    p.verein = m_session.club().club.number;
    fieldsFrom(p);
}

// Runs the cheap check of the dates first, then the search for duplicates, then the name. An empty
// date is allowed; only one that has text but gives no valid date stops the save. The first
// failure ends the checks, so the user gets one message at a time.
bool PlayerPage::checkFields() {
    // A date that is no date is reported, not stored as an empty one.
    for (DateEdit *field : dateFields())
        if (!field->isEmpty() && !field->date().isValid()) {
            CheckDateField(field);
            return false;
        }
    // Repeated here because a new record can be saved while the focus is still in the pass field,
    // before editingFinished has come.
    if (state() == State::Insert && rejectDuplicatePassnummer())
        return false;
    // A player is found by his name everywhere; a nameless row could only be told apart by its number.
    if (m_name->text().trimmed().isEmpty()) {
        error(window(), PlayerTexts::nameFehltTitel, PlayerTexts::nameFehlt);
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// An id of 0 means a new player, who is inserted and returns with the id he was given. Otherwise
// the row is updated with m_shown as the version seen. A conflict is not an error: it is returned
// with its stamp, and the stored version is kept in m_stored for takeStoredAsSeen().
Result<RecordPageBase::Stored> PlayerPage::storeFields(qint64 id) {
    PlayerRecord p = recordFromFields();
    if (id == 0) {
        if (p.verein.isEmpty())
            p.verein = m_session.club().club.number;
        const Result<qint64> inserted = PlayerRepository::insert(p);
        if (!inserted)
            return inserted.status();
        return Stored{*inserted, {}};
    }
    p.lfdNr = id;
    Result<SaveOutcome<PlayerRecord>> saved = PlayerRepository::update(p, m_shown);
    if (!saved)
        return saved.status();
    if (!saved->conflict)
        return Stored{id, {}};
    m_stored = saved.value().conflict->stored;
    // The second value is true when the conflict came without a stored version.
    return Stored{id, StoreConflict{saved->conflict->stamp, !m_stored}};
}

// Makes the stored version the one that was seen. The next storeFields() is then compared with it,
// so the input can be saved over it, and columns without an editor come from the stored version as
// well. The editors are not touched. With nothing in m_stored, m_shown stays as it is.
void PlayerPage::takeStoredAsSeen() {
    if (m_stored)
        m_shown = *m_stored;
}

QString PlayerPage::recordSubject() const {
    return QStringLiteral("Dieser Spieler");
}

Status PlayerPage::deleteRecord(qint64 id) {
    return PlayerRepository::remove(id);
}

// The two check boxes and the status do not count, because showNewRecord() presets them and an
// untouched record would otherwise never be empty. Blanks alone are no input, but a date field
// with an unfinished date is.
bool PlayerPage::newRecordIsEmpty() const {
    for (const QLineEdit *edit : {m_pass, m_name, m_vorname, m_strasse, m_plz, m_ort, m_tel1, m_tel2, m_mobil,
                                  m_fax, m_email, m_bemerk})
        if (!edit->text().trimmed().isEmpty())
            return false;
    for (const DateEdit *field : dateFields())
        if (!field->isEmpty())
            return false;
    return true;
}

QString PlayerPage::caption() const {
    return QStringLiteral("Spieler");
}

QString PlayerPage::pendingQuestion() const {
    return QStringLiteral("Die Änderungen am Spieler wurden noch nicht gespeichert.\n"
                          "Sollen sie jetzt gespeichert werden?");
}

QString PlayerPage::notListedText() const {
    // The outer trim removes the separating blank when one part is missing: an empty first name
    // and "Muster" give "Muster", not " Muster". If both are empty, the pass number identifies the
    // player.
    const QString name = QString(m_vorname->text().trimmed() + u' ' + m_name->text().trimmed()).trimmed();
    return QStringLiteral("Der Spieler ") + (name.isEmpty() ? m_pass->text().trimmed() : name) +
           QStringLiteral(" wurde gespeichert, passt aber nicht zur aktuellen Auswahl (") +
           m_summary->text().trimmed().chopped(m_summary->text().trimmed().endsWith(u',') ? 1 : 0) +
           QStringLiteral(")\nund wird deshalb in der Liste nicht angezeigt.\n\n"
                          "Über \"Auswahl\" können Sie die Auswahl ändern.");
}

QWidget *PlayerPage::firstField() const {
    return m_pass;
}

} // namespace kb::ui
