/*
 * Builds the selection and printout panels for players and the dialog that borrows such a panel
 * while it is open. Each panel owns a YearRange, whose selectors hold the picks and whose hidden
 * labels hold the bounds derived from them. A pick by the user runs a panel handler, which adjusts
 * the years, recomputes the bounds and, for the printout, rewrites the description. Values set
 * from code raise no such signal, so restoring presets calls the handlers itself.
 * prepareSelectors() has to run before presets are restored, because it fills the year lists that
 * stored years are looked up in.
 */
#include "playerselectionpanels.h"

#include "masterdata/ageclasses.h"
#include "masterdata/clubdata.h"
#include "masterdata/spielerliste.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kb::ui {

// The position of a text in choices becomes its button id, and index() and setIndex() work with
// that number. The buttons are children of the group box, so Qt deletes them with it.
RadioGroup::RadioGroup(const QString &objectName, const QString &caption, const QStringList &choices,
                       QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)) {
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, caption.isEmpty() ? 6 : 4, 8, 6);
    layout->setSpacing(2);
    for (int i = 0; i < choices.size(); ++i) {
        auto *b = new QRadioButton(choices[i], this);
        m_group->addButton(b, i);
        layout->addWidget(b);
    }
    // idClicked comes from a click, not from setChecked(), so setIndex() never emits clicked and
    // callers refresh dependent text themselves.
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::index() const {
    return m_group->checkedId();
}

