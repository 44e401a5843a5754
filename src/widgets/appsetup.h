#pragma once
// What both programs set up before their first window: names, version, German locale and Qt's
// own German texts.
class QString;

namespace kb::ui {

void setUpApplication(const QString &name, const QString &version);

} // namespace kb::ui
