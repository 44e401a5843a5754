/*
 * Moves the club's data row between storage, the fields and the session. A row shown here goes
 * through showLoaded() into m_loaded and the line edits; on saving, rowFromFields() lays the typed
 * texts over m_loaded, and saveFields() passes both to the repository, so that a save by someone
 * else comes back as a conflict. Typing sets m_editing, and showing or saving a row clears it. A
 * save the user cancels returns success with m_editing still true, so callers that go on
 * afterwards test it again. The change follower rereads the row only while m_editing is false.
 */
#include "clubpage.h"

#include "core/appinfo.h"
#include "core/calendar.h"
#include "core/log.h"
#include "masterdata/recordconflict.h"
#include "session/session.h"
#include "widgets/changefollower.h"
#include "widgets/dialogs.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb::ui {

InfoPanel::InfoPanel(QWidget *parent) : QWidget(parent) {
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/icons/kaderblatt.png")));
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    // Version and date are read from the program file itself, not from AppInfo, so they follow the
    // file that mainProgramFile() names.
    const QString program = mainProgramFile();
    const QList<std::pair<QString, QString>> lines = {
        {QStringLiteral("Produktname"), AppInfo::productName},
        {QStringLiteral("Version"), FileVersionText(program)},
        {QStringLiteral("Datum"), FileDate(program).date().toString(QStringLiteral("dd.MM.yyyy"))},
        {QString(), AppInfo::makerName},
        {QString(), AppInfo::makerStreet},
        {QString(), AppInfo::makerPlace},
        {QStringLiteral("Telefon"), AppInfo::makerTelephone},
        {QStringLiteral("Fax"), AppInfo::makerFax},
    };
    int row = 0;
    for (const auto &[caption, value] : lines) {
        grid->addWidget(new QLabel(caption, this), row, 1);
        auto *v = new QLabel(value, this);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(v, row++, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("Mail"), this), row, 1);
    auto *mail =
        new QLabel(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(AppInfo::supportMailAddress), this);
    mail->setObjectName(QStringLiteral("lblMail"));
    mail->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    mail->setCursor(Qt::PointingHandCursor);
    // QLabel emits linkActivated only while it does not open external links itself; switching that
    // on would bypass Dialogs.
    connect(mail, &QLabel::linkActivated, this,
            [](const QString &link) { Dialogs::instance().openUrl(QUrl(link)); });
    grid->addWidget(mail, row, 2);
    grid->setColumnStretch(2, 1);
}