// An index without a button, such as -1, clears the whole group instead of keeping the previous
// choice.
void RadioGroup::setIndex(int index) {
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // No valid choice: none is checked.
    m_group->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, which is why exclusivity is off
    // during this loop and back on afterwards.
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

// The cast holds because the constructor adds nothing but radio buttons. An unknown index gives
// null.
QRadioButton *RadioGroup::button(int index) const {
    return static_cast<QRadioButton *>(m_group->button(index));
}

// Clearing first lets this run again without doubling the entries.
void fillYearSelector(QComboBox *combo) {
    combo->clear();
    combo->addItems(yearSelectorEntries());
    combo->setCurrentIndex(0);
}

void selectYear(QComboBox *combo, const QString &year) {
    // findText() returns -1 for a year that is not listed, and max(0, -1) turns that into entry 0.
    combo->setCurrentIndex(std::max(0, combo->findText(year)));
}

namespace {

QComboBox *selector(const QString &name, QWidget *parent) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setMaxVisibleItems(15);
    // Wide enough for a year while it still shows the empty entry.
    combo->setMinimumContentsLength(5);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// The label serves as storage for a bound: showBounds() writes its text and selection() reads it
// back. The explicit hide() keeps it out of sight when its parent is shown.
QLabel *hiddenLabel(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

// The order matters here and in genderChoices: the position is the number that goes into the
// selection and the presets, so moving an entry changes what stored values mean.
const QStringList activityChoices = {QStringLiteral("aktive Spieler"), QStringLiteral("nicht aktive Spieler"),
                                     QStringLiteral("alle")};
const QStringList genderChoices = {QStringLiteral("weiblich"), QStringLiteral("männlich"),
                                   QStringLiteral("alle")};

// A group index that none of the buttons carries counts as "alle".
int choiceOrAll(const RadioGroup *group) {
    // 2 is the position of "alle" in both choice lists, so index() == -1 gives 2, while 0 and 1
    // pass through.
    return group->index() < 0 ? 2 : group->index();
}

} // namespace

// The widgets belong to parent, not to this object, so no destructor is needed. The names are
// copied into object names here and are not kept.
YearRange::YearRange(QWidget *parent, const Names &names)
    : m_klasse(selector(QLatin1String(names.klasse), parent)),
      m_von(selector(QLatin1String(names.von), parent)), m_bis(selector(QLatin1String(names.bis), parent)),
      m_lower(hiddenLabel(QLatin1String(names.lower), parent)),
      m_upper(hiddenLabel(QLatin1String(names.upper), parent)) {
    m_klasse->addItems(ageClassSelectorNames());
}

// The bounds come last because they are computed from all three selectors.
void YearRange::prepare() {
    fillYearSelector(m_von);
    fillYearSelector(m_bis);
    m_klasse->setCurrentIndex(AlleSpieler);
    showBounds();
}

// Must follow every change of class or years, since selection() hands out the label texts as they
// stand. The substituted oldest year lives in the local copy only; the "von" selector stays empty.
void YearRange::showBounds() {
    SelectionYears years{m_von->currentText(), m_bis->currentText()};
    // With no class the lower bound names the oldest selectable year; the filter ignores both.
    if (m_klasse->currentIndex() == AlleSpieler && years.first.isEmpty())
        years.first = QString::number(oldestSelectableYear());
    m_lower->setText(lowerBound(years));
    m_upper->setText(upperBound(years));
}

void YearRange::applyClass() {
    // Class years missing from the year list end up as the empty entry through selectYear(), and
    // the bounds then follow what the selectors show.
    const SelectionYears years = classYears(m_klasse->currentIndex());
    selectYears(years.first, years.second);
    showBounds();
}

void YearRange::applyYearPick() {
    // Both years go in together, so that a pick in one selector can also change the other.
    const SelectionYears years = afterYearPick({m_von->currentText(), m_bis->currentText()});
    selectYears(years.first, years.second);
    showBounds();
}

void YearRange::restore(const SelectionPresets &p, const std::function<void()> &classPicked) {
    m_von->setCurrentIndex(0);
    m_bis->setCurrentIndex(0);
    // A stored class outside the list is pulled to the nearest end: -1 becomes 0, and a number
    // above GJunioren becomes GJunioren.
    m_klasse->setCurrentIndex(std::clamp(p.altersklasse, 0, int(GJunioren)));
    // setCurrentIndex() does not emit activated, so the owner's class handler is called by hand.
    // It reads the index set just above.
    classPicked();
    selectYears(p.jahrVon, p.jahrBis);
}

void YearRange::selectYears(const QString &von, const QString &bis) {
    selectYear(m_von, von);
    selectYear(m_bis, bis);
}

// years holds the picks and lower and upper the derived bounds. They can differ: with "alle
// Spieler" and no first year, years.first is empty while lower was computed from the oldest
// selectable year.
PlayerSelection YearRange::selection() const {
    PlayerSelection s;
    s.classIndex = m_klasse->currentIndex();
    s.years = {m_von->currentText(), m_bis->currentText()};
    s.lower = m_lower->text();
    s.upper = m_upper->text();
    return s;
}

void YearRange::storeIn(SelectionPresets &p) const {
    p.altersklasse = m_klasse->currentIndex();
    p.jahrVon = m_von->currentText();
    p.jahrBis = m_bis->currentText();
}

// The QFrame base is already constructed when m_range is initialised, so this can be the parent of
// its selectors.
SpielerAuswahlPanel::SpielerAuswahlPanel(QWidget *parent)
    : QFrame(parent), m_range(this, {"cmbAltersklasse3", "cmbJVon1", "cmbJBis1", "Label162", "Label163"}) {
    setObjectName(QStringLiteral("PnlSpielerAuswahl"));
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(213, 305);
    m_aktiv = new RadioGroup(QStringLiteral("chkSpielerAktiv"), QString(), activityChoices, this);
    m_geschlecht = new RadioGroup(QStringLiteral("chkSpielerGeschlecht"), QString(), genderChoices, this);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Altersklasse"), m_range.klasse());
    form->addRow(QStringLiteral("Jahrgang von"), m_range.von());
    form->addRow(QStringLiteral("bis"), m_range.bis());
    layout->addLayout(form);
    layout->addWidget(m_aktiv);
    layout->addWidget(m_geschlecht);
    layout->addStretch(1);

    // activated reports choices by the user only. The handlers can therefore set each other's
    // selectors without calling one another in a circle.
    connect(m_range.klasse(), &QComboBox::activated, this, &SpielerAuswahlPanel::cmbAltersklasse3Click);
    connect(m_range.von(), &QComboBox::activated, this, &SpielerAuswahlPanel::cmbJVon1Click);
    connect(m_range.bis(), &QComboBox::activated, this, &SpielerAuswahlPanel::cmbJVon1Click);
}

void SpielerAuswahlPanel::prepareSelectors() {
    m_range.prepare();
}

void SpielerAuswahlPanel::cmbAltersklasse3Click() {
    m_range.applyClass();
}

void SpielerAuswahlPanel::cmbJVon1Click() {
    // A year picked by hand means no class: the filter of "alle Spieler" ignores the years.
    m_range.klasse()->setCurrentIndex(AlleSpieler);
    // This follows the class change because it recomputes the bounds, and showBounds() treats an
    // empty first year differently under "alle Spieler".
    m_range.applyYearPick();
}

void SpielerAuswahlPanel::restore(const SelectionPresets &p) {
    m_range.restore(p, [this] { cmbAltersklasse3Click(); });
    m_aktiv->setIndex(p.aktiv);
    m_geschlecht->setIndex(p.geschlecht);
    cmbAltersklasse3Click();
}

PlayerSelection SpielerAuswahlPanel::selection(int aktiv, int geschlecht) const {
    PlayerSelection s = m_range.selection();
    s.aktiv = aktiv;
    s.geschlecht = geschlecht;
    return s;
}

// Radio groups with nothing checked are stored as 2, so the presets never receive -1 from them.
SelectionPresets SpielerAuswahlPanel::presets() const {
    SelectionPresets p;
    m_range.storeIn(p);
    p.aktiv = choiceOrAll(m_aktiv);
    p.geschlecht = choiceOrAll(m_geschlecht);
    return p;
}

SpielerDruckPanel::SpielerDruckPanel(QWidget *parent)
    : QFrame(parent), m_range(this, {"cmbAlter", "cmbJVon", "cmbJBis", "Label136", "Label137"}) {
    setObjectName(QStringLiteral("pnlSpielerDruck"));
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(345, 329);
    m_beschreibung = new QLineEdit(this);
    m_beschreibung->setObjectName(QStringLiteral("edBeschreibung"));
    m_beschreibung->setMinimumWidth(260);
    m_aktiv = new RadioGroup(QStringLiteral("chkSpDruckAktiv"), QString(), activityChoices, this);
    m_geschlecht = new RadioGroup(QStringLiteral("chkSpDruckGeschlecht"), QString(), genderChoices, this);
    m_privat = new RadioGroup(QStringLiteral("grpPrivat"), QString(),
                              {QStringLiteral("ausgeben"), QStringLiteral("nicht ausgeben")}, this);
    m_privat->button(0)->setObjectName(QStringLiteral("chkPrivatEin"));
    m_privat->button(1)->setObjectName(QStringLiteral("chkPrivatAus"));
    // restore() leaves this group alone, so private data is printed at first and a later pick
    // lasts as long as the panel does.
    m_privat->setIndex(0);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Altersklasse"), m_range.klasse());
    auto *years = new QHBoxLayout;
    years->addWidget(m_range.von());
    years->addWidget(new QLabel(QStringLiteral("bis"), this));
    years->addWidget(m_range.bis());
    years->addStretch(1);
    form->addRow(QStringLiteral("Jahrgang von"), years);
    form->addRow(QStringLiteral("Beschreibung"), m_beschreibung);
    layout->addLayout(form);
    auto *groups = new QHBoxLayout;
    groups->addWidget(m_aktiv);
    groups->addWidget(m_geschlecht);
    layout->addLayout(groups);
    auto *privatCaption =
        new QLabel(QStringLiteral("Private Daten (Anschrift, Telefon, \nFax, Email-Adresse)"), m_privat);
    // RadioGroup installs a QVBoxLayout in its constructor, which makes the cast valid. Position 0
    // puts the text above the buttons.
    static_cast<QVBoxLayout *>(m_privat->layout())->insertWidget(0, privatCaption);
    layout->addWidget(m_privat);
    layout->addStretch(1);

    connect(m_range.klasse(), &QComboBox::activated, this, &SpielerDruckPanel::cmbAlterClick);
    connect(m_range.von(), &QComboBox::activated, this, &SpielerDruckPanel::cmbJVonClick);
    connect(m_range.bis(), &QComboBox::activated, this, &SpielerDruckPanel::cmbJVonClick);
    // Activity and gender are part of the description, so a click rewrites it. The private data
    // group is not connected because selection() does not include it.
    connect(m_aktiv, &RadioGroup::clicked, this, &SpielerDruckPanel::Beschreibung);
    connect(m_geschlecht, &RadioGroup::clicked, this, &SpielerDruckPanel::Beschreibung);
}

void SpielerDruckPanel::prepareSelectors() {
    m_range.prepare();
}

void SpielerDruckPanel::cmbAlterClick() {
    m_range.applyClass();
    Beschreibung();
}

void SpielerDruckPanel::cmbJVonClick() {
    // The class stays: the printout keeps its class and takes the years picked here.
    m_range.applyYearPick();
    Beschreibung();
}

PlayerSelection SpielerDruckPanel::selection() const {
    PlayerSelection s = m_range.selection();
    s.aktiv = choiceOrAll(m_aktiv);
    s.geschlecht = choiceOrAll(m_geschlecht);
    return s;
}

// Replaces the whole text, so a description typed by hand lasts until the next pick of class,
// year, activity or gender.
void SpielerDruckPanel::Beschreibung() {
    m_beschreibung->setText(printDescription(selection()));
}

void SpielerDruckPanel::restore(const SelectionPresets &p) {
    m_range.restore(p, [this] { cmbAlterClick(); });
    m_aktiv->setIndex(p.aktiv);
    m_geschlecht->setIndex(p.geschlecht);
    // The handler call inside m_range.restore() wrote the description with the old activity and
    // gender. Setting the groups emits nothing, so this call brings the text up to date.
    cmbAlterClick();
}

SpielerDruckAuswahl SpielerDruckPanel::auswahl() const {
    const PlayerSelection s = selection();
    SpielerDruckAuswahl a;
    a.altersklasse = s.classIndex;
    a.von = s.lower;
    a.bis = s.upper;
    a.aktiv = s.aktiv;
    a.geschlecht = s.geschlecht;
    // Only "nicht ausgeben" (1) leaves private data out; 0 and -1 both give true.
    a.privat = m_privat->index() != 1;
    a.beschreibung = m_beschreibung->text();
    return a;
}

// The owner is read in the initialiser list, before the panel is moved into the dialog. The panel
// must not be null, and its owner has to outlive the dialog, which hands the panel back.
TaskDialog::TaskDialog(const QString &objectName, const QString &instruction, QWidget *panel, QWidget *parent)
    : QDialog(parent), m_panel(panel), m_owner(panel->parentWidget()) {
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("KADERBLATT 8"));
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    head->addWidget(icon, 0, Qt::AlignTop);
    auto *title = new QLabel(instruction, this);
    title->setObjectName(QStringLiteral("lblAnweisung"));
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    title->setFont(f);
    head->addWidget(title, 1);
    layout->addLayout(head);
    panel->setParent(this);
    layout->addWidget(panel, 1);
    // Changing the parent hides a widget, so the panel must be shown again explicitly.
    panel->show();
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);
    if (parent)
        move(parent->window()->geometry().center() - QPoint(sizeHint().width() / 2, sizeHint().height() / 2));
}

TaskDialog::~TaskDialog() {
    // The panel keeps its settings for the next time the dialog opens.
    m_panel->hide();
    // This runs before the QWidget base deletes the dialog's children, so the panel is no longer
    // among them and survives.
    m_panel->setParent(m_owner);
}

// Escape ends the dialog with 0 and without buttonClicked, so a closing button needs another
// result to be told apart from it.
QPushButton *TaskDialog::addButton(const QString &objectName, const QString &text, int result, bool closes) {
    auto *b = new QPushButton(text, this);
    b->setObjectName(objectName);
    // Push buttons in a dialog are auto-default, and Enter in a text field would otherwise press
    // one.
    b->setAutoDefault(false);
    m_buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, result, closes] {
        // Emitted before done(), so receivers can still read the panel while the dialog is open.
        Q_EMIT buttonClicked(result);
        if (closes)
            done(result);
    });
    return b;
}

} // namespace kb::ui
