/*
 * Sets the process-wide application data and decides when the program ends. setUpApplication needs
 * an existing QApplication, because the translator is owned by it. endProgramWithWindow replaces
 * Qt's rule of ending with the last window by an event filter on one window.
 */
#include "appsetup.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

namespace kb::ui {

void setUpApplication(const QString &name, const QString &version) {
    QApplication::setApplicationName(name);
    QApplication::setOrganizationName(QStringLiteral("Kaderblatt"));
    QApplication::setApplicationVersion(version);
    // Must come before the translator is loaded, where QLocale() stands for this default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's own dialogs speak German when the translations are installed.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
}

namespace {

// Watches the main window's close events; a close that was accepted leaves the window hidden.
class EndWithWindow : public QObject {
public:
    explicit EndWithWindow(QWidget *window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The filter sees the event before the window can refuse it, so the check waits until the
        // event loop runs again.
        if (watched == m_window && event->type() == QEvent::Close)
            QTimer::singleShot(0, this, [this] {
                if (m_window && !m_window->isVisible())
                    QCoreApplication::quit();
            });
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void endProgramWithWindow(QWidget *mainWindow) {
    QApplication::setQuitOnLastWindowClosed(false);
    // The window owns the filter as its parent and deletes it.
    new EndWithWindow(mainWindow);
}

} // namespace kb::ui