// The data box has to be built before the tab order is set, because it fills m_fields and creates
// m_save.
ClubPage::ClubPage(Session &session, QWidget *parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("PVerein"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->addWidget(buildTitle());

    auto *columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    columns->addWidget(buildDataBox(), 3);
    m_side = new QVBoxLayout;
    m_side->addWidget(buildInfoBox());
    m_side->addStretch(1);
    columns->addLayout(m_side, 2);
    outer->addStretch(1);

    // Tab order follows the order of creation of the fields, then the button.
    for (qsizetype i = 1; i < m_fields.size(); ++i)
        setTabOrder(m_fields[i - 1].edit, m_fields[i].edit);
    setTabOrder(m_fields.last().edit, m_save);

    // Club data saved by another program are shown when nothing typed here waits for its save.
    m_follower = new ChangeFollower(
        this, {[](const QString &art, int) { return art.isEmpty() || art == u"Vereinsdaten"; },
               [this] { return !m_editing; }, [this] { reread(); }});
}

// Reads through the repository, whereas load() goes through the session's loadClubSettings(). A
// failed read changes neither the session nor the fields and is only logged, since the user asked
// for nothing here.
void ClubPage::reread() {
    // Only read: the steps of showing the page that write wait for the user.
    const Result<LizenzRow> row = ClubRepository::load();
    if (!row.ok())
        return logFailure(lcUi, row.status()); // the fields keep what they show
    m_session.club().loadFrom(row.value(), m_session.folders().backupDir);
    showLoaded(row.value());
}

// Inserts before the closing stretch, so the boxes stay together at the top. After construction
// the layout counts 2 items, so the first added box gets index 1; the next finds a count of 3 and
// goes below it at index 2.
void ClubPage::addSideBox(QWidget *box) {
    m_side->insertWidget(m_side->count() - 1, box);
}

QLabel *ClubPage::buildTitle() {
    auto *title = new QLabel(QStringLiteral("Verein"), this);
    title->setObjectName(QStringLiteral("lblTitelVerein"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.6);
    tf.setBold(true);
    title->setFont(tf);
    return title;
}

// The club's data, to be edited and saved.
QGroupBox *ClubPage::buildDataBox() {
    auto *dataBox = new QGroupBox(QStringLiteral("Vereinsdaten"), this);
    dataBox->setObjectName(QStringLiteral("pnlVereinsdaten"));
    auto *form = new QFormLayout(dataBox);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The letter after & moves the focus to the buddy, so a letter should be used only once within
    // this form.
    const auto row = [&](const QString &caption, QWidget *w) {
        auto *label = new QLabel(caption, dataBox);
        label->setBuddy(w);
        form->addRow(label, w);
    };
    row(QStringLiteral("Vereins&nummer"),
        addField(QStringLiteral("DBEdit11"), QStringLiteral("VereinNr"), "yellow"));
    row(QStringLiteral("&Verein"), addField(QStringLiteral("DBEdit1"), QStringLiteral("Verein"), "yellow"));
    row(QStringLiteral("N&ame"), addField(QStringLiteral("DBEdit2"), QStringLiteral("Name"), "yellow"));
    row(QStringLiteral("V&orname"), addField(QStringLiteral("DBEdit3"), QStringLiteral("Vorname"), "yellow"));
    row(QStringLiteral("&Straße"), addField(QStringLiteral("DBEdit4"), QStringLiteral("Strasse"), "yellow"));
    auto *place = new QWidget(dataBox);
    auto *placeRow = new QHBoxLayout(place);
    placeRow->setContentsMargins(0, 0, 0, 0);
    QLineEdit *plz = addField(QStringLiteral("DBEdit5"), QStringLiteral("PLZ"), "yellow");
    plz->setMaximumWidth(70);
    placeRow->addWidget(plz);
    placeRow->addWidget(addField(QStringLiteral("DBEdit6"), QStringLiteral("Ort"), "yellow"), 1);
    row(QStringLiteral("&PLZ / Ort"), place);
    // The buddy of this row is a plain container that takes no focus itself; the proxy passes
    // Alt+P on to the first of its two fields.
    place->setFocusProxy(plz);
    row(QStringLiteral("Telefon p&rivat"),
        addField(QStringLiteral("DBEdit7"), QStringLiteral("TelefonP"), nullptr));
    row(QStringLiteral("Telefon &gesch."),
        addField(QStringLiteral("DBEdit8"), QStringLiteral("TelefonG"), nullptr));
    row(QStringLiteral("Telefon &mobil"),
        addField(QStringLiteral("DBEdit9"), QStringLiteral("Mobil"), nullptr));
    row(QStringLiteral("&Fax"), addField(QStringLiteral("DBEdit10"), QStringLiteral("Fax"), nullptr));
    row(QStringLiteral("&EMail"),
        addField(QStringLiteral("DBEdit12"), QStringLiteral("EMail"), "yellowStrong"));

    auto *hint = new QLabel(QStringLiteral("Die gelb hinterlegten Felder MÜSSEN ausgefüllt sein !"), dataBox);
    hint->setObjectName(QStringLiteral("lblPflichtfelder"));
    hint->setWordWrap(true);
    QFont hf = hint->font();
    hf.setBold(true);
    hint->setFont(hf);
    form->addRow(hint);

    m_save = new QPushButton(QStringLiteral("Änderungen\nspeichern"), dataBox);
    m_save->setObjectName(QStringLiteral("btnAenderungenSpeichern"));
    m_save->setToolTip(QStringLiteral("Vereinsdaten speichern"));
    m_save->setMinimumHeight(44);
    connect(m_save, &QPushButton::clicked, this, &ClubPage::btnAenderungenSpeichernClick);
    form->addRow(QString(), m_save);
    return dataBox;
}

// Version and licence of the program.
QGroupBox *ClubPage::buildInfoBox() {
    auto *infoBox = new QGroupBox(QStringLiteral("Programminformation"), this);
    infoBox->setObjectName(QStringLiteral("pnlInformation"));
    auto *infoLayout = new QVBoxLayout(infoBox);
    infoLayout->addWidget(new InfoPanel(infoBox));
    infoLayout->addStretch(1);
    return infoBox;
}

// Registers the new editor in m_fields with its column. The column sets the length limit and is
// later the key for memberOf(), so it must be one of the names listed there. A null colour leaves
// the field unmarked.
QLineEdit *ClubPage::addField(const QString &name, const QString &column, const char *colour) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(lizenzFieldWidth(column));
    if (colour)
        edit->setProperty("kbFieldColour", QString::fromLatin1(colour));
    // textEdited comes from the user's input only; the setText() calls in showRow() do not raise
    // it and so do not mark the page as edited.
    connect(edit, &QLineEdit::textEdited, this, [this] { m_editing = true; });
    m_fields.append({edit, column});
    return edit;
}

// Replaces what stands in the fields and clears the editing mark, so a pending edit has to be
// saved first.
Status ClubPage::load() {
    m_follower->readNow();
    const Result<LizenzRow> row = m_session.loadClubSettings();
    if (!row.ok())
        return row.status();
    showLoaded(row.value());
    return Status::success();
}

void ClubPage::showLoaded(const LizenzRow &row) {
    m_loaded = row;
    showRow(m_loaded);
}

namespace {

// The Lizenz text column behind each club field.
QString LizenzRow::*memberOf(const QString &column) {
    // Pointers to members let showRow() and rowFromFields() use the same field list in both
    // directions. A name that is not in the table yields a null pointer, which must not be
    // dereferenced: a new field needs its entry here.
    static const QHash<QString, QString LizenzRow::*> members = {
        {QStringLiteral("VereinNr"), &LizenzRow::vereinNr},
        {QStringLiteral("Verein"), &LizenzRow::verein},
        {QStringLiteral("Name"), &LizenzRow::name},
        {QStringLiteral("Vorname"), &LizenzRow::vorname},
        {QStringLiteral("Strasse"), &LizenzRow::strasse},
        {QStringLiteral("PLZ"), &LizenzRow::plz},
        {QStringLiteral("Ort"), &LizenzRow::ort},
        {QStringLiteral("TelefonP"), &LizenzRow::telefonP},
        {QStringLiteral("TelefonG"), &LizenzRow::telefonG},
        {QStringLiteral("Mobil"), &LizenzRow::mobil},
        {QStringLiteral("Fax"), &LizenzRow::fax},
        {QStringLiteral("EMail"), &LizenzRow::email}};
    return members.value(column);
}

} // namespace

void ClubPage::showRow(const LizenzRow &r) {
    for (const Field &f : m_fields)
        f.edit->setText(r.*memberOf(f.column));
    m_editing = false;
}

// Starts from a copy of m_loaded, so columns without a field, such as skin and version, keep their
// loaded values. The texts are taken as typed, without trimming.
LizenzRow ClubPage::rowFromFields() const {
    LizenzRow r = m_loaded;
    for (const Field &f : m_fields)
        r.*memberOf(f.column) = f.edit->text();
    return r;
}

// Success does not by itself mean that the input was stored: after Cancel m_editing is still true,
// and after No the fields show the other version. A failed save leaves the input in place and
// still pending.
Status ClubPage::saveFields() {
    LizenzRow r = rowFromFields();
    if (m_styleIndex)
        r.skin = m_styleIndex();
    Result<SaveOutcome<LizenzRow>> saved = ClubRepository::save(r, m_loaded);
    // Asked again as long as another official keeps saving in between.
    while (saved.ok() && saved->conflict) {
        const RecordConflict<LizenzRow> &conflict = *saved->conflict;
        switch (questionWithChoices(
            window(), ClubTexts::caption,
            ConflictTexts::changed(QStringLiteral("Die Vereinsdaten"), conflict.stamp, true),
            ConflictTexts::meineEingabe, ConflictTexts::andereFassung)) {
        case Answer::Cancel:
            return Status::success(); // the input stays in the fields, still to be saved
        case Answer::No:
            showLoaded(*conflict.stored);
            m_session.club().club = ClubData::fromRow(m_loaded);
            return Status::success();
        case Answer::Yes:
            break;
        }
        // Saved over the row as stored now; its columns beyond the club data stay as stored.
        const LizenzRow stored = *conflict.stored;
        // Must come before rowFromFields(), which builds on m_loaded. The copy in stored is needed
        // because conflict refers into saved, which the next save overwrites.
        m_loaded = stored;
        r = rowFromFields();
        r.skin = stored.skin;
        if (m_styleIndex)
            r.skin = m_styleIndex();
        saved = ClubRepository::save(r, stored);
    }
    if (!saved.ok())
        return saved.status();
    // Carries the version that the save returned into m_loaded, so the next save is compared with
    // the row as it is now stored.
    r.version = saved->version;
    m_loaded = r;
    m_editing = false;
    m_follower->settled();
    return Status::success();
}

Status ClubPage::savePending() {
    return m_editing ? saveFields() : Status::success();
}

void ClubPage::report(const Status &status) {
    if (!status.ok())
        error(window(), ClubTexts::caption, status);
}

// The order of the tests counts: an error is told first, then m_editing shows whether the user
// cancelled. Only after that is m_loaded the row to publish, be it the input or the other version.
// Empty yellow fields bring a warning but do not hold the user on the page.
bool ClubPage::VereinSpeichern() {
    if (!m_editing)
        return true;
    const Status s = saveFields();
    if (!s.ok()) {
        report(s); // told; the page may still be left (a login that may only read)
        return true;
    }
    if (m_editing) // the user went back to the input
        return false;
    // Pages shown next read the club data at once, so they must see what was just saved.
    m_session.club().club = ClubData::fromRow(m_loaded);
    if (!yellowFieldsFilled(m_loaded))
        warning(window(), ClubTexts::caption, ClubTexts::incompleteOnLeave);
    return true;
}

// The checks run even with nothing to save. They work on the session's club data, which is why it
// is updated from m_loaded first. Incomplete data brings a warning but does not stop the last
// step, which sets the club number of all players.
void ClubPage::btnAenderungenSpeichernClick() {
    if (m_editing) {
        const Status s = saveFields();
        if (!s.ok())
            return report(s);
        if (m_editing) // the user went back to the input
            return;
        m_session.club().club = ClubData::fromRow(m_loaded);
    }
    if (!LizDatenOK(m_session.club().club))
        warning(window(), ClubTexts::caption, ClubTexts::incompleteOnSave);
    report(ClubRepository::setClubNumberOfAllPlayers(m_session.club().club.number));
}

// Changes the caller's defaults before storing them, so they keep the new values even when storing
// fails. With geschlecht 1, aktiv nullopt and privat 0, the first and third are replaced and aktiv
// keeps what d held.
void btnStandardSpeichernClick(QWidget *parent, ListDefaults &d, std::optional<int> geschlecht,
                               std::optional<int> aktiv, std::optional<int> privat) {
    d.geschlecht = geschlecht.value_or(d.geschlecht);
    d.aktiv = aktiv.value_or(d.aktiv);
    d.privat = privat.value_or(d.privat);
    if (Status s = ClubRepository::storeListDefaults(d); !s.ok())
        return error(parent, ClubTexts::defaultsStoredCaption, s);
    information(parent, ClubTexts::defaultsStoredCaption, ClubTexts::defaultsStored);
}

} // namespace kb::ui
